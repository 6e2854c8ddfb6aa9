/*
 * Turns a projector's address into an http URL and passes it to the desktop opener held by the
 * container; text that does not parse as IPv4 ends in a notice before the opener is read.
 */
#include "features/workspace/presentation/widgets/canvas/projector_web_page.h"

#include "core/platform/ipv4_address.h"
#include "features/workspace/presentation/providers/desktop_services_provider.h"
#include "ui/dialogs/notices.h"

namespace halvex {

std::optional<QUrl> projectorWebPageUrl(const QString& ipAddress) {
  const std::optional<quint32> address = parseIpv4(ipAddress);
  if (!address) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  // The host is written anew from the parsed number, so none of the input text reaches the URL.
  url.setHost(formatIpv4(*address));
  return url;
}

void openProjectorWebPage(ProviderContainer& container, QWidget* from, const ProjectorNode& node) {
  const std::optional<QUrl> url = projectorWebPageUrl(node.ipAddress);
  if (!url) {
    showNotice(from, QStringLiteral("无法打开网页：IP地址无效"), NoticeKind::error);
    return;
  }
  const std::shared_ptr<DesktopOpener> opener = container.read(desktopServicesProvider).opener();
  if (!opener || opener->openUrl(*url))
    showNotice(from, QStringLiteral("无法打开网页：") + url->toString(), NoticeKind::error);
}

}  // namespace halvex
