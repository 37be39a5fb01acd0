// Start-up and shut-down: the nine module mounts in table order, a missing module, a
// missing or incomplete runtime, and the application object's registration.
#include <filesystem>

#include "browser/core/app_object.h"
#include "browser/core/browser_app.h"
#include "browser/core/testing/browser_fixture.h"
#include "browser/core/gbk_texts.h"
#include "host/runtime/runtime_binding.h"
#include "objmodel/named_call.h"

namespace browser_test {
namespace {

using StartupTest = BrowserTest;

// The library file a table entry maps to ("\yubSCADA.dll" -> "yubSCADA.so").
std::string mappedName(const char* tableName) {
  // Drops the table name's first character, then its last four; with "\yubSCADA.dll" that gives
  // "yubSCADA.dll", then "yubSCADA", then "yubSCADA.so". Each table entry is expected to hold more
  // than four characters.
  std::string name(tableName + 1);
  return name.substr(0, name.size() - 4) + ".so";
}

TEST_F(StartupTest, NineMountsInTableOrderAMissingModuleLeavesOnlyItsSlotNone) {
  // The media library is the one module this test expects to find missing, and the expected
  // presence below excludes it by name.
  linkLibraries({"yubMedia.so"});
  hostkit::RuntimeBinding runtime;
  std::vector<std::string> steps;
  runtime.onStep = [&](const std::string& step) { steps.push_back(step); };
  ASSERT_TRUE(runtime.loadRuntimeAndModules(programFolder()));
  EXPECT_EQ(objmodel::runtimeEntry(), runtime.runtimeEntry());

  std::vector<std::string> mounts, unmounts;
  // Ids must grow strictly in table order, so the first mounted module must get an id above 1.
  int32_t last = 1;  // the runtime's own utility module is module 1
  for (std::size_t i = 0; i < hostkit::kModuleFileTable.size(); ++i) {
    const std::string file = mappedName(hostkit::kModuleFileTable[i]);
    SCOPED_TRACE(file);
    // A module counts as present when the build produced its library and it is not the excluded
    // media module.
    const bool present =
        file != "yubMedia.so" && std::filesystem::exists(buildBin() + "/" + file);
    mounts.push_back("amountModule " + programFolder() + "/" + file + " -> " +
                     (present ? "1" : "0"));
    const YUB_X& slot = runtime.moduleSlots()[i];
    int32_t id = 0;
    // The slot holds an integer id exactly when the module mounted; otherwise the slot is none.
    EXPECT_EQ(slot.isInt() && slot.getInt(id), present);
    if (present) {
      EXPECT_GT(id, last);
      last = id;
      unmounts.push_back("unAmountModule " + std::to_string(id) + " -> 1");
    } else {
      // An absent module still gets an unmount step in its table position, and that step reports
      // none and 0.
      unmounts.push_back("unAmountModule none -> 0");
    }
  }
  EXPECT_TRUE(runtime.moduleSlots()[0].isInt()) << "the script engine is part of every build";
  EXPECT_TRUE(runtime.moduleSlots()[1].isInt()) << "the data store is part of every build";
  EXPECT_TRUE(runtime.moduleSlots()[2].isNone()) << "the media module was left out";
  // The recorded steps must match the expected mounts one for one and in table order.
  EXPECT_EQ(steps, mounts);

  // The list is cleared so that only the shut-down steps are compared next.
  steps.clear();
  runtime.unloadRuntimeAndModules();
  // The runtime is freed only after every module slot has been unmounted.
  unmounts.push_back("freeRuntime");
  EXPECT_EQ(steps, unmounts);
  EXPECT_FALSE(runtime.loaded());
  EXPECT_EQ(objmodel::runtimeEntry(), nullptr);
}

// No libraries are linked here, so start-up has no runtime to load and falls back to built-in
// defaults.
TEST_F(StartupTest, WithoutARuntimeStartUpCompletesOnDefaults) {
  RecordingHost host;
  browser::BrowserApp app(programFolder());
  app.initInstance(host);
  EXPECT_FALSE(app.runtime().loaded());
  EXPECT_EQ(objmodel::runtimeEntry(), nullptr);
  browser::FrameModel& frame = *app.frame();
  EXPECT_EQ(frame.searchEngines(), std::vector<std::string>{browser::kBuiltInSearchPrefix});
  EXPECT_EQ(frame.defaultBrowserType(), 0);
  EXPECT_EQ(frame.htmlSwitchMode(), 0);
  EXPECT_TRUE(frame.cmds().isNone());
  EXPECT_FALSE(frame.saveDefaultBrowserType());
  YUB_X found;
  EXPECT_FALSE(frame.matchCmdKey("x", found));
  // The host sees the desktops closed before the single default desktop opens on /index.sca.
  EXPECT_EQ(host.calls, (std::vector<std::string>{
                            "mayCloseAllDesktops", "closeAllDesktops",
                            std::string("newDesktop '") + browser::texts::kDefaultDesktopTitle +
                                "' default /index.sca",
                            std::string("setWindowTitle ") + browser::texts::kUserTitlePrefix +
                                "oruv"}));
  app.exitInstance();
}

TEST_F(StartupTest, ARuntimeLackingAnExportRunsAsWithoutOne) {
  // The fixture library exports YUB_getObjPtr_Runtime but not YUB_freeRuntime, so loading must
  // refuse it and call neither export.
  std::filesystem::create_symlink(BROWSER_FIXTURE_FOLDER "/yubRuntime.so",
                                  tree.path("bin/yubRuntime.so"));
  hostkit::RuntimeBinding runtime;
  EXPECT_FALSE(runtime.loadRuntimeAndModules(programFolder()));
  EXPECT_FALSE(runtime.loaded());
  EXPECT_EQ(runtime.runtimeEntry(), nullptr);
  EXPECT_EQ(objmodel::runtimeEntry(), nullptr);
  // Unloading a binding that never loaded leaves nothing to undo.
  runtime.unloadRuntimeAndModules();  // nothing to do
}

// Stands for the frame's script face.
class FrameFace final : public YUB_IEntry {
public:
  // It answers every call with 0; the test only compares this object's address.
  uint8_t entry(YUB_CallRecord*) noexcept override { return 0; }
};

TEST_F(StartupTest, TheFrameIsRegisteredAsTheApplicationObject) {
  FrameFace face;
  // Before any runtime is loaded, registration is skipped and reports false.
  EXPECT_FALSE(browser::registerAppObject(&face)) << "no runtime: skipped";
  linkLibraries();
  hostkit::RuntimeBinding runtime;
  ASSERT_TRUE(runtime.loadRuntimeAndModules(programFolder()));
  // A null object is refused even when a runtime is loaded.
  EXPECT_FALSE(browser::registerAppObject(nullptr));
  EXPECT_TRUE(browser::registerAppObject(&face));
  {
    YUB_X app;
    // Util::getApp hands back the registered object; the call returns 1 when it is answered.
    EXPECT_EQ(objmodel::sendRuntime("Util::getApp", &app), 1);
    EXPECT_EQ(app.getObject(), &face);
  }
  browser::unregisterAppObject();
  {
    YUB_X app;
    // After unregistering, the answer is still an object value, but its object pointer is null.
    EXPECT_EQ(objmodel::sendRuntime("Util::getApp", &app), 1);
    EXPECT_TRUE(app.isObject());
    EXPECT_EQ(app.getObject(), nullptr);
  }
  runtime.unloadRuntimeAndModules();
}

}  // namespace
}  // namespace browser_test
