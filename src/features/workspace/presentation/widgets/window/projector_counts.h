#pragma once

#include "features/workspace/domain/projector_node.h"

#include <QList>

namespace halvex {

// The status bar's counts. An unauthorized projector is neither online nor offline.
struct ProjectorCounts {
  int total = 0;
  int online = 0;    // connected or unprotected
  int offline = 0;   // offline
  int warnings = 0;  // an errors text that is neither "NO ERRORS" nor "-"
  bool operator==(const ProjectorCounts&) const = default;
};

// One projector's share of the counts.
ProjectorCounts countProjector(const ProjectorNode& projector);
ProjectorCounts countProjectors(const QList<ProjectorNode>& projectors);
// Adds (sign 1) or takes away (sign -1) a share.
void addCounts(ProjectorCounts& sum, const ProjectorCounts& share, int sign);

}  // namespace halvex
