// The "GDI::" factories called directly with real call records (the runtime mounted, so new
// objects enter its life-cycle list), image files decoded from a temporary folder, the
// registration rows, and the factories reached through the runtime in the mounted module.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <fstream>
#include <future>

#include "scada/graphics/bitmap.h"
#include "scada/graphics/direct_img.h"
#include "scada/graphics/factories.h"
#include "scada/graphics/gdip_rect.h"
#include "graphics_test_support.h"
#include "objmodel/container.h"
#include "yubtest/temp_folder.h"

namespace {

using gfx_test::call;
using gfx_test::intOf;
using gfx_test::Rows;

class FactoriesTest : public gfx_test::RealRuntime {
protected:
  // Runs a factory handler as a free function: no self entry (nullptr), and the record's name
  // stays "GDI::any" whichever handler is passed, so the tests cover the handler alone. The caller
  // must keep args within the capacity of record.argv, because the loop writes without a bound
  // check.
  static uint8_t direct(YUB_Handler handler, YUB_X* result, std::vector<YUB_X*> args = {}) {
    YUB_CallRecord record{};
    record.name = "GDI::any";
    record.result = result;
    record.argc = static_cast<uint16_t>(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) record.argv[i] = args[i];
    return handler(nullptr, &record);
  }
  // True when the runtime lists the object (it then answers "incReferCount" with 1).
  static bool listed(YUB_X& value) {
    // Sending "incReferCount" to an object the runtime does not list answers something other than
    // 1, and then no decrement is sent.
    YUB_X answer;
    objmodel::sendRuntime("Runtime::incReferCount", &answer, {&value});
    if (intOf(answer) != 1) return false;
    // Undoes the increment so that the check leaves the object's reference count as it found it.
    objmodel::sendRuntime("Runtime::decReferCount", nullptr, {&value});
    return true;
  }
};

// A PNG whose header declares width x height and holds no pixel data.
std::string pngHeaderOnly(uint32_t width, uint32_t height) {
  // Bitwise CRC over the chunk type and data, as PNG chunks carry. The mask 0u - (c & 1) is all
  // ones when the low bit is set, so the polynomial is XORed in. It is 0 when the bit is clear, so
  // the step is a plain shift.
  auto crc = [](const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto be32 = [](uint32_t v) {
    // Big-endian bytes, most significant first. For example, be32(13) gives the bytes 0, 0, 0, 13.
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  // The chunk data is 4 bytes of width, 4 of height and 5 more bytes, 13 in all. That matches the
  // length be32(13) written before the chunk.
  std::string ihdr = "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  // No chunks follow the header, so a decoder can learn the declared size but finds no pixels.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc(ihdr));
}

TEST_F(FactoriesTest, NewDirectImageWithoutPathIsEmptyAndListed) {
  YUB_X image, two(2), path("a.png");
  // Two arguments are refused and the result is not touched, so it stays none. Compare the single
  // non-text argument below, which is refused but still leaves an empty image.
  EXPECT_EQ(direct(graphics::newDirectImage, &image, {&path, &two}), 0);
  EXPECT_TRUE(image.isNone());
  // With no result value the factory answers 1 and makes nothing.
  EXPECT_EQ(direct(graphics::newDirectImage, nullptr), 1);
  ASSERT_EQ(direct(graphics::newDirectImage, &image), 1);
  OQ_DirectImg* made = OQ_DirectImg::fromEntry(image.getObject());
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isEmpty());
  EXPECT_TRUE(listed(image));
  // Not a path: refused, with the empty image left in the result.
  YUB_X notText(5), second;
  EXPECT_EQ(direct(graphics::newDirectImage, &second, {&notText}), 0);
  ASSERT_NE(OQ_DirectImg::fromEntry(second.getObject()), nullptr);
  EXPECT_TRUE(OQ_DirectImg::fromEntry(second.getObject())->isEmpty());
}

TEST_F(FactoriesTest, NewDirectImageDecodesFiles) {
  // The folder named "bin" acts as the program folder, and bare names such as "flat.bmp" are
  // resolved inside it.
  yubtest::ProgramTempFolder folder("bin");
  QImage picture(3, 2, QImage::Format_ARGB32);
  const uint32_t pixels[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0x800000FFu},
                                 {0, 0x01020304u, 0xFFFFFFFFu}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.setPixel(x, y, pixels[y][x]);
  std::filesystem::create_directories(folder.path("wwwroot/img"));
  ASSERT_TRUE(picture.save(QString::fromStdString(folder.path("wwwroot/img/Pic.png")), "PNG"));
  // "\xE6\x98\x9E" (U+661E) is "\x95\x5C" in GBK: its second byte is the code of "\".
  ASSERT_TRUE(picture.save(QString::fromStdString(folder.path("bin/\xE6\x98\x9E.png")), "PNG"));
  // BMP keeps no alpha here, so the picture is flattened to RGB32 first. Every pixel in the flat
  // rows is therefore opaque: 0x800000FF reads back as 0xFF0000FF and 0 as 0xFF000000.
  ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGB32)
                  .save(QString::fromStdString(folder.path("bin/flat.bmp")), "BMP"));
  {
    // A declared size of 100000 x 100000 is past the decoder's limit, so this case expects empty
    // rows even though the header is valid.
    std::ofstream(folder.path("bin/huge.png"), std::ios::binary) << pngHeaderOnly(100000, 100000);
    std::ofstream(folder.path("bin/text.png")) << "not an image";
  }
  // The PNG rows come back exactly, including the partly transparent 0x80 pixel and the 0 pixel.
  const Rows pic = {{0xFFFF0000u, 0xFF00FF00u, 0x800000FFu}, {0, 0x01020304u, 0xFFFFFFFFu}};
  const Rows flat = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu},
                     {0xFF000000u, 0xFF020304u, 0xFFFFFFFFu}};
  struct Case {
    const char* what;
    std::string path;
    Rows expected;
  } cases[] = {
      {"web-root path, other case, backslashes", "\\img\\pic.PNG", pic},
      {"absolute drive path", folder.sys("wwwroot/img/Pic.png"), pic},
      {"program-folder path of another format", "flat.bmp", flat},
      {"GBK name whose second byte is a backslash", "\x95\x5C.png", pic},
      {"missing file", "missing.png", {}},
      {"declared size past the limit", "huge.png", {}},
      {"not an image", "text.png", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_X image, path(c.path);
    // Each file answers 1 with an image object, even a missing or unreadable one. A failure shows
    // up only as empty rows.
    ASSERT_EQ(direct(graphics::newDirectImage, &image, {&path}), 1);
    ASSERT_TRUE(image.isObject());
    EXPECT_EQ(rowsOf(image.getObject()), c.expected);
  }
}

