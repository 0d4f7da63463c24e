#pragma once

#include <functional>

class QWidget;

namespace tolvaro::ui {

// Runs action once, a pass of the event loop after window first paints, so
// that work not needed for the first frame does not delay it.
void RunAfterFirstFrame(QWidget& window, std::function<void()> action);

}  // namespace tolvaro::ui
