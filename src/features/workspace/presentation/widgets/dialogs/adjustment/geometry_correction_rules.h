#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace halvex {

// The protocol side of the geometry dialog: modes, value formats, reply reading and the
// keystone and curved records, without any widget.

enum class GeometryMode { off, keystone, curved, corner };

QString geometryModeCaption(GeometryMode mode);   // "关闭", "梯形校正", "曲面校正", "四角校正"
QString geometryModeProtocol(GeometryMode mode);  // "+00000", "+00001", "+00002", "+00010"
// The text trimmed; anything but the three known values is off.
GeometryMode geometryModeFromProtocol(const QString& text);

// "+" or "-" and the absolute value padded to 5 digits.
QString fmtInt(qint64 v);
// Rounded to one decimal; "+" for a value that rounds to zero or more (negative zero too);
// the absolute value with one decimal, unpadded.
QString fmtDeg(double x);
// "+" and the value with one decimal, padded with "0" to 4 characters.
QString fmtThrow(double x);
// A whole number as an integer, any other with one decimal.
QString cleanStr(double v);

// Nothing without a reply; else the text after the first "<key>=", or after the first "=",
// or the whole reply; trimmed.
std::optional<QString> parseValue(const std::optional<QString>& reply, const QString& key);
// `parseValue` with every "+" removed, read as an integer (one that fits an int).
std::optional<int> parseInt(const std::optional<QString>& reply, const QString& key);
// The same read as a finite real number.
std::optional<double> parseDouble(const std::optional<QString>& reply, const QString& key);

QString modeQuery();  // "QVX:GMMI0"
QString modeCommand(GeometryMode mode);
QString valueQuery(const QString& code);
QString intCommand(const QString& code, qint64 v);
QString degCommand(const QString& code, double x);
QString throwCommand(const QString& code, double x);
QString boolCommand(bool v);

struct KeystoneState {
  double throwRatio = 1.5;  // GMKS0
  int vBalance = 0;         // GMKI4
  int hBalance = 0;         // GMKI7
  double vKeystone = 0;     // GMKS8
  double hKeystone = 0;     // GMKS9
  bool operator==(const KeystoneState&) const = default;
};

struct CurvedState {
  double throwRatio = 1.5;      // GMCS0
  int vBalance = 0;             // GMCI2
  int vArc = 0;                 // GMCI3
  int hBalance = 0;             // GMCI6
  int hArc = 0;                 // GMCI7
  double vKeystone = 0;         // GMCS8
  double hKeystone = 0;         // GMCS9
  bool maintainAspect = false;  // GMCIA
  bool operator==(const CurvedState&) const = default;
};

// The codes each mode's load asks for, in the order of the replies below.
const QStringList& keystoneCodes();
const QStringList& curvedCodes();
KeystoneState keystoneFromReplies(const std::vector<std::optional<QString>>& replies);
CurvedState curvedFromReplies(const std::vector<std::optional<QString>>& replies);

}  // namespace halvex
