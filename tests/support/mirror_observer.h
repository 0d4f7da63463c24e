#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "roster/pers_table.h"
#include "roster/table_observer.h"

namespace tolvaro::testing {

// A bound control in miniature: keeps its own copy of a table's display rows
// and current row from what it hears alone, and notes the first notification
// that does not fit the table as it stands when heard. After every operation
// the copy must equal the table; Matches says how it differs otherwise.
class MirrorObserver : public TableObserver {
 public:
  explicit MirrorObserver(PersTable& table) : table_(table) {
    Reread();
    table_.Attach(this);
  }
  ~MirrorObserver() override { table_.Detach(this); }
  MirrorObserver(const MirrorObserver&) = delete;
  MirrorObserver& operator=(const MirrorObserver&) = delete;

  void TableReset() override { Reread(); }
  void RowInserted(std::size_t row) override {
    if (row > rows_.size()) return Note("inserted row " + std::to_string(row) + " past the end");
    Apply([&] { rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), table_.Row(row)); });
  }
  void RowRemoved(std::size_t row) override {
    if (row >= rows_.size()) return Note("removed row " + std::to_string(row) + " that it never showed");
    Apply([&] { rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row)); });
  }
  void RowChanged(std::size_t row) override {
    if (row >= rows_.size()) return Note("changed row " + std::to_string(row) + " that it never showed");
    Apply([&] { rows_[row] = table_.Row(row); });
  }
  void FieldChanged(int field) override {
    if (field < 0 || field >= table_.FieldCount()) Note("changed field " + std::to_string(field));
  }
  void CurrentChanged() override { current_ = table_.CurrentRow(); }

  // "" when the copy equals the table and every notification fitted.
  std::string Mismatch() const {
    if (!fault_.empty()) return fault_;
    if (open_ != table_.IsOpen()) return "open state differs";
    if (rows_.size() != table_.RowCount()) {
      return "shows " + std::to_string(rows_.size()) + " rows of " + std::to_string(table_.RowCount());
    }
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (!(rows_[row] == table_.Row(row))) return "row " + std::to_string(row) + " differs";
    }
    if (current_ != table_.CurrentRow()) return "current row differs";
    return {};
  }

 private:
  void Reread() {
    open_ = table_.IsOpen();
    rows_.clear();
    for (std::size_t row = 0; row < table_.RowCount(); ++row) rows_.push_back(table_.Row(row));
    current_ = table_.CurrentRow();
  }

  // A row notification leaves the copy with as many rows as the table shows.
  template <typename Change>
  void Apply(Change&& change) {
    try {
      change();
    } catch (const std::exception& e) {
      return Note(std::string("could not read the row it heard of: ") + e.what());
    }
    if (rows_.size() != table_.RowCount()) Note("row count differs right after a row notification");
  }

  void Note(const std::string& what) {
    if (fault_.empty()) fault_ = what;
  }

  PersTable& table_;
  bool open_ = false;
  std::vector<PersRecord> rows_;
  std::optional<std::size_t> current_;
  std::string fault_;
};

}  // namespace tolvaro::testing
