// Typed proxies: the call each method sends, how each shape reads its result, and the
// container proxy against real containers.
#include <gtest/gtest.h>

#include <functional>

#include "objmodel/proxies.h"
#include "recording_entry.h"
#include "yubtest/fake_runtime.h"

using namespace objmodel_test;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

namespace {

// One row per proxy method: a lambda that calls it on a given target, and the text
// RecordingEntry::only() must give for the single call it sends.
struct ProxyCase {
  const char* method;
  std::function<void(YUB_IEntry*)> run;
  // Written as "name(kind value, ...)" plus " -> result" when a result slot is passed; getSize and
  // getSizeInto both send "getSize() -> result".
  const char* sent;
};

// Shared arguments for every row: gKey is string 'k', gValue int 5, and gOut and gName hold no
// value, which shows as "none none" in the getWithName row.
YUB_X gKey("k"), gValue(5), gOut, gName;
// Receives the text for the getString and getStringVal rows.
std::string gText;
// Distinct non-null addresses used only as identities: kExtension is sent as an object argument
// and kHit is compared with hitTest's return.
YUB_IEntry* const kExtension = reinterpret_cast<YUB_IEntry*>(0x10);  // never called
YUB_IEntry* const kHit = reinterpret_cast<YUB_IEntry*>(0x20);        // never called

// Every method of the object-model proxies with the one call it must send.
const std::vector<ProxyCase>& proxyCases() {
  using C = Wrapper_YUB_IContainer;
  // The rows show what each proxy converts: integer coordinates go as reals (setY(2) sends real
  // 2.0), getInt and getString send only the name and keep the default to themselves, getWithName
  // adds an empty name slot, doEvent puts its value before the event name, and the brick and ini
  // setters ask for no result.
  static const std::vector<ProxyCase> cases = {
      {"injectObjectExt", [](YUB_IEntry* t) { C(t).injectObjectExt(kExtension); }, "injectObjectExt(object object)"},
      {"isObject", [](YUB_IEntry* t) { C(t).isObject(); }, "isObject() -> result"},
      {"cloneObject", [](YUB_IEntry* t) { C(t).cloneObject(&gValue); }, "cloneObject(int 5)"},
      {"erase", [](YUB_IEntry* t) { C(t).erase(&gKey); }, "erase(string 'k') -> result"},
      {"getSize", [](YUB_IEntry* t) { C(t).getSize(); }, "getSize() -> result"},
      {"getSizeInto", [](YUB_IEntry* t) { C(t).getSizeInto(&gOut); }, "getSize() -> result"},
      {"add", [](YUB_IEntry* t) { C(t).add(&gValue); }, "add(int 5)"},
      {"push", [](YUB_IEntry* t) { C(t).push(&gValue); }, "push(int 5)"},
      {"have", [](YUB_IEntry* t) { C(t).have(&gKey); }, "have(string 'k') -> result"},
      {"get", [](YUB_IEntry* t) { C(t).get(&gKey, &gOut); }, "get(string 'k') -> result"},
      {"getInt", [](YUB_IEntry* t) { C(t).getInt("width", 3); }, "get(string 'width') -> result"},
      {"getString", [](YUB_IEntry* t) { C(t).getString("title", gText); }, "get(string 'title') -> result"},
      {"getWithName", [](YUB_IEntry* t) { C(t).getWithName(&gValue, &gName, &gOut); },
       "get(int 5, none none) -> result"},
      {"set", [](YUB_IEntry* t) { C(t).set(&gKey, &gValue); }, "set(string 'k', int 5)"},
      {"setPropName", [](YUB_IEntry* t) { C(t).setPropName(2, "col"); }, "setPropName(int 2, string 'col')"},
      {"clear", [](YUB_IEntry* t) { C(t).clear(); }, "clear()"},
      {"popFirst", [](YUB_IEntry* t) { C(t).popFirst(&gOut); }, "popFirst() -> result"},
      {"isEmpty", [](YUB_IEntry* t) { C(t).isEmpty(); }, "isEmpty() -> result"},
      {"toString", [](YUB_IEntry* t) { C(t).toString(&gOut); }, "toString() -> result"},
      {"newByteBuffer", [](YUB_IEntry* t) { C(t).newByteBuffer(64); }, "newByteBuffer(int 64) -> result"},
      {"getByteBufferPtr", [](YUB_IEntry* t) { C(t).getByteBufferPtr(); }, "getByteBufferPtr() -> result"},
      {"getByteBufferSize", [](YUB_IEntry* t) { C(t).getByteBufferSize(); }, "getByteBufferSize() -> result"},
      {"ajustByteBufferSize", [](YUB_IEntry* t) { C(t).ajustByteBufferSize(8); },
       "ajustByteBufferSize(int 8) -> result"},
      {"getX", [](YUB_IEntry* t) { Wrapper_YUB_IRect(t).getX(); }, "getX() -> result"},
      {"getY", [](YUB_IEntry* t) { Wrapper_YUB_IRect(t).getY(); }, "getY() -> result"},
      {"getWidth", [](YUB_IEntry* t) { Wrapper_YUB_IRect(t).getWidth(); }, "getWidth() -> result"},
      {"getHeight", [](YUB_IEntry* t) { Wrapper_YUB_IRect(t).getHeight(); }, "getHeight() -> result"},
      {"setX", [](YUB_IEntry* t) { Wrapper_YUB_IRect(t).setX(1.5); }, "setX(real 1.5)"},
      {"setY", [](YUB_IEntry* t) { Wrapper_YUB_IRect(t).setY(2); }, "setY(real 2.0)"},
      {"setWidth", [](YUB_IEntry* t) { Wrapper_YUB_IRect(t).setWidth(3); }, "setWidth(real 3.0)"},
      {"setHeight", [](YUB_IEntry* t) { Wrapper_YUB_IRect(t).setHeight(4); }, "setHeight(real 4.0)"},
      {"createWnd", [](YUB_IEntry* t) { Wrapper_YUB_IGoWnd(t).createWnd(11, 13000); },
       "createWnd(int 11, int 13000) -> result"},
      {"getWndHandle", [](YUB_IEntry* t) { Wrapper_YUB_IGoWnd(t).getWndHandle(); }, "getWndHandle() -> result"},
      {"setBoardSize", [](YUB_IEntry* t) { Wrapper_YUB_IGoWnd(t).setBoardSize(19, 17); },
       "setBoardSize(int 19, int 17) -> result"},
      {"isType", [](YUB_IEntry* t) { Wrapper_YUB_IObject(t).isType("Rect"); }, "isType(string 'Rect') -> result"},
      {"scadaWnd createWnd", [](YUB_IEntry* t) { Wrapper_YUB_IScadaWnd(t).createWnd(5, 3000); },
       "createWnd(int 5, int 3000) -> result"},
      {"scadaWnd getWndHandle", [](YUB_IEntry* t) { Wrapper_YUB_IScadaWnd(t).getWndHandle(); },
       "getWndHandle() -> result"},
      {"loadScadaFile", [](YUB_IEntry* t) { Wrapper_YUB_IScadaWnd(t).loadScadaFile("/p/a.sca"); },
       "loadScadaFile(string '/p/a.sca') -> result"},
      {"loadScadaFile with context",
       [](YUB_IEntry* t) { Wrapper_YUB_IScadaWnd(t).loadScadaFile("/p/a.sca", &gValue); },
       "loadScadaFile(string '/p/a.sca', int 5) -> result"},
      {"setContextVar", [](YUB_IEntry* t) { Wrapper_YUB_IScadaWnd(t).setContextVar("$$a", &gValue); },
       "setContextVar(string '$$a', int 5) -> result"},
      {"doEvent", [](YUB_IEntry* t) { Wrapper_YUB_IScadaWnd(t).doEvent("onLoad", &gValue); },
       "doEvent(int 5, string 'onLoad') -> result"},
      {"hitTest", [](YUB_IEntry* t) { Wrapper_YUB_IScadaWnd(t).hitTest(3, -4); },
       "hitTest(int 3, int -4) -> result"},
      {"brick onSize", [](YUB_IEntry* t) { Wrapper_YUB_IScadaBrick(t).onSize(1, 2, 30, 40); },
       "onSize(int 1, int 2, int 30, int 40)"},
      {"brick draw", [](YUB_IEntry* t) { Wrapper_YUB_IScadaBrick(t).draw(9); }, "draw(int 9)"},
      {"getIntVal", [](YUB_IEntry* t) { Wrapper_YUB_IIniObj(t).getIntVal("Args", "mode"); },
       "getIntVal(string 'Args', string 'mode') -> result"},
      {"getStringVal", [](YUB_IEntry* t) { Wrapper_YUB_IIniObj(t).getStringVal("S", "Engine1", gText); },
       "getStringVal(string 'S', string 'Engine1') -> result"},
      {"setVal", [](YUB_IEntry* t) { Wrapper_YUB_IIniObj(t).setVal("Args", "type", &gValue); },
       "setVal(string 'Args', string 'type', int 5)"},
  };
  // Built once as a function-local static, so both tests walk the same rows.
  return cases;
}

// only() gives "(n calls)" for more than one call, so each comparison catches an extra send as
// well as a wrong one.
TEST(Proxies, EachMethodSendsOneFixedCall) {
  RecordingEntry target;
  for (const ProxyCase& c : proxyCases()) {
    SCOPED_TRACE(c.method);
    // The target is shared across rows, so its record is emptied before each one.
    target.calls.clear();
    c.run(&target);
    // The default reply refuses everything; this test checks only what is sent, not how a result
    // is read.
    EXPECT_EQ(target.only(), c.sent);
  }
}

TEST(Proxies, NullTargetSendsNothingAnywhere) {
  // Installed as the runtime for this scope, so a call a proxy routes through the runtime lands in
  // its calls.
  RecordingEntry runtime;  // would see an object argument being announced
  RuntimeScope scope(&runtime);
  for (const ProxyCase& c : proxyCases()) {
    SCOPED_TRACE(c.method);
    // Includes the injectObjectExt row, whose object argument must go nowhere with a null target.
    c.run(nullptr);
  }
  // Nothing reached the runtime across all rows.
  EXPECT_TRUE(runtime.calls.empty());

  // The cast picks the entry-pointer constructor rather than the one taking a value.
  Wrapper_YUB_IContainer none(static_cast<YUB_IEntry*>(nullptr));
  std::string text = "kept";
  EXPECT_FALSE(none.isObject());
  EXPECT_EQ(none.getSize(), 0);
  // With no target getInt hands back its default unchanged, here 42.
  EXPECT_EQ(none.getInt("x", 42), 42);
  // getString reports false and leaves the caller's text as "kept".
  EXPECT_FALSE(none.getString("x", text));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(none.get(&gKey, &gOut), 0);
  EXPECT_EQ(none.getByteBufferPtr(), nullptr);
  // setStrings reports failure rather than writing anywhere.
  EXPECT_FALSE(none.setStrings({"a"}));
  EXPECT_EQ(Wrapper_YUB_IRect(static_cast<YUB_IEntry*>(nullptr)).getX(), 0);
}

// Each row has the target write the result slot and return an answer byte; the read lambda shows
// how the proxy combines the two, for example a real 6.5 read as a count gives 7.
TEST(Proxies, ShapesReadTheirResults) {
  RecordingEntry target;
  // Its address is the data pointer the pointer rows expect back.
  int buffer = 0;
  struct {
    const char* what;
    // The byte the target's entry returns; 0 means refused.
    uint8_t answer;
    // Written into the proxy's result slot before the answer is returned.
    std::function<void(YUB_X&)> result;
    // Calls one proxy method and turns its return into text with std::to_string, so flags print
    // "1" or "0" and reals print six decimals, as in "2.500000".
    std::function<std::string(YUB_IEntry*)> read;
    // The rows show that flag, count, default, pointer and hitTest reads need an answer of 1,
    // while the real shape reads the slot even when refused and parses a text number such as
    // "4.25".
    const char* expect;
  } cases[] = {
      // flag
      {"flag: 1 with non-zero int", 1, [](YUB_X& r) { r.setInt(2); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IContainer(t).isObject()); }, "1"},
      {"flag: 1 with zero", 1, [](YUB_X& r) { r.setInt(0); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IContainer(t).isObject()); }, "0"},
      {"flag: refused with non-zero", 0, [](YUB_X& r) { r.setInt(1); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IContainer(t).isObject()); }, "0"},
      {"flag: no int", 1, [](YUB_X&) {},
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IObject(t).isType("a")); }, "0"},
      // count
      {"count: real rounds", 1, [](YUB_X& r) { r.setReal(6.5); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IContainer(t).getSize()); }, "7"},
      {"count: refused", 0, [](YUB_X& r) { r.setInt(6); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IGoWnd(t).getWndHandle()); }, "0"},
      // default
      {"default: int", 1, [](YUB_X& r) { r.setInt(12); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IContainer(t).getInt("w", -1)); }, "12"},
      {"default: refused", 0, [](YUB_X&) {},
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IContainer(t).getInt("w", -1)); }, "-1"},
      {"default: object has no int", 1, [](YUB_X& r) { r.setData(nullptr); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IContainer(t).getInt("w", -1)); }, "-1"},
      // real: read whatever the answer
      {"real: refused but written", 0, [](YUB_X& r) { r.setReal(2.5); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IRect(t).getWidth()); }, "2.500000"},
      {"real: text number", 1, [](YUB_X& r) { r.setString("4.25"); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IRect(t).getY()); }, "4.250000"},
      {"real: none", 1, [](YUB_X&) {},
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IRect(t).getX()); }, "0.000000"},
      // pointer
      {"pointer: data", 1, [&](YUB_X& r) { r.setData(&buffer); },
       [&](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IContainer(t).getByteBufferPtr() == &buffer); },
       "1"},
      {"pointer: refused", 0, [&](YUB_X& r) { r.setData(&buffer); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IContainer(t).getByteBufferPtr() == nullptr); },
       "1"},
      {"pointer: int", 1, [](YUB_X& r) { r.setInt(8); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IContainer(t).getByteBufferPtr() == nullptr); },
       "1"},
      // the SCADA window's boolean answers: handled and a non-zero int
      {"scada flag: handled 1", 1, [](YUB_X& r) { r.setInt(1); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IScadaWnd(t).doEvent("e", &gValue)); }, "1"},
      {"scada flag: handled 0", 1, [](YUB_X& r) { r.setInt(0); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IScadaWnd(t).setContextVar("n", &gValue)); }, "0"},
      {"scada flag: refused 1", 0, [](YUB_X& r) { r.setInt(1); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IScadaWnd(t).loadScadaFile("p", &gValue)); }, "0"},
      {"scada flag: handled, text", 1, [](YUB_X& r) { r.setString("x"); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IScadaWnd(t).createWnd(1, 2)); }, "0"},
      // hitTest: an entry only when the result holds an object
      {"hitTest: object", 1, [&](YUB_X& r) { r.setObject(kHit); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IScadaWnd(t).hitTest(1, 1) == kHit); }, "1"},
      {"hitTest: empty space", 1, [](YUB_X& r) { r.setObject(nullptr); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IScadaWnd(t).hitTest(1, 1) == nullptr); }, "1"},
      {"hitTest: int", 1, [](YUB_X& r) { r.setInt(1); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IScadaWnd(t).hitTest(1, 1) == nullptr); }, "1"},
      {"hitTest: refused object", 0, [&](YUB_X& r) { r.setObject(kHit); },
       [](YUB_IEntry* t) { return std::to_string(Wrapper_YUB_IScadaWnd(t).hitTest(1, 1) == nullptr); }, "1"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reply writes through r->result; every method read here asks for a result, per the proxy
    // rows.
    target.reply = [&](YUB_CallRecord* r) {
      c.result(*r->result);
      return c.answer;
    };
    // Compared as text so the bool, int, real and pointer rows share one column.
    EXPECT_EQ(c.read(&target), c.expect);
  }
}

