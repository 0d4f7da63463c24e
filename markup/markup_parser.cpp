#include <algorithm>
#include <optional>
#include <utility>

#include "markup/ascii_text.h"
#include "markup/markup_document.h"
#include "markup/markup_fault_places.h"
#include "markup/markup_tags.h"

namespace tolvaro {
namespace {

using markup_text::IsLineBreak;
using markup_text::StartsWithIgnoringCase;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// An address a click may hand to the system's browser: http or https with
// something after the scheme, and no blank or control byte anywhere.
bool IsWebAddress(std::string_view address) {
  std::size_t scheme = 0;
  if (StartsWithIgnoringCase(address, "http://")) {
    scheme = 7;
  } else if (StartsWithIgnoringCase(address, "https://")) {
    scheme = 8;
  } else {
    return false;
  }
  if (address.size() == scheme) return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
}

MarkupNode Piece(MarkupNodeKind kind, MarkupSpan source) {
  MarkupNode node;
  node.kind = kind;
  node.source = source;
  return node;
}

struct OpenElement {
  MarkupTag tag;
  std::size_t node;          // its Open node; kNoMarkupNode once nodes are left off
  std::size_t offset;        // where its opening tag starts
  std::size_t contentStart;  // just past its opening tag
  bool valued;
};

// The text after a tag with a value, up to the next line break or element:
// a "]" there that closes no "[" of that text ended the value early.
struct CutValueWatch {
  MarkupTag tag = MarkupTag::Bold;
  std::size_t unclosedBrackets = 0;
};

class MarkupParser {
 public:
  MarkupParser(std::string_view text, std::size_t maxNodes)
      : text_(text), maxNodes_(maxNodes), reader_(text), faults_(kMaxMarkupFaults) {}

  MarkupDocument Run() {
    std::size_t at = 0;
    while (at < text_.size()) {
      const char c = text_[at];
      if (IsLineBreak(c)) {
        at = LineBreak(at);
      } else if (c == '[') {
        at = Bracket(at);
      } else {
        std::size_t end = at + 1;
        while (end < text_.size() && text_[end] != '[' && !IsLineBreak(text_[end])) ++end;
        PlainText(at, end);
        at = end;
      }
    }
    while (!open_.empty()) {
      faults_.Add({.kind = MarkupFaultKind::UnclosedTag, .tag = open_.back().tag, .offset = open_.back().offset});
      EndElement({text_.size(), 0});
    }
    document_.faultCount = faults_.Count();
    document_.faults = faults_.Placed(text_);
    return std::move(document_);
  }

 private:
  // Each call below handles one piece of the text in order; a piece that is
  // not a Text continuation ends what the previous piece started.

  std::size_t LineBreak(std::size_t at) {
    const std::size_t size = text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n' ? 2 : 1;
    const bool hidden = InTableOutsideCells() || absorbBreak_;
    EndPiece();
    urlContentPlain_ = false;
    AddNode(Piece(hidden ? MarkupNodeKind::Hidden : MarkupNodeKind::LineBreak, {at, size}));
    return at + size;
  }

  std::size_t Bracket(std::size_t at) {
    const MarkupTagToken token = reader_.Read(at);
    switch (token.reading) {
      case MarkupTagReading::NotATag:
        LiteralBracket(at);
        return at + 1;
      case MarkupTagReading::Unfinished:
        faults_.Add({.kind = MarkupFaultKind::UnfinishedTag, .tag = token.tag, .offset = at});
        LiteralBracket(at);
        return at + 1;
      case MarkupTagReading::MissingValue:
        Refuse(MarkupFaultKind::MissingValue, token, at);
        return at + token.size;
      case MarkupTagReading::Tag:
        if (token.closing) {
          CloseTag(token, at);
        } else {
          OpenTag(token, at);
        }
        return at + token.size;
    }
    return at + 1;
  }

