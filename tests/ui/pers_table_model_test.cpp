// The grid adapter over a PersTable, its display proxy and the grid view,
// each under QAbstractItemModelTester.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

#include "roster/pers_record.h"
#include "roster/roster_rules.h"
#include "roster/pers_table.h"
#include "tests/support/cp1251.h"
#include "tests/ui/ui_test_support.h"
#include "ui/models/grid_filter_proxy.h"
#include "ui/models/pers_table_model.h"
#include "ui/widgets/pers_grid.h"

using namespace tolvaro::ui;

using tolvaro::PersTable;
using tolvaro::testing::Cp1251;

namespace {

std::vector<GridColumn> Columns() {
  return {
      {QStringLiteral("Игрок"), "Login", 100},  {QStringLiteral("БЭ"), "E", 50},
      {QStringLiteral("РЭ"), "RE", -1},          {QStringLiteral("Сила"), "S", 50, false},
      {QStringLiteral("Фехт."), "M", 50, false},
  };
}

enum Column { kLoginColumn, kEColumn, kREColumn, kSColumn, kMColumn };

// A roster with its rules, and the model and proxy over it under the tester.
struct Fixture {
  // Members are destroyed in reverse order of declaration, so the testers go before the proxy and
  // model they watch, and the model goes before this table it reads.
  PersTable pers{"mdPers"};
  std::unique_ptr<tolvaro::RosterRules> roster;
  std::unique_ptr<PersTableModel> model;
  std::unique_ptr<GridFilterProxy> proxy;
  std::unique_ptr<QAbstractItemModelTester> modelTester;
  std::unique_ptr<QAbstractItemModelTester> proxyTester;

  // The table gets its fields first. The rules and the model are then built over it, and the proxy
  // is set on the model before both testers attach, so every later change is checked on both
  // layers.
  Fixture() {
    tolvaro::AddPersFields(pers);
    roster = std::make_unique<tolvaro::RosterRules>(pers);
    model = std::make_unique<PersTableModel>(pers, Columns());
    proxy = std::make_unique<GridFilterProxy>();
    proxy->setSourceModel(model.get());
    modelTester = std::make_unique<QAbstractItemModelTester>(model.get());
    proxyTester = std::make_unique<QAbstractItemModelTester>(proxy.get());
  }

  // Adds characters with "Новый", each with a login and a fencing value, so
  // that they stand in the table in the order given; the first is current.
  void Fill(const std::vector<std::pair<const char*, int>>& rows) {
    // New characters show newest first, so the pairs are added from last to first.
    // Fill({{"c",..},{"b",..},{"a",..}}) adds a (rec id 1), b (2) and c (3), and rows 0..2 then
    // read c, b, a, with c current.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      roster->NewPers();
      pers.Edit();
      // The login is stored as Windows-1251 bytes, which the model has to decode to show.
      pers.Field(tolvaro::kLogin).SetAsString(Cp1251(it->first));
      pers.Field(tolvaro::kM).SetAsFloat(it->second);
      pers.Post();
    }
  }

  // Both helpers read the unsorted model, not the proxy, so they show the table's own order.
  QString Shown(int row, int column) const { return model->index(row, column).data().toString(); }
  QVariant RecId(int row) const { return model->index(row, 0).data(PersTableModel::RecIdRole); }
};

}  // namespace

class PersTableModelTest : public QObject {
  Q_OBJECT

 private slots:
  // With no rows, index(0, 0) is invalid, and its flags must still not claim the cell is editable.
  // Columns and headers come from Columns() alone.
  void closedTableHasColumnsAndNoRows() {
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
    // Each NewPers takes the next rec id and stands at row 0: ids 3, 2, 1 down the grid. The new
    // record stays current, and the vertical header marks that row through CurrentRole.
    for (int i = 0; i < 3; ++i) f.roster->NewPers();
    QCOMPARE(f.model->rowCount(), 3);
    QCOMPARE(f.RecId(0).toInt(), 3);
    QCOMPARE(f.RecId(1).toInt(), 2);
    QCOMPARE(f.RecId(2).toInt(), 1);
    QCOMPARE(f.Shown(0, kLoginColumn), QString());
    // A fresh character has an empty login, while the E and RE columns already hold values the
    // roster rules work out.
    QCOMPARE(f.Shown(0, kEColumn), QStringLiteral("199"));
    QCOMPARE(f.Shown(0, kREColumn), QStringLiteral("40"));
    QCOMPARE(f.model->CurrentRow(), std::optional<int>(0));
    QVERIFY(f.model->headerData(0, Qt::Vertical, PersTableModel::CurrentRole).toBool());
    QVERIFY(!f.model->headerData(1, Qt::Vertical, PersTableModel::CurrentRole).toBool());
  }

  void textIsShownFromWindows1251() {
    Fixture f;
    f.Fill({{"Вася Пупкин", 100}});
    QCOMPARE(f.Shown(0, kLoginColumn), QStringLiteral("Вася Пупкин"));
  }

