/*
 * Exercises the preferences dialog and the help dialogs as an operator uses them, by setting
 * fields, clicking and saving, then reading the settings, the poller and the OSC provider back
 * from a ProviderContainer. The preferences tests share a fixture whose temporary user folder,
 * container and window are new for each test. The help tests compare hand-written content with
 * fixed expectations and, for the shutter keys, with what the canvas key handling sends.
 * DialogFrame's list of open frames is global, so a test has to leave it empty for the next one.
 */
#include "core/services/app_version_service.h"
#include "features/workspace/domain/log_event.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/osc_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/canvas/canvas_keys.h"
#include "ui/dialogs/dialog_frame.h"
#include "features/workspace/presentation/widgets/dialogs/help/help_content.h"
#include "features/workspace/presentation/widgets/dialogs/help/help_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/preferences/preferences_dialog.h"
#include "ui/icons.h"
#include "support/gui_theme_switch.h"
#include "support/temp_user_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUdpSocket>
#include <algorithm>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Zero, empty, negative and too large texts give no value, while the maximum itself is accepted.
// The refused 2147484 seconds would be 2147484000 ms, more than the 2147483647 a signed 32-bit int
// holds.
TEST(PreferencesRulesTest, UsableNumbersAndDeviceEntries) {
  struct Case {
    const char* text;
    qint64 max;
    std::optional<int> value;
  } cases[] = {{"0", 65535, std::nullopt},     {"", 65535, std::nullopt},      {"70000", 65535, std::nullopt},
               {"65535", 65535, 65535},        {"12", maxPollingIntervalSeconds, 12},
               {"2147484", maxPollingIntervalSeconds, std::nullopt}, {"-5", 65535, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(usableNumber(QString::fromLatin1(c.text), c.max), c.value) << c.text;

  const auto entries = buildNetworkDeviceEntries(usableIpv4Interfaces(
      {{QStringLiteral("lo"), {QStringLiteral("127.0.0.1")}},
       {QStringLiteral("eth0"), {QStringLiteral("10.1.2.3"), QStringLiteral("169.254.9.9"), QStringLiteral("10.9.9.9")}}}));
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0], (NetworkDeviceEntry{QStringLiteral("任意 (0.0.0.0)"), QString()}));
  EXPECT_EQ(entries[1], (NetworkDeviceEntry{QStringLiteral("eth0  10.1.2.3"), QStringLiteral("10.1.2.3")}));
  EXPECT_EQ(entries[2].value, QStringLiteral("10.9.9.9"));
}

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(900, 700);
    window.show();
  }
  // The loop ends because deleting a frame also takes it off the list. Frames go before the window
  // and container members, which the dialogs were built with.
  void TearDown() override {
    while (!DialogFrame::openFrames().isEmpty()) delete DialogFrame::openFrames().last();
  }
  // The interface lister returns an empty list, so the result doesn't depend on the network cards
  // of the machine. The caller may delete the dialog; otherwise TearDown does.
  PreferencesDialog* open() {
    auto* d = new PreferencesDialog(container, &window, [] { return QList<NamedIpv4Interface>{}; });
    d->openModal();
    return d;
  }
  // Finds a descendant by object name and gives null when the name or the type doesn't match.
  // Renaming a widget in the dialog therefore breaks these tests.
  template <class T>
  T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
  }
  AppSettingsNotifier& settings() { return container.read(appSettingsProvider); }

  // Members are destroyed in reverse order: the window first, then the container, and the folder
  // last, so it is still there while the providers shut down.
  test::TempUserFolder folder;
  ProviderContainer container;
  QWidget window;
};

// The theme segments are where the operator changes the theme: under the open dialog they
// take each step's look, their icons included.
TEST_F(PreferencesTest, ThemeSegmentsFollowAThemeChangeUnderTheOpenDialog) {
  auto* d = open();
  auto* lightSegment = child<QPushButton>(d, "ThemeLight");
  auto* darkSegment = child<QPushButton>(d, "ThemeDark");
  // Reads AppTheme::current() at each call, so the same check serves for dark, light and the
  // blended step between them. Icons are compared pixel by pixel, since a stale tint shows nowhere
  // else.
  const auto showsTheTheme = [&] {
    for (auto* segment : {lightSegment, darkSegment}) {
      EXPECT_TRUE(test::showsSheetLook(segment, SheetLook::outlinedSegment)) << segment->objectName().toStdString();
    }
    EXPECT_EQ(lightSegment->icon().pixmap(16).toImage(),
              tintedIcon(QStringLiteral("sun"), AppTheme::current().onSurface, 16).pixmap(16).toImage());
    EXPECT_EQ(darkSegment->icon().pixmap(16).toImage(),
              tintedIcon(QStringLiteral("moon"), AppTheme::current().onSurface, 16).pixmap(16).toImage());
  };
  showsTheTheme();
  {
    test::LightThemeForScope light;
    showsTheTheme();
    // Half way back to dark.
    AppTheme::instance().apply(AppTheme::darkTheme(), true);
    // Pausing before setting the time holds the blend at exactly half; a running transition would
    // move on between the look being applied and being compared.
    AppTheme::instance().transition().pause();
    AppTheme::instance().transition().setCurrentTime(AppTheme::transitionMs / 2);
    QCoreApplication::processEvents();
    showsTheTheme();
    // Ends the half-way transition before the scope object goes, so the last check sees a settled
    // theme.
    AppTheme::instance().transition().stop();
  }
  showsTheTheme();
}

