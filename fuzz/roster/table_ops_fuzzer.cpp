// Reads its bytes as a run of operations on the roster mdPers with its rules
// (new character, delete, the writes that run the change rule) and on the
// table itself: inserts, appends, edits, field writes of every kind and
// value, posts, cancels, moves, copies into a duel list, close and open, and
// saves and loads through memory. After every step the roster must equal a
// plain model of the table's rules (records, cursor, the one pending change,
// RecIds, the derived values the change rule gives or leaves), every failure
// must be the one the model expects, committed RecIds must be unique, and
// what the bound controls heard must add up to the table as it stands, each
// change of rows or of the whole table announced while the table still stood
// as before and ended right after.

#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_failure.h"
#include "fuzz/roster/reference_integer.h"
#include "fuzz/roster/table_model.h"
#include "roster/error.h"
#include "roster/integer_text.h"
#include "roster/pers_formulas.h"
#include "roster/pers_record.h"
#include "roster/roster_rules.h"
#include "rosterfile/roster_file.h"
#include "tests/support/mirror_observer.h"
#include "tests/support/pers_table_with_fields.h"
#include "tests/support/table_snapshot.h"

namespace {

using tolvaro::Error;
using tolvaro::FieldKind;
using tolvaro::FieldValue;
using tolvaro::PersTable;
using tolvaro::fuzzing::Fail;
using tolvaro::fuzzing::TableModel;

constexpr int kMaxSteps = 256;
constexpr tolvaro::PersField kHooked[] = {tolvaro::kS, tolvaro::kL, tolvaro::kK,
                                          tolvaro::kM, tolvaro::kR, tolvaro::kB};

const char* const kTexts[] = {"",    "0",          "1",           "5",          "-5",  "99",   "100",
                              "101", "1000",       "2147483647",  "-2147483648", "$7FFFFFFF",
                              " 12", "0x10",       "abc",         "12 ",        "</V>", "a</R>b",
                              "<R>", "line\r\nnext", "lone\nbreak", "1.5"};
const double kNumbers[] = {1.0,  100.0, 0.0,  -1.0, 2.5,          -2.5,          99.5,         1000.0,
                           1e10, -1e10, 2147483647.0, 2147483647.5, -2147483648.0, -2147483648.5,
                           std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};

std::string PickText(FuzzedDataProvider& input) {
  if (input.ConsumeBool()) return input.PickValueInArray(kTexts);
  return input.ConsumeRandomLengthString(1100);
}

double PickNumber(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: return input.PickValueInArray(kNumbers);
    case 1: return input.ConsumeIntegral<std::int32_t>();
    default: return input.ConsumeFloatingPoint<double>();
  }
}

// A field's name in any letter case, or a name that no field has.
std::string PickFieldName(FuzzedDataProvider& input) {
  if (input.ConsumeIntegralInRange(0, 3) == 0) return input.ConsumeRandomLengthString(4);
  std::string name =
      tolvaro::PersFieldName(static_cast<tolvaro::PersField>(input.ConsumeIntegralInRange(0, tolvaro::kPersFieldCount - 1)));
  for (char& c : name) {
    if (input.ConsumeBool()) c = static_cast<char>(c ^ 0x20);
  }
  return name;
}

// A roster text built from pieces the reader looks for: records of pairs
// whose names are field names in any letter case (or none), whose values
// are the texts above, with junk between them; sometimes raw bytes.
std::string PickRosterText(FuzzedDataProvider& input) {
  if (input.ConsumeIntegralInRange(0, 7) == 0) return input.ConsumeRandomLengthString(600);
  std::string text;
  const int records = input.ConsumeIntegralInRange(0, 4);
  for (int record = 0; record < records; ++record) {
    text += "<R>";
    const int pairs = input.ConsumeIntegralInRange(0, 14);
    for (int pair = 0; pair < pairs; ++pair) {
      text += "<F>" + PickFieldName(input) + "</F><V>" + PickText(input) + "</V>";
    }
    text += "</R>";
    if (input.ConsumeBool()) text += input.ConsumeRandomLengthString(8);
  }
  return text;
}

// A field value as the model converts what a write is given; throws the
// conversion's message as the field would.
FieldValue FromText(const tolvaro::FieldDef& def, std::string_view text) {
  FieldValue value;
  if (def.kind == FieldKind::Integer) {
    if (text.empty()) return value;
    const auto number = tolvaro::fuzzing::ReferenceInteger(text);
    if (!number) throw Error(tolvaro::InvalidIntegerMessage(text, def.name));
    return FieldValue{false, *number, {}};
  }
  text = text.substr(0, text.find('\0'));
  return FieldValue{false, 0, std::string(text.substr(0, static_cast<std::size_t>(def.size)))};
}

