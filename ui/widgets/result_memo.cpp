#include "ui/widgets/result_memo.h"

#include "sheet/memo_text.h"
#include "ui/models/text_codec.h"

namespace tolvaro::ui {

ResultMemo::ResultMemo(QWidget* parent) : PlainMemo(parent) {}

void ResultMemo::ShowLines(const std::vector<std::string>& lines) { ShowText(FromCp1251(tolvaro::MemoText(lines))); }

}  // namespace tolvaro::ui
