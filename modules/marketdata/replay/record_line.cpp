// Parsing record lines (TAB-separated fields) and calling the matching operation.
#include "record_line.h"

#include <charconv>
#include <vector>

namespace replay {

namespace {

// Splits at every tab and keeps empty fields, so the result always has at least one element: ""
// gives one empty field, and "a\t\tb" gives "a", "", "b". The last field runs to the end of the
// line through npos.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::size_t from = 0;;) {
    std::size_t tab = line.find('\t', from);
    out.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
    if (tab == std::string_view::npos) return out;
    from = tab + 1;
  }
}

// A whole field as a number of type T within its range (locale-independent).
template <class T>
bool number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole field must be consumed, so "12x" fails, and an empty field is refused.
  return ec == std::errc() && ptr == end && !text.empty();
}

template <class Narrow>
bool narrow(std::string_view text, Narrow& out) {
  // The field is parsed as int64 and checked against Narrow's all-ones value. For uint8_t,
  // ~Narrow(0) promotes to int -1 and converts back to 255, so "255" passes while "256" and "-1"
  // fail.
  int64_t wide = 0;
  if (!number(text, wide) || wide < 0 || wide > static_cast<int64_t>(Narrow(~Narrow(0))))
    return false;
  out = static_cast<Narrow>(wide);
  return true;
}

// An empty field gives '\0', and more than one character is refused.
bool oneChar(std::string_view text, char& out) {
  if (text.size() > 1) return false;
  out = text.empty() ? '\0' : text[0];
  return true;
}

constexpr const char* kReportFields[] = {"nominal", "bid",      "ask",   "open",  "high",
                                         "low",     "prvClose", "prvOI", "shares", "turnover"};

bool isReportField(std::string_view name) {
  for (const char* field : kReportFields)
    if (name == field) return true;
  return false;
}

// Each form starts with the record letter, the operation letter, the code and the time. A to C add
// one integer (5 fields), D adds two (6) and E and F add none (4).
std::optional<RecordLine> parseOther(const std::vector<std::string_view>& f) {
  RecordLine r;
  r.kind = 'O';
  if (f.size() < 2 || f[1].size() != 1 || f[1][0] < 'A' || f[1][0] > 'F') return std::nullopt;
  r.op = std::string(f[1]);
  const char letter = f[1][0];
  const std::size_t expected = letter <= 'C' ? 5 : letter == 'D' ? 6 : 4;
  // The size is checked before f[3] is read, and every expected count is at least 4.
  if (f.size() != expected || !narrow(f[3], r.t)) return std::nullopt;
  r.code = std::string(f[2]);
  if (expected >= 5 && !number(f[4], r.a)) return std::nullopt;
  if (expected == 6 && !number(f[5], r.b)) return std::nullopt;
  return r;
}

}  // namespace

bool isSkipped(std::string_view line) { return line.empty() || line[0] == '#'; }

std::optional<RecordLine> parseRecordLine(std::string_view line) {
  const std::vector<std::string_view> f = fields(line);
  // fields never returns an empty vector, so f[0] exists; the kind must be exactly one character.
  if (f[0].size() != 1) return std::nullopt;
  RecordLine r;
  r.kind = f[0][0];
  switch (r.kind) {
    case 'G':
      if (f.size() != 4 || !oneChar(f[1], r.group) || !number(f[2], r.date) || !narrow(f[3], r.t))
        return std::nullopt;
      return r;
    case 'R':
      if (f.size() != 5 || !isReportField(f[1]) || !narrow(f[3], r.t) || !number(f[4], r.value))
        return std::nullopt;
      r.op = std::string(f[1]);
      r.code = std::string(f[2]);
      return r;
    case 'T':
      // A trade tick has 11 fields: kind, code, type, time, sequence, price, shares, turnover and
      // the three extra values. Each extra value is range-checked against its own width.
      if (f.size() != 11 || f[2].size() != 1 || !narrow(f[3], r.t) || !narrow(f[4], r.seq) ||
          !number(f[5], r.price) || !number(f[6], r.shares) || !number(f[7], r.turnover) ||
          !narrow(f[8], r.extraByte) || !narrow(f[9], r.extraWord1) || !narrow(f[10], r.extraWord2))
        return std::nullopt;
      r.code = std::string(f[1]);
      // An underscore in the type field stands for a space.
      r.type = f[2][0] == '_' ? ' ' : f[2][0];
      return r;
    case 'O':
      return parseOther(f);
  }
  // Any other kind letter is not a record.
  return std::nullopt;
}

void deliver(const RecordLine& r, IProcPkgs& sink) {
  const char* code = r.code.c_str();
  // The eight float operations get the parsed double narrowed to float; shares and turnover
  // receive the full double.
  const float asFloat = static_cast<float>(r.value);
  switch (r.kind) {
    case 'G':
      sink.procGroupDateTime(r.group, r.date, r.t);
      return;
    case 'T':
      sink.procTradeTick(code, r.type, r.t, r.seq, r.price, r.shares, r.turnover, r.extraByte,
                         r.extraWord1, r.extraWord2);
      return;
    case 'R':
      if (r.op == "nominal") sink.procNominal(code, r.t, asFloat);
      else if (r.op == "bid") sink.procBid(code, r.t, asFloat);
      else if (r.op == "ask") sink.procAsk(code, r.t, asFloat);
      else if (r.op == "open") sink.procOpen(code, r.t, asFloat);
      else if (r.op == "high") sink.procHigh(code, r.t, asFloat);
      else if (r.op == "low") sink.procLow(code, r.t, asFloat);
      else if (r.op == "prvClose") sink.procPrvClose(code, r.t, asFloat);
      else if (r.op == "prvOI") sink.procPrvOI(code, r.t, asFloat);
      else if (r.op == "shares") sink.procShares(code, r.t, r.value);
      else if (r.op == "turnover") sink.procTurnover(code, r.t, r.value);
      return;
    case 'O':
      // parseOther accepts only the letters A to F, so a parsed record reaches exactly one of
      // these cases.
      switch (r.op[0]) {
        case 'A': sink.procOtherA(code, r.t, r.a); return;
        case 'B': sink.procOtherB(code, r.t, r.a); return;
        case 'C': sink.procOtherC(code, r.t, r.a); return;
        case 'D': sink.procOtherD(code, r.t, r.a, r.b); return;
        case 'E': sink.procOtherE(code, r.t); return;
        case 'F': sink.procOtherF(code, r.t); return;
      }
  }
}

}  // namespace replay
