// The module object "KTQ": its frame names, the receiver factories and the default receiver;
// and the module library mounted by the runtime.
#include <optional>

#include "ktq_module.h"
#include "objmodel/container.h"
#include "platform/ospath.h"
#include "receiver.h"
#include "support.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace marketdata_test;

// The module sits in an optional so that it is built after the runtime's setup and destroyed
// before its teardown.
class KtqModuleTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    module.emplace();
  }
  void TearDown() override {
    module.reset();  // lets the default receiver go while the runtime lives
    RuntimeTest::TearDown();
  }
  uint8_t send(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args = {}) {
    return call(&*module, name, result, args);
  }

  // The default receiver reads bin/DataRec_ThirdParty_Dll_Test.ini from this program folder.
  yubtest::ProgramTempFolder program;
  std::optional<YUB_Module_KTQ> module;
};

TEST_F(KtqModuleTest, FrameNames) {
  // The list's "old" entry is replaced, not appended to, so the result holds only 'KTQ'.
  YUB_X list = listOf({YUB_X("old")});
  EXPECT_EQ(send("PhyModule::queryLogicModules", &list), 1);
  EXPECT_EQ(text(list), "{'KTQ'}");
  EXPECT_EQ(send("PhyModule::queryLogicModules", nullptr), 1);
  // The query takes no arguments; with one it is refused.
  EXPECT_EQ(send("PhyModule::queryLogicModules", &list, {&list}), 0);

  // The three arguments are the name looked up, the slot that receives the object to call, and the
  // slot that receives its method from the module's table.
  YUB_X name("KTQ::newTTframeReceiver"), entry, handler, found;
  ASSERT_EQ(send("Runtime::getDirectCallInfo", &found, {&name, &entry, &handler}), 1);
  EXPECT_EQ(text(found), "1");
  EXPECT_EQ(entry.getObject(), &*module);
  EXPECT_EQ(handler.getMethod(), module->table()->findMethod("KTQ::newTTframeReceiver"));
  YUB_X unknown("KTQ::nothing");
  // Even when refused, the call writes 0 over the 2.5 in found.
  found.setReal(2.5);
  EXPECT_EQ(send("Runtime::getDirectCallInfo", &found, {&unknown, &entry, &handler}), 0);
  EXPECT_EQ(text(found), "0");
  EXPECT_EQ(send("KTQ::nothing", &found), 0);
}

// Each call makes a new receiver that has neither loaded a configuration nor started playing.
TEST_F(KtqModuleTest, NewReceiversAreDistinctAndIdle) {
  YUB_X a, b, extra(1);
  ASSERT_EQ(send("KTQ::newTTframeReceiver", &a), 1);
  ASSERT_EQ(send("KTQ::newTTframeReceiver", &b), 1);
  ASSERT_TRUE(a.isObject() && b.isObject());
  EXPECT_NE(a.getObject(), b.getObject());
  for (YUB_X* value : {&a, &b}) {
    DataRec_ThirdParty_Wrapper& w = TTFrameDataReceiver::of(value->getObject())->wrapper();
    EXPECT_EQ(w.loadCalls() + w.playCalls(), 0);
    EXPECT_FALSE(w.playing());
  }
  YUB_X untouched(-1);
  EXPECT_EQ(send("KTQ::newTTframeReceiver", &untouched, {&extra}), 0);
  EXPECT_EQ(text(untouched), "-1");
  // A call without a result is still answered, even though nothing is handed back.
  EXPECT_EQ(send("KTQ::newTTframeReceiver", nullptr), 1);
}

TEST_F(KtqModuleTest, DefaultReceiverIsMadeOnce) {
  YUB_X extra(1), untouched(-1);
  EXPECT_EQ(send("KTQ::getDefaultTTframeReceiver", &untouched, {&extra}), 0);
  EXPECT_EQ(text(untouched), "-1");
  EXPECT_EQ(send("KTQ::getDefaultTTframeReceiver", nullptr), 1);
  // A call without a result does not make the default receiver; it is made on the first call that
  // asks for one.
  EXPECT_TRUE(module->defaultReceiver().isNone());

  YUB_X first, second;
  ASSERT_EQ(send("KTQ::getDefaultTTframeReceiver", &first), 1);
  ASSERT_EQ(send("KTQ::getDefaultTTframeReceiver", &second), 1);
  ASSERT_TRUE(first.isObject());
  EXPECT_EQ(first.getObject(), second.getObject());
  DataRec_ThirdParty_Wrapper& w = TTFrameDataReceiver::of(first.getObject())->wrapper();
  EXPECT_EQ(w.loadCalls(), 1);
  EXPECT_EQ(w.playCalls(), 1);
  // Made once: one load of the ini beside the program's bin folder and one play.
  EXPECT_EQ(w.lastIniPath(), program.sys("bin") + "/DataRec_ThirdParty_Dll_Test.ini");
  // The scripts' values may go; the module keeps the receiver.
  first.clear();
  second.clear();
  YUB_X again;
  // The module still holds the same receiver after both script values are cleared, so the load
  // count stays at 1.
  ASSERT_EQ(send("KTQ::getDefaultTTframeReceiver", &again), 1);
  EXPECT_EQ(TTFrameDataReceiver::of(again.getObject())->wrapper().loadCalls(), 1);
}

// The default receiver plays the configuration beside the program.
TEST_F(KtqModuleTest, DefaultReceiverPlaysTheProgramFoldersConfiguration) {
  program.write("bin/DataRec_ThirdParty_Dll_Test.ini",
                "[Replay]\nFile=day.txt\nSpeed=0\nDrainOnStop=1\n");
  // One group record, replayed at Speed=0 with DrainOnStop, so Stop delivers anything still
  // pending.
  program.write("bin/day.txt", "G\tE\t20240102\t16650\n");
  YUB_X receiver;
  ASSERT_EQ(send("KTQ::getDefaultTTframeReceiver", &receiver), 1);
  DataRec_ThirdParty_Wrapper& w = TTFrameDataReceiver::of(receiver.getObject())->wrapper();
  EXPECT_EQ(w.playCalls(), 1);
  w.Stop();
  EXPECT_FALSE(w.playing());
}

TEST_F(KtqModuleTest, MountedByTheRuntime) {
  YUB_X path(platform::fromOsPath(YUB_KTQ_LIBRARY)), id, made;
  // The id handed back by the mount is what unmounts the library later.
  ASSERT_EQ(objmodel::sendRuntime("Runtime::amountModule", &id, {&path}), 1);
  ASSERT_EQ(objmodel::sendRuntime("KTQ::newTTframeReceiver", &made), 1);
  EXPECT_TRUE(made.isObject());
  // The object is released before the unmount, while its library is still loaded.
  made.clear();  // deleted by the library that made it
  EXPECT_EQ(objmodel::sendRuntime("Runtime::unAmountModule", nullptr, {&id}), 1);
}

}  // namespace
