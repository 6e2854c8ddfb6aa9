/*
 * Checks the event log from its plain rules up to the widget. The rule tests call free functions
 * for tab filters, search, copied lines, row colours and panel heights. The model tests feed a
 * notifier and watch which row signals EventLogModel and its filter send. The panel tests put an
 * EventLogPanel in a shown window over the same notifier, then click, type and drag, and read the
 * result from the labels, the clipboard, the notices or the settings. New entries go in through
 * the notifier, so they take the path from log to model to filter to view.
 */
#include "features/workspace/presentation/widgets/event_log/event_log_panel.h"

#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/event_log_provider.h"
#include "ui/custom_tooltip.h"
#include "ui/dialogs/notices.h"
#include "features/workspace/presentation/widgets/event_log/event_log_filter_model.h"
#include "features/workspace/presentation/widgets/event_log/event_log_model.h"
#include "features/workspace/presentation/widgets/event_log/event_log_rules.h"
#include "support/gui_accessible_names.h"
#include "support/temp_user_folder.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using S = LogSeverity;
using T = LogEventType;

// Builds an event from the fields a test cares about; the rest default to an info command without
// address or name. No time can be given here, so tests that copy such events compare only the ends
// of the lines.
LogEvent ev(const QString& message, S severity = S::info, T type = T::command, std::optional<QString> ip = std::nullopt,
            std::optional<QString> name = std::nullopt) {
  return LogEvent(message, severity, type, std::move(ip), std::move(name));
}

// The errors tab goes by severity and the others by type, so one event can show in two tabs or
// only under "all". Here "a" is both an error and a command, while "e", an info about hardware,
// has no tab of its own. The tab counts therefore need not add up to the total: 3 + 2 + 2 + 1 is 8
// for 7 events.
TEST(EventLogRulesTest, TabsPassTheirEventsAndCountTheWholeLog) {
  const QList<LogEvent> log = {
      ev("a", S::error, T::command),     ev("b", S::warning, T::hardware), ev("c", S::info, T::connectivity),
      ev("d", S::success, T::osc),       ev("e", S::info, T::hardware),    ev("f", S::warning, T::connectivity),
      ev("g", S::success, T::command),
  };
  struct Case {
    LogFilter filter;
    QString messages;  // of the events that pass, in order
    QString tab;
  } cases[] = {
      {LogFilter::all, "abcdefg", "全部  7"},
      {LogFilter::errors, "abf", "错误  3"},  // hardware events show here by their severity
      {LogFilter::commands, "ag", "命令  2"},
      {LogFilter::connectivity, "cf", "连接  2"},
      {LogFilter::osc, "d", "OSC  1"},
  };
  for (const auto& c : cases) {
    // The messages are single letters, so joining them shows in one string both which events
    // passed and that the log's order was kept.
    QString got;
    for (const LogEvent& e : filterEvents(log, c.filter, {})) got += e.message();
    EXPECT_EQ(got, c.messages) << c.tab.toStdString();
    EXPECT_EQ(logTabText(c.filter, countForFilter(log, c.filter)), c.tab);
    // A count of zero leaves the bare caption, without a number.
    EXPECT_EQ(logTabText(c.filter, 0), logFilterCaption(c.filter));
  }
}

// The query is looked for as one piece of text in the message, the address and the name. Blanks
// count: "hall " is found in "Hall Left", but "left " is not, as nothing follows the word there.
// The dash that stands for a missing address in copied lines is not searchable, so "–" does not
// find the event without one.
TEST(EventLogRulesTest, SearchIgnoresCaseKeepsBlanksAndSkipsAbsentFields) {
  const LogEvent hall = ev("Projector online", S::info, T::connectivity, QStringLiteral("192.168.0.21"),
                           QStringLiteral("Hall Left"));
  const LogEvent bare = ev("Failed to open project: x", S::error, T::command);
  struct Case {
    const char* query;
    bool hall, bare;
  } cases[] = {
      {"", true, true},          {"HALL", true, false},      {"hall left", true, false},
      {"168.0.2", true, false},  {"ONLINE", true, false},    {"failed", false, true},
      {"hall ", true, false},    {"left ", false, false},    {"–", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchesSearch(hall, QString::fromUtf8(c.query)), c.hall) << c.query;
    EXPECT_EQ(matchesSearch(bare, QString::fromUtf8(c.query)), c.bare) << c.query;
  }
}

