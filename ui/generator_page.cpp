#include "ui/generator_page.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "roster/pers_record.h"
#include "ui/models/pers_field_table.h"
#include "ui/models/record_link.h"
#include "ui/page_area.h"
#include "ui/widgets/failure_box.h"
#include "ui/widgets/field_memo.h"
#include "ui/widgets/hot_zone_splitter.h"
#include "ui/widgets/mouse_enter_focus.h"
#include "ui/widgets/pers_grid.h"
#include "ui/widgets/pers_property_grid.h"

namespace tolvaro::ui {

namespace {

constexpr int kBottomBarHeight = 40;
constexpr int kPersWidth = 250;
constexpr int kDescrHeight = 190;
constexpr int kSplitterWidth = 8;
constexpr QSize kButtonSize(100, 25);
constexpr int kButtonTop = 10;
constexpr int kButtonLefts[] = {5, 110, 215, 320};
constexpr int kCaptionWidth = 130;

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
  button->setAutoDefault(false);
  FollowHoverRule(button);
  return button;
}

}  // namespace

GeneratorPage::GeneratorPage(tolvaro::RosterSession& session, QWidget* parent)
    : QWidget(parent), dsPers(new RecordLink(session, this)) {
  setObjectName("tsGen");
  setAccessibleName(QStringLiteral("Генератор"));
  auto* pageLayout = new QVBoxLayout(this);
  pageLayout->setContentsMargins(kPageAreaMargins);
  pageLayout->setSpacing(0);

  spMain = new HotZoneSplitter(this);
  spMain->setObjectName("spMain");
  spMain->setHandleWidth(kSplitterWidth);

  gbPers = NewGroupBox("gbPers", QStringLiteral(" Персонаж "), spMain);
  auto* persLayout = new QVBoxLayout(gbPers);
  persLayout->setContentsMargins(2, 2, 2, 2);
  persLayout->setSpacing(0);
  vgGen = new PersPropertyGrid(*dsPers, PersProperties(), kCaptionWidth, gbPers);
  vgGen->setObjectName("vgGen");
  vgGen->setAccessibleName(gbPers->accessibleName());
  persLayout->addWidget(vgGen, 1);
  gbPersDescr = NewGroupBox("gbPersDescr", QLatin1Char(' ') + FieldCaption(tolvaro::kD) + QLatin1Char(' '), gbPers);
  gbPersDescr->setFixedHeight(kDescrHeight);
  persLayout->addWidget(gbPersDescr, 0);
  auto* descrLayout = new QVBoxLayout(gbPersDescr);
  descrLayout->setContentsMargins(2, 2, 2, 2);
  mmDescr = new FieldMemo(*dsPers, tolvaro::kD, gbPersDescr);
  mmDescr->setObjectName("mmDescr");
  mmDescr->setAccessibleName(gbPersDescr->accessibleName());
  descrLayout->addWidget(mmDescr);

  grGen = new PersGrid(session.Pers(), RosterColumns(), spMain);
  grGen->setObjectName("grGen");
  connect(grGen, &PersGrid::RecordChosen, this,
          [this, &session](qint32 recId) { RunShowingFailure(*grGen, [&] { session.ChooseCharacter(recId); }); });
  grGen->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grGen, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { emit RosterMenuRequested(grGen->viewport()->mapToGlobal(at)); });

  spMain->addWidget(gbPers);
  spMain->addWidget(grGen);
  spMain->setCollapsible(1, false);
  spMain->setStretchFactor(0, 0);
  spMain->setStretchFactor(1, 1);
  spMain->setSizes({kPersWidth, 1});
  pageLayout->addWidget(spMain, 1);

  gbGenBot = NewGroupBox("gbGenBot", QString(), this);
  gbGenBot->setFixedHeight(kBottomBarHeight);
  pageLayout->addWidget(gbGenBot, 0);
  btNew = NewButton("btNew", QStringLiteral("Новый"), kButtonLefts[0], gbGenBot);
  btDel = NewButton("btDel", QStringLiteral("Удалить"), kButtonLefts[1], gbGenBot);
  btSave = NewButton("btSave", QStringLiteral("Сохранить"), kButtonLefts[2], gbGenBot);
  btLoad = NewButton("btLoad", QStringLiteral("Загрузить"), kButtonLefts[3], gbGenBot);
  connect(btNew, &QPushButton::clicked, this, &GeneratorPage::NewPressed);
  connect(btDel, &QPushButton::clicked, this, &GeneratorPage::DeletePressed);
  connect(btSave, &QPushButton::clicked, this, &GeneratorPage::SavePressed);
  connect(btLoad, &QPushButton::clicked, this, &GeneratorPage::LoadPressed);
}

std::vector<QWidget*> GeneratorPage::TabStops() const { return {btNew, btDel, btSave, btLoad, grGen, vgGen, mmDescr}; }

}  // namespace tolvaro::ui
