// The grid models of characters, the roster's over the session's view and
// the duel lists' over their snapshots, their display proxy and the grid
// view, each under QAbstractItemModelTester.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "roster/pers_field.h"
#include "roster/pers_table.h"
#include "session/roster_session.h"
#include "tests/support/cp1251.h"
#include "tests/support/test_files.h"
#include "tests/ui/ui_test_support.h"
#include "ui/models/duel_list_model.h"
#include "ui/models/grid_filter_proxy.h"
#include "ui/models/roster_table_model.h"
#include "ui/widgets/pers_grid.h"

using namespace tolvaro::ui;

using tolvaro::testing::Cp1251;

namespace {

std::vector<GridColumn> Columns() {
  return {
      {QStringLiteral("Игрок"), tolvaro::kLogin, 100},  {QStringLiteral("БЭ"), tolvaro::kE, 50},
      {QStringLiteral("РЭ"), tolvaro::kRE, -1},          {QStringLiteral("Сила"), tolvaro::kS, 50, false},
      {QStringLiteral("Фехт."), tolvaro::kM, 50, false},
  };
}

enum Column { kLoginColumn, kEColumn, kREColumn, kSColumn, kMColumn };

// A session, and the roster's model and a proxy over it under the tester.
struct Fixture {
  tolvaro::RosterSession session;
  std::unique_ptr<RosterTableModel> model;
  std::unique_ptr<GridFilterProxy> proxy;
  std::unique_ptr<QAbstractItemModelTester> modelTester;
  std::unique_ptr<QAbstractItemModelTester> proxyTester;

  Fixture() {
    model = std::make_unique<RosterTableModel>(session.View(), Columns());
    proxy = std::make_unique<GridFilterProxy>();
    proxy->setSourceModel(model.get());
    modelTester = std::make_unique<QAbstractItemModelTester>(model.get());
    proxyTester = std::make_unique<QAbstractItemModelTester>(proxy.get());
  }

  // Adds characters with "Новый", each with a login and a fencing value, so
  // that they stand in the roster in the order given; the first is current.
  void Fill(const std::vector<std::pair<const char*, int>>& rows) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      session.NewCharacter();
      session.SetField(tolvaro::kLogin, Cp1251(it->first));
      session.SetField(tolvaro::kM, static_cast<double>(it->second));
    }
  }

  void ChooseRow(int row) { session.ChooseCharacter(session.View().RecIdAt(static_cast<std::size_t>(row))); }

  QString Shown(int row, int column) const { return model->index(row, column).data().toString(); }
  int RecId(int row) const { return model->index(row, 0).data(CharacterRowsModel::RecIdRole).toInt(); }
};

}  // namespace

class RosterTableModelTest : public QObject {
  Q_OBJECT

 private slots:
  void closedRosterHasColumnsAndNoRows() {
    Fixture f;
    QCOMPARE(f.model->rowCount(), 0);
    QCOMPARE(f.model->columnCount(), 5);
    QCOMPARE(f.model->headerData(kEColumn, Qt::Horizontal).toString(), QStringLiteral("БЭ"));
    QCOMPARE(f.model->headerData(kEColumn, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignCenter));
    QVERIFY(!(f.model->flags(f.model->index(0, 0)) & Qt::ItemIsEditable));
  }

  void newCharactersShowNewestFirstWithDerivedValues() {
    Fixture f;
    for (int i = 0; i < 3; ++i) f.session.NewCharacter();
    QCOMPARE(f.model->rowCount(), 3);
    QCOMPARE(f.RecId(0), 3);
    QCOMPARE(f.RecId(1), 2);
    QCOMPARE(f.RecId(2), 1);
    QCOMPARE(f.Shown(0, kLoginColumn), QString());
    QCOMPARE(f.Shown(0, kEColumn), QStringLiteral("199"));
    QCOMPARE(f.Shown(0, kREColumn), QStringLiteral("40"));
    QCOMPARE(f.model->CurrentRow(), std::optional<int>(0));
    QVERIFY(f.model->headerData(0, Qt::Vertical, CharacterRowsModel::CurrentRole).toBool());
    QVERIFY(!f.model->headerData(1, Qt::Vertical, CharacterRowsModel::CurrentRole).toBool());
  }

