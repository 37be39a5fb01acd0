// Replacing whole files: what is written, what is refused, and that a failure leaves the old
// file as it was.
#include "platform/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "yubtest/small_disk.h"
#include "yubtest/temp_folder.h"

namespace fs = std::filesystem;
using platform::WriteProblem;

namespace {

struct stat statOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// A regular file's bytes; "<not a file>" for anything else (a FIFO is never opened).
std::string contentOf(const yubtest::TempFolder& folder, const std::string& name) {
  struct stat st {};
  if (::stat(folder.path(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "<not a file>";
  return folder.read(name);
}

// The names in a folder (to see that no temporary file is left behind).
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// The two ways of replacing: bytes at hand, and a content produced into a descriptor (in
// two pieces, as a copy or a download writes it).
platform::WriteOutcome replaceBy(int way, const std::string& path, const std::string& text,
                                 bool makeFolders) {
  if (way == 0) return platform::replaceFile(path, text, makeFolders);
  return platform::replaceFileWith(
      path,
      [&](int fd) {
        const std::size_t half = text.size() / 2;
        if (::write(fd, text.data(), half) != static_cast<ssize_t>(half)) return errno;
        const std::size_t rest = text.size() - half;
        return ::write(fd, text.data() + half, rest) == static_cast<ssize_t>(rest) ? 0 : errno;
      },
      makeFolders);
}

// Each kind of target: what the file holds afterwards, and which of its properties stay.
TEST(FileReplace, Table) {
 for (int way = 0; way < 2; ++way) {
  SCOPED_TRACE(way == 0 ? "bytes" : "produced");
  yubtest::TempFolder folder;
  const std::string old = "old text\r\nline 2\r\n";
  struct Case {
    const char* name;
    // Makes the target (its path given); nothing for a file that is not there yet.
    void (*make)(const yubtest::TempFolder&, const std::string&);
    WriteProblem problem;
    bool renamed;  // the content reached the name through a new file
  } cases[] = {
      {"missing.txt", nullptr, WriteProblem::None, true},
      {"new/folders/made.txt", nullptr, WriteProblem::None, true},
      {"plain.txt",
       [](const yubtest::TempFolder& f, const std::string& p) {
         f.write(p, "old text\r\nline 2\r\n");
         ::chmod(f.path(p).c_str(), 0640);
       },
       WriteProblem::None, true},
      {"owned.txt",  // another user's file keeps its owner, group and mode (written as root)
       [](const yubtest::TempFolder& f, const std::string& p) {
         f.write(p, "old text\r\nline 2\r\n");
         ::chmod(f.path(p).c_str(), 0604);
         if (::chown(f.path(p).c_str(), 12345, 23456) != 0) {
         }
       },
       WriteProblem::None, true},
      {"zero.txt",  // written by an older writer, with a zero byte after the text
       [](const yubtest::TempFolder& f, const std::string& p) {
         f.write(p, std::string("old text\r\nline 2\r\n\0", 19));
       },
       WriteProblem::None, true},
      {"linked.txt",  // a second name: written in place, so both names keep the one file
       [](const yubtest::TempFolder& f, const std::string& p) {
         f.write(p, "old text\r\nline 2\r\n");
         ::link(f.path(p).c_str(), f.path("linked-other-name").c_str());
       },
       WriteProblem::None, false},
      {"readonly.txt",
       [](const yubtest::TempFolder& f, const std::string& p) {
         f.write(p, "old text\r\nline 2\r\n");
         ::chmod(f.path(p).c_str(), 0444);
       },
       WriteProblem::ReadOnly, false},
      {"a-folder",
       [](const yubtest::TempFolder& f, const std::string& p) {
         fs::create_directory(f.path(p));
       },
       WriteProblem::NotRegular, false},
      {"fifo",  // nobody reads it: refused at once rather than waiting for a reader
       [](const yubtest::TempFolder& f, const std::string& p) {
         ::mkfifo(f.path(p).c_str(), 0666);
       },
       WriteProblem::NotRegular, false},
      {"file/inner.txt",  // a file where a folder is needed
       [](const yubtest::TempFolder& f, const std::string&) { f.write("file", "x"); },
       WriteProblem::NoFolder, false},
  };
  const std::string text = "new text\nno zero byte after it";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.path(c.name);
    if (c.make != nullptr) c.make(folder, c.name);
    const struct stat before = statOf(path);
    const std::string content = contentOf(folder, c.name);
    // A write that blocked would never come back: it is waited for, and a FIFO that held it
    // is opened for reading to let it go.
    std::future<platform::WriteOutcome> writing = std::async(
        std::launch::async, [&] { return replaceBy(way, path, text, true); });
    if (writing.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ::close(::open(path.c_str(), O_RDONLY | O_NONBLOCK));
      ADD_FAILURE() << "the write waited";
    }
    const platform::WriteOutcome outcome = writing.get();
    EXPECT_EQ(outcome.problem, c.problem);
    const struct stat after = statOf(path);
    if (c.problem != WriteProblem::None) {
      EXPECT_FALSE(platform::writeProblemText(outcome).empty());
      EXPECT_EQ(contentOf(folder, c.name), content);
      EXPECT_EQ(after.st_ino, before.st_ino);
      continue;
    }
    EXPECT_EQ(folder.read(c.name), text);
    if (c.make == nullptr) {
      // A new file has the mode any new file gets (0666 under the umask).
      const std::string reference = folder.path("reference");
      ::close(::open(reference.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666));
      EXPECT_EQ(after.st_mode, statOf(reference).st_mode);
      ::unlink(reference.c_str());
      continue;
    }
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_ino != before.st_ino, c.renamed);
  }
  EXPECT_EQ(folder.read("linked-other-name"), text);
  // Every temporary file went: the folder holds only the names the cases made.
  EXPECT_EQ(namesIn(folder.path()),
            (std::vector<std::string>{"a-folder", "fifo", "file", "linked-other-name",
                                      "linked.txt", "missing.txt", "new", "owned.txt",
                                      "plain.txt", "readonly.txt", "zero.txt"}));
 }
}

// A producer that fails keeps nothing it wrote: the old file stays whole.
TEST(FileReplace, FailedProducerKeepsTheOldFile) {
  yubtest::TempFolder folder;
  folder.write("kept.txt", "old");
  folder.write("linked.txt", "old");
  ASSERT_EQ(::link(folder.path("linked.txt").c_str(), folder.path("other").c_str()), 0);
  for (const char* name : {"kept.txt", "linked.txt", "never.txt"}) {
    SCOPED_TRACE(name);
    const platform::WriteOutcome outcome =
        platform::replaceFileWith(folder.path(name), [](int fd) {
          return ::write(fd, "partial", 7) == 7 ? EIO : errno;
        }, false);
    EXPECT_EQ(outcome.problem, WriteProblem::Failed);
    EXPECT_EQ(outcome.error, EIO);
  }
  EXPECT_EQ(folder.read("kept.txt"), "old");
  EXPECT_EQ(folder.read("other"), "old");
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"kept.txt", "linked.txt", "other"}));
}

