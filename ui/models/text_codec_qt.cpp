// Windows-1251 through Qt's own converter (ICU's table), where Qt has one.

#include <QStringDecoder>
#include <QStringEncoder>

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

namespace {

constexpr const char* kCodePage = "windows-1251";
// What Qt's converter puts where the code page lacks a character.
constexpr char kConverterSubstitute = '\x1A';

}  // namespace

QString FromCp1251(std::string_view bytes) {
  // A single-byte code page carries no state between calls, so one decoder
  // serves every call on the user-interface thread.
  static QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::optional<char> Cp1251Byte(QStringView character) {
  static QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
  const QByteArray encoded = encoder.encode(character);
  // The converter's substitute told apart from a real SUB character.
  if (encoded.size() != 1 || (encoded[0] == kConverterSubstitute && character != u"\x1A")) return std::nullopt;
  return encoded[0];
}

}  // namespace tolvaro::ui
