// The editor's save invariant: what a design save writes loads back to the bricks shown.
// The text to be written is loaded as a page load does (the data-store's LDL reader and the
// brick build, in a scratch page window in design mode: the page's script runs as in any
// load, no window or brick event does) and its brick tree compared with the one shown.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gui/temp_file.h"
#include "pageeditor/brick_tree.h"

namespace pageeditor {

// A temporary file holding `text`, with `pagePath`'s extension (so that a window loading it
// takes it for the same kind of page); empty when it cannot be written.
std::optional<gui::TempFile> pageTextInTempFile(const std::string& text,
                                                const std::string& pagePath);

// The design code of `text` loaded as a page file of `pagePath`'s extension (a template
// stays a template) in a scratch window in design mode of `width` x `height` (no window when
// either is 0), in the page and the template form. Empty when any step fails (without the
// SCADA module nothing loads back).
struct ReloadedCode {
  std::string page, templateForm;
  std::string scratchPath;  // the temporary file loaded (its operating-system path)
};
ReloadedCode reloadedDesignCode(const std::string& text, const std::string& pagePath,
                                int width, int height);

// The bricks that differ between the design code a save writes (`shownCode`, the page form) and the page form a saved text loads back to (`reloadedCode`): the bricks shown
// that the reloaded page lacks (by name, kind and parent), else, when the counts differ, the
// bricks the reloaded page has in excess. Empty when both trees hold the same bricks.
std::vector<BrickNode> bricksASaveWouldChange(const std::string& shownCode,
                                              const std::string& reloadedCode);

// The message refusing such a save, naming the bricks: "name (kind)" each (GBK).
std::string changedBricksText(const std::vector<BrickNode>& bricks);

// What a save's text must load back to: the page (`pagePath`, whose extension the scratch
// file takes), the design window's size, the design code written (`pageCode`), the bricks it
// must load back to (`checked`: without those its script deletes as it loads) and those
// bricks (`loadDeleted`, checked in the section loaded alone).
struct LoadBack {
  std::string pagePath;
  int width = 0, height = 0;
  std::string pageCode, checked;
  std::set<std::string> loadDeleted;
};
// Why `text`, written to the page, would not load back to the design `expected` (in the
// template form when `templateForm`): the bricks or keys that would change, or, when its
// script does not compile, the engine's report naming the page (GBK). Empty when it loads
// back.
std::string whyNotLoadedBack(const std::string& text, const std::string& expected,
                             bool templateForm, const LoadBack& check);

// The script engine's reports written to the debug output while `load` runs (the error of a
// page script that does not compile, with its file, line and column, then the text where it
// was found), a line each, first lines only; empty when it reported nothing. Every write
// still reaches the debug output afterwards, as it would have.
std::string engineReportsDuring(const std::function<void()>& load);

// The report of a load from a scratch file (`scratchOsPath`) naming the page instead: every
// path in it that ends with the scratch file's name, in whatever form the engine wrote it.
std::string namingPage(const std::string& report, const std::string& scratchOsPath,
                       const std::string& pagePath);

// The message refusing a save whose text would load back to another design text than the one
// written, naming the bricks and keys that would change (GBK).
std::string changedKeysText(const std::string& written, const std::string& reloaded);

}  // namespace pageeditor
