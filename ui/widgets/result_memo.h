#pragma once

#include <string_view>

#include "ui/widgets/plain_memo.h"

namespace tolvaro::ui {

// The memo whose text the user copies into a forum post. A text put in by
// ShowMemoText ends its lines with CR LF, the last one included, so the memo
// then shows an empty last line where the caret can stand.
class ResultMemo : public PlainMemo {
  Q_OBJECT

 public:
  explicit ResultMemo(QWidget* parent = nullptr);

  // Replaces the whole text with a memo's Windows-1251 text.
  void ShowMemoText(std::string_view text);
};

}  // namespace tolvaro::ui
