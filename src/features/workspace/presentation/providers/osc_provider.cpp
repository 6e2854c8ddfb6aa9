/*
 * Connects the OSC server to the rest of the application: incoming commands go to the workspace
 * and the event log, and workspace changes trigger status messages back out. start() reads the
 * settings, installs the service's callbacks, binds, and only then hooks the workspace's change
 * signal. stop() and disposal take that hook away again. The workspace and settings are reached
 * through two small link objects, which the notifier's settings can replace.
 */
#include "features/workspace/presentation/providers/osc_provider.h"

#include <QPointer>

#include "features/workspace/domain/log_event.h"
#include "features/workspace/domain/osc_status_counts.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "features/workspace/presentation/providers/event_log_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"

namespace halvex {

namespace {

// The application's workspace holder, kept alive by the OSC holder from its first use on, so
// the state-change hook set here stays on the holder that polls.
class WorkspaceHolderLink : public OscWorkspaceLink {
 public:
  WorkspaceHolderLink(ProviderContainer& c, QObject* owner) : _container(&c), _owner(owner) {}
  QList<ProjectorNode> projectors() const override { return workspace().state(); }
  QList<ProjectorGroup> groups() const override { return workspace().groups(); }
  // Coroutines over the container only: they may outlive this link.
  QCoro::Task<std::optional<QString>> sendCommandToAll(QString command) override {
    return sendToAll(_container, _owner, std::move(command));
  }
  QCoro::Task<std::optional<QString>> sendCommandToGroup(QString groupId, QString command) override {
    return sendToGroup(_container, _owner, std::move(groupId), std::move(command));
  }
  void setOnStateChanged(std::function<void()> callback) override {
    // Dropping the old connection first keeps a repeated start from sending each status twice. An
    // empty callback stops here and does not look up the workspace holder.
    QObject::disconnect(_hook);
    // The owner is the connection's context object, so Qt also breaks the connection when the
    // owner is destroyed.
    if (callback) _hook = QObject::connect(&workspace(), &WorkspaceNotifier::statusChanged, _owner.data(), callback);
  }

 private:
  // Static, with its arguments held by value in the coroutine frame, so nothing refers to the link
  // after a suspension.
  static QCoro::Task<std::optional<QString>> sendToAll(ProviderContainer* c, QPointer<QObject> owner, QString command) {
    co_await c->watch(workspaceProvider, owner.data()).fanOut().sendCommandToAll(ProjectorCommand::fromText(std::move(command)));
    co_return std::nullopt;
  }
  static QCoro::Task<std::optional<QString>> sendToGroup(ProviderContainer* c, QPointer<QObject> owner,
                                                         QString groupId, QString command) {
    co_await c->watch(workspaceProvider, owner.data())
        .fanOut().sendCommandToGroup(std::move(groupId), ProjectorCommand::fromText(std::move(command)));
    co_return std::nullopt;
  }
  // Watches on behalf of the owner instead of just reading; this is what keeps the holder, and the
  // hook on it, alive.
  WorkspaceNotifier& workspace() const { return _container->watch(workspaceProvider, _owner.data()); }

  ProviderContainer* _container;
  QPointer<QObject> _owner;
  QMetaObject::Connection _hook;
};

// The application's settings holder, looked up at each call: it may have been released and
// built anew since the last one.
class AppSettingsLink : public OscSettingsLink {
 public:
  explicit AppSettingsLink(ProviderContainer& c) : _container(c) {}
  OscSettingsSnapshot read() const override {
    const AppSettings& s = _container.read(appSettingsProvider).state();
    return {s.oscNetworkDevice, s.oscReceivePort, s.oscSendIp, s.oscSendPort};
  }
  void setOscActive(bool active) override { _container.read(appSettingsProvider).setOscActive(active); }

