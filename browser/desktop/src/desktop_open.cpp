// Opening commands, page files and HTML texts as pages of a desktop.
#include <memory>

#include "browser/desktop/desktop.h"
#include "objmodel/paths.h"
#include "browser/pages/command_value.h"
#include "browser/tabstrip/tab_strip_widget.h"
#include "browser/base/text_match.h"

namespace browser {
namespace {

// 准备载入...: a web page's tab before its title arrives.
constexpr char kPreparingText[] = "\xd7\xbc\xb1\xb8\xd4\xd8\xc8\xeb...";
// An HTML text's tab before its title arrives.
constexpr char kHtmlTextTab[] = "   ";

}  // namespace

CyubPage& CyubDesktop::appendPage(int kind, const std::string& tab) {
  pages_.push_back(std::make_unique<CyubPage>(kind));
  const int index = pageCount() - 1;
  insertTab(index, tab);
  pages_.back()->createWnd(parent_);
  // Fitted at once: a page made 60 pixels down would otherwise leave a gap under the strip
  // until the view is next resized.
  pages_.back()->resize();
  return *pages_.back();
}

void CyubDesktop::selectLast() { selectPage(pageCount() - 1); }

bool CyubDesktop::openCmd(YUB_X& command) {
  CommandParts parts;
  if (!readCommand(command, parts)) return false;
  for (int i = 0; i < pageCount(); ++i) {
    std::string url;
    if (pages_[std::size_t(i)]->getUrl(url) && url == parts.cmd) {
      selectPage(i);
      return true;
    }
  }
  // The first tab text by opener: web pages wait for their title, the others show the note.
  const struct {
    const char* scheme;
    int kind;
    bool webPage;
  } kOpeners[] = {{"http:", kPageHtml, true},  {"file:", kPageHtml, true},
                  {"https:", kPageHtml, true}, {"ldl:", kPageHtml, false},
                  {"edit:", kPageText, false}, {"SCADA:", kPageScada, false}};
  for (const auto& opener : kOpeners) {
    if (!startsWithNoCase(parts.cmd, opener.scheme)) continue;
    CyubPage& page = appendPage(opener.kind, opener.webPage ? kPreparingText : parts.note);
    const int id = page.pageId();
    page.openCmd(command);
    // The first text stands for the title the page opened with: a later change of another
    // page leaves it (refreshChangedTabTitles).
    noteTitleWritten(id);
    // An LDL, text or SCADA page has its title as soon as it is open; without a note (a plain
    // command, a file opened from disk) its tab shows that title rather than staying blank,
    // since no later event brings it. The page is found again: its script may have opened
    // pages after it while it was being opened.
    if (!opener.webPage && parts.note.empty()) {
      for (int i = 0; i < pageCount(); ++i)
        if (pages_[std::size_t(i)].get() == &page) refreshTabTitle(i);
    }
    selectLast();
    return true;
  }
  return false;
}

void CyubDesktop::openFile(const std::string& path) {
  std::string name, extension;
  objmodel::splitFileName(&extension, &name, path.c_str());
  CyubPage& page = appendPage(kPageScada, name + extension);
  const int id = page.pageId();
  page.openScadaFile(path);
  noteTitleWritten(id);
  selectLast();
}

void CyubDesktop::openHtmlText(const std::string& html) {
  CyubPage& page = appendPage(kPageHtml, kHtmlTextTab);
  if (HtmlPageKind* kind = htmlPageKind(); kind != nullptr && page.htmlPage() != nullptr)
    kind->writeHtmlText(*page.htmlPage(), html);
  noteTitleWritten(page.pageId());
  selectLast();
}

}  // namespace browser