// Devices and the like are never written, even the harmless /dev/null.
TEST(FileReplace, RefusesDevices) {
  EXPECT_EQ(platform::replaceFile("/dev/null", "x", false).problem, WriteProblem::NotRegular);
  EXPECT_EQ(platform::replaceFile("", "x", false).problem, WriteProblem::BadPath);
}

// A link stays a link; the file it leads to gets the text.
TEST(FileReplace, FollowsLinks) {
  yubtest::TempFolder folder;
  folder.write("real.txt", "old");
  fs::create_symlink("real.txt", folder.path("link.txt"));
  fs::create_symlink("nowhere.txt", folder.path("dangling.txt"));
  ASSERT_TRUE(platform::replaceFile(folder.path("link.txt"), "through the link", false).ok());
  EXPECT_TRUE(fs::is_symlink(folder.path("link.txt")));
  EXPECT_EQ(folder.read("real.txt"), "through the link");
  ASSERT_TRUE(platform::replaceFile(folder.path("dangling.txt"), "made", false).ok());
  EXPECT_TRUE(fs::is_symlink(folder.path("dangling.txt")));
  EXPECT_EQ(folder.read("nowhere.txt"), "made");
}

// On a full disk nothing is cut off: the old file stays whole, whether it is replaced by
// renaming or written in place, and no temporary file stays behind.
TEST(FileReplace, FullDiskKeepsTheOldFile) {
  yubtest::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk needs root";
  const std::string old(3000, 'o');
  disk.write(disk.on("single.txt"), old);
  disk.write(disk.on("linked.txt"), old);
  ASSERT_EQ(::link(disk.path(disk.on("linked.txt")).c_str(),
                   disk.path(disk.on("second-name")).c_str()),
            0);
  // In place, with room: the two names keep one file.
  ASSERT_TRUE(platform::replaceFile(disk.path(disk.on("linked.txt")), "short", false).ok());
  EXPECT_EQ(disk.read(disk.on("second-name")), "short");
  disk.write(disk.on("linked.txt"), old);
  disk.fill();

  const std::string larger(20000, 'n');
  for (int way = 0; way < 2; ++way)
    for (const char* name : {"single.txt", "linked.txt", "new.txt"}) {
      SCOPED_TRACE(std::string(name) + (way == 0 ? " bytes" : " produced"));
      const std::string path = disk.path(disk.on(name));
      const std::string before = disk.read(disk.on(name));
      const platform::WriteOutcome outcome = replaceBy(way, path, larger, false);
      EXPECT_EQ(outcome.problem, WriteProblem::DiskFull);
      EXPECT_EQ(disk.read(disk.on(name)), before);
    }
  EXPECT_EQ(disk.read(disk.on("second-name")), old);
  EXPECT_EQ(namesIn(disk.path("disk")),
            (std::vector<std::string>{"filler", "linked.txt", "second-name", "single.txt"}));
  // The message says why and that the file on disk is as it was: 磁盘已满 … 没有改动。
  const std::string why = platform::writeProblemText({WriteProblem::DiskFull, ENOSPC});
  EXPECT_EQ(why.rfind("\xb4\xc5\xc5\xcc\xd2\xd1\xc2\xfa", 0), 0u);
  EXPECT_NE(why.find("\xc3\xbb\xd3\xd0\xb8\xc4\xb6\xaf"), std::string::npos);
}

