// The default data tree as files and as the browser shows it: every text file is GBK with
// CR LF line ends, the build mirrors it beside bin/, the close icons load, the local
// server's templates answer a request, and the bar pages and the home page paint in real
// page windows (grabs kept in /tmp for review).
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/qt_window.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "platform/codec.h"
#include "platform/debug.h"
#include "console/testing/process.h"
#include "scada/window/testing/window_test_support.h"
#include "yubtest/review_picture.h"
#include "yubtest/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace pw_test;

const fs::path kSource = DATA_SOURCE_DIR;  // data/ of the source tree
const fs::path kBuild = DATA_BUILD_DIR;    // the build folder, parent of bin/

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The installed folders and every regular file in them, relative to data/.
std::vector<fs::path> treeFiles() {
  std::vector<fs::path> files;
  for (const char* folder : {"wwwroot", "yubBrowserData", "npp", "marketdata", "bin"})
    for (const auto& entry : fs::recursive_directory_iterator(kSource / folder))
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), kSource));
  return files;
}

bool isImage(const fs::path& file) {
  return file.extension() == ".png" || file.extension() == ".gif";
}

TEST(DataTree, EveryTextFileIsGbkWithCrLfLineEnds) {
  int texts = 0;
  for (const fs::path& file : treeFiles()) {
    // The launcher is a shell script: LF, ASCII, as the shell needs it.
    if (isImage(file) || file == "npp/notepad++") continue;
    SCOPED_TRACE(file.string());
    ++texts;
    const std::string bytes = bytesOf(kSource / file);
    std::string utf8;
    std::size_t stop = 0;
    EXPECT_TRUE(platform::convert(bytes, platform::CodePage::Gbk, platform::CodePage::Utf8,
                                  utf8, &stop))
        << "not GBK at byte " << stop;
    // A user-defined GBK code converts, but no editor shows it as a character.
    EXPECT_EQ(utf8.find("\xEE"), std::string::npos) << "private-use character";
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << "last line without CR LF";
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      if (bytes[at] == '\n') {
        ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "LF alone at " << at;
      }
      if (bytes[at] == '\r') {
        ASSERT_TRUE(at + 1 < bytes.size() && bytes[at + 1] == '\n') << "CR alone at " << at;
      }
    }
  }
  EXPECT_GE(texts, 25);
}

TEST(DataTree, TheBuildMirrorsTheTreeBesideTheProgramFolder) {
  for (const fs::path& file : treeFiles()) {
    SCOPED_TRACE(file.string());
    ASSERT_TRUE(fs::exists(kBuild / file));
    EXPECT_EQ(bytesOf(kBuild / file), bytesOf(kSource / file));
  }
  struct stat st {};
  ASSERT_EQ(::stat((kBuild / "npp" / "notepad++").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IXUSR, 0u) << "the launcher must stay executable";
}

TEST(DataTree, CloseIconsLoadWithATransparentRound) {
  for (const char* name : {"closeGrey.png", "close.gif"}) {
    SCOPED_TRACE(name);
    QImage icon(QString::fromStdString((kBuild / "wwwroot" / "icon" / name).string()));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(14, 14));
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);        // outside the round
    EXPECT_EQ(qAlpha(icon.pixel(3, 6)), 255);      // the round
    EXPECT_NE(icon.pixel(3, 3), icon.pixel(3, 6));  // the cross on it
  }
}

