#pragma once

#include <vector>

#include "roster/field_value.h"
#include "roster/pers_field.h"

namespace tolvaro {

class PersTable;

// One record of a table: a value per field, in the table's field order, the
// table's own RecId first.
using PersRecord = std::vector<FieldValue>;

// Adds the twelve character fields after RecId to a closed table that holds
// RecId alone.
void AddPersFields(PersTable& table);

}  // namespace tolvaro
