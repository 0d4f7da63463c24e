// Entering the duel page with a large roster: the refill of both lists and
// the reset of their grids, beside the two copies of the core alone.
//
//   ./build/release/bench/ui/bat_page_bench
//
// Headless (offscreen) unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTabWidget>
#include <memory>
#include <string>

#include "roster/pers_record.h"
#include "roster/roster_rules.h"
#include "roster/pers_table.h"
#include "rosterfile/roster_file.h"
#include "session/roster_session.h"
#include "ui/main_window.h"

using namespace tolvaro::ui;


namespace {

constexpr int kCharacters = 100'000;

QApplication& Application() {
  static int argc = 1;
  static char name[] = "bat_page_bench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
  }();
  return *app;
}

// Characters with names and varied skills, as "Новый" and edits leave them.
void FillRoster(tolvaro::PersTable& pers, tolvaro::RosterRules& roster, int count) {
  pers.HoldNotifications();
  for (int i = 0; i < count; ++i) {
    roster.NewPers();
    pers.Edit();
    pers.Field(tolvaro::kLogin).SetAsString("player" + std::to_string(i));
    pers.Field(tolvaro::kName).SetAsString("character " + std::to_string(i));
    pers.Field(tolvaro::kM).SetAsFloat(100 + i % 900);
    pers.Field(tolvaro::kD).SetAsString("description of character " + std::to_string(i));
    pers.Post();
  }
  pers.ReleaseNotifications();
}

void BM_EnterDuelPage(benchmark::State& state) {
  Application();
  tolvaro::RosterSession session;
  TfMain window(session);
  window.show();
  {
    // The roster reaches the window as the user's would: from its file.
    tolvaro::PersTable pers("mdPers");
    tolvaro::AddPersFields(pers);
    tolvaro::RosterRules roster(pers);
    FillRoster(pers, roster, kCharacters);
    QTemporaryDir folder;
    const std::string file = folder.filePath("roster.sav").toStdString();
    tolvaro::SaveRoster(pers, file);
    session.Load(file);
  }
  auto* pages = window.findChild<QTabWidget*>("pcMain");
  QApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    pages->setCurrentIndex(0);
    QApplication::processEvents();
    state.ResumeTiming();
    pages->setCurrentIndex(1);                               // two copies, two grid resets
    if (state.range(0) != 0) QApplication::processEvents();  // and the page laid out and drawn
  }
  state.SetLabel(state.range(0) != 0 ? "with drawing" : "handler");
  state.counters["listed"] = double(session.Bat(tolvaro::DuelList::First).RecordCount() +
                                     session.Bat(tolvaro::DuelList::Second).RecordCount());
}
BENCHMARK(BM_EnterDuelPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CoreCopiesAlone(benchmark::State& state) {
  tolvaro::PersTable pers("mdPers");
  tolvaro::AddPersFields(pers);
  tolvaro::RosterRules roster(pers);
  FillRoster(pers, roster, kCharacters);
  tolvaro::PersTable bat1("mdBat1");
  tolvaro::PersTable bat2("mdBat2");
  for (auto _ : state) {
    bat1.CopyFrom(pers);
    bat2.CopyFrom(bat1);
  }
  state.counters["listed"] = double(bat1.RecordCount() + bat2.RecordCount());
}
BENCHMARK(BM_CoreCopiesAlone)->Unit(benchmark::kMillisecond);

}  // namespace
