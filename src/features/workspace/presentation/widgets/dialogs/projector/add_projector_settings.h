#pragma once

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <vector>

#include "core/services/panasonic_protocol_service.h"
#include "core/services/projector_scan_session.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_form_rules.h"

namespace halvex {

// What the add-projector dialog takes from outside.
struct AddProjectorDialogSettings {
  // Time-outs of the discovery exchanges.
  ProtocolTimeouts timeouts;
  // The interfaces the discovery tab offers; none: the machine's (without loopback and
  // link-local). Tests give 127.0.x addresses here. A provider of values, not a listener.
  std::function<QCoro::Task<std::vector<DiscoveryInterface>>()> listInterfaces;
  // The scan the discovery tab binds to; none: a ProjectorScanSession with the time-outs
  // above. Tests give a session they feed themselves.
  std::function<std::unique_ptr<ProjectorScanSession>()> scanSession;
};

// The machine's interfaces as the discovery tab offers them; empty when listing fails.
QCoro::Task<std::vector<DiscoveryInterface>> machineDiscoveryInterfaces();

}  // namespace halvex
