#pragma once

#include <QString>
#include <QUrl>
#include <cstddef>
#include <optional>
#include <set>
#include <vector>

#include "markup/markup_document.h"
#include "ui/models/markup_source.h"

class QTextDocument;

namespace tolvaro::ui {

// How the parse of a memo's text is drawn into a QTextDocument, as a forum
// draws the post: bold, italic, underlined and struck-out text, colours and
// sizes, centred blocks, quotes, tables with their cells, folded blocks
// ([more]) and private blocks ([priv]) headed by whom they are for, links,
// and the post's line breaks. What the parser gives as text is drawn as
// text, tags included; a link that is no web address is drawn as text with
// its tags.
//
// Safe by construction: the document is built from plain text pieces and
// formats only, never from HTML, so nothing of the text is taken as markup
// of the document, and it holds no image or other resource to load. Its
// only anchors are of the two kinds below, which name what they stand for by
// number: a link's address is kept beside the document, never in it.

// The anchors of a drawn document.
inline constexpr const char* kLinkScheme = "link";  // "link:<n>": ForumDrawing::addresses[n]
inline constexpr const char* kFoldScheme = "fold";  // "fold:<n>": the text's n-th [more], from 0

// What a drawing holds beside its document.
struct ForumDrawing {
  std::vector<QString> addresses;   // of the links, by their anchors' numbers
  std::size_t folds = 0;            // [more] blocks among the nodes, drawn or not
  std::size_t shownCharacters = 0;  // the characters of the text drawn, from its start
  bool leftOff = false;             // the rest of the text is not drawn
};

// Draws the parse of source into document, replacing what it held. A [more]
// block whose number is in openFolds shows its content under its title; the
// others show their title alone. At most maxCharacters characters of text
// are drawn; where the parse holds only a prefix of the text (a parse asked
// for fewer nodes), the drawing ends there too.
ForumDrawing DrawForumMarkup(const MarkupSource& source, const MarkupDocument& parsed,
                             const std::set<std::size_t>& openFolds, std::size_t maxCharacters,
                             QTextDocument& document);

// What an anchor of a drawn document stands for.
struct ForumAnchor {
  enum class Kind { Link, Fold };
  Kind kind;
  std::size_t number;
};
std::optional<ForumAnchor> ReadForumAnchor(const QUrl& anchor);

// What a [size=…] value asks for, in pixels, for text whose size is
// basePixels: 1 to 7 as the HTML font sizes are to the middle one (3), or a
// number of px or pt; bounded to what a post can sensibly show. None for
// any other value: the text keeps its size.
std::optional<int> ForumFontPixels(QStringView value, int basePixels);

}  // namespace tolvaro::ui
