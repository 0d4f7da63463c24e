#pragma once

#include <string>
#include <vector>

#include "markup/markup_document.h"

namespace tolvaro {

// What the fault is, in the user's words (Windows-1251): "Тег [b] не закрыт".
std::string MarkupFaultText(const MarkupFault& fault);

// The list under the preview, one line per fault kept, in text order, each
// with its place: "Строка 3, символ 5: Тег [b] не закрыт"; after them, when
// the text has more faults than are kept, one line with how many more. A
// text without faults gives the one line kMarkupWhole.
std::vector<std::string> MarkupFaultLines(const MarkupDocument& document);

extern const char* const kMarkupWhole;

}  // namespace tolvaro