  void textIsShownFromWindows1251() {
    Fixture f;
    f.Fill({{"Вася Пупкин", 100}});
    QCOMPARE(f.Shown(0, kLoginColumn), QStringLiteral("Вася Пупкин"));
  }

  void entriesOfTheCurrentCharacterReachTheRowAtOnce() {
    Fixture f;
    f.session.NewCharacter();
    QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);
    f.session.SetField(tolvaro::kM, 110.0);
    QVERIFY(changed.count() > 0);
    QCOMPARE(f.Shown(0, kEColumn), QStringLiteral("215"));
    QCOMPARE(f.Shown(0, kMColumn), QStringLiteral("110"));
  }

  void deletesKeepRowsInStep_data() {
    QTest::addColumn<int>("deleteAt");
    QTest::addColumn<QList<int>>("recIdsAfter");
    QTest::addColumn<int>("currentAfter");
    QTest::newRow("first") << 0 << QList<int>{2, 1} << 0;
    QTest::newRow("middle") << 1 << QList<int>{3, 1} << 1;
    QTest::newRow("last") << 2 << QList<int>{3, 2} << 1;
  }
  void deletesKeepRowsInStep() {
    QFETCH(int, deleteAt);
    QFETCH(QList<int>, recIdsAfter);
    QFETCH(int, currentAfter);
    Fixture f;
    f.Fill({{"c", 100}, {"b", 100}, {"a", 100}});
    f.ChooseRow(deleteAt);
    f.session.DeleteCharacter();
    QCOMPARE(f.model->rowCount(), recIdsAfter.size());
    for (int row = 0; row < recIdsAfter.size(); ++row) QCOMPARE(f.RecId(row), recIdsAfter[row]);
    QCOMPARE(f.model->CurrentRow(), std::optional<int>(currentAfter));
  }

  // A view hears of each change while the model still shows the rows as they
  // were, and of its end once the model shows them as they are.
  void viewsSeeTheOldRowsAtAnAnnouncementAndTheNewAtItsEnd() {
    Fixture f;
    f.Fill({{"c", 100}, {"b", 100}, {"a", 100}});
    QStringList heard;
    const auto note = [&](const QString& what, int row) {
      QString event = what + QStringLiteral(" of %1").arg(f.model->rowCount());
      if (row >= 0) event += QStringLiteral(": ") + f.Shown(row, kLoginColumn);
      heard << event;
    };
    QObject context;
    connect(f.model.get(), &QAbstractItemModel::rowsAboutToBeInserted, &context,
            [&](const QModelIndex&, int first) { note(QStringLiteral("about to insert %1").arg(first), -1); });
    connect(f.model.get(), &QAbstractItemModel::rowsInserted, &context,
            [&](const QModelIndex&, int first) { note(QStringLiteral("inserted %1").arg(first), first); });
    connect(f.model.get(), &QAbstractItemModel::rowsAboutToBeRemoved, &context,
            [&](const QModelIndex&, int first) { note(QStringLiteral("about to remove %1").arg(first), first); });
    connect(f.model.get(), &QAbstractItemModel::rowsRemoved, &context,
            [&](const QModelIndex&, int first) { note(QStringLiteral("removed %1").arg(first), -1); });
    connect(f.model.get(), &QAbstractItemModel::modelAboutToBeReset, &context,
            [&] { note(QStringLiteral("about to reset"), -1); });
    connect(f.model.get(), &QAbstractItemModel::modelReset, &context, [&] { note(QStringLiteral("reset"), -1); });

    f.ChooseRow(1);  // "b"
    f.session.NewCharacter();
    f.session.DeleteCharacter();
    tolvaro::testing::TempFolder folder;
    const std::string file = folder.File("one.sav");
    tolvaro::testing::WriteFileBytes(file, "<R><F>Login</F><V>loaded</V></R>\r\n");
    f.session.Load(file);
    QCOMPARE(heard, (QStringList{"about to insert 1 of 3", "inserted 1 of 4: ", "about to remove 1 of 4: ",
                                 "removed 1 of 3", "about to reset of 3", "reset of 1"}));
  }

  // The blank record that a file without characters leaves is shown until a
  // move drops it.
  void blankRecordOfAnEmptyFileComesAndGoes() {
    Fixture f;
    tolvaro::testing::TempFolder folder;
    const std::string file = folder.File("empty.sav");
    tolvaro::testing::WriteFileBytes(file, "");
    f.session.Load(file);
    QCOMPARE(f.model->rowCount(), 1);
    QCOMPARE(f.model->CurrentRow(), std::optional<int>(0));
    QCOMPARE(f.Shown(0, kLoginColumn), QString());
    f.session.NewCharacter();  // the table's rule drops it first
    QCOMPARE(f.model->rowCount(), 1);
    QCOMPARE(f.Shown(0, kEColumn), QStringLiteral("199"));
  }

  void loadResetsOnce() {
    Fixture f;
    tolvaro::testing::TempFolder folder;
    std::string text;
    for (int i = 0; i < 50; ++i) text += "<R><F>Login</F><V>p" + std::to_string(i) + "</V></R>";
    const std::string file = folder.File("fifty.sav");
    tolvaro::testing::WriteFileBytes(file, text + "\r\n");
    QSignalSpy resets(f.model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(f.model.get(), &QAbstractItemModel::rowsInserted);
    f.session.Load(file);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(f.model->rowCount(), 50);
    QCOMPARE(f.model->CurrentRow(), std::optional<int>(0));
  }

  void sortingAndFilteringLeaveTheRosterAlone() {
    Fixture f;
    f.Fill({{"b", 300}, {"c", 100}, {"a", 200}});
    f.proxy->sort(kMColumn, Qt::AscendingOrder);
    QCOMPARE(f.proxy->index(0, kLoginColumn).data().toString(), QStringLiteral("c"));
    QCOMPARE(f.proxy->index(2, kLoginColumn).data().toString(), QStringLiteral("b"));
    // Numbers sort as numbers, not as text.
    f.Fill({{"d", 1000}});
    QCOMPARE(f.proxy->index(f.proxy->rowCount() - 1, kLoginColumn).data().toString(), QStringLiteral("d"));
    QCOMPARE(f.Shown(0, kLoginColumn), QStringLiteral("d"));
    QCOMPARE(f.Shown(1, kLoginColumn), QStringLiteral("b"));

    QCOMPARE(f.proxy->ColumnValues(kMColumn), (QStringList{"100", "200", "300", "1000"}));
    QSignalSpy filtersChanged(f.proxy.get(), &GridFilterProxy::FiltersChanged);
    f.proxy->SetColumnFilter(kMColumn, QStringLiteral("200"));
    QCOMPARE(f.proxy->rowCount(), 1);
    QCOMPARE(f.proxy->index(0, kLoginColumn).data().toString(), QStringLiteral("a"));
    f.proxy->SetColumnFilter(kLoginColumn, QStringLiteral("a"));
    f.proxy->ClearFilters();
    QCOMPARE(f.proxy->rowCount(), 4);
    QVERIFY(!f.proxy->HasColumnFilter(kMColumn));
    QCOMPARE(filtersChanged.count(), 3);
    QCOMPARE(f.session.Pers().RecordCount(), 4u);
  }
};

