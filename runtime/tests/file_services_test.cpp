// The file, folder, program-path, checksum and compression services through the real
// runtime library: argument kinds, the path rule, byte buffers and the live-buffer check,
// and the services that must work even when the call wants no result.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "objmodel/named_call.h"
#include "platform/limits.h"
#include "yubtest/util_calls.h"
#include "yubtest/current_folder.h"
#include "yubtest/small_disk.h"
#include "yubtest/temp_folder.h"

namespace runtime_test {
namespace {

constexpr const char* kFox = "The quick brown fox jumps over the lazy dog";

class FileServicesTest : public RuntimeHost {
protected:
  // A container whose byte buffer holds the bytes, and a data value of its pointer.
  struct Buffer {
    YUB_X holder;
    YUB_X pointer;
  };
  Buffer buffer(const std::string& bytes) {
    Buffer b{newObject(), YUB_X()};
    YUB_X size(static_cast<int32_t>(bytes.size())), flag;
    EXPECT_EQ(objmodel::sendCall(b.holder.getObject(), "newByteBuffer", &flag, {&size}), 1);
    EXPECT_EQ(objmodel::sendCall(b.holder.getObject(), "getByteBufferPtr", &b.pointer), 1);
    if (!bytes.empty()) std::memcpy(b.pointer.getData(), bytes.data(), bytes.size());
    return b;
  }
  // The bytes of the byte buffer of the container a value holds; "<no buffer>" otherwise.
  std::string bytesOf(YUB_X& holder) {
    if (!holder.isObject() || holder.getObject() == nullptr) return "<no buffer>";
    YUB_X pointer, size;
    int32_t n = 0;
    objmodel::sendCall(holder.getObject(), "getByteBufferPtr", &pointer);
    objmodel::sendCall(holder.getObject(), "getByteBufferSize", &size);
    if (!pointer.isData() || !size.getInt(n)) return "<no buffer>";
    return n == 0 ? "" : std::string(static_cast<const char*>(pointer.getData()), n);
  }

