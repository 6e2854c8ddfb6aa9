#include "core/platform/ping.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace halvex {

std::optional<qint64> parsePingLatency(const QByteArray& output) {
  static const QRegularExpression reply(QStringLiteral(R"((?:时间|time)[=<]\s*(\d+(?:\.\d+)?)\s*ms)"));
  const auto match = reply.match(QString::fromLocal8Bit(output));
  if (!match.hasMatch()) return std::nullopt;
  bool ok = false;
  const double ms = match.captured(1).toDouble(&ok);
  // A time too long to count in milliseconds is no reply time at all (and would not convert).
  if (!ok || !(ms < 9.0e15)) return std::nullopt;
  return std::max<qint64>(1, static_cast<qint64>(std::floor(ms)));
}

}  // namespace halvex
