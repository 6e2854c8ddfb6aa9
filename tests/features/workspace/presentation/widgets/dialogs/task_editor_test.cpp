/*
 * Tests the scheduled-task editor on three levels. The rule tests take an EditorState or a
 * ScheduledTask through functions such as autoName, validate, initialState and buildTask without
 * any window. The field tests drive the date and time inputs with key presses, pastes and an
 * injected today. The dialog tests open the real editor and list over a main window held by the
 * fixture, where container carries the tasks and groups, and the shared transition timings are
 * zero unless a test needs movement.
 */
#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/theme/transitions.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/choice_pill.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/date_time_fields.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/hybrid_date_field.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/time_field.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/scheduled_task_editor_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/scheduled_tasks_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/task_editor_rules.h"
#include "support/gui_scripted_questions.h"
#include "support/scoped_time_zone.h"
#include "support/temp_user_folder.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace halvex {
namespace {

using namespace task_editor;

const QList<ProjectorGroup> kGroups = {{QStringLiteral("g1"), QStringLiteral("Foyer"), 0xFF00FF00, QStringLiteral("/group/foyer")}};

// Labels may hold Chinese characters and need UTF-8; fromLatin1 would turn each of their bytes
// into a character of its own.
CommandEntry entry(const char* label, const char* command) {
  return {QString::fromUtf8(label), QString::fromLatin1(command)};
}

TEST(TaskEditorRulesTest, ComposedNames) {
  struct Case {
    const char* what;
    EditorState state;
    const char* name;
  };
  // Only the command is set, so the expected name also pins the defaults of a fresh state: all
  // projectors, daily, 08:00.
  EditorState daily;
  daily.selectedCommand = entry("开机", "PON");
  EditorState weekly;
  weekly.selectedCommand = entry("快门关闭", "OSH:1");
  weekly.target = ScheduleTarget::group;
  weekly.targetGroupId = QStringLiteral("g1");
  weekly.scheduleType = ScheduleType::weekly;
  // The days are a set without order, so the name has to sort them: 5, 1, 3 becomes 周一, 周三, 周五,
  // with 1 as Monday.
  weekly.weekdays = {5, 1, 3};
  weekly.hour = 19;
  weekly.minute = 30;
  EditorState once;
  once.selectedCommand = entry("HDMI 1", "IIS:HD1");
  once.scheduleType = ScheduleType::once;
  once.oneTimeDate = QDate(2027, 3, 5);
  once.hour = 7;
  once.minute = 5;
  // No command, a group id that kGroups lacks and no date: each missing command or group falls
  // back to a general word, and without a date the time is left out as well.
  EditorState bare;
  bare.target = ScheduleTarget::group;
  bare.targetGroupId = QStringLiteral("gone");
  bare.scheduleType = ScheduleType::once;
  EditorState inlineCmd;
  inlineCmd.useInlineCommand = true;
  inlineCmd.inlineLabel = QStringLiteral("  Wake  ");
  inlineCmd.scheduleType = ScheduleType::weekly;
  inlineCmd.weekdays = {};
  const Case cases[] = {
      {"daily", daily, "开机 - All Projectors - Daily 08:00"},
      {"weekly", weekly, "快门关闭 - Foyer - 周一, 周三, 周五 19:30"},
      {"once", once, "HDMI 1 - All Projectors - Once Mar 5, 2027 07:05"},
      {"unknown group, no date", bare, "Command - Group - Once"},
      {"inline, no day", inlineCmd, "Wake - All Projectors - Weekly 08:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(autoName(c.state, kGroups), QString::fromUtf8(c.name)) << c.what;
}

// validate reports each problem in its own flag instead of stopping at the first, so that they can
// be shown together. The flags checked for the mode or schedule not in use must stay clear even
// though their fields are empty.
TEST(TaskEditorRulesTest, MessagesAllShowAtOnce) {
  EditorState s;
  s.target = ScheduleTarget::group;
  s.scheduleType = ScheduleType::weekly;
  s.weekdays.clear();
  const Errors e = validate(s);
  EXPECT_TRUE(e.command && e.group && e.weekday);
  EXPECT_FALSE(e.date || e.inlineLabel || e.inlineCommand);

  EditorState inl;
  inl.useInlineCommand = true;
  // A label of spaces counts as missing. The carriage return sets inlineCommandControl but not
  // inlineCommand, since the text is present and only its content is refused.
  inl.inlineLabel = QStringLiteral("   ");
  inl.inlineCommand = QStringLiteral("PON\rPOF");
  inl.scheduleType = ScheduleType::once;
  const Errors f = validate(inl);
  EXPECT_TRUE(f.inlineLabel && f.inlineCommandControl && f.date);
  EXPECT_FALSE(f.command || f.inlineCommand);
}

TEST(TaskEditorRulesTest, MenuHeadersAndFirstEntryWins) {
  // The first custom command repeats the preset text PON; the second carries a text that must not
  // be selectable from the menu.
  const QList<CustomCommand> custom = {{QStringLiteral("c1"), QStringLiteral("Power Again"), QStringLiteral("PON")},
                                       {QStringLiteral("c2"), QStringLiteral("Trap"), QStringLiteral("__grp_x")}};
  const auto groups = allCommandGroups(custom);
  const auto menu = commandMenu(groups);
  QStringList headers;
  for (const auto& item : menu)
    if (item.header) headers << item.caption;
  EXPECT_EQ(headers, (QStringList{QStringLiteral("电源"), QStringLiteral("快门"), QStringLiteral("输入"),
                                  QStringLiteral("CUSTOM"), QStringLiteral("CUSTOM")}));
  EXPECT_EQ(menu.last().caption, QStringLiteral("Custom Command..."));

  // chooseMenuValue looks an entry up by its command text and the presets precede the custom
  // commands, so PON yields 开机 and not Power Again. A refused value returns false and leaves the
  // earlier choice in place.
  EditorState s;
  EXPECT_TRUE(chooseMenuValue(s, QStringLiteral("PON"), groups));
  EXPECT_EQ(s.selectedCommand->label, QStringLiteral("开机"));  // the preset comes first
  EXPECT_FALSE(chooseMenuValue(s, QStringLiteral("__grp_x"), groups));
  EXPECT_EQ(s.selectedCommand->command, QStringLiteral("PON"));
}

TEST(TaskEditorRulesTest, PresetsSendTheProjectorsOwnCommands) {
  // What a task stores and sends: the exact command text of each preset, in menu order.
  const std::vector<std::tuple<const char*, const char*, const char*>> expected = {
      {"电源", "开机", "PON"},          {"电源", "待机", "POF"},
      {"快门", "快门打开", "OSH:0"},    {"快门", "快门关闭", "OSH:1"},
      {"输入", "HDMI 1", "IIS:HD1"},    {"输入", "HDMI 2", "IIS:HD2"},
      {"输入", "SDI 1", "IIS:SD1"},     {"输入", "SDI 2", "IIS:SD2"},
      {"输入", "Digital Link", "IIS:DL1"}, {"输入", "DVI-D", "IIS:DVI"},
      {"输入", "DisplayPort", "IIS:DP1"},
  };
  std::vector<std::tuple<QString, QString, QString>> got;
  for (const auto& g : allCommandGroups({}))
    for (const auto& e : g.entries) got.emplace_back(g.name, e.label, e.command);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const auto& [group, label, command] = expected[i];
    EXPECT_EQ(got[i], std::make_tuple(QString::fromUtf8(group), QString::fromUtf8(label), QString::fromLatin1(command)))
        << i;
  }
}

TEST(TaskEditorRulesTest, EditingKnownAndUnknownCommands) {
  ScheduledTask t;
  t.id = QStringLiteral("7");
  t.command = QStringLiteral("PON");
  t.commandLabel = QStringLiteral("Old caption");
  // Hour and minute are read separately: the unreadable hour becomes 8, while the 15 is kept.
  t.timeOfDay = QStringLiteral("x:15");
  EditorState s = initialState(t, {});
  EXPECT_FALSE(s.useInlineCommand);
  EXPECT_EQ(s.selectedCommand->label, QStringLiteral("Old caption"));  // kept until another entry is chosen
  EXPECT_EQ(s.hour, 8);
  EXPECT_EQ(s.minute, 15);
  EXPECT_EQ(s.weekdays, (QSet<int>{1, 2, 3, 4, 5}));

  // A command that is in no menu group opens as an inline command with its label and text filled
  // in, so both remain there to edit and save.
  t.command = QStringLiteral("VXX:GONE");
  s = initialState(t, {});
  EXPECT_TRUE(s.useInlineCommand);
  EXPECT_EQ(s.inlineLabel, QStringLiteral("Old caption"));
  EXPECT_EQ(s.inlineCommand, QStringLiteral("VXX:GONE"));
}

TEST(TaskEditorRulesTest, EnabledAndLastRunOnSave) {
  const QDateTime ran(QDate(2027, 1, 1), QTime(8, 0));
  // Saving a one-time task arms it again: it becomes enabled and has no last run, whether or not
  // it ran before. Daily and weekly tasks keep both values of the edited task.
  struct Case {
    const char* what;
    ScheduleType type;
    bool editedEnabled;
    bool editedRan;
    bool enabled;
    bool keepsLastRun;
  } cases[] = {
      {"once that ran", ScheduleType::once, false, true, true, false},
      {"once not run, disabled", ScheduleType::once, false, false, false, false},
      {"daily disabled that ran", ScheduleType::daily, false, true, false, true},
      {"weekly enabled", ScheduleType::weekly, true, true, true, true},
  };
  for (const Case& c : cases) {
    ScheduledTask edited;
    edited.id = QStringLiteral("e");
    edited.enabled = c.editedEnabled;
    if (c.editedRan) edited.lastRunAt = ran;
    EditorState s;
    s.selectedCommand = entry("开机", "PON");
    s.scheduleType = c.type;
    s.oneTimeDate = QDate(2027, 2, 1);
    const ScheduledTask t = buildTask(s, edited, kGroups, QStringLiteral("new"));
    EXPECT_EQ(t.id, QStringLiteral("e")) << c.what;
    EXPECT_EQ(t.enabled, c.enabled) << c.what;
    EXPECT_EQ(t.lastRunAt.has_value(), c.keepsLastRun) << c.what;
  }
  EditorState weekly;
  weekly.selectedCommand = entry("开机", "PON");
  weekly.scheduleType = ScheduleType::weekly;
  weekly.weekdays = {5, 1, 3};
  const ScheduledTask w = buildTask(weekly, std::nullopt, kGroups, QStringLiteral("new"));
  EXPECT_EQ(w.weekdays, (QList<int>{1, 3, 5}));
  EXPECT_EQ(w.timeOfDay, QStringLiteral("08:00"));
  EXPECT_FALSE(w.oneTimeAt.has_value());
  EXPECT_TRUE(w.enabled);
  EXPECT_EQ(w.id, QStringLiteral("new"));
}

// 02:30 on the day Berlin's clocks go from 02:00 to 03:00 never comes: the task runs at 03:00,
// the first minute after the gap, instead of holding a moment that is no moment.
TEST(TaskEditorRulesTest, OnceInADaylightSavingGapRunsAfterTheGap) {
  // The QDateTime values below use the local time zone, so this object has to live until the end
  // of the test.
  const test::ScopedTimeZone berlin("Europe/Berlin");
  EditorState s;
  s.selectedCommand = entry("开机", "PON");
  s.scheduleType = ScheduleType::once;
  s.oneTimeDate = QDate(2027, 3, 28);
  // Pairs of chosen and expected time. The gap includes 02:00 itself and excludes 03:00, so 01:59
  // and 03:00 stay as chosen.
  const QTime cases[][2] = {
      {QTime(2, 30), QTime(3, 0)}, {QTime(2, 0), QTime(3, 0)}, {QTime(1, 59), QTime(1, 59)}, {QTime(3, 0), QTime(3, 0)}};
  for (const auto& [chosen, runs] : cases) {
    s.hour = chosen.hour();
    s.minute = chosen.minute();
    const ScheduledTask t = buildTask(s, std::nullopt, kGroups, QStringLiteral("new"));
    ASSERT_TRUE(t.oneTimeAt && t.oneTimeAt->isValid()) << chosen.toString().toStdString();
    EXPECT_EQ(*t.oneTimeAt, QDateTime(s.oneTimeDate.value(), runs)) << chosen.toString().toStdString();
  }
}

TEST(DateFieldRulesTest, ParsingAndTypingFilter) {
  // 2028 is a leap year and 2027 is not, so only one 29 February is real. 01/01/1999 exists in the
  // calendar but is refused, so there is a lower bound as well. One-digit days and months are
  // accepted.
  struct P {
    const char* text;
    bool date;
  } parses[] = {{"31/04/2027", false}, {"29/02/2027", false}, {"29/02/2028", true}, {"01/01/1999", false},
                {"1/1/2030", true},    {"20/26/1225", false}, {"12/12", false},     {"aa/bb/cccc", false}};
  for (const P& p : parses) EXPECT_EQ(parseDisplayDate(QString::fromLatin1(p.text)).has_value(), p.date) << p.text;
  // The filter keeps up to eight digits and puts a slash in only once a digit follows it: 25 stays
  // 25 and 251 becomes 25/1. An ISO date is read as plain digits, so 2026-12-25 turns into
  // 20/26/1225, which the parser above refuses for its month 26.
  struct F {
    const char* typed;
    const char* shown;
  } filters[] = {{"2", "2"}, {"25", "25"}, {"251", "25/1"}, {"2512", "25/12"}, {"2026-12-25", "20/26/1225"},
                 {"1234567890", "12/34/5678"}};
  for (const F& f : filters) EXPECT_EQ(formatDateInput(QString::fromLatin1(f.typed)), QString::fromLatin1(f.shown)) << f.typed;
  EXPECT_EQ(dateToDisplay(QDate(2027, 3, 5)), QStringLiteral("05/03/2027"));
}

TEST(DateFieldRulesTest, TimeCommit) {
  EXPECT_EQ(commitTimeText(QStringLiteral("99"), 23), 23);
  EXPECT_EQ(commitTimeText(QStringLiteral(""), 59), 0);
  EXPECT_EQ(commitTimeText(QStringLiteral(" 7 "), 59), 7);
}

TEST(DateFieldTest, ReportsOnlyValidDatesNotInThePast) {
  QWidget window;
  window.resize(400, 600);
  std::vector<QDate> reported;
  HybridDateField field(std::nullopt, &window);
  QObject::connect(&field, &HybridDateField::dateChosen, &window, [&](const QDate& d) { reported.push_back(d); });
  // A fixed today keeps the result independent of the day the test runs.
  field.setToday([] { return QDate(2027, 6, 10); });
  window.show();
  auto type = [&](const char* text) {
    field.edit()->clear();
    QTest::keyClicks(field.edit(), QString::fromLatin1(text));
  };
  type("09062027");
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(field.errorText(), QStringLiteral("Date cannot be in the past"));
  // Today itself is allowed. The digits arrive one at a time, yet only the finished date is
  // reported, hence a single signal.
  type("10062027");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], QDate(2027, 6, 10));
  EXPECT_EQ(field.edit()->text(), QStringLiteral("10/06/2027"));
  QTest::keyClick(field.edit(), Qt::Key_Backspace);
  EXPECT_EQ(reported.size(), 1u);  // a shorter text reports nothing
  field.setShowError(true);
  EXPECT_EQ(field.errorText(), QStringLiteral("Please enter a date"));
}