  // Text up to the next "[" or line break.
  void PlainText(std::size_t begin, std::size_t end) {
    absorbBreak_ = false;
    if (cutWatch_) {
      for (std::size_t at = begin; at < end; ++at) {
        if (text_[at] != ']') continue;
        if (cutWatch_->unclosedBrackets > 0) {
          --cutWatch_->unclosedBrackets;
        } else {
          faults_.Add({.kind = MarkupFaultKind::ValueCutByBracket, .tag = cutWatch_->tag, .offset = at});
          cutWatch_.reset();
          break;
        }
      }
    }
    if (InTableOutsideCells() && std::all_of(text_.begin() + static_cast<std::ptrdiff_t>(begin),
                                             text_.begin() + static_cast<std::ptrdiff_t>(end), IsBlank)) {
      AddNode(Piece(MarkupNodeKind::Hidden, {begin, end - begin}));
      return;
    }
    AddText({begin, end - begin}, true);
  }

  // A "[" that starts no tag.
  void LiteralBracket(std::size_t at) {
    absorbBreak_ = false;
    if (cutWatch_) ++cutWatch_->unclosedBrackets;
    AddText({at, 1}, true);
  }

  // A tag the forum shows as text: the fault says why.
  void Refuse(MarkupFaultKind kind, const MarkupTagToken& token, std::size_t at) {
    EndPiece();
    urlContentPlain_ = false;
    faults_.Add({.kind = kind, .tag = token.tag, .offset = at});
    AddText({at, token.size}, false);
  }

  void OpenTag(const MarkupTagToken& token, std::size_t at) {
    const std::optional<MarkupTag> enclosing = open_.empty() ? std::nullopt : std::optional(open_.back().tag);
    const bool inTable = enclosing == MarkupTag::Table;
    const bool inRow = enclosing == MarkupTag::Row;
    if (token.tag == MarkupTag::Row && !inTable) return Refuse(MarkupFaultKind::RowOutsideTable, token, at);
    const bool cell = token.tag == MarkupTag::Cell || token.tag == MarkupTag::HeaderCell;
    if (cell && !inRow) return Refuse(MarkupFaultKind::CellOutsideRow, token, at);
    if (!cell && token.tag != MarkupTag::Row && (inTable || inRow)) {
      return Refuse(MarkupFaultKind::TagOutsideCell, token, at);
    }
    if (token.tag == MarkupTag::Url && urlOpen_) return Refuse(MarkupFaultKind::LinkInLink, token, at);
    if (open_.size() == kMaxMarkupDepth) return Refuse(MarkupFaultKind::TooDeep, token, at);

    EndPiece();
    urlContentPlain_ = false;
    MarkupNode node = Piece(MarkupNodeKind::Open, {at, token.size});
    node.tag = token.tag;
    node.align = token.align;
    node.value = token.value;
    node.id = token.id;
    if (token.tag == MarkupTag::Url && token.valued) {
      node.webAddress = IsWebAddress(token.value.In(text_));
      if (!node.webAddress) faults_.Add({.kind = MarkupFaultKind::NotWebAddress, .tag = token.tag, .offset = at});
    }
    const std::size_t index = AddNode(node);
    open_.push_back({token.tag, index, at, at + token.size, token.valued});
    if (token.tag == MarkupTag::Url) {
      urlOpen_ = true;
      urlContentPlain_ = true;
    }
    absorbBreak_ = InfoOf(token.tag).block;
    if (token.valued) cutWatch_ = CutValueWatch{token.tag};
  }

  void CloseTag(const MarkupTagToken& token, std::size_t at) {
    const auto match = std::find_if(open_.rbegin(), open_.rend(),
                                    [&](const OpenElement& element) { return element.tag == token.tag; });
    if (match == open_.rend()) return Refuse(MarkupFaultKind::StrayCloseTag, token, at);
    EndPiece();
    const std::size_t inner = static_cast<std::size_t>(match - open_.rbegin());
    for (std::size_t i = 0; i < inner; ++i) {
      faults_.Add({.kind = MarkupFaultKind::CrossedTags, .tag = open_.back().tag, .closedBy = token.tag, .offset = at});
      EndElement({at, 0});
    }
    EndElement({at, token.size});
    absorbBreak_ = InfoOf(token.tag).block;
  }

