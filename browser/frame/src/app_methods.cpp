// The application object's method table: 34 names and their handlers. A refused call
// answers 0 and changes nothing; pages do not test the byte.
#include <string_view>

#include "browser/frame/app_object.h"
#include "browser/core/gbk_texts.h"
#include "browser/html/html_pages.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"

namespace browser {
namespace {

// An argument's value, references followed; null when absent.
YUB_IX* arg(YUB_CallRecord* r, int index) {
  // The value is followed through deref, so handlers test the type of what a reference points to;
  // an index past the arguments gives null here too.
  YUB_X* value = objmodel::argAt(r, index);
  return value != nullptr ? value->deref() : nullptr;
}

// Exactly `count` arguments, none of them missing.
bool exactly(YUB_CallRecord* r, uint16_t count) {
  // Both tests are needed: the count alone lets through a call with an empty slot, and several
  // handlers then read argv directly.
  return objmodel::argcIs(r, count) && objmodel::argsPresent(r);
}

// False for an absent, non-string or unreadable argument; callers then refuse the call, or, like
// textOrEmpty, keep what the text held before.
bool stringArg(YUB_CallRecord* r, int index, std::string& out) {
  YUB_IX* held = arg(r, index);
  return held != nullptr && held->isString() && held->getString(out) == 1;
}

// The argument's text when it is a string, else empty.
std::string textOrEmpty(YUB_CallRecord* r, int index) {
  std::string text;
  // The answer of stringArg is not needed: when the read is refused the text stays as it was made,
  // empty.
  stringArg(r, index, text);
  return text;
}

// The object a value holds; null for an absent or non-object value. Handlers use it as a test and
// then pass the argv slot itself on.
YUB_IEntry* objectArg(YUB_CallRecord* r, int index) {
  YUB_IX* held = arg(r, index);
  return held != nullptr && held->isObject() ? held->getObject() : nullptr;
}

void putInt(YUB_CallRecord* r, int32_t value) {
  // A call made without a result slot still succeeds; the value is simply not written.
  if (r->result != nullptr) r->result->setInt(value);
}
void putString(YUB_CallRecord* r, const std::string& value) {
  if (r->result != nullptr) r->result->setString(value);
}

// A page-command record {"name": name, "arg0": …, "arg1": …}, copies of the values given.
YUB_X pageCommand(const char* name, YUB_X* arg0, YUB_X* arg1 = nullptr) {
  YUB_X record;
  // The record is made a container before members are set. An absent arg1 leaves its key out
  // rather than storing a null, so a refresh record holds only "name" and "arg0".
  objmodel::sendUtil_newObject(&record);
  Wrapper_YUB_IContainer members(record);
  YUB_X nameKey("name"), nameValue(name), key0("arg0"), key1("arg1");
  members.set(&nameKey, &nameValue);
  if (arg0 != nullptr) members.set(&key0, arg0);
  if (arg1 != nullptr) members.set(&key1, arg1);
  return record;
}

}  // namespace

// Each handler answers 1 when the call is handled and 0 when it is refused; the table at the end
// maps the script's method name to it.
struct AppObject::Methods {
  using Handler = uint8_t (*)(AppObject&, YUB_CallRecord*);

  // The frame's lifetime is its window's: "delete" only answers.
  static uint8_t deleteObject(AppObject&, YUB_CallRecord*) { return 1; }

  // Any single string is handled, and the answer is always 0: no type name matches this object.
  static uint8_t isType(AppObject&, YUB_CallRecord* r) {
    std::string name;
    if (!exactly(r, 1) || !stringArg(r, 0, name)) return 0;
    putInt(r, 0);
    return 1;
  }

  // With a page titled "T" at "u" the text is "T\r\nu\r\n"; without a view or page it is empty,
  // and the call is handled either way.
  static uint8_t getCurPageTitleAndCmd(AppObject& self, YUB_CallRecord* r) {
    std::string title, url, text;
    FrameView* view = self.window_.view();
    if (view != nullptr && view->currentPageTitleAndUrl(title, url))
      text = title + "\r\n" + url + "\r\n";
    putString(r, text);
    return 1;
  }

