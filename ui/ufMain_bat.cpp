// The handlers of the duel page tsBat "Мочильня".

#include <QTabWidget>

#include "duel/duel_report.h"
#include "duel/duel_resolution.h"
#include "roster/pers_record.h"
#include "sheet/pers_sheet.h"
#include "ui/bat_page.h"
#include "ui/ufMain.h"
#include "ui/widgets/result_memo.h"

namespace tolvaro::ui {

void TfMain::pcMainChange() {
  if (pcMain->currentWidget() != tsBat) return;
  EnsureBatPage();
  if (!mdPers.IsOpen()) return;
  // Each copy settles a pending roster change first and walks the roster to
  // its last record.
  mdBat1.CopyFrom(mdPers);
  mdBat2.CopyFrom(mdPers);
}

void TfMain::btBatResClick() {
  // A failure leaves the memo as it was; the draws it took stay used.
  const tolvaro::DuelOutcome outcome = tolvaro::ResolveDuel(tsBat->FirstSide(), tsBat->SecondSide(), random);
  const char* name = tolvaro::PersFieldName(tolvaro::kName);
  const std::string name1 = mdBat1.FieldByName(name).AsString();
  const std::string name2 = mdBat2.FieldByName(name).AsString();
  tsBat->Result().ShowLines(tolvaro::DuelReport(outcome, name1, name2));
}

void TfMain::btPersPrintClick() {
  // Emptied first: a list without the character fields leaves it empty.
  ResultMemo& memo = tsBat->Result();
  memo.clear();
  memo.ShowLines(tolvaro::PersSheetLines(mdBat1));
}

}  // namespace tolvaro::ui
