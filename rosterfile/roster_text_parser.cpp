#include "rosterfile/roster_text_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "roster/error.h"
#include "roster/field_name.h"
#include "roster/integer_text.h"
#include "roster/line_breaks.h"
#include "roster/quoted_text.h"
#include "rosterfile/roster_tags.h"

namespace tolvaro::rosterfile {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

enum TagKind { kRecordOpenTag, kRecordCloseTag, kNameOpenTag, kNameCloseTag, kValueOpenTag, kValueCloseTag, kNoTag };

// Tells the tags apart by the letter after "<" or "</"; the tag texts are
// pinned here so that this cannot drift from the shared definitions.
static_assert(kRecordOpen == "<R>" && kNameOpen == "<F>" && kValueOpen == "<V>");
static_assert(kRecordClose == "</R>" && kNameClose == "</F>" && kValueClose == "</V>");

TagKind TagAt(const char* p, const char* end) {
  if (end - p >= 3 && p[2] == '>') {
    switch (p[1]) {
      case 'F': return kNameOpenTag;
      case 'V': return kValueOpenTag;
      case 'R': return kRecordOpenTag;
      default: return kNoTag;
    }
  }
  if (end - p >= 4 && p[1] == '/' && p[3] == '>') {
    switch (p[2]) {
      case 'F': return kNameCloseTag;
      case 'V': return kValueCloseTag;
      case 'R': return kRecordCloseTag;
      default: return kNoTag;
    }
  }
  return kNoTag;
}

// Plain decimal digits with at most one leading "-", the form the writer
// gives, that surely fit in 32 bits; nothing for any other text, which goes
// through the full grammar.
std::optional<std::int32_t> PlainDecimal(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// The '<' of a text one after the other.
class AngleScan {
 public:
  AngleScan(const char* begin, const char* end) : next_(begin), end_(end) {}

  // The next '<', or nullptr at the end.
  const char* Next() {
    const char* const at = static_cast<const char*>(std::memchr(next_, '<', static_cast<std::size_t>(end_ - next_)));
    next_ = at == nullptr ? end_ : at + 1;
    return at;
  }

 private:
  const char* next_;
  const char* end_;
};

// The first tag of a kind in text at or after from; kNone when there is none.
std::size_t FindTag(std::string_view text, TagKind kind, std::size_t from) {
  const char* const end = text.data() + text.size();
  AngleScan scan(text.data() + std::min(from, text.size()), end);
  while (const char* const p = scan.Next()) {
    if (TagAt(p, end) == kind) return static_cast<std::size_t>(p - text.data());
  }
  return kNone;
}

// The positions of the name and value tags within one record's text, by
// kind. The pair loop asks for the first tag of a kind at or after a
// position that never decreases, so each answer costs O(1) amortised.
// Only the first kMostNoted tags of each kind are noted, so that a record
// of nothing but tags needs no memory beyond its text: past them, the
// record's text itself is searched on from where the last answer stood.
class PairTags {
 public:
  void Clear() {
    for (Positions& positions : kinds_) {
      positions.at.clear();
      positions.next = 0;
      positions.searchFrom = kNone;
    }
  }
  void Add(TagKind kind, std::size_t at) {
    Positions& positions = kinds_[kind - kNameOpenTag];
    if (positions.at.size() < kMostNoted) {
      positions.at.push_back(at);
    } else if (positions.searchFrom == kNone) {
      positions.searchFrom = positions.at.back() + 1;
    }
  }

  // The positions of the noted tags of a kind, in order.
  const std::vector<std::size_t>& Noted(TagKind kind) const { return kinds_[kind - kNameOpenTag].at; }

  // Makes First look from the index-th tag of each kind on.
  void SkipTo(std::size_t index) {
    for (Positions& positions : kinds_) positions.next = index;
  }

  // The first tag of a kind at or after from in record, the text whose tags
  // were noted.
  // REQUIRES: from is at least the from of the previous call for this kind
  // since Clear or SkipTo, and no tag before the one SkipTo named stands at
  // or after it.
  std::size_t First(TagKind kind, std::size_t from, std::string_view record) {
    Positions& positions = kinds_[kind - kNameOpenTag];
    const std::vector<std::size_t>& at = positions.at;
    std::size_t next = positions.next;
    while (next < at.size() && at[next] < from) ++next;
    positions.next = next;
    if (next < at.size()) return at[next];
    if (positions.searchFrom == kNone) return kNone;
    positions.searchFrom = FindTag(record, kind, std::max(from, positions.searchFrom));
    return positions.searchFrom;
  }

 private:
  static constexpr std::size_t kMostNoted = 1024;

  struct Positions {
    std::vector<std::size_t> at;
    std::size_t next = 0;
    // Where the search of tags not noted goes on; kNone while all are noted
    // (or, once searched, when there are no more).
    std::size_t searchFrom = kNone;
  };
  std::array<Positions, 4> kinds_;
};

// Finds the records of a text given in pieces one after the other. Each '<'
// of the text is looked at once: from where the last record ended, the first
// "<R>" and the first "</R>" are sought together, and the name and value
// tags that stand between them are noted on the way for the pair loop.
// Positions count from the start of the whole text.
class RecordFinder {
 public:
  RecordFinder(std::span<const std::string_view> pieces, const std::function<void(std::size_t)>& release)
      : pieces_(pieces.begin(), pieces.end()), end_(pieces.size()), release_(release) {}

  // The next record's text, with its tags in tags; nothing when the first
  // "<R>" or "</R>" of the rest is missing or "</R>" comes first. The text
  // stays valid until the next call.
  std::optional<std::string_view> Next(PairTags& tags) {
    tags.Clear();
    carry_.clear();
    while (piece_ < end_ && rest_ >= pieceStart_ + Piece(piece_).size()) LeavePiece();
    std::size_t open = kNone;
    while (piece_ < end_) {
      const std::string_view piece = Piece(piece_);
      const char* const begin = piece.data();
      const char* const end = begin + piece.size();
      AngleScan scan(begin + (rest_ - pieceStart_), end);
      while (const char* const p = scan.Next()) {
        const TagKind kind = end - p >= 4 ? TagAt(p, end) : TagAcrossPieces(p, end);
        if (kind == kNoTag) continue;
        const std::size_t at = pieceStart_ + static_cast<std::size_t>(p - begin);
        if (kind == kRecordCloseTag) {
          rest_ = at + kRecordClose.size();
          if (open == kNone) return std::nullopt;
          const std::size_t body = open + kRecordOpen.size();
          if (body >= pieceStart_) return piece.substr(body - pieceStart_, at - body);
          carry_.append(begin, p);
          return carry_;
        }
        if (open == kNone) {
          if (kind == kRecordOpenTag) open = at;
        } else if (kind != kRecordOpenTag) {
          tags.Add(kind, at - open - kRecordOpen.size());
        }
      }
      // A record still open goes on in the next piece: what this piece
      // holds of it is kept.
      if (open != kNone) {
        const std::size_t body = std::max(open + kRecordOpen.size(), pieceStart_);
        if (body < pieceStart_ + piece.size()) carry_.append(piece.substr(body - pieceStart_));
      }
      rest_ = pieceStart_ + piece.size();
      LeavePiece();
    }
    return std::nullopt;
  }

  // Lets go of every piece not yet passed.
  void LeaveRest() {
    while (piece_ < end_) LeavePiece();
  }

 private:
  // Piece i, cut at the text's first zero byte. Pieces are looked at in
  // order; the first one that holds a zero byte becomes the last, and the
  // pieces after it go unread.
  std::string_view Piece(std::size_t i) {
    while (checked_ <= i && checked_ < end_) {
      std::string_view& piece = pieces_[checked_];
      const std::size_t zero = piece.find('\0');
      if (zero != std::string_view::npos) {
        piece = piece.substr(0, zero);
        for (std::size_t after = checked_ + 1; after < end_; ++after) release_(after);
        end_ = checked_ + 1;
      }
      ++checked_;
    }
    return pieces_[i];
  }

  void LeavePiece() {
    pieceStart_ += Piece(piece_).size();
    release_(piece_);
    ++piece_;
  }

  // The tag at p, whose piece ends at end less than four bytes on: the
  // bytes that it needs come from the pieces that follow.
  TagKind TagAcrossPieces(const char* p, const char* end) {
    char bytes[4];
    std::size_t size = 0;
    while (p < end) bytes[size++] = *p++;
    for (std::size_t next = piece_ + 1; size < sizeof bytes && next < end_; ++next) {
      for (const char c : Piece(next)) {
        if (size == sizeof bytes) break;
        bytes[size++] = c;
      }
    }
    return TagAt(bytes, bytes + size);
  }

  std::vector<std::string_view> pieces_;
  std::size_t end_;             // pieces up to the one with the first zero byte
  std::size_t checked_ = 0;     // pieces looked at for a zero byte
  const std::function<void(std::size_t)>& release_;
  std::size_t piece_ = 0;       // the piece where the search goes on
  std::size_t pieceStart_ = 0;  // where that piece starts in the text
  std::size_t rest_ = 0;        // where the search goes on in the text
  std::string carry_;           // a record that spans pieces
};

class RecordReader {
 public:
  explicit RecordReader(const PersTable& table) : table_(table) {
    for (int field = 0; field < table.FieldCount(); ++field) {
      if (HasLineBreak(table.Def(field).name)) namesHaveLineBreaks_ = true;
    }
  }

  PersRecord Read(std::string_view record, PairTags& tags) {
    PersRecord values(static_cast<std::size_t>(table_.FieldCount()));
    // While the pairs stand in the writer's order, "<F>", "</F>", "<V>",
    // "</V>", the k-th tags of each kind are the answers of the k-th pass:
    // the tags before them stand before the last "</V>", they after it.
    const std::vector<std::size_t>& nameOpens = tags.Noted(kNameOpenTag);
    const std::vector<std::size_t>& nameCloses = tags.Noted(kNameCloseTag);
    const std::vector<std::size_t>& valueOpens = tags.Noted(kValueOpenTag);
    const std::vector<std::size_t>& valueCloses = tags.Noted(kValueCloseTag);
    const std::size_t pairs =
        std::min({nameOpens.size(), nameCloses.size(), valueOpens.size(), valueCloses.size()});
    std::size_t from = 0;
    std::size_t k = 0;
    for (; k < pairs; ++k) {
      const std::size_t nameOpen = nameOpens[k];
      const std::size_t nameClose = nameCloses[k];
      const std::size_t valueOpen = valueOpens[k];
      const std::size_t valueClose = valueCloses[k];
      if (nameOpen < from || nameOpen > nameClose || nameClose > valueOpen || valueOpen > valueClose) break;
      AssignPair(record, nameOpen, nameClose, valueOpen, valueClose, values);
      from = valueClose + kValueClose.size();
    }
    tags.SkipTo(k);
    for (;;) {
      const std::size_t nameOpen = tags.First(kNameOpenTag, from, record);
      const std::size_t nameClose = tags.First(kNameCloseTag, from, record);
      const std::size_t valueOpen = tags.First(kValueOpenTag, from, record);
      const std::size_t valueClose = tags.First(kValueCloseTag, from, record);
      if (nameOpen == kNone || nameClose == kNone || nameOpen > nameClose) break;
      if (valueOpen == kNone || valueClose == kNone || valueOpen > valueClose) break;
      AssignPair(record, nameOpen, nameClose, valueOpen, valueClose, values);
      from = valueClose + kValueClose.size();
    }
    return values;
  }

 private:
  // The pair whose tags stand at those positions of the record's text.
  void AssignPair(std::string_view record, std::size_t nameOpen, std::size_t nameClose, std::size_t valueOpen,
                  std::size_t valueClose, PersRecord& values) {
    const std::size_t name = nameOpen + kNameOpen.size();
    const std::size_t value = valueOpen + kValueOpen.size();
    Assign(record.substr(name, nameClose - name), record.substr(value, valueClose - value), values);
  }

  // The value as the table's field would take it as text.
  void Assign(std::string_view name, std::string_view value, PersRecord& values) {
    // A name with a line break can match only a field name with one.
    const int field = FieldOf(namesHaveLineBreaks_ && HasLineBreak(name) ? Normalised(name) : name);
    if (field < 0) return;
    const FieldDef& def = table_.Def(field);
    FieldValue& target = values[static_cast<std::size_t>(field)];
    if (def.kind == FieldKind::Integer) {
      if (value.empty()) {
        target = FieldValue{};
        return;
      }
      auto number = PlainDecimal(value);
      if (!number) {
        // The message quotes only the value's start; each byte of the
        // value gives at least one of its normalised form.
        if (HasLineBreak(value)) {
          throw Error(InvalidIntegerMessage(Normalised(value.substr(0, kQuotedLength + 1)), def.name));
        }
        number = ParseIntegerText(value);
        if (!number) throw Error(InvalidIntegerMessage(value, def.name));
      }
      // An integer field's value holds no text.
      target.isNull = false;
      target.number = *number;
    } else {
      const auto size = static_cast<std::size_t>(def.size);
      target = FieldValue{false, 0, std::string((InCrLfForm(value) ? value : Normalised(value)).substr(0, size))};
    }
  }

  // The field of that name; a file written by the writer names the fields
  // in order, spelt as the table spells them, so the one after the last
  // (RecId after the last field) is tried first, letter for letter before
  // without regard to case.
  int FieldOf(std::string_view name) {
    const int guess = lastField_ + 1 < table_.FieldCount() ? lastField_ + 1 : 0;
    const std::string_view guessName = table_.Def(guess).name;
    if (guessName.size() == name.size()) {
      std::size_t same = 0;
      while (same < name.size() && guessName[same] == name[same]) ++same;
      if (same == name.size() || SameFieldName(guessName, name)) return lastField_ = guess;
    }
    const int field = table_.FieldIndex(name);
    if (field >= 0) lastField_ = field;
    return field;
  }

  // The text has no line break but CR LF pairs, as the writer gives them.
  static bool InCrLfForm(std::string_view text) {
    std::size_t cr = text.find('\r');
    std::size_t lf = text.find('\n');
    while (cr != kNone || lf != kNone) {
      if (cr == kNone || lf != cr + 1) return false;
      cr = text.find('\r', lf + 1);
      lf = text.find('\n', lf + 1);
    }
    return true;
  }

  std::string_view Normalised(std::string_view text) {
    scratch_.clear();
    AppendWithCrLf(scratch_, text);
    return scratch_;
  }

  const PersTable& table_;
  bool namesHaveLineBreaks_ = false;
  int lastField_ = -1;
  std::string scratch_;
};

}  // namespace

void ParseRosterText(const PersTable& table, std::span<const std::string_view> pieces,
                     const std::function<void(std::size_t)>& release,
                     const std::function<void(PersRecord&&)>& onRecord) {
  RecordFinder finder(pieces, release);
  RecordReader reader(table);
  PairTags tags;
  while (const auto record = finder.Next(tags)) onRecord(reader.Read(*record, tags));
  finder.LeaveRest();
}

}  // namespace tolvaro::rosterfile
