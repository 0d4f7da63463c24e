/*
 * A spin box for whole numbers that accepts only the shape NumberShape allows. validate leaves an
 * out-of-range or overflowing number Intermediate, so fixup corrects it when the entry ends. fixup
 * clamps the number, or gives the entry up and shows restoreText_. textFromValue shows
 * shownInstead_ in place of the current value until the user types or spins. User typing resets
 * that state, may show an early hint and emits UserChanged. Losing focus or Enter finishes the
 * entry and may show a final hint.
 */
#include "ui/widgets/range_spin_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWheelEvent>
#include <algorithm>

#include "ui/widgets/entry_hint.h"

namespace tolvaro::ui {

namespace {

// Blanks, at most one sign, digits, blanks: all that can be typed.
const QRegularExpression& NumberShape() {
  // Group 1 is the sign and group 2 the digits, which may be empty.
  static const QRegularExpression shape(QStringLiteral("^\\s*([+-]?)(\\d*)\\s*$"));
  return shape;
}

// The typed number as the hint quotes it: its start where it is long.
constexpr qsizetype kQuotedDigits = 12;

QString RangeHint(int minimum, int maximum, QString typed, int entry) {
  // A 15-digit entry is quoted as its first 12 digits and an ellipsis.
  if (typed.size() > kQuotedDigits) typed = typed.left(kQuotedDigits) + QStringLiteral("…");
  // The placeholders take the minimum, the maximum, the quoted digits and the corrected entry.
  return QStringLiteral("Допустимо от %1 до %2, поэтому вместо %3 — %4").arg(minimum).arg(maximum).arg(typed).arg(entry);
}

}  // namespace

RangeSpinBox::RangeSpinBox(QWidget* parent) : QSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  // The wheel takes no focus: a pointer that passes over the editor while
  // the page scrolls must not catch the wheel.
  setFocusPolicy(Qt::StrongFocus);
  // textEdited fires only for user edits, not for setText, so ShowStored and fixup emit no
  // UserChanged.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
    shownInstead_.reset();
    givenUp_ = false;
    typed_ = true;
    hinted_ = false;
    if (const std::optional<QString> hint = CorrectionHint(false)) {
      hinted_ = true;
      ShowEntryHint(*this, *hint);
    }
    emit UserChanged();
  });
}

void RangeSpinBox::ShowStored(std::optional<int> value) {
  const QSignalBlocker quiet(this);
  shownInstead_.reset();
  // setValue clamps: with range 0..100, 250 sets value 100 and shownInstead_ "250"; no value sets
  // the minimum and an empty text.
  setValue(value.value_or(minimum()));
  if (!value) {
    shownInstead_ = QString();
  } else if (*value != this->value()) {
    shownInstead_ = QSpinBox::textFromValue(*value);
  }
  // textFromValue already returns shownInstead_ here, so a given-up entry shows "250" or the empty
  // text again.
  restoreText_ = textFromValue(this->value());
  givenUp_ = false;
  typed_ = false;
  lineEdit()->setText(*restoreText_);
}

QString RangeSpinBox::textFromValue(int value) const {
  if (shownInstead_ && value == this->value()) return *shownInstead_;
  return QSpinBox::textFromValue(value);
}

std::optional<int> RangeSpinBox::EntryOf(const QString& text) const {
  const QRegularExpressionMatch match = NumberShape().match(text);
  if (!match.hasMatch()) return std::nullopt;
  if (match.captured(2).isEmpty()) {
    // A lone sign counts as emptied.
    if (emptyEntry_ == EmptyEntry::Restore) return std::nullopt;
    // Under Zero, 0 is clamped: with range 5..10 the entry becomes 5.
    return qBound(minimum(), 0, maximum());
  }
  return NumberOf(text)->entry;
}

