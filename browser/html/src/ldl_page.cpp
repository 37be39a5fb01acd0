// Building an LDL page: the script's path, its run, and the table of its properties.
#include "browser/html/ldl_page.h"

#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "objmodel/value.h"

namespace html {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool hasPrefix(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != lower(prefix[i])) return false;
  return true;
}

// True when the id could leave the "ldl" folder: a ".." segment or a drive's ":".
bool climbsOut(std::string_view id) {
  if (id.find(':') != std::string_view::npos) return true;
  std::size_t start = 0;
  while (start <= id.size()) {
    std::size_t end = id.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = id.size();
    if (id.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// The text of a unit's name or value; anything that is not a text counts as empty.
std::string textOf(const YUB_X& value) {
  std::string text;
  if (!value.isString() || !value.getString(text)) return {};
  return text;
}

// The rows of "props", in unit order; a unit that cannot be read is skipped.
void appendRows(YUB_X& props, std::string& out) {
  Wrapper_YUB_IContainer units(props);
  const int32_t size = units.getSize();
  for (int32_t i = 0; i < size; ++i) {
    YUB_X index(i), name, value;
    if (units.getWithName(&index, &name, &value) != 1) continue;
    const std::string label = textOf(name), text = textOf(value);
    if (label.empty()) {
      out += "<td colspan=\"2\" > <font size=\"+1\" color=\"blue\">" + text + "</font> </td><tr />";
    } else {
      out += "<td>" + label + "</td><td>" + (text.empty() ? std::string("&nbsp;") : text) +
             "</td><tr />";
    }
  }
}

}  // namespace

std::optional<std::string> ldlScriptPath(std::string_view command, std::string_view user) {
  if (!hasPrefix(command, kLdlPrefix)) return std::nullopt;
  const std::string_view id = command.substr(kLdlPrefix.size());
  if (id.empty() || climbsOut(id)) return std::nullopt;
  std::string folder, root;
  objmodel::getExeFolder(folder);
  if (!objmodel::getParentFolder(root, folder.c_str())) root.clear();
  return root + "\\yubBrowserData\\user\\" + std::string(user) + "\\ldl\\" + std::string(id) +
         ".yub";
}

bool openLdlPage(std::string_view command, std::string_view user, std::string& html) {
  const std::optional<std::string> path = ldlScriptPath(command, user);
  if (!path) return false;
  std::string out = "<table border=\"1\">";
  if (objmodel::runtimeEntry() != nullptr) {
    YUB_X variables, me, props;
    objmodel::sendUtil_assureObject(&variables);
    objmodel::sendUtil_assureObject(&me);
    YUB_X meName("$$me"), scriptPath(*path), propsName("props");
    Wrapper_YUB_IContainer(variables).set(&meName, &me);
    // A script that cannot be read or compiled never ran: its "props" stay unread.
    if (objmodel::sendRuntime("SE::compileFile", nullptr, {&scriptPath, &variables}) == 1 &&
        Wrapper_YUB_IContainer(me).get(&propsName, &props) == 1)
      appendRows(props, out);
  }
  html = out + "</table>";
  return true;
}

}  // namespace html