// Text results reach the caller only when the call answers 1 and the result holds a string; a null
// string counts as success but leaves the text alone.
TEST(Proxies, TextShape) {
  RecordingEntry target;
  struct {
    const char* what;
    uint8_t answer;
    std::function<void(YUB_X&)> result;
    // Whether the getter reports success.
    bool returns;
    // The text after the call, which starts as "old".
    const char* text;
  } cases[] = {
      {"string", 1, [](YUB_X& r) { r.setString("abc"); }, true, "abc"},
      {"null string keeps", 1, [](YUB_X& r) { r.setString(static_cast<const char*>(nullptr)); }, true, "old"},
      {"number keeps", 1, [](YUB_X& r) { r.setInt(3); }, false, "old"},
      {"refused keeps", 0, [](YUB_X& r) { r.setString("abc"); }, false, "old"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    target.reply = [&](YUB_CallRecord* r) {
      c.result(*r->result);
      return c.answer;
    };
    std::string text = "old";
    EXPECT_EQ(Wrapper_YUB_IContainer(&target).getString("t", text), c.returns);
    EXPECT_EQ(text, c.text);
    // Reset so the ini proxy starts from the same text.
    text = "old";
    // getStringVal follows the same rules as getString, row for row.
    EXPECT_EQ(Wrapper_YUB_IIniObj(&target).getStringVal("s", "k", text), c.returns);
    EXPECT_EQ(text, c.text);
  }
}

// Each test gets a fake runtime installed for its lifetime, a fresh object made through it, and a
// container proxy on that object.
class ContainerProxy : public ::testing::Test {
protected:
  // Members initialise in declaration order: the runtime first, then its scope, then the object
  // that newObject makes through it, then the proxy that needs the object.
  FakeRuntime rt;
  RuntimeScope scope{&rt};
  YUB_X object = newObject(rt);
  Wrapper_YUB_IContainer box{object};
};

TEST_F(ContainerProxy, ConstructionFollowsReferences) {
  YUB_X ref1, ref2;
  // ref2 points at ref1, which points at object: two levels of reference to follow.
  ref1.setRef(&object);
  ref2.setRef(&ref1);
  // The proxy built from ref2 reaches the object at the end of the chain.
  EXPECT_EQ(Wrapper_YUB_IContainer(ref2).getTarget(), object.getObject());
  // The count stays at 1, so building a proxy adds none.
  EXPECT_EQ(rt.countOf(object.getObject()), 1);  // a proxy counts no reference

  YUB_X number(5);
  // An int has no object to reach, so the proxy has no target and answers like the null proxy.
  Wrapper_YUB_IContainer none(number);
  EXPECT_FALSE(none.hasTarget());
  EXPECT_EQ(none.getSize(), 0);
}

TEST_F(ContainerProxy, ElementMethods) {
  YUB_X a("a"), two(2), w("w"), real(2.5), neg(-2.7), t("t"), n("n"), out;
  box.push(&a);
  box.add(&two);
  box.set(&w, &real);
  YUB_X negName("neg"), text("hello");
  box.set(&negName, &neg);
  box.set(&t, &text);
  // push and add both append nameless units; set with a new name appends a named one.
  EXPECT_EQ(tree(object.getObject()), "{'a' 2 w:2.5 neg:-2.7 t:'hello'}");
  EXPECT_EQ(box.getSize(), 5);
  EXPECT_TRUE(box.isObject());
  EXPECT_FALSE(box.isEmpty());
  EXPECT_TRUE(box.have(&w));
  EXPECT_FALSE(box.have(&n));

  struct {
    const char* name;
    int32_t expect;
  } ints[] = {{"missing", 99}, {"w", 3}, {"neg", -2}, {"t", 0}};
  for (auto& c : ints) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(box.getInt(c.name, 99), c.expect);
  }
  std::string s = "old";
  EXPECT_FALSE(box.getString("w", s));  // a number is no text
  EXPECT_EQ(s, "old");
  EXPECT_TRUE(box.getString("t", s));
  EXPECT_EQ(s, "hello");

  // Position 2 is the unit w:2.5; getWithName fills both its name and its value.
  YUB_X index(2), name;
  EXPECT_EQ(box.getWithName(&index, &name, &out), 1);
  EXPECT_EQ(show(name) + "=" + show(out), "'w'=2.5");
  // Renames unit 0, the text 'a'; popFirst then takes that unit out and returns its value.
  EXPECT_EQ(box.setPropName(0, "first"), 1);
  EXPECT_EQ(box.popFirst(&out), 1);
  EXPECT_EQ(show(out), "'a'");
  // After the pop, unit 0 is the int 2; erase with int 0 removes it by position, leaving the three
  // named units.
  YUB_X zero(0);
  EXPECT_TRUE(box.erase(&zero));
  EXPECT_EQ(tree(object.getObject()), "{w:2.5 neg:-2.7 t:'hello'}");
  // clear answers 1 and leaves a size of 0.
  EXPECT_EQ(box.clear(), 1);
  EXPECT_TRUE(box.isEmpty());
  EXPECT_EQ(box.getSize(), 0);
}

