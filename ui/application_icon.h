#pragma once

#include <QIcon>

namespace tolvaro::ui {

// The program's icon for its windows and dialogs, at every size rendered into
// the program when it was built.
QIcon ApplicationIcon();

}  // namespace tolvaro::ui
