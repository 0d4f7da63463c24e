#include "ui/application_icon.h"

#include <QDirIterator>

QIcon ApplicationIcon() {
  QIcon icon;
  QDirIterator pictures(QStringLiteral(":/icon"));
  while (pictures.hasNext()) icon.addFile(pictures.next());
  return icon;
}
