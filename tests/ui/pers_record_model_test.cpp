// The property grid's model over the current record of a roster, reached
// through its data link, under QAbstractItemModelTester.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "session/roster_session.h"
#include "tests/support/test_files.h"
#include "tests/support/cp1251.h"
#include "tests/ui/ui_test_support.h"
#include "ui/models/pers_field_table.h"
#include "ui/models/pers_record_model.h"
#include "ui/models/record_link.h"

using namespace tolvaro::ui;

using tolvaro::testing::Cp1251;

namespace {

using Editor = PropertyRow::Editor;

// A session's roster, its data link and the model over it under the tester.
struct Fixture {
  // The session owns the roster and pers refers into it, so session must stay declared first to be
  // built before pers is bound.
  tolvaro::RosterSession session;
  const tolvaro::PersTable& pers = session.Pers();
  // Built in the constructor in dependency order: link over the session, model over the link,
  // tester over the model; members die in reverse order of declaration, so the tester goes first
  // and the session last, and nothing outlives what it watches.
  std::unique_ptr<RecordLink> link;
  std::unique_ptr<PersRecordModel> model;
  std::unique_ptr<QAbstractItemModelTester> tester;

  Fixture() {
    link = std::make_unique<RecordLink>(session);
    model = std::make_unique<PersRecordModel>(*link, PersProperties());
    // In QtTest mode, any inconsistency the tester finds in the model's signals or indexes fails
    // the running test function instead of only logging.
    tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
  }

  // The display text of the value cell for a field, found through IndexOfField; an empty string
  // means the model shows nothing there.
  QString Shown(int field) const { return model->IndexOfField(field).data().toString(); }
};

}  // namespace

class PersRecordModelTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test function builds its own Fixture, so no session state carries from one test to the
  // next.
  void rowsStandUnderTheirCategories() {
    Fixture f;
    struct Expected {
      const char* category;
      std::vector<std::pair<const char*, int>> rows;
    };
    const Expected expected[] = {
        {"Главное", {{"Игрок", tolvaro::kLogin}, {"Персонаж", tolvaro::kName}}},
        {"Атрибуты", {{"Сила", tolvaro::kS}, {"Ловкость", tolvaro::kL}, {"Красота", tolvaro::kK}}},
        {"Навыки", {{"Фехтование", tolvaro::kM}, {"Рукопашный бой", tolvaro::kR}, {"Бег", tolvaro::kB}}},
        {"Суммарно", {{"Стоимость", tolvaro::kC}, {"Боевая эфф.", tolvaro::kE}, {"Рукопашная эфф.", tolvaro::kRE}}},
    };
    // Top-level rows are the categories only; the fields are their children, in the order given
    // here.
    QCOMPARE(f.model->rowCount(), int(std::size(expected)));
    for (int c = 0; c < int(std::size(expected)); ++c) {
      const QModelIndex category = f.model->index(c, PersRecordModel::CaptionColumn);
      QCOMPARE(category.data().toString(), QString::fromUtf8(expected[c].category));
      QCOMPARE(f.model->rowCount(category), int(expected[c].rows.size()));
      for (int r = 0; r < int(expected[c].rows.size()); ++r) {
        const auto& [caption, field] = expected[c].rows[std::size_t(r)];
        QCOMPARE(f.model->index(r, PersRecordModel::CaptionColumn, category).data().toString(),
                 QString::fromUtf8(caption));
        // The caption sits in CaptionColumn, but the row's field is read through the ValueColumn
        // index, the cell RowAt resolves.
        QCOMPARE(f.model->RowAt(f.model->index(r, PersRecordModel::ValueColumn, category))->field, field);
      }
    }
  }

  void editorsAndRanges_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("largeStep");
    // The editor kind is stored as int so that one QTest column can carry each of the three kinds.
    const auto row = [](const char* name, int field, Editor editor, int minimum, int maximum, int step,
                        int largeStep) {
      QTest::newRow(name) << field << int(editor) << minimum << maximum << step << largeStep;
    };
    row("Login", tolvaro::kLogin, Editor::Text, 0, 0, 1, 1);
    row("Name", tolvaro::kName, Editor::Text, 0, 0, 1, 1);
    for (int field : {tolvaro::kS, tolvaro::kL, tolvaro::kK}) {
      row(tolvaro::PersFieldName(tolvaro::PersField(field)), field, Editor::Spin, 1, 5, 1, 1);
    }
    // Skills step by 10 and jump by 100 within 100..1000, while attributes step by 1 within 1..5.
    for (int field : {tolvaro::kM, tolvaro::kR, tolvaro::kB}) {
      row(tolvaro::PersFieldName(tolvaro::PersField(field)), field, Editor::Spin, 100, 1000, 10, 100);
    }
    // The summed values are only shown, so their zero ranges are placeholders never compared.
    for (int field : {tolvaro::kC, tolvaro::kE, tolvaro::kRE}) {
      row(tolvaro::PersFieldName(tolvaro::PersField(field)), field, Editor::Display, 0, 0, 1, 1);
    }
  }
  void editorsAndRanges() {
    QFETCH(int, field);
    QFETCH(int, editor);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, largeStep);
    Fixture f;
    // A null row here would mean the field has no place in the grid.
    const PropertyRow* row = f.model->RowAt(f.model->IndexOfField(field));
    QVERIFY(row != nullptr);
    QCOMPARE(int(row->editor), editor);
    // Ranges are compared only for Spin rows; for Text and Display rows the test stops after the
    // editor kind.
    if (row->editor != Editor::Spin) return;
    QCOMPARE(row->range.minimum, minimum);
    QCOMPARE(row->range.maximum, maximum);
    QCOMPARE(row->range.step, step);
    QCOMPARE(row->range.largeStep, largeStep);
  }

  // Before any NewCharacter there is no current record, so a value cell is empty, read-only and
  // refuses setData.
  void withoutRecordNothingIsShownOrEditable() {
    Fixture f;
    QCOMPARE(f.Shown(tolvaro::kS), QString());
    QVERIFY(!(f.model->flags(f.model->IndexOfField(tolvaro::kS)) & Qt::ItemIsEditable));
    QVERIFY(!f.model->setData(f.model->IndexOfField(tolvaro::kS), 3));
  }

  void newRecordShowsItsValuesAndOnlyInputsAreEditable() {
    Fixture f;
    // The spy is attached before the record appears, to prove the model announces the new record
    // through dataChanged.
    QSignalSpy changes(f.model.get(), &QAbstractItemModel::dataChanged);
    f.session.NewCharacter();
    QVERIFY(!changes.isEmpty());
    QCOMPARE(f.Shown(tolvaro::kS), QStringLiteral("1"));
    QCOMPARE(f.Shown(tolvaro::kE), QStringLiteral("199"));
    QVERIFY(f.model->flags(f.model->IndexOfField(tolvaro::kS)) & Qt::ItemIsEditable);
    QVERIFY(f.model->flags(f.model->IndexOfField(tolvaro::kLogin)) & Qt::ItemIsEditable);
    // E is derived, so it shows a value but takes no edit; the category row's caption takes none
    // either.
    QVERIFY(!(f.model->flags(f.model->IndexOfField(tolvaro::kE)) & Qt::ItemIsEditable));
    QVERIFY(!(f.model->flags(f.model->index(0, PersRecordModel::CaptionColumn)) & Qt::ItemIsEditable));
  }

  void anEntryStartsTheEditAndTheDerivedValuesFollow() {
    Fixture f;
    f.session.NewCharacter();
    // A new record starts committed; the first setData below is what moves the table into Edit.
    QCOMPARE(f.pers.State(), tolvaro::TableState::Browse);
    const QString before = f.Shown(tolvaro::kE);
    QSignalSpy changes(f.model.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(f.model->setData(f.model->IndexOfField(tolvaro::kS), 5));
    QCOMPARE(f.pers.State(), tolvaro::TableState::Edit);
    QCOMPARE(f.Shown(tolvaro::kS), QStringLiteral("5"));
    QVERIFY(f.Shown(tolvaro::kE) != before);
    const QModelIndex e = f.model->IndexOfField(tolvaro::kE);
    // Passes only if some dataChanged range, under the same parent, spans E's row, so a view
    // repaints the derived value and not just S.
    QVERIFY(std::any_of(changes.begin(), changes.end(), [&e](const QList<QVariant>& change) {
      return change[0].toModelIndex().row() <= e.row() && e.row() <= change[1].toModelIndex().row() &&
             change[0].toModelIndex().parent() == e.parent();
    }));
    QVERIFY(f.model->setData(f.model->IndexOfField(tolvaro::kName), QStringLiteral("Вася")));
    // The table keeps text as CP1251 bytes, so the model converts the Unicode entry before storing
    // it.
    QCOMPARE(f.pers.Field(tolvaro::kName).AsString(), Cp1251("Вася"));
  }

  // A value the change rule refuses (a character without skills, from a
  // file) is stored and shown as the table keeps it; setData says false and
  // hands the failure to the link's handler instead of throwing it.
  void refusedEntryGoesToTheHandler() {
    Fixture f;
    tolvaro::testing::TempFolder folder;
    const std::string file = folder.File("raw.sav");
    tolvaro::testing::WriteFileBytes(file, "<R><F>Name</F><V>Raw</V></R>\r\n");
    f.session.Load(file);
    QStringList refused;
    // The handler records the failure's text, which lets the test see that setData reported it
    // rather than letting it escape.
    f.link->SetFailureHandler([&refused](const std::exception& failure) { refused << failure.what(); });
    QVERIFY(!f.model->setData(f.model->IndexOfField(tolvaro::kS), 5));
    QCOMPARE(refused, QStringList{QStringLiteral("Invalid floating point operation")});
    // Despite the refusal, S keeps the entered 5, as the table holds it.
    QCOMPARE(f.Shown(tolvaro::kS), QStringLiteral("5"));
    QVERIFY(f.model->setData(f.model->IndexOfField(tolvaro::kName), QStringLiteral("Сырой")));
    // Editing the name runs no refused rule, so the handler is not called a second time.
    QCOMPARE(refused.size(), 1);
  }

  void aBulkChangeShowsTheNewCurrentRecord() {
    Fixture f;
    f.session.NewCharacter();
    f.session.SetField(tolvaro::kLogin, Cp1251("Первый"));
    f.session.NewCharacter();
    f.session.SetField(tolvaro::kLogin, Cp1251("Второй"));
    f.session.NewCharacter();
    f.session.Undo();  // the table is reset: the second is current again
    QCOMPARE(f.Shown(tolvaro::kLogin), QStringLiteral("Второй"));
    // Deleting the current second character makes the first current, and the model follows this
    // bulk change as well.
    f.session.DeleteCharacter();
    QCOMPARE(f.Shown(tolvaro::kLogin), QStringLiteral("Первый"));
  }
};

TOLVARO_UI_TEST_MAIN(PersRecordModelTest)

#include "pers_record_model_test.moc"
