// FrameModel: the command-set view, an HTML listing of `$$cmds` for the Debug menu.
#include "browser/core/frame_model.h"
#include "objmodel/proxies.h"

namespace browser {
namespace {

// The member's text; values that are not strings show as empty.
std::string textOf(const YUB_X& value) {
  const char* text = value.isString() ? value.getCStr() : nullptr;
  return text != nullptr ? text : "";
}

// Every row ends with an empty table-row tag, as the listing has always been written.
constexpr char kRowEnd[] = "<tr>";

// One table for a command object: its name in a header cell over both columns, then one
// row per member.
void appendTable(std::string& html, const std::string& name, YUB_X& object) {
  html += "<table width=500 border=1><tr><td colspan=2>" + name + "</td>" + kRowEnd;
  Wrapper_YUB_IContainer members(object);
  const int32_t size = members.getSize();
  for (int32_t i = 0; i < size; ++i) {
    YUB_X index(i), memberName, value;
    if (members.getWithName(&index, &memberName, &value) != 1) continue;
    const std::string label = textOf(memberName), text = textOf(value);
    if (!label.empty())
      html += "<tr><td width=100>" + label + "</td><td>" + (text.empty() ? "&nbsp;" : text) +
              "</td>" + kRowEnd;
    else
      html += "<tr><td colspan=2><font color=blue size=+1>" + text + "</font></td>" + kRowEnd;
  }
  html += "</table>";
}

}  // namespace

std::string FrameModel::commandSetHtml() {
  std::string html;
  Wrapper_YUB_IContainer commands(cmds_);
  const int32_t size = commands.getSize();
  for (int32_t i = 0; i < size; ++i) {
    YUB_X index(i), name, value;
    if (commands.getWithName(&index, &name, &value) != 1) continue;
    if (!value.isObject() || value.getObject() == nullptr) continue;
    appendTable(html, textOf(name), value);
  }
  return html;
}

}  // namespace browser
