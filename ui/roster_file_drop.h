#pragma once

#include <QString>
#include <optional>

class QMimeData;

namespace tolvaro::ui {

// The roster file that a drag brings: one local file whose name ends in
// ".sav" in any letter case; none for anything else (several files, a
// folder's link, text, a file of another kind).
std::optional<QString> DroppedRosterFile(const QMimeData& data);

}  // namespace tolvaro::ui
