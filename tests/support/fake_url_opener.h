#pragma once

#include <QList>
#include <QUrl>

#include "core/platform/url_opener.h"

namespace halvex::test {

// Records the addresses it was asked to open; fails with `error` when that is set.
class FakeUrlOpener : public UrlOpener {
 public:
  std::optional<QString> openUrl(const QUrl& url) override {
    opened.append(url);
    return error;
  }
  QList<QUrl> opened;
  std::optional<QString> error;
};

}  // namespace halvex::test
