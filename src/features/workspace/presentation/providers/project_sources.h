#pragma once

#include "features/computer_manager/domain/computer_group.h"
#include "features/computer_manager/domain/computer_node.h"
#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace halvex {

// What the project state saves and replaces in the workspace: its projectors and groups.
class ProjectWorkspace : public QObject {
  Q_OBJECT
 public:
  virtual QList<ProjectorNode> nodes() const = 0;
  virtual QList<ProjectorGroup> groups() const = 0;
  // The groups, then the projectors; takes no undo snapshot.
  virtual void replace(QList<ProjectorNode> nodes, QList<ProjectorGroup> groups) = 0;
  // One poll pass over every projector, not awaited.
  virtual void startPollPass() = 0;

 Q_SIGNALS:
  // After every publication of the projector list.
  void nodesChanged();
};

// The computers and computer groups of a project, as the computer list holds them.
class ProjectComputers {
 public:
  virtual ~ProjectComputers() = default;
  virtual QList<ComputerNode> computers() const = 0;
  virtual QList<ComputerGroup> computerGroups() const = 0;
  // None leaves that list as it is.
  virtual void replace(std::optional<QList<ComputerNode>> computers,
                       std::optional<QList<ComputerGroup>> groups) = 0;
};

}  // namespace halvex

namespace halvex {

class ProviderContainer;

// The container's workspace and computer list holders, kept alive by `owner` while it lives.
std::shared_ptr<ProjectWorkspace> defaultProjectWorkspace(ProviderContainer& container, QObject* owner);
std::shared_ptr<ProjectComputers> defaultProjectComputers(ProviderContainer& container, QObject* owner);

}  // namespace halvex
