// The program's screenshot hook (YUB_SCREENSHOT=file): once the home page shows, the whole
// screen is grabbed to a PNG file, a short report of the main window is written to standard
// output, and the program ends. It lets a display test (under Xvfb) see the browser as a
// user would.
#pragma once
#include <string>

namespace browser {

class CMainFrame;

// Report lines, each "key: value":
//   window: frameless <0|1> maximised <0|1> <width>x<height> screen <width>x<height>
//   bars: <visible SCADA bars>
//   panes: <status bar panes>
//   title: <the main bar's title text, UTF-8>
//   current: <the current page's address>
//   shot: <file> <saved 0|1>
// With `typeText`, the text is then typed into the main bar's address box followed by
// Return, and once the current page changes (or the wait gives up) one more line follows:
//   typed: <the current page's address>
// and the screen is grabbed once more to the same file name with "-typed" before ".png", so
// a review sees the typed page as well. A `typeText` of "#" and a number runs that menu
// command instead of typing (e.g. "#32786" shows the command set).
// The program's exit code is 0 when the file was saved, else 1.
void scheduleScreenshot(CMainFrame& frame, const std::string& file,
                        const std::string& typeText = {});

}  // namespace browser
