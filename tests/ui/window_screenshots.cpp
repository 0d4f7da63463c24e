// Renders the main window at its start size into the folder given as the only
// argument, driven as a user drives it: both pages as the program starts
// (<page>-start.png); both pages with a small roster, the duel page showing
// the report of a duel (<page>.png, the README's pictures); the generator
// page with a spin editor of the property grid open (tsGen-editing.png); and
// the screen with the window and, beside it, the forum preview of a
// character's sheet, its fold opened (preview.png, a README picture). For
// review, not a test.

#include <QDir>
#include <QImageWriter>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdio>

#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "tests/ui/bat_test_support.h"
#include "tests/ui/ui_test_support.h"
#include "ui/tolvaro_application.h"
#include "ui/main_window.h"
#include "ui/widgets/forum_preview.h"

using namespace tolvaro::ui;


namespace {

using tolvaro::testing::Character;
using tolvaro::testing::WindowControls;

constexpr Character kRoster[] = {
    {"Ворон", "Страж", 3, 4, 2, 450, 300, 250, "Ветеран городской стражи. Носит кольчугу и короткий меч."},
    {"Лиса", "Наёмник", 4, 3, 1, 520, 410, 300, "Бывший наёмник с юга, дерётся за плату и не спрашивает за что."},
    {"Мирра", "Эльза", 2, 5, 5, 300, 150, 600, "Травница из северной деревни, бегает быстрее всех."},
};

bool Write(const QImage& picture, const QDir& folder, const QString& name) {
  const QString file = folder.filePath(name + QStringLiteral(".png"));
  QImageWriter writer(file);
  writer.setQuality(0);  // the strongest compression
  if (!writer.write(picture)) {
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

bool Save(QWidget& window, const QDir& folder, const QString& name) {
  QTest::qWait(100);
  return Write(window.grab().toImage(), folder, name);
}

// The part of the screen that the windows cover, frames included.
bool SaveScreen(std::initializer_list<const QWidget*> windows, const QDir& folder, const QString& name) {
  QTest::qWait(300);
  QRect covered;
  for (const QWidget* window : windows) covered |= window->frameGeometry();
  QScreen* screen = QGuiApplication::primaryScreen();
  const QPixmap shot = screen->grabWindow(0, covered.x(), covered.y(), covered.width(), covered.height());
  return Write(shot.toImage(), folder, name);
}

// Clicks the first fold title of the preview window's drawing.
void OpenFirstFold(QWidget& previewWindow) {
  auto* view = previewWindow.findChild<ForumView*>(QStringLiteral("previewView"));
  for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
    for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
      if (!piece.fragment().charFormat().anchorHref().startsWith(QLatin1String("fold:"))) continue;
      QTextCursor at(view->document());
      at.setPosition(piece.fragment().position() + 1);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(at).center());
      return;
    }
  }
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

  // The guard's sheet, and Alt+P in the memo.
  ShowPage(controls, controls.tsBat);
  ChooseRow(controls.grBatLeft, QStringLiteral("Страж"));
  Press(controls.btPersPrint);
  controls.mmBatRes->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(controls.mmBatRes, Qt::Key_P, Qt::AltModifier);
  auto* preview = window.findChild<QWidget*>(QStringLiteral("fPreview"));
  if (preview == nullptr || !QTest::qWaitForWindowExposed(preview)) return 1;
  OpenFirstFold(*preview);
  return SaveScreen({&window, preview}, folder, QStringLiteral("preview")) ? 0 : 1;
}
