// The Qt backend tests run inside one offscreen QApplication.
#include <gtest/gtest.h>

#include <QApplication>

// Qt's audio-device service keeps its PulseAudio connection for the life of the process;
// the leak checker is told so here, with the test program, whatever its options say.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { return "leak:libpulse.so\n"; }

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
