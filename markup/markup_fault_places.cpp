/*
 * Gathers the faults of one parse as they are found, out of text order, and keeps only the first
 * limit_ of them by place. Add numbers each fault with a running sequence and trims the store
 * through KeepFirst when it grows to twice the limit. Placed trims once more, sorts, and walks the
 * text a single time to give each fault its line and column.
 */
#include "markup/markup_fault_places.h"

#include <algorithm>

namespace tolvaro {
bool MarkupFaultCollector::ByPlace(const Found& a, const Found& b) {
  // Ties go to the earlier sequence, so the order is total and faults at one offset keep the order
  // they were found in.
  return a.fault.offset != b.fault.offset ? a.fault.offset < b.fault.offset : a.sequence < b.sequence;
}

void MarkupFaultCollector::Add(const MarkupFault& fault) {
  kept_.push_back({count_++, fault});
  // With limit_ 3, the sixth fault makes six kept, and this trims them back to the first three by
  // place. The second test matters only when limit_ is 0, where size >= 0 always holds.
  if (kept_.size() >= 2 * limit_ && kept_.size() > limit_) KeepFirst();
}

void MarkupFaultCollector::KeepFirst() {
  if (kept_.size() <= limit_) return;
  std::nth_element(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(limit_), kept_.end(),
                   ByPlace);
  kept_.resize(limit_);
}

std::vector<MarkupFault> MarkupFaultCollector::Placed(std::string_view text) {
  KeepFirst();
  std::sort(kept_.begin(), kept_.end(), ByPlace);
  std::vector<MarkupFault> placed;
  placed.reserve(kept_.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  std::size_t at = 0;
  // A fault never lies between the CR and the LF of a pair.
  for (const Found& found : kept_) {
    while (at < found.fault.offset) {
      const char c = text[at++];
      if (c == '\r' && at < text.size() && text[at] == '\n') ++at;
      if (c == '\r' || c == '\n') {
        ++line;
        lineStart = at;
      }
    }
    MarkupFault fault = found.fault;
    fault.line = line;
    fault.column = fault.offset - lineStart + 1;
    placed.push_back(fault);
  }
  return placed;
}

}  // namespace tolvaro
