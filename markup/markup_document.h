#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace tolvaro {

// The forum markup of a post (the result memo's text: a character sheet, a
// duel report, or whatever the user typed) as a forum shows it, and the list
// of what is broken in it. Text is Windows-1251 bytes and stays bytes: the
// structure only points into it, nothing is converted, unescaped or taken as
// HTML, and an address is data that only a [url] of http or https makes a
// link. A window draws the nodes and escapes every text it puts on screen.
//
// How the forum reads the text, as the parser models it:
//
// Tags. "[name]", "[name=value]", "[name attr=value ...]" and "[/name]",
// names and attribute names in any letter case:
//   [b] [i] [u] [s]        bold, italic, underlined, struck out
//   [color=…] [size=…]     the value as written; the window decides what it
//                          can show of it
//   [center] [quote] [quote=…]
//                          blocks; the quote's value names whom it quotes
//   [url=…]…[/url], [url]…[/url]
//                          a link; without a value its address is its
//                          content, when that is text alone on one line
//   [table] [tr] [td] [th] a table, its rows and their cells and header
//                          cells, each with the optional attributes
//                          align=left|center|right and id=…
//   [more=…]               a folded block, opened and closed by its title
//   [priv=…]               a block that the named login alone may see
// A value runs from "=" to the first "]" on the same line and may hold "["
// and blanks; an attribute's value runs to the next blank or "]" and holds
// no "[". Anything else in brackets (an unknown name, a known name in a form
// it does not take) is text, as the forum shows it. So is a tag that lacks
// its "]" on its line, or the value that [color], [size], [more] and [priv]
// need: these are faults.
//
// Tags out of place are text too, each with its fault: a row anywhere but
// directly in a table, a cell anywhere but directly in a row, any other tag
// directly in a table or row, a link inside a link, a tag that would be
// nested deeper than kMaxMarkupDepth, a closing tag of no open element.
//
// Nesting. A closing tag closes the innermost open element of its name. The
// elements opened inside that one and still open (tags closed in the wrong
// order) end there without a tag of their own, each a fault; a closing tag
// of theirs that comes later is then a stray one. Whatever is open at the
// end of the text ends there, each a fault "not closed". So an unclosed tag
// runs to the end of its enclosing element, or of the text, as a browser
// draws unclosed HTML.
//
// Line breaks. CR LF, a lone CR and a lone LF are each one break. Directly
// in a table or a row (outside any cell) line breaks, blanks and tabs are
// not shown: the sheet's rows each stand on a line of their own and the
// table has no empty rows. Any other text there is a fault; it stays where
// it stands, and a window draws it as a line before the table, as a
// browser moves it. Blocks ([center], [quote], [table], [more], [priv])
// stand on lines of their own: the one line break directly after a block's
// opening or closing tag ends that line and is not shown as an empty one.
//
// A "]" that ends a value early. The forum ends a value at its first "]",
// so a login "pla]yer" makes "[priv=pla]yer][more=…]": a login "pla" and a
// text "yer]". A "]" in the text right after a tag with a value, up to the
// next tag or line break, that closes no "[" of that text is such a fault
// ("[color=red]see [1]" has none). A "[" in a value changes nothing by
// itself; where values form tags (in a cell, a description), those show as
// the faults above.
//
// Bounds. The parser is one pass over the text with a stack of open elements
// no deeper than kMaxMarkupDepth: time and memory are linear. A window that
// shows a large text asks for at most maxNodes nodes: the nodes then show a
// prefix of the text (shownSize bytes; the rest is left off), closed by
// MarkupOpenElements, while the faults are still those of the whole text.
// The fault list keeps the first kMaxMarkupFaults faults by place and counts
// all of them.

enum class MarkupTag : std::uint8_t {
  Bold,
  Italic,
  Underline,
  Strike,
  Color,
  Size,
  Center,
  Url,
  Quote,
  Table,
  Row,
  Cell,
  HeaderCell,
  More,
  Priv,
};

enum class MarkupNodeKind : std::uint8_t {
  Text,       // bytes shown as they are: text, and tags that the forum shows as text
  LineBreak,  // one line break: CR LF, CR or LF
  Hidden,     // bytes the forum does not show: blanks and breaks between table parts, a block's line break
  Open,       // an element's opening tag; the nodes up to its Close are its content
  Close,      // an element's end: its closing tag, or nothing (an empty source) where it ends without one
};

