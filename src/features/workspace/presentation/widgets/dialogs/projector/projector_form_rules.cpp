/*
 * Decides what the projector forms accept, without touching a widget. Validators return a message
 * or nothing, and the two outcome functions turn form texts or scan hits into entries plus what
 * there is to report about them. Both drop addresses already in the project first and then cut the
 * rest with keepWithinProjectorLimit, so duplicates take up no room. Addresses are compared as
 * texts.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/projector_form_rules.h"

#include <algorithm>

#include "core/platform/ipv4_address.h"
#include "features/workspace/domain/projector_node.h"
#include "ui/controls/number_text.h"

namespace halvex {

namespace {

// Empty text, other characters and numbers too large for int fail in toInt; "0" and "70000" parse
// but fail the range test.
std::optional<int> portNumber(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < 1 || value > 65535) return std::nullopt;
  return value;
}

// The first three parts of a strict address, as typed.
QString firstThreeParts(const QString& address) { return address.section(QLatin1Char('.'), 0, 2); }

bool isUsableInterfaceAddress(const QString& address) {
  const auto value = parseIpv4(address);
  if (!value) return false;
  const quint32 v = *value;
  return (v >> 24) != 127 && (v >> 16) != ((169u << 8) | 254u);
}

}  // namespace

std::optional<QString> validateIp(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("IP 地址是必需的");
  if (!isValidIpv4(text)) return QStringLiteral("IP 地址格式无效");
  return std::nullopt;
}

std::optional<QString> validatePort(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("端口是必需的");
  if (!portNumber(text)) return QStringLiteral("无效端口 (1-65535)");
  return std::nullopt;
}

QString digitsOnly(const QString& text) { return keepDigits(text); }

int portOrDefault(const QString& text) { return portNumber(text).value_or(1024); }

// Keeps the front of the list. With room for 4, ten entries become the first 4 and the result is
// 6. A project already at or over the limit has room 0, never a negative size.
int keepWithinProjectorLimit(QList<ProjectorEntry>& entries, qsizetype existing) {
  const qsizetype room = std::max<qsizetype>(0, maxProjectNodes - existing);
  if (entries.size() <= room) return 0;
  const int leftOut = static_cast<int>(entries.size() - room);
  entries.resize(room);
  return leftOut;
}

QString projectorLimitNotice(int leftOut) {
  return QStringLiteral("项目最多容纳 %1 台投影机，%2 个未添加").arg(maxProjectNodes).arg(leftOut);
}

namespace {

// Cuts the entries to what the workspace can still take, saying how many were left out.
void applyProjectorLimit(ManualAddOutcome& out, qsizetype existing) {
  if (const int leftOut = keepWithinProjectorLimit(out.entries, existing))
    out.notices << FormNotice{projectorLimitNotice(leftOut), FormNoticeLevel::warning};
}

}  // namespace

// Field errors end the run before any notice, and each refusal returns with no entries. The caller
// can therefore take a non-empty entries list as success.
ManualAddOutcome manualAddOutcome(const ManualAddInput& input, const QStringList& existingIps) {
  ManualAddOutcome out;
  // Only the fields of the chosen mode are checked, so a bad text left in the hidden row cannot
  // block the press.
  if (input.rangeMode) {
    out.errors.startIp = validateIp(input.startIp);
    out.errors.endIp = validateIp(input.endIp);
  } else {
    out.errors.ip = validateIp(input.ip);
  }
  out.errors.port = validatePort(input.port);
  if (out.errors.any()) return out;

  const int port = portOrDefault(input.port);
  if (!input.rangeMode) {
    if (existingIps.contains(input.ip)) {
      out.notices << FormNotice{QStringLiteral("此 IP 地址已在项目中存在"), FormNoticeLevel::warning};
      return out;
    }
    out.entries << ProjectorEntry{input.ip, port, input.login, input.password};
    applyProjectorLimit(out, existingIps.size());
    return out;
  }

  // Comparing the first three parts keeps a range inside one /24, which bounds the loop below to
  // 256 addresses.
  const QString subnet = firstThreeParts(input.startIp);
  if (subnet != firstThreeParts(input.endIp)) {
    out.notices << FormNotice{QStringLiteral("起始和结束 IP 必须在同一子网（前3段相同）"), FormNoticeLevel::error};
    return out;
  }
  const int start = input.startIp.section(QLatin1Char('.'), 3).toInt();
  const int end = input.endIp.section(QLatin1Char('.'), 3).toInt();
  if (end < start) {
    out.notices << FormNotice{QStringLiteral("起始 IP 必须小于或等于结束 IP"), FormNoticeLevel::error};
    return out;
  }
  int skipped = 0;
  // Both ends are included, so equal start and end give one address. The last parts 0 and 255 are
  // not left out.
  for (int i = start; i <= end; ++i) {
    const QString address = subnet + QLatin1Char('.') + QString::number(i);
    if (existingIps.contains(address))
      ++skipped;
    else
      out.entries << ProjectorEntry{address, port, input.login, input.password};
  }
  // For .10 to .14 with .11 and .12 known, 3 entries remain and the notice is information; with
  // all five known nothing is added and it becomes a warning.
  if (skipped > 0)
    out.notices << FormNotice{QStringLiteral("已跳过 %1 个重复 IP").arg(skipped),
                              out.entries.isEmpty() ? FormNoticeLevel::warning : FormNoticeLevel::info};
  applyProjectorLimit(out, existingIps.size());
  return out;
}

std::vector<DiscoveryInterface> discoveryInterfaces(const std::vector<NetworkInterfaceInfo>& listed) {
  std::vector<DiscoveryInterface> out;
  for (const NetworkInterfaceInfo& info : listed) {
    if (!isUsableInterfaceAddress(info.ip)) continue;
    // Listings with the same name are merged into the first one. The linear search keeps the order
    // in which names first appeared, which a map would lose.
    auto it = std::find_if(out.begin(), out.end(), [&](const DiscoveryInterface& d) { return d.name == info.name; });
    if (it == out.end()) {
      out.push_back({info.name, {info.ip}});
    } else if (!it->addresses.contains(info.ip)) {
      it->addresses << info.ip;
    }
  }
  return out;
}

QString discoveryInterfaceLabel(const DiscoveryInterface& itf) {
  // value(0) gives an empty text for an interface without addresses, where at(0) would assert.
  return itf.name + QStringLiteral("  ") + itf.addresses.value(0);
}

// Counts the parts but does not check them: "a.b.c.d" gives "a.b.c". Validate first where a real
// address is needed.
std::optional<QString> scanPrefix(const QString& address) {
  const QStringList parts = address.split(QLatin1Char('.'));
  if (parts.size() != 4) return std::nullopt;
  return parts.mid(0, 3).join(QLatin1Char('.'));
}

DiscoveryAddOutcome discoveryAddOutcome(const QList<FoundProjector>& results, const QSet<QString>& selected,
                                        const QStringList& existingIps, int port, const QString& login,
                                        const QString& password) {
  DiscoveryAddOutcome out;
  for (const FoundProjector& hit : results) {
    if (!selected.contains(hit.ip) || existingIps.contains(hit.ip)) continue;
    // Online and unprotected are kept as found; any other probe result is stored as unauthorized.
    const ProbeResult status = hit.status == ProbeResult::online || hit.status == ProbeResult::unprotected
                                   ? hit.status
                                   : ProbeResult::unauthorized;
    out.entries << ProjectorEntry{hit.ip, port, login, password, status, hit.name};
  }
  // Counted before the cut, so that entries beyond the limit are not also reported as skipped.
  // With 5 selected, 2 known and room for 1: skipped is 2, leftOut is 2 and one entry remains.
  out.skipped = static_cast<int>(selected.size()) - static_cast<int>(out.entries.size());
  out.leftOut = keepWithinProjectorLimit(out.entries, existingIps.size());
  return out;
}

// The address rules come first, so the duplicate message appears only for a well-formed address.
std::optional<QString> validateEditIp(const QString& text, const QSet<QString>& otherIps) {
  if (auto error = validateIp(text)) return error;
  if (otherIps.contains(text)) return QStringLiteral("此 IP 地址已被使用");
  return std::nullopt;
}

}  // namespace halvex
