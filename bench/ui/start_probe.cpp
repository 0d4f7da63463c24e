// Started by the start benchmark: shows its window (the tool's, an empty
// QMainWindow, or one with a line of text), writes the steady clock's
// nanoseconds at the moment the window's first frame is done, and ends.
// The same source serves Linux and Windows; the benchmark that starts it
// reads the same clock.

#include <QMainWindow>
#include <cstdio>

#include "bench/ui/steady_clock_ns.h"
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
    std::printf("%lld\n", SteadyClockNs());
    std::fflush(stdout);
    app.quit();
  });
  return app.exec();
}
