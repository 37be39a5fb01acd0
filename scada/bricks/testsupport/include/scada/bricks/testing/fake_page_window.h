// A page window for brick tests: a real window of the window layer (offscreen in tests)
// that bricks create their controls in, with a page context, and a record of everything
// the bricks ask of the page (events fired, commands posted and delivered, tool frames,
// new-window requests, pages loaded).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/window.h"
#include "scada/bricks/page_window.h"

namespace scada::testing {

class FakePageWindow : public PageWindow, private gui::WindowEvents {
public:
  // With `withWindow`, a shown top-level window of 400 x 300 (when a GUI application
  // exists); otherwise no window until createWnd.
  explicit FakePageWindow(bool withWindow = true);
  ~FakePageWindow() override;

  // What a test sets.
  void setDesignMode(bool on) { designMode_ = on; }
  void setRootGroup(ScadaBrick_Combination* root) { root_ = root; }
  void setScriptFace(YUB_IEntry* face) { face_ = face; }
  void setEventAnswer(bool ran) { eventAnswer_ = ran; }

  struct FiredEvent {
    std::string name;
    YUB_IEntry* target;
    PageWindow* page;
  };
  struct Command {
    int id, code;
    int32_t source;
    bool operator==(const Command&) const = default;
  };
  struct ToolFrame {
    ScadaBrick* brick;
    int x, y;
  };
  struct NewWindowRequest {
    std::string address;
    bool userInitiated;
  };
  struct LoadedPage {
    std::string file;
    bool withContext;
  };

  std::vector<FiredEvent> firedEvents;
  // WM_COMMAND notifications delivered to the window (posted by postCommand or sent by a
  // control of the page), in order of arrival.
  std::vector<Command> commands;
  std::vector<ToolFrame> toolFrames;
  std::vector<NewWindowRequest> newWindowRequests;
  std::vector<LoadedPage> loadedPages;
  // Enter keys offered to the page: the focused control's handle; answered with
  // enterAnswer.
  std::vector<int32_t> enterKeys;
  bool enterAnswer = false;
  // Runs for a brick that reports leaving the tree, while it still lives.
  std::function<void(ScadaBrick*)> onBrickLeaving;

  // PageWindow
  int32_t windowHandle() const override { return window_.handle(); }
  bool designMode() const override { return designMode_; }
  YUB_Container* pageContext() override { return context_; }
  ScadaBrick_Combination* rootGroup() override { return root_; }
  YUB_IEntry* scriptFace() override { return face_; }
  bool hasChildWithId(int id) const override;
  int firstFreeChildId(int base) const override;
  ScreenPoint clientToScreen(ScreenPoint client) const override;
  void initToolBrickFrame(int x, ScadaBrick* brick, int y) override;
  bool fireBrickEvent(std::string_view eventName, YUB_IEntry* target) override;
  void postCommand(int id, int code, int32_t source) override;
  void requestNewWindow(std::string_view address, bool userInitiated) override;
  std::unique_ptr<PageWindow> newInnerPage() override;
  bool createWnd(int32_t parent, int id, uint32_t style) override;
  bool loadPage(const char* file, YUB_IEntry* context) override;
  std::string pageFile() const override;
  PageWindow* outerPage() const override { return outer_; }
  void brickLeaving(ScadaBrick* brick) noexcept override {
    if (onBrickLeaving) onBrickLeaving(brick);
  }
  // The page the window shows as far as nesting goes (no load recorded).
  void setPageFile(const std::string& file) { pageFile_ = file; }

private:
  void onMessage(uint32_t message, uint64_t wParam, int64_t lParam) override;
  bool onEnterKey(int32_t focused) override;

  gui::Window window_;
  YUB_Container* context_;
  bool designMode_ = false;
  bool eventAnswer_ = true;
  ScadaBrick_Combination* root_ = nullptr;
  YUB_IEntry* face_ = nullptr;
  PageWindow* outer_ = nullptr;
  std::string pageFile_;
};

}  // namespace scada::testing
