// What the user reads whatever the desktop's language: ctest runs this once
// under LANG=C and once under LANG=ru_RU.UTF-8. Qt's own texts of the file
// dialogs are Russian in both; a file failure shows a Cyrillic path as it is
// and the system's reason in the locale's language.

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <memory>

#include "tests/ui/bat_test_support.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main_window.h"
#include "ui/widgets/failure_box.h"

using namespace tolvaro::ui;

using tolvaro::testing::ShownBox;

namespace {

// What a file dialog showed.
struct DialogTexts {
  bool shown = false;
  QString title;
  QString lookIn;
  QString fileName;
  QString fileType;
  QString accept;
  QString cancel;
  QString folderType;  // what the list of files says a folder is
};

DialogTexts TextsOf(QFileDialog* dialog) {
  auto label = [dialog](const char* name) { return dialog->findChild<QLabel*>(name)->text(); };
  auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
  const bool opening = dialog->acceptMode() == QFileDialog::AcceptOpen;
  DialogTexts texts;
  texts.shown = true;
  texts.title = dialog->windowTitle();
  texts.lookIn = label("lookInLabel");
  texts.fileName = label("fileNameLabel");
  texts.fileType = label("fileTypeLabel");
  texts.accept = buttons->button(opening ? QDialogButtonBox::Open : QDialogButtonBox::Save)->text();
  texts.cancel = buttons->button(QDialogButtonBox::Cancel)->text();
  return texts;
}

}  // namespace

class LocaleTest : public QObject {
  Q_OBJECT

 private:
  bool russian = false;  // the run's locale
  std::unique_ptr<tolvaro::testing::Tool> tool;
  TfMain* window = nullptr;  // tool's
  std::unique_ptr<QTemporaryDir> folder;

  void Click(const char* button) {
    QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    // The run is in the locale that ctest set, the C library's messages
    // included: a Russian run on a machine without the Russian locale would
    // prove nothing.
    const QByteArray lang = qgetenv("LANG");
    QVERIFY2(lang == "C" || lang == "ru_RU.UTF-8", lang.constData());
    russian = lang != "C";
    const QString reason = QString::fromLocal8Bit(std::strerror(EACCES));
    if (!russian) {
      QCOMPARE(reason, QStringLiteral("Permission denied"));
    } else {
      QVERIFY2(reason == QStringLiteral("Отказано в доступе"),
               "the locale ru_RU.UTF-8 or the C library's Russian messages are missing: run scripts/setup.sh");
    }
  }

  void init() {
    QVERIFY(tolvaro::testing::StartTool(folder, tool));
    window = &tool->window;
  }

  void cleanup() {
    window = nullptr;
    tool.reset();
    folder.reset();
  }

  void fileDialogsSpeakRussian_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("accept");
    QTest::newRow("open") << "odMain" << QByteArray("btLoad") << "Открыть" << "&Открыть";
    QTest::newRow("save") << "sdMain" << QByteArray("btSave") << "Сохранить как" << "&Сохранить";
  }
  void fileDialogsSpeakRussian() {
    QFETCH(QString, dialog);
    QFETCH(QByteArray, button);
    QFETCH(QString, title);
    QFETCH(QString, accept);
    const QString place = folder->filePath(QStringLiteral("Ролевая"));
    QVERIFY(QDir().mkdir(place));
    DialogTexts seen;
    tolvaro::testing::WhenShown<QFileDialog>(dialog, [&](QFileDialog* shown) {
      const auto closeAnyway = qScopeGuard([shown] { shown->reject(); });
      seen = TextsOf(shown);
      shown->setDirectory(folder->path());
      const QModelIndex type = shown->findChild<QFileSystemModel*>()->index(place, 2);
      QTRY_VERIFY(!type.data().toString().isEmpty());
      seen.folderType = type.data().toString();
    });
    Click(button.constData());
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.lookIn, QStringLiteral("Перейти к:"));
    QCOMPARE(seen.fileName, QStringLiteral("&Имя файла:"));
    QCOMPARE(seen.fileType, QStringLiteral("Типы файлов:"));
    QCOMPARE(seen.accept, accept);
    QCOMPARE(seen.cancel, QStringLiteral("Отмена"));
    QCOMPARE(seen.folderType, QStringLiteral("Папка"));
  }

  void missingFileWarningSpeaksRussian() {
    const QString missing = QStringLiteral("нет.sav");
    ShownBox warning;
    tolvaro::testing::WhenShown<QFileDialog>(QStringLiteral("odMain"), [&](QFileDialog* dialog) {
      const auto closeAnyway = qScopeGuard([dialog] { dialog->reject(); });
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(folder->filePath(missing));
      tolvaro::testing::CloseNextMessageBox(&warning);
      static_cast<QDialog*>(dialog)->accept();  // protected in QFileDialog
    });
    Click("btLoad");
    QVERIFY(warning.shown);
    QCOMPARE(warning.title, QStringLiteral("Открыть"));
    QVERIFY2(warning.text.contains(QStringLiteral("Файл не найден.")), qPrintable(warning.text));
    QVERIFY2(warning.text.contains(missing), qPrintable(warning.text));
  }

  // The box shows the path exactly as the user typed it in the dialog and
  // the system's reason readable, in the locale's language.
  void fileFailureShowsThePathAsTypedAndAReadableReason_data() {
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("reasonC");
    QTest::addColumn<QString>("reasonRu");
    QTest::newRow("save over a read-only file")
        << true << "Только чтение.sav" << "Cannot create file \"%1\". %2." << "Permission denied"
        << "Отказано в доступе";
    // A name with a placeholder of the message in it stays as it is.
    QTest::newRow("load of a link to itself")
        << false << "петля 100%s.sav" << "Cannot open file \"%1\". %2." << "Too many levels of symbolic links"
        << "Слишком много уровней символьных ссылок";
  }
  void fileFailureShowsThePathAsTypedAndAReadableReason() {
    QFETCH(bool, saving);
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QString, reasonC);
    QFETCH(QString, reasonRu);
    const QString rosterFolder = folder->filePath(QStringLiteral("Документы/Ролевая"));
    QVERIFY(QDir().mkpath(rosterFolder));
    const QString path = rosterFolder + u'/' + name;
    ShownBox box;
    if (saving) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.close();
      QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
      Click("btNew");
      tolvaro::testing::WhenShown<QFileDialog>(QStringLiteral("sdMain"), [&](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        tolvaro::testing::CloseNextMessageBox(&box);
        static_cast<QDialog*>(dialog)->accept();
      });
      Click("btSave");
    } else {
      // The open dialog takes no such name: the load is given it directly,
      // from an event and through the failure boundary as the load's handler
      // does.
      QVERIFY(QFile::link(name, path));
      tolvaro::testing::CloseNextMessageBox(&box);
      QTimer::singleShot(0, window, [this, path] {
        RunShowingFailure(*window, [&] { tool->session.Load(QFile::encodeName(path).toStdString()); });
      });
    }
    QTRY_VERIFY(box.shown);
    QCOMPARE(box.text, format.arg(path, russian ? reasonRu : reasonC));
  }
};

TOLVARO_UI_TEST_MAIN(LocaleTest)

#include "locale_test.moc"

