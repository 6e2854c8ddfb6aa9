/*
 * Passes a URL to the desktop as it is and returns nothing on success, or a message with the URL
 * on failure.
 */
#include "ui/platform/desktop_url_opener.h"

#include <QDesktopServices>

namespace halvex {

namespace {
class DesktopUrlOpener : public UrlOpener {
 public:
  std::optional<QString> openUrl(const QUrl& url) override {
    if (QDesktopServices::openUrl(url)) return std::nullopt;
    return QStringLiteral("the desktop could not open %1").arg(url.toString());
  }
};
}  // namespace

std::shared_ptr<UrlOpener> desktopUrlOpener() {
  // Made on the first call, then shared.
  static auto opener = std::make_shared<DesktopUrlOpener>();
  return opener;
}

}  // namespace halvex
