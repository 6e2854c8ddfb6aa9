/*
 * Hands a local path to the desktop as a file URL and returns nothing on success, or a message
 * naming the path on failure.
 */
#include "ui/platform/desktop_file_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace halvex {

namespace {
class DesktopFileOpener : public FileOpener {
 public:
  std::optional<QString> openFile(const QString& path) override {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return std::nullopt;
    return QStringLiteral("the desktop could not open %1").arg(path);
  }
};
}  // namespace

std::shared_ptr<FileOpener> desktopFileOpener() {
  // Callers share this one opener.
  static auto opener = std::make_shared<DesktopFileOpener>();
  return opener;
}

}  // namespace halvex
