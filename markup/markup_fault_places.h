#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "markup/markup_document.h"

namespace tolvaro {

// The faults of one parse, kept as they are found and out of text order (a
// missing closing tag is known only at the end of the text). It keeps the
// first `limit` by place, and no more than twice that many at any time.
class MarkupFaultCollector {
 public:
  explicit MarkupFaultCollector(std::size_t limit) : limit_(limit) {}

  void Add(const MarkupFault& fault);
  std::size_t Count() const { return count_; }

  // The faults kept, in text order (those at one place in the order found),
  // with their lines and columns in text.
  std::vector<MarkupFault> Placed(std::string_view text);

 private:
  struct Found {
    std::size_t sequence;
    MarkupFault fault;
  };

  static bool ByPlace(const Found& a, const Found& b);
  void KeepFirst();

  std::size_t limit_;
  std::size_t count_ = 0;
  std::vector<Found> kept_;
};

}  // namespace tolvaro
