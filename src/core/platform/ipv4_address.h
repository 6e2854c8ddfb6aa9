#pragma once

#include <QString>
#include <optional>

namespace halvex {

// Strict dotted IPv4: exactly four decimal parts 0-255, digits only, no leading zeros, no
// blanks or signs. Anything looser ("127.0.0.010", " 1.2.3.4", "-f") is refused before it
// reaches a socket or a command line, where it could mean another host or an option.
std::optional<quint32> parseIpv4(const QString& text);
bool isValidIpv4(const QString& text);

// a.b.c.d from a * 2^24 + b * 2^16 + c * 2^8 + d.
QString formatIpv4(quint32 address);

}  // namespace halvex
