// Excel's displayed cell text, approximated: number format codes parsed into tokens and
// rendered for one value.
#include "util/workbooks/cell_text.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/numtext.h"

namespace util::workbook {
namespace {

// ---- calendar -----------------------------------------------------------------------------

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Shifts the year to begin in March, so the leap day falls at the end of a year and the
  // month-to-day formula below never has to handle February. For example, 1970-01-01 is counted as
  // month 11 of year 1969.
  y -= m <= 2;
  // Eras are 400-year blocks of 146097 days. The y - 399 step makes the division round toward
  // minus infinity for years before 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The final constant moves day 0 from 0000-03-01 to 1970-01-01. So daysFromCivil(1970, 1, 1) is
  // 0 and daysFromCivil(1899, 12, 30) is -25569.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Result of civilFromDays: month 1 to 12, day 1 to 31. dateOfSerialDay also produces day 0 of
// January 1900 and 29 February 1900.
struct Date {
  int64_t year;
  unsigned month, day;
};

// Inverse of daysFromCivil: civilFromDays(daysFromCivil(y, m, d)) gives back y, m and d. The year
// is again counted from March and moved back at the return when the month is January or February.
Date civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  return {y + (m <= 2), m, d};
}

// The 1900 date system counts a 29 February 1900 (serial 60) that never was, and serial
// 0 is shown as 1900-01-00.
Date dateOfSerialDay(int64_t day, bool date1904) {
  // In the 1900 system, serial 1 is 1900-01-01 (31 December 1899 plus one day) and 59 is
  // 1900-02-28. From 61 on the base moves one day back to 30 December 1899 to absorb the invented
  // day, so 61 is 1900-03-01. The 1904 system has no exceptions: serial 0 is 1904-01-01.
  if (date1904) return civilFromDays(daysFromCivil(1904, 1, 1) + day);
  if (day == 0) return {1900, 1, 0};
  if (day == 60) return {1900, 2, 29};
  if (day < 60) return civilFromDays(daysFromCivil(1899, 12, 31) + day);
  return civilFromDays(daysFromCivil(1899, 12, 30) + day);
}

// Inverse of dateOfSerialDay for real dates: 1900-02-28 gives 59 and 1900-03-01 gives 61, so 60 is
// never produced. 2024-01-01 gives 45292. Dates before the base give zero or negative serials.
double serialOfDate(int64_t y, unsigned m, unsigned d, bool date1904) {
  int64_t days = daysFromCivil(y, m, d);
  if (date1904) return static_cast<double>(days - daysFromCivil(1904, 1, 1));
  if (days < daysFromCivil(1900, 3, 1)) return static_cast<double>(days - daysFromCivil(1899, 12, 31));
  return static_cast<double>(days - daysFromCivil(1899, 12, 30));
}

// ---- format tokens ------------------------------------------------------------------------

enum class Tok {
  // Literal to At describe number sections. Year to ElapsedSeconds are date and time parts; any of
  // them except SubSecond and AmPm sends a section to renderDateTime.
  Literal, Digit, Point, Comma, Percent, Exponent, General, At,
  Year, Month, Day, Hour, Minute, Second, SubSecond, AmPm,
  ElapsedHours, ElapsedMinutes, ElapsedSeconds,
};

// One parsed piece of a format section. Its kind decides which of text and count are read.
struct Token {
  Tok kind;
  std::string text;  // Literal: the text; Digit: "0", "#" or "?"; Exponent: "+" or "-";
                     // AmPm: the two markers joined by "/"
  int count = 0;     // letters of a date or time part; digits of a sub-second part
};

using Section = std::vector<Token>;

// True when c is want or its upper-case form. For a lower-case letter want this is a
// case-insensitive match.
bool lower(char c, char want) { return c == want || c == want - 'a' + 'A'; }

// Case-insensitive prefix test at byte at. A non-letter of word, such as the slash of "am/pm",
// must match exactly. Callers pass at below s.size(), so the subtraction cannot wrap.
bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (!lower(s[at + i], word[i]) && s[at + i] != word[i]) return false;
  return true;
}

// Bytes of the UTF-8 character starting at s[at].
std::size_t utf8Length(std::string_view s, std::size_t at) {
  // The length is judged from the lead byte alone: a stray continuation byte counts as one, and a
  // sequence cut short by the end of s is clipped to the bytes left. Callers therefore never step
  // past the end.
  unsigned char c = static_cast<unsigned char>(s[at]);
  std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  return std::min(n, s.size() - at);
}