  // Every string argument is joined in order and others are skipped: ("ab", 5, "cd") copies
  // "abcd"; no arguments copies an empty text.
  static uint8_t copyToClipBoard(AppObject& self, YUB_CallRecord* r) {
    std::string text, piece;
    for (int i = 0; i < r->argc; ++i)
      if (stringArg(r, i, piece)) text += piece;
    self.window_.copyToClipboard(text);
    return 1;
  }

  static uint8_t checkBeginDragingBorder(AppObject& self, YUB_CallRecord*) {
    // The byte is the window's answer, so a drag begun while maximised answers 0.
    return self.window_.beginDrag() ? 1 : 0;
  }
  static uint8_t checkDragingBorder(AppObject& self, YUB_CallRecord*) {
    return self.window_.dragStep() ? 1 : 0;
  }
  static uint8_t checkDropBorder(AppObject& self, YUB_CallRecord*) {
    return self.window_.dropDrag() ? 1 : 0;
  }

  static uint8_t popMainMenu(AppObject& self, YUB_CallRecord* r) {
    YUB_IX* index = arg(r, 1);
    int32_t which = 0;
    if (!exactly(r, 2) || objectArg(r, 0) == nullptr || index == nullptr || !index->isInt() ||
        index->getInt(which) != 1)
      return 0;
    // The brick goes on as the raw argv slot; the index must be an int, so (brick, 2) pops
    // sub-menu 2 and (brick, "2") is refused.
    return self.window_.popMainMenu(*r->argv[0], which) ? 1 : 0;
  }

  static uint8_t minSize(AppObject& self, YUB_CallRecord*) {
    self.window_.minimize();
    return 1;
  }
  static uint8_t restoreSize(AppObject& self, YUB_CallRecord*) {
    self.window_.restoreSize();
    return 1;
  }
  static uint8_t exit(AppObject& self, YUB_CallRecord*) {
    self.window_.postExit();
    return 1;
  }

  static uint8_t goBack(AppObject& self, YUB_CallRecord*) {
    // Without a view nothing happens, yet the call still answers handled.
    if (FrameView* view = self.window_.view()) view->goBack();
    return 1;
  }
  static uint8_t goNext(AppObject& self, YUB_CallRecord*) {
    if (FrameView* view = self.window_.view()) view->goForward();
    return 1;
  }
  static uint8_t refreshPage(AppObject& self, YUB_CallRecord*) {
    if (FrameView* view = self.window_.view()) view->refresh();
    return 1;
  }

  static uint8_t switchSmartKeyboard(AppObject&, YUB_CallRecord*) {
    // The switch is process-wide, so toggling it from any page changes it for every page.
    setTypeToSearch(!typeToSearchOn());
    return 1;
  }
  static uint8_t getSmartKeyboardState(AppObject&, YUB_CallRecord* r) {
    putInt(r, typeToSearchOn() ? 1 : 0);
    return 1;
  }
  static uint8_t getNavBarState(AppObject& self, YUB_CallRecord* r) {
    putInt(r, self.window_.navBarVisible() ? 1 : 0);
    return 1;
  }
  static uint8_t showAbout(AppObject& self, YUB_CallRecord*) {
    self.window_.showAbout();
    return 1;
  }
  static uint8_t switchTB_Nav(AppObject& self, YUB_CallRecord*) {
    self.window_.toggleNavBar();
    return 1;
  }

  // (text) or (text, caption): a value that is not a string shows as an empty text.
  static uint8_t messageBox(AppObject& self, YUB_CallRecord* r) {
    // The count is checked before argsPresent, so three arguments are refused even when all are
    // present.
    if ((r->argc != 1 && r->argc != 2) || !objmodel::argsPresent(r)) return 0;
    self.window_.messageBox(textOrEmpty(r, 0), r->argc == 2 ? textOrEmpty(r, 1) : "");
    return 1;
  }