TEST(DateFieldTest, CalendarOpensUpwardsNearTheBottom) {
  QWidget window;
  // In a window 600 high the first field has more than 500 pixels below it and the second, which
  // ends at 460, only 140. That difference decides the direction.
  window.resize(400, 600);
  HybridDateField top(std::nullopt, &window);
  top.setGeometry(10, 10, 300, 60);
  HybridDateField bottom(std::nullopt, &window);
  bottom.setGeometry(10, 400, 300, 60);
  window.show();
  top.toggleCalendar();
  EXPECT_FALSE(top.calendarOpensUpwards());
  top.toggleCalendar();
  bottom.toggleCalendar();
  EXPECT_TRUE(bottom.calendarOpensUpwards());
  EXPECT_TRUE(bottom.calendar()->isWindow());
  // QRect::bottom() is top + height - 1, so 1 is added to get the real lower edge, which must sit
  // 4 pixels above the input.
  EXPECT_EQ(bottom.calendar()->geometry().bottom() + 1, bottom.edit()->mapToGlobal(QPoint(0, 0)).y() - 4);
  bottom.toggleCalendar();
  top.toggleCalendar();
  EXPECT_EQ(top.calendar()->geometry().top(), top.edit()->mapToGlobal(QPoint(0, top.edit()->height())).y() + 4);
}

