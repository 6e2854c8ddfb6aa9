/*
 * Supplies the fixed choices of the control bar as data: which command each drop-down entry or
 * lens button sends, its caption, and its picture. The constant lists are built on first use and
 * handed out by reference. The two lists that depend on a command prefix are built anew for each
 * call and returned by value. The test-pattern lookups at the end search the same list that fills
 * the drop-down, so a pattern added there is found by its code without further change.
 */
#include "features/workspace/presentation/widgets/control_bar/control_bar_tables.h"

namespace halvex {

namespace {
// Decodes as UTF-8 because some captions below are Chinese; a Latin-1 conversion would garble
// them.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

const QList<CommandChoice>& lensTypeChoices() {
  // +00009 stands between +00005 and +00006: the list follows the lens family, not the codes.
  static const QList<CommandChoice> list{
      {s("VXX:LNEI1=+00001"), s("ET-D75LE6")},  {s("VXX:LNEI1=+00002"), s("ET-D75LE10")},
      {s("VXX:LNEI1=+00003"), s("ET-D75LE20")}, {s("VXX:LNEI1=+00004"), s("ET-D75LE30")},
      {s("VXX:LNEI1=+00005"), s("ET-D75LE40")}, {s("VXX:LNEI1=+00009"), s("ET-D75LE50")},
      {s("VXX:LNEI1=+00006"), s("ET-D75LE8")},  {s("VXX:LNEI1=+00007"), s("ET-D75LE95")},
      {s("VXX:LNEI1=+00008"), s("ET-D75LE90")},
  };
  return list;
}

const QList<TestPattern>& testPatterns() {
  // findTestPattern returns addresses of these entries, so the list has to stay static and
  // unmodified.
  static const QList<TestPattern> list{
      {s("OTS:01"), s("White"), s("tp_white.svg")},
      {s("OTS:02"), s("Black"), s("tp_black.svg")},
      {s("OTS:22"), s("Red"), s("tp_red.svg")},
      {s("OTS:23"), s("Green"), s("tp_green.svg")},
      {s("OTS:24"), s("Blue"), s("tp_blue.svg")},
      {s("OTS:28"), s("Cyan"), s("tp_cyan.svg")},
      {s("OTS:29"), s("Magenta"), s("tp_magenta.svg")},
      {s("OTS:30"), s("Yellow"), s("tp_yellow.svg")},
      {s("OTS:05"), s("Window"), s("tp_window.svg")},
      {s("OTS:06"), s("Reversed Window"), s("tp_reversed_window.svg")},
      {s("OTS:08"), s("Color Bar Vert"), s("tp_colorbar_vert.svg")},
      {s("OTS:51"), s("Color Bar Horiz"), s("tp_colorbar_horiz.svg")},
      {s("OTS:78"), s("对焦"), s("tp_focus.svg")},
      {s("OTS:59"), s("Aspect Frame"), s("tp_aspect_frame.svg")},
      {s("OTS:07"), s("Cross Hatch"), s("tp_crosshatch.svg")},
      {s("OTS:70"), s("Cross Hatch Red"), s("tp_crosshatch_red.svg")},
      {s("OTS:71"), s("Cross Hatch Green"), s("tp_crosshatch_green.svg")},
      {s("OTS:72"), s("Cross Hatch Blue"), s("tp_crosshatch_blue.svg")},
      {s("OTS:73"), s("Cross Hatch Cyan"), s("tp_crosshatch_cyan.svg")},
      {s("OTS:74"), s("Cross Hatch Magenta"), s("tp_crosshatch_magenta.svg")},
      {s("OTS:75"), s("Cross Hatch Yellow"), s("tp_crosshatch_yellow.svg")},
      {s("OTS:87"), s("Circle"), s("tp_circle.svg")},
  };
  return list;
}

const QList<CommandChoice>& pictureModeChoices() {
  // An entry is selected by comparing its whole command, so the bar's starting value "VPM:STD" has
  // to match one here character for character.
  static const QList<CommandChoice> list{
      {s("VPM:DYN"), s("Dynamic")}, {s("VPM:NAT"), s("Natural")},    {s("VPM:STD"), s("Standard")},
      {s("VPM:CIN"), s("Cinema")},  {s("VPM:GRA"), s("Graphic")},    {s("VPM:DIC"), s("DICOM Sim.")},
      {s("VPM:USR"), s("User")},
  };
  return list;
}

const QList<CommandChoice>& backColorChoices() {
  static const QList<CommandChoice> list{
      {s("OBC:0"), s("Blue")},
      {s("OBC:1"), s("Black")},
      {s("OBC:2"), s("User Logo")},
      {s("OBC:3"), s("Default Logo")},
  };
  return list;
}

const QList<CommandChoice>& startupLogoChoices() {
  static const QList<CommandChoice> list{
      {s("MLO:0"), s("关")},
      {s("MLO:1"), s("User Logo")},
      {s("MLO:2"), s("Default Logo")},
  };
  return list;
}

const QList<CommandChoice>& projectionMethodChoices() {
  static const QList<CommandChoice> list{
      {s("OIL:0"), s("Front / Desk")},    {s("OIL:1"), s("Rear / Desk")}, {s("OIL:2"), s("Front / Ceiling")},
      {s("OIL:3"), s("Rear / Ceiling")},  {s("OIL:4"), s("Front / Auto")}, {s("OIL:5"), s("Rear / Auto")},
  };
  return list;
}

// The prefix must already end in "=", since the seconds are appended directly: "VXX:SEFS1=" and
// "0.5" give the command "VXX:SEFS1=0.5" with the caption "0.5s".
QList<CommandChoice> shutterFadeChoices(const QString& prefix) {
  // Seconds with one decimal, no sign and no padding ("0.5", "10.0").
  static const char* const seconds[] = {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "5.0", "7.0", "10.0"};
  QList<CommandChoice> list;
  for (const char* sec : seconds) {
    const QString value = QString::fromLatin1(sec);
    // Compares the whole string, so "10.0" keeps its plain caption "10.0s" and just the zero entry
    // is marked as off.
    const QString caption = value == QStringLiteral("0.0") ? s("0.0s (OFF)") : value + QStringLiteral("s");
    list.append({prefix + value, caption});
  }
  return list;
}

// right_fast, for instance, is speed 2 and direction 0 on the horizontal prefix, giving
// "VXX:LNSI2=+00200".
const QList<LensButton>& lensPadButtons() {
  // <prefix>=+00<speed>0<direction>: speed 0 slow, 1 normal, 2 fast; direction 0 up or
  // right, 1 down or left.
  static const QList<LensButton> list{
      {s("up_fast"), s("VXX:LNSI3=+00200")},     {s("up_normal"), s("VXX:LNSI3=+00100")},
      {s("up_slow"), s("VXX:LNSI3=+00000")},     {s("down_slow"), s("VXX:LNSI3=+00001")},
      {s("down_normal"), s("VXX:LNSI3=+00101")}, {s("down_fast"), s("VXX:LNSI3=+00201")},
      {s("left_fast"), s("VXX:LNSI2=+00201")},   {s("left_normal"), s("VXX:LNSI2=+00101")},
      {s("left_slow"), s("VXX:LNSI2=+00001")},   {s("right_slow"), s("VXX:LNSI2=+00000")},
      {s("right_normal"), s("VXX:LNSI2=+00100")}, {s("right_fast"), s("VXX:LNSI2=+00200")},
  };
  return list;
}

// Here the prefix comes without "=", unlike in shutterFadeChoices: "VXX:LNSI4" gives
// "VXX:LNSI4=+00201" for left_fast. The values follow the same speed and direction digits as the
// left and right buttons of the lens pad.
QList<LensButton> linearControlButtons(const QString& prefix) {
  return {
      {s("left_fast"), prefix + s("=+00201")},  {s("left_normal"), prefix + s("=+00101")},
      {s("left_slow"), prefix + s("=+00001")},  {s("right_slow"), prefix + s("=+00000")},
      {s("right_normal"), prefix + s("=+00100")}, {s("right_fast"), prefix + s("=+00200")},
  };
}

QString lensShiftIconName(const QString& asset) { return QStringLiteral("lens_shift/") + asset; }

// The picture name carries its own extension, as in "tp_red.svg"; nothing is added to it here.
QString testPatternPicturePath(const QString& picture) { return QStringLiteral(":/icons/test_patterns/") + picture; }

// Codes are compared exactly. The loop variable has to remain a reference: the returned pointer
// then refers to the static list's entry and not to a copy that ends with the loop.
const TestPattern* findTestPattern(const QString& code) {
  for (const TestPattern& p : testPatterns())
    if (p.code == code) return &p;
  return nullptr;
}

// Turns the null result of an unknown code into an empty optional, so callers need no pointer
// check.
std::optional<QString> testPatternPicture(const QString& code) {
  if (const TestPattern* p = findTestPattern(code)) return testPatternPicturePath(p->picture);
  return std::nullopt;
}

}  // namespace halvex
