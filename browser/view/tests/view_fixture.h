// What the view's tests share: the real runtime, modules and SCADA module in a fixture
// installation, a fake HTML page kind (the web engine cannot run here), a main frame with the
// real frame model whose desktop requests go to the view, "Util::winExec" recorded instead of
// starting programs, and the outcome of the view written as one line.
#pragma once
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "browser/core/frame_model.h"
#include "browser/core/gbk_texts.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "browser/pages/command_value.h"
#include "browser/pages/testing/pages_fixture.h"
#include "browser/tabstrip/tab_strip_widget.h"
#include "browser/view/browser_view.h"
#include "browser/view/program_watch.h"

namespace view_test {

// An HTML page that shows its address in a label: its control id the first free from 1000,
// its address and title the command it opened.
class FakeHtmlPage final : public pages_test::NullHtmlPage {
public:
  ~FakeHtmlPage() override { destroyWnd(); }
  bool createWnd(int32_t parentWindow) override {
    parent_ = parentWindow;
    id_ = browser::firstFreePageCtrlId(1000);
    label_ = new QLabel(gui::qtWidget(parentWindow));
    label_->setStyleSheet("background: white; color: #203060; font-size: 16px;");
    label_->setAlignment(Qt::AlignCenter);
    label_->setText(gui::qtText(url_));
    resize();
    return true;
  }
  bool openCmd(YUB_X& command) override {
    browser::CommandParts parts;
    if (!browser::readCommand(command, parts)) return false;
    url_ = parts.cmd;
    if (label_ != nullptr) label_->setText(gui::qtText(url_));
    return true;
  }
  bool ownsCtrlId(int id) override { return label_ != nullptr && id == id_; }
  void destroyWnd() override {
    delete label_;
    label_ = nullptr;
  }
  void show(bool visible) override {
    if (label_ != nullptr) label_->setVisible(visible);
  }
  void resize() override {
    QWidget* parent = gui::qtWidget(parent_);
    if (label_ != nullptr && parent != nullptr)
      label_->setGeometry(0, 50, parent->width(), std::max(0, parent->height() - 50));
  }
  bool getTitle(std::string& out) override { return out = "title of " + url_, true; }
  bool getTabTitle(std::string& out) override { return out = url_.substr(url_.find(':') + 1), true; }
  bool getUrl(std::string& out) override { return out = url_, true; }
  bool activate(bool) override { return true; }

  int id() const { return id_; }

private:
  int32_t parent_ = 0;
  int id_ = 0;
  QLabel* label_ = nullptr;
  std::string url_;
};

class FakeHtmlKind final : public browser::HtmlPageKind {
public:
  std::unique_ptr<browser::YUB_IPage> make() override { return std::make_unique<FakeHtmlPage>(); }
  bool writeHtmlText(browser::YUB_IPage& page, const std::string& html) override {
    YUB_X text(html.c_str());
    return page.openCmd(text);
  }
};

// The program lines "Util::winExec" was asked to start (this process only).
inline std::vector<std::string>& startedPrograms() {
  static std::vector<std::string> lines;
  return lines;
}

inline uint8_t recordWinExec(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 1 || r->argv[0] == nullptr || !r->argv[0]->isString()) return 0;
  startedPrograms().push_back(r->argv[0]->getCStr());
  if (r->result != nullptr) r->result->setInt(1);
  return 1;
}

// The frame's face as page scripts reach it: "onCmd"(command) opens the command as the
// application object does; every other name is not answered.
class CmdFace final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (std::string(r->name) != "onCmd" || r->argc != 1 || !r->argv[0]->isString()) return 0;
    if (browser::CyubBrowserView* view = browser::browserView())
      view->openCmdText(r->argv[0]->getCStr(), "");
    return 1;
  }
};

// The main frame: the real frame model over the fixture installation; what the model asks
// of the windows goes to the view.
class TestFrame final : public browser::ViewFrame, public browser::FrameHost {
public:
  explicit TestFrame(const std::string& programFolder) : model_(*this, programFolder) {}

  browser::FrameModel& model() override { return model_; }
  void refreshTitleAndAddress() override { told.push_back("refresh"); }
  void setAddressText(const std::string& address) override { told.push_back("address " + address); }
  void setTitleText(const std::string& title) override { told.push_back("title " + title); }
  void setStatusText(const std::string& text) override { told.push_back("status " + text); }
  YUB_IEntry* face() override { return &face_; }
  void pushAsyncCmd(YUB_X& command) override {
    std::string name, arg;
    Wrapper_YUB_IContainer(command).getString("name", name);
    Wrapper_YUB_IContainer(command).getString("arg0", arg);
    told.push_back("push " + name + " " + arg);
  }

