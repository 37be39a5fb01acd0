// Widget tests: a strip widget shown offscreen with a recording owner, and a stand-in for the
// runtime whose SCADA brick paints the background in one colour and records the calls the strip
// sends (the real module's brick is tested in real_look_test.cpp).
#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gui/dc_handle.h"
#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"
#include "platform/ospath.h"
#include "browser/tabstrip/tab_strip_widget.h"
#include "yubtest/temp_folder.h"

namespace tabstrip_test {

using namespace tabstrip;

inline constexpr QRgb kNormalIconColour = 0xFF2040C0;
inline constexpr QRgb kHoverIconColour = 0xFFD02020;
inline constexpr int kNormalIconSize = 10;
inline constexpr int kHoverIconSize = 12;
// A plain brick's own background, before any look is loaded.
inline constexpr gui::ColorRef kBrickDefault = 0xD8E4EC;

yubtest::TempFolder& webFolder();

struct RecordingOwner final : TabStripOwner {
  std::vector<TabNotification> notes;
  void onTabNotify(const TabNotification& note) override { notes.push_back(note); }
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const auto& n : notes) out.push_back(n.code);
    return out;
  }
};

// A brick that answers "onSize", "draw" and "initByX": it fills its rectangle with its colour
// through the handle it is given, and takes its colour from the page's "bg" member.
class FakeBrick final : public YUB_IEntry {
 public:
  std::vector<std::string> calls;
  int lastHandle = 0;
  gui::ColorRef colour = kBrickDefault;
  gui::Rect bounds;

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    const std::string name = r->name;
    int32_t v[4] = {};
    for (int i = 0; i < r->argc && i < 4; ++i) r->argv[i]->getInt(v[i]);
    if (name == "onSize" && r->argc == 4) {
      bounds = {v[0], v[1], v[0] + v[2], v[1] + v[3]};
      calls.push_back("onSize " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " +
                      std::to_string(v[2]) + " " + std::to_string(v[3]));
      return 1;
    }
    if (name == "draw" && r->argc == 1 && r->argv[0]->isInt()) {
      lastHandle = v[0];
      const bool live = gui::withDc(v[0], [&](gui::Dc& dc) {
        dc.fillArgb({double(bounds.left), double(bounds.top), double(bounds.width()),
                     double(bounds.height())},
                    gui::argbOf(colour, 255));
      });
      calls.push_back(live ? "draw" : "draw without a DC");
      return 1;
    }
    if (name == "initByX" && r->argc == 1 && r->argv[0]->deref()->isObject()) {
      Wrapper_YUB_IContainer page(*r->argv[0]);
      colour = gui::ColorRef(page.getInt("bg", int32_t(colour)));
      calls.push_back("initByX");
      return 1;
    }
    return 0;
  }
};

// Answers "SCADA::newScadaBrick", "Util::readTextFile" (page path rules), "Util::assureObject"
// and "SE::compile" for look pages of one line "bg=<int>", which sets "$$I" to {bg: int}.
class FakeRuntime final : public YUB_IEntry {
 public:
  FakeBrick brick;
  std::vector<std::string> calls;
  bool scadaMounted = true;

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    const std::string name = r->name;
    calls.push_back(name);
    if (name == "SCADA::newScadaBrick" && r->argc == 0 && scadaMounted) {
      if (r->result) r->result->setObject(&brick);
      return 1;
    }
    if (name == "Util::readTextFile" && r->argc == 1) {
      std::string path, full;
      if (!r->argv[0]->getString(path)) return 0;
      objmodel::resolvePagePath(path.c_str(), full);
      const auto os = platform::osPathFor(full);
      if (!os) return 0;
      std::ifstream in(*os, std::ios::binary);
      if (!in) return 0;
      if (r->result) r->result->setString(std::string(std::istreambuf_iterator<char>(in), {}));
      return 1;
    }
    if (name == "Util::assureObject" && r->argc == 1) {
      if (!r->argv[0]->isObject()) r->argv[0]->setObject(make());
      return 1;
    }
    if (name == "SE::compile" && r->argc == 2) {
      std::string text;
      r->argv[0]->getString(text);
      if (text.rfind("bg=", 0) != 0) return 0;
      YUB_IEntry* page = make();
      YUB_X key("bg"), value(int32_t(std::stol(text.substr(3)))), pageKey("$$I"), pageValue(page);
      Wrapper_YUB_IContainer(page).set(&key, &value);
      Wrapper_YUB_IContainer(*r->argv[1]).set(&pageKey, &pageValue);
      return 1;
    }
    return 0;
  }

 private:
  YUB_IEntry* make() {
    objects_.push_back(std::make_unique<YUB_Container>());
    return objects_.back().get();
  }
  std::vector<std::unique_ptr<YUB_Container>> objects_;
};

// A shown strip of the given size with a recording owner.
struct ShownStrip {
  RecordingOwner owner;
  TabStripWidget widget;
  int64_t now = 0;
  bool ctrl = false;

  ShownStrip(YUB_IEntry* runtime, int width = 400, int height = 25)
      : widget(nullptr, 2000, &owner, runtime) {
    widget.setClock([this] { return now; });
    widget.setCtrlQuery([this] { return ctrl; });
    widget.resize(width, height);
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
  }
  // The classic look: the "Windows" style, in which no themed face loads.
  void useClassicStyle() {
    static QStyle* classic = QStyleFactory::create("Windows");
    widget.setStyle(classic);
  }
  void addTabs(const std::vector<std::string>& texts) {
    for (const auto& t : texts) widget.model().insertItem(widget.model().count(), t);
  }
  QImage grab() { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The COLORREF of a pixel of a grab.
inline gui::ColorRef at(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return gui::rgb(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace tabstrip_test
