// Function and class definitions. `function` and `class` open their record when scanned; the
// close hooks name the record, give a function its parameter slots, make functions defined in
// a class its methods, and put the records into the program's tables. Definitions do not nest:
// a function inside a function, or a class inside a class, fails the compile.
#include <algorithm>

#include "script/compiler.h"

namespace script {

void MyScriptCompiler::onFunctionBegin() {
  if (function_) {
    ++nestedFunctions_;
    return;
  }
  function_ = std::make_unique<tagFUNCINFO>();
}

void MyScriptCompiler::onClassBegin() {
  if (class_) {
    ++nestedClasses_;
    return;
  }
  class_ = std::make_unique<tagCLASSINFO>();
  class_->firstFunction = static_cast<int32_t>(functions_->functions.size());
}

// Full names: "Util::f" (or "Ns::f" as written); a method's is followed by "@" and, once the
// class closes, the class name. A method's first parameter is its "$this" slot. A second
// function of a full name is discarded, as is a method with ten declared parameters (no room
// for "$this").
void MyScriptCompiler::onFunctionEnd(int32_t name, SlotList params) {
  if (nestedFunctions_ > 0) {
    // Its header and body went into the enclosing function's record.
    --nestedFunctions_;
    reportError("function defined inside a function");
    return;
  }
  if (!function_) return;
  std::unique_ptr<tagFUNCINFO> record = std::move(function_);
  const tagVALUEINFO* nameSlot = record->slot(name);
  if (!nameSlot) {
    functions_->add(std::move(record));
    return;
  }
  const std::string& text = nameSlot->name;
  const std::string full = text.find("::") != std::string::npos ? text : "Util::" + text;
  const std::size_t count = std::min<std::size_t>(params.size(), kMaxOperands);
  if (class_) {
    if (count + 1 > kMaxOperands) return;
    record->name = full + "@";
    record->params[0] = record->thisSlot();
    std::copy_n(params.begin(), count, record->params + 1);
    record->paramCount = static_cast<int32_t>(count + 1);
    if (functions_->add(std::move(record))) class_->methods.push_back(full);
    return;
  }
  record->name = full;
  std::copy_n(params.begin(), count, record->params);
  record->paramCount = static_cast<int32_t>(count);
  functions_->add(std::move(record));
}

// The class's methods (the functions closed since it began whose names end in "@") get the
// class name. A second class of a name does not take the first one's place: it is not entered,
// and a method whose full name the first class has already is discarded.
void MyScriptCompiler::onClassEnd(int32_t name) {
  // The braces of a class body are no block of the enclosing code.
  takeBlockPair();
  if (nestedClasses_ > 0) {
    --nestedClasses_;
    reportError("class defined inside a class");
    return;
  }
  if (!class_) return;
  std::unique_ptr<tagCLASSINFO> record = std::move(class_);
  if (const tagVALUEINFO* slot = current().slot(name)) record->name = slot->name;
  auto& table = *functions_;
  const int32_t first = std::max(record->firstFunction, 0);
  for (int32_t i = static_cast<int32_t>(table.functions.size()) - 1; i >= first; --i) {
    const std::string& methodName = table.functions[static_cast<std::size_t>(i)]->name;
    if (methodName.empty() || methodName.back() != '@') continue;
    if (!table.rename(i, (methodName + record->name).c_str())) table.removeAt(i);
  }
  classes_->add(std::move(record));
}

}  // namespace script
