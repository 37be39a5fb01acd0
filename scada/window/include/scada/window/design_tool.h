// The design tool: one process-wide code shared by every page window in design mode and by
// "SCADA::getCurTool" / "SCADA::setCurTool". 0 "none" selects and drags; the others place
// one brick of their kind at the next left press.
#pragma once
#include <cstdint>
#include <string_view>

namespace scada {

enum ScadaToolCode : int32_t {
  kToolNone = 0, kToolBrick, kToolLine, kToolLineHorz, kToolLineVert, kToolText, kToolEdit,
  kToolButton, kToolCheckBox, kToolGroupBox, kToolStatic, kToolListBox, kToolComboBox,
  kToolCheckListBox, kToolCombination, kToolHTML, kToolGo, kToolBezier, kToolArc,
  kToolCount
};

int32_t currentTool();
void setCurrentTool(int32_t code);
// The code of a tool name compared without regard to case; 0 for any other name.
int32_t toolCodeOf(std::string_view name);
// The name of a code; "none" for a code outside the table.
const char* toolNameOf(int32_t code);

}  // namespace scada
