#include "ui/models/forum_rendering.h"

#include <QColor>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <array>
#include <cmath>

namespace tolvaro::ui {

namespace {

// The heads of the blocks that a forum draws with one.
QString QuoteHead(const QString& author) {
  return author.isEmpty() ? QStringLiteral("Цитата:") : QStringLiteral("%1 пишет:").arg(author);
}
QString PrivHead(const QString& login) { return QStringLiteral("Видит только %1:").arg(login); }
QString FoldHead(const QString& title, bool open) {
  // The arrows of the WGL4 set, which every window font has.
  return (open ? QStringLiteral("\u25BC ") : QStringLiteral("\u25BA ")) + title;
}

constexpr int kSmallestPixels = 6;
constexpr int kLargestPixels = 72;
// The HTML font sizes 1 to 7 to the middle one.
constexpr std::array<double, 7> kHtmlSizes = {0.625, 0.8125, 1.0, 1.125, 1.5, 2.0, 3.0};

Qt::Alignment AlignmentOf(MarkupAlign align, Qt::Alignment otherwise) {
  switch (align) {
    case MarkupAlign::Left: return Qt::AlignLeft;
    case MarkupAlign::Center: return Qt::AlignHCenter;
    case MarkupAlign::Right: return Qt::AlignRight;
    case MarkupAlign::None: break;
  }
  return otherwise;
}

QTextBlockFormat LineFormat(Qt::Alignment alignment) {
  QTextBlockFormat format;
  format.setAlignment(alignment);
  return format;
}

QColor BorderColour() { return QGuiApplication::palette().color(QPalette::Mid); }

QTextFrameFormat BlockFrame(QTextFrameFormat::BorderStyle style) {
  QTextFrameFormat format;
  format.setBorder(1);
  format.setBorderStyle(style);
  format.setBorderBrush(BorderColour());
  format.setPadding(4);
  format.setTopMargin(2);
  format.setBottomMargin(2);
  return format;
}

QString Anchor(const char* scheme, std::size_t number) {
  return QString::fromLatin1(scheme) + QLatin1Char(':') + QString::number(number);
}

// Where each table's rows and cells go, known before the table is drawn.
struct TableShape {
  int rows = 0;
  int columns = 0;
  // Text directly in the table or its rows, outside any cell, which a
  // browser moves before the table.
  std::vector<std::size_t> textBefore;
};

class ForumDrawer {
 public:
  ForumDrawer(const MarkupSource& source, const MarkupDocument& parsed, const std::set<std::size_t>& openFolds,
              std::size_t maxCharacters, QTextDocument& document)
      : source_(source),
        nodes_(parsed.nodes),
        openFolds_(openFolds),
        room_(maxCharacters),
        document_(document),
        cursor_(&document),
        place_(nodes_.size(), -1),
        shapes_(nodes_.size()),
        movedText_(nodes_.size(), false) {
    drawing_.shownCharacters = parsed.shownSize;
    drawing_.leftOff = parsed.shownSize < source.Size();
  }

  ForumDrawing Run() {
    MeasureParts();
    document_.clear();
    cursor_ = QTextCursor(&document_);
    Element root;
    root.format = cursor_.charFormat();
    root.alignment = Qt::AlignLeft;
    open_.push_back(root);
    basePixels_ = QFontInfo(document_.defaultFont()).pixelSize();
    for (std::size_t i = 0; i < nodes_.size() && !stopped_; ++i) {
      const MarkupNode& node = nodes_[i];
      switch (node.kind) {
        case MarkupNodeKind::Text:
          if (!movedText_[i]) DrawText(node.source, Format());
          break;
        case MarkupNodeKind::LineBreak:
          NewLine();
          break;
        case MarkupNodeKind::Hidden:
          break;
        case MarkupNodeKind::Open:
          i = Open(i);
          break;
        case MarkupNodeKind::Close:
          Close(i);
          break;
      }
    }
    return std::move(drawing_);
  }

