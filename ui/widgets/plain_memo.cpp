#include "ui/widgets/plain_memo.h"

#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

PlainMemo::PlainMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
    // ShowText sets the line ends afresh.
    if (!showing_) lineEnds_.Follow(position, removed, added);
  });
}

void PlainMemo::ShowText(const QString& text) {
  const QScopedValueRollback<bool> showing(showing_, true);
  setPlainText(lineEnds_.Show(text));
}

QString PlainMemo::Text() const {
  // The raw text: toPlainText() would turn a no-break space into a blank.
  return lineEnds_.Text(document()->toRawText());
}

void PlainMemo::PutCaret(int line, int column) {
  QTextBlock block = document()->findBlockByNumber(line - 1);
  if (!block.isValid()) block = document()->lastBlock();
  const QString text = block.text();
  qsizetype at = 0;
  for (int character = 1; character < column && at < text.size(); ++character) at += CharacterLength(text, at);
  QTextCursor caret(block);
  caret.setPosition(block.position() + static_cast<int>(at));
  setTextCursor(caret);
}

QString PlainMemo::SelectedText() const {
  const QTextCursor selection = textCursor();
  return lineEnds_.Text(selection.selectedText(), selection.selectionStart());
}

QMimeData* PlainMemo::createMimeDataFromSelection() const {
  // The editor's own copy would turn a no-break space into a blank and every
  // line end into a lone LF.
  auto* data = new QMimeData;
  data->setText(SelectedText());
  return data;
}

}  // namespace tolvaro::ui
