#pragma once

#include <QPlainTextEdit>

#include "ui/models/record_link.h"
#include "ui/widgets/memo_line_ends.h"

namespace tolvaro::ui {

// A multi-line editor bound through a data link to a text field of a table's
// current record. It
// wraps at its width, has no scroll bars and takes Enter as a new line; Tab
// moves on to the next control. It shows nothing and takes no input while the
// table has no current record. An edit of the record starts by itself when
// the user starts to change the text, which is written into the field when
// the focus leaves. What the user left alone is written back as it was, its
// line ends (CR LF, a lone CR or LF) included; a line break the user makes is
// stored as CR LF. A copy or cut gives the selected characters the same way.
class FieldMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  // The link outlives the memo.
  FieldMemo(RecordLink& link, int field, QWidget* parent = nullptr);

  // Writes the text into the field if the user changed it.
  void FinishEntry();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  void Load();
  void UserChanged();
  // The text to write into the field.
  QString Text() const;

  RecordLink& link_;
  int field_;
  MemoLineEnds lineEnds_;
  bool loading_ = false;
  bool userChanged_ = false;
};

}  // namespace tolvaro::ui
