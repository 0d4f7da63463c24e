#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <vector>

#include "markup/markup_document.h"

namespace tolvaro::ui {

// A memo's text as the markup parser reads it, and the way back from the
// parser's byte spans to the characters the user sees.
//
// The parser reads one byte per character and looks only at markup's own
// characters, which are ASCII. So each ASCII character is its own byte and
// every other character one byte of the code page's upper half, the same
// for all of them: the parse is the one the Windows-1251 bytes of the text
// give, and no character the code page lacks (an emoji typed into the memo)
// is lost on the way back. A character is what the parser counts and what a
// fault's column counts: a surrogate pair is one.
class MarkupSource {
 public:
  MarkupSource() = default;
  explicit MarkupSource(QString text);

  const QString& Text() const { return text_; }
  const std::string& Bytes() const { return bytes_; }
  // How many characters the text holds.
  std::size_t Size() const { return bytes_.size(); }

  // The characters that bytes [offset, offset + size) stand for.
  QStringView Characters(MarkupSpan span) const;
  // Where a byte offset lies in Text().
  qsizetype TextPosition(std::size_t offset) const;

 private:
  QString text_;
  std::string bytes_;
  // Byte offsets of the characters that are surrogate pairs, ascending.
  std::vector<std::size_t> pairs_;
};

}  // namespace tolvaro::ui
