#pragma once

#include <QString>

#include "session/step_info.h"

namespace tolvaro::ui {

// The commands that take a step back and do it again, as menus show them,
// naming the step («Отменить удаление «Страж»»); without a step, the bare
// command. Names are cut to a readable length; "&" stays a character.
QString UndoCommandText(const tolvaro::StepInfo* step);
QString RedoCommandText(const tolvaro::StepInfo* step);

}  // namespace tolvaro::ui
