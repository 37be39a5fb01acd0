// The QtWebEngine web view: a QWebEngineView filling a window of the window layer, whose
// page keeps JavaScript dialogs and console output back while silent and hands every
// new-window request to the owner without opening anything. Local files that are no
// documents (FIFOs, devices, sockets) never reach the engine (local_file_requests.h).
#include "gui/web/qt_web_view.h"

#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdlib>
#include <cstring>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "gui/gui_thread.h"
#include "gui/web/local_file_requests.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "platform/debug.h"

namespace gui {
namespace {

class QuietPage final : public QWebEnginePage {
public:
  using QWebEnginePage::QWebEnginePage;
  bool silent = false;

protected:
  void javaScriptAlert(const QUrl& origin, const QString& text) override {
    if (!silent) QWebEnginePage::javaScriptAlert(origin, text);
  }
  bool javaScriptConfirm(const QUrl& origin, const QString& text) override {
    return silent ? false : QWebEnginePage::javaScriptConfirm(origin, text);
  }
  bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value,
                        QString* result) override {
    return silent ? false : QWebEnginePage::javaScriptPrompt(origin, text, value, result);
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override {
    if (!silent) QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
  }
};

// As root the engine refuses to start with its sandbox and ends the whole process. Unless the
// environment turned the sandbox off, no view is made then, so a page with a web view still
// runs (without it).
bool engineCanStart() {
  if (::geteuid() != 0) return true;
  const char* off = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
  if (off != nullptr && *off != '\0' && std::strcmp(off, "0") != 0) return true;
  const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  return flags != nullptr && std::strstr(flags, "--no-sandbox") != nullptr;
}

// Without shared GL contexts (asked for only when a GPU is there, see host_setup.cpp) the
// engine composes its frames in software; the view shows them through Qt Quick, which must
// then draw in software too: its default, OpenGL, would find no context to share. Set before
// the first view, as Qt Quick takes it when its first window is made; a back end the user
// chose (QT_QUICK_BACKEND) holds.
void chooseSceneGraph() {
  static bool chosen = false;
  if (chosen) return;
  chosen = true;
  if (QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) ||
      qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
    return;
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

QUrl urlOf(std::string_view gbkUrl) { return QUrl::fromUserInput(qtText(gbkUrl)); }

// An address as GBK that urlOf reads back as the same address: the readable form when GBK
// holds all of its characters, else the percent-encoded form (a character GBK lacks would
// become "?" and the address another one).
std::string gbkUrl(const QUrl& url) {
  const QString readable = url.toString();
  std::string gbk = gbkText(readable);
  if (qtText(gbk) == readable) return gbk;
  return url.toString(QUrl::FullyEncoded).toStdString();
}

class QtWebView final : public WebView {
public:
  QtWebView(Window host, WebViewEvents* events) : WebView(host), events_(events) {
    QWidget* hostWidget = qtWidget(host.handle());
    auto* layout = new QVBoxLayout(hostWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QWebEngineView(hostWidget);
    page_ = new QuietPage(view_);
    guardLocalFileRequests(page_->profile());
    view_->setPage(page_);
    layout->addWidget(view_);
    // Any load, a link the user followed included, gives the view a document.
    QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [this] {
      hasDocument_ = true;
      if (events_ != nullptr) events_->onLoadStarted(gbkUrl(page_->url()));
    });
    if (events_ == nullptr) return;
    QObject::connect(page_, &QWebEnginePage::loadFinished, view_,
                     [this](bool ok) { events_->onLoadFinished(ok); });
    QObject::connect(page_, &QWebEnginePage::urlChanged, view_,
                     [this](const QUrl& url) { events_->onUrlChanged(gbkUrl(url)); });
    QObject::connect(page_, &QWebEnginePage::titleChanged, view_, [this](const QString& title) {
      events_->onTitleChanged(gbkText(title));
    });
    // The request is never opened: without openIn() the engine loads nothing for it.
    QObject::connect(page_, &QWebEnginePage::newWindowRequested, view_,
                     [this](QWebEngineNewWindowRequest& request) {
                       events_->onNewWindowRequested(
                           gbkUrl(request.requestedUrl()),
                           request.isUserInitiated());
                     });
  }

  bool navigate(std::string_view gbkUrl) override {
    if (gbkUrl.empty()) return false;
    hasDocument_ = true;
    page_->load(urlOf(gbkUrl));
    return true;
  }
  bool navigatePost(std::string_view gbkUrl, std::string_view body,
                    const std::vector<WebHeader>& headers) override {
    if (gbkUrl.empty()) return false;
    QWebEngineHttpRequest request(urlOf(gbkUrl), QWebEngineHttpRequest::Post);
    request.setPostData(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    for (const WebHeader& h : headers)
      request.setHeader(QByteArray::fromStdString(h.name), QByteArray::fromStdString(h.value));
    hasDocument_ = true;
    page_->load(request);
    return true;
  }
  bool setHtml(std::string_view gbkHtml, std::string_view gbkBaseUrl) override {
    if (gbkBaseUrl.empty()) return false;
    hasDocument_ = true;
    page_->setHtml(qtText(gbkHtml), urlOf(gbkBaseUrl));
    return true;
  }
  bool hasDocument() const override { return hasDocument_; }
  bool back() override { return trigger(QWebEnginePage::Back); }
  bool forward() override { return trigger(QWebEnginePage::Forward); }
  bool reload() override { return trigger(QWebEnginePage::Reload); }
  std::string url() const override { return gbkUrl(page_->url()); }
  // The engine gives a page without a title its address instead: the whole URL for a file,
  // without the scheme (and a trailing "/") for a web page.
  std::string title() const override {
    const QString title = page_->title();
    const QUrl url = page_->url();
    if (title == url.toString() || title == url.toDisplayString() ||
        title == url.toString(QUrl::RemoveScheme | QUrl::StripTrailingSlash).mid(2))
      return {};
    return gbkText(title);
  }
  void setSilent(bool on) override { page_->silent = on; }
  bool silent() const override { return page_->silent; }

private:
  bool trigger(QWebEnginePage::WebAction action) {
    page_->triggerAction(action);
    return true;
  }
  WebViewEvents* events_;
  bool hasDocument_ = false;
  QWebEngineView* view_ = nullptr;  // owned by the host widget
  QuietPage* page_ = nullptr;       // owned by the view
};

}  // namespace

std::unique_ptr<WebView> createQtWebView(int32_t parent, int id, uint32_t style,
                                         WebViewEvents* events) {
  if (!engineCanStart()) {
    static bool told = false;
    if (!told)
      platform::debugOutput("web view: not made; as root the web engine needs "
                            "QTWEBENGINE_DISABLE_SANDBOX=1\n");
    told = true;
    return nullptr;
  }
  Window host = Window::create(parent, id, {}, style, nullptr);
  if (!host.alive()) return nullptr;
  std::unique_ptr<WebView> view;
  runOnGuiThread([&] {
    chooseSceneGraph();
    view = std::make_unique<QtWebView>(host, events);
  });
  return view;
}

void useQtWebView() noexcept { setWebViewFactoryIfNone(&createQtWebView); }

}  // namespace gui

extern "C" GUI_API gui::WebView* YUB_createQtWebView(int32_t parent, int id, uint32_t style,
                                                      gui::WebViewEvents* events) {
  return gui::createQtWebView(parent, id, style, events).release();
}
