// The data-store names: forwarded unchanged (result, count, arguments) as "DS::" calls
// to a module that claims "DS", its answer passed back; without one, 0 and no message.
#include <string>
#include <vector>

#include "platform/debug.h"
#include "yubtest/util_calls.h"

namespace runtime_test {
namespace {

// A module object claiming "DS" that records each call it receives and gives a set answer.
class FakeDataStore final : public YUB_IEntry {
public:
  // One forwarded call as the fake saw it: the name is copied, while the result and argument
  // pointers are kept as addresses so the test can check that the very objects it passed arrived.
  struct Received {
    std::string name;
    YUB_X* result;
    uint16_t argc;
    std::vector<YUB_X*> args;
  };

  // A "PhyModule::queryLogicModules" call is answered by clearing the list object in the result
  // and adding "DS" to it, which is how this fake claims the data-store names; it returns 1 only
  // if both sends succeed. Every other call is recorded and answered with `answer`.
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (std::string(r->name) == "PhyModule::queryLogicModules") {
      YUB_IEntry* names = r->result ? r->result->getObject() : nullptr;
      YUB_X ds("DS");
      return objmodel::sendCall(names, "clear", nullptr) == 1 &&
             objmodel::sendCall(names, "add", nullptr, {&ds}) == 1;
    }
    // The argument range is copied from argv, so the vector is empty when argc is 0.
    received.push_back({r->name, r->result, r->argc,
                        std::vector<YUB_X*>(r->argv, r->argv + r->argc)});
    return answer;
  }

  std::vector<Received> received;
  uint8_t answer = 1;
};

class DataStoreTest : public RuntimeHost {
protected:
  FakeDataStore store;  // outlives the kernel, which is freed in TearDown
};

// The short and the long Util spellings of each service forward to one DS name.
struct Forwarding {
  const char* utilName;
  const char* dsName;
};

const Forwarding kForwardings[] = {
    {"Util::newIniObj", "DS::newIniObj"},
    {"Util::newIniObject", "DS::newIniObj"},
    {"Util::newOdbcObj", "DS::newOdbcObj"},
    {"Util::newOdbcObject", "DS::newOdbcObj"},
    {"Util::newSQLite3Obj", "DS::newSQLite3Obj"},
    {"Util::newSQLite3Object", "DS::newSQLite3Obj"},
    {"Util::newStdDA3Obj", "DS::newStdDA3Obj"},
    {"Util::newStdDA3Object", "DS::newStdDA3Obj"},
    {"Util::delIniObj", "DS::delIniObj"},
    {"Util::deleteIniObject", "DS::delIniObj"},
    {"Util::delOdbcObj", "DS::delOdbcObj"},
    {"Util::deleteOdbcObject", "DS::delOdbcObj"},
    {"Util::delSQLite3Obj", "DS::delSQLite3Obj"},
    {"Util::deleteSQLite3Object", "DS::delSQLite3Obj"},
    {"Util::delStdDA3Obj", "DS::delSQLite3Obj"},
    {"Util::deleteStdDA3Object", "DS::delSQLite3Obj"},
    {"Util::loadLDLString", "DS::loadLDLString"},
    {"Util::loadLDLFile", "DS::loadLDLFile"},
    {"Util::loadLISTString", "DS::loadLISTString"},
    {"Util::loadLISTFile", "DS::loadLISTFile"},
    {"Util::loadLISTEXTString", "DS::loadLISTEXTString"},
    {"Util::loadLISTEXTFile", "DS::loadLISTEXTFile"},
};

// No module is mounted here, so each name must come back refused, and the debug output captured
// over the loop must stay empty.
TEST_F(DataStoreTest, WithoutTheModuleEveryNameAnswersZeroSilently) {
  platform::DebugCapture debug;
  YUB_X text("%\t$$I"), target;
  for (const Forwarding& f : kForwardings) {
    SCOPED_TRACE(f.utilName);
    EXPECT_EQ(outcome(f.utilName, {&text, &target}), "refused");
  }
  EXPECT_EQ(debug.text(), "");
}

TEST_F(DataStoreTest, ForwardsTheSameRecordUnderTheDataStoreName) {
  // Mounting the fake through Runtime::amountModule is what lets it claim DS for the calls below.
  YUB_X module(static_cast<YUB_IEntry*>(&store)), id;
  ASSERT_EQ(call("Runtime::amountModule", &id, {&module}), 1);

  YUB_X a("path"), b(2), result;
  for (const Forwarding& f : kForwardings) {
    SCOPED_TRACE(f.utilName);
    // Cleared before each name so that the single record checked is that name's call.
    store.received.clear();
    ASSERT_EQ(call(f.utilName, &result, {&a, &b}), 1);
    ASSERT_EQ(store.received.size(), 1u);
    const FakeDataStore::Received& got = store.received[0];
    EXPECT_EQ(got.name, f.dsName);
    // Pointer equality shows the caller's result and argument objects are handed on as they are.
    EXPECT_EQ(got.result, &result);
    EXPECT_EQ(got.argc, 2);
    EXPECT_EQ(got.args, (std::vector<YUB_X*>{&a, &b}));
  }

  // The module's answer is the answer, 0 included; no result and no arguments pass too.
  store.answer = 0;
  EXPECT_EQ(call("Util::loadLDLString", &result, {&a}), 0);
  store.answer = 1;
  store.received.clear();
  EXPECT_EQ(call("Util::newIniObj", nullptr), 1);
  ASSERT_EQ(store.received.size(), 1u);
  EXPECT_EQ(store.received[0].result, nullptr);
  EXPECT_EQ(store.received[0].argc, 0);
}

}  // namespace
}  // namespace runtime_test
