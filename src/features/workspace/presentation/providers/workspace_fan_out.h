#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "core/commands/projector_command.h"
#include "core/services/panasonic_protocol_service.h"
#include "features/workspace/domain/projector_node.h"

namespace halvex {

class WorkspaceNotifier;

// Sends one command to many projectors, one after another, logs each outcome and writes the
// command's effect into the record through the workspace's one-record write. Owned by the
// workspace; after each await it checks that the workspace is still there.
class WorkspaceFanOut {
 public:
  // `armShutterReread` asks for a later read of the shutter after a power change.
  using ShutterReread = std::function<void(const QString& id, std::chrono::milliseconds delay)>;

  WorkspaceFanOut(WorkspaceNotifier& workspace, std::shared_ptr<PanasonicProtocolService> service,
                  ShutterReread armShutterReread);

  QCoro::Task<> sendCommandToSelected(ProjectorCommand command);
  QCoro::Task<> sendCommandToGroup(QString groupId, ProjectorCommand command);
  QCoro::Task<> sendCommandToAll(ProjectorCommand command);

 private:
  QCoro::Task<> _fanOut(QList<ProjectorNode> targets, ProjectorCommand command);
  void _applyOptimisticUpdate(const QString& id, const ProjectorCommand& command);

  WorkspaceNotifier& _workspace;
  std::shared_ptr<PanasonicProtocolService> _service;
  ShutterReread _armShutterReread;
};

}  // namespace halvex