// An image file that is a FIFO nobody writes to answers at once with an empty image, for
// both factories that read files (opening it would wait for a writer for ever).
TEST_F(FactoriesTest, ImageFactoriesNeverWaitOnAFifo) {
  yubtest::ProgramTempFolder folder("bin");
  // A FIFO with no writer: a plain open for reading would block until a writer appears.
  ASSERT_EQ(::mkfifo(folder.path("bin/pipe.png").c_str(), 0600), 0);
  for (YUB_Handler factory : {graphics::newDirectImage, graphics::newImage}) {
    YUB_X image, path("pipe.png");
    std::future<uint8_t> answer =
        std::async(std::launch::async, [&] { return direct(factory, &image, {&path}); });
    if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ::close(::open(folder.path("bin/pipe.png").c_str(), O_WRONLY | O_NONBLOCK));
      ADD_FAILURE() << "the factory waited on the FIFO";
    }
    EXPECT_EQ(answer.get(), 1);
    ASSERT_TRUE(image.isObject());
    YUB_X width;
    EXPECT_EQ(objmodel::sendCall(image.getObject(), "getWidth", &width), 1);
    EXPECT_EQ(intOf(width), 0);
  }
}

TEST_F(FactoriesTest, BitmapConversionsRoundTrip) {
  OQ_DirectImg image, back;
  // An empty pixel image converts to a null QImage, and a null QImage is refused in the other
  // direction.
  EXPECT_TRUE(graphics::makeBitmap(image).isNull());
  EXPECT_FALSE(graphics::fromBitmap(QImage(), back));
  ASSERT_TRUE(image.allocate(2, 1));
  image.row(0)[0] = 0x80FF8040u;
  image.row(0)[1] = 0;
  const QImage bitmap = graphics::makeBitmap(image);
  // ARGB32 is not premultiplied, which is why the half-transparent 0x80FF8040 survives both
  // directions unchanged.
  ASSERT_EQ(bitmap.format(), QImage::Format_ARGB32);
  EXPECT_EQ(bitmap.pixel(0, 0), 0x80FF8040u);
  ASSERT_TRUE(graphics::fromBitmap(bitmap, back));
  EXPECT_EQ(back.row(0)[0], 0x80FF8040u);
  EXPECT_EQ(back.row(0)[1], 0u);
  // Another stored format is converted on the way in.
  QImage grey(1, 1, QImage::Format_Grayscale8);
  grey.fill(0x40);
  // The grey value 0x40 is converted to ARGB on the way in and becomes opaque 0xFF404040.
  ASSERT_TRUE(graphics::fromBitmap(grey, back));
  EXPECT_EQ(back.getWidth(), 1);
  EXPECT_EQ(back.row(0)[0], 0xFF404040u);
}

