// What a property page sees as "$$editObj": a small counted object that passes every call to
// the brick being edited while that brick lives, and answers 0 (as a released object does)
// once the brick has ended, been destroyed or left its page. The dialog's modal loop runs the
// page's timers and other threads' scripts, any of which may delete the brick or its group;
// the face, not the brick, is what the page's values keep.
//
// The editor holds a count on the face while it is attached and detaches it before letting
// go, so the runtime's final "delete" always finds it detached; a "delete" while attached is
// a page's own and goes to the brick.
#pragma once
#include <memory>

#include "objmodel/script_object.h"
#include "scada/bricks/brick.h"

namespace scada {

class BrickFace final : public objmodel::ScriptObject {
public:
  explicit BrickFace(ScadaBrick* brick) : link_(brick->link()) {}
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  // The brick while it lives; null once it has gone or the face was detached.
  ScadaBrick* brick() const { return link_ != nullptr ? link_->brick : nullptr; }
  // Later calls answer 0 ("delete": the face's own end).
  void detach() { link_.reset(); }

protected:
  void endContent() noexcept override { link_.reset(); }
  void destroy() noexcept override { delete this; }

private:
  std::shared_ptr<BrickLink> link_;
};

}  // namespace scada