// The configuration as the frame reads it: an ini object of the data store on the web-root
// path, read by section and key; the search list ends at the first missing engine.
TEST(DataTree, ConfigurationReadsAsTheFrameReadsIt) {
  YUB_X path("/yubBrowserData/yubBrowser.ini"), ini;
  ASSERT_EQ(call(kernel(), "DS::newIniObj", &ini, {&path}), 1);
  ASSERT_TRUE(ini.isObject());
  struct Row {
    const char* section;
    const char* key;
    const char* text;  // the string read, or null for an int read
    int32_t number;
  };
  const Row rows[] = {
      {"Args", "HtmlSwitchCtrlMode", nullptr, 0},
      {"Args", "defaultBrowserType", nullptr, 0},
      {"SearchEngines", "Engine1", "http://127.0.0.1:90/search.yubx?key=", 0},
      {"SearchEngines", "Engine2", "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    YUB_X section(row.section), key(row.key), value;
    const char* method = row.text != nullptr ? "getStringVal" : "getIntVal";
    call(ini.getObject(), method, &value, {&section, &key});
    if (row.text != nullptr) {
      // A missing key reads as no string or an empty one: either ends the engine list.
      const std::string text = value.isString() ? textOf(value) : "";
      EXPECT_EQ(text, row.text);
    } else {
      EXPECT_EQ(intOf(value), row.number);
    }
  }
  YUB_X none;
  call(ini.getObject(), "delete", &none);
}

// The local server's templates run as the server runs them: "SE::compileFileYubx" with a
// variables object holding $$request, here from a console script.
TEST(DataTree, ServerTemplatesAnswerARequest) {
  yubtest::TempFolder folder;
  const std::string driver =
      "function ask($page, $method, $query, $type, $body) {\n"
      "  $r = newObject(); $r.method = $method; $r.path = $page; $r.query = $query;\n"
      "  $r.contentType = $type; $r.body = $body;\n"
      "  $v = newObject(); $v->set('$$request', $r);\n"
      "  SE::compileFileYubx($page, $v);\n"
      "}\n";
  struct Row {
    const char* call;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  const Row rows[] = {
      {"ask('/search.yubx', 'GET', 'x=1', '', '');", {"<b></b>", "<li>/index.sca</li>"}, {}},
      {"ask('/search.yubx', 'GET', 'key=NOTE&x=1', '', '');",
       {"<b>NOTE</b>", "<li>/private/notes.sca</li>"},
       {"/index.sca", "/moravintel/about.sca"}},
      {"ask('/search.yubx', 'GET', 'key=<i>', '', '');", {"<b>&lt;i&gt;</b>"}, {"<li>/"}},
      // The word comes percent-encoded as the web view asks for it: UTF-8 "便笺" is shown in
      // GBK, GBK bytes stay as they are, a '+' stays a '+', and a decoded word is searched.
      {"ask('/search.yubx', 'GET', 'key=%E4%BE%BF%E7%AC%BA', '', '');",
       {"<b>\xB1\xE3\xBC\xE3</b>"}, {"%E4", "<li>/"}},
      {"ask('/search.yubx', 'GET', 'key=%B1%E3%BC%E3', '', '');", {"<b>\xB1\xE3\xBC\xE3</b>"}, {"%B1"}},
      {"ask('/search.yubx', 'GET', 'key=C++%20x', '', '');", {"<b>C++ x</b>"}, {}},
      {"ask('/search.yubx', 'GET', 'key=no%74e%4', '', '');", {"<b>note%4</b>"}, {}},
      {"ask('/search.yubx', 'GET', 'key=no%74es', '', '');", {"<b>notes</b>", "<li>/private/notes.sca</li>"}, {}},
      {"ask('/echo.yubx', 'POST', '', 'text/plain', 'a=<b>&c');",
       {"<td>POST</td>", "<td>text/plain</td>", "a=&lt;b&gt;&amp;c"},
       {"<b>"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    const std::string script = folder.write("ask.yub", driver + row.call + "\n");
    golden::ProcessResult run = golden::runProgram(YUB_CONSOLE_PROGRAM, {script});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("</html>"), std::string::npos) << run.out;
    for (const char* text : row.present) EXPECT_NE(run.out.find(text), std::string::npos) << text;
    for (const char* text : row.absent) EXPECT_EQ(run.out.find(text), std::string::npos) << text;
  }
}

// A page of the tree in a real page window of the given size; its grab, saved for review.
QImage grabPage(const std::string& page, int width, int height, const std::string& shotName) {
  gui::Window top =
      gui::Window::create(0, 0, {0, 0, width, height}, gui::win::WS_VISIBLE, nullptr);
  EXPECT_TRUE(top.alive());
  YUB_X window, made, handle;
  EXPECT_EQ(call(kernel(), "SCADA::newScadaObj", &window), 1);
  YUB_X parent(top.handle()), id(100);
  EXPECT_EQ(call(window.getObject(), "createWnd", &made, {&parent, &id}), 1);
  EXPECT_EQ(call(window.getObject(), "getWndHandle", &handle), 1);
  gui::Window pageWindow(intOf(handle));
  pageWindow.move({0, 0, width, height});
  YUB_X file(page), loaded;
  EXPECT_EQ(call(window.getObject(), "loadScadaFile", &loaded, {&file}), 1);
  QWidget* widget = gui::qtWidget(pageWindow.handle());
  if (widget == nullptr) {
    ADD_FAILURE() << "no widget for " << page;
    top.destroy();
    return {};
  }
  // The pages' first timeouts run on the window's timer: the home page's clock shows the
  // time, the main bar shows its prompt while the address box is empty.
  YUB_X name("$$I"), root, sonsName("sons"), sons;
  call(window.getObject(), "get", &root, {&name});
  call(root.getObject(), "get", &sons, {&sonsName});
  if (page == "/index.sca") {
    YUB_X clockName("clock"), clock;
    call(sons.getObject(), "get", &clock, {&clockName});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return memberText(clock, "text").size() == 8 && memberText(clock, "text") != "--:--:--"; },
        60000));
  }
  if (page.ends_with("TB_Main.SCA")) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return memberInt(root, "promptShown") == 1; }, 60000));
  }
  QImage shot = widget->grab().toImage();
  shot.save(QString::fromStdString(yubtest::reviewPath("datatree_" + shotName + ".png")));
  if (page == "/index.sca") {
    // The home page's box holds the word its button hands to the address lookup.
    YUB_X editName("askEdit"), edit, text;
    call(sons.getObject(), "get", &edit, {&editName});
    EXPECT_EQ(call(edit.getObject(), "getWindowText", &text), 1);
    EXPECT_EQ(textOf(text), "index");
  }
  YUB_X none;
  call(window.getObject(), "delete", &none);
  top.destroy();
  return shot;
}

