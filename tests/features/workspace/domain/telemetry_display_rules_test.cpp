// How monitoring replies become the display texts and states of a projector record.
#include <gtest/gtest.h>

#include <functional>

#include "features/workspace/domain/telemetry_changes.h"

namespace halvex {
namespace {

using Field = std::function<QString(const ProjectorNode&)>;

// What a poll of a projector that answers with the given reply under one key writes.
ProjectorNode polled(const QString& key, const QString& reply, const ProjectorNode& before = {}) {
  // Laying the changes over the given record lets a test start from known values and see which of
  // them a partial or failed poll leaves alone. With no third argument the poll lands on a default
  // record.
  return before.copyWith(telemetryChanges(ProbeResult::online, {{key, reply}}));
}

// Each row names one reply key, the raw text received under it, the record field to read
// afterwards and the text that field must hold.
TEST(TelemetryDisplayRules, TextFields) {
  struct Case {
    const char* key;
    QString reply;
    Field field;
    QString expected;
  };
  // std::function calls a pointer to a data member by reading that member from its argument, so
  // these need no lambdas. The result type makes it a copy, which stays valid after the temporary
  // record from polled is gone.
  const Field name = &ProjectorNode::name;
  const Field serial = &ProjectorNode::serialNumber;
  const Field input = &ProjectorNode::input;
  const Field signal = &ProjectorNode::signal;
  const Field runtime = &ProjectorNode::runtime;
  const Field intake = &ProjectorNode::intakeTemp;
  const Field exhaust = &ProjectorNode::exhaustTemp;
  const Field voltage = &ProjectorNode::acVoltage;
  const Field errors = &ProjectorNode::errors;
  // The rows run from the usual reply to its edge cases. "+035.5/095.9" keeps the part before the
  // slash and loses its sign and leading zero, giving "35.5°C". Input codes match exactly: "HD1"
  // becomes "HDMI 1", while "hd1" and the unlisted "RG1" pass through unchanged. A voltage of two
  // digits, "23", is too short and gives "-", but "230" is accepted with or without a prefix.
  const Case cases[] = {
      {"modelName", "PT-RZ120", name, "PT-RZ120"},
      {"modelName", "ER401", name, "ER401"},
      {"serialNumber", "SH1234567", serial, "SH1234567"},
      {"input", "HD1", input, "HDMI 1"},
      {"input", "HD2", input, "HDMI 2"},
      {"input", "SD1", input, "SDI 1"},
      {"input", "SD2", input, "SDI 2"},
      {"input", "DL1", input, "DIGITAL LINK"},
      {"input", "DVI", input, "DVI-D"},
      {"input", "DP1", input, "DISPLAY PORT"},
      {"input", "RG1", input, "RG1"},
      {"input", "hd1", input, "hd1"},
      {"signal", "NSGS1=1080/60p", signal, "1080/60p"},
      {"signal", " NSGS1= 1080/60p ", signal, "1080/60p"},
      {"signal", "NSGS1=", signal, "NO SIGNAL"},
      {"signal", "NSGS1=ER401", signal, "NO SIGNAL"},
      {"signal", "NO SIGNAL", signal, "NO SIGNAL"},
      {"signal", "NSGS1=ER402", signal, "-"},
      {"runtime", "RTMS1=01234", runtime, "01234H"},
      {"runtime", "1234", runtime, "1234H"},
      {"runtime", "RTMS1=", runtime, "-"},
      {"runtime", "RTMS1=ER401", runtime, "-"},
      {"intakeTemp", "+025.0/077.0", intake, "25.0°C"},
      {"exhaustTemp", "+035.5/095.9", exhaust, "35.5°C"},
      {"intakeTemp", "25", intake, "25"},       // a reply without "/" is shown as received
      {"intakeTemp", "+0/077.0", intake, "-"},  // no reading left once sign and zero are dropped
      {"intakeTemp", "/077.0", intake, "-"},
      {"acVoltage", "VMOI2=+00230", voltage, "230V"},
      {"acVoltage", "230", voltage, "230V"},
      {"acVoltage", "+00120", voltage, "120V"},
      {"acVoltage", "23", voltage, "-"},
      {"acVoltage", "VMOI2=", voltage, "-"},
      {"errors", "ERRS2=", errors, "NO ERRORS"},
      {"errors", " ERRS2= ", errors, "NO ERRORS"},
      {"errors", "ERRS2=0100 TEMP", errors, "0100 TEMP"},
      {"errors", "ERRS2=ER401", errors, "-"},
  };
  for (const Case& c : cases) {
    // All rows share one expectation, so the trace is what tells a failing row from the others.
    SCOPED_TRACE(std::string(c.key) + " <- \"" + c.reply.toStdString() + "\"");
    // Every row polls a fresh default record, so no row can pass on a value left by an earlier
    // one.
    EXPECT_EQ(c.field(polled(c.key, c.reply)), c.expected);
  }
}

// Every displayed field shows "-" when its query gave no value, rather than the failure text
// (which would read as a hardware error) or a fragment of it ("TimeoutH", "eoutV", "402V").
// The one exception: "ER401" for the signal is how a projector without a signal answers.
TEST(TelemetryDisplayRules, FailedQueriesShowADash) {
  // Each of these eight keys is combined with each of the seven failures below, 56 checks in all.
  // The model name is not in the list, as a failed name query is not expected to give a dash here.
  const std::pair<const char*, Field> fields[] = {
      {"serialNumber", &ProjectorNode::serialNumber},
      {"input", &ProjectorNode::input},
      {"signal", &ProjectorNode::signal},
      {"runtime", &ProjectorNode::runtime},
      {"intakeTemp", &ProjectorNode::intakeTemp},
      {"exhaustTemp", &ProjectorNode::exhaustTemp},
      {"acVoltage", &ProjectorNode::acVoltage},
      {"errors", &ProjectorNode::errors},
  };
  // These cover a missing answer, a failed handshake, device error codes, an empty reply and a
  // text that merely contains "Error" further in.
  const QString failures[] = {"Timeout", "Error: Invalid Handshake", "ER401", "ER402", "ERRA", "", "Some Error"};
  for (const auto& [key, field] : fields) {
    for (const QString& reply : failures) {
      SCOPED_TRACE(std::string(key) + " <- \"" + reply.toStdString() + "\"");
      // The key is turned into a QString because == on two C strings would compare their
      // addresses, not their text.
      const bool noSignal = QString(key) == "signal" && reply == "ER401";
      EXPECT_EQ(field(polled(key, reply)), noSignal ? "NO SIGNAL" : "-");
    }
  }
}

// One reply goes to both queries, which shows that they read the same text differently: "1" is
// standby for power but closed for the shutter, and "001" is on for power but open for the
// shutter. The match is on the whole text, not on its numeric value.
TEST(TelemetryDisplayRules, PowerAndShutter) {
  struct Case {
    QString reply;
    std::optional<PowerStatus> power;      // none: left as it was
    std::optional<ShutterStatus> shutter;  // none: left as it was
  };
  const Case cases[] = {
      {"001", PowerStatus::on, ShutterStatus::open},
      {"1", PowerStatus::standby, ShutterStatus::closed},
      {"000", PowerStatus::standby, ShutterStatus::open},
      {"0", PowerStatus::standby, ShutterStatus::open},
      {"002", PowerStatus::standby, ShutterStatus::open},
      {"Timeout", std::nullopt, std::nullopt},
      {"ER401", std::nullopt, std::nullopt},
      {"ERRA", std::nullopt, std::nullopt},
      {"Error: Invalid Handshake", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    // The changes are checked before they are applied. On a finished record, a field left alone
    // could not be told from one that was set to the value it already had.
    const auto changes = telemetryChanges(ProbeResult::online, {{"power", c.reply}, {"shutter", c.reply}});
    EXPECT_EQ(changes.powerStatus, c.power);
    EXPECT_EQ(changes.shutterStatus, c.shutter);
  }
  // A failed read keeps a known state rather than turning it into standby and open.
  const ProjectorNode on = ProjectorNode{}.copyWith({.powerStatus = PowerStatus::on});
  // On and closed are chosen because an unknown number such as "002" reads as standby and open, so
  // a failure wrongly parsed that way would show in both fields.
  const ProjectorNode closed = on.copyWith({.shutterStatus = ShutterStatus::closed});
  for (const QString failed : {"Timeout", ""}) {
    EXPECT_EQ(polled("power", failed, closed).powerStatus, PowerStatus::on);
    EXPECT_EQ(polled("shutter", failed, closed).shutterStatus, ShutterStatus::closed);
  }
  // The two converters are also called directly: they report an empty reply as no value
  // themselves, without help from the caller.
  EXPECT_EQ(powerFromReply(""), std::nullopt);
  EXPECT_EQ(shutterFromReply(""), std::nullopt);
}

// The reply map is empty, so the probe result alone decides. The status is part of the changes
// even when no query returned anything.
TEST(TelemetryDisplayRules, ConnectionStatusFollowsTheProbe) {
  EXPECT_EQ(telemetryChanges(ProbeResult::online, {}).connectionStatus, ConnectionStatus::connected);
  EXPECT_EQ(telemetryChanges(ProbeResult::unprotected, {}).connectionStatus, ConnectionStatus::unprotected);
  EXPECT_EQ(telemetryChanges(ProbeResult::unauthorized, {}).connectionStatus, ConnectionStatus::unauthorized);
  EXPECT_EQ(telemetryChanges(ProbeResult::offline, {}).connectionStatus, ConnectionStatus::offline);
}

TEST(TelemetryDisplayRules, PollTouchesOnlyItsFields) {
  // The fields set here are given values that stand out, such as a selected state and a group id,
  // so that a poll which rebuilt the record instead of copying it would lose them visibly.
  const ProjectorNode before{.id = "p1",
                             .name = "Old",
                             .ipAddress = "127.0.0.9",
                             .port = 2048,
                             .login = "l",
                             .password = "pw",
                             .x = 40,
                             .y = 60,
                             .isSelected = true,
                             .runtime = "5H",
                             .groupId = QString("g1")};
  // Only the model name came back; everything else is as it was.
  const ProjectorNode after = polled("modelName", "PT-NEW", before);
  // The whole record is compared, so a stray change to a field not named here fails too. The
  // connection status changes along with the name because polled reports the projector as online.
  EXPECT_EQ(after, before.copyWith({.name = "PT-NEW", .connectionStatus = ConnectionStatus::connected}));
}

// The flag beside the reply matters only once the reply has passed the failure tests: "PT-RZ120"
// is online with true and unprotected with false, while "ERRA" is unauthorized with either. "ERRA"
// must be the entire reply, so "XERRA" counts as an ordinary answer.
TEST(TelemetryDisplayRules, ProbeClassification) {
  struct Case {
    ExchangeResult exchange;
    ProbeResult expected;
  };
  const Case cases[] = {
      {{"PT-RZ120", true}, ProbeResult::online},
      {{"PT-RZ120", false}, ProbeResult::unprotected},
      {{"ERRA", true}, ProbeResult::unauthorized},
      {{"ERRA", false}, ProbeResult::unauthorized},
      {{"ER401", true}, ProbeResult::offline},
      {{"Timeout", false}, ProbeResult::offline},
      {{"Error: Invalid Handshake", false}, ProbeResult::offline},
      {{"Some Error text", true}, ProbeResult::offline},
      {{"", true}, ProbeResult::offline},
      {{"XERRA", true}, ProbeResult::online},
      {{"er401", false}, ProbeResult::unprotected},  // the tests are case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exchange.reply.toStdString());
    EXPECT_EQ(classifyProbe(c.exchange), c.expected);
  }
}

}  // namespace
}  // namespace halvex