 private:
  struct Element {
    MarkupTag tag = MarkupTag::Bold;
    QTextCharFormat format;  // of the text inside
    Qt::Alignment alignment;  // of the lines inside
    QTextFrame* frame = nullptr;  // a quote, fold or private block
    QTextTable* table = nullptr;  // a table, and its rows and cells
    int row = -1;                 // a row and its cells
    bool literal = false;         // a link drawn as text, tags and all
  };

  // Rows and cells by number, each table's size and the text moved before
  // it, each fold's number.
  void MeasureParts() {
    std::vector<int> cellsInRow(nodes_.size(), 0);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      const MarkupNode& node = nodes_[i];
      if (node.kind == MarkupNodeKind::Text && node.parent != kNoMarkupNode) {
        const MarkupTag enclosing = nodes_[node.parent].tag;
        if (enclosing == MarkupTag::Table || enclosing == MarkupTag::Row) {
          const std::size_t table = enclosing == MarkupTag::Table ? node.parent : nodes_[node.parent].parent;
          shapes_[table].textBefore.push_back(i);
          movedText_[i] = true;
        }
      }
      if (node.kind != MarkupNodeKind::Open) continue;
      switch (node.tag) {
        case MarkupTag::Row:
          place_[i] = shapes_[node.parent].rows++;
          break;
        case MarkupTag::Cell:
        case MarkupTag::HeaderCell: {
          place_[i] = cellsInRow[node.parent]++;
          TableShape& table = shapes_[nodes_[node.parent].parent];
          table.columns = std::max(table.columns, cellsInRow[node.parent]);
          break;
        }
        case MarkupTag::More:
          place_[i] = static_cast<int>(drawing_.folds++);
          break;
        default:
          break;
      }
    }
  }

  const QTextCharFormat& Format() const { return open_.back().format; }
  Qt::Alignment Alignment() const { return open_.back().alignment; }

  QString Characters(MarkupSpan span) const { return source_.Characters(span).toString(); }

  // Draws the characters of span, as many as there is room for.
  void DrawText(MarkupSpan span, const QTextCharFormat& format) {
    if (span.size > room_) {
      span.size = room_;
      Stop(span.End());
    }
    room_ -= span.size;
    if (span.size > 0) cursor_.insertText(Characters(span), format);
  }

  void Stop(std::size_t at) {
    stopped_ = true;
    drawing_.leftOff = true;
    drawing_.shownCharacters = at;
  }

  void NewLine() { cursor_.insertBlock(LineFormat(Alignment()), Format()); }

  // What follows starts a line of its own with the alignment now in force.
  void StartLine() {
    if (cursor_.block().length() > 1) {
      NewLine();
    } else {
      cursor_.setBlockFormat(LineFormat(Alignment()));
    }
  }

