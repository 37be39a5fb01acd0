// A test host with the real runtime and the real module libraries mounted into it by path,
// as the host programs mount them, plus a temporary folder for script files. Modules are
// unmounted in mount order before the runtime is freed.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ospath.h"
#include "run_host.h"
#include "yubtest/temp_folder.h"

namespace script::test {

class EngineHost : public RunHost {
public:
  void TearDown() override {
    for (int32_t id : mounted) {
      YUB_X slot(id);
      EXPECT_EQ(objmodel::sendRuntime("Runtime::unAmountModule", nullptr, {&slot}), 1);
    }
    mounted.clear();
    RunHost::TearDown();
  }

  // Mounts the module library at the operating-system path; false when refused.
  bool mount(const char* osPath) {
    YUB_X path(platform::fromOsPath(osPath)), id;
    int32_t moduleId = 0;
    if (objmodel::sendRuntime("Runtime::amountModule", &id, {&path}) != 1 || !id.getInt(moduleId))
      return false;
    mounted.push_back(moduleId);
    return true;
  }

  // Writes the bytes to a file of the temporary folder; its path in the system's drive form.
  std::string write(const std::string& name, const std::string& bytes) {
    folder.write(name, bytes);
    return systemPath(name);
  }
  std::string systemPath(const std::string& name) const { return folder.sys(name); }

  // A named call through the runtime.
  uint8_t send(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args = {}) {
    return objmodel::sendRuntime(name, result, args);
  }

  // Runs the text once through "SE::compile" (the module's own runner); what it printed.
  std::string compileText(const std::string& text, YUB_X* variables = nullptr) {
    YUB_X source(text);
    StdoutCapture out;
    const uint8_t answer = variables ? send("SE::compile", nullptr, {&source, variables})
                                     : send("SE::compile", nullptr, {&source});
    EXPECT_EQ(answer, 1) << "does not compile: " << text;
    return out.text();
  }

  // Sets a member of a container value.
  void setMember(const YUB_X& object, const char* name, const YUB_X& value) {
    YUB_X key(name), copy(value);
    call(object.getObject(), "set", nullptr, {&key, &copy});
  }
  bool hasMember(const YUB_X& object, const char* name) {
    YUB_X key(name), found;
    return call(object.getObject(), "have", &found, {&key}) == 1 && intOf(found) == 1;
  }

  yubtest::TempFolder folder;
  std::vector<int32_t> mounted;
};

}  // namespace script::test