// Every page the web root ships (home and local pages, bar pages, tab-strip looks, the page
// editor's tool box, default page and property pages) loads in a real page window without a
// script error: nothing goes to the debug output while it loads and runs its first timeouts.
TEST(DataTreePages, EveryShippedPageLoadsWithoutAScriptError) {
  std::vector<std::string> pages;
  const fs::path root = kSource / "wwwroot";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file() && (extension == ".sca" || extension == ".scat"))
      pages.push_back("/" + fs::relative(entry.path(), root).generic_string());
  }
  std::sort(pages.begin(), pages.end());
  ASSERT_GE(pages.size(), 21u);
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    gui::Window top = gui::Window::create(0, 0, {0, 0, 800, 480}, gui::win::WS_VISIBLE, nullptr);
    YUB_X window, made, none;
    ASSERT_EQ(call(kernel(), "SCADA::newScadaObj", &window), 1);
    YUB_X parent(top.handle()), id(100), file(page), loaded;
    EXPECT_EQ(call(window.getObject(), "createWnd", &made, {&parent, &id}), 1);
    platform::DebugCapture debug;
    EXPECT_EQ(call(window.getObject(), "loadScadaFile", &loaded, {&file}), 1);
    // The timeouts a page sets at load (0 ms) run on the window's timer.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(debug.text(), "");
    call(window.getObject(), "delete", &none);
    top.destroy();
  }
}

