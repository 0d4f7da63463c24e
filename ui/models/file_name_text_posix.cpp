/*
 * Converts file names and system error texts between QString and the core's byte strings. Names go
 * through QFile's file-name encoding, and reasons come from the local 8-bit encoding.
 */
#include <QFile>

#include "ui/models/file_name_text.h"

namespace tolvaro::ui {

namespace {

// Copies the bytes, so the result does not depend on the view's storage.
QByteArray Bytes(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::string FileNameForCore(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

QString FileNameFromCore(std::string_view fileName) { return QFile::decodeName(Bytes(fileName)); }

QString SystemReasonFromCore(std::string_view reason) { return QString::fromLocal8Bit(Bytes(reason)); }

}  // namespace tolvaro::ui
