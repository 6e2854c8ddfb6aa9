#include "core/services/osc_path_table.h"

#include <QHash>
#include <array>
#include <vector>

namespace halvex {

namespace {

using S = OscPathSection;

// Built once, on first use, from the command catalogue.
const std::vector<OscPathEntry>& table() {
  static const std::vector<OscPathEntry> rows = [] {
    using namespace commands;
    using A = LensAxis;
    using D = LensDirection;
    using V = LensSpeed;
    using I = InputSource;
    using F = ShutterFade;
    const auto u = [](const char* latin1) { return QString::fromLatin1(latin1); };
    return std::vector<OscPathEntry>{
        {"power/on", powerOn(), S::power, "Power on the projector"},
        {"power/off", powerStandby(), S::power, "Power off (standby)"},
        {"shutter/open", shutterOpen(), S::shutter, "Open shutter (image on)"},
        {"shutter/close", shutterClose(), S::shutter, "Close shutter (image off)"},
        {"osd/on", osdOn(), S::osd, "Show on-screen display"},
        {"osd/off", osdOff(), S::osd, "Hide on-screen display"},
        {"input/hdmi1", selectInput(I::hdmi1), S::input, "Select HDMI 1"},
        {"input/hdmi2", selectInput(I::hdmi2), S::input, "Select HDMI 2"},
        {"input/sdi1", selectInput(I::sdi1), S::input, "Select SDI 1"},
        {"input/sdi2", selectInput(I::sdi2), S::input, "Select SDI 2"},
        {"input/digital-link", selectInput(I::digitalLink), S::input, "Select Digital Link"},
        {"input/dvi-d", selectInput(I::dviD), S::input, "Select DVI-D"},
        {"input/displayport", selectInput(I::displayPort), S::input, "Select DisplayPort"},
        {"lens/shift/up/slow", lensStep(A::shiftVertical, D::positive, V::slow), S::lensShift,
         "Shift lens up — slow speed"},
        {"lens/shift/up/normal", lensStep(A::shiftVertical, D::positive, V::normal), S::lensShift,
         "Shift lens up — normal speed"},
        {"lens/shift/up/fast", lensStep(A::shiftVertical, D::positive, V::fast), S::lensShift,
         "Shift lens up — fast speed"},
        {"lens/shift/down/slow", lensStep(A::shiftVertical, D::negative, V::slow), S::lensShift,
         "Shift lens down — slow speed"},
        {"lens/shift/down/normal", lensStep(A::shiftVertical, D::negative, V::normal), S::lensShift,
         "Shift lens down — normal speed"},
        {"lens/shift/down/fast", lensStep(A::shiftVertical, D::negative, V::fast), S::lensShift,
         "Shift lens down — fast speed"},
        {"lens/shift/left/slow", lensStep(A::shiftHorizontal, D::negative, V::slow), S::lensShift,
         "Shift lens left — slow speed"},
        {"lens/shift/left/normal", lensStep(A::shiftHorizontal, D::negative, V::normal), S::lensShift,
         "Shift lens left — normal speed"},
        {"lens/shift/left/fast", lensStep(A::shiftHorizontal, D::negative, V::fast), S::lensShift,
         "Shift lens left — fast speed"},
        {"lens/shift/right/slow", lensStep(A::shiftHorizontal, D::positive, V::slow), S::lensShift,
         "Shift lens right — slow speed"},
        {"lens/shift/right/normal", lensStep(A::shiftHorizontal, D::positive, V::normal), S::lensShift,
         "Shift lens right — normal speed"},
        {"lens/shift/right/fast", lensStep(A::shiftHorizontal, D::positive, V::fast), S::lensShift,
         "Shift lens right — fast speed"},
        {"lens/home", lensHome(), S::lensShift, "Move lens to home position"},
        {"lens/calibration", lensCalibration(), S::lensShift, "Run lens calibration"},
        {"focus/near/slow", lensStep(A::focus, D::negative, V::slow), S::focus, "Focus near — slow speed"},
        {"focus/near/normal", lensStep(A::focus, D::negative, V::normal), S::focus, "Focus near — normal speed"},
        {"focus/near/fast", lensStep(A::focus, D::negative, V::fast), S::focus, "Focus near — fast speed"},
        {"focus/far/slow", lensStep(A::focus, D::positive, V::slow), S::focus, "Focus far — slow speed"},
        {"focus/far/normal", lensStep(A::focus, D::positive, V::normal), S::focus, "Focus far — normal speed"},
        {"focus/far/fast", lensStep(A::focus, D::positive, V::fast), S::focus, "Focus far — fast speed"},
        {"zoom/in/slow", lensStep(A::zoom, D::positive, V::slow), S::zoom, "Zoom in (tele) — slow speed"},
        {"zoom/in/normal", lensStep(A::zoom, D::positive, V::normal), S::zoom, "Zoom in (tele) — normal speed"},
        {"zoom/in/fast", lensStep(A::zoom, D::positive, V::fast), S::zoom, "Zoom in (tele) — fast speed"},
        {"zoom/out/slow", lensStep(A::zoom, D::negative, V::slow), S::zoom, "Zoom out (wide) — slow speed"},
        {"zoom/out/normal", lensStep(A::zoom, D::negative, V::normal), S::zoom, "Zoom out (wide) — normal speed"},
        {"zoom/out/fast", lensStep(A::zoom, D::negative, V::fast), S::zoom, "Zoom out (wide) — fast speed"},
        {"testpattern/off", testPattern(0), S::testPatterns, "Disable test pattern"},
        {"testpattern/white", testPattern(1), S::testPatterns, "All white"},
        {"testpattern/black", testPattern(2), S::testPatterns, "All black"},
        {"testpattern/red", testPattern(22), S::testPatterns, "All red"},
        {"testpattern/green", testPattern(23), S::testPatterns, "All green"},
        {"testpattern/blue", testPattern(24), S::testPatterns, "All blue"},
        {"testpattern/cyan", testPattern(28), S::testPatterns, "All cyan"},
        {"testpattern/magenta", testPattern(29), S::testPatterns, "All magenta"},
        {"testpattern/yellow", testPattern(30), S::testPatterns, "All yellow"},
        {"testpattern/window", testPattern(5), S::testPatterns, "Window pattern"},
        {"testpattern/reversed-window", testPattern(6), S::testPatterns, "Reversed window pattern"},
        {"testpattern/color-bars-vertical", testPattern(8), S::testPatterns, "Vertical color bars"},
        {"testpattern/color-bars-horizontal", testPattern(51), S::testPatterns, "Horizontal color bars"},
        {"testpattern/focus", testPattern(78), S::testPatterns, "Focus pattern"},
        {"testpattern/aspect-frame", testPattern(59), S::testPatterns, "Aspect frame"},
        {"testpattern/cross-hatch", testPattern(7), S::testPatterns, "Cross-hatch (white)"},
        {"testpattern/cross-hatch-red", testPattern(70), S::testPatterns, "Cross-hatch red"},
        {"testpattern/cross-hatch-green", testPattern(71), S::testPatterns, "Cross-hatch green"},
        {"testpattern/cross-hatch-blue", testPattern(72), S::testPatterns, "Cross-hatch blue"},
        {"testpattern/cross-hatch-cyan", testPattern(73), S::testPatterns, "Cross-hatch cyan"},
        {"testpattern/cross-hatch-magenta", testPattern(74), S::testPatterns, "Cross-hatch magenta"},
        {"testpattern/cross-hatch-yellow", testPattern(75), S::testPatterns, "Cross-hatch yellow"},
        {"testpattern/circle", testPattern(87), S::testPatterns, "Circle pattern"},
        {"picture-mode/dynamic", pictureModeNumber(1), S::pictureMode, "Dynamic mode"},
        {"picture-mode/natural", pictureModeNumber(2), S::pictureMode, "Natural mode"},
        {"picture-mode/standard", pictureModeNumber(3), S::pictureMode, "Standard mode"},
        {"picture-mode/cinema", pictureModeNumber(4), S::pictureMode, "Cinema mode"},
        {"picture-mode/graphic", pictureModeNumber(6), S::pictureMode, "Graphic mode"},
        {"picture-mode/dicom-sim", pictureModeNumber(7), S::pictureMode, "DICOM simulation mode"},
        {"picture-mode/rec709", pictureModeNumber(12), S::pictureMode, "Rec.709 mode"},
        {"picture-mode/user", pictureModeNumber(14), S::pictureMode, "User mode"},
        {"back-color/blue", backColor(0), S::backColor, "Blue background when no signal"},
        {"back-color/black", backColor(1), S::backColor, "Black background when no signal"},
        {"back-color/user-logo", backColor(2), S::backColor, "User logo when no signal"},
        {"back-color/default-logo", backColor(3), S::backColor, "Default logo when no signal"},
        {"startup-logo/off", startupLogo(0), S::startupLogo, "No logo on startup"},
        {"startup-logo/user-logo", startupLogo(1), S::startupLogo, "Show user logo on startup"},
        {"startup-logo/default-logo", startupLogo(2), S::startupLogo, "Show default logo on startup"},
        {"projection/front-desk", projectionMethod(0), S::projectionMethod, "Front, desk mounted"},
        {"projection/rear-desk", projectionMethod(1), S::projectionMethod, "Rear, desk mounted"},
        {"projection/front-ceiling", projectionMethod(2), S::projectionMethod, "Front, ceiling mounted"},
        {"projection/rear-ceiling", projectionMethod(3), S::projectionMethod, "Rear, ceiling mounted"},
        {"projection/front-auto", projectionMethod(4), S::projectionMethod, "Front, auto-detect orientation"},
        {"projection/rear-auto", projectionMethod(5), S::projectionMethod, "Rear, auto-detect orientation"},
        {"shutter-fade-in/0", shutterFade(F::fadeIn, u("0.0")), S::shutter,
         "Set shutter fade-in duration — instant (0 s)"},
        {"shutter-fade-in/0.5", shutterFade(F::fadeIn, u("0.5")), S::shutter, "Shutter fade-in 0.5 s"},
        {"shutter-fade-in/1", shutterFade(F::fadeIn, u("1.0")), S::shutter, "Shutter fade-in 1 s"},
        {"shutter-fade-in/1.5", shutterFade(F::fadeIn, u("1.5")), S::shutter, "Shutter fade-in 1.5 s"},
        {"shutter-fade-in/2", shutterFade(F::fadeIn, u("2.0")), S::shutter, "Shutter fade-in 2 s"},
        {"shutter-fade-in/3", shutterFade(F::fadeIn, u("3.0")), S::shutter, "Shutter fade-in 3 s"},
        {"shutter-fade-in/5", shutterFade(F::fadeIn, u("5.0")), S::shutter, "Shutter fade-in 5 s"},
        {"shutter-fade-in/7", shutterFade(F::fadeIn, u("7.0")), S::shutter, "Shutter fade-in 7 s"},
        {"shutter-fade-in/10", shutterFade(F::fadeIn, u("10.0")), S::shutter, "Shutter fade-in 10 s"},
        {"shutter-fade-out/0", shutterFade(F::fadeOut, u("0.0")), S::shutter,
         "Set shutter fade-out duration — instant (0 s)"},
        {"shutter-fade-out/0.5", shutterFade(F::fadeOut, u("0.5")), S::shutter, "Shutter fade-out 0.5 s"},
        {"shutter-fade-out/1", shutterFade(F::fadeOut, u("1.0")), S::shutter, "Shutter fade-out 1 s"},
        {"shutter-fade-out/1.5", shutterFade(F::fadeOut, u("1.5")), S::shutter, "Shutter fade-out 1.5 s"},
        {"shutter-fade-out/2", shutterFade(F::fadeOut, u("2.0")), S::shutter, "Shutter fade-out 2 s"},
        {"shutter-fade-out/3", shutterFade(F::fadeOut, u("3.0")), S::shutter, "Shutter fade-out 3 s"},
        {"shutter-fade-out/5", shutterFade(F::fadeOut, u("5.0")), S::shutter, "Shutter fade-out 5 s"},
        {"shutter-fade-out/7", shutterFade(F::fadeOut, u("7.0")), S::shutter, "Shutter fade-out 7 s"},
        {"shutter-fade-out/10", shutterFade(F::fadeOut, u("10.0")), S::shutter, "Shutter fade-out 10 s"},
        {"quad-pixel/on", quadPixelDrive(true), S::quadPixelDrive, "Enable quad pixel drive"},
        {"quad-pixel/off", quadPixelDrive(false), S::quadPixelDrive, "Disable quad pixel drive"},
    };
  }();
  return rows;
}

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

const QHash<QString, const OscPathEntry*>& index() {
  static const QHash<QString, const OscPathEntry*> map = [] {
    QHash<QString, const OscPathEntry*> m;
    m.reserve(static_cast<qsizetype>(table().size()));
    for (const auto& e : table()) m.insert(QString::fromLatin1(e.path), &e);
    return m;
  }();
  return map;
}

}  // namespace

std::span<const OscPathEntry> oscPathTable() { return table(); }

// The key is compared as text, numbers included: "shutter-fade-in/1" is found but
// "shutter-fade-in/1.0" is not, although its command ends in "1.0". On a miss value() returns the
// given nullptr and adds nothing to the hash, so unknown paths cannot make it grow.
const OscPathEntry* findOscPath(const QString& path) { return index().value(path, nullptr); }

// The order comes from the rows of kSections, not from the enum values, so moving a row there
// changes what callers see.
std::span<const OscPathSectionInfo> oscPathSections() { return kSections; }

}  // namespace halvex
