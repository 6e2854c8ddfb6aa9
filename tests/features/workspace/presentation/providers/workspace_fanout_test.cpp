#include "features/workspace/presentation/providers/workspace_harness.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using test::node;
using test::WorkspaceHarness;

TEST(FanOutTest, UnreachableTargetsAndEmptyGroupsSendAndLogNothing) {
  WorkspaceHarness h;
  h.ws->setNodes({node("off").copyWith({.isSelected = true, .groupId = QStringLiteral("g")}),
                  node("auth").copyWith({.isSelected = true,
                                         .connectionStatus = ConnectionStatus::unauthorized,
                                         .groupId = QStringLiteral("g")})});
  QCoro::waitFor(h.ws->sendCommandToSelected(QStringLiteral("PON")));
  QCoro::waitFor(h.ws->sendCommandToGroup(QStringLiteral("g"), QStringLiteral("PON")));
  QCoro::waitFor(h.ws->sendCommandToGroup(QStringLiteral("empty"), QStringLiteral("PON")));
  QCoro::waitFor(h.ws->sendCommandToAll(QStringLiteral("OSH:1")));
  EXPECT_TRUE(h.log().state().isEmpty());
  EXPECT_EQ(h.ws->state()[0].powerStatus, PowerStatus::standby);
  EXPECT_EQ(h.ws->pendingTimerCount(), 0);
}

}  // namespace
}  // namespace halvex