FieldValue FromNumber(const tolvaro::FieldDef& def, double number) {
  if (def.kind == FieldKind::Text) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    return FromText(def, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  }
  const double rounded = std::nearbyint(number);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw Error(tolvaro::kInvalidFloatOperation);
  return FieldValue{false, static_cast<std::int32_t>(rounded), {}};
}

std::string Outcome(const std::optional<std::string>& failure) { return failure ? "[" + *failure + "]" : "success"; }

// What a step may do to the roster, and the model of it.
class Session {
 public:
  Session() : pers_("mdPers"), roster_(pers_), bat_("mdBat1"), model_("mdPers", tolvaro::kPersFieldCount) {}

  void Step(FuzzedDataProvider& input) {
    const int operation = input.ConsumeIntegralInRange(0, 21);
    log_ << operation << ' ';
    switch (operation) {
      case 0: return Run([&] { roster_.NewPers(); }, [&] { ModelNewPers(); });
      case 1: return Run([&] { roster_.DeletePers(); }, [&] {
                if (model_.RecordCount() > 0) model_.Delete();
              });
      case 2: return Run([&] { pers_.Insert(); }, [&] { model_.Insert(); });
      case 3: return Run([&] { pers_.Append(); }, [&] { model_.Append(); });
      case 4: return Run([&] { pers_.Edit(); }, [&] { model_.Edit(); });
      case 5: return Run([&] { pers_.Post(); }, [&] { model_.Post(); });
      case 6: return Run([&] { pers_.Cancel(); }, [&] { model_.Cancel(); });
      case 7: return Run([&] { pers_.First(); }, [&] { model_.First(); });
      case 8: return Run([&] { pers_.Next(); }, [&] { model_.Next(); });
      case 9: return Run([&] { pers_.Delete(); }, [&] { model_.Delete(); });
      case 10: {
        const std::int32_t recId = PickRecId(input);
        return Run([&] { pers_.GoToRecId(recId); }, [&] { model_.GoToRecId(recId); });
      }
      case 11: {
        const int field = PickField(input);
        const std::string text = PickText(input);
        return Run([&] { roster_.SetField(field, text); }, [&] {
          model_.Edit();
          ModelWrite(field, FromText(pers_.Def(field), text));
        });
      }
      case 12: {
        const int field = PickField(input);
        const double number = PickNumber(input);
        return Run([&] { roster_.SetField(field, number); }, [&] {
          model_.Edit();
          ModelWrite(field, FromNumber(pers_.Def(field), number));
        });
      }
      case 13: {
        const int field = PickField(input);
        return Run([&] { pers_.Field(field).Clear(); }, [&] { model_.Write(field, FieldValue{}); });
      }
      case 14: {
        const std::string name = PickFieldName(input);
        const std::string text = PickText(input);
        const int field = pers_.FieldIndex(name);
        return Run([&] { pers_.FieldByName(name).SetAsString(text); }, [&] {
          if (field < 0) throw Error("mdPers: Field '" + name + "' not found");
          model_.Write(field, FromText(pers_.Def(field), text));
        });
      }
      case 15: {
        // A write straight into the table, as a load makes it: no rule.
        const int field = PickField(input);
        const double number = PickNumber(input);
        return Run([&] { pers_.Field(field).SetAsFloat(number); },
                   [&] { model_.Write(field, FromNumber(pers_.Def(field), number)); });
      }
      case 16: return Run([&] { pers_.Close(); }, [&] { model_.Close(); });
      case 17: return Run([&] { pers_.Open(); }, [&] { model_.Open(); });
      case 18: return CopyToDuelList();
      case 19: return SaveAndReload();
      default: return Load(PickRosterText(input));
    }
  }

 private:
  // A broken property, with the operations that led to it.
  [[noreturn]] void Broken(const std::string& what) const { Fail(what + "\nafter operations " + log_.str()); }

  int PickField(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.PickValueInArray(kHooked);
    return input.ConsumeIntegralInRange(0, tolvaro::kPersFieldCount - 1);
  }

  std::int32_t PickRecId(FuzzedDataProvider& input) {
    if (pers_.RowCount() > 0 && input.ConsumeBool()) {
      const auto row = input.ConsumeIntegralInRange<std::size_t>(0, pers_.RowCount() - 1);
      return pers_.Row(row)[tolvaro::kRecId].number;
    }
    return input.ConsumeIntegral<std::int32_t>();
  }

