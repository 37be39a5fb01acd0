// Page-window paint benchmark (see bench/README.md): the real runtime, script engine, data
// store and SCADA module, offscreen. A page window of 1280 x 800 shows a generated page and
// its widget is painted 200 times (back buffer, bricks, one drawImage, controls) through
// QWidget::render into one kept picture of the window's size, as the screen's backing store
// takes it; the median and the process's page faults per paint are reported, with the time the
// page took to load (its script run and the building of its bricks and controls) and to close.
// Pages: 1,000 mixed drawn bricks (rectangles with borders, rounding and gradients, texts,
// lines, arcs, groups) and pages of 50, 100, 1,000 and 10,000 controls. Kinds this build does
// not have yet are built as plain bricks, so the program runs with whatever kinds exist and
// says which.
// Pages of N HTML bricks ("htmlN", asked for by name only) show blank views: the program
// installs a view without a web engine (a plain child window with the id), so what their load
// measures is the building of the bricks and the choice of their control ids.
//
//   page_paint_bench [RUNS] [PAGE...]
//
// PAGE is "drawn", "controlsN" (N controls) or "htmlN"; without any, every page above but the
// HTML ones. Pages of more
// than 1,000 controls are painted a tenth as often (at least 5 times). YUB_BENCH_LIB_DIR names
// another folder holding the runtime and module libraries (those of another build, to compare).
#include <sys/resource.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/qt_window.h"
#include "gui/web_view.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/dylib.h"

