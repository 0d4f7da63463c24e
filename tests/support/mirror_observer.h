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
// that does not fit the table as it stands when heard. A change announced in
// two calls must find the table still as the copy shows it at the first call,
// and its second call must come next, for the same row. After every operation
// the copy must equal the table; Mismatch says how it differs otherwise.
class MirrorObserver : public TableObserver {
 public:
  explicit MirrorObserver(PersTable& table) : table_(table) {
    Reread();
    table_.Attach(this);
  }
  ~MirrorObserver() override { table_.Detach(this); }
  MirrorObserver(const MirrorObserver&) = delete;
  MirrorObserver& operator=(const MirrorObserver&) = delete;

  void TableAboutToReset() override { Open(Announced::Reset, 0, "a reset"); }
  void TableReset() override {
    if (Close(Announced::Reset, 0, "a reset")) Reread();
  }
  void RowAboutToBeInserted(std::size_t row) override {
    if (row > rows_.size()) return Note("announced row " + std::to_string(row) + " past the end");
    Open(Announced::Insert, row, "an insert");
  }
  void RowInserted(std::size_t row) override {
    if (!Close(Announced::Insert, row, "an insert")) return;
    Apply([&] { rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), table_.Row(row)); });
  }
  void RowAboutToBeRemoved(std::size_t row) override {
    if (row >= rows_.size()) return Note("announced the removal of row " + std::to_string(row) + " it never showed");
    Open(Announced::Remove, row, "a removal");
  }
  void RowRemoved(std::size_t row) override {
    if (!Close(Announced::Remove, row, "a removal")) return;
    Apply([&] { rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row)); });
  }
  void RowChanged(std::size_t row) override {
    if (!Outside("a row change")) return;
    if (row >= rows_.size()) return Note("changed row " + std::to_string(row) + " that it never showed");
    Apply([&] { rows_[row] = table_.Row(row); });
  }
  void FieldChanged(int field) override {
    if (!Outside("a field change")) return;
    if (field < 0 || field >= table_.FieldCount()) Note("changed field " + std::to_string(field));
  }
  void CurrentChanged() override {
    if (Outside("a current change")) current_ = table_.CurrentRow();
  }

  // "" when the copy equals the table and every notification fitted.
  std::string Mismatch() const {
    if (!fault_.empty()) return fault_;
    if (announced_) return "a change announced and never made";
    if (const std::string differs = Differs(); !differs.empty()) return differs;
    if (current_ != table_.CurrentRow()) return "current row differs";
    return {};
  }

 private:
  enum class Announced { Insert, Remove, Reset };
  struct Announcement {
    Announced what;
    std::size_t row;
  };

  void Reread() {
    open_ = table_.IsOpen();
    rows_.clear();
    for (std::size_t row = 0; row < table_.RowCount(); ++row) rows_.push_back(table_.Row(row));
    current_ = table_.CurrentRow();
  }

  std::string Differs() const {
    if (open_ != table_.IsOpen()) return "open state differs";
    if (rows_.size() != table_.RowCount()) {
      return "shows " + std::to_string(rows_.size()) + " rows of " + std::to_string(table_.RowCount());
    }
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (!(rows_[row] == table_.Row(row))) return "row " + std::to_string(row) + " differs";
    }
    return {};
  }

  // The first call of a pair: none may be open, and the table must still
  // stand as the copy shows it.
  void Open(Announced what, std::size_t row, const std::string& change) {
    if (!Outside(change + " announced")) return;
    if (const std::string differs = Differs(); !differs.empty()) {
      return Note(change + " announced after the table changed: " + differs);
    }
    announced_ = Announcement{what, row};
  }

  // The second call of a pair: it must end the change announced last.
  bool Close(Announced what, std::size_t row, const std::string& change) {
    if (!announced_ || announced_->what != what || announced_->row != row) {
      Note(change + " made without its announcement");
      announced_.reset();
      return false;
    }
    announced_.reset();
    return true;
  }

  bool Outside(const std::string& heard) {
    if (!announced_) return true;
    Note(heard + " heard between the two calls of a pair");
    return false;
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
  std::optional<Announcement> announced_;
  std::string fault_;
};

}  // namespace tolvaro::testing
