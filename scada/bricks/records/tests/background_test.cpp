// Backgrounds: reading and the design lines with their round trip, painting fills,
// gradients, images, alt text and shadows on offscreen pictures, and web images downloaded
// from a loopback server into temporary files of their own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/stat.h>

#include <QIcon>
#include <filesystem>
#include <memory>

#include "gui/image_dc.h"
#include "records_support.h"
#include "scada/bricks/records/background.h"
#include "scada/bricks/records/border.h"
#include "yubtest/loopback_server.h"
#include "yubtest/review_picture.h"
#include "yubtest/temp_folder.h"

namespace {

using records_test::memberOf;
using records_test::objectFromLdl;
using records_test::subObject;

// Colours are packed ARGB, with alpha in the top byte; every constant here is fully opaque.
constexpr gui::Argb kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF,
                    kBlack = 0xFF000000;

// Starts every canvas white, so unpainted pixels can be told apart from painted ones, and
// transparent cases can expect kWhite back.
std::unique_ptr<gui::ImageDc> whiteCanvas(int w, int h) {
  auto dc = std::make_unique<gui::ImageDc>(w, h);
  dc->fillArgb({0, 0, double(w), double(h)}, kWhite);
  return dc;
}

// Checks that the read succeeds but returns the record either way, so one bad case fails with its
// text and the remaining cases still run.
scadaBgn bgnOf(const std::string& ldl) {
  scadaBgn b;
  EXPECT_TRUE(b.read(subObject(ldl, "bgn"))) << ldl;
  return b;
}

int channelDistance(gui::Argb a, gui::Argb b) {
  int d = 0;
  // Takes the largest difference over the four 8-bit channels. For example, kRed against
  // 0xFFF00000 differs only in red, by 0xFF - 0xF0 = 15, so the result is 15.
  for (int shift : {0, 8, 16, 24}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return d;
}

// A 2 x 1 picture, red then blue, as a PNG file in the folder; its drive-form path.
std::string redBluePng(const yubtest::TempFolder& folder) {
  // Builds the pixels in row order, so x 0 is red and x 1 is blue.
  gui::Image img = gui::Image::fromArgb(2, 1, {kRed, kBlue});
  EXPECT_TRUE(img.savePng(folder.os("rb.png")));
  // The file is saved through the os() form of the path, and the test then returns the sys() form
  // that design lines use.
  return folder.sys("rb.png");
}

// Checks which keys the reader keeps for each background type, and that a failed read resets the
// record.
TEST(BackgroundRead, TypesDecideWhichKeysCount) {
  scadaBgn b;
  // Marks the colour as set beforehand, so the next two checks prove that a failed read clears it.
  b.color.noColor = 0;
  // A plain string is not a property object, so read() fails and leaves type Common with no
  // colour.
  EXPECT_FALSE(b.read(YUB_X("x")));
  EXPECT_EQ(b.type, scadaBgn::Common);
  EXPECT_FALSE(b.color.isSet());

  struct Case {
    const char* ldl;
    int32_t type;
    bool colour;
    int32_t fillStyle;
  } cases[] = {
      {"(bgn.type)\t3\r\n[bgn.color]\tRed", 3, true, 0},
      {"(bgn.type)\t7\r\n[bgn.color]\tRed", 0, false, 0},
      {"[bgn.type]\timage\r\n[bgn.color]\tRed", 2, false, 0},  // no fill keys for an image
      {"[bgn.color]\tRed\r\n[bgn.fillStyle]\tcentertotopbottom", 1, true, 6},
      {"[bgn.color]\tRed\r\n(bgn.fillStyle)\t9", 1, true, 0},
  };
  // In order, these cases show that: a numeric type of 3 keeps the colour; a type of 7 falls back
  // to 0 and drops the colour; the name image reads as 2 and ignores fill keys; with no type, a
  // colour gives type 1 and the named fill style 6; and the unnamed fill style 9 falls back to 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ldl);
    scadaBgn r = bgnOf(c.ldl);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.color.isSet(), c.colour);
    EXPECT_EQ(r.fillStyle, c.fillStyle);
  }
}

