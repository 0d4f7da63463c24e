#include "ui/widgets/pers_grid.h"

#include <QScopedValueRollback>
#include <utility>

#include "ui/models/grid_filter_proxy.h"
#include "ui/widgets/grid_headers.h"

namespace tolvaro::ui {

namespace {

constexpr int kDefaultColumnWidth = 64;

constexpr int kIndicatorWidth = 12;

}  // namespace

PersGrid::PersGrid(const tolvaro::PersTable& table, std::vector<GridColumn> columns, QWidget* parent)
    : QTableView(parent),
      model_(new PersTableModel(table, std::move(columns), this)),
      proxy_(new GridFilterProxy(this)) {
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
    setColumnWidth(column, spec.width >= 0 ? spec.width : horizontalHeader()->defaultSectionSize());
  }

  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { ChooseRow(current); });
  connect(model_, &PersTableModel::CurrentRecordChanged, this, &PersGrid::FollowTable);
  connect(proxy_, &QAbstractItemModel::layoutChanged, this, &PersGrid::FollowTable);
  connect(proxy_, &QAbstractItemModel::rowsInserted, this, &PersGrid::FollowTable);
  connect(proxy_, &QAbstractItemModel::rowsRemoved, this, &PersGrid::FollowTable);
  connect(proxy_, &QAbstractItemModel::headerDataChanged, verticalHeader()->viewport(),
          qOverload<>(&QWidget::update));
  FollowTable();
}

int PersGrid::FirstShownColumn() const {
  for (int column = 0; column < model_->columnCount(); ++column) {
    if (!isColumnHidden(column)) return column;
  }
  return 0;
}

int PersGrid::ViewRowOf(int sourceRow) const {
  return proxy_->mapFromSource(model_->index(sourceRow, 0)).row();
}

void PersGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  // The view moves its current row off rows about to go (its selection
  // model, which hears of the removal after the view, then finds no current
  // row to move). That move is no choice, and the table's cursor must not
  // follow it: it would settle a pending edit in the middle of a field write,
  // or change the table while the table announces a change.
  const QScopedValueRollback<bool> moving(movingItself_, true);
  QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void PersGrid::ChooseRow(const QModelIndex& current) {
  if (movingItself_ || !current.isValid()) return;
  const QVariant recId = proxy_->mapToSource(current).data(PersTableModel::RecIdRole);
  if (!recId.isValid()) return;
  emit RecordChosen(recId.value<qint32>());
}

void PersGrid::ChooseFirstShownRow() {
  firstRowPending_ = false;
  const std::optional<int> row = model_->CurrentRow();
  if (!row || ViewRowOf(*row) >= 0 || proxy_->rowCount() == 0) return;
  ChooseRow(proxy_->index(0, FirstShownColumn()));
}

void PersGrid::FollowTable() {
  const QScopedValueRollback<bool> moving(movingItself_, true);
  const std::optional<int> row = model_->CurrentRow();
  const QModelIndex shown =
      row ? proxy_->mapFromSource(model_->index(*row, FirstShownColumn())) : QModelIndex();
  if (!shown.isValid()) {
    selectionModel()->clear();
    verticalHeader()->viewport()->update();
    // Queued: this may run inside a change of the table (a field write, a
    // deletion), where the cursor must not move.
    if (row && proxy_->rowCount() > 0 && !firstRowPending_) {
      firstRowPending_ = true;
      QMetaObject::invokeMethod(this, &PersGrid::ChooseFirstShownRow, Qt::QueuedConnection);
    }
    return;
  }
  if (selectionModel()->currentIndex().row() != shown.row() || !selectionModel()->isRowSelected(shown.row())) {
    selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  scrollTo(shown);
  verticalHeader()->viewport()->update();
}

}  // namespace tolvaro::ui
