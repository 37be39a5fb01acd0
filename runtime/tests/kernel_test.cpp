// The kernel through the real library: mounting, namespace routing, unmounting and the
// direct-call lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "objmodel/container.h"
#include "platform/debug.h"
#include "yubtest/runtime_host.h"

namespace runtime_test {
namespace {

using KernelTest = RuntimeHost;

TEST_F(KernelTest, SingletonLivesUntilFreedAndIsMadeAgainAfterwards) {
  auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
      platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
  EXPECT_EQ(create(), kernel);
  ASSERT_EQ(mount(FIXTURE_ALPHA), 2);
  {
    platform::DebugCapture debug;
    freeKernel();  // a module the host left mounted is released with the kernel
    EXPECT_EQ(debug.text(), "runtime_fixture_alpha module freed\n");
  }
  EXPECT_EQ(freeRuntime(), 1);  // nothing to free: still true
  kernel = create();
  objmodel::setRuntimeEntry(kernel);
  EXPECT_EQ(mount(FIXTURE_ALPHA), 2);  // a new kernel numbers from the start
  EXPECT_EQ(text("Alpha::who"), "runtime_fixture_alpha:Alpha::who");
}

TEST_F(KernelTest, IdsStartAtTwoAndFailedMountsUseNone) {
  YUB_X id(-7), badPath("/no/such/library.so"), number(3), empty("");
  EXPECT_EQ(call("Runtime::amountModule", &id, {&badPath}), 0);
  EXPECT_EQ(intOf(id), -7);  // untouched
  EXPECT_EQ(call("Runtime::amountModule", &id, {&number}), 0);
  EXPECT_EQ(call("Runtime::amountModule", &id, {&empty}), 0);
  EXPECT_EQ(call("Runtime::amountModule", &id), 0);
  EXPECT_EQ(call("Runtime::amountModule", &id, {&badPath, &badPath}), 0);
  EXPECT_EQ(mount(FIXTURE_NOFREE), -1);  // lacks YUB_freeModule: refused like a missing file
  EXPECT_EQ(text("NoFree::who"), "");
  EXPECT_EQ(mount(FIXTURE_ALPHA), 2);
  EXPECT_EQ(mount("/no/such/library.so"), -1);
  EXPECT_EQ(mount(FIXTURE_BETA), 3);
  EXPECT_EQ(mount(FIXTURE_ALPHA), 4);  // the same library again: a second id, no new claim
  EXPECT_EQ(text("Alpha::who"), "runtime_fixture_alpha:Alpha::who");
  EXPECT_EQ(call("Runtime::amountModule", nullptr, {&badPath}), 0);
}

TEST_F(KernelTest, RoutesByTheFirstClaimOfTheNamespaceBeforeTheFirstSeparator) {
  ASSERT_EQ(mount(FIXTURE_ALPHA), 2);  // Alpha, Shared
  ASSERT_EQ(mount(FIXTURE_BETA), 3);   // Beta, Shared (taken already)
  platform::DebugCapture debug;
  struct Case {
    const char* name;
    uint8_t answer;
    const char* text;
  } cases[] = {
      {"Alpha::who", 1, "runtime_fixture_alpha:Alpha::who"},
      {"Beta::who", 1, "runtime_fixture_beta:Beta::who"},
      {"Shared::who", 1, "runtime_fixture_alpha:Shared::who"},
      {"Alpha::x::y", 1, "runtime_fixture_alpha:Alpha::x::y"},
      {"Beta::Alpha::who", 1, "runtime_fixture_beta:Beta::Alpha::who"},
      {"::who", 0, "untouched"},
      {"alpha::who", 0, "untouched"},
      {"Nobody::who", 0, "untouched"},
      {"Runtime::who", 0, "untouched"},
      {"who", 0, "untouched"},
      {"", 0, "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_X result("untouched");
    EXPECT_EQ(call(c.name, &result), c.answer);
    EXPECT_STREQ(result.getCStr(), c.text);
  }
  YUB_CallRecord nameless{};
  EXPECT_EQ(kernel->entry(&nameless), 0);
  EXPECT_EQ(debug.text(), "");  // routing failures are silent
}

TEST_F(KernelTest, UnmountedNamespacesStayTakenAndAnswerZero) {
  ASSERT_EQ(mount(FIXTURE_ALPHA), 2);
  ASSERT_EQ(mount(FIXTURE_BETA), 3);
  {
    platform::DebugCapture debug;
    EXPECT_TRUE(unmount(2));
    EXPECT_EQ(debug.text(), "runtime_fixture_alpha module freed\n");
  }
  YUB_X result("untouched");
  EXPECT_EQ(call("Alpha::who", &result), 0);
  EXPECT_EQ(call("Shared::who", &result), 0);  // still alpha's, though alpha is gone
  EXPECT_STREQ(result.getCStr(), "untouched");
  EXPECT_EQ(text("Beta::who"), "runtime_fixture_beta:Beta::who");

  YUB_X name("Alpha::who"), entry, handler, found(-1);
  EXPECT_EQ(call("Runtime::getDirectCallInfo", &found, {&name, &entry, &handler}), 0);
  EXPECT_EQ(intOf(found), 0);

  EXPECT_FALSE(unmount(2));            // ids are not found twice
  EXPECT_EQ(mount(FIXTURE_ALPHA), 4);  // a re-mount gets a new id but not the namespaces
  EXPECT_EQ(call("Alpha::who", &result), 0);
  EXPECT_TRUE(unmount(4));
  EXPECT_TRUE(unmount(3));
}

// A script (its "Runtime::" calls bound through the direct-call lookup) unmounts only modules
// a script mounted: the host's modules run its pages.
TEST_F(KernelTest, ScriptsUnmountOnlyTheModulesScriptsMounted) {
  YUB_X asked("Runtime::unAmountModule"), faceValue, handler, found;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&asked, &faceValue, &handler}), 1);
  YUB_IEntry* face = faceValue.getObject();
  ASSERT_NE(face, nullptr);
  auto script = [&](const char* name, YUB_X argument, YUB_X* result = nullptr) {
    YUB_CallRecord r{name, result, 1, {&argument}};
    return face->entry(&r);
  };
  ASSERT_EQ(mount(FIXTURE_ALPHA), 2);  // the host's
  EXPECT_EQ(script("Runtime::unAmountModule", YUB_X(2)), 0);
  EXPECT_EQ(script("Runtime::unAmountModule", YUB_X(1)), 0);
  YUB_X result("untouched");
  EXPECT_EQ(call("Alpha::who", &result), 1);  // still mounted
  YUB_X id;
  EXPECT_EQ(script("Runtime::amountModule", YUB_X(FIXTURE_BETA), &id), 1);
  EXPECT_EQ(intOf(id), 3);
  EXPECT_EQ(script("Runtime::amountModule", YUB_X("/no/such/module.so")), 0);
  EXPECT_EQ(call("Beta::who", &result), 1);
  EXPECT_EQ(script("Runtime::unAmountModule", YUB_X(3)), 1);
  EXPECT_EQ(call("Beta::who", &result), 0);
  EXPECT_EQ(script("Runtime::unAmountModule", YUB_X(3)), 0);  // gone
  EXPECT_TRUE(unmount(2));  // the host unmounts its own
}

