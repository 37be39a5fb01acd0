// The browser view (CyubBrowserView) as the main frame sees it: made in the frame's client
// window and answering FrameView by forwarding to the view.
#pragma once
#include <cstdint>
#include <memory>

#include "browser/frame/frame_view.h"

class QWidget;

namespace browser {

class CMainFrame;

// The CMainFrame::ViewFactory of the program: the view made as a child of the client window
// with the frame as its ViewFrame; `widget` receives it.
std::unique_ptr<FrameView> makeBrowserView(CMainFrame& frame, int32_t parentWindow,
                                           QWidget*& widget);

}  // namespace browser
