#pragma once

#include <QList>

#include "core/services/osc_service.h"
#include "features/workspace/domain/projector_node.h"

namespace halvex {

// Online: connected or unprotected. Offline: offline. Warning: an error text other than
// "NO ERRORS" / "-", or unauthorized (a connected projector with errors is online and warning).
OscStatusCounts countOscStatus(const QList<ProjectorNode>& projectors);

}  // namespace halvex