// Cases with a null lines entry must be written back exactly as they were read. The fourth case
// drops a shadow offset that has no colour.
TEST(BackgroundWrite, LinesInOrderAndRoundTrip) {
  struct Case {
    const char* ldl;
    const char* lines;
  } cases[] = {
      {"[bgn.type]\tcommonAndImage\r\n[bgn.color]\tRed\r\n(bgn.colorAlpha)\t128\r\n"
       "[bgn.color2]\tBlue\r\n[bgn.fillStyle]\tLeftToRight\r\n"
       "[bgn.imageFile]\tnowhere/missing.png\r\n[bgn.alt]\tno picture\r\n"
       "[bgn.imageFillStyle]\ttileFlipY\r\n(bgn.shadow.x)\t3\r\n(bgn.shadow.y)\t-2\r\n"
       "(bgn.shadow.color)\tBlack\r\n(bgn.shadow.colorAlpha)\t100\r\n",
       nullptr},  // written as read
      {"[bgn.type]\tcommon\r\n[bgn.fillStyle]\tcommon\r\n", nullptr},
      {"[bgn.type]\tnone\r\n", nullptr},
      {"[bgn.type]\timage\r\n[bgn.alt]\tx\r\n(bgn.shadow.x)\t3\r\n",  // a shadow without colour
       "[bgn.type]\timage\r\n[bgn.alt]\tx\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ldl);
    scadaBgn b = bgnOf(c.ldl);
    // write() emits the design lines in a fixed key order, so the expected text above already
    // follows that order.
    const std::string lines = b.write();
    EXPECT_EQ(lines, c.lines ? c.lines : c.ldl);
    scadaBgn back;
    // Reads the written lines back as an LDL object. Writing again must give the same text, so
    // write and read round-trip with no drift.
    ASSERT_TRUE(back.read(memberOf(objectFromLdl(lines), "bgn")));
    EXPECT_EQ(back.write(), lines);
  }
  // The short form is written as a common background.
  scadaBgn shortForm;
  // The short form holds only a colour name, yet it is written with explicit type and fill-style
  // lines.
  EXPECT_TRUE(shortForm.readShortColor(YUB_X("Red")));
  EXPECT_EQ(shortForm.write(), "[bgn.type]\tcommon\r\n[bgn.color]\tRed\r\n[bgn.fillStyle]\tcommon\r\n");
}

// Each case paints a 100 x 100 white canvas and samples one pixel. The 12-per-channel tolerance
// allows for gradient ends and blending that land near, but not exactly on, the pure colour.
TEST(BackgroundPaint, FillsAndGradients) {
  struct Case {
    const char* what;
    std::string ldl;
    gui::Point at;
    gui::Argb expected;
  } cases[] = {
      {"short form red", "", {5, 5}, kRed},
      {"gradient without second colour is solid",
       "[bgn.color]\tRed\r\n[bgn.fillStyle]\tLeftToRight", {99, 5}, kRed},
      {"left to right: left end", "[bgn.color]\tRed\r\n[bgn.color2]\tBlue\r\n[bgn.fillStyle]\tLeftToRight", {0, 5}, kRed},
      {"left to right: right end", "[bgn.color]\tRed\r\n[bgn.color2]\tBlue\r\n[bgn.fillStyle]\tLeftToRight", {99, 5}, kBlue},
      {"right to left", "[bgn.color]\tRed\r\n[bgn.color2]\tBlue\r\n[bgn.fillStyle]\tRightToLeft", {0, 5}, kBlue},
      {"top to bottom", "[bgn.color]\tRed\r\n[bgn.color2]\tBlue\r\n[bgn.fillStyle]\tTopToBottom", {50, 99}, kBlue},
      {"bottom to top", "[bgn.color]\tRed\r\n[bgn.color2]\tBlue\r\n[bgn.fillStyle]\tBottomToTop", {50, 0}, kBlue},
      {"centre to sides: middle", "[bgn.color]\tRed\r\n[bgn.color2]\tBlue\r\n[bgn.fillStyle]\tCenterToLeftRight", {50, 5}, kRed},
      {"centre to sides: left", "[bgn.color]\tRed\r\n[bgn.color2]\tBlue\r\n[bgn.fillStyle]\tCenterToLeftRight", {0, 5}, kBlue},
      {"centre to sides: right", "[bgn.color]\tRed\r\n[bgn.color2]\tBlue\r\n[bgn.fillStyle]\tCenterToLeftRight", {99, 5}, kBlue},
      {"centre to top and bottom", "[bgn.color]\tRed\r\n[bgn.color2]\tBlue\r\n[bgn.fillStyle]\tCenterToTopBottom", {50, 0}, kBlue},
      {"half transparent", "[bgn.color]\tBlack\r\n(bgn.colorAlpha)\t128", {5, 5}, 0xFF7F7F7F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scadaBgn b;
    // An empty ldl selects the short form, read from a bare colour name.
    if (c.ldl.empty()) ASSERT_TRUE(b.readShortColor(YUB_X("Red")));
    else b = bgnOf(c.ldl);
    auto dc = whiteCanvas(100, 100);
    scadaBgn::paint(*dc, b, {0, 0, 100, 100});
    // Only the case whose fill style reads as 5 leaves its picture at the review path, for
    // checking by eye.
    if (b.fillStyle == 5) dc->image().savePng(yubtest::reviewPath("scada_records_bgn_gradient.png"));
    // For the half-transparent case: black at alpha 128 over white leaves about 255 * (255 - 128)
    // / 255 = 127 = 0x7F per colour channel, hence 0xFF7F7F7F.
    EXPECT_LE(channelDistance(dc->image().pixel(c.at.x, c.at.y), c.expected), 12)
        << std::hex << dc->image().pixel(c.at.x, c.at.y);
  }
  // The colour name Transparent still reads, but painting it leaves the canvas untouched.
  scadaBgn none;
  ASSERT_TRUE(none.readShortColor(YUB_X("Transparent")));
  auto dc = whiteCanvas(10, 10);
  scadaBgn::paint(*dc, none, {0, 0, 10, 10});
  EXPECT_EQ(dc->image().pixel(5, 5), kWhite);
}

// Paints the 2 x 1 red/blue PNG into x 1 to 6 of an 8-pixel-wide canvas, so x 0 and x 7 must stay
// white. For center, the 6-pixel area minus the 2-pixel image leaves 2 pixels on each side, so the
// image lands on x 3 and 4.
TEST(BackgroundPaint, ImageFillStylesOnATwoPixelImage) {
  yubtest::TempFolder folder;
  const std::string png = redBluePng(folder);
  const gui::Argb W = kWhite, R = kRed, B = kBlue;
  struct Case {
    const char* style;
    std::vector<gui::Argb> row;  // pixels 0..7 of row 0, the background on x 1 to 6
  } cases[] = {
      {"tile", {W, R, B, R, B, R, B, W}},
      {"tileFlipX", {W, R, B, B, R, R, B, W}},
      {"clamp", {W, R, B, W, W, W, W, W}},
      {"center", {W, W, W, R, B, W, W, W}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    scadaBgn b = bgnOf("[bgn.type]\timage\r\n[bgn.imageFile]\t" + png +
                       "\r\n[bgn.imageFillStyle]\t" + c.style);
    // A local PNG path loads right away during read(), so the image exists before any painting.
    ASSERT_NE(b.image(), nullptr);
    auto dc = whiteCanvas(8, 2);
    scadaBgn::paint(*dc, b, {1, 0, 7, 2});
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dc->image().pixel(x, 0), c.row[x]) << x;
  }
  // Stretched over the whole rectangle: red on the left, blue on the right.
  scadaBgn b = bgnOf("[bgn.type]\timage\r\n[bgn.imageFile]\t" + png);
  auto dc = whiteCanvas(40, 4);
  scadaBgn::paint(*dc, b, {0, 0, 40, 4});
  EXPECT_EQ(dc->image().pixel(2, 2), kRed);
  EXPECT_EQ(dc->image().pixel(37, 2), kBlue);
  // A local file is used in place, so no downloaded temp file is recorded.
  EXPECT_TRUE(b.downloadedTempFile().empty());
}

// Bounding box of the black pixels.
gui::Rect blackBox(const gui::Image& img) {
  // Starts inverted (left and top at the far edge, right and bottom at -1), so the first dark
  // pixel sets the box. If no pixel is dark, left stays greater than right. The threshold of 60
  // also counts antialiased text edges.
  gui::Rect box{img.width(), img.height(), -1, -1};
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (channelDistance(img.pixel(x, y), kBlack) < 60) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

// Two image paths fail to load: a missing PNG and a program-icon reference with an index. In both,
// the alt text must be drawn centred in {20, 10, 180, 50}, that is, around x 100 and y 30, over
// the yellow fill.
TEST(BackgroundPaint, AltTextReplacesAMissingImage) {
  struct Case {
    const char* file;
  } cases[] = {{"nowhere/missing.png"}, {"Z:/usr/bin/tool.exe::2"}};  // no such program
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    scadaBgn b = bgnOf(std::string("[bgn.type]\tcommonAndImage\r\n[bgn.color]\tYellow\r\n"
                                   "[bgn.imageFile]\t") + c.file + "\r\n[bgn.alt]\tno picture \xCD\xBC");
    // A failed load leaves no image, and read() still succeeds, because the record holds the alt
    // text in place of the image.
    EXPECT_EQ(b.image(), nullptr);
    auto dc = whiteCanvas(200, 60);
    // Sets the device context's background mode before painting, so the check at the end shows
    // paint leaves that mode as the caller set it.
    dc->setBkMode(gui::TRANSPARENT);
    scadaBgn::paint(*dc, b, {20, 10, 180, 50});
    gui::Rect box = blackBox(dc->image());
    ASSERT_LT(box.left, box.right) << "no text drawn";
    EXPECT_GE(box.left, 20);
    EXPECT_LE(box.right, 180);
    EXPECT_NEAR((box.left + box.right) / 2.0, 100, 3);
    // The vertical tolerance is wider than the horizontal one, since glyph ascent and descent make
    // the inked box sit off the line's centre.
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 30, 4);
    EXPECT_EQ(dc->image().pixel(21, 11), 0xFFFFFF00u);  // the fill under the text
    EXPECT_EQ(dc->bkMode(), gui::TRANSPARENT);
  }
}

// The shadow is the border shape moved by (3, 3), minus the shape itself, so only a crescent
// outside the ellipse shows. paintShadow runs first, then the clipped background is painted over
// it.
TEST(BackgroundShadow, CrescentOutsideTheBorderShape) {
  scadaBgn b = bgnOf("[bgn.color]\tRed\r\n(bgn.shadow.x)\t3\r\n(bgn.shadow.y)\t3\r\n"
                     "(bgn.shadow.color)\tBlack");
  scadaBorder ellipse;
  ellipse.type = scadaBorder::Ellipse;
  const gui::Rect r{10, 10, 50, 50};
  {
    auto dc = whiteCanvas(60, 60);
    // Painting the shadow before the background means any shadow pixel that fell inside the shape
    // would be covered. The white checks below also show that none is drawn there.
    scadaBgn::paintShadow(&ellipse, b, *dc, r);
    // The brick's own paint: the shape clips the background.
    dc->pushClip(*scadaBorder::clipRegion(ellipse, r));
    scadaBgn::paint(*dc, b, r);
    dc->popClip();
    const gui::Image& img = dc->image();
    img.savePng(yubtest::reviewPath("scada_records_bgn_shadow.png"));
    // The moved ellipse spans x 13 to 53 with its centre at y 33, so (52, 33) lies inside it but
    // outside the original ellipse, which ends at x 50.
    EXPECT_EQ(img.pixel(52, 33), kBlack);  // the crescent
    EXPECT_EQ(img.pixel(30, 30), kRed);
    EXPECT_EQ(img.pixel(10, 10), kWhite);  // the corner outside the ellipse
    EXPECT_EQ(img.pixel(14, 14), kWhite);  // inside the moved rectangle, outside both shapes
    // Neither paintShadow nor the push/pop pair leaves a clip on the device context.
    EXPECT_FALSE(dc->clip().has_value());
  }
  {
    // A shape without a region: the moved rectangle minus the rectangle.
    scadaBorder common;
    // A common border has no clip region, so the shadow is the moved rectangle {13, 13, 53, 53}
    // minus r. (51, 51) is in that difference, and (30, 30) is inside r, where nothing is painted
    // in this block.
    common.type = scadaBorder::Common;
    auto dc = whiteCanvas(60, 60);
    scadaBgn::paintShadow(&common, b, *dc, r);
    EXPECT_EQ(dc->image().pixel(51, 51), kBlack);
    EXPECT_EQ(dc->image().pixel(30, 30), kWhite);
  }
  {
    // No border record: no clip at all.
    auto dc = whiteCanvas(60, 60);
    // With no border record, the whole moved rectangle is filled, including the part under r. (12,
    // 12) lies just outside it.
    scadaBgn::paintShadow(nullptr, b, *dc, r);
    EXPECT_EQ(dc->image().pixel(30, 30), kBlack);
    EXPECT_EQ(dc->image().pixel(12, 12), kWhite);
  }
}

// Points TMPDIR at a folder owned by the test, so every downloaded file lands where filesInTemp()
// can count it. The old value is put back after each test.
class WebImage : public ::testing::Test {
protected:
  void SetUp() override {
    // Keeps the previous TMPDIR, if there was one, so TearDown can restore it or unset the
    // variable.
    const char* old = getenv("TMPDIR");
    if (old) oldTmp_ = old;
    setenv("TMPDIR", temp.os().c_str(), 1);
  }
  void TearDown() override {
    if (oldTmp_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", oldTmp_.c_str(), 1);
  }
  // Counts the entries directly in the temp folder, without recursing.
  std::size_t filesInTemp() const {
    return std::size_t(std::distance(std::filesystem::directory_iterator(temp.os()),
                                     std::filesystem::directory_iterator()));
  }

  // source holds the PNG that the server sends, and temp is the folder that TMPDIR names.
  yubtest::TempFolder source, temp;
  std::string oldTmp_;
};

TEST_F(WebImage, DownloadedIntoATempFileThatGoesWithTheImage) {
  redBluePng(source);
  // The server answers /rb.png with the exact bytes of the PNG written just above.
  yubtest::LoopbackServer server({{"/rb.png", source.read("rb.png")}});
  scadaBgn b = bgnOf("[bgn.type]\timage\r\n[bgn.imageFile]\t" + server.url("/rb.png", "HTTP"));
  ASSERT_NE(b.image(), nullptr);
  EXPECT_EQ(b.image()->pixel(1, 0), kBlue);
  const std::string file = b.downloadedTempFile();
  // rfind with a start position of 0 tests for a prefix: the download must be a file whose name
  // starts with yub, directly in the temp folder.
  EXPECT_EQ(file.rfind(temp.os() + "/yub", 0), 0u) << file;
  EXPECT_TRUE(std::filesystem::exists(file));

  {
    // A copy downloads its own file; each owner deletes only its own.
    scadaBgn copy(b);
    ASSERT_NE(copy.image(), nullptr);
    EXPECT_NE(copy.downloadedTempFile(), file);
    EXPECT_EQ(filesInTemp(), 2u);
  }
  // When the copy goes out of scope, only its own file is deleted; the original's download stays.
  EXPECT_EQ(filesInTemp(), 1u);
  EXPECT_TRUE(std::filesystem::exists(file));

  // Reading again releases the image and its file.
  ASSERT_TRUE(b.read(subObject("[bgn.color]\tRed", "bgn")));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(filesInTemp(), 0u);

  // The server does not serve /none.png, so the failed download yields no image and leaves no file
  // behind.
  scadaBgn missing = bgnOf("[bgn.type]\timage\r\n[bgn.imageFile]\t" + server.url("/none.png"));
  EXPECT_EQ(missing.image(), nullptr);
  EXPECT_EQ(filesInTemp(), 0u);
}

}  // namespace

namespace {

// An icon theme and a desktop entry of their own: XDG_DATA_HOME and the first of
// XDG_DATA_DIRS name the folder's share/, the icon theme is looked for in its share/icons
// only. Two program files
// (shell scripts that may be run): "bin/with-entry", which a desktop entry runs with the
// theme's icon "yub-test-tool" (magenta, 32 and 16 pixels), and "bin/no-entry", which gets the
// icon of its file type (cyan, 48 pixels).
class ProgramIcon : public ::testing::Test {
protected:
  // Colours of the theme icon (magenta) and the file-type icon (cyan), so each test can tell which
  // one was picked.
  static constexpr gui::Argb kMagenta = 0xFFFF00FF, kCyan = 0xFF00FFFF;

  // Saves the environment variables and Qt's icon-theme settings, which are process-wide, then
  // builds the share/ tree described above.
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"})
      if (const char* v = getenv(name)) saved_.emplace_back(name, v);
    savedSearch_ = QIcon::themeSearchPaths();
    savedTheme_ = QIcon::themeName();
    const std::string share = folder_.path("share");
    setenv("XDG_DATA_HOME", share.c_str(), 1);
    // The system's folders stay after it: they hold the file types' database.
    const char* dirs = getenv("XDG_DATA_DIRS");
    // Puts the folder's share first, followed by the existing data dirs, or by the usual system
    // defaults when XDG_DATA_DIRS is unset or empty.
    setenv("XDG_DATA_DIRS",
           (share + ":" + (dirs && *dirs ? dirs : "/usr/local/share:/usr/share")).c_str(), 1);
    QIcon::setThemeSearchPaths({QString::fromStdString(share + "/icons")});
    // Builds index.theme: a Directories list, plus one section per size/folder directory. For the
    // icons below this gives 32x32/apps, 16x16/apps and 48x48/mimetypes; the second mimetypes icon
    // finds its section already present and adds none.
    std::string theme = "[Icon Theme]\nName=Hicolor\nDirectories=";
    std::string sections;
    struct Icon {
      const char* folder;
      int size;
      const char* name;
      gui::Argb colour;
    } icons[] = {{"apps", 32, "yub-test-tool", kMagenta},
                 {"apps", 16, "yub-test-tool", kMagenta},
                 {"mimetypes", 48, "application-x-shellscript", kCyan},
                 {"mimetypes", 48, "application-x-executable", kCyan}};
    for (const Icon& icon : icons) {
      const std::string dir = std::to_string(icon.size) + "x" + std::to_string(icon.size) + "/" +
                              icon.folder;
      if (sections.find("[" + dir + "]") == std::string::npos) {
        theme += dir + ",";
        sections += "[" + dir + "]\nSize=" + std::to_string(icon.size) + "\nType=Fixed\n";
      }
      folder_.write("share/icons/hicolor/" + dir + "/.keep", "");
      gui::Image img = gui::Image::fromArgb(
          icon.size, icon.size, std::vector<gui::Argb>(size_t(icon.size * icon.size), icon.colour));
      ASSERT_TRUE(img.savePng(folder_.os("share/icons/hicolor/" + dir + "/" + icon.name + ".png")));
    }
    folder_.write("share/icons/hicolor/index.theme", theme + "\n" + sections);
    // Both scripts get mode 0755 so they count as programs. notes.txt is left non-executable.
    for (const char* program : {"bin/with-entry", "bin/no-entry"}) {
      folder_.write(program, "#!/bin/sh\nexit 0\n");
      ASSERT_EQ(chmod(folder_.os(program).c_str(), 0755), 0);
    }
    folder_.write("bin/notes.txt", "not a program\n");
    // The desktop entry's Exec names with-entry by its absolute path, which is how that file is
    // tied to the theme icon yub-test-tool.
    folder_.write("share/applications/yub-test-tool.desktop",
                  "[Desktop Entry]\nType=Application\nName=Tool\nExec=" +
                      folder_.os("bin/with-entry") + " %F\nIcon=yub-test-tool\n");
  }

  // Clears both variables first, then sets again only those that were set before SetUp, so a
  // variable that was unset stays unset.
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    QIcon::setThemeSearchPaths(savedSearch_);
    QIcon::setThemeName(savedTheme_);
  }

  yubtest::TempFolder folder_;
  std::vector<std::pair<std::string, std::string>> saved_;
  QStringList savedSearch_;
  QString savedTheme_;
};

