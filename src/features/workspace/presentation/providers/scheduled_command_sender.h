#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class QObject;

namespace halvex {

// The two send operations the scheduler uses; the workspace provides them (each completes when
// the last target has been handled). Tests substitute a recording fake.
class ScheduledCommandSender {
 public:
  virtual ~ScheduledCommandSender() = default;
  virtual QCoro::Task<> sendCommandToAll(QString command) = 0;
  virtual QCoro::Task<> sendCommandToGroup(QString groupId, QString command) = 0;
};

class ProviderContainer;

// The container's workspace holder, kept alive by `owner` from the first send on.
std::shared_ptr<ScheduledCommandSender> workspaceCommandSender(ProviderContainer& container, QObject* owner);

}  // namespace halvex
