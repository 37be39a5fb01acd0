// The page kinds and what a command text's scheme asks for: plain text rules, without widgets,
// shared by the pages and the address decision.
#pragma once
#include <cstddef>
#include <string>

namespace browser {

// The kinds a page answers with getType.
enum PageKind : int { kPageNone = 0, kPageHtml = 1, kPageText = 2, kPageScada = 4 };

// The kind a command text asks for, by its scheme in any ASCII letter case: "http:",
// "file:", "https:", "ldl:" HTML; "edit:" text; "SCADA:" SCADA; anything else none.
PageKind kindOfCommand(const std::string& text);

// The part of a command after its first n bytes ("" when it is shorter).
std::string commandTail(const std::string& text, std::size_t n);

}  // namespace browser
