#include "features/workspace/presentation/widgets/dialogs/adjustment/geometry_correction_rules.h"

#include <cmath>
#include <limits>

#include "ui/controls/number_text.h"

namespace halvex {

namespace {

// A list shorter than the codes counts as missing replies instead of being read past its end.
std::optional<QString> replyAt(const std::vector<std::optional<QString>>& replies, qsizetype i) {
  return i < static_cast<qsizetype>(replies.size()) ? replies[static_cast<std::size_t>(i)] : std::nullopt;
}

}  // namespace

QString geometryModeCaption(GeometryMode mode) {
  switch (mode) {
    case GeometryMode::off:
      return QStringLiteral("关闭");
    case GeometryMode::keystone:
      return QStringLiteral("梯形校正");
    case GeometryMode::curved:
      return QStringLiteral("曲面校正");
    case GeometryMode::corner:
      return QStringLiteral("四角校正");
  }
  return {};
}

// The protocol number is not the position in the mode list: the four-corner mode is fourth there
// but goes out as +00010.
QString geometryModeProtocol(GeometryMode mode) {
  switch (mode) {
    case GeometryMode::off:
      return QStringLiteral("+00000");
    case GeometryMode::keystone:
      return QStringLiteral("+00001");
    case GeometryMode::curved:
      return QStringLiteral("+00002");
    case GeometryMode::corner:
      return QStringLiteral("+00010");
  }
  return {};
}

// Compares the exact text after trimming, so "+1" or "00001" gives off, as does any unknown mode.
GeometryMode geometryModeFromProtocol(const QString& text) {
  const QString t = text.trimmed();
  if (t == QStringLiteral("+00001")) return GeometryMode::keystone;
  if (t == QStringLiteral("+00002")) return GeometryMode::curved;
  if (t == QStringLiteral("+00010")) return GeometryMode::corner;
  return GeometryMode::off;
}

QString fmtInt(qint64 v) {
  const QString digits = zeroPadded(v, 5);  // the "-" of a negative value stays in front
  return v >= 0 ? QLatin1Char('+') + digits : digits;
}

QString fmtDeg(double x) {
  const double r = roundToOneDecimal(x);  // never negative zero
  return (r >= 0 ? QLatin1Char('+') : QLatin1Char('-')) + QString::number(std::abs(r), 'f', 1);
}

QString fmtThrow(double x) {
  return QLatin1Char('+') + QString::number(roundToOneDecimal(x), 'f', 1).rightJustified(4, QLatin1Char('0'));
}

QString cleanStr(double v) { return formatNumber(v); }

std::optional<QString> parseValue(const std::optional<QString>& reply, const QString& key) {
  if (!reply) return std::nullopt;
  const QString& r = *reply;
  const QString tagged = key + u'=';
  if (const qsizetype at = r.indexOf(tagged); at >= 0) return r.mid(at + tagged.size()).trimmed();
  if (const qsizetype at = r.indexOf(QLatin1Char('=')); at >= 0) return r.mid(at + 1).trimmed();
  return r.trimmed();
}

std::optional<int> parseInt(const std::optional<QString>& reply, const QString& key) {
  auto value = parseValue(reply, key);
  if (!value) return std::nullopt;
  value->remove(QLatin1Char('+'));
  const auto v = readInteger(*value);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*v);
}

std::optional<double> parseDouble(const std::optional<QString>& reply, const QString& key) {
  const auto value = parseValue(reply, key);
  if (!value) return std::nullopt;
  return readNumber(*value);
}

QString modeQuery() { return QStringLiteral("QVX:GMMI0"); }
QString modeCommand(GeometryMode mode) { return QStringLiteral("VXX:GMMI0=") + geometryModeProtocol(mode); }
QString valueQuery(const QString& code) { return QStringLiteral("QVX:") + code; }
QString intCommand(const QString& code, qint64 v) { return QStringLiteral("VXX:") + code + u'=' + fmtInt(v); }
QString degCommand(const QString& code, double x) { return QStringLiteral("VXX:") + code + u'=' + fmtDeg(x); }
QString throwCommand(const QString& code, double x) { return QStringLiteral("VXX:") + code + u'=' + fmtThrow(x); }
QString boolCommand(bool v) { return intCommand(QStringLiteral("GMCIA"), v ? 1 : 0); }

// The position of a code here is the index at which _keystoneFromReplies expects its reply.
const QStringList& keystoneCodes() {
  static const QStringList codes = {QStringLiteral("GMKS0"), QStringLiteral("GMKI4"), QStringLiteral("GMKI7"),
                                    QStringLiteral("GMKS8"), QStringLiteral("GMKS9")};
  return codes;
}

const QStringList& curvedCodes() {
  static const QStringList codes = {QStringLiteral("GMCS0"), QStringLiteral("GMCI2"), QStringLiteral("GMCI3"),
                                    QStringLiteral("GMCI6"), QStringLiteral("GMCI7"), QStringLiteral("GMCS8"),
                                    QStringLiteral("GMCS9"), QStringLiteral("GMCIA")};
  return codes;
}

KeystoneState keystoneFromReplies(const std::vector<std::optional<QString>>& replies) {
  const QStringList& c = keystoneCodes();
  KeystoneState s;
  s.throwRatio = parseDouble(replyAt(replies, 0), c[0]).value_or(1.5);
  s.vBalance = parseInt(replyAt(replies, 1), c[1]).value_or(0);
  s.hBalance = parseInt(replyAt(replies, 2), c[2]).value_or(0);
  s.vKeystone = parseDouble(replyAt(replies, 3), c[3]).value_or(0);
  s.hKeystone = parseDouble(replyAt(replies, 4), c[4]).value_or(0);
  return s;
}

CurvedState curvedFromReplies(const std::vector<std::optional<QString>>& replies) {
  const QStringList& c = curvedCodes();
  CurvedState s;
  s.throwRatio = parseDouble(replyAt(replies, 0), c[0]).value_or(1.5);
  s.vBalance = parseInt(replyAt(replies, 1), c[1]).value_or(0);
  s.vArc = parseInt(replyAt(replies, 2), c[2]).value_or(0);
  s.hBalance = parseInt(replyAt(replies, 3), c[3]).value_or(0);
  s.hArc = parseInt(replyAt(replies, 4), c[4]).value_or(0);
  s.vKeystone = parseDouble(replyAt(replies, 5), c[5]).value_or(0);
  s.hKeystone = parseDouble(replyAt(replies, 6), c[6]).value_or(0);
  s.maintainAspect = parseInt(replyAt(replies, 7), c[7]) == 1;
  return s;
}

}  // namespace halvex
