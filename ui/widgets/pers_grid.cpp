/*
 * Builds the character grid around a GridFilterProxy that stands between the CharacterRowsModel
 * and the view. The input handlers note the current index before the base class acts and announce
 * a changed row as RecordChosen. FollowModel runs on the model's current-record signal and on the
 * proxy's layout and row changes; it moves the selection to the current record without announcing
 * anything. A filter change goes to ChooseFirstShownIfCurrentHidden.
 */
#include "ui/widgets/pers_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/models/grid_filter_proxy.h"
#include "ui/widgets/grid_headers.h"

namespace tolvaro::ui {

namespace {

constexpr int kDefaultColumnWidth = 64;

constexpr int kIndicatorWidth = 12;

}  // namespace

PersGrid::PersGrid(CharacterRowsModel* model, QWidget* parent)
    : QTableView(parent), model_(model), proxy_(new GridFilterProxy(this)) {
  model_->setParent(this);
  proxy_->setSourceModel(model_);

  setHorizontalHeader(new FilterHeaderView(this));
  setVerticalHeader(new IndicatorHeaderView(this));
  setModel(proxy_);

  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);

  // Unsorted until the user clicks a header: the rows keep the table's order.
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Enabling sorting sorts at once by the indicator's column, so the -1 set just before keeps the
  // model's order.
  setSortingEnabled(true);

  verticalHeader()->setFixedWidth(kIndicatorWidth);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // A column of no set width gets a classic grid's default, narrow enough
  // that the duel lists' four shown columns fit their panels.
  horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);

  const std::vector<GridColumn>& shown = model_->Columns();
  for (int column = 0; column < static_cast<int>(shown.size()); ++column) {
    const GridColumn& spec = shown[static_cast<std::size_t>(column)];
    setColumnHidden(column, !spec.shown);
    // A width below 0 in the column spec takes the default of 64.
    setColumnWidth(column, spec.width >= 0 ? spec.width : horizontalHeader()->defaultSectionSize());
  }

  connect(model_, &CharacterRowsModel::CurrentRecordChanged, this, &PersGrid::FollowModel);
  // Sorting and row changes can move the current record's place in the view, so the selection is
  // put back on it after each.
  connect(proxy_, &QAbstractItemModel::layoutChanged, this, &PersGrid::FollowModel);
  connect(proxy_, &QAbstractItemModel::rowsInserted, this, &PersGrid::FollowModel);
  connect(proxy_, &QAbstractItemModel::rowsRemoved, this, &PersGrid::FollowModel);
  connect(proxy_, &GridFilterProxy::FiltersChanged, this, &PersGrid::ChooseFirstShownIfCurrentHidden);
  connect(proxy_, &QAbstractItemModel::headerDataChanged, verticalHeader()->viewport(),
          qOverload<>(&QWidget::update));
  FollowModel();
}

int PersGrid::FirstShownColumn() const {
  for (int column = 0; column < model_->columnCount(); ++column) {
    if (!isColumnHidden(column)) return column;
  }
  // With every column hidden, the first one is used anyway.
  return 0;
}

// A row the filters hide maps to an invalid index, whose row is -1.
int PersGrid::ViewRowOf(int modelRow) const { return proxy_->mapFromSource(model_->index(modelRow, 0)).row(); }

bool PersGrid::ShowsCurrent() const {
  const std::optional<int> row = model_->CurrentRow();
  return row && ViewRowOf(*row) >= 0;
}

void PersGrid::mousePressEvent(QMouseEvent* event) {
  // Held as a persistent index, so it still names the same row if the base handling changes the
  // model under it; the move handler covers drag selection.
  const QPersistentModelIndex before = currentIndex();
  QTableView::mousePressEvent(event);
  AnnounceChoice(before);
}

void PersGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPersistentModelIndex before = currentIndex();
  QTableView::mouseMoveEvent(event);
  AnnounceChoice(before);
}

void PersGrid::keyPressEvent(QKeyEvent* event) {
  const QPersistentModelIndex before = currentIndex();
  QTableView::keyPressEvent(event);
  AnnounceChoice(before);
}

void PersGrid::AnnounceChoice(const QPersistentModelIndex& before) {
  const QModelIndex now = currentIndex();
  // A move to another column within the same row chooses nothing new.
  if (!now.isValid() || (before.isValid() && before.row() == now.row())) return;
  Choose(now);
}

void PersGrid::Choose(const QModelIndex& shown) {
  const QVariant recId = proxy_->mapToSource(shown).data(CharacterRowsModel::RecIdRole);
  // A row with no record id announces nothing.
  if (recId.isValid()) emit RecordChosen(recId.value<qint32>());
}

void PersGrid::ChooseFirstShownIfCurrentHidden() {
  if (!model_->CurrentRow() || ShowsCurrent() || proxy_->rowCount() == 0) return;
  // Only RecordChosen goes out here; the grid's selection moves once the model's current record
  // changes.
  Choose(proxy_->index(0, FirstShownColumn()));
}

void PersGrid::RevealCurrent() {
  if (model_->CurrentRow() && !ShowsCurrent()) proxy_->ClearFilters();
}

void PersGrid::FollowModel() {
  const std::optional<int> row = model_->CurrentRow();
  const QModelIndex shown = row ? proxy_->mapFromSource(model_->index(*row, FirstShownColumn())) : QModelIndex();
  if (!shown.isValid()) {
    selectionModel()->clear();
  } else {
    // The call is skipped when the row is already current and selected, so an unchanged selection
    // is left alone. Going through the selection model directly bypasses AnnounceChoice, so
    // nothing is announced.
    if (selectionModel()->currentIndex().row() != shown.row() || !selectionModel()->isRowSelected(shown.row())) {
      selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    scrollTo(shown);
  }
  // The indicator column is repainted so its marker follows the current record.
  verticalHeader()->viewport()->update();
}

}  // namespace tolvaro::ui
