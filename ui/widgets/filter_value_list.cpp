/*
 * Shows a popup for choosing a column's filter value. FilterValues serves "(Все)" as row 0 and
 * then the values, ticking the one that filters now. SearchProxy narrows them by the search text,
 * ignoring letter case, and the list view shows what it keeps. The search field keeps the
 * keyboard: its event filter passes the navigation keys to the list and turns Enter and Escape
 * into choosing and closing. Choosing closes the popup first and then emits Chosen, with no value
 * for "(Все)".
 */
#include "ui/widgets/filter_value_list.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>
#include <algorithm>

namespace tolvaro::ui {

namespace {

// The popup's height fits at most this many rows; any more scroll.
constexpr int kShownRows = 16;
constexpr int kLeastWidth = 220;

QString AllCaption() { return QStringLiteral("(Все)"); }
QString EmptyCaption() { return QStringLiteral("(Пустые)"); }

// What a row stands for: a value, or none (the "(Все)" row).
constexpr int kValueRole = Qt::UserRole;

// Keeps "(Все)" whatever the search.
class SearchProxy : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  // Source row 0 is "(Все)", so it passes every search.
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override {
    return sourceRow == 0 || QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
  }
};

}  // namespace

// "(Все)", then the values; the row of the value that filters now is ticked.
class FilterValues : public QAbstractListModel {
 public:
  FilterValues(const QStringList& values, const std::optional<QString>& current, QObject* parent)
      : QAbstractListModel(parent), values_(values) {
    if (current) {
      const qsizetype at = values_.indexOf(*current);
      // Rows are shifted by one for "(Все)": with values {"a","b"} and current "b", row 2 is
      // ticked. A current not among the values gives -1, so no row is ticked. No current leaves 0,
      // which ticks "(Все)".
      currentRow_ = at < 0 ? -1 : static_cast<int>(at) + 1;
    }
  }

  int CurrentRow() const { return currentRow_; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(values_.size()) + 1;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int row = index.row();
    switch (role) {
      case Qt::DisplayRole:
        if (row == 0) return AllCaption();
        // An empty value is shown as "(Пустые)", but kValueRole still gives the empty string, so
        // choosing it filters by empty.
        return values_[row - 1].isEmpty() ? EmptyCaption() : values_[row - 1];
      case Qt::CheckStateRole:
        if (row == currentRow_) return Qt::Checked;
        return {};
      case kValueRole:
        // The invalid QVariant here is what Choose turns into "none".
        if (row == 0) return {};
        return values_[row - 1];
      default:
        return {};
    }
  }

 private:
  QStringList values_;
  int currentRow_ = 0;
};

FilterValueList::FilterValueList(const QStringList& values, const std::optional<QString>& current, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      model_(new FilterValues(values, current, this)),
      shown_(new SearchProxy(this)),
      search_(new QLineEdit(this)),
      values_(new QListView(this)) {
  // The delete is deferred to the event loop, so Choose can still emit Chosen after close().
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameShape(QFrame::StyledPanel);
  shown_->setSourceModel(model_);
  shown_->setFilterCaseSensitivity(Qt::CaseInsensitive);

  search_->setObjectName("filterSearch");
  search_->setPlaceholderText(QStringLiteral("Найти значение"));
  search_->setClearButtonEnabled(true);
  search_->installEventFilter(this);
  values_->setObjectName("filterValues");
  values_->setModel(shown_);
  values_->setUniformItemSizes(true);
  values_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  values_->setSelectionMode(QAbstractItemView::SingleSelection);
  values_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  values_->setTextElideMode(Qt::ElideRight);
  // Focus given to the list or the frame lands in the search field, so typing always searches.
  values_->setFocusProxy(search_);
  setFocusProxy(search_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(search_);
  layout->addWidget(values_, 1);

  connect(search_, &QLineEdit::textChanged, this, &FilterValueList::Search);
  connect(values_, &QListView::clicked, this, &FilterValueList::Choose);
  // The ticked row is made current, or row 0 when current matched no value.
  values_->setCurrentIndex(shown_->index(std::max(model_->CurrentRow(), 0), 0));
}

void FilterValueList::Popup(const QRect& anchor) {
  const QScreen* screen = QGuiApplication::screenAt(anchor.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen->availableGeometry();

  const int rowHeight = std::max(values_->sizeHintForRow(0), fontMetrics().height());
  // Height other than rows: the frame on both sides, the layout's 2-pixel margins and spacing, the
  // search field and the list's frame.
  const int chrome = 2 * frameWidth() + 2 * 2 + 2 + search_->sizeHint().height() + 2 * values_->frameWidth();
  const int wanted = chrome + rowHeight * std::min(shown_->rowCount(), kShownRows);
  const int below = area.bottom() - anchor.bottom();
  const int above = anchor.top() - area.top();
  // The popup opens downward if it fits there or if there is at least as much room below as above,
  // and its height is cut to that side. With wanted 400, below 300 and above 500, it opens upward
  // at 400. With above 200 instead, it opens downward at 300.
  const bool down = wanted <= below || below >= above;
  const int height = std::min(wanted, down ? below : above);
  const int width = std::min(std::max(anchor.width(), kLeastWidth), area.width());
  // Keeps the popup on the screen; width is at most area.width(), so the range is never empty.
  const int left = std::clamp(anchor.left(), area.left(), area.right() + 1 - width);
  setGeometry(left, down ? anchor.bottom() + 1 : anchor.top() - height, width, height);
  show();
  search_->setFocus(Qt::PopupFocusReason);
  values_->scrollTo(values_->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void FilterValueList::Search(const QString& text) {
  shown_->setFilterFixedString(text);
  // The first value found, else "(Все)".
  values_->setCurrentIndex(shown_->index(text.isEmpty() ? 0 : std::min(1, shown_->rowCount() - 1), 0));
}

void FilterValueList::Choose(const QModelIndex& shown) {
  if (!shown.isValid()) return;
  const QVariant value = shown.data(kValueRole);
  const std::optional<QString> chosen = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
  close();
  emit Chosen(chosen);
}

bool FilterValueList::eventFilter(QObject* watched, QEvent* event) {
  if (watched != search_ || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // The list moves while the focus stays in the search field.
      QApplication::sendEvent(values_, key);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Choose(values_->currentIndex());
      return true;
    case Qt::Key_Escape:
      // Escape emits nothing.
      close();
      return true;
    default:
      return false;
  }
}

}  // namespace tolvaro::ui