// A missing address is written as an en dash, so the third bracket is present in every line, while
// a missing name drops its parentheses altogether.
TEST(EventLogRulesTest, CopyLines) {
  const QDateTime at(QDate(2026, 3, 1), QTime(9, 5, 3));
  EXPECT_EQ(copyLine(at, S::warning, QStringLiteral("192.168.0.21"), QStringLiteral("Hall left"), QStringLiteral("Lamp")),
            QStringLiteral("[09:05:03] [WARNING] [192.168.0.21] (Hall left) Lamp"));
  EXPECT_EQ(copyLine(QDateTime(QDate(2026, 3, 1), QTime(14, 0)), S::info, std::nullopt, std::nullopt,
                      QStringLiteral("Started")),
            QStringLiteral("[14:00:00] [INFO] [\u2013] Started"));
  EXPECT_EQ(copyLine(at, S::error, QStringLiteral("10.0.0.1"), std::nullopt, QStringLiteral("x")),
            QStringLiteral("[09:05:03] [ERROR] [10.0.0.1] x"));
  // The name goes into the line as it stands; characters that look like markup are neither escaped
  // nor removed.
  EXPECT_EQ(copyLine(at, S::success, std::nullopt, QStringLiteral("<b>n</b>"), QStringLiteral("y")),
            QStringLiteral("[09:05:03] [SUCCESS] [\u2013] (<b>n</b>) y"));

  // The list is already newest first, and copyText keeps that order. Each line ends with its own
  // line break, the last one too, so three events give three breaks.
  const QList<LogEvent> three = {ev("third"), ev("second"), ev("first")};
  const QString text = copyText(three);
  EXPECT_EQ(text.count(QLatin1Char('\n')), 3);
  EXPECT_TRUE(text.endsWith(QStringLiteral(" first\n")));
  EXPECT_TRUE(text.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(" third")));
  EXPECT_EQ(copiedNotice(3), QStringLiteral("已复制 3 条事件到剪贴板"));
}

// Words in the message win over the severity: an event that says "已离线" is red even as a warning,
// and one that says "已上线" is green even as an error. If both words occur, the offline one decides.
// Only a message with neither takes the colour of its severity.
TEST(EventLogRulesTest, RowColours) {
  struct Case {
    S severity;
    const char* message;
    QRgb want;
  } cases[] = {
      {S::warning, "PJ-01 已离线", 0xFFEF5350}, {S::error, "PJ-01 已上线", 0xFF66BB6A},
      {S::info, "已离线 已上线", 0xFFEF5350},   {S::error, "Timeout", 0xFFEF5350},
      {S::warning, "Lamp", 0xFFFFB300},         {S::info, "Sent: Power On", 0xFF42A5F5},
      {S::success, "ok", 0xFF66BB6A},
  };
  for (const auto& c : cases) EXPECT_EQ(overrideColor(c.severity, QString::fromUtf8(c.message)), c.want) << c.message;
}

// The greatest height is the body less 150, held between 100 and 240: a body of 320 gives 170, one
// of 200 would give 50 and gets 100, and one of 1000 gets 240.
TEST(EventLogRulesTest, PanelHeights) {
  struct Case {
    int body, max;
  } maxCases[] = {{300, 150}, {200, 100}, {250, 100}, {390, 240}, {391, 240}, {1000, 240}, {0, 100}, {320, 170}};
  for (const auto& c : maxCases) EXPECT_EQ(logPanelMaxHeight(c.body), c.max) << c.body;
  // Dragging down makes the panel smaller, so the new height is start - dy, held between 100 and
  // max: 200 - 50 is 150, 200 - 150 is raised to 100, and 200 + 100 is cut to 240.
  struct Drag {
    int start, dy, max, want;
  } drags[] = {{200, 50, 240, 150}, {200, 150, 240, 100}, {200, -100, 240, 240}, {150, -20, 150, 150}, {100, 0, 100, 100}};
  for (const auto& d : drags) EXPECT_EQ(dragHeight(d.start, d.dy, d.max), d.want) << d.start << " " << d.dy;
}

// --- the model ---------------------------------------------------------------------------------

struct Log {
  // The order of these members matters: log is initialised by a call that uses both container and
  // keeper, so they have to be declared, and thus constructed, before it.
  ProviderContainer container;
  QObject keeper;
  EventLogNotifier& log = container.watch(eventLogProvider, &keeper);
};

