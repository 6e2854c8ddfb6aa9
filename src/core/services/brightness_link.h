#pragma once

#include <QCoro/QCoroTask>
#include <optional>

#include "core/services/adjustment_link.h"
#include "core/services/brightness_rules.h"

namespace halvex {

// What the projector reported when the brightness dialog opened; a value whose query failed
// (or whose reply lacks it) is none, and the dialog keeps its default.
struct BrightnessValues {
  std::optional<OperatingMode> mode;
  std::optional<double> lightOutput;     // percent
  std::optional<double> maxLightOutput;  // percent
  bool operator==(const BrightnessValues&) const = default;
};

// The brightness dialog's exchanges with its one projector: the operating mode and the two
// light outputs, read together and set one at a time. Every set is started and not awaited.
class BrightnessLink {
 public:
  BrightnessLink(ProjectorAccess access, ProtocolTimeouts timeouts) : _link(std::move(access), timeouts) {}
  // Virtual so that the dialog's test can answer in the projector's place.
  virtual ~BrightnessLink() = default;

  // The three queries at once, each over its own connection.
  virtual QCoro::Task<BrightnessValues> load() const;
  virtual void setOperatingMode(OperatingMode mode) const;
  // Percentages of 8..100, sent as the projector's values.
  virtual void setLightOutput(double percent) const;
  virtual void setMaxLightOutput(double percent) const;

 private:
  AdjustmentLink _link;
};

}  // namespace halvex
