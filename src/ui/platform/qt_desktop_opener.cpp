#include "ui/platform/qt_desktop_opener.h"

#include <QDesktopServices>

namespace halvex {

namespace {
class QtDesktopOpener : public DesktopOpener {
 public:
  std::optional<QString> openUrl(const QUrl& url) override {
    if (QDesktopServices::openUrl(url)) return std::nullopt;
    // A file is named by its path, as the operator knows it.
    return QStringLiteral("the desktop could not open %1").arg(url.isLocalFile() ? url.toLocalFile() : url.toString());
  }
};
}  // namespace

std::shared_ptr<DesktopOpener> qtDesktopOpener() {
  static auto opener = std::make_shared<QtDesktopOpener>();
  return opener;
}

}  // namespace halvex
