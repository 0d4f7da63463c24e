#pragma once

#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tolvaro::ui {

// What an editor of a roster field takes of text that the user typed, pasted
// or dropped into it: only what the field keeps, so that the editor shows
// exactly what is saved.
struct CheckedEntry {
  QString kept;         // what goes into the editor
  QStringList lacking;  // left out: characters the code page lacks, each once
  bool cut = false;     // left out: the end, which did not fit the field
};

// How a field takes a line break (CR LF, a lone CR or LF, a Unicode line or
// paragraph separator).
enum class LineBreaks {
  Blank,  // a single-line field: one blank
  CrLf,   // a multi-line field: one "\n" in the editor, which a save writes as
          // CR LF, so it counts two
};

// Takes text in order, as long as it fits into room characters as a save
// writes them; a character the code page lacks is left out and the rest
// taken.
CheckedEntry CheckEntry(QStringView text, qsizetype room, LineBreaks breaks);

// What to tell the user about what CheckEntry left out of a field that keeps
// limit characters; empty when nothing was.
QString LeftOutHint(const CheckedEntry& entry, int limit);

// The text that a key press inserts into a plain-text editor, "\n" for a line
// break; empty when the key inserts nothing (a shortcut, a movement).
QString TypedText(const QKeyEvent& event);

}  // namespace tolvaro::ui
