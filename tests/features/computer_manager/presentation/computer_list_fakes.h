#pragma once

#include <memory>

#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "support/fake_computer_prober.h"

namespace halvex::test {

// The computer list's settings for tests: probes answered by a fake (reported through
// `prober` once the holder builds it), wake packets to a loopback port only (no interface's broadcast), the given
// process runner and clock, follow-up checks every millisecond.
inline void useComputerListFakes(ComputerListSettings& settings, quint16 wolPort, std::shared_ptr<Clock> clock,
                                 std::shared_ptr<ProcessRunner> runner, FakeComputerProber** prober) {
  settings.wol = {.destination = QHostAddress::LocalHost, .port = wolPort, .repeatDelayMs = 1, .interfaceRoutes = {}};
  settings.clock = std::move(clock);
  settings.processRunner = std::move(runner);
  settings.wakePollIntervalMs = 1;
  settings.shutdownPollIntervalMs = 1;
  settings.makeProber = [prober] {
    auto p = std::make_unique<FakeComputerProber>();
    *prober = p.get();
    return p;
  };
}

}  // namespace halvex::test
