/*
 * Adds each file found under the resource path :/icon to one icon.
 */
#include "ui/application_icon.h"

#include <QDirIterator>

namespace tolvaro::ui {

QIcon ApplicationIcon() {
  QIcon icon;
  QDirIterator pictures(QStringLiteral(":/icon"));
  while (pictures.hasNext()) icon.addFile(pictures.next());
  return icon;
}

}  // namespace tolvaro::ui