  // Runs one step on the roster and on the model, and checks that both fail
  // alike and end alike.
  template <typename Real, typename Modelled>
  void Run(Real&& real, Modelled&& modelled) {
    std::optional<std::string> expected;
    try {
      modelled();
    } catch (const Error& e) {
      expected = e.what();
    }
    std::optional<std::string> actual;
    try {
      real();
    } catch (const Error& e) {
      actual = e.what();
    }
    // Messages end at a zero byte, as the message box shows them.
    if (expected.has_value() != actual.has_value() ||
        (expected && std::strcmp(expected->c_str(), actual->c_str()) != 0)) {
      Broken("expected " + Outcome(expected) + ", got " + Outcome(actual));
    }
    CheckRoster();
  }

  void CheckRoster() {
    const tolvaro::testing::TableSnapshot actual = tolvaro::testing::Snapshot(pers_);
    std::set<std::int32_t> recIds;
    for (std::size_t row = 0; row < actual.rows.size(); ++row) {
      // A pending change may carry any RecId; the committed one is kept.
      if (pers_.State() != tolvaro::TableState::Browse && actual.currentRow == row) continue;
      const FieldValue& recId = actual.rows[row][tolvaro::kRecId];
      if (recId.isNull || !recIds.insert(recId.number).second) Broken("committed RecIds are not unique");
    }
    model_.TakeUnknownRecIds(actual);
    const tolvaro::testing::TableSnapshot expected = model_.Snapshot();
    if (!(actual == expected)) {
      std::ostringstream out;
      out << "roster differs from the model\nexpected: " << expected << "actual: " << actual;
      Broken(out.str());
    }
    if (const std::string mismatch = persMirror_.Mismatch(); !mismatch.empty()) Broken("mdPers mirror: " + mismatch);
    if (const std::string mismatch = batMirror_.Mismatch(); !mismatch.empty()) Broken("mdBat1 mirror: " + mismatch);
  }

  // A write, then the change rule when the field carries it.
  void ModelWrite(int field, FieldValue value) {
    model_.Write(field, std::move(value));
    for (tolvaro::PersField hooked : kHooked) {
      if (field == hooked) return ModelChangeRule();
    }
  }

  void ModelChangeRule() {
    tolvaro::PersStats stats;
    stats.S = model_.Read(tolvaro::kS).number;
    stats.L = model_.Read(tolvaro::kL).number;
    stats.K = model_.Read(tolvaro::kK).number;
    stats.M = model_.Read(tolvaro::kM).number;
    stats.R = model_.Read(tolvaro::kR).number;
    stats.B = model_.Read(tolvaro::kB).number;
    model_.Write(tolvaro::kE, FieldValue{false, tolvaro::CalcE(stats), {}});
    model_.Write(tolvaro::kRE, FieldValue{false, tolvaro::CalcRE(stats), {}});
    model_.Write(tolvaro::kC, FieldValue{false, tolvaro::CalcC(stats), {}});
  }

  void ModelNewPers() {
    if (!model_.IsOpen()) model_.Open();
    model_.Insert();
    for (tolvaro::PersField field : kHooked) {
      const std::int32_t value = field == tolvaro::kS || field == tolvaro::kL || field == tolvaro::kK ? 1 : 100;
      model_.Write(field, FieldValue{false, value, {}});
    }
    ModelChangeRule();
    model_.Post();
  }

  // The walk of a save or a copy: the pending change settled, the last
  // record current, the end flag set.
  void ModelWalk() {
    model_.First();
    while (!model_.Eof()) model_.Next();
  }

  // RecIds that the RecId rule gives records offered in this order; none
  // once the largest RecId is reached, where the table picks any free one
  // (CheckRoster still finds them unique).
  static std::vector<std::int32_t> Renumbered(const std::vector<std::int32_t>& offered) {
    std::vector<std::int32_t> given;
    std::int32_t highest = 0;
    for (std::int32_t recId : offered) {
      if (recId <= highest) {
        if (highest == tolvaro::fuzzing::kLargestRecId) return {};  // the table's free choice
        recId = highest + 1;
      }
      given.push_back(highest = recId);
    }
    return given;
  }

