#include "features/workspace/presentation/providers/workspace_change.h"

#include <QHash>

namespace halvex {

WorkspaceChange WorkspaceChange::between(const QList<ProjectorNode>& before, const QList<ProjectorNode>& after) {
  WorkspaceChange c;
  QHash<QString, qsizetype> was;
  was.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i) was.insert(before[i].id, i);
  qsizetype lastCommon = -1;
  QSet<QString> kept;
  kept.reserve(after.size());
  for (const ProjectorNode& n : after) {
    auto it = was.constFind(n.id);
    if (it == was.cend()) {
      c.added.insert(n.id);
      continue;
    }
    kept.insert(n.id);
    if (*it < lastCommon) c.reordered = true;
    lastCommon = *it;
    if (!(n == before[*it])) c.changed.insert(n.id);
  }
  for (const ProjectorNode& n : before)
    if (!kept.contains(n.id)) c.removed.insert(n.id);
  return c;
}

}  // namespace halvex
