// Test programs that draw run inside an offscreen QGuiApplication (fonts and text need one),
// made once for the whole program and named after it. Linked in as an object library, since
// nothing calls into it: it registers itself.
#include <errno.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace {

class GuiApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

private:
  std::unique_ptr<QGuiApplication> app_;
};

const auto* registered = ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

}  // namespace
