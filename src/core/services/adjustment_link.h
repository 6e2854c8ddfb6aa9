#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "core/services/panasonic_protocol_service.h"

namespace halvex {

// Where one projector answers and how to log in to it.
struct ProjectorAccess {
  QString ip;
  int port = 1024;
  QString login;
  QString password;
  bool operator==(const ProjectorAccess&) const = default;
};

// How a dialog talks to its one projector: with its own protocol client and the projector's
// own address, port and credentials. The client and the projector's details are copied into
// each exchange, so an exchange still under way when its dialog closes needs nothing of the
// dialog.
class AdjustmentLink {
 public:
  AdjustmentLink(ProjectorAccess access, ProtocolTimeouts timeouts) : _access(std::move(access)), _service(timeouts) {}
  // Virtual so that a dialog's test can answer in the projector's place.
  virtual ~AdjustmentLink() = default;

  const ProjectorAccess& access() const { return _access; }

  // Every query at once, each over its own connection; the replies in the same order (none
  // for an exchange that failed).
  virtual QCoro::Task<std::vector<std::optional<QString>>> queryAll(QStringList queries) const;
  virtual QCoro::Task<std::optional<QString>> query(QString command) const;
  // Started and not awaited; the reply is ignored.
  virtual void send(const QString& command) const;
  // One after another, each once the previous has completed (reply or failure); started and
  // not awaited.
  virtual void sendInOrder(QStringList commands) const;

 private:
  ProjectorAccess _access;
  PanasonicProtocolService _service;
};

}  // namespace halvex
