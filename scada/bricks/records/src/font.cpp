// The brick font: reading, writing, automatic sizing.
#include "scada/bricks/records/font.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "gui/dc.h"
#include "members.h"
#include "platform/gbk.h"
#include "scada/bricks/records/ldl_lines.h"
#include "text_case.h"

using namespace scada_records;

namespace {

// The face pages use when they name none.
constexpr const char* kFallbackFace = "sans-serif";
// 宋体 in GBK.
constexpr const char* kSongTi = "\xCB\xCE\xCC\xE5";

// Sizes below 8 pixels are unreadable; a page's 1 to 7 means "small".
constexpr int32_t kSmallestSize = 8;

struct WeightName {
  const char* name;
  int32_t weight;
};
// Several names share a weight, for example extraLight and ultraLight are both 200. The table is
// only read from name to weight, so this is harmless.
constexpr WeightName kWeights[] = {
    {"thin", 100},    {"extraLight", 200}, {"light", 300},     {"normal", 400},
    {"medium", 500},  {"semiBold", 600},   {"bold", 700},      {"extraBold", 800},
    {"heavy", 900},   {"ultraLight", 200}, {"regular", 400},   {"demiBold", 600},
    {"ultraBold", 800}, {"black", 900}};

// A computed size as an int; a value outside the int range (or no number) gives the
// smallest int, as a float-to-int conversion gives it.
int32_t truncated(double v) {
  // The condition is negated so that NaN fails both comparisons and also gives the smallest int.
  // Example: 3e9 gives INT32_MIN.
  if (!(v >= double(std::numeric_limits<int32_t>::min()) &&
        v <= double(std::numeric_limits<int32_t>::max())))
    return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

}  // namespace

gui::FontDesc scadaFont::defaultDesc() {
  gui::FontDesc d;
  d.height = 18;
  d.width = 0;
  d.weight = 400;
  d.charset = 0;
  d.pitchAndFamily = 32;
  d.face = kSongTi;
  return d;
}

// A text is matched against kWeights ignoring case, so "BOLD" gives 700. A text not in the table,
// and any other value, then goes to getInt. If that fails too, the result is 400.
int32_t scadaFont::weightOf(const YUB_IX& value) {
  YUB_IX* v = const_cast<YUB_IX&>(value).deref();
  if (v->isString()) {
    const char* text = v->getCStr();
    std::string_view t = text ? text : "";
    for (const WeightName& w : kWeights)
      if (equalsNoCase(w.name, t)) return w.weight;
  }
  int32_t n = 0;
  return v->getInt(n) ? n : 400;
}

// After reset every getter returns nullopt and write gives an empty text.
void scadaFont::reset() {
  handle_.reset();
  autoSize_.reset();
}

void scadaFont::setDefault() {
  reset();
  handle_ = defaultDesc();
}

// The automatic-size record is copied deeply, so the two fonts never share cached text or a
// computed size.
void scadaFont::copy(const scadaFont& other) {
  reset();
  handle_ = other.handle_;
  if (other.autoSize_) autoSize_ = std::make_unique<AutoSize>(*other.autoSize_);
}

bool scadaFont::read(const YUB_IX& value) {
  // Reset comes first, so a value holding no object leaves the font empty and returns false. That
  // is the only case that returns false.
  reset();
  YUB_IEntry* o = objectOf(value);
  if (o == nullptr) return false;
  std::string name;
  // Both an absent name and an empty one fall back to kFallbackFace.
  if (!memberText(o, "name", name) || name.empty()) name = kFallbackFace;
  int32_t size = 12;
  memberInt(o, "size", size);
  // Only 1 to 7 is raised, for example 5 becomes 8. Zero and negative sizes are kept and mean the
  // size is automatic.
  if (size >= 1 && size <= 7) size = kSmallestSize;
  int32_t weight = 400;
  YUB_X w;
  if (member(o, "weight", w)) weight = weightOf(w);
  int32_t italic = 0, underline = 0, strikeOut = 0;
  memberInt(o, "italic", italic);
  memberInt(o, "underline", underline);
  memberInt(o, "strikeOut", strikeOut);

  auto record = std::make_unique<AutoSize>();
  record->size = size;
  record->weight = weight;
  record->italic = italic;
  record->underline = underline;
  record->strikeOut = strikeOut;
  record->name = name;
  // A positive size gives a fixed description at once. The record is dropped and autoSizeRate is
  // never read.
  if (size > 0) {
    handle_ = descFor(*record, size);
    return true;
  }
  memberReal(o, "autoSizeRate", record->autoSizeRate);
  // Automatic size: handle_ stays empty until autoSize computes it.
  autoSize_ = std::move(record);
  return true;
}

gui::FontDesc scadaFont::descFor(const AutoSize& r, int32_t height) {
  gui::FontDesc d;
  d.height = height;
  d.width = 0;
  d.weight = r.weight;
  // Only the low byte counts, so an italic of 256 gives a non-italic face.
  d.italic = (r.italic & 0xFF) != 0;
  d.underline = (r.underline & 0xFF) != 0;
  d.strikeOut = (r.strikeOut & 0xFF) != 0;
  d.charset = 0;
  d.pitchAndFamily = 32;
  d.face = r.name;
  return d;
}

namespace {

// Bytes of a text measured at most: a longer one (a text of megabytes) counts as that
// many bytes' width scaled to its length, which is as good for sizing a font to a box.
constexpr size_t kMeasuredBytes = 16384;

int measuredWidth(const gui::FontDesc& font, std::string_view text) {
  // Example of the long path: a 32768-byte text cut at 16384 whose sample measures 1000 is counted
  // as 2000. The result is clamped to INT32_MAX.
  if (text.size() <= kMeasuredBytes) return gui::textExtent(font, text).cx;
  const size_t cut = platform::gbk::cutBefore(text, kMeasuredBytes);  // not inside a character
  const double sample = gui::textExtent(font, text.substr(0, cut)).cx;
  const double scaled = sample * double(text.size()) / double(cut);
  return scaled >= double(INT32_MAX) ? INT32_MAX : int(scaled);
}

}  // namespace

void scadaFont::autoSize(const gui::Dc&, std::string_view text, int32_t width, int32_t height) {
  AutoSize* r = autoSize_.get();
  // Does nothing for a fixed font, for empty text or for an empty box.
  if (r == nullptr || text.empty() || width <= 0 || height <= 0) return;
  // Skips the work when the same text and box were sized before. The size > 0 test makes a result
  // of zero or less be computed again.
  if (r->size > 0 && r->cachedText == text && r->cachedWidth == width &&
      r->cachedHeight == height)
    return;
  const int d = gui::Dc::kDpi;
  // The box height is turned into a font height. Example: with d of 96, below 120, and height 30,
  // 0.7 * 30 * 96 / 72 gives 28.
  int32_t size = truncated((d < 120 ? 0.7 : 0.6) * height * d / 72);
  if (r->autoSizeRate > 0) size = truncated(r->autoSizeRate * size);
  handle_ = descFor(*r, size);
  int textWidth = measuredWidth(*handle_, text);
  // Shrinks once, in proportion, and does not measure again. Example: size 28, width 100 and text
  // width 140 give 20.
  if (textWidth > 0 && textWidth > width) {
    size = truncated(double(size) * width / textWidth);
    handle_ = descFor(*r, size);
  }
  r->size = size;
  r->cachedText = std::string(text);
  r->cachedWidth = width;
  r->cachedHeight = height;
}

// An automatic font writes size 0 and its record, not the computed height, so reading the text
// back gives an automatic font again. The rate line is left out when it is 1.0.
std::string scadaFont::write() const {
  std::string text;
  if (autoSize_) {
    const AutoSize& r = *autoSize_;
    text += scadaLDL::line("font.name", r.name);
    text += scadaLDL::line("font.size", "0");
    if (r.autoSizeRate != 1.0)
      text += scadaLDL::line("font.autoSizeRate", scadaLDL::realText(r.autoSizeRate));
    text += scadaLDL::intLine("font.weight", r.weight);
    if (r.italic != 0) text += scadaLDL::intLine("font.italic", r.italic);
    if (r.underline != 0) text += scadaLDL::intLine("font.underline", r.underline);
    if (r.strikeOut != 0) text += scadaLDL::intLine("font.strikeOut", r.strikeOut);
    return text;
  }
  // A font that is neither fixed nor automatic writes nothing.
  if (!handle_) return text;
  const gui::FontDesc& f = *handle_;
  text += scadaLDL::line("font.name", f.face);
  text += scadaLDL::intLine("font.size", f.height);
  text += scadaLDL::intLine("font.weight", f.weight);
  if (f.italic) text += scadaLDL::intLine("font.italic", 1);
  if (f.underline) text += scadaLDL::intLine("font.underline", 1);
  if (f.strikeOut) text += scadaLDL::intLine("font.strikeOut", 1);
  return text;
}

// The automatic record wins over handle_, so size() reports 0 for an automatic font even after
// autoSize has set handle_. Each getter gives nullopt when the font is empty.
std::optional<std::string> scadaFont::faceName() const {
  if (autoSize_) return autoSize_->name;
  if (handle_) return handle_->face;
  return std::nullopt;
}
std::optional<int32_t> scadaFont::size() const {
  if (autoSize_) return 0;
  if (handle_) return handle_->height;
  return std::nullopt;
}
std::optional<int32_t> scadaFont::weight() const {
  if (autoSize_) return autoSize_->weight;
  if (handle_) return handle_->weight;
  return std::nullopt;
}
std::optional<int32_t> scadaFont::italic() const {
  if (autoSize_) return autoSize_->italic;
  if (handle_) return handle_->italic ? 1 : 0;
  return std::nullopt;
}
std::optional<int32_t> scadaFont::underline() const {
  if (autoSize_) return autoSize_->underline;
  if (handle_) return handle_->underline ? 1 : 0;
  return std::nullopt;
}
std::optional<int32_t> scadaFont::strikeOut() const {
  if (autoSize_) return autoSize_->strikeOut;
  if (handle_) return handle_->strikeOut ? 1 : 0;
  return std::nullopt;
}
// Present only for an automatic font.
std::optional<double> scadaFont::autoSizeRate() const {
  if (autoSize_) return autoSize_->autoSizeRate;
  return std::nullopt;
}
