#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace tolvaro::ui {

// Tells the user at once that part of what he typed or pasted into editor was
// left out, or that it will not be taken as typed: the system's beep, and
// text in a small label (named "entryHint", one per window) just below the
// editor, or above it where the window has no room below. The hint goes with
// the editor's next key, and when the editor loses the focus, is hidden or is
// destroyed.
void ShowEntryHint(QWidget& editor, const QString& text);

// The same for an entry just finished, whose editor may be gone: the hint
// stands below area of owner, where the editor stood, and goes with the
// window's next key press or click, or when owner is hidden or destroyed.
// It beeps unless beep is false, for an entry whose hint showed while it
// was typed.
void ShowFinishedEntryHint(QWidget& owner, const QRect& area, const QString& text, bool beep = true);

}  // namespace tolvaro::ui