// A reset makes an attached view start afresh, so adding an entry must be announced as a row
// insert, and as a row removal too once the log is full. Only clearing may reset the model.
TEST(EventLogModelTest, NewEntriesAreInsertedAtTheTopAndTheOldestDropsAtTheBottom) {
  Log l;
  for (int i = 0; i < 3; ++i) l.log.log(ev(QString::number(i)));
  EventLogModel model(l.log);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  ASSERT_EQ(model.rowCount(), 3);
  // Row 0 is the newest entry: after "0", "1" and "2" were logged, the top row is "2".
  EXPECT_EQ(model.eventAt(0).message(), QStringLiteral("2"));

  l.log.log(ev(QStringLiteral("new")));
  ASSERT_EQ(inserted.size(), 1);
  // The arguments of rowsInserted are the parent, the first row and the last row; 0 and 0 mean a
  // single row at the top.
  EXPECT_EQ(inserted[0][1].toInt(), 0);
  EXPECT_EQ(inserted[0][2].toInt(), 0);
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.index(0).data().toString(), QStringLiteral("new"));
  EXPECT_EQ(reset.size(), 0);

  // At the limit one comes in at the top and one goes at the bottom.
  for (int i = 4; i < EventLogNotifier::maxEntries; ++i) l.log.log(ev(QString::number(i)));
  ASSERT_EQ(model.rowCount(), EventLogNotifier::maxEntries);
  // Filling the log sent one insert signal per entry, so the spy is emptied to count only the next
  // one. The removal spy needs no clearing, as nothing has dropped out before this point.
  inserted.clear();
  l.log.log(ev(QStringLiteral("past the limit")));
  ASSERT_EQ(removed.size(), 1);
  // The last row is removed while the model still has maxEntries rows, so the removal comes before
  // the insert; the other way round the oldest entry would sit one row lower.
  EXPECT_EQ(removed[0][1].toInt(), EventLogNotifier::maxEntries - 1);
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(model.rowCount(), EventLogNotifier::maxEntries);
  EXPECT_EQ(model.eventAt(0).message(), QStringLiteral("past the limit"));
  // Entry "0" has dropped out, which leaves "1" as the oldest.
  EXPECT_EQ(model.eventAt(EventLogNotifier::maxEntries - 1).message(), QStringLiteral("1"));
  EXPECT_EQ(reset.size(), 0);

  l.log.clear();
  EXPECT_EQ(reset.size(), 1);
  EXPECT_EQ(model.rowCount(), 0);
  l.log.log(ev(QStringLiteral("after clear")));
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.eventAt(0).message(), QStringLiteral("after clear"));
}

// The filter is set before anything is logged, so each entry has to be judged as it arrives. The
// severity filter and the query apply together: "BA" narrows "warn" and "bad" to "bad", and a
// later "bad again" passes both.
TEST(EventLogModelTest, TheFilterFollowsNewEntries) {
  Log l;
  EventLogModel model(l.log);
  EventLogFilterModel visible(model);
  visible.setFilter(LogFilter::errors);
  l.log.log(ev("info"));
  l.log.log(ev("bad", S::error));
  l.log.log(ev("warn", S::warning, T::hardware));
  EXPECT_EQ(visible.rowCount(), 2);
  EXPECT_EQ(visible.eventAt(0).message(), QStringLiteral("warn"));
  visible.setQuery(QStringLiteral("BA"));
  ASSERT_EQ(visible.rowCount(), 1);
  EXPECT_EQ(visible.eventAt(0).message(), QStringLiteral("bad"));
  l.log.log(ev("bad again", S::error));
  EXPECT_EQ(visible.visibleEvents().size(), 2);
}

// --- the panel ---------------------------------------------------------------------------------

struct Panel {
  // Declared first, so the folder is there before the container is built and goes away after it.
  test::TempUserFolder folder;
  Log l;
  // Declared after the log, so the window is destroyed before the container that the panel was
  // built with. The two raw pointers below refer to widgets built on this window and are not
  // deleted here.
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  EventLogPanel* panel = nullptr;
  NoticeHost* notices = nullptr;

