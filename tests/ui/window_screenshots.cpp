// Renders the main window at its start size into the folder given as the only
// argument, driven as a user drives it: both pages as the program starts
// (<page>-start.png); both pages with a small roster, the duel page showing
// the report of a duel (<page>.png, the README's pictures); and the generator
// page with a spin editor of the property grid open (tsGen-editing.png).
// For review, not a test.

#include <QDir>
#include <QImageWriter>
#include <QTest>
#include <cstdio>

#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "tests/ui/bat_test_support.h"
#include "tests/ui/ui_test_support.h"
#include "ui/tolvaro_application.h"
#include "ui/main_window.h"

using namespace tolvaro::ui;


namespace {

using tolvaro::testing::Character;
using tolvaro::testing::WindowControls;

constexpr Character kRoster[] = {
    {"Ворон", "Страж", 3, 4, 2, 450, 300, 250, "Ветеран городской стражи. Носит кольчугу и короткий меч."},
    {"Лиса", "Наёмник", 4, 3, 1, 520, 410, 300, "Бывший наёмник с юга, дерётся за плату и не спрашивает за что."},
    {"Мирра", "Эльза", 2, 5, 5, 300, 150, 600, "Травница из северной деревни, бегает быстрее всех."},
};

bool Save(QWidget& window, const QDir& folder, const QString& name) {
  QTest::qWait(100);
  const QString file = folder.filePath(name + QStringLiteral(".png"));
  QImageWriter writer(file);
  writer.setQuality(0);  // the strongest compression
  if (!writer.write(window.grab().toImage())) {
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  TolvaroApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(folder.path())) return 1;

  tolvaro::testing::Tool tool;
  TfMain& window = tool.window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  const WindowControls controls(tool);
  using tolvaro::testing::ChooseRow;
  using tolvaro::testing::Press;
  using tolvaro::testing::SetOption;
  using tolvaro::testing::ShowPage;

  if (!Save(window, folder, QStringLiteral("tsGen-start"))) return 1;
  ShowPage(controls, controls.tsBat);
  if (!Save(window, folder, QStringLiteral("tsBat-start"))) return 1;
  ShowPage(controls, controls.tsGen);

  for (const Character& character : kRoster) AddCharacter(controls, character);

  // The guard, told not to kill, against the mercenary trying to disarm.
  ShowPage(controls, controls.tsBat);
  ChooseRow(controls.grBatLeft, QStringLiteral("Страж"));
  ChooseRow(controls.grBatRight, QStringLiteral("Наёмник"));
  SetOption(controls.cgBatOptLeft, 2, true);
  SetOption(controls.cgBatOptRight, 1, true);
  Press(controls.btBatRes);
  if (!Save(window, folder, QStringLiteral("tsBat"))) return 1;

  ShowPage(controls, controls.tsGen);
  ChooseRow(controls.grGen, QStringLiteral("Страж"));
  if (!Save(window, folder, QStringLiteral("tsGen"))) return 1;

  controls.vgGen->setFocus();
  controls.vgGen->setCurrentIndex(controls.vgGen->RecordModel()->IndexOfField(tolvaro::kM));
  if (!Save(window, folder, QStringLiteral("tsGen-editing"))) return 1;
  return 0;
}
