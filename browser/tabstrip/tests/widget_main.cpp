// The widget tests run in one offscreen QApplication, with the program folder moved into a
// temporary folder whose web root holds the two close icons (the first strip loads them for
// the whole process).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "widget_fixture.h"
#include "yubtest/temp_folder.h"

namespace tabstrip_test {

namespace {

std::unique_ptr<yubtest::ProgramTempFolder> gFolder;

// A size x size icon of one colour with a half-transparent top-left pixel.
void writeIcon(const std::string& path, QRgb colour, int size) {
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(colour);
  icon.setPixel(0, 0, qRgba(qRed(colour), qGreen(colour), qBlue(colour), 128));
  // Qt writes no GIF: the hovered icon is PNG data under its ".gif" name (images are
  // recognised by their content).
  ASSERT_TRUE(icon.save(QString::fromStdString(path), "PNG"));
}

class WidgetEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "tabstrip_widget_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc, argv);
    gFolder = std::make_unique<yubtest::ProgramTempFolder>();
    gFolder->write("wwwroot/icon/.keep", "");
    writeIcon(gFolder->path("wwwroot/icon/closeGrey.png"), kNormalIconColour, kNormalIconSize);
    writeIcon(gFolder->path("wwwroot/icon/close.gif"), kHoverIconColour, kHoverIconSize);
  }
  void TearDown() override {
    gFolder.reset();
    app_.reset();
  }

 private:
  std::unique_ptr<QApplication> app_;
};

const auto* registered = ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

}  // namespace

yubtest::TempFolder& webFolder() {
  return *gFolder;
}

}  // namespace tabstrip_test
