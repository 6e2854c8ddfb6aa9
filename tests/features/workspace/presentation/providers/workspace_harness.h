#pragma once

#include "features/workspace/presentation/providers/event_log_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "support/fake_clock.h"

#include <QObject>

#include <memory>

namespace halvex::test {

// A workspace holder built with the given settings and kept alive by a watcher.
struct WorkspaceHarness {
  explicit WorkspaceHarness(WorkspaceSettings s = quietSettings()) {
    container.overrideWith(workspaceProvider,
                           [s](ProviderContainer& c) { return new WorkspaceNotifier(c, s); });
    watcher = std::make_unique<QObject>();
    ws = &container.watch(workspaceProvider, watcher.get());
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

}  // namespace halvex::test
