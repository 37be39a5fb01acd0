// The dialog's layout.
#include "layout.h"

namespace scripttool {
namespace {
// The list's width, and the tops of list and editor below the client top: the strip above
// the list holds the subset combo and the three buttons.
constexpr int kListRight = 500;
constexpr int kListTop = 30;
constexpr int kEditorTop = 1;
}  // namespace

ToolLayout layoutFor(const Rect& client) {
  const int height = client.bottom - client.top;
  ToolLayout layout;
  layout.list = {0, client.top + kListTop, kListRight, client.bottom - 1};
  const int editorTop = client.top + kEditorTop;
  layout.editor = {kListRight, editorTop, client.right - 1, editorTop + height * 2 / 3};
  layout.output = {kListRight, layout.editor.bottom + 2, client.right - 1, client.bottom - 1};
  return layout;
}

}  // namespace scripttool
