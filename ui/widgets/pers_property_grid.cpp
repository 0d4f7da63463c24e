/*
 * Shows a record as a tree of category rows, each spanning all columns, whose children are fields
 * with a caption and a value column. PropertyDelegate gives each field row a frameless text or
 * spin editor according to its row's editor kind. It marks the editor once the user changes it,
 * and writes back only marked editors. setEditorData clears that mark, so each load of an editor
 * starts unchanged. The grid keeps the current cell on a field's value and opens editors on Enter
 * or a click. It draws row lines and a focus frame, and hands Tab on to the next control.
 */
#include "ui/widgets/pers_property_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "ui/widgets/field_line_edit.h"
#include "ui/widgets/frameless_spin_style.h"
#include "ui/widgets/range_spin_box.h"

namespace tolvaro::ui {

namespace {

// Set on an editor once the user has changed its content.
constexpr const char* kUserChanged = "userChanged";

// Only an entry the user changed is written back when it ends.
void MarkUserChanged(QWidget* editor) { editor->setProperty(kUserChanged, true); }

}  // namespace

// model_ is used only to find a row's editor kind, range and text limit.
PropertyDelegate::PropertyDelegate(PersRecordModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* PropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
  // An index with no property row gets no editor.
  const PropertyRow* row = model_.RowAt(index);
  if (row == nullptr) return nullptr;
  switch (row->editor) {
    case PropertyRow::Editor::Text: {
      auto* edit = new FieldLineEdit(model_.TextLimit(index), parent);
      edit->setFrame(false);
      // The connection's context is the editor itself, so it ends when the editor is deleted;
      // setModelData reads the mark.
      connect(edit, &FieldLineEdit::UserChanged, edit, [edit] { MarkUserChanged(edit); });
      return edit;
    }
    case PropertyRow::Editor::Spin: {
      auto* spin = new RangeSpinBox(parent);
      spin->setFrame(false);
      FramelessSpinStyle::Apply(spin);
      // The range only bounds spinning and typing: ShowStored may still show a stored value
      // outside it.
      spin->setRange(row->range.minimum, row->range.maximum);
      spin->setSingleStep(row->range.step);
      spin->SetLargeStep(row->range.largeStep);
      connect(spin, &RangeSpinBox::UserChanged, spin, [spin] { MarkUserChanged(spin); });
      return spin;
    }
    // Display rows never open an editor, so the view leaves them read-only.
    case PropertyRow::Editor::Display:
      return nullptr;
  }
  return nullptr;
}

// The mark is cleared before the value is shown, so loading the editor never counts as a user
// change.
void PropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  editor->setProperty(kUserChanged, false);
  if (auto* spin = qobject_cast<RangeSpinBox*>(editor)) {
    const QVariant value = index.data(Qt::EditRole);
    // An invalid EditRole value is a field without one, which ShowStored shows as empty.
    spin->ShowStored(value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt);
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(index.data(Qt::EditRole).toString());
  }
}

void PropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  // An editor the user never changed writes nothing, so opening and closing it never rewrites the
  // stored value, not even one outside the range.
  if (!editor->property(kUserChanged).toBool()) return;
  if (auto* spin = qobject_cast<RangeSpinBox*>(editor)) {
    const std::optional<int> entry = spin->Entry();
    // A given-up spin entry writes nothing: the editor shows the field's value again and is
    // unmarked.
    if (!entry) {
      setEditorData(editor, index);
      return;
    }
    model->setData(index, *entry);
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    model->setData(index, edit->text());
  }
}

void PropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
  // One pixel off the bottom keeps the separator that drawRow paints visible under the editor.
  editor->setGeometry(option.rect.adjusted(0, 0, 0, -1));
}

QSize PropertyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // At least 5 pixels over the font height, room for an editor: a 13-pixel font gives rows of at
  // least 18.
  size.setHeight(qMax(size.height(), option.fontMetrics.height() + 5));
  return size;
}

void PropertyDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // Captions and whole category rows take the button colour; only the value cells of field rows
  // keep the base colour.
  if (index.column() == PersRecordModel::CaptionColumn || !index.parent().isValid()) {
    option->backgroundBrush = option->palette.button();
  }
}

