// The SCADA module's protocol: its exports as the runtime binds them, the name table in its
// fixed order, and the factories' argument rules, through the real runtime where counting
// matters.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/dylib.h"
#include "scada_module.h"
#include "yubtest/values.h"

namespace {

// Fills a zeroed call record with the name, the result slot and the arguments in order, then sends
// it to the target's entry and returns its answer; the argument count is narrowed to 16 bits.
uint8_t call(YUB_IEntry* target, const char* name, YUB_X* result, std::vector<YUB_X*> args = {}) {
  YUB_CallRecord record{};
  record.name = name;
  record.result = result;
  record.argc = static_cast<uint16_t>(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) record.argv[i] = args[i];
  return target->entry(&record);
}

using yubtest::intOf;

// A runtime entry that only records the names it is sent.
class RecordingRuntime final : public YUB_IEntry {
public:
  // Refuses every call with 0 and keeps each name, so a test can count what the module sent to its
  // runtime.
  uint8_t entry(YUB_CallRecord* record) noexcept override {
    names.push_back(record->name);
    return 0;
  }
  std::vector<std::string> names;
};

// Checks the table as the runtime sees it: a size of 24, then for each index its name in the fixed
// order and a handler that is a non-null method.
TEST(ScadaModule, TableHoldsTheNamesInOrder) {
  const char* expected[] = {
      "PhyModule::queryLogicModules", "Runtime::getDirectCallInfo", "SCADA::newScadaObj",
      "SCADA::newScadaWnd", "SCADA::newScadaDlg", "SCADA::newScadaBrick",
      "SCADA::newScadaBrick_Text", "SCADA::getCurTool", "SCADA::setCurTool", "GDI::newColor",
      "GDI::newGraphics", "GDI::newMemGraphics", "GDI::newPen", "GDI::newImage",
      "GDI::newSolidBrush", "GDI::newHatchBrush", "GDI::newFont", "GDI::newTextureBrush",
      "GDI::newLinearGradientBrush", "GDI::newMatrix", "GDI::newPoint", "GDI::newRect",
      "SCADA::doModal", "GDI::newDirectImage"};
  // The table is read through its own entry, which takes a non-const object.
  auto& table = const_cast<YUB_Container&>(YUB_Module_SCADA::getCallTable());
  YUB_X size;
  ASSERT_EQ(call(&table, "getSize", &size), 1);
  ASSERT_EQ(intOf(size), 24);
  for (int i = 0; i < 24; ++i) {
    YUB_X index(i), name, value;
    // "get" takes the index and writes the row's name into the second argument and its handler
    // into the result.
    ASSERT_EQ(call(&table, "get", &value, {&index, &name}), 1);
    std::string text;
    name.getString(text);
    EXPECT_EQ(text, expected[i]) << i;
    EXPECT_TRUE(value.isMethod()) << i;
    EXPECT_NE(value.getMethod(), nullptr) << i;
  }
}

// Loads the built module library and finds its two exports. TearDown frees the module before it
// closes the library, so the module's destructor still has its code to run.
class ModuleLibrary : public ::testing::Test {
protected:
  void SetUp() override {
    library = platform::openLibrary(YUB_SCADA_LIBRARY);
    ASSERT_NE(library, nullptr) << platform::lastLibraryError();
    getEntry = reinterpret_cast<YUB_GetIEntryPtrModuleFn>(
        platform::findSymbol(library, "YUB_getIEntryPtr_Module"));
    freeModule = reinterpret_cast<YUB_FreeModuleFn>(platform::findSymbol(library, "YUB_freeModule"));
    ASSERT_TRUE(getEntry && freeModule);
  }
  void TearDown() override {
    if (freeModule != nullptr) freeModule();
    if (library != nullptr) platform::closeLibrary(library);
  }
  void* library = nullptr;
  YUB_GetIEntryPtrModuleFn getEntry = nullptr;
  YUB_FreeModuleFn freeModule = nullptr;
};

// The module is bound once. The second runtime gets the same module pointer and is never sent
// anything.
TEST_F(ModuleLibrary, ASecondBindKeepsTheFirstRuntime) {
  RecordingRuntime first, second;
  YUB_IEntry* module = getEntry(&first);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(getEntry(&second), module);
  // A factory registers its object through the module's runtime pointer: the first one.
  YUB_X brick;
  ASSERT_EQ(call(module, "SCADA::newScadaBrick", &brick), 1);
  // makeObject registers each new object by sending "Runtime::putObjIntoLC" to the bound runtime,
  // so exactly one such name appears there.
  EXPECT_EQ(std::count(first.names.begin(), first.names.end(), "Runtime::putObjIntoLC"), 1);
  EXPECT_TRUE(second.names.empty());
  // Nothing counts it here: its own "delete" ends it.
  YUB_IEntry* made = brick.getObject();
  brick.setInt(0);
  ASSERT_EQ(call(made, "delete", nullptr), 1);
}

// The text factory's object names its own type, "brick_text", through "getTypeName".
TEST_F(ModuleLibrary, TheTextFactoryMakesATextBrick) {
  RecordingRuntime runtime;
  YUB_IEntry* module = getEntry(&runtime);
  ASSERT_NE(module, nullptr);
  YUB_X brick, typeName;
  ASSERT_EQ(call(module, "SCADA::newScadaBrick_Text", &brick), 1);
  YUB_IEntry* made = brick.getObject();
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(call(made, "getTypeName", &typeName), 1);
  std::string text;
  ASSERT_TRUE(typeName.getString(text));
  EXPECT_EQ(text, "brick_text");
  brick.setInt(0);
  ASSERT_EQ(call(made, "delete", nullptr), 1);
}

// Each case gives a name, an argument count, whether a result slot is passed, the expected answer
// and the result afterwards. For example, "SCADA::newScadaObj" with 0 arguments and no result
// answers 1 but makes nothing.
TEST_F(ModuleLibrary, FactoriesCheckTheirArgumentsFirst) {
  RecordingRuntime runtime;
  YUB_IEntry* module = getEntry(&runtime);
  ASSERT_NE(module, nullptr);
  struct Case {
    const char* name;
    int argc;
    bool withResult;
    uint8_t answer;
    int32_t resultAfter;  // 7: untouched
  } cases[] = {
      {"SCADA::newScadaObj", 1, true, 0, 7},
      {"SCADA::newScadaWnd", 2, true, 0, 7},
      {"SCADA::newScadaBrick", 1, true, 0, 7},
      {"SCADA::newScadaBrick_Text", 1, true, 0, 7},
      {"SCADA::newScadaBrick_Text", 0, false, 1, 7},
      {"SCADA::newScadaObj", 0, false, 1, 7},
      {"SCADA::newScadaDlg", 1, true, 0, 7},
      {"SCADA::newScadaDlg", 0, false, 1, 7},
      {"SCADA::doModal", 0, true, 0, 7},
      {"SCADA::doModal", 1, true, 0, 7},          // the path is no text
      {"SCADA::doModal", 3, true, 0, 7},
      {"SCADA::setCurTool", 0, true, 0, 7},
      {"SCADA::setCurTool", 1, true, 0, 7},       // the name is no text
      {"GDI::newPen", 0, true, 0, 7},             // a pen needs its colour
      {"SCADA::noSuchName", 0, true, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments are the ints 1 and 2, never text, so a path or tool name is refused. For
    // "SCADA::doModal" with 1 argument, the path check fails and the call returns 0 with the
    // result still 7.
    YUB_X result(7), a(1), b(2);
    std::vector<YUB_X*> args;
    if (c.argc >= 1) args.push_back(&a);
    if (c.argc >= 2) args.push_back(&b);
    // A third argument repeats b; only the count matters for the 3-argument doModal case.
    if (c.argc >= 3) args.push_back(&b);
    EXPECT_EQ(call(module, c.name, c.withResult ? &result : nullptr, args), c.answer);
    // The result is checked even when no slot was passed; it must still hold 7.
    EXPECT_EQ(intOf(result), c.resultAfter);
  }
  EXPECT_TRUE(runtime.names.empty());  // nothing was made, so nothing registered
}

TEST_F(ModuleLibrary, AnswersItsNamespacesAndDirectCallInfo) {
  RecordingRuntime runtime;
  YUB_IEntry* module = getEntry(&runtime);
  YUB_Container spaces;
  YUB_X list;
  list.setObject(&spaces);
  ASSERT_EQ(call(module, "PhyModule::queryLogicModules", &list), 1);
  std::string listed;
  for (int i = 0; i < 3; ++i) {
    YUB_X index(i), item;
    std::string text = "<none>";
    if (call(&spaces, "get", &item, {&index}) == 1) item.getString(text);
    listed += text + ";";
  }
  EXPECT_EQ(listed, "SCADA;GDI;<none>;");
  list.setInt(0);

  struct Case {
    const char* name;
    uint8_t answer;
    int32_t result;
  } cases[] = {
      {"GDI::newRect", 1, 1}, {"GDI::newPen", 1, 1},  {"SCADA::doModal", 1, 1},
      {"GDI::newNothing", 0, 0}, {"SCADA::newScadaObj", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "Runtime::getDirectCallInfo" takes the name and two outputs. For a known name it answers 1,
    // sets the result to int 1, and fills the module and a method handler. For an unknown name it
    // answers 0 and leaves the result 0.
    YUB_X name(c.name), outEntry, outHandler, result;
    EXPECT_EQ(call(module, "Runtime::getDirectCallInfo", &result, {&name, &outEntry, &outHandler}),
              c.answer);
    EXPECT_EQ(intOf(result), c.result);
    if (c.answer == 1) {
      EXPECT_EQ(outEntry.getObject(), module);
      EXPECT_TRUE(outHandler.isMethod());
    }
    // The entry output is reset on each pass before the value ends.
    outEntry.setInt(0);
  }
}

}  // namespace
