// The browser's tests run with a QApplication (offscreen), as the program does.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/dylib.h"
#include "platform/ospath.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");  // also when tests are listed, outside the test environment
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  // The data store fills its ini objects' method table on first use and does not free it
  // when the module is unmounted; kept loaded here, the table stays reachable and the leak
  // checker does not report it once per test.
  platform::openLibrary(platform::fromOsPath(YUB_BIN_FOLDER "/yubDataStore.so"));
  return RUN_ALL_TESTS();
}
