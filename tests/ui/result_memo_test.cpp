// The result memo on its own: what it is given comes back byte for byte,
// from Text() and from a copy, whatever line ends and spaces it holds.

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>
#include <QtTest>
#include <string>

#include "tests/support/cp1251.h"
#include "tests/ui/ui_test_support.h"
#include "ui/models/text_codec.h"
#include "ui/widgets/result_memo.h"

using namespace tolvaro::ui;
using tolvaro::testing::Cp1251;

namespace {

QByteArray Bytes(const std::string& text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

QByteArray CopyOf(ResultMemo& memo) {
  memo.copy();
  return Bytes(ToCp1251(QApplication::clipboard()->text()));
}

}  // namespace

class ResultMemoTest : public QObject {
  Q_OBJECT

 private slots:
  void givesBackWhatItWasGiven_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("lone CR") << QByteArray("one\rline\r\nnext\r\n");
    QTest::newRow("lone LF") << QByteArray("one\nline\r\n");
    QTest::newRow("line ends of every kind") << QByteArray("\n\r\r\n\n\r\n\r\n");
    QTest::newRow("no-break space") << Bytes(Cp1251("Ночной\u00a0Страж\r\n"));
  }
  void givesBackWhatItWasGiven() {
    QFETCH(QByteArray, text);
    ResultMemo memo;
    memo.ShowMemoText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    QCOMPARE(Bytes(ToCp1251(memo.Text())), text);
    memo.selectAll();
    QCOMPARE(CopyOf(memo), text);
  }

  // A piece of the text copies as it stands in the text; a line break the
  // user makes is CR LF, and the given line ends keep their places.
  void copiesPiecesAndTypedBreaksExactly() {
    ResultMemo memo;
    memo.ShowMemoText("a\rb\nc\r\n");
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    QCOMPARE(CopyOf(memo), QByteArray("b\n"));

    cursor.setPosition(0);
    memo.setTextCursor(cursor);
    memo.insertPlainText(QStringLiteral("z\n"));
    QCOMPARE(Bytes(ToCp1251(memo.Text())), QByteArray("z\r\na\rb\nc\r\n"));
    memo.selectAll();
    QCOMPARE(CopyOf(memo), QByteArray("z\r\na\rb\nc\r\n"));

    memo.clear();
    memo.insertPlainText(QStringLiteral("x\ny"));
    QCOMPARE(Bytes(ToCp1251(memo.Text())), QByteArray("x\r\ny"));
  }
};

TOLVARO_UI_TEST_MAIN(ResultMemoTest)

#include "result_memo_test.moc"
