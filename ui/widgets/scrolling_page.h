#pragma once

#include <QScrollArea>

namespace tolvaro::ui {

// A page whose content keeps its minimum size and scrolls where the page is
// smaller than that (a small screen, a large scale), instead of being
// squeezed until its controls lie over each other. Wherever the content
// fits, the page looks and behaves as the content alone would: no frame, no
// scroll bar, no background of its own, no keyboard focus, and it asks its
// layout for the content's minimum size.
class ScrollingPage : public QScrollArea {
  Q_OBJECT

 public:
  explicit ScrollingPage(QWidget* parent = nullptr);

  // Makes content the page's content; the page takes it.
  void SetContent(QWidget* content);

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  // Keys go on to the page's parents as they would without the scrolling:
  // the page scrolls to a control when it takes the focus.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FollowFocus(QWidget* now);
};

}  // namespace tolvaro::ui
