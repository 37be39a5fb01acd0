// What the hosted-page bricks do alike with the window they host.
#pragma once
#include <cstdint>

class ScadaBrick;

namespace scada_hosted {

// Moves the window over the brick's content rectangle.
void placeOverContent(ScadaBrick& brick, int32_t window);
// Shows the window while the brick and every ancestor are visible, else hides it.
void followVisibility(ScadaBrick& brick, int32_t window);

}  // namespace scada_hosted
