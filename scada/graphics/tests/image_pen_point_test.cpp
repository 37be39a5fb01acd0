// Images (no path, failed files, animated GIF frames and delays, TIFF pages), pen values
// through the pen's own record, and points (references to their members, their text).
#include <QImage>
#include <fstream>
#include <memory>

#include "gdip_test_support.h"
#include "scada/graphics/factories.h"
#include "scada/graphics/gdip_pen.h"
#include "scada/graphics/gdip_point.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"
#include "yubtest/temp_folder.h"

namespace {

using gfx_test::call;
using gfx_test::intOf;

// Opaque ARGB values as the memory graphics report them; the GIF palette and the TIFF channels
// below produce these same three colours.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// A 2 x 2 GIF of one colour per frame (palette red, green, blue, white): frame k shows colour
// frames[k].first and waits frames[k].second hundredths of a second.
std::string animatedGif(const std::vector<std::pair<int, int>>& frames) {
  // The logical screen is 2 x 2, as are the frames, and each value is written low byte first by
  // le16.
  std::string out = "GIF89a";
  auto le16 = [&](int v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); };
  le16(2), le16(2);
  // The remaining bytes of the screen descriptor stay fixed; the palette that follows is exactly
  // 12 bytes, four colours of three bytes each in the order the header comment gives.
  out += char(0xF1), out += char(0), out += char(0);
  out += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
  // A fixed 19-byte application extension written once, before any frame.
  out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (const auto& [index, delay] : frames) {
    // A graphic control extension per frame; the delay that follows is stored as given, in
    // hundredths, and becomes milliseconds when read back (10 reads as 100).
    out += std::string("\x21\xF9\x04\x04", 4);
    le16(delay);
    out += char(0), out += char(0);
    // The image descriptor places the frame at (0, 0), 2 x 2, with no local colour table, so the
    // index refers to the shared palette.
    out += char(0x2C), le16(0), le16(0), le16(2), le16(2), out += char(0);
    // LZW with 2-bit codes: a clear code before every pixel keeps the codes 3 bits wide.
    out += char(2);
    // Nine codes per frame: a clear code and the pixel's palette index for each of the four
    // pixels, then the closing code 5.
    std::vector<int> codes;
    for (int p = 0; p < 4; ++p) codes.push_back(4), codes.push_back(index);
    codes.push_back(5);
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    // Codes are packed three bits each, lowest bits first: 9 codes make 27 bits, so three bytes
    // leave the loop and the last 3 bits go out on the line below, four bytes in all.
    for (int code : codes) {
      bits |= uint32_t(code) << count;
      count += 3;
      while (count >= 8) data += char(bits & 0xFF), bits >>= 8, count -= 8;
    }
    if (count > 0) data += char(bits & 0xFF);
    // One data sub-block: its length byte, the bytes, then a zero length ending the frame's data;
    // this holds because four bytes always fit the one-byte length.
    out += char(data.size()) + data + char(0);
  }
  // The one-byte trailer closes the file after the last frame.
  out += char(0x3B);
  return out;
}

