// The forum preview on its own: what it draws of markup (the document's
// blocks, tables, folds and links), the fault list under it, unsafe input
// shown as text with nothing loaded or opened, and the bound on a large text.

#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>
#include <string>
#include <utility>

#include "session/roster_session.h"
#include "tests/support/cp1251.h"
#include "tests/ui/bat_test_support.h"
#include "tests/ui/ui_test_support.h"
#include "ui/models/text_codec.h"
#include "ui/widgets/forum_preview.h"

using namespace tolvaro::ui;
using tolvaro::testing::Cp1251;

namespace {

// The sheet of the character sheet's worked example, Elsa, as "Таблица 1го
// персонажа" writes it.
QString ElsaSheet() {
  // Each call builds its own session and new character, so repeated calls in
  // largeTextIsDrawnUpToItsBound_data give identical sheets; RefillDuelLists runs before SheetText
  // is read.
  tolvaro::RosterSession session;
  session.NewCharacter();
  tolvaro::testing::WriteField(session, "Login", std::string("player1"));
  tolvaro::testing::WriteField(session, "Name", Cp1251("Эльза"));
  // The sheet test expects these back as the first six rows of the sheet's table, in this order:
  // 2, 3, 1, 300, 200, 150; the БЭ and РЭ rows after them are not written here.
  const std::pair<const char*, int> values[] = {{"S", 2}, {"L", 3}, {"K", 1}, {"M", 300}, {"R", 200}, {"B", 150}};
  for (const auto& [field, value] : values) tolvaro::testing::WriteField(session, field, value);
  tolvaro::testing::WriteField(session, "D", Cp1251("Наёмница с севера."));
  session.RefillDuelLists();
  // FromCp1251 turns the session's text into the QString that ForumPreview::ShowText takes.
  return FromCp1251(session.SheetText());
}

// A block's text with its formats: *bold*, /italic/, _underlined_,
// ~struck out~, <link>, {fold title}; "^" before a centred line, ">" before
// one aligned right.
QString BlockNotation(const QTextBlock& block) {
  QString text;
  // Alignment marks go before any text, so a centred bold line reads "^*a*".
  if (block.blockFormat().alignment() & Qt::AlignHCenter) text += u'^';
  if (block.blockFormat().alignment() & Qt::AlignRight) text += u'>';
  for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
    const QTextCharFormat format = piece.fragment().charFormat();
    QString shown = piece.fragment().text();
    const QString anchor = format.anchorHref();
    // Wrapping order runs from strike-out innermost to the fold braces outermost, so several
    // formats always nest the same way.
    if (format.fontStrikeOut()) shown = u'~' + shown + u'~';
    // Underline is marked only off anchors, so a link or fold title adds no "_" marks.
    if (format.fontUnderline() && anchor.isEmpty()) shown = u'_' + shown + u'_';
    if (format.fontItalic()) shown = u'/' + shown + u'/';
    // Bold is not marked on fold titles, so a fold shows as "{► Плащ}" rather than "{*► Плащ*}".
    if (format.fontWeight() >= QFont::Bold && !anchor.startsWith(QLatin1String("fold:"))) shown = u'*' + shown + u'*';
    if (anchor.startsWith(QLatin1String("link:"))) shown = u'<' + shown + u'>';
    if (anchor.startsWith(QLatin1String("fold:"))) shown = u'{' + shown + u'}';
    text += shown;
  }
  return text;
}

// Declared ahead because TableNotation and PartsNotation call each other for tables nested in
// cells.
QString PartsNotation(QTextFrame::iterator part);

// A table as (cell|cell;cell|cell), each cell its lines.
QString TableNotation(QTextTable* table) {
  QStringList rows;
  for (int row = 0; row < table->rows(); ++row) {
    QStringList cells;
    // Each cell is read as a frame of its own, so a table in a cell appears in parentheses inside
    // it, as in "((a)|b)", and an empty cell gives an empty string, as in "(a|>b;^*c*|)".
    for (int column = 0; column < table->columns(); ++column) cells << PartsNotation(table->cellAt(row, column).begin());
    rows << cells.join(u'|');
  }
  return u'(' + rows.join(u';') + u')';
}

