// A grid whose shown rows change under an edit of the current record (the
// edited row sorts elsewhere or leaves a filter) keeps the table's cursor
// where it is: the edit stays pending and the change rule finishes its work.

#include <QtTest>
#include <memory>

#include "roster/pers_field.h"
#include "roster/pers_table.h"
#include "session/roster_session.h"
#include "tests/ui/ui_test_support.h"
#include "ui/models/grid_filter_proxy.h"
#include "ui/models/roster_table_model.h"
#include "ui/widgets/pers_grid.h"

using namespace tolvaro::ui;

namespace {

enum Column { kNameColumn, kEColumn, kSColumn };

std::vector<GridColumn> Columns() {
  return {
      {QStringLiteral("Персонаж"), tolvaro::kName, 100},
      {QStringLiteral("БЭ"), tolvaro::kE, 50},
      {QStringLiteral("Сила"), tolvaro::kS, 50}};
}

}  // namespace

class PersGridReshapeTest : public QObject {
  Q_OBJECT

 private slots:
  void editedRowMovingInTheDisplayLeavesTheCursorAlone_data() {
    QTest::addColumn<bool>("filtered");
    QTest::newRow("sorted elsewhere") << false;
    QTest::newRow("filtered out") << true;
  }
  void editedRowMovingInTheDisplayLeavesTheCursorAlone() {
    QFETCH(bool, filtered);
    tolvaro::RosterSession session;
    const tolvaro::PersTable& pers = session.Pers();
    PersGrid grid(new RosterTableModel(session.View(), Columns()));
    QObject::connect(&grid, &PersGrid::RecordChosen, &grid,
                     [&session](qint32 recId) { session.ChooseCharacter(recId); });
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    for (const char* name : {"a", "b", "c"}) {
      session.NewCharacter();
      session.SetField(tolvaro::kName, name);
    }
    // c, b, a: "c" is current, shown first.
    if (filtered) {
      grid.Proxy()->SetColumnFilter(kSColumn, QStringLiteral("1"));
    } else {
      grid.sortByColumn(kSColumn, Qt::AscendingOrder);
    }
    QCOMPARE(pers.CurrentRow(), std::optional<std::size_t>(0));

    session.SetField(tolvaro::kS, 5.0);  // sorts last, or leaves the filter

    QCOMPARE(pers.State(), tolvaro::TableState::Edit);
    QCOMPARE(pers.FieldByName("Name").AsString(), "c");
    QCOMPARE(QString::fromStdString(pers.FieldByName("E").AsString()), QStringLiteral("359"));  // for S 5
    session.RefillDuelLists();  // commits, and walks to the last record
    QCOMPARE(grid.model()->rowCount(), filtered ? 2 : 3);
    session.ChooseCharacter(3);
    QCOMPARE(pers.FieldByName("Name").AsString(), "c");
    QCOMPARE(pers.FieldByName("S").AsString(), "5");
    if (!filtered) QCOMPARE(grid.currentIndex().siblingAtColumn(kNameColumn).data().toString(), QStringLiteral("c"));
  }
};

TOLVARO_UI_TEST_MAIN(PersGridReshapeTest)

#include "pers_grid_reshape_test.moc"

