// Writes to standard output the character sheets and duel reports of
// generated characters, each with the number of faults the markup parser
// finds in it, for bbcode_compare.pl to parse again with Parse::BBCode.
// Every case is a line "case NAME KIND FAULTS SIZE", then SIZE bytes of
// memo text and a line feed; KIND is "clean" for values without brackets
// (line breaks only in the description) and "mixed" for values that also
// hold brackets, tags and line breaks. The seed is fixed: every run writes
// the same cases.

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "duel/duel_report.h"
#include "markup/markup_document.h"
#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "sheet/memo_text.h"
#include "sheet/pers_sheet.h"
#include "tests/support/cp1251.h"

namespace {

using tolvaro::testing::Cp1251;

constexpr int kCharacters = 1500;

// What can break markup, written into values as they are.
const std::vector<std::string> kHazards = {
    "[", "]", "]]", "[[", "[/", "\r\n", "\r", "\n", "[b]", "[/b]", "[b]x[/b]", "[B]", "[/I]", "[i]", "[/i]",
    "[u]", "[/u]", "[s]", "[/s]", "[center]", "[/center]", "[quote]", "[/quote]", "[quote=a b]", "[color=red]",
    "[/color]", "[color=", "[size=5]", "[/size]", "[color=red]x[/color]", "[url]http://example.org/a[/url]",
    "[url]javascript:alert(1)[/url]", "[url=file:///etc/passwd]", "[url=http://example.org]", "[/url]", "[table]",
    "[/table]", "[tr]", "[/tr]", "[td]", "[/td]", "[th]", "[/th]", "[td align=left]", "[td id=x align=middle]",
    "[more=x]", "[more=]", "[more]", "[/more]", "[priv=y]", "[/priv]", "[x]", "[/x]", "[bold]", "<img src=x>",
    "<script>alert(1)</script>",
};

class Generator {
 public:
  int Below(int bound) { return static_cast<int>(random_() % static_cast<std::uint32_t>(bound)); }
  bool OneIn(int n) { return Below(n) == 0; }

  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }

  std::string Login() {
    static const std::string kChars = "abcdefghijklmnopqrstuvwxyz0123456789_";
    std::string login;
    for (int i = 3 + Below(10); i > 0; --i) login += kChars[static_cast<std::size_t>(Below(static_cast<int>(kChars.size())))];
    return login;
  }

  std::string Word() {
    static const std::vector<std::string> kWords = {
        Cp1251("Эльза"), Cp1251("Страж"), Cp1251("Наёмник"), Cp1251("север"), Cp1251("меч"), Cp1251("ёж"),
        "Ragnar", "of", Cp1251("Ночной"), Cp1251("дозор"), "x", "http://example.org", "<b>", "&amp;", "file:///c:/x"};
    return Pick(kWords);
  }

  std::string Words(int count, const char* separator) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += separator;
      text += Word();
    }
    return text;
  }

  std::string Name() { return Words(1 + Below(3), " "); }

  std::string Description() {
    static const std::vector<std::string> kPunctuation = {". ", ", ", "! ", " - ", ": ", "; ", " (", ") ", "\" "};
    std::string text;
    for (int line = Below(5); line > 0; --line) {
      for (int i = Below(12); i > 0; --i) text += Word() + Pick(kPunctuation);
      if (line > 1) text += "\r\n";
    }
    return text;
  }

  // A clean value with hazards put in at random places.
  std::string Mixed(std::string text) {
    for (int i = 1 + Below(3); i > 0; --i) {
      const std::size_t at = static_cast<std::size_t>(Below(static_cast<int>(text.size()) + 1));
      text.insert(at, Pick(kHazards));
    }
    return text;
  }

  std::string Integer() {
    if (OneIn(8)) return {};
    return std::to_string(Below(2000) - 100);
  }

  tolvaro::Wound AnyWound() {
    tolvaro::Wound wound;
    wound.Landed = OneIn(2);
    wound.Location = static_cast<tolvaro::HitLocation>(1 + Below(6));
    wound.Grade = static_cast<tolvaro::WoundGrade>(1 + Below(4));
    return wound;
  }

 private:
  std::mt19937 random_{20260412};
};

void WriteCase(const std::string& name, bool clean, const std::string& text) {
  const tolvaro::MarkupDocument document = tolvaro::ParseMarkup(text);
  std::printf("case %s %s %zu %zu\n", name.c_str(), clean ? "clean" : "mixed", document.faultCount, text.size());
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int main() {
  Generator generator;
  for (int character = 0; character < kCharacters; ++character) {
    const bool clean = character % 2 == 0;
    const auto text = [&](std::string value) { return clean || generator.OneIn(3) ? value : generator.Mixed(value); };
    const std::string login = text(generator.Login());
    const std::string name = text(generator.Name());
    const std::string description = text(generator.Description());

    tolvaro::PersTable list("mdBat1");
    tolvaro::AddPersFields(list);
    list.Open();
    list.Append();
    list.Field(tolvaro::kLogin).SetAsString(login);
    list.Field(tolvaro::kName).SetAsString(name);
    for (int field : {tolvaro::kS, tolvaro::kL, tolvaro::kK, tolvaro::kM, tolvaro::kR, tolvaro::kB, tolvaro::kE,
                      tolvaro::kRE}) {
      list.Field(field).SetAsString(generator.Integer());
    }
    list.Field(tolvaro::kD).SetAsString(description);
    list.Post();
    WriteCase("sheet" + std::to_string(character), clean, tolvaro::MemoText(tolvaro::PersSheetLines(list)));

    tolvaro::DuelOutcome outcome;
    outcome.Wound1 = generator.AnyWound();
    outcome.Wound2 = generator.AnyWound();
    const std::string otherName = text(generator.Name());
    WriteCase("report" + std::to_string(character), clean,
              tolvaro::MemoText(tolvaro::DuelReport(outcome, name, otherName)));
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
