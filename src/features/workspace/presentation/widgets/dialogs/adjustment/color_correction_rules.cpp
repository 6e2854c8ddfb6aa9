/*
 * Translates between `ColorValues` and the text the projector speaks. `colorQueries` fixes the
 * order of the questions, and `applyColorReplies` finds each answer by its position in that list,
 * so the two must change together. The command functions only build strings; sending is up to the
 * caller. White balance low is shown around 0 but travels 128 higher, a shift that is undone on
 * reading and added on writing.
 */
#include "features/workspace/presentation/widgets/dialogs/adjustment/color_correction_rules.h"

#include <algorithm>
#include <limits>

#include "ui/controls/number_text.h"

namespace halvex {

namespace {

constexpr int kKelvinMin = 3200;
constexpr int kKelvinMax = 13000;
const char* const kChannels = "RGB";

std::optional<int> readInt(const QString& text) {
  const auto v = readInteger(text);
  // The range is checked before narrowing, so a number too large for an int counts as unreadable
  // and doesn't wrap.
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*v);
}

// A white-balance reply: 128 when absent or not an integer.
qint64 balanceReply(const std::optional<QString>& reply) {
  if (!reply) return 128;
  return readInteger(*reply).value_or(128);
}

// Four digits a channel: 5, 1024, 2048 becomes `0005,1024,2048`.
QString rgbText(const Rgb& rgb) {
  return zeroPadded(rgb[0], 4) + u',' + zeroPadded(rgb[1], 4) + u',' + zeroPadded(rgb[2], 4);
}

}  // namespace

QString tempModeCaption(TempMode mode) {
  switch (mode) {
    case TempMode::defaultTemp:
      return QStringLiteral("默认");
    case TempMode::user1:
      return QStringLiteral("用户1");
    case TempMode::user2:
      return QStringLiteral("用户2");
    case TempMode::custom:
      return QStringLiteral("自定义");
  }
  return {};
}

// The order is part of the protocol: a name's index is the digit after `C7CS`, and the first three
// names are the three-colour set.
const QStringList& colorNames() {
  static const QStringList names = {QStringLiteral("Red"),  QStringLiteral("Green"),   QStringLiteral("Blue"),
                                    QStringLiteral("Cyan"), QStringLiteral("Magenta"), QStringLiteral("Yellow"),
                                    QStringLiteral("White")};
  return names;
}

QColor swatchFor(const QString& name) {
  if (name == QStringLiteral("Red")) return QColor(Qt::red);
  if (name == QStringLiteral("Green")) return QColor(Qt::green);
  if (name == QStringLiteral("Blue")) return QColor(Qt::blue);
  if (name == QStringLiteral("Cyan")) return QColor(Qt::cyan);
  if (name == QStringLiteral("Magenta")) return QColor::fromRgba(0xFFCC44CC);
  if (name == QStringLiteral("Yellow")) return QColor(Qt::yellow);
  // White, and any unknown name too.
  return QColor(Qt::white);
}

// Positions as `applyColorReplies` reads them: 0 method, 1 to 3 the three colours, 4 to 10 the
// seven, 11 temperature, 12 to 14 white balance high, 15 to 17 low.
const QStringList& colorQueries() {
  static const QStringList queries = {
      QStringLiteral("QVX:CMAI0"), QStringLiteral("QMR"),       QStringLiteral("QMG"),
      QStringLiteral("QMB"),       QStringLiteral("QVX:C7CS0"), QStringLiteral("QVX:C7CS1"),
      QStringLiteral("QVX:C7CS2"), QStringLiteral("QVX:C7CS3"), QStringLiteral("QVX:C7CS4"),
      QStringLiteral("QVX:C7CS5"), QStringLiteral("QVX:C7CS6"), QStringLiteral("QTE"),
      QStringLiteral("QHR"),       QStringLiteral("QHG"),       QStringLiteral("QHB"),
      QStringLiteral("QOR"),       QStringLiteral("QOG"),       QStringLiteral("QOB")};
  return queries;
}

// All or nothing: `1,2` and `1,x,3` both give no value. The numbers aren't held to any colour
// range.
std::optional<Rgb> parseRgb(const QString& text) {
  const QStringList parts = text.trimmed().split(QLatin1Char(','));
  if (parts.size() != 3) return std::nullopt;
  Rgb rgb{};
  for (int i = 0; i < 3; ++i) {
    const auto v = readInt(parts[i]);
    if (!v) return std::nullopt;
    rgb[static_cast<std::size_t>(i)] = *v;
  }
  return rgb;
}