// Consecutive literal pieces merge, so "a" then "b" leave one Literal token "ab".
void addLiteral(Section& section, std::string_view text) {
  if (!section.empty() && section.back().kind == Tok::Literal) section.back().text += text;
  else section.push_back({Tok::Literal, std::string(text)});
}

// A bracketed part: elapsed time ([h], [mm], [ss]), a currency symbol ([$¥-804]); colours,
// conditions and locales show nothing.
void addBracket(Section& section, std::string_view inside) {
  if (!inside.empty()) {
    char c = inside[0];
    bool same = true;
    // Every character must equal the first one, ignoring case. So "[hh]" and "[HH]" are elapsed
    // hours with count 2, while "[hm]" falls through and shows nothing.
    for (char x : inside) same = same && lower(x, static_cast<char>(c | 0x20));
    if (same && (lower(c, 'h') || lower(c, 'm') || lower(c, 's'))) {
      Tok kind = lower(c, 'h') ? Tok::ElapsedHours : lower(c, 'm') ? Tok::ElapsedMinutes : Tok::ElapsedSeconds;
      section.push_back({kind, "", static_cast<int>(inside.size())});
      return;
    }
    // "[$¥-804]" keeps the text between "$" and the first "-", here "¥". With no "-" the whole
    // rest is kept.
    if (c == '$') {
      std::string_view symbol = inside.substr(1);
      symbol = symbol.substr(0, symbol.find('-'));
      addLiteral(section, symbol);
    }
  }
}