// A module library has one module object, whoever mounts it: a script that mounts a library
// the host mounted too, and unmounts it again, must not free the object the host's mount
// and anything bound to it still use. The object goes with the last mount.
TEST_F(KernelTest, AScriptsSecondMountOfALibraryNeverFreesTheHostsModule) {
  YUB_X asked("Runtime::amountModule"), faceValue, handler, found;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&asked, &faceValue, &handler}), 1);
  YUB_IEntry* face = faceValue.getObject();
  ASSERT_NE(face, nullptr);
  auto script = [&](const char* name, YUB_X argument, YUB_X* result = nullptr) {
    YUB_CallRecord r{name, result, 1, {&argument}};
    return face->entry(&r);
  };
  ASSERT_EQ(mount(FIXTURE_ALPHA), 2);  // the host's
  // What a caller bound to the host's module keeps: the module object itself.
  YUB_X name("Alpha::who"), bound, boundHandler;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&name, &bound, &boundHandler}), 1);
  YUB_IEntry* module = bound.getObject();
  ASSERT_NE(module, nullptr);

  platform::DebugCapture debug;
  YUB_X id;
  ASSERT_EQ(script("Runtime::amountModule", YUB_X(FIXTURE_ALPHA), &id), 1);
  EXPECT_EQ(intOf(id), 3);
  EXPECT_EQ(script("Runtime::unAmountModule", YUB_X(3)), 1);
  EXPECT_EQ(debug.text(), "");  // the host's mount still holds it
  EXPECT_EQ(text("Alpha::who"), "runtime_fixture_alpha:Alpha::who");
  YUB_X result;
  YUB_CallRecord direct{"Alpha::who", &result, 0, {}};
  EXPECT_EQ(module->entry(&direct), 1);
  EXPECT_STREQ(result.getCStr(), "runtime_fixture_alpha:Alpha::who");

  // Two mounts of the host's own: the module goes with the second unmount.
  ASSERT_EQ(mount(FIXTURE_ALPHA), 4);
  EXPECT_TRUE(unmount(2));
  EXPECT_EQ(debug.text(), "");
  EXPECT_TRUE(unmount(4));
  EXPECT_EQ(debug.text(), "runtime_fixture_alpha module freed\n");
}

