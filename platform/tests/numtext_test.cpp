/*
 * Checks the number text routines against the C library in the "C" locale. formatFixed and
 * formatExp must print what %f and %e print, except that exponents get at least three digits;
 * parseInt and parseReal must stop where strtol and strtod stop, with parseInt saturating at 32
 * bits and parseReal reading neither hexadecimal nor words such as inf or nan. Tables pin the edge
 * cases, seeded random runs compare thousands of inputs, and the last test repeats a sample under
 * a decimal-comma locale to show that no result follows the process locale.
 */
#include "platform/numtext.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

using platform::formatExp;
using platform::formatFixed;
using platform::formatInt;
using platform::parseInt;
using platform::parseReal;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// printf in the "C" locale (the test process never calls setlocale before these run).
std::string cPrintf(const char* format, int decimals, double value) {
  // Large enough for the random test, whose values reach about 1e41 with at most 20 decimals, i.e.
  // well under a hundred characters.
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, format, decimals, value);
  return buffer;
}

// Pads a printf exponent to three digits, as the Windows C runtime writes it.
std::string threeDigitExponent(std::string text) {
  // e + 2 skips the 'e' and its sign; printf writes at least two exponent digits, so one inserted
  // zero makes three: "1.5e+07" has 2 digits after position 5, becoming "1.5e+007".
  std::size_t e = text.find('e');
  if (e != std::string::npos && text.size() - (e + 2) < 3) text.insert(e + 2, "0");
  return text;
}

}  // namespace

TEST(NumText, FormatTable) {
  struct Case {
    double value;
    int decimals;
    const char* fixed;
    const char* exp;
  } cases[] = {
      {-0.0, 4, "0.0000", "0.0000e+000"},
      {0.0, 0, "0", "0e+000"},
      {-1e-9, 2, "-0.00", "-1.00e-009"},
      {1.0, -1, "1.000000", "1.000000e+000"},  // negative count means six, as printf
      {1e6, 6, "1000000.000000", "1.000000e+006"},
      {-1234.5678, 2, "-1234.57", "-1.23e+003"},
      {1e300, 1, nullptr, "1.0e+300"},
      {4.9e-324, 3, "0.000", "4.941e-324"},
      {kInf, 2, "inf", "inf"},
      {-kInf, 2, "-inf", "-inf"},
      {kNan, 2, "nan", "nan"},
  };
  // A null fixed text skips formatFixed for that row; the fixed text of 1e300 is only checked by
  // length below.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " / " + std::to_string(c.decimals));
    if (c.fixed) {
      EXPECT_EQ(formatFixed(c.value, c.decimals), c.fixed);
    }
    EXPECT_EQ(formatExp(c.value, c.decimals), c.exp);
  }
  EXPECT_EQ(formatExp(12.5), "1.250000e+001");
  // 1e300 at zero decimals prints 301 digits and no point; in the next check, 2 + 512 means "0."
  // followed by 512 decimals.
  EXPECT_EQ(formatFixed(1e300, 0).size(), 301u);
  // Huge counts are bounded rather than allocating without limit.
  EXPECT_EQ(formatFixed(0.1, 1 << 30).size(), 2u + 512u);
}

