/*
 * Translates between the dialog's modes and percentages and the projector's text commands, leaving
 * the conversions to the brightness rules and the traffic to the adjustment link.
 */
#include "core/services/brightness_link.h"

namespace halvex {

QCoro::Task<BrightnessValues> BrightnessLink::load() const {
  QStringList queries{QStringLiteral("QVX:OPEI1"), QStringLiteral("QVX:LOPI2"), QStringLiteral("QVX:LOPI3")};
  const auto replies = co_await _link.queryAll(std::move(queries));
  BrightnessValues values;
  // Replies are matched by position, so these indexes must follow the order of the queries. An
  // unknown mode reads as normal; only a missing value leaves the field empty.
  if (const auto value = replyValue(replies[0], QStringLiteral("OPEI1")))
    values.mode = operatingModeFromProtocol(*value);
  if (const auto value = replyInt(replies[1], QStringLiteral("LOPI2")))
    values.lightOutput = lightPercentFromProtocol(*value);
  if (const auto value = replyInt(replies[2], QStringLiteral("LOPI3")))
    values.maxLightOutput = lightPercentFromProtocol(*value);
  co_return values;
}

void BrightnessLink::setOperatingMode(OperatingMode mode) const {
  _link.send(QStringLiteral("VXX:OPEI1=") + operatingModeProtocol(mode));
}

void BrightnessLink::setLightOutput(double percent) const {
  // 50 percent becomes 500 and goes out as VXX:LOPI2=+00500.
  _link.send(QStringLiteral("VXX:LOPI2=") + formatLightValue(lightProtocolFromPercent(percent)));
}

void BrightnessLink::setMaxLightOutput(double percent) const {
  _link.send(QStringLiteral("VXX:LOPI3=") + formatLightValue(lightProtocolFromPercent(percent)));
}

}  // namespace halvex
