#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

#include "features/workspace/presentation/providers/event_log_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "support/fake_clock.h"
#include "support/fake_projector.h"
#include "support/spin.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace halvex::test {

// A workspace holder built with the given settings and kept alive by a watcher.
struct WorkspaceHarness {
  explicit WorkspaceHarness(WorkspaceSettings s = quietSettings()) {
    container.overrideWith(workspaceProvider, [s](ProviderContainer& c) { return new WorkspaceNotifier(c, s); });
    watcher = std::make_unique<QObject>();
    ws = &container.watch(workspaceProvider, watcher.get());
  }

  // Checks and polls started without waiting (to closed loopback ports, mostly) end within a
  // few turns of the event loop; let them, so that no exchange outlives the test.
  ~WorkspaceHarness() {
    release();
    spinUntil([] { return false; }, 30);
  }

  // Short protocol time-outs and a poll interval long enough never to fire in a test.
  static WorkspaceSettings quietSettings() {
    WorkspaceSettings s;
    s.timeouts = ProtocolTimeouts{.connectMs = 300, .greetingMs = 300, .replyMs = 300, .checkConnectionMs = 300};
    s.pollInterval = std::chrono::hours(1);
    s.shutterRereadAfterPowerOn = std::chrono::milliseconds(80);
    s.shutterRereadAfterPowerOff = std::chrono::milliseconds(50);
    s.clock = std::make_shared<FakeClock>();
    return s;
  }

  EventLogNotifier& log() { return container.read(eventLogProvider); }
  QStringList messages() {
    QStringList out;
    for (const auto& e : log().state()) out.prepend(e.message());  // oldest first
    return out;
  }

  std::optional<ProjectorNode> byId(const QString& id) const {
    for (const auto& n : ws->state())
      if (n.id == id) return n;
    return std::nullopt;
  }

  // Ends the holder as the last watcher going away would.
  void release() {
    watcher.reset();
    ws = nullptr;
  }

  ProviderContainer container;
  std::unique_ptr<QObject> watcher;
  WorkspaceNotifier* ws = nullptr;
};

inline ProjectorNode node(const QString& id, double x = 0, double y = 0) {
  ProjectorNode n;
  n.id = id;
  n.name = id;
  n.ipAddress = QStringLiteral("127.0.0.1");
  n.port = 9;
  n.x = x;
  n.y = y;
  return n;
}

// A record pointing at a fake projector, with the fake's default credentials.
inline ProjectorNode nodeFor(const FakeProjector& fake, const QString& id,
                             ConnectionStatus status = ConnectionStatus::connected, double x = 40, double y = 40) {
  return node(id, x, y).copyWith({.ipAddress = fake.ip(),
                                  .port = fake.port(),
                                  .login = QStringLiteral("admin"),
                                  .password = QStringLiteral("panasonic"),
                                  .connectionStatus = status});
}

// A fake projector on 127.0.0.<host>, started; FakeProjector::port() 0 means it failed.
inline std::unique_ptr<FakeProjector> startedFake(int host = 1, FakeProjector::Options o = {}) {
  o.address = QHostAddress(QStringLiteral("127.0.0.%1").arg(host));
  auto fake = std::make_unique<FakeProjector>(o);
  fake->start();
  return fake;
}

}  // namespace halvex::test