  void writesOfTheCurrentRecordReachTheRowAtOnce() {
    Fixture f;
    f.roster->NewPers();
    // The spy is attached after NewPers, so it counts only the signals caused by SetField.
    QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);
    // Setting M to 110 on the current record moves its E from 199 to 215 at once, with no Post in
    // the test.
    f.roster->SetField(tolvaro::kM, 110.0);
    QVERIFY(changed.count() > 0);
    QCOMPARE(f.Shown(0, kEColumn), QStringLiteral("215"));
    QCOMPARE(f.Shown(0, kMColumn), QStringLiteral("110"));
  }

  void deletesAndPendingRecordsKeepRowsInStep_data() {
    QTest::addColumn<int>("deleteAt");
    QTest::addColumn<QList<int>>("recIdsAfter");
    QTest::addColumn<int>("currentAfter");
    // The rows start as c(3), b(2), a(1). Deleting the first leaves {2, 1} with row 0 current.
    // Deleting the middle leaves {3, 1} with the following record, row 1, current. Deleting the
    // last leaves {3, 2} with the new last row, 1, current.
    QTest::newRow("first") << 0 << QList<int>{2, 1} << 0;
    QTest::newRow("middle") << 1 << QList<int>{3, 1} << 1;
    QTest::newRow("last") << 2 << QList<int>{3, 2} << 1;
  }
  void deletesAndPendingRecordsKeepRowsInStep() {
    QFETCH(int, deleteAt);
    QFETCH(QList<int>, recIdsAfter);
    QFETCH(int, currentAfter);
    Fixture f;
    f.Fill({{"c", 100}, {"b", 100}, {"a", 100}});
    f.pers.First();
    // The walk makes the record at row deleteAt current before DeletePers runs.
    for (int i = 0; i < deleteAt; ++i) f.pers.Next();
    f.roster->DeletePers();
    QCOMPARE(f.model->rowCount(), recIdsAfter.size());
    for (int row = 0; row < recIdsAfter.size(); ++row) QCOMPARE(f.RecId(row).toInt(), recIdsAfter[row]);
    QCOMPARE(f.model->CurrentRow(), std::optional<int>(currentAfter));
  }

  // A view hears of each change while the model still shows the rows as they
  // were, and of its end once the model shows them as they are.
  void viewsSeeTheOldRowsAtAnAnnouncementAndTheNewAtItsEnd() {
    Fixture f;
    f.Fill({{"c", 100}, {"b", 100}, {"a", 100}});
    QStringList heard;
    // Each event records the row count at the moment of the signal. Where a row number is given,
    // it also records that row's login, so a removal is read while the row still exists and an
    // insertion while the new row is present.
    const auto note = [&](const QString& what, int row) {
      QString event = what + QStringLiteral(" of %1").arg(f.model->rowCount());
      if (row >= 0) event += QStringLiteral(": ") + f.Shown(row, kLoginColumn);
      heard << event;
    };
    // context is declared after the fixture, so it is destroyed first. That cuts these connections
    // before the model and the captured locals go away.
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

    // The pending record appears at b's row, 1. The table has 3 rows at the announcement and 4
    // after it.
    f.pers.GoToRecId(2);  // "b"
    f.pers.Insert();
    f.pers.Field(tolvaro::kLogin).SetAsString("new");
    f.pers.Post();
    f.roster->DeletePers();
    // Closing the table resets the model rather than removing rows one by one: the reset is
    // announced with 3 rows and ends with 0.
    f.pers.Close();
    QCOMPARE(heard, (QStringList{"about to insert 1 of 3", "inserted 1 of 4: ", "about to remove 1 of 4: new",
                                 "removed 1 of 3", "about to reset of 3", "reset of 0"}));
  }

  void untouchedPendingRecordComesAndGoes() {
    Fixture f;
    f.Fill({{"b", 100}, {"a", 200}});
    f.pers.First();
    f.pers.Next();
    // The untouched insert shows as a blank row 1 between b and a.
    f.pers.Insert();  // shown between the two, current
    QCOMPARE(f.model->rowCount(), 3);
    QCOMPARE(f.model->CurrentRow(), std::optional<int>(1));
    QCOMPARE(f.Shown(1, kLoginColumn), QString());
    QCOMPARE(f.Shown(2, kLoginColumn), QStringLiteral("a"));
    // Moving the cursor away drops the untouched record, and a returns to row 1.
    f.pers.First();  // the cursor rule drops it
    QCOMPARE(f.model->rowCount(), 2);
    QCOMPARE(f.Shown(1, kLoginColumn), QStringLiteral("a"));
  }

  void bulkChangeResetsOnce() {
    Fixture f;
    QSignalSpy resets(f.model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(f.model.get(), &QAbstractItemModel::rowsInserted);
    // While notifications are held, the fifty inserts reach the model as a single reset, with no
    // per-row inserts. After the release the model has 50 rows, with row 0 current.
    f.pers.HoldNotifications();
    for (int i = 0; i < 50; ++i) f.roster->NewPers();
    f.pers.ReleaseNotifications();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(f.model->rowCount(), 50);
    QCOMPARE(f.model->CurrentRow(), std::optional<int>(0));
  }

  void copyGivesAListWithoutFieldsItsColumns() {
    Fixture f;
    // The list gets no fields, so its model has columns from Columns() but no rows until CopyFrom.
    PersTable list("mdBat1");
    PersTableModel model(list, Columns());
    QAbstractItemModelTester tester(&model);
    QCOMPARE(model.rowCount(), 0);
    f.Fill({{"x", 300}, {"y", 100}});
    // After the copy the rows keep the source's order, x then y, and the list reports row 1 as
    // current.
    list.CopyFrom(f.pers);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, kLoginColumn).data().toString(), QStringLiteral("x"));
    QCOMPARE(model.index(1, kMColumn).data().toString(), QStringLiteral("100"));
    QCOMPARE(model.CurrentRow(), std::optional<int>(1));
  }

  void sortingAndFilteringLeaveTheTableAlone() {
    Fixture f;
    f.Fill({{"b", 300}, {"c", 100}, {"a", 200}});
    // Ascending by fencing gives c(100), a(200), b(300). Only the proxy reorders.
    f.proxy->sort(kMColumn, Qt::AscendingOrder);
    QCOMPARE(f.proxy->index(0, kLoginColumn).data().toString(), QStringLiteral("c"));
    QCOMPARE(f.proxy->index(2, kLoginColumn).data().toString(), QStringLiteral("b"));
    // Numbers sort as numbers, not as text.
    f.Fill({{"d", 1000}});
    QCOMPARE(f.proxy->index(f.proxy->rowCount() - 1, kLoginColumn).data().toString(), QStringLiteral("d"));
    QCOMPARE(f.Shown(0, kLoginColumn), QStringLiteral("d"));
    QCOMPARE(f.Shown(1, kLoginColumn), QStringLiteral("b"));

    // The column's values come back in numeric order.
    QCOMPARE(f.proxy->ColumnValues(kMColumn), (QStringList{"100", "200", "300", "1000"}));
    f.proxy->SetColumnFilter(kMColumn, QStringLiteral("200"));
    QCOMPARE(f.proxy->rowCount(), 1);
    QCOMPARE(f.proxy->index(0, kLoginColumn).data().toString(), QStringLiteral("a"));
    // nullopt lifts the filter. Filtering hides rows only in the proxy, and the table still holds
    // 4 records.
    f.proxy->SetColumnFilter(kMColumn, std::nullopt);
    QCOMPARE(f.proxy->rowCount(), 4);
    QCOMPARE(f.pers.RecordCount(), 4u);
  }
};

