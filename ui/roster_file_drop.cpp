/*
 * Reduces drag data to the path of a single local .sav file, or to nothing.
 */
#include "ui/roster_file_drop.h"

#include <QMimeData>
#include <QUrl>

namespace tolvaro::ui {

std::optional<QString> DroppedRosterFile(const QMimeData& data) {
  if (!data.hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data.urls();
  // Several URLs, or one that is not a local file, reject the whole drop.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  const QString file = urls.front().toLocalFile();
  if (!file.endsWith(QStringLiteral(".sav"), Qt::CaseInsensitive)) return std::nullopt;
  return file;
}

}  // namespace tolvaro::ui
