#include "features/computer_manager/presentation/widgets/table/computer_table_rules.h"

#include "ui/table_order.h"

#include <algorithm>

namespace halvex::computer_table {

namespace {

template <class N>
int threeWay(N a, N b) {
  // Comparing instead of subtracting means that no difference can overflow, whatever integer type
  // is passed.
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

QStringList columnTitles() {
  return {QString(),
          QStringLiteral("状态"),
          QStringLiteral("名称"),
          QStringLiteral("IP地址"),
          QStringLiteral("MAC地址"),
          QStringLiteral("备注"),
          QStringLiteral("延迟")};
}

int compareIp(const QString& a, const QString& b) { return compareDottedAddresses(a, b); }

int compareByColumn(int column, const ComputerNode& a, const ComputerNode& b) {
  // Text order is by UTF-16 code unit, case-sensitive, without locale rules.
  const auto text = [](const QString& x, const QString& y) { return compareCodeUnits(x, y); };
  switch (column) {
    case 0:
      return threeWay(a.isSelected ? 0 : 1, b.isSelected ? 0 : 1);
    case 1:
      return threeWay(static_cast<int>(a.connectionStatus), static_cast<int>(b.connectionStatus));
    case 2:
      return text(a.name, b.name);
    case 3:
      return compareIp(a.ipAddress, b.ipAddress);
    case 4:
      return text(a.macAddress, b.macAddress);
    case 5:
      return text(a.notes, b.notes);
    case 6:
      return threeWay(a.latencyMs, b.latencyMs);
    default:
      return 0;
  }
}

QList<ComputerNode> sortNodes(QList<ComputerNode> nodes, int column, bool ascending) {
  std::stable_sort(nodes.begin(), nodes.end(), [column, ascending](const ComputerNode& a, const ComputerNode& b) {
    const int c = compareByColumn(column, a, b);
    return ascending ? c < 0 : c > 0;
  });
  return nodes;
}

QString statusText(ComputerConnectionStatus status) {
  switch (status) {
    case ComputerConnectionStatus::online:
      return QStringLiteral("在线");
    case ComputerConnectionStatus::booting:
      return QStringLiteral("启动中");
    case ComputerConnectionStatus::offline:
      break;
  }
  return QStringLiteral("离线");
}

QString latencyText(qint64 latencyMs) { return QString::number(latencyMs) + QStringLiteral("ms"); }

}  // namespace halvex::computer_table
