#pragma once

#include <memory>

#include "core/platform/clock.h"
#include "core/services/panasonic_protocol_service.h"
#include "ui/controls/control_timer.h"

namespace halvex {

// What the adjustment dialogs take from outside; tests make the time-outs short and run the
// hold and double-tap timings on their own clocks.
struct AdjustmentDialogSettings {
  ProtocolTimeouts timeouts;
  ControlTimerFactory timers;    // empty: precise Qt timers
  std::shared_ptr<Clock> clock;  // empty: the system clock
};

}  // namespace halvex
