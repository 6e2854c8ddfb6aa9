#include "core/platform/network_interfaces.h"

namespace halvex {

namespace {
// Alias, address, prefix length and wireless flag of every interface with an IPv4 address.
const char* const kListingScript =
    "Get-NetIPConfiguration | Where-Object { $_.IPv4Address } | ForEach-Object {\n"
    "  $a = Get-NetAdapter -Name $_.InterfaceAlias -ErrorAction SilentlyContinue\n"
    "  $media = if ($a) { \"$($a.PhysicalMediaType)\" } else { \"\" }\n"
    "  $wireless = ($media -eq 'Native 802.11') -or ($_.InterfaceAlias -match 'Wi-Fi|Wireless|WLAN|WIFI|无线')\n"
    "  \"{0}|{1}|{2}|{3}\" -f $_.InterfaceAlias, $_.IPv4Address.IPAddress, $_.IPv4Address.PrefixLength, "
    "$wireless\n"
    "}\n";

class WindowsInterfaceLister : public InterfaceLister {
 public:
  explicit WindowsInterfaceLister(std::shared_ptr<ProcessRunner> processes) : _processes(std::move(processes)) {}

  QCoro::Task<std::optional<QString>> listing() override {
    const ProcessResult r = co_await _processes->run(
        QStringLiteral("powershell"),
        {QStringLiteral("-NoProfile"), QStringLiteral("-Command"), QString::fromUtf8(kListingScript)}, 15000);
    if (!r.started || r.exitCode != 0) co_return std::nullopt;
    co_return QString::fromLocal8Bit(r.standardOutput);
  }

 private:
  std::shared_ptr<ProcessRunner> _processes;
};
}  // namespace

std::shared_ptr<InterfaceLister> systemInterfaceLister(std::shared_ptr<ProcessRunner> processes) {
  return std::make_shared<WindowsInterfaceLister>(std::move(processes));
}

}  // namespace halvex
