#pragma once

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "roster/error.h"
#include "rosterfile/roster_text_parser.h"
#include "tests/support/pers_table_with_fields.h"
#include "tests/support/table_snapshot.h"

namespace tolvaro::testing {

// What the roster reader gives on a text: the records in the order read,
// then the failure's message if there is one.
struct PiecesOutcome {
  std::vector<PersRecord> records;
  std::optional<std::string> failure;
  friend bool operator==(const PiecesOutcome&, const PiecesOutcome&) = default;
};

// Reads text cut into pieces of pieceSize bytes. A piece that the reader
// lets go is overwritten with tags, so that reading it again would show in
// the outcome; releases counts how often each piece was let go.
inline PiecesOutcome ReadInPieces(const std::string& text, std::size_t pieceSize, std::vector<int>& releases) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size(); at += pieceSize) pieces.push_back(text.substr(at, pieceSize));
  const std::vector<std::string_view> views(pieces.begin(), pieces.end());
  releases.assign(pieces.size(), 0);
  const std::string poison = "<R><F>S</F><V>x</V></R>";
  PersTableWithFields table;
  PiecesOutcome outcome;
  try {
    rosterfile::ParseRosterText(
        table, views,
        [&](std::size_t piece) {
          ++releases.at(piece);
          for (std::size_t i = 0; i < pieces[piece].size(); ++i) pieces[piece][i] = poison[i % poison.size()];
        },
        [&](PersRecord&& record) { outcome.records.push_back(std::move(record)); });
  } catch (const Error& e) {
    outcome.failure = e.what();
  }
  return outcome;
}

// "" when the reader gives on text cut into pieces of pieceSize bytes what
// it gives on the text in one block, lets go of no piece twice and, when it
// reads to the end, of every piece once; else a description of the
// difference.
inline std::string DifferenceInPieces(const std::string& text, std::size_t pieceSize) {
  std::vector<int> releases;
  const PiecesOutcome whole = ReadInPieces(text, std::max<std::size_t>(text.size(), 1), releases);
  const PiecesOutcome cut = ReadInPieces(text, pieceSize, releases);
  std::ostringstream difference;
  if (cut != whole) {
    TableSnapshot wholeRecords;
    wholeRecords.rows = whole.records;
    TableSnapshot cutRecords;
    cutRecords.rows = cut.records;
    difference << "in pieces of " << pieceSize << " [" << cut.failure.value_or("no failure") << "]:\n"
               << cutRecords << "in one block [" << whole.failure.value_or("no failure") << "]:\n"
               << wholeRecords;
  }
  for (std::size_t piece = 0; piece < releases.size(); ++piece) {
    if (releases[piece] > 1 || (releases[piece] == 0 && !whole.failure)) {
      difference << "piece " << piece << " of " << pieceSize << " bytes let go " << releases[piece] << " times\n";
    }
  }
  return difference.str();
}

}  // namespace tolvaro::testing
