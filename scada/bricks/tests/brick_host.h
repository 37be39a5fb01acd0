// What the brick tests share: the real runtime with the script engine and the data store
// mounted by path (as the programs mount them), a recording page window whose context
// object holds the page's variables, page objects made from LDL text, and a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/ospath.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/testing/fake_page_window.h"
#include "yubtest/loaded_runtime.h"
#include "yubtest/temp_folder.h"

namespace bricks_test {

class BrickHost : public ::testing::Test, protected yubtest::LoadedRuntime {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(loadRuntime(kernel));
    ASSERT_TRUE(mount(YUB_SCRIPT_ENGINE_LIBRARY));
    ASSERT_TRUE(mount(YUB_DATA_STORE_LIBRARY));
    page = std::make_unique<scada::testing::FakePageWindow>(false);
  }

  // Bricks and the page let their objects go while the runtime is still there.
  void TearDown() override {
    root.reset();
    page.reset();
    for (int32_t id : mounted) {
      YUB_X slot(id);
      objmodel::sendRuntime("Runtime::unAmountModule", nullptr, {&slot});
    }
    unloadRuntime(kernel);
  }

  bool mount(const char* osPath) {
    YUB_X path(platform::fromOsPath(osPath)), id;
    int32_t moduleId = 0;
    if (objmodel::sendRuntime("Runtime::amountModule", &id, {&path}) != 1 || !id.getInt(moduleId))
      return false;
    mounted.push_back(moduleId);
    return true;
  }

  // A new object filled from the LDL text.
  static YUB_X ldlObject(const std::string& text) {
    YUB_X object, source(text);
    EXPECT_EQ(objmodel::sendRuntime("Util::newObject", &object), 1);
    EXPECT_EQ(objmodel::sendRuntime("Util::loadLDLString", nullptr, {&source, &object}), 1);
    return object;
  }

  // Loads the LDL text into the page context, as a page's design section does, and builds
  // the root "$$I" from it with the page window; the root is laid out in a 400 x 300 page.
  ScadaBrick_Combination& loadPage(const std::string& text) {
    YUB_X source(text), context(static_cast<YUB_IEntry*>(page->pageContext()));
    EXPECT_EQ(objmodel::sendRuntime("Util::loadLDLString", nullptr, {&source, &context}), 1);
    return buildRoot(context);
  }

  // Builds the root "$$I" from the page context as it stands (a test may change its objects
  // first, as a page's script does before the bricks are built), laid out in 400 x 300.
  ScadaBrick_Combination& buildRoot(const YUB_X& context) {
    root = std::make_unique<ScadaBrick_Combination>();
    page->setRootGroup(root.get());
    root->initFromObject(page.get(), member(context, "$$I"));
    root->name = "$$I";
    root->width = 400;
    root->height = 300;
    root->afterMove();
    return *root;
  }

  // The root's design code.
  std::string design() {
    std::string out;
    root->writeDesignCode("$$I", out);
    return out;
  }

  static YUB_X member(const YUB_X& object, const char* name) {
    YUB_X key(name), out;
    objmodel::sendCall(object.getObject(), "get", &out, {&key});
    return out;
  }
  static void setMember(const YUB_X& object, const char* name, const YUB_X& value) {
    YUB_X key(name), copy(value);
    objmodel::sendCall(object.getObject(), "set", nullptr, {&key, &copy});
  }
  static std::string text(const YUB_X& value) {
    std::string out;
    value.getString(out);
    return out;
  }
  // The names of the bricks, in order.
  static std::string names(const std::vector<ScadaBrick*>& bricks) {
    std::string out;
    for (ScadaBrick* b : bricks) out += (out.empty() ? "" : " ") + b->name;
    return out;
  }

  YUB_IEntry* kernel = nullptr;
  std::vector<int32_t> mounted;
  std::unique_ptr<scada::testing::FakePageWindow> page;
  std::unique_ptr<ScadaBrick_Combination> root;
  yubtest::TempFolder folder;
};

}  // namespace bricks_test
