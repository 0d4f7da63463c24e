#pragma once

#include <string>
#include <string_view>

#include "markup/markup_document.h"
#include "markup/markup_tags.h"

namespace tolvaro::testing {

// A document's nodes in one line, for comparing with an expected structure:
// "text" for a Text node, BR for a line break, ~ for bytes not shown,
// <b>, <color=red>, <url=http://a web>, <td align=center id=x> for an
// element's opening tag, </b> for its closing tag and </b*> where it ends
// without one.
inline std::string Notation(const MarkupDocument& document, std::string_view text) {
  std::string out;
  for (const MarkupNode& node : document.nodes) {
    if (!out.empty()) out += ' ';
    const std::string name(InfoOf(node.tag).name);
    switch (node.kind) {
      case MarkupNodeKind::Text: out += '"' + std::string(node.source.In(text)) + '"'; break;
      case MarkupNodeKind::LineBreak: out += "BR"; break;
      case MarkupNodeKind::Hidden: out += '~'; break;
      case MarkupNodeKind::Open:
        out += '<' + name;
        if (node.tag == MarkupTag::Url || node.value.size > 0) out += '=' + std::string(node.value.In(text));
        if (node.webAddress) out += " web";
        if (node.align != MarkupAlign::None) {
          const char* const aligns[] = {"", "left", "center", "right"};
          out += std::string(" align=") + aligns[static_cast<int>(node.align)];
        }
        if (node.id.size > 0) out += " id=" + std::string(node.id.In(text));
        out += '>';
        break;
      case MarkupNodeKind::Close: out += "</" + name + (node.source.size == 0 ? "*>" : ">"); break;
    }
  }
  return out;
}

}  // namespace tolvaro::testing
