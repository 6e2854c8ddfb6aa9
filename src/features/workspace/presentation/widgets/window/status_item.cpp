/*
 * Turns the counts into the four labelled, coloured entries that the status bar draws from left to
 * right.
 */
#include "features/workspace/presentation/widgets/window/status_item.h"

namespace halvex {

QList<StatusItem> statusItems(const ProjectorCounts& counts, const StatusColors& colors) {
  // The order here is the order on the bar.
  return {
      {QStringLiteral("投影机"), counts.total, colors.neutral},
      {QStringLiteral("在线"), counts.online, colors.online},
      {QStringLiteral("离线"), counts.offline, colors.offline},
      {QStringLiteral("警告"), counts.warnings, colors.warning},
  };
}

QString statusItemText(const StatusItem& item) { return item.label + QStringLiteral(": ") + QString::number(item.count); }

}  // namespace halvex