// The duel lists' model shows a snapshot of a list and swaps it whole; a
// snapshot keeps what it showed whatever the session does next.
class DuelListModelTest : public QObject {
  Q_OBJECT

 private slots:
  void showsEachRefillWhole() {
    Fixture f;
    DuelListModel model(Columns());
    QAbstractItemModelTester tester(&model);
    model.Show(f.session.View().DuelListNow(tolvaro::DuelList::First));  // never filled
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.CurrentRow(), std::nullopt);

    f.Fill({{"x", 300}, {"y", 100}});
    f.session.RefillDuelLists();
    const tolvaro::DuelListSnapshot taken = f.session.View().DuelListNow(tolvaro::DuelList::First);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.Show(taken);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, kLoginColumn).data().toString(), QStringLiteral("x"));
    QCOMPARE(model.index(1, kMColumn).data().toString(), QStringLiteral("100"));
    QCOMPARE(model.CurrentRow(), std::optional<int>(1));
    QCOMPARE(model.index(0, 0).data(CharacterRowsModel::RecIdRole).toInt(), 2);  // renumbered by the copy

    model.SetCurrentRow(0);
    QVERIFY(model.headerData(0, Qt::Vertical, CharacterRowsModel::CurrentRole).toBool());

    // The roster changes and the lists are taken again: the model still
    // shows what it was given until it is given the next.
    f.ChooseRow(0);
    f.session.SetField(tolvaro::kLogin, "changed");
    f.session.DeleteCharacter();
    f.session.RefillDuelLists();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, kLoginColumn).data().toString(), QStringLiteral("x"));
    QCOMPARE(taken.RowCount(), 2u);
    model.Show(f.session.View().DuelListNow(tolvaro::DuelList::Second));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, kLoginColumn).data().toString(), QStringLiteral("y"));
  }
};

