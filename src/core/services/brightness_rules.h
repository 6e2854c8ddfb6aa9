#pragma once

#include <QString>
#include <optional>

namespace halvex {

// The brightness dialog's rules, without widgets.

// The projector's operating modes, in the drop-down's order.
enum class OperatingMode { normal, eco, quiet, user1, user2, user3 };
inline constexpr int kOperatingModeCount = 6;

QString operatingModeLabel(OperatingMode mode);     // "标准", "节能", ...
QString operatingModeProtocol(OperatingMode mode);  // "+00000", "+00001", ...
// The mode of a reply value; anything unknown is normal.
OperatingMode operatingModeFromProtocol(const QString& text);
bool isUserMode(OperatingMode mode);

// The trimmed text after the first "key=" of a reply; none without one.
std::optional<QString> replyValue(const std::optional<QString>& reply, const QString& key);
// replyValue without its signs, as a whole number (a negative value reads as its size).
std::optional<int> replyInt(const std::optional<QString>& reply, const QString& key);

// The projector's light value (80..1000) as a percentage of 8..100, computed in the order
// (r - 80) / 920 * 92 + 8, so 575 gives just under 57.5.
double lightPercentFromProtocol(int value);
// The projector's value of a percentage, rounded half away from zero.
int lightProtocolFromPercent(double percent);
// "+" and the value padded with zeros to five characters: 80 gives "+00080".
QString formatLightValue(int value);
// Halves away from zero, as every shown percentage.
int roundHalfAway(double value);

// The light-output slider: maximum and number of steps for a maximum light output.
struct LightSliderScale {
  double maximum = 100;
  int divisions = 92;
  // The value of step k, from 8.
  double valueAt(int step) const;
  // The nearest step of a value (clamped into the scale).
  int stepOf(double value) const;
};
LightSliderScale lightSliderScale(OperatingMode mode, double maxLightOutput);

}  // namespace halvex
