// The page tests run with a QApplication (offscreen), as the browser does.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/dylib.h"
#include "platform/ospath.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");  // also when tests are listed
  QApplication application(argc, argv);
  // Kept loaded so that the data store's method table stays reachable after unmounting.
  platform::openLibrary(platform::fromOsPath(YUB_BIN_FOLDER "/yubDataStore.so"));
  return RUN_ALL_TESTS();
}
