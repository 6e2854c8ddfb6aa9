#pragma once

#include <QList>
#include <QUrl>

#include "core/platform/desktop_opener.h"

namespace halvex::test {

// Records the addresses it was asked to open (a file as its file URL); fails with `error`
// when that is set.
class FakeDesktopOpener : public DesktopOpener {
 public:
  std::optional<QString> openUrl(const QUrl& url) override {
    opened.append(url);
    return error;
  }
  QList<QUrl> opened;
  std::optional<QString> error;
};

}  // namespace halvex::test
