#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "markup/ascii_text.h"
#include "markup/markup_document.h"
#include "markup/markup_tags.h"

namespace tolvaro::testing {

// What holds of every parse, whatever the text. Returns the first property
// broken, or the empty text.
//   - The nodes' sources follow one another from the start of the text and
//     cover its first shownSize bytes; every source but a Close without tag
//     is not empty; a whole parse covers the whole text.
//   - A Text holds no line break, a LineBreak is one break, a Hidden holds
//     blanks and breaks only, an Open is "[" ... "]", a Close with a source
//     is its closing tag.
//   - Elements nest: each node's parent is the innermost element open
//     there, Open and Close name each other, rows stand directly in tables
//     and cells in rows, no element is deeper than kMaxMarkupDepth.
//   - An Open's value and id lie in its tag, or, for a [url] without a
//     value, in its content; a link is a web address only with http or https.
//   - Faults are in text order and lie within the text, each line and
//     column where its offset is; their number is the count or the cap.
inline std::string MarkupInvariantBroken(const MarkupDocument& document, std::string_view text, bool whole) {
  std::size_t at = 0;
  std::vector<std::size_t> open;
  for (std::size_t index = 0; index < document.nodes.size(); ++index) {
    const MarkupNode& node = document.nodes[index];
    const std::string where = "node " + std::to_string(index) + ": ";
    if (node.source.offset != at) return where + "does not start where the one before ended";
    if (node.source.End() > text.size()) return where + "beyond the text";
    at = node.source.End();
    const std::string_view source = node.source.In(text);
    const std::size_t parent = open.empty() ? kNoMarkupNode : open.back();
    if (node.kind != MarkupNodeKind::Close && node.parent != parent) return where + "not in its element";
    switch (node.kind) {
      case MarkupNodeKind::Text:
        if (source.empty() || source.find_first_of("\r\n") != std::string_view::npos) {
          return where + "text empty or with a line break";
        }
        break;
      case MarkupNodeKind::LineBreak:
        if (source != "\r\n" && source != "\r" && source != "\n") return where + "not one line break";
        if (source == "\r" && at < text.size() && text[at] == '\n') return where + "a CR LF split";
        break;
      case MarkupNodeKind::Hidden:
        if (source.empty() || source.find_first_not_of(" \t\r\n") != std::string_view::npos) {
          return where + "hides what is not blank";
        }
        break;
      case MarkupNodeKind::Open: {
        if (source.size() < 3 || source.front() != '[' || source.back() != ']') return where + "not a tag";
        if (open.size() == kMaxMarkupDepth) return where + "deeper than the bound";
        if (node.tag == MarkupTag::Row && (parent == kNoMarkupNode || document.nodes[parent].tag != MarkupTag::Table)) {
          return where + "a row outside a table";
        }
        if ((node.tag == MarkupTag::Cell || node.tag == MarkupTag::HeaderCell) &&
            (parent == kNoMarkupNode || document.nodes[parent].tag != MarkupTag::Row)) {
          return where + "a cell outside a row";
        }
        const bool contentAddress = node.tag == MarkupTag::Url && node.value.offset == node.source.End();
        if (!contentAddress && node.value.size > 0 &&
            (node.value.offset < node.source.offset || node.value.End() > node.source.End())) {
          return where + "value outside its tag";
        }
        if (node.id.size > 0 && (node.id.offset < node.source.offset || node.id.End() > node.source.End())) {
          return where + "id outside its tag";
        }
        if (node.webAddress && !markup_text::StartsWithIgnoringCase(node.value.In(text), "http://") &&
            !markup_text::StartsWithIgnoringCase(node.value.In(text), "https://")) {
          return where + "a web address without http";
        }
        open.push_back(index);
        break;
      }
      case MarkupNodeKind::Close: {
        if (open.empty()) return where + "closes nothing";
        const MarkupNode& opening = document.nodes[open.back()];
        if (node.partner != open.back() || opening.partner != index || opening.tag != node.tag) {
          return where + "does not close the innermost element";
        }
        if (!source.empty() &&
            !markup_text::EqualsIgnoringCase(source, "[/" + std::string(InfoOf(node.tag).name) + "]")) {
          return where + "not its closing tag";
        }
        if (opening.tag == MarkupTag::Url && opening.value.offset == opening.source.End() &&
            opening.value.End() > node.source.offset) {
          return where + "the link's address beyond its content";
        }
        open.pop_back();
        if (node.parent != (open.empty() ? kNoMarkupNode : open.back())) return where + "not in its element";
        break;
      }
    }
  }
  if (at != document.shownSize) return "the nodes do not cover what is shown";
  if (whole && (at != text.size() || !open.empty())) return "a whole parse leaves text or elements open";
  for (std::size_t element : open) {
    if (document.nodes[element].partner != kNoMarkupNode) return "an element left open has a Close";
  }

  if (document.faults.size() != std::min(document.faultCount, kMaxMarkupFaults)) return "faults kept not the cap";
  std::size_t line = 1;
  std::size_t lineStart = 0;
  std::size_t scanned = 0;
  for (std::size_t i = 0; i < document.faults.size(); ++i) {
    const MarkupFault& fault = document.faults[i];
    const std::string where = "fault " + std::to_string(i) + ": ";
    if (fault.offset >= text.size()) return where + "beyond the text";
    if (i > 0 && fault.offset < document.faults[i - 1].offset) return where + "out of text order";
    for (; scanned < fault.offset; ++scanned) {
      const bool lineEnds = text[scanned] == '\n' || (text[scanned] == '\r' && text.substr(scanned + 1, 1) != "\n");
      if (lineEnds) {
        ++line;
        lineStart = scanned + 1;
      }
    }
    if (text[fault.offset] == '\n' && fault.offset > 0 && text[fault.offset - 1] == '\r') {
      return where + "between CR and LF";
    }
    if (fault.line != line || fault.column != fault.offset - lineStart + 1) return where + "not at its offset";
  }
  return {};
}

}  // namespace tolvaro::testing
