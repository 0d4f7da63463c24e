/*
 * Builds the undo and redo menu texts: a verb, then, when a step is given, a Russian phrase that
 * names the step's kind and what it touched. Names from the core's Windows-1251 bytes, from the
 * field table or from a file path all pass through Quoted, which flattens line breaks, shortens
 * long names and doubles ampersands before adding guillemets.
 */
#include "ui/models/step_names.h"

#include <QFileInfo>

#include "roster/pers_field.h"
#include "ui/models/file_name_text.h"
#include "ui/models/pers_field_table.h"
#include "ui/models/text_codec.h"

namespace tolvaro::ui {
namespace {

// The longest name shown: a 40-character name becomes its first 31 characters and an ellipsis, 32
// in all.
constexpr qsizetype kShownNameLength = 32;

QString Quoted(QString name) {
  for (QChar& c : name) {
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  }
  if (name.size() > kShownNameLength) name = name.left(kShownNameLength - 1) + QChar(0x2026);
  // Doubled after the cut, so that a menu shows the "&" itself rather than taking it as a shortcut
  // marker.
  name.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return QChar(0x00AB) + name + QChar(0x00BB);
}

QString Character(const tolvaro::StepInfo& step) {
  // Empty for a step with no character, so an edited field is then named without the " у …" tail.
  return step.character.empty() ? QString() : QStringLiteral(" у ") + Quoted(FromCp1251(step.character));
}

QString StepName(const tolvaro::StepInfo& step) {
  switch (step.kind) {
    case tolvaro::StepKind::NewCharacter:
      return QStringLiteral("добавление персонажа");
    case tolvaro::StepKind::DeleteCharacter:
      return step.character.empty() ? QStringLiteral("удаление персонажа")
                                    : QStringLiteral("удаление ") + Quoted(FromCp1251(step.character));
    case tolvaro::StepKind::EditField:
      return QStringLiteral("изменение ") + Quoted(FieldCaption(static_cast<tolvaro::PersField>(step.field))) +
             Character(step);
    case tolvaro::StepKind::Load:
      return QStringLiteral("загрузку ") + Quoted(QFileInfo(FileNameFromCore(step.fileName)).fileName());
  }
  // Reached only for a kind outside the listed enumerators; CommandText then gives the verb and a
  // trailing space.
  return {};
}

QString CommandText(const QString& verb, const tolvaro::StepInfo* step) {
  // A null step gives the verb alone, with no trailing space.
  return step == nullptr ? verb : verb + QLatin1Char(' ') + StepName(*step);
}

}  // namespace

QString UndoCommandText(const tolvaro::StepInfo* step) { return CommandText(QStringLiteral("Отменить"), step); }

QString RedoCommandText(const tolvaro::StepInfo* step) { return CommandText(QStringLiteral("Повторить"), step); }

}  // namespace tolvaro::ui
