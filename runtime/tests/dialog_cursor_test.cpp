// The dialog and cursor services against recording fakes, the system's answers without a
// GUI, the filter conversion, cursor files, and the Qt cursor backend on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/ospath.h"
#include "system_services_host.h"
#include "util/desktop/cursor_backend.h"
#include "util/desktop/cursor_file.h"
#include "util/desktop/dialog_provider.h"
#include "util/desktop/file_filter.h"
#include "util/desktop/little_endian.h"
#include "yubtest/temp_folder.h"

namespace runtime_test {
namespace {


// ---- dialogs --------------------------------------------------------------------------------

struct FakeDialogs : util::DialogProvider {
  // Each call to the fake is logged as one line of text; `colour` and `file` are what the next
  // selection returns, and leaving them empty makes the selection read as cancelled.
  std::vector<std::string> calls;
  std::optional<uint32_t> colour;
  std::optional<std::string> file;

  void messageBox(int32_t owner, const std::string& text, const std::string& caption) override {
    calls.push_back("box " + std::to_string(owner) + " '" + text + "' '" + caption + "'");
  }
  std::optional<uint32_t> selectColor(uint32_t initial) override {
    calls.push_back("colour " + std::to_string(initial));
    return colour;
  }
  std::optional<std::string> selectFile(const std::string& initial, const std::string& filter) override {
    calls.push_back("file '" + initial + "' '" + filter + "'");
    return file;
  }
};

using Dialogs = WithFake<FakeDialogs, &util::setDialogProvider>;

// messageBox takes an integer owner, the text and the caption; when the first argument is not an
// integer the owner is 0 and the text is the second argument. alert sends its one argument as the
// text with an empty caption, and a real prints with four decimals, as "2.5000".
TEST_F(Dialogs, MessageBoxes) {
  EXPECT_EQ(run("Util::alert", {}), "refused");
  EXPECT_EQ(run("Util::messageBox", {YUB_X(1)}), "refused");
  EXPECT_EQ(run("Util::alert", {YUB_X(2.5)}), "'<untouched>'");
  EXPECT_EQ(run("Util::messageBox", {YUB_X(77), YUB_X("text"), YUB_X("cap")}), "'<untouched>'");
  EXPECT_EQ(run("Util::messageBox", {YUB_X("no owner"), YUB_X(3)}), "'<untouched>'");
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"box 0 '2.5000' ''", "box 77 'text' 'cap'",
                                                   "box 0 '3' ''"}));
}

// Zero or one argument is taken and an empty YUB_X is refused; the text "255" reaches the dialog
// as 255, the integer 0x123456 as 1193046, and with no argument the dialog starts from 0. A
// cancelled dialog answers 0, a chosen colour its integer value.
TEST_F(Dialogs, SelectColour) {
  EXPECT_EQ(run("Util::selectColor", {YUB_X(1), YUB_X(2)}), "refused");
  EXPECT_EQ(run("Util::selectColor", {YUB_X()}), "refused");
  EXPECT_EQ(run("Util::selectColor", {}), "0");  // cancelled
  fake->colour = 0x4080FF;
  EXPECT_EQ(run("Util::selectColor", {YUB_X("255")}), std::to_string(0x4080FF));
  EXPECT_EQ(run("Util::selectColor", {YUB_X(0x123456)}), std::to_string(0x4080FF));
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"colour 0", "colour 255", "colour 1193046"}));
}

// A leading "%" stands for the folder above the program's bin folder, the path reaches the dialog
// with backslashes and the filter in Qt's form, and the chosen path comes back unchanged.
TEST_F(Dialogs, SelectFile) {
  yubtest::ProgramTempFolder folder{"app/bin"};
  EXPECT_EQ(run("Util::selectFile", {YUB_X(1)}), "refused");
  EXPECT_EQ(run("Util::selectFile", {YUB_X("a"), YUB_X(2)}), "refused");
  EXPECT_EQ(run("Util::selectFile", {}), "''");  // cancelled
  fake->file = "Z:\\home\\user\\b.txt";
  EXPECT_EQ(run("Util::selectFile", {YUB_X("%/data/a.txt"), YUB_X("Text|*.txt;*.log|All|*.*||")}),
            "'Z:\\home\\user\\b.txt'");
  std::string initial = folder.sys("app") + "/data/a.txt";
  for (char& c : initial)
    if (c == '/') c = '\\';
  EXPECT_EQ(fake->calls, (std::vector<std::string>{
                             "file '' ''",
                             "file '" + initial + "' 'Text (*.txt *.log);;All (*.*)'",
                         }));
}