  // Returns the index of the last node handled: a folded block's end.
  std::size_t Open(std::size_t at) {
    const MarkupNode& node = nodes_[at];
    // Formats, alignment and the table in force go on inside.
    Element element = open_.back();
    element.tag = node.tag;
    element.frame = nullptr;
    element.literal = false;
    const QString value = Characters(node.value);
    switch (node.tag) {
      case MarkupTag::Bold:
        element.format.setFontWeight(QFont::Bold);
        break;
      case MarkupTag::Italic:
        element.format.setFontItalic(true);
        break;
      case MarkupTag::Underline:
        element.format.setFontUnderline(true);
        break;
      case MarkupTag::Strike:
        element.format.setFontStrikeOut(true);
        break;
      case MarkupTag::Color:
        if (const QColor colour(value); colour.isValid()) element.format.setForeground(colour);
        break;
      case MarkupTag::Size:
        if (const std::optional<int> pixels = ForumFontPixels(value, basePixels_)) {
          element.format.setProperty(QTextFormat::FontPixelSize, *pixels);
        }
        break;
      case MarkupTag::Url:
        if (node.webAddress) {
          element.format.setAnchor(true);
          element.format.setAnchorHref(Anchor(kLinkScheme, drawing_.addresses.size()));
          element.format.setToolTip(value);
          element.format.setForeground(QGuiApplication::palette().color(QPalette::Link));
          element.format.setFontUnderline(true);
          drawing_.addresses.push_back(value);
        } else {
          element.literal = true;
          DrawText(node.source, Format());
        }
        break;
      case MarkupTag::Center:
        element.alignment = Qt::AlignHCenter;
        open_.push_back(element);
        StartLine();
        return at;
      case MarkupTag::Quote:
        return OpenBlock(at, std::move(element), QuoteHead(value), QTextFrameFormat::BorderStyle_Solid, false);
      case MarkupTag::Priv:
        return OpenBlock(at, std::move(element), PrivHead(value), QTextFrameFormat::BorderStyle_Dashed, false);
      case MarkupTag::More:
        return OpenBlock(at, std::move(element), value, QTextFrameFormat::BorderStyle_Solid, true);
      case MarkupTag::Table:
        OpenTable(at, element);
        break;
      case MarkupTag::Row:
        element.row = place_[at];
        break;
      case MarkupTag::Cell:
      case MarkupTag::HeaderCell:
        OpenCell(at, element);
        break;
    }
    open_.push_back(std::move(element));
    return at;
  }

  // A block in a frame of its own, headed by head; a fold's head is its
  // title, which opens and closes it, and a closed fold's content is not
  // drawn. Returns the index of the last node handled.
  std::size_t OpenBlock(std::size_t at, Element element, const QString& head, QTextFrameFormat::BorderStyle border,
                        bool fold) {
    element.frame = cursor_.insertFrame(BlockFrame(border));
    cursor_.setBlockFormat(LineFormat(element.alignment));
    QTextCharFormat headFormat = element.format;
    headFormat.setFontWeight(QFont::Bold);
    const std::size_t number = fold ? static_cast<std::size_t>(place_[at]) : 0;
    const bool shut = fold && !openFolds_.contains(number);
    if (fold) {
      headFormat.setAnchor(true);
      headFormat.setAnchorHref(Anchor(kFoldScheme, number));
      headFormat.setForeground(QGuiApplication::palette().color(QPalette::Link));
    } else {
      headFormat.setForeground(QGuiApplication::palette().color(QPalette::PlaceholderText));
    }
    cursor_.insertText(fold ? FoldHead(head, !shut) : head, headFormat);
    if (shut) {
      LeaveFrame(element.frame);
      // A fold left off with the rest of the parse ends the drawing.
      const std::size_t end = nodes_[at].partner;
      return end == kNoMarkupNode ? nodes_.size() : end;
    }
    open_.push_back(std::move(element));
    NewLine();
    return at;
  }

  void OpenTable(std::size_t at, Element& element) {
    element.table = nullptr;  // not the table around this one
    const TableShape& shape = shapes_[at];
    if (!shape.textBefore.empty()) {
      StartLine();
      for (std::size_t text : shape.textBefore) DrawText(nodes_[text].source, Format());
      if (stopped_) return;
    }
    element.alignment = Qt::AlignLeft;
    // A table without rows draws nothing, as a browser draws nothing of it.
    if (shape.rows == 0) return;
    StartLine();
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderBrush(BorderColour());
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    format.setAlignment(AlignmentOf(nodes_[at].align, Qt::AlignLeft));
    element.table = cursor_.insertTable(shape.rows, std::max(shape.columns, 1), format);
  }

  void OpenCell(std::size_t at, Element& element) {
    const MarkupNode& node = nodes_[at];
    const bool header = node.tag == MarkupTag::HeaderCell;
    // A cell's own align=, else its row's, else a browser's default.
    element.alignment = AlignmentOf(node.align, AlignmentOf(nodes_[node.parent].align,
                                                            header ? Qt::AlignHCenter : Qt::AlignLeft));
    if (header) element.format.setFontWeight(QFont::Bold);
    if (element.table == nullptr) return;
    cursor_ = element.table->cellAt(element.row, place_[at]).firstCursorPosition();
    cursor_.setBlockFormat(LineFormat(element.alignment));
  }

