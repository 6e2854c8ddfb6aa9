/*
 * Builds the drop-down lists and lens button rows of the control bar from the command catalogue,
 * so that each entry carries the wire text or command it sends next to what the operator sees.
 * Lists with fixed content are made on first use, kept in a static and handed out by reference;
 * those that depend on an argument are built anew at each call. The asset names "way_speed" made
 * for the lens rows are the same strings that the naming function later splits into an arrow and a
 * pace.
 */
#include "features/workspace/presentation/widgets/control_bar/control_bar_tables.h"

#include <iterator>
#include <utility>

namespace halvex {

namespace {
// Captions are decoded as UTF-8 because some are not ASCII, such as "关".
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

using namespace commands;

const QList<CommandChoice>& lensTypeChoices() {
  // Lens 9 stands between 5 and 6: the list follows the lens family, not the numbers.
  static const QList<CommandChoice> list{
      {lensType(1).wireText(), s("ET-D75LE6")},  {lensType(2).wireText(), s("ET-D75LE10")},
      {lensType(3).wireText(), s("ET-D75LE20")}, {lensType(4).wireText(), s("ET-D75LE30")},
      {lensType(5).wireText(), s("ET-D75LE40")}, {lensType(9).wireText(), s("ET-D75LE50")},
      {lensType(6).wireText(), s("ET-D75LE8")},  {lensType(7).wireText(), s("ET-D75LE95")},
      {lensType(8).wireText(), s("ET-D75LE90")},
  };
  return list;
}

const QList<CommandChoice>& pictureModeChoices() {
  using M = PictureMode;
  // The order here is only what the operator sees: an entry carries its own wire text, so moving a
  // line does not change what it sends.
  static const QList<CommandChoice> list{
      {pictureMode(M::dynamic).wireText(), s("Dynamic")},   {pictureMode(M::natural).wireText(), s("Natural")},
      {pictureMode(M::standard).wireText(), s("Standard")}, {pictureMode(M::cinema).wireText(), s("Cinema")},
      {pictureMode(M::graphic).wireText(), s("Graphic")},   {pictureMode(M::dicomSim).wireText(), s("DICOM Sim.")},
      {pictureMode(M::user).wireText(), s("User")},
  };
  return list;
}

namespace {
// The entries of a numbered family, numbered from 0 in list order.
QList<CommandChoice> numbered(ProjectorCommand (*command)(int), std::initializer_list<const char*> captions) {
  QList<CommandChoice> list;
  int number = 0;
  // The position of a caption is its command number: in the back colour list "User Logo" stands
  // third and so gets command(2). Inserting or moving a caption renumbers all that follow it.
  for (const char* caption : captions) list.append({command(number++).wireText(), s(caption)});
  return list;
}
}  // namespace

const QList<CommandChoice>& backColorChoices() {
  static const QList<CommandChoice> list = numbered(&backColor, {"Blue", "Black", "User Logo", "Default Logo"});
  return list;
}

const QList<CommandChoice>& startupLogoChoices() {
  // The numbers run 0 for "关", 1 for "User Logo" and 2 for "Default Logo"; the bar's initial state
  // uses startupLogo(2), the last entry here.
  static const QList<CommandChoice> list = numbered(&startupLogo, {"关", "User Logo", "Default Logo"});
  return list;
}

const QList<CommandChoice>& projectionMethodChoices() {
  static const QList<CommandChoice> list =
      numbered(&projectionMethod,
               {"Front / Desk", "Rear / Desk", "Front / Ceiling", "Rear / Ceiling", "Front / Auto", "Rear / Auto"});
  return list;
}

QList<CommandChoice> shutterFadeChoices(ShutterFade fade) {
  // Seconds with one decimal, no sign and no padding ("0.5", "10.0").
  static const char* const seconds[] = {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5",
                                        "3.0", "3.5", "4.0", "5.0", "7.0", "10.0"};
  QList<CommandChoice> list;
  for (const char* sec : seconds) {
    const QString value = QString::fromLatin1(sec);
    // Only the caption is dressed up; the command gets the bare text. "0.5" is shown as "0.5s",
    // while "0.0" is shown as "0.0s (OFF)".
    const QString caption = value == QStringLiteral("0.0") ? s("0.0s (OFF)") : value + QStringLiteral("s");
    list.append({shutterFade(fade, value).wireText(), caption});
  }
  return list;
}

namespace {
// Three buttons one way, fastest first, then three the other way, slowest first: the order of
// a row that has its slow buttons in the middle. Assets are "<way>_<speed>".
QList<LensButton> lensRow(LensAxis axis, const char* firstWay, LensDirection first, const char* secondWay,
                          LensDirection second) {
  // Listed from the outer button to the inner one. The second way walks it backwards, so left and
  // right give left_fast, left_normal, left_slow, right_slow, right_normal, right_fast.
  static const std::pair<LensSpeed, const char*> outward[] = {
      {LensSpeed::fast, "fast"}, {LensSpeed::normal, "normal"}, {LensSpeed::slow, "slow"}};
  QList<LensButton> list;
  for (const auto& [speed, name] : outward) list.append({s(firstWay) + u'_' + s(name), lensStep(axis, first, speed)});
  for (auto it = std::rbegin(outward); it != std::rend(outward); ++it)
    list.append({s(secondWay) + u'_' + s(it->second), lensStep(axis, second, it->first)});
  return list;
}
}  // namespace

const QList<LensButton>& lensPadButtons() {
  // Entries 0 to 5 are the vertical buttons and 6 to 11 the horizontal ones, so code that places
  // them by index depends on this concatenation order.
  static const QList<LensButton> list =
      lensRow(LensAxis::shiftVertical, "up", LensDirection::positive, "down", LensDirection::negative) +
      linearControlButtons(LensAxis::shiftHorizontal);
  return list;
}

QList<LensButton> linearControlButtons(LensAxis axis) {
  // Left is the negative way (left, focus near, zoom out), right the positive one.
  return lensRow(axis, "left", LensDirection::negative, "right", LensDirection::positive);
}

QString lensButtonName(const QString& sectionTitle, const QString& asset) {
  // For "up_fast" the part before the first underscore is "up" and the rest is "fast". A way other
  // than up, down or left gets the right arrow, and a speed other than fast or slow, an empty one
  // included, reads as normal.
  const QString way = asset.section(QLatin1Char('_'), 0, 0);
  const QString speed = asset.section(QLatin1Char('_'), 1);
  const QString arrow = way == QLatin1String("up")     ? QStringLiteral("↑")
                        : way == QLatin1String("down") ? QStringLiteral("↓")
                        : way == QLatin1String("left") ? QStringLiteral("←")
                                                       : QStringLiteral("→");
  const QString pace = speed == QLatin1String("fast")   ? QStringLiteral("快速")
                       : speed == QLatin1String("slow") ? QStringLiteral("慢速")
                                                        : QStringLiteral("正常速度");
  // The three texts go in with a single arg call, so a "%" sequence inside the title is not taken
  // for a later placeholder.
  return QStringLiteral("%1 %2 — %3").arg(sectionTitle, arrow, pace);
}

QString lensShiftIconName(const QString& asset) { return QStringLiteral("lens_shift/") + asset; }

QString testPatternPicturePath(const QString& picture) { return QStringLiteral(":/icons/test_patterns/") + picture; }

std::optional<QString> testPatternPicture(const QString& code) {
  if (const TestPattern* p = findTestPattern(code)) return testPatternPicturePath(p->picture);
  return std::nullopt;
}

}  // namespace halvex
