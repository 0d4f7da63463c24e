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
  bytes_.reserve(static_cast<std::size_t>(text_.size()));
  for (qsizetype i = 0; i < text_.size();) {
    const qsizetype length = CharacterLength(text_, i);
    if (length == 2) pairs_.push_back(bytes_.size());
    const char16_t unit = text_[i].unicode();
    bytes_.push_back(unit < 0x80 ? static_cast<char>(unit) : kUpperHalfByte);
    i += length;
  }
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