  static uint8_t onNewDesktop(AppObject& self, YUB_CallRecord* r) {
    // Only a call with no arguments is accepted; the desktop gets the default title and key and
    // opens no first page.
    if (!objmodel::argcIs(r, 0)) return 0;
    if (FrameView* view = self.window_.view())
      view->newDesktop(texts::kDefaultDesktopTitle, texts::kDefaultDesktopKey, "");
    return 1;
  }

  static uint8_t openDesktop(AppObject& self, YUB_CallRecord* r) {
    std::string key;
    if (!exactly(r, 1) || !stringArg(r, 0, key)) return 0;
    if (FrameView* view = self.window_.view()) view->openDesktop(key);
    return 1;
  }

  // (command) or (command, note): the command a non-empty string, a note that is not a
  // string empty.
  static uint8_t onCmd(AppObject& self, YUB_CallRecord* r) {
    std::string command;
    if ((r->argc != 1 && r->argc != 2) || !objmodel::argsPresent(r) ||
        !stringArg(r, 0, command) || command.empty())
      return 0;
    if (FrameView* view = self.window_.view())
      view->openCmdText(command, r->argc == 2 ? textOrEmpty(r, 1) : "");
    return 1;
  }

  static uint8_t onSmartkeyCmd(AppObject& self, YUB_CallRecord* r) {
    std::string text;
    if (!exactly(r, 1) || !stringArg(r, 0, text) || text.empty()) return 0;
    // The text goes to the model, not the view, so this works even before the view exists.
    self.model_.openSmartkeyText(text);
    return 1;
  }

  static uint8_t getSCADA_Path(AppObject&, YUB_CallRecord* r) {
    // Unlike the other getters, this one refuses a call that gives no result slot.
    if (r->result == nullptr) return 0;
    putString(r, "/yubBrowserData/SCADA");
    return 1;
  }

  static uint8_t getCurrentDesktop_Path(AppObject& self, YUB_CallRecord* r) {
    FrameView* view = self.window_.view();
    if (r->result == nullptr || view == nullptr) return 0;
    // Without a current desktop the default key is used, so the answer is still a folder.
    const std::string key = view->currentDesktopKey().value_or(texts::kDefaultDesktopKey);
    putString(r, self.model_.desktopFolder(key));
    return 1;
  }

  static uint8_t asynRefreshPage(AppObject& self, YUB_CallRecord* r) {
    if (!exactly(r, 1)) return 0;
    // The record is only queued; the page is refreshed on a later timer tick, after this call has
    // returned.
    YUB_X record = pageCommand("refreshPage", r->argv[0]);
    return self.pushAsyncCmd(record) ? 1 : 0;
  }

  static uint8_t asynReloadPage(AppObject& self, YUB_CallRecord* r) {
    if (!exactly(r, 2)) return 0;
    // The two arguments are stored as given, without the type checks other handlers make.
    YUB_X record = pageCommand("reloadPage", r->argv[0], r->argv[1]);
    return self.pushAsyncCmd(record) ? 1 : 0;
  }

  static uint8_t getCurPageID(AppObject& self, YUB_CallRecord* r) {
    FrameView* view = self.window_.view();
    // Without a view the answer is 0, the same as when there is no current page.
    putInt(r, view != nullptr ? view->currentPageId() : 0);
    return 1;
  }

  static uint8_t getCurPageCmd(AppObject& self, YUB_CallRecord* r) {
    std::string title, url;
    FrameView* view = self.window_.view();
    // The address is cleared whenever the look-up fails, so the answer is empty without a page.
    if (view == nullptr || !view->currentPageTitleAndUrl(title, url)) url.clear();
    putString(r, url);
    return 1;
  }

  static uint8_t onPageTitleChange(AppObject& self, YUB_CallRecord* r) {
    if (!exactly(r, 1)) return 0;
    FrameView* view = self.window_.view();
    // A non-object argument is still handled, but nothing is refreshed.
    if (objectArg(r, 0) != nullptr && view != nullptr) view->postRefreshTitles();
    return 1;
  }

