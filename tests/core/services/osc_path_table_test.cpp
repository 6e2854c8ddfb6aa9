#include "core/services/osc_path_table.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

using S = OscPathSection;

// Rows are literals rather than values computed from the table, so a changed path, command or
// section shows up as a mismatch instead of changing both sides at once.
struct Row {
  // Written without a leading slash and without the part that selects the target:
  // "/tovan/all/power/on" uses the row "power/on".
  const char* path;
  // Copy the digits with care. In the LNSI2 to LNSI5 commands the last digit is the direction (0
  // for up, right, far and in, 1 for down, left, near and out) and the hundreds digit is the speed
  // (0 slow, 1 normal, 2 fast), so "lens/shift/left/fast" ends in +00201. "On" is not 1
  // throughout: "osd/on" sends OOS:1 but "shutter/open" sends OSH:0. Fade times have one decimal
  // in the command even where the path has none, "10" against "10.0".
  const char* command;
  // Follows neither from the position nor from adjacent rows: the "shutter-fade-in" rows belong to
  // S::shutter but stand far below "shutter/open". Code that groups by section must not expect the
  // rows of a section to be contiguous.
  OscPathSection section;
};

// The address space that show-control systems are programmed against: every path, the
// command it sends and the page section it is listed in, in table order.
constexpr Row kExpected[] = {
    {"power/on", "PON", S::power},
    {"power/off", "POF", S::power},
    {"shutter/open", "OSH:0", S::shutter},
    {"shutter/close", "OSH:1", S::shutter},
    {"osd/on", "OOS:1", S::osd},
    {"osd/off", "OOS:0", S::osd},
    {"input/hdmi1", "IIS:HD1", S::input},
    {"input/hdmi2", "IIS:HD2", S::input},
    {"input/sdi1", "IIS:SD1", S::input},
    {"input/sdi2", "IIS:SD2", S::input},
    {"input/digital-link", "IIS:DL1", S::input},
    {"input/dvi-d", "IIS:DVI", S::input},
    {"input/displayport", "IIS:DP1", S::input},
    {"lens/shift/up/slow", "VXX:LNSI3=+00000", S::lensShift},
    {"lens/shift/up/normal", "VXX:LNSI3=+00100", S::lensShift},
    {"lens/shift/up/fast", "VXX:LNSI3=+00200", S::lensShift},
    {"lens/shift/down/slow", "VXX:LNSI3=+00001", S::lensShift},
    {"lens/shift/down/normal", "VXX:LNSI3=+00101", S::lensShift},
    {"lens/shift/down/fast", "VXX:LNSI3=+00201", S::lensShift},
    {"lens/shift/left/slow", "VXX:LNSI2=+00001", S::lensShift},
    {"lens/shift/left/normal", "VXX:LNSI2=+00101", S::lensShift},
    {"lens/shift/left/fast", "VXX:LNSI2=+00201", S::lensShift},
    {"lens/shift/right/slow", "VXX:LNSI2=+00000", S::lensShift},
    {"lens/shift/right/normal", "VXX:LNSI2=+00100", S::lensShift},
    {"lens/shift/right/fast", "VXX:LNSI2=+00200", S::lensShift},
    {"lens/home", "VXX:LNSI1=+00001", S::lensShift},
    {"lens/calibration", "VXX:LNSI0=+00001", S::lensShift},
    {"focus/near/slow", "VXX:LNSI4=+00001", S::focus},
    {"focus/near/normal", "VXX:LNSI4=+00101", S::focus},
    {"focus/near/fast", "VXX:LNSI4=+00201", S::focus},
    {"focus/far/slow", "VXX:LNSI4=+00000", S::focus},
    {"focus/far/normal", "VXX:LNSI4=+00100", S::focus},
    {"focus/far/fast", "VXX:LNSI4=+00200", S::focus},
    {"zoom/in/slow", "VXX:LNSI5=+00000", S::zoom},
    {"zoom/in/normal", "VXX:LNSI5=+00100", S::zoom},
    {"zoom/in/fast", "VXX:LNSI5=+00200", S::zoom},
    {"zoom/out/slow", "VXX:LNSI5=+00001", S::zoom},
    {"zoom/out/normal", "VXX:LNSI5=+00101", S::zoom},
    {"zoom/out/fast", "VXX:LNSI5=+00201", S::zoom},
    {"testpattern/off", "OTS:00", S::testPatterns},
    {"testpattern/white", "OTS:01", S::testPatterns},
    {"testpattern/black", "OTS:02", S::testPatterns},
    {"testpattern/red", "OTS:22", S::testPatterns},
    {"testpattern/green", "OTS:23", S::testPatterns},
    {"testpattern/blue", "OTS:24", S::testPatterns},
    {"testpattern/cyan", "OTS:28", S::testPatterns},
    {"testpattern/magenta", "OTS:29", S::testPatterns},
    {"testpattern/yellow", "OTS:30", S::testPatterns},
    {"testpattern/window", "OTS:05", S::testPatterns},
    {"testpattern/reversed-window", "OTS:06", S::testPatterns},
    {"testpattern/color-bars-vertical", "OTS:08", S::testPatterns},
    {"testpattern/color-bars-horizontal", "OTS:51", S::testPatterns},
    {"testpattern/focus", "OTS:78", S::testPatterns},
    {"testpattern/aspect-frame", "OTS:59", S::testPatterns},
    {"testpattern/cross-hatch", "OTS:07", S::testPatterns},
    {"testpattern/cross-hatch-red", "OTS:70", S::testPatterns},
    {"testpattern/cross-hatch-green", "OTS:71", S::testPatterns},
    {"testpattern/cross-hatch-blue", "OTS:72", S::testPatterns},
    {"testpattern/cross-hatch-cyan", "OTS:73", S::testPatterns},
    {"testpattern/cross-hatch-magenta", "OTS:74", S::testPatterns},
    {"testpattern/cross-hatch-yellow", "OTS:75", S::testPatterns},
    {"testpattern/circle", "OTS:87", S::testPatterns},
    {"picture-mode/dynamic", "VXX:PMDI0=+00001", S::pictureMode},
    {"picture-mode/natural", "VXX:PMDI0=+00002", S::pictureMode},
    {"picture-mode/standard", "VXX:PMDI0=+00003", S::pictureMode},
    {"picture-mode/cinema", "VXX:PMDI0=+00004", S::pictureMode},
    {"picture-mode/graphic", "VXX:PMDI0=+00006", S::pictureMode},
    {"picture-mode/dicom-sim", "VXX:PMDI0=+00007", S::pictureMode},
    {"picture-mode/rec709", "VXX:PMDI0=+00012", S::pictureMode},
    {"picture-mode/user", "VXX:PMDI0=+00014", S::pictureMode},
    {"back-color/blue", "OBC:0", S::backColor},
    {"back-color/black", "OBC:1", S::backColor},
    {"back-color/user-logo", "OBC:2", S::backColor},
    {"back-color/default-logo", "OBC:3", S::backColor},
    {"startup-logo/off", "MLO:0", S::startupLogo},
    {"startup-logo/user-logo", "MLO:1", S::startupLogo},
    {"startup-logo/default-logo", "MLO:2", S::startupLogo},
    {"projection/front-desk", "OIL:0", S::projectionMethod},
    {"projection/rear-desk", "OIL:1", S::projectionMethod},
    {"projection/front-ceiling", "OIL:2", S::projectionMethod},
    {"projection/rear-ceiling", "OIL:3", S::projectionMethod},
    {"projection/front-auto", "OIL:4", S::projectionMethod},
    {"projection/rear-auto", "OIL:5", S::projectionMethod},
    {"shutter-fade-in/0", "VXX:SEFS1=0.0", S::shutter},
    {"shutter-fade-in/0.5", "VXX:SEFS1=0.5", S::shutter},
    {"shutter-fade-in/1", "VXX:SEFS1=1.0", S::shutter},
    {"shutter-fade-in/1.5", "VXX:SEFS1=1.5", S::shutter},
    {"shutter-fade-in/2", "VXX:SEFS1=2.0", S::shutter},
    {"shutter-fade-in/3", "VXX:SEFS1=3.0", S::shutter},
    {"shutter-fade-in/5", "VXX:SEFS1=5.0", S::shutter},
    {"shutter-fade-in/7", "VXX:SEFS1=7.0", S::shutter},
    {"shutter-fade-in/10", "VXX:SEFS1=10.0", S::shutter},
    {"shutter-fade-out/0", "VXX:SEFS2=0.0", S::shutter},
    {"shutter-fade-out/0.5", "VXX:SEFS2=0.5", S::shutter},
    {"shutter-fade-out/1", "VXX:SEFS2=1.0", S::shutter},
    {"shutter-fade-out/1.5", "VXX:SEFS2=1.5", S::shutter},
    {"shutter-fade-out/2", "VXX:SEFS2=2.0", S::shutter},
    {"shutter-fade-out/3", "VXX:SEFS2=3.0", S::shutter},
    {"shutter-fade-out/5", "VXX:SEFS2=5.0", S::shutter},
    {"shutter-fade-out/7", "VXX:SEFS2=7.0", S::shutter},
    {"shutter-fade-out/10", "VXX:SEFS2=10.0", S::shutter},
    {"quad-pixel/on", "VXX:QPDI1=+00001", S::quadPixelDrive},
    {"quad-pixel/off", "VXX:QPDI1=+00000", S::quadPixelDrive},
};

TEST(OscPathTableTest, PathsCommandsAndSectionsInOrder) {
  const auto table = oscPathTable();
  ASSERT_EQ(table.size(), std::size(kExpected));
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(kExpected[i].path);
    EXPECT_STREQ(table[i].path, kExpected[i].path);
    EXPECT_EQ(table[i].command.wireText(), QString::fromLatin1(kExpected[i].command));
    EXPECT_EQ(table[i].section, kExpected[i].section);
    const OscPathEntry* found = findOscPath(QString::fromLatin1(kExpected[i].path));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->command.wireText(), QString::fromLatin1(kExpected[i].command));
  }
}

// The lookup does no trimming, case folding or prefix matching: "power" is the start of two paths
// and still finds nothing. "custom/x" is absent because custom commands are resolved through a
// callback of the service instead.
TEST(OscPathTableTest, LookupIsExact) {
  for (const char* path : {"Power/on", "power/on/", "/power/on", "power", "power/on ", "custom/x", ""})
    EXPECT_EQ(findOscPath(QString::fromLatin1(path)), nullptr) << path;
}

}  // namespace
}  // namespace halvex