// An uncompressed little-endian RGB TIFF of one page per entry: page k is pages[k].second
// pixels wide, 2 high, all of colour pages[k].first (0 red, 1 green, 2 blue).
std::string tiffPages(const std::vector<std::pair<int, int>>& pages) {
  // Little-endian header; le32(8) then points at the first directory, which starts right after it.
  std::string out("II*\0", 4);
  auto le16 = [&](uint32_t v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); };
  auto le32 = [&](uint32_t v) { le16(v & 0xFFFF), le16(v >> 16); };
  le32(8);
  constexpr uint32_t kEntries = 9;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const auto [colour, width] = pages[p];
    // Each directory is 2 + 9 * 12 + 4 bytes, and the three bits-per-sample values are placed
    // right after it. First page: directory at 8, bitsAt 122, dataAt 128, bytes 2 * 2 * 3 = 12, so
    // the next directory starts at 140.
    const uint32_t bitsAt = uint32_t(out.size()) + 2 + kEntries * 12 + 4;
    const uint32_t dataAt = bitsAt + 6, bytes = uint32_t(width) * 2 * 3;
    auto entry = [&](uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
      le16(tag), le16(type), le32(count);
      // A single short value goes into the low half of the four-byte value field, padded with
      // zero; every other entry writes a full 32-bit value or offset.
      type == 3 && count == 1 ? (le16(value), le16(0)) : le32(value);
    };
    le16(kEntries);
    // Width, height 2, and bits per sample as a count of 3 pointing at bitsAt, because three
    // shorts do not fit in the entry itself.
    entry(256, 3, 1, uint32_t(width)), entry(257, 3, 1, 2), entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, 1), entry(262, 3, 1, 2), entry(273, 4, 1, dataAt);
    entry(277, 3, 1, 3), entry(278, 3, 1, 2), entry(279, 4, 1, bytes);
    // The next-directory offset chains the pages: each page's data is followed directly by the
    // next directory, and the last page writes 0.
    le32(p + 1 < pages.size() ? dataAt + bytes : 0);
    // The three 8s land exactly at bitsAt, with the pixel bytes following at dataAt.
    le16(8), le16(8), le16(8);
    for (int pixel = 0; pixel < width * 2; ++pixel)
      for (int channel = 0; channel < 3; ++channel) out += char(channel == colour ? 0xFF : 0);
  }
  return out;
}

class ImagePenPointTest : public gfx_test::GdipTest {};

TEST_F(ImagePenPointTest, ImageStates) {
  yubtest::ProgramTempFolder folder("bin");
  // The data after the six leading bytes is not drawable; the case below expects this file to fail
  // exactly as a missing or unreadable one does.
  folder.write("bin/meta.wmf", std::string("\xD7\xCD\xC6\x9A\x00\x00", 6) + "not drawable");
  folder.write("bin/text.png", "not an image");
  QImage still(3, 2, QImage::Format_ARGB32);
  still.fill(kBlue);
  ASSERT_TRUE(still.save(QString::fromStdString(folder.path("bin/still.png")), "PNG"));
  struct Case {
    const char* what;
    std::vector<YUB_X> args;
    int32_t width, height, frames;
  } cases[] = {
      {"no path", {}, 0, 0, 1},
      {"missing file", {YUB_X("missing.png")}, 0, 0, 0},
      {"not an image", {YUB_X("text.png")}, 0, 0, 0},
      {"a metafile fails like an unreadable file", {YUB_X("meta.wmf")}, 0, 0, 0},
      {"a still picture, separators as backslashes", {YUB_X("..\\bin\\still.png")}, 3, 2, 1},
  };
  // Every failed image answers width and height 0 and no frames, while an image made without a
  // path counts one frame; all of them still answer 0 for a delay and 1 for selecting a frame.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_X held;
    YUB_IEntry* image = make(held, "GDI::newImage", c.args);
    EXPECT_EQ(intCall(image, "getWidth"), c.width);
    EXPECT_EQ(intCall(image, "getHeight"), c.height);
    EXPECT_EQ(intCall(image, "getFrameCount"), c.frames);
    YUB_X zero(0);
    EXPECT_EQ(intCall(image, "getFrameDelay", {&zero}), 0);
    EXPECT_EQ(call(image, "selectActiveFrame", nullptr, {&zero}), 1);
  }
  // A number is not a path: newImage answers 0 and leaves the out value at 77.
  YUB_X refused(77), five(5);
  EXPECT_EQ(gdi("GDI::newImage", &refused, {&five}), 0);
  EXPECT_EQ(intOf(refused), 77);
}

