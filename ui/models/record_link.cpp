#include "ui/models/record_link.h"

namespace tolvaro::ui {

RecordLink::RecordLink(tolvaro::RosterSession& session, QObject* parent) : QObject(parent), session_(session) {
  Table().Attach(this);
}

RecordLink::~RecordLink() { Table().Detach(this); }

bool RecordLink::HasRecord() const { return Table().IsOpen() && Table().CurrentRecord() != nullptr; }

std::string RecordLink::Text(int field) const {
  return tolvaro::ValueAsString(Table().Def(field).kind, Table().CurrentValue(field));
}

void RecordLink::RowChanged(std::size_t row) {
  if (Table().CurrentRow() == row) emit ValuesChanged();
}

}  // namespace tolvaro::ui
