/*
 * Converts between field text and numbers. The readers return no value for text they cannot take,
 * so a caller can tell bad input from zero; the rounding and formatting helpers always give a
 * result.
 */
#include "ui/controls/number_text.h"

#include <cmath>
#include <limits>

namespace halvex {

std::optional<double> readNumber(const QString& text) {
  QString t = text.trimmed();
  t.remove(QLatin1Char('+'));
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  const double v = t.toDouble(&ok);
  // The conversion also accepts words such as "inf" and "nan", which are refused here.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<qint64> readInteger(const QString& text) {
  const QString t = text.trimmed();
  const qsizetype start = (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) ? 1 : 0;
  // Catches empty text and a lone sign.
  if (t.size() <= start) return std::nullopt;
  for (qsizetype i = start; i < t.size(); ++i) {
    if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')) return std::nullopt;
  }
  bool ok = false;
  const qint64 v = t.toLongLong(&ok);
  // Only digits are left by now, so this fails on overflow, as for 9223372036854775808.
  if (!ok) return std::nullopt;
  return v;
}

qint64 roundHalfAwayFromZero(double value) {
  if (std::isnan(value)) return 0;
  // Just below 2^63, about 9.223e18, so the rounding call never gets a value it cannot represent;
  // larger ones saturate.
  constexpr double kLimit = 9.2e18;
  if (value >= kLimit) return std::numeric_limits<qint64>::max();
  if (value <= -kLimit) return std::numeric_limits<qint64>::min();
  return std::llround(value);
}

double roundToOneDecimal(double value) {
  // Beyond this every double is a whole number already, and its text would be long.
  if (!std::isfinite(value) || std::abs(value) >= 1e15) return value;
  const double r = QString::number(value, 'f', 1).toDouble();
  // Turns negative zero into plain zero: -0.04 rounds to "-0.0" and would otherwise be shown as
  // "-0".
  return r == 0 ? 0.0 : r;
}

QString formatNumber(double value) {
  const double v = roundToOneDecimal(value);
  // Tested after rounding, so 2.96 gives "3" while 2.34 gives "2.3".
  if (v == std::trunc(v)) return QString::number(v, 'f', 0);
  return QString::number(v, 'f', 1);
}

QString zeroPadded(qint64 value, int digits) {
  // Negating as unsigned also holds for the smallest qint64. The sign is not counted in `digits`:
  // -5 with 2 gives "-05", and longer numbers are not cut.
  const QString body = QString::number(value < 0 ? -static_cast<quint64>(value) : static_cast<quint64>(value))
                           .rightJustified(digits, QLatin1Char('0'));
  return value < 0 ? QLatin1Char('-') + body : body;
}

QString keepDigits(const QString& text, int maxDigits) {
  QString out;
  for (const QChar c : text)
    if (c >= u'0' && c <= u'9' && (maxDigits < 0 || out.size() < maxDigits)) out.append(c);
  return out;
}

}  // namespace halvex
