#pragma once

#include <QTest>
#include <QUdpSocket>
#include <memory>

#include "features/computer_manager/presentation/computer_list_fakes.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/workspace/presentation/providers/event_log_provider.h"
#include "support/fake_computer_prober.h"
#include "support/fake_process_runner.h"
#include "support/gui_scripted_questions.h"

namespace halvex::test {

// A container whose computer list probes through a fake, wakes to a loopback receiver and
// shuts down through a fake process runner; questions are scripted.
class ComputerViewHarness {
 public:
  ComputerViewHarness() {
    wolReceiver.bind(QHostAddress::LocalHost, 0);
    useComputerListFakes(settings, wolReceiver.localPort(), clock, runner, &prober);
    settings.wakePollLimitMs = 20;
    settings.shutdownPollLimitMs = 20;
    container.overrideWith(computerListProvider,
                           [this](ProviderContainer& c) { return new ComputerListNotifier(c, settings); });
    questions = ScriptedQuestions::install(container);
  }

  ComputerListNotifier& list() { return container.read(computerListProvider); }

  // Computers added and probed: each answers as its status says.
  void addComputers(const QList<ComputerNode>& nodes) {
    using S = computer_probe::ProbeConnectionStatus;
    list();  // builds the holder and its prober
    for (const auto& n : nodes) {
      const S s = n.connectionStatus == ComputerConnectionStatus::online    ? S::online
                  : n.connectionStatus == ComputerConnectionStatus::booting ? S::booting
                                                                            : S::offline;
      prober->answers[n.ipAddress] = {s, n.latencyMs};
    }
    list().addComputers(nodes);
    settle();
    prober->requests.clear();
  }

  QStringList logMessages() {
    QStringList out;
    const auto& entries = container.read(eventLogProvider).state();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) out << it->message();
    return out;  // oldest first
  }

  QStringList selectedIds() {
    QStringList out;
    for (const auto& n : list().state())
      if (n.isSelected) out << n.id;
    return out;
  }

  static void settle() { QTest::qWait(5); }

  ProviderContainer container;
  ComputerListSettings settings;
  // A real clock, so that the follow-up checks of wake and shutdown end at their short limits.
  std::shared_ptr<Clock> clock = systemClock();
  std::shared_ptr<FakeProcessRunner> runner =
      std::make_shared<FakeProcessRunner>([](const ProcessCall&) { return FakeProcessRunner::exited(0); });
  FakeComputerProber* prober = nullptr;
  QUdpSocket wolReceiver;
  std::shared_ptr<ScriptedQuestions> questions;
};

inline ComputerNode computer(const QString& id, const QString& name, const QString& ip,
                             ComputerConnectionStatus status = ComputerConnectionStatus::offline, qint64 latency = 0,
                             const QString& mac = QStringLiteral("00:11:22:33:44:55"), const QString& notes = {}) {
  return {.id = id,
          .name = name,
          .ipAddress = ip,
          .macAddress = mac,
          .notes = notes,
          .connectionStatus = status,
          .latencyMs = latency};
}

}  // namespace halvex::test
