// Decoding image files: the formats pages use, GBK file names, program files, broken and
// oversized files.
#include "gui/image.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <future>
#include <QImageWriter>
#include <string>
#include <vector>

#include "draw_test_util.h"
#include "yubtest/temp_folder.h"

using namespace gui;
using namespace drawtest;

namespace {

// 4 x 2: red, green, blue, white over four blacks.
QImage sample() {
  QImage img(4, 2, QImage::Format_RGB32);
  img.fill(Qt::black);
  img.setPixel(0, 0, qRgb(255, 0, 0));
  img.setPixel(1, 0, qRgb(0, 255, 0));
  img.setPixel(2, 0, qRgb(0, 0, 255));
  img.setPixel(3, 0, qRgb(255, 255, 255));
  return img;
}

}  // namespace

TEST(DrawImageLoad, RefusesWhatItCannotOrMustNotDecode) {
  yubtest::TempFolder dir;
  dir.write("junk.png", "not an image at all");
  ASSERT_TRUE(sample().save(QString::fromStdString(dir.path("real.png")), "PNG"));
  ASSERT_TRUE(sample().save(QString::fromStdString(dir.path("prog.EXE")), "PNG"));
  struct Case {
    const char* name;
    std::string path;
    int64_t limit;
  };
  const std::vector<Case> cases = {
      {"empty path", "", kMaxImageBytes},
      {"missing file", dir.sys("missing.png"), kMaxImageBytes},
      {"not an image", dir.sys("junk.png"), kMaxImageBytes},
      {"program file: no icon on this platform", dir.sys("prog.EXE"), kMaxImageBytes},
      {"over the allocation limit", dir.sys("real.png"), 31},
      {"a folder", dir.sys(""), kMaxImageBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(loadImage(c.path, c.limit).isNull());
  }
  EXPECT_FALSE(loadImage(dir.sys("real.png"), 32).isNull());  // exactly 4 x 2 x 4 bytes
}

// A page's background image (or any image) that names a FIFO nobody writes to is refused at
// once; a device is never read.
TEST(DrawImageLoad, NeverWaitsOnAFifo) {
  yubtest::TempFolder dir;
  ASSERT_EQ(::mkfifo(dir.path("pipe.png").c_str(), 0600), 0);
  std::future<bool> empty =
      std::async(std::launch::async, [&] { return loadImage(dir.sys("pipe.png")).isNull(); });
  if (empty.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ::close(::open(dir.path("pipe.png").c_str(), O_WRONLY | O_NONBLOCK));
    ADD_FAILURE() << "the load waited on the FIFO";
  }
  EXPECT_TRUE(empty.get());
  EXPECT_TRUE(loadImage("Z:/dev/zero").isNull());
}

TEST(DrawImageLoad, DecodesEveryPageFormat) {
  struct Case {
    const char* file;
    const char* format;
    int tolerance;  // -1: lossy (JPEG blurs so small a picture): only the size is checked
  };
  const std::vector<Case> cases = {
      {"a.bmp", "BMP", 0}, {"a.png", "PNG", 0},  {"a.jpg", "JPEG", -1},
      {"a.ico", "ICO", 0}, {"a.tif", "TIFF", 0}, {"\xCD\xBC.png", "PNG", 0},  // 图.png: a GBK name
      {"noext", "PNG", 0},                                                    // decided by content
  };
  yubtest::TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = platform::toOsPath(c.file).value();  // UTF-8
    std::string os = dir.path(name);
    QImageWriter writer(QString::fromStdString(os), c.format);
    if (std::string(c.format) == "JPEG") writer.setQuality(100);
    ASSERT_TRUE(writer.write(sample())) << writer.errorString().toStdString();
    Image img = loadImage(dir.sys(name));  // GBK again
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), 4);
    EXPECT_EQ(img.height(), 2);
    if (c.tolerance == 0) {
      EXPECT_EQ(img.pixel(0, 0), 0xFFFF0000u);
      EXPECT_EQ(img.pixel(2, 0), 0xFF0000FFu);
      EXPECT_EQ(img.pixel(1, 1), 0xFF000000u);
    }
  }
  // Qt writes no GIF: a 1 x 1 red one, by hand (palette red, black; LZW clear, 0, end).
  const std::string gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
      "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
      35);
  dir.write("red.gif", gif);
  Image img = loadImage(dir.sys("red.gif"));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.pixel(0, 0), 0xFFFF0000u);
}

TEST(DrawImageValue, PixelsRoundTripAndCopiesAreIndependent) {
  EXPECT_TRUE(Image(0, 5).isNull());
  EXPECT_TRUE(Image(100000, 100000).isNull());  // past kMaxImageBytes
  EXPECT_TRUE(Image::fromArgb(2, 2, {1, 2, 3}).isNull());
  Image a = Image::fromArgb(2, 1, {0x80FF0000, 0x00000000});
  EXPECT_EQ(a.pixel(1, 0), 0u);
  EXPECT_EQ(a.pixel(5, 5), 0u);
  EXPECT_EQ(a.pixel(0, 0) >> 24, 0x80u);
  Image b = a;
  b.setPixel(1, 0, 0xFF00FF00);
  EXPECT_EQ(a.pixel(1, 0), 0u);
  EXPECT_EQ(b.pixel(1, 0), 0xFF00FF00u);
}
