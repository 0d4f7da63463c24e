#include "ui/widgets/field_memo.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>

#include "ui/models/entry_check.h"
#include "ui/models/text_codec.h"
#include "ui/widgets/entry_hint.h"

namespace tolvaro::ui {

FieldMemo::FieldMemo(RecordLink& link, int field, QWidget* parent) : PlainMemo(parent), link_(link), field_(field) {
  connect(this, &QPlainTextEdit::textChanged, this, &FieldMemo::UserChanged);
  connect(&link_, &RecordLink::RecordChanged, this, &FieldMemo::Load);
  // Values written while the user types here (an entry of the property
  // grid) leave the typing alone; the memo's own entry, once finished, shows
  // again as the field keeps it.
  connect(&link_, &RecordLink::ValuesChanged, this, [this] {
    if (!userChanged_) Load();
  });
  Load();
}

void FieldMemo::Load() {
  const QScopedValueRollback<bool> loading(loading_, true);
  userChanged_ = false;
  const QString text = link_.HasRecord() ? FromCp1251(link_.Text(field_)) : QString();
  if (text != Text()) ShowText(text);
  setReadOnly(!link_.HasRecord());
}

QString FieldMemo::Checked(const QString& text) {
  const int limit = link_.HasRecord() ? RecordLink::TextLimit(field_) : 0;
  const qsizetype room = limit - Text().size() + SelectedText().size();
  const CheckedEntry entry = CheckEntry(text, room, LineBreaks::CrLf);
  const QString hint = LeftOutHint(entry, limit);
  if (!hint.isEmpty()) ShowEntryHint(*this, hint);
  return entry.kept;
}

void FieldMemo::keyPressEvent(QKeyEvent* event) {
  const QString typed = isReadOnly() ? QString() : TypedText(*event);
  if (!typed.isEmpty()) {
    const QString kept = Checked(typed);
    if (kept != typed) {
      if (!kept.isEmpty()) insertPlainText(kept);
      event->accept();
      return;
    }
  }
  PlainMemo::keyPressEvent(event);
}

void FieldMemo::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  if (committed.isEmpty() || isReadOnly()) {
    PlainMemo::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent checked(event->preeditString(), event->attributes());
  checked.setCommitString(Checked(committed), event->replacementStart(), event->replacementLength());
  PlainMemo::inputMethodEvent(&checked);
}

void FieldMemo::insertFromMimeData(const QMimeData* source) {
  // A paste or a drop; the memo takes plain text only.
  if (isReadOnly() || !source->hasText()) return;
  const QString kept = Checked(source->text());
  if (!kept.isEmpty()) insertPlainText(kept);
  ensureCursorVisible();
}

void FieldMemo::UserChanged() {
  if (loading_ || userChanged_) return;
  userChanged_ = true;
}

void FieldMemo::FinishEntry() {
  if (!userChanged_ || !link_.HasRecord()) return;
  userChanged_ = false;
  const std::string text = ToCp1251(Text());
  link_.Enter(field_, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

void FieldMemo::focusOutEvent(QFocusEvent* event) {
  PlainMemo::focusOutEvent(event);
  // Switching to another window or opening a menu is no end of the entry.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) FinishEntry();
}

}  // namespace tolvaro::ui
