#include "ui/tolvaro_application.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <exception>
#include <memory>
#include <utility>

#include "rosterfile/file_error.h"
#include "ui/application_icon.h"
#include "ui/models/file_name_text.h"
#include "ui/models/text_codec.h"
#include "ui/qt_texts_supplement.h"
#include "ui/window_font.h"

namespace tolvaro::ui {

QString ApplicationTitle(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  const qsizetype stop = name.indexOf(u'.');
  if (stop >= 0) name.truncate(stop);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

namespace {

// The full-stop rule on a decoded message. Every byte of Windows-1251 above
// "." decodes to a character above it, so the rule reads the same on the
// bytes and on the text.
QString WithFullStop(QString text) {
  if (!text.isEmpty() && text.back().unicode() > u'.') text += u'.';
  return text;
}

// A file failure's message, each part decoded from its own encoding: the
// format from Windows-1251; the path and the system's reason as the file
// access gives them (ui/models/file_name_text.h), the path the inverse of how
// the window encoded the name it gave the core, so the box shows it as the
// file dialog did.
QString FileFailureMessage(const tolvaro::FileError& failure) {
  const QStringList pieces = FromCp1251(failure.Format()).split(QStringLiteral("%s"));
  const QStringList values = {FileNameFromCore(failure.Path()), SystemReasonFromCore(failure.Reason())};
  QString message = pieces.first();
  for (qsizetype i = 1; i < pieces.size(); ++i) {
    message += i <= values.size() ? values[i - 1] : QStringLiteral("%s");
    message += pieces[i];
  }
  return message;
}

}  // namespace

QString FailureText(std::string_view message) { return WithFullStop(FromCp1251(message)); }

QString FailureText(const std::exception& failure) {
  if (const auto* fileFailure = dynamic_cast<const tolvaro::FileError*>(&failure)) {
    return WithFullStop(FileFailureMessage(*fileFailure));
  }
  return FailureText(failure.what());
}

QMessageBox* NewFailureBox(const QString& text, QWidget* parent) {
  auto* box = new QMessageBox(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                              QMessageBox::Ok, parent);
  box->setObjectName("failureBox");
  return box;
}

TolvaroApplication::TolvaroApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Lets the desktop match the window with its installed entry and icon.
  setDesktopFileName(QStringLiteral(TOLVARO_APP_ID));
  setWindowIcon(ApplicationIcon());
  // The tool's windows and dialogs all speak in the window font; set before
  // any widget exists, no other face is ever loaded.
  setFont(WindowFont(primaryScreen()));
  // Qt's own texts (the file dialogs' titles, labels and buttons, their
  // warnings) in Russian like every other text of the tool, whatever the
  // desktop's language. The translator installed last is asked first.
  installTranslator(new QtTextsSupplement(this));
  auto* translator = new QTranslator(this);
  if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(translator);
  }
}

bool TolvaroApplication::notify(QObject* receiver, QEvent* event) {
  bool result = false;
  ++deliveryDepth_;
  try {
    result = QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    failures_.push_back(FailureText(failure));
  }
  --deliveryDepth_;
  // A failure inside a nested delivery (a focus change inside a click, say)
  // waits until the outermost one is done, so the box never opens in the
  // middle of the toolkit's own bookkeeping.
  if (deliveryDepth_ == 0 && !failures_.empty()) {
    std::vector<QString> shown = std::exchange(failures_, {});
    for (const QString& text : shown) ShowFailure(text);
  }
  return result;
}

void TolvaroApplication::ShowFailure(const QString& text) {
  const std::unique_ptr<QMessageBox> box(NewFailureBox(text, QApplication::activeWindow()));
  box->exec();
}

}  // namespace tolvaro::ui
