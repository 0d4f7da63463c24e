#pragma once

#include <cstddef>
#include <string_view>

#include "markup/markup_document.h"

namespace tolvaro {

// What the forum takes of each tag: its name, the forms of its opening tag
// ("[b]", "[color=…]", "[td align=… id=…]") and whether it is a block that
// stands on lines of its own.
struct MarkupTagInfo {
  std::string_view name;  // lower case
  bool bare;              // "[name]"
  bool valued;            // "[name=value]"
  bool attributed;        // "[name attr=value ...]"
  bool block;
};

const MarkupTagInfo& InfoOf(MarkupTag tag);

// The tag named by name, in any letter case; false when there is none.
bool FindMarkupTag(std::string_view name, MarkupTag& tag);

// What a "[" starts.
enum class MarkupTagReading : unsigned char {
  NotATag,       // text
  Tag,           // an opening or closing tag of the forum
  Unfinished,    // a known name and "=" with no "]" on the line: text, and a fault
  MissingValue,  // "[name]" or "[name=]" of a tag that needs a value: text, and a fault
};

struct MarkupTagToken {
  MarkupTagReading reading = MarkupTagReading::NotATag;
  bool closing = false;
  bool valued = false;  // the "[name=value]" form
  MarkupTag tag = MarkupTag::Bold;
  std::size_t size = 0;  // Tag and MissingValue: the bytes from "[" through "]"
  MarkupSpan value;
  MarkupSpan id;
  MarkupAlign align = MarkupAlign::None;
};

// Reads the tags of one text. Each read looks no further than the next "]"
// or line break, and a value's search for its "]" is not repeated over a
// line already found to lack one, so that reading every "[" of a text takes
// time linear in its length.
class MarkupTagReader {
 public:
  explicit MarkupTagReader(std::string_view text) : text_(text) {}

  // REQUIRES: text[at] is "[".
  MarkupTagToken Read(std::size_t at);

 private:
  bool ReadAttributes(std::size_t& at, MarkupTagToken& token) const;

  std::string_view text_;
  std::size_t noBracketBefore_ = 0;  // a value starting before this has no "]" on its line
};

}  // namespace tolvaro