// One left-to-right scan; each ";" starts a new section, so "0;(0);-" gives three sections and a
// format without ";" gives one. The "am/pm" test must come before the date letters, or its two m
// would be read as months. The minute pass runs after all sections are built, because it looks at
// parts on both sides.
std::vector<Section> parseFormat(std::string_view f) {
  std::vector<Section> sections(1);
  for (std::size_t i = 0; i < f.size();) {
    // Taken anew on each step, because emplace_back for ";" may move the sections and the new
    // section must receive what follows.
    Section& s = sections.back();
    char c = f[i];
    if (c == ';') {
      sections.emplace_back();
      ++i;
    } else if (c == '"') {
      std::size_t end = f.find('"', i + 1);
      // An unclosed quote takes the rest of the format as literal text; i then passes the end and
      // stops the loop.
      if (end == std::string_view::npos) end = f.size();
      addLiteral(s, f.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '\\' && i + 1 < f.size()) {
      std::size_t n = utf8Length(f, i + 1);
      addLiteral(s, f.substr(i + 1, n));
      i += 1 + n;
    } else if (c == '_' && i + 1 < f.size()) {  // space as wide as the next character
      addLiteral(s, " ");
      i += 1 + utf8Length(f, i + 1);
    } else if (c == '*' && i + 1 < f.size()) {  // fill: nothing at a fixed width
      i += 1 + utf8Length(f, i + 1);
    } else if (c == '[') {
      std::size_t end = f.find(']', i + 1);
      if (end == std::string_view::npos) end = f.size();
      addBracket(s, f.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (startsWithNoCase(f, i, "general")) {
      s.push_back({Tok::General, ""});
      i += 7;
    } else if (startsWithNoCase(f, i, "am/pm")) {
      s.push_back({Tok::AmPm, "AM/PM"});
      i += 5;
    } else if (startsWithNoCase(f, i, "a/p")) {
      s.push_back({Tok::AmPm, "A/P"});
      i += 3;
    } else if (f.substr(i, 13) == "\xE4\xB8\x8A\xE5\x8D\x88/\xE4\xB8\x8B\xE5\x8D\x88") {
      s.push_back({Tok::AmPm, "\xE4\xB8\x8A\xE5\x8D\x88/\xE4\xB8\x8B\xE5\x8D\x88"});  // 上午/下午
      i += 13;
    } else if (c == '0' || c == '#' || c == '?') {
      s.push_back({Tok::Digit, std::string(1, c)});
      ++i;
    } else if (c == '.') {
      // After seconds, zeros are tenths, hundredths and thousandths of a second.
      std::size_t zeros = 0;
      while (i + 1 + zeros < f.size() && f[i + 1 + zeros] == '0') ++zeros;
      // Only the nearest earlier part counts, with literals skipped. In "[ss].00" that part is
      // ElapsedSeconds; in "0.00" there is none, so the point is a decimal point.
      bool afterSeconds = false;
      for (auto t = s.rbegin(); t != s.rend(); ++t) {
        if (t->kind == Tok::Literal) continue;
        afterSeconds = t->kind == Tok::Second || t->kind == Tok::ElapsedSeconds;
        break;
      }
      // "ss.00" gives one SubSecond of count 2 and consumes the point and both zeros. More than
      // three zeros are all consumed but shown as three.
      if (afterSeconds && zeros > 0) {
        s.push_back({Tok::SubSecond, "", static_cast<int>(std::min<std::size_t>(zeros, 3))});
        i += 1 + zeros;
      } else {
        s.push_back({Tok::Point, ""});
        ++i;
      }
    } else if (c == ',') {
      s.push_back({Tok::Comma, ""});
      ++i;
    } else if (c == '%') {
      s.push_back({Tok::Percent, ""});
      ++i;
    } else if ((c == 'E' || c == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) {
      s.push_back({Tok::Exponent, std::string(1, f[i + 1])});
      i += 2;
    } else if (c == '@') {
      s.push_back({Tok::At, ""});
      ++i;
    } else if (lower(c, 'y') || lower(c, 'm') || lower(c, 'd') || lower(c, 'h') || lower(c, 's')) {
      std::size_t n = 1;
      while (i + n < f.size() && lower(f[i + n], static_cast<char>(c | 0x20))) ++n;
      char k = static_cast<char>(c | 0x20);
      Tok kind = k == 'y' ? Tok::Year : k == 'm' ? Tok::Month : k == 'd' ? Tok::Day : k == 'h' ? Tok::Hour : Tok::Second;
      s.push_back({kind, "", static_cast<int>(n)});
      i += n;
    } else {
      // Anything else, including multi-byte characters, is copied as literal text one UTF-8
      // character at a time.
      std::size_t n = utf8Length(f, i);
      addLiteral(s, f.substr(i, n));
      i += n;
    }
  }
  // "m" and "mm" are minutes right after hours or right before seconds.
  for (Section& s : sections) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Runs of three or more stay months. The scans skip literals, so in "h:mm" the hour before
      // the colon makes mm a minute. In "yyyy/m/d" neither neighbour is an hour or a second, so m
      // stays the month.
      if (s[i].kind != Tok::Month || s[i].count > 2) continue;
      auto isPart = [](Tok k) { return k != Tok::Literal; };
      bool afterHour = false, beforeSecond = false;
      for (std::size_t j = i; j-- > 0;)
        if (isPart(s[j].kind)) {
          afterHour = s[j].kind == Tok::Hour || s[j].kind == Tok::ElapsedHours;
          break;
        }
      for (std::size_t j = i + 1; j < s.size(); ++j)
        if (isPart(s[j].kind)) {
          beforeSecond = s[j].kind == Tok::Second || s[j].kind == Tok::ElapsedSeconds;
          break;
        }
      if (afterHour || beforeSecond) s[i].kind = Tok::Minute;
    }
  }
  return sections;
}

// A section of only "AM/PM" or sub-seconds does not choose the date renderer.
bool isDateTime(const Section& s) {
  for (const Token& t : s)
    switch (t.kind) {
      case Tok::Year: case Tok::Month: case Tok::Day: case Tok::Hour: case Tok::Minute:
      case Tok::Second: case Tok::ElapsedHours: case Tok::ElapsedMinutes: case Tok::ElapsedSeconds:
        return true;
      default: break;
    }
  return false;
}

bool has(const Section& s, Tok kind) {
  for (const Token& t : s)
    if (t.kind == kind) return true;
  return false;
}

// 5 gives "05"; 12 and 123 stay as they are.
std::string twoDigits(int64_t v) {
  std::string d = std::to_string(v);
  return d.size() < 2 ? "0" + d : d;
}

// ---- General ------------------------------------------------------------------------------

// Characters a General number takes in a standard-width column.
constexpr int kGeneralWidth = 11;

// Only a text with a point loses trailing zeros, and a point left last goes too: "1.500" gives
// "1.5", "2.000" gives "2", and "100" stays "100".
std::string trimZeros(std::string s) {
  if (s.find('.') == std::string::npos) return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Fixed notation is tried first for magnitudes from 1E-4 up, in 11 places, one less for a
// negative. For example, 1234.5678 has exp10 3 and 11 - 4 - 1 = 6 decimals, giving "1234.567800",
// trimmed to "1234.5678".
std::string generalText(double v) {
  if (std::isnan(v) || std::isinf(v)) return "#NUM!";
  if (v == 0) return "0";
  const std::string sign = v < 0 ? "-" : "";
  const double a = std::fabs(v);
  const int width = kGeneralWidth - static_cast<int>(sign.size());
  const int exp10 = static_cast<int>(std::floor(std::log10(a)));
  if (exp10 >= -4) {
    int integerDigits = std::max(1, exp10 + 1);
    int decimals = width - integerDigits - 1;
    if (decimals >= 0) {
      // A value that rounds to "0" in the room left, or a rounding that grows past the width,
      // falls through to scientific form.
      std::string fixed = trimZeros(platform::formatFixed(a, std::min(decimals, 30)));
      if (static_cast<int>(fixed.size()) <= width && fixed != "0") return sign + fixed;
    } else if (integerDigits == width) {
      std::string fixed = platform::formatFixed(a, 0);
      if (static_cast<int>(fixed.size()) <= width) return sign + fixed;
    }
  }
  // Decimals are the width less "d.", "E±" and the exponent digits: 123456789012 has exponent 11
  // and five decimals, giving "1.23457E+11".
  int e = exp10;
  double mantissa = a / std::pow(10.0, e);
  const int exponentDigits = std::abs(e) >= 100 ? 3 : 2;
  const int decimals = std::max(0, width - 2 - 2 - exponentDigits);
  std::string m = platform::formatFixed(mantissa, decimals);
  // A mantissa such as 9.999999 rounds to "10.00000"; the exponent then grows by one and the
  // mantissa is redone, so 9.999999E+20 shows "1E+21".
  if (m.rfind("10", 0) == 0) {  // rounded up to ten
    ++e;
    m = platform::formatFixed(mantissa / 10, decimals);
  }
  std::string digits = std::to_string(std::abs(e));
  if (digits.size() < 2) digits = "0" + digits;
  return sign + trimZeros(m) + "E" + (e < 0 ? "-" : "+") + digits;
}

// ---- numbers ------------------------------------------------------------------------------

std::string groupThousands(const std::string& digits) {
  // A comma goes before each digit that has a multiple of three digits after it: "1234567" gives
  // "1,234,567", and three digits or fewer get none.
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Renders a non-negative number under a section without date or time parts.
std::string renderNumber(double v, const Section& s) {
  // Where the integer, fraction and exponent placeholders are.
  std::size_t point = s.size(), exponent = s.size();
  // point and exponent hold the first Point before any Exponent and the first Exponent; s.size()
  // means none. Later points render nothing.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i].kind == Tok::Point && point == s.size() && exponent == s.size()) point = i;
    if (s[i].kind == Tok::Exponent && exponent == s.size()) exponent = i;
  }
  const std::size_t integerEnd = std::min(point, exponent);
  std::vector<std::size_t> integerDigits, fractionDigits, exponentDigits;
  bool grouping = false;
  int scale = 0, percents = 0;
  // Digit placeholders before integerEnd are integer digits, those before the exponent are
  // fraction digits, and the rest are exponent digits. Every "%" counts, wherever it stands.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i].kind == Tok::Percent) ++percents;
    if (s[i].kind != Tok::Digit) continue;
    if (i < integerEnd) integerDigits.push_back(i);
    else if (i < exponent) fractionDigits.push_back(i);
    else exponentDigits.push_back(i);
  }
  // A comma between integer placeholders groups thousands; commas right after the last
  // one divide by a thousand each.
  for (std::size_t i = 0; i < integerEnd; ++i) {
    // A comma with integer placeholders on both sides sets grouping; one after the last integer
    // placeholder divides by 1000. So "#,##0," shows 1234567 as "1,235". A comma before every
    // placeholder does neither.
    if (s[i].kind != Tok::Comma) continue;
    bool digitBefore = !integerDigits.empty() && integerDigits.front() < i;
    bool digitAfter = !integerDigits.empty() && integerDigits.back() > i;
    if (digitBefore && digitAfter) grouping = true;
    else if (digitBefore && !digitAfter) ++scale;
  }
  // Percent scaling comes first: 0.256 under "0%" becomes 25.6 and shows "26%".
  for (int k = 0; k < percents; ++k) v *= 100;
  for (int k = 0; k < scale; ++k) v /= 1000;

  int exponentValue = 0;
  // Zero keeps exponent 0, since log10 of 0 is not finite: "0.00E+00" shows it as "0.00E+00".
  if (exponent < s.size() && v != 0) {
    const int n = std::max<int>(1, static_cast<int>(integerDigits.size()));
    bool engineering = false;
    for (std::size_t i : integerDigits) engineering = engineering || s[i].text == "#";
    int e = static_cast<int>(std::floor(std::log10(v)));
    // With n integer placeholders, the plain form leaves n digits before the point. The
    // engineering form ("#" among more than one placeholder) uses a multiple of n. So 12345 shows
    // "1.23E+04" under "0.00E+00" and "12.3E+3" under "##0.0E+0".
    exponentValue = engineering && n > 1 ? static_cast<int>(std::floor(static_cast<double>(e) / n)) * n
                                         : e - (n - 1);
    v /= std::pow(10.0, exponentValue);
    std::string rounded = platform::formatFixed(v, static_cast<int>(fractionDigits.size()));
    // A mantissa that rounds up to 10^n moves one power on: 9.996 under "0.00E+00" rounds to
    // "10.00", and the result becomes "1.00E+01". The engineering form skips this check.
    if (!engineering && platform::parseReal(rounded) >= std::pow(10.0, n)) {
      ++exponentValue;
      v /= 10;
    }
  }
  std::string fixed = platform::formatFixed(v, static_cast<int>(fractionDigits.size()));
  std::string whole = fixed.substr(0, fixed.find('.'));
  std::string fraction = fixed.find('.') == std::string::npos ? "" : fixed.substr(fixed.find('.') + 1);
  if (whole == "0") whole.clear();  // "#" shows nothing for a zero integer part

  // Integer part: digits right-aligned on the placeholders, extra digits before the first.
  std::vector<std::string> shown(s.size());
  // With grouping, the whole integer text, zero-padded to the count of "0" placeholders, goes into
  // the first placeholder and the others show nothing. "#,##0" shows 0 as "0" because its one "0"
  // restores the cleared digit.
  if (grouping) {
    std::size_t zeros = 0;
    for (std::size_t i : integerDigits) zeros += s[i].text == "0";
    std::string digits = whole;
    if (digits.size() < zeros) digits.insert(0, zeros - digits.size(), '0');
    if (!integerDigits.empty()) shown[integerDigits.front()] = groupThousands(digits);
  } else {
    // Without grouping, digits fill placeholders from the right. Unfilled placeholders show "0"
    // for "0", a blank for "?" and nothing for "#". Digits left when the first placeholder is
    // reached are prepended to it, so "00" shows 12345 as "12345" and 7 as "07".
    std::size_t k = whole.size();
    for (std::size_t j = integerDigits.size(); j-- > 0;) {
      std::size_t at = integerDigits[j];
      if (k > 0) shown[at] = whole.substr(--k, 1);
      else shown[at] = s[at].text == "0" ? "0" : s[at].text == "?" ? " " : "";
      if (j == 0 && k > 0) shown[at] = whole.substr(0, k) + shown[at];
    }
    // For example, ".00" shows 3.5 as "3.50", and 0.5 as ".50".
    if (integerDigits.empty() && !whole.empty() && integerEnd < s.size() &&
        s[integerEnd].kind == Tok::Point)
      shown[integerEnd] = whole;  // ".00" still shows a non-zero integer part
  }
  // Fraction: left-aligned; trailing zeros on "#" vanish and on "?" become blanks.
  std::size_t keep = fraction.size();
  while (keep > 0 && fraction[keep - 1] == '0' && s[fractionDigits[keep - 1]].text != "0") --keep;
  // Trailing fraction zeros are dropped only while their placeholder is not "0": "0.0##" formats
  // 1.5 as "1.500", keeps one digit and shows "1.5".
  for (std::size_t j = 0; j < fractionDigits.size(); ++j) {
    std::size_t at = fractionDigits[j];
    if (j < keep) shown[at] = fraction.substr(j, 1);
    else shown[at] = s[at].text == "?" ? " " : "";
  }
  // Exponent digits, zero-padded to the count of "0" placeholders.
  if (exponent < s.size()) {
    // An exponent of -5 under "E+00" gives "E-05". Under "E-0" a positive exponent shows no sign,
    // so 3 gives "E3".
    std::string digits = std::to_string(std::abs(exponentValue));
    std::size_t zeros = 0;
    for (std::size_t i : exponentDigits) zeros += s[i].text == "0";
    if (digits.size() < zeros) digits.insert(0, zeros - digits.size(), '0');
    std::string mark = "E";
    if (exponentValue < 0) mark += "-";
    else if (s[exponent].text == "+") mark += "+";
    shown[exponent] = mark + digits;
  }

  std::string out;
  // Tokens are written in format order. Only the first point writes ".". The Exponent token
  // carries the whole "E±digits" text while its digit placeholders add nothing, and commas vanish
  // because their effect is already in the digits.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Token& t = s[i];
    switch (t.kind) {
      case Tok::Literal: out += t.text; break;
      case Tok::Digit: case Tok::Exponent: out += shown[i]; break;
      case Tok::Point:
        if (i == point) out += shown[i] + ".";
        break;
      case Tok::Percent: out += '%'; break;
      case Tok::General: out += generalText(v); break;
      default: break;
    }
  }
  return out;
}

// ---- dates and times ----------------------------------------------------------------------

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Indexed by weekday, 0 being Sunday.
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Serial numbers Excel can show as dates: up to 9999-12-31.
constexpr double kLastSerial = 2958465.99999;

// Negative serials and those after 9999-12-31 show "########".
std::string renderDateTime(double serial, const Section& s, bool date1904) {
  if (serial < 0 || serial > kLastSerial) return "########";
  int subDigits = 0;
  for (const Token& t : s)
    if (t.kind == Tok::SubSecond) subDigits = std::max(subDigits, t.count);
  // Rounded to the finest unit shown: whole seconds, or tenths to thousandths.
  const int64_t unitsPerSecond = subDigits == 0 ? 1 : subDigits == 1 ? 10 : subDigits == 2 ? 100 : 1000;
  // One rounding to the finest unit shown, before splitting, carries into seconds, minutes and the
  // day. For example, 0.9999999 under "h:mm:ss" is 86399.9914 seconds, which rounds to 86400 and
  // shows 0:00:00 of the next day.
  const int64_t totalUnits = std::llround(serial * 86400.0 * static_cast<double>(unitsPerSecond));
  const int64_t unitsPerDay = 86400 * unitsPerSecond;
  const int64_t day = totalUnits / unitsPerDay;
  const int64_t unitsOfDay = totalUnits % unitsPerDay;
  const int64_t secondsOfDay = unitsOfDay / unitsPerSecond;
  const int64_t fractionUnits = unitsOfDay % unitsPerSecond;
  const Date date = dateOfSerialDay(day, date1904);
  const int64_t hour = secondsOfDay / 3600, minute = secondsOfDay / 60 % 60, second = secondsOfDay % 60;
  // In the 1900 system, serial 61 (1900-03-01) gives (61 + 6) % 7 = 4, Thursday. In the 1904
  // system, serial 0 (1904-01-01) gives 5, Friday.
  const int weekday = static_cast<int>((day + (date1904 ? 5 : 6)) % 7);
  // One AmPm token anywhere makes every hour of the section twelve-hour: 0 and 12 show 12, and 13
  // shows 1.
  const bool twelveHour = has(s, Tok::AmPm);
  const int64_t totalSeconds = totalUnits / unitsPerSecond;

  std::string out;
  for (const Token& t : s) {
    switch (t.kind) {
      case Tok::Literal: out += t.text; break;
      case Tok::Year:
        // One or two letters give the last two digits of the year, three or more the full year:
        // 2024 under "yy" is "24".
        out += t.count <= 2 ? twoDigits(date.year % 100) : std::to_string(date.year);
        break;
      case Tok::Month:
        // Counts 1 and 2 give numbers, 3 the short name, 4 the full name, and 5 or more the first
        // letter only.
        if (t.count == 1) out += std::to_string(date.month);
        else if (t.count == 2) out += twoDigits(date.month);
        else if (t.count == 3) out += std::string(kMonths[date.month - 1]).substr(0, 3);
        else if (t.count == 4) out += kMonths[date.month - 1];
        else out += kMonths[date.month - 1][0];
        break;
      case Tok::Day:
        // A count of 3 gives the short weekday name, and 4 or more the full one.
        if (t.count == 1) out += std::to_string(date.day);
        else if (t.count == 2) out += twoDigits(date.day);
        else if (t.count == 3) out += std::string(kDays[weekday]).substr(0, 3);
        else out += kDays[weekday];
        break;
      case Tok::Hour: {
        int64_t h = hour;
        if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
        out += t.count == 1 ? std::to_string(h) : twoDigits(h);
        break;
      }
      case Tok::Minute: out += t.count == 1 ? std::to_string(minute) : twoDigits(minute); break;
      case Tok::Second: out += t.count == 1 ? std::to_string(second) : twoDigits(second); break;
      case Tok::SubSecond: {
        // Padded to the finest sub-second count, then cut to this token's count: 42 thousandths
        // becomes "042", shown as ".04" for a count of 2.
        std::string digits = std::to_string(fractionUnits);
        while (static_cast<int>(digits.size()) < subDigits) digits.insert(0, "0");
        out += "." + digits.substr(0, static_cast<std::size_t>(t.count));
        break;
      }
      // Elapsed parts count from serial 0 and include whole days: 1.5 under "[h]:mm" shows
      // "36:00".
      case Tok::ElapsedHours: out += std::to_string(totalSeconds / 3600); break;
      case Tok::ElapsedMinutes: out += std::to_string(totalSeconds / 60); break;
      case Tok::ElapsedSeconds: out += std::to_string(totalSeconds); break;
      case Tok::AmPm: {
        std::size_t slash = t.text.find('/');
        // 12:00 and later take the text after "/", earlier times the text before it; "A/P" gives
        // "A" or "P".
        bool pm = hour >= 12;
        out += pm ? t.text.substr(slash + 1) : t.text.substr(0, slash);
        break;
      }
      // General inside a date section shows the serial itself.
      case Tok::General: out += generalText(serial); break;
      case Tok::Comma: out += ','; break;
      case Tok::Point: out += '.'; break;
      case Tok::Percent: out += '%'; break;
      default: break;  // digit placeholders and the rest mean nothing in a date
    }
  }
  return out;
}

}  // namespace