// Each description and pattern pair becomes "description (patterns)" with ";" turned into spaces,
// pairs are joined by ";;" and the list ends at the first "||"; parentheses already holding the
// patterns are not repeated, a missing pattern becomes "*", and a list starting with an empty
// description gives an empty filter.
TEST(FileFilter, MfcFormBecomesQtForm) {
  struct Case {
    const char* mfc;
    const char* qt;
  };
  const Case cases[] = {
      {"", ""},
      {"Desc|*.a;*.b||", "Desc (*.a *.b)"},
      {"Text|*.txt;*.log|All|*.*||", "Text (*.txt *.log);;All (*.*)"},
      {"Text (*.txt)|*.txt||", "Text (*.txt)"},
      {"Text (*.txt;*.log)|*.txt;*.log||", "Text (*.txt *.log)"},
      {"Pictures (photos)|*.png||", "Pictures (photos) (*.png)"},
      {"Only|", "Only (*)"},
      {"|*.x|Skipped|*.y||", ""},
      {"A|*.a||B|*.b||", "A (*.a)"},
      {"\x81\x7C|*.x||", "\x81\x7C (*.x)"},  // a double-byte character whose second byte is "|"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mfc);
    EXPECT_EQ(util::toQtFileFilter(c.mfc), c.qt);
  }
}

// The system's dialogs and cursors, with no fake in place.
class SystemBackends : public KernelHost {};

// Without a QApplication: message boxes go to standard error, dialogs answer cancelled.
TEST_F(SystemBackends, DialogsWithoutAGuiAnswerAsTheConsole) {
  // With no Qt application object, messageBox writes "[caption] text" and alert writes the text
  // alone to standard error, each ending in a line break, while file and colour selection answer
  // as cancelled.
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  {
    Capture err(STDERR_FILENO);
    EXPECT_EQ(run("Util::messageBox", {YUB_X(0), YUB_X("saved"), YUB_X("Editor")}), "'<untouched>'");
    EXPECT_EQ(run("Util::alert", {YUB_X("done")}), "'<untouched>'");
    EXPECT_EQ(err.text(), "[Editor] saved\ndone\n");
  }
  EXPECT_EQ(run("Util::selectFile", {YUB_X("x.txt"), YUB_X("T|*.txt||")}), "''");
  EXPECT_EQ(run("Util::selectColor", {YUB_X(255)}), "0");
}

// ---- cursors --------------------------------------------------------------------------------

struct FakeCursors : util::CursorBackend {
  // `gui` is what available() reports and `positionKnown` what position() returns; the handles
  // returned let a test read back what was asked: 100 plus the shape for a system cursor and 300
  // for any file.
  bool gui = true;
  bool positionKnown = true;
  std::vector<std::string> calls;
  int32_t currentHandle = 500;

  bool available() override { return gui; }
  int32_t loadSystem(util::CursorShape shape) override {
    calls.push_back("system " + std::to_string(static_cast<int>(shape)));
    return 100 + static_cast<int>(shape);
  }
  int32_t loadFile(const std::string& osPath) override {
    calls.push_back("file " + osPath);
    return 300;
  }
  int32_t current() override { return currentHandle; }
  int32_t set(int32_t handle) override {
    calls.push_back("set " + std::to_string(handle));
    return std::exchange(currentHandle, handle);
  }
  void destroy(int32_t handle) override { calls.push_back("destroy " + std::to_string(handle)); }
  void showWait(bool on) override { calls.push_back(on ? "wait on" : "wait off"); }
  void showCursor(bool visible) override { calls.push_back(visible ? "show" : "hide"); }
  bool position(double& x, double& y) override {
    x = 12.5;
    y = 7;
    return positionKnown;
  }
};

using Cursors = WithFake<FakeCursors, &util::setCursorBackend>;

// Names match without regard to case and are passed on as shapes, so "ibeam" is shape 5 and comes
// back as handle 105; unknown names and the empty text answer 0 without reaching the backend, and
// an integer is refused.
TEST_F(Cursors, SystemCursorsByName) {
  EXPECT_EQ(run("Util::loadSystemCursor", {}), "refused");
  EXPECT_EQ(run("Util::loadSystemCursor", {YUB_X(32513)}), "refused");
  EXPECT_EQ(run("Util::loadSystemCursor", {YUB_X("ibeam")}), "105");
  EXPECT_EQ(run("Util::loadSystemCursor", {YUB_X("SIZEWE")}), "113");
  EXPECT_EQ(run("Util::loadSystemCursor", {YUB_X("AppStarting")}), "100");
  EXPECT_EQ(run("Util::loadSystemCursor", {YUB_X("Pointer")}), "0");
  EXPECT_EQ(run("Util::loadSystemCursor", {YUB_X("")}), "0");
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"system 5", "system 13", "system 0"}));
}

