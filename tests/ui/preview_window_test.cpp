// The window «Как на форуме» on the real main window: opened by Alt+P and
// from the result memo's context menu, one of it, beside the main window;
// following the memo's text as it changes; a fault chosen in it puts the
// memo's caret there; the memo's text stays byte for byte.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QTextBlock>
#include <QtTest>
#include <memory>

#include "sheet/memo_text.h"
#include "tests/ui/bat_test_support.h"
#include "tests/ui/ui_test_support.h"
#include "ui/forum_preview_window.h"
#include "ui/models/text_codec.h"
#include "ui/widgets/forum_preview.h"

using namespace tolvaro::ui;
using namespace tolvaro::testing;

namespace {

const Character kElsa{.login = "player1", .name = "Эльза", .description = "Наёмница с севера."};

}  // namespace

class PreviewWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<Tool> tool_;
  std::unique_ptr<WindowControls> c_;

  QWidget* Preview() const { return c_->window.findChild<QWidget*>(QStringLiteral("fPreview")); }
  // The drawn text's lines, without the empty ones a document keeps around
  // its frames.
  QString Drawn() const {
    const QString text = Preview()->findChild<ForumView*>(QStringLiteral("previewView"))->document()->toPlainText();
    return text.split(u'\n', Qt::SkipEmptyParts).join(u'\n');
  }
  QListWidget* Faults() const { return Preview()->findChild<QListWidget*>(QStringLiteral("previewFaults")); }
  QString FirstFault() const { return Faults()->count() > 0 ? Faults()->item(0)->text() : QString(); }

  // The duel page with the memo holding the sheet of Elsa, the memo with the
  // keyboard.
  void ShowSheetInTheMemo() {
    AddCharacter(*c_, kElsa);
    ShowPage(*c_, c_->tsBat);
    Press(c_->btPersPrint);
    c_->mmBatRes->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(c_->mmBatRes->hasFocus());
  }

  void PressAltP() { KeyIntoFocus(Qt::Key_P, Qt::AltModifier); }

  // Alt+P in the memo; the window is then shown and drawn.
  void OpenByKey() {
    PressAltP();
    QVERIFY(Preview() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(Preview(), kWaitMs));
  }

  // The memo has the keyboard again, in the active main window.
  void BackToTheMemo() {
    c_->window.activateWindow();
    QVERIFY(WaitForActive(c_->window));
    c_->mmBatRes->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(c_->mmBatRes->hasFocus());
  }

 private slots:
  void init() {
    QVERIFY(StartTool(folder_, tool_));
    c_ = std::make_unique<WindowControls>(*tool_);
  }
  void cleanup() {
    c_.reset();
    tool_.reset();
    folder_.reset();
  }

  // Opened the first time, the window stands beside the main window, on the
  // screen, and the keyboard stays in the memo (the offscreen platform, as
  // wine does, activates the window all the same); opened again it is the
  // same window, which takes the keyboard. Nothing of it changes the memo.
  void altPOpensOneWindowBesideTheMainWindow() {
    ShowSheetInTheMemo();
    const std::string sheet = MemoBytes(c_->mmBatRes);
    QVERIFY(Preview() == nullptr);
    OpenByKey();
    QWidget* preview = Preview();
    QCOMPARE(preview->windowTitle(), QStringLiteral("Как на форуме"));
    QVERIFY(preview->isWindow());
    QCOMPARE(preview->parentWidget(), &c_->window);
    QVERIFY(!preview->frameGeometry().intersects(c_->window.frameGeometry()));
    QVERIFY(preview->screen()->availableGeometry().contains(preview->frameGeometry()));
    QCOMPARE(preview->frameGeometry().top(), c_->window.frameGeometry().top());
    QTRY_VERIFY(c_->window.isActiveWindow());
    QTRY_VERIFY(c_->mmBatRes->hasFocus());
    QVERIFY(!preview->isActiveWindow());
    QCOMPARE(Drawn(), QStringLiteral("Видит только player1:\n\u25BA Эльза"));
    QCOMPARE(FirstFault(), QStringLiteral("Разметка цела"));
    QCOMPARE(MemoBytes(c_->mmBatRes), sheet);

    BackToTheMemo();
    PressAltP();
    QTRY_VERIFY(preview->isActiveWindow());
    QCOMPARE(c_->window.findChildren<ForumPreviewWindow*>().size(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!preview->isVisible());
    QCOMPARE(MemoBytes(c_->mmBatRes), sheet);
  }

  // The key belongs to the duel page.
  void altPElsewhereOpensNothing() {
    c_->btNew->setFocus();
    PressAltP();
    QTest::qWait(50);
    QVERIFY(Preview() == nullptr);
  }

  void memoMenuOffersThePreviewWithItsKey_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("a right click") << false;
    QTest::newRow("Shift+F10") << true;
  }
  void memoMenuOffersThePreviewWithItsKey() {
    QFETCH(bool, byKeyboard);
    ShowSheetInTheMemo();
    QStringList offered;
    WhenShown<QMenu>(QStringLiteral("mmBatResMenu"), [&offered](QMenu* menu) {
      QAction* preview = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        offered << action->text();
        if (action->text() == QStringLiteral("Как на &форуме")) preview = action;
      }
      if (preview == nullptr) {
        menu->close();
        return;
      }
      QVERIFY(preview->isShortcutVisibleInContextMenu());
      QCOMPARE(preview->shortcut(), QKeySequence(Qt::ALT | Qt::Key_P));
      menu->setActiveAction(preview);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    if (byKeyboard) {
      KeyIntoFocus(Qt::Key_F10, Qt::ShiftModifier);
    } else {
      QWidget* viewport = c_->mmBatRes->viewport();
      const QPoint at = viewport->rect().center();
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
      QApplication::sendEvent(viewport, &event);
    }
    QVERIFY2(offered.contains(QStringLiteral("Как на &форуме")), qPrintable(offered.join(u'|')));
    QVERIFY(Preview() != nullptr);
    QTRY_VERIFY(Preview()->isVisible());
    QCOMPARE(Drawn(), QStringLiteral("Видит только player1:\n\u25BA Эльза"));
  }

  // Every change of the memo's text shows: the user's typing, either
  // button's text, a large text after a pause; while the window is closed
  // it waits for the next opening.
  void followsTheMemoAsItChanges() {
    ShowPage(*c_, c_->tsBat);
    c_->mmBatRes->setFocus(Qt::MouseFocusReason);
    OpenByKey();
    QCOMPARE(Drawn(), QString());
    QCOMPARE(FirstFault(), QStringLiteral("Разметка цела"));

    BackToTheMemo();
    TypeIntoFocus(QStringLiteral("[b]жирный"));
    QTRY_COMPARE(FirstFault(), QStringLiteral("Строка 1, символ 1: Тег [b] не закрыт"));
    QCOMPARE(Drawn(), QStringLiteral("жирный"));

    ShowPage(*c_, c_->tsGen);
    AddCharacter(*c_, kElsa);
    ShowPage(*c_, c_->tsBat);
    Press(c_->btBatRes);
    QTRY_VERIFY(Drawn().startsWith(QStringLiteral("====================\nЭльза ")));
    QCOMPARE(FirstFault(), QStringLiteral("Разметка цела"));

    const QString large = QStringLiteral("[i]слово ").repeated(ForumPreviewWindow::kLargeText / 5);
    c_->mmBatRes->ShowMemoText(ToCp1251(large));
    QTRY_COMPARE(FirstFault(), QStringLiteral("Строка 1, символ 1: Тег [i] не закрыт"));

    Preview()->close();
    QTRY_VERIFY(!Preview()->isVisible());
    c_->mmBatRes->ShowMemoText("[s]x[/s]");
    c_->mmBatRes->setFocus(Qt::MouseFocusReason);
    OpenByKey();
    QCOMPARE(Drawn(), QStringLiteral("x"));
  }

  // Choosing a fault puts the memo's caret on it, the duel page shown.
  void choosingAFaultPutsTheMemosCaretOnIt() {
    ShowPage(*c_, c_->tsBat);
    c_->mmBatRes->ShowMemoText("a\r\nb [b]x\r\n");
    c_->mmBatRes->setFocus(Qt::MouseFocusReason);
    OpenByKey();
    ShowPage(*c_, c_->tsGen);
    Preview()->activateWindow();
    QVERIFY(WaitForActive(*Preview()));
    Faults()->setFocus();
    Faults()->setCurrentRow(0);
    QTest::keyClick(Faults(), Qt::Key_Return);
    QTRY_VERIFY(c_->mmBatRes->hasFocus());
    QCOMPARE(c_->pcMain->currentWidget(), c_->tsBat);
    const QTextCursor caret = c_->mmBatRes->textCursor();
    QCOMPARE(caret.blockNumber(), 1);
    QCOMPARE(caret.positionInBlock(), 2);
  }
};

TOLVARO_UI_TEST_MAIN(PreviewWindowTest)

#include "preview_window_test.moc"
