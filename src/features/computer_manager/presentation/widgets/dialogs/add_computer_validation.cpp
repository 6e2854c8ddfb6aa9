#include "features/computer_manager/presentation/widgets/dialogs/add_computer_validation.h"

#include "core/platform/ipv4_address.h"
#include "core/services/wol_service.h"

namespace halvex::add_computer {

QString validateName(const QString& text) { return text.isEmpty() ? QStringLiteral("请输入名称") : QString(); }

QString validateIp(const QString& text, const std::optional<QStringList>& existingIps, bool editMode) {
  if (text.isEmpty()) return QStringLiteral("请输入IP地址");
  const QString trimmed = text.trimmed();
  if (!isValidIpv4(trimmed)) return QStringLiteral("IP地址格式错误");
  if (existingIps && !editMode && existingIps->contains(trimmed)) return QStringLiteral("该IP已存在");
  return {};
}

QString validateMac(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("请输入MAC地址");
  if (!WolService::isValidMac(text)) return QStringLiteral("MAC地址格式错误");
  return {};
}

Submission normalizedSubmission(const QString& name, const QString& ip, const QString& mac, const QString& notes) {
  const QString trimmedMac = mac.trimmed();
  // Where normalizeMac() gives no result, the trimmed text is passed on as typed.
  return {.name = name.trimmed(),
          .ipAddress = ip.trimmed(),
          .macAddress = WolService::normalizeMac(trimmedMac).value_or(trimmedMac),
          .notes = notes.trimmed()};
}

}  // namespace halvex::add_computer
