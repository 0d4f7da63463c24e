// The main window on the real widgets: start, the generator page's commands,
// editing through the property grid and the memo, the file dialogs, failures
// shown in the failure box, the roster grid's display functions, the layout.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "tests/support/cp1251.h"
#include "tests/ui/bat_test_support.h"
#include "tests/ui/ui_test_support.h"
#include "ui/models/grid_filter_proxy.h"
#include "ui/models/text_codec.h"
#include "ui/main_window.h"
#include "ui/roster_file_dialog.h"
#include "ui/widgets/failure_box.h"
#include "ui/widgets/field_memo.h"
#include "ui/widgets/filter_value_list.h"
#include "ui/widgets/grid_headers.h"
#include "ui/widgets/hot_zone_splitter.h"
#include "ui/widgets/pers_grid.h"
#include "ui/widgets/pers_property_grid.h"
#include "ui/widgets/range_spin_box.h"

using namespace tolvaro::ui;

using tolvaro::testing::Cp1251;
using tolvaro::testing::KeyIntoFocus;
using tolvaro::testing::TypeIntoFocus;
using tolvaro::testing::ShownBox;

namespace {

// What a file dialog offered when it showed up.
struct DialogSeen {
  bool shown = false;
  QString directory;
  QString offered;  // the file name in its name box
  QString title;
  QStringList filters;
  QString suffix;
};

// A roster file with the given record texts, each as written by a save.
QByteArray RosterFile(const QList<QByteArray>& records) {
  QByteArray text;
  for (const QByteArray& record : records) text += "<R>" + record + "</R>";
  return text + "\r\n";
}

QByteArray Record(int recId, const char* login, int s, int m, int e, int re, int c) {
  return QStringLiteral(
             "<F>RecId</F><V>%1</V><F>Login</F><V>%2</V><F>Name</F><V></V><F>S</F><V>%3</V>"
             "<F>L</F><V>1</V><F>K</F><V>1</V><F>M</F><V>%4</V><F>R</F><V>100</V><F>B</F><V>100</V>"
             "<F>E</F><V>%5</V><F>RE</F><V>%6</V><F>C</F><V>%7</V><F>D</F><V></V>")
      .arg(recId)
      .arg(QString::fromLatin1(login))
      .arg(s)
      .arg(m)
      .arg(e)
      .arg(re)
      .arg(c)
      .toLatin1();
}

// The ways a user closes a file dialog.
enum class Closing { Enter, AcceptButton, DoubleClick, Escape, CancelButton, WindowClose };

// Types text through the window system, as a user does: while a popup is
// open, the keys go to it.
void TypeIntoWindow(QWindow* window, const QString& text) {
  for (const QChar character : text) QTest::keyClick(window, character.toLatin1());
}

// Closes dialog the way given, each click and key through the window system.
// The gesture is repeated while the dialog stays open, since a first click
// or key may only close a popup of the dialog.
void CloseFileDialog(QFileDialog* dialog, Closing closing, const QString& fileName) {
  QWindow* window = dialog->windowHandle();
  auto click = [dialog, window](QWidget* target, QPoint at, bool twice) {
    const QPoint inWindow = target->mapTo(dialog, at);
    if (twice) {
      QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow);
    } else {
      QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
    }
  };
  auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
  QPushButton* accept = buttons->button(dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                                         : QDialogButtonBox::Save);
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  for (int attempt = 0; attempt < 3 && dialog->isVisible(); ++attempt) {
    switch (closing) {
      case Closing::Enter:
        QTest::keyClick(window, Qt::Key_Return);
        break;
      case Closing::Escape:
        QTest::keyClick(window, Qt::Key_Escape);
        break;
      case Closing::AcceptButton:
        click(accept, accept->rect().center(), false);
        break;
      case Closing::CancelButton:
        click(cancel, cancel->rect().center(), false);
        break;
      case Closing::DoubleClick: {
        QAbstractItemView* files = dialog->findChild<QAbstractItemView*>("treeView");
        if (!files->isVisible()) files = dialog->findChild<QAbstractItemView*>("listView");
        QModelIndex item;
        QTRY_VERIFY((item = files->model()->index(0, 0, files->rootIndex())).isValid() &&
                    !files->model()->match(item, Qt::DisplayRole, fileName, 1, Qt::MatchExactly).isEmpty());
        item = files->model()->match(item, Qt::DisplayRole, fileName, 1, Qt::MatchExactly).first();
        click(files->viewport(), files->visualRect(item).center(), true);
        break;
      }
      case Closing::WindowClose:
        dialog->close();
        break;
    }
  }
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<tolvaro::testing::Tool> tool;
  TfMain* window = nullptr;  // tool's
  std::unique_ptr<QTemporaryDir> folder;
  PersGrid* grGen = nullptr;
  PersPropertyGrid* vgGen = nullptr;
  FieldMemo* mmDescr = nullptr;

  const tolvaro::PersTable& Pers() { return tool->session.Pers(); }
  template <typename T = QWidget>
  T* Find(const char* name) {
    T* found = window->findChild<T*>(name);
    if (found == nullptr) qFatal("no control %s", name);
    return found;
  }
  QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
  QString FilePath(const char* name) const { return folder->filePath(QString::fromLatin1(name)); }

  void Reactivate() { QVERIFY(tolvaro::testing::WaitForActive(*window)); }

