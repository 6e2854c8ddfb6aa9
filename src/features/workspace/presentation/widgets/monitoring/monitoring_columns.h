#pragma once

#include <QList>
#include <QString>
#include <array>

#include "features/workspace/domain/projector_node.h"

namespace halvex {

struct MonitoringColumn {
  const char* title;  // UTF-8
  int width;          // at a view of monitoringTotalWidth or narrower
};

inline constexpr int monitoringColumnCount = 13;
inline constexpr int monitoringTotalWidth = 1710;
inline constexpr int monitoringIpColumn = 3;

const std::array<MonitoringColumn, monitoringColumnCount>& monitoringColumns();
QString monitoringColumnTitle(int column);

// The column widths for a view `viewWidth` wide: as given up to 1710, otherwise scaled by
// viewWidth / 1710 so the columns fill the view exactly.
QList<int> monitoringColumnWidths(int viewWidth);

// The cell texts ("在线", "开启", "打开", ... for the state columns).
QString connectionText(ConnectionStatus status);
QString powerText(PowerStatus status);
QString shutterText(ShutterStatus status);
QString monitoringCellText(const ProjectorNode& node, int column);

// The address order (common/table_order): the four dotted numbers.
int compareIp(const QString& a, const QString& b);
// The column's comparison (negative: a first when ascending).
int compareForColumn(const ProjectorNode& a, const ProjectorNode& b, int column);

// A sorted copy; rows that compare equal keep the list's order.
QList<ProjectorNode> sortMonitoringNodes(const QList<ProjectorNode>& nodes, int column, bool ascending);

}  // namespace halvex