// How strongly the day `day` of the shown month stands out from its cell's background.
int inkOfDay(QCalendarWidget* calendar, int day) {
  // This is the object name Qt gives its internal view; QCalendarWidget offers no public access to
  // single cells. If the name is not found the result is -1.
  auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  if (!view) return -1;
  const QImage image = view->viewport()->grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  QAbstractItemModel* model = view->model();
  // Row 0 holds the weekday names. The grid also shows days of the neighbouring months, so a day
  // number can occur twice; inMonth turns on at the first 1 and off at the next, and cells outside
  // that span are skipped.
  bool inMonth = false;
  for (int row = 1; row < model->rowCount(); ++row) {
    for (int col = 0; col < model->columnCount(); ++col) {
      const int shown = model->data(model->index(row, col)).toInt();
      if (shown == 1) inMonth = !inMonth || row == 1;  // the first 1 opens the month
      if (!inMonth || shown != day) continue;
      const QRect cell = view->visualRect(model->index(row, col));
      // Cell coordinates are logical while the grabbed image has device pixels, hence the ratio.
      // The point just inside the corner stands for the background.
      const QColor ground = image.pixelColor(QPoint(cell.left() + 1, cell.top() + 1) * ratio);
      int ink = 0;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
          const QColor px = image.pixelColor(QPoint(x, y) * ratio);
          ink = std::max(ink, std::abs(qGray(px.rgb()) - qGray(ground.rgb())));
        }
      return ink;
    }
  }
  return -1;
}