  void Click(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); }

  // Enter finishes the entry of the open editor of the property grid; the
  // grid writes it once the key has been handled.
  void FinishWithEnter() {
    KeyIntoFocus(Qt::Key_Return);
    QTRY_VERIFY(vgGen->OpenEditor() == nullptr);
  }

  // The value the property grid shows for a field.
  QString Shown(int field) { return vgGen->RecordModel()->IndexOfField(field).data().toString(); }
  // The grid's cell for a display row and a column caption.
  QString Cell(int row, const QString& caption) {
    QAbstractItemModel* shown = grGen->model();
    for (int column = 0; column < shown->columnCount(); ++column) {
      if (shown->headerData(column, Qt::Horizontal).toString() == caption) {
        return shown->index(row, column).data().toString();
      }
    }
    qFatal("no column %s", qPrintable(caption));
  }
  QList<int> ShownRecIds() {
    QList<int> ids;
    for (int row = 0; row < grGen->model()->rowCount(); ++row) {
      ids.push_back(grGen->model()->index(row, 0).data(CharacterRowsModel::RecIdRole).toInt());
    }
    return ids;
  }

  QWidget* OpenEditor(int field) { return tolvaro::testing::OpenPropertyEditor(vgGen, field); }

  // Clicks the drop-down button of a roster grid column's header and hands
  // the value list that opens to answer, which is to close it; the window is
  // active again afterwards (the offscreen platform leaves no window active
  // when a popup that became active closes).
  void AnswerFilterList(int column, std::function<void(FilterValueList*)> answer) {
    auto* header = qobject_cast<FilterHeaderView*>(grGen->horizontalHeader());
    QVERIFY(header != nullptr);
    bool shown = false;
    tolvaro::testing::WhenShown<FilterValueList>(QStringLiteral("filterList"), std::move(answer), &shown);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->DropDownRect(column).center());
    QTRY_VERIFY(shown);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    Reactivate();
  }

  // The rows a value list shows.
  static QStringList Offered(const FilterValueList* list) {
    QStringList rows;
    const QAbstractItemModel* shown = list->Values()->model();
    for (int row = 0; row < shown->rowCount(); ++row) rows << shown->index(row, 0).data().toString();
    return rows;
  }

  // The hint shown at an editor that left part of an entry out; empty when
  // none shows.
  QString EntryHintText() {
    const auto* hint = window->findChild<QLabel*>("entryHint");
    return hint != nullptr && hint->isVisible() ? hint->text() : QString();
  }

  // Answers the next file dialog: accepts file, or cancels when there is none.
  void AnswerFileDialog(const char* name, std::optional<QString> file, DialogSeen* seen) {
    tolvaro::testing::WhenShown<QFileDialog>(QString::fromLatin1(name), [=](QFileDialog* dialog) {
      seen->shown = true;
      seen->directory = dialog->directory().absolutePath();
      seen->offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
      seen->title = dialog->windowTitle();
      seen->filters = dialog->nameFilters();
      seen->suffix = dialog->defaultSuffix();
      if (file) {
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(*file);
        static_cast<QDialog*>(dialog)->accept();
      } else {
        dialog->reject();
      }
    });
  }

  void Save(const QString& file) {
    DialogSeen seen;
    AnswerFileDialog("sdMain", file, &seen);
    Click("btSave");
    QVERIFY(seen.shown);
    Reactivate();
  }

  void Load(const QString& file) {
    DialogSeen seen;
    AnswerFileDialog("odMain", file, &seen);
    Click("btLoad");
    QVERIFY(seen.shown);
    Reactivate();
  }

  void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

 private slots:
  void init() {
    QVERIFY(tolvaro::testing::StartTool(folder, tool));
    window = &tool->window;
    grGen = Find<PersGrid>("grGen");
    vgGen = Find<PersPropertyGrid>("vgGen");
    mmDescr = Find<FieldMemo>("mmDescr");
  }

  void cleanup() {
    window = nullptr;
    tool.reset();
    folder.reset();
  }

  void freshStartShowsNothingAndWritesNothing() {
    QVERIFY(!Pers().IsOpen());
    QCOMPARE(grGen->model()->rowCount(), 0);
    for (int field = tolvaro::kLogin; field < tolvaro::kD; ++field) QCOMPARE(Shown(field), QString());
    QCOMPARE(mmDescr->toPlainText(), QString());
    QVERIFY(mmDescr->isReadOnly());
    QCOMPARE(OpenEditor(tolvaro::kS), nullptr);  // nothing to edit

    Click("btDel");
    QVERIFY(!Pers().IsOpen());
    // "Сохранить": saveWithoutCharactersWritesNothingAndSaysSo.
  }

  void newCharactersStandNewestFirst_data() {
    QTest::addColumn<int>("presses");
    QTest::addColumn<QList<int>>("recIds");
    QTest::newRow("once") << 1 << QList<int>{1};
    QTest::newRow("three times") << 3 << QList<int>{3, 2, 1};
  }
  void newCharactersStandNewestFirst() {
    QFETCH(int, presses);
    QFETCH(QList<int>, recIds);
    for (int i = 0; i < presses; ++i) Click("btNew");
    QCOMPARE(ShownRecIds(), recIds);
    QCOMPARE(grGen->currentIndex().row(), 0);
    QVERIFY(grGen->model()->headerData(0, Qt::Vertical, CharacterRowsModel::CurrentRole).toBool());
    QCOMPARE(Cell(0, QStringLiteral("Игрок")), QString());
    QCOMPARE(Cell(0, QStringLiteral("Сила")), QStringLiteral("1"));
    QCOMPARE(Cell(0, QStringLiteral("Фехт.")), QStringLiteral("100"));
    QCOMPARE(Cell(0, QStringLiteral("БЭ")), QStringLiteral("199"));
    QCOMPARE(Cell(0, QStringLiteral("РЭ")), QStringLiteral("40"));
    QCOMPARE(Cell(0, QStringLiteral("Стоим.")), QStringLiteral("0"));
    QCOMPARE(Shown(tolvaro::kM), QStringLiteral("100"));
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("199"));
    QCOMPARE(Shown(tolvaro::kLogin), QString());
    QVERIFY(!mmDescr->isReadOnly());
  }

  void fencingStepRecomputesWhenTheRowIsLeft() {
    Click("btNew");
    QWidget* editor = OpenEditor(tolvaro::kM);
    QVERIFY(qobject_cast<RangeSpinBox*>(editor));
    KeyIntoFocus(Qt::Key_Up);
    QCOMPARE(qobject_cast<RangeSpinBox*>(editor)->text(), QStringLiteral("110"));
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("199"));  // not written yet

    OpenEditor(tolvaro::kS);  // leaves the row
    QCOMPARE(Shown(tolvaro::kM), QStringLiteral("110"));
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("215"));
    QCOMPARE(Shown(tolvaro::kC), QStringLiteral("13"));
    QCOMPARE(Shown(tolvaro::kRE), QStringLiteral("40"));
    QCOMPARE(Cell(0, QStringLiteral("БЭ")), QStringLiteral("215"));
    QCOMPARE(Cell(0, QStringLiteral("Стоим.")), QStringLiteral("13"));
  }

  void spinEditorsStepAndCorrectEntries_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");  // replaces the entry; empty: only keys
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("wheel");      // notches, + up
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("written");  // whether the entry wrote its field
    using K = QList<int>;
    QTest::newRow("skill arrow down stops at bound") << int(tolvaro::kM) << "" << K{Qt::Key_Down} << 0 << "100" << false;
    QTest::newRow("skill page up") << int(tolvaro::kR) << "" << K{Qt::Key_PageUp} << 0 << "200" << true;
    QTest::newRow("skill page up twice, down once")
        << int(tolvaro::kB) << "" << K{Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Down} << 0 << "290" << true;
    QTest::newRow("skill wheel") << int(tolvaro::kM) << "" << K{} << 2 << "120" << true;
    QTest::newRow("attribute page up is one") << int(tolvaro::kS) << "" << K{Qt::Key_PageUp} << 0 << "2" << true;
    QTest::newRow("attribute stops at 5")
        << int(tolvaro::kL) << "" << K(6, Qt::Key_Up) << 0 << "5" << true;
    QTest::newRow("attribute wheel") << int(tolvaro::kK) << "" << K{} << 1 << "2" << true;
    QTest::newRow("typed within range") << int(tolvaro::kM) << "345" << K{} << 0 << "345" << true;
    QTest::newRow("typed above range") << int(tolvaro::kM) << "5000" << K{} << 0 << "1000" << true;
    QTest::newRow("typed huge") << int(tolvaro::kR) << "99999999999" << K{} << 0 << "1000" << true;
    QTest::newRow("typed below range") << int(tolvaro::kB) << "50" << K{} << 0 << "100" << true;
    QTest::newRow("typed negative") << int(tolvaro::kS) << "-3" << K{} << 0 << "1" << true;
    QTest::newRow("typed attribute above") << int(tolvaro::kK) << "9" << K{} << 0 << "5" << true;
    QTest::newRow("emptied restores") << int(tolvaro::kM) << "" << K{Qt::Key_Backspace, Qt::Key_Backspace,
                                                                    Qt::Key_Backspace} << 0 << "100" << false;
    QTest::newRow("letters are not taken") << int(tolvaro::kS) << "x" << K{} << 0 << "1" << false;
  }
  void spinEditorsStepAndCorrectEntries() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(int, wheel);
    QFETCH(QString, stored);
    QFETCH(bool, written);
    Click("btNew");
    QWidget* editor = OpenEditor(field);
    QVERIFY(editor != nullptr);
    KeyIntoFocus(Qt::Key_End);
    if (!typed.isEmpty()) {
      KeyIntoFocus(Qt::Key_A, Qt::ControlModifier);
      TypeIntoFocus(typed);
    }
    for (int key : keys) KeyIntoFocus(key);
    for (int notch = 0; notch < qAbs(wheel); ++notch) {
      const QPoint centre = editor->rect().center();
      QWheelEvent turn(centre, editor->mapToGlobal(centre), {}, QPoint(0, wheel > 0 ? 120 : -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(editor, &turn);
    }
    FinishWithEnter();
    QCOMPARE(Pers().Modified(), written);
    QCOMPARE(QString::fromStdString(Pers().Field(field).AsString()), stored);
    QCOMPARE(Shown(field), stored);
  }

  // The arrow keys walk the rows, category rows included, and change no
  // value on the way; only an open spin editor takes them as steps.
  void arrowKeysMoveBetweenRowsAndLeaveValuesAlone() {
    Click("btNew");
    QVERIFY(OpenEditor(tolvaro::kK) != nullptr);
    FinishWithEnter();
    QVERIFY(vgGen->hasFocus());
    PersRecordModel* rows = vgGen->RecordModel();
    const QModelIndex attributes = rows->IndexOfField(tolvaro::kS).parent();
    const QList<QModelIndex> upwards = {rows->IndexOfField(tolvaro::kL), rows->IndexOfField(tolvaro::kS), attributes,
                                        rows->IndexOfField(tolvaro::kName)};
    for (const QModelIndex& row : upwards) {
      KeyIntoFocus(Qt::Key_Up);
      QCOMPARE(vgGen->currentIndex().siblingAtColumn(0), row.siblingAtColumn(0));
      QCOMPARE(vgGen->OpenEditor(), nullptr);
    }
    for (int i = 0; i < 6; ++i) KeyIntoFocus(Qt::Key_Down);
    QCOMPARE(vgGen->currentIndex(), rows->IndexOfField(tolvaro::kM));
    QCOMPARE(vgGen->OpenEditor(), nullptr);
    for (int field : {int(tolvaro::kS), int(tolvaro::kL), int(tolvaro::kK), int(tolvaro::kM)}) {
      QCOMPARE(Shown(field), field == tolvaro::kM ? QStringLiteral("100") : QStringLiteral("1"));
    }
    QCOMPARE(Pers().State(), tolvaro::TableState::Browse);
  }

  // The row the keys stand on is framed in the highlight colour while the
  // grid has the keyboard, a category row as well as a field row.
  void keyboardRowIsFramed_data() {
    QTest::addColumn<int>("upwards");  // from "Сила"
    QTest::newRow("field row") << 0;
    QTest::newRow("category row") << 1;
  }
  void keyboardRowIsFramed() {
    QFETCH(int, upwards);
    Click("btNew");
    QVERIFY(OpenEditor(tolvaro::kS) != nullptr);
    FinishWithEnter();
    for (int i = 0; i < upwards; ++i) KeyIntoFocus(Qt::Key_Up);
    const QModelIndex current = vgGen->currentIndex();
    QCOMPARE(current.parent().isValid(), upwards == 0);
    // The caption cell's top and bottom edges, where nothing else is drawn
    // in that colour.
    const QRect row = vgGen->visualRect(current.siblingAtColumn(0));
    const QColor highlight = vgGen->palette().color(QPalette::Active, QPalette::Highlight);
    const auto framed = [&] {
      const QImage shot = vgGen->viewport()->grab().toImage();
      for (int x = row.left() + 2; x < row.right() - 2; ++x) {
        for (int y : {row.top(), row.bottom()}) {
          if (shot.pixelColor(x, y) != highlight) return false;
        }
      }
      return true;
    };
    QVERIFY(vgGen->hasFocus());
    QVERIFY(framed());
    mmDescr->setFocus(Qt::TabFocusReason);
    QVERIFY(!framed());
  }

  // The ways to open the editor of the row the keys went to; inside it the
  // arrow keys step the value.
  void editorOpensOnTypingF2EnterOrAClick_data() {
    QTest::addColumn<int>("key");     // 0: a click on the row
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // after one step up and Enter
    QTest::newRow("F2") << int(Qt::Key_F2) << QString() << "2";
    QTest::newRow("Enter") << int(Qt::Key_Return) << QString() << "2";
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << QString() << "2";
    QTest::newRow("typing") << 0 << "3" << "4";
    QTest::newRow("click") << 0 << QString() << "2";
  }
  void editorOpensOnTypingF2EnterOrAClick() {
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Click("btNew");
    QVERIFY(OpenEditor(tolvaro::kS) != nullptr);
    FinishWithEnter();
    KeyIntoFocus(Qt::Key_Down);  // to Ловкость, no editor yet
    QCOMPARE(vgGen->OpenEditor(), nullptr);
    if (key != 0) {
      KeyIntoFocus(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    } else if (!typed.isEmpty()) {
      TypeIntoFocus(typed);
    } else {
      OpenEditor(tolvaro::kL);
    }
    auto* spin = qobject_cast<RangeSpinBox*>(vgGen->OpenEditor());
    QVERIFY(spin != nullptr);
    QCOMPARE(vgGen->currentIndex(), vgGen->RecordModel()->IndexOfField(tolvaro::kL));
    KeyIntoFocus(Qt::Key_Up);
    FinishWithEnter();
    QCOMPARE(Shown(tolvaro::kL), stored);
    QCOMPARE(QString::fromStdString(Pers().Field(tolvaro::kL).AsString()), stored);
    QCOMPARE(vgGen->currentIndex(), vgGen->RecordModel()->IndexOfField(tolvaro::kL));
  }

  void storedValueOutsideTheRangeIsShownAsItIs() {
    WriteFile(FilePath("wide.sav"), RosterFile({Record(1, "a", 9, 5000, 1, 1, 1)}));
    Load(FilePath("wide.sav"));
    QCOMPARE(Shown(tolvaro::kS), QStringLiteral("9"));
    auto* spin = qobject_cast<RangeSpinBox*>(OpenEditor(tolvaro::kM));
    QVERIFY(spin != nullptr);
    QCOMPARE(spin->text(), QStringLiteral("5000"));
    OpenEditor(tolvaro::kS);  // untouched: nothing is written
    QCOMPARE(Pers().Field(tolvaro::kM).AsString(), std::string("5000"));
    QCOMPARE(Pers().Modified(), false);
    KeyIntoFocus(Qt::Key_Down);  // into the range first
    FinishWithEnter();
    QCOMPARE(Pers().Field(tolvaro::kS).AsString(), std::string("5"));
  }

  void spinButtonsAreWholeAndStepWithTheMouse_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::newRow("attribute") << int(tolvaro::kS) << 1 << 1;
    QTest::newRow("skill") << int(tolvaro::kM) << 100 << 10;
  }
  void spinButtonsAreWholeAndStepWithTheMouse() {
    QFETCH(int, field);
    QFETCH(int, start);
    QFETCH(int, step);
    Click("btNew");
    auto* spin = qobject_cast<RangeSpinBox*>(OpenEditor(field));
    QVERIFY(spin != nullptr);
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = spin->hasFrame();
    option.buttonSymbols = spin->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp |
                         QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const auto part = [&](QStyle::SubControl control) {
      return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, control, spin);
    };
    const QRect up = part(QStyle::SC_SpinBoxUp);
    const QRect down = part(QStyle::SC_SpinBoxDown);
    const QRect entry = part(QStyle::SC_SpinBoxEditField);
    const QByteArray parts = QStringLiteral("editor %1x%2, up %3,%4 %5x%6, down %7,%8 %9x%10")
                                 .arg(spin->width()).arg(spin->height())
                                 .arg(up.x()).arg(up.y()).arg(up.width()).arg(up.height())
                                 .arg(down.x()).arg(down.y()).arg(down.width()).arg(down.height())
                                 .toLatin1();
    QVERIFY2(!up.isEmpty() && !down.isEmpty(), parts);
    QVERIFY2(spin->rect().contains(up) && spin->rect().contains(down), parts);
    QVERIFY2(!up.intersects(down) && !entry.intersects(up) && !entry.intersects(down), parts);
    // Clicked as the user does: on whatever stands at the arrow's centre.
    const auto click = [spin](QPoint at) {
      QWidget* target = spin->childAt(at) != nullptr ? spin->childAt(at) : spin;
      QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(spin, at));
    };
    click(up.center());
    QCOMPARE(spin->text(), QString::number(start + step));
    click(up.center());
    QCOMPARE(spin->text(), QString::number(start + 2 * step));
    click(down.center());
    QCOMPARE(spin->text(), QString::number(start + step));
    FinishWithEnter();
    QCOMPARE(QString::fromStdString(Pers().Field(field).AsString()), QString::number(start + step));
  }

  // The hover rule: an entry still in progress is written before the button
  // can be pressed, whichever control holds it.
  void typedThenPointerOnSaveIsInTheFile_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("tag");
    QTest::newRow("login in the property grid") << int(tolvaro::kLogin) << QByteArray("Login");
    QTest::newRow("description memo") << int(tolvaro::kD) << QByteArray("D");
  }
  void typedThenPointerOnSaveIsInTheFile() {
    QFETCH(int, field);
    QFETCH(QByteArray, tag);
    Click("btNew");
    if (field == tolvaro::kD) {
      QTest::mouseClick(mmDescr->viewport(), Qt::LeftButton);
      QVERIFY(mmDescr->hasFocus());
    } else {
      QVERIFY(qobject_cast<QLineEdit*>(OpenEditor(field)));
    }
    TypeIntoFocus(QStringLiteral("Вася"));
    QCOMPARE(Pers().Field(field).AsString(), std::string());

    QTest::mouseMove(window, QPoint(1, 1));
    QTest::mouseMove(Button("btSave"));
    QTRY_VERIFY(Button("btSave")->hasFocus());
    QCOMPARE(Pers().Field(field).AsString(), Cp1251("Вася"));

    Save(FilePath("roster"));  // completed with the default extension
    const QByteArray saved = ReadFile(FilePath("roster.sav"));
    QVERIFY(saved.contains("<F>" + tag + "</F><V>" + QByteArray::fromStdString(Cp1251("Вася")) + "</V>"));
    QVERIFY(saved.endsWith("</R>\r\n"));
    if (field == tolvaro::kLogin) QCOMPARE(Cell(0, QStringLiteral("Игрок")), QStringLiteral("Вася"));
  }

  // Nothing is written and an existing file keeps its content, but the user
  // is told, since he may believe his characters are on the disk. A pending
  // record, typed into or not, is no character yet and stays as it was.
  void saveWithoutCharactersWritesNothingAndSaysSo_data() {
    QTest::addColumn<int>("records");  // made by "Новый"
    QTest::addColumn<bool>("emptyFile");  // then an empty file loaded
    QTest::addColumn<QString>("typed");  // then typed as the login
    QTest::newRow("closed roster") << 0 << false << QString();
    QTest::newRow("every character deleted") << 1 << false << QString();
    QTest::newRow("blank record of an empty file") << 0 << true << QString();
    QTest::newRow("typed into the record of an empty file") << 1 << true << QStringLiteral("Вася");
  }
  void saveWithoutCharactersWritesNothingAndSaysSo() {
    QFETCH(int, records);
    QFETCH(bool, emptyFile);
    QFETCH(QString, typed);
    for (int i = 0; i < records; ++i) Click("btNew");
    if (!emptyFile) {
      for (int i = 0; i < records; ++i) Click("btDel");
    } else {
      WriteFile(FilePath("empty.sav"), "");
      Load(FilePath("empty.sav"));
    }
    if (!typed.isEmpty()) {
      QVERIFY(qobject_cast<QLineEdit*>(OpenEditor(tolvaro::kLogin)));
      TypeIntoFocus(typed);
      FinishWithEnter();
      QVERIFY(Pers().Modified());
    }
    const tolvaro::TableState state = Pers().State();
    WriteFile(FilePath("old.sav"), "old content");
    const QStringList files = QDir(folder->path()).entryList(QDir::Files);

    ShownBox box;
    tolvaro::testing::CloseNextMessageBox(&box);
    Save(FilePath("old.sav"));
    QVERIFY(box.shown);
    QCOMPARE(box.text, QStringLiteral("Нет персонажей для сохранения. Файл не записан."));
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QCOMPARE(ReadFile(FilePath("old.sav")), QByteArray("old content"));
    ShownBox again;
    tolvaro::testing::CloseNextMessageBox(&again);
    Save(FilePath("new.sav"));
    QVERIFY(again.shown);
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), files);
    QCOMPARE(Pers().State(), state);
    QCOMPARE(Shown(tolvaro::kLogin), typed);
  }

  void saveReplacesAnExistingFileWithoutAsking() {
    WriteFile(FilePath("old.sav"), "old content");
    Click("btNew");
    Save(FilePath("old.sav"));
    QVERIFY(ReadFile(FilePath("old.sav")).startsWith("<R><F>RecId</F><V>1</V>"));
  }

  // Typed text that the code page lacks or that goes beyond the field's limit
  // is not taken: the editor shows what the field keeps.
  void typingBeyondTheCodePageAndTheLimitIsRefused() {
    Click("btNew");
    OpenEditor(tolvaro::kName);
    TypeIntoFocus(QStringLiteral("Ä€") + QString(60, u'я'));
    QCOMPARE(EntryHintText(), QStringLiteral("Поле вмещает не больше 50 символов: остальное не вставлено"));
    FinishWithEnter();
    QCOMPARE(Pers().Field(tolvaro::kName).AsString(), Cp1251("€") + std::string(49, Cp1251("я").front()));
    QCOMPARE(Shown(tolvaro::kName), QStringLiteral("€") + QString(49, u'я'));
  }

  // What is pasted into a single-line field takes one line, a line break
  // becoming a blank; what the code page lacks or what goes beyond the limit
  // is left out, and a hint at the editor says so.
  void pasteIntoASingleLineField_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("hint");  // none when empty
    QTest::newRow("login, CR LF") << int(tolvaro::kLogin) << "Иван\r\nПетров" << "Иван Петров" << "";
    QTest::newRow("name, lone LF and CR") << int(tolvaro::kName) << "Иван\nПетров\r" << "Иван Петров " << "";
    QTest::newRow("name, beyond the code page")
        << int(tolvaro::kName) << "Ε😀 Ёлка" << " Ёлка" << "Символы «Ε», «😀» нельзя сохранить в файле персонажей";
    QTest::newRow("login, one character beyond the code page")
        << int(tolvaro::kLogin) << "Ελ" << "" << "Символы «Ε», «λ» нельзя сохранить в файле персонажей";
    QTest::newRow("name, one lacking character twice")
        << int(tolvaro::kName) << "aΩbΩ" << "ab" << "Символ «Ω» нельзя сохранить в файле персонажей";
    QTest::newRow("login, beyond the limit") << int(tolvaro::kLogin) << QString(60, u'ж') << QString(50, u'ж')
                                             << "Поле вмещает не больше 50 символов: остальное не вставлено";
  }
  void pasteIntoASingleLineField() {
    QFETCH(int, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, hint);
    Click("btNew");
    auto* editor = qobject_cast<QLineEdit*>(OpenEditor(field));
    QVERIFY(editor != nullptr);
    QApplication::clipboard()->setText(pasted);
    KeyIntoFocus(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), kept);
    QCOMPARE(EntryHintText(), hint);
    FinishWithEnter();
    QCOMPARE(QByteArray::fromStdString(Pers().Field(field).AsString()),
             QByteArray::fromStdString(Cp1251(kept.toStdString())));
    QCOMPARE(Shown(field), kept);
    QVERIFY(EntryHintText().isEmpty());  // gone with the editor
  }

  // A character the editor refuses leaves the caret where the user typed
  // it, and what comes next lands there.
  void refusedCharacterLeavesTheCaretInPlace() {
    Click("btNew");
    auto* editor = qobject_cast<QLineEdit*>(OpenEditor(tolvaro::kName));
    QVERIFY(editor != nullptr);
    TypeIntoFocus(QStringLiteral("abcd"));
    KeyIntoFocus(Qt::Key_Home);
    KeyIntoFocus(Qt::Key_Right);
    KeyIntoFocus(Qt::Key_Right);
    TypeIntoFocus(QStringLiteral("Ω"));
    QCOMPARE(editor->text(), QStringLiteral("abcd"));
    QVERIFY(!EntryHintText().isEmpty());
    TypeIntoFocus(QStringLiteral("z"));
    QCOMPARE(editor->text(), QStringLiteral("abzcd"));
    QCOMPARE(editor->cursorPosition(), 3);
  }

  // A value typed beyond a row's range becomes its bound, and the hint at
  // the editor says so as soon as it is typed and, at the row, once it is
  // written; an entry given up with Escape says nothing.
  void valueBeyondTheRangeBecomesTheBoundAndSaysSo() {
    Click("btNew");
    QVERIFY(OpenEditor(tolvaro::kK) != nullptr);
    KeyIntoFocus(Qt::Key_A, Qt::ControlModifier);
    TypeIntoFocus(QStringLiteral("9"));
    const QString said = QStringLiteral("Допустимо от 1 до 5, поэтому вместо 9 — 5");
    QCOMPARE(EntryHintText(), said);
    FinishWithEnter();
    QCOMPARE(Shown(tolvaro::kK), QStringLiteral("5"));
    QCOMPARE(Pers().Field(tolvaro::kK).AsString(), std::string("5"));
    QCOMPARE(EntryHintText(), said);
    const auto* hint = window->findChild<QLabel*>(QStringLiteral("entryHint"));
    const QRect row = vgGen->visualRect(vgGen->RecordModel()->IndexOfField(tolvaro::kK));
    QCOMPARE(hint->pos().y(), vgGen->viewport()->mapTo(window, row.bottomLeft()).y());
    QTest::qWait(20);
    KeyIntoFocus(Qt::Key_Down);
    QCOMPARE(EntryHintText(), QString());

    QVERIFY(OpenEditor(tolvaro::kS) != nullptr);
    KeyIntoFocus(Qt::Key_A, Qt::ControlModifier);
    TypeIntoFocus(QStringLiteral("7"));
    QVERIFY(!EntryHintText().isEmpty());
    KeyIntoFocus(Qt::Key_Escape);
    QTRY_VERIFY(vgGen->OpenEditor() == nullptr);
    QTest::qWait(20);
    QCOMPARE(EntryHintText(), QString());
    QCOMPARE(Shown(tolvaro::kS), QStringLiteral("1"));
  }

  void deleteRemovesTheCurrentCharacterEachTime() {
    for (int i = 0; i < 3; ++i) Click("btNew");  // 3, 2, 1 with 3 current
    QTest::mouseClick(grGen->viewport(), Qt::LeftButton, {},
                      grGen->visualRect(grGen->model()->index(1, 0)).center());
    QCOMPARE(Pers().Field(tolvaro::kRecId).AsString(), std::string("2"));
    Click("btDel");
    QCOMPARE(ShownRecIds(), (QList<int>{3, 1}));
    QCOMPARE(Pers().Field(tolvaro::kRecId).AsString(), std::string("1"));
    QCOMPARE(grGen->currentIndex().row(), 1);
    Click("btDel");
    Click("btDel");
    QCOMPARE(ShownRecIds(), QList<int>{});
    QCOMPARE(Shown(tolvaro::kE), QString());
    Click("btDel");  // nothing left: nothing happens
    QVERIFY(Pers().IsOpen());
  }

  void loadThroughTheDialogTakesTheFileAsItStands() {
    // Derived values that do not match: a load keeps them as read.
    WriteFile(FilePath("two.sav"),
              RosterFile({Record(1, "first", 1, 100, 7, 8, 9), Record(2, "second", 2, 300, 199, 40, 0)}));
    Click("btNew");
    QSignalSpy resets(grGen->RowsModel(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(grGen->RowsModel(), &QAbstractItemModel::rowsInserted);
    DialogSeen seen;
    AnswerFileDialog("odMain", FilePath("two.sav"), &seen);
    Click("btLoad");
    QVERIFY(seen.shown);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(grGen->model()->rowCount(), 2);
    QCOMPARE(Cell(0, QStringLiteral("Игрок")), QStringLiteral("second"));
    QCOMPARE(Cell(1, QStringLiteral("БЭ")), QStringLiteral("7"));
    QCOMPARE(grGen->currentIndex().row(), 0);
    QCOMPARE(Shown(tolvaro::kLogin), QStringLiteral("second"));
    QCOMPARE(Shown(tolvaro::kC), QStringLiteral("0"));
  }

  void closedDialogLeavesNoPopupAndTheNextClickReachesTheWindow_data() {
    QTest::addColumn<QByteArray>("dialog");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("closing");
    const std::pair<const char*, Closing> ways[] = {
        {"Enter", Closing::Enter},
        {"the open or save button", Closing::AcceptButton},
        {"double click", Closing::DoubleClick},
        {"Escape", Closing::Escape},
        {"the cancel button", Closing::CancelButton},
        {"the window's close", Closing::WindowClose},
    };
    for (const auto& [way, closing] : ways) {
      QTest::addRow("open, %s", way) << QByteArray("odMain") << QByteArray("btLoad") << int(closing);
      QTest::addRow("save, %s", way) << QByteArray("sdMain") << QByteArray("btSave") << int(closing);
    }
  }
  void closedDialogLeavesNoPopupAndTheNextClickReachesTheWindow() {
    QFETCH(QByteArray, dialog);
    QFETCH(QByteArray, button);
    QFETCH(int, closing);
    const QByteArray file =
        RosterFile({Record(1, "first", 1, 100, 199, 40, 0), Record(2, "second", 1, 100, 199, 40, 0)});
    WriteFile(FilePath("two.sav"), file);
    WriteFile(FilePath("twin.sav"), file);
    Click("btNew");
    Click("btNew");  // two rows for a cancelled dialog too
    bool listOpened = false;
    tolvaro::testing::WhenShown<QFileDialog>(QString::fromLatin1(dialog), [&](QFileDialog* shown) {
      const auto closeAnyway = qScopeGuard([shown] {
        if (shown->isVisible()) shown->reject();
      });
      shown->setDirectory(folder->path());  // where the double click finds the file
      // The full path, which opens the file name's completion list.
      TypeIntoWindow(shown->windowHandle(), folder->path() + QStringLiteral("/tw"));
      QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
      listOpened = true;
      TypeIntoWindow(shown->windowHandle(), QStringLiteral("o.sav"));
      CloseFileDialog(shown, Closing(closing), QStringLiteral("two.sav"));
    });
    Click(button.constData());
    QVERIFY(listOpened);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      QVERIFY2(!top->isVisible() || !top->windowFlags().testFlag(Qt::Popup), qPrintable(top->objectName()));
    }
    // A save leaves the last row current, a load or a cancel the first.
    QCOMPARE(grGen->model()->rowCount(), 2);
    const int other = grGen->currentIndex().row() == 0 ? 1 : 0;
    const QRect row = grGen->visualRect(grGen->model()->index(other, 0));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      grGen->viewport()->mapTo(window, row.center()));
    QCOMPARE(grGen->currentIndex().row(), other);
    QCOMPARE(Pers().Field(tolvaro::kRecId).AsString(), std::to_string(ShownRecIds().at(other)));
  }

  void cancelledDialogsChangeNothing() {
    Click("btNew");
    DialogSeen seen;
    AnswerFileDialog("odMain", std::nullopt, &seen);
    Click("btLoad");
    QVERIFY(seen.shown);
    QCOMPARE(Pers().RecordCount(), std::size_t{1});

    DialogSeen saveSeen;
    AnswerFileDialog("sdMain", std::nullopt, &saveSeen);
    Click("btSave");
    QVERIFY(saveSeen.shown);
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(Pers().RecordCount(), std::size_t{1});
  }

  void openDialogRefusesAMissingFile() {
    ShownBox warning;
    bool stayedOpen = false;
    tolvaro::testing::WhenShown<QFileDialog>(QStringLiteral("odMain"), [&](QFileDialog* dialog) {
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(FilePath("missing.sav"));
      tolvaro::testing::CloseNextMessageBox(&warning);
      static_cast<QDialog*>(dialog)->accept();  // protected in QFileDialog
      stayedOpen = dialog->isVisible();
      dialog->reject();
    });
    Click("btLoad");
    QVERIFY(warning.shown);
    QVERIFY(stayedOpen);
    QVERIFY(!Pers().IsOpen());
  }

  void dialogsStartInTheProgramFolderThenOfferTheLastChoice_data() {
    QTest::addColumn<QByteArray>("dialog");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("title");
    QTest::newRow("open") << QByteArray("odMain") << QByteArray("btLoad") << "Открыть";
    QTest::newRow("save") << QByteArray("sdMain") << QByteArray("btSave") << "Сохранить как";
  }
  void dialogsStartInTheProgramFolderThenOfferTheLastChoice() {
    QFETCH(QByteArray, dialog);
    QFETCH(QByteArray, button);
    QFETCH(QString, title);
    Click("btNew");
    WriteFile(FilePath("chosen.sav"), RosterFile({Record(1, "a", 1, 100, 199, 40, 0)}));
    DialogSeen first;
    AnswerFileDialog(dialog.constData(), FilePath("chosen.sav"), &first);
    Click(button.constData());
    QCOMPARE(first.directory, DialogStartFolder());
    if (QFileInfo(QCoreApplication::applicationDirPath()).isWritable()) {
      QCOMPARE(first.directory, QCoreApplication::applicationDirPath());
    }
    QCOMPARE(first.filters, QStringList{"*.sav"});
    QCOMPARE(first.suffix, QStringLiteral("sav"));
    QCOMPARE(first.offered, QString());
    QCOMPARE(first.title, title);

    DialogSeen second;
    AnswerFileDialog(dialog.constData(), std::nullopt, &second);
    Click(button.constData());
    QCOMPARE(second.offered, QStringLiteral("chosen.sav"));
    QCOMPARE(second.directory, folder->path());
    QCOMPARE(second.title, title);
  }

  // The dialogs start where the user can save: the program's folder when it
  // is a copy of its own there that he may write to, else his documents
  // folder, else his home. An installed program's folder is no place for
  // rosters, even where the user may write to it.
  void dialogStartFolderIsOneTheUserCanWriteTo_data() {
    QTest::addColumn<bool>("programWritable");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("documents");  // made when it ends with "made"
    QTest::addColumn<QString>("expected");
    QTest::newRow("a copy in its own folder") << true << false << "Documents made" << "program";
    QTest::newRow("a copy where the user may not write") << false << false << "Documents made" << "Documents made";
    QTest::newRow("installed where the user may write") << true << true << "Documents made" << "Documents made";
    QTest::newRow("installed") << false << true << "Documents made" << "Documents made";
    QTest::newRow("installed, no documents folder") << true << true << "Documents" << "home";
    QTest::newRow("installed, no documents location") << false << true << "" << "home";
  }
  void dialogStartFolderIsOneTheUserCanWriteTo() {
    QFETCH(bool, programWritable);
    QFETCH(bool, installed);
    QFETCH(QString, documents);
    QFETCH(QString, expected);
    QDir root(folder->path());
    for (const QString& made : {QStringLiteral("program"), QStringLiteral("home"), QStringLiteral("Documents made")}) {
      QVERIFY(root.mkdir(made));
    }
    const QString program = root.filePath(QStringLiteral("program"));
    const auto writable = [&](const QString& asked) { return asked == program && programWritable; };
    QCOMPARE(DialogStartFolder(program, installed, documents.isEmpty() ? QString() : root.filePath(documents),
                               root.filePath(QStringLiteral("home")), writable),
             root.filePath(expected));
  }

  // A program counts as installed when its installer marked its folder, or
  // when it lives under one of the system's folders for programs.
  void installedProgram_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("installed");
    QTest::newRow("the user's programs") << "C:/Users/u/AppData/Local/Programs/Tolvaro" << false << true;
    QTest::newRow("the system's programs, letters in other case") << "c:/program files/Tolvaro" << false << true;
    QTest::newRow("a folder whose name only begins alike") << "C:/Program Files (x86) copy/Tolvaro" << false << false;
    QTest::newRow("a portable copy") << "D:/Игры/Tolvaro" << false << false;
    QTest::newRow("marked by the installer elsewhere") << "D:/Игры/Tolvaro" << true << true;
  }
  void installedProgram() {
    QFETCH(QString, programFolder);
    QFETCH(bool, marked);
    QFETCH(bool, installed);
    const QStringList programFolders = {QStringLiteral("C:/Program Files"), QStringLiteral("C:/Program Files (x86)"),
                                        QStringLiteral("C:/Users/u/AppData/Local/Programs")};
    QCOMPARE(InstalledProgram(programFolder, programFolders, marked), installed);
  }

  void failuresAreShownInTheBox_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("bad integer in a file")
        << RosterFile({Record(1, "a", 1, 100, 1, 1, 1), "<F>Login</F><V>b</V><F>S</F><V>abc</V>"})
        << "'abc' is not a valid integer value for field 'S'";
    // A damaged file: the box quotes the start of the value.
    QTest::newRow("huge bad integer in a file")
        << RosterFile({Record(1, "a", 1, 100, 1, 1, 1), "<F>S</F><V>" + QByteArray(5'000'000, '9') + "x</V>"})
        << u'\'' + QString(200, u'9') + QStringLiteral("…' is not a valid integer value for field 'S'");
  }
  void failuresAreShownInTheBox() {
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    WriteFile(FilePath("bad.sav"), file);
    Click("btNew");
    ShownBox box;
    tolvaro::testing::CloseNextMessageBox(&box);
    Load(FilePath("bad.sav"));
    QVERIFY(box.shown);
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QCOMPARE(box.parent, window);
    QCOMPARE(box.modality, Qt::WindowModal);
    // A failed load loses nothing: the roster is exactly as it was.
    QCOMPARE(Pers().RecordCount(), std::size_t{1});
    QCOMPARE(grGen->model()->rowCount(), 1);
    QCOMPARE(Shown(tolvaro::kLogin), QString());
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("199"));
    // The window goes on.
    Click("btNew");
    QCOMPARE(Pers().RecordCount(), std::size_t{2});
  }

  void editOfAnAttributeWithoutASkillFails() {
    WriteFile(FilePath("nom.sav"), RosterFile({"<F>Login</F><V>x</V><F>S</F><V>1</V><F>E</F><V>5</V>"}));
    Load(FilePath("nom.sav"));
    QCOMPARE(Shown(tolvaro::kM), QString());
    OpenEditor(tolvaro::kS);
    KeyIntoFocus(Qt::Key_Up);
    ShownBox box;
    tolvaro::testing::CloseNextMessageBox(&box);
    KeyIntoFocus(Qt::Key_Return);
    QTRY_VERIFY(box.shown);
    QCOMPARE(box.text, QStringLiteral("Invalid floating point operation."));
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    // S and the efficiencies hold their new values, the cost its old one.
    QCOMPARE(Shown(tolvaro::kS), QStringLiteral("2"));
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("0"));
    QCOMPARE(Shown(tolvaro::kRE), QStringLiteral("0"));
    QCOMPARE(Shown(tolvaro::kC), QString());
    QCOMPARE(Pers().State(), tolvaro::TableState::Edit);
  }

  void failedWriteOnLeavingForTheGridIsShownAndTheGridGoesOn() {
    WriteFile(FilePath("nom.sav"), RosterFile({"<F>Login</F><V>x</V><F>M</F><V>100</V>",
                                               "<F>Login</F><V>y</V><F>S</F><V>1</V>"}));
    Load(FilePath("nom.sav"));  // y (without M) first and current
    OpenEditor(tolvaro::kS);
    KeyIntoFocus(Qt::Key_Up);
    ShownBox box;
    tolvaro::testing::CloseNextMessageBox(&box);
    QTest::mouseClick(grGen->viewport(), Qt::LeftButton, {},
                      grGen->visualRect(grGen->model()->index(1, 0)).center());
    QTRY_VERIFY(box.shown);
    QCOMPARE(box.text, QStringLiteral("Invalid floating point operation."));
    Reactivate();
    // The failed entry stayed in the record, which the cursor rule committed
    // when the other row was chosen.
    QTest::mouseClick(grGen->viewport(), Qt::LeftButton, {},
                      grGen->visualRect(grGen->model()->index(1, 0)).center());
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("x"));
    QCOMPARE(Shown(tolvaro::kLogin), QStringLiteral("x"));
    QCOMPARE(Cell(0, QStringLiteral("Сила")), QStringLiteral("2"));
  }

  void descriptionMemoWritesWhenLeft() {
    Click("btNew");
    mmDescr->setFocus();
    TypeIntoFocus(QStringLiteral("Первая"));
    QTest::keyClick(mmDescr, Qt::Key_Return);  // a new line, not the end
    TypeIntoFocus(QStringLiteral("вторая"));
    QCOMPARE(Pers().Field(tolvaro::kD).AsString(), std::string());
    QTest::keyClick(mmDescr, Qt::Key_Tab);  // leaves the memo
    QVERIFY(!mmDescr->hasFocus());
    QCOMPARE(Pers().Field(tolvaro::kD).AsString(), Cp1251("Первая\r\nвторая"));
    QCOMPARE(Pers().Field(tolvaro::kE).AsString(), std::string("199"));
    QCOMPARE(mmDescr->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(mmDescr->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(mmDescr->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  }

  void descriptionKeepsAThousandCharacters() {
    Click("btNew");
    mmDescr->setFocus();
    const QString line = QString(600, u'ж');
    TypeIntoFocus(line);
    QTest::keyClick(mmDescr, Qt::Key_Return);
    TypeIntoFocus(line);
    Click("btNew");  // the hover rule aside, a click moves the focus too
    QCOMPARE(Pers().RecordCount(), std::size_t{2});
    tool->session.ChooseCharacter(Pers().Record(1)[tolvaro::kRecId].number);  // the described one is second now
    const std::string stored = Pers().Field(tolvaro::kD).AsString();
    QCOMPARE(stored.size(), std::size_t{1000});
    QCOMPARE(stored.substr(598, 4), Cp1251("жж\r\nж").substr(0, 4));
    QCOMPARE(mmDescr->toPlainText().size(), 999);  // CR LF shows as one break
  }

  // A text comes back from its editor byte for byte, apart from what the
  // user changed: here a character typed at each end.
  void textEditorsKeepWhatTheUserLeavesAlone_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("text");
    const auto bytes = [](const char* utf8) { return QByteArray::fromStdString(Cp1251(utf8)); };
    QByteArray everyByte;
    for (int byte = 1; byte <= 0xFF; ++byte) everyByte += char(byte);
    QTest::newRow("login, no-break space") << int(tolvaro::kLogin) << bytes("Ночной\u00a0Страж");
    QTest::newRow("name, no-break space") << int(tolvaro::kName) << bytes("Ночной\u00a0Страж");
    QTest::newRow("description, no-break space") << int(tolvaro::kD) << bytes("Ночной\u00a0Страж,\u00a0с\u00a0юга");
    QTest::newRow("description, line ends of every kind")
        << int(tolvaro::kD) << bytes("один\r\nдва\nтри\rчетыре\n\rпять\r\n");
    QTest::newRow("description, line ends at both ends") << int(tolvaro::kD) << QByteArray("\n\r\n\tx\t\r");
    QTest::newRow("description, every byte") << int(tolvaro::kD) << everyByte;
    // A single-line field keeps 50 bytes: the code page in slices.
    for (int first = 0; first < everyByte.size(); first += 48) {
      const QByteArray slice = everyByte.mid(first, 48);
      QTest::addRow("login, bytes %02x to %02x", uchar(slice.front()), uchar(slice.back()))
          << int(tolvaro::kLogin) << slice;
    }
    QTest::newRow("name, letters") << int(tolvaro::kName) << everyByte.mid(0xC0 - 1, 48);
  }
  void textEditorsKeepWhatTheUserLeavesAlone() {
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    Click("btNew");
    tool->session.SetField(field, text.toStdString());
    if (field == tolvaro::kD) {
      QTest::mouseClick(mmDescr->viewport(), Qt::LeftButton);
      KeyIntoFocus(Qt::Key_Home, Qt::ControlModifier);
      TypeIntoFocus(QStringLiteral("<"));
      KeyIntoFocus(Qt::Key_End, Qt::ControlModifier);
      TypeIntoFocus(QStringLiteral(">"));
      KeyIntoFocus(Qt::Key_Tab);  // leaves the memo
      QVERIFY(!mmDescr->hasFocus());
    } else {
      QVERIFY(OpenEditor(field) != nullptr);
      KeyIntoFocus(Qt::Key_Home);
      TypeIntoFocus(QStringLiteral("<"));
      KeyIntoFocus(Qt::Key_End);
      TypeIntoFocus(QStringLiteral(">"));
      FinishWithEnter();
    }
    QCOMPARE(QByteArray::fromStdString(Pers().Field(field).AsString()), "<" + text + ">");
  }

  // The description's own line ends stay where the user works between them;
  // a line end the user makes is CR LF.
  void descriptionLineEndsFollowTheEdits_data() {
    QTest::addColumn<int>("at");  // in characters, each line end one
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QByteArray>("stored");
    // The description "a" LF "b" CR "c" CR LF "d".
    QTest::newRow("typed between two line ends") << 2 << 0 << int(Qt::Key_X) << 0 << QByteArray("a\nxb\rc\r\nd");
    QTest::newRow("new line before a lone CR") << 3 << 0 << int(Qt::Key_Return) << 0 << QByteArray("a\nb\r\n\rc\r\nd");
    QTest::newRow("lone CR taken away") << 4 << 0 << int(Qt::Key_Backspace) << 0 << QByteArray("a\nbc\r\nd");
    QTest::newRow("lone LF taken away") << 1 << 0 << int(Qt::Key_Delete) << 0 << QByteArray("ab\rc\r\nd");
    QTest::newRow("lone LF typed over") << 1 << 1 << int(Qt::Key_Return) << 0 << QByteArray("a\r\nb\rc\r\nd");
    QTest::newRow("line break with shift")
        << 6 << 0 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << QByteArray("a\nb\rc\r\n\r\nd");
  }
  void descriptionLineEndsFollowTheEdits() {
    QFETCH(int, at);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QByteArray, stored);
    Click("btNew");
    tool->session.SetField(tolvaro::kD, "a\nb\rc\r\nd");
    QTest::mouseClick(mmDescr->viewport(), Qt::LeftButton);
    KeyIntoFocus(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < at; ++i) KeyIntoFocus(Qt::Key_Right);
    for (int i = 0; i < selected; ++i) KeyIntoFocus(Qt::Key_Right, Qt::ShiftModifier);
    KeyIntoFocus(key, Qt::KeyboardModifiers(modifiers));
    KeyIntoFocus(Qt::Key_Tab);
    QCOMPARE(QByteArray::fromStdString(Pers().Field(tolvaro::kD).AsString()), stored);
  }

  // What the user copies or cuts from the description is its characters as
  // they stand, no-break spaces and line ends included.
  void descriptionCopiesAndCutsItsCharacters_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("from");    // in the memo's characters, a line end one
    QTest::addColumn<int>("length");  // -1: to the end
    QTest::addColumn<int>("key");     // Ctrl with C or X
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QByteArray>("stored");  // once the memo is left
    const auto bytes = [](const char* utf8) { return QByteArray::fromStdString(Cp1251(utf8)); };
    QTest::newRow("copy all, no-break spaces")
        << bytes("Ночной\u00a0Страж,\u00a0с\u00a0юга") << 0 << -1 << int(Qt::Key_C)
        << QStringLiteral("Ночной\u00a0Страж,\u00a0с\u00a0юга") << bytes("Ночной\u00a0Страж,\u00a0с\u00a0юга");
    QTest::newRow("copy all, line ends of every kind")
        << bytes("один\r\nдва\nтри\rчетыре\r\n") << 0 << -1 << int(Qt::Key_C)
        << QStringLiteral("один\r\nдва\nтри\rчетыре\r\n") << bytes("один\r\nдва\nтри\rчетыре\r\n");
    QTest::newRow("copy from the middle") << bytes("а\nб\u00a0в\rг") << 2 << 4 << int(Qt::Key_C)
                                          << QStringLiteral("б\u00a0в\r") << bytes("а\nб\u00a0в\rг");
    QTest::newRow("cut from the middle") << bytes("а\u00a0б\r\nв г") << 1 << 4 << int(Qt::Key_X)
                                         << QStringLiteral("\u00a0б\r\nв") << bytes("а г");
  }
  void descriptionCopiesAndCutsItsCharacters() {
    QFETCH(QByteArray, text);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(int, key);
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, stored);
    Click("btNew");
    tool->session.SetField(tolvaro::kD, text.toStdString());
    QApplication::clipboard()->clear();
    QTest::mouseClick(mmDescr->viewport(), Qt::LeftButton);
    KeyIntoFocus(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < from; ++i) KeyIntoFocus(Qt::Key_Right);
    if (length < 0) {
      KeyIntoFocus(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
      for (int i = 0; i < length; ++i) KeyIntoFocus(Qt::Key_Right, Qt::ShiftModifier);
    }
    KeyIntoFocus(key, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    KeyIntoFocus(Qt::Key_Tab);  // leaves the memo
    QCOMPARE(QByteArray::fromStdString(Pers().Field(tolvaro::kD).AsString()), stored);
  }

  // The description takes what it keeps: at most 1000 characters, a line
  // break counting as the two that a save writes. A paste keeps what fits
  // and what the code page has, its line breaks made CR LF like typed ones,
  // and a hint at the memo tells what was left out.
  void descriptionPasteKeepsWhatFits_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("at");  // where the paste goes, in characters: -1 the end, -2 over the whole text
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("hint");  // none when empty
    const QString full = QStringLiteral("Поле вмещает не больше 1000 символов: остальное не вставлено");
    const auto bytes = [](const char* utf8) { return QByteArray::fromStdString(Cp1251(utf8)); };
    QTest::newRow("1650 characters into an empty description")
        << QByteArray() << -1 << QString(1650, u'ж') << bytes("ж").repeated(1000) << full;
    QTest::newRow("line breaks of every kind become CR LF")
        << QByteArray() << -1 << QStringLiteral("раз\r\nдва\rтри\nчетыре\r\n")
        << bytes("раз\r\nдва\r\nтри\r\nчетыре\r\n") << QString();
    QTest::newRow("a line break that does not fit")
        << QByteArray(998, 'x') << -1 << QStringLiteral("a\nb") << QByteArray(998, 'x') + "a" << full;
    QTest::newRow("exactly what fits") << QByteArray(996, 'x') << -1 << QStringLiteral("a\r\nb")
                                       << QByteArray(996, 'x') + "a\r\nb" << QString();
    QTest::newRow("over the whole text")
        << QByteArray(1000, 'x') << -2 << QString(1200, u'ж') << bytes("ж").repeated(1000) << full;
    QTest::newRow("beyond the code page") << QByteArray("<>") << 1 << QStringLiteral("Ε😀 ёж\n")
                                          << bytes("< ёж\r\n>")
                                          << "Символы «Ε», «😀» нельзя сохранить в файле персонажей";
  }
  void descriptionPasteKeepsWhatFits() {
    QFETCH(QByteArray, before);
    QFETCH(int, at);
    QFETCH(QString, pasted);
    QFETCH(QByteArray, stored);
    QFETCH(QString, hint);
    Click("btNew");
    tool->session.SetField(tolvaro::kD, before.toStdString());
    QApplication::clipboard()->setText(pasted);
    QTest::mouseClick(mmDescr->viewport(), Qt::LeftButton);
    KeyIntoFocus(Qt::Key_Home, Qt::ControlModifier);
    if (at == -2) {
      KeyIntoFocus(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (at == -1) {
      KeyIntoFocus(Qt::Key_End, Qt::ControlModifier);
    } else {
      for (int i = 0; i < at; ++i) KeyIntoFocus(Qt::Key_Right);
    }
    KeyIntoFocus(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(EntryHintText(), hint);
    // What the memo shows is what is kept, each line break one character.
    QCOMPARE(mmDescr->toPlainText(),
             FromCp1251(stored.toStdString()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    KeyIntoFocus(Qt::Key_Tab);  // leaves the memo
    QVERIFY(EntryHintText().isEmpty());
    QCOMPARE(QByteArray::fromStdString(Pers().Field(tolvaro::kD).AsString()), stored);
  }

  // Typing stops at the limit, a line break counting two; a character the
  // code page lacks is not taken.
  void descriptionRefusesTypingBeyondItsLimit() {
    Click("btNew");
    tool->session.SetField(tolvaro::kD, std::string(998, 'x'));
    QTest::mouseClick(mmDescr->viewport(), Qt::LeftButton);
    KeyIntoFocus(Qt::Key_End, Qt::ControlModifier);
    TypeIntoFocus(QStringLiteral("Ω"));
    QCOMPARE(EntryHintText(), QStringLiteral("Символ «Ω» нельзя сохранить в файле персонажей"));
    TypeIntoFocus(QStringLiteral("y"));
    QVERIFY(EntryHintText().isEmpty());  // the next key takes the hint away
    KeyIntoFocus(Qt::Key_Return);  // 999 + 2
    QCOMPARE(EntryHintText(), QStringLiteral("Поле вмещает не больше 1000 символов: остальное не вставлено"));
    TypeIntoFocus(QStringLiteral("zw"));
    KeyIntoFocus(Qt::Key_Tab);
    QCOMPARE(Pers().Field(tolvaro::kD).AsString(), std::string(998, 'x') + "yz");
  }

  void sortingTheGridLeavesTheTableAndChoosesTheRecord() {
    WriteFile(FilePath("three.sav"), RosterFile({Record(1, "a", 1, 200, 1, 1, 1), Record(2, "b", 1, 300, 1, 1, 1),
                                                Record(3, "c", 1, 100, 1, 1, 1)}));
    Load(FilePath("three.sav"));  // table order c, b, a
    QAbstractItemModelTester tester(grGen->model());
    QHeaderView* header = grGen->horizontalHeader();
    const int fencing = 8;
    QCOMPARE(header->model()->headerData(fencing, Qt::Horizontal).toString(), QStringLiteral("Фехт."));
    const QPoint onCaption(header->sectionViewportPosition(fencing) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCaption);
    QCOMPARE(Cell(0, QStringLiteral("Игрок")), QStringLiteral("c"));
    QCOMPARE(Cell(1, QStringLiteral("Игрок")), QStringLiteral("a"));
    QCOMPARE(Cell(2, QStringLiteral("Игрок")), QStringLiteral("b"));
    QCOMPARE(grGen->currentIndex().row(), 0);  // c is still current

    QTest::mouseClick(grGen->viewport(), Qt::LeftButton, {},
                      grGen->visualRect(grGen->model()->index(1, 0)).center());
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("a"));
    QCOMPARE(Shown(tolvaro::kM), QStringLiteral("200"));
    QCOMPARE(Pers().CurrentRow(), std::optional<std::size_t>(2));
    tool->session.ChooseCharacter(Pers().Record(0)[tolvaro::kRecId].number);
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("c"));
  }

  void headerDropDownFiltersTheShownRows() {
    WriteFile(FilePath("three.sav"), RosterFile({Record(1, "a", 2, 200, 1, 1, 1), Record(2, "b", 1, 300, 1, 1, 1),
                                                Record(3, "c", 2, 100, 1, 1, 1)}));
    Load(FilePath("three.sav"));
    const int strength = 5;
    QStringList offered;
    AnswerFilterList(strength, [&offered](FilterValueList* list) {
      offered = Offered(list);
      TypeIntoFocus(QStringLiteral("2"));
      KeyIntoFocus(Qt::Key_Return);
    });
    QCOMPARE(offered, (QStringList{QStringLiteral("(Все)"), "1", "2"}));
    QCOMPARE(grGen->model()->rowCount(), 2);
    QCOMPARE(Cell(0, QStringLiteral("Игрок")), QStringLiteral("c"));
    QCOMPARE(Cell(1, QStringLiteral("Игрок")), QStringLiteral("a"));
    QCOMPARE(Pers().RecordCount(), std::size_t{3});
    // The list ticks the value that filters; "(Все)" shows every row again.
    AnswerFilterList(strength, [](FilterValueList* list) {
      const QModelIndex ticked = list->Values()->model()->index(2, 0);
      QCOMPARE(ticked.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
      QVERIFY(!list->Values()->model()->index(1, 0).data(Qt::CheckStateRole).isValid());
      QTest::mouseClick(list->Values()->viewport(), Qt::LeftButton, {},
                        list->Values()->visualRect(list->Values()->model()->index(0, 0)).center());
    });
    QCOMPARE(grGen->model()->rowCount(), 3);
  }

  // However many characters, the list of a column's values stays within the
  // screen, every value can be reached, and typing finds one.
  void filterListOfManyValuesStaysOnTheScreenAndFindsByTyping() {
    QByteArray roster;
    constexpr int kCharacters = 10'000;
    for (int i = 1; i <= kCharacters; ++i) {
      roster += QStringLiteral("<R><F>RecId</F><V>%1</V><F>Login</F><V>p%1</V><F>Name</F><V>Hero %1</V><F>S</F><V>1</V>"
                               "<F>L</F><V>1</V><F>K</F><V>1</V><F>M</F><V>100</V><F>R</F><V>100</V><F>B</F><V>100</V>"
                               "<F>E</F><V>199</V><F>RE</F><V>40</V><F>C</F><V>0</V><F>D</F><V></V></R>")
                    .arg(i)
                    .toLatin1();
    }
    WriteFile(FilePath("many.sav"), roster + "\r\n");
    Load(FilePath("many.sav"));
    const int name = 1;
    AnswerFilterList(name, [](FilterValueList* list) {
      QVERIFY(list->screen()->availableGeometry().contains(list->frameGeometry()));
      QAbstractItemView* values = list->Values();
      QCOMPARE(values->model()->rowCount(), kCharacters + 1);
      values->scrollToBottom();
      const QModelIndex last = values->model()->index(kCharacters, 0);
      QVERIFY(values->viewport()->rect().contains(values->visualRect(last)));
      TypeIntoFocus(QStringLiteral("hero 9999"));
      QCOMPARE(values->model()->rowCount(), 2);
      QCOMPARE(values->currentIndex().data().toString(), QStringLiteral("Hero 9999"));
      KeyIntoFocus(Qt::Key_Return);
    });
    QCOMPARE(grGen->model()->rowCount(), 1);
    QCOMPARE(Cell(0, QStringLiteral("Персонаж")), QStringLiteral("Hero 9999"));
  }

  void rosterGridColumns() {
    QAbstractItemModel* shown = grGen->model();
    QStringList captions;
    QList<int> widths;
    for (int column = 0; column < shown->columnCount(); ++column) {
      captions << shown->headerData(column, Qt::Horizontal).toString();
      QVERIFY(!grGen->isColumnHidden(column));
      widths << grGen->columnWidth(column);
    }
    QCOMPARE(captions, (QStringList{"Игрок", "Персонаж", "БЭ", "РЭ", "Стоим.", "Сила", "Ловк.", "Красота", "Фехт.",
                                    "РБ", "Бег"}));
    const int standard = grGen->horizontalHeader()->defaultSectionSize();
    QCOMPARE(widths, (QList<int>{100, 100, 50, standard, 50, 50, 50, 50, 50, 50, 50}));
  }

  // A filter never leaves the property grid on a character the grid does not
  // show while it shows others: the first shown row becomes current as a
  // click on it would, settling the pending change first, and "Удалить"
  // deletes what the grid marks. With no row shown the character stays.
  void filterHidingTheCurrentRowChoosesTheFirstShown() {
    WriteFile(FilePath("three.sav"), RosterFile({Record(1, "a", 2, 200, 1, 1, 1), Record(2, "b", 1, 300, 1, 1, 1),
                                                Record(3, "c", 2, 100, 1, 1, 1)}));
    Load(FilePath("three.sav"));  // c, b, a
    const int login = 0;
    const int strength = 5;
    QTest::mouseClick(grGen->viewport(), Qt::LeftButton, {}, grGen->visualRect(grGen->model()->index(1, 0)).center());
    QVERIFY(qobject_cast<QLineEdit*>(OpenEditor(tolvaro::kLogin)));
    KeyIntoFocus(Qt::Key_A, Qt::ControlModifier);
    TypeIntoFocus(QStringLiteral("x"));
    FinishWithEnter();
    QVERIFY(Pers().Modified());  // b, renamed x, not yet stored

    // Strength 2 hides b.
    AnswerFilterList(strength, [](FilterValueList*) {
      KeyIntoFocus(Qt::Key_Down);  // (Все), 1, 2
      KeyIntoFocus(Qt::Key_Down);
      KeyIntoFocus(Qt::Key_Return);
    });
    QTRY_COMPARE(grGen->model()->rowCount(), 2);
    QTRY_COMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("c"));
    QCOMPARE(Pers().State(), tolvaro::TableState::Browse);
    QCOMPARE(grGen->currentIndex().row(), 0);
    QVERIFY(grGen->model()->headerData(0, Qt::Vertical, CharacterRowsModel::CurrentRole).toBool());
    QCOMPARE(Shown(tolvaro::kLogin), QStringLiteral("c"));

    Click("btDel");  // the next record, x, is hidden: a follows
    QCOMPARE(ShownRecIds(), QList<int>{1});
    QTRY_COMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("a"));
    QCOMPARE(grGen->currentIndex().row(), 0);
    QCOMPARE(Shown(tolvaro::kLogin), QStringLiteral("a"));
    grGen->Proxy()->SetColumnFilter(strength, std::nullopt);
    QCOMPARE(ShownRecIds(), (QList<int>{2, 1}));
    QCOMPARE(Cell(0, QStringLiteral("Игрок")), QStringLiteral("x"));  // the pending change was stored

    // Login x and strength 2 together show nothing: a stays.
    grGen->Proxy()->SetColumnFilter(strength, QStringLiteral("2"));
    grGen->Proxy()->SetColumnFilter(login, QStringLiteral("x"));
    QCOMPARE(grGen->model()->rowCount(), 0);
    QTest::qWait(20);
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("a"));
    QCOMPARE(Shown(tolvaro::kLogin), QStringLiteral("a"));
  }

  // An entry that takes the current character out of the filter's sight is
  // written and stored first; then the first shown row becomes current.
  void entryThatHidesTheCurrentRowIsStoredThenTheFirstShownIsCurrent() {
    WriteFile(FilePath("three.sav"), RosterFile({Record(1, "a", 2, 200, 1, 1, 1), Record(2, "b", 1, 300, 1, 1, 1),
                                                Record(3, "c", 2, 100, 1, 1, 1)}));
    Load(FilePath("three.sav"));  // c, b, a; c current
    const int strength = 5;
    grGen->Proxy()->SetColumnFilter(strength, QStringLiteral("2"));
    QCOMPARE(ShownRecIds(), (QList<int>{3, 1}));
    QVERIFY(OpenEditor(tolvaro::kS) != nullptr);
    KeyIntoFocus(Qt::Key_Up);
    FinishWithEnter();
    QCOMPARE(ShownRecIds(), QList<int>{1});
    QTRY_COMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("a"));
    QCOMPARE(Pers().State(), tolvaro::TableState::Browse);
    QCOMPARE(grGen->currentIndex().row(), 0);
    QCOMPARE(Shown(tolvaro::kLogin), QStringLiteral("a"));
    grGen->Proxy()->SetColumnFilter(strength, std::nullopt);
    QCOMPARE(Cell(0, QStringLiteral("Игрок")), QStringLiteral("c"));
    QCOMPARE(Cell(0, QStringLiteral("Сила")), QStringLiteral("3"));
    QCOMPARE(Cell(0, QStringLiteral("БЭ")), QStringLiteral("279"));
  }

  void gridIsForChoosingOnly() {
    Click("btNew");
    QCOMPARE(grGen->editTriggers(), QAbstractItemView::NoEditTriggers);
    grGen->setFocus();
    for (int key : {int(Qt::Key_Delete), int(Qt::Key_Insert), int(Qt::Key_F2), int(Qt::Key_A)}) {
      QTest::keyClick(grGen, Qt::Key(key));
    }
    QCOMPARE(Pers().RecordCount(), std::size_t{1});
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string());
  }

  void controlsCarryTheirNamesAndCaptions_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("btNew") << QByteArray("btNew") << QStringLiteral("Новый");
    QTest::newRow("btDel") << QByteArray("btDel") << QStringLiteral("Удалить");
    QTest::newRow("btSave") << QByteArray("btSave") << QStringLiteral("Сохранить");
    QTest::newRow("btLoad") << QByteArray("btLoad") << QStringLiteral("Загрузить");
    QTest::newRow("gbPers") << QByteArray("gbPers") << QStringLiteral(" Персонаж ");
    QTest::newRow("gbPersDescr") << QByteArray("gbPersDescr") << QStringLiteral(" Описание ");
    QTest::newRow("gbGenBot") << QByteArray("gbGenBot") << QString();
  }
  void controlsCarryTheirNamesAndCaptions() {
    QFETCH(QByteArray, name);
    QFETCH(QString, caption);
    QWidget* control = Find(name.constData());
    if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), caption);
    if (auto* box = qobject_cast<QGroupBox*>(control)) QCOMPARE(box->title(), caption);
    QCOMPARE(control->accessibleName(), caption.trimmed());
  }

  void windowAndPages() {
    QCOMPARE(window->objectName(), QStringLiteral("fMain"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tolvaro"));
    auto* pcMain = Find<QTabWidget>("pcMain");
    QCOMPARE(pcMain->count(), 2);
    QCOMPARE(pcMain->tabText(0), QStringLiteral("Генератор"));
    QCOMPARE(pcMain->tabText(1), QStringLiteral("Мочильня"));
    QCOMPARE(pcMain->currentWidget()->objectName(), QStringLiteral("tsGen"));
    QCOMPARE(pcMain->widget(1)->objectName(), QStringLiteral("tsBat"));
    QCOMPARE(window->size(), QSize(984, 562));
    QCOMPARE(QFontInfo(window->font()).pixelSize(), 11);
  }

  void layoutAtTheStartSize() {
    auto within = [this](const char* name, const char* frame) {
      QWidget* control = Find(name);
      return QRect(control->mapTo(Find(frame), QPoint(0, 0)), control->size());
    };
    // The page area: what the splitter and the bottom bar cover.
    const QRect page = within("spMain", "tsGen").united(within("gbGenBot", "tsGen"));
    QCOMPARE(page.size(), QSize(976, 534));
    auto geometry = [&](const char* name) { return within(name, "tsGen").translated(-page.topLeft()); };
    QCOMPARE(geometry("gbGenBot"), QRect(0, 494, 976, 40));
    const char* buttons[] = {"btNew", "btDel", "btSave", "btLoad"};
    const int lefts[] = {5, 110, 215, 320};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(Button(buttons[i])->geometry(), QRect(lefts[i], 10, 100, 25));
    }
    QCOMPARE(geometry("gbPers"), QRect(0, 0, 250, 494));
    QCOMPARE(Find<HotZoneSplitter>("spMain")->Bar()->geometry(), QRect(250, 0, 8, 494));
    QCOMPARE(geometry("grGen"), QRect(258, 0, 718, 494));
    // The description box along the bottom of the panel, the property grid
    // above it, both within the panel's frame; the memo fills its box.
    const QRect descr = within("gbPersDescr", "gbPers");
    const QRect grid = within("vgGen", "gbPers");
    const int frame = descr.left();
    QCOMPARE(descr, QRect(frame, 494 - frame - 190, 250 - 2 * frame, 190));
    QCOMPARE(grid, QRect(frame, grid.top(), descr.width(), descr.top() - grid.top()));
    const QRect memo = within("mmDescr", "gbPersDescr");
    const int memoFrame = memo.left();
    QCOMPARE(memo, QRect(memoFrame, memo.top(), descr.width() - 2 * memoFrame, 190 - memoFrame - memo.top()));
    QCOMPARE(vgGen->columnWidth(0), 130);
    QCOMPARE(grGen->columnWidth(0), 100);
    QCOMPARE(grGen->columnWidth(2), 50);
    QCOMPARE(grGen->columnWidth(3), grGen->horizontalHeader()->defaultSectionSize());
  }

  void resizingGivesTheGridTheExtraRoom() {
    window->resize(1200, 700);
    QTRY_COMPARE(grGen->size(), QSize(718 + 216, 494 + 138));
    QCOMPARE(Find("gbPers")->width(), 250);
    QCOMPARE(Find("gbPers")->height(), 494 + 138);
    QCOMPARE(Find("gbPersDescr")->height(), 190);
    QCOMPARE(Find("gbGenBot")->height(), 40);
    QCOMPARE(Button("btLoad")->geometry(), QRect(320, 10, 100, 25));
  }

  void hotZoneCollapsesAndRestoresThePanel() {
    auto* splitter = Find<HotZoneSplitter>("spMain");
    auto* bar = qobject_cast<HotZoneHandle*>(splitter->Bar());
    QVERIFY(bar != nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->HotZone().center());
    QTRY_COMPARE(Find("gbPers")->width(), 0);
    QVERIFY(splitter->IsCollapsed());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->HotZone().center());
    QTRY_COMPARE(Find("gbPers")->width(), 250);
    QCOMPARE(grGen->width(), 718);
  }

  // After "Новый", by the mouse or the keyboard, the keyboard is at the new
  // character's login in the property grid: what is typed next is its login.
  void newPutsTheKeyboardOnTheLogin_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("a click") << false;
    QTest::newRow("Space on the button") << true;
  }
  void newPutsTheKeyboardOnTheLogin() {
    QFETCH(bool, byKeyboard);
    for (int i = 0; i < 2; ++i) {
      if (byKeyboard) {
        Button("btNew")->setFocus(Qt::TabFocusReason);
        KeyIntoFocus(Qt::Key_Space);
      } else {
        Click("btNew");
      }
      QCOMPARE(tolvaro::testing::FocusWidget(), vgGen);
      QCOMPARE(vgGen->currentIndex(), vgGen->RecordModel()->IndexOfField(tolvaro::kLogin));
      const QString login = QStringLiteral("игрок%1").arg(i);
      for (const QChar character : login) TypeIntoFocus(QString(character));
      FinishWithEnter();
      QCOMPARE(Shown(tolvaro::kLogin), login);
    }
    QCOMPARE(Pers().RecordCount(), std::size_t{2});
  }

  // Shift+F10 opens the roster grid's menu as the Menu key does, at the
  // grid's current row.
  void shiftF10OpensTheGridsMenu() {
    Click("btNew");
    grGen->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(grGen->hasFocus());
    QStringList offered;
    QPoint at;
    tolvaro::testing::WhenShown<QMenu>(QStringLiteral("grGenMenu"), [&](QMenu* menu) {
      at = menu->pos();
      for (QAction* action : menu->actions()) offered << action->text();
      menu->close();
    });
    KeyIntoFocus(Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(offered.size(), 2);
    QVERIFY(offered.first().startsWith(QStringLiteral("Отменить")));
    QVERIFY(QRect(grGen->mapToGlobal(QPoint(0, 0)), grGen->size()).contains(at));
    QVERIFY(tolvaro::testing::WaitForActive(*window));
  }

  void tabWalksThePageInOrder() {
    Click("btNew");
    auto* tabs = Find<QTabWidget>("pcMain")->tabBar();
    tabs->setFocus();
    const QList<QWidget*> expected = {Button("btNew"), Button("btDel"), Button("btSave"), Button("btLoad"),
                                      grGen,           vgGen,           mmDescr,          tabs};
    for (QWidget* next : expected) {
      tolvaro::testing::KeyIntoFocus(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

 private:
  // ---- undo and redo ---------------------------------------------------------

  void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(widget, key, modifiers);
  }

  void ChooseGridRow(int row) {
    QTest::mouseClick(grGen->viewport(), Qt::LeftButton, {}, grGen->visualRect(grGen->model()->index(row, 0)).center());
  }

  // Drops the files on the window's control target as a file manager does.
  void DropFiles(QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls.push_back(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }

  // The roster grid's context menu: each command's text and whether it is
  // enabled; chosen, when given, is triggered as a click on it would.
  QList<QPair<QString, bool>> RosterMenu(std::optional<int> chosen = std::nullopt) {
    QList<QPair<QString, bool>> seen;
    tolvaro::testing::WhenShown<QMenu>(QStringLiteral("grGenMenu"), [&seen, chosen](QMenu* menu) {
      for (QAction* action : menu->actions()) seen.push_back({action->text(), action->isEnabled()});
      if (chosen) {
        menu->setActiveAction(menu->actions().at(*chosen));
        QTest::keyClick(menu, Qt::Key_Return);
      } else {
        menu->close();
      }
    });
    const QPoint at = grGen->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grGen->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grGen->viewport(), &event);  // the menu runs and closes within
    // The window is active again before the next step, which may need its
    // keyboard focus.
    if (!tolvaro::testing::WaitForActive(*window)) QTest::qFail("the window is not active again", __FILE__, __LINE__);
    return seen;
  }

 private slots:
  void undoAndRedoKeysTakeRosterStepsBackAndForth() {
    for (int i = 0; i < 3; ++i) Click("btNew");  // 3, 2, 1
    ChooseGridRow(1);
    Click("btDel");
    QCOMPARE(ShownRecIds(), (QList<int>{3, 1}));
    grGen->setFocus();
    Key(grGen, Qt::Key_Z);
    QCOMPARE(ShownRecIds(), (QList<int>{3, 2, 1}));
    QCOMPARE(Pers().Field(tolvaro::kRecId).AsString(), std::string("2"));  // current as before the delete
    QCOMPARE(grGen->currentIndex().row(), 1);
    Key(grGen, Qt::Key_Y);
    QCOMPARE(ShownRecIds(), (QList<int>{3, 1}));
    Key(grGen, Qt::Key_Z);
    Key(grGen, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ShownRecIds(), (QList<int>{3, 1}));
    // With the focus on a button of the page, the keys act on the roster too.
    Button("btNew")->setFocus();
    Key(Button("btNew"), Qt::Key_Z);
    QCOMPARE(ShownRecIds(), (QList<int>{3, 2, 1}));
  }

  void undoKeysInAnOpenEditorTakeBackTheTyping() {
    Click("btNew");
    QWidget* editor = OpenEditor(tolvaro::kLogin);
    QVERIFY(editor != nullptr);
    TypeIntoFocus(QStringLiteral("abc"));
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(line != nullptr);
    Key(line, Qt::Key_Z);
    QCOMPARE(line->text(), QString());
    Key(line, Qt::Key_Y);
    QCOMPARE(line->text(), QStringLiteral("abc"));
    QCOMPARE(Pers().RecordCount(), std::size_t{1});  // the roster's step stays done
    FinishWithEnter();
    QCOMPARE(Shown(tolvaro::kLogin), QStringLiteral("abc"));
    // Outside the editor the entry is the step to take back.
    grGen->setFocus();
    Key(grGen, Qt::Key_Z);
    QCOMPARE(Shown(tolvaro::kLogin), QString());
    QCOMPARE(Pers().RecordCount(), std::size_t{1});
    Key(grGen, Qt::Key_Z);
    QCOMPARE(Pers().RecordCount(), std::size_t{0});
    QVERIFY(!Pers().IsOpen());  // back to the roster before the first "Новый"
  }

  void rosterMenuNamesTheSteps() {
    QCOMPARE(RosterMenu(), (QList<QPair<QString, bool>>{{QStringLiteral("Отменить"), false},
                                                         {QStringLiteral("Повторить"), false}}));
    Click("btNew");
    OpenEditor(tolvaro::kName);
    TypeIntoFocus(QStringLiteral("Страж & сын"));
    FinishWithEnter();
    Click("btDel");
    QCOMPARE(RosterMenu(), (QList<QPair<QString, bool>>{
                               {QStringLiteral("Отменить удаление «Страж && сын»"), true},
                               {QStringLiteral("Повторить"), false}}));
    RosterMenu(0);  // "Отменить …"
    QCOMPARE(Pers().RecordCount(), std::size_t{1});
    QCOMPARE(RosterMenu(), (QList<QPair<QString, bool>>{
                               {QStringLiteral("Отменить изменение «Персонаж»"), true},
                               {QStringLiteral("Повторить удаление «Страж && сын»"), true}}));
    RosterMenu(1);  // "Повторить …"
    QCOMPARE(Pers().RecordCount(), std::size_t{0});
    WriteFile(FilePath("one.sav"), RosterFile({Record(1, "a", 1, 100, 1, 1, 1)}));
    Load(FilePath("one.sav"));
    QCOMPARE(RosterMenu().first().first, QStringLiteral("Отменить загрузку «one.sav»"));
  }

  void deleteInAFilteredGridComesBackInItsPlace() {
    WriteFile(FilePath("three.sav"), RosterFile({Record(1, "a", 2, 200, 1, 1, 1), Record(2, "b", 1, 300, 1, 1, 1),
                                                Record(3, "c", 2, 100, 1, 1, 1)}));
    Load(FilePath("three.sav"));  // c, b, a
    grGen->Proxy()->SetColumnFilter(5, QStringLiteral("2"));  // S = 2: c and a
    QCOMPARE(grGen->model()->rowCount(), 2);
    ChooseGridRow(1);  // a
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("a"));
    Click("btDel");
    QCOMPARE(grGen->model()->rowCount(), 1);
    grGen->setFocus();
    Key(grGen, Qt::Key_Z);
    QCOMPARE(Pers().RecordCount(), std::size_t{3});
    QCOMPARE(grGen->model()->rowCount(), 2);
    QCOMPARE(Cell(1, QStringLiteral("Игрок")), QStringLiteral("a"));
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("a"));
    QCOMPARE(Pers().CurrentRow(), std::optional<std::size_t>(2));
    QCOMPARE(grGen->currentIndex().row(), 1);
  }

  // Whatever replaces or moves the roster first finishes the entry open in
  // the description, exactly as a click on the grid would: the typing is a
  // step of its own before the verb's, which taking the verb back keeps.
  void typedDescriptionIsKeptByEveryVerb_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("undosToTheTyping");  // how many undos take the typing back
    QTest::newRow("roster file dropped") << "drop" << 2;
    QTest::newRow("new") << "new" << 2;
    QTest::newRow("delete") << "delete" << 2;
    QTest::newRow("menu's undo") << "undo" << 1;
    QTest::newRow("duel page") << "duel" << 1;
  }
  void typedDescriptionIsKeptByEveryVerb() {
    QFETCH(QString, verb);
    QFETCH(int, undosToTheTyping);
    WriteFile(FilePath("other.sav"), RosterFile({Record(1, "other", 1, 100, 1, 1, 1)}));
    Click("btNew");
    Click("btNew");
    QTest::mouseClick(mmDescr->viewport(), Qt::LeftButton);
    QTRY_VERIFY(mmDescr->hasFocus());
    TypeIntoFocus(QStringLiteral("Наёмница"));
    QCOMPARE(Pers().Field(tolvaro::kD).AsString(), std::string());
    const std::string typed = Cp1251("Наёмница");

    if (verb == "drop") {
      DropFiles(mmDescr->viewport(), {FilePath("other.sav")});
      QTRY_COMPARE(Cell(0, QStringLiteral("Игрок")), QStringLiteral("other"));
    } else if (verb == "new") {
      Button("btNew")->click();  // as a key would press it, the focus staying
      QCOMPARE(Pers().RecordCount(), std::size_t{3});
    } else if (verb == "delete") {
      Button("btDel")->click();
      QCOMPARE(Pers().RecordCount(), std::size_t{1});
    } else if (verb == "undo") {
      QCOMPARE(RosterMenu(0).first().first, QStringLiteral("Отменить изменение «Описание»"));
    } else if (verb == "duel") {
      Find<QTabWidget>("pcMain")->setCurrentIndex(1);
      QCOMPARE(tool->session.Bat(tolvaro::DuelList::First).Record(0)[tolvaro::kD].text, typed);
      Find<QTabWidget>("pcMain")->setCurrentIndex(0);
    }
    if (verb != "undo") {
      for (int i = 1; i < undosToTheTyping; ++i) RosterMenu(0);
      QCOMPARE(RosterMenu().first().first, QStringLiteral("Отменить изменение «Описание»"));
      QCOMPARE(Pers().Record(0)[tolvaro::kD].text, typed);
      RosterMenu(0);
    }
    QCOMPARE(Pers().RecordCount(), std::size_t{2});
    QVERIFY(Pers().Record(0)[tolvaro::kD].isNull);
    QCOMPARE(mmDescr->toPlainText(), QString());
  }

  // Each finished entry is taken back alone, the menu naming its field, and
  // done again; the derived values follow each.
  void eachEntryIsTakenBackAlone() {
    Click("btNew");
    QVERIFY(OpenEditor(tolvaro::kS) != nullptr);
    KeyIntoFocus(Qt::Key_Up);
    FinishWithEnter();
    QVERIFY(OpenEditor(tolvaro::kL) != nullptr);
    KeyIntoFocus(Qt::Key_Up);
    FinishWithEnter();
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("287"));
    vgGen->setFocus();
    Key(vgGen, Qt::Key_Z);
    QCOMPARE(Shown(tolvaro::kS), QStringLiteral("2"));
    QCOMPARE(Shown(tolvaro::kL), QStringLiteral("1"));
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("239"));
    QCOMPARE(RosterMenu().first().first, QStringLiteral("Отменить изменение «Сила»"));
    Key(vgGen, Qt::Key_Z);
    QCOMPARE(Shown(tolvaro::kS), QStringLiteral("1"));
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("199"));
    QCOMPARE(RosterMenu().first().first, QStringLiteral("Отменить добавление персонажа"));
    Key(vgGen, Qt::Key_Y);
    Key(vgGen, Qt::Key_Y);
    QCOMPARE(Shown(tolvaro::kL), QStringLiteral("2"));
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("287"));
  }

  // A command acts only on a character the grid shows, and a new character
  // is shown: a filter that would hide it yields.
  void filteredGridShowsWhatTheCommandsActOn() {
    WriteFile(FilePath("two.sav"), RosterFile({Record(1, "a", 1, 100, 1, 1, 1), Record(2, "b", 1, 100, 1, 1, 1)}));
    Load(FilePath("two.sav"));  // b, a
    grGen->Proxy()->SetColumnFilter(0, QStringLiteral("a"));
    QCOMPARE(grGen->model()->rowCount(), 1);
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("a"));

    Click("btNew");
    QVERIFY(!grGen->Proxy()->HasColumnFilter(0));
    QCOMPARE(grGen->model()->rowCount(), 3);
    QVERIFY(grGen->ShowsCurrent());
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string());
    Click("btDel");  // the new character, which the grid shows
    QCOMPARE(Pers().RecordCount(), std::size_t{2});

    // The one character shown leaves the filter when its login changes: the
    // grid shows none, and "Удалить" deletes nothing.
    grGen->Proxy()->SetColumnFilter(0, QStringLiteral("a"));
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string("a"));
    QVERIFY(qobject_cast<QLineEdit*>(OpenEditor(tolvaro::kLogin)));
    KeyIntoFocus(Qt::Key_A, Qt::ControlModifier);
    TypeIntoFocus(QStringLiteral("z"));
    FinishWithEnter();
    QCOMPARE(grGen->model()->rowCount(), 0);
    Click("btDel");
    Click("btDel");
    QCOMPARE(Pers().RecordCount(), std::size_t{2});
  }

  // On the duel page the keys take back no step of the roster, which the
  // page does not show.
  void undoKeysOnTheDuelPageLeaveTheRosterAlone() {
    Click("btNew");
    auto* pages = Find<QTabWidget>("pcMain");
    pages->setCurrentIndex(1);
    QWidget* list = Find("grBatLeft");
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    Key(list, Qt::Key_Z);
    Key(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    pages->setCurrentIndex(0);
    QCOMPARE(Pers().RecordCount(), std::size_t{1});
    QVERIFY(tool->session.NextUndo() != nullptr);
  }

  // Two roster files dropped at once: neither is taken, and the roster stays.
  void severalDroppedFilesOpenNone() {
    WriteFile(FilePath("one.sav"), RosterFile({Record(1, "one", 1, 100, 1, 1, 1)}));
    WriteFile(FilePath("two.sav"), RosterFile({Record(1, "two", 1, 100, 1, 1, 1)}));
    Click("btNew");
    DropFiles(grGen->viewport(), {FilePath("one.sav"), FilePath("two.sav")});
    QTest::qWait(50);
    QCOMPARE(Pers().RecordCount(), std::size_t{1});
    QCOMPARE(Pers().Field(tolvaro::kLogin).AsString(), std::string());
  }

  void droppedRosterFileOpensAsALoad_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("failure");
    const QByteArray two = RosterFile({Record(1, "a", 1, 100, 7, 8, 9), Record(2, "b", 1, 100, 7, 8, 9)});
    QTest::newRow("roster") << "two.sav" << two << true << QString();
    QTest::newRow("upper-case extension") << "TWO.SAV" << two << true << QString();
    QTest::newRow("no roster inside") << "bad.sav" << RosterFile({"<F>S</F><V>x</V>"}) << true
                                      << QStringLiteral("'x' is not a valid integer value for field 'S'");
    QTest::newRow("other kind of file") << "two.txt" << two << false << QString();
  }
  void droppedRosterFileOpensAsALoad() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, taken);
    QFETCH(QString, failure);
    Click("btNew");
    const QString path = folder->filePath(name);
    WriteFile(path, content);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // A memo would take the link as text: the window takes a roster file
    // first. The grid takes no drop of its own.
    QWidget* target = taken ? mmDescr->viewport() : grGen->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QCOMPARE(enter.isAccepted(), taken);
    if (!taken) return;
    tolvaro::testing::ShownBox box;
    if (!failure.isEmpty()) tolvaro::testing::CloseNextMessageBox(&box);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(mmDescr->toPlainText(), QString());
    if (!failure.isEmpty()) {
      QTRY_VERIFY(box.shown);
      QCOMPARE(box.text, failure);
      QCOMPARE(Pers().RecordCount(), std::size_t{1});  // as a failed load: nothing changes
      return;
    }
    QTRY_COMPARE(Pers().RecordCount(), std::size_t{2});
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("7"));  // as loaded, not recomputed
    grGen->setFocus();
    Key(grGen, Qt::Key_Z);
    QCOMPARE(Pers().RecordCount(), std::size_t{1});
    QCOMPARE(Shown(tolvaro::kE), QStringLiteral("199"));
  }

  void closingAsksNothing() {
    Click("btNew");
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
  }
};

TOLVARO_UI_TEST_MAIN(WindowTest)

#include "window_test.moc"

