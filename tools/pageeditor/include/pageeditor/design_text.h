// A design section's text as sections and keyed lines, so that two design texts can be
// compared key by key (which bricks and keys a save would change) and merged (the author's
// design values with the user's edits, without what the page's scripts set while it runs in
// the design window). Pure text in, text out.
#pragma once
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pageeditor {

// One line of a section with its continuation lines (those that begin with a TAB), CR LF
// included. Its key: the member key with its brackets ("(x)", "[bgn.color]"), an element
// line's "[]" with its value (a group's son), or, for an empty line, its count among the
// section's empty lines.
struct DesignLine {
  std::string key;
  std::string text;
};

// "%\tpath" and the lines up to the next section line. A group's ".sons" section may be
// opened again further on: each opening is a section of its own.
struct DesignSection {
  std::string head;  // the section line without its line end ("%\t$b")
  std::string id;    // the head; for a later opening of the same path, with "#2", "#3" ...
  std::vector<DesignLine> lines;
  std::string end = "\r\n";  // the section line's line end, as the text has it
};

struct DesignText {
  std::string prefix;  // up to the first section line ("#begin design scada\r\n<LDL>\r\n")
  std::vector<DesignSection> sections;
  std::string suffix;  // from the "</LDL>" line on
};

DesignText parseDesignText(std::string_view text);
std::string writeDesignText(const DesignText& text);

// A key of one section: (section id, line key).
using DesignKey = std::pair<std::string, std::string>;

// The keys whose lines differ between the two texts (a line in one only, or written
// otherwise); every key of a section that only one of them holds.
std::set<DesignKey> changedKeys(const DesignText& before, const DesignText& after);

// What a design save writes: the sections `now` holds, each key as the author designed it
// (`designed`, the text the page loaded to) unless the user edited it (`edited`: then as
// `now` writes it, or left out when `now` has no such line). A section `designed` lacks is
// written as `now` writes it when the user edited any of its keys (a brick the user made),
// else left out (the page's script made it); a section `now` lacks is written as designed
// unless the user edited any of its keys (a brick the page's script deleted goes back).
std::string mergeDesign(const DesignText& designed, const DesignText& now,
                        const std::set<DesignKey>& edited);

// `target` with the lines of `keys` as `from` writes them (a line `from` lacks is taken out;
// one `target` lacks is added at its section's end). Sections `target` lacks are left alone.
void takeKeys(DesignText& target, const DesignText& from, const std::set<DesignKey>& keys);

// The ids of the sections `a` holds and `b` does not.
std::set<std::string> sectionsOnlyIn(const DesignText& a, const DesignText& b);

// `base` with the sections of `ids` as `from` writes them, each after the section that comes
// before it in `from`, and the son lines ("[]\tname") of `from` that name them put back into
// `base`'s groups after the line before them: the bricks a script deleted, restored.
DesignText withSections(const DesignText& base, const DesignText& from,
                        const std::set<std::string>& ids);

// `text` without the sections of `ids` and without the son lines that name them.
DesignText withoutSections(const DesignText& text, const std::set<std::string>& ids);

// "name: key, key; name: key" for the keys (the brick is the section's path; GBK bytes as
// written), at most `limit` keys.
std::string describeKeys(const std::set<DesignKey>& keys, std::size_t limit = 12);

}  // namespace pageeditor
