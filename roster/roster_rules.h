#pragma once

#include <string_view>

#include "roster/pers_table.h"

namespace tolvaro {

// The roster's rules over mdPers: the new-character and delete operations and
// the writes of a value with the change rule that keeps E, RE and C up to
// date. Whoever holds the open roster owns both the table and this.
class RosterRules {
 public:
  // REQUIRES: pers holds the character fields.
  explicit RosterRules(PersTable& pers) : pers_(pers) {}
  RosterRules(const RosterRules&) = delete;
  RosterRules& operator=(const RosterRules&) = delete;

  // "Новый": opens the roster if closed, inserts a character with the default
  // attributes and skills before the current one, computes its derived values
  // and posts it.
  void NewPers();

  // "Удалить": deletes the current character at once when there is any.
  void DeletePers();

  // An editor's write into a field of the current character: the record
  // enters its edit state unless a change is pending, the value is written
  // (AsString or AsFloat), and a write into S, L, K, M, R or B runs the change
  // rule, whether or not the value differs. The change stays pending.
  void SetField(int field, std::string_view text);
  void SetField(int field, double number);

  // mdPersFieldChange: E, RE and C of the current record from S, L, K, M, R, B.
  // When the cost fails (a skill below 100), E and RE keep their new values,
  // C its old one, and the failure propagates with the change still pending.
  void PersFieldChange();

 private:
  void AfterWrite(int field);

  PersTable& pers_;
};

}  // namespace tolvaro
