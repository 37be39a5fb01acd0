// End to end: a console script run by the console host reads metadata and durations of the
// files this test writes, through the runtime, the script engine and the media module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/testing/process.h"
#include "wav_fixture.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace media_test;
namespace fs = std::filesystem;

// The console host in a program folder of its own, under `folder`, without the SCADA module:
// beside that module the host makes a GUI application, and these runs are the console
// program's, in which nothing plays (nor asks the machine for a sound server).
std::string privateConsole(const yubtest::TempFolder& folder) {
  const fs::path console = YUB_CONSOLE_PROGRAM;
  fs::create_directories(folder.path("bin"));
  for (const char* file : {"yubConsole", "yubRuntime.so", "yubPlatform.so", "yubGui.so",
                           "yubScriptEngine.so", "yubDataStore.so", "yubMedia.so",
                           "yubMediaEngine.so"})
    if (fs::is_regular_file(console.parent_path() / file))
      fs::copy_file(console.parent_path() / file, folder.path("bin") + "/" + file);
  return folder.path("bin/yubConsole");
}

TEST(MediaConsoleScript, PrintsMetadataAndSeconds) {
  const fs::path console = YUB_CONSOLE_PROGRAM;
  ASSERT_TRUE(fs::is_regular_file(console.parent_path() / "yubScriptEngine.so"));
  yubtest::TempFolder folder;
  const std::string host = privateConsole(folder);
  folder.write("song612.wav", song612());
  folder.write("song600.wav", song600());
  folder.write("chinese.wav", wavBytes(kRate, 800, {"\xE4\xB8\xAD\xE6\x96\x87", "", ""}));
  folder.write("notes.wav", "This is a text file, not a recording.\n");
  folder.write("cut.wav", song600().substr(0, 20));
  const std::string dir = folder.sys();
  folder.write("media.yub",
               "$info = newObject();\n"
               "printLn Media::getMetaFileInfo('" + dir + "/song612.wav', $info);\n"
               "printLn $info;\n"
               "printLn Media::getMetaFileInfo('" + dir + "/song600.wav', $info);\n"
               "printLn $info;\n"
               "printLn Media::getMetaFileInfo('" + dir + "/chinese.wav', $info);\n"
               "printLn $info.title;\n"
               "printLn Media::getMetaFileInfo('" + dir + "/notes.wav', $info);\n"
               "printLn $info, Media::getMetaFileInfo('" + dir + "/cut.wav', $info);\n"
               "$p = Media::newMediaPlayer();\n"
               "printLn $p->getSeconds();\n"
               "printLn $p->openFile('" + dir + "/song612.wav'), $p->getSeconds();\n"
               "printLn $p->openFile('" + dir + "/missing.wav'), $p->getSeconds();\n"
               "printLn $p->openFile('" + dir + "/song600.wav'), $p->getSeconds();\n"
               "printLn $p->play();\n"
               "$p->delete();\n"
               // A deleted player answers nothing, through any value that still holds it.
               "$q = $p;\n"
               "printLn 'deleted', $p->getSeconds(), $q->play(), $q->delete();\n");
  golden::ProcessResult run = golden::runProgram(host, {folder.os("media.yub")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "1\n"
            "[title: Night Song, author: Li Bai, albumTitle: Tang Poems, bitrate: 64000]\n"
            "1\n"
            "[title: Minute, author: Anon, albumTitle: , bitrate: 64000]\n"
            "1\n"
            "\xD6\xD0\xCE\xC4\n"
            "0\n"
            "[] 0\n"
            "0\n"
            "1 62\n"
            "1 62\n"
            "1 60\n"
            "1\n"
            "deleted   \n");
  // The debug output (standard error here) has the failed open and, once, that nothing can
  // play in a program without a GUI application; the media libraries add nothing.
  EXPECT_EQ(run.err, "Media: cannot open the media file " + dir + "/missing.wav\n"
                     "Media: no GUI application in this process; media files do not play\n");
}

// Players that do not play are freed with their last value: one overwritten, one in a
// function's variable, one in a container emptied; one deleted and still held, one held to
// the end. One started in a function would play on past its return; in the console host
// nothing plays, so it goes with its value too. The sanitized console host reports any
// player left in memory at exit as a leak and fails.
TEST(MediaConsoleScript, PlayersThatDoNotPlayGoWithTheirLastValue) {
  yubtest::TempFolder folder;
  const std::string console = privateConsole(folder);
  folder.write("song600.wav", song600());
  const std::string song = folder.sys("song600.wav");
  folder.write("life.yub",
               "function local() {\n"
               "  $r = Media::newMediaPlayer();\n"
               "  return $r->openFile('" + song + "');\n"
               "}\n"
               "function started() {\n"
               "  $s = Media::newMediaPlayer();\n"
               "  $s->openFile('" + song + "');\n"
               "  return $s->play();\n"
               "}\n"
               "$p = Media::newMediaPlayer();\n"
               "printLn $p->openFile('" + song + "'), $p->getSeconds();\n"
               "$p = 0;\n"
               "printLn local(), started();\n"
               "$list = newObject();\n"
               "$list->add(Media::newMediaPlayer());\n"
               "$list->clear();\n"
               "$gone = Media::newMediaPlayer();\n"
               "$also = $gone;\n"
               "$gone->delete();\n"
               "printLn 'deleted', $also->getSeconds();\n"
               "$kept = Media::newMediaPlayer();\n"
               "printLn $kept->openFile('" + song + "'), $kept->getSeconds();\n");
  golden::ProcessResult run = golden::runProgram(console, {folder.os("life.yub")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1 60\n1 1\ndeleted \n1 60\n");
  EXPECT_EQ(run.err, "Media: no GUI application in this process; media files do not play\n");
}

// The module answers its names at once; FFmpeg and Qt Multimedia (its engine library) load
// with the first call that reads a file or makes a player, not when the module is mounted.
TEST(MediaConsoleScript, LoadsTheMediaLibrariesWithTheFirstCallThatNeedsThem) {
  const fs::path console = YUB_CONSOLE_PROGRAM;
  ASSERT_TRUE(fs::is_regular_file(console.parent_path() / "yubMediaEngine.so"));
  yubtest::TempFolder folder;
  folder.write("names.yub", "printLn Media::noSuchCall();\n");
  folder.write("meta.yub",
               "$i = newObject();\nprintLn Media::getMetaFileInfo('none.wav', $i);\n");
  folder.write("player.yub",
               "$p = Media::newMediaPlayer();\nprintLn $p->getSeconds();\n$p->delete();\n");
  struct Case {
    const char* script;
    bool engine;
  } cases[] = {{"names.yub", false}, {"meta.yub", true}, {"player.yub", true}};
  ::setenv("LD_DEBUG", "files", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    golden::ProcessResult run = golden::runProgram(console.string(), {folder.os(c.script)});
    EXPECT_EQ(run.status, 0);
    const auto loaded = [&](const std::string& library) {
      return run.err.find("file=" + library) != std::string::npos ||
             run.err.find("/" + library + " ") != std::string::npos ||
             run.err.find("/" + library + "\n") != std::string::npos;
    };
    EXPECT_TRUE(loaded("yubMedia.so"));
    for (const char* heavy : {"yubMediaEngine.so", "libavformat.so.59", "libQt6Multimedia.so.6"})
      EXPECT_EQ(loaded(heavy), c.engine) << heavy;
  }
  ::unsetenv("LD_DEBUG");
}

}  // namespace
