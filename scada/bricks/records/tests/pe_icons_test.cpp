// A Windows program's own icons: the reader on program files written by make_pe_icons.py
// (two icon groups, none, a truncated file, and every shorter piece of the first), icon
// images decoded from a table, the background that names such a program, and the stored fuzz
// inputs replayed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../fuzz/pe_icons_fuzz_one.h"
#include "../src/pe_icons.h"
#include "gui/image_dc.h"
#include "records_support.h"
#include "scada/bricks/records/background.h"
#include "yubtest/review_picture.h"
#include "yubtest/temp_folder.h"

namespace {

namespace pe = scada_records::pe;
using Outcome = pe::IconLookup::Outcome;

constexpr QRgb kIconGreen = 0xFF00FF00, kIconBlue = 0xFF0000FF, kIconBlack = 0xFF000000, kIconClear = 0;

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ProgramFiles : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(std::system((std::string(PE_ICONS_GENERATOR) + " " + folder.path()).c_str()), 0);
  }
  yubtest::TempFolder folder;
};

TEST_F(ProgramFiles, IconGroupsCountAsWindowsCountsThemAndTheLargestImageIsShown) {
  struct Case {
    const char* file;
    int index;
    Outcome outcome;
    int size;  // of the decoded image
    QRgb centre, topLeft, bottomRight;
  } cases[] = {
      {"two_groups.exe", 0, Outcome::Found, 32, kIconGreen, kIconGreen, kIconGreen},  // PNG beats 16 x 16
      // 24 x 24 beats the 16 x 16 PNG: a 4-bit bitmap, blue left and black right, whose mask
      // clears the top half.
      {"two_groups.exe", 1, Outcome::Found, 24, kIconBlue, kIconClear, kIconBlack},
      {"two_groups.exe", -7, Outcome::Found, 24, kIconBlue, kIconClear, kIconBlack},  // by resource id
      {"two_groups.exe", -1, Outcome::Found, 32, kIconGreen, kIconGreen, kIconGreen},
      {"two_groups.exe", 2, Outcome::NoSuchIcon, 0, 0, 0, 0},
      {"two_groups.exe", -2, Outcome::NoSuchIcon, 0, 0, 0, 0},
      {"no_icons.exe", 0, Outcome::NoIcons, 0, 0, 0, 0},
      {"truncated.exe", 0, Outcome::NoSuchIcon, 0, 0, 0, 0},  // groups it cannot read
      {"missing.exe", 0, Outcome::NoIcons, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + "::" + std::to_string(c.index));
    const pe::ProgramFileIcon icon = pe::programFileIcon(folder.path(c.file), c.index);
    EXPECT_EQ(icon.outcome, c.outcome);
    if (c.size == 0) {
      EXPECT_TRUE(icon.image.isNull());
      continue;
    }
    ASSERT_EQ(icon.image.size(), QSize(c.size, c.size));
    // The centre lies in the lower half, left of the middle for the bitmap.
    EXPECT_EQ(icon.image.pixel(c.size / 2 - 2, c.size - 3), c.centre);
    EXPECT_EQ(icon.image.pixel(0, 0), c.topLeft);
    EXPECT_EQ(icon.image.pixel(c.size - 1, c.size - 1), c.bottomRight);
  }
}

TEST_F(ProgramFiles, EveryPieceOfAProgramFileIsReadSafely) {
  // Cut at every length, the file gives its icon only once all that icon needs is there.
  const std::string whole = bytesOf(folder.path("two_groups.exe"));
  ASSERT_GT(whole.size(), 1000u);
  std::size_t firstFound = 0;
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    const pe::IconLookup found = pe::findIcon(pe::MemoryBytes(std::string_view(whole).substr(0, n)), 0);
    if (found.outcome == Outcome::Found && firstFound == 0) firstFound = n;
    if (found.outcome != Outcome::Found) {
      EXPECT_TRUE(found.image.empty());
    }
  }
  EXPECT_GT(firstFound, 0x200u);
  EXPECT_EQ(pe::findIcon(pe::MemoryBytes(whole), 0).outcome, Outcome::Found);
}

// A bitmap icon image: the header, the palette, colour rows and mask rows, bottom-up.
std::string dib(int size, int bits, const std::string& palette, const std::string& rows,
                const std::string& mask, int height = 0) {
  std::string out(40, '\0');
  auto put32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, uint32_t(size));
  put32(8, uint32_t(height != 0 ? height : size * 2));
  out[12] = 1;
  out[14] = char(bits);
  return out + palette + rows + mask;
}

