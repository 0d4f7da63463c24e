#pragma once

#include <QString>
#include <QTextBrowser>
#include <QWidget>
#include <cstddef>
#include <set>
#include <vector>

#include "markup/markup_document.h"
#include "ui/models/markup_source.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace tolvaro::ui {

// A text browser that shows a drawn post and reaches nothing beyond it: it
// loads no resource (an image, a style sheet, a linked document) and follows
// no link by itself; a click on an anchor is only announced (anchorClicked).
class ForumView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit ForumView(QWidget* parent = nullptr);

  QVariant loadResource(int type, const QUrl& name) override;
};

// A memo's text as a forum shows it (DrawForumMarkup), with the list of what
// is broken in it below: one line per fault with its place, or one line
// saying that the markup is whole.
//
// A large text is drawn from its start up to a bound: the parse holds at
// most kDrawnNodes nodes and the drawing at most kDrawnCharacters characters
// of text, so that drawing any text takes a bounded time; a note above the
// list then says how much is shown. The faults are always those of the
// whole text.
//
// A click on a fold's title opens or closes it; a click on a link hands its
// address, a web address, to the system's browser; nothing else of the text
// is ever opened. Choosing a fault's line (a double click, Enter) tells
// where the fault is.
class ForumPreview : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::size_t kDrawnNodes = 5'000;
  static constexpr std::size_t kDrawnCharacters = 50'000;

  explicit ForumPreview(QWidget* parent = nullptr);

  // Shows text; folds opened in the text shown before stay open, by number.
  void ShowText(const QString& text);

 signals:
  // A fault's line was chosen: the fault is at this line and character of
  // the text, both from 1, a surrogate pair one character.
  void FaultChosen(int line, int column);

 private:
  void Draw();
  void FollowAnchor(const QUrl& anchor);
  void ChooseFault(const QListWidgetItem* item);

  ForumView* view_;
  QLabel* note_;
  QListWidget* faults_;
  MarkupSource source_;
  MarkupDocument parsed_;
  std::set<std::size_t> openFolds_;
  std::vector<QString> addresses_;
};

}  // namespace tolvaro::ui