std::optional<RangeSpinBox::TypedNumber> RangeSpinBox::NumberOf(const QString& text) const {
  const QRegularExpressionMatch match = NumberShape().match(text);
  if (!match.hasMatch() || match.captured(2).isEmpty()) return std::nullopt;
  const QString digits = match.captured(2);
  const bool negative = match.captured(1) == QStringLiteral("-");
  bool fits = false;
  const qlonglong magnitude = digits.toLongLong(&fits);
  const qlonglong number = negative ? -magnitude : magnitude;
  TypedNumber typed;
  typed.digits = match.captured(1) + digits;
  // More digits take a number further from 0.
  typed.final = !fits || (negative ? number < minimum() : number > maximum());
  // An overflowing number takes the bound its sign points to.
  typed.entry = !fits ? (negative ? minimum() : maximum())
                      : static_cast<int>(std::clamp<qlonglong>(number, minimum(), maximum()));
  return typed;
}

std::optional<QString> RangeSpinBox::CorrectionHint(bool finished) {
  if (!typed_) return std::nullopt;
  const std::optional<TypedNumber> typed = NumberOf(lineEdit()->text());
  if (!typed || (!finished && !typed->final)) return std::nullopt;
  bool fits = false;
  // No hint when the typed digits already equal the entry, for example "+42" with 42 in range.
  if (typed->digits.toLongLong(&fits) == typed->entry && fits) return std::nullopt;
  return RangeHint(minimum(), maximum(), typed->digits, typed->entry);
}

// Where the editor stands, the hint stays after it: a property grid's editor
// closes with its entry.
void RangeSpinBox::EntryFinished() {
  // The third argument says whether no hint showed while typing.
  if (const std::optional<QString> hint = CorrectionHint(true); hint && parentWidget() != nullptr) {
    ShowFinishedEntryHint(*parentWidget(), geometry(), *hint, !hinted_);
  }
  typed_ = false;
  hinted_ = false;
}

std::optional<int> RangeSpinBox::Entry() const {
  if (givenUp_) return std::nullopt;
  return EntryOf(lineEdit()->text());
}

QValidator::State RangeSpinBox::validate(QString& input, int&) const {
  const QRegularExpressionMatch match = NumberShape().match(input);
  if (!match.hasMatch()) return QValidator::Invalid;
  bool fits = false;
  const qlonglong number = input.trimmed().toLongLong(&fits);
  // Overflow and out-of-range numbers stay Intermediate, so typing can go on and fixup corrects
  // them.
  if (!fits) return QValidator::Intermediate;
  return number >= minimum() && number <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void RangeSpinBox::fixup(QString& input) const {
  const std::optional<int> entry = EntryOf(input);
  if (entry) {
    input = QSpinBox::textFromValue(*entry);
    return;
  }
  // givenUp_ is mutable because fixup is const; Entry reads it after fixup has rewritten the text.
  givenUp_ = true;
  input = restoreText_ ? *restoreText_ : textFromValue(value());
}

void RangeSpinBox::stepBy(int steps) {
  givenUp_ = false;
  typed_ = false;
  // The first spin after a stored out-of-range or empty value only shows the clamped value, and
  // takes no step.
  if (shownInstead_) {
    shownInstead_.reset();
    lineEdit()->setText(textFromValue(value()));
    emit UserChanged();
    return;
  }
  const QString before = lineEdit()->text();
  QSpinBox::stepBy(steps);
  // At a bound the text does not change, so no UserChanged is emitted.
  if (lineEdit()->text() != before) emit UserChanged();
}

void RangeSpinBox::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->ignore();  // on to what holds the editor: the page scrolls
    return;
  }
  QSpinBox::wheelEvent(event);
}

void RangeSpinBox::focusOutEvent(QFocusEvent* event) {
  // The hint reads the typed text before the base handler's fixup replaces it.
  EntryFinished();
  QSpinBox::focusOutEvent(event);
}

void RangeSpinBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) EntryFinished();
  if ((event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) && singleStep() > 0) {
    // With a large step of 10 and a step of 3, Page Up takes 3 steps (9); the steps never fall
    // below 1.
    const int steps = qMax(1, largeStep_ / singleStep());
    stepBy(event->key() == Qt::Key_PageUp ? steps : -steps);
    event->accept();
    return;
  }
  QSpinBox::keyPressEvent(event);
}

}  // namespace tolvaro::ui
