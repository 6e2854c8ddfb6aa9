#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/private_user_folders.h"

// Widget tests: a QApplication on the offscreen platform unless the caller chose one.
int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  const halvex::test::PrivateUserFolders userFolders;
  QApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
