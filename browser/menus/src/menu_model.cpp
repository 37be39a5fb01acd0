// Menu 128 and its dynamic sub-menus.
#include "browser/menus/menu_model.h"

#include "browser/menus/menu_host.h"

#include <map>

#include "objmodel/proxies.h"
#include "objmodel/text.h"
#include "browser/base/text_match.h"

namespace browser::menus {
namespace {

using Item = MenuItem;

// The text of a command entry in the dynamic menus: its "note" when it has one (empty when
// that note is no string), else its "cmd".
std::string itemText(YUB_X& entry) {
  Wrapper_YUB_IContainer e(entry);
  YUB_X noteName("note");
  std::string text;
  // The result becomes the label of each command item that fillDesktop and fillNavigate build.
  if (e.have(&noteName)) {
    e.getString("note", text);
    return text;
  }
  e.getString("cmd", text);
  return text;
}

// True only when the list has a slot at index (get answers 1) and that slot holds an object.
// Callers skip the position otherwise, but a skipped entry still uses up its position-based id.
bool entryAt(YUB_X& list, int32_t index, YUB_X& out) {
  YUB_X at(index);
  return Wrapper_YUB_IContainer(list).get(&at, &out) == 1 && out.isObject();
}

// The names of a "#"-path, empty ones dropped.
std::vector<std::string> pathNames(const std::string& path) {
  // For example "A##B#" yields {A, B}. A path made only of "#" characters yields an empty list,
  // which popupOf answers with null.
  std::vector<std::string> pieces, names;
  objmodel::splitText(path.c_str(), pieces, "#");
  for (std::string& piece : pieces)
    if (!piece.empty()) names.push_back(std::move(piece));
  return names;
}

// The Navigate sub-menu's pop-ups by path ("A#B"), the empty path for the sub-menu itself.
class PopupMap {
public:
  // The empty path maps to the sub-menu itself. The first name of every path therefore finds its
  // parent here, and top-level pop-ups are appended to the sub-menu's own items.
  explicit PopupMap(Item& root) { map_[""] = &root; }
  // The pop-up of a path, made with its missing ancestors; null for an empty path.
  Item* popupOf(const std::string& path) {
    // Walks the path one prefix at a time. On a fresh map, "A#B" first looks up "A", appends
    // pop-up A to the sub-menu and records it. It then looks up "A#B" with parent "A", appends
    // pop-up B to A and returns B. A later "A#C" reuses A and only adds C.
    std::vector<std::string> names = pathNames(path);
    if (names.empty()) return nullptr;
    std::string prefix, parentPath;
    Item* found = nullptr;
    for (const std::string& name : names) {
      parentPath = prefix;
      // Prefixes are rebuilt from the names with empties dropped, so "A##B" and "A#B" reach the
      // same pop-up.
      prefix = prefix.empty() ? name : prefix + "#" + name;
      auto known = map_.find(prefix);
      if (known != map_.end()) {
        found = known->second;
        continue;
      }
      auto parent = map_.find(parentPath);
      if (parent == map_.end()) return nullptr;
      // A new pop-up goes at the end of its parent, so sibling order is the order in which paths
      // are first seen.
      parent->second->items.push_back(Item::popup(name));
      found = &parent->second->items.back();
      map_[prefix] = found;
    }
    return found;
  }

private:
  std::map<std::string, Item*> map_;
};

// Clears the sub-menu first, so each call rebuilds it from cmds alone.
void fillDesktop(Item& menu, YUB_X& cmds) {
  menu.items.clear();
  const int32_t size = Wrapper_YUB_IContainer(cmds).getSize();
  // The id is tied to the entry's position j, not to how many items were added. With only entries
  // 0 and 2 matching, the items get kFirstDynamicId and kFirstDynamicId + 2. The scan stops at the
  // first position whose id would pass kLastDynamicId, even if later entries would match.
  for (int32_t j = 0; j < size && kFirstDynamicId + j <= kLastDynamicId; ++j) {
    YUB_X entry;
    std::string cmd;
    if (!entryAt(cmds, j, entry) || !Wrapper_YUB_IContainer(entry).getString("cmd", cmd))
      continue;
    // The prefix test ignores case, so a cmd beginning "Desktop:" also qualifies. Entries without
    // a string cmd were already skipped above.
    if (startsWithNoCase(cmd, "desktop:"))
      menu.items.push_back(Item::command(kFirstDynamicId + j, itemText(entry)));
  }
}

void fillNavigate(Item& menu, YUB_X& cmds, YUB_X& tree) {
  menu.items.clear();
  // Built over the cleared sub-menu, so pop-ups from an earlier fill are gone before any path is
  // looked up.
  PopupMap popups(menu);
  const int32_t treeSize = Wrapper_YUB_IContainer(tree).getSize();
  // The first pass lays out the tree in its own order. An empty string adds a top-level separator;
  // any other string creates its pop-up and ancestors, even if no command lands there. Non-string
  // slots are skipped.
  for (int32_t i = 0; i < treeSize; ++i) {
    YUB_X at(i), path;
    if (Wrapper_YUB_IContainer(tree).get(&at, &path) != 1 || !path.isString()) continue;
    // A string whose text pointer is null counts as empty and so becomes a separator.
    const std::string text = path.getCStr() != nullptr ? path.getCStr() : "";
    if (text.empty()) menu.items.push_back(Item::separator());
    else popups.popupOf(text);
  }
  const int32_t size = Wrapper_YUB_IContainer(cmds).getSize();
  // The second pass uses the same position-based ids and limit as fillDesktop, so a command has
  // one id in both sub-menus.
  for (int32_t j = 0; j < size && kFirstDynamicId + j <= kLastDynamicId; ++j) {
    YUB_X entry, navigateName("navigate"), cmdName("cmd"), navigate;
    if (!entryAt(cmds, j, entry)) continue;
    Wrapper_YUB_IContainer e(entry);
    // Only entries holding both members take part; itemText then picks the label.
    if (!e.have(&navigateName) || !e.have(&cmdName)) continue;
    const std::string text = itemText(entry);
    std::vector<std::string> paths;
    e.get(&navigateName, &navigate);
    // The navigate member may be one path or a list of paths. A list puts the same command, with
    // the same id, into each named pop-up; non-string list slots are dropped.
    if (navigate.isString()) {
      paths.push_back(navigate.getCStr() != nullptr ? navigate.getCStr() : "");
    } else if (navigate.isObject()) {
      const int32_t count = Wrapper_YUB_IContainer(navigate).getSize();
      for (int32_t k = 0; k < count; ++k) {
        YUB_X at(k), path;
        if (Wrapper_YUB_IContainer(navigate).get(&at, &path) == 1 && path.isString())
          paths.push_back(path.getCStr() != nullptr ? path.getCStr() : "");
      }
    }
    // A path not named in the tree gets its pop-ups created here, after the tree's. An empty path
    // has no pop-up, so the command is not added for it.
    for (const std::string& path : paths)
      if (Item* popup = popups.popupOf(path))
        popup->items.push_back(Item::command(kFirstDynamicId + j, text));
  }
}

// Flattens the tree depth first: a pop-up's line comes just before its children's lines at depth +
// 1. A sub-menu holding pop-up A with one command gives A at depth 0, then the command at depth 1.
void addLines(const Item& menu, int depth, const std::function<bool(int)>& isChecked,
              const std::function<bool(int)>& isEnabled, std::vector<gui::MenuLine>& lines) {
  for (const Item& item : menu.items) {
    gui::MenuLine line;
    line.depth = depth;
    switch (item.kind) {
      case Item::Kind::Separator:
        line.separator = true;
        lines.push_back(line);
        break;
      case Item::Kind::Popup:
        line.popup = true;
        line.label = item.text;
        lines.push_back(line);
        addLines(item, depth + 1, isChecked, isEnabled, lines);
        break;
      case Item::Kind::Command:
        line.id = item.id;
        line.label = item.text;
        // An empty isChecked leaves every command unchecked. An empty isEnabled falls back to the
        // hasNoHandler rule.
        line.checked = isChecked && isChecked(item.id);
        line.enabled = isEnabled ? isEnabled(item.id) : !hasNoHandler(item.id);
        lines.push_back(line);
        break;
    }
  }
}

}  // namespace

// Builds the fixed top-level tree in bar order. The two pop-ups holding only a separator are
// placeholders that fillDynamicMenus clears and refills.
std::vector<MenuItem> mainMenu128() {
  const Item sep = Item::separator();
  return {
      // 文件(&F)
      Item::popup("\xce\xc4\xbc\xfe(&F)",
                  {Item::popup("\xd0\xc2\xbd\xa8(&N)",  // 新建(&N)
                               {Item::command(32796, "\xd6\xf7\xd2\xb3\tAlt+Home"),  // 主页
                                sep,
                                Item::command(32801, "\xd0\xc2\xd7\xc0\xc3\xe6\tCtrl+N"),  // 新桌面
                                sep,
                                Item::command(32803, "\xd0\xc2\xb3\xcc\xd0\xf2")}),  // 新程序
                   sep,
                   Item::command(32788, "\xb4\xf2\xbf\xaa\xd2\xb3\xc3\xe6...\tCtrl+O"),  // 打开页面...
                   Item::command(32865, "\xb1\xe0\xbc\xad\xd2\xb3\xc3\xe6"),  // 编辑页面
                   sep,
                   // 关闭当前页面
                   Item::command(32867, "\xb9\xd8\xb1\xd5\xb5\xb1\xc7\xb0\xd2\xb3\xc3\xe6\tCtrl+F4"),
                   sep,
                   // 切换到下一页面, 切换到上一页面
                   Item::command(32910, "\xc7\xd0\xbb\xbb\xb5\xbd\xcf\xc2\xd2\xbb\xd2\xb3\xc3\xe6\tCtrl+F6"),
                   Item::command(32911, "\xc7\xd0\xbb\xbb\xb5\xbd\xc9\xcf\xd2\xbb\xd2\xb3\xc3\xe6\tShift+F6"),
                   sep,
                   Item::command(57665, "\xcd\xcb\xb3\xf6(&X)")}),  // 退出(&X)
      // 查看(&V)
      Item::popup("\xb2\xe9\xbf\xb4(&V)",
                  {Item::popup("\xb9\xa4\xbe\xdf\xc0\xb8(&T)",  // 工具栏(&T)
                               {Item::command(59392, "\xd6\xf7\xb9\xa4\xbe\xdf\xc0\xb8(&T)"),  // 主工具栏
                                sep,
                                Item::command(32792, "\xb5\xbc\xba\xbd\xc0\xb8(&N)"),  // 导航栏
                                sep,
                                Item::command(59393, "\xd7\xb4\xcc\xac\xc0\xb8(&S)")}),  // 状态栏
                   sep,
                   Item::command(32777, "\xcb\xa2\xd0\xc2(&R)\tF5"),  // 刷新(&R)
                   sep,
                   // 默认为IE浏览器内核, 默认为Chrome浏览器内核
                   Item::command(32901, "\xc4\xac\xc8\xcf\xce\xaaIE\xe4\xaf\xc0\xc0\xc6\xf7\xc4\xda\xba\xcb"),
                   Item::command(32902, "\xc4\xac\xc8\xcf\xce\xaa" "Chrome\xe4\xaf\xc0\xc0\xc6\xf7\xc4\xda\xba\xcb")}),
      Item::popup("\xd7\xc0\xc3\xe6(&D)", {sep}),  // 桌面(&D)
      Item::popup("\xb5\xbc\xba\xbd(&N)", {sep}),  // 导航(&N)
      Item::popup("\xb0\xef\xd6\xfa(&H)", {Item::command(57664, "\xb9\xd8\xd3\xda(&A)...")}),  // 帮助, 关于
      Item::popup("Debug",
                  {Item::command(32786, "\xcf\xd4\xca\xbe\xc3\xfc\xc1\xee\xbc\xaf"),  // 显示命令集
                   sep,
                   Item::command(32790, "\xd7\xc0\xc3\xe6\xc0\xb8(&D)"),  // 桌面栏(&D)
                   Item::command(32791, "\xd2\xb3\xc3\xe6\xc0\xb8(&P)"),  // 页面栏(&P)
                   sep,
                   Item::command(32898, "\xc6\xf4\xb6\xafyubHttpServer"),  // 启动
                   sep,
                   // The user dialog (the shipped users "oruv" and "guest"), and the command
                   // scripts, site lists and bar pages read again.
                   Item::command(32784, "\xc7\xd0\xbb\xbb\xd3\xc3\xbb\xa7..."),  // 切换用户...
                   Item::command(32781, "\xd6\xd8\xd0\xc2\xd4\xd8\xc8\xeb\xc5\xe4\xd6\xc3")}),  // 重新载入配置
  };
}

// Only these three ids, all listed in mainMenu128, count as having no handler, so the default in
// addLines shows them disabled.
bool hasNoHandler(int id) { return id == 32790 || id == 32791 || id == 59392; }

// The host's default follows the same rule as the fallback in addLines.
bool MenuHost::isEnabled(int id) { return !hasNoHandler(id); }

void fillDynamicMenus(MenuItem& subMenu, int index, YUB_X& cmds, YUB_X& navigateTree) {
  // Any other index leaves subMenu as it is.
  if (index == kDesktopMenu) fillDesktop(subMenu, cmds);
  else if (index == kNavigateMenu) fillNavigate(subMenu, cmds, navigateTree);
}

std::vector<gui::MenuLine> menuLines(const MenuItem& subMenu,
                                     const std::function<bool(int)>& isChecked,
                                     const std::function<bool(int)>& isEnabled) {
  std::vector<gui::MenuLine> lines;
  // Starts at depth 0 with the sub-menu's children; the sub-menu itself gets no line.
  addLines(subMenu, 0, isChecked, isEnabled, lines);
  return lines;
}

}  // namespace browser::menus
