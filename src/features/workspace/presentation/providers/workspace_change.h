#pragma once

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"

namespace halvex {

// The workspace's state as one value: projectors and groups are replaced together, so a view
// never sees the projectors of one project with the groups of another.
struct WorkspaceState {
  QList<ProjectorNode> nodes;
  QList<ProjectorGroup> groups;
};

// What one write of the workspace changed, announced beside the new state so views update
// those records only. `reordered` says the stacking order of projectors that stayed changed.
struct WorkspaceChange {
  QSet<QString> changed;
  QSet<QString> added;
  QSet<QString> removed;
  bool reordered = false;
  bool groupsChanged = false;

  bool isEmpty() const {
    return changed.isEmpty() && added.isEmpty() && removed.isEmpty() && !reordered && !groupsChanged;
  }
  // Projectors came, went or moved in the order: positions in the list are not what they were.
  bool isStructural() const { return !added.isEmpty() || !removed.isEmpty() || reordered; }

  // The change from one whole list to another, by id (a project opened, undo, a bulk edit).
  static WorkspaceChange between(const QList<ProjectorNode>& before, const QList<ProjectorNode>& after);
};

}  // namespace halvex

Q_DECLARE_METATYPE(halvex::WorkspaceChange)