// While the new content is written, nobody the old file's mode shuts out can open the file
// that holds it: a descriptor opened then would read the content later. The content's file
// is watched as it is opened (a permission event holds the writer until the watcher has
// looked), so its mode at that moment is seen whatever the timing.
TEST(FileReplace, NewContentIsNeverOpenToOthersBeforeItHasTheOldMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "watching opens needs root";
  yubtest::TempFolder folder;
  folder.write("secret.txt", "old secret");
  ASSERT_EQ(::chmod(folder.path("secret.txt").c_str(), 0600), 0);
  const int watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY);
  if (watch < 0) GTEST_SKIP() << "no permission events here";
  if (::fanotify_mark(watch, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                      folder.path().c_str()) != 0) {
    ::close(watch);
    GTEST_SKIP() << "no permission events here";
  }
  std::atomic<bool> done{false};
  std::vector<std::string> seen;  // the modes of the files opened in the folder
  std::thread watcher([&] {
    alignas(fanotify_event_metadata) char buffer[4096];
    while (!done) {
      struct pollfd p {watch, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const ssize_t got = ::read(watch, buffer, sizeof buffer);
      if (got <= 0) continue;
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      for (ssize_t left = got; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
        if (event->fd < 0) continue;
        struct stat st {};
        if (::fstat(event->fd, &st) == 0 && S_ISREG(st.st_mode)) {
          char mode[8];
          std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
          seen.push_back(mode);
        }
        struct fanotify_response allow {event->fd, FAN_ALLOW};
        if (::write(watch, &allow, sizeof allow) != sizeof allow) {
        }
        ::close(event->fd);
      }
    }
  });
  for (int way = 0; way < 2; ++way)
    EXPECT_TRUE(replaceBy(way, folder.path("secret.txt"), "new secret", false).ok());
  done = true;
  watcher.join();
  ::close(watch);
  EXPECT_EQ(folder.read("secret.txt"), "new secret");
  ASSERT_FALSE(seen.empty());
  for (const std::string& mode : seen) EXPECT_EQ(mode, "0600");
}

// An append is whole or nothing, on regular files only, and keeps the read-only rule.
TEST(FileAppend, Table) {
  yubtest::TempFolder folder;
  folder.write("log.txt", "old\n");
  folder.write("readonly.txt", "kept");
  ::chmod(folder.path("readonly.txt").c_str(), 0444);
  ASSERT_EQ(::mkfifo(folder.path("fifo").c_str(), 0600), 0);
  fs::create_directory(folder.path("a-folder"));
  struct Case {
    const char* name;
    WriteProblem problem;
    const char* after;  // what the file holds afterwards
  } cases[] = {
      {"log.txt", WriteProblem::None, "old\nnew"},
      {"made.txt", WriteProblem::None, "new"},
      {"readonly.txt", WriteProblem::ReadOnly, "kept"},  // also for root
      {"fifo", WriteProblem::NotRegular, "<not a file>"},  // at once, no reader waited for
      {"a-folder", WriteProblem::NotRegular, "<not a file>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::future<platform::WriteOutcome> writing = std::async(std::launch::async, [&] {
      return platform::appendToFile(folder.path(c.name), "new");
    });
    if (writing.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ::close(::open(folder.path(c.name).c_str(), O_RDONLY | O_NONBLOCK));
      ADD_FAILURE() << "the append waited";
    }
    EXPECT_EQ(writing.get().problem, c.problem);
    EXPECT_EQ(contentOf(folder, c.name), c.after);
  }

  yubtest::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk needs root";
  const std::string old(3000, 'o');
  disk.write(disk.on("log.txt"), old);
  disk.fill();
  const platform::WriteOutcome outcome =
      platform::appendToFile(disk.path(disk.on("log.txt")), std::string(20000, 'n'));
  EXPECT_EQ(outcome.problem, WriteProblem::DiskFull);
  EXPECT_EQ(disk.read(disk.on("log.txt")), old);  // no torn tail
}
