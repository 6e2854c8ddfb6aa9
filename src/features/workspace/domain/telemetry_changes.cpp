/*
 * Turns a probe result and the raw replies of a projector into a set of field changes, which take
 * effect only when passed to ProjectorNode::copyWith. The probe sets the connection status; each
 * reply present under a known key then goes through the conversion for its field. The text
 * conversions mostly strip the reply's tag, add a unit and put "-" in place of a failed reading.
 */
#include "features/workspace/domain/telemetry_changes.h"

namespace halvex {

// How monitoring replies become the display texts of a projector record.
namespace {

// Takes the reply by value because remove() edits it in place. It removes the tag wherever it
// occurs, not only at the start.
QString removeAllAndTrim(QString reply, const QString& tag) { return reply.remove(tag).trimmed(); }

const QString kErrorsTag = QStringLiteral("ERRS2=");

// The same text as a new ProjectorNode's default, so a failed reading looks like one never taken.
const QString kNone = QStringLiteral("-");

QString asReceived(const QString& reply) { return isFailedReply(reply) ? kNone : reply; }

QString inputText(const QString& reply) {
  static const QMap<QString, QString> kInputs = {
      {QStringLiteral("HD1"), QStringLiteral("HDMI 1")},       {QStringLiteral("HD2"), QStringLiteral("HDMI 2")},
      {QStringLiteral("SD1"), QStringLiteral("SDI 1")},        {QStringLiteral("SD2"), QStringLiteral("SDI 2")},
      {QStringLiteral("DL1"), QStringLiteral("DIGITAL LINK")}, {QStringLiteral("DVI"), QStringLiteral("DVI-D")},
      {QStringLiteral("DP1"), QStringLiteral("DISPLAY PORT")},
  };
  if (isFailedReply(reply)) return kNone;
  // The match is exact, and a code outside the table is shown as received.
  return kInputs.value(reply, reply);
}

// "ER401" (the item is not available) is how a projector without a signal answers.
QString signalText(const QString& reply) {
  if (reply.isEmpty()) return kNone;
  const QString s = removeAllAndTrim(reply, QStringLiteral("NSGS1="));
  // Tested before the failure checks below, so that "ER401" ends as "NO SIGNAL" and not as "-". A
  // bare "NSGS1=" also lands here, while a wholly empty reply has already given "-".
  if (s.isEmpty() || s == QStringLiteral("ER401") || s == QStringLiteral("NO SIGNAL"))
    return QStringLiteral("NO SIGNAL");
  if (isFailedReply(reply) || isFailedReply(s)) return kNone;
  return s;
}

QString runtimeText(const QString& reply) {
  if (isFailedReply(reply)) return kNone;
  const QString s = removeAllAndTrim(reply, QStringLiteral("RTMS1="));
  // Checked again without the tag, since an error text may stand behind it; otherwise it would be
  // shown with an "H" added.
  if (isFailedReply(s)) return kNone;
  return s + u'H';
}

// A reply without "/" is shown as received.
QString temperatureText(const QString& reply) {
  if (isFailedReply(reply)) return kNone;
  const qsizetype slash = reply.indexOf(u'/');
  if (slash < 0) return reply;
  // The reading carries a sign and a leading zero ("+025.0"); too short a reading is no reading.
  if (slash <= 2) return kNone;
  // For "+025.0/+077.0" the slash is at 6, so four characters from index 2 give "25.0°C".
  return reply.mid(2, slash - 2) + QStringLiteral("°C");
}

QString voltageText(const QString& reply) {
  if (isFailedReply(reply)) return kNone;
  const QString s = removeAllAndTrim(reply, QStringLiteral("VMOI2="));
  if (isFailedReply(s) || s.size() < 3) return kNone;
  // Three characters are kept whole, as cutting three would leave a bare "V": "230" gives "230V",
  // and so does the longer "001230".
  if (s.size() == 3) return s + u'V';
  return s.mid(3) + u'V';
}

QString errorsText(const QString& reply) {
  if (isFailedErrorReport(reply)) return kNone;
  const QString s = removeAllAndTrim(reply, kErrorsTag);
  // The tag with nothing after it means an empty error list, which is a good reading and not a
  // missing one.
  return s.isEmpty() ? QStringLiteral("NO ERRORS") : s;
}

}  // namespace

// The replies are applied whatever the probe found. With an empty map only the connection status
// changes, so an offline projector keeps its last readings.
ProjectorNodeChanges telemetryChanges(ProbeResult probe, const ProjectorTelemetry& telemetry) {
  ProjectorNodeChanges changes;
  switch (probe) {
    case ProbeResult::online:
      changes.connectionStatus = ConnectionStatus::connected;
      break;
    case ProbeResult::unprotected:
      changes.connectionStatus = ConnectionStatus::unprotected;
      break;
    case ProbeResult::unauthorized:
      changes.connectionStatus = ConnectionStatus::unauthorized;
      break;
    case ProbeResult::offline:
      changes.connectionStatus = ConnectionStatus::offline;
      break;
  }
  // A key that is missing leaves its field as it is.
  const auto with = [&telemetry](const char* key, auto apply) {
    const auto it = telemetry.constFind(QString::fromLatin1(key));
    if (it != telemetry.constEnd()) apply(it.value());
  };
  with("modelName", [&](const QString& r) { changes.name = r; });
  // A failed query says nothing about power or shutter: keep what is known.
  with("power", [&](const QString& r) { changes.powerStatus = powerFromReply(r); });
  with("shutter", [&](const QString& r) { changes.shutterStatus = shutterFromReply(r); });
  with("serialNumber", [&](const QString& r) { changes.serialNumber = asReceived(r); });
  with("input", [&](const QString& r) { changes.input = inputText(r); });
  with("signal", [&](const QString& r) { changes.signal = signalText(r); });
  with("runtime", [&](const QString& r) { changes.runtime = runtimeText(r); });
  with("intakeTemp", [&](const QString& r) { changes.intakeTemp = temperatureText(r); });
  with("exhaustTemp", [&](const QString& r) { changes.exhaustTemp = temperatureText(r); });
  with("acVoltage", [&](const QString& r) { changes.acVoltage = voltageText(r); });
  with("errors", [&](const QString& r) { changes.errors = errorsText(r); });
  return changes;
}

}  // namespace halvex
