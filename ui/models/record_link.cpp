#include "ui/models/record_link.h"

namespace tolvaro::ui {

RecordLink::RecordLink(tolvaro::PersTable& table, QObject* parent) : QObject(parent), table_(table) {
  table_.Attach(this);
}

RecordLink::~RecordLink() { table_.Detach(this); }

bool RecordLink::HasRecord() const { return table_.IsOpen() && table_.CurrentRecord() != nullptr; }

void RecordLink::BeginEdit() {
  if (HasRecord() && table_.State() == tolvaro::TableState::Browse) table_.Edit();
}

void RecordLink::RowChanged(std::size_t row) {
  if (table_.CurrentRow() == row) emit ValuesChanged();
}

}  // namespace tolvaro::ui
