/*
 * Decodes Windows-1251 bytes with FromCp1251 and hands the result to PlainMemo::ShowText.
 */
#include "ui/widgets/result_memo.h"

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

ResultMemo::ResultMemo(QWidget* parent) : PlainMemo(parent) {}

void ResultMemo::ShowMemoText(std::string_view text) { ShowText(FromCp1251(text)); }

}  // namespace tolvaro::ui