TEST_F(FactoriesTest, NewRect) {
  YUB_X source, image;
  // A pixel image, used below both as a non-number argument and as an object lacking the rectangle
  // getters.
  ASSERT_EQ(direct(graphics::newDirectImage, &image), 1);
  {
    YUB_X x(1), y(2), w(3), h(4);
    // The source rectangle 1, 2, 3, 4 is copied by the "a rectangle" case.
    ASSERT_EQ(direct(graphics::newRect, &source, {&x, &y, &w, &h}), 1);
  }
  struct Case {
    const char* what;
    std::vector<YUB_X> args;
    uint8_t answer;
    GdipRectF expected;
  } cases[] = {
      {"two arguments", {YUB_X(1), YUB_X(2)}, 0, {}},
      {"three arguments", {YUB_X(1), YUB_X(2), YUB_X(3)}, 0, {}},
      {"a non-number among four", {YUB_X(1), YUB_X(2), YUB_X(3), image}, 0, {}},
      {"one value that holds no object", {YUB_X(1)}, 0, {}},
      {"none", {}, 1, {0, 0, 0, 0}},
      {"four reals", {YUB_X(10.5), YUB_X("20"), YUB_X(-30), YUB_X(40)}, 1, {10.5, 20, -30, 40}},
      {"a rectangle", {source}, 1, {1, 2, 3, 4}},
      {"an object without the getters", {image}, 1, {0, 0, 0, 0}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<YUB_X*> args;
    for (YUB_X& a : c.args) args.push_back(&a);
    // The value 7 marks the result, so a refusal can be shown to leave it unchanged.
    YUB_X rect(7);
    ASSERT_EQ(direct(graphics::newRect, &rect, args), c.answer);
    if (c.answer == 0) {
      EXPECT_EQ(intOf(rect), 7);
      continue;
    }
    GDIP_Rect* made = GDIP_Rect::fromEntry(rect.getObject());
    ASSERT_NE(made, nullptr);
    const GdipRectF f = made->toRectF();
    EXPECT_EQ(f.x, c.expected.x);
    EXPECT_EQ(f.y, c.expected.y);
    EXPECT_EQ(f.width, c.expected.width);
    EXPECT_EQ(f.height, c.expected.height);
    EXPECT_TRUE(listed(rect));
    // For every accepted argument list, a call without a result value still answers 1.
    EXPECT_EQ(direct(graphics::newRect, nullptr, args), 1);
  }
  // Only rectangles of this library are recognised as such.
  EXPECT_EQ(GDIP_Rect::fromEntry(image.getObject()), nullptr);
}

TEST_F(FactoriesTest, RegistrationRowsAndTheMountedModule) {
  const objmodel::NameTable names(graphics::factoryRows());
  const YUB_Container& table = *names.get();
  ASSERT_EQ(graphics::factoryRows().size(), 14u);
  // Each row's name must find that row's own handler. Two rows sharing a name with different
  // handlers would therefore fail here.
  for (const objmodel::NamedHandler& row : graphics::factoryRows())
    EXPECT_EQ(table.findMethod(row.name), row.handler) << row.name;
  EXPECT_EQ(table.findMethod("GDI::newDirectImage"), graphics::newDirectImage);
  EXPECT_EQ(table.findMethod("GDI::newLinearGradientBrush"), graphics::newLinearGradientBrush);
  // Through the runtime, the module answers both names and offers them for direct calls.
  YUB_X image, rect, name("GDI::newRect"), entry, handler, found;
  EXPECT_EQ(gdi("GDI::newDirectImage", &image), 1);
  EXPECT_EQ(gdi("GDI::newRect", &rect), 1);
  EXPECT_TRUE(image.isObject() && rect.isObject());
  // The runtime answers "getDirectCallInfo" for "GDI::newRect" with found = 1 and a non-null
  // handler, so scripts can call the factory directly.
  ASSERT_EQ(gdi("Runtime::getDirectCallInfo", &found, {&name, &entry, &handler}), 1);
  EXPECT_EQ(intOf(found), 1);
  EXPECT_NE(handler.getMethod(), nullptr);
}

}  // namespace
