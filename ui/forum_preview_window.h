#pragma once

#include <QString>
#include <QWidget>

class QTimer;

namespace tolvaro::ui {

class ForumPreview;
class PlainMemo;

// The window «Как на форуме»: a memo's text as the forum will show it, with
// what is broken in it (ForumPreview). It follows every change of the text
// while it is shown: at once for a text that draws quickly, after a pause in
// typing for a large one. A tool window of its own that the window system
// keeps over the main window, its child: opened the first time, it stands beside the main window
// where the screen has room, and the keyboard stays where it was, so that
// typing goes on in the memo; opened while shown, it takes the keyboard.
// Escape closes it. Choosing a fault's line puts the memo's caret there.
class ForumPreviewWindow : public QWidget {
  Q_OBJECT

 public:
  // A text of more characters than this is followed after a pause in typing.
  static constexpr int kLargeText = 20'000;
  static constexpr int kTypingPauseMs = 400;

  // The memo outlives the window, which is a child of mainWindow.
  ForumPreviewWindow(PlainMemo& memo, QWidget& mainWindow);

  // The command that opens the window, as a menu shows it; the window's
  // title is the same without its mnemonic.
  static QString CommandText();

  // Shows the window or, when it shows already, gives it the keyboard.
  void Open();

 signals:
  // The memo's caret went to a fault chosen here.
  void CaretPutOnFault();

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void MemoChanged();
  void FollowMemo();
  void PlaceBesideMainWindow();

  PlainMemo& memo_;
  QWidget& mainWindow_;
  ForumPreview* preview_;
  QTimer* typingPause_;
  bool stale_ = true;  // the memo changed since the preview last followed it
  bool placed_ = false;
  // Just opened over the active main window: an activation that the window
  // system gives it all the same goes back to the main window.
  bool keyboardStaysInMain_ = false;
};

}  // namespace tolvaro::ui
