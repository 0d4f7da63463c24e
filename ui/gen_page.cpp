/*
 * Builds the generator page's widget tree and returns every widget in a GenPage. A vertical layout
 * holds a splitter above a bar of fixed height. The splitter holds a «Персонаж» group box, with
 * the property grid above a description memo of fixed height, and the roster grid. The bar holds
 * four buttons placed by absolute geometry. The property grid, the memo and the roster grid are
 * all built over the same PersTable. No signal is connected here, and each widget has a Qt parent
 * inside the page.
 */
#include "ui/gen_page.h"

#include <QGroupBox>
#include <QVBoxLayout>
#include <vector>

#include "roster/pers_record.h"
#include "ui/field_memo.h"
#include "ui/hot_zone_splitter.h"
#include "ui/mouse_enter_focus.h"
#include "ui/page_area.h"
#include "ui/pers_grid.h"
#include "ui/pers_property_grid.h"

namespace {

// Layout sizes in pixels. A button starts at kButtonTop 10 and is 25 high, so its bottom at 35
// stays inside the 40-pixel bar.
constexpr int kBottomBarHeight = 40;
constexpr int kPersWidth = 250;
constexpr int kDescrHeight = 190;
constexpr int kSplitterWidth = 8;
constexpr QSize kButtonSize(100, 25);
constexpr int kButtonTop = 10;
// Each left is the previous left plus the button width 100 plus 5 (5, 110, 215, 320), which leaves
// 5-pixel gaps between the buttons.
constexpr int kButtonLefts[] = {5, 110, 215, 320};
constexpr int kCaptionWidth = 130;

// Property rows grouped in four categories. The «Суммарно» rows give only a caption and a field,
// with no editor kind, unlike every other row.
std::vector<PropertyCategory> PersProperties() {
  using Editor = PropertyRow::Editor;
  using namespace tolvaro;
  return {
      {QStringLiteral("Главное"),
       {{QStringLiteral("Игрок"), kLogin, Editor::Text},
        {QStringLiteral("Персонаж"), kName, Editor::Text}}},
      {QStringLiteral("Атрибуты"),
       {{QStringLiteral("Сила"), kS, Editor::Spin, 1, 5, 1, 1},
        {QStringLiteral("Ловкость"), kL, Editor::Spin, 1, 5, 1, 1},
        {QStringLiteral("Красота"), kK, Editor::Spin, 1, 5, 1, 1}}},
      {QStringLiteral("Навыки"),
       {{QStringLiteral("Фехтование"), kM, Editor::Spin, 100, 1000, 10, 100},
        {QStringLiteral("Рукопашный бой"), kR, Editor::Spin, 100, 1000, 10, 100},
        {QStringLiteral("Бег"), kB, Editor::Spin, 100, 1000, 10, 100}}},
      {QStringLiteral("Суммарно"),
       {{QStringLiteral("Стоимость"), kC},
        {QStringLiteral("Боевая эфф."), kE},
        {QStringLiteral("Рукопашная эфф."), kRE}}},
  };
}

std::vector<GridColumn> RosterColumns() {
  return {
      {QStringLiteral("Игрок"), "Login", 100},
      {QStringLiteral("Персонаж"), "Name", 100},
      {QStringLiteral("БЭ"), "E", 50},
      {QStringLiteral("РЭ"), "RE", -1},
      {QStringLiteral("Стоим."), "C", 50},
      {QStringLiteral("Сила"), "S", 50},
      {QStringLiteral("Ловк."), "L", 50},
      {QStringLiteral("Красота"), "K", 50},
      {QStringLiteral("Фехт."), "M", 50},
      {QStringLiteral("РБ"), "R", 50},
      {QStringLiteral("Бег"), "B", 50},
  };
}

// The accessible name drops the caption's padding spaces, so « Персонаж » is read as «Персонаж»;
// an empty caption gives an empty name.
QGroupBox* NewGroupBox(const char* name, const QString& caption, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(name);
  box->setAccessibleName(caption.trimmed());
  return box;
}

QPushButton* NewButton(const char* name, const QString& caption, int left, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAccessibleName(caption);
  button->setGeometry(QRect(QPoint(left, kButtonTop), kButtonSize));
  // Without auto-default, taking focus does not make the button the default one that Enter
  // presses.
  button->setAutoDefault(false);
  FollowHoverRule(button);
  return button;
}

}  // namespace