TEST_F(ImagePenPointTest, AnimatedFramesAndDelays) {
  yubtest::ProgramTempFolder folder("bin");
  folder.write("bin/anim.gif", animatedGif({{0, 10}, {1, 20}, {2, 30}}));
  YUB_X held;
  YUB_IEntry* image = make(held, "GDI::newImage", {YUB_X(folder.sys("bin/anim.gif"))});
  EXPECT_EQ(intCall(image, "getWidth"), 2);
  EXPECT_EQ(intCall(image, "getFrameCount"), 3);
  // Delays come back in milliseconds (10, 20, 30 hundredths give 100, 200, 300); indexes -1 and 3
  // lie outside the three frames and answer 0.
  const std::pair<int32_t, int32_t> delays[] = {{-1, 0}, {0, 100}, {1, 200}, {2, 300}, {3, 0}};
  for (const auto& [index, expected] : delays) {
    YUB_X i(index);
    EXPECT_EQ(intCall(image, "getFrameDelay", {&i}), expected) << index;
  }
  // Index 7 is past the last frame, so the selection from the step before (index 1, green) stays
  // shown.
  const std::pair<int32_t, uint32_t> shown[] = {{0, kRed}, {2, kBlue}, {1, kGreen}, {7, kGreen}};
  for (const auto& [index, colour] : shown) {
    SCOPED_TRACE(index);
    YUB_X i(index), g;
    EXPECT_EQ(call(image, "selectActiveFrame", nullptr, {&i}), 1);
    YUB_IEntry* graphics = memGraphics(g, 2, 2);
    // The image is drawn through its held value, so the pixel shows whichever frame is active.
    ASSERT_EQ(send(graphics, "drawImage", {held, YUB_X(0), YUB_X(0)}), 1);
    EXPECT_EQ(at(graphics, 1, 1), colour);
  }
}

// The pages of a TIFF are its frames: counted, each shown when selected, and libtiff has
// nothing to say about a sound file.
TEST_F(ImagePenPointTest, TiffPagesAreFrames) {
  yubtest::ProgramTempFolder folder("bin");
  folder.write("bin/pages.tif", tiffPages({{0, 2}, {1, 3}, {2, 4}}));
  folder.write("bin/one.tif", tiffPages({{2, 3}}));
  // Opening the TIFFs must write nothing to stderr.
  testing::internal::CaptureStderr();
  YUB_X held, one;
  YUB_IEntry* image = make(held, "GDI::newImage", {YUB_X(folder.sys("bin/pages.tif"))});
  YUB_IEntry* single = make(one, "GDI::newImage", {YUB_X(folder.sys("bin/one.tif"))});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(intCall(image, "getFrameCount"), 3);
  EXPECT_EQ(intCall(single, "getFrameCount"), 1);
  EXPECT_EQ(intCall(single, "getWidth"), 3);
  struct Case {
    int32_t index;
    int32_t width;  // of the page shown
    uint32_t colour;
  } cases[] = {{0, 2, kRed}, {2, 4, kBlue}, {1, 3, kGreen}, {3, 3, kGreen}, {-1, 3, kGreen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    YUB_X i(c.index), g;
    EXPECT_EQ(call(image, "selectActiveFrame", nullptr, {&i}), 1);
    EXPECT_EQ(intCall(image, "getWidth"), c.width);
    EXPECT_EQ(intCall(image, "getFrameDelay", {&i}), 0);
    YUB_IEntry* graphics = memGraphics(g, 2, 2);
    ASSERT_EQ(send(graphics, "drawImage", {held, YUB_X(0), YUB_X(0)}), 1);
    EXPECT_EQ(at(graphics, 1, 1), c.colour);
  }
}

// An image file is read frame by frame as long work: the slow-script question is served
// between frames, and Stop makes an image without frames. Each frame counts at least 4096
// pixels against the frames' budget of one pixel image (64 Mi), so a file of many tiny frames
// keeps its first 16384 only.
TEST_F(ImagePenPointTest, ImageFilesAreReadFrameByFrameAsLongWork) {
  yubtest::ProgramTempFolder folder("bin");
  folder.write("bin/some.gif", animatedGif(std::vector<std::pair<int, int>>(20, {0, 1})));
  int questions = 0;
  YUB_X stopped;
  {
    auto stop = std::make_shared<platform::ThreadStop>();
    platform::ThreadStopScope scope(stop);
    // requestAsk makes the work ask the slow-script question; the asker below counts each question
    // and requests the stop on the third.
    stop->requestAsk();
    struct Asked {
      int* times;
      platform::ThreadStop* stop;
    } asked{&questions, stop.get()};
    platform::SlowRunAskerScope asker(
        [](void* context) noexcept {
          auto* a = static_cast<Asked*>(context);
          if (++*a->times == 3) a->stop->request();
        },
        &asked);
    // Made inside both scopes, so reading is stopped partway through and the image keeps no
    // frames.
    make(stopped, "GDI::newImage", {YUB_X(folder.sys("bin/some.gif"))});
  }
  EXPECT_EQ(questions, 3);
  EXPECT_EQ(intCall(stopped.getObject(), "getFrameCount"), 0);
  YUB_X whole;
  // Outside the scopes the same file is read whole.
  EXPECT_EQ(intCall(make(whole, "GDI::newImage", {YUB_X(folder.sys("bin/some.gif"))}),
                    "getFrameCount"),
            20);

  std::vector<std::pair<int, int>> tiny;
  // Colour i % 3 repeats red, green, blue; 16384 frames of at least 4096 pixels fill the 64 Mi
  // budget (67108864 / 4096), so the eight frames after them are not kept.
  for (int i = 0; i < 16384 + 8; ++i) tiny.push_back({i % 3, 0});
  folder.write("bin/tiny.gif", animatedGif(tiny));
  YUB_X held, g;
  YUB_IEntry* image = make(held, "GDI::newImage", {YUB_X(folder.sys("bin/tiny.gif"))});
  YUB_IEntry* graphics = memGraphics(g, 2, 2);
  // 16383 % 3 == 0 is red and is kept; 16387 % 3 == 1 would be green but lies past the budget, so
  // selecting it leaves red active.
  for (int32_t index : {16383, 16387}) {  // red, then a green frame past the budget: still red
    YUB_X i(index);
    EXPECT_EQ(call(image, "selectActiveFrame", nullptr, {&i}), 1);
  }
  ASSERT_EQ(send(graphics, "drawImage", {held, YUB_X(0), YUB_X(0)}), 1);
  EXPECT_EQ(at(graphics, 1, 1), kRed);
}

// The delays are the file's own: a frame written with delay 0 answers 0, not a reader's
// default for it.
TEST_F(ImagePenPointTest, FrameDelaysAreTheFilesOwn) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> frames;
    std::vector<int32_t> expected;  // "getFrameDelay" of indexes 0, 1, ...
  } cases[] = {
      {"one still frame with delay 0", {{0, 0}}, {0, 0}},
      {"delays 0 then 5 hundredths", {{0, 0}, {1, 5}}, {0, 50, 0}},
      {"the largest delay", {{2, 65535}}, {655350}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    yubtest::ProgramTempFolder folder("bin");
    folder.write("bin/frames.gif", animatedGif(c.frames));
    YUB_X held;
    YUB_IEntry* image = make(held, "GDI::newImage", {YUB_X(folder.sys("bin/frames.gif"))});
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      YUB_X index(static_cast<int32_t>(i));
      EXPECT_EQ(intCall(image, "getFrameDelay", {&index}), c.expected[i]) << i;
    }
  }
}

