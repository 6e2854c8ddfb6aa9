#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

#include "core/services/network_scan_service.h"
#include "core/services/panasonic_protocol_service.h"

namespace halvex {

// The rules of the projector forms, without widgets.

// "IP 地址是必需的" or "IP 地址格式无效"; none when the text is a strict dotted IPv4 address.
std::optional<QString> validateIp(const QString& text);
// "端口是必需的" or "无效端口 (1-65535)"; none for a whole number from 1 to 65535.
std::optional<QString> validatePort(const QString& text);
// The digits of a typed text, in order (the port fields take nothing else).
QString digitsOnly(const QString& text);
// The port of a field without a rule: its number, or 1024 when it holds none from 1 to 65535.
int portOrDefault(const QString& text);

// A projector entry as WorkspaceNotifier::addProjectors takes it.
QVariantMap projectorEntry(const QString& ip, int port, const QString& login, const QString& password,
                           const QString& status, const std::optional<QString>& name = std::nullopt);

// A workspace holds at most maxProjectNodes projectors (what a project file can hold): cuts
// `entries` to what fits beside `existing` projectors and returns how many were left out.
int keepWithinProjectorLimit(QList<QVariantMap>& entries, qsizetype existing);
// The warning that says so.
QString projectorLimitNotice(int leftOut);

// The manual tab's texts when "添加" is pressed.
struct ManualAddInput {
  bool rangeMode = false;
  QString ip;
  QString startIp;
  QString endIp;
  QString port = QStringLiteral("1024");
  QString login;
  QString password;
};

// The rule messages of the fields shown (none where the field passes or is hidden).
struct ManualFieldErrors {
  std::optional<QString> ip;
  std::optional<QString> startIp;
  std::optional<QString> endIp;
  std::optional<QString> port;
  bool any() const { return ip || startIp || endIp || port; }
};

enum class FormNoticeLevel { info, warning, error };

struct FormNotice {
  QString text;
  FormNoticeLevel level = FormNoticeLevel::info;
  bool operator==(const FormNotice&) const = default;
};

struct ManualAddOutcome {
  ManualFieldErrors errors;
  QList<FormNotice> notices;   // in the order shown
  QList<QVariantMap> entries;  // handed over (and the dialog closes) when not empty
};

// What pressing "添加" does with `input`; every address test compares texts with existingIps,
// which also gives the number of projectors the workspace holds.
ManualAddOutcome manualAddOutcome(const ManualAddInput& input, const QStringList& existingIps);

// One interface of the discovery tab: its name and its usable IPv4 addresses, in order.
struct DiscoveryInterface {
  QString name;
  QStringList addresses;
  bool operator==(const DiscoveryInterface&) const = default;
};

// The interfaces by name in the order first listed, without loopback and link-local
// addresses (and without anything that is not a strict address); an interface left with no
// address is dropped.
std::vector<DiscoveryInterface> discoveryInterfaces(const std::vector<NetworkInterfaceInfo>& listed);
// The drop-down's caption of an interface: its name, two blanks, its first address.
QString discoveryInterfaceLabel(const DiscoveryInterface& itf);
// The /24 prefix of an address ("192.168.1" of "192.168.1.20"); none unless it has four parts.
std::optional<QString> scanPrefix(const QString& address);

struct DiscoveryAddOutcome {
  QList<QVariantMap> entries;
  int skipped = 0;  // selected addresses that the project already holds
  int leftOut = 0;  // new ones beyond the projector limit
};

// The entries of "添加选中": the results in result order that are selected and not already in
// the project, as many as the projector limit leaves room for, with the fields' values of now.
DiscoveryAddOutcome discoveryAddOutcome(const QList<FoundProjector>& results, const QSet<QString>& selected,
                                        const QStringList& existingIps, int port, const QString& login,
                                        const QString& password);

// "此 IP 地址已被使用" besides the rules of validateIp.
std::optional<QString> validateEditIp(const QString& text, const QSet<QString>& otherIps);

}  // namespace halvex