  void Close(std::size_t at) {
    const Element element = open_.back();
    open_.pop_back();
    if (element.literal) DrawText(nodes_[at].source, Format());
    if (element.frame != nullptr) {
      LeaveFrame(element.frame);
    } else if (element.tag == MarkupTag::Table && element.table != nullptr) {
      cursor_.setPosition(element.table->lastPosition() + 1);
      cursor_.setBlockFormat(LineFormat(Alignment()));
    } else if (element.tag == MarkupTag::Center) {
      StartLine();
    }
  }

  // Goes on after the frame, on the line that follows it. A line break that
  // ended the block's last line leaves no empty line in it, as a browser
  // draws none for a break at a block's end.
  void LeaveFrame(QTextFrame* frame) {
    const QTextBlock last = cursor_.block();
    if (last.length() == 1 && last.previous().isValid() && last.position() > frame->firstPosition() &&
        QTextCursor(last.previous()).currentFrame() == frame) {
      cursor_.deletePreviousChar();
    }
    cursor_.setPosition(frame->lastPosition() + 1);
    cursor_.setBlockFormat(LineFormat(Alignment()));
  }

  const MarkupSource& source_;
  const std::vector<MarkupNode>& nodes_;
  const std::set<std::size_t>& openFolds_;
  std::size_t room_;
  QTextDocument& document_;
  QTextCursor cursor_;
  std::vector<int> place_;  // a row's row, a cell's column, a fold's number
  std::vector<TableShape> shapes_;  // by a table's Open node
  std::vector<bool> movedText_;
  std::vector<Element> open_;
  ForumDrawing drawing_;
  int basePixels_ = 0;
  bool stopped_ = false;
};

}  // namespace

ForumDrawing DrawForumMarkup(const MarkupSource& source, const MarkupDocument& parsed,
                             const std::set<std::size_t>& openFolds, std::size_t maxCharacters,
                             QTextDocument& document) {
  return ForumDrawer(source, parsed, openFolds, maxCharacters, document).Run();
}

std::optional<ForumAnchor> ReadForumAnchor(const QUrl& anchor) {
  bool number = false;
  const qulonglong n = anchor.path().toULongLong(&number);
  if (!number) return std::nullopt;
  if (anchor.scheme() == QLatin1String(kLinkScheme)) return ForumAnchor{ForumAnchor::Kind::Link, n};
  if (anchor.scheme() == QLatin1String(kFoldScheme)) return ForumAnchor{ForumAnchor::Kind::Fold, n};
  return std::nullopt;
}

std::optional<int> ForumFontPixels(QStringView value, int basePixels) {
  const QStringView trimmed = value.trimmed();
  const auto bounded = [](double pixels) {
    return std::clamp(static_cast<int>(std::lround(pixels)), kSmallestPixels, kLargestPixels);
  };
  bool number = false;
  if (const int step = trimmed.toInt(&number); number) {
    if (step < 1 || step > static_cast<int>(kHtmlSizes.size())) return std::nullopt;
    return bounded(basePixels * kHtmlSizes[static_cast<std::size_t>(step - 1)]);
  }
  constexpr double kPixelsPerPoint = 96.0 / 72.0;
  for (const auto& [unit, pixelsPerUnit] : {std::pair{u"px", 1.0}, std::pair{u"pt", kPixelsPerPoint}}) {
    if (!trimmed.endsWith(QStringView(unit), Qt::CaseInsensitive)) continue;
    const double amount = trimmed.chopped(2).trimmed().toDouble(&number);
    if (!number || !std::isfinite(amount) || amount <= 0) return std::nullopt;
    return bounded(amount * pixelsPerUnit);
  }
  return std::nullopt;
}

}  // namespace tolvaro::ui
