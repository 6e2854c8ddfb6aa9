/*
 * Drives the add-projector dialog through mouse clicks and key presses and compares the entries it
 * hands over, the notices on the window and the texts shown. The manual tests need no projectors.
 * The discovery tests run either a real scan against fake projectors on loopback addresses or a
 * fed session whose hits and end the test decides. Hand-overs are collected in the fixture, so a
 * test can still inspect them after the dialog has closed. Much of the behaviour is asynchronous,
 * and the tests run the event loop with spinUntil both to wait for a state and to show that
 * nothing arrives late.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/add_projector_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "core/services/completion.h"
#include "features/workspace/presentation/providers/workspace_harness.h"
#include "ui/dialogs/notices.h"
#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_dialogs.h"
#include "support/fake_network.h"
#include "support/gui_theme_switch.h"

namespace halvex {
namespace {

using test::FakeNetwork;
using test::FakeProjector;
using test::spinUntil;

// Bounds each protocol step at 300 ms, so an address that doesn't answer holds a scan up only
// briefly.
const ProtocolTimeouts kShort{.connectMs = 300, .greetingMs = 300, .replyMs = 300, .checkConnectionMs = 300};

AddProjectorDialogSettings onPrefix(const QString& address) {
  AddProjectorDialogSettings s;
  s.timeouts = kShort;
  s.listInterfaces = [address]() -> QCoro::Task<std::vector<DiscoveryInterface>> {
    co_return std::vector<DiscoveryInterface>{{QStringLiteral("lo-test"), {address}}};
  };
  return s;
}

// A scan the test feeds: it records how it was started and reaches no network.
class FedScanSession : public ProjectorScanSession {
 public:
  struct Start {
    QString prefix;
    int port;
    QString login, password;
    // Lets a test compare the whole list of recorded starts at once.
    bool operator==(const Start&) const = default;
  };
  FedScanSession() : ProjectorScanSession(ProtocolTimeouts{}) {}
  // Only notes the arguments and turns the flag on; hits and the end come from feed() and end().
  void start(const QString& prefix, int port, const QString& login, const QString& password) override {
    starts.append({prefix, port, login, password});
    scanning = true;
  }
  // Clears the flag without emitting finished(), unlike end(), which plays a scan that ran to its
  // last address.
  void stop() override { scanning = false; }
  bool isScanning() const override { return scanning; }
  void feed(const QList<FoundProjector>& hits) {
    for (const FoundProjector& hit : hits) emit found(hit);
  }
  // The flag falls before the signal, so a slot that asks isScanning() during finished() already
  // gets false.
  void end() {
    scanning = false;
    emit finished();
  }

  QList<Start> starts;
  bool scanning = false;
};

// The discovery tab's session, fed by the test (each tab built makes a new one).
struct FedSessions {
  // The factory keeps a pointer to this struct, which must therefore live as long as a discovery
  // tab can still be built from these settings.
  AddProjectorDialogSettings settings(const QString& address) {
    AddProjectorDialogSettings s = onPrefix(address);
    s.scanSession = [this]() -> std::unique_ptr<ProjectorScanSession> {
      auto session = std::make_unique<FedScanSession>();
      // Noted before the session is returned, since the caller owns it from then on.
      last = session.get();
      return session;
    };
    return s;
  }
  // A QPointer turns null when the session is destroyed, so the tests check it before use and
  // can't reach into a session that went with its tab.
  QPointer<FedScanSession> last;
};

// What populateDiscoveryPeers' projectors answer a scan with the fakes' credentials.
const QList<FoundProjector> kPeerHits = {
    {"127.0.37.10", "PT-RZ120", ProbeResult::online},
    {"127.0.37.11", "127.0.37.11", ProbeResult::unauthorized},
    {"127.0.37.60", "PT-VMZ60", ProbeResult::unprotected},
    {"127.0.37.200", "PT-MZ880", ProbeResult::online},
};

// Fixture with a visible window, without which isVisible() on the dialog's fields would be false,
// and a log of what the dialogs handed over. Each test gets its own container, window and log.
class AddProjectorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1100, 760);
    window.show();
  }
  void TearDown() override {
    while (!DialogFrame::openFrames().isEmpty()) DialogFrame::openFrames().last()->reject();
    // The condition is never true, so this just runs the event loop for the time given and lets
    // deferred deletions happen while window and container still exist.
    spinUntil([] { return false; }, 20);
  }

  // The first argument lists the addresses already in the project, which decide both duplicates
  // and the room left under the limit. The dialog is returned open and must be the topmost frame.
  AddProjectorDialog* open(QStringList existing = {}, AddProjectorDialogSettings settings = onPrefix("127.0.37.1")) {
    AddProjectorDialog* dialog = showAddProjectorDialog(container, &window, std::move(existing), std::move(settings));
    // Each signal appends one list, so handed.size() counts hand-overs and not projectors. With
    // the window as context the connection outlives the dialog's closing but not the window.
    QObject::connect(dialog, &AddProjectorDialog::projectorsAdded, &window,
                     [this](const QList<ProjectorEntry>& entries) { handed.append(entries); });
    EXPECT_FALSE(DialogFrame::openFrames().isEmpty());
    EXPECT_EQ(DialogFrame::openFrames().last(), dialog);
    return dialog;
  }
  // Clears first because fields such as the port start with a text. Real key presses pass through
  // the field's input filter, which a plain setText() could get round.
  static void type(FormField* field, const QString& text) {
    field->edit()->clear();
    QTest::keyClicks(field->edit(), text);
  }
  static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // Notices belong to the window and not to the dialog, which is why they can be read after it has
  // closed.
  QStringList notices() { return NoticeHost::of(&window)->texts(); }
  // Opens the discovery tab and scans the given network with the fakes' credentials.
  static AutoDiscoveryTab* startScan(AddProjectorDialog* dialog, const FakeNetwork& net) {
    return startScan(dialog, net.port());
  }
  // Waits for the interface list before typing, because the list arrives asynchronously and the
  // scan needs an address chosen from it. The checks here are EXPECT, as gtest's ASSERT can't be
  // used in a function that returns a value.
  static AutoDiscoveryTab* startScan(AddProjectorDialog* dialog, int port) {
    dialog->setCurrentTab(AddProjectorDialog::discoveryTab);
    AutoDiscoveryTab* tab = dialog->discoveryTabWidget();
    EXPECT_TRUE(spinUntil([&] { return tab->interfacesLoaded(); }));
    type(tab->portField(), QString::number(port));
    type(tab->loginField(), "admin");
    type(tab->passwordField(), "panasonic");
    click(tab->scanButton());
    return tab;
  }
  static bool isOpen() { return !DialogFrame::openFrames().isEmpty(); }

  ProviderContainer container;
  QWidget window;
  QList<QList<ProjectorEntry>> handed;
};

// The tabs and the mode segments keep the look of the theme shown, also when it changes while
// the dialog is open.
TEST_F(AddProjectorDialogTest, TabsAndSegmentsFollowAThemeChange) {
  AddProjectorDialog* dialog = open();
  auto* tabs = dialog->findChild<QTabBar*>(QStringLiteral("AddProjectorTabs"));
  ASSERT_NE(tabs, nullptr);
  ManualAddTab* tab = dialog->manualTabWidget();
  const auto showsTheTheme = [&] {
    EXPECT_TRUE(test::showsSheetLook(tabs, SheetLook::headerTabs));
    EXPECT_TRUE(test::showsSheetLook(tab->singleSegment(), SheetLook::outlinedSegment));
    EXPECT_TRUE(test::showsSheetLook(tab->rangeSegment(), SheetLook::outlinedSegment));
  };
  showsTheTheme();
  {
    test::LightThemeForScope light;
    showsTheTheme();
    // Compares with a concrete colour of the light theme, so a tab bar that kept its dark sheet is
    // caught here too.
    EXPECT_TRUE(tabs->styleSheet().contains(AppTheme::lightTheme().colorScheme.primary.name()));
    // The segments' rounded ends stay where they were.
    EXPECT_EQ(tab->singleSegment()->property("segment").toString(), "first");
    EXPECT_EQ(tab->rangeSegment()->property("segment").toString(), "last");
  }
  showsTheTheme();
}

// ---------------------------------------------------------------------------------------
// Manual tab

TEST_F(AddProjectorDialogTest, OpensOnTheManualTabWithItsInitialTexts) {
  AddProjectorDialog* dialog = open();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->size(), QSize(500, 620));
  EXPECT_EQ(dialog->tabBar()->count(), 2);
  EXPECT_EQ(dialog->tabBar()->tabText(0), "手动添加");
  EXPECT_EQ(dialog->tabBar()->tabText(1), "自动发现");
  ManualAddTab* tab = dialog->manualTabWidget();
  ASSERT_TRUE(tab);
  EXPECT_FALSE(tab->rangeMode());
  EXPECT_TRUE(tab->singleSegment()->isChecked());
  EXPECT_EQ(tab->portField()->text(), "1024");
  EXPECT_EQ(tab->passwordField()->edit()->echoMode(), QLineEdit::Password);
  // Both modes' fields exist from the start, and the mode only decides which of them show.
  EXPECT_TRUE(tab->ipField()->isVisible());
  EXPECT_FALSE(tab->startIpField()->isVisible());
}

TEST_F(AddProjectorDialogTest, SingleAddressIsHandedOverAsTypedAndTheDialogCloses) {
  ManualAddTab* tab = open()->manualTabWidget();
  type(tab->ipField(), "10.20.30.40");
  type(tab->portField(), "20a48");  // the letter is dropped
  EXPECT_EQ(tab->portField()->text(), "2048");
  type(tab->loginField(), " admin");
  type(tab->passwordField(), "secret ");
  click(tab->addButton());
  ASSERT_EQ(handed.size(), 1);
  // The spaces in " admin" and "secret " must survive, since they may be part of the credentials.
  // Nothing was probed on this path, so the entry carries the status offline.
  const ProjectorEntry expected{"10.20.30.40", 2048, " admin", "secret ", ProbeResult::offline};
  EXPECT_EQ(handed.front(), QList<ProjectorEntry>{expected});
  EXPECT_FALSE(isOpen());
}

TEST_F(AddProjectorDialogTest, RuleMessagesAppearOnlyWhenAddIsPressedAndStayUntilTheNextPress) {
  ManualAddTab* tab = open()->manualTabWidget();
  type(tab->ipField(), "10.0.0");
  // Removes the default 1024, as the "required" message appears only for an empty port.
  tab->portField()->edit()->clear();
  EXPECT_EQ(tab->ipField()->error(), "");
  click(tab->addButton());
  EXPECT_EQ(tab->ipField()->error(), "IP 地址格式无效");
  EXPECT_EQ(tab->portField()->error(), "端口是必需的");
  type(tab->ipField(), "10.0.0.1");
  // The address is valid by now, but the message of the last press stays until Add is pressed
  // again.
  EXPECT_EQ(tab->ipField()->error(), "IP 地址格式无效");
  // One above the highest port, 65535.
  type(tab->portField(), "65536");
  click(tab->addButton());
  EXPECT_EQ(tab->ipField()->error(), "");
  EXPECT_EQ(tab->portField()->error(), "无效端口 (1-65535)");
  EXPECT_TRUE(handed.isEmpty());
  EXPECT_TRUE(isOpen());
  type(tab->portField(), "1024");
  click(tab->addButton());
  EXPECT_EQ(handed.size(), 1);
}

TEST_F(AddProjectorDialogTest, AnAddressAlreadyInTheProjectIsRefusedAndTheTextsStay) {
  // The port keeps its default, so the duplicate address is the only reason left for a refusal.
  ManualAddTab* tab = open({"192.168.1.10"})->manualTabWidget();
  type(tab->ipField(), "192.168.1.10");
  type(tab->loginField(), "admin");
  click(tab->addButton());
  EXPECT_THAT(notices(), testing::Contains(QString("此 IP 地址已在项目中存在")));
  EXPECT_TRUE(isOpen());
  EXPECT_TRUE(handed.isEmpty());
  EXPECT_EQ(tab->ipField()->text(), "192.168.1.10");
  EXPECT_EQ(tab->loginField()->text(), "admin");
}

TEST_F(AddProjectorDialogTest, RangeSkipsDuplicatesWithANoticeThatOutlivesTheDialog) {
  ManualAddTab* tab = open({"192.168.1.11"})->manualTabWidget();
  click(tab->rangeSegment());
  EXPECT_TRUE(tab->rangeMode());
  EXPECT_FALSE(tab->ipField()->isVisible());
  type(tab->startIpField(), "192.168.1.10");
  type(tab->endIpField(), "192.168.1.12");
  click(tab->addButton());
  // The range .10 to .12 without the existing .11 arrives as one hand-over of two entries, not as
  // one signal per address.
  ASSERT_EQ(handed.size(), 1);
  QStringList ips;
  for (const auto& e : handed.front()) ips << e.ip;
  EXPECT_EQ(ips, (QStringList{"192.168.1.10", "192.168.1.12"}));
  EXPECT_FALSE(isOpen());
  EXPECT_THAT(notices(), testing::Contains(QString("已跳过 1 个重复 IP")));
}

// The addresses of a workspace of `count` projectors, none in the subnets the tests add from.
QStringList workspaceOf(int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) out << QStringLiteral("10.9.%1.%2").arg(i / 250).arg(i % 250 + 1);
  return out;
}

TEST_F(AddProjectorDialogTest, RangeBeyondTheProjectorLimitAddsWhatFitsAndSaysHowManyNot) {
  // With 498 of 500 places taken, the five addresses .10 to .14 leave two added and three
  // reported.
  ManualAddTab* tab = open(workspaceOf(498))->manualTabWidget();
  click(tab->rangeSegment());
  type(tab->startIpField(), "192.168.1.10");
  type(tab->endIpField(), "192.168.1.14");
  click(tab->addButton());
  ASSERT_EQ(handed.size(), 1);
  EXPECT_EQ(handed.front().size(), 2);
  EXPECT_FALSE(isOpen());
  EXPECT_THAT(notices(), testing::Contains(QString("项目最多容纳 500 台投影机，3 个未添加")));
}

TEST_F(AddProjectorDialogTest, RefusedRangesKeepTheDialogOpen) {
  struct Case {
    QString start, end;
    QStringList existing;
    QString notice;
  };
  // In the last case each address is a duplicate. The skip notice is the same as for a partly new
  // range, but with nothing to hand over the dialog stays open.
  const std::vector<Case> cases = {
      {"10.0.0.1", "10.0.1.1", {}, "起始和结束 IP 必须在同一子网（前3段相同）"},
      {"192.168.1.20", "192.168.1.10", {}, "起始 IP 必须小于或等于结束 IP"},
      {"192.168.1.1", "192.168.1.2", {"192.168.1.1", "192.168.1.2"}, "已跳过 2 个重复 IP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice.toStdString());
    ManualAddTab* tab = open(c.existing)->manualTabWidget();
    tab->setRangeMode(true);
    type(tab->startIpField(), c.start);
    type(tab->endIpField(), c.end);
    click(tab->addButton());
    // Looks for the notice anywhere in the list, since those of earlier rounds may still be on the
    // same window.
    EXPECT_THAT(notices(), testing::Contains(c.notice));
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(handed.isEmpty());
    // Closes this round's dialog, so that isOpen() in the next one speaks of the new dialog only.
    DialogFrame::openFrames().last()->reject();
  }
}

TEST_F(AddProjectorDialogTest, ModeSwitchKeepsTextsAndTabSwitchStartsAfresh) {
  AddProjectorDialog* dialog = open();
  ManualAddTab* tab = dialog->manualTabWidget();
  type(tab->ipField(), "10.0.0.5");
  type(tab->portField(), "4352");
  click(tab->rangeSegment());
  type(tab->startIpField(), "10.0.0.1");
  click(tab->singleSegment());
  EXPECT_EQ(tab->ipField()->text(), "10.0.0.5");
  click(tab->rangeSegment());
  EXPECT_EQ(tab->startIpField()->text(), "10.0.0.1");

  dialog->setCurrentTab(AddProjectorDialog::discoveryTab);
  EXPECT_TRUE(dialog->discoveryTabWidget());
  dialog->setCurrentTab(AddProjectorDialog::manualTab);
  // Switching tabs builds the manual tab anew, so the pointer has to be fetched again; the earlier
  // one refers to a tab that has been given up.
  tab = dialog->manualTabWidget();
  ASSERT_TRUE(tab);
  EXPECT_FALSE(tab->rangeMode());
  EXPECT_EQ(tab->ipField()->text(), "");
  EXPECT_EQ(tab->startIpField()->text(), "");
  EXPECT_EQ(tab->portField()->text(), "1024");
}

TEST_F(AddProjectorDialogTest, CancelAndAClickBesideCloseWithoutEffect) {
  ManualAddTab* tab = open()->manualTabWidget();
  type(tab->ipField(), "10.0.0.5");
  click(tab->cancelButton());
  EXPECT_FALSE(isOpen());
  tab = open()->manualTabWidget();
  type(tab->ipField(), "10.0.0.5");
  DialogFrame::dismissTop();
  EXPECT_FALSE(isOpen());
  // Leaves time for a hand-over that might be posted late before the log is checked.
  spinUntil([] { return false; }, 20);
  EXPECT_TRUE(handed.isEmpty());
}

// ---------------------------------------------------------------------------------------
// Discovery tab against fake projectors on 127.0.37.x

// The discovery peers of fake_network.h (.200 is already in the project).
void populate(FakeNetwork& net) { test::populateDiscoveryPeers(net, QStringLiteral("127.0.37")); }

QStringList resultIps(const AutoDiscoveryTab* tab) {
  QStringList out;
  // Keeps the order of the result list, so comparisons with it also check the sorting.
  for (const auto& r : tab->results()) out << r.ip;
  return out;
}

TEST_F(AddProjectorDialogTest, DiscoveryListsTheInterfacesItIsGiven) {
  AddProjectorDialogSettings s = onPrefix("127.0.37.1");
  s.listInterfaces = []() -> QCoro::Task<std::vector<DiscoveryInterface>> {
    co_return std::vector<DiscoveryInterface>{{"eth0", {"127.0.41.7", "127.0.42.7"}}, {"eth1", {"127.0.43.7"}}};
  };
  AddProjectorDialog* dialog = open({}, s);
  dialog->setCurrentTab(AddProjectorDialog::discoveryTab);
  AutoDiscoveryTab* tab = dialog->discoveryTabWidget();
  ASSERT_TRUE(tab);
  ASSERT_TRUE(spinUntil([&] { return tab->interfacesLoaded(); }));
  ASSERT_EQ(tab->interfaceBox()->count(), 2);
  EXPECT_EQ(tab->interfaceBox()->itemText(0), "eth0  127.0.41.7");
  EXPECT_EQ(tab->interfaceBox()->itemText(1), "eth1  127.0.43.7");
  EXPECT_EQ(tab->chosenAddress(), "127.0.41.7");
  EXPECT_EQ(tab->portField()->text(), "1024");
  EXPECT_EQ(tab->passwordField()->edit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(tab->scanButton()->text(), "扫描网络");
  EXPECT_EQ(tab->addButton()->text(), "添加选中 (0)");
  EXPECT_FALSE(tab->addButton()->isEnabled());
  EXPECT_TRUE(tab->findChild<QWidget*>("NoResults")->isVisible());
  tab->interfaceBox()->setCurrentIndex(1);
  // setCurrentIndex() doesn't emit activated(), which Qt sends only for a choice by the user, so
  // the test emits it itself.
  emit tab->interfaceBox()->activated(1);
  EXPECT_EQ(tab->chosenAddress(), "127.0.43.7");
}

TEST_F(AddProjectorDialogTest, WithoutInterfacesTheWarningShowsAndScanDoesNothing) {
  AddProjectorDialogSettings s;
  s.timeouts = kShort;
  s.listInterfaces = []() -> QCoro::Task<std::vector<DiscoveryInterface>> { co_return {}; };
  AddProjectorDialog* dialog = open({}, s);
  dialog->setCurrentTab(AddProjectorDialog::discoveryTab);
  AutoDiscoveryTab* tab = dialog->discoveryTabWidget();
  // An empty list also counts as loaded; the warning is shown for that result and not for a list
  // still on its way.
  ASSERT_TRUE(spinUntil([&] { return tab->interfacesLoaded(); }));
  EXPECT_TRUE(tab->findChild<QWidget*>("NoInterfaces")->isVisible());
  EXPECT_FALSE(tab->interfaceBox()->isVisible());
  EXPECT_FALSE(tab->portField()->isVisible());
  click(tab->scanButton());
  EXPECT_FALSE(tab->isScanning());
  EXPECT_EQ(tab->scanButton()->text(), "扫描网络");
}

TEST_F(AddProjectorDialogTest, AnInterfaceListArrivingAfterTheTabIsGoneIsIgnored) {
  Completion<bool> release;
  AddProjectorDialogSettings s;
  s.listInterfaces = [release]() -> QCoro::Task<std::vector<DiscoveryInterface>> {
    // Copies the completion into the coroutine's own frame before it first suspends. The lambda
    // may be destroyed with the dialog, and after resuming its capture could no longer be read.
    const Completion<bool> gate = release;
    co_await gate.wait();
    co_return std::vector<DiscoveryInterface>{{"eth0", {"127.0.37.1"}}};
  };
  AddProjectorDialog* dialog = open({}, s);
  dialog->setCurrentTab(AddProjectorDialog::discoveryTab);
  EXPECT_FALSE(dialog->discoveryTabWidget()->interfacesLoaded());
  dialog->setCurrentTab(AddProjectorDialog::manualTab);
  dialog->reject();
  spinUntil([] { return false; }, 20);  // the tab and the dialog are deleted
  // Resumes the lister after its tab has gone. The test passes if the late list is dropped without
  // touching the deleted widgets.
  release.complete(true);
  spinUntil([] { return false; }, 20);
  SUCCEED();
}

TEST_F(AddProjectorDialogTest, DiscoveryFindsTheProjectorsAndHandsThemOverWithTheFieldsOfNow) {
  FakeNetwork net;
  populate(net);
  ASSERT_TRUE(net.ok);
  // .200 answers too but is already in the project, so it must not appear among the results.
  AutoDiscoveryTab* tab = startScan(open({"127.0.37.200"}), net);
  EXPECT_TRUE(tab->isScanning());
  EXPECT_EQ(tab->scanButton()->text(), "取消扫描");
  EXPECT_FALSE(tab->addButton()->isEnabled());
  EXPECT_FALSE(tab->findChild<QWidget*>("NoResults")->isVisible());
  ASSERT_TRUE(spinUntil([&] { return !tab->isScanning(); }, 10000));

  EXPECT_EQ(resultIps(tab), (QStringList{"127.0.37.10", "127.0.37.11", "127.0.37.60"}));
  // Finds arrive ticked, even the one that refused the credentials, so they can be added without
  // further clicks.
  EXPECT_EQ(tab->selected(), (QSet<QString>{"127.0.37.10", "127.0.37.11", "127.0.37.60"}));
  EXPECT_EQ(tab->scanButton()->text(), "扫描网络");
  EXPECT_EQ(tab->addButton()->text(), "添加选中 (3)");
  EXPECT_TRUE(tab->addButton()->isEnabled());
  // Each address was asked once, with the credentials of the scan.
  FakeProjector& pj = net.at("127.0.37.10");
  ASSERT_EQ(pj.received().size(), 1);
  // The expected bytes are built from the token this fake sent, as the login prefix depends on it.
  // The unprotected unit gets the command with a plain "00" instead.
  EXPECT_EQ(pj.received().front(), FakeProjector::loginPrefix("admin", "panasonic", pj.tokens().front()) + "QID\r");
  EXPECT_EQ(net.at("127.0.37.60").received().front(), QByteArray("00QID\r"));

  // The rows: the lock symbols and status lines.
  auto statusOf = [&](const QString& ip) {
    return tab->findChild<QWidget*>("ResultRow:" + ip)->findChild<QLabel*>("ResultStatus")->text();
  };
  EXPECT_EQ(statusOf("127.0.37.10"), " • 在线");
  EXPECT_EQ(statusOf("127.0.37.11"), " • 认证错误 — 请检查用户名/密码");
  EXPECT_EQ(statusOf("127.0.37.60"), " • 非保护模式");
  EXPECT_EQ(tab->findChild<QWidget*>("ResultRow:127.0.37.11")->findChild<QLabel*>("ResultLock")->toolTip(),
            "找到投影机但凭据不正确");
  EXPECT_EQ(tab->findChild<QWidget*>("ResultRow:127.0.37.60")->findChild<QLabel*>("ResultLock")->toolTip(),
            "投影机处于非保护模式 — 不需要凭据");
  EXPECT_EQ(tab->findChild<QWidget*>("ResultRow:127.0.37.10")->findChild<QLabel*>("ResultLock"), nullptr);

  // Unticking all leaves the button at 0 and disabled; ticking two again.
  for (const QString& ip : resultIps(tab)) click(tab->resultCheckBox(ip));
  EXPECT_EQ(tab->addButton()->text(), "添加选中 (0)");
  EXPECT_FALSE(tab->addButton()->isEnabled());
  // Ticked in the reverse of the list's order; the hand-over below still follows the list, with
  // .11 before .60.
  click(tab->resultCheckBox("127.0.37.60"));
  click(tab->resultCheckBox("127.0.37.11"));

  // Credentials and port typed after the scan apply; the status stays the one found.
  type(tab->loginField(), "operator");
  // An empty port field falls back to 1024 in the entries, although the scan itself ran on the
  // fake network's port.
  tab->portField()->edit()->clear();
  click(tab->addButton());
  ASSERT_EQ(handed.size(), 1);
  const QList<ProjectorEntry> expected = {
      {"127.0.37.11", 1024, "operator", "panasonic", ProbeResult::unauthorized, "127.0.37.11"},
      {"127.0.37.60", 1024, "operator", "panasonic", ProbeResult::unprotected, "PT-VMZ60"},
  };
  EXPECT_EQ(handed.front(), expected);
  EXPECT_FALSE(isOpen());
}

TEST_F(AddProjectorDialogTest, DiscoveryBeyondTheProjectorLimitAddsWhatFits) {
  FedSessions sessions;
  AutoDiscoveryTab* tab = startScan(open(workspaceOf(499), sessions.settings("127.0.37.1")), 4352);
  ASSERT_TRUE(sessions.last);
  // The prefix is the interface's address without its last octet, and port and credentials are
  // those typed before the click.
  EXPECT_EQ(sessions.last->starts, (QList<FedScanSession::Start>{{"127.0.37", 4352, "admin", "panasonic"}}));
  sessions.last->feed(kPeerHits);
  sessions.last->end();
  EXPECT_FALSE(tab->isScanning());
  ASSERT_EQ(tab->selected().size(), 4);
  click(tab->addButton());
  ASSERT_EQ(handed.size(), 1);
  ASSERT_EQ(handed.front().size(), 1);
  // With 499 of 500 places taken, one of the four ticked finds fits. The first in the list wins,
  // and the other three are reported.
  EXPECT_EQ(handed.front()[0].ip, "127.0.37.10");
  EXPECT_THAT(notices(), testing::Contains(QString("项目最多容纳 500 台投影机，3 个未添加")));
}

TEST_F(AddProjectorDialogTest, ASecondScanStartsFromEmptyResults) {
  FedSessions sessions;
  AutoDiscoveryTab* tab = startScan(open({}, sessions.settings("127.0.37.1")), 4352);
  ASSERT_TRUE(sessions.last);
  sessions.last->feed({kPeerHits[0]});
  sessions.last->end();
  ASSERT_FALSE(tab->isScanning());
  ASSERT_EQ(resultIps(tab), QStringList{"127.0.37.10"});
  // A second scan starts from empty results.
  click(tab->scanButton());
  // Two starts on the same object show that the tab reuses its session; a new one would have
  // replaced it here with a single start.
  EXPECT_EQ(sessions.last->starts.size(), 2);
  EXPECT_TRUE(tab->isScanning());
  EXPECT_TRUE(tab->results().isEmpty());
  EXPECT_TRUE(tab->selected().isEmpty());
  // The same hit again must be listed, so the first scan may leave no memory of addresses already
  // seen.
  sessions.last->feed({kPeerHits[0]});
  sessions.last->end();
  EXPECT_FALSE(tab->isScanning());
  EXPECT_EQ(resultIps(tab), QStringList{"127.0.37.10"});
}

// Stopping the scan, leaving the tab and closing the dialog while a batch's exchanges are still
// under way: the scan ends there, nothing arrives afterwards and no later batch runs.
TEST_F(AddProjectorDialogTest, EndingAScanMidBatchStopsItThere) {
  FakeNetwork net;
  net.add("127.0.37.10").setReply("QID", "PT-RZ120");
  net.add("127.0.37.20").setReply("QID", "PT-RZ990");
  FakeProjector::Options silent;
  // The unit accepts the connection and then says nothing, which keeps its batch open until the
  // greeting times out.
  silent.fault = FakeProjector::Fault::silentAfterAccept;
  net.add("127.0.37.70", silent);  // keeps the second batch waiting
  net.add("127.0.37.80").setReply("QID", "PT-MZ770");
  net.add("127.0.37.150").setReply("QID", "PT-MZ880");  // third batch
  ASSERT_TRUE(net.ok);
  AddProjectorDialogSettings settings = onPrefix("127.0.37.1");
  // The longer greeting and reply times widen the moment in which the second batch is caught
  // waiting.
  settings.timeouts = ProtocolTimeouts{.connectMs = 300, .greetingMs = 400, .replyMs = 400, .checkConnectionMs = 300};

  auto scanUntilTheSecondBatch = [&](AddProjectorDialog* dialog) {
    // Returns with the second batch in flight: .10 and .20 are listed and .70 holds its one
    // connection. The scan has to be ended soon after this, before the 400 ms greeting timeout
    // frees the batch.
    AutoDiscoveryTab* tab = startScan(dialog, net);
    // The first batch's finds are in; the second batch waits on the silent unit.
    EXPECT_TRUE(spinUntil([&] { return tab->results().size() == 2 && net.at("127.0.37.70").openConnections() == 1; }));
    return tab;
  };
  auto afterTheTimeouts = [&] {
    // Waits longer than the greeting and reply timeouts together (400 + 400), so a scan that went
    // on would have reached the third batch by then.
    spinUntil([] { return false; }, 900);
    EXPECT_EQ(net.at("127.0.37.80").connectionCount(), 1);  // its batch was under way
    EXPECT_EQ(net.at("127.0.37.150").connectionCount(), 0);
    EXPECT_EQ(net.openConnections(), 0);
  };

  {  // 取消扫描
    AddProjectorDialog* dialog = open(QStringList{}, settings);
    AutoDiscoveryTab* tab = scanUntilTheSecondBatch(dialog);
    click(tab->scanButton());
    EXPECT_FALSE(tab->isScanning());
    EXPECT_EQ(tab->scanButton()->text(), "扫描网络");
    EXPECT_EQ(resultIps(tab), (QStringList{"127.0.37.10", "127.0.37.20"}));
    EXPECT_EQ(tab->selected().size(), 2);
    EXPECT_TRUE(tab->addButton()->isEnabled());
    afterTheTimeouts();
    // Asked again after the wait, because .80 had been contacted and a late answer from it would
    // show up here.
    EXPECT_EQ(resultIps(tab), (QStringList{"127.0.37.10", "127.0.37.20"}));
    dialog->reject();
  }
  // The counts add up over the life of the shared network, so they are cleared for the units whose
  // counts the next round checks.
  for (FakeProjector* p : {&net.at("127.0.37.70"), &net.at("127.0.37.80"), &net.at("127.0.37.150")}) p->resetRecord();
  {  // back to 手动添加
    AddProjectorDialog* dialog = open(QStringList{}, settings);
    scanUntilTheSecondBatch(dialog);
    dialog->setCurrentTab(AddProjectorDialog::manualTab);
    afterTheTimeouts();
    dialog->setCurrentTab(AddProjectorDialog::discoveryTab);
    // The discovery tab is built anew, so the two finds of the abandoned scan are gone and no scan
    // runs by itself.
    EXPECT_TRUE(dialog->discoveryTabWidget()->results().isEmpty());
    EXPECT_FALSE(dialog->discoveryTabWidget()->isScanning());
    dialog->reject();
  }
  for (FakeProjector* p : {&net.at("127.0.37.70"), &net.at("127.0.37.80"), &net.at("127.0.37.150")}) p->resetRecord();
  {  // a click beside the dialog
    AddProjectorDialog* dialog = open(QStringList{}, settings);
    scanUntilTheSecondBatch(dialog);
    DialogFrame::dismissTop();
    EXPECT_FALSE(isOpen());
    afterTheTimeouts();
  }
  EXPECT_TRUE(handed.isEmpty());
}

}  // namespace
}  // namespace halvex
