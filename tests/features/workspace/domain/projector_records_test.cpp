/*
 * Checks the projector node and group as value records: what a new node holds, how equality and
 * hashing treat changed fields, and what copying keeps. Apart from the defaults test, the node
 * tests start from sample() and vary it through copyWith, where a field left out of the braces
 * keeps its value. Comparing whole records lets the reset test catch a field that was missed.
 */
#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Returns equal but separate records on repeated calls, so comparing two results tests value
// equality rather than identity.
ProjectorNode sample() {
  ProjectorNode n;
  n.id = QStringLiteral("1");
  n.name = QStringLiteral("P1");
  n.ipAddress = QStringLiteral("127.0.0.5");
  n.groupId = QStringLiteral("g1");
  return n;
}

TEST(ProjectorNodeTest, NewRecordDefaults) {
  ProjectorNode n;
  EXPECT_EQ(n.port, 1024);
  EXPECT_EQ(n.powerStatus, PowerStatus::standby);
  EXPECT_EQ(n.shutterStatus, ShutterStatus::closed);
  EXPECT_EQ(n.connectionStatus, ConnectionStatus::offline);
  for (const QString* t : {&n.serialNumber, &n.runtime, &n.intakeTemp, &n.exhaustTemp, &n.acVoltage, &n.errors,
                           &n.input, &n.signal})
    EXPECT_EQ(*t, QStringLiteral("-"));
  EXPECT_FALSE(n.groupId.has_value());
}

TEST(ProjectorNodeTest, EqualityAndHashCoverTransientFields) {
  const ProjectorNode a = sample();
  // The selection flag is the one difference, so the inequality below proves that a transient
  // field takes part in the comparison.
  const ProjectorNode b = a.copyWith({.isSelected = true});
  EXPECT_NE(a, b);
  EXPECT_EQ(a, sample());
  EXPECT_EQ(qHash(a), qHash(sample()));
}

TEST(ProjectorNodeTest, CopyKeepsOrClearsGroup) {
  const ProjectorNode a = sample();
  EXPECT_EQ(a.copyWith({.name = QStringLiteral("x")}).groupId, QStringLiteral("g1"));
  // The typed empty optional counts as a given value and clears the group, while the line above
  // leaves the field out and keeps g1.
  EXPECT_FALSE(a.copyWith({.groupId = std::optional<QString>{}}).groupId.has_value());
  EXPECT_EQ(a.copyWith({.groupId = QStringLiteral("g2")}).groupId, QStringLiteral("g2"));
}

TEST(ProjectorNodeTest, ReachableOnlyWhenConnectedOrUnprotected) {
  struct Case {
    ConnectionStatus status;
    bool reachable;
  };
  for (auto c : {Case{ConnectionStatus::connected, true}, Case{ConnectionStatus::unprotected, true},
                 Case{ConnectionStatus::offline, false}, Case{ConnectionStatus::unauthorized, false}})
    EXPECT_EQ(sample().copyWith({.connectionStatus = c.status}).isReachable(), c.reachable);
}

TEST(ProjectorNodeTest, TransientResetKeepsPersistentPart) {
  const ProjectorNode live = sample().copyWith({.x = 60,
                                                .isSelected = true,
                                                .powerStatus = PowerStatus::on,
                                                .shutterStatus = ShutterStatus::open,
                                                .connectionStatus = ConnectionStatus::connected,
                                                .serialNumber = QStringLiteral("SN"),
                                                .signal = QStringLiteral("1080p")});
  // Of the seven changed fields x alone survives the reset; selection, statuses and device texts
  // return to their defaults.
  ProjectorNode expected = sample();
  expected.x = 60;
  EXPECT_EQ(live.withTransientReset(), expected);
}

TEST(ProjectorGroupTest, ValueEqualityAndCopy) {
  ProjectorGroup g{QStringLiteral("g"), QStringLiteral("Left"), 0xFF1A73E8u, QStringLiteral("/group/left")};
  EXPECT_EQ(g, g.copyWith({}));
  EXPECT_NE(g, g.copyWith({.color = 0xFF000000u}));
  EXPECT_EQ(qHash(g), qHash(g.copyWith({})));
}

}  // namespace
}  // namespace halvex
