#pragma once

#include "core/services/panasonic_protocol_service.h"
#include "features/workspace/domain/projector_node.h"

namespace halvex {

// The fields a successful poll writes into the projector's record; fields left unset keep
// their current value (a failed query never turns a known power or shutter state into a
// definite wrong one). A display field whose query failed shows "-".
ProjectorNodeChanges telemetryChanges(ProbeResult probe, const ProjectorTelemetry& telemetry);

}  // namespace halvex
