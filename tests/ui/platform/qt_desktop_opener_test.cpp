#include "ui/platform/qt_desktop_opener.h"

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Stands in for the desktop's handler of one scheme, so nothing really opens.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> caught;
 public Q_SLOTS:
  void catchUrl(const QUrl& url) { caught.append(url); }
};

class QtDesktopOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* scheme : {"http", "file"})
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "catchUrl");
  }
  void TearDown() override {
    for (const char* scheme : {"http", "file"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  UrlCatcher catcher;
};

TEST_F(QtDesktopOpenerTest, PagesAndFilesReachTheDesktopAsTheirAddresses) {
  const std::shared_ptr<DesktopOpener> opener = qtDesktopOpener();
  EXPECT_EQ(opener->openUrl(QUrl(QStringLiteral("http://192.168.0.40"))), std::nullopt);
  EXPECT_EQ(opener->openFile(QStringLiteral("/tmp/Telvane/osc reference#1.html")), std::nullopt);
  ASSERT_EQ(catcher.caught.size(), 2);
  EXPECT_EQ(catcher.caught[0], QUrl(QStringLiteral("http://192.168.0.40")));
  // A file name is never read as an address: "#" stays part of the name.
  EXPECT_TRUE(catcher.caught[1].isLocalFile());
  EXPECT_EQ(catcher.caught[1].toLocalFile(), QStringLiteral("/tmp/Telvane/osc reference#1.html"));
}

}  // namespace
}  // namespace halvex

#include "qt_desktop_opener_test.moc"
