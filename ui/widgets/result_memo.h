#pragma once

#include <string>
#include <vector>

#include "ui/widgets/plain_memo.h"

namespace tolvaro::ui {

// The memo whose text the user copies into a forum post. Lines put in by
// ShowLines each end with CR LF, the last one included, so the memo then
// shows an empty last line where the caret can stand.
class ResultMemo : public PlainMemo {
  Q_OBJECT

 public:
  explicit ResultMemo(QWidget* parent = nullptr);

  // Replaces the whole text with lines of Windows-1251 text.
  void ShowLines(const std::vector<std::string>& lines);
};

}  // namespace tolvaro::ui
