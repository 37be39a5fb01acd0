// The tab context menu of the strips.
#include "view/browser_view.h"

namespace browser {

// No menu yet: a right click on a tab does nothing.
void CyubBrowserView::popTabMenu(int stripId, int index) { (void)stripId, (void)index; }

}  // namespace browser
