// Placing a brick with a design tool: the brick type a tool makes and the tool's set-up of a
// new brick at the click point (the kinds' own tool creators, or the frame).
#pragma once
#include <cstdint>

class ScadaBrick;

namespace scada {

class PageWindow;

// The brick type code of a tool; -1 for "none" and codes outside the table.
int32_t brickTypeOfTool(int32_t tool);
// Sets the new brick up for the tool at (x, y). False when the brick is not of the tool's
// kind (a kind this build cannot make): the caller then creates nothing.
bool setUpToolBrick(int32_t tool, ScadaBrick* brick, PageWindow* page, int32_t x, int32_t y);

}  // namespace scada
