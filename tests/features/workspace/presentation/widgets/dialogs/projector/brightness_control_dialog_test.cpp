/*
 * Drives the brightness dialog from outside and checks both what it shows and what it sends. Most
 * tests talk over real sockets to a fake projector that records each connection, while two replace
 * the link by one that the test answers, so they decide when the load ends. In both cases the path
 * is the same: opening starts the load, the event loop must spin until it finishes, and only then
 * do slider or mode changes give commands to compare. The fixture closes open dialogs after each
 * test, because the list of open frames is shared.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/brightness_control_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSlider>
#include <QTcpServer>
#include <QTest>

#include "core/services/completion.h"
#include "features/workspace/presentation/providers/workspace_harness.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/projector/slider_value_bubble.h"

namespace halvex {
namespace {

using test::FakeProjector;
using test::spinUntil;

// Short limits keep a test with a missing reply from stalling; tests that depend on timing pass
// their own.
const ProtocolTimeouts kShort{.connectMs = 300, .greetingMs = 300, .replyMs = 300, .checkConnectionMs = 300};

// A link the test answers: the load waits until the test gives the values; the sets are
// recorded. Its state is shared, so it outlives the dialog that owns the link.
class FedBrightnessLink : public BrightnessLink {
 public:
  // The test and the link hold the same State through a shared_ptr, so complete() called by the
  // test reaches the waiting load, and sets can still be read after the dialog is gone.
  struct State {
    Completion<BrightnessValues> values;
    QStringList sets;
  };
  // The base gets blank access and timeouts, since the overrides below use only _state.
  explicit FedBrightnessLink(std::shared_ptr<State> state)
      : BrightnessLink(ProjectorAccess{}, ProtocolTimeouts{}), _state(std::move(state)) {}

  // The completion is copied into the coroutine frame before the wait, so resuming does not go
  // through _state or the link.
  QCoro::Task<BrightnessValues> load() const override {
    const Completion<BrightnessValues> values = _state->values;
    const BrightnessValues given = co_await values.wait();
    co_return given;
  }
  void setOperatingMode(OperatingMode mode) const override {
    _state->sets << QStringLiteral("mode ") + operatingModeProtocol(mode);
  }
  // The number is written without trailing zeros, so 57.0 is recorded as "light 57".
  void setLightOutput(double percent) const override { _state->sets << QStringLiteral("light %1").arg(percent); }
  void setMaxLightOutput(double percent) const override { _state->sets << QStringLiteral("max %1").arg(percent); }

 private:
  std::shared_ptr<State> _state;
};

class BrightnessDialogTest : public ::testing::Test {
 protected:
  // The fake must be running before node() is called, since node() reads its address and port. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override {
    window.resize(1000, 700);
    window.show();
    FakeProjector::Options o;
    o.address = QHostAddress("127.0.36.31");
    o.login = "operator";
    o.password = "lumen";
    fake = std::make_unique<FakeProjector>(o);
    ASSERT_TRUE(fake->start());
  }
  void TearDown() override {
    while (!DialogFrame::openFrames().isEmpty()) DialogFrame::openFrames().last()->reject();
    // Lets work queued by the closing run while the container, window and fake still exist; they
    // are destroyed after TearDown.
    spinUntil([] { return false; }, 20);
  }

  // Login and password must equal those given to the fake in SetUp and those used in commands(),
  // or the credential check there fails.
  ProjectorNode node() const {
    ProjectorNode n;
    n.id = "pj";
    n.ipAddress = fake->ip();
    n.port = fake->port();
    n.login = "operator";
    n.password = "lumen";
    return n;
  }
  // Gives null when no frame is open or the first one is of another type. The load has only been
  // started on return, so replies must be set on the fake beforehand.
  BrightnessControlDialog* open(ProjectorNode n, ProtocolTimeouts t = kShort) {
    showBrightnessDialog(container, &window, std::move(n), BrightnessDialogSettings{t});
    return qobject_cast<BrightnessControlDialog*>(DialogFrame::openFrames().value(0));
  }
  // The dialog over a link the test answers through `fed`.
  BrightnessControlDialog* openFed() {
    BrightnessDialogSettings settings;
    // The port is filled in from the argument itself, so address, login and password are what this
    // compares. The lambda holds its own reference to the shared state.
    settings.link = [state = fed](const ProjectorAccess& access) -> std::shared_ptr<const BrightnessLink> {
      EXPECT_EQ(access, (ProjectorAccess{"127.0.36.31", access.port, "operator", "lumen"}));
      return std::make_shared<FedBrightnessLink>(state);
    };
    showBrightnessDialog(container, &window, node(), std::move(settings));
    return qobject_cast<BrightnessControlDialog*>(DialogFrame::openFrames().value(0));
  }
  BrightnessControlDialog* openFedLoaded(BrightnessValues values) {
    BrightnessControlDialog* d = openFed();
    fed->values.complete(values);
    EXPECT_TRUE(spinUntil([&] { return !d->isLoading(); }));
    return d;
  }
  // Takes raw protocol values in tenths of a percent: "+00600" is 60 %. The record is cleared
  // after the load, so later counts and commands leave out the three queries.
  BrightnessControlDialog* openLoaded(const QString& mode, const QString& light, const QString& max) {
    fake->setReply("QVX:OPEI1", "OPEI1=" + mode);
    fake->setReply("QVX:LOPI2", "LOPI2=" + light);
    fake->setReply("QVX:LOPI3", "LOPI3=" + max);
    BrightnessControlDialog* d = open(node());
    EXPECT_TRUE(spinUntil([&] { return !d->isLoading(); }));
    fake->resetRecord();
    return d;
  }
  // The command lines of the connections so far, credentials checked.
  QStringList commands() const {
    QStringList out;
    const auto received = fake->received();
    const auto tokens = fake->tokens();
    for (int i = 0; i < received.size(); ++i) {
      const QByteArray prefix = FakeProjector::loginPrefix("operator", "lumen", tokens.value(i));
      EXPECT_TRUE(received[i].startsWith(prefix)) << received[i].toStdString();
      out << QString::fromLatin1(received[i].mid(prefix.size())).trimmed();
    }
    return out;
  }
  // The commands once `expected` have arrived and a little more time has passed for strays.
  QStringList commandsAfterSettling(int expected = 1) {
    spinUntil([&] { return fake->totalExchanges() >= expected && fake->openConnections() == 0; }, 2000);
    spinUntil([] { return false; }, 30);
    QStringList out = commands();
    out.sort();
    return out;
  }
  // Imitates a full drag: the value changes while the slider is held, and letting go is what makes
  // the dialog send.
  static void release(QSlider* slider, int value) {
    slider->setSliderDown(true);
    slider->setValue(value);
    slider->setSliderDown(false);
  }

  // Members are destroyed in reverse order, so the container handed to the dialogs outlives the
  // window and the fake.
  ProviderContainer container;
  QWidget window;
  std::unique_ptr<FakeProjector> fake;
  std::shared_ptr<FedBrightnessLink::State> fed = std::make_shared<FedBrightnessLink::State>();
};

TEST_F(BrightnessDialogTest, ReadsTheThreeValuesOnceWithTheProjectorsOwnCredentials) {
  fake->setReply("QVX:OPEI1", "OPEI1=+00101");
  fake->setReply("QVX:LOPI2", "LOPI2=+00575");
  fake->setReply("QVX:LOPI3", "LOPI3=+00800");
  BrightnessControlDialog* d = open(node());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->titleText(), "亮度控制 - 127.0.36.31");
  // Still loading for certain, as no event loop has run since the dialog opened.
  EXPECT_TRUE(d->isLoading());
  EXPECT_TRUE(d->loadingBand()->isVisible());
  EXPECT_EQ(d->loadingBand()->height(), 120);
  ASSERT_TRUE(spinUntil([&] { return !d->isLoading(); }));
  EXPECT_EQ(commandsAfterSettling(3), (QStringList{"QVX:LOPI2", "QVX:LOPI3", "QVX:OPEI1"}));
  EXPECT_EQ(fake->connectionCount(), 3);
  EXPECT_TRUE(d->content()->isVisible());
  EXPECT_EQ(d->content()->width(), 460);
  EXPECT_EQ(d->modeBox()->currentText(), "用户1");
  EXPECT_EQ(d->lightValueLabel()->text(), "57%");  // 575 gives just under 57.5
  EXPECT_EQ(d->maxValueLabel()->text(), "80%");
  EXPECT_TRUE(d->maxSlider()->isEnabled());
  EXPECT_FALSE(d->hint()->isVisible());
  EXPECT_TRUE(d->lightSlider()->isEnabled());
}

TEST_F(BrightnessDialogTest, TheThreeQueriesRunAtTheSameTimeAndClosingMidLoadChangesNothing) {
  fake->setFault(FakeProjector::Fault::silentAfterCommand);
  BrightnessControlDialog* d = open(node(), {.connectMs = 300, .greetingMs = 300, .replyMs = 500});
  QPointer<BrightnessControlDialog> guard(d);
  // The fake has taken all three commands and answers none. Three connections open at once shows
  // the queries overlap; run one after another, each would first have to wait out its 500 ms.
  ASSERT_TRUE(spinUntil([&] { return fake->totalExchanges() == 3; }));
  EXPECT_EQ(fake->openConnections(), 3);
  d->reject();
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  // Closed from outside any event loop, the deletion waits for this (the application's loop
  // does it by itself).
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  spinUntil([] { return false; }, 800);  // the replies time out after the dialog is gone
  // Still three: neither the closing nor the timeouts led to another connection.
  EXPECT_EQ(fake->connectionCount(), 3);
  EXPECT_EQ(fake->openConnections(), 0);
}

TEST_F(BrightnessDialogTest, AClosedPortShowsTheDefaultsAtOnce) {
  // Listening and closing again yields a port that was just free, so the connection is refused
  // instead of timing out.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress("127.0.36.32")));
  ProjectorNode n = node();
  n.ipAddress = "127.0.36.32";
  n.port = probe.serverPort();
  probe.close();
  QElapsedTimer clock;
  clock.start();
  BrightnessControlDialog* d = open(n, {.connectMs = 5000, .greetingMs = 5000, .replyMs = 5000});
  ASSERT_TRUE(spinUntil([&] { return !d->isLoading(); }, 3000));
  // Well below the 5000 ms limits, so the defaults must come from the refusal and not from a
  // timeout.
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(d->modeBox()->currentText(), "标准");
  EXPECT_EQ(d->lightValueLabel()->text(), "100%");
  EXPECT_EQ(d->maxValueLabel()->text(), "100%");
  EXPECT_FALSE(d->maxSlider()->isEnabled());
  EXPECT_TRUE(d->hint()->isVisible());
}

TEST_F(BrightnessDialogTest, RepliesWithoutTheirKeyOrWithAnErrorKeepTheDefaults) {
  // Three different bad answers: a mode number that is not accepted, an error reply, and a light
  // value in answer to the question for the maximum. Were the key ignored, the last would show 50
  // %.
  fake->setReply("QVX:OPEI1", "OPEI1=+00099");
  fake->setReply("QVX:LOPI2", "ER401");
  fake->setReply("QVX:LOPI3", "LOPI2=+00500");
  BrightnessControlDialog* d = open(node());
  ASSERT_TRUE(spinUntil([&] { return !d->isLoading(); }));
  EXPECT_EQ(d->mode(), OperatingMode::normal);
  EXPECT_EQ(d->lightOutput(), 100);
  EXPECT_EQ(d->maxLightOutput(), 100);
}

TEST_F(BrightnessDialogTest, ALightChangeIsSentOnceWhenItEnds) {
  BrightnessControlDialog* d = openLoaded("+00000", "+01000", "+01000");
  QSlider* s = d->lightSlider();
  // Step 0 stands for 8 %, so percent is step + 8: 92 steps reach 100 %, and step 49 is 57 %.
  EXPECT_EQ(s->maximum(), 92);
  s->setSliderDown(true);
  s->setValue(60);
  s->setValue(49);
  EXPECT_EQ(d->lightValueLabel()->text(), "57%");  // follows the drag on screen
  spinUntil([] { return false; }, 30);
  EXPECT_EQ(fake->connectionCount(), 0);  // nothing while dragging
  s->setSliderDown(false);
  // Only the final value goes out, in tenths of a percent: 57 becomes +00570. The 60 step passed
  // on the way is never sent.
  EXPECT_EQ(commandsAfterSettling(), QStringList{"VXX:LOPI2=+00570"});

  struct Case {
    int step;
    const char* command;
  };
  // Both ends of the range: step 0 is 8 % and sends 80, step 92 is 100 % and sends 1000. The key
  // press below relies on the loop ending at 92, as one step left gives 91, which is 99 %.
  for (const Case& c : {Case{0, "VXX:LOPI2=+00080"}, Case{92, "VXX:LOPI2=+01000"}}) {
    fake->resetRecord();
    release(s, c.step);
    EXPECT_EQ(commandsAfterSettling(), QStringList{c.command});
  }
  // A key press moves it without a release: also one command.
  fake->resetRecord();
  s->setFocus();
  QTest::keyClick(s, Qt::Key_Left);
  EXPECT_EQ(commandsAfterSettling(), QStringList{"VXX:LOPI2=+00990"});
}

TEST_F(BrightnessDialogTest, ChoosingAUserModeLowersTheShownLightAndSendsOnlyTheMode) {
  // In this mode the 60 % maximum does not limit the light, which is still at 100 %.
  BrightnessControlDialog* d = openLoaded("+00001", "+01000", "+00600");  // 60 % maximum
  EXPECT_EQ(d->modeBox()->currentText(), "节能");
  EXPECT_FALSE(d->maxSlider()->isEnabled());
  EXPECT_TRUE(d->hint()->isVisible());
  const int heightBefore = d->height();
  const QRect sliderBefore = d->maxSlider()->geometry();
  d->modeBox()->setCurrentIndex(4);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the test
  // emits it.
  emit d->modeBox()->activated(4);
  EXPECT_EQ(commandsAfterSettling(), QStringList{"VXX:OPEI1=+00102"});
  EXPECT_EQ(d->lightValueLabel()->text(), "60%");
  // The maximum now applies: 60 - 8 = 52 steps, with the handle at the end.
  EXPECT_EQ(d->lightSlider()->maximum(), 52);
  EXPECT_EQ(d->lightSlider()->value(), 52);
  EXPECT_TRUE(d->maxSlider()->isEnabled());
  EXPECT_FALSE(d->hint()->isVisible());
  QApplication::processEvents();
  EXPECT_EQ(d->height(), heightBefore);  // the hint's room stays
  EXPECT_EQ(d->maxSlider()->geometry(), sliderBefore);
}

TEST_F(BrightnessDialogTest, TheMaximumDragsTheLightDownAndOnlyItsOwnCommandGoesOut) {
  BrightnessControlDialog* d = openLoaded("+00103", "+00800", "+01000");
  EXPECT_EQ(d->lightValueLabel()->text(), "80%");
  QSlider* max = d->maxSlider();
  max->setSliderDown(true);
  max->setValue(42);  // 50 %
  EXPECT_EQ(d->maxValueLabel()->text(), "50%");
  EXPECT_EQ(d->lightValueLabel()->text(), "50%");
  EXPECT_EQ(d->lightSlider()->maximum(), 42);
  max->setValue(0);  // 8 %: the light slider spans 8 to 8 in one step
  EXPECT_EQ(d->lightSlider()->maximum(), 1);
  EXPECT_EQ(d->lightValueLabel()->text(), "8%");
  // Back up to 52 + 8 = 60 %, the value that the release below sends as +00600.
  max->setValue(52);
  spinUntil([] { return false; }, 30);
  EXPECT_EQ(fake->connectionCount(), 0);
  max->setSliderDown(false);
  EXPECT_EQ(commandsAfterSettling(), QStringList{"VXX:LOPI3=+00600"});
  EXPECT_EQ(d->lightValueLabel()->text(), "8%");  // lowered, not raised again
}

// Measures the widget without its window frame, in screen coordinates, so that a dialog and its
// window can be compared.
QPoint globalCentre(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).center(); }

TEST_F(BrightnessDialogTest, StaysCentredOverTheWindowWhenTheValuesArrive) {
  window.move(30, 20);
  BrightnessControlDialog* d = openFed();
  ASSERT_TRUE(d);
  // Positions are compared only once the window system has shown the dialog.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
  const int loadingHeight = d->height();
  EXPECT_LE((globalCentre(d) - globalCentre(&window)).manhattanLength(), 2);
  EXPECT_TRUE(d->isLoading());
  fed->values.complete({OperatingMode::user1, 50.0, 100.0});
  ASSERT_TRUE(spinUntil([&] { return !d->isLoading(); }));
  QApplication::processEvents();
  // Growth of over 100 pixels makes the next check meaningful: a dialog growing only downwards
  // would move its centre by more than 50, far beyond the 2 allowed for rounding.
  EXPECT_GT(d->height(), loadingHeight + 100);
  EXPECT_LE((globalCentre(d) - globalCentre(&window)).manhattanLength(), 2)
      << "dialog " << globalCentre(d).y() << ", window " << globalCentre(&window).y();
}

TEST_F(BrightnessDialogTest, TheValueLabelShowsOverTheHandleWhileDragging) {
  BrightnessControlDialog* d = openFedLoaded({OperatingMode::user1, 50.0, 100.0});
  struct Case {
    const char* what;
    QSlider* slider;
    SliderValueBubble* bubble;
    int step;
    const char* label;
  } cases[] = {{"light", d->lightSlider(), d->lightBubble(), 49, "57%"},
               {"maximum", d->maxSlider(), d->maxBubble(), 72, "80%"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(c.slider->toolTip().isEmpty()) << c.what;  // not a hover text
    EXPECT_FALSE(c.bubble->isVisible()) << c.what;
    c.slider->setSliderDown(true);
    c.slider->setValue(c.step);
    EXPECT_TRUE(c.bubble->isVisible()) << c.what;
    EXPECT_EQ(c.bubble->text(), QString::fromLatin1(c.label)) << c.what;
    // Over the slider, its middle above the handle's part of the groove.
    const QRect bubble(c.bubble->mapToGlobal(QPoint(0, 0)), c.bubble->size());
    const QRect slider(c.slider->mapToGlobal(QPoint(0, 0)), c.slider->size());
    EXPECT_LE(bubble.bottom(), slider.top() + slider.height() / 2) << c.what;
    // Step 49 of 92 lies at about 0.53 of the width. The tolerance of 20 is there because the
    // handle's centre does not travel the full width of the widget.
    const double share = double(c.step - c.slider->minimum()) / (c.slider->maximum() - c.slider->minimum());
    EXPECT_NEAR(bubble.center().x(), slider.left() + share * slider.width(), 20) << c.what;
    c.slider->setSliderDown(false);
    EXPECT_FALSE(c.bubble->isVisible()) << c.what;
  }
  // One entry per release, in the order of the cases; the drags themselves recorded nothing.
  EXPECT_EQ(fed->sets, (QStringList{"light 57", "max 80"}));
  EXPECT_EQ(fake->connectionCount(), 0);  // everything went through the link
}

}  // namespace
}  // namespace halvex
