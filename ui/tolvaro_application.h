#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace tolvaro::ui {

// The application object: the program's identity, its windows' font, Qt's
// own texts in Russian and Shift+F10 for a context menu (ContextMenuKey). A
// failure of a user action ends at the handler that ran it
// (RunShowingFailure, ui/widgets/failure_box.h), which reports it here: the
// box shows once the outermost event delivery has returned, and the loop
// goes on. An exception that reaches the event delivery instead has gone
// through the toolkit's own frames, which Qt does not support: the program
// stops at once with its message rather than run on in an unknown state.
class TolvaroApplication : public QApplication {
  Q_OBJECT

 public:
  TolvaroApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  bool Deliver(QObject* receiver, QEvent* event);

  // A failure waiting for the delivery to end, with the window to show it
  // over (null once that window is gone).
  struct HeldFailure {
    QString text;
    QPointer<QWidget> window;
  };

  int deliveryDepth_ = 0;
  std::vector<HeldFailure> heldFailures_;
};

}  // namespace tolvaro::ui