// Format text for a built-in format id, written in UTF-8 as parseFormat reads it. Ids sharing a
// case share a format.
std::string builtinFormat(int id) {
  switch (id) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "\xC2\xA5#,##0;\xC2\xA5-#,##0";  // ¥
    case 6: return "\xC2\xA5#,##0;[Red]\xC2\xA5-#,##0";
    case 7: return "\xC2\xA5#,##0.00;\xC2\xA5-#,##0.00";
    case 8: return "\xC2\xA5#,##0.00;[Red]\xC2\xA5-#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 14: return "yyyy/m/d";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "yyyy/m/d h:mm";
    case 27: case 36: case 50: case 52: case 57:
      return "yyyy\"\xE5\xB9\xB4\"m\"\xE6\x9C\x88\"";  // yyyy"年"m"月"
    case 28: case 29: case 51: case 53: case 54: case 58:
      return "m\"\xE6\x9C\x88\"d\"\xE6\x97\xA5\"";  // m"月"d"日"
    case 30: return "m-d-yy";
    case 31: return "yyyy\"\xE5\xB9\xB4\"m\"\xE6\x9C\x88\"d\"\xE6\x97\xA5\"";  // yyyy"年"m"月"d"日"
    case 32: return "h\"\xE6\x97\xB6\"mm\"\xE5\x88\x86\"";                     // h"时"mm"分"
    case 33: return "h\"\xE6\x97\xB6\"mm\"\xE5\x88\x86\"ss\"\xE7\xA7\x92\"";   // h"时"mm"分"ss"秒"
    case 34: case 55:
      return "\xE4\xB8\x8A\xE5\x8D\x88/\xE4\xB8\x8B\xE5\x8D\x88h\"\xE6\x97\xB6\"mm\"\xE5\x88\x86\"";
    case 35: case 56:
      return "\xE4\xB8\x8A\xE5\x8D\x88/\xE4\xB8\x8B\xE5\x8D\x88h\"\xE6\x97\xB6\"mm\"\xE5\x88\x86\"ss\"\xE7\xA7\x92\"";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "";  // 0 General; 12, 13 fractions and unknown ids shown as General
  }
}

