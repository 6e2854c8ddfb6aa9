#pragma once

#include <QString>
#include <array>

namespace halvex {

// The sort rules the tables share, three-way (negative: a first when ascending).

// UTF-16 code unit by code unit, without locale rules: "10" < "9", "B" < "a".
int compareCodeUnits(const QString& a, const QString& b);
// The first four "."-separated parts read as integers, a part that is not one, or is missing,
// counting 0; what comes after the fourth is not looked at.
std::array<qint64, 4> dottedAddressParts(const QString& address);
int compareDottedAddresses(const QString& a, const QString& b);

}  // namespace halvex
