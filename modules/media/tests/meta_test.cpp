// "Media::getMetaFileInfo" with the real probe on WAV files the tests write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <limits>
#include <vector>

#include "media_meta.h"
#include "media_module.h"
#include "meta_text.h"
#include "wav_fixture.h"
#include "yubtest/temp_folder.h"
#include "yubtest/call.h"
#include "yubtest/fake_runtime.h"

namespace {

using namespace media_test;
using yubtest::call;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

class MetaTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder.write("song612.wav", song612());
    folder.write("song600.wav", song600());
    // 中文 in UTF-8, as a tag that stores Unicode text hands it over.
    folder.write("chinese.wav", wavBytes(kRate, 800, {"\xE4\xB8\xAD\xE6\x96\x87", "", ""}));
    // 中文 in GBK, as a Windows program writes a RIFF INFO chunk.
    folder.write("gbk.wav", wavBytes(kRate, 800, {"\xD6\xD0\xCE\xC4", "", ""}));
    folder.write("bare.flac", bareFlacBytes(480000, 2000));  // 60 s in 2,042 bytes
    folder.write("notes.wav", "This is a text file, not a recording.\n");
    folder.write("cut.wav", song600().substr(0, 20));  // the header breaks off
    folder.write("\xE6\xAD\x8C.wav", song600());  // 歌.wav
  }

  void TearDown() override { EXPECT_TRUE(rt.counts.empty()) << "containers left alive"; }

  uint8_t send(const char* name, YUB_X* result, std::vector<YUB_X*> args) {
    return call(&module, name, result, std::move(args));
  }

  FakeRuntime rt;
  RuntimeScope scope{&rt};
  YUB_Module_Media module;
  yubtest::TempFolder folder;
};

TEST_F(MetaTest, RefusesBadArgumentsAndLeavesEverythingAlone) {
  YUB_X path(folder.sys("song612.wav")), number(3), out(7), result(5);
  struct Case {
    const char* name;
    std::vector<YUB_X*> args;
  } cases[] = {
      {"int path", {&number, &out}},
      {"one argument", {&path}},
      {"three arguments", {&path, &out, &out}},
      {"missing container", {&path, nullptr}},
      {"missing path", {nullptr, &out}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(send("Media::getMetaFileInfo", &result, c.args), 0);
    int32_t kept = 0;
    EXPECT_TRUE(result.getInt(kept) && kept == 5);
    EXPECT_TRUE(out.isInt());
  }
  EXPECT_EQ(rt.sent("Util::assureObject"), 0);
}

TEST_F(MetaTest, ReadsTagsAndBitRateOrEmptiesTheContainer) {
  struct Case {
    std::string file;
    int result;
    std::string members;
  } cases[] = {
      {"missing.wav", 0, ""},
      {"notes.wav", 0, ""},
      {"cut.wav", 0, ""},
      {"", 0, ""},  // the folder itself
      // The bit rate is the stream's declared one, 8,000 bytes a second: neither the length
      // of the tags nor that of the recording changes it.
      {"song612.wav", 1, "title=Night Song;author=Li Bai;albumTitle=Tang Poems;bitrate=64000;"},
      {"song600.wav", 1, "title=Minute;author=Anon;albumTitle=;bitrate=64000;"},
      {"chinese.wav", 1, "title=\xD6\xD0\xCE\xC4;author=;albumTitle=;bitrate=64000;"},
      {"gbk.wav", 1, "title=\xD6\xD0\xCE\xC4;author=;albumTitle=;bitrate=64000;"},
      // 歌.wav: the system's GBK path reaches the file system's UTF-8 name.
      {"\xE6\xAD\x8C.wav", 1, "title=Minute;author=Anon;albumTitle=;bitrate=64000;"},
      // A stream that declares no rate: the container's, 2,042 bytes over 60 s.
      {"bare.flac", 1, "title=;author=;albumTitle=;bitrate=272;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A container that already holds something, and a value that holds none.
    YUB_X prefilled, empty, result, path(folder.sys(c.file));
    call(&rt, "Util::assureObject", nullptr, {&prefilled});
    YUB_X oldName("old"), oldValue(1);
    call(prefilled.getObject(), "set", nullptr, {&oldName, &oldValue});
    for (YUB_X* out : {&prefilled, &empty}) {
      result.setInt(9);
      ASSERT_EQ(send("Media::getMetaFileInfo", &result, {&path, out}), 1);
      int32_t answer = -1;
      EXPECT_TRUE(result.getInt(answer));
      EXPECT_EQ(answer, c.result);
      EXPECT_EQ(membersText(*out), c.members);
    }
  }
}

// The streams' declared rates add up (a film's picture and sound); the container's rate, its
// size over its duration, counts only when no stream declares any.
TEST(DeclaredBitRate, StreamsFirstThenTheContainer) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    std::vector<int64_t> streams;
    int64_t container;
    int32_t rate;
  } cases[] = {
      {"nothing known", {}, 0, 0},
      {"no stream, container", {}, 64011, 64011},
      {"undeclared streams, container", {0, -1}, 128500, 128500},
      {"container unknown too", {0}, -5, 0},
      {"one stream", {64000}, 64011, 64000},
      {"two streams add up", {1000000, 128000}, 1130000, 1128000},
      {"an undeclared stream is left out", {0, 128000}, 900000, 128000},
      {"the sum stops at int32", {kMax, kMax}, 0, static_cast<int32_t>(kMax)},
      {"so does the container", {}, kMax * 4, static_cast<int32_t>(kMax)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(media::declaredBitRate(c.streams, c.container), c.rate);
  }
}

TEST_F(MetaTest, ProbeGivesTheDurationInHundredNanoseconds) {
  struct Case {
    std::string file;
    bool ok;
    int64_t duration;
  } cases[] = {
      {"missing.wav", false, -1},
      {"notes.wav", false, -1},
      {"song612.wav", true, 612'000'000},
      {"song600.wav", true, 600'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    media::MediaMeta meta;
    meta.duration = -1;
    EXPECT_EQ(media::readMediaMeta(folder.sys(c.file), meta), c.ok);
    EXPECT_EQ(meta.duration, c.duration);
  }
}

// The path is a local file name only: protocol prefixes and network addresses are not
// opened, so a script cannot make the module fetch or run anything.
TEST_F(MetaTest, OpensLocalFilesOnly) {
  const std::string os = folder.os("song612.wav");
  const std::string refused[] = {"file:" + os, "pipe:0", "http://127.0.0.1:9/a.wav",
                                 "concat:" + os + "|" + os, "subfile,,start,0,end,0,,:" + os};
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    media::MediaMeta meta;
    EXPECT_FALSE(media::readMediaMeta(path, meta));
  }
  media::MediaMeta meta;
  EXPECT_TRUE(media::readMediaMeta(os, meta));  // an operating-system path works too
}

// A FIFO nobody writes to is refused at once: the library's own open would wait for a
// writer for ever (and a player opening it with it).
TEST_F(MetaTest, RefusesAFifoAtOnce) {
  ASSERT_EQ(::mkfifo(folder.os("pipe.wav").c_str(), 0600), 0);
  media::MediaMeta meta;
  std::future<bool> read = std::async(std::launch::async, [&] {
    return media::readMediaMeta(folder.sys("pipe.wav"), meta);
  });
  if (read.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ::close(::open(folder.os("pipe.wav").c_str(), O_WRONLY | O_NONBLOCK));
    ADD_FAILURE() << "the probe waited on the FIFO";
  }
  EXPECT_FALSE(read.get());
}

}  // namespace