TEST(NumText, FormatIntTable) {
  struct Case {
    int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"}, {-12, "-12"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
  // INT32_MIN has no positive counterpart in 32 bits, so its digits must come out without negating
  // the value.
  for (const Case& c : cases) EXPECT_EQ(formatInt(c.value), c.text);
}

// Random magnitudes and counts against the C library's printf in the "C" locale.
TEST(NumText, FormatMatchesCPrintf) {
  // Fixed seeds make any failure repeat; magnitudes span roughly 1e-40 to 1e41 and decimals 0 to
  // 20.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-40, 40), decimals(0, 20);
  for (int i = 0; i < 3000; ++i) {
    double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    int d = decimals(rng);
    // ASSERT stops at the first mismatch instead of reporting thousands.
    ASSERT_EQ(formatFixed(v, d), cPrintf("%.*f", d, v)) << v << " " << d;
    ASSERT_EQ(formatExp(v, d), threeDigitExponent(cPrintf("%.*e", d, v))) << v << " " << d;
  }
}

TEST(NumText, ParseIntTable) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* text;
    int base;
    int32_t value;
    std::size_t used;
  } cases[] = {
      {"", 10, 0, 0},
      {"abc", 10, 0, 0},
      {"  -", 10, 0, 0},
      {"+-1", 10, 0, 0},
      {"12", 1, 0, 0},  // no such base
      {"12", 37, 0, 0},
      {" \t\n-12x", 10, -12, 6},
      {"+7", 10, 7, 2},
      {"2147483647", 10, kMax, 10},
      {"2147483648", 10, kMax, 10},
      {"-2147483648", 10, kMin, 11},
      {"-2147483649", 10, kMin, 11},
      {"99999999999999999999999", 10, kMax, 23},
      {"0x1F", 16, 31, 4},
      {"0x", 16, 0, 1},
      {"0xg", 16, 0, 1},
      {"ff", 16, 255, 2},
      {"0x1f", 10, 0, 1},
      {"017", 0, 15, 3},
      {"-0x10", 0, -16, 5},
      {"19", 0, 19, 2},
      {"zZ", 36, 35 * 36 + 35, 2},
      {"1.5", 10, 1, 1},
  };
  // Rows show strtol's rules: overflow saturates while still counting every digit, "0x" with no
  // hex digit uses only the "0", bases outside 2–36 other than 0 read nothing, and base 0 reads a
  // leading 0 as octal and "0x" as hex.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " base " + std::to_string(c.base));
    // Starting used at 99 shows that each call writes it, failures included, where it becomes 0.
    std::size_t used = 99;
    EXPECT_EQ(parseInt(c.text, &used, c.base), c.value);
    EXPECT_EQ(used, c.used);
  }
  // The view's end is respected: no digit past it is read.
  std::size_t used = 0;
  // The view holds only "12" of "12345"; reading on past its end would give 12345.
  EXPECT_EQ(parseInt(std::string_view("12345", 2), &used), 12);
  EXPECT_EQ(used, 2u);
}

// Random texts against strtol in the "C" locale, clamped to 32 bits as on Windows.
TEST(NumText, ParseIntMatchesStrtol) {
  const char alphabet[] = " \t+-0123456789xXabfgzA";
  std::mt19937 rng(11);
  // pick stops at sizeof - 2 so the terminating NUL is never drawn.
  std::uniform_int_distribution<int> pick(0, sizeof alphabet - 2), length(0, 14);
  const int bases[] = {0, 8, 10, 16, 36};
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += alphabet[pick(rng)];
    int base = bases[i % 5];
    char* end = nullptr;
    long expected = std::strtol(text.c_str(), &end, base);
    expected = std::clamp<long>(expected, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
    std::size_t used = 0;
    ASSERT_EQ(parseInt(text, &used, base), expected) << '"' << text << "\" base " << base;
    // end is where strtol stopped; used must match it even when the value saturated.
    ASSERT_EQ(used, static_cast<std::size_t>(end - text.c_str())) << '"' << text << '"';
  }
}

TEST(NumText, ParseRealTable) {
  struct Case {
    const char* text;
    double value;
    std::size_t used;
  } cases[] = {
      {"", 0.0, 0},
      {".", 0.0, 0},
      {"+-1", 0.0, 0},
      {"e5", 0.0, 0},
      {"1.5e3x", 1500.0, 5},
      {"  -.5", -0.5, 5},
      {"1e", 1.0, 1},
      {"1e+", 1.0, 1},
      {"1,5", 1.0, 1},
      {"0x10", 0.0, 1},  // hexadecimal reals are not numbers here
      {"inf", 0.0, 0},  // words are no numbers
      {"-Infinity!", 0.0, 0},
      {" nan", 0.0, 0},
      {"NAN(1)", 0.0, 0},
      {"+.5", 0.5, 3},
      {"1e400", kInf, 5},
      {"-1e400", -kInf, 6},
      {"1000e306", kInf, 8},
      {"0.00001e310", 1e305, 11},
      {"1e-400", 0.0, 6},
      {"0.0001e-321", 0.0, 11},
      {"1e-310", 1e-310, 6},
      {"1e999999999999999999999", kInf, 23},
      {"-0", -0.0, 2},
  };
  // Rows pin strtod's rules: overflow gives ±inf and underflow 0 with the whole number used,
  // 1e-310 survives as a subnormal, an 'e' without digits is not used, and a comma ends the
  // number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t used = 99;
    double v = parseReal(c.text, &used);
    EXPECT_EQ(v, c.value);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is compared on its own.
    EXPECT_EQ(std::signbit(v), std::signbit(c.value));
    EXPECT_EQ(used, c.used);
  }
}

