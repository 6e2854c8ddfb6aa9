#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"

namespace halvex {

// The few workspace operations the OSC server uses. The application's adapter reaches the
// workspace holder through the container at each call; tests give a fake.
class OscWorkspaceLink {
 public:
  virtual ~OscWorkspaceLink() = default;
  virtual QList<ProjectorNode> projectors() const = 0;
  virtual QList<ProjectorGroup> groups() const = 0;
  // The task's value is an error text when the command could not be handed on. The tasks must
  // not depend on the link object staying alive.
  virtual QCoro::Task<std::optional<QString>> sendCommandToAll(QString command) = 0;
  virtual QCoro::Task<std::optional<QString>> sendCommandToGroup(QString groupId, QString command) = 0;
  // Called after each poll pass and each change of projector state; an empty function clears it.
  virtual void setOnStateChanged(std::function<void()> callback) = 0;
};

// The OSC part of the application settings, read when the server starts.
struct OscSettingsSnapshot {
  QString networkDevice;  // "" = any
  int receivePort = 8000;
  QString sendIp = QStringLiteral("127.0.0.1");
  int sendPort = 9000;
};

class OscSettingsLink {
 public:
  virtual ~OscSettingsLink() = default;
  virtual OscSettingsSnapshot read() const = 0;
  virtual void setOscActive(bool active) = 0;
};

}  // namespace halvex
