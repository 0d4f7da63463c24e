/*
 * Passes file names and system error texts to and from the core as UTF-8.
 */
#include "ui/models/file_name_text.h"

namespace tolvaro::ui {

namespace {

// Wraps the bytes without copying. The view lives only for the conversion call.
QByteArrayView Bytes(std::string_view text) { return QByteArrayView(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::string FileNameForCore(const QString& fileName) { return fileName.toStdString(); }

QString FileNameFromCore(std::string_view fileName) { return QString::fromUtf8(Bytes(fileName)); }

QString SystemReasonFromCore(std::string_view reason) { return QString::fromUtf8(Bytes(reason)); }

}  // namespace tolvaro::ui
