// The monitoring table over a real workspace holder.
#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "features/workspace/presentation/providers/workspace_harness.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_columns.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table_model.h"

namespace halvex {
namespace {

using test::spinUntil;

// Holds a shown table over a workspace harness. Tests change the projectors through h.ws and read
// the outcome from the model or the view, and the helpers go through real header clicks and real
// layout.
class MonitoringTableTest : public ::testing::Test {
 protected:
  // The header's section positions and the viewport's size are used below, so the table must be
  // laid out and on screen before a test starts.
  void SetUp() override {
    table = std::make_unique<MonitoringTable>(h.container);
    table->resize(1200, 500);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
  }
  MonitoringTableModel& model() { return *table->model(); }
  QStringList rowIds() {
    QStringList out;
    for (const auto& n : model().rows()) out << n.id;
    return out;
  }
  QString title(int column) { return model().headerData(column, Qt::Horizontal).toString(); }
  // Clicks the middle of a title. The position is taken relative to the viewport, so it allows for
  // sideways scrolling, and the click goes to the header's viewport because that is the widget
  // that receives the mouse. The column has to be in view.
  void clickTitle(int column) {
    QHeaderView* header = table->view()->horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
  }
  // Makes the rows' area exactly `width` wide.
  void setViewWidth(int width) {
    // The viewport is narrower than the table by its frame and scroll bar, so the table is resized
    // by the difference. A resize may change that difference, hence the repeats. The assertion
    // below ends only this helper on failure, not the test that called it.
    for (int i = 0; i < 3; ++i) {
      table->resize(table->width() + width - table->view()->viewport()->width(), 500);
      QApplication::processEvents();
    }
    ASSERT_EQ(table->view()->viewport()->width(), width);
  }

