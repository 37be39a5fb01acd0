// The record tests run in one process with an offscreen QGuiApplication (fonts and text
// metrics need one) and the real runtime, loaded by path as the programs load it, with the
// data-store module mounted so that design text can be read back with the LDL reader.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "platform/dylib.h"

namespace {

class RecordsEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "scada_records_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc, argv);

    library_ = platform::openLibrary(YUB_RUNTIME_LIBRARY);
    ASSERT_NE(library_, nullptr) << platform::lastLibraryError();
    auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
        platform::findSymbol(library_, "YUB_getObjPtr_Runtime"));
    free_ = reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library_, "YUB_freeRuntime"));
    ASSERT_TRUE(create && free_);
    YUB_IEntry* kernel = create();
    ASSERT_NE(kernel, nullptr);
    objmodel::setRuntimeEntry(kernel);
    YUB_X path(YUB_DATA_STORE_LIBRARY), id;
    ASSERT_EQ(objmodel::sendRuntime("Runtime::amountModule", &id, {&path}), 1);
  }

  void TearDown() override {
    if (free_) free_();
    objmodel::setRuntimeEntry(nullptr);
    if (library_) platform::closeLibrary(library_);
    app_.reset();
  }

private:
  std::unique_ptr<QGuiApplication> app_;
  void* library_ = nullptr;
  YUB_FreeRuntimeFn free_ = nullptr;
};

const auto* registered = ::testing::AddGlobalTestEnvironment(new RecordsEnvironment);

}  // namespace