  // A text as a roster file gives it back: every line break CR LF, then cut
  // to the field's size.
  static std::string ReadBack(const std::string& text, std::size_t size) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\n') {
        result += "\r\n";
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        result += text[i];
      }
    }
    return result.substr(0, size);
  }

  // Fields 1.. of a reloaded record agree with the saved one, a null text
  // counting as the empty text.
  static bool SameCharacter(const PersTable& table, const tolvaro::PersRecord& reloaded,
                            const tolvaro::PersRecord& saved) {
    for (int field = tolvaro::kLogin; field < tolvaro::kPersFieldCount; ++field) {
      const auto i = static_cast<std::size_t>(field);
      const tolvaro::FieldDef& def = table.Def(field);
      const bool same = def.kind == FieldKind::Text
                            ? reloaded[i].text == ReadBack(saved[i].text, static_cast<std::size_t>(def.size))
                            : reloaded[i] == saved[i];
      if (!same) return false;
    }
    return true;
  }

  void CopyToDuelList() {
    try {
      bat_.CopyFrom(pers_);
    } catch (const Error& e) {
      Broken(std::string("copy failed: ") + e.what());
    }
    if (model_.IsOpen()) ModelWalk();
    CheckRoster();
    if (bat_.IsOpen() != pers_.IsOpen() || bat_.FieldCount() != pers_.FieldCount()) Broken("copy: fields or state");
    const std::vector<tolvaro::PersRecord>& records = model_.Records();
    if (bat_.RecordCount() != records.size()) Broken("copy: record count");
    std::vector<std::int32_t> offered;
    for (const tolvaro::PersRecord& record : records) offered.push_back(record[tolvaro::kRecId].number);
    const std::vector<std::int32_t> expectedIds = Renumbered(offered);
    for (std::size_t row = 0; row < records.size(); ++row) {
      const tolvaro::PersRecord& copied = bat_.Row(row);
      if (!(std::vector(copied.begin() + 1, copied.end()) == std::vector(records[row].begin() + 1, records[row].end()))) {
        Broken("copy: record " + std::to_string(row) + " differs");
      }
      if (!expectedIds.empty() && copied[tolvaro::kRecId].number != expectedIds[row]) Broken("copy: RecId rule");
    }
    if (!records.empty() && bat_.CurrentRow() != records.size() - 1) Broken("copy: the last record is not current");
  }

  void SaveAndReload() {
    std::string text;
    std::optional<std::string> expectedRefusal;
    const bool writes = model_.IsOpen() && model_.RecordCount() > 0;
    if (writes) {
      ModelWalk();
      for (const tolvaro::PersRecord& record : model_.Records()) {
        for (const FieldValue& value : record) {
          if (value.text.find("</V>") != std::string::npos || value.text.find("</R>") != std::string::npos) {
            expectedRefusal = "refused";
          }
        }
      }
    }
    std::optional<std::string> refusal;
    try {
      text = tolvaro::SaveRosterText(pers_);
    } catch (const Error& e) {
      refusal = e.what();
    }
    if (refusal.has_value() != expectedRefusal.has_value()) Broken("save: expected " + Outcome(expectedRefusal) +
                                                                 ", got " + Outcome(refusal));
    if (refusal && !refusal->starts_with("\xCF\xE5\xF0\xF1\xEE\xED\xE0\xE6 ")) Broken("save refusal: " + *refusal);
    if (!writes && !text.empty()) Broken("a roster without records wrote text");
    CheckRoster();
    if (refusal || !writes) return;

    const std::vector<tolvaro::PersRecord> saved = model_.Records();
    Load(text);
    if (pers_.RecordCount() != saved.size() || pers_.State() != tolvaro::TableState::Browse) Broken("reload: records");
    std::vector<std::int32_t> offered;
    for (const tolvaro::PersRecord& record : saved) offered.push_back(record[tolvaro::kRecId].number);
    const std::vector<std::int32_t> expectedIds = Renumbered(offered);
    for (std::size_t row = 0; row < saved.size(); ++row) {
      const std::size_t from = saved.size() - 1 - row;
      if (!SameCharacter(pers_, pers_.Row(row), saved[from])) Broken("reload: record " + std::to_string(row));
      if (!expectedIds.empty() && pers_.Row(row)[tolvaro::kRecId].number != expectedIds[from]) {
        Broken("reload: RecId rule");
      }
    }
  }

  // The load command: the file's values as they stand, no rule run. A
  // failed load must leave the roster as it was.
  void Load(const std::string& text) {
    std::optional<std::string> failure;
    try {
      tolvaro::LoadRosterText(pers_, text);
    } catch (const Error& e) {
      failure = e.what();
    }
    if (failure) {
      if (!std::strstr(failure->c_str(), "' is not a valid integer value for field '")) Broken("load: " + *failure);
      CheckRoster();  // as it was
      return;
    }
    if (!pers_.IsOpen()) Broken("a load left the roster closed");
    if (pers_.RecordCount() > 0 && (pers_.State() != tolvaro::TableState::Browse || pers_.CurrentRow() != 0u)) {
      Broken("a load left a change pending or another record current");
    }
    model_.Adopt(pers_);
    CheckRoster();
  }

  tolvaro::testing::PersTableWithFields pers_;
  tolvaro::RosterRules roster_;
  PersTable bat_;
  TableModel model_;
  tolvaro::testing::MirrorObserver persMirror_{pers_};
  tolvaro::testing::MirrorObserver batMirror_{bat_};
  std::ostringstream log_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Session session;
  for (int step = 0; step < kMaxSteps && input.remaining_bytes() > 0; ++step) session.Step(input);
  return 0;
}