TEST_F(ImagePenPointTest, PenValues) {
  struct Case {
    const char* method;
    std::vector<YUB_X> args;
    uint8_t answer;
    // Points at the spec field the method should change, so one loop checks every setter.
    int GdipPenSpec::*field;
    int expected;
  } cases[] = {
      {"setAlignment", {YUB_X(1)}, 0, &GdipPenSpec::alignment, 0},
      {"setAlignment", {YUB_X("INSET")}, 1, &GdipPenSpec::alignment, 1},
      {"setAlignment", {YUB_X("centre")}, 1, &GdipPenSpec::alignment, 0},
      {"setDashStyle", {YUB_X("DOT")}, 1, &GdipPenSpec::dashStyle, 2},
      {"setDashStyle", {YUB_X("dotted")}, 1, &GdipPenSpec::dashStyle, 0},
      {"setDashStyle", {YUB_X("dashDotDot")}, 1, &GdipPenSpec::dashStyle, 4},
      {"setDashStyle", {YUB_X(3)}, 1, &GdipPenSpec::dashStyle, 0},
      {"setStartCap", {YUB_X("ArrowAnchor")}, 1, &GdipPenSpec::startCap, 20},
      {"setEndCap", {YUB_X("custom")}, 1, &GdipPenSpec::endCap, 255},
      {"setEndCap", {YUB_X("round"), YUB_X(1)}, 0, &GdipPenSpec::endCap, 0},
      {"setDashCap", {YUB_X("square")}, 1, &GdipPenSpec::dashCap, 0},
      {"setDashCap", {YUB_X("Triangle")}, 1, &GdipPenSpec::dashCap, 3},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(std::string(c.method));
    YUB_X held;
    // Each case starts from a fresh pen so that fields set by earlier cases do not carry over.
    GDIP_Pen* pen = GDIP_Pen::fromEntry(direct(graphics::newPen, held, {YUB_X(255)}));
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->spec().argb, kRed);  // an int colour is a Windows colour value
    EXPECT_EQ(send(pen, c.method, c.args), c.answer);
    EXPECT_EQ(pen->spec().*c.field, c.expected);
  }
  YUB_X held;
  GDIP_Pen* pen =
      GDIP_Pen::fromEntry(direct(graphics::newPen, held, {YUB_X(0x00FF00), YUB_X(2.5)}));
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->spec().width, 2.5f);
  // A pattern set this way switches dashStyle to 5; the text "x" ends up as a dash length of 1.
  EXPECT_EQ(send(pen, "setDashPattern", {YUB_X(5), YUB_X("x")}), 1);
  EXPECT_EQ(pen->spec().dashPattern, (std::vector<float>{5, 1}));
  EXPECT_EQ(pen->spec().dashStyle, 5);
  // Refused by the pen (empty, or a length that is not positive), still answered with 1.
  EXPECT_EQ(send(pen, "setDashPattern", {}), 1);
  EXPECT_EQ(send(pen, "setDashPattern", {YUB_X(0), YUB_X(2)}), 1);
  EXPECT_EQ(pen->spec().dashPattern, (std::vector<float>{5, 1}));
  // All ten lengths are kept.
  EXPECT_EQ(send(pen, "setDashPattern", {YUB_X(1), YUB_X(2), YUB_X(3), YUB_X(4), YUB_X(5),
                                         YUB_X(6), YUB_X(7), YUB_X(8), YUB_X(9), YUB_X(10)}),
            1);
  EXPECT_EQ(pen->spec().dashPattern.size(), 10u);
}