  // Declared before the table, so the table is destroyed first, while the container it was built
  // with still exists.
  test::WorkspaceHarness h;
  std::unique_ptr<MonitoringTable> table;
};

// Sorting starts on column 3, the address, ascending. A click on the sorted title turns the
// direction round, a click on another title starts ascending there, and only the sorted title
// carries an arrow.
TEST_F(MonitoringTableTest, SortsByAddressFirstAndByAClickedTitle) {
  h.ws->setNodes({test::node("a").copyWith({.ipAddress = QString("192.168.0.10"), .powerStatus = PowerStatus::on}),
                  test::node("b").copyWith({.ipAddress = QString("192.168.0.9")}),
                  test::node("c").copyWith({.ipAddress = QString("10.0.0.1")})});
  EXPECT_EQ(rowIds(), (QStringList{"c", "b", "a"}));
  EXPECT_EQ(title(3), "IP地址 ↑");
  EXPECT_EQ(title(4), "电源");
  clickTitle(3);
  EXPECT_EQ(rowIds(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(title(3), "IP地址 ↓");
  clickTitle(4);
  EXPECT_EQ(model().sortColumn(), 4);
  EXPECT_TRUE(model().sortAscending());
  // Only "a" is switched on, so it leads when ascending and comes last when descending; the other
  // two tie.
  EXPECT_EQ(rowIds().first(), "a");
  EXPECT_EQ(title(4), "电源 ↑");
  EXPECT_EQ(title(3), "IP地址");
  clickTitle(4);
  EXPECT_EQ(rowIds().last(), "a");
  EXPECT_EQ(title(4), "电源 ↓");
  // Cells show the state texts and the fields as they stand.
  const QModelIndex first = model().index(0, 0);
  EXPECT_EQ(first.data().toString(), "离线");
  EXPECT_EQ(model().index(0, 12).data().toString(), "-");
  EXPECT_FALSE(model().flags(first) & Qt::ItemIsSelectable);
  EXPECT_FALSE(model().flags(first) & Qt::ItemIsEditable);
}

// A poll must reach the view as dataChanged for the one row. A reset or a layout change would
// disturb the whole table for a single answer, and none is due since the address it is sorted by
// stays the same.
TEST_F(MonitoringTableTest, APollOfOneProjectorChangesItsRowOnly) {
  auto fake = test::startedFake(3);
  ASSERT_NE(fake->port(), 0);
  QList<ProjectorNode> nodes;
  for (int i = 0; i < 20; ++i)
    nodes.append(
        test::node(QStringLiteral("n%1").arg(i)).copyWith({.ipAddress = QStringLiteral("127.0.1.%1").arg(i + 1)}));
  nodes[11] = test::nodeFor(*fake, "polled");
  h.ws->setNodes(nodes);
  // The table is sorted, so the row is looked up by id; position 11 in the list is not its row.
  const int row = static_cast<int>(rowIds().indexOf("polled"));
  ASSERT_GE(row, 0);

  QStringList before;
  for (int c = 0; c < monitoringColumnCount; ++c) before << model().index(row, c).data().toString();
  QSignalSpy changed(&model(), &QAbstractItemModel::dataChanged);
  QSignalSpy reset(&model(), &QAbstractItemModel::modelReset);
  QSignalSpy moved(&model(), &QAbstractItemModel::layoutChanged);
  bool done = false;
  QCoro::connect(h.ws->poller().pollSingleProjector(h.ws->state()[11]), h.ws, [&] { done = true; });
  // The poll is a coroutine that finishes later, so events have to be processed until its callback
  // has run.
  ASSERT_TRUE(spinUntil([&] { return done; }));
  ASSERT_GE(changed.size(), 1);
  QSet<int> columns;
  for (const auto& args : changed) {
    EXPECT_EQ(args[0].toModelIndex().row(), row);
    EXPECT_EQ(args[1].toModelIndex().row(), row);
    // One signal can cover a range of columns, so each range is spread into single columns before
    // comparing.
    for (int c = args[0].toModelIndex().column(); c <= args[1].toModelIndex().column(); ++c) columns.insert(c);
  }
  // Every cell that shows something new was announced.
  QSet<int> differ;
  for (int c = 0; c < monitoringColumnCount; ++c)
    if (model().index(row, c).data().toString() != before[c]) differ.insert(c);
  EXPECT_GE(differ.size(), 8);
  // The announced columns may be more than those that differ, but never fewer: a changed cell left
  // out would keep its old text on screen.
  EXPECT_TRUE(columns.contains(differ)) << differ.size();
  EXPECT_EQ(reset.size(), 0);
  EXPECT_EQ(moved.size(), 0);
  EXPECT_EQ(model().index(row, 1).data().toString(), "PT-RZ120");  // the reported model name
  EXPECT_EQ(model().index(row, 0).data().toString(), "在线");
}

// A new value in the sorted column moves rows through one layout change, while a projector that is
// removed resets the model.
TEST_F(MonitoringTableTest, RowsMoveWhenTheSortedFieldChangesAndComeAndGoWithTheProjectors) {
  h.ws->setNodes({test::node("a"), test::node("b"), test::node("c")});
  clickTitle(4);  // power, ascending
  // All three have the same power state, so they keep the list order. Switching on "c" then takes
  // it to the top, and "a" and "b" keep their order behind it.
  EXPECT_EQ(rowIds(), (QStringList{"a", "b", "c"}));
  QSignalSpy moved(&model(), &QAbstractItemModel::layoutChanged);
  QList<ProjectorNode> next = h.ws->state();
  next[2] = next[2].copyWith({.powerStatus = PowerStatus::on});
  h.ws->setNodes(next);
  EXPECT_EQ(moved.size(), 1);
  EXPECT_EQ(rowIds(), (QStringList{"c", "a", "b"}));
  EXPECT_EQ(model().index(0, 4).data().toString(), "开启");

  QSignalSpy reset(&model(), &QAbstractItemModel::modelReset);
  h.ws->deleteNode("a");
  EXPECT_EQ(reset.size(), 1);
  EXPECT_EQ(rowIds(), (QStringList{"c", "b"}));
  h.ws->setNodes({});
  EXPECT_EQ(model().rowCount(), 0);
  EXPECT_TRUE(table->view()->horizontalHeader()->isVisible());  // only the title row
}

TEST_F(MonitoringTableTest, ColumnsFillAWideViewAndScrollWithTheTitlesInANarrowOne) {
  QHeaderView* header = table->view()->horizontalHeader();
  EXPECT_EQ(header->height(), MonitoringTable::titleHeight);
  h.ws->setNodes({test::node("a"), test::node("b")});
  EXPECT_EQ(table->view()->rowHeight(0), MonitoringTable::rowHeight);
  EXPECT_TRUE(table->view()->alternatingRowColors());

  // One and a half times the total of the given widths, so each column is exactly that much wider
  // and nothing is left to scroll.
  setViewWidth(2565);
  for (int i = 0; i < monitoringColumnCount; ++i)
    EXPECT_EQ(header->sectionSize(i), monitoringColumns()[size_t(i)].width * 3 / 2) << i;
  EXPECT_EQ(table->view()->horizontalScrollBar()->maximum(), 0);

  setViewWidth(1000);
  for (int i = 0; i < monitoringColumnCount; ++i)
    EXPECT_EQ(header->sectionSize(i), monitoringColumns()[size_t(i)].width);
  QScrollBar* sideways = table->view()->horizontalScrollBar();
  // What does not fit is what can be scrolled: with a total of 1710 and a view of 1000 that is
  // 710.
  EXPECT_EQ(sideways->maximum(), monitoringTotalWidth - 1000);
  sideways->setValue(333);
  // The header follows the scroll bar, so the titles stay above their cells.
  EXPECT_EQ(header->offset(), 333);
  EXPECT_EQ(table->view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(table->view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

}  // namespace
}  // namespace halvex
