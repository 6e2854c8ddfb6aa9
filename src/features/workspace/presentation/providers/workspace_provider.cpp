/*
 * Keeps the projectors and groups as one state value and sends writes through setState or
 * _updateById, which bring the id index and the selection count in step before any signal goes
 * out. Edits such as adding, deleting or grouping save a snapshot first, so undo can step back
 * over them; loading a project clears that history instead. Adding projectors or changing an
 * address also starts work in the poller, whose findings come back later through updateRecord.
 * Selection changes take no snapshot, and a drag takes a single one at its start.
 */
#include "features/workspace/presentation/providers/workspace_provider.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "features/workspace/presentation/providers/event_log_provider.h"

namespace halvex {

namespace {

// Nearest multiple of the grid pitch, halves away from zero (std::round does that).
double snap(double v) { return std::round(v / WorkspaceNotifier::gridPitch) * WorkspaceNotifier::gridPitch; }

// There is no default label, so a compiler that warns about unhandled enumerators points here when
// ProbeResult grows. Offline leaves the switch and shares the last return.
ConnectionStatus statusOfEntry(ProbeResult probe) {
  switch (probe) {
    case ProbeResult::online:
      return ConnectionStatus::connected;
    case ProbeResult::unprotected:
      return ConnectionStatus::unprotected;
    case ProbeResult::unauthorized:
      return ConnectionStatus::unauthorized;
    case ProbeResult::offline:
      break;
  }
  return ConnectionStatus::offline;
}

// Writes nothing but what a projector reports: no field the operator sets or a project keeps.
bool reportsOnly(const ProjectorNodeChanges& c) {
  // Asks whether a field is present in the change, not whether its value differs: writing the same
  // name again still counts as an operator's write. A new field of that kind has to be added here,
  // or _updateById would announce it as a mere report.
  return !c.id && !c.name && !c.ipAddress && !c.port && !c.login && !c.password && !c.x && !c.y && !c.isSelected &&
         !c.groupId && !c.keptProtectedPassword;
}

}  // namespace

// The service reads its timeouts from _settings, not from the parameter, which has been moved from
// by then. This relies on _settings being declared before _service in the class.
WorkspaceNotifier::WorkspaceNotifier(ProviderContainer& container, WorkspaceSettings settings)
    : StateHolder(container),
      _settings(std::move(settings)),
      _service(std::make_shared<PanasonicProtocolService>(_settings.timeouts)) {
  // Settings can arrive with a null clock, and addProjectors dereferences it for new ids.
  if (!_settings.clock) _settings.clock = systemClock();
  // The poller starts its chain here: the first pass comes one interval later.
  _poller = std::make_unique<WorkspacePoller>(*this, _service);
  // Signal to signal: the end of a pass is announced even when the pass wrote nothing.
  connect(_poller.get(), &WorkspacePoller::passFinished, this, &WorkspaceNotifier::statusChanged);
  // The fan-out reaches the poller only through this callback. _fanOut is declared after _poller
  // and so destroyed before it, which keeps the captured pointer good for as long as the callback
  // exists.
  _fanOut = std::make_unique<WorkspaceFanOut>(
      *this, _service,
      [this](const QString& id, std::chrono::milliseconds delay) { _poller->armShutterReread(id, delay); });
}

WorkspaceNotifier::~WorkspaceNotifier() = default;

// Cutting the receivers of statusChanged means a write that still comes in after this no longer
// reaches them. Connections to changed and stateChanged are left alone.
void WorkspaceNotifier::onDispose() {
  _poller->stop();
  disconnect(this, &WorkspaceNotifier::statusChanged, nullptr, nullptr);
}

// --- state ---------------------------------------------------------------------------

void WorkspaceNotifier::setState(WorkspaceState next, WorkspaceChange change, Announce announce) {
  _state = std::move(next);
  // The index stores list positions, so a list whose ids came, went or moved must arrive with a
  // structural change. Otherwise nodeById would return a neighbour or reach past the end.
  if (change.isStructural()) _reindex();
  // Ids are unique only by convention: with one twice, views cannot place records by id.
  if (_indexById.size() != _state.nodes.size()) change.reordered = true;
  _selectedCount =
      std::count_if(_state.nodes.cbegin(), _state.nodes.cend(), [](const ProjectorNode& n) { return n.isSelected; });
  // Index and count already fit the new state here, so a slot may call nodeById or anySelected.
  // The order is changed, stateChanged, then statusChanged.
  Q_EMIT changed(change);
  Q_EMIT stateChanged();
  if (announce == Announce::stateAndStatus) _notifyStateChanged();
}

// For callers that touch only projectors. The comparison needs both lists, so it has to run before
// `nodes` is moved into the new state.
void WorkspaceNotifier::setState(QList<ProjectorNode> nodes, Announce announce) {
  WorkspaceChange change = WorkspaceChange::between(_state.nodes, nodes);
  setState({std::move(nodes), _state.groups}, std::move(change), announce);
}

// Ids a, b, a give a=0 and b=1: two entries for three records. That difference in size is what
// setState and _updateById test to report the list as reordered.
void WorkspaceNotifier::_reindex() {
  _indexById.clear();
  _indexById.reserve(_state.nodes.size());
  // The first of an id that is there twice, as a search from the front would find it.
  for (qsizetype i = 0; i < _state.nodes.size(); ++i)
    if (!_indexById.contains(_state.nodes[i].id)) _indexById.insert(_state.nodes[i].id, i);
}

// The pointer goes into the current list and holds only until the next write, which may replace or
// detach that list. Look the record up again after a write or an await.
const ProjectorNode* WorkspaceNotifier::nodeById(const QString& id) const {
  const qsizetype i = _indexById.value(id, -1);
  return i < 0 ? nullptr : &_state.nodes[i];
}

bool WorkspaceNotifier::updateRecord(const QString& id, const ProjectorNodeChanges& changes, Announce announce) {
  return _updateById(id, changes, announce);
}

// The index is not rebuilt here, so `changes` must not carry a new id. An unknown id writes and
// announces nothing.
bool WorkspaceNotifier::_updateById(const QString& id, const ProjectorNodeChanges& changes, Announce announce) {
  const qsizetype i = _indexById.value(id, -1);
  if (i < 0) return false;
  // Copy-on-write: a watcher holding the previous list keeps it unchanged, and without one
  // the list is not copied for a write of one record.
  const bool wasSelected = std::as_const(_state.nodes)[i].isSelected;
  _state.nodes[i] = std::as_const(_state.nodes)[i].copyWith(changes);
  // Adjusts the count without a walk over the list: selecting adds 1 - 0, deselecting 0 - 1, and a
  // write that leaves the flag alone adds 0.
  _selectedCount += int(_state.nodes[i].isSelected) - int(wasSelected);
  WorkspaceChange change;
  change.changed.insert(id);
  change.reportsOnly = reportsOnly(changes);
  change.reordered = _indexById.size() != _state.nodes.size();
  Q_EMIT this->changed(change);
  Q_EMIT stateChanged();
  if (announce == Announce::stateAndStatus) _notifyStateChanged();
  return true;
}

void WorkspaceNotifier::_notifyStateChanged() { Q_EMIT statusChanged(); }

void WorkspaceNotifier::logEvent(const LogEvent& event) { container().read(eventLogProvider).log(event); }

// --- projectors ----------------------------------------------------------------------

bool WorkspaceNotifier::addProjectors(const QList<ProjectorEntry>& entries) {
  QRandomGenerator rng(QRandomGenerator::global()->generate());
  // Taken before the append, as it sets both the room left and the default names: with 3
  // projectors present, two unnamed entries become Projector 4 and Projector 5. A list already
  // beyond the limit gives room for 0, not a negative count.
  const qsizetype before = _state.nodes.size();
  // A project file holds at most this many: more could be saved but never opened again.
  const qsizetype count = std::min(entries.size(), std::max<qsizetype>(0, maxProjectors - before));
  if (count == 0 && !entries.isEmpty()) return true;  // full: nothing changes, nothing to undo
  QList<ProjectorNode> added;
  added.reserve(count);
  for (qsizetype i = 0; i < count; ++i) {
    const ProjectorEntry& e = entries[i];
    const qsizetype k = i + 1;
    ProjectorNode n;
    // The index k keeps ids within one batch apart even when the clock and the random number
    // repeat.
    n.id = QStringLiteral("%1_%2_%3").arg(_settings.clock->currentMicrosSinceEpoch()).arg(rng.bounded(100000)).arg(k);
    n.name = e.name ? *e.name : QStringLiteral("Projector %1").arg(before + k);
    n.ipAddress = e.ip;
    n.port = e.port;
    n.login = e.login;
    n.password = e.password;
    // Ten cards a row, 140 apart: i = 23 gives column 3 and row 2, so x = 460 and y = 320. The
    // division for y must stay in integers, or rows would slant.
    n.x = 40.0 + 140.0 * static_cast<double>(i % 10);
    n.y = 40.0 + 140.0 * static_cast<double>(i / 10);
    n.connectionStatus = statusOfEntry(e.status);
    added.append(n);
  }
  _saveSnapshot();
  setState(_state.nodes + added, Announce::stateAndStatus);
  // Runs after setState, because the poller looks records up by id and would not find them
  // earlier. It walks the local list, since results may be written into _state meanwhile.
  for (const auto& n : std::as_const(added)) {
    switch (n.connectionStatus) {
      case ConnectionStatus::offline:
        _poller->checkAndSetNodeStatus(n.id, n.ipAddress, n.port);
        break;
      case ConnectionStatus::connected:
      case ConnectionStatus::unprotected:
        _poller->pollSingleProjector(n);
        break;
      case ConnectionStatus::unauthorized:
        break;
    }
  }
  return true;
}

// The old status belonged to the old address, so the record goes offline until the new one
// answers. An unknown id still emits statusChanged but starts no check.
void WorkspaceNotifier::updateNode(const QString& id, const QString& ipAddress, const QString& login,
                                   const QString& password) {
  _saveSnapshot();
  if (!_updateById(
          id,
          {.ipAddress = ipAddress, .login = login, .password = password, .connectionStatus = ConnectionStatus::offline},
          Announce::stateAndStatus))
    _notifyStateChanged();
  if (const ProjectorNode* n = _find(id)) _poller->checkAndSetNodeStatus(id, ipAddress, n->port);
}

// A poll still running for this projector needs no cancelling: once the id has left the index,
// updateRecord returns false and writes nothing.
void WorkspaceNotifier::deleteNode(const QString& id) {
  _saveSnapshot();
  QList<ProjectorNode> next = _state.nodes;
  next.removeIf([&](const ProjectorNode& n) { return n.id == id; });
  setState(std::move(next), Announce::stateAndStatus);
}

void WorkspaceNotifier::deleteSelected() {
  _saveSnapshot();
  QList<ProjectorNode> next = _state.nodes;
  next.removeIf([](const ProjectorNode& n) { return n.isSelected; });
  setState(std::move(next), Announce::stateAndStatus);
}

// Replaces the projectors only and keeps the present groups; use replace when both come from one
// project.
void WorkspaceNotifier::setNodes(const QList<ProjectorNode>& nodes) {
  // Another project's snapshots must not be restorable into this one.
  _history.clear();
  // A drag left open in the old project would make saveBeforeMove return early, and the first move
  // in the new one would have no snapshot.
  _isMoving = false;
  _marqueeBaseSelection.clear();
  setState(nodes);
}

void WorkspaceNotifier::replace(const QList<ProjectorGroup>& groups, const QList<ProjectorNode>& nodes) {
  _history.clear();
  _isMoving = false;
  _marqueeBaseSelection.clear();
  WorkspaceChange change = WorkspaceChange::between(_state.nodes, nodes);
  change.groupsChanged = groups != _state.groups;
  // One write for both lists, so no slot sees the new projectors beside the old groups.
  setState({nodes, groups}, std::move(change));
}

// --- groups --------------------------------------------------------------------------

namespace {

// Fits only writes that pass _state.nodes on untouched, since it reports no projector as changed.
WorkspaceChange groupsOnly() {
  WorkspaceChange c;
  c.groupsChanged = true;
  return c;
}

}  // namespace

// Takes no snapshot, unlike addGroup, updateGroup and deleteGroup, so it is no undo step of its
// own.
void WorkspaceNotifier::setGroups(const QList<ProjectorGroup>& groups) {
  setState({_state.nodes, groups}, groupsOnly());
}

void WorkspaceNotifier::addGroup(const ProjectorGroup& group) {
  _saveSnapshot();
  setState({_state.nodes, _state.groups + QList<ProjectorGroup>{group}}, groupsOnly());
}

void WorkspaceNotifier::updateGroup(const ProjectorGroup& group) {
  _saveSnapshot();
  QList<ProjectorGroup> groups = _state.groups;
  for (auto& g : groups)
    if (g.id == group.id) g = group;
  setState({_state.nodes, std::move(groups)}, groupsOnly());
}

// Membership is cleared in the same write and under the same snapshot, so no projector keeps the
// id of a removed group and one undo brings both back.
void WorkspaceNotifier::deleteGroup(const QString& id) {
  _saveSnapshot();
  QList<ProjectorGroup> groups = _state.groups;
  groups.removeIf([&](const ProjectorGroup& g) { return g.id == id; });
  QList<ProjectorNode> next = _state.nodes;
  // The explicit empty optional writes "no group"; leaving the field out of the changes would keep
  // the old id.
  for (auto& n : next)
    if (n.groupId == id) n = n.copyWith({.groupId = std::optional<QString>{}});
  WorkspaceChange change = WorkspaceChange::between(_state.nodes, next);
  change.groupsChanged = true;
  setState({std::move(next), std::move(groups)}, std::move(change));
}

// An empty `groupId` takes the projectors out of their group. Ids that match no projector are
// passed over.
void WorkspaceNotifier::assignNodesToGroup(const QStringList& ids, const std::optional<QString>& groupId) {
  _saveSnapshot();
  const QSet<QString> wanted(ids.begin(), ids.end());
  QList<ProjectorNode> next = _state.nodes;
  for (auto& n : next)
    if (wanted.contains(n.id)) n = n.copyWith({.groupId = groupId});
  setState(std::move(next));
}

// --- undo / redo ---------------------------------------------------------------------

void WorkspaceNotifier::_saveSnapshot() { _history.save(_state); }

void WorkspaceNotifier::undo() {
  if (auto s = _history.undo(_state)) _restoreSnapshot(*s);
}

void WorkspaceNotifier::redo() {
  if (auto s = _history.redo(_state)) _restoreSnapshot(*s);
}

// The snapshot decides which projectors exist. With A and B in the snapshot and B and C live, the
// result is A as it was saved and B as it is now with the saved operator fields; C drops out.
QList<ProjectorNode> WorkspaceNotifier::_mergeWithTelemetry(const QList<ProjectorNode>& snapshotNodes) const {
  QList<ProjectorNode> out;
  out.reserve(snapshotNodes.size());
  for (const auto& s : snapshotNodes) {
    const ProjectorNode* live = _find(s.id);
    if (!live) {
      out.append(s);
      continue;
    }
    // Live status and texts stay; what the operator edits comes from the snapshot.
    out.append(live->copyWith({.ipAddress = s.ipAddress,
                               .port = s.port,
                               .login = s.login,
                               .password = s.password,
                               .x = s.x,
                               .y = s.y,
                               .isSelected = false,
                               .groupId = s.groupId,
                               .keptProtectedPassword = s.keptProtectedPassword}));
  }
  return out;
}

// The change is worked out against the merged list, not the raw snapshot, because the merged list
// is what gets written.
void WorkspaceNotifier::_restoreSnapshot(const WorkspaceState& snapshot) {
  QList<ProjectorNode> next = _mergeWithTelemetry(snapshot.nodes);
  WorkspaceChange change = WorkspaceChange::between(_state.nodes, next);
  change.groupsChanged = snapshot.groups != _state.groups;
  setState({std::move(next), snapshot.groups}, std::move(change), Announce::stateAndStatus);
}

// --- selection and moves -------------------------------------------------------------

void WorkspaceNotifier::_setSelection(const std::function<bool(const ProjectorNode&)>& selected) {
  QList<ProjectorNode> next = _state.nodes;
  for (auto& n : next) {
    const bool s = selected(n);
    if (n.isSelected != s) n = n.copyWith({.isSelected = s});
  }
  setState(std::move(next));
}

// With multiSelect the press toggles this one card. Without it, a press on an unselected card
// selects that card alone.
void WorkspaceNotifier::selectNodeOnDown(const QString& id, bool multiSelect) {
  const ProjectorNode* hit = _find(id);
  if (!hit) return;
  if (multiSelect) {
    _updateById(id, {.isSelected = !hit->isSelected}, Announce::state);
    return;
  }
  if (hit->isSelected) return;  // a drag that follows moves the whole selection
  _setSelection([&](const ProjectorNode& n) { return n.id == id; });
}

// Narrows a larger selection to the tapped card, which selectNodeOnDown leaves undone for a card
// already selected. With multiSelect the press has toggled the card, so nothing is left to do.
void WorkspaceNotifier::selectNodeOnTap(const QString& id, bool multiSelect) {
  if (multiSelect || !_find(id)) return;
  _setSelection([&](const ProjectorNode& n) { return n.id == id; });
}

void WorkspaceNotifier::selectNodesInGroup(const QString& groupId) {
  _setSelection([&](const ProjectorNode& n) { return n.groupId == groupId; });
}

void WorkspaceNotifier::selectAll() {
  _setSelection([](const ProjectorNode&) { return true; });
}

void WorkspaceNotifier::deselectAll() {
  _setSelection([](const ProjectorNode&) { return false; });
}

// The additive base is kept apart because selectNodesInRect overwrites isSelected each time the
// rectangle changes.
void WorkspaceNotifier::startMarqueeSelection(bool additive) {
  _marqueeBaseSelection.clear();
  if (additive) {
    for (const auto& n : std::as_const(_state.nodes))
      if (n.isSelected) _marqueeBaseSelection.insert(n.id);
    return;
  }
  deselectAll();
}

void WorkspaceNotifier::selectNodesInRect(const QRectF& rect, bool additive) {
  // A rectangle drawn up or to the left has a negative size; unless normalized, its right edge
  // would lie left of its left edge.
  const QRectF r = rect.normalized();
  auto hit = [&](const ProjectorNode& n) {
    // Strict: a card that only touches an edge is not hit.
    return n.x < r.right() && n.x + cardWidth > r.left() && n.y < r.bottom() && n.y + cardHeight > r.top();
  };
  // Inside the rectangle the base selection is inverted, outside it stands. With base A, B and a
  // rectangle over B, C, the result is A, C; when the rectangle leaves B again, B comes back.
  if (additive)
    _setSelection([&](const ProjectorNode& n) { return hit(n) != _marqueeBaseSelection.contains(n.id); });
  else
    _setSelection(hit);
}

void WorkspaceNotifier::endMarqueeSelection() { _marqueeBaseSelection.clear(); }

// Only the first call of a move saves, so the whole drag is one undo step. It has to come before
// the first new position is written.
void WorkspaceNotifier::saveBeforeMove() {
  if (_isMoving) return;
  _isMoving = true;
  _saveSnapshot();
}

// `offset` counts from the start of the drag, not from the last call: a card from x = 100 with
// offsets 30 and then 50 goes to 130 and then 150. Clamping therefore never adds up over a drag.
void WorkspaceNotifier::setNodePositionsFromDrag(const QString& id, QPointF offset,
                                                 const QHash<QString, QPointF>& startPositions) {
  const ProjectorNode* dragged = _find(id);
  if (!dragged) return;
  const bool moveSelection = dragged->isSelected;
  if (!moveSelection && !startPositions.contains(id)) return;
  QList<ProjectorNode> next = _state.nodes;
  for (auto& n : next) {
    const bool moves = moveSelection ? n.isSelected : n.id == id;
    auto start = startPositions.constFind(n.id);
    // A selected card without a recorded start stays where it is.
    if (!moves || start == startPositions.cend()) continue;
    n = n.copyWith({.x = clampCardX(start->x() + offset.x()), .y = clampCardY(start->y() + offset.y())});
  }
  setState(std::move(next));
}

void WorkspaceNotifier::endMove() { _isMoving = false; }

// Takes no snapshot, so after a drag the snap falls under the one from saveBeforeMove.
void WorkspaceNotifier::snapNodeToGrid(const QString& id) {
  const ProjectorNode* dropped = _find(id);
  if (!dropped) return;
  const bool snapSelection = dropped->isSelected;
  QList<ProjectorNode> next = _state.nodes;
  for (auto& n : next) {
    if (snapSelection ? !n.isSelected : n.id != id) continue;
    // With a pitch of 20, 47 goes to 40 and 50 to 60. Clamping comes last so that rounding cannot
    // push a card over the limit.
    n = n.copyWith({.x = clampCardX(snap(n.x)), .y = clampCardY(snap(n.y))});
  }
  setState(std::move(next));
}

}  // namespace halvex