PersPropertyGrid::PersPropertyGrid(RecordLink& link, std::vector<PropertyCategory> categories, int captionWidth,
                                   QWidget* parent)
    : QTreeView(parent), model_(new PersRecordModel(link, std::move(categories), this)) {
  setModel(model_);
  setItemDelegate(new PropertyDelegate(*model_, this));
  header()->hide();
  header()->setStretchLastSection(true);
  // A minimum section size of 0 lets any captionWidth hold; the value column takes the rest.
  header()->setMinimumSectionSize(0);
  header()->resizeSection(PersRecordModel::CaptionColumn, captionWidth);
  setIndentation(12);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // With Tab navigation off, Tab is left to closeEditor and the focus chain instead of moving
  // between cells.
  setTabKeyNavigation(false);
  // Enter and a click open an editor too (keyPressEvent, mousePressEvent).
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without a parent, rowCount() counts the categories, and each is spanned across both columns.
  for (int category = 0; category < model_->rowCount(); ++category) {
    setFirstColumnSpanned(category, {}, true);
  }
  expandAll();
  setItemsExpandable(true);
}

QWidget* PersPropertyGrid::OpenEditor() const {
  const QModelIndex current = currentIndex();
  // Only an editor open at the current index is found.
  return current.isValid() ? indexWidget(current) : nullptr;
}

void PersPropertyGrid::FinishEntry() {
  QWidget* editor = OpenEditor();
  if (editor == nullptr) return;
  // commitData runs setModelData, which writes only a user-changed entry, before the editor closes
  // with no move to another cell.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void PersPropertyGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QTreeView::drawRow(painter, option, index);
  painter->save();
  painter->setPen(palette().color(QPalette::Mid));
  painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
  if (index.parent().isValid()) {
    // The split sits one pixel left of the value column and is drawn only for field rows, since
    // category rows span both columns.
    const int split = columnViewportPosition(PersRecordModel::ValueColumn) - 1;
    painter->drawLine(split, option.rect.top(), split, option.rect.bottom());
  }
  // The row the keys stand on is framed, two pixels wide and whole, so that
  // the focus shows on a category row too, which has no cell to select.
  const QModelIndex current = currentIndex();
  // Rows are compared by row and parent, not by column, so the whole row is framed whichever cell
  // is current; two nested rectangles make the two pixels.
  if (hasFocus() && current.isValid() && index.row() == current.row() && index.parent() == current.parent()) {
    painter->setPen(palette().color(QPalette::Active, QPalette::Highlight));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
  }
  painter->restore();
}

void PersPropertyGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // A field row is always entered at its value.
  if (current.isValid() && current.parent().isValid() && current.column() == PersRecordModel::CaptionColumn) {
    setCurrentIndex(current.siblingAtColumn(PersRecordModel::ValueColumn));
    return;
  }
  QTreeView::currentChanged(current, previous);
  viewport()->update();  // the frame of the row left and of the row entered
}

void PersPropertyGrid::keyPressEvent(QKeyEvent* event) {
  // An editor passes on the Enter that finishes its entry; while that editor
  // is still open the key opens nothing.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad modifier is ignored so the keypad's Enter counts as plain.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (enter && plain && state() != QAbstractItemView::EditingState &&
      edit(currentIndex(), QAbstractItemView::EditKeyPressed, event)) {
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void PersPropertyGrid::focusInEvent(QFocusEvent* event) {
  QTreeView::focusInEvent(event);
  viewport()->update();
}

void PersPropertyGrid::focusOutEvent(QFocusEvent* event) {
  QTreeView::focusOutEvent(event);
  viewport()->update();
}

void PersPropertyGrid::mousePressEvent(QMouseEvent* event) {
  // The base handler runs first so the click has made its row current; a caption click has by then
  // moved to the value through currentChanged.
  QTreeView::mousePressEvent(event);
  // A click on a field row's caption or value edits its value at once.
  const QModelIndex clicked = indexAt(event->position().toPoint());
  const QModelIndex current = currentIndex();
  if (event->button() == Qt::LeftButton && clicked.isValid() && clicked.parent().isValid() &&
      current.parent() == clicked.parent() && current.row() == clicked.row()) {
    edit(current);
  }
}

void PersPropertyGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Tab leaves the grid for the next control instead of walking its rows.
  if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
    // The editor closes without the view moving to another cell; the focus then goes to the next
    // or previous control.
    QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
    return;
  }
  QTreeView::closeEditor(editor, hint);
}

}  // namespace tolvaro::ui