namespace {

uint8_t call(YUB_IEntry* target, const char* name, YUB_X* result, std::vector<YUB_X*> args = {}) {
  YUB_CallRecord record{};
  record.name = name;
  record.result = result;
  record.argc = static_cast<uint16_t>(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) record.argv[i] = args[i];
  return target->entry(&record);
}

std::string line(const char* key, const std::string& value) { return std::string(key) + "\t" + value + "\n"; }
std::string num(int v) { return std::to_string(v); }

// One brick section: its name, kind and geometry, plus extra lines.
std::string brick(const std::string& name, const char* type, int x, int y, int w, int h,
                  const std::string& extra = {}) {
  return "%\t" + name + "\n" + line("[type]", type) + line("(x)", num(x)) + line("(y)", num(y)) +
         line("(width)", num(w)) + line("(height)", num(h)) + extra;
}

// 1,000 drawn bricks in 50 groups of 19 plus the 50 groups themselves, a mix of kinds.
std::string drawnPage() {
  std::string ldl = "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n";
  for (int g = 0; g < 50; ++g) ldl += line("[]", "$g" + num(g));
  for (int g = 0; g < 50; ++g) {
    const int gx = (g % 10) * 128, gy = (g / 10) * 160;
    std::string sons = "%\t$g" + num(g) + ".sons\n";
    std::string bricks;
    for (int i = 0; i < 19; ++i) {
      const std::string name = "$b" + num(g) + "_" + num(i);
      sons += line("[]", name);
      const int x = (i % 4) * 30, y = (i / 4) * 30;
      switch (i % 5) {
        case 0:  // rectangle with a rounded border and a gradient
          bricks += brick(name, "brick_rect", x, y, 28, 28,
                          "[bgn.color]\tRed\n[bgn.color2]\tBlue\n[bgn.fillStyle]\tLeftToRight\n"
                          "[border.type]\troundRect\n[border.color]\tBlack\n"
                          "(border.roundSizeX)\t8\n(border.roundSizeY)\t8\n");
          break;
        case 1:  // rectangle with a plain border
          bricks += brick(name, "brick_rect", x, y, 28, 28,
                          "[bgn.color]\tYellow\n[border.type]\tcommon\n[border.color]\tGreen\n");
          break;
        case 2:
          bricks += brick(name, "brick_text", x, y, 28, 28, "[text]\tText " + num(i) + "\n");
          break;
        case 3:
          bricks += brick(name, "brick_line", x, y, 28, 28,
                          "(x2)\t" + num(x + 28) + "\n(y2)\t" + num(y + 28) + "\n");
          break;
        default:
          bricks += brick(name, "brick_arc", x, y, 28, 28,
                          "(x2)\t" + num(x + 28) + "\n(y2)\t" + num(y + 28) + "\n");
      }
    }
    ldl += brick("$g" + num(g), "brick_combination", gx, gy, 124, 156, "[bgn.color]\tWhite\n") +
           sons + bricks;
  }
  return ldl;
}

// `count` controls: buttons, edits, lists, combo boxes and statics in turn, in a grid of ten
// columns (50 controls fill the window; a larger page has rows of 24 pixels and runs past
// the window's bottom).
std::string controlPage(int count) {
  static const char* kinds[] = {"brick_Button", "brick_Edit", "brick_ListBox", "brick_ComboBox",
                                "brick_Static"};
  std::string ldl = "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n";
  std::string bricks;
  const bool small = count <= 50;
  for (int i = 0; i < count; ++i) {
    ldl += line("[]", "$c" + num(i));
    bricks += brick("$c" + num(i), kinds[i % 5], (i % 10) * 125,
                    (i / 10) * (small ? 150 : 24), 110, small ? 120 : 20,
                    "[text]\tControl " + num(i) + "\n");
  }
  return ldl + bricks;
}

// `count` HTML bricks without addresses in the root group, in a grid as the controls page.
std::string htmlPage(int count) {
  std::string ldl = "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n";
  std::string bricks;
  for (int i = 0; i < count; ++i) {
    ldl += line("[]", "$h" + num(i));
    bricks += brick("$h" + num(i), "brick_HTML", (i % 10) * 125, (i / 10) * 24, 110, 20);
  }
  return ldl + bricks;
}

// A view that shows nothing: its window is a plain child of the page with the control id.
class BlankView final : public gui::WebView {
public:
  explicit BlankView(gui::Window host) : WebView(host) {}
  bool navigate(std::string_view) override { return true; }
  bool navigatePost(std::string_view, std::string_view,
                    const std::vector<gui::WebHeader>&) override {
    return true;
  }
  bool setHtml(std::string_view, std::string_view) override { return true; }
  bool hasDocument() const override { return false; }
  bool back() override { return false; }
  bool forward() override { return false; }
  bool reload() override { return false; }
  std::string url() const override { return {}; }
  std::string title() const override { return {}; }
  void setSilent(bool on) override { silent_ = on; }
  bool silent() const override { return silent_; }

private:
  bool silent_ = false;
};

std::unique_ptr<gui::WebView> blankView(int32_t parent, int id, uint32_t style,
                                        gui::WebViewEvents*) {
  gui::Window host = gui::Window::create(parent, id, {}, style, nullptr);
  if (!host.alive()) return nullptr;
  return std::make_unique<BlankView>(host);
}

std::string pageFile(const std::string& ldl) {
  return "#begin design scada\n<LDL>\n" + ldl + "</LDL>\n#end design scada\n";
}

// The kinds the bricks of the page were built as ("getTypeName" of each named brick).
std::string builtKinds(YUB_IEntry* window, const std::vector<std::string>& names) {
  std::map<std::string, int> kinds;
  for (const std::string& name : names) {
    YUB_X key(name), object, type;
    std::string text = "(none)";
    if (call(window, "get", &object, {&key}) == 1 && object.getObject() != nullptr &&
        call(object.getObject(), "getTypeName", &type) == 1)
      type.getString(text);
    ++kinds[text];
  }
  std::string out;
  for (const auto& [kind, count] : kinds) out += " " + kind + " " + std::to_string(count);
  return out;
}

struct PaintFigures {
  double medianMs;
  double faultsPerPaint;  // minor and major page faults of the process, per paint
};

long pageFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Each paint renders the widget and its controls into one kept picture of the window's size,
// as the screen's backing store takes it: what is allocated per paint is the window's own.
PaintFigures measure(QWidget* widget, int runs) {
  QImage screen(widget->size(), QImage::Format_ARGB32_Premultiplied);
  auto paint = [&] {
    QPainter painter(&screen);
    widget->render(&painter);
  };
  paint();  // warm-up: fonts, caches
  std::vector<double> ms;
  const long faultsBefore = pageFaults();
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    paint();
    ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  const long faults = pageFaults() - faultsBefore;
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], double(faults) / runs};
}