// The index after :: picks one of an icon's sizes, from largest down: with-entry has 32 and 16, so
// index 0 gives 32, index 1 gives 16, and index 2 or -1 gives no image. no-entry's file-type icon
// has only 48.
TEST_F(ProgramIcon, ADesktopEntrysIconElseTheFileTypesIconOneSizePerIndex) {
  struct Case {
    const char* file;  // in the folder, with its icon index
    int size;          // the icon's width and height; 0: no image
    gui::Argb colour;
  } cases[] = {
      {"bin/with-entry", 32, kMagenta},  // no index is index 0
      {"bin/with-entry::0", 32, kMagenta},
      {"bin/with-entry::1", 16, kMagenta},
      {"bin/with-entry::2", 0, 0},  // past its sizes
      {"bin/with-entry::-1", 0, 0},
      {"bin/no-entry::0", 48, kCyan},
      {"bin/no-entry::1", 0, 0},
      {"bin/notes.txt::0", 0, 0},  // neither an image nor a program
      {"bin/missing::0", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each path goes through folder_.sys(), the same form that design lines carry.
    scadaBgn b = bgnOf("[bgn.type]\timage\r\n[bgn.imageFile]\t" + folder_.sys(c.file) +
                       "\r\n[bgn.alt]\tno icon");
    if (c.size == 0) {
      EXPECT_EQ(b.image(), nullptr);
      continue;
    }
    ASSERT_NE(b.image(), nullptr);
    EXPECT_EQ(b.image()->width(), c.size);
    EXPECT_EQ(b.image()->height(), c.size);
    // The icons are single-colour, so the centre pixel shows which icon was chosen.
    EXPECT_EQ(b.image()->pixel(c.size / 2, c.size / 2), c.colour);
    // Drawn as any background image: stretched over the rectangle.
    auto dc = whiteCanvas(20, 20);
    // The image is stretched over the whole rectangle, so its centre pixel keeps the icon's
    // colour.
    scadaBgn::paint(*dc, b, {0, 0, 20, 20});
    EXPECT_EQ(dc->image().pixel(10, 10), c.colour);
  }
}

}  // namespace