TEST(DateFieldTest, DaysBeforeTodayAreDrawnAsNotSelectable) {
  QWidget window;
  window.resize(400, 700);
  HybridDateField field(std::nullopt, &window);
  field.setGeometry(10, 10, 300, 60);
  const QDate today = QDate::currentDate();
  // The 15th of the current month serves as today, so 10 and 20 lie on either side of it and exist
  // in each month.
  const QDate shown(today.year(), today.month(), 15);
  field.setToday([shown] { return shown; });
  window.show();
  field.toggleCalendar();
  ASSERT_TRUE(field.calendar());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(field.calendar()));
  const int past = inkOfDay(field.calendar(), 10);
  const int ahead = inkOfDay(field.calendar(), 20);
  ASSERT_GT(ahead, 0);
  EXPECT_LT(past, ahead * 6 / 10) << "past " << past << ", ahead " << ahead;
}

TEST(DateFieldTest, TimeFieldKeepsTheDigitsOfAPaste) {
  QWidget window;
  TimeField hour(8, 23, QStringLiteral("HH"), &window);
  window.show();
  // The paste is reduced to its digits and cut to two, so 12:30 gives 12 and 2026-12-25 gives 20.
  // Each paste replaces the previous text because selectAll() comes first.
  struct Case {
    const char* clipboard;
    const char* shown;
  } cases[] = {{"12:30", "12"}, {" 7 h", "7"}, {"ab", ""}, {"2026-12-25", "20"}};
  for (const Case& c : cases) {
    QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    hour.selectAll();
    hour.paste();
    EXPECT_EQ(hour.text(), QString::fromUtf8(c.shown)) << c.clipboard;
  }
  EXPECT_EQ(hour.caption(), QStringLiteral("HH"));
  EXPECT_TRUE(hour.placeholderText().isEmpty());  // the caption is drawn, not a hint that goes
}