TEST(IconImages, BitmapsOfEveryDepthAndTheirMasks) {
  const std::string mask2 = std::string("\x40\0\0\0", 4) + std::string(4, '\0');  // bottom row: x 1 clear
  struct Case {
    const char* what;
    std::string image;
    QRgb bottomLeft, bottomRight, top;  // (0, 1), (1, 1), (0, 0)
  } cases[] = {
      {"32 bits with alpha of its own", dib(2, 32, "", std::string("\x00\x00\xFF\xFF\x00\xFF\x00\x80", 8) +
                                                       std::string("\xFF\x00\x00\x40\x00\x00\x00\x00", 8), mask2),
       0xFFFF0000, 0x8000FF00, 0x400000FF},
      {"32 bits without alpha: the mask", dib(2, 32, "", std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8) +
                                                         std::string("\xFF\x00\x00\x00\x00\x00\x00\x00", 8), mask2),
       0xFFFF0000, kIconClear, 0xFF0000FF},
      {"24 bits", dib(2, 24, "", std::string("\x00\x00\xFF\x00\xFF\x00\0\0", 8) +
                                     std::string("\xFF\x00\x00\x00\x00\x00\0\0", 8), mask2),
       0xFFFF0000, kIconClear, 0xFF0000FF},
      {"1 bit", dib(2, 1, std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8),
                    std::string("\x80\0\0\0\x40\0\0\0", 8), mask2),
       0xFFFFFFFF, kIconClear, 0xFF000000},
      {"8 bits, two colours used", dib(2, 8, std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8),
                                       std::string("\x00\x01\0\0\x01\x00\0\0", 8), mask2),
       0xFFFF0000, kIconClear, 0xFF00FF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string image = c.image;
    if (std::string(c.what).find("two colours") != std::string::npos) image[32] = 2;  // used
    const QImage decoded = pe::decodeIconImage(image);
    ASSERT_EQ(decoded.size(), QSize(2, 2));
    EXPECT_EQ(decoded.pixel(0, 1), c.bottomLeft);
    EXPECT_EQ(decoded.pixel(1, 1), c.bottomRight);
    EXPECT_EQ(decoded.pixel(0, 0), c.top);
  }
  // Not an icon image: too short, compressed, an odd or negative height, a depth icons lack,
  // rows missing.
  const std::string good = dib(2, 24, "", std::string(16, '\0'), mask2);
  std::string compressed = good, odd = dib(2, 24, "", std::string(16, '\0'), mask2, 3),
              negative = dib(2, 24, "", std::string(16, '\0'), mask2, -4),
              depth = dib(2, 16, "", std::string(16, '\0'), mask2);
  compressed[16] = 1;
  for (const std::string& bad : {std::string(), good.substr(0, 39), compressed, odd, negative, depth,
                                 good.substr(0, 40 + 8)})
    EXPECT_TRUE(pe::decodeIconImage(bad).isNull()) << bad.size();
  EXPECT_FALSE(pe::decodeIconImage(good).isNull());
  // Without its mask the colours are opaque.
  EXPECT_EQ(pe::decodeIconImage(good.substr(0, 40 + 16)).pixel(1, 1), kIconBlack);
}

TEST_F(ProgramFiles, ABackgroundShowsTheProgramsOwnIcon) {
  scadaBgn b;
  ASSERT_TRUE(b.read(records_test::subObject(
      "[bgn.type]\tcommonAndImage\r\n[bgn.color]\tWhite\r\n[bgn.imageFile]\t" +
          folder.sys("two_groups.exe") + "::1\r\n[bgn.imageFillStyle]\tcenter",
      "bgn")));
  ASSERT_NE(b.image(), nullptr);
  EXPECT_EQ(b.image()->width(), 24);
  gui::ImageDc dc(40, 40);
  scadaBgn::paint(dc, b, {0, 0, 40, 40});
  dc.image().savePng(yubtest::reviewPath("scada_records_bgn_program_icon.png"));
  EXPECT_EQ(dc.image().pixel(8 + 2, 8 + 20), 0xFF0000FFu);  // blue, lower left of the icon
  EXPECT_EQ(dc.image().pixel(8 + 20, 8 + 20), 0xFF000000u);  // black, lower right
  EXPECT_EQ(dc.image().pixel(8 + 2, 8 + 2), 0xFFFFFFFFu);    // the mask shows the fill
  // Past the program's groups: no image, the alt text's place (no fall-back to another icon).
  ASSERT_TRUE(b.read(records_test::subObject(
      "[bgn.type]\timage\r\n[bgn.imageFile]\t" + folder.sys("two_groups.exe") + "::2", "bgn")));
  EXPECT_EQ(b.image(), nullptr);
}

TEST(PeIconsFuzzReplay, StoredInputsRunClean) {
  int replayed = 0;
  for (const auto& file : std::filesystem::directory_iterator(RECORDS_FUZZ_CORPUS)) {
    SCOPED_TRACE(file.path().filename().string());
    const std::string bytes = bytesOf(file.path().string());
    records_fuzz::runPeIcons(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
