/*
 * Checks that reading roster text in pieces gives the same result as reading it in one block.
 * DifferenceInPieces cuts a text into small pieces, and ReadFileInPieces reads a file in pieces of
 * at most kFilePieceSize. Hand-picked texts put tag ends, CR LF pairs and zero bytes at awkward
 * places, and a generator adds 400 more. ManyPieceFile builds files of several pieces that are
 * checked both as raw bytes and through a full load.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "rosterfile/file_pieces.h"
#include "rosterfile/roster_file.h"
#include "tests/rosterfile/example_roster.h"
#include "tests/rosterfile/roster_text_generator.h"
#include "tests/support/piece_check.h"
#include "tests/support/roster_test_support.h"
#include "tests/support/table_snapshot.h"

namespace tolvaro {
namespace {

using testing::DifferenceInPieces;
using testing::kExampleFile;
using testing::PersTableWithFields;
using testing::RecordText;
using testing::RosterTextGenerator;
using testing::Snapshot;
using testing::TempFolder;
using testing::WriteFileBytes;

// Wherever the pieces end, within a tag, between CR and LF, before a zero
// byte, inside a record of many pieces, reading gives what it gives on the
// text in one block.
void ExpectSameInEveryCut(const std::string& text) {
  // Piece sizes 1 to 9 move the cuts through every offset of tags such as "</R>"; an empty result
  // means no difference was found.
  for (std::size_t pieceSize = 1; pieceSize <= 9; ++pieceSize) {
    ASSERT_EQ(DifferenceInPieces(text, pieceSize), "") << "text:\n" << text;
  }
}

TEST(RosterTextInPieces, ReadsLikeTheWholeTextOnHandPickedTexts) {
  const std::string texts[] = {
      "",
      kExampleFile,
      kExampleFile + kExampleFile,
      "<R></R>",
      "</R><R></R>",
      "<R><R></R></R>",
      "<R><F>D</F><V>a\r\nb\rc\nd</V></R>",
      "<R><F>S</F><V>5\r</V></R>",
      "<R><F>Name</F><V>" + std::string(40, 'n') + "</V><F>D</F><V>" + std::string(30, 'd') + "</V></R>",
      "<R><F>S</F><V>1</V></R><R><F>S</F><V>abc</V></R><R><F>S</F><V>3</V></R>",
      kExampleFile + std::string(1, '\0') + kExampleFile,
      "<R><F>Name</F><V>x</V></" + std::string(1, '\0') + "R></R>",
      "<R><F>Name</F><V>x</V></R" + std::string(1, '\0') + "><R></R>",
      "<R><F>Name</F><V>a<</V><<R>b</R></R>",
  };
  for (const std::string& text : texts) ExpectSameInEveryCut(text);
}

TEST(RosterTextInPieces, ReadsLikeTheWholeTextOnGeneratedTexts) {
  RosterTextGenerator generator(7);
  for (int i = 0; i < 400; ++i) ExpectSameInEveryCut(generator.Next());
}

// A file of several pieces: records and tags across the pieces' ends, one
// record longer than a piece, a zero byte in a later piece.
std::string ManyPieceFile(std::size_t size, bool zeroByte) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) {
    // Every 97th record, from i = 3 on, has a Name 17 bytes longer than a piece, so it must span a
    // cut.
    if (i % 97 == 3) {
      text += RecordText({{"Name", std::string(rosterfile::kFilePieceSize + 17, 'n')}, {"S", "4"}});
    } else {
      text += RecordText({{"RecId", std::to_string(i)}, {"Login", "player" + std::to_string(i)},
                          {"D", std::string(static_cast<std::size_t>(i % 23), 'd') + "\n" + std::to_string(i)}});
    }
    text += "\r\n";
  }
  // Cutting or padding to exactly size bytes may leave the last record unfinished; both reads then
  // see the same text.
  text.resize(size, ' ');
  // The zero byte sits one and a half pieces before the end: half a piece in for a 2-piece file,
  // inside the fourth piece for 5 pieces plus 333.
  if (zeroByte) text[size - 3 * rosterfile::kFilePieceSize / 2] = '\0';
  return text;
}

class RosterFileInPieces : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RosterFileInPieces, ReadsBackWhole) {
  TempFolder folder;
  const std::string path = folder.File("roster.sav");
  const std::string bytes = GetParam() == 0 ? std::string() : ManyPieceFile(GetParam(), false);
  WriteFileBytes(path, bytes);
  const std::optional<std::vector<rosterfile::FilePiece>> pieces = 
      rosterfile::ReadFileInPieces(rosterfile::SystemEnv(), path, std::numeric_limits<std::uint64_t>::max());
  ASSERT_TRUE(pieces.has_value());
  std::string joined;
  for (const rosterfile::FilePiece& piece : *pieces) {
    // No piece is empty and none exceeds kFilePieceSize, so an empty file gives a value holding no
    // pieces.
    EXPECT_GT(piece.size, 0u);
    EXPECT_LE(piece.size, rosterfile::kFilePieceSize);
    joined += piece.View();
  }
  EXPECT_EQ(joined, bytes);
}

TEST_P(RosterFileInPieces, LoadsLikeItsTextInOneBlock) {
  for (const bool zeroByte : {false, true}) {
    // Sizes under 2 pieces skip the zero-byte variant; under one and a half pieces the index size
    // minus 1.5 pieces would wrap around.
    if (zeroByte && GetParam() < 2 * rosterfile::kFilePieceSize) continue;
    TempFolder folder;
    const std::string path = folder.File("roster.sav");
    const std::string bytes = ManyPieceFile(GetParam(), zeroByte);
    WriteFileBytes(path, bytes);
    PersTableWithFields fromFile;
    PersTableWithFields fromText;
    LoadRoster(fromFile, path);
    LoadRosterText(fromText, bytes);
    // From one piece on, the file surely holds records, so equal snapshots are not just two empty
    // tables.
    if (GetParam() >= rosterfile::kFilePieceSize) {
      EXPECT_GT(fromText.RecordCount(), 0u);
    }
    EXPECT_EQ(Snapshot(fromFile), Snapshot(fromText)) << (zeroByte ? "with a zero byte" : "");
  }
}

// Sizes at and around one and two piece lengths, and one that ends partway into a sixth piece.
INSTANTIATE_TEST_SUITE_P(Sizes, RosterFileInPieces,
                         ::testing::Values(0, 1, rosterfile::kFilePieceSize - 1, rosterfile::kFilePieceSize,
                                           rosterfile::kFilePieceSize + 1, 2 * rosterfile::kFilePieceSize,
                                           5 * rosterfile::kFilePieceSize + 333));

}  // namespace
}  // namespace tolvaro
