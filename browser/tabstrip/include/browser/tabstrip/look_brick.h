// The strip's look: a SCADA brick that paints the strip's background, initialised from a
// SCADA page file. The strip reaches it only by named calls through the runtime.
#pragma once
#include <string_view>

#include "gui/dc.h"
#include "objmodel/value.h"

namespace tabstrip {

class LookBrick {
 public:
  virtual ~LookBrick() = default;
  // Reads the page file (path by the page path rules), runs it with fresh variables and,
  // when it sets "$$I", re-initialises the brick from it. Failures change nothing.
  virtual void loadLook(std::string_view path) = 0;
  // Lays the brick out to (0, 0, width, height) and lets it draw itself into dc.
  virtual void paint(gui::Dc& dc, int width, int height) = 0;
};

// The brick made by "SCADA::newScadaBrick"; with a null runtime, or when the SCADA module
// does not answer, there is no brick and every call does nothing.
class ScadaLookBrick final : public LookBrick {
 public:
  explicit ScadaLookBrick(YUB_IEntry* runtime);
  // Lets the brick go under the script lock (later, if a page's worker keeps it now).
  ~ScadaLookBrick() override;
  bool hasBrick() const { return brick_.isObject(); }
  void loadLook(std::string_view path) override;
  // Sends "onSize"(0, 0, width, height) and "draw"(handle), the handle registered for dc only
  // while the brick draws.
  void paint(gui::Dc& dc, int width, int height) override;

 private:
  YUB_IEntry* runtime_;
  YUB_X brick_;  // keeps the brick's reference while the strip lives
};

}  // namespace tabstrip
