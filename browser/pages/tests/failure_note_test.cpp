// The reason a page's failure note gives for a file it could not load: what the load's one
// look at the file found (platform/file_probe.h), for the SCADA page (the look the page
// window made inside "loadScadaFile") and the text page alike.
#include <sys/stat.h>

#include <filesystem>

#include "browser/pages/failure_note.h"
#include "browser/pages/testing/pages_fixture.h"
#include "platform/file_probe.h"
#include "platform/limits.h"

namespace pages_test {
namespace {

using browser::CyubPage;

class FailureNoteTest : public PagesTest {
protected:
  // Opens the command in a new page of the kind; the looks at the disk it took.
  uint64_t looksToOpen(int kind, const std::string& cmd) {
    CyubPage& page = newPage(kind);
    const uint64_t before = platform::fileProbeCount();
    YUB_X value(cmd);
    page.openCmd(value);
    const uint64_t looks = platform::fileProbeCount() - before;
    const browser::FailureNote& note =
        kind == browser::kPageScada ? page.scadaPage()->failure() : page.textPage()->failure();
    shown = note.text();
    return looks;
  }
  std::string shown;  // the last opened page's note
};

// One look per load, a failed one included, and the note says what that look found: a table
// over the reasons, each opened as a SCADA page and as a text page.
TEST_F(FailureNoteTest, EachLoadLooksOnceAndTheNoteSaysWhatItFound) {
  writeWeb("fine.sca", markedPage("fine"));
  writeWeb("past.sca", "");
  const auto size = platform::limits::kReaderBytes + 1;
  std::filesystem::resize_file(tree.path("wwwroot/past.sca"), static_cast<std::uintmax_t>(size));
  std::filesystem::create_directories(tree.path("wwwroot/folder.sca"));
  ASSERT_EQ(::mkfifo(tree.path("wwwroot/fifo.sca").c_str(), 0600), 0);
  const std::string tooLarge = browser::kFileTooLargeBefore + std::to_string(size) +
                               browser::kFileTooLargeMiddle + "64" + browser::kFileTooLargeAfter;
  const struct {
    const char* label;
    const char* path;
    std::string reason;  // empty: no note
  } cases[] = {
      {"fine", "/fine.sca", ""},
      {"missing", "/missing.sca", browser::kFileMissingText},
      {"folder", "/folder.sca", browser::kFileUnreadableText},
      {"FIFO", "/fifo.sca", browser::kFileUnreadableText},
      {"too large", "/past.sca", tooLarge},
      // A file's name used as a folder: there is no looking inside, whoever asks.
      {"unreadable", "/fine.sca/x.sca", browser::kFileUnreadableText},
  };
  for (const auto& c : cases) {
    for (const int kind : {browser::kPageScada, browser::kPageText}) {
      const bool scada = kind == browser::kPageScada;
      SCOPED_TRACE(std::string(c.label) + (scada ? " as a SCADA page" : " as a text page"));
      EXPECT_EQ(looksToOpen(kind, (scada ? "SCADA://" : "edit://") + std::string(c.path)), 1u);
      EXPECT_EQ(shown, c.reason.empty() ? std::string()
                                        : std::string(browser::kFailureHeading) + "\n" +
                                              c.path + "\n" + c.reason);
    }
  }
}

// The reason is the load's own look, not a later one: a page whose script removes its own
// file and builds nothing was there when it loaded, so its page tells of no file problem.
TEST_F(FailureNoteTest, TheReasonIsWhatTheLoadFoundNotALaterLook) {
  writeWeb("gone.sca", "deleteFile('/gone.sca');\r\n");
  EXPECT_EQ(looksToOpen(browser::kPageScada, "SCADA:///gone.sca"), 1u);
  EXPECT_FALSE(std::filesystem::exists(tree.path("wwwroot/gone.sca"))) << "the script ran";
  EXPECT_EQ(shown, "");
}

}  // namespace
}  // namespace pages_test
