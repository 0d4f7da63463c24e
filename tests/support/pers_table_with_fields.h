#pragma once

#include <string>
#include <utility>

#include "roster/pers_record.h"
#include "roster/pers_table.h"

namespace tolvaro::testing {

// A roster table with the character fields and no change hooks.
class PersTableWithFields : public PersTable {
 public:
  explicit PersTableWithFields(std::string name = "mdPers") : PersTable(std::move(name)) { AddPersFields(*this); }
};

}  // namespace tolvaro::testing
