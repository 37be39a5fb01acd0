// A brick as scripts keep it: a small counted object that passes every call to the brick
// while that brick lives, and answers 0 (as a released object does) once the brick has
// ended, been destroyed or left its page. Scripts, timers, other threads' scripts and the
// modal loops of dialogs and menus may delete a brick or its group at any time; a value
// holding the face, not the brick, is what may safely outlive it.
//
// Two holders make faces. Every brick keeps one face of its own, made on first use, which
// is what "getBrick" answers (so every call gives the same object); the brick holds a
// count on it and lets go only after cutting its link, so the runtime's final "delete"
// always finds that face detached. A property page editing a brick gets a face of its own
// ("$$editObj"): the editor holds a count on it while it is attached and detaches it before
// letting go. A "delete" while attached is a script's own and goes to the brick, unless the
// runtime no longer lists the face: that is the runtime's own final "delete" (at its end it
// lets go of every object it lists, counted or not), which ends the face, never the brick.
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

// The brick whose property object `object` is: the object passes "getBrick", which it does
// not know itself, to its extension, which leads to that brick's face. Null for an object
// that is no living brick's property object (a face, a plain script object, a window).
ScadaBrick* brickOfProperties(YUB_IEntry* object) noexcept;

// False only when a runtime is there and no longer lists the object (the object itself is
// not touched: the runtime looks its address up). A script's "delete" reaches a listed
// object, the runtime's final one an object it has already taken out of its list. And at its
// end the runtime frees every object it lists in an order of its own, held or not, so a
// native holder (a brick's property object) may find its object already gone: the holder
// then only lets go of it.
bool mayReach(YUB_IEntry* object) noexcept;

}  // namespace scada
