/*
 * Runs a PowerShell script through the given ProcessRunner and returns what it prints as the
 * listing. The script does the filtering, the wireless test and the formatting; the C++ side only
 * judges whether the run worked and decodes the text.
 */
#include "core/platform/network_interfaces.h"

namespace halvex {

namespace {
constexpr int kListingTimeoutMs = 15000;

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
    // Arguments built first: g++ 12 mishandles QStringLiteral temporaries in coroutine calls.
    const QString program = QStringLiteral("powershell");
    // The whole script travels as one argument. It is decoded as UTF-8 because its name pattern
    // holds Chinese characters.
    const QStringList arguments{QStringLiteral("-NoProfile"), QStringLiteral("-Command"),
                                QString::fromUtf8(kListingScript)};
    const ProcessResult r = co_await _processes->run(program, arguments, kListingTimeoutMs);
    // A run stopped by the time-out needs no test of its own: its exitCode stays at -1, so it
    // gives nullopt too.
    if (!r.started || r.exitCode != 0) co_return std::nullopt;
    co_return QString::fromLocal8Bit(r.standardOutput);
  }

 private:
  // Shared ownership keeps the runner alive as long as the lister, which must itself outlive a
  // listing in progress.
  std::shared_ptr<ProcessRunner> _processes;
};
}  // namespace

std::shared_ptr<InterfaceLister> systemInterfaceLister(std::shared_ptr<ProcessRunner> processes) {
  return std::make_shared<WindowsInterfaceLister>(std::move(processes));
}

}  // namespace halvex
