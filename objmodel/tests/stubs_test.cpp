// The send-stubs: what each sends through the runtime pointer, and how it reads results.
#include <gtest/gtest.h>

#include <functional>

#include "objmodel/stubs.h"
#include "recording_entry.h"
#include "yubtest/fake_runtime.h"

using namespace objmodel_test;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;
using namespace objmodel;

namespace {

struct DummyObject final : YUB_IEntry {
  uint8_t entry(YUB_CallRecord*) noexcept override { return 0; }
};

// One row per stub: its name, a call returning its byte, and the record it must send.
struct StubCase {
  const char* stub;
  std::function<uint8_t()> run;  // the stub's byte (1/0 for the bool and void ones)
  // Same form as RecordingEntry::only(), with " -> result" when a result slot is passed.
  const char* sent;
};

// Every stub, with the record it must send. Values passed in are built per row.
std::vector<StubCase> stubCases(YUB_X& out, YUB_X& arg, YUB_X& arg2, std::string& text,
                                uint32_t& colour) {
  // Rows capture the caller's out, arg, arg2, text and colour by reference; toColorString sends
  // 0xFF8000 as int 16744448, sendGDI_newRect sends every side as a real, and toString and
  // toStringInto send the same record.
  return {
      {"sendGDI_newGraphics", [&] { return sendGDI_newGraphics(77, &out); },
       "GDI::newGraphics(int 77) -> result"},
      {"sendGDI_newRect", [&] { return sendGDI_newRect(&out, 1.5, 2, 3, 4.25); },
       "GDI::newRect(real 1.5, real 2.0, real 3.0, real 4.25) -> result"},
      {"sendGDI_newDirectImage", [&] { return sendGDI_newDirectImage(&out); },
       "GDI::newDirectImage() -> result"},
      {"sendRuntime_putObjIntoLC", [&] { return sendRuntime_putObjIntoLC(&arg); },
       "Runtime::putObjIntoLC(string 'a')"},
      {"sendUtil_assureObject", [&] { return sendUtil_assureObject(&arg); },
       "Util::assureObject(string 'a')"},
      {"sendUtil_newObject", [&] { return sendUtil_newObject(&out); }, "Util::newObject() -> result"},
      {"sendUtil_toString", [&] { return uint8_t(sendUtil_toString(&arg, text)); },
       "Util::toString(string 'a') -> result"},
      {"sendUtil_toStringInto", [&] { return sendUtil_toStringInto(&arg, &out); },
       "Util::toString(string 'a') -> result"},
      {"sendUtil_toColorString", [&] { return sendUtil_toColorString(0xFF8000u, text); },
       "Util::toColorString(int 16744448) -> result"},
      {"sendUtil_toRGB", [&] { return sendUtil_toRGB(&arg, colour); },
       "Util::toRGB(string 'a') -> result"},
      {"sendUtil_loadLISTFile", [&] { return sendUtil_loadLISTFile("/d/list.txt", &out); },
       "Util::loadLISTFile(string '/d/list.txt') -> result"},
      {"sendUtil_shellExecute", [&] { sendUtil_shellExecute(&arg, &arg2); return uint8_t(0); },
       "Util::shellExecute(string 'a', int 9)"},
  };
}

TEST(Stubs, EachSendsItsNameAndArgumentsAndPassesTheAnswerBack) {
  RecordingEntry rt;
  // Every call is answered 1, with no result written.
  rt.reply = [](YUB_CallRecord*) -> uint8_t { return 1; };
  // Installs rt as the runtime the stubs send through, for this test only.
  RuntimeScope scope(&rt);
  YUB_X out, arg("a"), arg2(9);
  std::string text;
  uint32_t colour = 0;
  for (StubCase& c : stubCases(out, arg, arg2, text, colour)) {
    SCOPED_TRACE(c.stub);
    rt.calls.clear();
    uint8_t answer = c.run();
    EXPECT_EQ(rt.only(), c.sent);
    std::string stub = c.stub;
    // shellExecute's row returns 0 itself, and toString's return depends on a string result this
    // reply never writes, so both skip the answer check.
    if (stub != "sendUtil_shellExecute" && stub != "sendUtil_toString") {
      EXPECT_EQ(answer, 1);
    }
  }
}

TEST(Stubs, WithoutRuntimeNothingIsSentAndEveryStubFails) {
  // No RuntimeScope is made, so no runtime is installed during the loop.
  RecordingEntry rt;  // never installed
  YUB_X out(5), arg("a"), arg2(9);
  std::string text = "kept";
  uint32_t colour = 0x123456;
  for (StubCase& c : stubCases(out, arg, arg2, text, colour)) {
    SCOPED_TRACE(c.stub);
    // Each stub answers 0, and the shellExecute row returns 0 anyway.
    EXPECT_EQ(c.run(), 0);
  }
  EXPECT_TRUE(rt.calls.empty());
  // Result slots are not touched when nothing is sent: out keeps its 5.
  EXPECT_EQ(show(out), "5");
  // The colour stays as given.
  EXPECT_EQ(colour, 0x123456u);
  EXPECT_EQ(text, "");  // sendUtil_toString empties the caller's string
}

// With the fake runtime, an object argument is sent as the value it is.
TEST(Stubs, ObjectArgumentsGoAsTheyAre) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  auto* made = new YUB_Container();
  YUB_X object(static_cast<YUB_IEntry*>(made));
  EXPECT_EQ(sendRuntime_putObjIntoLC(&object), 1);
  // The fake runtime's count for made is 1 after the call.
  EXPECT_EQ(rt.countOf(made), 1);
  YUB_X plain;
  EXPECT_EQ(sendUtil_assureObject(&plain), 1);  // made an object in place
  EXPECT_TRUE(plain.isObject());
}

