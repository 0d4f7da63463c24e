/*
 * Answers Qt's translation lookups from a small fixed table of context and source pairs. Every
 * other text, including texts asked for with a disambiguation or a count, gets an empty string.
 */
#include "ui/qt_texts_supplement.h"

#include <cstring>

namespace tolvaro::ui {

namespace {

struct Supplement {
  const char* context;
  const char* source;
  const char* russian;  // UTF-8
};

constexpr Supplement kSupplements[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
    {"QAbstractFileIconProvider", "Unknown", "Неизвестно"},
};

}  // namespace

QString QtTextsSupplement::translate(const char* context, const char* sourceText, const char*, int) const {
  // A null context or source can match no entry, and strcmp must not be handed a null pointer.
  if (context == nullptr || sourceText == nullptr) return {};
  for (const Supplement& supplement : kSupplements) {
    if (std::strcmp(context, supplement.context) == 0 && std::strcmp(sourceText, supplement.source) == 0) {
      // The table holds UTF-8 bytes, converted anew at each lookup.
      return QString::fromUtf8(supplement.russian);
    }
  }
  return {};
}

}  // namespace tolvaro::ui