// The grid view over the model: the current row follows the table and a
// chosen row, sorted or not, becomes the table's current record.
class PersGridTest : public QObject {
  Q_OBJECT

 private slots:
  void chosenSortedRowBecomesCurrentRecord() {
    PersTable pers("mdPers");
    tolvaro::AddPersFields(pers);
    tolvaro::RosterRules roster(pers);
    // The grid's RecordChosen is tied to GoToRecId, so choosing a row moves the table's cursor.
    // The grid is shown and exposed so that visualRect and mouse clicks work on real geometry.
    PersGrid grid(pers, Columns());
    QObject::connect(&grid, &PersGrid::RecordChosen, &grid, [&pers](qint32 recId) { pers.GoToRecId(recId); });
    QAbstractItemModelTester tester(grid.model());
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    for (int i = 0; i < 3; ++i) roster.NewPers();
    pers.First();
    // In table order, the three records get fencing 300, 100 and 200.
    for (int fencing : {300, 100, 200}) {
      pers.Edit();
      pers.Field(tolvaro::kM).SetAsFloat(fencing);
      pers.Post();
      pers.Next();
    }
    // The walk left the last record current; the grid shows it.
    QCOMPARE(grid.currentIndex().row(), 2);
    // Sorted descending, the current record with 200 moves from view row 2 to row 1.
    grid.sortByColumn(kMColumn, Qt::DescendingOrder);  // 300, 200, 100
    QCOMPARE(grid.currentIndex().row(), 1);            // still the same record
    const QRect row0 = grid.visualRect(grid.model()->index(0, kLoginColumn));
    // Clicking view row 0 picks the record with 300, which is table row 0.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, row0.center());
    QCOMPARE(pers.Field(tolvaro::kM).AsString(), std::string("300"));
    QCOMPARE(pers.CurrentRow(), std::optional<std::size_t>(0));
    // Down goes to view row 1, the record with 200, which stands at table row 2.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(pers.Field(tolvaro::kM).AsString(), std::string("200"));
    QCOMPARE(pers.CurrentRow(), std::optional<std::size_t>(2));
    // The table's order is what it was.
    pers.First();
    QCOMPARE(pers.Field(tolvaro::kM).AsString(), std::string("300"));
    QCOMPARE(grid.currentIndex().row(), 0);
  }
};

// Both test classes run under one application, prepared for a headless run before it is built.
// Each test object lives only for its own run. Each run returns its number of failures, and these
// are summed, so the exit code is nonzero if either class failed.
int main(int argc, char** argv) {
  tolvaro::testing::PrepareHeadlessRun();
  TolvaroApplication app(argc, argv);
  int failures = 0;
  {
    PersTableModelTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  {
    PersGridTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  return failures;
}

#include "pers_table_model_test.moc"