  yubtest::ProgramTempFolder dir{"app/bin"};
};

std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

// ---- program paths ----------------------------------------------------------------------

TEST_F(FileServicesTest, PathServices) {
  std::string app = dir.sys("app");
  std::string bin = dir.sys("app/bin");
  yubtest::CurrentFolder here(dir.os());
  std::string cwd = dir.sys();
  runTable({
      {"Util::getExeDir", {}, inQuotes(bin).c_str()},
      {"Util::getExePath", {I(1)}, "refused"},
      {"Util::getYubFullPath", {S("%/data/x.ini")}, inQuotes(app + "/data/x.ini").c_str()},
      {"Util::getYubFullPath", {S("%data")}, inQuotes(app + "data").c_str()},
      {"Util::getYubFullPath", {S("/yubBrowserData/a.txt")},
       inQuotes(app + "/wwwroot/yubBrowserData/a.txt").c_str()},
      {"Util::getYubFullPath", {S("\\index.sca")}, inQuotes(app + "/wwwroot/index.sca").c_str()},
      {"Util::getYubFullPath", {S("pages/a.sca")}, inQuotes(bin + "/pages/a.sca").c_str()},
      {"Util::getYubFullPath", {S("pages\\..\\b.sca")}, inQuotes(bin + "/b.sca").c_str()},
      {"Util::getYubFullPath", {S("D:\\x\\y.txt")}, "'D:/x/y.txt'"},
      {"Util::getYubFullPath", {S("n.txt"), S("D:/base")}, "'D:/base/n.txt'"},
      {"Util::getYubFullPath", {S("n.txt"), S("")}, inQuotes(bin + "/n.txt").c_str()},
      {"Util::getYubFullPath", {S("n.txt"), I(3)}, inQuotes(bin + "/n.txt").c_str()},
      {"Util::getYubFullPath", {I(3)}, "refused"},
      {"Util::getPrvDir", {S("C:/a/b/")}, "'C:/a/b'"},
      {"Util::getPrvDirectory", {S("C:/a/b.txt")}, "'C:/a'"},
      {"Util::getPrvPath", {S("C:\\a\\b.txt")}, "'C:\\a'"},
      {"Util::getPrvDir", {S("name")}, "''"},
      {"Util::getPrvDir", {I(1)}, "refused"},
      {"Util::getFileDir", {S("C:/a/b.txt")}, "'C:/a/'"},
      {"Util::getFileDir", {S("C:/a/b/")}, "'C:/a/b/'"},
      {"Util::getFileDir", {S("rel.txt")}, inQuotes(cwd + "/").c_str()},
      {"Util::getFullPath", {S("Z:/a/./b/../c")}, "'Z:/a/c'"},
      {"Util::getFullPath", {S("x\\y")}, inQuotes(cwd + "/x/y").c_str()},
      {"Util::getCurrentDir", {}, inQuotes(cwd).c_str()},
      {"Util::stdPath", {S("a\\b/c")}, "'a/b/c'"},
      {"Util::stdWindowsPath", {S("a/b\\c")}, "'a\\b\\c'"},
      {"Util::stdPath", {R(1.5)}, "refused"},
      {"Util::getWindowsDir", {}, "refused"},  // Linux has no such folder
      {"Util::getSystemDirectory", {}, "refused"},
  });
  // Without a result the path services answer 1 before they look at the argument.
  YUB_X number(1);
  EXPECT_EQ(outcome("Util::getPrvDir", {&number}, false), "'<untouched>'");
  EXPECT_EQ(outcome("Util::getWindowsDir", {}, false), "'<untouched>'");

  std::string temp = run("Util::getTempDir", {});
  EXPECT_EQ(temp.substr(0, 4), "'Z:/");
  EXPECT_EQ(temp.substr(temp.size() - 2), "/'");
  std::string exe = run("Util::getExeName", {});
  EXPECT_EQ(exe.substr(0, bin.size() + 2), "'" + bin + "/");
}

// GBK characters whose second byte is 0x5C, the code of "\\": 乗 (81 5C), 誠 (D5 5C), 鱘
// (F7 5C). Every path service keeps them whole: none takes their second byte for a separator.
TEST_F(FileServicesTest, PathServicesKeepCharactersWhoseSecondByteIsABackslash) {
  yubtest::CurrentFolder here(dir.os());
  const std::string cwd = dir.sys();
  for (const std::string c : {"\x81\\", "\xD5\\", "\xF7\\"}) {
    SCOPED_TRACE(c);
    const std::string x = "x" + c;  // a folder name ending in the character
    runTable({
        {"Util::getFileDir", {S(("C:/" + x + "/a.txt").c_str())}, inQuotes("C:/" + x + "/").c_str()},
        {"Util::getFileDir", {S(("C:\\" + x + "\\" + c).c_str())}, inQuotes("C:/" + x + "/").c_str()},
        {"Util::getFileDir", {S((x + "/" + c).c_str())}, inQuotes(cwd + "/" + x + "/").c_str()},
        {"Util::stdPath", {S(("C:\\" + x + "\\a" + c).c_str())}, inQuotes("C:/" + x + "/a" + c).c_str()},
        {"Util::stdWindowsPath", {S(("C:/" + x + "/a").c_str())}, inQuotes("C:\\" + x + "\\a").c_str()},
        {"Util::getFullPath", {S(("Z:/" + x + "/./b/../a" + c).c_str())},
         inQuotes("Z:/" + x + "/a" + c).c_str()},
        {"Util::getFullPath", {S((x + "\\a").c_str())}, inQuotes(cwd + "/" + x + "/a").c_str()},
        {"Util::getPrvDir", {S(("C:/" + x + "/a" + c).c_str())}, inQuotes("C:/" + x).c_str()},
        {"Util::getPrvDir", {S(("C:/" + x).c_str())}, "'C:'"},
        {"Util::getYubFullPath", {S(("D:\\" + x + "\\a").c_str())}, inQuotes("D:/" + x + "/a").c_str()},
        {"Util::getYubFullPath", {S((x + "\\a").c_str()), S(("D:/" + x).c_str())},
         inQuotes("D:/" + x + "/" + x + "/a").c_str()},
    });
    YUB_X path(("C:\\" + x + "\\a" + c + ".t").c_str()), drive, folder, name, extension;
    EXPECT_EQ(outcome("Util::splitePath", {&path, &drive, &folder, &name, &extension}),
              "'<untouched>'");
    EXPECT_EQ(std::string(drive.getCStr()) + "|" + folder.getCStr() + "|" + name.getCStr() +
                  "|" + extension.getCStr(),
              "C:|\\" + x + "\\|a" + c + "|.t");
    // A file in such a folder is written, found and read back through the path rule.
    const std::string file = cwd + "/" + x + "/" + c + ".txt";
    EXPECT_EQ(run("Util::writeTextFile", {S(file.c_str()), S("ok")}), "1");
    EXPECT_EQ(run("Util::isFileExist", {S(file.c_str())}), "1");
    EXPECT_EQ(run("Util::readTextFile", {S(file.c_str())}), "'ok'");
    EXPECT_EQ(run("Util::getFileDir", {S(file.c_str())}), inQuotes(cwd + "/" + x + "/"));
  }
}

TEST_F(FileServicesTest, SplitePathWritesItsFourOutValues) {
  struct Case {
    const char* path;
    const char* drive;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"C:\\x\\y.tar.gz", "C:", "\\x\\", "y.tar", ".gz"},
      {"a/b/c", "", "a/b/", "c", ""},
      {"name.txt", "", "", "name", ".txt"},
      {"D:dir.x/file", "D:", "dir.x/", "file", ""},  // a point in a folder is no extension
      {"/x/.profile", "", "/x/", "", ".profile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    YUB_X path(c.path), drive, folder, name, extension;
    EXPECT_EQ(outcome("Util::splitePath", {&path, &drive, &folder, &name, &extension}),
              "'<untouched>'");  // the result is not written
    EXPECT_STREQ(drive.getCStr(), c.drive);
    EXPECT_STREQ(folder.getCStr(), c.folder);
    EXPECT_STREQ(name.getCStr(), c.name);
    EXPECT_STREQ(extension.getCStr(), c.extension);
  }
  YUB_X path(5), a, b, c, d;
  EXPECT_EQ(outcome("Util::splitePath", {&path, &a, &b, &c, &d}), "refused");
  EXPECT_EQ(outcome("Util::splitePath", {&path, &a, &b, &c}), "refused");
}

TEST_F(FileServicesTest, SetCurrentDirWorksWithoutAResult) {
  yubtest::CurrentFolder here(dir.os());
  std::filesystem::create_directories(dir.os("Sub"));
  YUB_X sub(dir.sys("SUB").c_str()), missing("no-such-folder");
  EXPECT_EQ(outcome("Util::setCurrentDir", {&sub}, false), "'<untouched>'");
  EXPECT_EQ(run("Util::getCurrentDirectory", {}), inQuotes(dir.sys("Sub")));
  EXPECT_EQ(outcome("Util::setCurrentDirectory", {&missing}), "0");
}

// ---- whole files ----------------------------------------------------------------------------

TEST_F(FileServicesTest, TextFilesUnderThePathRule) {
  ASSERT_EQ(::mkfifo(dir.os("fifo").c_str(), 0600), 0);  // no writer: opening it would wait
  // Longer than a text may be (sparse: it takes no disk): a failed read, not a success
  // with nothing in the result.
  ASSERT_EQ(::truncate(dir.write("huge.txt", "a").c_str(), platform::limits::kTextBytes + 1), 0);
  runTable({
      {"Util::readTextFile", {S(dir.sys("huge.txt").c_str())}, "0:''"},
      {"Util::readTextFile", {S(dir.sys("fifo").c_str())}, "0:''"},  // refused, not waited on
      {"Util::readTextFile", {S("Z:/dev/zero")}, "0:''"},
      {"Util::writeTextFile", {S("%/data/t.txt"), S("a\nb")}, "1"},  // makes app/data
      {"Util::appendTextFile", {S(dir.sys("app/data/t.txt").c_str()), S("\nc")}, "1"},
      {"Util::readTextFile", {S("%/data/t.txt")}, "'a\nb\r\nc'"},
      {"Util::readTextFile", {S("%/data/missing.txt")}, "0:''"},
      {"Util::readTextFile", {S("%/data")}, "0:''"},  // a folder reads as a missing file
      {"Util::createEmptyFile", {S("made/e.txt")}, "1"},  // under the program folder
      {"Util::readTextFile", {S("made/e.txt")}, "''"},
      {"Util::writeTextFile", {S("/site/index.txt"), S("page")}, "1"},
      {"Util::readTextFile", {S(dir.sys("app/wwwroot/site/index.txt").c_str())}, "'page'"},
      {"Util::writeTextFile", {S("x.txt"), I(1)}, "refused"},
      {"Util::readTextFile", {I(1)}, "refused"},
      {"Util::appendTextFile", {S(dir.sys("no/folder/t.txt").c_str()), S("x")}, "0"},
  });
  EXPECT_EQ(dir.read("app/data/t.txt"), "a\nb\r\nc");
  EXPECT_TRUE(dir.exists("app/bin/made/e.txt"));
}

// Writes go to regular files only, and a write that fails leaves the old file as it was: a
// FIFO that nobody reads is refused at once (the call used to wait in open for ever), a
// read-only file is refused, a full disk cuts nothing off, and a replaced file keeps its mode.
TEST_F(FileServicesTest, WritesNeverWaitNorCutTheOldFile) {
  ASSERT_EQ(::mkfifo(dir.os("fifo").c_str(), 0600), 0);
  const std::string fifo = dir.sys("fifo");
  Buffer data = buffer("xyz");
  YUB_X length(3);
  struct Case {
    const char* name;
    std::vector<YUB_X> args;
  } cases[] = {
      {"Util::writeTextFile", {S(fifo.c_str()), S("x")}},
      {"Util::appendTextFile", {S(fifo.c_str()), S("x")}},
      {"Util::createEmptyFile", {S(fifo.c_str())}},
      {"Util::writeFile", {S(fifo.c_str()), data.pointer, length}},
      {"Util::appendFile", {S(fifo.c_str()), data.pointer, length}},
      {"Util::appendTextFile", {S("Z:/dev/null"), S("x")}},  // a device: refused as well
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A call that waited would never come back: it is waited for, and then the FIFO is
    // opened for reading to let it go.
    std::future<std::string> answer =
        std::async(std::launch::async, [&] { return run(c.name, c.args); });
    if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ::close(::open(dir.os("fifo").c_str(), O_RDONLY | O_NONBLOCK));
      ADD_FAILURE() << "the call waited for a reader";
    }
    EXPECT_EQ(answer.get(), "0");
  }

