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
