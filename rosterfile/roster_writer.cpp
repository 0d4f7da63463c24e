#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "roster/cp1251_literal.h"
#include "roster/error.h"
#include "roster/held_notifications.h"
#include "roster/pers_record.h"
#include "rosterfile/file_access.h"
#include "rosterfile/file_error.h"
#include "rosterfile/roster_file.h"
#include "rosterfile/roster_tags.h"

namespace tolvaro {
namespace {

using namespace rosterfile;

// What in a text value would make it read back otherwise than it was
// written: the first "</V>" would end the value early, the first "</R>" the
// record, and a zero byte the whole text of the file. Any other text,
// every other tag included, reads back unchanged (line breaks as CR LF), since
// the reader looks for each tag from the start of the pair, record or rest
// of the file that the writer has just begun.
constexpr std::string_view kZeroByte("\0", 1);

// The bytes at which a text value needs a second look as it is copied.
constexpr std::array<bool, 256> kNeedsALook = [] {
  std::array<bool, 256> table{};
  for (const char c : {'\0', '\r', '\n', '<'}) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

// The offset of the first of eight bytes (in memory order) that needs a
// look, or 8 when none does. Each test marks exactly the bytes of its
// operand that are zero with their high bit.
std::size_t FirstNeedingALook(std::uint64_t bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;
  auto zeros = [](std::uint64_t v) { return ~(((v & kLowBits) + kLowBits) | v | kLowBits); };
  const std::uint64_t marks =
      zeros(bytes) | zeros(bytes ^ (kOnes * '\r')) | zeros(bytes ^ (kOnes * '\n')) | zeros(bytes ^ (kOnes * '<'));
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
  }
}

// Copies value to out with every line break as CR LF (a CR LF pair, a lone CR
// and a lone LF each count as one) and gives the end of what it wrote; out
// must have room for twice value's size. Gives nullptr instead when value
// holds a part that would not read back, and that part (the first one) in
// unreadable. Plain text, nearly all of a roster, goes eight bytes at a time.
char* CopyValue(std::string_view value, char* out, std::string_view& unreadable) {
  constexpr std::size_t kBlock = sizeof(std::uint64_t);
  const char* in = value.data();
  const char* const end = in + value.size();
  for (;;) {
    // Up to the next byte that needs a look. A whole block is stored each
    // time: out has room for it, since what is left of value would need
    // twice as much at most.
    while (static_cast<std::size_t>(end - in) >= kBlock) {
      std::uint64_t block;
      std::memcpy(&block, in, kBlock);
      std::memcpy(out, &block, kBlock);
      const std::size_t plain = FirstNeedingALook(block);
      in += plain;
      out += plain;
      if (plain < kBlock) break;
    }
    if (in == end) return out;
    // That byte, or one of the last few.
    const char c = *in++;
    if (!kNeedsALook[static_cast<unsigned char>(c)]) {
      *out++ = c;
    } else if (c == '\r' || c == '\n') {
      *out++ = '\r';
      *out++ = '\n';
      if (c == '\r' && in != end && *in == '\n') ++in;
    } else if (c == '\0') {
      unreadable = kZeroByte;
      return nullptr;
    } else {
      const std::string_view rest(in - 1, static_cast<std::size_t>(end - in + 1));
      for (const std::string_view tag : {kValueClose, kRecordClose}) {
        if (rest.starts_with(tag)) {
          unreadable = tag;
          return nullptr;
        }
      }
      *out++ = c;
    }
  }
}

std::string UnsaveableValueMessage(std::string_view character, std::size_t row, std::string_view field,
                                   std::string_view part) {
  std::string message;
  if (!character.empty()) {
    message = "Персонаж \""_cp1251;
    message += character;
    message += '"';
  } else {
    message = "Персонаж в строке "_cp1251;
    message += std::to_string(row);
  }
  message += ": поле "_cp1251;
  message += field;
  if (part == kZeroByte) {
    message += " содержит символ с кодом 0"_cp1251;
  } else {
    message += " содержит \""_cp1251;
    message += part;
    message += '"';
  }
  message += ", такой текст нельзя сохранить в файл. Файл не записан."_cp1251;
  return message;
}

// Walks the table from its first record to its end, as a save does: a
// pending change is committed or dropped by the first move, and the last
// record stays current with the end flag set. Gives the committed records
// in table order; they stay where they are until the table changes again.
std::vector<const PersRecord*> WalkRoster(PersTable& table) {
  std::vector<const PersRecord*> records;
  // Before the first move, so that running out of memory leaves the table
  // where it was; that move commits one pending record at most.
  records.reserve(table.RecordCount() + 1);
  HeldNotifications held(table);
  table.First();
  while (!table.Eof()) {
    records.push_back(table.CurrentRecord());
    table.Next();
  }
  return records;
}

// Formats record texts into a buffer of modest size and hands it to a sink
// whenever it fills. The buffer serves the whole roster: one of the file's
// size would cost more in fresh memory pages than all the formatting, and
// its bytes would have left the processor's caches before they are written.
class RosterTextFormatter {
 public:
  explicit RosterTextFormatter(const PersTable& table) {
    const int nameField = table.FieldIndex(PersFieldName(kName));
    if (nameField >= 0 && table.Def(nameField).kind == FieldKind::Text) nameField_ = nameField;
    for (int field = 0; field < table.FieldCount(); ++field) {
      const FieldDef& def = table.Def(field);
      std::string piece(field == 0 ? kRecordOpen : kValueClose);
      piece += kNameOpen;
      piece += def.name;
      piece += kNameClose;
      piece += kValueOpen;
      fixedSize_ += piece.size();
      if (def.kind == FieldKind::Integer) {
        fixedSize_ += kIntegerSize;
      } else {
        textFields_.push_back(static_cast<std::size_t>(field));
      }
      fields_.push_back({std::move(piece), def.name, def.kind == FieldKind::Integer});
    }
    fixedSize_ += kValueClose.size() + kRecordClose.size();
  }