// setCursor answers the handle in place before it, a relative file path is resolved against the
// program's bin folder and given to the backend as an OS path, and destroying handle 0 never
// reaches the backend.
TEST_F(Cursors, CurrentCursorFileCursorsAndDestroying) {
  yubtest::ProgramTempFolder folder{"app/bin"};
  EXPECT_EQ(run("Util::getCursor", {}), "500");
  EXPECT_EQ(run("Util::setCursor", {YUB_X(7.0)}), "refused");
  EXPECT_EQ(run("Util::setCursor", {YUB_X(105)}), "500");
  EXPECT_EQ(run("Util::getCursor", {}), "105");
  EXPECT_EQ(run("Util::loadCursorFromFile", {YUB_X("cursors\\busy.ani")}), "300");
  EXPECT_EQ(run("Util::destroyCursor", {YUB_X(0)}), "'<untouched>'");
  EXPECT_EQ(run("Util::destroyCursor", {YUB_X(300)}), "'<untouched>'");
  EXPECT_EQ(run("Util::destroyCursor", {YUB_X("300")}), "refused");
  EXPECT_EQ(fake->calls, (std::vector<std::string>{
                             "set 105", "file " + folder.os("app/bin/cursors/busy.ani"), "destroy 300"}));
}

// Both pairs are counted and the backend hears only crossings: the wait count goes 1, 2, 1, 0,
// giving one "wait on" and one "wait off"; the display count goes -1, -2, -1, 0, 1, 0, giving
// "hide" at the first step and "show" on the return to 0. Arguments are ignored.
TEST_F(Cursors, WaitCursorAndDisplayCount) {
  run("Util::beginWaitCursor", {});
  run("Util::beginWaitCursor", {YUB_X("any")});
  run("Util::endWaitCursor", {});
  run("Util::endWaitCursor", {});
  run("Util::hideCursor", {});
  run("Util::hideCursor", {});
  run("Util::showCursor", {});
  run("Util::showCursor", {YUB_X(1), YUB_X(2)});
  run("Util::showCursor", {});
  run("Util::hideCursor", {});
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"wait on", "wait off", "hide", "show"}));
}

// The position is written into the two argument objects as reals, 7 showing as "7.0", and the
// result is 1; when the backend cannot tell, the result is 0 and the arguments stay as they were.
// A single argument is refused.
TEST_F(Cursors, Position) {
  YUB_X x("x"), y("y"), result;
  EXPECT_EQ(run("Util::getCursorPos", {YUB_X()}), "refused");
  ASSERT_EQ(call("Util::getCursorPos", &result, {&x, &y}), 1);
  EXPECT_EQ(show(result), "1");
  EXPECT_EQ(show(x), "12.5");
  EXPECT_EQ(show(y), "7.0");
  fake->positionKnown = false;
  YUB_X x2("x"), y2("y");
  ASSERT_EQ(call("Util::getCursorPos", &result, {&x2, &y2}), 1);
  EXPECT_EQ(show(result), "0");
  EXPECT_EQ(show(x2), "'x'");
}

// With no GUI, each service answers 0 or nothing, and none of the backend calls that the fake logs
// is made.
TEST_F(Cursors, WithoutAGuiNothingHappensAndCallsFail) {
  fake->gui = false;
  EXPECT_EQ(run("Util::loadSystemCursor", {YUB_X("Arrow")}), "0");
  EXPECT_EQ(run("Util::loadCursorFromFile", {YUB_X("a.cur")}), "0");
  EXPECT_EQ(run("Util::getCursor", {}), "0");
  EXPECT_EQ(run("Util::setCursor", {YUB_X(105)}), "0");
  EXPECT_EQ(run("Util::getCursorPos", {YUB_X(), YUB_X()}), "0");
  run("Util::beginWaitCursor", {});
  run("Util::hideCursor", {});
  run("Util::destroyCursor", {YUB_X(300)});
  EXPECT_TRUE(fake->calls.empty());
}

