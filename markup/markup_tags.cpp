/*
 * Describes the forms each forum tag may take and reads what a "[" in the text begins. kTags is
 * indexed by MarkupTag's value, and InfoOf and FindMarkupTag map between the two.
 * MarkupTagReader::Read takes a name, then, by the byte after it, expects a closing "]", a value
 * up to "]", or attributes through ReadAttributes, giving a token whose reading the parser acts
 * on.
 */
#include "markup/markup_tags.h"

#include <array>

#include "markup/ascii_text.h"

namespace tolvaro {
namespace {

// In the order of MarkupTag.
constexpr std::array<MarkupTagInfo, 15> kTags = {{
    {"b", true, false, false, false},
    {"i", true, false, false, false},
    {"u", true, false, false, false},
    {"s", true, false, false, false},
    {"color", false, true, false, false},
    {"size", false, true, false, false},
    {"center", true, false, false, true},
    {"url", true, true, false, false},
    {"quote", true, true, false, true},
    {"table", true, false, true, true},
    {"tr", true, false, true, false},
    {"td", true, false, true, false},
    {"th", true, false, true, false},
    {"more", false, true, false, true},
    {"priv", false, true, false, true},
}};

// The longest name in kTags, "center".
constexpr std::size_t kLongestName = 6;

using markup_text::EqualsIgnoringCase;
using markup_text::IsLineBreak;

// ASCII only: any other byte ends a name.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool ReadAlign(std::string_view text, MarkupAlign& align) {
  if (EqualsIgnoringCase(text, "left")) {
    align = MarkupAlign::Left;
  } else if (EqualsIgnoringCase(text, "center")) {
    align = MarkupAlign::Center;
  } else if (EqualsIgnoringCase(text, "right")) {
    align = MarkupAlign::Right;
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Correct only while kTags keeps MarkupTag's order.
const MarkupTagInfo& InfoOf(MarkupTag tag) { return kTags[static_cast<std::size_t>(tag)]; }

bool FindMarkupTag(std::string_view name, MarkupTag& tag) {
  for (std::size_t i = 0; i < kTags.size(); ++i) {
    if (EqualsIgnoringCase(name, kTags[i].name)) {
      tag = static_cast<MarkupTag>(i);
      return true;
    }
  }
  return false;
}

MarkupTagToken MarkupTagReader::Read(std::size_t at) {
  MarkupTagToken token;
  const std::size_t start = at++;
  if (at < text_.size() && text_[at] == '/') {
    token.closing = true;
    ++at;
  }
  const std::size_t nameStart = at;
  while (at < text_.size() && IsLetter(text_[at]) && at - nameStart <= kLongestName) ++at;
  // The scan stops after seven letters, so a longer run such as "[centered]" reads "centere" and
  // fails the lookup. A name that runs to the end of the text is NotATag as well.
  if (at == text_.size() || !FindMarkupTag(text_.substr(nameStart, at - nameStart), token.tag)) return token;
  const MarkupTagInfo& info = InfoOf(token.tag);
  const char next = text_[at];

  if (token.closing) {
    // A closing tag takes no value or attributes: "[/b ]" is text.
    if (next != ']') return token;
    token.reading = MarkupTagReading::Tag;
  } else if (next == ']') {
    token.reading = info.bare ? MarkupTagReading::Tag : MarkupTagReading::MissingValue;
  } else if (next == '=' && info.valued) {
    const std::size_t valueStart = ++at;
    // An earlier value's scan reached noBracketBefore_ without a "]", so a value starting before
    // that point fails the same way. For "[url=[url=[url=" with no "]", each later value is
    // refused at once instead of being rescanned, which keeps all reads linear.
    if (valueStart < noBracketBefore_) {
      token.reading = MarkupTagReading::Unfinished;
      return token;
    }
    while (at < text_.size() && text_[at] != ']' && !IsLineBreak(text_[at])) ++at;
    if (at == text_.size() || text_[at] != ']') {
      noBracketBefore_ = at;
      token.reading = MarkupTagReading::Unfinished;
      return token;
    }
    token.valued = true;
    token.value = {valueStart, at - valueStart};
    // "[color=]" is MissingValue, and its size still runs through the "]".
    token.reading = token.value.size > 0 ? MarkupTagReading::Tag : MarkupTagReading::MissingValue;
  } else if (next == ' ' && info.attributed) {
    if (!ReadAttributes(at, token)) return token;
    token.reading = MarkupTagReading::Tag;
  } else {
    // Any other byte, as in "[b=x]" where b has no valued form, makes the bracket text.
    return token;
  }
  // For "[b]" at 0, at stops at 2, so size is 3.
  token.size = at + 1 - start;
  return token;
}

// From the blank after the name up to the "]" that ends the tag: blanks, then
// "align=" or "id=" pairs each followed by a blank or the "]". Anything else
// makes the bracket text.
bool MarkupTagReader::ReadAttributes(std::size_t& at, MarkupTagToken& token) const {
  for (;;) {
    while (at < text_.size() && text_[at] == ' ') ++at;
    if (at == text_.size()) return false;
    if (text_[at] == ']') return true;
    const std::size_t nameStart = at;
    while (at < text_.size() && IsLetter(text_[at]) && at - nameStart <= kLongestName) ++at;
    const std::string_view name = text_.substr(nameStart, at - nameStart);
    if (at == text_.size() || text_[at] != '=') return false;
    const std::size_t valueStart = ++at;
    while (at < text_.size() && text_[at] != ' ' && text_[at] != ']' && text_[at] != '[' && !IsLineBreak(text_[at])) ++at;
    // A value must be non-empty and end at a blank or "]"; a "[", a line break or the end of the
    // text makes the whole bracket text.
    if (at == valueStart || at == text_.size() || (text_[at] != ' ' && text_[at] != ']')) return false;
    const MarkupSpan value{valueStart, at - valueStart};
    if (EqualsIgnoringCase(name, "align")) {
      if (!ReadAlign(value.In(text_), token.align)) return false;
    } else if (EqualsIgnoringCase(name, "id")) {
      // A repeated pair overwrites the earlier one.
      token.id = value;
    } else {
      return false;
    }
  }
}

}  // namespace tolvaro