// The page is parented to parent and owns everything below it; with a null parent the caller owns
// gen.page.
GenPage BuildGenPage(tolvaro::PersTable& pers, QWidget* parent) {
  GenPage gen;
  gen.page = new QWidget(parent);
  gen.page->setObjectName("tsGen");
  gen.page->setAccessibleName(QStringLiteral("Генератор"));
  auto* pageLayout = new QVBoxLayout(gen.page);
  pageLayout->setContentsMargins(kPageAreaMargins);
  pageLayout->setSpacing(0);

  // The splitter gets the page as parent now, but goes into the page layout only at the end, once
  // both panes are in it.
  gen.spMain = new HotZoneSplitter(gen.page);
  gen.spMain->setObjectName("spMain");
  gen.spMain->setHandleWidth(kSplitterWidth);

  gen.gbPers = NewGroupBox("gbPers", QStringLiteral(" Персонаж "), gen.spMain);
  auto* persLayout = new QVBoxLayout(gen.gbPers);
  persLayout->setContentsMargins(2, 2, 2, 2);
  persLayout->setSpacing(0);
  // Stretch 1 gives the property grid all of the group box's height beyond the description's fixed
  // 190.
  gen.vgGen = new PersPropertyGrid(pers, PersProperties(), kCaptionWidth, gen.gbPers);
  gen.vgGen->setObjectName("vgGen");
  gen.vgGen->setAccessibleName(gen.gbPers->accessibleName());
  persLayout->addWidget(gen.vgGen, 1);
  gen.gbPersDescr = NewGroupBox("gbPersDescr", QStringLiteral(" Описание "), gen.gbPers);
  gen.gbPersDescr->setFixedHeight(kDescrHeight);
  persLayout->addWidget(gen.gbPersDescr, 0);
  auto* descrLayout = new QVBoxLayout(gen.gbPersDescr);
  descrLayout->setContentsMargins(2, 2, 2, 2);
  gen.mmDescr = new FieldMemo(pers, tolvaro::kD, gen.gbPersDescr);
  gen.mmDescr->setObjectName("mmDescr");
  gen.mmDescr->setAccessibleName(gen.gbPersDescr->accessibleName());
  descrLayout->addWidget(gen.mmDescr);

  gen.grGen = new PersGrid(pers, RosterColumns(), gen.spMain);
  gen.grGen->setObjectName("grGen");

  // Both panes already have the splitter as parent; addWidget fixes their order, with index 0 the
  // property pane and index 1 the grid, as the calls below assume.
  gen.spMain->addWidget(gen.gbPers);
  gen.spMain->addWidget(gen.grGen);
  // Only the grid is kept from collapsing. Stretch factors 0 and 1 send changes of the splitter's
  // width to the grid.
  gen.spMain->setCollapsible(1, false);
  gen.spMain->setStretchFactor(0, 0);
  gen.spMain->setStretchFactor(1, 1);
  gen.spMain->setSizes({kPersWidth, 1});
  pageLayout->addWidget(gen.spMain, 1);

  // The bar has no caption, so its accessible name is empty. Its buttons are placed by
  // setGeometry, not by a layout, so they keep their spots at any bar width.
  gen.gbGenBot = NewGroupBox("gbGenBot", QString(), gen.page);
  gen.gbGenBot->setFixedHeight(kBottomBarHeight);
  pageLayout->addWidget(gen.gbGenBot, 0);
  gen.btNew = NewButton("btNew", QStringLiteral("Новый"), kButtonLefts[0], gen.gbGenBot);
  gen.btDel = NewButton("btDel", QStringLiteral("Удалить"), kButtonLefts[1], gen.gbGenBot);
  gen.btSave = NewButton("btSave", QStringLiteral("Сохранить"), kButtonLefts[2], gen.gbGenBot);
  gen.btLoad = NewButton("btLoad", QStringLiteral("Загрузить"), kButtonLefts[3], gen.gbGenBot);
  return gen;
}
