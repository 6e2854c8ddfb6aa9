/*
 * Maps the textual command paths of OSC addresses to projector command strings, from constant
 * tables compiled into the program. Lookups go through a hash built once from the command table,
 * while listings hand out views of the tables in their written order. The OSC service strips its
 * own prefix before asking, so "/tovan/all/power/on" is looked up as "power/on" and yields "PON".
 * Callers get pointers and spans into static storage, which stay valid for the life of the
 * program.
 */
#include "core/services/osc_path_table.h"

#include <QHash>
#include <array>

namespace halvex {

namespace {

using S = OscPathSection;

// Paths have no leading slash and must be unique, since the index keeps one entry per path. The
// service handles paths starting with "custom/" itself, so such a row would never be reached from
// a message. The array size is fixed: an extra row fails to compile, but a row removed without
// lowering the number leaves a zeroed entry with null strings. In the lens shift, focus and zoom
// moves the hundreds digit follows the speed (0 slow, 1 normal, 2 fast) and the last digit the
// direction, so "+00201" is fast down, left, near or out, depending on the command.
constexpr std::array<OscPathEntry, 103> kTable{{
    {"power/on", "PON", S::power, "Power on the projector"},
    {"power/off", "POF", S::power, "Power off (standby)"},
    {"shutter/open", "OSH:0", S::shutter, "Open shutter (image on)"},
    {"shutter/close", "OSH:1", S::shutter, "Close shutter (image off)"},
    {"osd/on", "OOS:1", S::osd, "Show on-screen display"},
    {"osd/off", "OOS:0", S::osd, "Hide on-screen display"},
    {"input/hdmi1", "IIS:HD1", S::input, "Select HDMI 1"},
    {"input/hdmi2", "IIS:HD2", S::input, "Select HDMI 2"},
    {"input/sdi1", "IIS:SD1", S::input, "Select SDI 1"},
    {"input/sdi2", "IIS:SD2", S::input, "Select SDI 2"},
    {"input/digital-link", "IIS:DL1", S::input, "Select Digital Link"},
    {"input/dvi-d", "IIS:DVI", S::input, "Select DVI-D"},
    {"input/displayport", "IIS:DP1", S::input, "Select DisplayPort"},
    {"lens/shift/up/slow", "VXX:LNSI3=+00000", S::lensShift, "Shift lens up — slow speed"},
    {"lens/shift/up/normal", "VXX:LNSI3=+00100", S::lensShift, "Shift lens up — normal speed"},
    {"lens/shift/up/fast", "VXX:LNSI3=+00200", S::lensShift, "Shift lens up — fast speed"},
    {"lens/shift/down/slow", "VXX:LNSI3=+00001", S::lensShift, "Shift lens down — slow speed"},
    {"lens/shift/down/normal", "VXX:LNSI3=+00101", S::lensShift, "Shift lens down — normal speed"},
    {"lens/shift/down/fast", "VXX:LNSI3=+00201", S::lensShift, "Shift lens down — fast speed"},
    {"lens/shift/left/slow", "VXX:LNSI2=+00001", S::lensShift, "Shift lens left — slow speed"},
    {"lens/shift/left/normal", "VXX:LNSI2=+00101", S::lensShift, "Shift lens left — normal speed"},
    {"lens/shift/left/fast", "VXX:LNSI2=+00201", S::lensShift, "Shift lens left — fast speed"},
    {"lens/shift/right/slow", "VXX:LNSI2=+00000", S::lensShift, "Shift lens right — slow speed"},
    {"lens/shift/right/normal", "VXX:LNSI2=+00100", S::lensShift, "Shift lens right — normal speed"},
    {"lens/shift/right/fast", "VXX:LNSI2=+00200", S::lensShift, "Shift lens right — fast speed"},
    {"lens/home", "VXX:LNSI1=+00001", S::lensShift, "Move lens to home position"},
    {"lens/calibration", "VXX:LNSI0=+00001", S::lensShift, "Run lens calibration"},
    {"focus/near/slow", "VXX:LNSI4=+00001", S::focus, "Focus near — slow speed"},
    {"focus/near/normal", "VXX:LNSI4=+00101", S::focus, "Focus near — normal speed"},
    {"focus/near/fast", "VXX:LNSI4=+00201", S::focus, "Focus near — fast speed"},
    {"focus/far/slow", "VXX:LNSI4=+00000", S::focus, "Focus far — slow speed"},
    {"focus/far/normal", "VXX:LNSI4=+00100", S::focus, "Focus far — normal speed"},
    {"focus/far/fast", "VXX:LNSI4=+00200", S::focus, "Focus far — fast speed"},
    {"zoom/in/slow", "VXX:LNSI5=+00000", S::zoom, "Zoom in (tele) — slow speed"},
    {"zoom/in/normal", "VXX:LNSI5=+00100", S::zoom, "Zoom in (tele) — normal speed"},
    {"zoom/in/fast", "VXX:LNSI5=+00200", S::zoom, "Zoom in (tele) — fast speed"},
    {"zoom/out/slow", "VXX:LNSI5=+00001", S::zoom, "Zoom out (wide) — slow speed"},
    {"zoom/out/normal", "VXX:LNSI5=+00101", S::zoom, "Zoom out (wide) — normal speed"},
    {"zoom/out/fast", "VXX:LNSI5=+00201", S::zoom, "Zoom out (wide) — fast speed"},
    {"testpattern/off", "OTS:00", S::testPatterns, "Disable test pattern"},
    {"testpattern/white", "OTS:01", S::testPatterns, "All white"},
    {"testpattern/black", "OTS:02", S::testPatterns, "All black"},
    {"testpattern/red", "OTS:22", S::testPatterns, "All red"},
    {"testpattern/green", "OTS:23", S::testPatterns, "All green"},
    {"testpattern/blue", "OTS:24", S::testPatterns, "All blue"},
    {"testpattern/cyan", "OTS:28", S::testPatterns, "All cyan"},
    {"testpattern/magenta", "OTS:29", S::testPatterns, "All magenta"},
    {"testpattern/yellow", "OTS:30", S::testPatterns, "All yellow"},
    {"testpattern/window", "OTS:05", S::testPatterns, "Window pattern"},
    {"testpattern/reversed-window", "OTS:06", S::testPatterns, "Reversed window pattern"},
    {"testpattern/color-bars-vertical", "OTS:08", S::testPatterns, "Vertical color bars"},
    {"testpattern/color-bars-horizontal", "OTS:51", S::testPatterns, "Horizontal color bars"},
    {"testpattern/focus", "OTS:78", S::testPatterns, "Focus pattern"},
    {"testpattern/aspect-frame", "OTS:59", S::testPatterns, "Aspect frame"},
    {"testpattern/cross-hatch", "OTS:07", S::testPatterns, "Cross-hatch (white)"},
    {"testpattern/cross-hatch-red", "OTS:70", S::testPatterns, "Cross-hatch red"},
    {"testpattern/cross-hatch-green", "OTS:71", S::testPatterns, "Cross-hatch green"},
    {"testpattern/cross-hatch-blue", "OTS:72", S::testPatterns, "Cross-hatch blue"},
    {"testpattern/cross-hatch-cyan", "OTS:73", S::testPatterns, "Cross-hatch cyan"},
    {"testpattern/cross-hatch-magenta", "OTS:74", S::testPatterns, "Cross-hatch magenta"},
    {"testpattern/cross-hatch-yellow", "OTS:75", S::testPatterns, "Cross-hatch yellow"},
    {"testpattern/circle", "OTS:87", S::testPatterns, "Circle pattern"},
    {"picture-mode/dynamic", "VXX:PMDI0=+00001", S::pictureMode, "Dynamic mode"},
    {"picture-mode/natural", "VXX:PMDI0=+00002", S::pictureMode, "Natural mode"},
    {"picture-mode/standard", "VXX:PMDI0=+00003", S::pictureMode, "Standard mode"},
    {"picture-mode/cinema", "VXX:PMDI0=+00004", S::pictureMode, "Cinema mode"},
    {"picture-mode/graphic", "VXX:PMDI0=+00006", S::pictureMode, "Graphic mode"},
    {"picture-mode/dicom-sim", "VXX:PMDI0=+00007", S::pictureMode, "DICOM simulation mode"},
    {"picture-mode/rec709", "VXX:PMDI0=+00012", S::pictureMode, "Rec.709 mode"},
    {"picture-mode/user", "VXX:PMDI0=+00014", S::pictureMode, "User mode"},
    {"back-color/blue", "OBC:0", S::backColor, "Blue background when no signal"},
    {"back-color/black", "OBC:1", S::backColor, "Black background when no signal"},
    {"back-color/user-logo", "OBC:2", S::backColor, "User logo when no signal"},
    {"back-color/default-logo", "OBC:3", S::backColor, "Default logo when no signal"},
    {"startup-logo/off", "MLO:0", S::startupLogo, "No logo on startup"},
    {"startup-logo/user-logo", "MLO:1", S::startupLogo, "Show user logo on startup"},
    {"startup-logo/default-logo", "MLO:2", S::startupLogo, "Show default logo on startup"},
    {"projection/front-desk", "OIL:0", S::projectionMethod, "Front, desk mounted"},
    {"projection/rear-desk", "OIL:1", S::projectionMethod, "Rear, desk mounted"},
    {"projection/front-ceiling", "OIL:2", S::projectionMethod, "Front, ceiling mounted"},
    {"projection/rear-ceiling", "OIL:3", S::projectionMethod, "Rear, ceiling mounted"},
    {"projection/front-auto", "OIL:4", S::projectionMethod, "Front, auto-detect orientation"},
    {"projection/rear-auto", "OIL:5", S::projectionMethod, "Rear, auto-detect orientation"},
    {"shutter-fade-in/0", "VXX:SEFS1=0.0", S::shutter, "Set shutter fade-in duration — instant (0 s)"},
    {"shutter-fade-in/0.5", "VXX:SEFS1=0.5", S::shutter, "Shutter fade-in 0.5 s"},
    {"shutter-fade-in/1", "VXX:SEFS1=1.0", S::shutter, "Shutter fade-in 1 s"},
    {"shutter-fade-in/1.5", "VXX:SEFS1=1.5", S::shutter, "Shutter fade-in 1.5 s"},
    {"shutter-fade-in/2", "VXX:SEFS1=2.0", S::shutter, "Shutter fade-in 2 s"},
    {"shutter-fade-in/3", "VXX:SEFS1=3.0", S::shutter, "Shutter fade-in 3 s"},
    {"shutter-fade-in/5", "VXX:SEFS1=5.0", S::shutter, "Shutter fade-in 5 s"},
    {"shutter-fade-in/7", "VXX:SEFS1=7.0", S::shutter, "Shutter fade-in 7 s"},
    {"shutter-fade-in/10", "VXX:SEFS1=10.0", S::shutter, "Shutter fade-in 10 s"},
    {"shutter-fade-out/0", "VXX:SEFS2=0.0", S::shutter, "Set shutter fade-out duration — instant (0 s)"},
    {"shutter-fade-out/0.5", "VXX:SEFS2=0.5", S::shutter, "Shutter fade-out 0.5 s"},
    {"shutter-fade-out/1", "VXX:SEFS2=1.0", S::shutter, "Shutter fade-out 1 s"},
    {"shutter-fade-out/1.5", "VXX:SEFS2=1.5", S::shutter, "Shutter fade-out 1.5 s"},
    {"shutter-fade-out/2", "VXX:SEFS2=2.0", S::shutter, "Shutter fade-out 2 s"},
    {"shutter-fade-out/3", "VXX:SEFS2=3.0", S::shutter, "Shutter fade-out 3 s"},
    {"shutter-fade-out/5", "VXX:SEFS2=5.0", S::shutter, "Shutter fade-out 5 s"},
    {"shutter-fade-out/7", "VXX:SEFS2=7.0", S::shutter, "Shutter fade-out 7 s"},
    {"shutter-fade-out/10", "VXX:SEFS2=10.0", S::shutter, "Shutter fade-out 10 s"},
    {"quad-pixel/on", "VXX:QPDI1=+00001", S::quadPixelDrive, "Enable quad pixel drive"},
    {"quad-pixel/off", "VXX:QPDI1=+00000", S::quadPixelDrive, "Disable quad pixel drive"},
}};

// One row per section, in the order of the enum. Nothing ties the two together at compile time: a
// new enumerator needs a row here, with the array size raised, or its entries have no caption.
// Anchors are written out because they do not follow from the paths: the "testpattern/" rows
// belong to "test-patterns" and the "projection/" rows to "projection-method".
constexpr std::array<OscPathSectionInfo, 13> kSections{{
    {S::power, "Power", "power"},
    {S::shutter, "Shutter", "shutter"},
    {S::osd, "OSD", "osd"},
    {S::input, "Input", "input"},
    {S::lensShift, "Lens Shift", "lens-shift"},
    {S::focus, "Focus", "focus"},
    {S::zoom, "Zoom", "zoom"},
    {S::testPatterns, "Test Patterns", "test-patterns"},
    {S::pictureMode, "Picture Mode", "picture-mode"},
    {S::backColor, "Back Color", "back-color"},
    {S::startupLogo, "Startup Logo", "startup-logo"},
    {S::projectionMethod, "Projection Method", "projection-method"},
    {S::quadPixelDrive, "Quad Pixel Drive", "quad-pixel-drive"},
}};

// Built on the first call and only read afterwards. C++ initialises a function-local static once
// even if several threads arrive together, and building it here rather than at namespace scope
// avoids depending on the order in which globals of other files are set up.
const QHash<QString, const OscPathEntry*>& index() {
  static const QHash<QString, const OscPathEntry*> map = [] {
    QHash<QString, const OscPathEntry*> m;
    m.reserve(static_cast<qsizetype>(kTable.size()));
    // The loop variable must be a reference: its address is stored, and a copy would leave
    // dangling pointers in the map. The paths are plain ASCII, which makes Latin-1 decoding exact.
    // With a repeated path insert() would replace the earlier entry, so the later row would win.
    for (const auto& e : kTable) m.insert(QString::fromLatin1(e.path), &e);
    return m;
  }();
  return map;
}

}  // namespace

// Rows of one section need not be adjacent: the shutter rows near the top continue with the fade
// rows near the end. A caller that groups by section has to compare the section of each row
// instead of watching for a change. Some descriptions hold non-ASCII dashes, which Latin-1
// decoding would garble.
std::span<const OscPathEntry> oscPathTable() { return kTable; }

// The key is compared as text, numbers included: "shutter-fade-in/1" is found but
// "shutter-fade-in/1.0" is not, although its command ends in "1.0". On a miss value() returns the
// given nullptr and adds nothing to the hash, so unknown paths cannot make it grow.
const OscPathEntry* findOscPath(const QString& path) { return index().value(path, nullptr); }

// The order comes from the rows of kSections, not from the enum values, so moving a row there
// changes what callers see.
std::span<const OscPathSectionInfo> oscPathSections() { return kSections; }

}  // namespace halvex
