/*
 * Connects editors to the session's current character: reads go through the session's read-only
 * view, writes go through SetField, and the view's notices become RecordChanged and ValuesChanged.
 * Attaching in the constructor and detaching in the destructor tie the notices to the link's
 * lifetime.
 */
#include "ui/models/record_link.h"

#include <new>

#include "session/failure_message.h"

namespace tolvaro::ui {

RecordLink::RecordLink(tolvaro::RosterSession& session, QObject* parent) : QObject(parent), session_(session) {
  session_.View().Attach(this);
}

RecordLink::~RecordLink() { session_.View().Detach(this); }

bool RecordLink::HasRecord() const { return session_.View().HasCurrent(); }

tolvaro::RosterValue RecordLink::Value(int field) const { return session_.View().Current(field); }

std::string RecordLink::Text(int field) const { return Value(field).AsText(); }

int RecordLink::TextLimit(int field) { return tolvaro::RosterView::TextLimit(field); }

bool RecordLink::Enter(int field, const QVariant& value) {
  if (!HasRecord()) return false;
  try {
    // A QByteArray is written as text; any other variant is read as an int and written as a
    // double.
    if (value.typeId() == QMetaType::QByteArray) {
      const QByteArray text = value.toByteArray();
      session_.SetField(field, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    } else {
      session_.SetField(field, static_cast<double>(value.toInt()));
    }
    return true;
  } catch (const std::bad_alloc& failure) {
    // Without a handler, running out of memory propagates.
    if (!onFailure_) throw;
    onFailure_(failure);
  } catch (const std::exception& failure) {
    // A fault of the program is no refusal, and nothing may hide one.
    if (!onFailure_ || !tolvaro::MessageOf(failure)) throw;
    onFailure_(failure);
  }
  return false;
}

void RecordLink::RowChanged(std::size_t row) {
  // Changes to rows other than the current one are ignored.
  if (session_.View().CurrentRow() == row) emit ValuesChanged();
}

}  // namespace tolvaro::ui
