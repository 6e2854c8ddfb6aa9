#include "features/workspace/presentation/providers/workspace_history.h"

namespace halvex {

WorkspaceState WorkspaceHistory::snapshotOf(const WorkspaceState& state) {
  WorkspaceState s;
  s.nodes.reserve(state.nodes.size());
  for (const auto& n : state.nodes) s.nodes.append(n.withTransientReset());
  s.groups = state.groups;
  return s;
}

void WorkspaceHistory::save(const WorkspaceState& current) {
  _undo.append(snapshotOf(current));
  while (_undo.size() > maxSnapshots) _undo.removeFirst();
  _redo.clear();
}

std::optional<WorkspaceState> WorkspaceHistory::undo(const WorkspaceState& current) {
  if (_undo.isEmpty()) return std::nullopt;
  _redo.append(snapshotOf(current));
  return _undo.takeLast();
}

std::optional<WorkspaceState> WorkspaceHistory::redo(const WorkspaceState& current) {
  if (_redo.isEmpty()) return std::nullopt;
  _undo.append(snapshotOf(current));
  return _redo.takeLast();
}

void WorkspaceHistory::clear() {
  _undo.clear();
  _redo.clear();
}

}  // namespace halvex
