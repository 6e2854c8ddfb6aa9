/*
 * Builds the wire text of each catalogue command and, in the other direction, derives a label and
 * an effect from a text. A ProjectorCommand holds nothing but its text, so a command typed by the
 * operator and one built here are equal when their texts are. Labels come from two tables that
 * repeat the texts the builders produce: a changed builder needs its table entry changed too, or
 * its label falls back to a prefix label or the bare text.
 */
#include "core/commands/projector_command.h"

namespace halvex {

namespace {

QString text(const char* latin1) { return QString::fromLatin1(latin1); }

// A null label marks the prefix whose label commandLabel puts together itself.
struct Label {
  const char* key;
  const char* label;  // UTF-8
};

// Whole texts, compared with case and before the prefixes, so a specific label wins: "OTS:01"
// gives "Test Pattern White", while "OTS:22" is not listed and gets "Test Pattern" from its
// prefix.
constexpr Label exactLabels[] = {
    {"PON", "Power On"},
    {"POF", "Power Standby"},
    {"OSH:0", "快门打开"},
    {"OSH:1", "快门关闭"},
    {"OOS:1", "OSD On"},
    {"OOS:0", "OSD Off"},
    {"IIS:HD1", "Input HDMI 1"},
    {"IIS:HD2", "Input HDMI 2"},
    {"IIS:SD1", "Input SDI 1"},
    {"IIS:SD2", "Input SDI 2"},
    {"IIS:DL1", "Input Digital Link"},
    {"IIS:DVI", "Input DVI-D"},
    {"IIS:DP1", "Input DisplayPort"},
    {"OTS:00", "Test Pattern Off"},
    {"OTS:01", "Test Pattern White"},
    {"OTS:02", "Test Pattern Black"},
    {"VXX:QPDI1=+00001", "Quad Pixel On"},
    {"VXX:QPDI1=+00000", "Quad Pixel Off"},
    {"VXX:LNSI1=+00001", "Lens Home"},
    {"VXX:LNSI0=+00001", "Lens Calibration"},
};

// Tested in this order; "IIS:" is handled apart because its label carries the input code.
constexpr Label prefixLabels[] = {
    {"VXX:LNSI3", "Lens Shift V"},
    {"VXX:LNSI2", "Lens Shift H"},
    {"VXX:LNSI4", "Focus Adjust"},
    {"VXX:LNSI5", "Zoom Adjust"},
    {"IIS:", nullptr},
    {"OTS:", "Test Pattern"},
    {"VPM:", "Picture Mode"},
    {"VXX:SEFS1", "快门淡入"},
    {"VXX:SEFS2", "快门淡出"},
    {"VXX:PMDI", "Picture Mode"},
    {"OBC:", "Back Color"},
    {"MLO:", "Startup Logo"},
    {"OIL:", "Projection Method"},
    {"VXX:LNEI", "Lens Type"},
};

// "<head>+<five digits>" as the extended commands write a number.
QString signedFive(const char* head, int number) {
  // Five is the least width, filled with zeros: 14 gives "+00014", and a longer number is not cut.
  // The plus sign is fixed, so the number must not be negative.
  return text(head) + QStringLiteral("+%1").arg(number, 5, 10, QLatin1Char('0'));
}

}  // namespace

QString commandLabel(const QString& wireText) {
  for (const auto& l : exactLabels)
    if (wireText == QString::fromUtf8(l.key)) return QString::fromUtf8(l.label);
  // The first match wins, so a prefix that begins another one would have to stand after the longer
  // one.
  for (const auto& l : prefixLabels) {
    if (!wireText.startsWith(QString::fromUtf8(l.key))) continue;
    // Drops the four characters of "IIS:", so "IIS:ABC" reads "Input: ABC"; the known inputs were
    // already answered by the exact table.
    if (!l.label) return QStringLiteral("Input: ") + wireText.mid(4);
    return QString::fromUtf8(l.label);
  }
  return wireText;
}

QString ProjectorCommand::label() const { return commandLabel(_wire); }

// Compares the full text with what the builders give now, so a changed power or shutter text is
// followed here without an edit. Other commands, lens steps and inputs among them, give an effect
// whose isNone() is true.
CommandEffect ProjectorCommand::effect() const {
  if (*this == commands::powerOn()) return {.power = PowerStatus::on};
  if (*this == commands::powerStandby()) return {.power = PowerStatus::standby};
  if (*this == commands::shutterOpen()) return {.shutter = ShutterStatus::open};
  if (*this == commands::shutterClose()) return {.shutter = ShutterStatus::closed};
  return {};
}

namespace commands {

ProjectorCommand powerOn() { return ProjectorCommand::fromText(text("PON")); }
ProjectorCommand powerStandby() { return ProjectorCommand::fromText(text("POF")); }
ProjectorCommand shutterOpen() { return ProjectorCommand::fromText(text("OSH:0")); }
ProjectorCommand shutterClose() { return ProjectorCommand::fromText(text("OSH:1")); }
ProjectorCommand osdOn() { return ProjectorCommand::fromText(text("OOS:1")); }
ProjectorCommand osdOff() { return ProjectorCommand::fromText(text("OOS:0")); }

ProjectorCommand selectInput(InputSource source) {
  // Indexed by the enumerator's value, so the order must follow InputSource: digitalLink is 4 and
  // gives "IIS:DL1". A new input needs its code at the same place.
  static const char* const codes[] = {"HD1", "HD2", "SD1", "SD2", "DL1", "DVI", "DP1"};
  return ProjectorCommand::fromText(text("IIS:") + text(codes[static_cast<int>(source)]));
}

ProjectorCommand lensStep(LensAxis axis, LensDirection direction, LensSpeed speed) {
  // "VXX:LNSI<axis>=+00<speed>0<direction>": axis 3 vertical shift, 2 horizontal shift,
  // 4 focus, 5 zoom; speed 0 slow, 1 normal, 2 fast; direction 0 positive, 1 negative.
  static const char axes[] = {'3', '2', '4', '5'};
  // A fast positive vertical step gives "VXX:LNSI3=+00200", a slow negative focus step
  // "VXX:LNSI4=+00001". The speed digit is the enumerator's own value, so reordering LensSpeed
  // changes what is sent; the axis digit goes through the table in LensAxis order.
  return ProjectorCommand::fromText(text("VXX:LNSI") + QLatin1Char(axes[static_cast<int>(axis)]) + text("=+00") +
                                    QString::number(static_cast<int>(speed)) + QLatin1Char('0') +
                                    QLatin1Char(direction == LensDirection::positive ? '0' : '1'));
}

ProjectorCommand lensHome() { return ProjectorCommand::fromText(text("VXX:LNSI1=+00001")); }
ProjectorCommand lensCalibration() { return ProjectorCommand::fromText(text("VXX:LNSI0=+00001")); }
ProjectorCommand lensType(int number) { return ProjectorCommand::fromText(signedFive("VXX:LNEI1=", number)); }

ProjectorCommand testPattern(int number) {
  // Padded to two digits, 5 becoming "OTS:05"; the label lookup and findTestPattern both compare
  // against this padded form.
  return ProjectorCommand::fromText(text("OTS:") + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
}
ProjectorCommand testPatternOff() { return testPattern(0); }

ProjectorCommand pictureMode(PictureMode mode) {
  // In the order of PictureMode, whose value is the index: standard is 2 and gives "VPM:STD".
  static const char* const codes[] = {"DYN", "NAT", "STD", "CIN", "GRA", "DIC", "USR"};
  return ProjectorCommand::fromText(text("VPM:") + text(codes[static_cast<int>(mode)]));
}
ProjectorCommand pictureModeNumber(int number) { return ProjectorCommand::fromText(signedFive("VXX:PMDI0=", number)); }

// This number and the next two go out without padding or sign: 2 gives "OBC:2".
ProjectorCommand backColor(int number) { return ProjectorCommand::fromText(text("OBC:") + QString::number(number)); }
ProjectorCommand startupLogo(int number) { return ProjectorCommand::fromText(text("MLO:") + QString::number(number)); }
ProjectorCommand projectionMethod(int number) {
  return ProjectorCommand::fromText(text("OIL:") + QString::number(number));
}

// The seconds are appended as given, neither parsed nor formatted: a fade-in with "0.5" gives
// "VXX:SEFS1=0.5".
ProjectorCommand shutterFade(ShutterFade fade, const QString& seconds) {
  return ProjectorCommand::fromText(text(fade == ShutterFade::fadeIn ? "VXX:SEFS1=" : "VXX:SEFS2=") + seconds);
}

ProjectorCommand quadPixelDrive(bool on) { return ProjectorCommand::fromText(signedFive("VXX:QPDI1=", on ? 1 : 0)); }

}  // namespace commands

}  // namespace halvex
