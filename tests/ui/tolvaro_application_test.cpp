// The application object, the title and the failure box; failures that end
// at their handler's boundary, shown once the event is done while the loop
// goes on, and an exception past the boundary, which stops the program. Also
// the hover rule.

#include <cerrno>
#include <functional>
#include <new>

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "roster/error.h"
#include "rosterfile/file_error.h"
#include "session/roster_session.h"
#include "tests/support/cp1251.h"
#include "tests/ui/ui_test_support.h"
#include "ui/application_icon.h"
#include "ui/models/text_codec.h"
#include "ui/tolvaro_application.h"
#include "ui/main_window.h"
#include "ui/widgets/failure_box.h"
#include "ui/widgets/mouse_enter_focus.h"
#include "ui/window_font.h"

using namespace tolvaro::ui;

using tolvaro::testing::Cp1251;
using tolvaro::testing::ShownBox;

namespace {

// Run with this argument, the test program lets an exception out of a
// handler into the event loop instead of running its tests.
constexpr char kLetAnExceptionEscape[] = "--let-an-exception-escape";

// A zero-delay timer throws from inside the event loop, with no RunShowingFailure around the
// throw. exceptionPastItsBoundaryStopsTheProgram starts this program with kLetAnExceptionEscape to
// reach this path. It expects the process to end as a crash or with a nonzero code, and to leave
// the message on standard error.
int LetAnExceptionEscape() {
  QTimer::singleShot(0, [] { throw tolvaro::Error("escaped past its boundary"); });
  return QCoreApplication::exec();
}

using Failure = std::function<void()>;

// A window with a line edit above a button.
struct EditAndButton {
  // window is declared before edit and button because their default initializers take &window;
  // members are built in declaration order. As the Qt parent, window deletes both children when it
  // goes.
  QWidget window;
  QLineEdit* edit = new QLineEdit(&window);
  QPushButton* button = new QPushButton("go", &window);

  EditAndButton() {
    // Parented on window, the layout becomes the window's own layout and stacks the edit above the
    // button.
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(button);
  }
};

}  // namespace

class TolvaroApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  // The title is the file name cut at its first stop, with the first letter kept and the rest
  // lower-cased. For example, "/a.b/TolVaro.v2.bin" has the file name "TolVaro.v2.bin", which is
  // cut to "TolVaro" and gives "Tolvaro"; the stop in the directory does not count. ".hidden" has
  // nothing before its stop and gives "".
  void titleComesFromTheExecutableName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/Tolvaro" << "Tolvaro";
    QTest::newRow("capitals") << "/opt/TOLVARO" << "Tolvaro";
    QTest::newRow("extension") << "/opt/Tolvaro.exe" << "Tolvaro";
    QTest::newRow("cut at the first stop") << "/a.b/TolVaro.v2.bin" << "Tolvaro";
    QTest::newRow("first letter kept") << "tolVARO" << "tolvaro";
    QTest::newRow("nothing before the stop") << "/x/.hidden" << "";
  }
  void titleComesFromTheExecutableName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
  }

  // By these rows, a stop is added after a letter or a slash, but not after a quote, a stop or a
  // blank. An empty message stays empty. Windows-1251 bytes are decoded before the stop is added.
  void failureTextEndsWithAStopWhereTheRuleSays_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << QByteArray("Invalid floating point operation")
                            << "Invalid floating point operation.";
    QTest::newRow("quote stays") << QByteArray("'abc' is not a valid integer value for field 'S'")
                                 << "'abc' is not a valid integer value for field 'S'";
    QTest::newRow("stop stays") << QByteArray("Done.") << "Done.";
    QTest::newRow("slash gets one") << QByteArray("a/") << "a/.";
    QTest::newRow("blank stays") << QByteArray("a ") << "a ";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("cyrillic") << QByteArray::fromStdString(Cp1251("Ошибка")) << QStringLiteral("Ошибка.");
  }
  void failureTextEndsWithAStopWhereTheRuleSays() {
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    // FailureText takes the raw bytes as a std::string, so the Cyrillic row reaches it still in
    // Windows-1251.
    QCOMPARE(FailureText(message.toStdString()), text);
  }

  // A file failure joins three encodings: the message's Windows-1251 text,
  // the path as the file system names it and the system's reason.
  void failureTextOfAFileShowsItsPathAsTheDialogDoes() {
    // QFile::encodeName puts the path in the file system's encoding. FailureText must decode it
    // that way, while the message itself is decoded as Windows-1251.
    const QString path = QStringLiteral("/home/игрок/Документы/Ролевая/состав №1.sav");
    const tolvaro::FileError tooLarge(Cp1251("Файл \"%s\" слишком велик. Список персонажей не изменён."),
                                      QFile::encodeName(path).toStdString(), ENOMEM);
    // The format has only one placeholder, the path, so the ENOMEM reason does not appear. No stop
    // is added because the text already ends with one.
    QCOMPARE(FailureText(tooLarge), QStringLiteral("Файл \"%1\" слишком велик. Список персонажей не изменён.").arg(path));
    const tolvaro::FileError cannotOpen("Cannot open file \"%s\". %s", QFile::encodeName(path).toStdString(), ENOENT);
    // The second placeholder takes Reason() decoded with the local 8-bit encoding, and a stop is
    // added after it.
    QCOMPARE(FailureText(cannotOpen), QStringLiteral("Cannot open file \"%1\". %2.")
                                          .arg(path, QString::fromLocal8Bit(cannotOpen.Reason())));
    // A failure of writing names no file: its one placeholder is the reason.
    const auto cannotWrite =
        tolvaro::FileError::WithoutPath("Stream write error. %s", ENOSPC, "No space left on device");
    QCOMPARE(FailureText(cannotWrite), QStringLiteral("Stream write error. No space left on device."));
  }

  void failureBoxHasErrorIconAndTitle() {
    // The box is never shown; the unique_ptr deletes it when the test ends.
    std::unique_ptr<QMessageBox> box(NewFailureBox(FailureText("mdBat1: Field 'E' not found")));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->text(), QStringLiteral("mdBat1: Field 'E' not found."));
    // The title follows this test program's own executable path through ApplicationTitle.
    QCOMPARE(box->windowTitle(), ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
  }

  // By these rows, Tahoma wins over Liberation Sans and DejaVu Sans, Liberation Sans and Arimo win
  // over DejaVu Sans, and names match in any case but come back as the list spells them. An empty
  // QString, with no listed family installed, leaves the toolkit's sans-serif.
  void windowFontFamilyIsTheFirstInstalledOfItsList_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("family");
    QTest::newRow("Tahoma before its twins") << QStringList{"DejaVu Sans", "Liberation Sans", "Tahoma"} << "Tahoma";
    QTest::newRow("metric twin") << QStringList{"DejaVu Sans", "Liberation Sans"} << "Liberation Sans";
    QTest::newRow("any case") << QStringList{"arimo", "DejaVu Sans"} << "Arimo";
    QTest::newRow("last resort") << QStringList{"Noto Serif", "DejaVu Sans"} << "DejaVu Sans";
    QTest::newRow("none: the toolkit's sans-serif") << QStringList{"Noto Serif"} << QString();
  }
  void windowFontFamilyIsTheFirstInstalledOfItsList() {
    QFETCH(QStringList, installed);
    QFETCH(QString, family);
    QCOMPARE(WindowFontFamily(installed), family);
  }

  void everyWindowSpeaksInTheWindowFont() {
    // The application object must already have set this font. The 11 px check relies on the fixed
    // DPI that PrepareHeadlessRun sets before the application exists.
    const QFont windowFont = WindowFont(QGuiApplication::primaryScreen());
    QCOMPARE(QApplication::font(), windowFont);
    std::unique_ptr<QMessageBox> box(NewFailureBox("x"));
    QCOMPARE(QFontInfo(box->font()).family(), QFontInfo(windowFont).family());
    QCOMPARE(QFontInfo(box->font()).pixelSize(), 11);
  }

  void everyWindowShowsTheProgramsIcon() {
    // session is built before fMain and outlives it, since locals are destroyed in reverse order.
    tolvaro::RosterSession session;
    TfMain fMain(session);
    std::unique_ptr<QMessageBox> box(NewFailureBox("x"));
    // The casts give the initializer list a single element type, so both the main window and the
    // failure box go through the same checks.
    for (const QWidget* window : {static_cast<QWidget*>(&fMain), static_cast<QWidget*>(box.get())}) {
      const QList<QSize> sizes = window->windowIcon().availableSizes();
      for (const int side : {16, 24, 32, 48, 256}) {
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QStringLiteral("%1 has no %2 px icon")
                                                                    .arg(window->metaObject()->className())
                                                                    .arg(side)));
      }
    }
  }

  // Where a window system shows the icon smallest, in title bars and task
  // bars, it is drawn on the pixel grid: no pixel blends two colours of the
  // drawing or the drawing with what lies behind it.
  void smallIconsAreCrisp_data() {
    QTest::addColumn<int>("side");
    QTest::newRow("16") << 16;
    QTest::newRow("24") << 24;
  }
  void smallIconsAreCrisp() {
    QFETCH(int, side);
    // The size is compared first, so the loop walks exactly side by side pixels of a drawing made
    // at that size.
    const QImage picture = ApplicationIcon().pixmap(QSize(side, side)).toImage();
    QCOMPARE(picture.size(), QSize(side, side));
    // These are the only colours an opaque pixel may have; any other opaque colour counts as a
    // blend.
    const QList<QRgb> colours = {qRgb(0x5a, 0x24, 0x18), qRgb(0xe3, 0xd2, 0xb0), qRgb(0x2e, 0x12, 0x0b),
                                 qRgb(0x6f, 0x7a, 0x85), qRgb(0x56, 0x60, 0x6b), qRgb(0xb8, 0x86, 0x2b)};
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const QRgb pixel = picture.pixel(x, y);
        // A pixel with an alpha from 1 to 254 fails, and so does an opaque pixel whose colour is
        // not in the list.
        const bool crisp =
            qAlpha(pixel) == 0 || (qAlpha(pixel) == 255 && colours.contains(pixel | 0xff000000u));
        // The failing pixel is printed as eight hex digits, alpha first.
        QVERIFY2(crisp, qPrintable(QStringLiteral("pixel %1,%2 is #%3").arg(x).arg(y).arg(pixel, 8, 16, QLatin1Char('0'))));
      }
    }
  }

  // The three rows cover the three kinds of failure. bad_alloc shows a fixed text of its own. The
  // file error's text ends with a quote, so it gets no stop.
  void failureEndsAtItsBoundaryAndTheLoopGoesOn_data() {
    QTest::addColumn<Failure>("fail");
    QTest::addColumn<QString>("text");
    // path is captured by copy because the lambdas are called after this data function has
    // returned.
    const QString path = QStringLiteral("/home/игрок/состав №1.sav");
    QTest::newRow("error") << Failure([] { throw tolvaro::Error(Cp1251("Ошибка в списке")); })
                           << QStringLiteral("Ошибка в списке.");
    QTest::newRow("file error") << Failure([path] {
      throw tolvaro::FileError(Cp1251("Нет файла \"%s\""), QFile::encodeName(path).toStdString(), ENOENT);
    }) << QStringLiteral("Нет файла \"%1\"").arg(path);
    QTest::newRow("out of memory") << Failure([] { throw std::bad_alloc(); })
                                   << QStringLiteral("Недостаточно памяти.");
  }
  // The button is pressed twice, to show that it still works and the loop still runs after a
  // failure.
  void failureEndsAtItsBoundaryAndTheLoopGoesOn() {
    QFETCH(Failure, fail);
    QFETCH(QString, text);
    QWidget window;
    auto* button = new QPushButton("x", &window);
    int presses = 0;
    bool finished = false;
    bool handlerGoesOn = false;
    connect(button, &QPushButton::clicked, [&] {
      ++presses;
      // RunShowingFailure must return false here, and control comes back to this handler instead
      // of unwinding through it. finished stays false because fail() throws before it is set.
      handlerGoesOn = !RunShowingFailure(*button, [&] {
        fail();
        finished = true;
      });
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (int press = 1; press <= 2; ++press) {
      ShownBox seen;
      // The poller is armed before the click. The box's modal loop runs before mouseClick returns,
      // and only the timer, polling from inside that loop, can close it. A fresh ShownBox on each
      // press keeps the first press's record out of the second's checks.
      tolvaro::testing::CloseNextMessageBox(&seen);
      QTest::mouseClick(button, Qt::LeftButton);
      QVERIFY(seen.shown);
      QCOMPARE(seen.text, text);
      QCOMPARE(seen.title, ApplicationTitle(QCoreApplication::applicationFilePath()));
      QCOMPARE(seen.icon, int(QMessageBox::Critical));
      QCOMPARE(presses, press);
      QVERIFY(!finished);
      QVERIFY(handlerGoesOn);
    }
  }

  // The box stays above the window whose control failed and blocks it, even
  // when another window is the active one: a box over no window can end up
  // behind the window it blocks.
  void failureBoxIsModalToTheWindowOfTheFailedControl() {
    QWidget window;
    auto* button = new QPushButton("x", &window);
    connect(button, &QPushButton::clicked,
            [button] { RunShowingFailure(*button, [] { throw tolvaro::Error("failed"); }); });
    window.show();
    QWidget other;
    other.show();
    // Another window is made the active one, so the box's parent cannot simply come from whichever
    // window is active.
    other.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    ShownBox seen;
    tolvaro::testing::CloseNextMessageBox(&seen);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(seen.shown);
    // The parent is the failed control's window, not the active one, and the box is modal to it
    // alone.
    QCOMPARE(seen.parent, &window);
    QCOMPARE(seen.modality, Qt::WindowModal);
  }

  // editingFinished fires while the focus leaves the edit, so the throw happens inside a focus
  // change that is nested in the mouse press.
  void failureInANestedDeliveryWaitsForTheOuterOne() {
    // The edit's writer fails on losing the focus to a pressed button: the
    // focus change completes, and only then does the box show.
    EditAndButton controls;
    QWidget& window = controls.window;
    QLineEdit* edit = controls.edit;
    QPushButton* button = controls.button;
    connect(edit, &QLineEdit::editingFinished,
            [edit] { RunShowingFailure(*edit, [] { throw tolvaro::Error("write failed"); }); });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Typing first means the loss of focus ends an edit, which fires editingFinished.
    QTest::keyClicks(edit, "abc");
    bool focusMovedFirst = false;
    QString text;
    // This runs when the box appears. If the button already has the focus at that moment, the
    // focus change finished before the box showed.
    tolvaro::testing::WhenShown<QMessageBox>(QString(), [&](QMessageBox* box) {
      focusMovedFirst = window.focusWidget() == button;
      text = box->text();
      box->done(QMessageBox::Ok);
    });
    // A press alone moves the focus. The release comes only after the checks.
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(text, QStringLiteral("write failed."));
    QVERIFY(focusMovedFirst);
    QTest::mouseRelease(button, Qt::LeftButton);
  }

  // Every test of the window runs under the same application: an exception
  // that went past its boundary stops it with the exception's message.
  void exceptionPastItsBoundaryStopsTheProgram() {
    QProcess program;
    // The child is this same test program. main sees the argument and takes the
    // LetAnExceptionEscape branch instead of running the tests.
    program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kLetAnExceptionEscape)});
    QVERIFY(program.waitForFinished(60000));
    // An abort is a crash on POSIX and exit code 3 on Windows.
    QVERIFY(program.exitStatus() == QProcess::CrashExit || program.exitCode() != 0);
    // If the message is missing, the child's standard error becomes the failure text.
    const QByteArray said = program.readAllStandardError();
    QVERIFY2(said.contains("escaped past its boundary"), said.constData());
  }

  void hoverGivesTheButtonFocusWithoutPressingIt() {
    EditAndButton controls;
    QWidget& window = controls.window;
    QLineEdit* edit = controls.edit;
    QPushButton* button = controls.button;
    // Under the hover rule, the mouse entering the button gives it the keyboard focus.
    FollowHoverRule(button);
    int finished = 0;
    connect(edit, &QLineEdit::editingFinished, [&finished] { ++finished; });
    bool clicked = false;
    connect(button, &QPushButton::clicked, [&clicked] { clicked = true; });
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, "login");
    // The cursor moves to the window's corner first, so the move onto the button is an entry even
    // if the cursor started there.
    QTest::mouseMove(&window, QPoint(1, 1));
    QTest::mouseMove(button);
    QTRY_VERIFY(button->hasFocus());
    // The edit loses the focus exactly once, to the button, and the button is never clicked.
    QCOMPARE(finished, 1);
    QVERIFY(!clicked);
  }

  // By these rows, a character with no Windows-1251 byte becomes '?'. A surrogate pair becomes a
  // single '?', and control characters pass through unchanged.
  void textCrossesTheWidgetBoundary_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "Hero" << QByteArray("Hero");
    QTest::newRow("cyrillic") << QStringLiteral("Ёжик ёж") << QByteArray::fromStdString(Cp1251("Ёжик ёж"));
    QTest::newRow("euro sign") << QStringLiteral("5€") << QByteArray::fromStdString(Cp1251("5€"));
    QTest::newRow("lacking letter") << QStringLiteral("aäb") << QByteArray("a?b");
    QTest::newRow("chinese") << QStringLiteral("x中") << QByteArray("x?");
    QTest::newRow("outside the plane is one character") << QStringLiteral("a😀b") << QByteArray("a?b");
    QTest::newRow("control character kept") << QStringLiteral("a\x1A") << QByteArray("a\x1A");
  }
  void textCrossesTheWidgetBoundary() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(ToCp1251(text)), bytes);
  }

  void everyByteDecodesToOneCharacter() {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    const QString decoded = FromCp1251(all);
    // The decoded string has 256 units, one per byte, with no byte dropped or doubled.
    QCOMPARE(decoded.size(), 256);
    QCOMPARE(decoded.mid(0xC0, 2), QStringLiteral("АБ"));
    QCOMPARE(decoded.at(0xB8), QChar(u'ё'));
  }
};

int main(int argc, char** argv) {
  // This runs before the application exists, because the platform and DPI variables it sets are
  // read when the application is created.
  tolvaro::testing::PrepareHeadlessRun();
  TolvaroApplication app(argc, argv);
  // The argument is checked only after TolvaroApplication exists, so the escaping exception meets
  // the same application object the tests run under. It is taken only when it is the single
  // argument, and qExec is then never reached.
  if (argc == 2 && qstrcmp(argv[1], kLetAnExceptionEscape) == 0) return LetAnExceptionEscape();
  TolvaroApplicationTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tolvaro_application_test.moc"

