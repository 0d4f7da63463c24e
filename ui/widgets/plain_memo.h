#pragma once

#include <QPlainTextEdit>
#include <QString>

#include "ui/widgets/memo_line_ends.h"

namespace tolvaro::ui {

// A memo of text the user reads, edits and copies: it wraps long lines at its
// width, has no scroll bars, takes Enter as a new line and leaves Tab to move
// the focus.
//
// Line ends: the memo shows lines. Every line end of a text it is given (CR
// LF, a lone CR or LF) shows as a break. Text(), and whatever the user copies
// or cuts, gives back the line ends as they were given, and CR LF at every
// break the user made.
class PlainMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit PlainMemo(QWidget* parent = nullptr);

  // The memo's whole text, as a copy of all of it gives.
  QString Text() const;

  // Puts the caret before a character of a line, both counted from 1 as in
  // Text(): each line end ends a line, a surrogate pair is one character. A
  // place beyond its line's end, or a line beyond the last, puts it at that
  // line's end, or at the text's end.
  void PutCaret(int line, int column);

 protected:
  // Replaces the whole text; its line ends are the ones remembered from now
  // on.
  void ShowText(const QString& text);
  // The text of the selection, as a copy gives it.
  QString SelectedText() const;

  QMimeData* createMimeDataFromSelection() const override;

 private:
  MemoLineEnds lineEnds_;
  bool showing_ = false;
};

}  // namespace tolvaro::ui