  // Ends the innermost open element with a Close standing for source.
  void EndElement(MarkupSpan source) {
    const OpenElement element = open_.back();
    open_.pop_back();
    if (element.tag == MarkupTag::Url) FinishUrl(element, source.offset);
    MarkupNode close = Piece(MarkupNodeKind::Close, source);
    close.tag = element.tag;
    close.partner = element.node;
    const std::size_t index = AddNode(close);
    if (index != kNoMarkupNode) document_.nodes[element.node].partner = index;
  }

  // A [url] without a value takes its content as its address when that is
  // text alone: no tag and no line break inside (any tag but the link's
  // own closing one, or a break, marks it otherwise).
  void FinishUrl(const OpenElement& url, std::size_t end) {
    const bool plain = urlContentPlain_;
    urlOpen_ = false;
    if (url.valued) return;
    const MarkupSpan address{url.contentStart, plain ? end - url.contentStart : 0};
    const bool web = IsWebAddress(address.In(text_));
    if (!web) faults_.Add({.kind = MarkupFaultKind::NotWebAddress, .tag = MarkupTag::Url, .offset = url.offset});
    if (url.node != kNoMarkupNode) {
      document_.nodes[url.node].value = address;
      document_.nodes[url.node].webAddress = web;
    }
  }

  // A piece other than text follows: a block's line break and a value's
  // watch for "]" end here.
  void EndPiece() {
    absorbBreak_ = false;
    cutWatch_.reset();
  }

  bool InTableOutsideCells() const {
    return !open_.empty() && (open_.back().tag == MarkupTag::Table || open_.back().tag == MarkupTag::Row);
  }

  // Text right after text is one Text node with it; a Text node that starts
  // directly in a table or row is a fault when faultOutsideCell. Whether it
  // starts one follows from the text alone, not from the nodes kept.
  void AddText(MarkupSpan source, bool faultOutsideCell) {
    const bool continues = textEnd_ == source.offset;
    textEnd_ = source.End();
    if (continues) {
      if (!leftOff_) {
        document_.nodes.back().source.size += source.size;
        document_.shownSize = textEnd_;
      }
      return;
    }
    if (faultOutsideCell && InTableOutsideCells()) {
      std::size_t at = source.offset;
      while (IsBlank(text_[at])) ++at;
      faults_.Add({.kind = MarkupFaultKind::TextOutsideCell, .offset = at});
    }
    AddNode(Piece(MarkupNodeKind::Text, source));
  }

  // The node's index, or kNoMarkupNode once maxNodes are there: from then on
  // every node is left off, so that the nodes kept are a prefix.
  std::size_t AddNode(MarkupNode node) {
    if (leftOff_ || document_.nodes.size() == maxNodes_) {
      leftOff_ = true;
      return kNoMarkupNode;
    }
    node.parent = open_.empty() ? kNoMarkupNode : open_.back().node;
    document_.shownSize = node.source.End();
    document_.nodes.push_back(node);
    return document_.nodes.size() - 1;
  }

  std::string_view text_;
  std::size_t maxNodes_;
  MarkupTagReader reader_;
  MarkupFaultCollector faults_;
  MarkupDocument document_;
  std::vector<OpenElement> open_;
  bool urlOpen_ = false;  // links do not nest: at most one is open
  bool urlContentPlain_ = false;
  std::optional<CutValueWatch> cutWatch_;
  bool absorbBreak_ = false;
  bool leftOff_ = false;
  std::size_t textEnd_ = kNoMarkupNode;  // where the last Text piece ended
};

}  // namespace

MarkupDocument ParseMarkup(std::string_view text, std::size_t maxNodes) {
  return MarkupParser(text, maxNodes).Run();
}

std::vector<std::size_t> MarkupOpenElements(const MarkupDocument& document, std::size_t nodeCount) {
  std::vector<std::size_t> open;
  if (nodeCount == 0 || document.nodes.empty()) return open;
  // The last node's enclosing elements, and the last node itself when it
  // opens one: all of them end after it.
  const std::size_t last = std::min(nodeCount, document.nodes.size()) - 1;
  std::size_t element = document.nodes[last].kind == MarkupNodeKind::Open ? last : document.nodes[last].parent;
  for (; element != kNoMarkupNode; element = document.nodes[element].parent) open.push_back(element);
  std::reverse(open.begin(), open.end());
  return open;
}

}  // namespace tolvaro
