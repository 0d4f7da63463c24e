#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>
#include <vector>

#include "ui/models/pers_record_model.h"

namespace tolvaro::ui {

// Creates the in-place editors of a property grid and decides what a finished
// entry writes: nothing unless the user changed something; a spin entry that
// is given up (emptied, not a number) writes nothing and the field's value
// shows again.
class PropertyDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // The delegate of model's view; the model outlives it.
  explicit PropertyDelegate(PersRecordModel& model, QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  // Rows tall enough for an in-place editor.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  PersRecordModel& model_;
};

// A vertical property grid over the current record of a PersTable, reached
// through its data link: categories
// (all expanded) with their rows, a caption column of fixed width and a value
// column with in-place editors. The arrow keys move between rows and open no
// editor, so that they never step a value the user only passed; a row's
// editor opens on typing, F2, Enter or a click. The value of a row is written
// when its entry is finished: the focus leaves the editor, or Enter.
class PersPropertyGrid : public QTreeView {
  Q_OBJECT

 public:
  // The link outlives the grid.
  PersPropertyGrid(RecordLink& link, std::vector<PropertyCategory> categories, int captionWidth,
                   QWidget* parent = nullptr);

  PersRecordModel* RecordModel() const { return model_; }

  // The open in-place editor, if any.
  QWidget* OpenEditor() const;
  // Finishes the entry of the open editor, if any, as the focus leaving it
  // would: the value is written and the editor closes.
  void FinishEntry();

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  PersRecordModel* model_;
};

}  // namespace tolvaro::ui
