#include "tests/ui/ui_test_support.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <memory>

using namespace tolvaro::ui;


namespace tolvaro::testing {

void PrepareHeadlessRun() {
  // The offscreen platform's own screen (800 x 600) is smaller than the
  // window, which would then open smaller than its start size.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TOLVARO_TEST_SCREEN);
  }
  qputenv("QT_FONT_DPI", "96");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void WhenShown(const QMetaObject& type, const QString& objectName, std::function<void(QWidget*)> action,
               bool* found) {
  constexpr int kGiveUpMs = 5000;
  // A window is acted on once the platform has made it active, or after this
  // long visible where the platform never does.
  constexpr int kSettleMs = 300;
  auto* timer = new QTimer(qApp);
  auto clock = std::make_shared<QElapsedTimer>();
  auto visibleSince = std::make_shared<QElapsedTimer>();
  clock->start();
  if (found != nullptr) *found = false;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, visibleSince, &type, objectName, action, found] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible() || !type.cast(widget)) continue;
      if (!objectName.isEmpty() && widget->objectName() != objectName) continue;
      if (!visibleSince->isValid()) visibleSince->start();
      const bool active = widget->isActiveWindow() || QApplication::activePopupWidget() == widget;
      if (!active && visibleSince->elapsed() < kSettleMs) return;
      timer->stop();
      timer->deleteLater();
      if (found != nullptr) *found = true;
      action(widget);
      return;
    }
    if (clock->elapsed() > kGiveUpMs) {
      timer->stop();
      timer->deleteLater();
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    }
  });
  timer->start(10);
}

QWidget* FocusWidget() {
  // A window the platform has not made active again yet (a menu or a dialog
  // just closed, on a busy machine) has no focus widget.
  if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, kWaitMs)) {
    QTest::qFail("no control has the keyboard focus", __FILE__, __LINE__);
  }
  return QApplication::focusWidget();
}

void TypeIntoFocus(const QString& text) {
  QWidget* focus = FocusWidget();
  if (focus == nullptr) return;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
    i += length - 1;
  }
}

void KeyIntoFocus(int key, Qt::KeyboardModifiers modifiers) {
  if (QWidget* focus = FocusWidget()) QTest::keyClick(focus, Qt::Key(key), modifiers);
}

bool WaitForActive(QWidget& window) {
  const auto settled = [] { return QApplication::activePopupWidget() == nullptr && QApplication::activeModalWidget() == nullptr; };
  if (!QTest::qWaitFor(settled, kWaitMs)) return false;
  // The offscreen platform gives no window the activation back when a popup
  // or a dialog closes, as a desktop's window manager would, and may still
  // deliver the closed one's own activation after a while: the window is
  // asked to be active until it stays so.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kWaitMs) {
    if (!window.isActiveWindow()) window.activateWindow();
    if (QTest::qWaitFor([&window] { return window.isActiveWindow(); }, 200)) {
      QTest::qWait(20);
      if (window.isActiveWindow()) return true;
    }
  }
  return false;
}

QWidget* OpenPropertyEditor(PersPropertyGrid* grid, int field) {
  const QModelIndex index = grid->RecordModel()->IndexOfField(field);
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  QWidget* editor = grid->indexWidget(index);
  // The editor takes the keyboard once its window is the active one.
  if (editor != nullptr && !QTest::qWaitFor([editor] { return editor->hasFocus(); }, kWaitMs)) {
    QTest::qFail("the editor did not take the keyboard focus", __FILE__, __LINE__);
  }
  return editor;
}

void CloseNextMessageBox(ShownBox* seen) {
  WhenShown<QMessageBox>(QString(), [seen](QMessageBox* box) {
    seen->shown = true;
    seen->text = box->text();
    seen->title = box->windowTitle();
    seen->icon = box->icon();
    seen->parent = box->parentWidget();
    seen->modality = box->windowModality();
    box->done(QMessageBox::Ok);
  });
}

}  // namespace tolvaro::testing