TEST_F(ImagePenPointTest, PointReferencesAndText) {
  YUB_X held, ref, name("x"), upper("X"), out;
  YUB_IEntry* point = make(held, "GDI::newPoint", {YUB_X(1.5), YUB_X(2)});
  // A reference to member "x" reads the point's 1.5, and writing 7 through it changes the point;
  // the upper-case "X" is refused.
  ASSERT_EQ(call(point, "getPtr", &ref, {&name}), 1);
  EXPECT_EQ(gfx_test::realOf(*ref.deref()), 1.5);
  ref.deref()->setInt(7);
  EXPECT_EQ(call(point, "getPtr", &out, {&upper}), 0);
  // Without an out value the call still answers 1.
  EXPECT_EQ(call(point, "getPtr", nullptr, {&name}), 1);
  YUB_X text, expected, container;
  // The point's text must equal the text of a script object holding the same members, x now the 7
  // written through the reference.
  ASSERT_EQ(call(point, "toString", &text, {&name, &upper}), 1);
  scriptObject(container, {{"x", YUB_X(7)}, {"y", YUB_X(2.0)}});
  Wrapper_YUB_IContainer(container).toString(&expected);
  ASSERT_TRUE(text.isString());
  EXPECT_STREQ(text.getCStr(), expected.getCStr());
  // "X" is not the type word; "POINT" is, matched regardless of case.
  EXPECT_EQ(intCall(point, "isType", {&upper}), 0);
  YUB_X word("POINT");
  EXPECT_EQ(intCall(point, "isType", {&word}), 1);
  // The point's own copy reads the members as reals.
  YUB_X own;
  GDIP_Point* mine = GDIP_Point::fromEntry(direct(graphics::newPoint, own, {YUB_X(3), YUB_X(4)}));
  ASSERT_NE(mine, nullptr);
  // A text member reads as 0 in toPointF while y still reads 4.
  mine->x.setString("junk");
  EXPECT_EQ(mine->toPointF(), QPointF(0, 4));
}

}  // namespace