// Random texts against strtod in the "C" locale (no "x" in the alphabet: hex reals differ;
// no letters of "inf" or "nan": words are no numbers here).
TEST(NumText, ParseRealMatchesStrtod) {
  const char alphabet[] = " +-..0123456789eE(";
  std::mt19937 rng(13);
  // pick stops at sizeof - 2 so the terminating NUL is never drawn.
  std::uniform_int_distribution<int> pick(0, sizeof alphabet - 2), length(0, 14);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += alphabet[pick(rng)];
    char* end = nullptr;
    double expected = std::strtod(text.c_str(), &end);
    std::size_t used = 0;
    double v = parseReal(text, &used);
    ASSERT_EQ(used, static_cast<std::size_t>(end - text.c_str())) << '"' << text << '"';
    // NaN never equals itself, so only whether both are NaN is compared.
    if (std::isnan(expected))
      ASSERT_TRUE(std::isnan(v)) << '"' << text << '"';
    else
      ASSERT_EQ(v, expected) << '"' << text << '"';
  }
}

namespace {

// Switches the process to a locale whose decimal point is a comma and back to "C" when done.
// Uses an installed one when present; otherwise compiles de_DE into a private folder when the
// locale sources are installed (about a second).
class DecimalCommaLocale {
public:
  DecimalCommaLocale() {
    // The first name setlocale accepts ends the search; done() then keeps the name only if that
    // locale's decimal point is a comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE"})
      if (std::setlocale(LC_ALL, name)) {
        done(name);
        return;
      }
    // Any failure below returns with name_ empty, and the test then stops at its ASSERT with the
    // message.
    if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) return;
    char dir[] = "/tmp/yub-locale-XXXXXX";
    if (!mkdtemp(dir)) return;
    folder_ = dir;
    std::string command = "localedef -i de_DE -f UTF-8 " + folder_ + "/de_DE.utf8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    // setlocale finds the generated locale through LOCPATH, so LOCPATH must be set before the
    // call.
    setenv("LOCPATH", folder_.c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) done("de_DE.UTF-8, generated");
  }
  // Runs even after an early return in the constructor; folder_ is empty unless mkdtemp succeeded.
  ~DecimalCommaLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  const std::string& name() const { return name_; }

private:
  void done(const char* name) {
    if (std::strcmp(std::localeconv()->decimal_point, ",") == 0) name_ = name;
  }
  std::string name_;
  std::string folder_;
};

// The parsed texts include "  -2,5" and "12,345", which a parser following a comma locale would
// read past the comma; each result carries its used count, and parseInt reuses the same counter.
std::vector<std::string> sampleResults() {
  std::vector<std::string> out;
  for (double v : {1.5, -1234.25, 1e6, -0.0, 3e-7}) {
    out.push_back(formatFixed(v, 3));
    out.push_back(formatExp(v));
  }
  for (const char* t : {"1.5", "  -2,5", "1.25e2x", "12,345", "-17abc"}) {
    std::size_t used = 0;
    out.push_back(formatExp(parseReal(t, &used), 10) + "/" + std::to_string(used));
    out.push_back(formatInt(parseInt(t, &used)) + "/" + std::to_string(used));
  }
  return out;
}

}  // namespace

TEST(NumText, ResultsDoNotDependOnTheProcessLocale) {
  // Taken before any locale switch, so these are the "C" results the comma run must repeat.
  const std::vector<std::string> inC = sampleResults();
  EXPECT_EQ(inC[0], "1.500");
  DecimalCommaLocale locale;
  ASSERT_FALSE(locale.name().empty())
      << "no decimal-comma locale is installed and de_DE could not be built from the locale "
         "sources (Debian package \"locales\", which ./yub installs)";
  SCOPED_TRACE(locale.name());
  // printf now writes a comma, so equal results below show the routines ignore the locale rather
  // than that the switch failed.
  ASSERT_EQ(cPrintf("%.*f", 1, 1.5), "1,5");  // the switch really took effect
  EXPECT_EQ(sampleResults(), inC);
}
