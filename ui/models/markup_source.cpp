#include "ui/models/markup_source.h"

#include <algorithm>
#include <utility>

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

namespace {

// What the parser reads for a character outside ASCII: a letter of the code
// page's upper half ("я"), which no markup character is.
constexpr char kUpperHalfByte = '\xFF';

}  // namespace

MarkupSource::MarkupSource(QString text) : text_(std::move(text)) {
  const QStringView units(text_);
  bytes_.resize(static_cast<std::size_t>(units.size()));
  std::size_t size = 0;
  for (qsizetype i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i].unicode();
    if (unit < 0x80) {
      bytes_[size++] = static_cast<char>(unit);
      continue;
    }
    if (CharacterLength(units, i) == 2) {
      pairs_.push_back(size);
      ++i;
    }
    bytes_[size++] = kUpperHalfByte;
  }
  bytes_.resize(size);
}

qsizetype MarkupSource::TextPosition(std::size_t offset) const {
  const auto pairsBefore = std::lower_bound(pairs_.begin(), pairs_.end(), offset) - pairs_.begin();
  return static_cast<qsizetype>(offset) + static_cast<qsizetype>(pairsBefore);
}

QStringView MarkupSource::Characters(MarkupSpan span) const {
  const qsizetype begin = TextPosition(span.offset);
  return QStringView(text_).mid(begin, TextPosition(span.End()) - begin);
}

}  // namespace tolvaro::ui