ColorValues applyColorReplies(ColorValues values, const std::vector<std::optional<QString>>& replies) {
  // A list that is too short counts as missing replies.
  const auto reply = [&replies](std::size_t i) -> std::optional<QString> {
    return i < replies.size() ? replies[i] : std::nullopt;
  };
  if (const auto r = reply(0); r && r->contains(QLatin1Char('+'))) {
    // Reads what follows the last plus sign: `+00002` gives 2, and a tail that is no number gives
    // 0. A reply without a plus keeps the old method.
    values.method = readInt(r->mid(r->lastIndexOf(QLatin1Char('+')) + 1)).value_or(0);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (const auto r = reply(1 + i)) {
      if (const auto rgb = parseRgb(*r)) values.colors3[colorNames()[static_cast<int>(i)]] = *rgb;
    }
  }
  for (std::size_t i = 0; i < 7; ++i) {
    if (auto r = reply(4 + i)) {
      // Drops a prefix up to the last equals sign, so `C7CS0=1024,0,0` is parsed as `1024,0,0`.
      if (r->contains(QLatin1Char('='))) *r = r->mid(r->lastIndexOf(QLatin1Char('=')) + 1);
      if (const auto rgb = parseRgb(*r)) values.colors7[colorNames()[static_cast<int>(i)]] = *rgb;
    }
  }
  if (const auto r = reply(11)) {
    if (const auto t = readInteger(*r)) {
      // 4, 9 and 10 are the preset codes that `colorTempCommand` sends. A number within the kelvin
      // range means custom and is cut to hundreds, 6550 to 6500; anything else leaves mode and
      // kelvin alone.
      if (*t == 4) {
        values.tempMode = TempMode::user1;
      } else if (*t == 9) {
        values.tempMode = TempMode::user2;
      } else if (*t == 10) {
        values.tempMode = TempMode::defaultTemp;
      } else if (*t >= kKelvinMin && *t <= kKelvinMax) {
        values.tempMode = TempMode::custom;
        values.kelvin = static_cast<int>(*t / 100 * 100);
      }
    }
  }
  // Unlike the values above, a missing reply here overwrites: it counts as 128, which gives 128
  // for high and 0 for low. A low reply of 200 is shown as 72, and 0 is held at -127.
  for (std::size_t i = 0; i < 3; ++i) {
    values.whHigh[i] = static_cast<int>(std::clamp<qint64>(balanceReply(reply(12 + i)), 0, 255));
    values.whLow[i] = static_cast<int>(std::clamp<qint64>(balanceReply(reply(15 + i)) - 128, -127, 127));
  }
  return values;
}

QString _fmt3(qint64 v) { return zeroPadded(v, 3); }

QString setMethodCommand(int n) { return QStringLiteral("VXX:CMAI0=+") + zeroPadded(n, 5); }

QString set3ColorCommand(const QString& name, const Rgb& rgb) {
  const QString head = name == QStringLiteral("Red")     ? QStringLiteral("VMR")
                       : name == QStringLiteral("Green") ? QStringLiteral("VMG")
                                                         : QStringLiteral("VMB");
  return head + u':' + rgbText(rgb);
}

std::optional<QString> set7ColorCommand(const QString& name, const Rgb& rgb) {
  const qsizetype index = colorNames().indexOf(name);
  if (index < 0) return std::nullopt;
  // Cyan, at index 3, goes out as `VXX:C7CS3=` and its triple.
  return QStringLiteral("VXX:C7CS") + QString::number(index) + u'=' + rgbText(rgb);
}

QString colorTempCommand(TempMode mode, int kelvin) {
  switch (mode) {
    case TempMode::defaultTemp:
      return QStringLiteral("OTE:10");
    case TempMode::user1:
      return QStringLiteral("OTE:04");
    case TempMode::user2:
      return QStringLiteral("OTE:09");
    case TempMode::custom:
      return QStringLiteral("OTE:") + QString::number(kelvin);
  }
  return {};
}

QString whHighCommand(int channel, int v) {
  return QStringLiteral("VH") + QLatin1Char(kChannels[std::clamp(channel, 0, 2)]) + u':' + _fmt3(v);
}

QString whLowCommand(int channel, int v) {
  // Moves the shown value back by 128: -127 goes out as 001, 0 as 128 and 127 as 255.
  return QStringLiteral("VO") + QLatin1Char(kChannels[std::clamp(channel, 0, 2)]) + u':' +
         _fmt3(std::clamp(v + 128, 1, 255));
}

int whLowDragValue(double v) {
  const qint64 rounded = roundHalfAwayFromZero(v);
  // A dead zone that makes 0 easy to hit. It tests the value before rounding, so 3 gives 0 while
  // 3.4 gives 3.
  if (v >= -3 && v <= 3) return 0;
  return static_cast<int>(
      std::clamp<qint64>(rounded, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace halvex
