// How monitoring replies become the display texts and states of a projector record.
#include <gtest/gtest.h>

#include <functional>

#include "core/services/panasonic_protocol_service.h"

namespace halvex {
namespace {

using Field = std::function<QString(const ProjectorNode&)>;

// What a poll of a projector that answers with the given reply under one key writes.
ProjectorNode polled(const QString& key, const QString& reply, const ProjectorNode& before = {}) {
  // Built on copyWith, so fields without a change keep the value from `before`; with the default
  // empty record the result depends on the reply alone. The probe result is fixed at online even
  // for replies such as "ER401", which lets the tests see how an error text under one key is
  // displayed.
  return before.copyWith(telemetryChanges(ProbeResult::online, {{key, reply}}));
}

// Each row sends one reply under one key and reads one field back. Most keys have a rule of their
// own: "+025.0/077.0" keeps the part before the slash, loses sign and leading zero and becomes
// "25.0°C", while "RTMS1=01234" loses its prefix but keeps its zero as "01234H". Input codes match
// exactly, so "hd1" stays "hd1" although "HD1" becomes "HDMI 1".
TEST(TelemetryDisplayRules, TextFields) {
  struct Case {
    const char* key;
    QString reply;
    Field field;
    QString expected;
  };
  // A pointer to a data member converts to Field, so a row can name the field it checks and a
  // single loop serves the whole table.
  const Field name = &ProjectorNode::name;
  const Field serial = &ProjectorNode::serialNumber;
  const Field input = &ProjectorNode::input;
  const Field signal = &ProjectorNode::signal;
  const Field runtime = &ProjectorNode::runtime;
  const Field intake = &ProjectorNode::intakeTemp;
  const Field exhaust = &ProjectorNode::exhaustTemp;
  const Field voltage = &ProjectorNode::acVoltage;
  const Field errors = &ProjectorNode::errors;
  const Case cases[] = {
      {"modelName", "PT-RZ120", name, "PT-RZ120"},
      {"modelName", "ER401", name, "ER401"},
      {"serialNumber", "SH1234567", serial, "SH1234567"},
      {"serialNumber", "Timeout", serial, "Timeout"},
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
      {"signal", "ER401", signal, "NO SIGNAL"},
      {"signal", "NO SIGNAL", signal, "NO SIGNAL"},
      {"signal", "", signal, "NO SIGNAL"},
      {"runtime", "RTMS1=01234", runtime, "01234H"},
      {"runtime", "1234", runtime, "1234H"},
      {"runtime", "RTMS1=", runtime, "-"},
      {"runtime", "ER401", runtime, "-"},
      {"runtime", "RTMS1=ER401", runtime, "-"},
      {"intakeTemp", "+025.0/077.0", intake, "25.0°C"},
      {"exhaustTemp", "+035.5/095.9", exhaust, "35.5°C"},
      {"intakeTemp", "ER401", intake, "-"},
      {"intakeTemp", "25", intake, "25"},
      {"intakeTemp", "+0/077.0", intake, "-"},  // no reading left once sign and zero are dropped
      {"intakeTemp", "/077.0", intake, "-"},
      {"acVoltage", "VMOI2=+00230", voltage, "230V"},
      {"acVoltage", "230", voltage, "230V"},
      {"acVoltage", "+00120", voltage, "120V"},
      {"acVoltage", "ER401", voltage, "-"},
      {"acVoltage", "23", voltage, "-"},
      {"acVoltage", "VMOI2=", voltage, "-"},
      {"errors", "ERRS2=", errors, "NO ERRORS"},
      {"errors", "", errors, "NO ERRORS"},
      {"errors", "ERRS2=0100 TEMP", errors, "0100 TEMP"},
      {"errors", "Timeout", errors, "Timeout"},
      {"errors", "ER401", errors, "ER401"},
      // Failed replies give "-" rather than fragments such as "TimeoutH", "eoutV" or "402V".
      {"runtime", "Timeout", runtime, "-"},
      {"runtime", "Error: Invalid Handshake", runtime, "-"},
      {"runtime", "ERRA", runtime, "-"},
      {"acVoltage", "Timeout", voltage, "-"},
      {"acVoltage", "ER402", voltage, "-"},
      {"acVoltage", "Error: Invalid Handshake", voltage, "-"},
      // A temperature reply without "/" other than "ER401" is shown as received.
      {"intakeTemp", "Timeout", intake, "Timeout"},
      {"exhaustTemp", "Timeout", exhaust, "Timeout"},
      {"exhaustTemp", "ER402", exhaust, "ER402"},
      {"exhaustTemp", "ERRA", exhaust, "ERRA"},
      {"exhaustTemp", "Error: Invalid Handshake", exhaust, "Error: Invalid Handshake"},
      {"exhaustTemp", "ER401", exhaust, "-"},
  };
  for (const Case& c : cases) {
    // The expectation below prints just the two texts, and many rows expect the same "-", so the
    // trace tells which key and reply failed.
    SCOPED_TRACE(std::string(c.key) + " <- \"" + c.reply.toStdString() + "\"");
    EXPECT_EQ(c.field(polled(c.key, c.reply)), c.expected);
  }
}

// Both keys get the same reply because they are read differently. Among these rows power is on
// just for "001", while the shutter is closed just for "1"; "1" therefore means standby and
// closed, and "001" means on and open. An error text yields no change for either key.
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    const auto changes = telemetryChanges(ProbeResult::online, {{"power", c.reply}, {"shutter", c.reply}});
    // Compares optional with optional: for "Timeout" the change itself must be absent, since a
    // present standby would overwrite a known state when applied.
    EXPECT_EQ(changes.powerStatus, c.power);
    EXPECT_EQ(changes.shutterStatus, c.shutter);
  }
  // A failed read keeps a known state rather than turning it into standby and open.
  const ProjectorNode on = ProjectorNode{}.copyWith({.powerStatus = PowerStatus::on});
  // The record starts as on, so a change to standby would show here.
  EXPECT_EQ(polled("power", "Timeout", on).powerStatus, PowerStatus::on);
  // `on` sets the power alone, so closed is the shutter's default in a new record. A failed read
  // taken for open, as "0" is, would change it.
  EXPECT_EQ(polled("shutter", "Timeout", on).shutterStatus, ShutterStatus::closed);
}

