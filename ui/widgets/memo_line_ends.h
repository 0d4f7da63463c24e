#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <map>

namespace tolvaro::ui {

// The line ends of a text shown in a plain-text editor. The editor keeps each
// line end as one paragraph separator, whatever it was in the text; this
// remembers the ones that were no CR LF (a lone LF, a lone CR) by their place
// in the editor's document and follows them through the document's changes,
// so that the text read back has the line ends it was shown with, and CR LF
// at every line break the user made.
class MemoLineEnds {
 public:
  // The text as the editor is to show it, each line end a "\n"; its line ends
  // are the ones remembered from now on.
  QString Show(QStringView text);

  // Follows a change of the document (QTextDocument::contentsChange): from
  // position on, removed characters gave way to added ones.
  void Follow(int position, int removed, int added);

  // The editor's raw text (QTextDocument::toRawText) with the remembered line
  // ends in their places and CR LF at every other line or paragraph
  // separator. A piece of it (a selection's text) gives its document position
  // as from.
  QString Text(QStringView raw, int from = 0) const;

 private:
  // Document position of a paragraph separator -> the line end it stands for.
  std::map<int, QChar> kept_;
};

}  // namespace tolvaro::ui
