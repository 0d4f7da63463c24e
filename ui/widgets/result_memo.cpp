#include "ui/widgets/result_memo.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <memory>

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

ResultMemo::ResultMemo(QWidget* parent) : PlainMemo(parent) {}

void ResultMemo::ShowMemoText(std::string_view text) { ShowText(FromCp1251(text)); }

void ResultMemo::AddMenuCommand(QAction* command) { commands_.push_back(command); }

void ResultMemo::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
  menu->setObjectName(objectName() + QStringLiteral("Menu"));
  if (!commands_.isEmpty()) {
    menu->addSeparator();
    menu->addActions(commands_);
  }
  menu->exec(event->globalPos());
}

}  // namespace tolvaro::ui
