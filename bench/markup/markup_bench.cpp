#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "duel/duel_report.h"
#include "markup/markup_document.h"
#include "markup/markup_faults.h"
#include "roster/cp1251_literal.h"
#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "sheet/memo_text.h"
#include "sheet/pers_sheet.h"

namespace tolvaro {
namespace {

constexpr std::size_t kLargeText = 50u << 20;
// What a preview window might draw of a large text.
constexpr std::size_t kPreviewNodes = 100'000;

// A description of 1000 characters, as long as the editor takes: words,
// punctuation and line breaks, each break counting two.
std::string LongDescription() {
  const std::string words[] = {"Наёмница"_cp1251, "с"_cp1251, "севера,"_cp1251, "меч"_cp1251,
                               "и"_cp1251,        "щит."_cp1251, "Ночной"_cp1251, "дозор"_cp1251};
  std::string description;
  for (std::size_t i = 0;; ++i) {
    const std::string next = (i % 12 == 11 ? "\r\n" : (i == 0 ? "" : " ")) + words[i % 8];
    if (description.size() + next.size() > 1000) break;
    description += next;
  }
  description.append(1000 - description.size(), '.');
  return description;
}

std::string SheetText() {
  PersTable list("mdBat1");
  AddPersFields(list);
  list.Open();
  list.Append();
  list.Field(kLogin).SetAsString("player1");
  list.Field(kName).SetAsString("Эльза"_cp1251);
  for (int field : {kS, kL, kK, kM, kR, kB, kE, kRE}) list.Field(field).SetAsString("150");
  list.Field(kD).SetAsString(LongDescription());
  list.Post();
  return MemoText(PersSheetLines(list));
}

std::string ReportText() {
  DuelOutcome outcome;
  outcome.Wound1 = {.Landed = true, .Location = HitLocation::Head, .Grade = WoundGrade::Heavy};
  outcome.Wound2 = {.Landed = true, .Location = HitLocation::LeftLeg, .Grade = WoundGrade::Light};
  return MemoText(DuelReport(outcome, "Страж"_cp1251, "Наёмник"_cp1251));
}

std::string Repeated(std::string_view piece) {
  std::string text;
  text.reserve(kLargeText + piece.size());
  while (text.size() < kLargeText) text += piece;
  return text;
}

void Parse(benchmark::State& state, const std::string& text, std::size_t maxNodes) {
  for (auto _ : state) {
    const MarkupDocument document = ParseMarkup(text, maxNodes);
    benchmark::DoNotOptimize(MarkupFaultLines(document));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_SheetWithLongDescription(benchmark::State& state) { Parse(state, SheetText(), kAllMarkupNodes); }
BENCHMARK(BM_SheetWithLongDescription)->Unit(benchmark::kMicrosecond);

void BM_DuelReport(benchmark::State& state) { Parse(state, ReportText(), kAllMarkupNodes); }
BENCHMARK(BM_DuelReport)->Unit(benchmark::kMicrosecond);

// 50 MB of sheets and reports pasted one after the other, whole and as a
// preview window would ask for it.
void BM_LargeTextOfSheets(benchmark::State& state) {
  static const std::string text = Repeated(SheetText() + ReportText());
  Parse(state, text, state.range(0) == 0 ? kAllMarkupNodes : kPreviewNodes);
}
BENCHMARK(BM_LargeTextOfSheets)->Arg(0)->Arg(1)->ArgName("preview")->Unit(benchmark::kMillisecond);

// 50 MB that are all faults: tags nested past the depth bound and never
// closed, a tag value without its "]" on one line, stray closing tags.
void BM_LargeTextOfFaults(benchmark::State& state) {
  static const std::string pieces[] = {"[quote]", "[color=", "[/b]"};
  static const std::string texts[] = {Repeated(pieces[0]), Repeated(pieces[1]), Repeated(pieces[2])};
  Parse(state, texts[state.range(0)], kPreviewNodes);
}
BENCHMARK(BM_LargeTextOfFaults)->DenseRange(0, 2)->ArgName("kind")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvaro
