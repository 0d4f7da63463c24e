#include "ui/tolvaro_application.h"
#include "ui/ufMain.h"

int main(int argc, char* argv[]) {
  tolvaro::ui::TolvaroApplication app(argc, argv);
  tolvaro::ui::TfMain fMain;
  fMain.show();
  return app.exec();
}
