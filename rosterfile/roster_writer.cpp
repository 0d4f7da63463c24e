#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "roster/cp1251_literal.h"
#include "roster/error.h"
#include "roster/held_notifications.h"
#include "roster/pers_record.h"
#include "rosterfile/file_error.h"
#include "rosterfile/file_replacement.h"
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

// Sixteen bytes as one value of the compiler's vector extension (GCC's and
// Clang's), whose operations work on all of them at once.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// The offset, in memory order, of the first byte whose bits marks holds.
std::size_t FirstMarked(std::uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
  }
}

// How many of the sixteen bytes from at need no look (16 when none does),
// taking '<' for one only where '/' follows it: only "</" starts a tag that
// a value must not hold. Reads seventeen bytes.
std::size_t PlainBytes(const char* at) {
  Bytes16 block;
  Bytes16 following;
  std::memcpy(&block, at, sizeof block);
  std::memcpy(&following, at + 1, sizeof following);
  const auto marked = (block == 0) | (block == '\r') | (block == '\n') | ((block == '<') & (following == '/'));
  std::uint64_t halves[2];
  std::memcpy(halves, &marked, sizeof halves);
  if ((halves[0] | halves[1]) == 0) return sizeof block;
  return halves[0] != 0 ? FirstMarked(halves[0]) : 8 + FirstMarked(halves[1]);
}

// Copies value to out with every line break as CR LF (a CR LF pair, a lone CR
// and a lone LF each count as one) and gives the end of what it wrote; out
// must have room for twice value's size. Gives nullptr instead when value
// holds a part that would not read back, and that part (the first one) in
// unreadable. Plain text, nearly all of a roster, goes sixteen bytes at a
// time: on a roster of 100,000 characters that takes a fifth off the time
// that a loop byte by byte takes to format it.
char* CopyValue(std::string_view value, char* out, std::string_view& unreadable) {
  constexpr std::size_t kBlock = sizeof(Bytes16);
  const char* in = value.data();
  const char* const end = in + value.size();
  for (;;) {
    // Up to the next byte that needs a look. A whole block is stored each
    // time: out has room for it, since what is left of value would need
    // twice as much at most.
    while (static_cast<std::size_t>(end - in) > kBlock) {
      std::memcpy(out, in, kBlock);
      const std::size_t plain = PlainBytes(in);
      in += plain;
      out += plain;
      if (plain < kBlock) break;
    }
    if (in == end) return out;
    // That byte, or one of the last few.
    const char c = *in++;
    if (c == '\r' || c == '\n') {
      *out++ = '\r';
      *out++ = '\n';
      if (c == '\r' && in != end && *in == '\n') ++in;
    } else if (c == '\0') {
      unreadable = kZeroByte;
      return nullptr;
    } else {
      if (c == '<') {
        const std::string_view rest(in - 1, static_cast<std::size_t>(end - in + 1));
        for (const std::string_view tag : {kValueClose, kRecordClose}) {
          if (rest.starts_with(tag)) {
            unreadable = tag;
            return nullptr;
          }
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
// record stays current with the end flag set. The table's rows are then its
// committed records, in table order.
void WalkRoster(PersTable& table) {
  HeldNotifications held(table);
  table.First();
  while (!table.Eof()) table.Next();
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

  // Formats the rows of the walked table in order and hands the text to
  // sink, chunk by chunk. Gives the refusal of the first value that would
  // not read back; nothing more reaches sink then.
  template <typename Sink>
  std::optional<std::string> Format(const PersTable& table, Sink&& sink) {
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    const std::size_t rows = table.RowCount();
    // Only what lies before out is text. One chunk, or less for a roster
    // that needs less (as far as its first record tells); more only for a
    // record that needs more.
    std::size_t size = rows == 0 ? kLineBreak.size() : std::min(kChunk, rows * RoomFor(table.Row(0)));
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    char* out = buffer.get();
    // Makes room for more bytes, handing over a full buffer first.
    auto makeRoom = [&](std::size_t more) {
      std::size_t used = static_cast<std::size_t>(out - buffer.get());
      if (more <= size - used) return;
      if (used > 0) sink(std::string_view(buffer.get(), used));
      if (more > size) {
        buffer = std::make_unique_for_overwrite<char[]>(more);
        size = more;
      }
      out = buffer.get();
    };
    for (std::size_t row = 0; row < rows; ++row) {
      const PersRecord& record = table.Row(row);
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
    sink(std::string_view(buffer.get(), static_cast<std::size_t>(out - buffer.get())));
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
  WalkRoster(table);
  std::string text;
  const std::optional<std::string> refusal =
      RosterTextFormatter(table).Format(table, [&text](std::string_view bytes) { text += bytes; });
  if (refusal) throw Error(*refusal);
  return text;
}

constexpr const char* kNothingToSave = "Нет персонажей для сохранения. Файл не записан."_cp1251;

// A roster whose text, or the file it replaces, does not fit in the memory
// the process may use. The path stays apart from the Windows-1251 text, like
// in every file failure.
[[noreturn]] void FailOutOfMemory(const std::string& fileName) {
  const rosterfile::Env& env = rosterfile::SystemEnv();
  throw rosterfile::FileFailure(env, "Файл \"%s\" не записан: для его сохранения не хватает памяти."_cp1251, fileName,
                                env.OutOfMemoryError());
}

void SaveRoster(PersTable& table, const std::string& fileName) {
  // Checked before the walk: a pending record, edited or not, is no
  // character yet and is neither committed nor dropped here.
  if (!table.IsOpen() || table.RecordCount() == 0) throw Error(kNothingToSave);
  try {
    WalkRoster(table);
    // The text goes into the new file as it is made; the old one is only
    // replaced once all of it is on the disk, so a value that would not read
    // back, or memory that runs out, leaves the old file as it was.
    rosterfile::FileReplacement file(fileName);
    const std::optional<std::string> refusal =
        RosterTextFormatter(table).Format(table, [&file](std::string_view bytes) { file.Write(bytes); });
    if (refusal) throw Error(*refusal);
    file.Commit();
  } catch (const std::bad_alloc&) {
    FailOutOfMemory(fileName);
  } catch (const std::length_error&) {
    FailOutOfMemory(fileName);
  }
}

}  // namespace tolvaro
