// yubBrowser: the browser program. Qt's application stands where the graphics and COM
// libraries were started; the runtime and its modules are loaded from the program folder;
// the frame's configuration and lists are read; shut-down runs in the reverse order with
// the application object last.
#include <QApplication>
#include <QWidget>

#include "browser_app.h"
#include "gbk_texts.h"
#include "gui/qt_interop.h"
#include "objmodel/paths.h"

namespace {

// The frame's face toward the lists until the desktops and pages exist: the caption is shown,
// the desktop requests are not yet carried out.
class PlainFrameHost final : public browser::FrameHost {
public:
  explicit PlainFrameHost(QWidget& window) : window_(window) {}
  void closeAllDesktops() override {}
  void newDesktop(const std::string&, const std::string&, const std::string&) override {}
  void openCmd(YUB_X&) override {}
  void openCmdText(const std::string&) override {}
  void openHtmlText(const std::string&) override {}
  void setWindowTitle(const std::string& title) override {
    window_.setWindowTitle(gui::qtText(title));
  }
  std::optional<std::string> chooseUser(const std::vector<std::string>&,
                                        const std::string&) override {
    return std::nullopt;
  }

private:
  QWidget& window_;
};

}  // namespace

int main(int argc, char** argv) {
  // Must be set before the application exists: web views share one GL context.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  std::string folder;
  objmodel::getExeFolder(folder);

  int code = 0;
  {
    browser::BrowserApp browser(folder);
    {
      QWidget frame;
      frame.setWindowTitle(gui::qtText(browser::texts::kAppTitle));
      PlainFrameHost host(frame);
      browser.initInstance(host);
      frame.showMaximized();
      code = QApplication::exec();
    }  // windows first
    browser.exitInstance();
  }
  return code;  // the application object last
}
