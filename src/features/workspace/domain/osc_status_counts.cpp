/*
 * Tallies projectors in one pass with independent checks, so an offline projector with an error
 * text counts under both offline and warning.
 */
#include "features/workspace/domain/osc_status_counts.h"

namespace halvex {

OscStatusCounts countOscStatus(const QList<ProjectorNode>& projectors) {
  OscStatusCounts c;
  for (const auto& p : projectors) {
    if (p.isReachable()) ++c.online;
    if (p.connectionStatus == ConnectionStatus::offline) ++c.offline;
    // An empty text also counts as an error.
    const bool hasErrors = p.errors != QStringLiteral("NO ERRORS") && p.errors != QStringLiteral("-");
    if (hasErrors || p.connectionStatus == ConnectionStatus::unauthorized) ++c.warning;
  }
  return c;
}

}  // namespace halvex