TEST_F(PreferencesTest, SaveStoresUsableValuesOnlyAndRestartsPolling) {
  auto& workspace = container.watch(workspaceProvider, &window);
  // Taken before the dialog opens, so that any restart of the polling loop shows up as a different
  // number.
  const quint64 generation = workspace.poller().pollGeneration();
  auto* d = open();
  child<QLineEdit>(d, "IntervalField")->setText(QStringLiteral("0"));
  child<QLineEdit>(d, "ReceivePort")->setText(QStringLiteral("70000"));
  child<QLineEdit>(d, "SendIp")->setText(QStringLiteral("  10.0.0.5  "));
  child<QLineEdit>(d, "SendPort")->setText(QStringLiteral("9100"));
  child<QPushButton>(d, "ThemeLight")->click();
  // Each field is judged by itself: the interval 0 and the port 70000 are dropped and the stored
  // 60 and 8000 stay, while the trimmed address, port 9100 and the theme are saved in the same
  // pass.
  d->save();
  EXPECT_EQ(settings().state().pollingIntervalSeconds, 60);
  EXPECT_EQ(workspace.poller().pollGeneration(), generation);  // loop untouched
  EXPECT_EQ(settings().state().oscReceivePort, 8000);
  EXPECT_EQ(settings().state().oscSendIp, QStringLiteral("10.0.0.5"));
  EXPECT_EQ(settings().state().oscSendPort, 9100);
  EXPECT_EQ(settings().state().themeMode, ThemeMode::light);
  delete d;

  d = open();  // the same interval again still restarts the loop
  d->save();
  EXPECT_GT(workspace.poller().pollGeneration(), generation);
  delete d;
}

TEST_F(PreferencesTest, PastedNumbersKeepTheirDigits) {
  auto* d = open();
  struct Case {
    const char* field;
    const char* pasted;
    const char* shown;
  } cases[] = {{"IntervalField", "每 120 秒", "120"}, {"ReceivePort", "port: 8001", "8001"}, {"SendPort", "9,100", "9100"}};
  // Everything but digits is dropped, so "9,100" becomes 9100 and isn't cut at the comma.
  for (const Case& c : cases) {
    auto* field = child<QLineEdit>(d, c.field);
    // With the whole text selected, insert() replaces it; without this the digits would be added
    // to the number already shown.
    field->selectAll();
    field->insert(QString::fromUtf8(c.pasted));  // what a paste does
    EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.field;
  }
  d->save();
  EXPECT_EQ(settings().state().pollingIntervalSeconds, 120);
  EXPECT_EQ(settings().state().oscReceivePort, 8001);
  EXPECT_EQ(settings().state().oscSendPort, 9100);
}

TEST_F(PreferencesTest, TheSwitchFollowsWhetherTheServerRuns) {
  // Find a free UDP port on loopback for the server.
  QUdpSocket probe;
  // Port 0 lets the system choose a free port. It is read while the probe is still bound, and the
  // probe is closed so that the server can bind the same number.
  ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
  const int port = probe.localPort();
  probe.close();
  settings().setOscActive(true);  // stored on from an earlier run; nothing listens now
  settings().setOscNetworkDevice(QStringLiteral("127.0.0.1"));
  auto* d = open();
  // The stored flag says on, but no server runs, and the switch shows the latter.
  EXPECT_FALSE(child<QCheckBox>(d, "OscSwitch")->isChecked());
  child<QLineEdit>(d, "ReceivePort")->setText(QString::number(port));
  child<QCheckBox>(d, "OscSwitch")->click();
  d->save();
  // Runs the event loop so that the start set off by save() can finish before the state is read.
  QTest::qWait(50);
  ASSERT_NE(container.peek(oscProvider), nullptr);
  EXPECT_TRUE(container.peek(oscProvider)->state());
  delete d;

  d = open();
  EXPECT_TRUE(child<QCheckBox>(d, "OscSwitch")->isChecked());
  child<QCheckBox>(d, "OscSwitch")->click();
  d->save();
  QTest::qWait(50);
  EXPECT_FALSE(container.peek(oscProvider)->state());
  // Switching off must also clear the stored flag, which was set by hand at the start of the test.
  EXPECT_FALSE(settings().state().oscActive);
  delete d;
}

