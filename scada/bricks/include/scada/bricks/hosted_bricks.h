// The hosted-page bricks: each shows a whole window of another kind inside a SCADA page and
// lets scripts reach into it through the brick.
//  - ScadaBrick_ScadaWnd: a nested SCADA page, a page window made by the outer page;
//  - ScadaBrick_HTML: a web view (gui::WebView);
//  - ScadaBrick_GoWnd: a Go board window of the Go module "Go::", when that module exists.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gui/web_view.h"
#include "objmodel/value.h"
#include "scada/bricks/brick.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/wnd_component.h"

class ScadaBrick_Combination;

class ScadaBrick_ScadaWnd : public ScadaBrick {
public:
  // A page nested more deeply than this many pages is not loaded: page files nest each
  // other freely, and every level is a whole page window with its own script runner.
  static constexpr int kMaxNesting = 8;

  ~ScadaBrick_ScadaWnd() override;
  // The base table first (a handler answering 1 wins), then "getScadaWnd", then every other
  // name unchanged to the nested page window (dispatchCall, baseFirst).
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  // "scadaFileName" when it is not empty. Answers 1.
  bool writeOwnDesignCode(std::string& out) override;
  int32_t getChildHwnd() override;
  // The base build; then the nested window (made by `page` on the first build) is created
  // as a child of `page` with an id from 13000 and loads "scadaFileName" with no context,
  // and its "onLoad" fires. A file already open in the chain of outer pages (compared by
  // its resolved real path), or a nesting deeper than kMaxNesting, is not loaded: the
  // window stays empty and one line goes to the debug output. Answers 1.
  bool initFromObject(scada::PageWindow* page, const YUB_X& object) override;
  int32_t getType() override { return kBrickScadaWnd; }
  // The flag; the nested window shows while the brick and its ancestors are visible.
  void showBrick(uint8_t flag) override;
  void moveChildWindow() override;
  // The nested window's script face (counted) into the result; 0 without a nested window.
  uint8_t getScadaWnd(YUB_CallRecord* record) noexcept;

protected:
  // Ending also lets the nested window go (letInnerGo).
  void endContent() noexcept override;

public:

  // Why `file` may not be nested in `page`: the debug line, or empty when it may.
  static std::string refusalOf(scada::PageWindow* page, const std::string& file);

  std::unique_ptr<scada::PageWindow> innerWnd;
  std::string scadaFileName;

private:
  // The nested window goes now, or once a run of its page on the stack has returned.
  void letInnerGo() noexcept;
};

class ScadaBrick_HTML : public ScadaBrick,
                        public ScadaBrick_BasicWndComponent,
                        private gui::WebViewEvents {
public:
  ~ScadaBrick_HTML() override;
  // The window base's names, "navigate" and "getNewURL", then the brick base's table.
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  // "url" with the address built with (one reached by "navigate" is not saved). Answers 1.
  bool writeOwnDesignCode(std::string& out) override;
  // The window base's names, "url", then the brick base's.
  bool getPropText(const char* propName, std::string& out) override;
  // The view's window.
  gui::Control childControl() const override;
  int32_t getChildHwnd() override;
  // The view's control id; 0 without a view.
  int32_t getCtrlId() override;
  // createFromObject under the page's root group.
  bool initFromObject(scada::PageWindow* page, const YUB_X& object) override;
  int32_t getType() override { return kBrickHTML; }
  void moveChildWindow() override;

  // The base build, "url", then a new view (an earlier one destroyed) with id 1000 or the
  // first above it that no brick under `group` answers, silent, navigated to `url`.
  // Answers 1.
  bool createFromObject(scada::PageWindow* page, ScadaBrick_Combination* group,
                        const YUB_X& object);
  // The design tool "HTML": the tool frame at the point, then a view as above under the
  // page's root group with the current `url`.
  void createForTool(scada::PageWindow* page, int32_t x, int32_t y);

  std::string url;
  std::unique_ptr<gui::WebView> browser;

protected:
  // Ending also destroys the view.
  void endContent() noexcept override;

private:
  void createBrowser(scada::PageWindow* page, ScadaBrick_Combination* group);
  // The view itself, with `id`, under the page window (none without one).
  void makeBrowser(scada::PageWindow* page, int32_t id);
  // The view's new-window requests go to the page window, which alone decides.
  void onNewWindowRequested(std::string_view address, bool userInitiated) override;
  scada::PageWindow* browserPage_ = nullptr;  // the page the view lives in; not owned
};

class ScadaBrick_GoWnd : public ScadaBrick {
public:
  // Asks the Go module for a board ("Go::newGoWnd"); without the module goWnd stays none.
  ScadaBrick_GoWnd();
  ~ScadaBrick_GoWnd() override;
  // The base table first (a handler answering 1 wins), then every other name unchanged to
  // the board object; 0 without one.
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  // Writes nothing ("sizeX" and "sizeY" are not kept). Answers 1.
  bool writeOwnDesignCode(std::string& out) override;
  // The board's "getWndHandle"; 0 without a board.
  int32_t getChildHwnd() override;
  // The base build; "createWnd" with the page's window and an id from 13000; "setBoardSize"
  // only when both "sizeX" and "sizeY" exist. Answers 1.
  bool initFromObject(scada::PageWindow* page, const YUB_X& object) override;
  int32_t getType() override { return kBrickGoWnd; }
  void showBrick(uint8_t flag) override;
  void moveChildWindow() override;
  // The design tool "go": tool frame, "createWnd", shown, disabled in design mode.
  void createForTool(scada::PageWindow* page, int32_t x, int32_t y);

  YUB_X goWnd;

protected:
  // Ending also lets the board object go.
  void endContent() noexcept override;
};
