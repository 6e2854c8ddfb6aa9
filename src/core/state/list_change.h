#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

namespace halvex {

// What one write of a holder's list of records changed, by id, announced beside the new state
// so views update those records only. `reordered` says the order of the records that stayed
// changed (or ids are not unique, so positions cannot be matched by id).
struct ListChange {
  QSet<QString> changed;
  QSet<QString> added;
  QSet<QString> removed;
  bool reordered = false;

  bool hasRecordChanges() const { return !changed.isEmpty() || isStructural(); }
  // Records came, went or moved in the order: positions in the list are not what they were.
  bool isStructural() const { return !added.isEmpty() || !removed.isEmpty() || reordered; }

  // The change from one whole list to another, by id (records with `id` and value equality).
  template <class Record>
  static ListChange between(const QList<Record>& before, const QList<Record>& after) {
    ListChange c;
    // The usual case, the same records in the same places: no look-ups needed.
    bool samePlaces = before.size() == after.size();
    for (qsizetype i = 0; samePlaces && i < after.size(); ++i) samePlaces = after[i].id == before[i].id;
    if (samePlaces) {
      for (qsizetype i = 0; i < after.size(); ++i)
        if (!(after[i] == before[i])) c.changed.insert(after[i].id);
      return c;
    }
    QHash<QString, qsizetype> was;
    was.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) was.insert(before[i].id, i);
    if (was.size() != before.size()) c.reordered = true;
    qsizetype lastCommon = -1;
    QSet<QString> kept;
    kept.reserve(after.size());
    for (const Record& n : after) {
      auto it = was.constFind(n.id);
      if (it == was.cend()) {
        if (c.added.contains(n.id)) c.reordered = true;
        c.added.insert(n.id);
        continue;
      }
      if (kept.contains(n.id)) c.reordered = true;
      kept.insert(n.id);
      if (*it < lastCommon) c.reordered = true;
      lastCommon = *it;
      if (!(n == before[*it])) c.changed.insert(n.id);
    }
    for (const Record& n : before)
      if (!kept.contains(n.id)) c.removed.insert(n.id);
    return c;
  }
};

}  // namespace halvex

Q_DECLARE_METATYPE(halvex::ListChange)