class TaskDialogsTest : public ::testing::Test {
 protected:
  // The scripted questions go into the container before any dialog is opened, so that a dialog
  // asking for confirmation gets its answer from the test.
  void SetUp() override {
    questions = test::ScriptedQuestions::install(container);
    window.resize(1000, 760);
    window.show();
    // transitionTimings() hands out a reference to shared values, so they are saved here and
    // restored in TearDown. Zero durations let the other tests check final sizes without waiting
    // for a slide.
    savedTimings = transitionTimings();
    transitionTimings() = {0, 0};
  }
  // Frames are deleted from the last opened back to the first, so an editor goes before the list
  // that opened it. The list of open frames is read afresh in each round, and the loop relies on a
  // deleted frame leaving it.
  void TearDown() override {
    while (!DialogFrame::openFrames().isEmpty()) delete DialogFrame::openFrames().last();
    transitionTimings() = savedTimings;
  }
  // The editor as the program opens it: from the task list over the window.
  ScheduledTaskEditorDialog* openEditorFromTheList() {
    auto* list = new ScheduledTasksDialog(container, &window);
    list->openModal();
    list->openEditor(std::nullopt);
    return qobject_cast<ScheduledTaskEditorDialog*>(DialogFrame::openFrames().last());
  }
  void addGroup() {
    container.read(workspaceProvider).addGroup(kGroups[0]);
  }
  // Inline command, a group target and a weekly schedule: every row the editor can show.
  void showEveryRow(ScheduledTaskEditorDialog* editor) {
    editor->chooseCommand(QString::fromLatin1(inlineValue));
    child<QPushButton>(editor, "TargetGroup")->click();
    child<QPushButton>(editor, "Schedule2")->click();
    QCoreApplication::processEvents();
  }
  ScheduledTasksNotifier& tasks() { return container.read(scheduledTasksProvider); }
  // Searches all descendants by object name and returns null if there is none of that type. Qt
  // matches the name exactly, so renaming a widget breaks the tests that look it up.
  template <class T>
  T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
  }

  // Members are destroyed in reverse order, so window goes before container and folder outlives
  // both.
  test::TempUserFolder folder;
  ProviderContainer container;
  std::shared_ptr<test::ScriptedQuestions> questions;
  QWidget window;
  TransitionTimings savedTimings;
};

