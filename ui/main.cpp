#include "session/roster_session.h"
#include "ui/main_window.h"
#include "ui/tolvaro_application.h"

int main(int argc, char* argv[]) {
  tolvaro::ui::TolvaroApplication app(argc, argv);
  // The window works on the session: made after it, it goes first.
  tolvaro::RosterSession session;
  tolvaro::ui::TfMain fMain(session);
  fMain.show();
  return app.exec();
}
