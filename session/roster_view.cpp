/*
 * Reads the session's tables for the window through const references, and turns stored fields into
 * RosterValue through ValueOf. Attach and Detach are const yet pass straight on to the shared
 * RosterNotices.
 */
#include "session/roster_view.h"

#include <memory>

#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "session/roster_notices.h"
#include "session/roster_rows.h"

namespace tolvaro {

RosterValue ValueOf(const PersRecord& record, int field) {
  const FieldValue& value = record.at(static_cast<std::size_t>(field));
  RosterValue shown;
  shown.isNull = value.isNull;
  // Whether a value is a number depends on the field: any field other than kLogin, kName or kD
  // counts as a number, whatever the record holds.
  shown.isNumber = !RosterView::IsText(field);
  shown.number = value.number;
  shown.text = value.text;
  return shown;
}

RosterView::RosterView(const PersTable& pers, const PersTable& bat1, const PersTable& bat2, RosterNotices& notices)
    : pers_(pers), bat1_(bat1), bat2_(bat2), notices_(notices) {}

bool RosterView::IsOpen() const { return pers_.IsOpen(); }

std::size_t RosterView::RowCount() const { return pers_.RowCount(); }

std::optional<std::size_t> RosterView::CurrentRow() const { return pers_.CurrentRow(); }

bool RosterView::HasCurrent() const { return pers_.IsOpen() && pers_.CurrentRecord() != nullptr; }

// Reads the kRecId number directly, without looking at its null flag.
std::int32_t RosterView::RecIdAt(std::size_t row) const { return pers_.Row(row)[kRecId].number; }

RosterValue RosterView::Value(std::size_t row, int field) const { return ValueOf(pers_.Row(row), field); }

RosterValue RosterView::Current(int field) const {
  const PersRecord* record = pers_.CurrentRecord();
  return record == nullptr ? RosterValue{} : ValueOf(*record, field);
}

bool RosterView::HasPendingChange() const { return pers_.Modified(); }

bool RosterView::IsText(int field) { return field == kLogin || field == kName || field == kD; }

int RosterView::TextLimit(int field) {
  switch (field) {
    case kLogin:
      return kLoginSize;
    case kName:
      return kNameSize;
    case kD:
      return kDescrSize;
    default:
      // Any field that is not text keeps no characters, so its limit is 0.
      return 0;
  }
}

DuelListSnapshot RosterView::DuelListNow(DuelList list) const {
  const PersTable& table = list == DuelList::First ? bat1_ : bat2_;
  auto rows = std::make_shared<DuelListSnapshot::Rows>();
  // The snapshot shares the list's records, so it keeps them alive after a later refill.
  rows->records = table.Share();
  // A list that was never filled has at most one field, so a count above one means the character
  // fields are there.
  rows->hasCharacterFields = table.FieldCount() > 1;
  rows->current = table.CurrentRow();
  return DuelListSnapshot(std::move(rows));
}

void RosterView::Attach(RosterObserver* observer) const { notices_.Attach(observer); }

void RosterView::Detach(RosterObserver* observer) const { notices_.Detach(observer); }

}  // namespace tolvaro
