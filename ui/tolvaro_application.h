#pragma once

#include <QApplication>
#include <QString>
#include <vector>

namespace tolvaro::ui {

// The application object: the program's identity, its windows' font and
// Qt's own texts in Russian. A failure of a user action ends at the handler
// that ran it (RunShowingFailure, ui/widgets/failure_box.h), which reports
// it here: the box shows once the outermost event delivery has returned, and
// the loop goes on. An exception that reaches the event delivery instead has
// gone through the toolkit's own frames, which Qt does not support: the
// program stops at once with its message rather than run on in an unknown
// state.
class TolvaroApplication : public QApplication {
  Q_OBJECT

 public:
  TolvaroApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  bool Deliver(QObject* receiver, QEvent* event);

  int deliveryDepth_ = 0;
  std::vector<QString> heldFailures_;
};

}  // namespace tolvaro::ui