TEST_F(TaskDialogsTest, EditorGrowsWithItsRowsUpToTheMainWindowsLimitAndNeverScrollsSideways) {
  addGroup();
  ScheduledTaskEditorDialog* editor = openEditorFromTheList();
  ASSERT_NE(editor, nullptr);
  auto* scroll = editor->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  const int before = editor->height();
  showEveryRow(editor);
  // Error lines too: no command name, no group chosen.
  editor->save();
  QCoreApplication::processEvents();
  EXPECT_GT(editor->height(), before);
  // The limit is 88 % of the main window: 760 * 0.88 = 668.8, cut to 668. Below it the content has
  // to fit without a scroll bar.
  EXPECT_LE(editor->height(), int(window.height() * 0.88));
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "height " << editor->height();
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
  for (const char* caption : {"计划", "时间", "日期"}) {
    QLabel* label = nullptr;
    // A caption may belong to a hidden row too, so only a visible label counts. Its lower edge
    // must lie in the viewport, or the row would be cut off.
    for (QLabel* l : editor->findChildren<QLabel*>())
      if (l->text() == QString::fromUtf8(caption) && l->isVisible()) label = l;
    ASSERT_NE(label, nullptr) << caption;
    const QPoint inViewport = label->mapTo(scroll->viewport(), QPoint(0, label->height()));
    EXPECT_LE(inViewport.y(), scroll->viewport()->height()) << caption;
  }

  // A low window: the editor stops at 88 % of its height and scrolls only vertically.
  window.resize(1000, 420);
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->height(), int(420 * 0.88));
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
}

