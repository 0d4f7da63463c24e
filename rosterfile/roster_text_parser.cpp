#include "rosterfile/roster_text_parser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "roster/error.h"
#include "roster/field_name.h"
#include "roster/integer_text.h"
#include "roster/line_breaks.h"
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

// Integer text: plain decimal digits, the form the writer gives, are read at
// once; any other text goes through the full grammar.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 9) return ParseIntegerText(text);
  std::int32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return ParseIntegerText(text);
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// The positions of the name and value tags within one record's text. The
// pair loop asks for the first tag of a kind at or after a position that
// never decreases, so each answer costs O(1) amortised.
class PairTags {
 public:
  void Clear() {
    for (Positions& positions : kinds_) {
      positions.at.clear();
      positions.next = 0;
    }
  }
  void Add(TagKind kind, std::size_t at) { kinds_[kind - kNameOpenTag].at.push_back(at); }

  // REQUIRES: from is at least the from of the previous call for this kind
  // since Clear.
  std::size_t First(TagKind kind, std::size_t from) {
    Positions& positions = kinds_[kind - kNameOpenTag];
    while (positions.next < positions.at.size() && positions.at[positions.next] < from) ++positions.next;
    return positions.next < positions.at.size() ? positions.at[positions.next] : kNone;
  }

 private:
  struct Positions {
    std::vector<std::size_t> at;
    std::size_t next = 0;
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
      for (const char* p = begin + (rest_ - pieceStart_); p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (p == nullptr) break;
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
  std::size_t end_;      // pieces up to the one with the first zero byte
  std::size_t checked_ = 0;  // pieces looked at for a zero byte
  const std::function<void(std::size_t)>& release_;
  std::size_t piece_ = 0;       // the piece where the search goes on
  std::size_t pieceStart_ = 0;  // where that piece starts in the text
  std::size_t rest_ = 0;        // where the search goes on in the text
  std::string carry_;           // a record that spans pieces
};

class RecordReader {
 public:
  explicit RecordReader(const PersTable& table) : table_(table) {}

  PersRecord Read(std::string_view record, PairTags& tags) {
    PersRecord values(static_cast<std::size_t>(table_.FieldCount()));
    std::size_t from = 0;
    for (;;) {
      const std::size_t nameOpen = tags.First(kNameOpenTag, from);
      const std::size_t nameClose = tags.First(kNameCloseTag, from);
      const std::size_t valueOpen = tags.First(kValueOpenTag, from);
      const std::size_t valueClose = tags.First(kValueCloseTag, from);
      if (nameOpen == kNone || nameClose == kNone || nameOpen > nameClose) break;
      if (valueOpen == kNone || valueClose == kNone || valueOpen > valueClose) break;
      const std::size_t nameStart = nameOpen + kNameOpen.size();
      const std::size_t valueStart = valueOpen + kValueOpen.size();
      Assign(record.substr(nameStart, nameClose - nameStart), record.substr(valueStart, valueClose - valueStart),
             values);
      from = valueClose + kValueClose.size();
    }
    return values;
  }

 private:
  // The value as the table's field would take it as text.
  void Assign(std::string_view name, std::string_view value, PersRecord& values) {
    const int field = FieldOf(HasLineBreak(name) ? Normalised(name) : name);
    if (field < 0) return;
    const FieldDef& def = table_.Def(field);
    FieldValue& target = values[static_cast<std::size_t>(field)];
    if (def.kind == FieldKind::Integer) {
      if (value.empty()) {
        target = FieldValue{};
        return;
      }
      const auto number = HasLineBreak(value) ? std::nullopt : ParseInteger(value);
      if (!number) {
        throw Error(InvalidIntegerMessage(HasLineBreak(value) ? Normalised(value) : value, def.name));
      }
      target = FieldValue{false, *number, {}};
    } else {
      const auto size = static_cast<std::size_t>(def.size);
      target = FieldValue{false, 0, HasLineBreak(value) ? std::string(Normalised(value).substr(0, size))
                                                        : std::string(value.substr(0, size))};
    }
  }

  // The field of that name; a file written by the writer names the fields
  // in order, so the one after the last is tried first.
  int FieldOf(std::string_view name) {
    const int guess = lastField_ + 1;
    if (guess < table_.FieldCount() && SameFieldName(table_.Def(guess).name, name)) return lastField_ = guess;
    const int field = table_.FieldIndex(name);
    if (field >= 0) lastField_ = field;
    return field;
  }

  std::string_view Normalised(std::string_view text) {
    scratch_.clear();
    AppendWithCrLf(scratch_, text);
    return scratch_;
  }

  const PersTable& table_;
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
