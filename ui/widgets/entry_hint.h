#pragma once

#include <QString>

class QWidget;

namespace tolvaro::ui {

// Tells the user at once that part of what he typed or pasted into editor was
// left out: the system's beep, and text in a small label (named "entryHint",
// one per window) just below the editor, or above it where the window has no
// room below. The hint goes with the editor's next key, and when the editor
// loses the focus, is hidden or is destroyed.
void ShowEntryHint(QWidget& editor, const QString& text);

}  // namespace tolvaro::ui
