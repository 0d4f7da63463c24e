#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <string_view>
#include <vector>

class QMessageBox;
class QWidget;

namespace tolvaro::ui {

// The application's title: the executable's file name without its folder and
// without everything from its first full stop on, every letter after the
// first in lower case ("/opt/TOLVARO.bin" gives "Tolvaro").
QString ApplicationTitle(const QString& executablePath);

// What the failure box says for an error message of Windows-1251 bytes: the
// message with a full stop appended when its last character's code is above
// that of ".".
QString FailureText(std::string_view message);

// What the failure box says for a failure: its message as above, except that
// a file failure shows its path as the file dialogs show file names and the
// system's reason in the locale's language, both readable whatever their
// bytes.
QString FailureText(const std::exception& failure);

// The failure box, not yet shown: error icon, text (a FailureText), the
// application's title as caption, one OK button. The caller owns it.
QMessageBox* NewFailureBox(const QString& text, QWidget* parent = nullptr);

// The application object. Every failure that ends an event handler surfaces
// here: the handler stops where it failed, and once the outermost event
// delivery has returned the failure box is shown and the loop goes on. No
// handler catches errors of its own.
class TolvaroApplication : public QApplication {
  Q_OBJECT

 public:
  TolvaroApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the failure box with text modally.
  static void ShowFailure(const QString& text);

 private:
  int deliveryDepth_ = 0;
  std::vector<QString> failures_;
};

}  // namespace tolvaro::ui
