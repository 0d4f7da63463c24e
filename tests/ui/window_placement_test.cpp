// Where the main window opens: inside the screen's available area at any
// size and scale of the screen, its pages laid out to show what matters
// most. The screen is the one the test runs on (the
// offscreen platform's configuration file and QT_SCALE_FACTOR, or an X
// server with a panel; see CMakeLists.txt), so each run checks the window on
// one screen.

#include <QCheckBox>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <vector>

#include "roster/pers_field.h"
#include "session/roster_session.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main_window.h"
#include "ui/widgets/pers_property_grid.h"
#include "ui/window_placement.h"

using namespace tolvaro::ui;

namespace {

constexpr QSize kStartSize(984, 562);

QMargins FrameOf(const QWidget& window) {
  const QRect client = window.geometry();
  const QRect whole = window.frameGeometry();
  return {client.left() - whole.left(), client.top() - whole.top(), whole.right() - client.right(),
          whole.bottom() - client.bottom()};
}

}  // namespace

class WindowPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void placeInArea_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("frameTopLeft");
    QTest::addColumn<QSize>("clientSize");
    const QMargins frame(1, 20, 1, 5);
    QTest::newRow("fits: centred") << QRect(0, 0, 1366, 768) << kStartSize << frame << QPoint(190, 90) << kStartSize;
    QTest::newRow("fits exactly with its frame")
        << QRect(0, 0, 986, 587) << kStartSize << frame << QPoint(0, 0) << kStartSize;
    QTest::newRow("fits an area away from the origin")
        << QRect(100, 30, 1366, 738) << kStartSize << frame << QPoint(290, 105) << kStartSize;
    QTest::newRow("a frame's pixel too high")
        << QRect(0, 0, 986, 586) << kStartSize << frame << QPoint(0, 0) << QSize(984, 561);
    QTest::newRow("too narrow") << QRect(10, 20, 800, 1000) << kStartSize << frame << QPoint(10, 20)
                                << QSize(798, 562);
    QTest::newRow("scale 2 on 1366 x 768") << QRect(0, 0, 683, 384) << kStartSize << frame << QPoint(0, 0)
                                           << QSize(681, 359);
    QTest::newRow("scale 2 on 1920 x 1080 with a panel")
        << QRect(0, 0, 960, 526) << kStartSize << QMargins() << QPoint(0, 0) << QSize(960, 526);
  }
  void placeInArea() {
    QFETCH(QRect, area);
    QFETCH(QSize, wanted);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, frameTopLeft);
    QFETCH(QSize, clientSize);
    const WindowPlace place = PlaceInArea(area, wanted, frame);
    QCOMPARE(place.frameTopLeft, frameTopLeft);
    QCOMPARE(place.clientSize, clientSize);
  }

  // The window on the screen of this run, its duel page built as it is after
  // the first frame.
  void windowOpensInsideTheAvailableArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // On a screen with a panel along its bottom (see CMakeLists.txt) the
    // available area leaves the panel out.
    const int panel = qEnvironmentVariableIntValue("TOLVARO_TEST_PANEL");
    if (panel > 0) QCOMPARE(area, screen->geometry().adjusted(0, 0, 0, -panel));
    tolvaro::RosterSession session;
    TfMain window(session);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* pages = window.findChild<QTabWidget*>("pcMain");
    pages->setCurrentIndex(1);  // the duel page's layout asks for more room
    pages->setCurrentIndex(0);
    QTest::qWait(50);
    QTRY_VERIFY(!FrameOf(window).isNull());  // the configuration gives the windows a frame

    const QMargins frame = FrameOf(window);
    const QSize room = area.size().shrunkBy(frame);
    const QByteArray seen = QStringLiteral("area %1,%2 %3x%4, window %5,%6 %7x%8 framed %9x%10, minimum %11x%12")
                                .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())
                                .arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())
                                .arg(window.frameGeometry().width()).arg(window.frameGeometry().height())
                                .arg(window.minimumWidth()).arg(window.minimumHeight())
                                .toLatin1();
    QVERIFY2(area.contains(window.frameGeometry()), seen);
    if (kStartSize.width() <= room.width() && kStartSize.height() <= room.height()) {
      QVERIFY2(window.size() == kStartSize, seen);
      QVERIFY2(qAbs(window.frameGeometry().center().x() - area.center().x()) <= 1, seen);
      QVERIFY2(qAbs(window.frameGeometry().center().y() - area.center().y()) <= 1, seen);
    } else {
      QVERIFY2(window.frameGeometry().topLeft() == area.topLeft(), seen);
      QVERIFY2(window.size() == kStartSize.boundedTo(room), seen);
    }
    QVERIFY2(window.minimumWidth() <= room.width() && window.minimumHeight() <= room.height(), seen);
    // Where the screen has room for it, the layout's own minimum holds.
    const QSize natural = window.layout()->totalMinimumSize();
    QVERIFY2(window.minimumSize() == natural.boundedTo(room), seen);
  }

  // The property grid shows every row, the «Суммарно» values the tool is for
  // above all, wherever the panel has room for them beside a description box
  // of a few lines (100 pixels hold five): the description box gives way
  // before the property grid scrolls. At the start size it keeps its height.
  void summedRowsShowWithoutScrolling() {
    tolvaro::RosterSession session;
    TfMain window(session);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!FrameOf(window).isNull());
    auto* grid = window.findChild<PersPropertyGrid*>("vgGen");
    const QWidget* panel = window.findChild<QWidget*>("gbPers");
    const QWidget* descr = window.findChild<QWidget*>("gbPersDescr");
    QVERIFY(grid != nullptr && panel != nullptr && descr != nullptr);
    const auto seen = [&] {
      return QStringLiteral("window %1x%2, panel %3, grid %4 of %5, description %6")
          .arg(window.width()).arg(window.height()).arg(panel->height()).arg(grid->height())
          .arg(grid->sizeHint().height()).arg(descr->height())
          .toLatin1();
    };
    if (window.size() == kStartSize) QTRY_VERIFY2(descr->height() == 190, seen());
    constexpr int kFewLines = 100;
    if (panel->contentsRect().height() < grid->sizeHint().height() + kFewLines) {
      QSKIP(qPrintable(QStringLiteral("no room for every row: ") + seen()));
    }
    QTRY_VERIFY2(grid->verticalScrollBar()->maximum() == 0, seen());
    for (int field : {tolvaro::kC, tolvaro::kE, tolvaro::kRE}) {
      const QRect row = grid->visualRect(grid->RecordModel()->IndexOfField(field));
      QVERIFY2(grid->viewport()->rect().contains(row), seen());
    }
  }

  // However small the window, the duel page's panels stand side by side at
  // their own sizes, none over another; where the page is smaller than they
  // need it scrolls, to each control that takes the keyboard focus, and
  // where it is not, it shows no scroll bar.
  void duelPageKeepsItsLayoutAndShowsEveryControl() {
    tolvaro::RosterSession session;
    TfMain window(session);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* pages = window.findChild<QTabWidget*>("pcMain");
    pages->setCurrentIndex(1);
    QTest::qWait(50);

    const auto placed = [&window](const QWidget* control) {
      return QRect(control->mapTo(&window, QPoint(0, 0)), control->size());
    };
    const std::vector<QWidget*> panels = {window.findChild<QWidget*>("gbBatLeft"),
                                          window.findChild<QWidget*>("gbBatRiht"),
                                          window.findChild<QWidget*>("grBatRes")};
    for (std::size_t i = 0; i < panels.size(); ++i) {
      QVERIFY(panels[i] != nullptr);
      const QSize least = panels[i]->minimumSizeHint().expandedTo(panels[i]->minimumSize());
      QVERIFY2(panels[i]->width() >= least.width() && panels[i]->height() >= least.height(),
               qPrintable(panels[i]->objectName()));
      for (std::size_t j = 0; j < i; ++j) {
        QVERIFY2(!placed(panels[i]).intersects(placed(panels[j])),
                 qPrintable(panels[i]->objectName() + " over " + panels[j]->objectName()));
      }
    }

    // The area the page control gives the page, in the window's coordinates.
    QWidget* page = pages->currentWidget();
    const QRect shown = placed(page);
    const QSize needed = page->minimumSizeHint();
    if (needed.width() <= shown.width() && needed.height() <= shown.height()) {
      for (const QScrollBar* bar : page->findChildren<QScrollBar*>()) QVERIFY2(!bar->isVisible(), "a page that fits");
    }
    // Controls in every corner of the page, as Tab reaches them.
    std::vector<QWidget*> controls;
    for (const char* name : {"btPersPrint", "grBatLeft", "seBatOptAmountRight", "btBatRes"}) {
      controls.push_back(window.findChild<QWidget*>(name));
      QVERIFY2(controls.back() != nullptr, name);
    }
    controls.push_back(window.findChild<QWidget*>("cgBatOptLeft")->findChildren<QCheckBox*>().back());
    for (QWidget* control : controls) {
      control->setFocus(Qt::TabFocusReason);
      QTRY_VERIFY(control->hasFocus());
      const QRect at = placed(control);
      QVERIFY2(shown.contains(at), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, the page at %6,%7 %8x%9")
                                                  .arg(control->objectName()).arg(at.x()).arg(at.y())
                                                  .arg(at.width()).arg(at.height()).arg(shown.x()).arg(shown.y())
                                                  .arg(shown.width()).arg(shown.height())));
    }
  }
};

TOLVARO_UI_TEST_MAIN(WindowPlacementTest)

#include "window_placement_test.moc"