TEST_F(TaskDialogsTest, RowsSlideInAndOutAndTurnBackWhenInterrupted) {
  transitionTimings() = {200, 130};
  addGroup();
  auto* editor = new ScheduledTaskEditorDialog(container, &window, std::nullopt);
  editor->openModal();
  auto* rows = child<QWidget>(editor, "InlineRows");
  ASSERT_NE(rows, nullptr);
  EXPECT_TRUE(rows->isHidden());
  auto* slide = rows->findChild<QPropertyAnimation*>();
  ASSERT_NE(slide, nullptr);

  editor->chooseCommand(QString::fromLatin1(inlineValue));
  EXPECT_TRUE(rows->isVisible());
  EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
  EXPECT_EQ(slide->duration(), 200);
  EXPECT_EQ(slide->startValue().toInt(), 0);
  const int full = slide->endValue().toInt();
  EXPECT_GT(full, 0);
  // The animation is moved by hand to the middle, so the test needs no waiting and does not depend
  // on the speed of the machine.
  slide->setCurrentTime(100);
  const int halfway = rows->maximumHeight();
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, full);

  editor->chooseCommand(QStringLiteral("PON"));  // back before the rows are in
  EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
  // The way back starts at the height reached so far; starting at the full height would make the
  // rows jump.
  EXPECT_EQ(slide->startValue().toInt(), halfway);
  EXPECT_EQ(slide->endValue().toInt(), 0);
  slide->setCurrentTime(slide->duration());
  EXPECT_TRUE(rows->isHidden());

  // The group menu slides the same way, and pills change their look over 130 ms.
  auto* groupRow = child<QWidget>(editor, "GroupRow");
  auto* groupPill = qobject_cast<ChoicePill*>(child<QPushButton>(editor, "TargetGroup"));
  ASSERT_NE(groupPill, nullptr);
  groupPill->click();
  EXPECT_TRUE(groupRow->isVisible());
  EXPECT_EQ(groupRow->findChild<QPropertyAnimation*>()->state(), QAbstractAnimation::Running);
  QVariantAnimation* look = groupPill->lookAnimation();
  EXPECT_EQ(look->state(), QAbstractAnimation::Running);
  EXPECT_EQ(look->duration(), 130);
  // 65 of 130 ms is half the time but not necessarily half the progress, so only the open interval
  // between 0 and 1 is checked.
  look->setCurrentTime(65);
  const double partWay = groupPill->lookProgress();
  EXPECT_GT(partWay, 0.0);
  EXPECT_LT(partWay, 1.0);
  child<QPushButton>(editor, "TargetAll")->click();  // turns back from where it stands
  EXPECT_DOUBLE_EQ(look->startValue().toDouble(), partWay);
  EXPECT_DOUBLE_EQ(look->endValue().toDouble(), 0.0);
  look->setCurrentTime(look->duration());
  EXPECT_DOUBLE_EQ(groupPill->lookProgress(), 0.0);

  auto* day = qobject_cast<ChoicePill*>(child<QPushButton>(editor, "Day6"));
  ASSERT_NE(day, nullptr);
  child<QPushButton>(editor, "Schedule2")->click();
  day->click();
  EXPECT_EQ(day->lookAnimation()->state(), QAbstractAnimation::Running);
  day->lookAnimation()->setCurrentTime(130);
  EXPECT_DOUBLE_EQ(day->lookProgress(), 1.0);
  delete editor;
}

TEST_F(TaskDialogsTest, CalendarIsPlacedAgainstTheMainWindowAboveTheEditor) {
  window.setGeometry(0, 0, 1000, 1100);
  QCoreApplication::processEvents();
  ScheduledTaskEditorDialog* editor = openEditorFromTheList();
  ASSERT_NE(editor, nullptr);
  child<QPushButton>(editor, "Schedule0")->click();
  QCoreApplication::processEvents();
  HybridDateField* field = editor->dateField();
  // The calendar is a window of its own with screen coordinates, so the positions it is compared
  // with are mapped to global ones.
  const int fieldBottom = field->edit()->mapToGlobal(QPoint(0, field->edit()->height())).y();
  const int windowBottom = window.mapToGlobal(QPoint(0, window.height())).y();
  ASSERT_GE(windowBottom - fieldBottom, HybridDateField::calendarRoomNeeded);  // room below, in the window

  field->toggleCalendar();
  QCalendarWidget* calendar = field->calendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_FALSE(field->calendarOpensUpwards());
  EXPECT_TRUE(calendar->isWindow());
  EXPECT_EQ(calendar->geometry().top(), fieldBottom + 4);
  const QWidget* title = child<QLabel>(editor, "DialogTitle");
  EXPECT_GT(calendar->geometry().top(), title->mapToGlobal(QPoint(0, title->height())).y());

  // Picking a day reports it and closes the calendar; a day before today cannot be picked.
  const QDate today = QDate::currentDate();
  // The signal is emitted directly, past whatever limits the calendar sets for clicks, so its
  // receiver has to refuse yesterday.
  emit calendar->clicked(today.addDays(-1));
  EXPECT_FALSE(editor->editorState().oneTimeDate.has_value());
  emit calendar->clicked(today.addDays(3));
  EXPECT_EQ(editor->editorState().oneTimeDate, today.addDays(3));
  EXPECT_FALSE(calendar->isVisible());
}

