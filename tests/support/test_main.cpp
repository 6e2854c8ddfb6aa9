#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/private_user_folders.h"

// Core tests: an event loop without any window system.
int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  const halvex::test::PrivateUserFolders userFolders;
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
