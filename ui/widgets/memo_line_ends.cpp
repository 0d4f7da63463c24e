/*
 * Show turns every line end into \n and remembers the lone CR and LF ones by position. Follow
 * keeps those positions in step with edits. Text rebuilds the text from the editor's raw text with
 * those ends back in place.
 */
#include "ui/widgets/memo_line_ends.h"

#include <utility>

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

QString MemoLineEnds::Show(QStringView text) {
  kept_.clear();
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar character = text[i];
    if (character == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      shown += u'\n';
      ++i;
    } else if (character == u'\r' || character == u'\n') {
      // A CR LF pair is not remembered, because Text rebuilds it by default. "a\rb\r\nc" shows as
      // "a\nb\nc" with only the CR at 1 kept.
      kept_.emplace(static_cast<int>(shown.size()), character);
      shown += u'\n';
    } else {
      shown += character;
    }
  }
  return shown;
}

void MemoLineEnds::Follow(int position, int removed, int added) {
  std::map<int, QChar> moved;
  for (const auto& [at, lineEnd] : kept_) {
    // Ends inside the removed span were deleted and are dropped; later ones shift. An end at 5
    // moves to 7 when 1 character is removed and 3 are added at 2.
    if (at < position) {
      moved.emplace(at, lineEnd);
    } else if (at >= position + removed) {
      moved.emplace(at - removed + added, lineEnd);
    }
  }
  kept_ = std::move(moved);
}

QString MemoLineEnds::Text(QStringView raw, int from) const {
  QString text;
  text.reserve(raw.size());
  qsizetype runStart = 0;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar character = raw[i];
    if (character != QChar::ParagraphSeparator && character != QChar::LineSeparator) continue;
    text += raw.mid(runStart, i - runStart);
    runStart = i + 1;
    // Only a paragraph separator can stand for a remembered end; a line separator always gets
    // kCrLfText.
    const auto kept = character == QChar::ParagraphSeparator ? kept_.find(from + static_cast<int>(i)) : kept_.end();
    if (kept != kept_.end()) {
      text += kept->second;
    } else {
      text += kCrLfText;
    }
  }
  text += raw.mid(runStart);
  return text;
}

}  // namespace tolvaro::ui
