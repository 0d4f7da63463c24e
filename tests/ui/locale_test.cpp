// What the user reads whatever the desktop's language: ctest runs this once
// under LANG=C and once under LANG=ru_RU.UTF-8. Qt's own texts of the file
// dialogs are Russian in both.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <memory>

#include "tests/ui/ui_test_support.h"
#include "ui/ufMain.h"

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
  std::unique_ptr<TfMain> window;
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
    const QString reason = QString::fromLocal8Bit(std::strerror(EACCES));
    if (lang == "C") {
      QCOMPARE(reason, QStringLiteral("Permission denied"));
    } else {
      QVERIFY2(reason == QStringLiteral("Отказано в доступе"),
               "the locale ru_RU.UTF-8 or the C library's Russian messages are missing: run scripts/setup.sh");
    }
  }

  void init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    window = std::make_unique<TfMain>();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }

  void cleanup() {
    window.reset();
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
    DialogTexts seen;
    tolvaro::testing::WhenShown<QFileDialog>(dialog, [&seen](QFileDialog* shown) {
      seen = TextsOf(shown);
      shown->reject();
    });
    Click(button.constData());
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.lookIn, QStringLiteral("Перейти к:"));
    QCOMPARE(seen.fileName, QStringLiteral("&Имя файла:"));
    QCOMPARE(seen.fileType, QStringLiteral("Типы файлов:"));
    QCOMPARE(seen.accept, accept);
    QCOMPARE(seen.cancel, QStringLiteral("Отмена"));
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
};

TOLVARO_UI_TEST_MAIN(LocaleTest)

#include "locale_test.moc"
