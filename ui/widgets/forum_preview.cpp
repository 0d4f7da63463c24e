#include "ui/widgets/forum_preview.h"

#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <string>

#include "markup/markup_faults.h"
#include "ui/models/forum_rendering.h"
#include "ui/models/text_codec.h"

namespace tolvaro::ui {

namespace {

// A fault line's place in the text, kept in its item.
constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;

// The fault list shows this many lines before it scrolls, at first.
constexpr int kFaultLinesShown = 4;

QString LeftOffNote(std::size_t shown, std::size_t whole) {
  const QLocale russian(QLocale::Russian);
  return QStringLiteral("Показано символов: %1 из %2, остальные не показаны. Ошибки найдены во всём тексте.")
      .arg(russian.toString(static_cast<qulonglong>(shown)), russian.toString(static_cast<qulonglong>(whole)));
}

bool IsWebAddress(const QUrl& address) {
  return address.isValid() && (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"));
}

}  // namespace

ForumView::ForumView(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
}

QVariant ForumView::loadResource(int, const QUrl&) { return {}; }

ForumPreview::ForumPreview(QWidget* parent)
    : QWidget(parent), view_(new ForumView), note_(new QLabel), faults_(new QListWidget) {
  view_->setObjectName("previewView");
  note_->setObjectName("previewNote");
  faults_->setObjectName("previewFaults");
  note_->setWordWrap(true);
  note_->hide();
  faults_->setUniformItemSizes(true);

  auto* below = new QWidget;
  auto* belowLayout = new QVBoxLayout(below);
  belowLayout->setContentsMargins(0, 0, 0, 0);
  belowLayout->addWidget(note_);
  belowLayout->addWidget(faults_, 1);

  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(view_);
  splitter->addWidget(below);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  const int faultsHeight = kFaultLinesShown * faults_->fontMetrics().height() + 2 * faults_->frameWidth() + 4;
  splitter->setSizes({4 * faultsHeight, faultsHeight});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  connect(view_, &QTextBrowser::anchorClicked, this, &ForumPreview::FollowAnchor);
  connect(faults_, &QListWidget::itemActivated, this, &ForumPreview::ChooseFault);
}

void ForumPreview::ShowText(const QString& text) {
  source_ = MarkupSource(text);
  parsed_ = ParseMarkup(source_.Bytes(), kDrawnNodes);
  Draw();

  faults_->clear();
  const std::vector<std::string> lines = MarkupFaultLines(parsed_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto* item = new QListWidgetItem(FromCp1251(lines[i]), faults_);
    if (i < parsed_.faults.size()) {
      item->setData(kLineRole, static_cast<qulonglong>(parsed_.faults[i].line));
      item->setData(kColumnRole, static_cast<qulonglong>(parsed_.faults[i].column));
    }
  }
}

void ForumPreview::Draw() {
  // Drawn apart from the view, which would otherwise lay the document out
  // anew at each piece added, then shown whole; the reader keeps his place
  // in the post while it changes.
  const QPointer<QTextDocument> old = view_->document();
  auto* document = new QTextDocument(view_);
  document->setDefaultFont(old->defaultFont());
  document->setUndoRedoEnabled(false);
  const ForumDrawing drawing = DrawForumMarkup(source_, parsed_, openFolds_, kDrawnCharacters, *document);
  const int scrolled = view_->verticalScrollBar()->value();
  view_->setDocument(document);
  // The view's first document is its own to delete.
  if (old != nullptr && old->parent() == view_) delete old;
  view_->verticalScrollBar()->setValue(scrolled);
  addresses_ = drawing.addresses;
  // Folds beyond those of the text are forgotten: a text written anew starts
  // with its folds closed.
  openFolds_.erase(openFolds_.lower_bound(drawing.folds), openFolds_.end());
  note_->setVisible(drawing.leftOff);
  if (drawing.leftOff) note_->setText(LeftOffNote(drawing.shownCharacters, source_.Size()));
}

void ForumPreview::FollowAnchor(const QUrl& anchor) {
  const std::optional<ForumAnchor> target = ReadForumAnchor(anchor);
  if (!target) return;
  if (target->kind == ForumAnchor::Kind::Fold) {
    if (!openFolds_.erase(target->number)) openFolds_.insert(target->number);
    Draw();
    return;
  }
  if (target->number >= addresses_.size()) return;
  // The parser took it for a web address; a second look keeps any other
  // scheme from reaching the system.
  const QUrl address(addresses_[target->number]);
  if (IsWebAddress(address)) QDesktopServices::openUrl(address);
}

void ForumPreview::ChooseFault(const QListWidgetItem* item) {
  const QVariant line = item->data(kLineRole);
  if (line.isValid()) emit FaultChosen(line.toInt(), item->data(kColumnRole).toInt());
}

}  // namespace tolvaro::ui
