#pragma once

#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <string_view>
#include <utility>


class QMessageBox;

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

// What the failure box says when the memory ran out.
QString OutOfMemoryText();

// The failure box, not yet shown: error icon, text (a FailureText), the
// application's title as caption, one OK button. With a parent, the box is
// modal to the parent's window and stays above it. The caller owns it.
QMessageBox* NewFailureBox(const QString& text, QWidget* parent = nullptr);

// Shows the failure box with text modally over window, or over the active
// window where window is null. A box without a window of its own to stay
// above could end up behind the window it blocks, out of sight.
void ShowFailure(const QString& text, QWidget* window);

// Shows the failure box with text as soon as the toolkit may open a window:
// once the outermost event delivery under way is done, so that the box never
// opens in the middle of the toolkit's own bookkeeping (a focus change inside
// a click, say). The application object holds the text back until then
// (FailureReport); outside any delivery, or under an application that does
// not take the report, the box shows at once. It shows over window, the
// window whose control ran the action, as long as that window still exists.
void ReportFailure(const QString& text, QWidget* window);

// The report ReportFailure sends the application object; one that takes it
// on to show later marks it taken.
class FailureReport : public QEvent {
 public:
  FailureReport(QString text, QWidget* window);

  static QEvent::Type Kind();

  const QString& Text() const { return text_; }
  const QPointer<QWidget>& Window() const { return window_; }
  bool Taken() const { return taken_; }
  void Take() { taken_ = true; }

 private:
  QString text_;
  QPointer<QWidget> window_;
  bool taken_ = false;
};

// Whether a failure is one that the failure box shows: a failure of one of
// the session's verbs, or the memory running out. Anything else is a fault
// of the program, which no handler may hide.
bool IsShownFailure(const std::exception& failure);

// The boundary where failures of the core end: runs action, the core code of
// one user action on owner, a control or a window. A failure of the session,
// or running out of memory, ends the action where it arose, with what it did
// up to there kept, and goes to ReportFailure over owner's window; nothing
// else of the failure goes on. Whatever event handler runs core code runs it
// through here, so that no failure travels through the toolkit's frames.
// Returns whether the action ran to its end.
template <typename Action>
bool RunShowingFailure(QWidget& owner, Action&& action) {
  try {
    std::forward<Action>(action)();
    return true;
  } catch (const std::exception& failure) {
    if (!IsShownFailure(failure)) throw;
    ReportFailure(FailureText(failure), owner.window());
  }
  return false;
}

}  // namespace tolvaro::ui
