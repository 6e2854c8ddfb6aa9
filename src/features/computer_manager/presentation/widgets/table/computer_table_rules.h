#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "features/computer_manager/domain/computer_node.h"

namespace halvex::computer_table {

// The columns, left to right: check box, status, name, IP address, hardware address, notes,
// latency. Every row is as wide as the columns together.
inline constexpr std::array<int, 7> columnWidths{50, 60, 140, 130, 140, 160, 70};
inline constexpr int rowWidth = 750;
inline constexpr int rowHeight = 40;
inline constexpr int headerHeight = 48;
inline constexpr int cellPadding = 8;
inline constexpr int nameColumn = 2;

QStringList columnTitles();

// Address order: the first four "."-separated parts as integers, a missing or non-numeric
// part counting 0. Negative, zero or positive like a three-way comparison.
int compareIp(const QString& a, const QString& b);

// The three-way comparison of one column (ascending).
int compareByColumn(int column, const ComputerNode& a, const ComputerNode& b);

// The rows as shown: a copy sorted by the column, descending by the negated comparison. The
// sort is stable, so computers that compare equal keep the order of the list.
QList<ComputerNode> sortNodes(QList<ComputerNode> nodes, int column, bool ascending);

QString statusText(ComputerConnectionStatus status);
QString latencyText(qint64 latencyMs);

}  // namespace halvex::computer_table
