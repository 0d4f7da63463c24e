#pragma once

#include <QLineEdit>

namespace tolvaro::ui {

// The single-line editor of a text field. What the user types, pastes or
// drops into it takes one line (a line break becomes a blank), holds only
// characters the code page has and keeps to the field's limit; what is left
// out is named in a hint at the editor. Text the program sets is shown as it
// is.
class FieldLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  // limit: how many characters the field keeps.
  explicit FieldLineEdit(int limit, QWidget* parent = nullptr);

 signals:
  // The user changed the text: emitted for every change made by the user,
  // never for one made by the program or for an entry refused whole.
  void UserChanged();

 private:
  void Edited();

  int limit_;
  // The text before the change being handled.
  QString before_;
  bool checking_ = false;
  // Whether the user changed the text since the program set it
  // (QLineEdit::isModified, which a correction would clear).
  bool modified_ = false;
  // Edited ran for the change whose textChanged is still to come.
  bool edited_ = false;
};

}  // namespace tolvaro::ui
