// Container methods that turn the container into text ("trace", "traceLine", "toString"),
// list its method names ("enumAPIs") and set members by running script text ("setProps").
#include <cstdint>
#include <string>

#include "container_access.h"
#include "objmodel/named_call.h"
#include "objmodel/text.h"

namespace objmodel {

namespace {

// Containers being printed on this thread, threaded through the print frames on the stack.
// Printing a nested container re-enters through "Util::toString", so a container that holds
// itself, directly or further down, would otherwise print without end.
struct PrintFrame {
  const YUB_Container* container;
  PrintFrame* previous;
  int depth;
};
thread_local PrintFrame* t_printing = nullptr;

// Deepest nesting printed in full: each level costs several stack frames (through the
// runtime and back), and a chain of a few hundred containers is already unreadable text.
constexpr int kMaxPrintDepth = 256;

// What a container met again, or nested too deeply, contributes instead of its elements.
constexpr const char* kElided = "[...]";

// Longest text "toString" builds before it stops taking elements.
constexpr std::size_t kMaxTextLength = 10240;

class PrintScope {
public:
  explicit PrintScope(const YUB_Container& c) noexcept
      : frame_{&c, t_printing, t_printing ? t_printing->depth + 1 : 1} {
    for (PrintFrame* f = t_printing; f != nullptr; f = f->previous)
      if (f->container == &c) return;
    if (frame_.depth > kMaxPrintDepth) return;
    entered_ = true;
    t_printing = &frame_;
  }
  ~PrintScope() {
    if (entered_) t_printing = frame_.previous;
  }
  PrintScope(const PrintScope&) = delete;
  PrintScope& operator=(const PrintScope&) = delete;
  bool entered() const noexcept { return entered_; }

private:
  PrintFrame frame_;
  bool entered_ = false;
};

// The text "Util::toString" gives for the value; empty when the call fails or gives
// anything but a string.
std::string textOf(YUB_X& value) {
  YUB_X text;
  if (sendRuntime("Util::toString", &text, {&value}) != 1) return {};
  const char* chars = text.getCStr();
  return chars != nullptr ? std::string(chars) : std::string();
}

}  // namespace

// Writes each element as its name, ",\t" and its value's line to the debugger output
// through "Util::trace" and "Util::traceLine"; without a runtime nothing is written.
uint8_t methodTrace(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  self.ensureUnitsMode();
  PrintScope scope(self);
  if (!scope.entered()) {
    YUB_X elided(kElided);
    sendRuntime("Util::trace", nullptr, {&elided});
    return 1;
  }
  const int32_t n = self.unitCount();
  for (int32_t i = 0; i < n; ++i) {
    const ContainerUnit* unit = self.unitAt(i);
    if (unit == nullptr) break;
    YUB_X name(unit->name.c_str()), separator(",\t"), value(unit->value);
    sendRuntime("Util::trace", nullptr, {&name, &separator});
    sendRuntime("Util::traceLine", nullptr, {&value});
  }
  return 1;
}

uint8_t methodTraceLine(YUB_Container& self, YUB_CallRecord& record) {
  if (methodTrace(self, record) != 1) return 0;
  YUB_X lineEnd("\r\n");
  sendRuntime("Util::trace", nullptr, {&lineEnd});
  return 1;
}

// "[" name ": " text ", " ... "]"; once the text passes kMaxTextLength, "..." ends the list.
uint8_t methodToString(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  if (record.result == nullptr) return 1;
  self.ensureUnitsMode();
  PrintScope scope(self);
  if (!scope.entered()) return record.result->setString(kElided);
  std::string text = "[";
  const int32_t n = self.unitCount();
  for (int32_t i = 0; i < n; ++i) {
    const ContainerUnit* unit = self.unitAt(i);
    if (unit == nullptr) break;
    if (!unit->name.empty()) text.append(unit->name).append(": ");
    YUB_X value(unit->value);  // the unit may not outlive the call below
    text += textOf(value);
    if (i + 1 < n && i + 1 < self.unitCount()) text += ", ";
    if (text.size() > kMaxTextLength) {
      text += "...";
      break;
    }
  }
  text += "]";
  return record.result->setString(text);
}

// The result becomes an object holding one named element per registered method name, in
// table order, each with its handler as a method value. Without a runtime nothing is made.
uint8_t methodEnumAPIs(YUB_Container&, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  if (record.result == nullptr) return 1;
  if (sendRuntime("Util::assureObject", nullptr, {record.result}) != 1) return 1;
  YUB_X target(record.result->getObject());
  YUB_X table(static_cast<YUB_IEntry*>(&YUB_Container::callTable()));
  sendCall(target.getObject(), "clear", nullptr);
  sendCall(target.getObject(), "cloneObject", nullptr, {&table});
  return 1;
}

// setProps(text): each ";"-separated piece, trimmed, becomes the statement "$$me.<piece>;"
// of a script that the script engine compiles and runs with "$$me" bound to this container.
// The split is textual: a ";" inside a quoted text splits it too. The container stays in the
// runtime's life-cycle list: taken out, it would leak, and a later "delete" would destroy it
// under the values still holding it. The answer is 1 whatever the script did.
uint8_t methodSetProps(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* arg = argcIs(&record, 1) ? argAt(&record, 0) : nullptr;
  if (arg == nullptr || !arg->isString()) return 0;
  std::string text;
  if (!arg->getString(text)) return 0;
  self.ensureUnitsMode();

  YUB_X pieces;
  if (!splitToObject(&pieces, text.c_str(), ";")) return 0;
  YUB_IEntry* list = pieces.getObject();
  YUB_X size;
  int32_t n = 0;
  if (sendCall(list, "getSize", &size) != 1 || !size.getInt(n)) return 0;
  std::string script;
  for (int32_t i = 0; i < n; ++i) {
    YUB_X index(i), piece;
    if (sendCall(list, "get", &piece, {&index}) != 1 || !piece.isString()) continue;
    std::string statement;
    trim(piece.getCStr(), nullptr, statement);
    if (!statement.empty()) script.append("$$me.").append(statement).append(";");
  }

  YUB_X scope;
  if (sendRuntime("Util::assureObject", nullptr, {&scope}) != 1 || scope.getObject() == nullptr)
    return 0;
  YUB_X me(static_cast<YUB_IEntry*>(&self));
  YUB_X meName("$$me");
  sendCall(scope.getObject(), "set", nullptr, {&meName, &me});
  YUB_X scriptValue(script);
  sendRuntime("SE::compile", nullptr, {&scriptValue, &scope});
  return 1;
}

}  // namespace objmodel