 private:
  ProviderContainer& _container;
};

// A factory in the settings wins over the application's own holder; it receives only the
// container, not the owner.
std::unique_ptr<OscWorkspaceLink> makeWorkspaceLink(const OscNotifierSettings& s, ProviderContainer& c,
                                                     QObject* owner) {
  if (s.workspace) return s.workspace(c);
  return std::make_unique<WorkspaceHolderLink>(c, owner);
}

std::unique_ptr<OscSettingsLink> makeSettingsLink(const OscNotifierSettings& s, ProviderContainer& c) {
  if (s.settings) return s.settings(c);
  return std::make_unique<AppSettingsLink>(c);
}

}  // namespace

OscNotifier::OscNotifier(ProviderContainer& c, OscNotifierSettings settings)
    : StateHolder(c),
      _workspace(makeWorkspaceLink(settings, c, this)),
      _settings(makeSettingsLink(settings, c)),
      _service(settings.service) {}

OscNotifier::~OscNotifier() = default;

// The callbacks capture the link as a raw pointer. That holds because _service is declared after
// _workspace and is therefore destroyed before it.
void OscNotifier::_wireCallbacks() {
  ProviderContainer* container = &this->container();
  OscWorkspaceLink* workspace = _workspace.get();

  _service.resolveCustomCommand = [container](const QString& slug) {
    return container->read(customCommandsProvider).resolveBySlug(slug);
  };
  _service.resolveGroupId = [workspace](const QString& address) -> std::optional<QString> {
    // The address must match exactly; if two groups share one, the first in the list is used.
    for (const auto& g : workspace->groups())
      if (g.oscAddress == address) return g.id;
    return std::nullopt;
  };
  _service.getStatusCounts = [workspace] { return countOscStatus(workspace->projectors()); };
  // Not a coroutine itself: the returned task comes from the workspace and outlives this call.
  _service.onCommand = [container, workspace](QString cmd, std::optional<QString> groupId,
                                              bool all) -> QCoro::Task<std::optional<QString>> {
    QString target;
    if (all) {
      target = QStringLiteral("all projectors");
    } else if (!groupId) {
      target = QStringLiteral("unknown");
    } else {
      // Stays plain "group" when the id matches no group; the command is still handed on below.
      // With a match on address "/stage" the log shows "(group: /stage)".
      target = QStringLiteral("group");
      for (const auto& g : workspace->groups())
        if (g.id == *groupId) {
          target = QStringLiteral("group: ") + g.oscAddress;
          break;
        }
    }
    container->read(eventLogProvider)
        .log(
            LogEvent(QStringLiteral("OSC → ") + commandLabel(cmd) + QStringLiteral(" (") + target + QStringLiteral(")"),
                     LogSeverity::info, LogEventType::osc));
    // "All" takes precedence over a group id, in the same order as the label above. With neither,
    // the command is logged and an already finished task without an error is returned.
    if (all) return workspace->sendCommandToAll(cmd);
    if (groupId) return workspace->sendCommandToGroup(*groupId, cmd);
    return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
  };
}

QCoro::Task<> OscNotifier::start() {
  const OscSettingsSnapshot s = _settings->read();
  // Installed before the service starts, so a bound server has its handlers from the beginning.
  _wireCallbacks();
  const bool running = _service.start(s.networkDevice, s.receivePort, s.sendIp, s.sendPort);
  // Restarting a running server that binds again leaves the state true, so no stateChanged is
  // emitted.
  setState(running);
  // Stored as on only when bound: a failed bind must not read back as a running server.
  _settings->setOscActive(running);
  if (running) {
    // The hook is called from the workspace's signal, so it checks that this notifier still exists
    // before using the service.
    QPointer<OscNotifier> self(this);
    _workspace->setOnStateChanged([self] {
      if (self) self->_service.sendStatusIfActive();
    });
  } else {
    // A failed rebind also removes the hook left by an earlier successful start.
    _workspace->setOnStateChanged({});
  }
  co_return;
}

QCoro::Task<> OscNotifier::stop() {
  _service.stop();
  setState(false);
  _settings->setOscActive(false);
  _workspace->setOnStateChanged({});
  co_return;
}

// Unlike stop(), this leaves the stored oscActive flag alone, so closing the application with the
// server running does not record it as switched off.
void OscNotifier::onDispose() {
  _service.stop();
  _workspace->setOnStateChanged({});
}

void OscNotifier::setState(bool running) {
  if (_state == running) return;
  _state = running;
  Q_EMIT stateChanged();
}

}  // namespace halvex
