// Objects, sizes and elements, the conditional value, and the print and trace family
// through the real kernel; standard output and the debugger output are captured.
#include <string>
#include <vector>

#include "platform/debug.h"
#include "yubtest/util_calls.h"

namespace runtime_test {
namespace {

using ObjectTest = RuntimeHost;

// An object that records the methods it is sent; "isObject" is answered only when asked
// to pretend to be a container, and "delete" marks it deleted.
class Recorder final : public YUB_IEntry {
public:
  explicit Recorder(bool isObject = false) : isObject_(isObject) {}
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    std::string name = r->name;
    calls.push_back(name + "/" + std::to_string(r->argc));
    if (name == "delete") {
      deleted = true;
      return 1;
    }
    if (name == "isObject") return isObject_ && r->result ? r->result->setInt(1) : 0;
    if (r->result) r->result->setString(("from " + name).c_str());
    return 7;  // an answer no handler would make up, to see it passed on
  }
  std::vector<std::string> calls;
  bool deleted = false;

private:
  bool isObject_;
};

TEST_F(ObjectTest, NewObjectHoldsCopiesOfItsArguments) {
  YUB_X object, one(1), text("a"), real(2.5);
  ASSERT_EQ(call("Util::newObject", &object, {&one, &text, &real}), 1);
  ASSERT_EQ(sizeOf(object), 3);
  EXPECT_EQ(elementsOf(object), (std::vector<std::string>{"1", "'a'", "2.5"}));
  // Registered once, with the one count the result holds (the sanitizer's leak check
  // sees a count that never falls back to zero).
  YUB_X registered;
  EXPECT_EQ(call("Runtime::putObjIntoLC", &registered, {&object}), 1);
  EXPECT_EQ(intOf(registered), 0);

  for (const char* alias : {"Util::newArray", "Util::newVector", "Util::newMap", "Util::newFIFO",
                            "Util::newStack"}) {
    SCOPED_TRACE(alias);
    YUB_X made;
    ASSERT_EQ(call(alias, &made, {&one}), 1);
    EXPECT_EQ(sizeOf(made), 1);
  }
  // An argument that is the result itself is copied before the result changes.
  YUB_X self(5);
  ASSERT_EQ(call("Util::newObject", &self, {&self}), 1);
  YUB_X zero(0), first;
  objmodel::sendCall(self.getObject(), "get", &first, {&zero});
  EXPECT_EQ(show(first), "5");

  EXPECT_EQ(call("Util::newObject", nullptr, {&one}), 1);
  YUB_CallRecord eleven{};
  eleven.name = "Util::newObject";
  eleven.result = &object;
  eleven.argc = 11;
  EXPECT_EQ(kernel->entry(&eleven), 0);

  EXPECT_EQ(run("Util::newNullObject", {I(1), I(2)}), "null object");
}

TEST_F(ObjectTest, DeleteAndAssureObject) {
  EXPECT_EQ(run("Util::deleteObject", {I(1)}), "refused");
  YUB_X nullObject;
  nullObject.setObject(nullptr);
  EXPECT_EQ(call("Util::deleteMap", nullptr, {&nullObject}), 1);
  EXPECT_TRUE(nullObject.isNone());

  Recorder recorder;
  YUB_X held(static_cast<YUB_IEntry*>(&recorder));
  YUB_X registered;
  ASSERT_EQ(call("Runtime::putObjIntoLC", &registered, {&held}), 1);
  ASSERT_EQ(intOf(registered), 1);
  EXPECT_EQ(call("Util::deleteObject", nullptr, {&held}), 1);
  EXPECT_TRUE(held.isNone());
  EXPECT_TRUE(recorder.deleted);
  // It left the life-cycle list: registering it again is new.
  YUB_X again(static_cast<YUB_IEntry*>(&recorder));
  EXPECT_EQ(call("Runtime::removeObjFromLC", &registered, {&again}), 1);
  EXPECT_EQ(intOf(registered), 0);

  // assureObject: a container stays (same object), everything else becomes a new one.
  YUB_X container = newObject();
  YUB_IEntry* before = container.getObject();
  EXPECT_EQ(call("Util::assureObject", nullptr, {&container}), 1);
  EXPECT_EQ(container.getObject(), before);
  Recorder pretender(true), stranger(false);
  YUB_X values[] = {YUB_X(3), YUB_X("t"), YUB_X(), nullObject,
                    YUB_X(static_cast<YUB_IEntry*>(&stranger))};
  values[3].setObject(nullptr);
  for (YUB_X& v : values) {
    SCOPED_TRACE(show(v));
    EXPECT_EQ(call("Util::assureObject", nullptr, {&v}), 1);
    ASSERT_NE(v.getObject(), nullptr);
    EXPECT_NE(v.getObject(), &stranger);
    EXPECT_EQ(sizeOf(v), 0);
  }
  YUB_X pretending(static_cast<YUB_IEntry*>(&pretender));
  EXPECT_EQ(call("Util::assureObject", nullptr, {&pretending}), 1);
  EXPECT_EQ(pretending.getObject(), &pretender);
}

TEST_F(ObjectTest, SizesElementsAndSlicesOfTexts) {
  const char* ten = "0123456789";
  runTable({
      {"Util::getSize", {I(1)}, "refused"},
      {"Util::getSizeExt", {I(1)}, "refused"},
      {"Util::getElement", {S("hello"), R(1.0)}, "refused"},
      {"Util::getElement", {I(5), I(1)}, "refused"},
      {"Util::getSubset", {S(ten), N(), I(1)}, "refused"},
      {"Util::getLeft", {S(ten)}, "refused"},
      {"Util::strlen", {I(5)}, "0"},
      {"Util::strlen", {S("abc")}, "3"},
      {"Util::getSize", {S("abc")}, "3"},
      // two GBK characters and a letter: 3 characters in 5 bytes
      {"Util::getSizeExt", {S("\xB0\xA1\xB0\xA1" "a")}, "3"},
      {"Util::strlen", {S("\xB0\xA1\xB0\xA1" "a")}, "5"},
      {"Util::getSizeExt", {S("a\xB0")}, "2"},
      {"Util::getElement", {S("hello"), I(-1)}, "'o'"},
      {"Util::getEle", {S("hello"), I(1)}, "'e'"},
      {"Util::getElement", {S("hello"), I(5)}, "''"},
      {"Util::getElement", {S("hello"), I(-6)}, "''"},
      {"Util::getElementPtr", {S("abc"), I(0)}, "0:null ref"},
      {"Util::getElePtr", {I(1), I(0)}, "refused"},
      {"Util::getSubset", {S(ten), I(2), I(-2)}, "'234567'"},
      {"Util::getSubset", {S(ten), I(8), I(3)}, "''"},
      {"Util::getSubset", {S(ten), I(-3), I(100)}, "'789'"},
      {"Util::getSubset", {S(ten), I(10), I(12)}, "''"},
      {"Util::getSubset", {S(ten), I(-20), I(3)}, "'012'"},
      {"Util::getSubset", {S("abc"), S("1"), R(2.6)}, "'bc'"},
      {"Util::getLeft", {S(ten), I(-3)}, "'0123456'"},
      {"Util::getLeft", {S(ten), I(3)}, "'012'"},
      {"Util::getLeft", {S(ten), I(20)}, "'0123456789'"},
      {"Util::getLeft", {S(ten), I(-20)}, "''"},
      {"Util::getRight", {S(ten), I(0)}, "''"},
      {"Util::getRight", {S(ten), I(3)}, "'789'"},
      {"Util::getRight", {S(ten), I(20)}, "'0123456789'"},
      {"Util::getRightFrom", {S(ten), I(7)}, "'789'"},
      {"Util::getRightFrom", {S(ten), I(-2)}, "'89'"},
      {"Util::getRightFrom", {S(ten), I(10)}, "''"},
      {"Util::ifElseSmart", {S("1"), I(1), I(2)}, "refused"},
      {"Util::ifElseSmart", {R(0.0), S("a"), S("b")}, "'b'"},
      {"Util::ifElseSmart", {I(2), S("a"), S("b")}, "'a'"},
      {"Util::assert", {I(0)}, "'<untouched>'"},
      {"Util::\xB6\xCF\xD1\xD4", {I(0)}, "'<untouched>'"},
      {"Util::assert", {S("x")}, "refused"},
      {"Util::getLineEndMark", {}, "'\n'"},
  });
}

// Objects are asked through their own methods, with the same result and arguments.
TEST_F(ObjectTest, ElementsOfObjectsAreAskedOfTheObject) {
  Recorder recorder;
  YUB_X object(static_cast<YUB_IEntry*>(&recorder));
  runTable({
      {"Util::getSize", {object}, "7:'from getSize'"},
      {"Util::getElement", {object, I(1)}, "'from get'"},
      {"Util::getElementPtr", {object, I(1)}, "'from getPtr'"},
      {"Util::getSubset", {object, I(1), I(2)}, "7:'from getSubset'"},
      {"Util::getLeft", {object, I(1)}, "7:'from getLeft'"},
      {"Util::getRight", {object, I(1)}, "7:'from getRight'"},
      {"Util::getRightFrom", {object, I(1)}, "7:'from getRightFrom'"},
  });
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"getSize/0", "get/1", "getPtr/1", "getSubset/2", "getLeft/1",
                                      "getRight/1", "getRightFrom/1"}));
}