  // Formats records in order and hands the text to sink, chunk by chunk.
  // Gives the refusal of the first value that would not read back; nothing
  // more reaches sink then.
  template <typename Sink>
  std::optional<std::string> Format(const std::vector<const PersRecord*>& records, Sink&& sink) {
    constexpr std::size_t kChunk = std::size_t{1} << 18;
    // Written through a pointer within its size; only what lies before the
    // pointer is text. It grows up to one chunk (or one record, where that
    // is more), so a small roster takes little memory.
    std::string buffer;
    char* out = buffer.data();
    // Makes room for size more bytes, handing over a full chunk first.
    auto makeRoom = [&](std::size_t size) {
      std::size_t used = static_cast<std::size_t>(out - buffer.data());
      if (size <= buffer.size() - used) return;
      if (used > 0 && used + size > kChunk) {
        sink(std::string_view(buffer.data(), used));
        used = 0;
      }
      if (used + size > buffer.size()) buffer.resize(std::max(used + size, std::min(2 * buffer.size(), kChunk)));
      out = buffer.data() + used;
    };
    for (std::size_t row = 0; row < records.size(); ++row) {
      FetchAhead(records, row);
      const PersRecord& record = *records[row];
      makeRoom(RoomFor(record));
      for (std::size_t field = 0; field < fields_.size(); ++field) {
        const FieldFormat& format = fields_[field];
        out = std::copy(format.piece.begin(), format.piece.end(), out);
        const FieldValue& value = record[field];
        if (value.isNull) continue;
        if (format.integer) {
          out = std::to_chars(out, out + kIntegerSize, value.number).ptr;
          continue;
        }
        std::string_view unreadable;
        out = CopyValue(value.text, out, unreadable);
        if (out == nullptr) return Refusal(record, row, format.name, unreadable);
      }
      out = std::copy(kValueClose.begin(), kValueClose.end(), out);
      out = std::copy(kRecordClose.begin(), kRecordClose.end(), out);
    }
    makeRoom(kLineBreak.size());
    out = std::copy(kLineBreak.begin(), kLineBreak.end(), out);
    sink(std::string_view(buffer.data(), static_cast<std::size_t>(out - buffer.data())));
    return std::nullopt;
  }

 private:
  // "-2147483648" is the longest decimal form of a 32-bit integer.
  static constexpr std::size_t kIntegerSize = 11;

  struct FieldFormat {
    std::string piece;  // what stands before the value
    std::string name;
    bool integer;
  };