TEST_F(SystemBackends, CursorsWithoutAGuiFail) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_EQ(run("Util::loadSystemCursor", {YUB_X("Arrow")}), "0");
  EXPECT_EQ(run("Util::getCursor", {}), "0");
  EXPECT_EQ(run("Util::setCursor", {YUB_X(1)}), "0");
  YUB_X x, y;
  EXPECT_EQ(run("Util::getCursorPos", {x, y}), "0");
}

// ---- cursor files ---------------------------------------------------------------------------

using util::le::put16;
using util::le::put32;

// A 16 x 16 cursor of 32-bit pixels (all opaque `colour`) with its hot spot.
std::string curFile(int hotX, int hotY, uint32_t colour = 0xFF0000FF) {
  // The image is a 40-byte bitmap header for a 16 by 16, 32-bit picture; its height is doubled for
  // the mask, and its size, 1088 bytes, is 1024 bytes of pixels plus 16 mask rows of 4 bytes each.
  std::string image;
  put32(image, 40);       // BITMAPINFOHEADER
  put32(image, 16);       // width
  put32(image, 32);       // height: colour and mask halves
  put16(image, 1);        // planes
  put16(image, 32);       // bits per pixel
  put32(image, 0);        // uncompressed
  put32(image, 16 * 16 * 4 + 16 * 4);
  for (int i = 0; i < 4; ++i) put32(image, 0);
  for (int i = 0; i < 16 * 16; ++i) put32(image, colour);
  image.append(16 * 4, '\0');  // AND mask: every pixel shown
  std::string file;
  // The file header marks a cursor with one image; the directory entry holds the hot spot where an
  // icon keeps planes and bit count, then the image size and its offset, 22 being the 6-byte
  // header plus the 16-byte entry.
  put16(file, 0);
  put16(file, 2);  // cursor
  put16(file, 1);
  file += static_cast<char>(16);
  file += static_cast<char>(16);
  file += '\0';
  file += '\0';
  put16(file, static_cast<uint32_t>(hotX));
  put16(file, static_cast<uint32_t>(hotY));
  put32(file, static_cast<uint32_t>(image.size()));
  put32(file, 22);
  return file + image;
}

// A RIFF chunk: a four-byte id, the 32-bit length of the data, the data, and one padding byte when
// the length is odd, which the length does not count.
std::string chunk(const std::string& id, const std::string& data) {
  std::string out = id;
  put32(out, static_cast<uint32_t>(data.size()));
  out += data;
  if (data.size() % 2) out += '\0';
  return out;
}