  void closeAllDesktops() override { view->closeAllDesktops(); }
  bool mayCloseAllDesktops() override { return view->mayCloseAllDesktops(); }
  void newDesktop(const std::string& title, const std::string& key,
                  const std::string& firstPage) override {
    view->newDesktop(title, key);
    view->openFile(firstPage);
  }
  void openCmd(YUB_X& command) override { view->openCmd(command, true); }
  void openCmdText(const std::string& text) override { view->openCmdText(text, ""); }
  void openHtmlText(const std::string& html) override { view->openHtmlText(html); }
  void setWindowTitle(const std::string&) override {}
  std::optional<std::string> chooseUser(const std::vector<std::string>&,
                                        const std::string&) override {
    return std::nullopt;
  }

  browser::CyubBrowserView* view = nullptr;
  std::vector<std::string> told;

private:
  CmdFace face_;
  browser::FrameModel model_;
};

class ViewTest : public pages_test::PagesTest {
protected:
  void SetUp() override {
    PagesTest::SetUp();
    browser::setHtmlPageKind(&html);
    window = std::make_unique<QWidget>();
    window->resize(800, 500);
    startedPrograms().clear();
  }
  void TearDown() override {
    browser::recordProgramStarts(nullptr);
    bv.reset();
    frame.reset();
    window.reset();
    browser::setHtmlPageKind(nullptr);
    PagesTest::TearDown();
  }

  // Program starts recorded from now on: the runtime's and the watched ones.
  void recordPrograms() {
    YUB_X name("Util::winExec"), handler;
    handler.setMethod(&recordWinExec);
    ASSERT_EQ(objmodel::sendRuntime("Util::injectAPI", nullptr, {&name, &handler}), 1);
    browser::recordProgramStarts([](const std::string& line) {
      startedPrograms().push_back(line);
      return true;
    });
  }
  // A view in the window, with a frame or without, created.
  void makeView(bool withFrame = true) {
    if (withFrame) frame = std::make_unique<TestFrame>(programFolder());
    bv = std::make_unique<browser::CyubBrowserView>(window.get(), frame.get());
    if (frame) frame->view = bv.get();
    bv->resize(window->size());
    bv->create();
    window->show();
  }

  // Every desktop as "[title|key] page page ..." (the default title written "*"), then "run: line" for every program
  // started; the installation's root written as "R".
  std::string outcome() {
    std::string out;
    for (int i = 0; i < bv->desktopCount(); ++i) {
      browser::CyubDesktop* desktop = bv->desktop(i);
      const std::string title = desktop->name() == browser::texts::kDefaultDesktopTitle
                                    ? std::string("*")
                                    : desktop->name();
      out += (i ? " [" : "[") + title + "|" + desktop->key() + "]";
      for (int p = 0; p < desktop->pageCount(); ++p) {
        std::string url;
        desktop->page(p)->getUrl(url);
        out += " " + url;
      }
    }
    for (const std::string& line : startedPrograms()) out += (out.empty() ? "run: " : " run: ") + line;
    return rooted(out);
  }
  std::string rooted(std::string text) const {
    std::string slashes = tree.sys(""), backslashes = slashes;
    for (char& c : backslashes)
      if (c == '/') c = '\\';
    for (const std::string& root : {slashes, backslashes})
      for (std::size_t at; (at = text.find(root)) != std::string::npos;)
        text.replace(at, root.size(), "R");
    return text;
  }
  // The desktop strip's tab texts.
  std::vector<std::string> desktopTabs() {
    std::vector<std::string> out;
    for (const auto& item : bv->desktopStrip()->model().items()) out.push_back(item.text);
    return out;
  }
  // Sets `$$cmds`[key] to the command text.
  void storeCmd(const std::string& key, const std::string& cmd) {
    YUB_X k(key.c_str()), v(cmd.c_str());
    Wrapper_YUB_IContainer(frame->model().cmds()).set(&k, &v);
  }

  FakeHtmlKind html;
  std::unique_ptr<QWidget> window;
  std::unique_ptr<TestFrame> frame;
  std::unique_ptr<browser::CyubBrowserView> bv;
};

}  // namespace view_test