// The words a page shows (texts and tips of its bricks) are Chinese, as the rest of the
// interface is. Left out of the check: what stands in quotes (“none”, the system's own names),
// addresses and file names (a piece holding "/", "." or ":"), and the few names the system
// itself shows as they are (the "Debug" menu, SCADA and LDL pages, the browser's name,
// coordinates, the member name "archor", the page name the home page's box starts with).
TEST(DataTreePages, VisibleTextsAreChinese) {
  const std::vector<std::string> allowed = {"Debug", "SCADA", "LDL",  "Vantorel", "XY", "X",
                                            "Y",     "X2",    "Y2",   "X3",       "Y3", "X4",
                                            "Y4",    "archor", "index"};
  const char* const keys[] = {"(text)\t", "[text]\t", "(tip)\t", "[tip]\t"};
  int texts = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "wwwroot")) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (!entry.is_regular_file() || (extension != ".sca" && extension != ".scat")) continue;
    std::string utf8;
    ASSERT_TRUE(platform::convert(bytesOf(entry.path()), platform::CodePage::Gbk,
                                  platform::CodePage::Utf8, utf8, nullptr));
    std::size_t start = 0;
    while (start < utf8.size()) {
      std::size_t end = utf8.find('\n', start);
      if (end == std::string::npos) end = utf8.size();
      std::string line = utf8.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const char* const* key = std::find_if(std::begin(keys), std::end(keys), [&](const char* k) {
        return line.starts_with(k);
      });
      if (key == std::end(keys)) continue;
      ++texts;
      std::string value = line.substr(std::strlen(*key));
      // A line break written in the text is a break, not a word.
      for (std::size_t at; (at = value.find("\\n")) != std::string::npos;) value.replace(at, 2, " ");
      // Quoted names go: “...” (UTF-8 E2 80 9C ... E2 80 9D).
      for (std::size_t at; (at = value.find("\u201c")) != std::string::npos;) {
        const std::size_t close = value.find("\u201d", at);
        value.erase(at, close == std::string::npos ? std::string::npos : close + 3 - at);
      }
      std::string words;
      std::size_t from = 0;
      while (from < value.size()) {
        std::size_t to = value.find_first_of(" \t", from);
        if (to == std::string::npos) to = value.size();
        const std::string piece = value.substr(from, to - from);
        if (piece.find_first_of("/.:") == std::string::npos) words += piece + " ";
        from = to + 1;
      }
      for (std::size_t at = 0; at < words.size();) {
        if (!std::isalpha(static_cast<unsigned char>(words[at]))) {
          ++at;
          continue;
        }
        std::size_t to = at;
        while (to < words.size() && std::isalnum(static_cast<unsigned char>(words[to]))) ++to;
        const std::string word = words.substr(at, to - at);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), word), allowed.end())
            << "English word \"" << word << "\" in "
            << fs::relative(entry.path(), kSource).string() << ": " << line;
        at = to;
      }
    }
  }
  EXPECT_GE(texts, 100);
}

// The button of the modal dialog that is up with that (UTF-8) text; null when none is.
QAbstractButton* dialogButton(const char* text) {
  QWidget* dialog = QApplication::activeModalWidget();
  if (dialog == nullptr) return nullptr;
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->text() == QString::fromUtf8(text) && button->isVisible()) return button;
  return nullptr;
}