std::string formatNumber(double value, std::string_view format, bool date1904) {
  if (format.empty()) return generalText(value);
  std::vector<Section> sections = parseFormat(format);
  // A section holding "@" is the text section; numbers use the ones before it.
  while (sections.size() > 1 && has(sections.back(), Tok::At)) sections.pop_back();
  const Section* chosen = &sections[0];
  bool negate = false;
  // One section serves every value, and negatives get a "-" prefix. With two or more sections,
  // negatives take the second and no sign is added, since it writes its own: id 5 shows -1234 as
  // "¥-1,234". Zero takes the third section only when there is one.
  if (sections.size() == 1) {
    negate = value < 0;
  } else if (value < 0) {
    chosen = &sections[1];
  } else if (value == 0 && sections.size() >= 3) {
    chosen = &sections[2];
  }
  // An empty section hides the value, as for 0 under "0;-0;".
  if (chosen->empty()) return "";
  // Date sections get the signed value, so a negative serial shows "########".
  if (isDateTime(*chosen)) return renderDateTime(value, *chosen, date1904);
  // A literal-only section such as "\"n/a\"" shows its text for any value.
  if (!has(*chosen, Tok::Digit) && !has(*chosen, Tok::General)) {
    std::string out;  // literal text only
    for (const Token& t : *chosen)
      if (t.kind == Tok::Literal) out += t.text;
      else if (t.kind == Tok::Percent) out += '%';
      else if (t.kind == Tok::At) out += generalText(std::fabs(value));  // "@": as General
    return (negate ? "-" : "") + out;
  }
  std::string text = renderNumber(std::fabs(value), *chosen);
  return (negate ? "-" : "") + text;
}

