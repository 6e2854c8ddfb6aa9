#pragma once

#include <QString>
#include <optional>

#include "core/services/panasonic_protocol_service.h"

namespace halvex {

// A projector to add to the workspace: where it is, how to log in, and what a probe found
// (offline: not probed yet, so the workspace checks it first).
struct ProjectorEntry {
  QString ip;
  int port = 1024;
  QString login;
  QString password;
  ProbeResult status = ProbeResult::offline;
  std::optional<QString> name;  // "Projector <n>" when none
  bool operator==(const ProjectorEntry&) const = default;
};

}  // namespace halvex
