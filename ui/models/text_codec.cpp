/*
 * Holds the code-page helpers that both platform converters share: the length of one character in
 * UTF-16 units, and the encoding of a whole text built on Cp1251Byte.
 */
#include "ui/models/text_codec.h"

namespace tolvaro::ui {

qsizetype CharacterLength(QStringView text, qsizetype position) {
  // A high surrogate at the end of the text, or one not followed by a low surrogate, counts as one
  // unit.
  const bool pair = text[position].isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate();
  return pair ? 2 : 1;
}

std::string ToCp1251(QStringView text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = CharacterLength(text, i);
    out.push_back(Cp1251Byte(text.mid(i, length)).value_or('?'));
    i += length;
  }
  return out;
}

}  // namespace tolvaro::ui