TEST_F(KernelTest, RefusesToUnmountTheUtilityModuleAndBadIds) {
  YUB_X idText("2"), one(1);
  EXPECT_EQ(call("Runtime::unAmountModule", nullptr, {&idText}), 0);
  EXPECT_EQ(call("Runtime::unAmountModule", nullptr), 0);
  EXPECT_EQ(call("Runtime::unAmountModule", nullptr, {&one, &one}), 0);
  EXPECT_FALSE(unmount(99));
  EXPECT_FALSE(unmount(0));
  EXPECT_FALSE(unmount(1));
  YUB_X name("Util::injectAPI"), entry, handler, found;
  EXPECT_EQ(call("Runtime::getDirectCallInfo", &found, {&name, &entry, &handler}), 1);
}

// A module that a host mounts as an object; the host keeps it.
class ObjectModule final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (std::strcmp(r->name, "PhyModule::queryLogicModules") == 0) {
      YUB_X space("Obj"), blank("");
      objmodel::sendCall(r->result->getObject(), "add", nullptr, {&blank});  // ignored
      objmodel::sendCall(r->result->getObject(), "add", nullptr, {&space});
      return 1;
    }
    ++calls;
    return 1;
  }
  int calls = 0;
};

TEST_F(KernelTest, ObjectMountsBelongToTheirCaller) {
  ObjectModule module;
  YUB_X object(static_cast<YUB_IEntry*>(&module)), nothing(static_cast<YUB_IEntry*>(nullptr));
  YUB_X id;
  EXPECT_EQ(call("Runtime::amountModule", &id, {&nothing}), 0);
  ASSERT_EQ(call("Runtime::amountModule", &id, {&object}), 1);
  EXPECT_EQ(intOf(id), 2);
  EXPECT_EQ(call("Obj::ping", nullptr), 1);
  EXPECT_EQ(call("::ping", nullptr), 0);  // the blank claim made no empty namespace
  EXPECT_TRUE(unmount(2));
  EXPECT_EQ(call("Obj::ping", nullptr), 0);
  EXPECT_EQ(module.calls, 1);  // still alive and untouched
}

