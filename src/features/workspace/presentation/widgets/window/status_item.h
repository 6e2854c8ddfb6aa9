#pragma once

#include "features/workspace/presentation/widgets/window/projector_counts.h"
#include "ui/theme/app_theme.h"

#include <QColor>
#include <QList>
#include <QString>

namespace halvex {

// One count of the status bar with its dot.
struct StatusItem {
  QString label;
  int count = 0;
  QColor color;
};

// "投影机", "在线", "离线", "警告" with their counts and dot colours.
QList<StatusItem> statusItems(const ProjectorCounts& counts, const StatusColors& colors);
// The label, ": " and the count.
QString statusItemText(const StatusItem& item);

}  // namespace halvex
