#include "features/workspace/presentation/providers/workspace_fan_out.h"

#include <QPointer>

#include "features/workspace/presentation/providers/workspace_provider.h"

namespace halvex {

WorkspaceFanOut::WorkspaceFanOut(WorkspaceNotifier& workspace, std::shared_ptr<PanasonicProtocolService> service,
                                 ShutterReread armShutterReread)
    : _workspace(workspace), _service(std::move(service)), _armShutterReread(std::move(armShutterReread)) {}

QCoro::Task<> WorkspaceFanOut::sendCommandToSelected(ProjectorCommand command) {
  QList<ProjectorNode> targets;
  for (const auto& n : _workspace.state())
    if (n.isSelected) targets.append(n);
  return _fanOut(std::move(targets), std::move(command));
}

QCoro::Task<> WorkspaceFanOut::sendCommandToGroup(QString groupId, ProjectorCommand command) {
  QList<ProjectorNode> targets;
  for (const auto& n : _workspace.state())
    if (n.groupId == groupId) targets.append(n);
  return _fanOut(std::move(targets), std::move(command));
}

QCoro::Task<> WorkspaceFanOut::sendCommandToAll(ProjectorCommand command) {
  return _fanOut(_workspace.state(), std::move(command));
}

QCoro::Task<> WorkspaceFanOut::_fanOut(QList<ProjectorNode> targets, ProjectorCommand command) {
  // The workspace owns this object: while it is alive and not released, so is this.
  QPointer<WorkspaceNotifier> workspace(&_workspace);
  const auto service = _service;
  const QString label = command.label();
  for (const ProjectorNode& t : std::as_const(targets)) {
    if (!t.isReachable()) continue;
    const bool ok = co_await service->sendCommand(t.ipAddress, t.port, t.login, t.password, command.wireText());
    if (!workspace || workspace->isDisposed()) co_return;
    workspace->logEvent(LogEvent((ok ? QStringLiteral("Sent: ") : QStringLiteral("Failed: ")) + label,
                                 ok ? LogSeverity::info : LogSeverity::error, LogEventType::command, t.ipAddress,
                                 t.name));
    if (ok) _applyOptimisticUpdate(t.id, command);
  }
}

void WorkspaceFanOut::_applyOptimisticUpdate(const QString& id, const ProjectorCommand& command) {
  const CommandEffect effect = command.effect();
  if (effect.isNone()) return;
  const WorkspaceSettings& settings = _workspace.settings();
  std::optional<std::chrono::milliseconds> reread;
  if (effect.power)
    reread =
        *effect.power == PowerStatus::on ? settings.shutterRereadAfterPowerOn : settings.shutterRereadAfterPowerOff;
  if (!_workspace.updateRecord(id, {.powerStatus = effect.power, .shutterStatus = effect.shutter})) return;
  if (reread) _armShutterReread(id, *reread);
}

}  // namespace halvex
