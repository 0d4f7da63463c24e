#pragma once

#include <cstddef>
#include <string>

#include "roster/cp1251_literal.h"

namespace tolvaro::bench {

// A description of 1000 characters, as long as the editor takes: words,
// punctuation and line breaks, each break counting two.
inline std::string LongDescription() {
  const std::string words[] = {"Наёмница"_cp1251, "с"_cp1251,      "севера,"_cp1251, "меч"_cp1251,
                               "и"_cp1251,        "щит."_cp1251, "Ночной"_cp1251,  "дозор"_cp1251};
  std::string description;
  for (std::size_t i = 0;; ++i) {
    const std::string next = (i % 12 == 11 ? "\r\n" : (i == 0 ? "" : " ")) + words[i % 8];
    if (description.size() + next.size() > 1000) break;
    description += next;
  }
  description.append(1000 - description.size(), '.');
  return description;
}

}  // namespace tolvaro::bench
