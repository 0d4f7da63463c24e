#include "ui/widgets/result_memo.h"

#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

#include "sheet/memo_text.h"
#include "ui/models/text_codec.h"

namespace tolvaro::ui {

ResultMemo::ResultMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
    // ShowLines sets the line ends afresh.
    if (!showing_) lineEnds_.Follow(position, removed, added);
  });
}

void ResultMemo::ShowLines(const std::vector<std::string>& lines) {
  const QScopedValueRollback<bool> showing(showing_, true);
  setPlainText(lineEnds_.Show(FromCp1251(tolvaro::MemoText(lines))));
}

QString ResultMemo::Text() const {
  // The raw text: toPlainText() would turn a no-break space into a blank.
  return lineEnds_.Text(document()->toRawText());
}

QMimeData* ResultMemo::createMimeDataFromSelection() const {
  // The editor's own copy would turn a no-break space into a blank and every
  // line end into a lone LF.
  const QTextCursor selection = textCursor();
  auto* data = new QMimeData;
  data->setText(lineEnds_.Text(selection.selectedText(), selection.selectionStart()));
  return data;
}

}  // namespace tolvaro::ui
