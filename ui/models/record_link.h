#pragma once

#include <QObject>

#include <string_view>

#include "roster/pers_table.h"
#include "roster/table_observer.h"
#include "session/roster_session.h"

namespace tolvaro::ui {

// The data link between the roster's current record and the controls that
// show and edit it (dsPers): the table's notifications about that record as
// signals, and the session's way to set a value. The controls read the
// record through the table.
class RecordLink : public QObject, private tolvaro::TableObserver {
  Q_OBJECT

 public:
  // The session outlives the link.
  explicit RecordLink(tolvaro::RosterSession& session, QObject* parent = nullptr);
  ~RecordLink() override;

  const tolvaro::PersTable& Table() const { return session_.Pers(); }

  // Whether the table has a current record to show and edit.
  bool HasRecord() const;

  // The current record's value of a field, as text (AsString).
  std::string Text(int field) const;

  // An entry finished in an editor: the session sets the field (Windows-1251
  // text, or a number) of the current record. Throws what the session throws.
  void SetField(int field, std::string_view text) { session_.SetField(field, text); }
  void SetField(int field, double number) { session_.SetField(field, number); }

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

  tolvaro::RosterSession& session_;
};

}  // namespace tolvaro::ui
