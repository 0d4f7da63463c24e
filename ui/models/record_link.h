#pragma once

#include <QObject>

#include "roster/pers_table.h"
#include "roster/table_observer.h"

namespace tolvaro::ui {

// The data link between a table's current record and the controls that show
// and edit it (dsPers): the table's notifications about that record as
// signals, and the edit that starts by itself once the user changes a value.
// The controls read the record through the table.
class RecordLink : public QObject, private tolvaro::TableObserver {
  Q_OBJECT

 public:
  explicit RecordLink(tolvaro::PersTable& table, QObject* parent = nullptr);
  ~RecordLink() override;

  tolvaro::PersTable& Table() const { return table_; }

  // Whether the table has a current record to show and edit.
  bool HasRecord() const;

  // The user starts to change a value: the current record enters its edit
  // state unless a change is pending already.
  void BeginEdit();

 signals:
  // Another record became current, or the table was reset: every value may
  // differ, and there may be no record at all.
  void RecordChanged();
  // Some values of the current record changed (a post, a cancelled edit, a
  // write).
  void ValuesChanged();
  // One field of the current record was written; follows ValuesChanged.
  void FieldWritten(int field);

 private:
  void TableAboutToReset() override {}
  void TableReset() override { emit RecordChanged(); }
  void RowAboutToBeInserted(std::size_t) override {}
  void RowInserted(std::size_t) override {}
  void RowAboutToBeRemoved(std::size_t) override {}
  void RowRemoved(std::size_t) override {}
  void RowChanged(std::size_t row) override;
  void FieldChanged(int field) override { emit FieldWritten(field); }
  void CurrentChanged() override { emit RecordChanged(); }

  tolvaro::PersTable& table_;
};

}  // namespace tolvaro::ui
