// Name tables of the page format: scadaEnumTable turns the names pages write for kinds of
// things (shapes, fill styles, edges, pen styles...) into codes and back; scadaStyleTable
// turns window-style bits of native controls into flag names and back. The exact letters of
// every name are part of the page format.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class YUB_X;

class scadaEnumTable {
public:
  struct Entry {
    int32_t code = 0;
    std::string name;
  };

  std::string defaultName;   // answer of nameOf when no entry has the code
  int32_t defaultCode = -1;  // answer of codeOf when no entry has the name
  bool noCase = true;        // names compared without regard to (ASCII) case

  void clear();
  // A name offered to the user, in offering order (not accepted by codeOf on its own).
  void addShown(int32_t code, std::string_view name);
  // A name that codeOf accepts; the first lookup entry of a code names it.
  void addLookup(std::string_view name, int32_t code);
  // Both at once, the usual case.
  void add(std::string_view name, int32_t code) {
    addShown(code, name);
    addLookup(name, code);
  }

  int32_t codeOf(std::string_view name) const;
  std::string nameOf(int32_t code) const;
  // True when some lookup entry names the code (nameOf would not answer defaultName).
  bool hasCode(int32_t code) const;
  // Makes value an object ("Util::assureObject"), clears it and adds every shown name in
  // order as a text element. Needs the runtime; false without one.
  bool enumNames(YUB_X& value) const;

  const std::vector<Entry>& shownNames() const { return shown_; }

private:
  std::vector<Entry> shown_;
  std::vector<Entry> lookup_;
};

class scadaStyleTable {
public:
  // A flag is a field value under a mask: the one-bit flags are their own mask, the button
  // types share the field 0x0F and the static ellipsis kinds the field 0xC000.
  struct Entry {
    int32_t flag = 0;
    std::string name;
    int32_t mask = 0;
    // The style holds exactly this field value. A zero flag never matches: "ES_LEFT" or
    // "BS_PUSHBUTTON" is the absence of the others, not a flag of its own.
    bool matches(int32_t style) const { return flag != 0 && (style & mask) == flag; }
  };

  void clear() { entries_.clear(); }
  // mask 0 means the flag is its own mask.
  void add(int32_t flag, std::string_view name, int32_t mask = 0);

  // Bit-wise naming, kept as the page tools know it: every entry whose flag shares a bit with
  // the style, in table order (a check box, 3, is named by all five button types holding bit
  // 1 or 2), as the scripts' style rows (exportNames) mark them. Writers use namesMatching
  // instead.
  std::vector<std::string> namesOfSet(int32_t style) const;
  // The field-aware naming: every entry whose field holds exactly its flag, in table order.
  std::vector<std::string> namesMatching(int32_t style) const;
  // The design lines of a control's style: "(" name ")\t1" for every name namesMatching
  // gives, in table order.
  std::string designLines(int32_t style) const;
  // First entry whose name equals the given one without regard to case; null when none.
  const Entry* findByName(std::string_view name) const;
  // Makes value an object, clears it, and appends per entry a row object of two elements:
  // the name and 1 when the entry's flag shares a bit with the style (as namesOfSet: a
  // check box marks all five button types holding bit 1 or 2), else 0. Needs the runtime.
  bool exportNames(YUB_X& value, int32_t style) const;

  const std::vector<Entry>& entries() const { return entries_; }

private:
  std::vector<Entry> entries_;
};
