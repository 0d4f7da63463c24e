// The value list of the roster grid's «Персонаж» header filter on a roster of
// 100,000 characters, each with a name of its own, loaded from its file
// (target: the list shown
// within 0.2 s of the click on the header's drop-down button), and the
// column's distinct values alone, which the list shows.
//
//   ./build/release/bench/ui/filter_list_bench
//
// Headless (offscreen) unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "bench/rosterfile/bench_roster.h"
#include "bench/ui/window_bench_main.h"
#include "rosterfile/roster_file.h"
#include "session/roster_session.h"
#include "ui/main_window.h"
#include "ui/models/grid_filter_proxy.h"
#include "ui/widgets/filter_value_list.h"
#include "ui/widgets/grid_headers.h"
#include "ui/widgets/pers_grid.h"

using namespace tolvaro::ui;

namespace {

constexpr int kCharacters = 100'000;
constexpr int kNameColumn = 1;

struct LoadedWindow {
  QTemporaryDir folder;
  tolvaro::RosterSession session;
  TfMain window{session};
  PersGrid* grid = nullptr;

  bool Show(benchmark::State& state) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
      state.SkipWithError("the window did not show");
      return false;
    }
    const std::string file = folder.filePath(QStringLiteral("roster.sav")).toStdString();
    tolvaro::SaveRoster(*tolvaro::bench::MakeRoster(kCharacters), file);
    session.Load(file);
    grid = window.findChild<PersGrid*>(QStringLiteral("grGen"));
    QApplication::processEvents();
    return true;
  }
};

// From the click on the drop-down button to the list drawn on the screen.
void BM_NameFilterListShown(benchmark::State& state) {
  LoadedWindow tool;
  if (!tool.Show(state)) return;
  auto* header = static_cast<FilterHeaderView*>(tool.grid->horizontalHeader());
  for (auto _ : state) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->DropDownRect(kNameColumn).center());
    auto* list = qobject_cast<FilterValueList*>(QApplication::activePopupWidget());
    if (list == nullptr) {
      state.SkipWithError("no value list");
      return;
    }
    list->repaint();
    state.PauseTiming();
    list->close();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["characters"] = kCharacters;
}
BENCHMARK(BM_NameFilterListShown)->Unit(benchmark::kMillisecond);

void BM_NameColumnValues(benchmark::State& state) {
  LoadedWindow tool;
  if (!tool.Show(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(tool.grid->Proxy()->ColumnValues(kNameColumn));
}
BENCHMARK(BM_NameColumnValues)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
