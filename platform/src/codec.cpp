// Code page conversion through glibc iconv, completed by the Windows private-use mappings that
// glibc lacks.
#include "platform/codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "windows_codes.h"

namespace platform {
namespace {

// The encodings a conversion can meet: the public code pages plus UTF-16 in host byte order,
// which backs the u16string helpers.
enum Encoding { kGbk, kBig5, kUtf8, kUtf16, kEncodingCount };

Encoding encodingOf(CodePage cp) {
  switch (cp) {
    case CodePage::Gbk: return kGbk;
    case CodePage::Big5: return kBig5;
    case CodePage::Utf8: break;
  }
  return kUtf8;
}

const char* iconvName(Encoding e) {
  switch (e) {
    case kGbk: return "CP936";
    case kBig5: return "CP950";
    case kUtf8: return "UTF-8";
    case kUtf16:
    case kEncodingCount: break;
  }
  return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-16LE" : "UTF-16BE";
}

int windowsCodePage(Encoding e) { return e == kGbk ? 936 : e == kBig5 ? 950 : 0; }

// Conversion descriptors are opened once per thread and pair of encodings: an iconv_t must not
// be used by two threads at once, and opening one costs far more than a short conversion.
class DescriptorCache {
public:
  ~DescriptorCache() {
    for (auto& row : cd_)
      for (iconv_t cd : row)
        if (cd != invalid()) iconv_close(cd);
  }
  iconv_t get(Encoding from, Encoding to) {
    iconv_t& cd = cd_[from][to];
    if (cd == invalid()) cd = iconv_open(iconvName(to), iconvName(from));
    if (cd != invalid()) iconv(cd, nullptr, nullptr, nullptr, nullptr);  // initial state
    return cd;
  }
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

private:
  iconv_t cd_[kEncodingCount][kEncodingCount] = {{invalid(), invalid(), invalid(), invalid()},
                                                 {invalid(), invalid(), invalid(), invalid()},
                                                 {invalid(), invalid(), invalid(), invalid()},
                                                 {invalid(), invalid(), invalid(), invalid()}};
};

iconv_t descriptor(Encoding from, Encoding to) {
  thread_local DescriptorCache cache;
  return cache.get(from, to);
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void appendUnit(std::string& out, char16_t unit) {
  char bytes[2];
  std::memcpy(bytes, &unit, 2);
  out.append(bytes, 2);
}

// A character glibc refused at `in[p]` that may be one of the Windows private-use mappings:
// a two-byte code of a code page, or a three-byte UTF-8 / one-unit UTF-16 BMP character.
// Returns its code point and length, or 0.
char32_t extraCharAt(std::string_view in, std::size_t p, Encoding from, std::size_t& length) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
  switch (from) {
    case kGbk:
    case kBig5:
      length = 2;
      return p + 1 < in.size()
                 ? detail::windowsExtraDecode(windowsCodePage(from), byte(p), byte(p + 1))
                 : 0;
    case kUtf8:
      length = 3;
      if (p + 2 >= in.size() || (byte(p) & 0xF0) != 0xE0 || (byte(p + 1) & 0xC0) != 0x80 ||
          (byte(p + 2) & 0xC0) != 0x80)
        return 0;
      return char32_t(byte(p) & 0x0F) << 12 | char32_t(byte(p + 1) & 0x3F) << 6 |
             (byte(p + 2) & 0x3F);
    case kUtf16: {
      length = 2;
      if (p + 1 >= in.size()) return 0;
      char16_t unit;
      std::memcpy(&unit, in.data() + p, 2);
      return unit >= 0xD800 && unit <= 0xDFFF ? 0 : unit;
    }
    case kEncodingCount: break;
  }
  return 0;
}

// Writes `c` in the target encoding when it can hold it; only the private-use characters
// reach here for a code page.
bool appendExtra(std::string& out, char32_t c, Encoding to) {
  switch (to) {
    case kUtf8: appendUtf8(out, c); return true;
    case kUtf16: appendUnit(out, static_cast<char16_t>(c)); return true;
    case kGbk:
    case kBig5:
      if (uint16_t code = detail::windowsExtraEncode(windowsCodePage(to), c)) {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
        return true;
      }
      return false;
    case kEncodingCount: break;
  }
  return false;
}

// Length of the character (or of the broken sequence) at in[p], at least one byte, so that a
// lossy conversion can step over it and go on.
std::size_t skipLength(std::string_view in, std::size_t p, Encoding from) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
  const std::size_t left = in.size() - p;
  switch (from) {
    case kGbk:
    case kBig5: {
      // A lead with a valid trail is one unconvertible character; otherwise the lone byte is
      // dropped and the next one gets its own chance.
      if (left < 2 || byte(p) < 0x81 || byte(p) > 0xFE) return 1;
      const unsigned char t = byte(p + 1);
      const bool high = from == kGbk ? t >= 0x80 && t <= 0xFE : t >= 0xA1 && t <= 0xFE;
      return (t >= 0x40 && t <= 0x7E) || high ? 2 : 1;
    }
    case kUtf8: {
      // A lead byte and the continuation bytes it announces, as far as they are present.
      const unsigned char lead = byte(p);
      const std::size_t want = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 1;
      std::size_t n = 1;
      while (n < want && n < left && (byte(p + n) & 0xC0) == 0x80) ++n;
      return n;
    }
    case kUtf16: {
      if (left < 4) return left < 2 ? left : 2;
      char16_t first, second;
      std::memcpy(&first, in.data() + p, 2);
      std::memcpy(&second, in.data() + p + 2, 2);
      const bool pair = first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF;
      return pair ? 4 : 2;
    }
    case kEncodingCount: break;
  }
  return 1;
}

std::string_view replacementIn(Encoding to) {
  static const char16_t kUtf16Replacement = u'\uFFFD';
  switch (to) {
    case kUtf8: return "\xEF\xBF\xBD";
    case kUtf16: return {reinterpret_cast<const char*>(&kUtf16Replacement), 2};
    case kGbk:
    case kBig5:
    case kEncodingCount: break;
  }
  return "?";
}

// The one conversion loop: iconv for the bulk, the Windows private-use mappings where iconv
// refuses, and, when `lossy`, a replacement for anything else. Runs in linear time however
// many characters fail.
bool convertEncoded(std::string_view in, Encoding from, Encoding to, std::string& out,
                    std::size_t* stop, bool lossy) {
  std::size_t p = 0, produced = 0;
  auto finish = [&](bool ok) {
    out.resize(produced);
    if (stop) *stop = p;
    return ok;
  };
  out.clear();
  if (in.empty()) return finish(true);
  iconv_t cd = descriptor(from, to);
  if (cd == DescriptorCache::invalid()) return finish(false);
  // Room for the common case (two output bytes per input byte); grows on E2BIG.
  out.resize(2 * in.size() + 16);
  auto put = [&](std::string_view bytes) {
    if (out.size() - produced < bytes.size()) out.resize(2 * out.size() + bytes.size());
    std::memcpy(out.data() + produced, bytes.data(), bytes.size());
    produced += bytes.size();
  };
  std::string extra;
  while (p < in.size()) {
    char* inPtr = const_cast<char*>(in.data() + p);
    std::size_t inLeft = in.size() - p;
    char* outPtr = out.data() + produced;
    std::size_t outLeft = out.size() - produced;
    const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    p = static_cast<std::size_t>(inPtr - in.data());
    produced = static_cast<std::size_t>(outPtr - out.data());
    if (r != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) {
      out.resize(2 * out.size());
      continue;
    }
    std::size_t length = 0;
    const char32_t c = error == EILSEQ ? extraCharAt(in, p, from, length) : 0;
    extra.clear();
    if (c != 0 && appendExtra(extra, c, to)) {
      put(extra);
      p += length;
      continue;
    }
    if (!lossy) return finish(false);
    put(replacementIn(to));
    p += std::min(skipLength(in, p, from), in.size() - p);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return finish(true);
}

std::string_view bytesOf(std::u16string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size() * 2};
}

std::u16string unitsOf(const std::string& bytes) {
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

}  // namespace

bool convert(std::string_view in, CodePage from, CodePage to, std::string& out, std::size_t* stop) {
  return convertEncoded(in, encodingOf(from), encodingOf(to), out, stop, false);
}

std::string convertLossy(std::string_view in, CodePage from, CodePage to) {
  std::string out;
  convertEncoded(in, encodingOf(from), encodingOf(to), out, nullptr, true);
  return out;
}

bool toUtf16(std::string_view in, CodePage from, std::u16string& out, std::size_t* stop) {
  std::string bytes;
  bool ok = convertEncoded(in, encodingOf(from), kUtf16, bytes, stop, false);
  out = unitsOf(bytes);
  return ok;
}

bool fromUtf16(std::u16string_view in, CodePage to, std::string& out, std::size_t* stop) {
  bool ok = convertEncoded(bytesOf(in), kUtf16, encodingOf(to), out, stop, false);
  if (stop) *stop /= 2;
  return ok;
}

std::u16string toUtf16Lossy(std::string_view in, CodePage from) {
  std::string bytes;
  convertEncoded(in, encodingOf(from), kUtf16, bytes, nullptr, true);
  return unitsOf(bytes);
}

std::string fromUtf16Lossy(std::u16string_view in, CodePage to) {
  std::string out;
  convertEncoded(bytesOf(in), kUtf16, encodingOf(to), out, nullptr, true);
  return out;
}

}  // namespace platform
