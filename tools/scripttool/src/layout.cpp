// The dialog's layout.
#include "layout.h"

#include <algorithm>

namespace scripttool {
namespace {
// The height of the strip above the list and the panes: the subset combo and the buttons.
constexpr int kStripHeight = 30;
}  // namespace

ToolLayout layoutFor(const Rect& client) {
  const int top = client.top + kStripHeight;
  const int height = client.bottom - top;
  const int listRight = client.left + std::min(kListWidth, (client.right - client.left) / 3);
  ToolLayout layout;
  layout.list = {client.left, top, listRight, client.bottom - 1};
  layout.editor = {listRight, top, client.right - 1, top + height * 2 / 3};
  layout.output = {listRight, layout.editor.bottom + 2, client.right - 1, client.bottom - 1};
  return layout;
}

}  // namespace scripttool
