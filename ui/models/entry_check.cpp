/*
 * Trims text bound for a roster field editor to what a save can store, and words a message about
 * what was dropped. CheckEntry walks the text one character at a time and counts line breaks as a
 * save writes them. LeftOutHint reads its result. TypedText turns a key press into the text it
 * would insert.
 */
#include "ui/models/entry_check.h"

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

namespace {

// How many characters a hint names; the rest are "и другие".
constexpr qsizetype kNamedCharacters = 5;

bool IsLineBreak(QChar character) {
  return character == u'\r' || character == u'\n' || character == QChar::LineSeparator ||
         character == QChar::ParagraphSeparator;
}

}  // namespace

CheckedEntry CheckEntry(QStringView text, qsizetype room, LineBreaks breaks) {
  CheckedEntry entry;
  // A break goes into kept as lineBreak but costs lineBreakSize of room. With Blank and room 3,
  // "a\r\nbc" keeps "a b", and c sets cut.
  const QString lineBreak = breaks == LineBreaks::Blank ? QStringLiteral(" ") : QStringLiteral("\n");
  const qsizetype lineBreakSize = breaks == LineBreaks::Blank ? 1 : kCrLfText.size();
  qsizetype used = 0;
  for (qsizetype i = 0; i < text.size();) {
    // A character spans length code units, from CharacterLength, and is taken or left out whole.
    qsizetype length = CharacterLength(text, i);
    QStringView character = text.mid(i, length);
    qsizetype size = 1;
    if (IsLineBreak(text[i])) {
      // A CR LF pair is one break, so both units are skipped and it is counted once.
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') length = 2;
      character = lineBreak;
      size = lineBreakSize;
    } else if (!Cp1251Byte(character)) {
      if (!entry.lacking.contains(character)) entry.lacking.push_back(character.toString());
      i += length;
      continue;
    }
    // Stops at the first character that does not fit, even if a later, smaller one would. With
    // CrLf, a break that needs more than the room left ends the text.
    if (used + size > room) {
      entry.cut = true;
      // What the code page lacks further on is left out for want of room.
      break;
    }
    entry.kept += character;
    used += size;
    i += length;
  }
  return entry;
}

QString LeftOutHint(const CheckedEntry& entry, int limit) {
  QStringList lines;
  if (!entry.lacking.isEmpty()) {
    QStringList named;
    // Names at most kNamedCharacters. With 7 lacking, 5 are quoted and " и другие" follows.
    for (qsizetype i = 0; i < entry.lacking.size() && i < kNamedCharacters; ++i) {
      named.push_back(QStringLiteral("«%1»").arg(entry.lacking[i]));
    }
    QString list = named.join(QStringLiteral(", "));
    if (entry.lacking.size() > kNamedCharacters) list += QStringLiteral(" и другие");
    // The singular wording is used only for exactly one lacking character.
    lines.push_back((entry.lacking.size() == 1 ? QStringLiteral("Символ %1 нельзя сохранить в файле персонажей")
                                               : QStringLiteral("Символы %1 нельзя сохранить в файле персонажей"))
                        .arg(list));
  }
  if (entry.cut) {
    lines.push_back(QStringLiteral("Поле вмещает не больше %1 символов: остальное не вставлено").arg(limit));
  }
  // Empty when nothing was left out, since lines then stays empty.
  return lines.join(u'\n');
}

QString TypedText(const QKeyEvent& event) {
  // Return and Enter give a line break before any modifier check, so Ctrl+Enter inserts one too.
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return QStringLiteral("\n");
  const QString text = event.text();
  if (text.isEmpty()) return {};
  // Ctrl and Ctrl+Shift make shortcuts; Ctrl+Alt is AltGr on some keyboards.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  // The keypad flag is masked off, so Ctrl with a keypad key still counts as a shortcut.
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) return {};
  const QChar first = text.front();
  // A surrogate pair is accepted by its high half, which alone is not printable. Control texts
  // such as Tab, Backspace or Escape give nothing.
  if (first.isPrint() || first.category() == QChar::Other_PrivateUse || first.category() == QChar::Other_Format ||
      (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())) {
    return text;
  }
  return {};
}

}  // namespace tolvaro::ui
