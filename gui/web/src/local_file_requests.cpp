// The web engine's guard against local files that are no documents (see local_file_requests.h).
#include "gui/web/local_file_requests.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace gui {
namespace {

// The path the engine opens for a file:// address: its percent escapes decoded to raw bytes,
// as the engine decodes them (a name in GBK or any other encoding stays the same bytes).
QByteArray enginePathOf(const QUrl& url) {
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

// Runs on the GUI thread for every request of the profile's pages, before the engine acts
// on it: pages, frames, pictures, scripts and the page's own requests alike.
class LocalFileGuard final : public QWebEngineUrlRequestInterceptor {
public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (!engineMayRequest(info.requestUrl())) info.block(true);
  }
};

}  // namespace

bool engineMayRequest(const QUrl& url) {
  if (!url.isLocalFile()) return true;
  const QByteArray path = enginePathOf(url);
  struct stat st {};
  if (path.isEmpty() || ::stat(path.constData(), &st) != 0) return true;
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

void guardLocalFileRequests(QWebEngineProfile* profile) {
  if (profile == nullptr ||
      profile->findChild<LocalFileGuard*>(QString(), Qt::FindDirectChildrenOnly) != nullptr)
    return;
  // A child of the profile, so it lives exactly as long as the profile that calls it.
  profile->setUrlRequestInterceptor(new LocalFileGuard(profile));
}

}  // namespace gui
