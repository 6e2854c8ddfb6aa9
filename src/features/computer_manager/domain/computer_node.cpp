/*
 * Gives computer records their text and hash forms. The enum converters supply the status words
 * for ComputerNode::toString, and qHash mixes in the same fields that the defaulted operator==
 * compares, so that equal records hash alike. A field added to the record belongs in both.
 */
#include "features/computer_manager/domain/computer_node.h"

namespace halvex {

QString toString(ComputerPowerStatus s) {
  switch (s) {
    case ComputerPowerStatus::on:
      return QStringLiteral("on");
    case ComputerPowerStatus::off:
      return QStringLiteral("off");
    case ComputerPowerStatus::unknown:
      // Shares the final return, which also catches a value outside the enum.
      break;
  }
  return QStringLiteral("unknown");
}

QString toString(ComputerConnectionStatus s) {
  switch (s) {
    case ComputerConnectionStatus::online:
      return QStringLiteral("online");
    case ComputerConnectionStatus::booting:
      return QStringLiteral("booting");
    case ComputerConnectionStatus::offline:
      break;
  }
  return QStringLiteral("offline");
}

QString ComputerNode::toString() const {
  const QString null = QStringLiteral("null");
  // The first arg call fills the nine lowest markers and the second fills %10 and %11. The
  // halvex:: prefix is needed because the member toString hides the free functions.
  return QStringLiteral(
             "ComputerNode(id: %1, name: %2, ipAddress: %3, macAddress: %4, notes: %5, isSelected: %6, "
             "powerStatus: %7, connectionStatus: %8, latencyMs: %9, lastOnlineAt: %10, groupId: %11)")
      .arg(id, name, ipAddress, macAddress, notes, isSelected ? QStringLiteral("true") : QStringLiteral("false"),
           halvex::toString(powerStatus), halvex::toString(connectionStatus), QString::number(latencyMs))
      .arg(lastOnlineAt ? lastOnlineAt->toString(Qt::ISODateWithMs) : null, groupId.value_or(null));
}

size_t qHash(const ComputerNode& n, size_t seed) {
  QtPrivate::QHashCombine h;
  seed = h(seed, QStringLiteral("ComputerNode"));
  seed = h(seed, n.id);
  seed = h(seed, n.name);
  seed = h(seed, n.ipAddress);
  seed = h(seed, n.macAddress);
  seed = h(seed, n.notes);
  seed = h(seed, n.isSelected);
  seed = h(seed, static_cast<int>(n.powerStatus));
  seed = h(seed, static_cast<int>(n.connectionStatus));
  seed = h(seed, n.latencyMs);
  seed = h(seed, n.lastOnlineAt.has_value());
  // Equal instants hash alike whatever their time zone.
  if (n.lastOnlineAt) seed = h(seed, n.lastOnlineAt->toMSecsSinceEpoch());
  // The flag keeps an unset group apart from one whose id is empty.
  seed = h(seed, n.groupId.has_value());
  if (n.groupId) seed = h(seed, *n.groupId);
  return seed;
}

}  // namespace halvex
