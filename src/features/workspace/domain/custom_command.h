#pragma once

#include <QString>

namespace halvex {

// A projector command that the operator has named; shown on the control bar's custom tab and
// reachable over OSC by its slug. Entries are told apart by id, not by value.
struct CustomCommand {
  QString id;       // creation time in microseconds since the epoch, decimal
  QString name;     // trimmed
  QString command;  // trimmed; sent to the projector unchanged

  // The name lower-cased, every run outside a-z and 0-9 turned into one "-", ends trimmed.
  QString oscSlug() const { return customCommandSlug(name); }

  static QString customCommandSlug(const QString& name);
};

// True when the text holds a control character (CR, LF, TAB, ESC, DEL, C1...). Such a text
// would split or corrupt the line-based projector protocol, so it is never stored or sent.
bool containsControlCharacter(const QString& text);

}  // namespace halvex