// The page editor's property pages (system/scadaLib/editBrick*.sca, as the build installs
// them): the author double-clicks a brick in design mode and presses OK without changing a
// box. The design is then as it was: the members the page shows in no box (an own event, a
// menu number, a font's underline, a round corner, padding, margin) stay with those it shows.
TEST(DataTreePropertyPages, OkKeepsTheMembersThePageDoesNotShow) {
  struct Row {
    const char* type;
    std::vector<const char*> lines;  // LDL member lines of the brick
    const char* cleared = nullptr;   // a box's text the author clears before OK: that member goes
    QPoint at = {20, 20};            // where the author double-clicks (the brick, or else the page)
    const char* set = nullptr;       // a text the brick is given by "setText" before
  };
  const Row rows[] = {
      {"brick_text",
       {"(text)\tab", "(font.size)\t14", "(font.underline)\t1", "(popMainMenu)\t2",
        "[keyboardShortCut]\tCtrl+Shift+D", "[border.type]\troundRect",
        "(border.roundSizeX)\t6", "(padding.left)\t8",
        "(onShowState)\t$$eventObj.text = 'x';"}},
      {"brick_text", {"(text)\tab", "(font.underline)\t1", "[tip]\thello", "(myCount)\t5"}, "hello"},
      // Texts as authors write them: GBK ("第一行" and "说明"), quotes, a line break.
      {"brick_text", {"(text)\t\xB5\xDA\xD2\xBB\xD0\xD0\\nsay \"hi\" it's", "[tip]\t\xCB\xB5\xC3\xF7"}},
      {"brick_Edit", {"(text)\t\xB5\xDA\xD2\xBB\xD0\xD0 'a' \"b\"", "(ES_AUTOHSCROLL)\t1"}},
      {"brick_Button", {"(text)\tab", "(font.italic)\t1", "[shortcutKey]\tAlt+B",
                        "(canHitTest)\t0", "(onClick)\t$$main->onCmd('cmd://home');"}},
      {"brick", {"(margin.top)\t3", "[bgn.type]\tcommon", "[bgn.color]\t#ff0000",
                 "(myCount)\t5"}},
      {"brick_line", {"(x2)\t90", "(y2)\t30", "[pen.color]\t#0000ff", "(pen.join)\t1",
                      "[note]\tkeep"}},
      // A text of several lines, with a tab, that the page's script gave the box.
      {"brick_Edit", {"(ES_MULTILINE)\t1"}, nullptr, {20, 20}, "one\r\ntwo\tthree"},
      // Lists: the items the author filled in ("红") and their commands.
      {"brick_ListBox", {"%\t$$I.sons.b.texts", "[]\tred", "[]\t\xBA\xEC", "%\t$$I.sons.b.cmds",
                         "[]\tgo red", "[]\tgo blue"}},
      {"brick_ComboBox", {"%\t$$I.sons.b.texts", "[]\tred", "[]\t12"}},
      // The page itself: its bricks stay.
      {"brick", {"[bgn.color]\t#ff0000"}, nullptr, {300, 150}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    yubtest::TempFolder folder;
    std::string ldl = "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons.b\n[type]\t" +
                      std::string(row.type) + "\n(x)\t10\n(y)\t10\n(width)\t100\n(height)\t40\n";
    for (const char* line : row.lines) ldl += std::string(line) + "\n";
    const std::string page = folder.write("page.sca", pageText("", ldl));
    gui::Window top = gui::Window::create(0, 0, {0, 0, 400, 200}, gui::win::WS_VISIBLE, nullptr);
    YUB_X window, made, handle, none;
    ASSERT_EQ(call(kernel(), "SCADA::newScadaObj", &window), 1);
    YUB_X parent(top.handle()), id(100), file("Z:" + page), loaded, on(1);
    ASSERT_EQ(call(window.getObject(), "createWnd", &made, {&parent, &id}), 1);
    ASSERT_EQ(call(window.getObject(), "getWndHandle", &handle), 1);
    gui::Window pageWindow(intOf(handle));
    pageWindow.move({0, 0, 400, 200});
    ASSERT_EQ(call(window.getObject(), "loadScadaFile", &loaded, {&file}), 1);
    ASSERT_EQ(call(window.getObject(), "setDesignMode", nullptr, {&on}), 1);
    QWidget* widget = gui::qtWidget(pageWindow.handle());
    ASSERT_NE(widget, nullptr);
    if (row.set != nullptr) {
      YUB_X name("$$I"), root, sonsName("sons"), sons, brickName("b"), brick, text(row.set);
      call(window.getObject(), "get", &root, {&name});
      call(root.getObject(), "get", &sons, {&sonsName});
      call(sons.getObject(), "get", &brick, {&brickName});
      ASSERT_EQ(call(brick.getObject(), "setText", nullptr, {&text}), 1);
    }
    YUB_X before;
    ASSERT_EQ(call(window.getObject(), "getDesignCode", &before), 1);
    // OK ("确定") is pressed as soon as the property page is up.
    bool pressed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (QAbstractButton* ok = dialogButton("\u786e\u5b9a"); ok != nullptr && !pressed) {
        pressed = true;
        // The page as the author sees it, kept for review.
        QApplication::activeModalWidget()->grab().save(QString::fromStdString(
            yubtest::reviewPath(std::string("datatree_property_page_") + row.type + "_" +
                                std::to_string(row.at.x()) + ".png")));
        if (row.cleared != nullptr)
          for (QLineEdit* box : QApplication::activeModalWidget()->findChildren<QLineEdit*>())
            if (box->text() == QString::fromUtf8(row.cleared)) box->clear();
        QTest::mouseClick(ok, Qt::LeftButton);
      }
    });
    poll.start(10);
    QTimer::singleShot(60000, &poll, [] {
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    QTest::mouseDClick(widget, Qt::LeftButton, {}, row.at);
    poll.stop();
    EXPECT_TRUE(pressed);
    YUB_X code;
    ASSERT_EQ(call(window.getObject(), "getDesignCode", &code), 1);
    const std::string design = textOf(code);
    std::string expected = textOf(before);
    if (row.cleared != nullptr) {
      const std::size_t at = expected.find(std::string("\t") + row.cleared + "\r\n");
      ASSERT_NE(at, std::string::npos);
      const std::size_t from = expected.rfind("\r\n", at) + 2;
      expected.erase(from, expected.find("\r\n", at) + 2 - from);
    }
    EXPECT_EQ(design, expected);
    call(window.getObject(), "delete", &none);
    top.destroy();
  }
}

// The notes page: two lines pasted into its one-line box show as one line, and what the box
// shows is what the page keeps, one note ("买菜" is the first shipped note after it).
TEST(DataTreeNotes, TwoPastedLinesAreTheOneNoteTheBoxShows) {
  gui::Window top = gui::Window::create(0, 0, {0, 0, 640, 320}, gui::win::WS_VISIBLE, nullptr);
  YUB_X window, made, handle, none;
  ASSERT_EQ(call(kernel(), "SCADA::newScadaObj", &window), 1);
  YUB_X parent(top.handle()), id(100), file("/private/notes.sca"), loaded;
  ASSERT_EQ(call(window.getObject(), "createWnd", &made, {&parent, &id}), 1);
  ASSERT_EQ(call(window.getObject(), "getWndHandle", &handle), 1);
  gui::Window pageWindow(intOf(handle));
  pageWindow.move({0, 0, 640, 320});
  ASSERT_EQ(call(window.getObject(), "loadScadaFile", &loaded, {&file}), 1);
  QWidget* page = gui::qtWidget(pageWindow.handle());
  ASSERT_NE(page, nullptr);
  auto* box = page->findChild<QLineEdit*>();
  auto* add = page->findChild<QAbstractButton*>();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(add, nullptr);

  box->setFocus();
  box->selectAll();
  QApplication::clipboard()->setText(QStringLiteral("buy milk\r\ncall home"));
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->displayText(), QStringLiteral("buy milk call home"));
  EXPECT_EQ(box->text(), box->displayText());

  YUB_X name("$$I"), root, sonsName("sons"), sons, notesName("notes"), notes;
  call(window.getObject(), "get", &root, {&name});
  call(root.getObject(), "get", &sons, {&sonsName});
  call(sons.getObject(), "get", &notes, {&notesName});
  QTest::mouseClick(add, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return memberText(notes, "text").starts_with("buy"); }, 60000));
  EXPECT_TRUE(memberText(notes, "text").starts_with("buy milk call home\n\xC2\xF2\xB2\xCB\n"))
      << memberText(notes, "text");
  call(window.getObject(), "delete", &none);
  top.destroy();
}

