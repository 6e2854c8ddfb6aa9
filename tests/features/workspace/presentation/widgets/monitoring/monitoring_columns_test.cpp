// The monitoring table's rules: sorting, the address comparison, the column widths.
#include "features/workspace/presentation/widgets/monitoring/monitoring_columns.h"

#include <gtest/gtest.h>

#include <numeric>

#include "ui/table_order.h"

namespace halvex {
namespace {

// The name starts as the id, and the changes are applied last, so a case can replace the name and
// leave the id for telling rows apart.
ProjectorNode row(const QString& id, const QString& ip, ProjectorNodeChanges c = {}) {
  ProjectorNode n;
  n.id = id;
  n.name = id;
  n.ipAddress = ip;
  return n.copyWith(c);
}

QStringList ids(const QList<ProjectorNode>& nodes) {
  QStringList out;
  for (const auto& n : nodes) out << n.id;
  return out;
}

// The parts compare as numbers: 9 comes before 10, which a comparison of the text would turn
// round.
TEST(MonitoringColumnsTest, AddressesCompareByTheirFourNumbers) {
  EXPECT_LT(compareIp("192.168.0.9", "192.168.0.10"), 0);
  EXPECT_LT(compareIp("10.0.0.1", "192.168.0.1"), 0);
  EXPECT_EQ(compareIp("10.0", "10.0.0.0"), 0);      // missing parts count as 0
  EXPECT_EQ(compareIp("10.a.0.1", "10.0.0.1"), 0);  // so do letters
  EXPECT_GT(compareIp("10.0.0.1.9", "10.0.0.0"), 0);
  EXPECT_EQ(compareIp("10.0.0.1.9", "10.0.0.1"), 0);  // a fifth part is not looked at
  EXPECT_EQ(compareIp("", "0.0.0.0"), 0);
}

TEST(MonitoringColumnsTest, TextsCompareByCodeUnit) {
  // The first differing character decides, and "9" is above "1".
  EXPECT_GT(compareCodeUnits("9 h", "10 h"), 0);    // numbers in text are not values
  EXPECT_LT(compareCodeUnits("Zeta", "alpha"), 0);  // capitals first
  EXPECT_LT(compareCodeUnits("ab", "abc"), 0);
  EXPECT_EQ(compareCodeUnits("投影", "投影"), 0);
  // A character beyond the basic plane sorts by its first (surrogate) code unit, below U+FFFD.
  EXPECT_LT(compareCodeUnits(QString::fromUtf8("\xF0\x9F\x98\x80"), QString(QChar(0xFFFD))), 0);
}

struct SortCase {
  const char* name;
  int column;
  bool ascending;
  QStringList order;
};

// Four projectors sorted by different columns, with expected orders given as ids. Where values
// tie, the list order stays, also when descending: by power, "b" and "d" then lead and "a" and "c"
// follow, which is not the ascending result read backwards.
TEST(MonitoringColumnsTest, SortingTable) {
  const QList<ProjectorNode> nodes{
      row("a", "192.168.0.10",
          {.name = "PT-9",
           .powerStatus = PowerStatus::on,
           .connectionStatus = ConnectionStatus::offline,
           .runtime = "9 h"}),
      row("b", "192.168.0.9",
          {.name = "PT-10",
           .shutterStatus = ShutterStatus::open,
           .connectionStatus = ConnectionStatus::unauthorized,
           .runtime = "10 h"}),
      row("c", "10.0.0.1",
          {.name = "pt-1", .powerStatus = PowerStatus::on, .connectionStatus = ConnectionStatus::unprotected}),
      row("d", "10.0.0.2", {.name = "PT-1", .connectionStatus = ConnectionStatus::connected, .runtime = "1 h"}),
  };
  // By model, "PT-1" comes before "PT-10" as its prefix, then "PT-9", and "pt-1" is last because
  // small letters sort after capitals. By run time, "1 h" precedes "10 h" since a blank sorts
  // before "0".
  const std::vector<SortCase> cases{
      {"first display: address ascending", 3, true, {"c", "d", "b", "a"}},
      {"address descending", 3, false, {"a", "b", "d", "c"}},
      {"connection: online, without login, refused, offline", 0, true, {"d", "c", "b", "a"}},
      {"connection descending", 0, false, {"a", "b", "c", "d"}},
      {"power: on first, ties in list order", 4, true, {"a", "c", "b", "d"}},
      {"power descending puts them last", 4, false, {"b", "d", "a", "c"}},
      {"shutter: open first", 5, true, {"b", "a", "c", "d"}},
      {"model by code unit", 1, true, {"d", "b", "a", "c"}},
      {"run time as text", 8, true, {"c", "d", "b", "a"}},
      {"a column without a comparator of its own: by address", 42, true, {"c", "d", "b", "a"}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ids(sortMonitoringNodes(nodes, c.column, c.ascending)), c.order);
  }
}

// Connected and unprotected read the same in the table, although sorting by connection keeps them
// apart.
TEST(MonitoringColumnsTest, StateTexts) {
  EXPECT_EQ(connectionText(ConnectionStatus::connected), "在线");
  EXPECT_EQ(connectionText(ConnectionStatus::unprotected), "在线");
  EXPECT_EQ(connectionText(ConnectionStatus::unauthorized), "认证错误");
  EXPECT_EQ(connectionText(ConnectionStatus::offline), "离线");
  EXPECT_EQ(powerText(PowerStatus::on), "开启");
  EXPECT_EQ(powerText(PowerStatus::standby), "待机");
  EXPECT_EQ(shutterText(ShutterStatus::open), "打开");
  EXPECT_EQ(shutterText(ShutterStatus::closed), "关闭");
}

// The given widths add up to 1710. Up to that view width they stay as they are, and the table is
// left to scroll; beyond it they grow in proportion, so 2565, one and a half times as wide, turns
// 130 into 195.
TEST(MonitoringColumnsTest, WidthsScaleOnlyInAWiderView) {
  const QList<int> given{130, 160, 160, 130, 130, 110, 90, 140, 110, 130, 150, 130, 140};
  EXPECT_EQ(monitoringColumnWidths(1000), given);
  EXPECT_EQ(monitoringColumnWidths(1710), given);
  QList<int> half;
  for (int w : given) half << w * 3 / 2;
  EXPECT_EQ(monitoringColumnWidths(2565), half);
  // Odd widths: the columns still fill the view exactly.
  const QList<int> odd = monitoringColumnWidths(1999);
  // 1999 is no even multiple of 1710, so rounding each width alone could leave a gap or an
  // overhang; the sum has to match to the pixel.
  EXPECT_EQ(std::accumulate(odd.begin(), odd.end(), 0), 1999);
}

}  // namespace
}  // namespace halvex
