// The failure path of a damaged roster file whose integer field holds a 50 MB
// value: the load failing, its message built, and the failure box's text
// laid out and drawn over the window. Beside it the load's failure alone, so
// that the box's share shows.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "bench/ui/window_bench_main.h"
#include "roster/error.h"
#include "rosterfile/roster_file.h"
#include "session/roster_session.h"
#include "ui/main_window.h"
#include "ui/widgets/failure_box.h"

using namespace tolvaro::ui;

namespace {

constexpr std::size_t kValueBytes = 50'000'000;

// One record whose S holds kValueBytes digits and then a letter.
class DamagedFile {
 public:
  DamagedFile() : path_(folder_.filePath(QStringLiteral("damaged.sav")).toStdString()) {
    std::ofstream out(path_, std::ios::binary);
    out << "<R><F>Name</F><V>Hero</V><F>S</F><V>" << std::string(kValueBytes, '9') << "x</V></R>\r\n";
  }
  const std::string& Path() const { return path_; }

 private:
  QTemporaryDir folder_;
  std::string path_;
};

const DamagedFile& Damaged() {
  static const DamagedFile file;
  return file;
}

// The message of the load's failure; empty when the load does not fail.
std::string LoadFailure(tolvaro::RosterSession& session, const std::string& path) {
  try {
    session.Load(path);
  } catch (const tolvaro::Error& failure) {
    return failure.what();
  }
  return {};
}

void BM_DamagedFile_LoadFails(benchmark::State& state) {
  const std::string& path = Damaged().Path();
  tolvaro::RosterSession session;
  for (auto _ : state) {
    const std::string message = LoadFailure(session, path);
    if (message.empty()) state.SkipWithError("the load did not fail");
    benchmark::DoNotOptimize(message.data());
  }
}

void BM_DamagedFile_LoadFailsAndTheBoxShows(benchmark::State& state) {
  const std::string& path = Damaged().Path();
  tolvaro::RosterSession session;
  TfMain window(session);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    state.SkipWithError("the window did not show");
    return;
  }
  for (auto _ : state) {
    QString text;
    try {
      session.Load(path);
    } catch (const tolvaro::Error& failure) {
      text = FailureText(failure);
    }
    if (text.isEmpty()) state.SkipWithError("the load did not fail");
    const std::unique_ptr<QMessageBox> box(NewFailureBox(text, &window));
    // Shown and drawn, as exec() would show it, without waiting for a press.
    box->show();
    box->repaint();
    benchmark::DoNotOptimize(box->size());
  }
}

}  // namespace

BENCHMARK(BM_DamagedFile_LoadFails)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DamagedFile_LoadFailsAndTheBoxShows)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
