/*
 * Builds, at compile time, a look for each character field and two orders of those fields, then
 * turns them into the roster grid's columns, the duel lists' columns and the property grid's
 * grouped rows. kFieldLooks holds the looks in any order, and kLooks reindexes them by PersField
 * so LookOf is a plain array lookup. The static_asserts stop the build if the look table, the
 * column order or the property order leaves out a looked field, names one twice, or names RecId or
 * D. Every caption is a view of a string literal, copied into a QString only when a column or row
 * is built.
 */
#include "ui/models/pers_field_table.h"

#include <QString>
#include <array>
#include <iterator>

namespace tolvaro::ui {

namespace {

using Editor = PropertyRow::Editor;

// Attribute spin editors run from 1 to 5, moving by 1 for both the small and the large step.
constexpr SpinRange kAttributeRange{1, 5, 1, 1};
// Skill spin editors run from 100 to 1000, moving by 10, or by 100 for a large step.
constexpr SpinRange kSkillRange{100, 1000, 10, 100};

// Pairs a field with its look so the table can be written in any order; kLooks puts each look at
// its field's index.
struct FieldLook {
  PersField field;
  PersFieldLook look;
};

// Every field but RecId and D, once each.
constexpr FieldLook kFieldLooks[] = {
    {kLogin, {u"Игрок", {}, 100, true, {}, kMainGroup, Editor::Text, {}}},
    {kName, {u"Персонаж", {}, 100, true, {}, kMainGroup, Editor::Text, {}}},
    {kS, {u"Сила", {}, 50, false, {}, kAttributeGroup, Editor::Spin, kAttributeRange}},
    {kL, {u"Ловк.", {}, 50, false, u"Ловкость", kAttributeGroup, Editor::Spin, kAttributeRange}},
    {kK, {u"Красота", u"Кросота", 50, false, {}, kAttributeGroup, Editor::Spin, kAttributeRange}},
    {kM, {u"Фехт.", {}, 50, false, u"Фехтование", kSkillGroup, Editor::Spin, kSkillRange}},
    {kR, {u"РБ", {}, 50, false, u"Рукопашный бой", kSkillGroup, Editor::Spin, kSkillRange}},
    {kB, {u"Бег", {}, 50, false, {}, kSkillGroup, Editor::Spin, kSkillRange}},
    {kE, {u"БЭ", {}, 50, true, u"Боевая эфф.", kTotalGroup, Editor::Display, {}}},
    {kRE, {u"РЭ", {}, -1, true, u"Рукопашная эфф.", kTotalGroup, Editor::Display, {}}},
    {kC, {u"Стоим.", {}, 50, false, u"Стоимость", kTotalGroup, Editor::Display, {}}},
};

// Only Login, Name, E and RE set shownOnDuelList, and they come first here, so the duel lists show
// exactly their first four columns.
constexpr PersField kColumnOrder[] = {kLogin, kName, kE, kRE, kC, kS, kL, kK, kM, kR, kB};
// Each group's fields must stay together, because PersProperties opens a new category whenever the
// group caption changes; splitting a group would show it twice.
constexpr PersField kPropertyOrder[] = {kLogin, kName, kS, kL, kK, kM, kR, kB, kC, kE, kRE};

constexpr bool HasLook(PersField field) { return field != kRecId && field != kD; }

// Whether fields names every field that has a look exactly once, and no other.
template <std::size_t N>
constexpr bool EachLookedFieldOnce(const std::array<PersField, N>& fields) {
  // Counts how often each field appears; any value outside 0..kPersFieldCount-1 fails at once. A
  // looked field must then be counted exactly 1 and RecId or D exactly 0, so a second kS gives a
  // count of 2 and the assertion fails.
  std::array<int, kPersFieldCount> seen{};
  for (PersField field : fields) {
    if (field < 0 || field >= kPersFieldCount) return false;
    ++seen[static_cast<std::size_t>(field)];
  }
  for (int field = 0; field < kPersFieldCount; ++field) {
    if (seen[static_cast<std::size_t>(field)] != (HasLook(static_cast<PersField>(field)) ? 1 : 0)) return false;
  }
  return true;
}

// Lists the fields of kFieldLooks in table order so the look table goes through the same check as
// the two orders.
constexpr std::array<PersField, std::size(kFieldLooks)> LookedFields() {
  std::array<PersField, std::size(kFieldLooks)> fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = kFieldLooks[i].field;
  return fields;
}

static_assert(EachLookedFieldOnce(LookedFields()), "one look for each field but RecId and D");
static_assert(EachLookedFieldOnce(std::to_array(kColumnOrder)), "a grid column for each field with a look");
static_assert(EachLookedFieldOnce(std::to_array(kPropertyOrder)), "a property row for each field with a look");

// Indexed by PersField; RecId and D keep an empty look.
constexpr std::array<PersFieldLook, kPersFieldCount> kLooks = [] {
  // Entries left default (RecId and D) have empty captions, width -1, kMainGroup and a Display
  // editor.
  std::array<PersFieldLook, kPersFieldCount> looks{};
  for (const FieldLook& entry : kFieldLooks) looks[static_cast<std::size_t>(entry.field)] = entry.look;
  return looks;
}();

// Captions in PropertyGroup's order, so a group's value indexes its caption.
constexpr std::array<QStringView, kPropertyGroupCount> kGroupCaptions{u"Главное", u"Атрибуты", u"Навыки",
                                                                       u"Суммарно"};

// An empty caption means the fallback: kS has no property caption, so its property row reads
// "Сила".
QString OrElse(QStringView caption, QStringView otherwise) {
  return (caption.isEmpty() ? otherwise : caption).toString();
}

}  // namespace

// at() throws std::out_of_range for a value outside the field range; RecId and D get their empty
// look.
const PersFieldLook& LookOf(PersField field) { return kLooks.at(static_cast<std::size_t>(field)); }

QString PropertyGroupCaption(PropertyGroup group) {
  return kGroupCaptions.at(static_cast<std::size_t>(group)).toString();
}

std::vector<GridColumn> RosterColumns() {
  std::vector<GridColumn> columns;
  for (PersField field : kColumnOrder) {
    const PersFieldLook& look = LookOf(field);
    columns.push_back({look.gridCaption.toString(), field, look.width});
  }
  return columns;
}

std::vector<GridColumn> DuelListColumns() {
  std::vector<GridColumn> columns;
  for (PersField field : kColumnOrder) {
    const PersFieldLook& look = LookOf(field);
    // kL's column reads "Ловкость" on the duel lists but "Ловк." on the roster; kLogin has no duel
    // list caption and keeps "Игрок".
    columns.push_back({OrElse(look.duelListCaption, look.gridCaption), field, look.width, look.shownOnDuelList});
  }
  return columns;
}

QString FieldCaption(PersField field) {
  // D has no look, so its memo caption is given here.
  if (field == kD) return QStringLiteral("Описание");
  const PersFieldLook& look = LookOf(field);
  return OrElse(look.propertyCaption, look.gridCaption);
}

std::vector<PropertyCategory> PersProperties() {
  std::vector<PropertyCategory> categories;
  for (PersField field : kPropertyOrder) {
    const PersFieldLook& look = LookOf(field);
    const QString group = PropertyGroupCaption(look.group);
    // Categories follow runs of the same group caption in kPropertyOrder: Login and Name give
    // "Главное", then S starts "Атрибуты".
    if (categories.empty() || categories.back().caption != group) categories.push_back({group, {}});
    categories.back().rows.push_back({FieldCaption(field), field, look.editor, look.range});
  }
  return categories;
}

}  // namespace tolvaro::ui
