#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "ui/tolvaro_application.h"

// The main() of a benchmark that shows the tool's window: the application
// object as the program makes it, on the offscreen platform unless one is
// chosen, then the benchmarks.
inline int RunWindowBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tolvaro::ui::TolvaroApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
