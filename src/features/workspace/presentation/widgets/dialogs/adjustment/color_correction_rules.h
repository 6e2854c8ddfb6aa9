#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace halvex {

// The protocol side of the colour dialog: its queries, the reading of their replies and the
// set commands, without any widget.

using Rgb = std::array<int, 3>;

enum class TempMode { defaultTemp, user1, user2, custom };

QString tempModeCaption(TempMode mode);  // "默认", "用户1", "用户2", "自定义"

// "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "White": the keys, the captions and,
// by position, the index of the seven-colour commands.
const QStringList& colorNames();
QColor swatchFor(const QString& name);

struct ColorValues {
  int method = 0;  // 0 off, 1 three colours, 2 seven colours
  std::map<QString, Rgb> colors3 = {{QStringLiteral("Red"), {2048, 0, 0}},
                                    {QStringLiteral("Green"), {0, 2048, 0}},
                                    {QStringLiteral("Blue"), {0, 0, 2048}}};
  std::map<QString, Rgb> colors7 = {
      {QStringLiteral("Red"), {2048, 0, 0}},        {QStringLiteral("Green"), {0, 2048, 0}},
      {QStringLiteral("Blue"), {0, 0, 2048}},       {QStringLiteral("Cyan"), {0, 2048, 2048}},
      {QStringLiteral("Magenta"), {2048, 0, 2048}}, {QStringLiteral("Yellow"), {2048, 2048, 0}},
      {QStringLiteral("White"), {2048, 2048, 2048}}};
  TempMode tempMode = TempMode::defaultTemp;
  int kelvin = 6500;
  Rgb whHigh = {128, 128, 128};  // 0..255
  Rgb whLow = {0, 0, 0};         // -127..127

  bool operator==(const ColorValues&) const = default;
};

// The eighteen queries of the load, in the order their replies are read.
const QStringList& colorQueries();
// The values after the load: each reply (none when its exchange failed) read into `values`.
ColorValues applyColorReplies(ColorValues values, const std::vector<std::optional<QString>>& replies);

// Three integers separated by ","; nothing unless there are exactly three and each reads.
std::optional<Rgb> parseRgb(const QString& text);

QString _fmt3(qint64 v);
QString setMethodCommand(int n);
QString set3ColorCommand(const QString& name, const Rgb& rgb);
// Nothing for a name outside the seven.
std::optional<QString> set7ColorCommand(const QString& name, const Rgb& rgb);
QString colorTempCommand(TempMode mode, int kelvin);
QString whHighCommand(int channel, int v);
QString whLowCommand(int channel, int v);
// What dragging a low white-balance slider stores: 0 within 3 of zero.
int whLowDragValue(double v);

}  // namespace halvex
