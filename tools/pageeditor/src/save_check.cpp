// Loading a save's text back in a scratch page window.
#include "pageeditor/save_check.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "gui/temp_file.h"
#include "gui/window.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"
#include "objmodel/value.h"
#include "pageeditor/design_text.h"
#include "host/runtime/engine_report.h"
#include "pageeditor/editor_texts.h"
#include "pageeditor/section_splice.h"
#include "platform/debug.h"
#include "platform/ospath.h"

namespace pageeditor {

// Writes the text to a new temporary file named with the page path's extension, so the loader
// takes it for the same kind of file (a template stays a template). Returns empty when the file
// cannot be made or the bytes cannot be flushed.
std::optional<gui::TempFile> pageTextInTempFile(const std::string& text,
                                                const std::string& pagePath) {
  std::string extension;
  objmodel::getFileExtension(extension, pagePath.c_str());
  // An extension that holds a slash or backslash is not the file name's own, so it is dropped and
  // the temporary file gets no extension.
  if (extension.find_first_of("/\\") != std::string::npos) extension.clear();
  std::optional<gui::TempFile> file = gui::TempFile::create(extension);
  if (!file) return std::nullopt;
  // Binary mode keeps the bytes as given, line ends included, so the load sees exactly what the
  // save would write.
  std::ofstream out(file->osPath(), std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out.flush()) return std::nullopt;
  return file;
}

// The text in a temporary file, loaded by a scratch window in design mode and written back
// by it, in both forms.
ReloadedCode reloadedDesignCode(const std::string& text, const std::string& pagePath,
                                int width, int height) {
  std::optional<gui::TempFile> file = pageTextInTempFile(text, pagePath);
  if (!file) return {};
  YUB_X scratch;
  objmodel::sendRuntime("SCADA::newScadaObj", &scratch);
  if (!scratch.isObject()) return {};
  YUB_IEntry* window = Wrapper_YUB(scratch).getTarget();
  YUB_X on(1), code;
  objmodel::sendCall(window, "setDesignMode", nullptr, {&on});
  // A window of the design window's size, in a hidden holder, so that the page is laid out
  // (its percentages, its controls) as the design window lays it out.
  gui::Window holder;
  // Without a positive width and height, the scratch page is loaded with no window of its own.
  if (width > 0 && height > 0) {
    holder = gui::Window::create(0, 0, gui::WindowRect{0, 0, width, height}, 0, nullptr);
    if (holder.alive() && Wrapper_YUB_IScadaWnd(scratch).createWnd(holder.handle(), 1))
      gui::Window(Wrapper_YUB_IScadaWnd(scratch).getWndHandle())
          .move(gui::WindowRect{0, 0, width, height});
  }
  Wrapper_YUB_IScadaWnd(scratch).loadScadaFile(platform::fromOsPath(file->osPath()).c_str());
  ReloadedCode out;
  // Kept so that namingPage can put the page's own path in place of the temporary file's name in
  // the engine's reports.
  out.scratchPath = file->osPath();
  if (objmodel::sendCall(window, "getDesignCode", &code) == 1 && code.isString())
    code.getString(out.page);
  // Cleared so that the page form cannot be taken for the template form if the second call leaves
  // code as it was.
  code.clear();
  if (objmodel::sendCall(window, "getTemplateDesignCode", &code) == 1 && code.isString())
    code.getString(out.templateForm);
  objmodel::sendRuntime("Runtime::decReferCountTo0", nullptr, {&scratch});
  if (holder.alive()) holder.destroy();
  return out;
}

// Missing bricks are looked for first. Only when none are missing and the counts still differ are
// the reloaded page's extra bricks returned. For example, shown {a, b} against reread {a, b, c}
// finds nothing missing, but the sizes 2 and 3 differ, so c is returned. Equal counts with every
// shown brick present give an empty list.
std::vector<BrickNode> bricksASaveWouldChange(const std::string& shownCode,
                                              const std::string& reloadedCode) {
  const std::vector<BrickNode> shown = bricksOfSection(shownCode);
  const std::vector<BrickNode> reread = bricksOfSection(reloadedCode);
  std::vector<BrickNode> changed = missingBricks(shown, reread);
  if (changed.empty() && shown.size() != reread.size()) changed = missingBricks(reread, shown);
  return changed;
}

// Starts from the refusal text and lists each brick as "name (kind)", separated by commas, with
// kNoName for an unnamed brick. {$a, brick} then {"", brick_text} give the prefix, "$a (brick), ",
// kNoName and " (brick_text)".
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

namespace pageeditor {

std::string changedKeysText(const std::string& written, const std::string& reloaded) {
  return texts::kWouldChangeKeys +
         describeKeys(changedKeys(parseDesignText(written), parseDesignText(reloaded)));
}

}  // namespace pageeditor

namespace pageeditor {

// Runs load with the debug sink swapped for one that collects every write, then restores the
// previous sink. It passes each collected write on in order and returns the writes that begin with
// ERROR, each through engineReportLine, joined by newlines. The result is empty when the engine
// reported no error.
std::string engineReportsDuring(const std::function<void()>& load) {
  std::mutex guard;
  std::vector<std::string> writes;
  platform::DebugSink previous = platform::setDebugSink([&](std::string_view bytes) {
    std::lock_guard<std::mutex> hold(guard);
    writes.emplace_back(bytes);
  });
  load();
  platform::setDebugSink(std::move(previous));
  std::string report;
  for (const std::string& write : writes) {
    platform::debugOutputAsCounted(write);  // counted when the engine wrote it
    // rfind at position 0 is a prefix test.
    if (write.rfind("ERROR", 0) != 0) continue;
    if (!report.empty()) report += "\n";
    report += hostkit::engineReportLine(write);
  }
  return report;
}

// Returns the report with each mention of the temporary file's name, together with any path
// written just before it, replaced by pagePath. Example: report "ERROR at /t/q1.ld:3", scratch
// path "/t/q1.ld" and page "main.ld" give the name "q1.ld". The walk back stops after the space,
// so the result is "ERROR at main.ld:3".
std::string namingPage(const std::string& report, const std::string& scratchOsPath,
                       const std::string& pagePath) {
  const std::size_t slash = scratchOsPath.find_last_of('/');
  const std::string name = slash == std::string::npos ? scratchOsPath : scratchOsPath.substr(slash + 1);
  // An empty name comes from an empty scratch path, as after a failed reload, or from one ending
  // in a slash. It leaves the report as it is, since an empty name would match at every position.
  if (name.empty()) return report;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = report.find(name); at != std::string::npos; at = report.find(name, from)) {
    // The walk back stops at a space, tab, newline, quote, apostrophe, parenthesis, angle bracket
    // or square bracket, and never goes before the end of the previous replacement.
    std::size_t start = at;
    while (start > from && std::string_view(" \t\n\"'(<[").find(report[start - 1]) == std::string_view::npos)
      --start;
    out += report.substr(from, start - from) + pagePath;
    from = at + name.size();
  }
  return out + report.substr(from);
}

std::string whyNotLoadedBack(const std::string& text, const std::string& expected,
                             bool templateForm, const LoadBack& check) {
  ReloadedCode reloaded;
  std::string report = engineReportsDuring([&]() {
    reloaded = reloadedDesignCode(text, check.pagePath, check.width, check.height);
  });
  report = namingPage(report, reloaded.scratchPath, check.pagePath);
  // A page whose script does not compile loads back without its bricks: that is the cause.
  auto refused = [&report](const std::string& why) {
    return report.empty() ? why : std::string(texts::kSaveNotCompiled) + "\n" + report;
  };
  const std::vector<BrickNode> changed = bricksASaveWouldChange(check.checked, reloaded.page);
  if (!changed.empty()) return refused(changedBricksText(changed));
  const std::string& back = templateForm ? reloaded.templateForm : reloaded.page;
  if (back != expected) return refused(changedKeysText(expected, back));
  if (!templateForm && !check.loadDeleted.empty()) {
    // The bricks the page's script deletes as it loads are checked in the design section
    // loaded alone.
    const std::string alone = reloadedDesignCode(std::string(designSectionOf(text)),
                                                 check.pagePath, check.width, check.height)
                                  .page;
    std::set<DesignKey> differ =
        changedKeys(parseDesignText(check.pageCode), parseDesignText(alone));
    // Only differences in sections listed in loadDeleted are kept; differences elsewhere were
    // already judged by the checks above.
    std::erase_if(differ, [&check](const DesignKey& key) {
      return check.loadDeleted.count(key.first) == 0;
    });
    // A design section that loads back to nothing is refused even when no key differs.
    if (alone.empty() || !differ.empty())
      return refused(texts::kWouldChangeKeys + describeKeys(differ));
  }
  return {};
}

}  // namespace pageeditor