  // The default is the largest value logPanelMaxHeight gives. A constructor cannot use the ASSERT
  // macros, which need a function returning void, so a window that fails to appear is reported
  // without stopping the test. It has to be on screen because isVisible() is false for a child of
  // a hidden window.
  explicit Panel(int maxHeight = 240) {
    window->resize(1000, 500);
    notices = new NoticeHost(window.get());
    panel = new EventLogPanel(l.container, maxHeight, window.get());
    panel->setGeometry(0, 0, 1000, panel->panelHeight());
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  QStringList tabTexts() const {
    QStringList out;
    for (LogFilter f : allLogFilters) out << panel->tab(f)->text();
    return out;
  }
  // Both halves are needed: the label and the rows take turns, so a label shown over visible rows
  // does not count as empty.
  bool showsEmpty() const { return panel->emptyLabel()->isVisible() && !panel->rows()->isVisible(); }
};

TEST(EventLogPanelTest, AnEmptyLog) {
  Panel p;
  EXPECT_EQ(p.tabTexts(), (QStringList{"全部", "错误", "命令", "连接", "OSC"}));
  EXPECT_FALSE(p.panel->copyButton()->isEnabled());
  EXPECT_FALSE(p.panel->clearButton()->isEnabled());
  EXPECT_TRUE(p.panel->closeButton()->isEnabled());
  EXPECT_TRUE(p.showsEmpty());
  EXPECT_EQ(p.panel->emptyLabel()->text(), QStringLiteral("暂无事件"));
  EXPECT_EQ(p.panel->searchField()->placeholderText(), QStringLiteral("搜索…"));
  EXPECT_EQ(p.panel->searchField()->size(), QSize(160, 22));
  EXPECT_EQ(p.panel->filter(), LogFilter::all);
}

// The tab counts describe the whole log and the rows describe the search result. The offline
// warning is counted twice, under errors for its severity and under connectivity for its type.
TEST(EventLogPanelTest, ASearchThatMatchesNothingKeepsTheCounts) {
  Panel p;
  p.l.log.log(ev("Sent: Power On", S::success, T::command, QStringLiteral("127.0.0.11"), QStringLiteral("PJ-01")));
  p.l.log.log(ev("PJ-02 已离线", S::warning, T::connectivity, QStringLiteral("127.0.0.12"), QStringLiteral("PJ-02")));
  EXPECT_FALSE(p.showsEmpty());
  EXPECT_EQ(p.panel->rows()->model()->rowCount(), 2);
  EXPECT_EQ(p.tabTexts(), (QStringList{"全部  2", "错误  1", "命令  1", "连接  1", "OSC"}));
  QTest::keyClicks(p.panel->searchField(), QStringLiteral("nothing"));
  EXPECT_EQ(p.panel->searchQuery(), QStringLiteral("nothing"));
  EXPECT_TRUE(p.showsEmpty());
  EXPECT_EQ(p.panel->emptyLabel()->text(), QStringLiteral("没有匹配当前过滤器的事件"));
  EXPECT_EQ(p.tabTexts(), (QStringList{"全部  2", "错误  1", "命令  1", "连接  1", "OSC"}));
  // Copying works on the visible events, of which there are none, while clearing works on the
  // whole log, which still has two.
  EXPECT_FALSE(p.panel->copyButton()->isEnabled());
  EXPECT_TRUE(p.panel->clearButton()->isEnabled());

  p.panel->searchField()->clear();
  QTest::mouseClick(p.panel->tab(LogFilter::connectivity), Qt::LeftButton);
  EXPECT_EQ(p.panel->filter(), LogFilter::connectivity);
  EXPECT_TRUE(p.panel->tab(LogFilter::connectivity)->isChecked());
  EXPECT_FALSE(p.panel->tab(LogFilter::all)->isChecked());
  ASSERT_EQ(p.panel->rows()->model()->rowCount(), 1);
  // The filter survives new entries.
  p.l.log.log(ev("PJ-02 已上线", S::success, T::connectivity));
  EXPECT_EQ(p.panel->rows()->model()->rowCount(), 2);
  EXPECT_EQ(p.panel->filter(), LogFilter::connectivity);
}

TEST(EventLogPanelTest, CopiesTheVisibleEventsAndSaysHowMany) {
  Panel p;
  // Emptied first, so that text left by something else cannot pass for the result.
  QGuiApplication::clipboard()->clear();
  p.l.log.log(ev("one", S::info, T::command, QStringLiteral("127.0.0.11")));
  p.l.log.log(ev("other", S::info, T::osc));
  p.l.log.log(ev("two", S::error, T::command));
  p.l.log.log(ev("three", S::success, T::command, std::nullopt, QStringLiteral("PJ")));
  QTest::mouseClick(p.panel->tab(LogFilter::commands), Qt::LeftButton);
  QTest::mouseClick(p.panel->copyButton(), Qt::LeftButton);
  const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 4);  // three lines, each ended by "\n"
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("[SUCCESS] [\u2013] (PJ) three")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("[ERROR] [\u2013] two")));
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("[INFO] [127.0.0.11] one")));
  EXPECT_TRUE(lines[3].isEmpty());
  EXPECT_EQ(p.notices->texts(), QStringList{QStringLiteral("已复制 3 条事件到剪贴板")});
}

