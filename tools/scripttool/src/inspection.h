// The inspection hook for tests on a real display: with YUB_SCREENSHOT=file set, each time
// the output pane takes new text the dialog is grabbed into that PNG file and the pane's
// text is written beside it, to "<file>.txt" (UTF-8, "\n" line ends).
#pragma once
#include <string>

namespace scripttool {

class ToolDialog;

// Keeps the shots of `dialog` in `pngFile` as above. The text file is written after the
// picture and put in place whole (written aside, then renamed), so a reader that sees it
// finds both complete.
void keepOutputShots(ToolDialog& dialog, const std::string& pngFile);

}  // namespace scripttool