// With no replies at all the status comes from the probe result alone. Online is shown as
// connected; the other three results map to the status of the same name.
TEST(TelemetryDisplayRules, ConnectionStatusFollowsTheProbe) {
  EXPECT_EQ(telemetryChanges(ProbeResult::online, {}).connectionStatus, ConnectionStatus::connected);
  EXPECT_EQ(telemetryChanges(ProbeResult::unprotected, {}).connectionStatus, ConnectionStatus::unprotected);
  EXPECT_EQ(telemetryChanges(ProbeResult::unauthorized, {}).connectionStatus, ConnectionStatus::unauthorized);
  EXPECT_EQ(telemetryChanges(ProbeResult::offline, {}).connectionStatus, ConnectionStatus::offline);
}

// Compares whole records, so a field that is reset by accident fails the test even if no line here
// names it.
TEST(TelemetryDisplayRules, PollTouchesOnlyItsFields) {
  // Runtime is a field that a poll can write too. Its "5H" shows that a key without a reply is
  // left alone, unlike a reply with no number in it, which would give "-".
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
  // The connection status is part of the expected change, because a poll sets it from the probe
  // result whichever keys were answered.
  EXPECT_EQ(after, before.copyWith({.name = "PT-NEW", .connectionStatus = ConnectionStatus::connected}));
}

// The reply text is judged before the flag. "ERRA" is unauthorized with either flag value;
// "ER401", "Timeout", an empty reply or a text containing "Error" is offline. For other replies
// the flag decides between online (true) and unprotected (false). "XERRA" shows that "ERRA" inside
// a longer text does not count, whereas "Error" does count in the middle of one.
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
    // The trace shows the reply but not the flag, so for a text that occurs twice, such as "ERRA",
    // the row has to be found from the expected value.
    SCOPED_TRACE(c.exchange.reply.toStdString());
    EXPECT_EQ(classifyProbe(c.exchange), c.expected);
  }
}

}  // namespace
}  // namespace halvex
