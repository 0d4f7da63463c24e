// The whole-number spin editor on its own, as a standalone control uses it:
// the entry is corrected when the focus leaves or Enter is pressed, and a
// hint says so.

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include "tests/ui/ui_test_support.h"
#include "ui/widgets/range_spin_box.h"

using namespace tolvaro::ui;

class RangeSpinBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void finishedEntryIsBroughtIntoTheRange_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("emptyIsZero");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("value");  // every editor starts at 3
    // What the hint says while the entry is typed and once it is finished.
    QTest::addColumn<QString>("typingHint");
    QTest::addColumn<QString>("finishedHint");
    const QString bonusAbove = QStringLiteral("Допустимо от -100 до 100, поэтому вместо 150 — 100");
    const QString bonusBelow = QStringLiteral("Допустимо от -100 до 100, поэтому вместо -250 — -100");
    const QString opponentsZero = QStringLiteral("Допустимо от 1 до 4, поэтому вместо 0 — 1");
    const QString skillBelow = QStringLiteral("Допустимо от 100 до 1000, поэтому вместо 50 — 100");
    const QString huge = QStringLiteral("Допустимо от 1 до 5, поэтому вместо 999999999999… — 5");
    QTest::newRow("bonus above") << -100 << 100 << true << "150" << false << 100 << bonusAbove << bonusAbove;
    QTest::newRow("bonus below") << -100 << 100 << true << "-250" << true << -100 << bonusBelow << bonusBelow;
    QTest::newRow("bonus emptied") << -100 << 100 << true << "" << false << 0 << "" << "";
    QTest::newRow("opponents emptied") << 1 << 4 << true << "" << true << 1 << "" << "";
    // More digits could still bring these into the range.
    QTest::newRow("opponents zero") << 1 << 4 << true << "0" << false << 1 << "" << opponentsZero;
    QTest::newRow("skill below") << 100 << 1000 << false << "50" << true << 100 << "" << skillBelow;
    QTest::newRow("past any number") << 1 << 5 << false << "99999999999999999999" << true << 5 << huge << huge;
    QTest::newRow("lone sign counts as emptied") << -100 << 100 << true << "-" << false << 0 << "" << "";
    QTest::newRow("lone sign restores") << 1 << 5 << false << "+" << true << 3 << "" << "";
    QTest::newRow("emptied restores") << 1 << 5 << false << "" << true << 3 << "" << "";
    QTest::newRow("within") << -100 << 100 << true << "-42" << false << -42 << "" << "";
    QTest::newRow("blanks around") << -100 << 100 << true << " 12 " << true << 12 << "" << "";
    QTest::newRow("a sign and zeros") << 1 << 5 << false << "+004" << true << 4 << "" << "";
  }
  void finishedEntryIsBroughtIntoTheRange() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, emptyIsZero);
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(int, value);
    QFETCH(QString, typingHint);
    QFETCH(QString, finishedHint);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* spin = new RangeSpinBox(&window);
    auto* next = new QLineEdit(&window);
    layout->addWidget(spin);
    layout->addWidget(next);
    spin->setRange(minimum, maximum);
    spin->setValue(3);
    spin->SetEmptyEntry(emptyIsZero ? RangeSpinBox::EmptyEntry::Zero : RangeSpinBox::EmptyEntry::Restore);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, typed);
    const auto hint = [&window] {
      const auto* label = window.findChild<QLabel*>(QStringLiteral("entryHint"));
      return label != nullptr && label->isVisible() ? label->text() : QString();
    };
    QCOMPARE(hint(), typingHint);
    if (byEnter) {
      QTest::keyClick(spin, Qt::Key_Return);
    } else {
      next->setFocus();
    }
    QCOMPARE(spin->value(), value);
    QCOMPARE(spin->text(), QString::number(value));
    QCOMPARE(hint(), finishedHint);
    // The hint goes with the window's next key.
    QTest::qWait(20);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(hint(), QString());
  }

  void largeStepAndBounds_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("largeStep");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("value");
    QTest::newRow("page up by ten") << 1 << 10 << int(Qt::Key_PageUp) << 1 << 10;
    QTest::newRow("page down stops at bound") << 1 << 10 << int(Qt::Key_PageDown) << 12 << -100;
    QTest::newRow("up stops at bound") << 1 << 10 << int(Qt::Key_Up) << 150 << 100;
    QTest::newRow("large step one") << 1 << 1 << int(Qt::Key_PageUp) << 2 << 2;
  }
  void largeStepAndBounds() {
    QFETCH(int, step);
    QFETCH(int, largeStep);
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(int, value);
    RangeSpinBox spin;
    spin.setRange(-100, 100);
    spin.setSingleStep(step);
    spin.SetLargeStep(largeStep);
    spin.setValue(0);
    QSignalSpy changed(&spin, &RangeSpinBox::UserChanged);
    for (int i = 0; i < presses; ++i) QTest::keyClick(&spin, Qt::Key(key));
    QCOMPARE(spin.value(), value);
    QVERIFY(changed.count() > 0);
    spin.setValue(5);
    const int userChanges = changed.count();
    spin.setValue(6);
    QCOMPARE(changed.count(), userChanges);  // the program's own changes are not the user's
  }

  // The wheel over a spin editor changes it only while it has the keyboard
  // focus; otherwise the wheel scrolls the page that holds it, and the
  // editor takes no focus from it.
  void wheelStepsOnlyAFocusedEditor_data() {
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("pageScrolled");
    QTest::newRow("pointer passing over") << false << 3 << true;
    QTest::newRow("editor with the focus") << true << 2 << false;
  }
  void wheelStepsOnlyAFocusedEditor() {
    QFETCH(bool, focused);
    QFETCH(int, value);
    QFETCH(bool, pageScrolled);
    QScrollArea page;
    page.resize(200, 150);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* other = new QLineEdit(content);
    auto* spin = new RangeSpinBox(content);
    layout->addWidget(other);
    layout->addWidget(spin);
    layout->addSpacing(1000);
    spin->setRange(1, 5);
    spin->setValue(3);
    page.setWidget(content);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    (focused ? static_cast<QWidget*>(spin) : other)->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == (focused ? static_cast<QWidget*>(spin) : other));

    const QPointF at = spin->rect().center();
    QWheelEvent wheel(at, spin->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // As the window system gives it (sendEvent would make it the program's
    // own): only such a wheel goes on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(spin, &wheel);
    // The wheel turned towards the user: down the page, or one step down.
    QCOMPARE(spin->value(), value);
    QCOMPARE(page.verticalScrollBar()->value() > 0, pageScrolled);
    QCOMPARE(spin->hasFocus(), focused);
  }
};

TOLVARO_UI_TEST_MAIN(RangeSpinBoxTest)

#include "range_spin_box_test.moc"