TEST_F(ContainerProxy, SetStringsAndCollectFirstCells) {
  YUB_X junk(1);
  box.add(&junk);
  // setStrings replaces the whole content, junk included, and keeps the empty string as its own
  // element.
  EXPECT_TRUE(box.setStrings({"x", "", "z"}));
  EXPECT_EQ(tree(object.getObject()), "{'x' '' 'z'}");

  // Rows: an object whose cell 0 is text, an object whose cell 0 is a number, a number,
  // an empty object.
  YUB_X row1 = newObject(rt), row2 = newObject(rt), row4 = newObject(rt), cell("Home"), num(3);
  Wrapper_YUB_IContainer(row1).add(&cell);
  Wrapper_YUB_IContainer(row2).add(&num);
  // An empty list clears the box before the rows go in.
  box.setStrings({});
  box.add(&row1);
  box.add(&row2);
  box.add(&num);
  box.add(&row4);
  std::vector<std::string> cells = {"stale"};
  // cells is replaced, stale entry and all, by one text per unit: cell 0 of an object row when it
  // is text, and "" for a number cell, a non-object unit or an empty object.
  objmodel::collectFirstCells(box, cells);
  EXPECT_EQ(cells, (std::vector<std::string>{"Home", "", "", ""}));
}

TEST_F(ContainerProxy, SetColumnNameRenamesOnlyRowObjects) {
  YUB_X row1 = newObject(rt), row2 = newObject(rt), number(7), a("a"), b("b");
  // The same two values go into both rows.
  for (YUB_X* row : {&row1, &row2}) {
    Wrapper_YUB_IContainer(*row).add(&a);
    Wrapper_YUB_IContainer(*row).add(&b);
  }
  box.add(&row1);
  box.add(&number);
  box.add(&row2);
  // Names column 1 in each unit that is an object and passes over the plain 7.
  EXPECT_TRUE(box.setColumnName(1, "price"));
  EXPECT_EQ(tree(row1.getObject()), "{'a' price:'b'}");
  EXPECT_EQ(tree(row2.getObject()), "{'a' price:'b'}");
  // The number between the rows is left as it was.
  EXPECT_EQ(tree(object.getObject()), "{{'a' price:'b'} 7 {'a' price:'b'}}");
}

