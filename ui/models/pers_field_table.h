#pragma once

#include <QStringView>
#include <vector>

#include "roster/pers_field.h"
#include "ui/models/pers_record_model.h"
#include "ui/models/grid_column.h"

namespace tolvaro::ui {

// The groups of the property grid's rows, top to bottom.
enum PropertyGroup { kMainGroup, kAttributeGroup, kSkillGroup, kTotalGroup, kPropertyGroupCount };

// How the window shows one character field: as a column of the grids over a
// table of characters and as a row of the property grid. An empty caption
// other than the grid caption means the grid caption.
struct PersFieldLook {
  QStringView gridCaption;
  QStringView duelListCaption;  // the duel lists spell a caption otherwise
  int width = -1;               // pixels at 96 dpi; -1 for the grid's default width
  bool shownOnDuelList = false;
  QStringView propertyCaption;
  PropertyGroup group = kMainGroup;
  PropertyRow::Editor editor = PropertyRow::Editor::Display;
  SpinRange range;
};

// The look of a field that the grids and the property grid show (every one
// but RecId and the description D).
const PersFieldLook& LookOf(PersField field);

// The caption of a group of the property grid.
QString PropertyGroupCaption(PropertyGroup group);

// The roster grid's columns, left to right, all shown.
std::vector<GridColumn> RosterColumns();

// The duel lists' columns: the roster grid's, with the duel lists' captions;
// only the first four are shown.
std::vector<GridColumn> DuelListColumns();

// A field's name for the user: its property grid caption; for the
// description D, the caption of its memo.
QString FieldCaption(PersField field);

// The property grid's rows under their groups, top to bottom.
std::vector<PropertyCategory> PersProperties();

}  // namespace tolvaro::ui
