#include "ui/models/pers_field_table.h"

#include <QString>
#include <array>

namespace tolvaro::ui {

namespace {

using Editor = PropertyRow::Editor;

constexpr SpinRange kAttributeRange{1, 5, 1, 1};
constexpr SpinRange kSkillRange{100, 1000, 10, 100};

// Indexed by PersField; RecId and D have no look.
constexpr std::array<PersFieldLook, kPersFieldCount> kLooks{{
    /* RecId */ {},
    /* Login */ {u"Игрок", {}, 100, true, {}, kMainGroup, Editor::Text, {}},
    /* Name */ {u"Персонаж", {}, 100, true, {}, kMainGroup, Editor::Text, {}},
    /* S */ {u"Сила", {}, 50, false, {}, kAttributeGroup, Editor::Spin, kAttributeRange},
    /* L */ {u"Ловк.", {}, 50, false, u"Ловкость", kAttributeGroup, Editor::Spin, kAttributeRange},
    /* K */ {u"Красота", u"Кросота", 50, false, {}, kAttributeGroup, Editor::Spin, kAttributeRange},
    /* M */ {u"Фехт.", {}, 50, false, u"Фехтование", kSkillGroup, Editor::Spin, kSkillRange},
    /* R */ {u"РБ", {}, 50, false, u"Рукопашный бой", kSkillGroup, Editor::Spin, kSkillRange},
    /* B */ {u"Бег", {}, 50, false, {}, kSkillGroup, Editor::Spin, kSkillRange},
    /* E */ {u"БЭ", {}, 50, true, u"Боевая эфф.", kTotalGroup, Editor::Display, {}},
    /* RE */ {u"РЭ", {}, -1, true, u"Рукопашная эфф.", kTotalGroup, Editor::Display, {}},
    /* C */ {u"Стоим.", {}, 50, false, u"Стоимость", kTotalGroup, Editor::Display, {}},
    /* D */ {},
}};

constexpr std::array<QStringView, kPropertyGroupCount> kGroupCaptions{u"Главное", u"Атрибуты", u"Навыки",
                                                                       u"Суммарно"};

constexpr PersField kColumnOrder[] = {kLogin, kName, kE, kRE, kC, kS, kL, kK, kM, kR, kB};
constexpr PersField kPropertyOrder[] = {kLogin, kName, kS, kL, kK, kM, kR, kB, kC, kE, kRE};

QString OrElse(QStringView caption, QStringView otherwise) {
  return (caption.isEmpty() ? otherwise : caption).toString();
}

}  // namespace

const PersFieldLook& LookOf(PersField field) { return kLooks.at(static_cast<std::size_t>(field)); }

QString PropertyGroupCaption(PropertyGroup group) {
  return kGroupCaptions.at(static_cast<std::size_t>(group)).toString();
}

std::vector<GridColumn> RosterColumns() {
  std::vector<GridColumn> columns;
  for (PersField field : kColumnOrder) {
    const PersFieldLook& look = LookOf(field);
    columns.push_back({look.gridCaption.toString(), PersFieldName(field), look.width});
  }
  return columns;
}

std::vector<GridColumn> DuelListColumns() {
  std::vector<GridColumn> columns;
  for (PersField field : kColumnOrder) {
    const PersFieldLook& look = LookOf(field);
    columns.push_back({OrElse(look.duelListCaption, look.gridCaption), PersFieldName(field), look.width,
                       look.shownOnDuelList});
  }
  return columns;
}

std::vector<PropertyCategory> PersProperties() {
  std::vector<PropertyCategory> categories;
  for (PersField field : kPropertyOrder) {
    const PersFieldLook& look = LookOf(field);
    const QString group = PropertyGroupCaption(look.group);
    if (categories.empty() || categories.back().caption != group) categories.push_back({group, {}});
    categories.back().rows.push_back({OrElse(look.propertyCaption, look.gridCaption), field, look.editor, look.range});
  }
  return categories;
}

}  // namespace tolvaro::ui
