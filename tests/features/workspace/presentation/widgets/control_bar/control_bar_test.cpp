/*
 * Clicks through a real control bar with simulated mouse events and compares the command strings
 * that fake projectors receive with fixed tables. A typical case creates the fakes, builds a
 * BarHarness, hands over the nodes, opens a tab or section and then calls pressAndWait, which ties
 * the click to the asynchronous send. commandsOf turns the received bytes back into bare commands
 * for the comparison. Fakes are declared before the harness, so destruction in reverse order takes
 * the bar and its workspace down while the fakes still exist. The start-up cases tell the harness
 * not to wait, so that they see the bar before its later tabs are built.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QStyle>

#include "features/workspace/presentation/widgets/control_bar/control_bar_harness.h"
#include "features/workspace/presentation/widgets/control_bar/custom_commands_tab.h"

namespace halvex {
namespace {

using test::BarHarness;
using test::choose;
using test::FakeProjector;
using test::nodeFor;
using test::spinUntil;
using test::unprotectedFake;

// Captions and section titles are UTF-8 literals with Chinese text; going through fromUtf8 makes
// them compare equal to the QString captions of the widgets.
QString u(const char* s) { return QString::fromUtf8(s); }

// The commands a fake received, in order, without the shutter re-reads of power commands.
QStringList commandsOf(const FakeProjector& fake) {
  // Strips the framing: "00PON\r" is 6 bytes, so mid(2, 3) leaves "PON". Anything without both the
  // "00" prefix and the CR is skipped rather than reported.
  QStringList out;
  for (QByteArray bytes : fake.received()) {
    if (!bytes.startsWith("00") || !bytes.endsWith('\r')) continue;
    const QString command = QString::fromLatin1(bytes.mid(2, bytes.size() - 3));
    // Without this filter the re-reads would sit between the expected entries and break
    // comparisons of the whole list.
    if (command != QStringLiteral("QSH")) out << command;
  }
  return out;
}

// A selected projector that answers, one that is not selected and a selected one that is offline.
struct Targets {
  // Declared in the order the nodes use them. The host numbers differ, so a command that goes to
  // the wrong projector shows up at a different fake.
  std::unique_ptr<FakeProjector> selected = unprotectedFake(41);
  std::unique_ptr<FakeProjector> unselected = unprotectedFake(42);
  std::unique_ptr<FakeProjector> offline = unprotectedFake(43);

  // With `select` false the same three nodes come back with none selected; "b" keeps its default
  // selection state in both cases. "c" has a running fake behind it although its node says
  // offline, so an attempt to reach it would be noticed as a connection.
  QList<ProjectorNode> nodes(bool select = true) const {
    return {nodeFor(*selected, "a").copyWith({.isSelected = select}), nodeFor(*unselected, "b"),
            nodeFor(*offline, "c", ConnectionStatus::offline).copyWith({.isSelected = select})};
  }
};

// Clicks and waits until the selected projector has answered and any throttled send is over.
bool pressAndWait(BarHarness& h, QAbstractButton* button, const FakeProjector& target,
                  Qt::KeyboardModifiers mods = {}) {
  // The fake counts exchanges over the whole test, so the wait has to compare with the count
  // before this click, not with zero.
  const int before = target.totalExchanges();
  QTest::mouseClick(button, Qt::LeftButton, mods, button->rect().center());
  // Both conditions matter: an unthrottled button leaves isSending alone, so the exchange count
  // shows that it went out, while after a throttled one the bar drops presses until isSending is
  // false again. The second wait lets the connection close, so the next press starts from an idle
  // projector. A time-out in either wait gives false.
  return spinUntil([&] { return target.totalExchanges() > before && !h.bar->state().isSending; }) &&
         spinUntil([&] { return target.openConnections() == 0; });
}

// Walks the table in order, pressing one button per row, then presses the set button of the six
// system lists. It ends by comparing the whole received sequence, and by checking that the other
// two projectors were left alone.
TEST(ControlBarTest, EveryButtonSendsItsCommandToTheSelectedReachableProjectors) {
  Targets t;
  BarHarness h;
  h.setNodes(t.nodes());
  // One row per button. Captions repeat between sections ("关闭" is OSH:1 under "快门" but OTS:00
  // under "测试图案"), so a button is looked up by section and caption together.
  struct Press {
    int tab;
    const char* section;
    const char* caption;  // or "svg:<asset>" for an arrow
    // In the arrow rows the hundreds digit is 0, 1 or 2 for slow, normal and fast, and the last
    // digit separates the two directions: up_fast is +00200, down_fast +00201. For the left and
    // right arrows it is left that ends in 1.
    const char* command;
  } presses[] = {
      {0, "电源", "开", "PON"},
      {0, "电源", "待机", "POF"},
      {0, "快门", "打开", "OSH:0"},
      {0, "快门", "关闭", "OSH:1"},
      {0, "屏幕菜单", "开", "OOS:1"},
      {0, "屏幕菜单", "关", "OOS:0"},
      {0, "输入源", "DVI", "IIS:DVI"},
      {0, "输入源", "HDMI", "IIS:HD1"},
      {0, "输入源", "SDI", "IIS:SD1"},
      {0, "输入源", "DLINK", "IIS:DL1"},
      {0, "镜头位移", "svg:up_fast", "VXX:LNSI3=+00200"},
      {0, "镜头位移", "svg:up_normal", "VXX:LNSI3=+00100"},
      {0, "镜头位移", "svg:up_slow", "VXX:LNSI3=+00000"},
      {0, "镜头位移", "svg:down_slow", "VXX:LNSI3=+00001"},
      {0, "镜头位移", "svg:down_normal", "VXX:LNSI3=+00101"},
      {0, "镜头位移", "svg:down_fast", "VXX:LNSI3=+00201"},
      {0, "镜头位移", "svg:left_fast", "VXX:LNSI2=+00201"},
      {0, "镜头位移", "svg:left_normal", "VXX:LNSI2=+00101"},
      {0, "镜头位移", "svg:left_slow", "VXX:LNSI2=+00001"},
      {0, "镜头位移", "svg:right_slow", "VXX:LNSI2=+00000"},
      {0, "镜头位移", "svg:right_normal", "VXX:LNSI2=+00100"},
      {0, "镜头位移", "svg:right_fast", "VXX:LNSI2=+00200"},
      {0, "镜头位移", "归位", "VXX:LNSI1=+00001"},
      {0, "镜头位移", "校准", "VXX:LNSI0=+00001"},
      {0, "镜头位移", "设置", "VXX:LNEI1=+00001"},
      {0, "对焦", "svg:left_fast", "VXX:LNSI4=+00201"},
      {0, "对焦", "svg:left_normal", "VXX:LNSI4=+00101"},
      {0, "对焦", "svg:left_slow", "VXX:LNSI4=+00001"},
      {0, "对焦", "svg:right_slow", "VXX:LNSI4=+00000"},
      {0, "对焦", "svg:right_normal", "VXX:LNSI4=+00100"},
      {0, "对焦", "svg:right_fast", "VXX:LNSI4=+00200"},
      {0, "变焦", "svg:left_fast", "VXX:LNSI5=+00201"},
      {0, "变焦", "svg:left_normal", "VXX:LNSI5=+00101"},
      {0, "变焦", "svg:left_slow", "VXX:LNSI5=+00001"},
      {0, "变焦", "svg:right_slow", "VXX:LNSI5=+00000"},
      {0, "变焦", "svg:right_normal", "VXX:LNSI5=+00100"},
      {0, "变焦", "svg:right_fast", "VXX:LNSI5=+00200"},
      {0, "测试图案", "关闭", "OTS:00"},
      {0, "测试图案", "设置", "OTS:01"},
      {1, "四像素驱动", "开", "VXX:QPDI1=+00001"},
      {1, "四像素驱动", "关", "VXX:QPDI1=+00000"},
  };
  // Grows by one command per press. Comparing only the last command would miss a button that sends
  // twice; the comparison with this list at the end catches it.
  QStringList expected;
  for (const Press& p : presses) {
    SCOPED_TRACE(std::string(p.section) + " / " + p.caption);
    h.showTab(p.tab);
    // expand clicks the header only while the section is closed, so several rows of one section in
    // a row do not fold it up again.
    if (p.tab == 0) h.expand(u(p.section));
    const QString caption = u(p.caption);
    // mid(4) drops "svg:" to get the asset name. The cast to the common base gives both branches
    // one type, as SvgBtn* and PaintedButton* do not convert to each other.
    QAbstractButton* b = caption.startsWith("svg:")
                             ? static_cast<QAbstractButton*>(h.arrow(u(p.section), caption.mid(4)))
                             : h.button(u(p.section), caption);
    // Null also when two buttons of the section share the caption, so an ambiguous row stops here
    // instead of pressing one of them by chance.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    // Has to succeed before last() below, which must not be called on an empty list.
    ASSERT_TRUE(pressAndWait(h, b, *t.selected));
    expected << u(p.command);
    EXPECT_EQ(commandsOf(*t.selected).last(), u(p.command));
  }
  // The system tab's lists, each with its initial choice.
  h.showTab(1);
  // Nothing is chosen before the press, so these are the defaults. They are not simply the first
  // entries: "图像模式" starts on its third entry, VPM:STD, and "开机画面" on its third, MLO:2.
  for (const auto& [label, command] :
       {std::pair{"图像模式", "VPM:STD"}, std::pair{"背景色", "OBC:0"}, std::pair{"开机画面", "MLO:2"},
        std::pair{"投影方式", "OIL:0"}, std::pair{"淡入", "VXX:SEFS1=0.0"}, std::pair{"淡出", "VXX:SEFS2=0.0"}}) {
    SCOPED_TRACE(label);
    DropdownRow* row = h.dropdown(u(label));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(pressAndWait(h, row->setButton(), *t.selected));
    expected << u(command);
  }
  EXPECT_EQ(commandsOf(*t.selected), expected);
  // Not even a connection may have been opened to these two, which is stricter than having
  // received no command.
  EXPECT_EQ(t.unselected->connectionCount(), 0);
  EXPECT_EQ(t.offline->connectionCount(), 0);
  EXPECT_EQ(h.ws.messages().first(), QStringLiteral("Sent: Power On"));
}

// For each list, checks the popup's height and the captions in order, then chooses every entry by
// mouse, presses the set button and compares the command.
TEST(ControlBarTest, EveryListEntryIsTheCommandThatSetSends) {
  Targets t;
  BarHarness h;
  h.setNodes(t.nodes());
  using Entries = std::vector<std::pair<const char*, const char*>>;  // caption, command, in list order
  // `name` is a section title on tab 0 and a row label on tab 1; dropdown() tries the section
  // first and falls back to the label.
  struct List {
    int tab;
    const char* name;
    Entries entries;
    // The configured upper limit of the popup's height, checked against both the combo's own value
    // and the window that really opens.
    int menuHeight;
  } lists[] = {
      {0,
       "镜头位移",
       {{"ET-D75LE6", "VXX:LNEI1=+00001"},
        {"ET-D75LE10", "VXX:LNEI1=+00002"},
        {"ET-D75LE20", "VXX:LNEI1=+00003"},
        {"ET-D75LE30", "VXX:LNEI1=+00004"},
        {"ET-D75LE40", "VXX:LNEI1=+00005"},
        {"ET-D75LE50", "VXX:LNEI1=+00009"},
        {"ET-D75LE8", "VXX:LNEI1=+00006"},
        {"ET-D75LE95", "VXX:LNEI1=+00007"},
        {"ET-D75LE90", "VXX:LNEI1=+00008"}},
       250},
      {0,
       "测试图案",
       {{"White", "OTS:01"},
        {"Black", "OTS:02"},
        {"Red", "OTS:22"},
        {"Green", "OTS:23"},
        {"Blue", "OTS:24"},
        {"Cyan", "OTS:28"},
        {"Magenta", "OTS:29"},
        {"Yellow", "OTS:30"},
        {"Window", "OTS:05"},
        {"Reversed Window", "OTS:06"},
        {"Color Bar Vert", "OTS:08"},
        {"Color Bar Horiz", "OTS:51"},
        {"对焦", "OTS:78"},
        {"Aspect Frame", "OTS:59"},
        {"Cross Hatch", "OTS:07"},
        {"Cross Hatch Red", "OTS:70"},
        {"Cross Hatch Green", "OTS:71"},
        {"Cross Hatch Blue", "OTS:72"},
        {"Cross Hatch Cyan", "OTS:73"},
        {"Cross Hatch Magenta", "OTS:74"},
        {"Cross Hatch Yellow", "OTS:75"},
        {"Circle", "OTS:87"}},
       300},
      {1,
       "图像模式",
       {{"Dynamic", "VPM:DYN"},
        {"Natural", "VPM:NAT"},
        {"Standard", "VPM:STD"},
        {"Cinema", "VPM:CIN"},
        {"Graphic", "VPM:GRA"},
        {"DICOM Sim.", "VPM:DIC"},
        {"User", "VPM:USR"}},
       250},
      {1, "背景色", {{"Blue", "OBC:0"}, {"Black", "OBC:1"}, {"User Logo", "OBC:2"}, {"Default Logo", "OBC:3"}}, 250},
      {1, "开机画面", {{"关", "MLO:0"}, {"User Logo", "MLO:1"}, {"Default Logo", "MLO:2"}}, 250},
      {1,
       "投影方式",
       {{"Front / Desk", "OIL:0"},
        {"Rear / Desk", "OIL:1"},
        {"Front / Ceiling", "OIL:2"},
        {"Rear / Ceiling", "OIL:3"},
        {"Front / Auto", "OIL:4"},
        {"Rear / Auto", "OIL:5"}},
       300},
      {1,
       "淡入",
       {{"0.0s (OFF)", "VXX:SEFS1=0.0"},
        {"0.5s", "VXX:SEFS1=0.5"},
        {"1.0s", "VXX:SEFS1=1.0"},
        {"1.5s", "VXX:SEFS1=1.5"},
        {"2.0s", "VXX:SEFS1=2.0"},
        {"2.5s", "VXX:SEFS1=2.5"},
        {"3.0s", "VXX:SEFS1=3.0"},
        {"3.5s", "VXX:SEFS1=3.5"},
        {"4.0s", "VXX:SEFS1=4.0"},
        {"5.0s", "VXX:SEFS1=5.0"},
        {"7.0s", "VXX:SEFS1=7.0"},
        {"10.0s", "VXX:SEFS1=10.0"}},
       250},
      {1,
       "淡出",
       {{"0.0s (OFF)", "VXX:SEFS2=0.0"},
        {"0.5s", "VXX:SEFS2=0.5"},
        {"1.0s", "VXX:SEFS2=1.0"},
        {"1.5s", "VXX:SEFS2=1.5"},
        {"2.0s", "VXX:SEFS2=2.0"},
        {"2.5s", "VXX:SEFS2=2.5"},
        {"3.0s", "VXX:SEFS2=3.0"},
        {"3.5s", "VXX:SEFS2=3.5"},
        {"4.0s", "VXX:SEFS2=4.0"},
        {"5.0s", "VXX:SEFS2=5.0"},
        {"7.0s", "VXX:SEFS2=7.0"},
        {"10.0s", "VXX:SEFS2=10.0"}},
       250},
  };
  for (const List& list : lists) {
    SCOPED_TRACE(list.name);
    h.showTab(list.tab);
    if (list.tab == 0) h.expand(u(list.name));
    DropdownRow* row = h.dropdown(u(list.name));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->combo()->menuHeight(), list.menuHeight);
    row->combo()->showPopup();
    ASSERT_TRUE(spinUntil([&] { return row->combo()->view()->isVisible(); }));
    // The list lives in a popup window of its own, so the height is taken from the view's window,
    // not from the view.
    const int opened = row->combo()->view()->window()->height();
    EXPECT_LE(opened, list.menuHeight);
    // The lower bound is 30 per entry, or 30 under the limit for long lists: 4 colours need
    // min(120, 220) = 120, the 22 patterns min(660, 270) = 270. A popup that opens squashed fails
    // here.
    EXPECT_GE(opened, std::min<int>(static_cast<int>(list.entries.size()) * 30, list.menuHeight - 30));
    // Closed again because choose() below opens the list itself for each entry.
    row->combo()->hidePopup();
    EXPECT_EQ(row->combo()->focusPolicy(), Qt::NoFocus);
    QStringList captions, expected;
    for (int i = 0; i < row->combo()->count(); ++i) captions << row->combo()->itemText(i);
    for (const auto& [caption, command] : list.entries) expected << u(caption);
    // Compares the full list, so a missing, extra or moved entry stops the test before the clicks,
    // which find their entries by caption.
    ASSERT_EQ(captions, expected);
    for (const auto& [caption, command] : list.entries) {
      SCOPED_TRACE(caption);
      // Fails if the caption is not found, or if the list does not open or does not close after
      // the click.
      ASSERT_TRUE(choose(row->combo(), u(caption)));
      EXPECT_EQ(row->combo()->currentText(), u(caption));
      ASSERT_TRUE(pressAndWait(h, row->setButton(), *t.selected));
      EXPECT_EQ(commandsOf(*t.selected).last(), u(command));
    }
  }
  // The choices are kept while the application runs: the state holds the last of each.
  EXPECT_EQ(h.bar->state().selectedLensType, QStringLiteral("VXX:LNEI1=+00008"));
  // The state stores the command, not the caption: "Circle" is the last pattern in the table and
  // is held as OTS:87.
  EXPECT_EQ(h.bar->state().selectedTestPattern, QStringLiteral("OTS:87"));
  EXPECT_EQ(h.bar->state().selectedFadeOut, QStringLiteral("VXX:SEFS2=10.0"));
}

// Pins the look of a fresh bar: sizes, tab titles, folded sections, default choices and focus
// policy. No projector is involved.
TEST(ControlBarTest, StartsCollapsedWithTheInitialChoices) {
  BarHarness h;
  EXPECT_EQ(h.bar->width(), 320);
  EXPECT_EQ(h.bar->tabStrip()->height(), 36);
  EXPECT_EQ(h.bar->tabStrip()->tabs(), (QStringList{u("常规"), u("系统"), u("自定义")}));
  EXPECT_EQ(h.bar->tabStrip()->currentIndex(), 0);
  // Counted so that the loop cannot pass by finding no collapsible header at all; the total is
  // checked after it.
  int collapsible = 0;
  for (auto* header : h.bar->findChildren<SectionHeader*>()) {
    if (!header->isCollapsible()) continue;
    ++collapsible;
    EXPECT_FALSE(header->isExpanded()) << header->title().toStdString();
  }
  EXPECT_EQ(collapsible, 7);
  // isVisibleTo asks whether the button would show if the bar did, so the answer depends on the
  // folded section and not on the state of the window.
  EXPECT_FALSE(h.button(u("快门"), u("打开"))->isVisibleTo(h.bar));
  h.expand(u("快门"));
  EXPECT_TRUE(h.button(u("快门"), u("打开"))->isVisibleTo(h.bar));
  EXPECT_TRUE(h.bar->state().isExpanded(BarSection::shutter));
  // These captions are the visible side of the defaults that the set buttons send, such as
  // "Default Logo" for MLO:2.
  struct Initial {
    const char* dropdown;
    const char* caption;
  } initial[] = {{"镜头位移", "ET-D75LE6"}, {"测试图案", "White"},        {"图像模式", "Standard"},
                 {"背景色", "Blue"},        {"开机画面", "Default Logo"}, {"投影方式", "Front / Desk"},
                 {"淡入", "0.0s (OFF)"},    {"淡出", "0.0s (OFF)"}};
  // Reaches the system tab's lists without showing that tab, which works because the harness has
  // waited until it is built.
  for (const Initial& i : initial) EXPECT_EQ(h.dropdown(u(i.dropdown))->combo()->currentText(), u(i.caption));
  // Nothing of the bar takes keyboard focus (an open list is a window of its own).
  for (auto* w : h.bar->findChildren<QWidget*>()) {
    if (w->window() != h.window.get()) continue;
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->metaObject()->className() << " " << w->objectName().toStdString();
  }
}

// Checks that a missing selection blocks sending but not choosing, then selects projectors and
// expects the earlier choices to be sent.
TEST(ControlBarTest, WithoutSelectionNothingSendsButChoicesAreKeptForLater) {
  Targets t;
  BarHarness h;
  h.setNodes(t.nodes(false));
  EXPECT_FALSE(h.bar->isBarEnabled());
  h.expand(u("测试图案"));
  h.expand(u("镜头位移"));
  int sending = 0;
  for (auto* b : h.bar->findChildren<QAbstractButton*>()) {
    // A button counts as sending when it carries a valid "command" property or is the set button
    // of a list. Others, which must keep working without a selection, are skipped.
    if (!b->property("command").isValid() && b->objectName() != QStringLiteral("set")) continue;
    ++sending;
    EXPECT_FALSE(b->isEnabled()) << b->text().toStdString() << b->objectName().toStdString();
  }
  // 47 in all: the 41 buttons pressed one by one in the first test plus the set buttons of the six
  // system lists. A new sending button changes this sum.
  EXPECT_EQ(sending, 2 + 2 + 2 + 4 + 12 + 2 + 1 + 6 + 6 + 1 + 1 + 6 + 2);
  // The tabs, the headers and the lists still work.
  h.showTab(1);
  EXPECT_EQ(h.bar->tabStrip()->currentIndex(), 1);
  ASSERT_TRUE(choose(h.dropdown(u("淡出"))->combo(), QStringLiteral("10.0s")));
  h.showTab(0);
  ASSERT_TRUE(choose(h.dropdown(u("测试图案"))->combo(), QStringLiteral("Circle")));
  QTest::mouseClick(h.dropdown(u("测试图案"))->setButton(), Qt::LeftButton);
  // The condition is never true, so this just runs the event loop for the 30 ms in which a wrongly
  // started send could reach the fake.
  spinUntil([] { return false; }, 30);
  EXPECT_EQ(t.selected->connectionCount(), 0);

  // Selecting a projector enables everything that sends; the stored choices go out.
  h.ws.ws->selectNodesInGroup(QString());  // nothing has no group: still none selected
  // This selects "b" and "c" as well, so from here on the comparison looks at the first fake's
  // commands alone.
  h.ws.ws->selectAll();
  ASSERT_TRUE(h.bar->isBarEnabled());
  ASSERT_TRUE(pressAndWait(h, h.dropdown(u("测试图案"))->setButton(), *t.selected));
  h.showTab(1);
  ASSERT_TRUE(pressAndWait(h, h.dropdown(u("淡出"))->setButton(), *t.selected));
  // Exactly two entries, in press order: the earlier click on the disabled button was not queued
  // for later.
  EXPECT_EQ(commandsOf(*t.selected), (QStringList{u("OTS:87"), u("VXX:SEFS2=10.0")}));
  h.ws.ws->deselectAll();
  EXPECT_FALSE(h.dropdown(u("淡出"))->setButton()->isEnabled());
}

// The arrows show no text: assistive tools (and this test) find them by their names, which
// say section, direction and speed; every icon-only button of the bar has one.
TEST(ControlBarTest, IconOnlyButtonsCarryNamesAndTheLensButtonsStillSendByName) {
  Targets t;
  BarHarness h;
  h.setNodes(t.nodes());
  h.expand(u("镜头位移"));
  auto byName = [&](const QString& name) -> QAbstractButton* {
    // Searches the whole bar and gives null for two matches, so a successful lookup also proves
    // that the name is unique.
    QAbstractButton* found = nullptr;
    for (auto* b : h.bar->findChildren<QAbstractButton*>())
      if (b->accessibleName() == name) {
        if (found) return nullptr;  // ambiguous
        found = b;
      }
    return found;
  };
  QStringList lensNames;
  for (auto* b : h.section(u("镜头位移"))->findChildren<SvgBtn*>()) lensNames << b->accessibleName();
  EXPECT_EQ(lensNames.size(), 12);
  // Works in place, so a size that is still 12 proves the names distinct: four directions times
  // three speeds.
  lensNames.removeDuplicates();
  EXPECT_EQ(lensNames.size(), 12);
  // One case per direction with differing speeds; the commands agree with those the same arrows
  // send when found by asset.
  struct Case {
    const char* name;
    const char* command;
  } cases[] = {{"镜头位移 ↑ — 快速", "VXX:LNSI3=+00200"},
               {"镜头位移 ↓ — 慢速", "VXX:LNSI3=+00001"},
               {"镜头位移 ← — 正常速度", "VXX:LNSI2=+00101"},
               {"镜头位移 → — 快速", "VXX:LNSI2=+00200"}};
  for (const Case& c : cases) {
    QAbstractButton* b = byName(u(c.name));
    ASSERT_NE(b, nullptr) << c.name;
    ASSERT_TRUE(pressAndWait(h, b, *t.selected)) << c.name;
    EXPECT_EQ(commandsOf(*t.selected).last(), QString::fromLatin1(c.command)) << c.name;
  }
  h.expand(u("对焦"));
  EXPECT_NE(byName(u("对焦 ← — 慢速")), nullptr);
  // Every button without a caption that takes a click is named, on every tab (the favourites,
  // the custom tab's edit and delete).
  h.bar->addFavorite(1);
  h.ws.container.read(customCommandsProvider).add(u("Home"), QStringLiteral("VXX:LNSI1=+00001"));
  // The new command's row does not have to appear at once, so the test waits for its edit button
  // before counting.
  ASSERT_TRUE(spinUntil([&] { return !h.bar->tabPage(2)->findChildren<QAbstractButton*>(u("edit")).isEmpty(); }));
  int unnamed = 0;
  // Disabled buttons are left out, as only those that take a click need a name here.
  for (auto* b : h.bar->findChildren<QAbstractButton*>())
    if (b->text().isEmpty() && b->isEnabled() && b->accessibleName().isEmpty()) ++unnamed;
  EXPECT_EQ(unnamed, 0);
  EXPECT_EQ(h.slot(1)->accessibleName(),
            patternSlot(h.bar->favorites(), 1, h.bar->state().selectedTestPattern, true).tooltip());
  EXPECT_TRUE(h.slot(1)->accessibleName().endsWith(u("Ctrl+点击移除")));
  EXPECT_EQ(h.bar->tabPage(2)->findChild<QAbstractButton*>(u("edit"))->accessibleName(), u("编辑"));
  EXPECT_EQ(h.bar->tabPage(2)->findChild<QAbstractButton*>(u("delete"))->accessibleName(), u("删除"));
}

// Shows that throttling is one flag shared by the whole bar: a lens shift in flight also blocks
// the focus arrows, while unthrottled buttons still go out.
TEST(ControlBarTest, ThrottledButtonsDropPressesWhileOneSendIsInFlight) {
  auto slow = unprotectedFake(44);
  slow->setFault(FakeProjector::Fault::silentAfterCommand);  // answers only by the reply time-out
  BarHarness h;
  h.setNodes({nodeFor(*slow, "s").copyWith({.isSelected = true})});
  h.expand(u("镜头位移"));
  h.expand(u("对焦"));
  h.expand(u("测试图案"));
  SvgBtn* up = h.arrow(u("镜头位移"), QStringLiteral("up_fast"));
  SvgBtn* focus = h.arrow(u("对焦"), QStringLiteral("left_slow"));
  // Clicks up, focus, up, focus, up without running the event loop on purpose in between. Only the
  // first may go out, hence one LNSI3 and no LNSI4 in the counts below.
  for (int i = 0; i < 5; ++i) QTest::mouseClick(i % 2 ? static_cast<QAbstractButton*>(focus) : up, Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return slow->totalExchanges() == 1; }));
  EXPECT_TRUE(h.bar->state().isSending);
  EXPECT_TRUE(up->isEnabled());  // not drawn disabled meanwhile

  // Unthrottled buttons go out at once meanwhile: home, and a favourite slot.
  QTest::mouseClick(h.button(u("镜头位移"), u("归位")), Qt::LeftButton);
  // The slot takes the current test pattern, still the default White, which is why OTS:01 is
  // expected once below.
  h.bar->addFavorite(0);
  QTest::mouseClick(h.slot(0), Qt::LeftButton);
  // Three exchanges: the first arrow, home and the favourite. The four dropped clicks add nothing.
  ASSERT_TRUE(spinUntil([&] { return slow->totalExchanges() == 3; }));
  EXPECT_TRUE(h.bar->state().isSending);
  // Collapsing the section does not lose the end of the send.
  QTest::mouseClick(h.bar->findChild<SectionHeader*>(QStringLiteral("header:") + u("镜头位移")), Qt::LeftButton);

  // The failed send (time-out) clears the flag; the next press goes out.
  ASSERT_TRUE(spinUntil([&] { return !h.bar->state().isSending; }));
  // Counted after the flag has cleared, so a press that had been queued rather than dropped would
  // have had the chance to show up.
  EXPECT_EQ(slow->exchangeCount(QStringLiteral("VXX:LNSI3=+00200")), 1);
  EXPECT_EQ(slow->exchangeCount(QStringLiteral("VXX:LNSI4=+00001")), 0);
  EXPECT_EQ(slow->exchangeCount(QStringLiteral("VXX:LNSI1=+00001")), 1);
  EXPECT_EQ(slow->exchangeCount(QStringLiteral("OTS:01")), 1);
  EXPECT_TRUE(h.ws.messages().contains(QStringLiteral("Failed: Lens Shift V")));
  QTest::mouseClick(focus, Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return slow->exchangeCount(QStringLiteral("VXX:LNSI4=+00001")) == 1; }));
  ASSERT_TRUE(spinUntil([&] { return !h.bar->state().isSending; }));
}

// The harness sits in a unique_ptr and its window is destroyed by hand, so the workspace outlives
// the bar and can finish the send.
TEST(ControlBarTest, AThrottledSendEndingAfterTheBarIsGoneTouchesNothing) {
  auto slow = unprotectedFake(45);
  slow->setFault(FakeProjector::Fault::silentAfterCommand);
  auto h = std::make_unique<BarHarness>();
  h->setNodes({nodeFor(*slow, "s").copyWith({.isSelected = true})});
  h->expand(u("变焦"));
  QTest::mouseClick(h->arrow(u("变焦"), QStringLiteral("right_fast")), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return slow->totalExchanges() == 1; }));
  h->window.reset();  // the bar goes while its send is in flight
  // h->bar dangles from here on, since the window owned it; only h->ws may be used. The single
  // message shows that the send ran to its end without the bar.
  ASSERT_TRUE(spinUntil([&] { return h->ws.messages().size() == 1; }));
  EXPECT_EQ(h->ws.messages().first(), QStringLiteral("Failed: Zoom Adjust"));
}

// --- start-up --------------------------------------------------------------------------------

TEST(ControlBarStartTest, TheOtherTabsComeAfterTheFirstFrameAndFollowTheSelection) {
  Targets t;
  // With false the constructor returns without waiting, so the checks below run before the later
  // tabs are built.
  BarHarness h({}, false);
  EXPECT_FALSE(h.bar->isTabBuilt(1));
  EXPECT_FALSE(h.bar->isTabBuilt(2));
  EXPECT_NE(h.ws.container.peek(customCommandsProvider), nullptr) << "the custom tab's list starts with the bar";
  h.setNodes(t.nodes());  // selected before the tabs exist
  ASSERT_TRUE(spinUntil([&] { return h.bar->isTabBuilt(1) && h.bar->isTabBuilt(2); }, 2000));
  // Building the remaining tabs must not switch to them: the first stays current and visible.
  EXPECT_EQ(h.bar->tabStrip()->currentIndex(), 0);
  EXPECT_TRUE(h.bar->tabPage(0)->isVisible());
  EXPECT_FALSE(h.bar->tabPage(1)->isVisible());
  // Tabs built late must pick up the selection made before they existed, not just later changes;
  // the deselection below covers those.
  EXPECT_TRUE(h.dropdown(u("图像模式"))->setButton()->isEnabled());
  EXPECT_TRUE(h.button(u("四像素驱动"), u("开"))->isEnabled());
  h.setNodes(t.nodes(false));
  EXPECT_FALSE(h.dropdown(u("图像模式"))->setButton()->isEnabled());
  EXPECT_FALSE(h.button(u("四像素驱动"), u("开"))->isEnabled());
}

// Covers two ways to need a tab early: asking for its page in code, which builds that page alone,
// and clicking, which builds both.
TEST(ControlBarStartTest, ATabAskedForOrClickedBeforeTheFirstFrameIsThere) {
  {
    // The inner scope destroys this bar before the second one is built, so the click case starts
    // with unbuilt tabs.
    BarHarness h({}, false);
    EXPECT_NE(qobject_cast<CustomCommandsTab*>(h.bar->tabPage(2)), nullptr);
    EXPECT_FALSE(h.bar->isTabBuilt(1));
  }
  BarHarness h({}, false);
  // Makes sure the click below really meets an unbuilt tab; otherwise the test would prove
  // nothing.
  ASSERT_FALSE(h.bar->isTabBuilt(1));
  h.showTab(1);  // the first input builds the rest before it is handled
  EXPECT_TRUE(h.bar->isTabBuilt(1));
  EXPECT_TRUE(h.bar->isTabBuilt(2));
  EXPECT_EQ(h.bar->tabStrip()->currentIndex(), 1);
  EXPECT_TRUE(h.bar->tabPage(1)->isVisible());
  EXPECT_NE(h.dropdown(u("淡入")), nullptr);
}

// The pictures are made on demand: one for the closed box, the rest on opening. The icon counts
// before and after showPopup tell the two apart.
TEST(ControlBarStartTest, TestPatternPicturesAreMadeWhenTheListFirstOpens) {
  BarHarness h;
  h.expand(u("测试图案"));
  DropdownCombo* combo = h.dropdown(u("测试图案"))->combo();
  ASSERT_EQ(combo->count(), 22);
  // Drawing the box makes the picture of the entry it shows, and only that one.
  ASSERT_TRUE(spinUntil([&] { return !combo->itemIcon(combo->currentIndex()).isNull(); }, 2000));
  int pictures = 0;
  // Reading itemIcon does not create a picture, so the count reflects what drawing has made so
  // far: 1 of 22.
  for (int i = 0; i < combo->count(); ++i) pictures += combo->itemIcon(i).isNull() ? 0 : 1;
  EXPECT_EQ(pictures, 1);
  combo->showPopup();
  // Runs right after showPopup without waiting, so the pictures have to be complete when that call
  // returns.
  for (int i = 0; i < combo->count(); ++i)
    EXPECT_FALSE(combo->itemIcon(i).isNull()) << combo->itemText(i).toStdString();
  combo->hidePopup();
  // A list below the box, not a menu over it.
  EXPECT_EQ(combo->style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, combo), 0);
  // The other lists have no pictures.
  EXPECT_TRUE(h.dropdown(u("镜头位移"))->combo()->itemIcon(0).isNull());
}

}  // namespace
}  // namespace halvex
