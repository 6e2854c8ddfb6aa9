#include "features/computer_manager/presentation/widgets/toolbar/computer_adding.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(ComputerAddingTest, NewComputerRecord) {
  const ComputerNode n = newComputer(QStringLiteral("Media 1"), QStringLiteral("10.0.0.5"),
                                     QStringLiteral("AA:BB:CC:DD:EE:FF"), QStringLiteral("rack 2"), 1767225600123456);
  EXPECT_EQ(n.id, QStringLiteral("1767225600123456"));
  EXPECT_EQ(n.name, QStringLiteral("Media 1"));
  EXPECT_EQ(n.ipAddress, QStringLiteral("10.0.0.5"));
  EXPECT_EQ(n.macAddress, QStringLiteral("AA:BB:CC:DD:EE:FF"));
  EXPECT_EQ(n.notes, QStringLiteral("rack 2"));
  EXPECT_FALSE(n.isSelected);
  EXPECT_EQ(n.powerStatus, ComputerPowerStatus::unknown);
  EXPECT_EQ(n.connectionStatus, ComputerConnectionStatus::offline);
  EXPECT_EQ(n.latencyMs, 0);
  EXPECT_FALSE(n.lastOnlineAt.has_value());
  EXPECT_FALSE(n.groupId.has_value());
}

}  // namespace
}  // namespace halvex