// What a frame or a cell shows, line by line, from part on: a quote, a fold
// or a private block as [its lines], a table as above. The empty lines a
// document keeps around each frame of its own are left out.
QString PartsNotation(QTextFrame::iterator part) {
  // frame marks a child frame, and empty marks a block whose length is 1, which in Qt holds only
  // the block separator and no text.
  struct Part {
    QString text;
    bool frame;
    bool empty;
  };
  std::vector<Part> parts;
  for (; !part.atEnd(); ++part) {
    // currentFrame is non-null only when the iterator stands on a child frame; tables are frames
    // too, so the cast tells them apart from quotes, folds and private blocks.
    if (QTextFrame* child = part.currentFrame()) {
      auto* table = qobject_cast<QTextTable*>(child);
      parts.push_back({table != nullptr ? TableNotation(table) : u'[' + PartsNotation(child->begin()) + u']', true,
                       false});
    } else {
      // A real empty line gets empty set as well; it is dropped only if a frame stands next to it.
      parts.push_back({BlockNotation(part.currentBlock()), false, part.currentBlock().length() == 1});
    }
  }
  QStringList lines;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // For "[quote]текст[/quote]" the root holds an empty block, the frame and an empty block; both
    // empty blocks touch the frame and go, leaving just "[...]", while "a\r\n\r\nb" keeps its
    // empty line.
    const bool nextToFrame = (i > 0 && parts[i - 1].frame) || (i + 1 < parts.size() && parts[i + 1].frame);
    if (parts[i].empty && nextToFrame) continue;
    lines << parts[i].text;
  }
  return lines.join(u'\n');
}

// Records the addresses the system's browser is asked to open.
class BrowserStandIn : public QObject {
  Q_OBJECT

 public:
  // QDesktopServices::openUrl calls the slot named "Open" for these schemes instead of starting a
  // browser, so Open must stay a slot with this name.
  BrowserStandIn() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open");
  }
  // Handlers are removed when the object leaves scope, so each test that makes one on the stack
  // leaves the system handlers as they were.
  ~BrowserStandIn() override {
    for (const char* scheme : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }

  // The addresses in the order Open received them.
  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& address) { opened.push_back(address); }
};

}  // namespace

