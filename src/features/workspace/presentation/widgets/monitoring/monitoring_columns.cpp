/*
 * Defines the monitoring table's columns and everything that depends on a column number: title,
 * width, cell text and sort order. The column number is the position in the monitoringColumns
 * array, and the switches in monitoringCellText and compareForColumn use the same numbers, so a
 * moved column has to move in all of them. Sorting works on row indexes and copies the nodes into
 * their new order at the end.
 */
#include "features/workspace/presentation/widgets/monitoring/monitoring_columns.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/table_order.h"

namespace halvex {

const std::array<MonitoringColumn, monitoringColumnCount>& monitoringColumns() {
  // Built on the first call and shared after that. The widths add up to monitoringTotalWidth
  // (1710), which the scaling in monitoringColumnWidths relies on.
  static const std::array<MonitoringColumn, monitoringColumnCount> columns{{
      {"连接", 130},
      {"型号", 160},
      {"序列号", 160},
      {"IP地址", 130},
      {"电源", 130},
      {"快门", 110},
      {"输入", 90},
      {"信号", 140},
      {"运行时间", 110},
      {"进气温度", 130},
      {"排气温度", 150},
      {"交流电压", 130},
      {"错误", 140},
  }};
  return columns;
}

QString monitoringColumnTitle(int column) {
  if (column < 0 || column >= monitoringColumnCount) return {};
  return QString::fromUtf8(monitoringColumns()[static_cast<size_t>(column)].title);
}

QList<int> monitoringColumnWidths(int viewWidth) {
  QList<int> widths;
  const bool scale = viewWidth > monitoringTotalWidth;
  const double factor = scale ? static_cast<double>(viewWidth) / monitoringTotalWidth : 1.0;
  // Rounded at the running edges, so the rounding never adds up: the last edge is the view's.
  int given = 0;
  int shown = 0;
  for (const MonitoringColumn& c : monitoringColumns()) {
    given += c.width;
    // At a view of 2000 the first edges are 130 and 290 times 1.1696, rounded to 152 and 339, so
    // the widths are 152 and 187. The last edge is 1710 times the factor, which is 2000.
    const int edge = static_cast<int>(std::lround(given * factor));
    widths.append(edge - shown);
    shown = edge;
  }
  return widths;
}

QString connectionText(ConnectionStatus status) {
  switch (status) {
    case ConnectionStatus::connected:
    case ConnectionStatus::unprotected:
      return QStringLiteral("在线");
    case ConnectionStatus::unauthorized:
      return QStringLiteral("认证错误");
    case ConnectionStatus::offline:
      break;
  }
  return QStringLiteral("离线");
}

QString powerText(PowerStatus status) {
  return status == PowerStatus::on ? QStringLiteral("开启") : QStringLiteral("待机");
}

QString shutterText(ShutterStatus status) {
  return status == ShutterStatus::open ? QStringLiteral("打开") : QStringLiteral("关闭");
}

QString monitoringCellText(const ProjectorNode& n, int column) {
  switch (column) {
    case 0:
      return connectionText(n.connectionStatus);
    case 1:
      return n.name;
    case 2:
      return n.serialNumber;
    case 3:
      return n.ipAddress;
    case 4:
      return powerText(n.powerStatus);
    case 5:
      return shutterText(n.shutterStatus);
    case 6:
      return n.input;
    case 7:
      return n.signal;
    case 8:
      return n.runtime;
    case 9:
      return n.intakeTemp;
    case 10:
      return n.exhaustTemp;
    case 11:
      return n.acVoltage;
    case 12:
      return n.errors;
    default:
      return {};
  }
}

int compareIp(const QString& a, const QString& b) { return compareDottedAddresses(a, b); }

namespace {

// Ascending order puts connected rows first and offline ones last. Connected and unprotected share
// the text "在线" but rank apart, so they form two groups when sorted.
int connectionRank(ConnectionStatus s) {
  switch (s) {
    case ConnectionStatus::connected:
      return 0;
    case ConnectionStatus::unprotected:
      return 1;
    case ConnectionStatus::unauthorized:
      return 2;
    case ConnectionStatus::offline:
      break;
  }
  return 3;
}

int compareInts(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

// The state columns compare by rank, with on and open first, not by their displayed text. Column 3
// and any number outside the table compare by address.
int compareForColumn(const ProjectorNode& a, const ProjectorNode& b, int column) {
  switch (column) {
    case 0:
      return compareInts(connectionRank(a.connectionStatus), connectionRank(b.connectionStatus));
    case 4:
      return compareInts(a.powerStatus == PowerStatus::on ? 0 : 1, b.powerStatus == PowerStatus::on ? 0 : 1);
    case 5:
      return compareInts(a.shutterStatus == ShutterStatus::open ? 0 : 1,
                         b.shutterStatus == ShutterStatus::open ? 0 : 1);
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
      // Runtime, temperatures and voltage are compared as the text shown, without being parsed
      // into numbers.
      return compareCodeUnits(monitoringCellText(a, column), monitoringCellText(b, column));
    default:
      return compareIp(a.ipAddress, b.ipAddress);
  }
}

QList<ProjectorNode> sortMonitoringNodes(const QList<ProjectorNode>& nodes, int column, bool ascending) {
  std::vector<qsizetype> order(static_cast<size_t>(nodes.size()));
  std::iota(order.begin(), order.end(), 0);
  // A column out of range, such as -1, sorts by address instead of failing.
  const bool byIp = column < 0 || column >= monitoringColumnCount || column == monitoringIpColumn;
  if (byIp) {
    // The parts of each address once per sort, not once per comparison.
    std::vector<std::array<qint64, 4>> keys;
    keys.reserve(order.size());
    // Keys stand in the order of `nodes`, so an index from `order` finds both the node and its
    // key.
    for (const auto& n : nodes) keys.push_back(dottedAddressParts(n.ipAddress));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
      const auto& ka = keys[static_cast<size_t>(a)];
      const auto& kb = keys[static_cast<size_t>(b)];
      // Descending swaps the operands and does not negate the result. Negation would make equal
      // addresses each come before the other, which std::stable_sort does not allow; this way they
      // also keep the list's order in both directions.
      return ascending ? ka < kb : kb < ka;
    });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
      const int c = compareForColumn(nodes[a], nodes[b], column);
      return ascending ? c < 0 : c > 0;
    });
  }
  QList<ProjectorNode> sorted;
  sorted.reserve(nodes.size());
  // The sort moved only indexes, so each node is copied once, here.
  for (qsizetype i : order) sorted.append(nodes[i]);
  return sorted;
}

}  // namespace halvex