TEST_F(ContainerProxy, RectOnAnObjectWithoutTheNameGivesZero) {
  // The plain container has no unit the rect proxy can read, so getX gives 0.
  Wrapper_YUB_IRect rect(object);
  EXPECT_EQ(rect.getX(), 0);
  rect.setX(5);  // refused quietly
  EXPECT_EQ(box.getSize(), 0);
}

// The argument is announced for the call; the container holds a count of its own on its
// extension until the extension is taken out.
TEST_F(ContainerProxy, ObjectArgumentIsHeldAsTheExtension) {
  // Made with new and registered with the fake runtime through put, which gives it a count of 1.
  auto* other = new YUB_Container();
  rt.put(other);
  // Emptied so names() lists only what injectObjectExt causes.
  rt.calls.clear();
  EXPECT_EQ(box.injectObjectExt(other), 1);
  // Two increments and one decrement: one pair covers the call, and the remaining increment is the
  // container's own hold.
  EXPECT_EQ(rt.names(), (std::vector<std::string>{"Runtime::incReferCount",
                                                  "Runtime::incReferCount",
                                                  "Runtime::decReferCount"}));
  // The count from put plus the one the container holds.
  EXPECT_EQ(rt.countOf(other), 2);
  // Injecting null takes the extension out and releases the container's count.
  box.injectObjectExt(nullptr);
  EXPECT_EQ(rt.countOf(other), 1);
  // Drops the fake runtime's record of other before it is destroyed directly.
  rt.counts.erase(other);
  other->destroy();
}

}  // namespace
