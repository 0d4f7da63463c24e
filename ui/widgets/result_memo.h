#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <string>
#include <vector>

#include "ui/widgets/memo_line_ends.h"

namespace tolvaro::ui {

// A memo whose text the user reads, edits and copies into a forum post. It
// wraps long lines at its width, has no scroll bars, takes Enter as a new line
// and leaves Tab to move the focus.
//
// Line ends: the memo shows lines. Lines put in by ShowLines each end with
// CR LF, the last one included, so the memo then shows an empty last line
// where the caret can stand. Every line end inside a line (CR LF, a lone CR
// or LF) shows as a break. Text(), and whatever the user copies, gives back
// the line ends as they were put in, and CR LF at every break the user made.
class ResultMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ResultMemo(QWidget* parent = nullptr);

  // Replaces the whole text with lines of Windows-1251 text.
  void ShowLines(const std::vector<std::string>& lines);

  // The memo's whole text, as a copy of all of it gives.
  QString Text() const;

 protected:
  QMimeData* createMimeDataFromSelection() const override;

 private:
  MemoLineEnds lineEnds_;
  bool showing_ = false;
};

}  // namespace tolvaro::ui
