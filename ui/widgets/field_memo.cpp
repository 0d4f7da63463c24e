#include "ui/widgets/field_memo.h"

#include <QFocusEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/models/text_codec.h"
#include "ui/widgets/failure_box.h"

namespace tolvaro::ui {

FieldMemo::FieldMemo(RecordLink& link, int field, QWidget* parent)
    : QPlainTextEdit(parent), link_(link), field_(field) {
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
  connect(&link_, &RecordLink::RecordChanged, this, &FieldMemo::Load);
  connect(&link_, &RecordLink::ValuesChanged, this, [this] {
    if (!userChanged_) Load();
  });
  connect(&link_, &RecordLink::FieldWritten, this, [this](int field) {
    if (field == field_) Load();
  });
  Load();
}

void FieldMemo::Load() {
  const QScopedValueRollback<bool> loading(loading_, true);
  userChanged_ = false;
  const QString text = link_.HasRecord() ? FromCp1251(link_.Text(field_)) : QString();
  if (text != Text()) setPlainText(lineEnds_.Show(text));
  setReadOnly(!link_.HasRecord());
}

QString FieldMemo::Text() const {
  // The raw text: toPlainText() would turn a no-break space into a blank.
  return lineEnds_.Text(document()->toRawText());
}

QMimeData* FieldMemo::createMimeDataFromSelection() const {
  // The editor's own copy would turn a no-break space into a blank and every
  // line end into a lone LF.
  const QTextCursor selection = textCursor();
  auto* data = new QMimeData;
  data->setText(lineEnds_.Text(selection.selectedText(), selection.selectionStart()));
  return data;
}

void FieldMemo::UserChanged() {
  if (loading_ || userChanged_) return;
  userChanged_ = true;
}

void FieldMemo::FinishEntry() {
  if (!userChanged_ || !link_.HasRecord()) return;
  userChanged_ = false;
  RunShowingFailure([this] { link_.SetField(field_, ToCp1251(Text())); });
}

void FieldMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  // Switching to another window or opening a menu is no end of the entry.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) FinishEntry();
}

}  // namespace tolvaro::ui
