#pragma once

#include <QObject>
#include <QVariant>

#include <exception>
#include <functional>
#include <string>

#include "session/roster_observer.h"
#include "session/roster_session.h"
#include "session/roster_value.h"

namespace tolvaro::ui {

// The data link between the roster's current character and the editors that
// show and edit it (dsPers): the session's notices about that character as
// signals, its values through the session's read-only view, and the one way
// an editor's finished entry reaches the roster.
class RecordLink : public QObject, private tolvaro::RosterObserver {
  Q_OBJECT

 public:
  // Shows a failure of an entry that the session refused; the failure is
  // one of the session's own, or the memory running out.
  using FailureHandler = std::function<void(const std::exception&)>;

  // The session outlives the link.
  explicit RecordLink(tolvaro::RosterSession& session, QObject* parent = nullptr);
  ~RecordLink() override;

  void SetFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

  // Whether the roster has a current character to show and edit.
  bool HasRecord() const;
  tolvaro::RosterValue Value(int field) const;
  // The current character's value of a field in its text form.
  std::string Text(int field) const;
  // How many characters a text field keeps.
  static int TextLimit(int field);

  // An entry finished in an editor: value (Windows-1251 text in a QByteArray,
  // or an int) is written into the field of the current character. A
  // refusal of the session goes to the failure handler, and the entry gives
  // false; with a handler it never throws the session's failures on.
  // Nothing without a current character.
  bool Enter(int field, const QVariant& value);

 signals:
  // Another character became current, or the roster was reset: every value
  // may differ, and there may be no character at all.
  void RecordChanged();
  // Some values of the current character changed (a write, a commit, a
  // dropped change).
  void ValuesChanged();

 private:
  void Reset() override { emit RecordChanged(); }
  void RowChanged(std::size_t row) override;
  void CurrentChanged() override { emit RecordChanged(); }

  tolvaro::RosterSession& session_;
  FailureHandler onFailure_;
};

}  // namespace tolvaro::ui
