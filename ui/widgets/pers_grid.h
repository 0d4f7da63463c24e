#pragma once

#include <QPersistentModelIndex>
#include <QTableView>

#include "ui/models/character_rows_model.h"

namespace tolvaro::ui {

class GridFilterProxy;

// A grid of characters for choosing one: one row per character of its model,
// the model's columns (hidden ones kept out of sight), centred captions, an
// indicator column marking the current character. No cell is edited and no
// character is added or deleted here. Sorting and filtering by the headers
// act on the display only.
//
// A row the user chooses, by the mouse or the keys, is announced
// (RecordChosen): whoever owns the characters makes it current. When the
// current character changes otherwise, the grid's current row follows it
// and announces nothing. Whenever a filter the user sets leaves the current
// character out of sight while it shows others, the first shown row is
// chosen as a click on it would choose it; after any other change, the owner
// asks for that (ChooseFirstShownIfCurrentHidden) once the change is over.
class PersGrid : public QTableView {
  Q_OBJECT

 public:
  // The grid takes the model as its child.
  explicit PersGrid(CharacterRowsModel* model, QWidget* parent = nullptr);

  CharacterRowsModel* RowsModel() const { return model_; }
  GridFilterProxy* Proxy() const { return proxy_; }

  // The grid's row (display order) that shows a model row, or -1.
  int ViewRowOf(int modelRow) const;
  // Whether the grid shows the current character.
  bool ShowsCurrent() const;

  // Chooses the first shown row when the current character is out of sight
  // and the grid shows any row.
  void ChooseFirstShownIfCurrentHidden();
  // Lifts the filters when they hide the current character.
  void RevealCurrent();

 signals:
  // The user chose the row of this character.
  void RecordChosen(qint32 recId);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Announces the row that the user's input made current, if it moved.
  void AnnounceChoice(const QPersistentModelIndex& before);
  void Choose(const QModelIndex& shown);
  void FollowModel();
  int FirstShownColumn() const;

  CharacterRowsModel* model_;
  GridFilterProxy* proxy_;
};

}  // namespace tolvaro::ui
