/*
 * Binds a plain-text editor to one field of the table's current record. Load shows the field as
 * converted by FromCp1251, and the user's first change puts a browsing table into edit.
 * FinishEntry writes the text back through ToCp1251 when the focus leaves for another control.
 * While loading_ is set, document changes neither move the kept line ends nor count as the user's.
 */
#include "ui/field_memo.h"

#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QTextDocument>

#include "ui/text_codec.h"

FieldMemo::FieldMemo(tolvaro::PersTable& table, int field, QWidget* parent)
    : QPlainTextEdit(parent), table_(table), field_(field) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, &FieldMemo::UserChanged);
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
    // A load sets the line ends afresh.
    if (!loading_) lineEnds_.Follow(position, removed, added);
  });
  table_.Attach(this);
  Load();
}

FieldMemo::~FieldMemo() { table_.Detach(this); }

bool FieldMemo::HasRecord() const { return table_.IsOpen() && table_.CurrentRecord() != nullptr; }

void FieldMemo::Load() {
  const QScopedValueRollback<bool> loading(loading_, true);
  userChanged_ = false;
  const QString text = HasRecord() ? FromCp1251(table_.Field(field_).AsString()) : QString();
  // The same text is not set again, which would reset the caret and the undo history.
  if (text != Text()) setPlainText(lineEnds_.Show(text));
  setReadOnly(!HasRecord());
}

QString FieldMemo::Text() const {
  // The raw text: toPlainText() would turn a no-break space into a blank.
  return lineEnds_.Text(document()->toRawText());
}

void FieldMemo::UserChanged() {
  // Only the first change since a load or a write starts the table's edit.
  if (loading_ || userChanged_) return;
  userChanged_ = true;
  if (HasRecord() && table_.State() == tolvaro::TableState::Browse) table_.Edit();
}

void FieldMemo::FinishEntry() {
  if (!userChanged_ || !HasRecord()) return;
  userChanged_ = false;
  table_.Field(field_).SetAsString(ToCp1251(Text()));
}

void FieldMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  // Switching to another window or opening a menu is no end of the entry.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) FinishEntry();
}

void FieldMemo::RowChanged(std::size_t row) {
  // A changed current row is reloaded only while no entry is pending, so typing is not thrown
  // away.
  if (table_.CurrentRow() == row && !userChanged_) Load();
}

void FieldMemo::FieldChanged(int field) {
  if (field == field_) Load();
}
