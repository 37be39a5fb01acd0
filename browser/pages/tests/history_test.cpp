// The page holder: history, going back and forward, kinds by scheme, ids.
#include "browser/pages/command_value.h"
#include "browser/pages/testing/pages_fixture.h"

namespace pages_test {
namespace {

using browser::CyubPage;

// The command texts of a holder's history, oldest first.
std::vector<std::string> historyTexts(CyubPage& page) {
  // Each entry is fetched by its zero-based index through the container wrapper and parsed with
  // readCommand, and only the cmd part is kept, so anything else a stored command carries does not
  // appear in the result.
  std::vector<std::string> texts;
  Wrapper_YUB_IContainer history(page.history());
  for (int32_t i = 0; i < history.getSize(); ++i) {
    YUB_X index(i), entry;
    history.get(&index, &entry);
    browser::CommandParts parts;
    browser::readCommand(entry, parts);
    texts.push_back(parts.cmd);
  }
  return texts;
}

TEST(PageKind, ByScheme) {
  // The table shows the rules: the scheme's case is ignored and the colon is required, so "SCADA"
  // alone is 0. http, https, file and ldl give 1, edit gives 2, scada gives 4. Empty text and an
  // unknown scheme such as mailto give 0.
  const struct {
    const char* command;
    int kind;
  } cases[] = {
      {"", 0},          {"mailto:a", 0},   {"SCADA", 0},        {"http:", 1},
      {"HTTPS://x", 1}, {"File:///a", 1},  {"ldl://x", 1},      {"EDIT://a", 2},
      {"edit:", 2},     {"scada://a", 4},  {"SCADA:///a.sca", 4},
  };
  for (const auto& c : cases) {
    // Names the command of a failing row, since every row goes through the same EXPECT_EQ.
    SCOPED_TRACE(c.command);
    EXPECT_EQ(browser::kindOfCommand(c.command), c.kind);
  }
}

class HistoryTest : public PagesTest {
protected:
  // The three files carry the marks "a", "b" and "c", so mark() shows which file a page loaded.
  void SetUp() override {
    PagesTest::SetUp();
    for (const char* name : {"a", "b", "c"})
      writeWeb(std::string(name) + ".sca", markedPage(name));
  }
};

TEST_F(HistoryTest, BackAndForwardThroughThreeFiles) {
  CyubPage& page = newPage(browser::kPageScada);
  YUB_X first = command("SCADA:///a.sca");
  ASSERT_TRUE(page.openCmd(first));
  ASSERT_TRUE(page.openScadaFile("/b.sca"));
  ASSERT_TRUE(page.openScadaFile("/c.sca"));
  // openScadaFile("/b.sca") is recorded in full command form with an upper-case scheme, the same
  // form that openCmd stores for "a".
  EXPECT_EQ(historyTexts(page),
            (std::vector<std::string>{"SCADA:///a.sca", "SCADA:///b.sca", "SCADA:///c.sca"}));
  // -1 is what historyIndex reports while the newest entry is shown, with no step back taken yet.
  EXPECT_EQ(page.historyIndex(), -1);
  EXPECT_EQ(mark(*page.scadaPage()), "c");

  const struct {
    bool back;
    int index;
    const char* mark;
  } steps[] = {{true, 1, "b"}, {true, 0, "a"}, {true, 0, "a"}, {false, 1, "b"},
               {false, 2, "c"}, {false, 2, "c"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.back ? "back to " : "forward to ") + s.mark);
    s.back ? page.goBack() : page.goForward();
    EXPECT_EQ(page.historyIndex(), s.index);
    EXPECT_EQ(mark(*page.scadaPage()), s.mark);
  }
  // Walking back and forward only moves the index; it never adds or drops entries.
  EXPECT_EQ(historyTexts(page).size(), 3u) << "going through the history changes it not";
}

TEST_F(HistoryTest, ReopeningMovesTheEntryToTheEndIgnoringCase) {
  CyubPage& page = newPage(browser::kPageScada);
  // "A.sca" and "a.sca" differ only in case, so the third open replaces the first entry instead of
  // adding a third one.
  YUB_X upper("SCADA:///A.sca"), b("SCADA:///b.sca"), lower("scada:///a.sca");
  page.openCmd(upper);
  page.openCmd(b);
  page.openCmd(lower);
  // The removed entry goes away and the newer text is appended at the end, so the lower-case form
  // is the one kept.
  EXPECT_EQ(historyTexts(page), (std::vector<std::string>{"SCADA:///b.sca", "scada:///a.sca"}));
  page.openScadaFile("/b.sca");
  // Opening b again moves its entry to the end.
  EXPECT_EQ(historyTexts(page), (std::vector<std::string>{"scada:///a.sca", "SCADA:///b.sca"}));
}

TEST_F(HistoryTest, EntriesAreTheValuesPassedIn) {
  CyubPage& page = newPage(browser::kPageScada);
  YUB_X value = command("SCADA:///a.sca", "note");
  YUB_X reference;
  // The holder is given a reference, yet the stored entry is the referenced value: the test
  // compares object identity, not contents.
  reference.setRef(&value);
  ASSERT_TRUE(page.openCmd(reference));
  YUB_X index(0), entry;
  // get returns 1 here when the entry is found.
  ASSERT_EQ(Wrapper_YUB_IContainer(page.history()).get(&index, &entry), 1);
  EXPECT_EQ(entry.getObject(), value.getObject()) << "the object itself, not a copy";
}

TEST_F(HistoryTest, ARefusedCommandChangesNothing) {
  CyubPage& page = newPage(browser::kPageScada);
  YUB_X good("SCADA:///a.sca");
  page.openCmd(good);
  page.openScadaFile("/b.sca");
  page.goBack();
  // Each of these is refused: a mailto command (kind 0), a number and an empty value.
  const YUB_X bad[] = {YUB_X("mailto:someone"), YUB_X(int32_t{7}), YUB_X()};
  // Each value is copied out of the const array into a variable that openCmd can be given.
  for (YUB_X value : bad) {
    EXPECT_FALSE(page.openCmd(value));
    // After every refusal the history, the index 0 left by goBack, the kind and the URL stay
    // exactly as they were.
    EXPECT_EQ(historyTexts(page).size(), 2u);
    EXPECT_EQ(page.historyIndex(), 0);
    EXPECT_EQ(page.getType(), browser::kPageScada);
    std::string url;
    page.getUrl(url);
    EXPECT_EQ(url, "SCADA:///a.sca");
  }
}

TEST_F(HistoryTest, IdsKeepGrowingAfterCloses) {
  CyubPage& first = newPage(browser::kPageScada);
  const int32_t id = first.pageId();
  // lastPageId reports the most recently issued id.
  EXPECT_EQ(CyubPage::lastPageId(), id);
  closePage(first);
  CyubPage& second = newPage(browser::kPageText);
  // Closing a page does not free its id: the next page gets id + 1, not id.
  EXPECT_EQ(second.pageId(), id + 1);
  CyubPage none(0);
  // A holder constructed directly, outside newPage, still takes the next id, here id + 2.
  EXPECT_EQ(none.pageId(), id + 2);
  EXPECT_EQ(CyubPage::lastPageId(), id + 2);
}

TEST_F(HistoryTest, AKindChangeGivesTheNewPageItsWindowShownOnlyWhenCurrent) {
  writeWeb("t.txt", "text\r\n");
  for (bool current : {true, false}) {
    SCOPED_TRACE(current ? "current page" : "page in the background");
    CyubPage& page = newPage(browser::kPageScada);
    // show(current) is set before the kind change, so the check below shows whether the remade
    // SCADA window keeps the shown state.
    page.show(current);
    YUB_X scada("SCADA:///a.sca"), text("edit:///t.txt");
    page.openCmd(scada);
    ASSERT_TRUE(page.openCmd(text));
    ASSERT_EQ(page.getType(), browser::kPageText);
    // The window is kept so that, after going back, the test can see it was destroyed along with
    // the text page.
    gui::Window edit(page.textPage()->windowHandle());
    EXPECT_TRUE(edit.alive());
    EXPECT_EQ(edit.text(), "text\r\n");

    page.goBack();
    ASSERT_EQ(page.getType(), browser::kPageScada);
    EXPECT_FALSE(edit.alive()) << "the text page went with its window";
    gui::Window window(page.scadaPage()->windowHandle());
    ASSERT_TRUE(window.alive());
    // The SCADA window made on going back is visible only in the pass where show(true) was called.
    // It is placed at y 50 with height 430 without any further resize call.
    EXPECT_EQ(window.isVisible(), current);
    EXPECT_EQ(window.rect()->y, 50);
    EXPECT_EQ(window.rect()->height, 430);
    EXPECT_EQ(mark(*page.scadaPage()), "a");
    closePage(page);
  }
}

TEST_F(HistoryTest, ATextPageWithOneEntryGoesNowhere) {
  writeWeb("t.txt", "one");
  CyubPage& page = newPage(browser::kPageText);
  YUB_X text("edit:///t.txt");
  page.openCmd(text);
  page.goBack();
  page.goForward();
  // With one entry there is nowhere to go, so both calls leave the index at -1 and the kind as
  // text.
  EXPECT_EQ(page.historyIndex(), -1);
  EXPECT_EQ(page.getType(), browser::kPageText);
}

// An HTML page standing in for the HTML page kind: counts its own back and forward.
class FakeHtmlPage final : public NullHtmlPage {
public:
  // The counters point into the FakeHtmlKind that made the page, so the counts stay readable
  // through the kind.
  void goBack() override { ++*backs; }
  void goForward() override { ++*forwards; }
  int* backs = nullptr;
  int* forwards = nullptr;
};

class FakeHtmlKind final : public browser::HtmlPageKind {
public:
  std::unique_ptr<browser::YUB_IPage> make() override {
    auto page = std::make_unique<FakeHtmlPage>();
    // Wires each new page to this kind's counters.
    page->backs = &backs, page->forwards = &forwards;
    return page;
  }
  bool writeHtmlText(browser::YUB_IPage&, const std::string&) override { return true; }
  // The counters start at zero and are incremented only by the pages' goBack and goForward.
  int backs = 0, forwards = 0;
};

TEST_F(HistoryTest, AnHtmlPageWalksItsOwnHistory) {
  FakeHtmlKind kind;
  browser::setHtmlPageKind(&kind);
  CyubPage& page = newPage(browser::kPageHtml);
  YUB_X one("http://one.example/"), two("https://two.example/");
  page.openCmd(one);
  page.openCmd(two);
  page.goBack();
  page.goBack();
  page.goForward();
  // goBack and goForward are passed to the HTML page itself: two backs and one forward are
  // counted, while the holder's own index stays at -1 and its history stays at two entries.
  EXPECT_EQ(kind.backs, 2);
  EXPECT_EQ(kind.forwards, 1);
  EXPECT_EQ(page.historyIndex(), -1);
  EXPECT_EQ(historyTexts(page).size(), 2u);
  // The kind is a local object and is uninstalled before it goes out of scope. The next lines
  // check that, with no kind installed, an HTML holder ends up as kPageNone.
  browser::setHtmlPageKind(nullptr);
  CyubPage without(browser::kPageHtml);
  EXPECT_EQ(without.getType(), browser::kPageNone) << "no HTML kind installed";
}

}  // namespace
}  // namespace pages_test
