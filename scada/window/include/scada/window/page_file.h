// What the page window reads from a page file's name.
#pragma once

namespace scada {

// True when the file name's extension (from the last "." of the name, folders left out)
// is ".scat" in any case: a template page, whose bricks stand under "$$Template".
bool isTemplatePage(const char* file);

}  // namespace scada