TEST_F(ObjectTest, PrintFamilyWritesToStandardOutput) {
  YUB_X one(1), two(2), text("a"), real(2.5), method;
  method.setMethod([](YUB_IEntry*, YUB_CallRecord*) noexcept -> uint8_t { return 1; });
  struct OutputCase {
    const char* name;
    std::vector<YUB_X*> args;
    uint8_t answer;
    const char* written;
  };
  const OutputCase cases[] = {
      {"Util::print", {&one, &two}, 1, "1 2 "},
      {"Util::echo", {&text, &real}, 1, "a 2.5000 "},
      {"Util::print", {}, 1, ""},
      {"Util::printLine", {&one, &two}, 1, "1 2\n"},
      {"Util::printLn", {}, 1, "\n"},
      {"Util::\xB4\xF2\xD3\xA1\xD0\xD0", {&text}, 1, "a\n"},
      {"Util::echoLine", {&one}, 1, "1\n"},
      {"Util::echoLn", {&one, &text}, 1, "1 a\n"},
      // a value without text ends the call; what was written stays
      {"Util::print", {&one, &method, &two}, 0, "1 "},
      {"Util::printLine", {&one, nullptr}, 0, "1 "},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    Capture out(STDOUT_FILENO);
    EXPECT_EQ(send(c.name, nullptr, c.args), c.answer);
    EXPECT_EQ(out.text(), c.written);
  }
}

