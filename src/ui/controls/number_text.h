#pragma once

#include <QString>
#include <optional>

namespace halvex {

// Numbers as the adjustment controls read and write them.

// Trimmed, every "+" removed, read as a decimal number; empty, non-numeric and non-finite
// text (QString::toDouble takes "inf" and "nan") gives nothing.
std::optional<double> readNumber(const QString& text);
// A decimal integer with an optional sign, after trimming; nothing for anything else,
// including a value beyond 64 bits.
std::optional<qint64> readInteger(const QString& text);
// The nearest integer, halves away from zero (saturating beyond the 64-bit range).
qint64 roundHalfAwayFromZero(double value);
// Written with one decimal (halves away from zero) and read back; never negative zero.
double roundToOneDecimal(double value);
// A whole number as an integer without a decimal point (3200, -12), any other number with
// one decimal (1.5, -0.2).
QString formatNumber(double value);
// `value` left-padded with "0" to `digits` digits (the sign, if any, stays in front).
QString zeroPadded(qint64 value, int digits);
// The digits of `text` in order, only the first `maxDigits` of them when that is not negative.
QString keepDigits(const QString& text, int maxDigits = -1);

}  // namespace halvex
