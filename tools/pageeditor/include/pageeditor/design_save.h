// The page editor's design-save rule, apart from any window: what a design save puts into the
// page file, given the file's design section as its author wrote it, the design the page
// loaded to and the design the save writes. Text in, text out; the view supplies the texts
// and checks the result by loading it back in a scratch window (save_check.h).
//
// The rule:
// - A design save puts the design section into the file in place of the old one and keeps
//   every other byte. A save with no change to the design keeps the section's bytes too, so
//   an unchanged page saved again keeps its bytes.
// - Only what the user changed is rewritten: a changed line in place, a line the user added
//   at the end of its section, a new brick's sections after the section before them, a
//   deleted brick's sections taken out; every line the author wrote otherwise stays as
//   written (its brackets, its order, its blank lines, a type the system does not know).
// - It writes the design as its author made it, not what the page's scripts set while it
//   runs in the design tab (a brick the page's script deletes as it loads, or later from a
//   timer, is kept), with the user's edits over it.
// - It writes only when the new text loads back (in a scratch window) to the same design
//   text, else it refuses, naming the bricks and keys, or, when the page's script does not
//   compile, saying so. When the author's section cannot be changed in place so that it loads
//   back (the lines are not where the design writer would look for them), the whole section
//   is written as the design window writes it, but only after the user agreed to lose the
//   lines the author wrote that such a rewrite drops or alters in kind.
// - A template (".scat") is written in its template form, whole, when its design changed.
// - The source tab takes the design by the same rule when the user leaves the design tab.
// - A brick whose type the system does not know shows as a plain brick; the editor names the
//   brick and the type when the page opens.
// - A click with a brick tool (no drag) places a brick of the tool's usual size: a brick of no
//   size, which no one could see or grab, is never written unless the author typed it.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pageeditor/design_text.h"
#include "pageeditor/section_splice.h"

namespace pageeditor {

// The design-mode state of one page view: the design as the page loaded (its author's
// values), the keys the user's input changed since, and the keys that changed with no input
// (the page's scripts and timers running in the design window: never written as design).
// Codes are the design window's page form.
class DesignSave {
public:
  // The design window loaded a page and writes `code`: the user has edited nothing.
  void loaded(const std::string& code);
  // The bricks the page's script deletes as it loads: `alone` is the design section loaded
  // without the rest of the page's script; its sections the design lacks are the author's too.
  void keepLoadDeleted(const std::string& alone);
  bool hasDesign() const { return !designed_.sections.empty(); }
  // True when `code` holds a section the design as loaded lacks.
  bool lacksSectionsOf(const std::string& code) const {
    return !sectionsOnlyIn(parseDesignText(code), designed_).empty();
  }
  const std::set<std::string>& loadDeleted() const { return loadDeleted_; }

  // Around one input of the user's (a press, a key, a double click's dialog): the code
  // before and after it. True when the input changed the design (not only keys that change
  // without input).
  void beforeInput(const std::string& now);
  bool afterInput(const std::string& now);
  bool inputPending() const { return inputPending_; }
  // Around a resize of the design window: percentages are written from the layout, so the
  // design as loaded is written at the new size (keys the user edited keep the user's
  // values), and the new layout is no script's change.
  void beforeLayout(const std::string& now) { codeBeforeLayout_ = now; }
  void afterLayout(const std::string& now);

  // The design code a save writes, from what the window writes `now`: the values the page
  // loaded with, the user's edits over them.
  std::string writtenCode(const std::string& now) const;
  // What the page saved with `written` loads back to: without the bricks its script deletes
  // as it loads.
  std::string checkedCode(const std::string& written) const;
  // True when `written` (as writtenCode gives it) differs from the design as loaded.
  bool changes(const std::string& written) const;
  // The file now holds `written`; the window writes `shown`.
  void saved(const std::string& written, const std::string& shown);

  // What a design save is asked to write, and what it needs from the window.
  struct Request {
    PageFile file = PageFile::read;  // the state of the text below
    std::string text;                // the page's text the section goes into
    std::string shown;               // what the design window writes now (page form)
    std::string templateCode;        // its template form, for a template save
    bool templateForm = false;       // the template form is written
    bool templateFile = false;       // the page is a template (".scat")
  };
  struct Seams {
    // Whether `text` loads back to the design `expected` (in the template form when
    // `templateForm`); when not and `tell`, the user has been told why.
    std::function<bool(const std::string& text, const std::string& expected, bool templateForm,
                       bool tell)>
        loadsBack;
    // Asks the user whether the author's `lines` may go; true to go on.
    std::function<bool(const std::set<DesignKey>& lines)> agreeToLose;
    // Tells the user why nothing can be written.
    std::function<void(SpliceFault)> refuse;
  };
  // The page text the save writes by the rule above; none when nothing may be written (the
  // user was told or asked).
  std::optional<std::string> pageText(const Request& request, const Seams& seams) const;

private:
  DesignText designed_;
  std::string designedCode_;  // designed_ written, as loaded (or saved)
  std::set<std::string> loadDeleted_;
  std::set<DesignKey> edited_, live_;
  std::string codeBeforeInput_;
  std::string codeAfterInput_;
  std::string codeBeforeLayout_;
  bool inputPending_ = false;
};

// The author's section `authored` (from "#begin design scada" to its end-marker line, as the
// file holds it) with the changes from `loaded` (the design the page loaded to) to `written`
// (the design a save writes) made in place. `authored` itself when nothing changed; empty
// when a change has no single place in it (a key written twice, a brick's lines under
// another path): the caller then writes `written` whole.
std::string patchedSection(std::string_view authored, const std::string& loaded,
                           const std::string& written);

// `text` with its design section (designSectionOf) replaced by `section`, every other byte
// kept; `text` with `section` appended (after a CR LF when needed) when it has none.
std::string withSection(std::string_view text, std::string_view section);

// A brick whose type line names no kind the system knows: it loaded as a plain brick.
struct UnknownType {
  std::string brick;  // the section's path ("$b", "$$I.sons.logo")
  std::string type;   // the type as the author wrote it
  bool operator==(const UnknownType&) const = default;
};
// The bricks of `authored` whose type the design `loaded` writes as the plain "brick"
// although the author wrote another type (compared without regard to case).
std::vector<UnknownType> unknownTypes(std::string_view authored, std::string_view loaded);
// "$b (brick_Buton), $c (brick_x)" for the box that names them.
std::string describeUnknownTypes(const std::vector<UnknownType>& unknown);

// The lines of `authored` that the whole design `written` would drop (no line of that member
// in the brick's sections; a section under a brick's path, such as "$list.cmds", counts as
// that brick's members "cmds[0]", "cmds.x") or whose type it would change; each as (section
// id, the author's line without its line end). The sections of a brick that the design as
// loaded (`loaded`) held and `written` does not are the user's deletion, not a loss; those of
// a brick the page never showed are lost.
std::set<DesignKey> authoredLinesLost(std::string_view authored, std::string_view loaded,
                                      std::string_view written);
// "$b: [type]\tbrick_Buton, (text)\tbutton" for the question that names them.
std::string describeLostLines(const std::set<DesignKey>& lines, std::size_t limit = 12);

}  // namespace pageeditor