  dir.write("app/bin/ro.txt", "kept");
  ::chmod(dir.os("app/bin/ro.txt").c_str(), 0444);
  dir.write("app/bin/mode.txt", "old");
  ::chmod(dir.os("app/bin/mode.txt").c_str(), 0640);
  runTable({
      {"Util::writeTextFile", {S("ro.txt"), S("new")}, "0"},
      {"Util::writeTextFile", {S("mode.txt"), S("new")}, "1"},
  });
  EXPECT_EQ(dir.read("app/bin/ro.txt"), "kept");
  EXPECT_EQ(dir.read("app/bin/mode.txt"), "new");
  struct stat st {};
  ::stat(dir.os("app/bin/mode.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  yubtest::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk needs root";
  const std::string old(3000, 'o');
  disk.write(disk.on("page.txt"), old);
  disk.fill();
  const std::string page = disk.sys(disk.on("page.txt"));
  const std::string larger(20000, 'n');
  runTable({{"Util::writeTextFile", {S(page.c_str()), S(larger.c_str())}, "0"}});
  EXPECT_EQ(disk.read(disk.on("page.txt")), old);
}

// Every service that names a file to read or write answers at once when the name is a FIFO
// nobody writes to or reads from (opening one waits for the other end): a read refuses it,
// a writer refuses it and leaves it a FIFO, never replacing it with a regular file. The
// table holds every name of the runtime that takes a file, the data-store readers through
// the real data-store module, the cursor reader with a GUI application made.
TEST_F(FileServicesTest, FileTakingServicesNeverWaitOnAFifo) {
  // A writer let go by a reader that closes again at once must not end the test program.
  struct IgnorePipe {
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    ~IgnorePipe() { std::signal(SIGPIPE, previous); }
  } ignorePipe;
  int argc = 1;
  char programName[] = "fifo-test";
  char* argv[] = {programName, nullptr};
  QGuiApplication app(argc, argv);  // the cursor reader needs one (offscreen)
  ASSERT_GT(mount(YUB_DATA_STORE_LIBRARY), 0);
  ASSERT_EQ(::mkfifo(dir.os("fifo").c_str(), 0600), 0);
  const std::string fifo = dir.sys("fifo");
  dir.write("source.txt", "packed");
  const std::string source = dir.sys("source.txt");
  const std::string zip = dir.sys("source.zip");
  ASSERT_EQ(run("Util::compressFile", {S(source.c_str()), S(zip.c_str())}), "1");
  const std::string fifoUrl = "file://" + dir.os("fifo");
  const std::string sourceUrl = "file://" + dir.os("source.txt");
  const YUB_X path = S(fifo.c_str());
  Buffer data = buffer("xyz");
  const YUB_X length(3);
  // An ini object on the FIFO asked by one of its methods (section, key[, value]).
  auto iniAnswer = [&](const char* method, std::vector<YUB_X> args) {
    YUB_X ini, asked = path, result(kUntouched);
    if (call("Util::newIniObj", &ini, {&asked}) != 1 || !ini.isObject()) return std::string("no ini object");
    const uint8_t answer =
        args.size() == 2
            ? objmodel::sendCall(ini.getObject(), method, &result, {&args[0], &args[1]})
            : objmodel::sendCall(ini.getObject(), method, &result, {&args[0], &args[1], &args[2]});
    call("Util::delIniObj", nullptr, {&ini});
    return std::to_string(answer) + ":" + show(result);
  };
  struct Case {
    std::string call;
    std::function<std::string()> answerOf;
    const char* answer;
  };
  auto named = [&](const char* name, std::vector<YUB_X> args, const char* answer) {
    return Case{std::string(name) + " " + show(args[0]), [this, name, args] { return run(name, args); },
                answer};
  };
  const std::vector<Case> cases = {
      named("Util::readTextFile", {path}, "0:''"),
      named("Util::writeTextFile", {path, S("x")}, "0"),
      named("Util::appendTextFile", {path, S("x")}, "0"),
      named("Util::createEmptyFile", {path}, "0"),
      named("Util::readFile", {path, newObject()}, "0"),
      named("Util::writeFile", {path, data.pointer, length}, "0"),
      named("Util::appendFile", {path, data.pointer, length}, "0"),
      named("Util::copyFile", {path, S(dir.sys("copy.txt").c_str())}, "0"),
      named("Util::copyFile", {S(source.c_str()), path}, "0"),
      named("Util::compressFile", {path, S(dir.sys("fifo.zip").c_str())}, "0"),
      named("Util::compressFile", {S(source.c_str()), path}, "0"),
      named("Util::uncompressFile", {path, S(dir.sys("out.txt").c_str())}, "0"),
      named("Util::uncompressFile", {S(zip.c_str()), path}, "0"),
      named("Util::downloadFile", {S(sourceUrl.c_str()), path}, "0"),
      named("Util::downloadURL", {S(sourceUrl.c_str()), path}, "0"),
      named("Util::downloadFile", {S(fifoUrl.c_str()), S(dir.sys("got.txt").c_str())}, "0"),
      named("Util::getFileSize", {path}, "0"),
      named("Util::calFileMd5", {path}, "''"),
      named("Util::calFileCrc32", {path}, "0"),
      named("Util::readExcelFile", {path, newObject()}, "0"),
      named("Util::readExcelFileAndCellToString", {path, newObject()}, "0"),
      named("Util::loadCursorFromFile", {path}, "0"),
      named("Util::playMidiFile", {path}, "0"),
      named("Util::playSoundFile", {path}, "0"),
      named("Util::loadLDLFile", {path, newObject()}, "refused"),
      named("Util::loadLISTFile", {path}, "refused"),
      named("Util::loadLISTEXTFile", {path}, "refused"),
      named("Util::newSQLite3Obj", {path}, "refused"),
      named("Util::newStdDA3Obj", {path}, "refused"),
      // An ini file that cannot be read holds no keys; a write that cannot read it first
      // is refused.
      {"ini getStringVal", [&] { return iniAnswer("getStringVal", {S("s"), S("k")}); }, "1:''"},
      {"ini getIntVal", [&] { return iniAnswer("getIntVal", {S("s"), S("k")}); }, "1:0"},
      {"ini setVal", [&] { return iniAnswer("setVal", {S("s"), S("k"), S("v")}); }, "0:'<untouched>'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // A call that waited would never come back: it is waited for within a deadline, and the
    // FIFO is then opened at both ends to let it go.
    std::future<std::string> answer = std::async(std::launch::async, c.answerOf);
    if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ::close(::open(dir.os("fifo").c_str(), O_RDONLY | O_NONBLOCK));
      ::close(::open(dir.os("fifo").c_str(), O_WRONLY | O_NONBLOCK));
      ADD_FAILURE() << "the call waited on the FIFO";
    }
    EXPECT_EQ(answer.get(), c.answer);
    struct stat st {};
    ASSERT_EQ(::lstat(dir.os("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
  }
  for (const char* made : {"copy.txt", "fifo.zip", "out.txt", "got.txt"}) EXPECT_FALSE(dir.exists(made));
}

// Every writer over an existing file on a full disk answers 0 and leaves the old bytes whole
// (a copy used to cut the old file first and delete it when the room ran out; an append used
// to leave a torn tail); no temporary file stays behind. A read-only file refuses an append
// too, also for root.
TEST_F(FileServicesTest, WritersOnAFullDiskKeepTheOldFile) {
  dir.write("ro.txt", "kept");
  ::chmod(dir.os("ro.txt").c_str(), 0444);
  EXPECT_EQ(run("Util::appendTextFile", {S(dir.sys("ro.txt").c_str()), S("x")}), "0");
  Buffer one = buffer("x");
  YUB_X ro(dir.sys("ro.txt")), length1(1);
  EXPECT_EQ(outcome("Util::appendFile", {&ro, &one.pointer, &length1}), "0");
  EXPECT_EQ(dir.read("ro.txt"), "kept");

  yubtest::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk needs root";
  // Bytes that do not compress, so that an archive of them needs as much room as they do.
  std::string large(20000, '\0');
  uint32_t seed = 12345;
  for (char& c : large) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  const std::string largeFile = disk.sys("large.bin");
  disk.write("large.bin", large);
  const std::string largeZip = disk.sys("large.zip");
  ASSERT_EQ(run("Util::compressFile", {S(largeFile.c_str()), S(largeZip.c_str())}), "1");
  const std::string largeUrl = "file://" + disk.path("large.bin");
  const std::string old(3000, 'o');
  const char* names[] = {"write.txt", "writeFile.txt", "copy.txt", "archive.zip", "unpacked.txt",
                         "append.txt", "appendFile.txt", "download.txt", "downloadURL.txt"};
  for (const char* name : names) disk.write(disk.on(name), old);
  disk.fill();
  auto on = [&](const char* name) { return disk.sys(disk.on(name)); };
  Buffer data = buffer(large);
  YUB_X appendTarget(on("appendFile.txt")), writeTarget(on("writeFile.txt"));
  YUB_X length(static_cast<int32_t>(large.size()));
  EXPECT_EQ(outcome("Util::writeFile", {&writeTarget, &data.pointer, &length}), "0");
  EXPECT_EQ(outcome("Util::appendFile", {&appendTarget, &data.pointer, &length}), "0");
  const std::string text(20000, 'n');
  runTable({
      {"Util::writeTextFile", {S(on("write.txt").c_str()), S(text.c_str())}, "0"},
      {"Util::copyFile", {S(largeFile.c_str()), S(on("copy.txt").c_str())}, "0"},
      {"Util::compressFile", {S(largeFile.c_str()), S(on("archive.zip").c_str())}, "0"},
      {"Util::uncompressFile", {S(largeZip.c_str()), S(on("unpacked.txt").c_str())}, "0"},
      {"Util::appendTextFile", {S(on("append.txt").c_str()), S(text.c_str())}, "0"},
      {"Util::downloadFile", {S(largeUrl.c_str()), S(on("download.txt").c_str())}, "0"},
      {"Util::downloadURL", {S(largeUrl.c_str()), S(on("downloadURL.txt").c_str())}, "0"},
  });
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(disk.path("disk")))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected(std::begin(names), std::end(names));
  expected.push_back("filler");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(disk.read(disk.on(name)), old);
  }
}

TEST_F(FileServicesTest, MoveCopyDeleteAndFolders) {
  dir.write("app/bin/a.txt", "A");
  dir.write("app/bin/b.txt", "B");
  std::string nested = dir.sys("n1/n2/n3");
  runTable({
      {"Util::moveFile", {S("a.txt"), S("b.txt")}, "0"},  // never replaces
      {"Util::renameFile", {S("a.txt"), S("c.txt")}, "1"},
      {"Util::copyFile", {S("c.txt"), S("b.txt")}, "1"},  // replaces
      {"Util::copyFile", {S("c.txt"), S("%/copies/c.txt")}, "1"},  // makes app/copies
      {"Util::deleteFile", {S("c.txt")}, "1"},
      {"Util::deleteFile", {S("c.txt")}, "0"},
      {"Util::moveFile", {S("a.txt"), I(1)}, "refused"},
      {"Util::createDir", {S("")}, "0"},
      {"Util::createDirectory", {S(nested.c_str())}, "1"},
      {"Util::isFileExist", {S(nested.c_str())}, "1"},
      {"Util::deleteDir", {S(dir.sys("n1/n2").c_str())}, "0"},  // not empty
      {"Util::deleteDirectory", {S(nested.c_str())}, "1"},
      {"Util::isFileExist", {S(nested.c_str())}, "0"},
      {"Util::getFileSize", {S(dir.sys("app/bin/b.txt").c_str())}, "1"},
      {"Util::getFileSize", {S(dir.sys("app/bin").c_str())}, "0"},
      {"Util::createDir", {S(dir.sys("app/bin/b.txt/sub").c_str())}, "0"},
  });
  EXPECT_EQ(dir.read("app/bin/b.txt"), "A");
  EXPECT_EQ(dir.read("app/copies/c.txt"), "A");
}

TEST_F(FileServicesTest, ServicesThatWriteFilesWorkWithoutAResult) {
  dir.write("src.txt", "packed");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* made;
  } cases[] = {
      {"Util::writeTextFile", {"%/w.txt"}, "app/w.txt"},
      {"Util::createEmptyFile", {"%/e.txt"}, "app/e.txt"},
      {"Util::createDir", {dir.sys("d1/d2")}, "d1/d2"},
      {"Util::copyFile", {dir.sys("src.txt"), dir.sys("copy.txt")}, "copy.txt"},
      {"Util::compressFile", {dir.sys("src.txt"), dir.sys("src.zip")}, "src.zip"},
      {"Util::appendTextFile", {dir.sys("a.txt"), "x"}, "a.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<YUB_X> values;
    for (const std::string& a : c.args) values.emplace_back(a);
    if (std::string(c.name) == "Util::writeTextFile") values.emplace_back("text");
    std::vector<YUB_X*> pointers;
    for (YUB_X& v : values) pointers.push_back(&v);
    EXPECT_EQ(outcome(c.name, pointers, false), "'<untouched>'");
    EXPECT_TRUE(dir.exists(c.made));
  }
  YUB_X zip(dir.sys("src.zip")), out(dir.sys("unpacked.txt"));
  EXPECT_EQ(outcome("Util::uncompressFile", {&zip, &out}, false), "'<untouched>'");
  EXPECT_EQ(dir.read("unpacked.txt"), "packed");
  EXPECT_EQ(run("Util::compressFile", {S(dir.sys("missing").c_str()), S("x.zip")}), "0");
  EXPECT_EQ(run("Util::compressFile", {S("a"), I(1)}), "refused");
}

// ---- byte buffers ---------------------------------------------------------------------------

TEST_F(FileServicesTest, ByteFilesThroughBuffers) {
  std::string bytes("a\0b\nc", 5);
  Buffer data = buffer(bytes);
  YUB_X path(dir.sys("bin.dat")), length(5), zero(0), longer(6), target(7);
  EXPECT_EQ(outcome("Util::writeFile", {&path, &data.pointer, &length}), "1");
  EXPECT_EQ(dir.read("bin.dat"), bytes);  // binary: unchanged
  EXPECT_EQ(outcome("Util::appendFile", {&path, &data.pointer, &length}), "1");
  EXPECT_EQ(dir.read("bin.dat"), bytes + bytes);
  EXPECT_EQ(outcome("Util::readFile", {&path, &target}), "1");
  EXPECT_EQ(bytesOf(target), bytes + bytes);

  // Scripts choose pointer and length: a range past the buffer is refused.
  EXPECT_EQ(outcome("Util::writeFile", {&path, &data.pointer, &longer}), "refused");
  EXPECT_EQ(outcome("Util::appendFile", {&path, &data.pointer, &longer}), "refused");
  char stack[8] = {};
  YUB_X foreign;
  foreign.setData(stack);
  EXPECT_EQ(outcome("Util::writeFile", {&path, &foreign, &length}), "refused");
  EXPECT_EQ(dir.read("bin.dat"), bytes + bytes);

  // Length 0: writeFile leaves an empty file, appendFile touches nothing.
  YUB_X fresh(dir.sys("fresh.dat"));
  EXPECT_EQ(outcome("Util::appendFile", {&fresh, &data.pointer, &zero}), "1");
  EXPECT_FALSE(dir.exists("fresh.dat"));
  EXPECT_EQ(outcome("Util::writeFile", {&path, &data.pointer, &zero}), "1");
  EXPECT_EQ(dir.read("bin.dat"), "");

  // An empty file gives an empty buffer; a missing one leaves the target alone.
  YUB_X other(9), missing(dir.sys("missing.dat"));
  EXPECT_EQ(outcome("Util::readFile", {&path, &target}), "1");
  EXPECT_EQ(bytesOf(target), "");
  EXPECT_EQ(outcome("Util::readFile", {&missing, &other}), "0");
  EXPECT_EQ(show(other), "9");
  ASSERT_EQ(::mkfifo(dir.os("pipe").c_str(), 0600), 0);
  YUB_X fifo(dir.sys("pipe")), device("Z:/dev/zero");
  EXPECT_EQ(outcome("Util::readFile", {&fifo, &other}), "0");  // refused, not waited on
  EXPECT_EQ(outcome("Util::readFile", {&device, &other}), "0");
  EXPECT_EQ(show(other), "9");
  EXPECT_EQ(outcome("Util::writeFile", {&path, &length, &length}), "refused");  // not data
}

TEST_F(FileServicesTest, ChecksumsOfBuffersAndFiles) {
  Buffer fox = buffer(kFox);
  YUB_X length(static_cast<int32_t>(std::strlen(kFox))), zero(0), negative(-1), longer(100);
  EXPECT_EQ(outcome("Util::calCrc32", {&fox.pointer, &length}), std::to_string(0x414FA339));
  EXPECT_EQ(outcome("Util::calMd5", {&fox.pointer, &length}), "'9e107d9d372bb6826bd81d3542a419d6'");
  EXPECT_EQ(outcome("Util::calCrc32", {&fox.pointer, &zero}), "0");
  EXPECT_EQ(outcome("Util::calMd5", {&fox.pointer, &zero}), "'d41d8cd98f00b204e9800998ecf8427e'");
  EXPECT_EQ(outcome("Util::calCrc32", {&fox.pointer, &negative}), "refused");
  EXPECT_EQ(outcome("Util::calMd5", {&fox.pointer, &longer}), "refused");
  EXPECT_EQ(outcome("Util::calCrc32", {&fox.pointer, &longer}), "refused");

  Buffer a = buffer("a");
  YUB_X one(1);
  EXPECT_EQ(outcome("Util::calCrc32", {&a.pointer, &one}), std::to_string(int32_t(0xE8B7BE43)));

  dir.write("fox.txt", kFox);
  runTable({
      {"Util::calFileCrc32", {S(dir.sys("fox.txt").c_str())}, std::to_string(0x414FA339).c_str()},
      {"Util::calFileMd5", {S(dir.sys("fox.txt").c_str())}, "'9e107d9d372bb6826bd81d3542a419d6'"},
      {"Util::calFileCrc32", {S(dir.sys().c_str())}, "0"},
      {"Util::calFileMd5", {S(dir.sys("missing").c_str())}, "''"},
      {"Util::calFileMd5", {I(1)}, "refused"},
  });
}

TEST_F(FileServicesTest, CompressAndUncompressBuffers) {
  std::string text;  // compresses well, but to more than a twentieth
  for (int i = 0; i < 300; ++i) text += std::to_string(i * 7919 % 1000) + " ";
  Buffer source = buffer(text);
  YUB_X length(static_cast<int32_t>(text.size())), packed(0), unpacked;
  // The target is filled even when the call wants no result.
  EXPECT_EQ(outcome("Util::compress", {&source.pointer, &length, &packed}, false), "'<untouched>'");
  std::string stream = bytesOf(packed);
  ASSERT_FALSE(stream.empty());
  EXPECT_LT(stream.size(), text.size());

  YUB_X pointer, size;
  objmodel::sendCall(packed.getObject(), "getByteBufferPtr", &pointer);
  objmodel::sendCall(packed.getObject(), "getByteBufferSize", &size);
  EXPECT_EQ(outcome("Util::uncompress", {&pointer, &size, &unpacked}), "1");
  EXPECT_EQ(bytesOf(unpacked), text);

  // The target may be the container whose buffer is the input.
  EXPECT_EQ(outcome("Util::uncompress", {&pointer, &size, &packed}), "1");
  EXPECT_EQ(bytesOf(packed), text);

  Buffer junk = buffer("not a zlib stream");
  YUB_X junkLength(17), empty(0), negative(-1), longer(18);
  EXPECT_EQ(outcome("Util::uncompress", {&junk.pointer, &junkLength, &unpacked}), "0");
  EXPECT_EQ(outcome("Util::compress", {&junk.pointer, &longer, &unpacked}), "refused");
  EXPECT_EQ(outcome("Util::compress", {&junk.pointer, &negative, &unpacked}), "refused");
  EXPECT_EQ(outcome("Util::compress", {&junk.pointer, &empty, &unpacked}), "1");  // empty input
  EXPECT_EQ(bytesOf(unpacked).substr(0, 1), "\x78");
  EXPECT_EQ(outcome("Util::compress", {&junkLength, &junkLength, &unpacked}), "refused");
}

// ---- information and listings ---------------------------------------------------------------

TEST_F(FileServicesTest, FileInfoFillsTheTarget) {
  dir.write("f.txt", "abc");
  struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.os("f.txt").c_str(), times, 0), 0);
  YUB_X path(dir.sys("f.txt")), target(3);
  EXPECT_EQ(outcome("Util::getFileInfo", {&path, &target}), "1");
  std::vector<std::string> members = elementsOf(target);
  ASSERT_EQ(members.size(), 9u);
  EXPECT_EQ(members[0], "fileAttributes=32");
  EXPECT_EQ(members[1], "fileSizeLow=3");
  EXPECT_EQ(members[2], "fileSizeHigh=0");
  EXPECT_EQ(members[3].substr(0, 17), "fileCreationDate=");
  EXPECT_EQ(members[7], "fileLastWriteDate=20231114");
  EXPECT_EQ(members[8], "fileLastWriteTime=221320");

  YUB_X missing(dir.sys("missing"));
  EXPECT_EQ(outcome("Util::getFileInfo", {&missing, &target}), "0");
  EXPECT_TRUE(elementsOf(target).empty());  // emptied
}

TEST_F(FileServicesTest, ListingsAndDrives) {
  for (const char* f : {"b.txt", "A.TXT", "dir2/x", "dir1/y"}) dir.write(std::string("l/") + f, "");
  YUB_X all(dir.sys("l/*")), texts(dir.sys("l/*.txt")), none(dir.sys("l/*.none"));
  YUB_X result;
  auto list = [&](const char* name, YUB_X& pattern) {
    YUB_X out;
    EXPECT_EQ(call(name, &out, {&pattern}), 1);
    return elementsOf(out);
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(list("Util::findDirs", all), (V{"'dir1'", "'dir2'"}));
  EXPECT_EQ(list("Util::findFiles", texts), (V{"'A.TXT'", "'b.txt'"}));
  EXPECT_EQ(list("Util::findFiles", none), V{});
  EXPECT_EQ(call("Util::getLogicalDrives", &result), 1);
  EXPECT_EQ(elementsOf(result), V{"'Z'"});
  runTable({
      {"Util::getDriveType", {S(dir.sys("missing").c_str())}, "1"},
      {"Util::getDriveType", {S("C:/")}, "1"},  // not among the logical drives
      {"Util::getDiskSpace", {S(dir.sys("missing").c_str())}, "0"},
      {"Util::findDirs", {I(1)}, "refused"},
  });
  EXPECT_NE(run("Util::getDiskSpace", {S(dir.sys().c_str())}), "0");
}

TEST_F(FileServicesTest, FindExecutableSetsItsOutValue) {
  dir.write("tool.sh", "#!/bin/sh\n");
  ::chmod(dir.os("tool.sh").c_str(), 0755);
  YUB_X document("tool.sh"), folder(dir.sys()), out(5), missing("missing.doc");
  EXPECT_EQ(outcome("Util::findExecutable", {&document, &folder, &out}, false), "'<untouched>'");
  EXPECT_EQ(show(out), inQuotes(dir.sys("tool.sh")));
  EXPECT_EQ(outcome("Util::findExecutable", {&missing, &folder, &out}), "0");
  EXPECT_EQ(show(out), "''");
}

}  // namespace
}  // namespace runtime_test