// init and cleanup give each test function a fresh preview, so fold states and faults never carry
// over from one test to the next.
class ForumPreviewTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ForumPreview> preview_;

  // The test finds its widgets by object name; if a name changes, findChild returns null and the
  // calls on it fail.
  ForumView* View() const { return preview_->findChild<ForumView*>(QStringLiteral("previewView")); }
  // Reads the whole drawn document from its root frame in the notation above.
  QString Shown() const { return PartsNotation(View()->document()->rootFrame()->begin()); }
  // The fault lines in list order, as the user sees them under the preview.
  QStringList FaultLines() const {
    QStringList lines;
    const auto* list = preview_->findChild<QListWidget*>(QStringLiteral("previewFaults"));
    for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
    return lines;
  }
  const QLabel* Note() const { return preview_->findChild<QLabel*>(QStringLiteral("previewNote")); }

  // Clicks the first piece of the drawn text that is an anchor of the kind.
  void ClickAnchor(const char* scheme, int which = 0) {
    QTextDocument* document = View()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
        if (!piece.fragment().charFormat().anchorHref().startsWith(QLatin1String(scheme))) continue;
        // which counts matching fragments down, so which = 1 skips the first match and clicks the
        // second.
        if (which-- > 0) continue;
        QTextCursor at(document);
        // One past the fragment's start puts the caret after its first character, inside the
        // anchor rather than on its border with the text before.
        at.setPosition(piece.fragment().position() + 1);
        View()->ensureCursorVisible();
        const QPoint point = View()->cursorRect(at).center();
        // cursorRect gives viewport coordinates, so the click goes to the viewport and not to the
        // view itself.
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, point);
        return;
      }
    }
    // QFAIL ends the function, so the calling test stops here when no anchor of the kind is drawn.
    QFAIL("no such anchor");
  }

 private slots:
  // A fixed size and waiting for the window to be exposed give a laid-out document, so
  // ClickAnchor's cursor rectangles point at drawn text.
  void init() {
    preview_ = std::make_unique<ForumPreview>();
    preview_->resize(440, 600);
    preview_->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview_.get()));
  }
  void cleanup() { preview_.reset(); }

  void drawsWhatTheForumDraws_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("shown");
    // The markup is Russian, so the literals are read as UTF-8.
    const auto row = [](const char* name, const char* markup, const char* shown) {
      QTest::newRow(name) << QString::fromUtf8(markup) << QString::fromUtf8(shown);
    };
    row("plain text and its line breaks", "один\r\nдва\nтри\rчетыре", "один\nдва\nтри\nчетыре");
    row("empty lines stay", "a\r\n\r\nb", "a\n\nb");
    row("text formats", "[b]жирный[/b] [i]курсив[/i] [u]черта[/u] [s]зачёркнут[/s]",
        "*жирный* /курсив/ _черта_ ~зачёркнут~");
    row("formats nest", "[b]a[i]b[/i][/b]", "*a**/b/*");
    row("tags in any case", "[B]a[/b]", "*a*");
    row("centred lines", "до[center]в центре\r\nещё[/center]после", "до\n^в центре\n^ещё\nпосле");
    row("a quote with its author", "[quote=Вася]текст[/quote]", "[*Вася пишет:*\nтекст]");
    row("a quote without one", "[quote]текст[/quote]", "[*Цитата:*\nтекст]");
    row("a private block", "[priv=player1]тайна[/priv]", "[*Видит только player1:*\nтайна]");
    row("a folded block shows its title", "[more=Плащ]под ним[/more]", "[{\u25BA Плащ}]");
    // A [th] cell is drawn centred and bold, and the missing second cell of the second row shows
    // as empty.
    row("a table with its cells", "[table][tr][td]a[/td][td align=right]b[/td][/tr][tr][th]c[/th][/tr][/table]",
        "(a|>b;^*c*|)");
    row("a row's align is its cells'", "[table][tr align=center][td]a[/td][td align=left]b[/td][/tr][/table]",
        "(^a|b)");
    // "x" sits inside the table but in no cell, so it is drawn as a line before the table.
    row("text outside the cells goes before the table", "[table]x[tr][td]a[/td][/tr][/table]", "x\n(a)");
    row("a table in a cell", "[table][tr][td][table][tr][td]a[/td][/tr][/table][/td][td]b[/td][/tr][/table]",
        "((a)|b)");
    row("an empty table in a cell draws nothing", "[table][tr][td][table][/table]x[/td][td]b[/td][/tr][/table]",
        "(x|b)");
    row("a web link", "[url=http://example.org]сайт[/url] и [url]https://example.org[/url]",
        "<сайт> и <https://example.org>");
    row("unknown tags are text", "[foo]x[/foo] [b=1]y[/b]", "[foo]x[/foo] [b=1]y[/b]");
    row("a stray closing tag is text", "a[/b]", "a[/b]");
    row("a cell outside a row is text", "[td]a[/td]", "[td]a[/td]");
    row("an unclosed tag runs to the end", "[b]a\r\nb", "*a*\n*b*");
    // The tag is "[priv=pla]", so the login is "pla", "yer]x" is the block's text and [/priv]
    // still closes it; the outer brackets are the notation's frame marks.
    row("a login with ] ends the tag early", "[priv=pla]yer]x[/priv]", "[*Видит только pla:*\nyer]x]");
    row("a break after a block's tag makes no empty line", "[quote]\r\nтекст\r\n[/quote]\r\nпосле",
        "[*Цитата:*\nтекст]\nпосле");
  }
  void drawsWhatTheForumDraws() {
    QFETCH(QString, markup);
    QFETCH(QString, shown);
    preview_->ShowText(markup);
    QCOMPARE(Shown(), shown);
  }

  void coloursAndSizesAreTheirValues_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("pixels");  // 0: the text's own size
    QTest::newRow("a colour by name") << QStringLiteral("[color=red]x[/color]") << QColor(Qt::red) << 0;
    QTest::newRow("a colour by number") << QStringLiteral("[color=#00ff00]x[/color]") << QColor(Qt::green) << 0;
    // A colour the preview does not take leaves no foreground property at all, not an invalid
    // colour.
    QTest::newRow("no colour") << QStringLiteral("[color=url(http://a.org/x)]x[/color]") << QColor() << 0;
    // The expected pixel sizes fix the mapping: HTML size 7 is 33 pixels, and 99999pt is capped at
    // 72 pixels.
    QTest::newRow("the largest HTML size") << QStringLiteral("[size=7]x[/size]") << QColor() << 33;
    QTest::newRow("pixels") << QStringLiteral("[size=20px]x[/size]") << QColor() << 20;
    QTest::newRow("a size past any screen") << QStringLiteral("[size=99999pt]x[/size]") << QColor() << 72;
    QTest::newRow("no size") << QStringLiteral("[size=huge]x[/size]") << QColor() << 0;
  }
  void coloursAndSizesAreTheirValues() {
    QFETCH(QString, markup);
    QFETCH(QColor, colour);
    QFETCH(int, pixels);
    preview_->ShowText(markup);
    // The first fragment of the first block is the only text, which the next line checks is "x".
    const QTextCharFormat format = View()->document()->begin().begin().fragment().charFormat();
    QCOMPARE(View()->document()->toPlainText(), QStringLiteral("x"));
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), colour.isValid());
    if (colour.isValid()) QCOMPARE(format.foreground().color(), colour);
    // intProperty gives 0 when the property is absent, so 0 means the text keeps its own size.
    QCOMPARE(format.intProperty(QTextFormat::FontPixelSize), pixels);
  }

  // The sheet as the forum shows it: the private block with the fold, which
  // opens by a click on its title to the centred table of values and the
  // description, and closes again the same way.
  void sheetFoldOpensAndClosesByItsTitle() {
    preview_->ShowText(ElsaSheet());
    QCOMPARE(Shown(), QStringLiteral("[*Видит только player1:*\n[{\u25BA Эльза}]]"));
    // The click opens the fold, and its mark turns from ► to ▼.
    ClickAnchor("fold:");
    QCOMPARE(Shown(), QStringLiteral("[*Видит только player1:*\n[{\u25BC Эльза}\n"
                                     "(^Сила|^2;^Ловкость|^3;^Красота|^1;^Фехтование|^300;^Рукопашный бой|^200;"
                                     "^Бег|^150;^БЭ|^937;^РЭ|^134)\nНаёмница с севера.]]"));
    QTextTable* table = nullptr;
    // The loop stops at the first block that lies in a table, which here is the sheet's table of
    // values.
    for (QTextBlock block = View()->document()->begin(); block.isValid() && table == nullptr; block = block.next()) {
      table = QTextCursor(block).currentTable();
    }
    QVERIFY(table != nullptr);
    QCOMPARE(table->format().alignment(), Qt::AlignHCenter);
    QVERIFY(table->format().border() > 0);
    ClickAnchor("fold:");
    QCOMPARE(Shown(), QStringLiteral("[*Видит только player1:*\n[{\u25BA Эльза}]]"));
  }

  // Folds keep their state by number while the text changes.
  void openFoldsStayOpenAsTheTextChanges() {
    // Folds are counted in order, so which = 1 opens "b"; "b" stays open after its text changes
    // from "2" to "22" because it keeps its number.
    preview_->ShowText(QStringLiteral("[more=a]1[/more][more=b]2[/more]"));
    ClickAnchor("fold:", 1);
    QCOMPARE(Shown(), QStringLiteral("[{\u25BA a}]\n[{\u25BC b}\n2]"));
    preview_->ShowText(QStringLiteral("[more=a]1[/more][more=b]22[/more]"));
    QCOMPARE(Shown(), QStringLiteral("[{\u25BA a}]\n[{\u25BC b}\n22]"));
  }

  void faultsAreListedWithTheirPlaces_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("whole") << ElsaSheet() << QStringList{QStringLiteral("Разметка цела")};
    QTest::newRow("an unclosed tag") << QStringLiteral("a\r\n[b]x")
                                     << QStringList{QStringLiteral("Строка 2, символ 1: Тег [b] не закрыт")};
    QTest::newRow("a stray closing tag")
        << QStringLiteral("x[/i]") << QStringList{QStringLiteral("Строка 1, символ 2: Лишний закрывающий тег [/i]")};
    // Counting from 1, "[b]" spans 1 to 3, "[i]" 4 to 6, "x" 7 and "[/b]" starts at 8; it also
    // ends the open "[i]", so "[/i]" at 12 has nothing left to close.
    QTest::newRow("tags closed in the wrong order")
        << QStringLiteral("[b][i]x[/b][/i]")
        << QStringList{QStringLiteral("Строка 1, символ 8: Теги закрыты не по порядку: [/b] при открытом [i]"),
                       QStringLiteral("Строка 1, символ 12: Лишний закрывающий тег [/i]")};
    QTest::newRow("a cell outside a row")
        << QStringLiteral("[td]x[/td]")
        << QStringList{QStringLiteral("Строка 1, символ 1: Ячейка [td] вне строки [tr]"),
                       QStringLiteral("Строка 1, символ 6: Лишний закрывающий тег [/td]")};
    QTest::newRow("a row outside a table")
        << QStringLiteral("[tr]x[/tr]")
        << QStringList{QStringLiteral("Строка 1, символ 1: Строка [tr] вне таблицы [table]"),
                       QStringLiteral("Строка 1, символ 6: Лишний закрывающий тег [/tr]")};
    // A character the code page lacks still counts one.
    QTest::newRow("a login with ] after an emoji")
        << QStringLiteral("\U0001F600[priv=pla]yer][/priv]")
        << QStringList{QStringLiteral("Строка 1, символ 15: Значение тега [priv] оборвано знаком «]»")};
  }
  void faultsAreListedWithTheirPlaces() {
    QFETCH(QString, markup);
    QFETCH(QStringList, lines);
    preview_->ShowText(markup);
    QCOMPARE(FaultLines(), lines);
  }

  void choosingAFaultTellsItsPlace() {
    preview_->ShowText(QStringLiteral("a\r\n\U0001F600 [b]x"));
    QSignalSpy chosen(preview_.get(), &ForumPreview::FaultChosen);
    auto* list = preview_->findChild<QListWidget*>(QStringLiteral("previewFaults"));
    list->setFocus();
    list->setCurrentRow(0);
    // Return on the current row sends FaultChosen with that fault's line and character.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first(), (QVariantList{2, 3}));
  }

  // Values come from anyone's roster file: nothing in them is taken as HTML,
  // loaded or opened; a web link opens in the system's browser only when it
  // is clicked.
  void unsafeTextIsShownAsText_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("shown");
    // Each such row expects the markup drawn unchanged, character for character.
    const auto asText = [](const char* markup) {
      QTest::newRow(markup) << QString::fromUtf8(markup) << QString::fromUtf8(markup);
    };
    asText("<img src=http://example.org/a.png>");
    asText("<a href=\"http://example.org\">x</a>");
    asText("<script>alert(1)</script>");
    asText("&lt;b&gt; &amp;");
    // Bare addresses stay text and become no links.
    asText("file:///etc/passwd http://example.org/a.png");
    // A [url] tag whose address is not http or https stays as literal text, tags included.
    asText("[url=file:///etc/passwd]x[/url]");
    asText("[url=javascript:alert(1)]x[/url]");
    asText("[url]ftp://example.org[/url]");
    // The link's text is drawn literally while its [url] tags are used up.
    QTest::newRow("HTML in a link's text")
        << QStringLiteral("[url=http://a.org]<img src=http://a.org/b.png>[/url]")
        << QStringLiteral("<img src=http://a.org/b.png>");
  }
  void unsafeTextIsShownAsText() {
    QFETCH(QString, markup);
    QFETCH(QString, shown);
    const BrowserStandIn browser;
    preview_->ShowText(markup);
    QTextDocument* document = View()->document();
    QCOMPARE(document->toPlainText(), shown);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
        const QTextCharFormat format = piece.fragment().charFormat();
        QVERIFY(!format.isImageFormat());
        // The only anchors allowed are the preview's own "link:" anchors, which act only on a
        // click.
        QVERIFY(format.anchorHref().isEmpty() || format.anchorHref().startsWith(QLatin1String("link:")));
      }
    }
    QVERIFY(browser.opened.isEmpty());
  }

  void aClickOnAWebLinkOpensItInTheBrowser() {
    const BrowserStandIn browser;
    // The file link is drawn but never clicked; only the https address, with its query kept,
    // reaches the browser.
    preview_->ShowText(QStringLiteral("[url=https://example.org/a?b=c]сайт[/url] [url=file:///etc/passwd]x[/url]"));
    QVERIFY(browser.opened.isEmpty());
    ClickAnchor("link:");
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a?b=c"))});
  }

  // A text far beyond what is drawn: its start is drawn up to the bound, the
  // note says so, and the faults are those of the whole text.
  void largeTextIsDrawnUpToItsBound_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("drawnStart");
    QString sheets;
    while (sheets.size() < 1'000'000) sheets += ElsaSheet();
    QTest::newRow("sheets") << sheets << QStringLiteral("Видит только player1:");
    // The one long line is expected to start with exactly kDrawnCharacters of its x's.
    QTest::newRow("one long line") << QString(1'000'000, u'x') << QString(ForumPreview::kDrawnCharacters, u'x');
    // A hundred thousand nested, unclosed quotes.
    QTest::newRow("nested quotes") << QStringLiteral("[quote]").repeated(100'000) << QStringLiteral("Цитата:");
  }
  void largeTextIsDrawnUpToItsBound() {
    QFETCH(QString, text);
    QFETCH(QString, drawnStart);
    // The stray "[/i]" lies far past the drawn bound, so it is listed only if faults are sought in
    // the whole text.
    const QString broken = text + QStringLiteral("[/i]");
    preview_->ShowText(broken);
    QVERIFY(Note()->isVisible());
    QVERIFY2(Note()->text().startsWith(QStringLiteral("Показано символов: ")), qPrintable(Note()->text()));
    const QString drawn = View()->document()->toPlainText();
    // The check allows up to twice kDrawnCharacters rather than the bound exactly.
    QVERIFY(drawn.size() <= static_cast<qsizetype>(2 * ForumPreview::kDrawnCharacters));
    QVERIFY(drawn.trimmed().startsWith(drawnStart));
    const QStringList faults = FaultLines();
    QVERIFY(!faults.isEmpty());
    // The last line is either the stray tag's fault or a line starting "И ещё " when the list is
    // cut short.
    QVERIFY(faults.last().endsWith(QStringLiteral("Лишний закрывающий тег [/i]")) ||
            faults.last().startsWith(QStringLiteral("И ещё ")));

    // A short text hides the note again.
    preview_->ShowText(QStringLiteral("x"));
    QVERIFY(!Note()->isVisible());
  }
};

TOLVARO_UI_TEST_MAIN(ForumPreviewTest)

#include "forum_preview_test.moc"
