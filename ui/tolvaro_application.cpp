#include "ui/tolvaro_application.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <exception>
#include <utility>

#include "ui/application_icon.h"
#include "ui/context_menu_key.h"
#include "ui/qt_texts_supplement.h"
#include "ui/widgets/failure_box.h"
#include "ui/window_font.h"

namespace tolvaro::ui {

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
  installEventFilter(new ContextMenuKey(this));
}

bool TolvaroApplication::notify(QObject* receiver, QEvent* event) {
  bool result = true;
  ++deliveryDepth_;
  if (event->type() == FailureReport::Kind()) {
    auto& report = static_cast<FailureReport&>(*event);
    report.Take();
    heldFailures_.push_back({report.Text(), report.Window()});
  } else {
    result = Deliver(receiver, event);
  }
  --deliveryDepth_;
  if (deliveryDepth_ == 0 && !heldFailures_.empty()) {
    const std::vector<HeldFailure> shown = std::exchange(heldFailures_, {});
    for (const HeldFailure& failure : shown) ShowFailure(failure.text, failure.window);
  }
  return result;
}

bool TolvaroApplication::Deliver(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& escaped) {
    qFatal("An exception went through the event loop past the handler that should have shown it: %s",
           escaped.what());
  } catch (...) {
    qFatal("An exception of unknown type went through the event loop");
  }
}

}  // namespace tolvaro::ui
