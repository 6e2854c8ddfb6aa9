// The OSC holder driving the application's own workspace holder and fake projectors.
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include "features/workspace/presentation/providers/osc_provider.h"
#include "features/workspace/presentation/providers/workspace_harness.h"
#include "support/osc_test_peer.h"
#include "support/temp_user_folder.h"

namespace halvex {
namespace {

using test::oscMessage;

// Gives the OSC holder settings without reading stored ones: both hosts are loopback and the ports
// are those the test chose. Switching OSC on or off records nothing.
class FixedSettings : public OscSettingsLink {
 public:
  explicit FixedSettings(quint16 receive, quint16 send) : _receive(receive), _send(send) {}
  OscSettingsSnapshot read() const override { return {"127.0.0.1", _receive, "127.0.0.1", _send}; }
  void setOscActive(bool) override {}

 private:
  quint16 _receive, _send;
};

class OscWorkspaceTest : public ::testing::Test {
 protected:
  OscWorkspaceTest() {
    port = test::freeUdpPort();
    // Both lambdas hold only this and read port and peer when they run, so port has to be set
    // before osc() first creates the holder.
    h.container.overrideWith(oscProvider, [this](ProviderContainer& c) {
      OscNotifierSettings s;
      s.settings = [this](ProviderContainer&) { return std::make_unique<FixedSettings>(port, peer.port()); };
      return new OscNotifier(c, s);
    });
    stage = test::startedFake(1);
    floor = test::startedFake(2);
    h.ws->setGroups({{"g-stage", "Stage", 0xff336699u, "/group/stage"}});
    // Node c is offline and has no fake behind it, so a command to all projectors is expected to
    // reach two of them, a and b.
    h.ws->setNodes({
        test::nodeFor(*stage, "a").copyWith({.groupId = std::optional<QString>("g-stage")}),
        test::nodeFor(*floor, "b"),
        test::node("c").copyWith({.connectionStatus = ConnectionStatus::offline}),
    });
  }

  OscNotifier& osc() { return h.container.read(oscProvider); }
  bool bothIdle() const { return stage->openConnections() == 0 && floor->openConnections() == 0; }
  // The fake counts a command when it reads it; the entry comes once the client has the reply.
  bool sentEntries(int n) { return h.messages().filter(QStringLiteral("Sent: ")).size() == n; }

  // Declared first, so the temporary user folder exists before the harness is built and goes away
  // after it.
  test::TempUserFolder folder;
  test::WorkspaceHarness h;
  test::OscTestPeer peer;
  quint16 port = 0;
  std::unique_ptr<test::FakeProjector> stage, floor;
};

TEST_F(OscWorkspaceTest, CommandsReachTheWorkspaceProjectors) {
  QCoro::waitFor(osc().start());
  ASSERT_TRUE(osc().state());

  peer.send(oscMessage("/tovan/group/stage/shutter/close"), port);
  ASSERT_TRUE(test::spinUntil([&] { return sentEntries(1); }));
  peer.send(oscMessage("/tovan/all/shutter/open"), port);
  // The count covers the whole log: 1 entry from the group command plus 2 from this one gives 3.
  ASSERT_TRUE(test::spinUntil([&] { return sentEntries(3); }));

  EXPECT_EQ(floor->exchangeCount("OSH:1"), 0);
  EXPECT_EQ(stage->exchangeCount("OSH:0"), 1);
  const QStringList log = h.messages();
  EXPECT_TRUE(log.contains(QStringLiteral("OSC → ") + commandLabel("OSH:1") + " (group: /group/stage)")) << log.join('\n').toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("OSC → ") + commandLabel("OSH:0") + " (all projectors)"));
}

TEST_F(OscWorkspaceTest, StatusHookFollowsTheServer) {
  QCoro::waitFor(osc().start());
  ASSERT_TRUE(h.ws->hasStatusWatchers());

  // A change of the workspace sends the counts that differ from the last ones sent.
  peer.send(oscMessage("/tovan/status"), port);
  ASSERT_EQ(peer.waitForDatagrams(3).size(), 3);
  peer.clear();
  // Projectors a and b were online, so the deletion leaves 1. The other counts stay as last sent,
  // hence a single datagram.
  h.ws->deleteNode("b");
  const auto sent = peer.waitForDatagrams(1);
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].data(), oscMessage("/tovan/status/online", ",i", test::oscInt32(1)));

  QCoro::waitFor(osc().stop());
  EXPECT_FALSE(h.ws->hasStatusWatchers());
}

TEST_F(OscWorkspaceTest, ReleasedWorkspaceMidSendIsNotTouched) {
  QCoro::waitFor(osc().start());
  // The coroutine runs to its first suspension and is left pending, so the workspace is released
  // while the send is under way.
  auto task = osc().service().onCommand("OSH:1", std::nullopt, true);
  h.container.invalidate(workspaceProvider);
  h.ws = nullptr;
  QCoro::waitFor(std::move(task));
  // The result is not checked: the test passes by getting here without a crash.
  test::spinUntil([&] { return bothIdle(); }, 500);
  SUCCEED();
}

}  // namespace
}  // namespace halvex
