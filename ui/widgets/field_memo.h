#pragma once

#include "ui/models/record_link.h"
#include "ui/widgets/plain_memo.h"

namespace tolvaro::ui {

// A multi-line editor bound through a data link to a text field of a table's
// current record. It shows nothing and takes no input while the table has no
// current record. An edit of the record starts by itself when the user starts
// to change the text, which is written into the field when the focus leaves.
// What the user left alone is written back as it was, its line ends (CR LF,
// a lone CR or LF) included; a line break the user types or pastes is stored
// as CR LF.
//
// The memo takes only what the field keeps: characters the code page has,
// up to the field's limit counted as a save writes the text (CR LF two).
// Typing beyond either does nothing; a paste or drop keeps the rest, or what
// fits; a hint at the memo names what was left out.
class FieldMemo : public PlainMemo {
  Q_OBJECT

 public:
  // The link outlives the memo.
  FieldMemo(RecordLink& link, int field, QWidget* parent = nullptr);

  // Writes the text into the field if the user changed it.
  void FinishEntry();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void Load();
  void UserChanged();
  // What of text the memo takes in place of the selection; a hint tells
  // what it leaves out.
  QString Checked(const QString& text);

  RecordLink& link_;
  int field_;
  bool loading_ = false;
  bool userChanged_ = false;
};

}  // namespace tolvaro::ui
