#pragma once

#include <QTranslator>

namespace tolvaro::ui {

// Russian for the few of Qt's own texts that Qt's Russian catalogue lacks:
// the type that the file dialogs show for a folder, a drive or a link.
// Installed before that catalogue, it is asked only for texts the catalogue
// does not give.
class QtTextsSupplement : public QTranslator {
  Q_OBJECT

 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace tolvaro::ui
