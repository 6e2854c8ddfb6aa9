#pragma once

#include "core/commands/projector_status.h"

#include <QHash>
#include <QString>

#include <optional>

namespace halvex {

struct ProjectorNode;

// Fields to replace in a copy. For groupId, an empty outer optional keeps the old value and
// an outer optional holding std::nullopt clears it.
struct ProjectorNodeChanges {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> ipAddress;
  std::optional<int> port;
  std::optional<QString> login;
  std::optional<QString> password;
  std::optional<double> x;
  std::optional<double> y;
  std::optional<bool> isSelected;
  std::optional<PowerStatus> powerStatus;
  std::optional<ShutterStatus> shutterStatus;
  std::optional<ConnectionStatus> connectionStatus;
  std::optional<QString> serialNumber;
  std::optional<QString> runtime;
  std::optional<QString> intakeTemp;
  std::optional<QString> exhaustTemp;
  std::optional<QString> acVoltage;
  std::optional<QString> errors;
  std::optional<QString> input;
  std::optional<QString> signal;
  std::optional<std::optional<QString>> groupId;
  std::optional<std::optional<QString>> keptProtectedPassword;
};

// The most projectors a workspace (and so a project file) holds.
inline constexpr int maxProjectNodes = 500;

// One projector of the workspace. Immutable by convention: every change is a copyWith.
struct ProjectorNode {
  QString id;
  QString name;
  QString ipAddress;
  int port = 1024;
  QString login;
  QString password;
  double x = 0;
  double y = 0;
  bool isSelected = false;
  PowerStatus powerStatus = PowerStatus::standby;
  ShutterStatus shutterStatus = ShutterStatus::closed;
  ConnectionStatus connectionStatus = ConnectionStatus::offline;
  QString serialNumber = QStringLiteral("-");
  QString runtime = QStringLiteral("-");
  QString intakeTemp = QStringLiteral("-");
  QString exhaustTemp = QStringLiteral("-");
  QString acVoltage = QStringLiteral("-");
  QString errors = QStringLiteral("-");
  QString input = QStringLiteral("-");
  QString signal = QStringLiteral("-");
  std::optional<QString> groupId;
  // A stored protected password that cannot be unprotected here (another user's or machine's,
  // a lost key), kept exactly as stored so that a save writes it back; `password` is then
  // empty. Setting a different password drops it.
  std::optional<QString> keptProtectedPassword;

  bool operator==(const ProjectorNode&) const = default;

  // It answers commands: connected with the stored credentials, or without a login.
  bool isReachable() const {
    return connectionStatus == ConnectionStatus::connected || connectionStatus == ConnectionStatus::unprotected;
  }

  ProjectorNode copyWith(const ProjectorNodeChanges& c) const {
    ProjectorNode n = *this;
    if (c.id) n.id = *c.id;
    if (c.name) n.name = *c.name;
    if (c.ipAddress) n.ipAddress = *c.ipAddress;
    if (c.port) n.port = *c.port;
    if (c.login) n.login = *c.login;
    if (c.password && *c.password != n.password) {
      n.password = *c.password;
      n.keptProtectedPassword.reset();
    }
    if (c.x) n.x = *c.x;
    if (c.y) n.y = *c.y;
    if (c.isSelected) n.isSelected = *c.isSelected;
    if (c.powerStatus) n.powerStatus = *c.powerStatus;
    if (c.shutterStatus) n.shutterStatus = *c.shutterStatus;
    if (c.connectionStatus) n.connectionStatus = *c.connectionStatus;
    if (c.serialNumber) n.serialNumber = *c.serialNumber;
    if (c.runtime) n.runtime = *c.runtime;
    if (c.intakeTemp) n.intakeTemp = *c.intakeTemp;
    if (c.exhaustTemp) n.exhaustTemp = *c.exhaustTemp;
    if (c.acVoltage) n.acVoltage = *c.acVoltage;
    if (c.errors) n.errors = *c.errors;
    if (c.input) n.input = *c.input;
    if (c.signal) n.signal = *c.signal;
    if (c.groupId) n.groupId = *c.groupId;
    if (c.keptProtectedPassword) n.keptProtectedPassword = *c.keptProtectedPassword;
    return n;
  }

  // The persistent part kept, every transient field back to its value for a new projector
  // (what a project file or an undo snapshot holds).
  ProjectorNode withTransientReset() const {
    ProjectorNode n;
    n.id = id;
    n.name = name;
    n.ipAddress = ipAddress;
    n.port = port;
    n.login = login;
    n.password = password;
    n.x = x;
    n.y = y;
    n.groupId = groupId;
    n.keptProtectedPassword = keptProtectedPassword;
    return n;
  }
};

inline size_t qHash(const ProjectorNode& n, size_t seed = 0) {
  QtPrivate::QHashCombine h;
  seed = h(seed, n.id);
  seed = h(seed, n.name);
  seed = h(seed, n.ipAddress);
  seed = h(seed, n.port);
  seed = h(seed, n.login);
  seed = h(seed, n.password);
  seed = h(seed, n.x);
  seed = h(seed, n.y);
  seed = h(seed, n.isSelected);
  seed = h(seed, static_cast<int>(n.powerStatus));
  seed = h(seed, static_cast<int>(n.shutterStatus));
  seed = h(seed, static_cast<int>(n.connectionStatus));
  seed = h(seed, n.serialNumber);
  seed = h(seed, n.runtime);
  seed = h(seed, n.intakeTemp);
  seed = h(seed, n.exhaustTemp);
  seed = h(seed, n.acVoltage);
  seed = h(seed, n.errors);
  seed = h(seed, n.input);
  seed = h(seed, n.signal);
  seed = h(seed, n.groupId.has_value());
  if (n.groupId) seed = h(seed, *n.groupId);
  seed = h(seed, n.keptProtectedPassword.has_value());
  if (n.keptProtectedPassword) seed = h(seed, *n.keptProtectedPassword);
  return seed;
}

}  // namespace halvex