TEST_F(KernelTest, DirectCallInfoGivesTargetAndHandler) {
  ASSERT_EQ(mount(FIXTURE_ALPHA), 2);
  YUB_X probe, probeName("Util::injectAPI"), utility, ignored;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &probe, {&probeName, &utility, &ignored}), 1);
  ASSERT_NE(utility.getObject(), nullptr);

  enum Target { Kernel, Utility, Module, None };
  struct Case {
    const char* name;
    uint8_t answer;
    Target target;
  } cases[] = {
      {"Runtime::incReferCount", 1, Kernel},
      {"Runtime::getDirectCallInfo", 1, Kernel},
      {"Util::enumAPIs", 1, Utility},
      {"Alpha::who", 1, Module},
      {"Util::noSuchService", 0, None},
      {"Runtime::noSuch", 0, None},
      {"Nobody::who", 0, None},
      {"who", 0, None},
  };
  YUB_IEntry* face = nullptr;
  platform::DebugCapture debug;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_X name(c.name), entry, handler, found(-1);
    ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&name, &entry, &handler}), c.answer);
    EXPECT_EQ(intOf(found), c.answer);
    if (c.target == None) continue;
    ASSERT_TRUE(entry.isObject() && handler.isMethod());
    if (c.target == Kernel) {  // a script's calls reach the kernel through its script face
      if (face == nullptr) face = entry.getObject();
      EXPECT_EQ(entry.getObject(), face);
      EXPECT_NE(face, kernel);
    }
    if (c.target == Utility) {
      EXPECT_EQ(entry.getObject(), utility.getObject());
    }
    if (c.target == Module) {
      EXPECT_NE(entry.getObject(), kernel);
      EXPECT_NE(entry.getObject(), utility.getObject());
    }
  }
  EXPECT_EQ(debug.text(), "");  // an unknown utility name asked about is no error

  // The handler is called directly with the target it came with.
  YUB_X name("Alpha::who"), entry, handler, found;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&name, &entry, &handler}), 1);
  YUB_X result;
  YUB_CallRecord record{"Alpha::who", &result, 0, {}};
  EXPECT_EQ(handler.getMethod()(entry.getObject(), &record), 1);
  EXPECT_STREQ(result.getCStr(), "runtime_fixture_alpha:Alpha::who");

  // Bad shapes: result 0, answer 0.
  YUB_X number(5), out1, out2;
  struct Bad {
    const char* label;
    uint16_t argc;
    YUB_X* args[4];
  } bad[] = {{"name not a string", 3, {&number, &out1, &out2}},
             {"missing argument", 3, {&name, nullptr, &out2}},
             {"two arguments", 2, {&name, &out1}},
             {"four arguments", 4, {&name, &out1, &out2, &out2}}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.label);
    YUB_X result2(-1);
    YUB_CallRecord r{"Runtime::getDirectCallInfo", &result2, b.argc, {}};
    for (int i = 0; i < b.argc; ++i) r.argv[i] = b.args[i];
    EXPECT_EQ(kernel->entry(&r), 0);
    EXPECT_EQ(intOf(result2), 0);
  }
}

TEST_F(KernelTest, ModuleObjectsOutliveTheirModuleAndDieAtShutDown) {
  ASSERT_EQ(mount(FIXTURE_ALPHA), 2);
  YUB_X first, second;
  ASSERT_EQ(call("Alpha::newObject", &first), 1);
  ASSERT_EQ(call("Alpha::newObject", &second), 1);
  ASSERT_EQ(call("Runtime::incReferCount", nullptr, {&second}), 1);  // a reference no value holds
  platform::DebugCapture debug;
  EXPECT_TRUE(unmount(2));
  EXPECT_EQ(debug.text(), "runtime_fixture_alpha module freed\n");
  debug.clear();
  first.clear();  // the last reference: the object's code runs after its module went
  EXPECT_EQ(debug.text(), "runtime_fixture_alpha object deleted\n");
  debug.clear();
  second.clear();  // one reference is left: still listed at shut-down
  EXPECT_EQ(debug.text(), "");
  freeKernel();  // deletes what is still listed, then closes the module library
  EXPECT_EQ(debug.text(), "runtime_fixture_alpha object deleted\n");
}

}  // namespace
}  // namespace runtime_test