// An animated cursor of two frames shown in the order given by its sequence.
std::string aniFile(std::vector<uint32_t> sequence) {
  // Nine 32-bit values starting with the header's own size, 36, and two frames, with the step
  // count set to the sequence length; an empty sequence leaves out the "seq " chunk, so the frames
  // keep their stored order.
  std::string header;
  for (uint32_t v : {36u, 2u, static_cast<uint32_t>(sequence.size()), 0u, 0u, 0u, 0u, 10u, 1u})
    put32(header, v);
  std::string seq;
  for (uint32_t s : sequence) put32(seq, s);
  std::string body = "ACON" + chunk("anih", header) + (sequence.empty() ? "" : chunk("seq ", seq)) +
                     chunk("LIST", "fram" + chunk("icon", curFile(1, 2)) + chunk("icon", curFile(9, 11)));
  std::string out = "RIFF";
  put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

// A .cur file is read for its hot spot and returned as an icon file of the same size, its type
// word changed from 2 to 1; an animated cursor gives the first frame its sequence shows, so {1, 0}
// gives the second frame's (9, 11) and no sequence the first frame's (1, 2).
TEST(CursorFiles, HotSpotsAndFirstFrames) {
  auto cur = util::readCursorFile(curFile(3, 5));
  ASSERT_TRUE(cur);
  EXPECT_EQ(std::pair(cur->hotX, cur->hotY), std::pair(3, 5));
  EXPECT_EQ(cur->iconFile.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
  EXPECT_EQ(cur->iconFile.size(), curFile(3, 5).size());

  auto ani = util::readCursorFile(aniFile({1, 0}));
  ASSERT_TRUE(ani);
  EXPECT_EQ(std::pair(ani->hotX, ani->hotY), std::pair(9, 11));
  ani = util::readCursorFile(aniFile({}));
  ASSERT_TRUE(ani);
  EXPECT_EQ(std::pair(ani->hotX, ani->hotY), std::pair(1, 2));

  std::string cutShort = curFile(3, 5).substr(0, 100);
  std::string badType = curFile(3, 5);
  // Byte 2 is the low byte of the type word, so this file claims type 3.
  badType[2] = 3;
  for (const std::string& bad : {std::string(), std::string("not a cursor at all"), cutShort, badType,
                                 std::string("RIFF\4\0\0\0ACON")}) {
    SCOPED_TRACE(bad.size());
    EXPECT_FALSE(util::readCursorFile(bad));
  }
}

// The Qt backend on the offscreen platform: shared system cursors, file cursors with their
// hot spots, the override cursor that setCursor, the wait cursor and hiding show.
TEST_F(SystemBackends, QtCursorsBehindHandles) {
  yubtest::ProgramTempFolder folder{"app/bin"};
  folder.write("app/bin/arrow.cur", curFile(3, 5));
  folder.write("app/bin/busy.ani", aniFile({1, 0}));
  // argc and argv must stay valid for as long as the QGuiApplication lives, so they share its
  // scope.
  int argc = 1;
  char name[] = "cursor-test";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  YUB_X ibeam, again, upper("IBeam"), lower("ibeam");
  ASSERT_EQ(call("Util::loadSystemCursor", &ibeam, {&upper}), 1);
  ASSERT_EQ(call("Util::loadSystemCursor", &again, {&lower}), 1);
  EXPECT_GT(intOf(ibeam), 0);
  EXPECT_EQ(intOf(ibeam), intOf(again));
  // resolveHandle turns the integer handle back into the QCursor it stands for.
  auto* shape = static_cast<QCursor*>(platform::resolveHandle(intOf(ibeam), platform::HandleKind::Cursor));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->shape(), Qt::IBeamCursor);

  for (auto [file, hotX, hotY] : {std::tuple("arrow.cur", 3, 5), std::tuple("busy.ani", 9, 11)}) {
    SCOPED_TRACE(file);
    YUB_X path(file), handle;
    ASSERT_EQ(call("Util::loadCursorFromFile", &handle, {&path}), 1);
    auto* cursor = static_cast<QCursor*>(platform::resolveHandle(intOf(handle), platform::HandleKind::Cursor));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->shape(), Qt::BitmapCursor);
    // The hot spot comes from the file; for busy.ani the sequence {1, 0} picks the second frame.
    EXPECT_EQ(cursor->hotSpot(), QPoint(hotX, hotY));
    EXPECT_EQ(cursor->pixmap().size(), QSize(16, 16));
  }
  EXPECT_EQ(run("Util::loadCursorFromFile", {YUB_X("missing.cur")}), "0");

  YUB_X file("arrow.cur"), handle;
  ASSERT_EQ(call("Util::loadCursorFromFile", &handle, {&file}), 1);
  YUB_X arrow;
  ASSERT_EQ(call("Util::getCursor", &arrow), 1);
  // setCursor installs the cursor as the application's override cursor and answers the handle it
  // replaces, here the arrow read just before.
  EXPECT_EQ(run("Util::setCursor", {handle}), std::to_string(intOf(arrow)));
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
  // The wait cursor and hiding take over the override shape for a while; once both are undone the
  // cursor that was set shows again.
  run("Util::beginWaitCursor", {});
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  run("Util::hideCursor", {});
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  run("Util::showCursor", {});
  run("Util::endWaitCursor", {});
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
  EXPECT_EQ(run("Util::setCursor", {ibeam}), std::to_string(intOf(handle)));
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
  EXPECT_EQ(run("Util::setCursor", {YUB_X(999999)}), "0");  // no such cursor: nothing changes
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);

  // Destroying a file cursor frees its handle; destroying a system cursor leaves it, since other
  // loads share it.
  run("Util::destroyCursor", {handle});
  EXPECT_EQ(platform::resolveHandle(intOf(handle), platform::HandleKind::Cursor), nullptr);
  run("Util::destroyCursor", {ibeam});  // shared: stays
  EXPECT_NE(platform::resolveHandle(intOf(ibeam), platform::HandleKind::Cursor), nullptr);

  YUB_X x, y, read;
  ASSERT_EQ(call("Util::getCursorPos", &read, {&x, &y}), 1);
  EXPECT_EQ(show(read), "1");
  EXPECT_TRUE(x.isReal() && y.isReal());
  // Back to the arrow for the next application.
  run("Util::setCursor", {arrow});
}

}  // namespace
}  // namespace runtime_test