  // Accepted with one argument and otherwise ignored.
  static uint8_t onPageUrlChange(AppObject&, YUB_CallRecord* r) { return exactly(r, 1) ? 1 : 0; }

  // (embedded-browser window): the address it wants to open ("getNewPageUrl") queued as a
  // new page. Refused without an object; an empty address queues nothing.
  static uint8_t requestNewPage(AppObject& self, YUB_CallRecord* r) {
    if (!exactly(r, 1) || objectArg(r, 0) == nullptr) return 0;
    // The callback queues each record made from the window's address; the reference to self is
    // used only during this call.
    queueNewPageFromCefWnd(*r->argv[0], [&self](YUB_X& record) { self.pushAsyncCmd(record); });
    return 1;
  }

  static uint8_t setStatusbarText(AppObject& self, YUB_CallRecord* r) {
    std::string text;
    if (!exactly(r, 1) || !stringArg(r, 0, text)) return 0;
    // The text is the page's: it goes when the page goes, and comes back with its tab.
    FrameView* view = self.window_.view();
    // Without a view, or a page to take the text, it goes straight to status bar pane 0.
    if (view == nullptr || !view->setPageStatusText(text)) self.window_.setStatusText(text);
    return 1;
  }

  struct Row {
    std::string_view name;
    Handler handler;
  };
  // Names are matched exactly and with regard to case; the first row whose name matches wins.
  static constexpr Row kTable[] = {
      {"delete", &deleteObject},
      {"isType", &isType},
      {"getCurPageTitleAndCmd", &getCurPageTitleAndCmd},
      {"copyToClipBoard", &copyToClipBoard},
      {"checkBeginDragingBorder", &checkBeginDragingBorder},
      {"checkDragingBorder", &checkDragingBorder},
      {"checkDropBorder", &checkDropBorder},
      {"popMainMenu", &popMainMenu},
      {"minSize", &minSize},
      {"restoreSize", &restoreSize},
      {"exit", &exit},
      {"goBack", &goBack},
      {"goNext", &goNext},
      {"refreshPage", &refreshPage},
      {"switchSmartKeyboard", &switchSmartKeyboard},
      {"getSmartKeyboardState", &getSmartKeyboardState},
      {"getNavBarState", &getNavBarState},
      {"showAbout", &showAbout},
      {"switchTB_Nav", &switchTB_Nav},
      {"messageBox", &messageBox},
      {"onNewDesktop", &onNewDesktop},
      {"openDesktop", &openDesktop},
      {"onCmd", &onCmd},
      {"onSmartkeyCmd", &onSmartkeyCmd},
      {"getSCADA_Path", &getSCADA_Path},
      {"getCurrentDesktop_Path", &getCurrentDesktop_Path},
      {"asynRefreshPage", &asynRefreshPage},
      {"asynReloadPage", &asynReloadPage},
      {"getCurPageID", &getCurPageID},
      {"getCurPageCmd", &getCurPageCmd},
      {"onPageTitleChange", &onPageTitleChange},
      {"onPageUrlChange", &onPageUrlChange},
      {"requestNewPage", &requestNewPage},
      {"setStatusbarText", &setStatusbarText},
  };
  // Keeps the table at the 34 names the object declares it answers.
  static_assert(std::size(kTable) == 34);
};

uint8_t AppObject::dispatch(YUB_CallRecord* record) noexcept {
  const std::string_view name(record->name);
  try {
    for (const Methods::Row& row : Methods::kTable)
      if (row.name == name) return row.handler(*this, record);
    // Any other name is the scripts' own: kept on the extension container.
    return extension_.isObject() ? extension_.getObject()->entry(record) : 0;
  } catch (...) {
    // entry is noexcept, so any exception from a handler or the extension becomes a refused call
    // instead of ending the program.
    return 0;
  }
}

}  // namespace browser