  // A large roster lies far beyond the processor's caches, and formatting
  // it waits on memory far more than it computes: the values of the record
  // some rows ahead, and the texts of a nearer one (whose values have come
  // meanwhile), are asked for before their turn.
  [[gnu::always_inline]] void FetchAhead(const std::vector<const PersRecord*>& records, std::size_t row) const {
    constexpr std::size_t kValuesAhead = 8;
    constexpr std::size_t kTextsAhead = 4;
    constexpr std::size_t kTextBytes = 1024;  // enough for most of a description
    if (row + kValuesAhead < records.size()) {
      const PersRecord& values = *records[row + kValuesAhead];
      Prefetch(values.data(), values.size() * sizeof(FieldValue));
    }
    if (row + kTextsAhead < records.size()) {
      const PersRecord& texts = *records[row + kTextsAhead];
      for (const std::size_t field : textFields_) {
        Prefetch(texts[field].text.data(), std::min(texts[field].text.size(), kTextBytes));
      }
    }
  }

  // Asks for the cache lines of size bytes from at, sixteen at most. Written
  // out rather than as a loop, which the compiler would drop as doing
  // nothing.
  [[gnu::always_inline]] static void Prefetch(const void* at, std::size_t size) {
    PrefetchLines(static_cast<const char*>(at), size, std::make_index_sequence<16>());
  }

  template <std::size_t... Line>
  [[gnu::always_inline]] static void PrefetchLines(const char* bytes, std::size_t size, std::index_sequence<Line...>) {
    constexpr std::size_t kCacheLine = 64;
    ((Line * kCacheLine < size ? __builtin_prefetch(bytes + Line * kCacheLine) : void()), ...);
  }

  // The most that record's text can take: a line break of a value becomes
  // two bytes at most.
  std::size_t RoomFor(const PersRecord& record) const {
    std::size_t room = fixedSize_;
    for (const std::size_t field : textFields_) room += 2 * record[field].text.size();
    return room;
  }

  std::string Refusal(const PersRecord& record, std::size_t row, std::string_view field,
                      std::string_view unreadable) const {
    const std::string_view character = nameField_ ? std::string_view(record[*nameField_].text) : "";
    return UnsaveableValueMessage(character, row + 1, field, unreadable);
  }

  std::vector<FieldFormat> fields_;
  std::vector<std::size_t> textFields_;
  std::size_t fixedSize_ = 0;  // a record's bytes apart from its text values
  std::optional<std::size_t> nameField_;
};

}  // namespace

std::string SaveRosterText(PersTable& table) {
  if (!table.IsOpen() || table.RecordCount() == 0) return {};
  const std::vector<const PersRecord*> records = WalkRoster(table);
  std::string text;
  const std::optional<std::string> refusal =
      RosterTextFormatter(table).Format(records, [&text](std::string_view bytes) { text += bytes; });
  if (refusal) throw Error(*refusal);
  return text;
}

constexpr const char* kNothingToSave = "Нет персонажей для сохранения. Файл не записан."_cp1251;

// A roster whose text, or the file it replaces, does not fit in the memory
// the process may use. The path stays apart from the Windows-1251 text, like
// in every file failure.
[[noreturn]] void FailOutOfMemory(const std::string& fileName) {
  throw FileError("Файл \"%s\" не записан: для его сохранения не хватает памяти."_cp1251,
                  rosterfile::FullPath(fileName), ENOMEM);
}

void SaveRoster(PersTable& table, const std::string& fileName) {
  // Checked before the walk: a pending record, edited or not, is no
  // character yet and is neither committed nor dropped here.
  if (!table.IsOpen() || table.RecordCount() == 0) throw Error(kNothingToSave);
  try {
    const std::vector<const PersRecord*> records = WalkRoster(table);
    // The text goes into the new file as it is made; the old one is only
    // replaced once all of it is on the disk, so a value that would not read
    // back, or memory that runs out, leaves the old file as it was.
    rosterfile::FileReplacement file(fileName);
    const std::optional<std::string> refusal =
        RosterTextFormatter(table).Format(records, [&file](std::string_view bytes) { file.Write(bytes); });
    if (refusal) throw Error(*refusal);
    file.Commit();
  } catch (const std::bad_alloc&) {
    FailOutOfMemory(fileName);
  } catch (const std::length_error&) {
    FailOutOfMemory(fileName);
  }
}

}  // namespace tolvaro
