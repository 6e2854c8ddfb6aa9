#pragma once

#include <functional>
#include <memory>

#include "core/platform/clock.h"
#include "core/services/adjustment_link.h"
#include "core/services/panasonic_protocol_service.h"
#include "ui/controls/control_timer.h"

namespace halvex {

// What the adjustment dialogs take from outside; tests make the time-outs short and run the
// hold and double-tap timings on their own clocks.
struct AdjustmentDialogSettings {
  ProtocolTimeouts timeouts;
  ControlTimerFactory timers;    // empty: precise Qt timers
  std::shared_ptr<Clock> clock;  // empty: the system clock
  // The link to the projector; empty: an AdjustmentLink with the time-outs above. Tests give
  // one they answer themselves.
  std::function<std::shared_ptr<AdjustmentLink>(const ProjectorAccess&)> link;
};

}  // namespace halvex
