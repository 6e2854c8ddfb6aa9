/*
 * Gives each projector a share of the counts and sums the shares, so that a single share can later
 * be taken out and replaced without counting the whole list.
 */
#include "features/workspace/presentation/widgets/window/projector_counts.h"

namespace halvex {

ProjectorCounts countProjector(const ProjectorNode& n) {
  ProjectorCounts c;
  c.total = 1;
  if (n.connectionStatus == ConnectionStatus::connected || n.connectionStatus == ConnectionStatus::unprotected)
    ++c.online;
  else if (n.connectionStatus == ConnectionStatus::offline)
    ++c.offline;
  if (n.errors != QStringLiteral("NO ERRORS") && n.errors != QStringLiteral("-")) ++c.warnings;
  return c;
}

void addCounts(ProjectorCounts& sum, const ProjectorCounts& c, int sign) {
  // Taking an online share from total 5, online 3 with sign -1 leaves total 4, online 2.
  sum.total += sign * c.total;
  sum.online += sign * c.online;
  sum.offline += sign * c.offline;
  sum.warnings += sign * c.warnings;
}

ProjectorCounts countProjectors(const QList<ProjectorNode>& projectors) {
  ProjectorCounts c;
  for (const ProjectorNode& n : projectors) addCounts(c, countProjector(n), 1);
  return c;
}

}  // namespace halvex
