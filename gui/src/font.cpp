// Font descriptions to real fonts: face substitution, cell height to pixel size, and metrics.
// Real fonts are made once per description and kept, since every text call needs one.
#include "gui/font.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

#include "font_cache.h"
#include "gui/qt_interop.h"
#include "platform/codec.h"
#include "platform/gui_demand.h"

namespace gui {

FontDesc defaultFont() {
  FontDesc f;
  f.height = 16;
  f.weight = 400;
  f.charset = 134;              // GB2312
  f.face = "\xCB\xCE\xCC\xE5";  // 宋体
  return f;
}

std::string familyForFace(std::string_view face) {
  static const std::array<std::string_view, 24> cjkLatinNames = {"simsun",
                                                                 "nsimsun",
                                                                 "simhei",
                                                                 "simkai",
                                                                 "simfang",
                                                                 "kaiti",
                                                                 "kaiti_gb2312",
                                                                 "fangsong",
                                                                 "fangsong_gb2312",
                                                                 "microsoft yahei",
                                                                 "microsoft yahei ui",
                                                                 "microsoft jhenghei",
                                                                 "mingliu",
                                                                 "pmingliu",
                                                                 "dfkai-sb",
                                                                 "youyuan",
                                                                 "lisu",
                                                                 "stsong",
                                                                 "stheiti",
                                                                 "stkaiti",
                                                                 "stfangsong",
                                                                 "dengxian",
                                                                 "simsun-extb",
                                                                 "wenquanyi micro hei"};
  static constexpr const char* cjk = "WenQuanYi Micro Hei";
  static constexpr const char* latin = "DejaVu Sans";
  if (std::any_of(face.begin(), face.end(), [](char c) { return (unsigned char)c >= 0x80; }))
    return cjk;
  std::string lower(face);
  for (char& c : lower) c = char(std::tolower((unsigned char)c));
  for (std::string_view n : cjkLatinNames)
    if (lower == n) return cjk;
  return latin;
}

QString qtText(std::string_view gbk) {
  std::u16string u = platform::toUtf16Lossy(gbk, platform::CodePage::Gbk);
  return QString(reinterpret_cast<const QChar*>(u.data()), qsizetype(u.size()));
}

std::string gbkText(const QString& text) {
  std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
  return platform::fromUtf16Lossy(wide, platform::CodePage::Gbk);
}

bool haveGuiApplication() {
  platform::needGuiApplication();  // a host that makes it on demand makes it now
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

namespace {

using Key = std::tuple<std::string, int, int, int, bool, bool, bool>;

QFont baseFont(const std::string& family, int pixels, int weight, bool italic) {
  QFont f;
  // The other family is the pinned fallback: Latin text in a CJK face and CJK text in a
  // Latin face both find their glyphs in an installed font of this system.
  QString primary = QString::fromUtf8(family);
  QString other = family == "DejaVu Sans" ? "WenQuanYi Micro Hei" : "DejaVu Sans";
  f.setFamilies({primary, other});
  f.setPixelSize(pixels);
  f.setWeight(QFont::Weight(weight));
  f.setItalic(italic);
  f.setStyleStrategy(QFont::PreferDefault);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

int cellOf(const QFont& f) {
  QFontMetrics m(f);
  return m.ascent() + m.descent();
}

ResolvedFont resolve(const FontDesc& d) {
  std::string family = familyForFace(d.face);
  int weight = d.weight == 0 ? 400 : std::clamp(d.weight, 1, 1000);
  ResolvedFont r;
  if (d.height < 0) {
    // Character height: the em size itself.
    int pixels = std::clamp(d.height == INT32_MIN ? kMaxFontPixels : -d.height, kMinFontPixels,
                            kMaxFontPixels);
    r.font = baseFont(family, pixels, weight, d.italic);
    QFontMetrics m(r.font);
    r.metrics = {m.ascent(), m.descent(), m.ascent() + m.descent(), m.averageCharWidth()};
  } else {
    // Cell height: the largest pixel size whose ascent + descent fits; the cell keeps the
    // height asked for, the spare pixels going below the baseline.
    int cell = std::clamp(d.height == 0 ? 16 : d.height, kMinFontPixels, kMaxFontPixels);
    QFont probe = baseFont(family, 100, weight, d.italic);
    double ratio = cellOf(probe) / 100.0;
    int pixels = std::max(1, int(std::floor(cell / std::max(ratio, 0.1))));
    r.font = baseFont(family, pixels, weight, d.italic);
    while (pixels > 1 && cellOf(r.font) > cell) r.font.setPixelSize(--pixels);
    while (true) {
      QFont bigger = r.font;
      bigger.setPixelSize(pixels + 1);
      if (cellOf(bigger) > cell) break;
      r.font = bigger;
      ++pixels;
    }
    QFontMetrics m(r.font);
    int ascent = std::min(m.ascent(), cell);
    r.metrics = {ascent, cell - ascent, cell, m.averageCharWidth()};
  }
  if (d.width > 0 && r.metrics.averageCharWidth > 0) {
    r.font.setStretch(
        int(std::clamp<int64_t>(int64_t(d.width) * 100 / r.metrics.averageCharWidth, 1, 4000)));
    r.metrics.averageCharWidth = QFontMetrics(r.font).averageCharWidth();
  }
  r.font.setUnderline(d.underline);
  r.font.setStrikeOut(d.strikeOut);
  return r;
}

}  // namespace

namespace {

std::mutex fontLock;
std::map<Key, ResolvedFont> fontCache;
thread_local std::unordered_map<std::string, LaidOutText> textCache;

// Fonts and laid-out texts hold Qt's font engines, which go with the GUI application: the
// caches are emptied when it is destroyed (the GUI thread's texts; other threads' texts are
// dropped when those threads end).
std::atomic<bool> dropRegistered{false};

void dropCachesWithApplication() {
  if (dropRegistered.exchange(true)) return;
  qAddPostRoutine([] {
    textCache.clear();
    std::lock_guard guard(fontLock);
    fontCache.clear();
    dropRegistered = false;  // a later application registers again
  });
}

}  // namespace

ResolvedFont resolvedFont(const FontDesc& d) {
  dropCachesWithApplication();
  std::mutex& lock = fontLock;
  std::map<Key, ResolvedFont>& cache = fontCache;
  Key key{familyForFace(d.face), d.height, d.width, d.weight, d.italic, d.underline, d.strikeOut};
  std::lock_guard guard(lock);
  auto it = cache.find(key);
  if (it == cache.end()) {
    // Distinct descriptions are few (a page uses a handful); the bound only guards against
    // scripts that size fonts in a loop.
    if (cache.size() > 512) cache.clear();
    it = cache.emplace(key, resolve(d)).first;
  }
  return it->second;
}

QFont qtFont(const FontDesc& font) { return resolvedFont(font).font; }

FontMetrics fontMetrics(const FontDesc& font) {
  if (!haveGuiApplication()) {
    int cell = int(std::clamp<int64_t>(font.height == 0 ? 16 : std::abs(int64_t(font.height)),
                                       kMinFontPixels, kMaxFontPixels));
    return {cell * 4 / 5, cell - cell * 4 / 5, cell, 0};
  }
  return resolvedFont(font).metrics;
}

const LaidOutText& laidOutText(const FontDesc& font, std::string_view gbkText) {
  // Per thread, because laid-out texts are not shared across threads; bounded because a
  // script may draw ever new texts (a clock, a counter).
  constexpr size_t kMaxEntries = 4096;
  std::unordered_map<std::string, LaidOutText>& cache = textCache;
  std::string key = std::to_string(font.height) + ',' + std::to_string(font.width) + ',' +
                    std::to_string(font.weight) + ',' + char('0' + font.italic) +
                    char('0' + font.underline) + char('0' + font.strikeOut) + ',' + font.face +
                    '\x01';
  key.append(gbkText);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= kMaxEntries) cache.clear();
  LaidOutText t;
  t.font = resolvedFont(font);
  t.text = qtText(gbkText);
  t.staticText.setText(t.text);
  t.staticText.setTextFormat(Qt::PlainText);
  t.staticText.setPerformanceHint(QStaticText::AggressiveCaching);
  t.staticText.prepare(QTransform(), t.font.font);
  t.width = QFontMetrics(t.font.font).horizontalAdvance(t.text);
  return cache.emplace(std::move(key), std::move(t)).first->second;
}

Size textExtent(const FontDesc& font, std::string_view gbkText) {
  FontMetrics m = fontMetrics(font);
  if (!haveGuiApplication() || gbkText.empty()) return {0, m.height};
  return {laidOutText(font, gbkText).width, m.height};
}

}  // namespace gui
