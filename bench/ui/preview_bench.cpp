// The forum preview after a change of the result memo's text (target: at
// most 50 ms from the change to the preview drawn on the screen): a typed
// character in a sheet with a description of 1000 characters, its fold
// open, and in a duel report, and either button's new text; and the preview
// of a memo of 50 MB, drawn up to its bound, with the faults of the whole
// text.
//
//   ./build/release/bench/ui/preview_bench
//
// Headless (offscreen) unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <string>

#include "bench/long_description.h"
#include "bench/ui/window_bench_main.h"
#include "roster/cp1251_literal.h"
#include "roster/pers_field.h"
#include "session/roster_session.h"
#include "ui/main_window.h"
#include "ui/models/text_codec.h"
#include "ui/widgets/forum_preview.h"
#include "ui/widgets/result_memo.h"

using namespace tolvaro::ui;

namespace {

constexpr std::size_t kLargeText = 50u << 20;

using tolvaro::operator""_cp1251;
using tolvaro::bench::LongDescription;

// The window with one character, the duel page shown and the preview open
// beside it.
struct PreviewedMemo {
  tolvaro::RosterSession session;
  TfMain window{session};
  ResultMemo* memo = nullptr;
  QWidget* preview = nullptr;
  ForumView* view = nullptr;

  bool Open(benchmark::State& state) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return Fail(state, "the window did not show");
    session.NewCharacter();
    session.SetField(tolvaro::kLogin, "player1");
    session.SetField(tolvaro::kName, "Эльза"_cp1251);
    session.SetField(tolvaro::kD, LongDescription());
    window.findChild<QTabWidget*>(QStringLiteral("pcMain"))->setCurrentIndex(1);
    memo = window.findChild<ResultMemo*>(QStringLiteral("mmBatRes"));
    if (memo == nullptr) return Fail(state, "no memo");
    window.findChild<QAction*>(QStringLiteral("previewCommand"))->trigger();
    preview = window.findChild<QWidget*>(QStringLiteral("fPreview"));
    if (preview == nullptr || !QTest::qWaitForWindowExposed(preview)) return Fail(state, "the preview did not show");
    view = preview->findChild<ForumView*>(QStringLiteral("previewView"));
    return true;
  }

  static bool Fail(benchmark::State& state, const char* why) {
    state.SkipWithError(why);
    return false;
  }

  // Waits for the preview to follow a change of the memo's text, then draws
  // it.
  void Follow() {
    // Each drawing is a new document, made while the one before still shows.
    const QTextDocument* before = view->document();
    while (view->document() == before) QCoreApplication::processEvents();
    preview->repaint();
  }
};

// One character typed, or taken back, at the start of the memo's text.
void TypeIntoMemo(benchmark::State& state, PreviewedMemo& tool) {
  tool.memo->setFocus();
  tool.memo->moveCursor(QTextCursor::Start);
  bool typed = false;
  for (auto _ : state) {
    QTest::keyClick(tool.memo, typed ? Qt::Key_Delete : Qt::Key_Period);
    if (typed) tool.memo->moveCursor(QTextCursor::Start);
    typed = !typed;
    tool.Follow();
  }
  state.counters["characters"] = static_cast<double>(tool.memo->document()->characterCount());
}

void BM_PreviewOfSheet_TypedCharacter(benchmark::State& state) {
  PreviewedMemo tool;
  if (!tool.Open(state)) return;
  tool.memo->ShowMemoText(tool.session.SheetText());
  tool.Follow();
  // The fold open, as a writer checking the table and the description has it.
  emit tool.view->anchorClicked(QUrl(QStringLiteral("fold:0")));
  TypeIntoMemo(state, tool);
}
BENCHMARK(BM_PreviewOfSheet_TypedCharacter)->Unit(benchmark::kMillisecond);

void BM_PreviewOfReport_TypedCharacter(benchmark::State& state) {
  PreviewedMemo tool;
  if (!tool.Open(state)) return;
  tool.memo->ShowMemoText(tool.session.DuelReportText({}, {}));
  tool.Follow();
  TypeIntoMemo(state, tool);
}
BENCHMARK(BM_PreviewOfReport_TypedCharacter)->Unit(benchmark::kMillisecond);

// A button's new text: the memo's text replaced by the sheet.
void BM_PreviewOfSheet_Replaced(benchmark::State& state) {
  PreviewedMemo tool;
  if (!tool.Open(state)) return;
  const std::string sheet = tool.session.SheetText();
  for (auto _ : state) {
    tool.memo->ShowMemoText(sheet);
    tool.Follow();
  }
}
BENCHMARK(BM_PreviewOfSheet_Replaced)->Unit(benchmark::kMillisecond);

// A memo of 50 MB of sheets, as the preview follows it once the typing
// pauses: the memo's text read, parsed whole for its faults, drawn up to its
// bound and shown.
void BM_PreviewOfLargeMemo(benchmark::State& state) {
  tolvaro::RosterSession session;
  session.NewCharacter();
  session.SetField(tolvaro::kD, LongDescription());
  session.RefillDuelLists();
  const std::string sheet = session.SheetText();
  std::string text;
  text.reserve(kLargeText + sheet.size());
  while (text.size() < kLargeText) text += sheet;
  ResultMemo memo;
  memo.ShowMemoText(text);
  ForumPreview preview;
  preview.resize(440, 560);
  preview.show();
  if (!QTest::qWaitForWindowExposed(&preview)) {
    state.SkipWithError("the preview did not show");
    return;
  }
  for (auto _ : state) {
    preview.ShowText(memo.Text());
    preview.repaint();
  }
  state.counters["characters"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PreviewOfLargeMemo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
