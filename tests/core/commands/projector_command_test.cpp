/*
 * Checks that a projector command carries the right wire text, event-log label and effect on the
 * recorded power and shutter state, whichever way it is made. Commands come either from named
 * functions with typed arguments or from free text through ProjectorCommand::fromText, and
 * commandLabel turns a bare text into a label. Nothing is sent to a device and no state passes
 * between the tests: each walks a table of literal values and compares. Many texts and labels
 * stand in both the first and the last table, so a changed wording has to be changed in both.
 */
#include "core/commands/projector_command.h"

#include <gtest/gtest.h>

#include <vector>

namespace halvex {
namespace {

using namespace commands;

// One row of the catalogue. The wire text is read as Latin-1 but the label as UTF-8, because the
// shutter labels are Chinese and would be garbled if read byte by byte.
struct Case {
  ProjectorCommand command;
  const char* wire;
  const char* label;  // UTF-8
  // Rows name just the field a command changes, as in {.power = PowerStatus::on}, and the other
  // fields keep their defaults. A row with {} expects a command that leaves the recorded state
  // alone.
  CommandEffect effect;
};

// Every named command with the exact text the projector receives and the event log's words.
TEST(ProjectorCommandTest, TheCatalogueKnowsWireTextLabelAndEffect) {
  // The rows also fix how numbers are written, which differs by command: testPattern(1) is padded
  // to two digits as "OTS:01", lensType(9) gets a sign and five digits as "+00009", and
  // backColor(3) stays bare as "OBC:3". Fade times are passed as text and appear unchanged, so
  // "10.0" gives "VXX:SEFS2=10.0". Test patterns 1 and 2 have labels of their own, while 87 gets
  // the general one.
  const std::vector<Case> cases = {
      {powerOn(), "PON", "Power On", {.power = PowerStatus::on}},
      {powerStandby(), "POF", "Power Standby", {.power = PowerStatus::standby}},
      {shutterOpen(), "OSH:0", "快门打开", {.shutter = ShutterStatus::open}},
      {shutterClose(), "OSH:1", "快门关闭", {.shutter = ShutterStatus::closed}},
      {osdOn(), "OOS:1", "OSD On", {}},
      {osdOff(), "OOS:0", "OSD Off", {}},
      {selectInput(InputSource::hdmi1), "IIS:HD1", "Input HDMI 1", {}},
      {selectInput(InputSource::hdmi2), "IIS:HD2", "Input HDMI 2", {}},
      {selectInput(InputSource::sdi1), "IIS:SD1", "Input SDI 1", {}},
      {selectInput(InputSource::sdi2), "IIS:SD2", "Input SDI 2", {}},
      {selectInput(InputSource::digitalLink), "IIS:DL1", "Input Digital Link", {}},
      {selectInput(InputSource::dviD), "IIS:DVI", "Input DVI-D", {}},
      {selectInput(InputSource::displayPort), "IIS:DP1", "Input DisplayPort", {}},
      {lensHome(), "VXX:LNSI1=+00001", "Lens Home", {}},
      {lensCalibration(), "VXX:LNSI0=+00001", "Lens Calibration", {}},
      {lensType(1), "VXX:LNEI1=+00001", "Lens Type", {}},
      {lensType(9), "VXX:LNEI1=+00009", "Lens Type", {}},
      {testPatternOff(), "OTS:00", "Test Pattern Off", {}},
      {testPattern(1), "OTS:01", "Test Pattern White", {}},
      {testPattern(2), "OTS:02", "Test Pattern Black", {}},
      {testPattern(87), "OTS:87", "Test Pattern", {}},
      {pictureMode(PictureMode::dynamic), "VPM:DYN", "Picture Mode", {}},
      {pictureMode(PictureMode::natural), "VPM:NAT", "Picture Mode", {}},
      {pictureMode(PictureMode::standard), "VPM:STD", "Picture Mode", {}},
      {pictureMode(PictureMode::cinema), "VPM:CIN", "Picture Mode", {}},
      {pictureMode(PictureMode::graphic), "VPM:GRA", "Picture Mode", {}},
      {pictureMode(PictureMode::dicomSim), "VPM:DIC", "Picture Mode", {}},
      {pictureMode(PictureMode::user), "VPM:USR", "Picture Mode", {}},
      {pictureModeNumber(12), "VXX:PMDI0=+00012", "Picture Mode", {}},
      {backColor(3), "OBC:3", "Back Color", {}},
      {startupLogo(2), "MLO:2", "Startup Logo", {}},
      {projectionMethod(5), "OIL:5", "Projection Method", {}},
      {shutterFade(ShutterFade::fadeIn, QStringLiteral("0.5")), "VXX:SEFS1=0.5", "快门淡入", {}},
      {shutterFade(ShutterFade::fadeOut, QStringLiteral("10.0")), "VXX:SEFS2=10.0", "快门淡出", {}},
      {quadPixelDrive(true), "VXX:QPDI1=+00001", "Quad Pixel On", {}},
      {quadPixelDrive(false), "VXX:QPDI1=+00000", "Quad Pixel Off", {}},
  };
  for (const Case& c : cases) {
    // Adds the wire text to each failure reported in this round, so the three checks below need no
    // message of their own.
    SCOPED_TRACE(c.wire);
    EXPECT_EQ(c.command.wireText(), QString::fromLatin1(c.wire));
    EXPECT_EQ(c.command.label(), QString::fromUtf8(c.label));
    EXPECT_EQ(c.command.effect(), c.effect);
  }
}

// One encoder for every lens motor: "+00<speed>0<direction>", direction 0 the positive way.
TEST(ProjectorCommandTest, LensStepsEncodeAxisSpeedAndDirection) {
  // The axis picks the register and the label, while speed and direction fill the digits. For
  // shiftVertical, negative, fast the register is LNSI3, the speed digit 2 and the direction digit
  // 1, which gives "VXX:LNSI3=+00201". Both directions of an axis share one label.
  struct Step {
    LensAxis axis;
    LensDirection direction;
    LensSpeed speed;
    const char* wire;
    const char* label;
  } steps[] = {
      {LensAxis::shiftVertical, LensDirection::positive, LensSpeed::slow, "VXX:LNSI3=+00000", "Lens Shift V"},
      {LensAxis::shiftVertical, LensDirection::negative, LensSpeed::fast, "VXX:LNSI3=+00201", "Lens Shift V"},
      {LensAxis::shiftHorizontal, LensDirection::negative, LensSpeed::normal, "VXX:LNSI2=+00101", "Lens Shift H"},
      {LensAxis::shiftHorizontal, LensDirection::positive, LensSpeed::fast, "VXX:LNSI2=+00200", "Lens Shift H"},
      {LensAxis::focus, LensDirection::negative, LensSpeed::slow, "VXX:LNSI4=+00001", "Focus Adjust"},
      {LensAxis::focus, LensDirection::positive, LensSpeed::normal, "VXX:LNSI4=+00100", "Focus Adjust"},
      {LensAxis::zoom, LensDirection::positive, LensSpeed::fast, "VXX:LNSI5=+00200", "Zoom Adjust"},
      {LensAxis::zoom, LensDirection::negative, LensSpeed::normal, "VXX:LNSI5=+00101", "Zoom Adjust"},
  };
  for (const Step& s : steps) {
    const ProjectorCommand c = lensStep(s.axis, s.direction, s.speed);
    EXPECT_EQ(c.wireText(), QString::fromLatin1(s.wire));
    EXPECT_EQ(c.label(), QString::fromUtf8(s.label)) << s.wire;
    EXPECT_TRUE(c.effect().isNone()) << s.wire;
  }
}

// Free text (custom commands, inline task commands, OSC slugs) is sent as written; a text that
// is one of the catalogue's gets the catalogue's label and effect, any other is its own label.
TEST(ProjectorCommandTest, FreeTextGetsTheSameLabelAndEffectAsTheCatalogue) {
  // Compares whole commands, so the typed text has to give a command equal to the one from the
  // named function.
  EXPECT_EQ(ProjectorCommand::fromText(QStringLiteral("PON")), powerOn());
  EXPECT_EQ(ProjectorCommand::fromText(QStringLiteral("OSH:1")).effect(), shutterClose().effect());
  // XYZ is no input in the table, so the prefix rule applies: "Input: " followed by whatever
  // stands after "IIS:".
  EXPECT_EQ(ProjectorCommand::fromText(QStringLiteral("IIS:XYZ")).label(), QStringLiteral("Input: XYZ"));
  // "VXX:" alone is not enough to earn a label. This text matches no exact key and no longer
  // prefix, so it falls through to itself.
  const ProjectorCommand custom = ProjectorCommand::fromText(QStringLiteral("VXX:GONE=1"));
  EXPECT_EQ(custom.wireText(), QStringLiteral("VXX:GONE=1"));
  EXPECT_EQ(custom.label(), QStringLiteral("VXX:GONE=1"));
  EXPECT_TRUE(custom.effect().isNone());
  // Only the exact texts change the record.
  EXPECT_TRUE(ProjectorCommand::fromText(QStringLiteral("pon")).effect().isNone());
  // The text is not trimmed before the look-up. With the trailing space it is a different command
  // and must not mark the projector as switched on.
  EXPECT_TRUE(ProjectorCommand::fromText(QStringLiteral("PON ")).effect().isNone());
}

// The order of the look-up matters. "IIS:HD1" matches an exact key and gives "Input HDMI 1",
// "IIS:HD1 " misses it and gets "Input: HD1 " from the prefix, and "IIS" lacks the colon and comes
// back unchanged.
TEST(CommandLabelTest, TableThenPrefixesThenItself) {
  // Only the input prefix carries the rest of the text into the label; "OTS:001" gives plain "Test
  // Pattern". LNSI2 to LNSI5 are matched by prefix whatever their value, but LNSI0 and LNSI1 only
  // with the exact value +00001, so "VXX:LNSI1=+00000" is labelled with itself.
  struct Case {
    const char* command;
    const char* label;
  } cases[] = {
      // Every exact key.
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
      {"OTS:02", "Test Pattern Black"},
      {"VXX:QPDI1=+00001", "Quad Pixel On"},
      {"VXX:QPDI1=+00000", "Quad Pixel Off"},
      {"VXX:LNSI0=+00001", "Lens Calibration"},
      // Every prefix; an exact key with anything appended falls through to them.
      {"VXX:LNSI4=+00010", "Focus Adjust"},
      {"VXX:LNSI5=-00010", "Zoom Adjust"},
      {"IIS:HD1 ", "Input: HD1 "},
      {"IIS:", "Input: "},
      {"OTS:001", "Test Pattern"},
      {"VPM:NAT", "Picture Mode"},
      {"VXX:SEFS2=+00001", "快门淡出"},
      {"OBC:1", "Back Color"},
      {"MLO:0", "Startup Logo"},
      {"OIL:2", "Projection Method"},
      {"VXX:LNEI=+00001", "Lens Type"},
      // Exact and case-sensitive: near misses are labelled with themselves.
      {"pon", "pon"},
      {"PON ", "PON "},
      {"OSH:2", "OSH:2"},
      {"OOS:2", "OOS:2"},
      {"VXX:QPDI1=+00002", "VXX:QPDI1=+00002"},
      {"VXX:LNSI0=+00000", "VXX:LNSI0=+00000"},
      {"IIS", "IIS"},
      {"VXX:SEFS3=+00001", "VXX:SEFS3=+00001"},
      {"IIS:RG1", "Input: RG1"},
      {"VXX:LNSI3=+00100", "Lens Shift V"},
      {"VXX:LNSI2=-00010", "Lens Shift H"},
      {"OTS:07", "Test Pattern"},
      {"OTS:01", "Test Pattern White"},
      {"VXX:SEFS1=+00003", "快门淡入"},
      {"VXX:PMDI0=+00001", "Picture Mode"},
      {"QPW", "QPW"},
      {"VXX:LNSI1=+00001", "Lens Home"},
      {"VXX:LNSI1=+00000", "VXX:LNSI1=+00000"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(commandLabel(QString::fromUtf8(c.command)), QString::fromUtf8(c.label)) << c.command;
}

}  // namespace
}  // namespace halvex