TEST_F(TaskDialogsTest, EditorSavesADailyTaskWithOnlyACommandChosen) {
  auto* editor = new ScheduledTaskEditorDialog(container, &window, std::nullopt);
  editor->setNewId([] { return QStringLiteral("42"); });
  editor->openModal();
  // The first save fails for lack of a command: the editor stays open and marks the error. After
  // PON is chosen the same button stores the task under its composed name and closes the editor.
  child<QPushButton>(editor, "Save")->click();
  EXPECT_TRUE(editor->isVisible());  // no command yet
  EXPECT_TRUE(editor->errors().command);
  editor->chooseCommand(QStringLiteral("PON"));
  child<QPushButton>(editor, "Save")->click();
  ASSERT_EQ(tasks().state().size(), 1);
  const ScheduledTask t = tasks().state()[0];
  EXPECT_EQ(t.id, QStringLiteral("42"));
  EXPECT_EQ(t.name, QStringLiteral("开机 - All Projectors - Daily 08:00"));
  EXPECT_EQ(t.timeOfDay, QStringLiteral("08:00"));
  EXPECT_FALSE(editor->isVisible());
  delete editor;
}

TEST_F(TaskDialogsTest, EditorRefusesInlineControlCharactersBesideTheField) {
  auto* editor = new ScheduledTaskEditorDialog(container, &window, std::nullopt);
  editor->openModal();
  editor->chooseCommand(QString::fromLatin1(inlineValue));
  QTest::keyClicks(child<QLineEdit>(editor, "InlineLabel"), QStringLiteral("Two lines"));
  // setText() is used because typing cannot put a line break into a QLineEdit. The label is filled
  // in first, so a missing name cannot be the reason for the refusal.
  child<QLineEdit>(editor, "InlineCommand")->setText(QStringLiteral("PON\nPOF"));
  child<QPushButton>(editor, "Save")->click();
  EXPECT_TRUE(tasks().state().isEmpty());
  EXPECT_TRUE(editor->isVisible());
  delete editor;
}

TEST_F(TaskDialogsTest, ListRedrawsAndDeletesAfterTheQuestion) {
  ScheduledTask t;
  t.id = QStringLiteral("a");
  t.name = QStringLiteral("开机 - All Projectors - Daily 08:00");
  t.command = QStringLiteral("PON");
  t.timeOfDay = QStringLiteral("08:00");
  tasks().add(t);
  auto* list = new ScheduledTasksDialog(container, &window);
  list->openModal();
  ASSERT_EQ(list->findChildren<QWidget*>(QStringLiteral("TaskRow")).size(), 1);
  tasks().toggleEnabled(QStringLiteral("a"));  // as the scheduler's run of a once task would
  // The switch is looked up only after the change, because a redraw may replace the widgets of the
  // row.
  auto* sw = child<QAbstractButton>(list, "EnabledSwitch");
  EXPECT_FALSE(sw->isChecked());

  // A dismissed question must leave the task alone; the confirm answer further down deletes it.
  questions->dismiss();
  child<QToolButton>(list, "DeleteTask")->click();
  // Runs the event loop briefly so that an answer delivered later can take effect before the
  // check.
  QTest::qWait(10);
  EXPECT_EQ(tasks().state().size(), 1);
  ASSERT_EQ(questions->asked.size(), 1);
  EXPECT_EQ(questions->asked[0].title, QStringLiteral("删除任务"));
  EXPECT_EQ(questions->asked[0].text, QStringLiteral("删除 \"开机 - All Projectors - Daily 08:00\"？"));

  questions->answer(QStringLiteral("confirm"));
  child<QToolButton>(list, "DeleteTask")->click();
  QTest::qWait(10);
  EXPECT_TRUE(tasks().state().isEmpty());
  EXPECT_TRUE(list->findChildren<QWidget*>(QStringLiteral("TaskRow")).isEmpty());
  delete list;
}

}  // namespace
}  // namespace halvex
