// The thin Qt skin of a page window: on the widget behind the window's handle it sets the
// paint attributes (opaque paint, no system background, mouse tracking, no focus on click),
// paints the core's back buffer with one drawImage per paint (the page's last picture when
// the core cannot paint now, never what lay under the widget before), and tells the core
// when the widget goes, also when a parent widget deletes it. Qt-free header; GUI thread
// only.
#pragma once
#include <cstdint>
#include <memory>

namespace scada {

class PaintedPage;

class PageWidgetAdapter {
public:
  // Attaches to the widget of a live window handle; null for a dead one.
  static std::unique_ptr<PageWidgetAdapter> attach(int32_t handle, PaintedPage* page);
  // Detaches: the widget (when it still exists) paints and reports nothing more. GUI thread.
  virtual ~PageWidgetAdapter() = default;
};

}  // namespace scada
