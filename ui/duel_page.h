#pragma once

#include <QWidget>
#include <vector>

#include "session/roster_session.h"
#include "ui/widgets/scrolling_page.h"

class QLabel;
class QPushButton;

namespace tolvaro::ui {

class CheckGroup;
class DuelListModel;
class PanelBox;
class PersGrid;
class RangeSpinBox;
class ResultMemo;
class SessionSignals;

// The items of each side's option group, in their order.
enum DuelOption { kNoWeaponOption, kDisarmOption, kNoKillOption, kNoCrippleOption, kDuelOptionCount };

// One character's panel of the duel page: its list and the inputs of its side.
struct DuelSidePanel {
  PanelBox* gbBat = nullptr;
  PersGrid* grBat = nullptr;
  DuelListModel* list = nullptr;  // the grid's
  PanelBox* gbBatOpt = nullptr;
  CheckGroup* cgBatOpt = nullptr;
  QLabel* lbBatOpt1 = nullptr;
  RangeSpinBox* seBatOptBonus = nullptr;
  QLabel* lbBatOpt2 = nullptr;
  RangeSpinBox* seBatOptAmount = nullptr;
};

// The page tsBat "Мочильня" over the session's two duel lists: each side's
// list and options, the result memo and the two command buttons, whose
// commands it runs on the session. Each list's grid shows the list as its
// last refill left it. The page is made empty; its controls are built once,
// by Build. On a screen too small for its controls the page scrolls.
class DuelPage : public ScrollingPage {
  Q_OBJECT

 public:
  // The session outlives the page.
  explicit DuelPage(tolvaro::RosterSession& session, QWidget* parent = nullptr);

  bool IsBuilt() const { return mmBatRes != nullptr; }
  // Builds the controls; a page already on the screen shows them at once.
  // REQUIRES: !IsBuilt().
  void Build();

  // The remaining members REQUIRE IsBuilt().

  // The page's controls in Tab order: the left side (list, options, bonus,
  // opponents), the right side, the two buttons, the memo.
  std::vector<QWidget*> TabStops() const;

  // Entering the page: the duel lists become new copies of an open roster.
  void Enter();

 private:
  void btBatResClick();
  void btPersPrintClick();
  void ShowLists();

  tolvaro::RosterSession& session_;
  SessionSignals* notices_;
  DuelSidePanel left;   // gbBatLeft over mdBat1
  DuelSidePanel right;  // gbBatRiht over mdBat2
  PanelBox* grBatRes = nullptr;
  ResultMemo* mmBatRes = nullptr;
  PanelBox* gbBatCon = nullptr;
  QPushButton* btBatRes = nullptr;
  QPushButton* btPersPrint = nullptr;
};

}  // namespace tolvaro::ui
