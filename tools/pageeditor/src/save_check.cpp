// Loading a save's text back in a scratch page window.
#include "save_check.h"

#include <fstream>
#include <optional>

#include "editor_texts.h"
#include "gui/temp_file.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"
#include "objmodel/value.h"
#include "platform/ospath.h"

namespace pageeditor {
namespace {

// The page form of the design code of `text` loaded as a page file of `pagePath`'s
// extension: the text in a temporary file, loaded by a scratch window in design mode and
// written back by it. Empty when any step fails.
std::string reloadedDesignCode(const std::string& text, const std::string& pagePath) {
  std::string extension;
  objmodel::getFileExtension(extension, pagePath.c_str());
  if (extension.find_first_of("/\\") != std::string::npos) extension.clear();
  std::optional<gui::TempFile> file = gui::TempFile::create(extension);
  if (!file) return {};
  {
    std::ofstream out(file->osPath(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out.flush()) return {};
  }
  YUB_X scratch;
  objmodel::sendRuntime("SCADA::newScadaObj", &scratch);
  if (!scratch.isObject()) return {};
  YUB_IEntry* window = Wrapper_YUB(scratch).getTarget();
  YUB_X on(1), code;
  objmodel::sendCall(window, "setDesignMode", nullptr, {&on});
  Wrapper_YUB_IScadaWnd(scratch).loadScadaFile(platform::fromOsPath(file->osPath()).c_str());
  std::string out;
  if (objmodel::sendCall(window, "getDesignCode", &code) == 1 && code.isString())
    code.getString(out);
  objmodel::sendRuntime("Runtime::decReferCountTo0", nullptr, {&scratch});
  return out;
}

}  // namespace

std::vector<BrickNode> bricksASaveWouldChange(const std::string& shownCode,
                                              const std::string& newText,
                                              const std::string& pagePath) {
  const std::vector<BrickNode> shown = bricksOfSection(shownCode);
  const std::vector<BrickNode> reread = bricksOfSection(reloadedDesignCode(newText, pagePath));
  std::vector<BrickNode> changed = missingBricks(shown, reread);
  if (changed.empty() && shown.size() != reread.size()) changed = missingBricks(reread, shown);
  return changed;
}

std::string changedBricksText(const std::vector<BrickNode>& bricks) {
  std::string out = texts::kWouldLoseBricks;
  for (std::size_t i = 0; i < bricks.size(); ++i) {
    if (i > 0) out += ", ";
    out += bricks[i].name.empty() ? std::string(texts::kNoName) : bricks[i].name;
    out += " (" + bricks[i].kind + ")";
  }
  return out;
}

}  // namespace pageeditor
