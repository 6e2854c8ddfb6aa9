/*
 * Converts between the projector's text and the values of a light slider, with no state beyond a
 * constant mode table. A reply is first cut down to its value, then turned into a mode or a
 * percentage; the way back rounds a percentage to the projector's number and pads it. The slider
 * scale maps whole steps onto percentages from 8 up.
 */
#include "core/services/brightness_rules.h"

#include <algorithm>
#include <cmath>

namespace halvex {

namespace {

struct ModeInfo {
  OperatingMode mode;
  const char* label;
  const char* protocol;
};

// Indexed directly by the enum's value, so the rows must keep the order of OperatingMode.
const ModeInfo kModes[kOperatingModeCount] = {
    {OperatingMode::normal, "标准", "+00000"}, {OperatingMode::eco, "节能", "+00001"},
    {OperatingMode::quiet, "静音", "+00021"},  {OperatingMode::user1, "用户1", "+00101"},
    {OperatingMode::user2, "用户2", "+00102"}, {OperatingMode::user3, "用户3", "+00103"},
};

constexpr double kMinPercent = 8;
constexpr double kMaxPercent = 100;

}  // namespace

QString operatingModeLabel(OperatingMode mode) { return QString::fromUtf8(kModes[int(mode)].label); }

QString operatingModeProtocol(OperatingMode mode) { return QString::fromLatin1(kModes[int(mode)].protocol); }

OperatingMode operatingModeFromProtocol(const QString& text) {
  const QString value = text.trimmed();
  for (const ModeInfo& m : kModes)
    if (value == QLatin1String(m.protocol)) return m.mode;
  return OperatingMode::normal;
}

bool isUserMode(OperatingMode mode) {
  return mode == OperatingMode::user1 || mode == OperatingMode::user2 || mode == OperatingMode::user3;
}

std::optional<QString> replyValue(const std::optional<QString>& reply, const QString& key) {
  if (!reply) return std::nullopt;
  const QString marker = key + QLatin1Char('=');
  const qsizetype at = reply->indexOf(marker);
  if (at < 0) return std::nullopt;
  return reply->mid(at + marker.size()).trimmed();
}

std::optional<int> replyInt(const std::optional<QString>& reply, const QString& key) {
  std::optional<QString> value = replyValue(reply, key);
  if (!value) return std::nullopt;
  value->remove(QLatin1Char('+'));
  value->remove(QLatin1Char('-'));
  bool ok = false;
  const int number = value->toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

double lightPercentFromProtocol(int value) {
  const double p = (double(value) - 80) / 920 * 92 + 8;
  // A value of 0 computes to about 0 percent and is lifted to 8.
  return std::clamp(p, kMinPercent, kMaxPercent);
}

int roundHalfAway(double value) { return static_cast<int>(std::round(value)); }

// Not clamped: 8 gives 80 and 100 gives 1000, but a percentage outside that range gives a value
// outside the projector's.
int lightProtocolFromPercent(double percent) { return roundHalfAway((percent - 8) / 92 * 920 + 80); }

QString formatLightValue(int value) {
  return QLatin1Char('+') + QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0'));
}

double LightSliderScale::valueAt(int step) const {
  return kMinPercent + (maximum - kMinPercent) * double(std::clamp(step, 0, divisions)) / double(divisions);
}

int LightSliderScale::stepOf(double value) const {
  // No span is left here: at 8 the division below would have a zero divisor, and under 8
  // std::clamp would get its bounds reversed.
  if (maximum <= kMinPercent) return 0;
  const double clamped = std::clamp(value, kMinPercent, maximum);
  return std::clamp(roundHalfAway((clamped - kMinPercent) / (maximum - kMinPercent) * divisions), 0, divisions);
}

LightSliderScale lightSliderScale(OperatingMode mode, double maxLightOutput) {
  LightSliderScale scale;
  scale.maximum = isUserMode(mode) ? maxLightOutput : kMaxPercent;
  // At least one step, since valueAt divides by the count. A maximum of 54.5 leaves 46.5, rounded
  // to 47 steps of just under one percent.
  scale.divisions = std::clamp(roundHalfAway(scale.maximum - kMinPercent), 1, 92);
  return scale;
}

}  // namespace halvex