TEST(HelpContentTest, ShortcutListAndTutorialAsWritten) {
  const auto sections = help::shortcutSections();
  QStringList titles;
  int rows = 0;
  for (const auto& s : sections) {
    titles << s.title;
    rows += s.rows.size();
  }
  EXPECT_EQ(titles, (QStringList{QStringLiteral("项目"), QStringLiteral("画布导航"), QStringLiteral("选择"),
                                 QStringLiteral("投影机控制"), QStringLiteral("编辑"), QStringLiteral("视图"),
                                 QStringLiteral("镜头位移")}));
  EXPECT_EQ(rows, 24);
  EXPECT_EQ(sections[0].rows[3].keys, (QStringList{QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("S")}));
  EXPECT_EQ(sections[6].rows[2].description, QStringLiteral("镜头位移 — 慢速"));

  const auto elements = help::tutorialElements();
  // Stops the test on a wrong count, because front() and back() on an empty list would be
  // undefined.
  ASSERT_EQ(elements.size(), 24);
  EXPECT_EQ(elements.front().text, QStringLiteral("局域网控制电脑开关机图文教程"));
  EXPECT_EQ(elements.back().kind, help::TutorialKind::warning);
  int images = 0;
  for (const auto& e : elements)
    if (e.kind == help::TutorialKind::image) ++images;
  EXPECT_EQ(images, 4);
}

// The list is written by hand, so nothing keeps it in step with the canvas: an operator who
// presses the key the list names for "open" must not black the stage.
TEST(HelpContentTest, ShutterKeysSayWhatTheCanvasSends) {
  const auto sections = help::shortcutSections();
  const auto control = std::find_if(sections.begin(), sections.end(),
                                    [](const auto& s) { return s.title == QStringLiteral("投影机控制"); });
  ASSERT_NE(control, sections.end());
  const struct {
    const char* caption;
    int key;
  } cases[] = {{"I", Qt::Key_I}, {"O", Qt::Key_O}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // The whole key list must equal the single key, so a row such as Ctrl with O can't be taken
    // for the shutter key.
    const auto row = std::find_if(control->rows.begin(), control->rows.end(),
                                  [&](const auto& r) { return r.keys == QStringList{QString::fromLatin1(c.caption)}; });
    ASSERT_NE(row, control->rows.end());
    const auto intent = canvasKeyIntent(c.key, Qt::NoModifier);
    ASSERT_TRUE(intent && intent->command);
    // "快门打开" / "快门关闭": the log's own words for the command the key sends.
    const QString sent = intent->command->label();
    const bool opens = sent.contains(QStringLiteral("打开"));
    ASSERT_TRUE(opens || sent.contains(QStringLiteral("关闭"))) << sent.toStdString();
    EXPECT_EQ(row->description,
              opens ? QStringLiteral("打开选中投影机的快门") : QStringLiteral("关闭选中投影机的快门"));
  }
}

TEST(HelpDialogsTest, AboutShowsTheVersionAndTheCrossCloses) {
  ProviderContainer container;
  QWidget window;
  window.resize(900, 700);
  window.show();
  showAboutDialog(container, &window);
  ASSERT_EQ(DialogFrame::openFrames().size(), 1);
  DialogFrame* about = DialogFrame::openFrames().last();
  EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("AboutVersion"))->text(), AppVersionService::currentVersion());
  about->findChild<QAbstractButton*>(QStringLiteral("CloseButton"))->click();
  // The frame must leave the list at once, without the event loop running; the tutorial's last()
  // below relies on finding only its own frame.
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());

  showConfigTutorialDialog(container, &window);
  DialogFrame* tutorial = DialogFrame::openFrames().last();
  EXPECT_EQ(tutorial->findChildren<QWidget*>(QStringLiteral("TutorialImage")).size(), 4);
  // Asks each picture for its height at a width of 600, so one without a usable height fails, and
  // the message names its path.
  for (QWidget* img : tutorial->findChildren<QWidget*>(QStringLiteral("TutorialImage")))
    EXPECT_GT(img->heightForWidth(600), 100) << img->property("imagePath").toString().toStdString();
  tutorial->reject();
  // Gives events posted by the close a chance to run before the window and the container are
  // destroyed.
  QTest::qWait(10);
}

}  // namespace
}  // namespace halvex
