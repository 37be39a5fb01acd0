// A web view double for tests of the web view's owners: a real (offscreen) window of the
// window layer with the id and style words asked for, which loads nothing and records what
// its owner asks; a test plays the page's side (a finished load, a new-window request).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gui/web_view.h"

namespace gui::testing {

class FakeWebView final : public WebView {
public:
  FakeWebView(Window host, WebViewEvents* events);
  ~FakeWebView() override;

  // Every fake alive, oldest first.
  static const std::vector<FakeWebView*>& live();
  // Installs the fakes' factory for the life of the guard; the earlier factory after it.
  class Installed {
  public:
    Installed();
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

  private:
    WebViewFactory previous_;
  };

  // The page's side.
  void askNewWindow(const std::string& gbkUrl, bool userInitiated);
  void startLoad();
  void finishLoad(bool ok);
  void changeTitle(const std::string& gbkTitle);

  bool navigate(std::string_view gbkUrl) override;
  bool navigatePost(std::string_view gbkUrl, std::string_view body,
                    const std::vector<WebHeader>& headers) override;
  bool setHtml(std::string_view gbkHtml, std::string_view gbkBaseUrl) override;
  bool hasDocument() const override { return hasDocument_; }
  bool back() override;
  bool forward() override;
  bool reload() override;
  std::string url() const override { return url_; }
  std::string title() const override { return title_; }
  void setSilent(bool on) override { silent_ = on; }
  bool silent() const override { return silent_; }

  // A POST as it was asked.
  struct Post {
    std::string url;
    std::string body;
    std::vector<WebHeader> headers;
  };

  // Every address navigated to (POSTs included), in order; the POSTs alone; the HTML set
  // last and its base; the back, forward and reload requests as "back", "forward", "reload".
  std::vector<std::string> navigations;
  std::vector<Post> posts;
  std::string html;
  std::string baseUrl;
  std::vector<std::string> moves;
  WebViewEvents* events;

private:
  std::string url_;
  std::string title_;
  bool hasDocument_ = false;
  bool silent_ = false;
};

}  // namespace gui::testing