enum class MarkupAlign : std::uint8_t { None, Left, Center, Right };

// Bytes of the parsed text: [offset, offset + size).
struct MarkupSpan {
  std::size_t offset = 0;
  std::size_t size = 0;

  std::size_t End() const { return offset + size; }
  std::string_view In(std::string_view text) const { return text.substr(offset, size); }
  friend bool operator==(const MarkupSpan&, const MarkupSpan&) = default;
};

inline constexpr std::size_t kNoMarkupNode = std::numeric_limits<std::size_t>::max();
inline constexpr std::size_t kMaxMarkupDepth = 64;
inline constexpr std::size_t kMaxMarkupFaults = 1000;

struct MarkupNode {
  MarkupNodeKind kind = MarkupNodeKind::Text;
  MarkupTag tag = MarkupTag::Bold;        // Open and Close
  MarkupAlign align = MarkupAlign::None;  // Open of a table part: its align=
  bool webAddress = false;                // Open of Url: value is an http or https address a click may open
  MarkupSpan source;                      // the bytes of the text this node stands for
  // Open: the tag's value (color, size, quote's name, title of more, login of
  // priv, address of url; for [url] without one, its content's text). Empty
  // where there is none.
  MarkupSpan value;
  MarkupSpan id;                          // Open of a table part: its id=
  std::size_t parent = kNoMarkupNode;     // the Open node of the enclosing element
  std::size_t partner = kNoMarkupNode;    // Open: its Close; Close: its Open; none where left off
};

enum class MarkupFaultKind : std::uint8_t {
  UnclosedTag,        // an element without its closing tag up to the end of the text
  StrayCloseTag,      // a closing tag of no open element
  CrossedTags,        // an element still open at the closing tag of one around it
  CellOutsideRow,     // a [td] or [th] not directly in a [tr]
  RowOutsideTable,    // a [tr] not directly in a [table]
  TagOutsideCell,     // another tag directly in a table or row
  TextOutsideCell,    // text directly in a table or row
  ValueCutByBracket,  // a "]" after a tag with a value: the value ended early
  UnfinishedTag,      // a tag with "=" and no "]" on its line
  MissingValue,       // [color], [size], [more] or [priv] without a value
  NotWebAddress,      // a [url] whose address is not http or https: shown as text
  LinkInLink,         // a [url] inside a [url]
  TooDeep,            // a tag nested deeper than kMaxMarkupDepth
};

// Where a fault is, as the user sees the memo: lines and characters counted
// from 1, each line break (CR LF, CR, LF) ending a line, a byte a character.
struct MarkupFault {
  MarkupFaultKind kind = MarkupFaultKind::UnclosedTag;
  MarkupTag tag = MarkupTag::Bold;       // the tag the fault is about, where it is about one
  MarkupTag closedBy = MarkupTag::Bold;  // CrossedTags: the closing tag met while tag was open
  std::size_t offset = 0;
  std::size_t line = 1;
  std::size_t column = 1;

  friend bool operator==(const MarkupFault&, const MarkupFault&) = default;
};

struct MarkupDocument {
  // In text order: the sources of the nodes follow one another, and those
  // not empty together are the text's first shownSize bytes.
  std::vector<MarkupNode> nodes;
  std::size_t shownSize = 0;
  std::vector<MarkupFault> faults;  // by place, at most kMaxMarkupFaults
  std::size_t faultCount = 0;       // every fault of the text
};

inline constexpr std::size_t kAllMarkupNodes = std::numeric_limits<std::size_t>::max();

// The text's structure and faults. With maxNodes, the nodes stop at that
// many, as said under Bounds above; the faults are those of the whole text.
MarkupDocument ParseMarkup(std::string_view text, std::size_t maxNodes = kAllMarkupNodes);

// The Open nodes among nodes [0, nodeCount) whose element does not end
// before nodeCount, outermost first: what a window drawing only those nodes
// closes at their end. None for a whole document drawn whole.
std::vector<std::size_t> MarkupOpenElements(const MarkupDocument& document, std::size_t nodeCount);

}  // namespace tolvaro
