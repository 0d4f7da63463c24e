#include "ui/widgets/failure_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "session/failure_message.h"
#include "ui/models/file_name_text.h"
#include "ui/models/text_codec.h"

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

// A failure's message, each part decoded from its own encoding: the text
// from Windows-1251; the path and the system's reason of a file failure as
// the file access gives them (ui/models/file_name_text.h), the path the
// inverse of how the window encoded the name it gave the core, so the box
// shows it as the file dialog did.
QString MessageText(const tolvaro::FailureMessage& message) {
  if (!message.path && !message.reason) return FromCp1251(message.text);
  const QStringList pieces = FromCp1251(message.text).split(QStringLiteral("%s"));
  QStringList values;
  if (message.path) values.append(FileNameFromCore(*message.path));
  if (message.reason) values.append(SystemReasonFromCore(*message.reason));
  QString text = pieces.first();
  for (qsizetype i = 1; i < pieces.size(); ++i) {
    text += i <= values.size() ? values[i - 1] : QStringLiteral("%s");
    text += pieces[i];
  }
  return text;
}

}  // namespace

QString FailureText(std::string_view message) { return WithFullStop(FromCp1251(message)); }

QString FailureText(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return OutOfMemoryText();
  if (const std::optional<tolvaro::FailureMessage> message = tolvaro::MessageOf(failure)) {
    return WithFullStop(MessageText(*message));
  }
  return FailureText(failure.what());
}

bool IsShownFailure(const std::exception& failure) {
  return dynamic_cast<const std::bad_alloc*>(&failure) != nullptr || tolvaro::MessageOf(failure).has_value();
}

QString OutOfMemoryText() { return WithFullStop(QStringLiteral("Недостаточно памяти")); }

QMessageBox* NewFailureBox(const QString& text, QWidget* parent) {
  auto* box = new QMessageBox(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                              QMessageBox::Ok, parent);
  box->setObjectName("failureBox");
  if (parent != nullptr) box->setWindowModality(Qt::WindowModal);
  return box;
}

void ShowFailure(const QString& text, QWidget* window) {
  QWidget* const over = window != nullptr ? window : QApplication::activeWindow();
  const std::unique_ptr<QMessageBox> box(NewFailureBox(text, over));
  box->exec();
}

FailureReport::FailureReport(QString text, QWidget* window)
    : QEvent(Kind()), text_(std::move(text)), window_(window) {}

QEvent::Type FailureReport::Kind() {
  static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
  return kind;
}

void ReportFailure(const QString& text, QWidget* window) {
  FailureReport report(text, window);
  if (QCoreApplication::instance() != nullptr) QCoreApplication::sendEvent(QCoreApplication::instance(), &report);
  if (!report.Taken()) ShowFailure(text, window);
}

}  // namespace tolvaro::ui
