// Any text as the result memo could hold it, parsed as forum markup. The
// parse never fails and keeps its properties (tests/support/
// markup_invariants.h): every byte of the text in one node, in order;
// elements nested; faults in text order at places within the text. A parse
// bounded to half the nodes gives the same first nodes and the same faults,
// and its open elements are those the whole parse closes later. The fault
// list has a line per fault kept, the line of how many more, or the one
// line of a whole text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_failure.h"
#include "markup/markup_document.h"
#include "markup/markup_faults.h"
#include "tests/support/markup_invariants.h"

namespace {

using tolvaro::MarkupDocument;
using tolvaro::fuzzing::Fail;

void CheckPrefix(const MarkupDocument& whole, std::string_view text) {
  const std::size_t bound = whole.nodes.size() / 2;
  const MarkupDocument prefix = tolvaro::ParseMarkup(text, bound);
  if (prefix.nodes.size() != bound) Fail("a bounded parse kept " + std::to_string(prefix.nodes.size()) + " nodes");
  if (const std::string broken = tolvaro::testing::MarkupInvariantBroken(prefix, text, false); !broken.empty()) {
    Fail("bounded parse: " + broken);
  }
  if (prefix.faults != whole.faults || prefix.faultCount != whole.faultCount) Fail("a bounded parse's faults differ");
  for (std::size_t i = 0; i < bound; ++i) {
    const tolvaro::MarkupNode& kept = prefix.nodes[i];
    const tolvaro::MarkupNode& full = whole.nodes[i];
    const bool closedLater = full.kind == tolvaro::MarkupNodeKind::Open && full.partner >= bound;
    if (kept.kind != full.kind || kept.tag != full.tag || kept.source != full.source || kept.parent != full.parent ||
        kept.partner != (closedLater ? tolvaro::kNoMarkupNode : full.partner)) {
      Fail("node " + std::to_string(i) + " differs in a bounded parse");
    }
  }
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < bound; ++i) {
    if (whole.nodes[i].kind == tolvaro::MarkupNodeKind::Open && whole.nodes[i].partner >= bound) open.push_back(i);
  }
  if (tolvaro::MarkupOpenElements(prefix, bound) != open) Fail("open elements at the bound");
}

void CheckFaultLines(const MarkupDocument& document) {
  const std::vector<std::string> lines = tolvaro::MarkupFaultLines(document);
  const std::size_t expected =
      document.faultCount == 0 ? 1 : document.faults.size() + (document.faultCount > document.faults.size() ? 1 : 0);
  if (lines.size() != expected) Fail("fault list of " + std::to_string(lines.size()) + " lines");
  for (const std::string& line : lines) {
    if (line.empty() || line.find_first_of("\r\n") != std::string::npos) Fail("a fault line empty or broken");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const MarkupDocument whole = tolvaro::ParseMarkup(text);
  if (const std::string broken = tolvaro::testing::MarkupInvariantBroken(whole, text, true); !broken.empty()) {
    Fail(broken);
  }
  // An element ends without its tag only with a fault that says so.
  if (whole.faultCount == 0) {
    for (const tolvaro::MarkupNode& node : whole.nodes) {
      if (node.kind == tolvaro::MarkupNodeKind::Close && node.source.size == 0) Fail("unclosed without a fault");
    }
  }
  CheckFaultLines(whole);
  CheckPrefix(whole, text);
  return 0;
}