// A library of this build, or of the same name in YUB_BENCH_LIB_DIR when that is set.
std::string libraryPath(const char* path) {
  const char* dir = std::getenv("YUB_BENCH_LIB_DIR");
  if (dir == nullptr || *dir == 0) return path;
  return (std::filesystem::path(dir) / std::filesystem::path(path).filename()).string();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::vector<std::string> wanted;
  for (int i = 2; i < argc; ++i) wanted.push_back(argv[i]);
  if (wanted.empty())
    wanted = {"drawn", "controls50", "controls100", "controls1000", "controls10000"};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);

  void* library = platform::openLibrary(libraryPath(BENCH_RUNTIME).c_str());
  if (library == nullptr) return std::fprintf(stderr, "no runtime\n"), 1;
  auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
      platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
  // Before the SCADA module installs the web engine's views.
  gui::setWebViewFactory(&blankView);
  YUB_IEntry* kernel = create();
  objmodel::setRuntimeEntry(kernel);
  for (const char* module : {BENCH_SCRIPT_ENGINE, BENCH_DATA_STORE, BENCH_SCADA}) {
    YUB_X path(libraryPath(module)), id;
    if (call(kernel, "Runtime::amountModule", &id, {&path}) != 1)
      return std::fprintf(stderr, "cannot mount %s\n", module), 1;
  }

  gui::Window top = gui::Window::create(0, 0, {0, 0, 1280, 800}, gui::win::WS_VISIBLE, nullptr);
  struct Page {
    std::string title;
    std::string ldl;
    std::vector<std::string> names;
    int runs;
  };
  std::vector<Page> pages;
  for (const std::string& name : wanted) {
    Page page;
    page.runs = runs;
    if (name == "drawn") {
      page.title = "1,000 mixed drawn bricks";
      page.ldl = drawnPage();
      for (int g = 0; g < 50; ++g) {
        page.names.push_back("$g" + num(g));
        for (int i = 0; i < 19; ++i) page.names.push_back("$b" + num(g) + "_" + num(i));
      }
    } else if (name.rfind("controls", 0) == 0 && std::atoi(name.c_str() + 8) > 0) {
      const int count = std::atoi(name.c_str() + 8);
      page.title = num(count) + " controls";
      page.ldl = controlPage(count);
      for (int i = 0; i < count; ++i) page.names.push_back("$c" + num(i));
      if (count > 1000) page.runs = std::max(5, runs / 10);
    } else if (name.rfind("html", 0) == 0 && std::atoi(name.c_str() + 4) > 0) {
      const int count = std::atoi(name.c_str() + 4);
      page.title = num(count) + " HTML bricks";
      page.ldl = htmlPage(count);
      for (int i = 0; i < count; ++i) page.names.push_back("$h" + num(i));
      if (count > 1000) page.runs = std::max(5, runs / 10);
    } else {
      return std::fprintf(stderr, "unknown page %s (drawn, controlsN, htmlN)\n", name.c_str()), 2;
    }
    pages.push_back(std::move(page));
  }
  std::printf("page paint, 1280 x 800, offscreen, median of %d (a tenth past 1,000 controls)\n",
              runs);
  for (const Page& page : pages) {
    const std::string file = "/tmp/yub_page_paint_bench.sca";
    std::ofstream(file) << pageFile(page.ldl);
    YUB_X window, parent(top.handle()), id(100), made, handle;
    call(kernel, "SCADA::newScadaObj", &window);
    call(window.getObject(), "createWnd", &made, {&parent, &id});
    call(window.getObject(), "getWndHandle", &handle);
    int32_t h = 0;
    handle.getInt(h);
    gui::Window(h).move({0, 0, 1280, 800});
    YUB_X path("Z:" + file);
    QElapsedTimer load;
    load.start();
    call(window.getObject(), "loadScadaFile", nullptr, {&path});
    const double loadMs = load.nsecsElapsed() / 1e6;
    // What the page posted meanwhile (layout requests, deferred deletions, ...), handled as the
    // program's event loop would before the page shows: part of the wait, printed apart.
    QElapsedTimer settle;
    settle.start();
    QCoreApplication::sendPostedEvents();
    const double settleMs = settle.nsecsElapsed() / 1e6;
    QWidget* widget = gui::qtWidget(h);
    if (widget == nullptr) return std::fprintf(stderr, "no page window\n"), 1;
    const PaintFigures figures = measure(widget, page.runs);
    std::printf("%-26s load %8.2f ms   paint median %7.3f ms   page faults per paint %.1f\n",
                page.title.c_str(), loadMs, figures.medianMs, figures.faultsPerPaint);
    std::printf("  posted events handled in %.2f ms\n", settleMs);
    std::printf("  built as:%s\n", builtKinds(window.getObject(), page.names).c_str());
    std::fflush(stdout);
    // A picture of the page, to look at.
    const std::string picture =
        "/tmp/page_paint_bench_" + std::to_string(&page - pages.data()) + ".png";
    widget->grab().save(QString::fromStdString(picture));
    // Closing: the page window lets go of its bricks and their controls (the event loop having
    // run meanwhile, as it does while a page is shown).
    QCoreApplication::sendPostedEvents();
    QElapsedTimer close;
    close.start();
    window.clear();
    std::printf("  closed in %.2f ms\n", close.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    std::remove(file.c_str());
  }
  top.destroy();
  return 0;
}
