#include "core/services/brightness_link.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include "support/fake_projector.h"
#include "support/spin.h"

namespace halvex {
namespace {

using test::FakeProjector;
using test::spinUntil;

const ProtocolTimeouts kShort{.connectMs = 300, .greetingMs = 300, .replyMs = 300, .checkConnectionMs = 300};

class BrightnessLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeProjector::Options o;
    o.address = QHostAddress("127.0.36.41");
    o.login = "operator";
    o.password = "lumen";
    fake = std::make_unique<FakeProjector>(o);
    ASSERT_TRUE(fake->start());
  }
  BrightnessLink link() const { return {{fake->ip(), fake->port(), "operator", "lumen"}, kShort}; }
  // How often each command line arrived (after a login the fake accepted).
  QList<int> counts(const QStringList& lines) const {
    QList<int> out;
    for (const QString& line : lines) out << fake->exchangeCount(line);
    return out;
  }

  std::unique_ptr<FakeProjector> fake;
};

TEST_F(BrightnessLinkTest, LoadReadsTheThreeValuesAtOnce) {
  fake->setReply("QVX:OPEI1", "OPEI1=+00102");
  fake->setReply("QVX:LOPI2", "LOPI2=+00575");
  fake->setReply("QVX:LOPI3", "LOPI3=+01000");
  const BrightnessValues values = QCoro::waitFor(link().load());
  EXPECT_EQ(values.mode, OperatingMode::user2);
  ASSERT_TRUE(values.lightOutput);
  EXPECT_DOUBLE_EQ(*values.lightOutput, lightPercentFromProtocol(575));
  EXPECT_EQ(values.maxLightOutput, 100.0);
  // The replies were parsed, so the projector took the credentials.
  EXPECT_EQ(counts({"QVX:OPEI1", "QVX:LOPI2", "QVX:LOPI3"}), (QList<int>{1, 1, 1}));
  EXPECT_EQ(fake->totalExchanges(), 3);
  EXPECT_EQ(fake->peakConnections(), 3);
}

TEST_F(BrightnessLinkTest, AFailedOrKeylessReplyGivesNoValue) {
  fake->setReply("QVX:OPEI1", "ER401");
  fake->setReply("QVX:LOPI2", "+00575");
  const BrightnessValues values = QCoro::waitFor(link().load());  // LOPI3 unanswered
  EXPECT_EQ(values, BrightnessValues{});
}

TEST_F(BrightnessLinkTest, SetsGoOutAsTheProjectorsValues) {
  const BrightnessLink l = link();
  l.setOperatingMode(OperatingMode::eco);
  l.setLightOutput(8);
  l.setMaxLightOutput(100);
  ASSERT_TRUE(spinUntil([&] { return fake->totalExchanges() >= 3 && fake->openConnections() == 0; }));
  // The sends are not awaited: let their exchanges end on our side too (at most the reply wait
  // once the projector has closed), so none is still running when the test ends.
  test::spinFor(kShort.replyMs + 50);
  EXPECT_EQ(counts({"VXX:OPEI1=+00001", "VXX:LOPI2=+00080", "VXX:LOPI3=+01000"}), (QList<int>{1, 1, 1}));
  EXPECT_EQ(fake->totalExchanges(), 3);
}

}  // namespace
}  // namespace halvex