// The search hides the only event, yet clearing still empties the log. The label then says that
// there are no events, not that none match, although the search text is still in the field.
TEST(EventLogPanelTest, ClearAndCloseActAtOnce) {
  Panel p;
  p.l.log.log(ev("x", S::error));
  QTest::keyClicks(p.panel->searchField(), QStringLiteral("no match"));
  QTest::mouseClick(p.panel->clearButton(), Qt::LeftButton);  // whatever the search
  EXPECT_TRUE(p.l.log.state().isEmpty());
  EXPECT_EQ(p.panel->emptyLabel()->text(), QStringLiteral("暂无事件"));
  auto& settings = p.l.container.watch(appSettingsProvider, &p.l.keeper);
  // Switched on first, so that the false read below can only come from the click on the close
  // button.
  settings.setShowLogs(true);
  QTest::mouseClick(p.panel->closeButton(), Qt::LeftButton);
  EXPECT_FALSE(settings.state().showLogs);
}

// The hint comes from a CustomTooltip child, so Qt's own tooltip text has to stay empty or a
// second hint would appear beside it. With NoFocus, a click on a button or tab does not take the
// keyboard away from the search field.
TEST(EventLogPanelTest, IconButtonsCarryOurTooltipsAndTakeNoFocus) {
  Panel p;
  const std::pair<QToolButton*, const char*> buttons[] = {{p.panel->copyButton(), "复制可见事件到剪贴板"},
                                                          {p.panel->clearButton(), "清除所有事件"},
                                                          {p.panel->closeButton(), "关闭日志面板"}};
  for (const auto& [b, text] : buttons) {
    auto* tip = b->findChild<CustomTooltip*>();
    ASSERT_NE(tip, nullptr) << text;
    EXPECT_EQ(tip->message(), QString::fromUtf8(text));
    // Assistive tools read the same words.
    EXPECT_EQ(test::findByAccessibleName<QToolButton>(p.panel, QString::fromUtf8(text)), b) << text;
    EXPECT_TRUE(b->toolTip().isEmpty());
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
  }
  for (LogFilter f : allLogFilters) EXPECT_EQ(p.panel->tab(f)->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(p.panel->rows()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(p.panel->rows()->selectionMode(), QAbstractItemView::NoSelection);
}

// Uniform item sizes let the view measure one row and use it for the rest, which counts with a
// full log; it holds only while every row has the same height.
TEST(EventLogPanelTest, RowsAre26High) {
  Panel p;
  for (int i = 0; i < EventLogNotifier::maxEntries; ++i) p.l.log.log(ev(QString::number(i)));
  QListView* rows = p.panel->rows();
  EXPECT_TRUE(rows->uniformItemSizes());
  EXPECT_EQ(rows->visualRect(rows->model()->index(0, 0)).height(), EventLogPanel::rowHeight);
  EXPECT_EQ(rows->model()->rowCount(), EventLogNotifier::maxEntries);
}

TEST(EventLogPanelTest, HeightStartsAtTheLimitAndDragsWithinIt) {
  Panel p(180);
  EXPECT_EQ(p.panel->panelHeight(), 180);
  EXPECT_EQ(p.panel->height(), 180);
  QWidget* strip = p.panel->dragStrip();
  EXPECT_EQ(strip->height(), EventLogPanel::dragStripHeight);
  EXPECT_EQ(strip->cursor().shape(), Qt::SizeVerCursor);
  // Presses on the strip, moves by dy and lets go. The move event is made by hand so that it
  // carries the held left button: in a move, button() is NoButton and the pressed ones are in
  // buttons().
  const auto drag = [&](int dy) {
    const QPoint from(100, 3);
    QTest::mousePress(strip, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, dy)), strip->mapToGlobal(QPointF(from + QPoint(0, dy))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, from + QPoint(0, dy));
  };
  drag(50);  // down: smaller
  EXPECT_EQ(p.panel->panelHeight(), 130);
  // 130 - 200 would be negative, so the panel stops at the lower bound of 100. The next drag asks
  // for 600 and stops at this panel's own limit of 180, not at 240.
  drag(200);
  EXPECT_EQ(p.panel->panelHeight(), 100);
  drag(-500);
  EXPECT_EQ(p.panel->panelHeight(), 180);
  // The window got lower: the panel shrinks; higher again: it stays.
  p.panel->setMaxHeight(120);
  EXPECT_EQ(p.panel->panelHeight(), 120);
  p.panel->setMaxHeight(240);
  // Raising the limit only widens the range for later drags; the height of 120 that the lower
  // limit forced is kept.
  EXPECT_EQ(p.panel->panelHeight(), 120);
}

}  // namespace
}  // namespace halvex
