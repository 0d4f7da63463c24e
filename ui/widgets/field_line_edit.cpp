#include "ui/widgets/field_line_edit.h"

#include <QScopedValueRollback>
#include <utility>

#include "ui/models/entry_check.h"
#include "ui/widgets/entry_hint.h"

namespace tolvaro::ui {

FieldLineEdit::FieldLineEdit(int limit, QWidget* parent) : QLineEdit(parent), limit_(limit) {
  // Read from the editor itself: textChanged may still carry the text of a
  // change that Edited has corrected since.
  connect(this, &QLineEdit::textChanged, this, [this] {
    before_ = text();
    if (checking_) return;
    // The change the user made has been handled; any other is the program's.
    if (!std::exchange(edited_, false)) modified_ = false;
  });
  connect(this, &QLineEdit::textEdited, this, &FieldLineEdit::Edited);
}

void FieldLineEdit::Edited() {
  if (checking_) return;
  const QString before = before_;
  const QString now = text();
  // Every way in (keys, a paste, a drop, an input method) leaves the caret
  // after what came in; what came in replaced the part of the text before
  // that lies between their common start and their common end.
  qsizetype after = now.size() - cursorPosition();
  if (after > before.size() || !before.endsWith(QStringView(now).right(after))) {
    after = 0;
    while (after < now.size() && after < before.size() && now[now.size() - after - 1] == before[before.size() - after - 1]) {
      ++after;
    }
  }
  const qsizetype end = now.size() - after;
  qsizetype start = 0;
  while (start < end && start < before.size() - after && now[start] == before[start]) ++start;
  const QStringView inserted = QStringView(now).mid(start, end - start);

  const CheckedEntry entry = CheckEntry(inserted, limit_ - start - after, LineBreaks::Blank);
  if (entry.kept != inserted) {
    const QScopedValueRollback<bool> checking(checking_, true);
    setText(now.left(start) + entry.kept + now.mid(end));
    setCursorPosition(static_cast<int>(start + entry.kept.size()));
  }
  const QString hint = LeftOutHint(entry, limit_);
  if (!hint.isEmpty()) ShowEntryHint(*this, hint);
  before_ = text();
  // A correction by the program is no end to the user's changes, and an entry
  // refused whole is no change.
  modified_ = modified_ || before_ != before;
  setModified(modified_);
  edited_ = true;
  if (before_ != before) emit UserChanged();
}

}  // namespace tolvaro::ui
