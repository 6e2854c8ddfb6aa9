#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace halvex::add_computer {

// The checks of the add and edit dialog; each gives the message to show, or "" when the
// text passes. They run only when the operator submits.
QString validateName(const QString& text);
// Strict dotted IPv4 after trimming the two ends: "127.0.0.010" would be read as another
// host by the tools that probe it. The duplicate check applies in add mode only (existing
// addresses given and no initial address), by exact text after trimming.
QString validateIp(const QString& text, const std::optional<QStringList>& existingIps, bool editMode);
QString validateMac(const QString& text);

struct Submission {
  QString name;
  QString ipAddress;
  QString macAddress;
  QString notes;
};

// What a valid submit hands on: name, address and notes trimmed, the hardware address
// trimmed and normalised (six upper-case pairs joined by ":").
Submission normalizedSubmission(const QString& name, const QString& ip, const QString& mac, const QString& notes);

}  // namespace halvex::add_computer
