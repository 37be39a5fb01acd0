/*
 * Loads the runtime library once per test program through a gtest global environment, creates the
 * runtime from its exported factory, makes it the object model's entry and mounts three modules,
 * keeping their ids so TearDown can pass each to Runtime::unAmountModule before freeing the
 * runtime. The helpers send named calls through a call record, and the member readers use "get",
 * turning a failed call into a fixed marker.
 */
#include "scada/window/testing/window_test_support.h"

#include <QApplication>

#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "platform/dylib.h"

namespace pw_test {
namespace {

YUB_IEntry* gKernel = nullptr;

class RuntimeEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    library_ = platform::openLibrary(YUB_RUNTIME_LIBRARY);
    // A failed ASSERT only returns from SetUp; gKernel then stays null, so every call() returns 0.
    ASSERT_NE(library_, nullptr) << platform::lastLibraryError();
    auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
        platform::findSymbol(library_, "YUB_getObjPtr_Runtime"));
    freeRuntime_ =
        reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library_, "YUB_freeRuntime"));
    ASSERT_TRUE(create && freeRuntime_);
    gKernel = create();
    ASSERT_NE(gKernel, nullptr);
    objmodel::setRuntimeEntry(gKernel);
    for (const char* module :
         {YUB_SCRIPT_ENGINE_LIBRARY, YUB_DATA_STORE_LIBRARY, YUB_SCADA_LIBRARY}) {
      YUB_X path(module), id;
      // If a module fails, the ids already pushed stay in ids_ for TearDown.
      ASSERT_EQ(call(gKernel, "Runtime::amountModule", &id, {&path}), 1) << module;
      ids_.push_back(intOf(id));
    }
  }

  void TearDown() override {
    for (int32_t id : ids_) {
      YUB_X slot(id);
      call(gKernel, "Runtime::unAmountModule", nullptr, {&slot});
    }
    // Null when the symbol lookup failed.
    if (freeRuntime_ != nullptr) freeRuntime_();
    objmodel::setRuntimeEntry(nullptr);
    gKernel = nullptr;
  }

private:
  void* library_ = nullptr;
  YUB_FreeRuntimeFn freeRuntime_ = nullptr;
  std::vector<int32_t> ids_;
};

}  // namespace

YUB_IEntry* kernel() { return gKernel; }

uint8_t call(YUB_IEntry* target, const char* name, YUB_X* result, std::vector<YUB_X*> args) {
  YUB_CallRecord record{};
  record.name = name;
  record.result = result;
  record.argc = static_cast<uint16_t>(args.size());
  // argc keeps the full count even when argv is filled only up to YUB_MAX_ARGS.
  for (std::size_t i = 0; i < args.size() && i < YUB_MAX_ARGS; ++i) record.argv[i] = args[i];
  return target != nullptr ? target->entry(&record) : 0;
}

std::string memberText(const YUB_X& object, const char* name) {
  YUB_X key(name), value;
  if (call(object.getObject(), "get", &value, {&key}) != 1 || !value.isString()) return "<none>";
  return textOf(value);
}

int32_t memberInt(const YUB_X& object, const char* name) {
  YUB_X key(name), value;
  // -999 marks a failed "get"; a non-int value still goes to intOf.
  if (call(object.getObject(), "get", &value, {&key}) != 1) return -999;
  return intOf(value);
}

bool hasMember(const YUB_X& object, const char* name) {
  YUB_X key(name), value;
  return call(object.getObject(), "get", &value, {&key}) == 1;
}

YUB_X newObject() {
  YUB_X object;
  objmodel::sendUtil_assureObject(&object);
  return object;
}

std::string pageText(const std::string& script, const std::string& ldl) {
  return script + "\n#begin design scada\n<LDL>\n" + ldl + "\n</LDL>\n#end design scada\n";
}

}  // namespace pw_test

int main(int argc, char** argv) {
  // Set before QApplication is built, so Qt picks the offscreen platform and needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new pw_test::RuntimeEnvironment);
  return RUN_ALL_TESTS();
}