// How sendUtil_toString turns the answer and result into its return and the caller's text.
TEST(Stubs, ToStringReadsOnlyAStringResult) {
  struct {
    const char* what;
    uint8_t answer;
    std::function<void(YUB_X&)> result;
    bool returns;
    const char* text;
  } cases[] = {
      {"answer 0 empties", 0, [](YUB_X&) {}, false, ""},
      {"answer 0 with a result written still empties", 0, [](YUB_X& r) { r.setString("x"); }, false,
       ""},
      {"string copied", 1, [](YUB_X& r) { r.setString("12"); }, true, "12"},
      {"empty string copied", 1, [](YUB_X& r) { r.setString(""); }, true, ""},
      {"null string leaves the text", 1, [](YUB_X& r) { r.setString(static_cast<const char*>(nullptr)); },
       true, "old"},
      {"int result leaves the text", 1, [](YUB_X& r) { r.setInt(3); }, false, "old"},
  };
  RecordingEntry rt;
  RuntimeScope scope(&rt);
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes the row's result, then returns its answer.
    rt.reply = [&](YUB_CallRecord* r) {
      c.result(*r->result);
      return c.answer;
    };
    std::string text = "old";
    YUB_X value(7);
    // Each call starts from "old", so a kept text shows up as "old".
    EXPECT_EQ(sendUtil_toString(&value, text), c.returns);
    EXPECT_EQ(text, c.text);
  }
}

TEST(Stubs, ColourStubsReadTheirResults) {
  RecordingEntry rt;
  RuntimeScope scope(&rt);
  YUB_X value("red");

  // toColorString copies a non-empty text whatever the answer.
  rt.reply = [](YUB_CallRecord* r) -> uint8_t { r->result->setString("#FF0000"); return 0; };
  std::string text = "old";
  // The stub returns the answer byte, 0 here, as it is.
  EXPECT_EQ(sendUtil_toColorString(0xFF, text), 0);
  EXPECT_EQ(text, "#FF0000");
  // An empty string is not copied, so the text keeps "#FF0000".
  rt.reply = [](YUB_CallRecord* r) -> uint8_t { r->result->setString(""); return 1; };
  EXPECT_EQ(sendUtil_toColorString(0xFF, text), 1);
  EXPECT_EQ(text, "#FF0000");

  // toRGB writes the result's int; a refused call leaves the colour.
  uint32_t colour = 0xABCDEF;
  // A refused call leaves the colour as it was.
  rt.reply = [](YUB_CallRecord*) -> uint8_t { return 0; };
  EXPECT_EQ(sendUtil_toRGB(&value, colour), 0);
  EXPECT_EQ(colour, 0xABCDEFu);
  rt.reply = [](YUB_CallRecord*) -> uint8_t { return 1; };
  EXPECT_EQ(sendUtil_toRGB(&value, colour), 1);  // no result written: nothing to read
  EXPECT_EQ(colour, 0xABCDEFu);
  // The int 0x0000FF is written straight into the colour.
  rt.reply = [](YUB_CallRecord* r) -> uint8_t { r->result->setInt(0x0000FF); return 1; };
  EXPECT_EQ(sendUtil_toRGB(&value, colour), 1);
  EXPECT_EQ(colour, 0x0000FFu);
}

}  // namespace