TEST_F(ObjectTest, SeparatorAndTrace) {
  YUB_X one(1), two(2), empty(""), comma(","), number(5), real(2.5);
  EXPECT_EQ(text("Util::getSep"), " ");
  EXPECT_EQ(call("Util::setSep", nullptr, {&number}), 0);
  ASSERT_EQ(call("Util::setSep", nullptr, {&empty}), 1);
  {
    Capture out(STDOUT_FILENO);
    call("Util::print", nullptr, {&one, &two});
    EXPECT_EQ(out.text(), "12");
  }
  ASSERT_EQ(call("Util::setSep", nullptr, {&comma}), 1);
  EXPECT_EQ(text("Util::getSep"), ",");
  {
    Capture out(STDOUT_FILENO);
    call("Util::printLine", nullptr, {&one, &real});
    EXPECT_EQ(out.text(), "1,2.5000\n");
  }

  platform::DebugCapture debug;
  EXPECT_EQ(call("Util::trace", nullptr, {&one, &real}), 1);
  EXPECT_EQ(debug.text(), "12.5000");
  debug.clear();
  EXPECT_EQ(call("Util::traceLine", nullptr), 1);
  EXPECT_EQ(debug.text(), "\r\n");
  debug.clear();
  EXPECT_EQ(call("Util::traceLn", nullptr, {&two}), 1);
  EXPECT_EQ(debug.text(), "2\r\n");
}

// The trace family's pieces join into one line that ends where the script ends it: two
// traces make one line, a list's trace one line per element (name, ",\t", value), traceLn one line, and a
// message of another kind after an unfinished line starts a line of its own.
TEST_F(ObjectTest, TheTraceFamilyWritesOneLineEndedByTheScript) {
  platform::DebugCapture lines(platform::DebugCapture::kLines);
  YUB_X a("a"), b("b"), x("x"), one(1), text("t"), list;
  call("Util::trace", nullptr, {&a});
  call("Util::trace", nullptr, {&b});
  call("Util::traceLine", nullptr);
  call("Util::traceLn", nullptr, {&x});
  ASSERT_EQ(call("Util::newObject", &list, {&one, &text}), 1);
  ASSERT_EQ(objmodel::sendCall(list.getObject(), "trace", nullptr), 1);
  call("Util::trace", nullptr, {&a});
  platform::debugOutput("another message");
  EXPECT_EQ(lines.text(), "ab\r\nx\r\n,\t1\r\n,\tt\r\na\nanother message\n");
}

uint8_t textT(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return r->result ? r->result->setString("T") : 1;
}

// Printed texts come from "Util::toString" through the kernel, so a replacement is used.
TEST_F(ObjectTest, PrintUsesAReplacedToString) {
  YUB_X name("Util::toString"), handler, one(1);
  handler.setMethod(&textT);
  ASSERT_EQ(call("Util::injectAPI", nullptr, {&name, &handler}), 1);
  Capture out(STDOUT_FILENO);
  call("Util::printLine", nullptr, {&one, &one});
  EXPECT_EQ(out.text(), "T T\n");
}

}  // namespace
}  // namespace runtime_test