// Pixels of an area clearly unlike a colour (a gradient's small steps do not count): the
// ink of the text drawn there.
int inkIn(const QImage& image, const QRect& area, QRgb background) {
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb c = image.pixel(x, y);
      const int distance = std::abs(qRed(c) - qRed(background)) +
                           std::abs(qGreen(c) - qGreen(background)) +
                           std::abs(qBlue(c) - qBlue(background));
      ink += distance > 60;
    }
  return ink;
}

TEST(DataTreeGrab, BarsAndTheHomePagePaint) {
  struct Row {
    const char* page;
    int width, height;
    const char* shot;
    QPoint background;  // a point that shows a background the page paints
    QRgb colour;
    QRect text;         // an area with text on that background (CJK in every row)
  };
  const Row rows[] = {
      {"/yubBrowserData/SCADA/system/TB_Menu.SCA", 640, 30, "menu_bar", {600, 15}, 0xFF22304Au,
       {4, 2, 60, 26}},  // "文件"
      {"/yubBrowserData/SCADA/system/TB_Main.SCA", 960, 44, "main_bar", {600, 22}, 0xFFFFFFFFu,
       {420, 10, 200, 24}},  // the prompt in the address box
      {"/yubBrowserData/SCADA/system/TB_Nav.SCA", 240, 420, "nav_bar", {120, 2}, 0xFFEEF2F8u,
       {10, 6, 60, 24}},  // "导航"
      {"/index.sca", 800, 480, "home_page", {400, 300}, 0xFFFFFFFFu,
       {44, 124, 120, 26}},  // "示例桌面"
      {"/private/notes.sca", 640, 320, "notes_page", {600, 300}, 0xFFFFFBE8u,
       {24, 16, 120, 36}},  // "我的便笺"
      {"/moravintel/about.sca", 640, 300, "about_page", {600, 290}, 0xFFEEF2F8u,
       {104, 28, 260, 32}},  // "岚歌(Vantorel)浏览器"
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    QImage shot = grabPage(row.page, row.width, row.height, row.shot);
    ASSERT_EQ(shot.size(), QSize(row.width, row.height));
    EXPECT_EQ(shot.pixel(row.background), row.colour);
    const int ink = inkIn(shot, row.text, shot.pixel(row.text.topLeft() + QPoint(1, 1)));
    EXPECT_GT(ink, 40);
    EXPECT_LT(ink, row.text.width() * row.text.height() / 2);  // text, not a filled box
  }
}

}  // namespace