// Boolean cells keep their value in number; error cells show their stored text.
std::string displayText(const Cell& cell, bool date1904) {
  switch (cell.kind) {
    case Cell::Kind::Empty: return "";
    case Cell::Kind::Boolean: return cell.number != 0 ? "TRUE" : "FALSE";
    case Cell::Kind::Error: return cell.text;
    case Cell::Kind::Number: return formatNumber(cell.number, cell.format, date1904);
    case Cell::Kind::Text: {
      // A text section ("@" with literals around it) shapes text; otherwise text as is.
      std::vector<Section> sections = parseFormat(cell.format);
      const Section* textSection = nullptr;
      if (sections.size() >= 4) textSection = &sections[3];
      else if (has(sections.back(), Tok::At)) textSection = &sections.back();
      if (textSection == nullptr) return cell.text;
      std::string out;
      for (const Token& t : *textSection)
        if (t.kind == Tok::Literal) out += t.text;
        else if (t.kind == Tok::At) out += cell.text;
      return out;
    }
  }
  return "";
}

std::optional<double> serialFromIso(std::string_view text, bool date1904) {
  // Reads exactly n decimal digits at at into out. It gives false when the text ends first or a
  // byte is not a digit.
  auto number = [&](std::size_t at, std::size_t n, int& out) {
    if (at + n > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  double serial = 0;
  std::size_t at = 0;
  int y = 0, mo = 0, d = 0;
  // Forms read: "YYYY-MM-DD"; that date, "T" or a blank, then a time; or a time alone. A time is
  // "HH:MM", "HH:MM:SS" or "HH:MM:SS.fff", optionally followed by "Z". Month and day are checked
  // only against 1..12 and 1..31.
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || mo < 1 || mo > 12 || d < 1 || d > 31)
      return std::nullopt;
    serial = serialOfDate(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), date1904);
    at = 10;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) ++at;
  }
  if (at < text.size()) {
    int h = 0, mi = 0, s = 0;
    if (!number(at, 2, h) || at + 2 >= text.size() || text[at + 2] != ':' || !number(at + 3, 2, mi))
      return std::nullopt;
    at += 5;
    double fraction = 0;
    if (at < text.size() && text[at] == ':') {
      if (!number(at + 1, 2, s)) return std::nullopt;
      at += 3;
      if (at < text.size() && text[at] == '.') {
        std::size_t used = 0;
        // The fraction is read from the point by platform::parseReal, and the bytes it reports as
        // used are skipped: ".25" adds a quarter second.
        fraction = platform::parseReal(text.substr(at), &used);
        at += used;
      }
    }
    if (at < text.size() && text[at] == 'Z') ++at;
    // Any byte left over rejects the text; hour 24 and second 60 are accepted. "2024-01-01T12:00"
    // gives 45292.5 in the 1900 system.
    if (at != text.size() || h > 24 || mi > 59 || s > 60) return std::nullopt;
    serial += (h * 3600.0 + mi * 60.0 + s + fraction) / 86400.0;
  }
  // at stays 0 only for an empty text, which has neither a date nor a time.
  if (at == 0) return std::nullopt;
  return serial;
}

}  // namespace util::workbook
