// Started by start_bench.exe: shows its window (the tool's, an empty
// QMainWindow, or one with a line of text), writes the performance
// counter's count at the moment the window's first frame is done, and ends.

#include <windows.h>

#include <QMainWindow>
#include <cstdio>

#include "ui/first_frame.h"

#ifdef TOLVARO_PROBE_MAIN_WINDOW
#include "session/roster_session.h"
#include "ui/main_window.h"
#include "ui/tolvaro_application.h"
using Application = tolvaro::ui::TolvaroApplication;
using Window = tolvaro::ui::TfMain;
#else
#include <QApplication>
#include <QLabel>
using Application = QApplication;
using Window = QMainWindow;
#endif

int main(int argc, char* argv[]) {
  Application app(argc, argv);
#ifdef TOLVARO_PROBE_MAIN_WINDOW
  tolvaro::RosterSession session;
  Window window(session);
#else
  Window window;
#endif
#ifdef MINIMAL_PROBE_WITH_TEXT
  // Any window with text pays for the font database once.
  window.setCentralWidget(new QLabel(QStringLiteral("Tolvaro")));
#endif
  window.resize(984, 562);
  window.show();
  tolvaro::ui::RunAfterFirstFrame(window, [&app] {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    std::printf("%lld\n", static_cast<long long>(now.QuadPart));
    std::fflush(stdout);
    app.quit();
  });
  return app.exec();
}
