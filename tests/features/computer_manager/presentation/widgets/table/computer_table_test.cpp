#include "features/computer_manager/presentation/widgets/table/computer_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "features/computer_manager/presentation/computer_view_harness.h"
#include "features/computer_manager/presentation/widgets/table/computer_table_model.h"
#include "features/computer_manager/presentation/widgets/table/computer_table_rules.h"

namespace halvex {
namespace {

using computer_table::compareIp;
using computer_table::sortNodes;
using test::computer;
using C = ComputerConnectionStatus;

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(ComputerTableRules, AddressOrderReadsFourNumericParts) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"10.0.0.2", "10.0.0.10", -1},  // text order would say the opposite
      {"10.0.0.10", "10.0.0.9", 1},
      {"192.168.1.1", "10.200.0.1", 1},
      {"10.0.0", "10.0.0.0", 0},  // a missing part counts 0
      {"10.0.0", "10.0.0.1", -1},
      {"10", "10.0.0.0", 0},
      {"10.x.0.1", "10.0.0.1", 0},  // a part that is not a number counts 0
      {"", "0.0.0.0", 0},
      {"1.2.3.4.9", "1.2.3.4.1", 0},  // parts after the fourth are ignored
      {"1.2.3.4", "1.2.3.4", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(compareIp(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(compareIp(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
  }
}

QStringList ids(const QList<ComputerNode>& nodes) {
  QStringList out;
  for (const auto& n : nodes) out << n.id;
  return out;
}

TEST(ComputerTableRules, EachColumnSortsByItsKeyAndEqualKeysKeepListOrder) {
  QList<ComputerNode> list = {
      computer("a", "PC9", "10.0.0.10", C::offline, 0, "BB:00:00:00:00:01", "rack 2"),
      computer("b", "PC10", "10.0.0.2", C::online, 12, "AA:00:00:00:00:02", "Rack 1"),
      computer("c", "pc1", "10.0.0.9", C::booting, 0, "aa:00:00:00:00:03", ""),
      computer("d", "PC9", "10.0.0", C::online, 9, "AA:00:00:00:00:04", "rack 2"),
  };
  list[1] = list[1].copyWith({.isSelected = true});
  list[3] = list[3].copyWith({.isSelected = true});
  struct Case {
    int column;
    bool ascending;
    QStringList expected;
  };
  const Case cases[] = {
      {0, true, {"b", "d", "a", "c"}},   // selected first, each group in list order
      {0, false, {"a", "c", "b", "d"}},  // selected last, still in list order
      {1, true, {"b", "d", "c", "a"}},   // online, booting, offline
      {1, false, {"a", "c", "b", "d"}},
      {2, true, {"b", "a", "d", "c"}},  // by code unit: "PC10" < "PC9" < "pc1"; equal names keep order
      {2, false, {"c", "a", "d", "b"}},
      {3, true, {"d", "b", "c", "a"}},  // 10.0.0(.0) < .2 < .9 < .10
      {3, false, {"a", "c", "b", "d"}},
      {4, true, {"b", "d", "a", "c"}},  // upper case before lower case
      {5, true, {"c", "b", "a", "d"}},  // "" < "Rack 1" < "rack 2"
      {6, true, {"a", "c", "d", "b"}},  // numeric: 0, 0, 9, 12
      {6, false, {"b", "d", "a", "c"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ids(sortNodes(list, c.column, c.ascending)), c.expected)
        << "column " << c.column << (c.ascending ? " ascending" : " descending");
}

class ComputerTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    container().watch(computerListProvider, &watcher);
    table = std::make_unique<ComputerTable>(container());
    QObject::connect(table.get(), &ComputerTable::editRequested, &watcher,
                     [this](const ComputerNode& n) { edited << n.id; });
    table->resize(900, 420);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
  }

  ProviderContainer& container() { return h.container; }

  // Six computers whose names sort them in list order.
  void addSix() {
    QList<ComputerNode> nodes;
    for (int i = 0; i < 6; ++i)
      nodes << computer(QString("id%1").arg(i), QString("PC%1").arg(i), QString("127.0.0.%1").arg(10 + i));
    h.addComputers(nodes);
  }

  // The point is in viewport coordinates, the same ones tap() clicks in. Column 2 is the name;
  // column 0 is the check box, which reacts differently, so a plain row tap has to avoid it.
  QPoint cell(int row, int column = 2) const { return table->visualRect(table->model()->index(row, column)).center(); }
  void tap(int row, Qt::KeyboardModifiers mods = {}, int column = 2) {
    QTest::mouseClick(table->viewport(), Qt::LeftButton, mods, cell(row, column));
  }
  // The displayed positions of the selected rows.
  QList<int> selectedRows() const {
    QList<int> out;
    for (int i = 0; i < table->shownRows().size(); ++i)
      if (table->shownRows()[i].isSelected) out << i;
    return out;
  }

  test::ComputerViewHarness h;
  QObject watcher;
  std::unique_ptr<ComputerTable> table;
  QStringList edited;
};

TEST_F(ComputerTableTest, StartsByNameAscendingAndHeaderTapsChangeTheOrder) {
  h.addComputers({computer("1", "Bravo", "127.0.0.2", C::offline), computer("2", "Alpha", "127.0.0.3", C::booting),
                  computer("3", "Charlie", "127.0.0.4", C::online, 3)});
  EXPECT_EQ(table->sortColumn(), 2);
  EXPECT_TRUE(table->sortAscending());
  EXPECT_EQ(ids(table->shownRows()), (QStringList{"2", "1", "3"}));

  auto* header = table->horizontalHeader();
  const auto tapHeader = [&](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
  };
  // Tapping the column already sorted by flips the direction; tapping another one starts it
  // ascending, even after a descending column.
  tapHeader(2);
  EXPECT_FALSE(table->sortAscending());
  EXPECT_EQ(ids(table->shownRows()), (QStringList{"3", "1", "2"}));
  tapHeader(1);
  EXPECT_EQ(table->sortColumn(), 1);
  EXPECT_TRUE(table->sortAscending());
  EXPECT_EQ(ids(table->shownRows()), (QStringList{"3", "2", "1"})) << "online first";
  tapHeader(1);
  EXPECT_EQ(ids(table->shownRows()), (QStringList{"1", "2", "3"}));

  // The order holds for later changes of the list.
  h.list().addComputer(computer("4", "Delta", "127.0.0.5"));
  h.settle();
  // Descending status puts offline first. Delta was given no status and ties with Bravo there, and
  // it follows Bravo because it joined the list later.
  EXPECT_EQ(ids(table->shownRows()), (QStringList{"1", "4", "2", "3"}));
}

TEST_F(ComputerTableTest, TapsCtrlTapsAndShiftRangesSelectRows) {
  addSix();
  struct Step {
    int row;
    Qt::KeyboardModifiers mods;
    QList<int> selected;
    int anchor;
  };
  // The steps build on each other, so a row can't be moved or dropped alone. After Ctrl on row 2
  // the anchor is 2, so Shift on 5 adds 2 to 5 and keeps row 0; the anchor moves to 5, and Shift
  // on 3 then spans 3 to 5.
  const Step steps[] = {
      {3, Qt::ShiftModifier, {3}, 3},  // Shift without an anchor acts as a plain tap
      {2, {}, {2}, 2},
      {4, Qt::ControlModifier, {2, 4}, 4},
      {2, Qt::ControlModifier, {4}, 2},  // Ctrl toggles
      {0, {}, {0}, 0},                   // a plain tap leaves only that row
      {2, Qt::ControlModifier, {0, 2}, 2},
      {5, Qt::ShiftModifier, {0, 2, 3, 4, 5}, 5},  // from the anchor; other rows keep their state
      {3, Qt::ShiftModifier, {0, 2, 3, 4, 5}, 3},  // a range never deselects
      {1, Qt::ShiftModifier | Qt::ControlModifier, {0, 1, 2, 3, 4, 5}, 1},  // Ctrl is ignored with Shift
      {4, Qt::KeypadModifier, {4}, 4},                                      // the keypad flag is no modifier
  };
  for (const auto& s : steps) {
    tap(s.row, s.mods);
    EXPECT_EQ(selectedRows(), s.selected) << "tap on row " << s.row;
    EXPECT_EQ(table->anchorIndex(), s.anchor);
  }
}

TEST_F(ComputerTableTest, ShiftRangeIsOneWriteThatNamesItsRows) {
  addSix();
  tap(1);
  QSignalSpy writes(&h.list(), &ComputerListNotifier::changed);
  QSignalSpy rowUpdates(table->tableModel(), &QAbstractItemModel::dataChanged);
  tap(4, Qt::ShiftModifier);
  EXPECT_EQ(selectedRows(), (QList<int>{1, 2, 3, 4}));
  ASSERT_EQ(writes.count(), 1);
  const auto change = writes.first().first().value<ListChange>();
  QSet<QString> expected;
  for (int row : {2, 3, 4}) expected.insert(table->shownRows()[row].id);
  EXPECT_EQ(change.changed, expected);
  EXPECT_FALSE(change.isStructural());
  EXPECT_EQ(rowUpdates.count(), 3) << "one update per newly selected row, none for the others";
}

TEST_F(ComputerTableTest, CheckBoxTogglesItsRowAlone) {
  addSix();
  tap(1);
  // Column 0 adds row 3 without clearing row 1, where a plain tap would have left row 3 alone. The
  // anchor stays at 1 from the first tap, even once row 1 is unchecked.
  tap(3, {}, 0);
  EXPECT_EQ(selectedRows(), (QList<int>{1, 3}));
  tap(1, {}, 0);
  EXPECT_EQ(selectedRows(), (QList<int>{3}));
  EXPECT_EQ(table->anchorIndex(), 1) << "the box is no row tap";
}

TEST_F(ComputerTableTest, ShiftRangeAfterTheListShrankStaysInsideIt) {
  addSix();
  tap(3);
  tap(4, Qt::ControlModifier);
  tap(5, Qt::ControlModifier);
  // Rows 3 to 5 go away; the anchor still says 5.
  h.list().deleteSelected();
  // Deleting does not reset the anchor, so it points past the three rows left. Shift on row 0
  // would span 0 to 5; the range has to end at row 2, or rows that do not exist would be read.
  EXPECT_EQ(table->anchorIndex(), 5);
  ASSERT_EQ(table->shownRows().size(), 3);
  tap(0, Qt::ShiftModifier);
  EXPECT_EQ(selectedRows(), (QList<int>{0, 1, 2}));
  EXPECT_EQ(table->anchorIndex(), 0);
}

TEST_F(ComputerTableTest, DoubleClickEditsTheRowsRecord) {
  addSix();
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell(4));
  EXPECT_EQ(edited, (QStringList{"id4"}));
  edited.clear();
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell(2, 0));
  EXPECT_TRUE(edited.isEmpty()) << "the check box toggles, it does not edit";
}

TEST_F(ComputerTableTest, ColumnsRowsHeaderAndScrollBars) {
  addSix();
  const int widths[] = {50, 60, 140, 130, 140, 160, 70};
  int total = 0;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(table->columnWidth(i), widths[i]) << i;
    total += widths[i];
  }
  EXPECT_EQ(total, 750);
  EXPECT_EQ(table->rowHeight(0), 40);
  EXPECT_EQ(table->horizontalHeader()->height(), 49) << "48 and the divider";
  EXPECT_EQ(table->model()->headerData(3, Qt::Horizontal).toString(), "IP地址");
  EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  table->resize(400, 300);
  QTest::qWait(1);
  // The columns need 750 pixels and the table is now 400 wide, so at least 350 lie out of view and
  // 120 is a position the bar can take.
  ASSERT_GT(table->horizontalScrollBar()->maximum(), 100);
  table->horizontalScrollBar()->setValue(120);
  EXPECT_EQ(table->horizontalHeader()->offset(), 120) << "the header follows the body";
  // The header does not scroll by itself.
  QWheelEvent wheel(QPointF(50, 20), table->horizontalHeader()->mapToGlobal(QPoint(50, 20)), {}, QPoint(-120, 0),
                    Qt::NoButton, {}, Qt::NoScrollPhase, false);
  // One notch of sideways wheel goes straight to the header's viewport. If the header moved by
  // itself, its titles would no longer stand over their columns.
  QApplication::sendEvent(table->horizontalHeader()->viewport(), &wheel);
  EXPECT_EQ(table->horizontalHeader()->offset(), table->horizontalScrollBar()->value());
}

TEST_F(ComputerTableTest, CellsShowStatusTooltipAndLatencyOfEveryComputer) {
  h.addComputers({computer("1", "A", "127.0.0.2", C::online, 7), computer("2", "B", "127.0.0.3", C::booting),
                  computer("3", "C <b>x</b>", "127.0.0.4", C::offline)});
  auto* m = table->model();
  EXPECT_EQ(m->index(0, 1).data(Qt::ToolTipRole).toString(), "在线");
  EXPECT_EQ(m->index(1, 1).data(Qt::ToolTipRole).toString(), "启动中");
  EXPECT_EQ(m->index(2, 1).data(Qt::ToolTipRole).toString(), "离线");
  EXPECT_EQ(m->index(0, 6).data().toString(), "7ms");
  EXPECT_EQ(m->index(2, 6).data().toString(), "0ms");
  EXPECT_EQ(m->index(2, 2).data().toString(), "C <b>x</b>");
}

TEST_F(ComputerTableTest, ListChangesUpdateOnlyTheRowsThatChanged) {
  addSix();
  QSignalSpy resets(table->model(), &QAbstractItemModel::modelReset);
  QSignalSpy changed(table->model(), &QAbstractItemModel::dataChanged);
  const ComputerNode third = table->shownRows()[3];
  h.list().applyStatus(third, C::online, 5);
  EXPECT_EQ(resets.count(), 0);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex().row(), 3);
  EXPECT_EQ(changed[0][1].toModelIndex().row(), 3);
  EXPECT_EQ(table->model()->index(3, 6).data().toString(), "5ms");

  h.list().addComputer(computer("new", "PC0a", "127.0.0.99"));
  EXPECT_EQ(resets.count(), 1) << "a new row moves the others";
  EXPECT_EQ(table->shownRows()[1].id, "new");
}

TEST_F(ComputerTableTest, HoverFollowsTheMouse) {
  addSix();
  QTest::mouseMove(table->viewport(), cell(2));
  EXPECT_EQ(table->hoveredIndex(), 2);
  QTest::mouseMove(table->viewport(), cell(4));
  EXPECT_EQ(table->hoveredIndex(), 4);
  // Moving to another row replaces the hovered index; it takes the Leave event to empty it.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(table->viewport(), &leave);
  EXPECT_FALSE(table->hoveredIndex().has_value());
}

}  // namespace
}  // namespace halvex