// The grid view over the model: the current row follows the roster, and a
// row the user chooses, sorted or not, becomes the current character.
class PersGridTest : public QObject {
  Q_OBJECT

 private slots:
  void chosenSortedRowBecomesCurrent() {
    tolvaro::RosterSession session;
    PersGrid grid(new RosterTableModel(session.View(), Columns()));
    QObject::connect(&grid, &PersGrid::RecordChosen, &grid,
                     [&session](qint32 recId) { session.ChooseCharacter(recId); });
    QAbstractItemModelTester tester(grid.model());
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    for (int fencing : {200, 100, 300}) {
      session.NewCharacter();
      session.SetField(tolvaro::kM, static_cast<double>(fencing));
    }
    session.RefillDuelLists();  // walks to the last character
    QCOMPARE(grid.currentIndex().row(), 2);
    grid.sortByColumn(kMColumn, Qt::DescendingOrder);  // 300, 200, 100
    QCOMPARE(grid.currentIndex().row(), 1);            // still the same character
    const QRect row0 = grid.visualRect(grid.model()->index(0, kLoginColumn));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, row0.center());
    QCOMPARE(session.View().Current(tolvaro::kM).number, 300);
    QCOMPARE(session.View().CurrentRow(), std::optional<std::size_t>(0));
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(session.View().Current(tolvaro::kM).number, 200);
    QCOMPARE(session.View().CurrentRow(), std::optional<std::size_t>(2));
  }

  // Rows the grid moves itself (following the roster, off a row that goes)
  // are no choice of the user's: nothing is chosen while the roster
  // changes.
  void gridMovingItselfChoosesNothing() {
    tolvaro::RosterSession session;
    PersGrid grid(new RosterTableModel(session.View(), Columns()));
    int chosen = 0;
    QObject::connect(&grid, &PersGrid::RecordChosen, &grid, [&chosen] { ++chosen; });
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    for (int i = 0; i < 3; ++i) session.NewCharacter();
    session.ChooseCharacter(2);
    session.DeleteCharacter();
    session.Undo();
    session.RefillDuelLists();
    QCOMPARE(chosen, 0);
    QCOMPARE(grid.currentIndex().row(), *grid.RowsModel()->CurrentRow());
  }

  // A filter that leaves the current character out of sight while it shows
  // others chooses the first row shown; lifting it for a character that must
  // be seen shows every row again.
  void filterHidingTheCurrentCharacterChoosesTheFirstShown() {
    tolvaro::RosterSession session;
    PersGrid grid(new RosterTableModel(session.View(), Columns()));
    QObject::connect(&grid, &PersGrid::RecordChosen, &grid,
                     [&session](qint32 recId) { session.ChooseCharacter(recId); });
    for (const char* login : {"b", "a", "a"}) {
      session.NewCharacter();
      session.SetField(tolvaro::kLogin, login);
    }
    session.ChooseCharacter(1);  // "b", the last row
    grid.Proxy()->SetColumnFilter(kLoginColumn, QStringLiteral("a"));
    QCOMPARE(session.View().Current(tolvaro::kLogin).AsText(), std::string("a"));
    QCOMPARE(session.View().CurrentRow(), std::optional<std::size_t>(0));
    QVERIFY(grid.ShowsCurrent());

    session.ChooseCharacter(1);  // out of sight by another way than the filter
    QVERIFY(!grid.ShowsCurrent());
    grid.RevealCurrent();
    QVERIFY(grid.ShowsCurrent());
    QCOMPARE(grid.Proxy()->rowCount(), 3);
  }
};

int main(int argc, char** argv) {
  tolvaro::testing::PrepareHeadlessRun();
  TolvaroApplication app(argc, argv);
  int failures = 0;
  {
    RosterTableModelTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  {
    DuelListModelTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  {
    PersGridTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  return failures;
}

#include "character_rows_model_test.moc"
