#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace halvex {

enum class ComputerPowerStatus { on, off, unknown };
// The order is used: the status column sorts by it.
enum class ComputerConnectionStatus { online, booting, offline };

QString toString(ComputerPowerStatus s);
QString toString(ComputerConnectionStatus s);

// Fields to replace in a copy. For the optional fields an empty outer optional keeps the old
// value and an outer optional holding std::nullopt clears it.
struct ComputerNodeChanges {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> ipAddress;
  std::optional<QString> macAddress;
  std::optional<QString> notes;
  std::optional<bool> isSelected;
  std::optional<ComputerPowerStatus> powerStatus;
  std::optional<ComputerConnectionStatus> connectionStatus;
  std::optional<qint64> latencyMs;
  std::optional<std::optional<QDateTime>> lastOnlineAt;
  std::optional<std::optional<QString>> groupId;
};

// One computer of the installation. Immutable by convention: every change is a copyWith.
struct ComputerNode {
  QString id;
  QString name;
  QString ipAddress;   // dotted IPv4, as entered
  QString macAddress;  // "AA:BB:CC:DD:EE:FF", or "" when a scan found none
  QString notes;
  bool isSelected = false;
  ComputerPowerStatus powerStatus = ComputerPowerStatus::unknown;
  ComputerConnectionStatus connectionStatus = ComputerConnectionStatus::offline;
  qint64 latencyMs = 0;
  std::optional<QDateTime> lastOnlineAt;
  std::optional<QString> groupId;

  // QDateTime compares the instants it denotes.
  bool operator==(const ComputerNode&) const = default;

  ComputerNode copyWith(const ComputerNodeChanges& c) const {
    ComputerNode n = *this;
    if (c.id) n.id = *c.id;
    if (c.name) n.name = *c.name;
    if (c.ipAddress) n.ipAddress = *c.ipAddress;
    if (c.macAddress) n.macAddress = *c.macAddress;
    if (c.notes) n.notes = *c.notes;
    if (c.isSelected) n.isSelected = *c.isSelected;
    if (c.powerStatus) n.powerStatus = *c.powerStatus;
    if (c.connectionStatus) n.connectionStatus = *c.connectionStatus;
    if (c.latencyMs) n.latencyMs = *c.latencyMs;
    if (c.lastOnlineAt) n.lastOnlineAt = *c.lastOnlineAt;
    if (c.groupId) n.groupId = *c.groupId;
    return n;
  }

  // Diagnostics only: every field in declaration order.
  QString toString() const;
};

size_t qHash(const ComputerNode& n, size_t seed = 0);

}  // namespace halvex
