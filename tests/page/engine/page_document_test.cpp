/*
 * Checks how a page's bytes come into memory, are edited there and go out again as file bytes.
 * Most tests hand LoadPage a string and a path, read the buffer back through Text, then compare
 * what PrepareSave returns, or the list file it writes as a side effect. The page's bytes come
 * from the string; the path serves to find the list the page names. All tests share the settings
 * behind GetPageDocServices, so the fixture resets them on both sides of each test, and a test
 * that changes a setting midway depends on the order of its steps.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "page/engine/page_document.h"
#include "page/engine/page_file.h"
#include "page/engine/path_translation.h"
#include "page/engine/text_import.h"
#include "support/test_support.h"

namespace {

// Every test starts from the settings' defaults.
class PageDocumentTest : public ::testing::Test {
 protected:
  // The settings are one object handed out by reference, so without this a value set in one test
  // would still hold in the next.
  void SetUp() override { GetPageDocServices() = PageDocServices(); }
  // Some tests install callbacks that capture their locals by reference. Resetting here drops
  // those callbacks before later code could call them with the locals gone.
  void TearDown() override { GetPageDocServices() = PageDocServices(); }
};

// Takes the stated length and does not stop at the first NUL, so a stray NUL in the page shows up
// as a difference. Used only while m_pText points at a buffer: after TakeText, or for a new
// kSource page, it is null and the tests look at the fields instead.
std::string Text(const PageDocumentState& doc) { return std::string(doc.m_pText, static_cast<size_t>(doc.m_nLength)); }

// Each .htm fixture has two expected results beside it: .saved with the credit setting on and
// .plain with it off. When PV_UPDATE_GOLDEN is set, even to an empty value, the expected files are
// rewritten just before the comparison, so such a run proves nothing about the saved bytes and the
// changed files must be read by hand.
TEST_F(PageDocumentTest, RoundTripFixtures) {
  const auto dir = pvtest::DataDir() / "page" / "roundtrip";
  const bool update = std::getenv("PV_UPDATE_GOLDEN") != nullptr;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".htm") continue;
    ++seen;
    const std::string raw = pvtest::ReadFile(entry.path());
    for (bool madeBy : {true, false}) {
      GetPageDocServices().addMadeBy = madeBy;
      PageDocumentState doc;
      EXPECT_FALSE(doc.LoadPage(raw, entry.path().string(), PageDocKind::kPage));
      // Room goes in steps of 1024 and leaves at least one byte past the text for its NUL: a
      // length of 1023 gives 1024, a length of 1024 gives 2048.
      EXPECT_EQ(doc.m_nCapacity, (doc.m_nLength / 1024 + 1) * 1024);
      EXPECT_EQ(doc.m_pText[doc.m_nLength], '\0');
      const std::string loaded = Text(doc);
      auto saved = doc.PrepareSave();
      ASSERT_TRUE(saved.has_value());
      EXPECT_EQ(Text(doc), loaded) << "saving leaves the page in memory as it was";
      auto golden = entry.path();
      golden.replace_extension(madeBy ? ".saved" : ".plain");
      if (update) pvtest::WriteFile(golden, *saved);
      EXPECT_EQ(*saved, pvtest::ReadFile(golden)) << golden;

      // Opening the saved file and saving again changes nothing.
      PageDocumentState again;
      // With the credit on, the saved bytes already carry it, so this second save must recognise
      // it; otherwise every save would add one more paragraph.
      again.LoadPage(*saved, entry.path().string(), PageDocKind::kPage);
      EXPECT_EQ(again.PrepareSave().value(), *saved) << golden;
    }
  }
  // A folder with no .htm file in it would run none of the checks above and still pass.
  EXPECT_GT(seen, 0);
}

TEST_F(PageDocumentTest, ByteRuleOnLoadAndSave) {
  PageDocumentState doc;
  // The literal is split because \xe9d would be read as one longer hex escape. The count of 9
  // covers a, tab, b, form feed, c, 0xe9, d, CR and LF. Tab and form feed turn into spaces and
  // 0xe9 into its entity, while the line end stays.
  doc.LoadPage(std::string("a\tb\fc\xe9" "d\r\n", 9), "/x/p.htm", PageDocKind::kPage);
  EXPECT_EQ(Text(doc), "a b c&eacute;d\r\n");
  doc.ReplaceBytes(1, 1, "\x01");  // pasted bytes are cleaned on save, in memory too
  // Offsets 1 and 3 are the two spaces of "a b c". A raw 0xff put into memory becomes a space on
  // save, not an entity as the 0xe9 did on load.
  doc.ReplaceBytes(3, 1, "\xff");
  GetPageDocServices().addMadeBy = false;
  EXPECT_EQ(doc.PrepareSave().value(), "a b c&eacute;d\r\n");
  EXPECT_EQ(Text(doc), "a b c&eacute;d\r\n");
}

TEST_F(PageDocumentTest, LoadingKeepsEveryCharacterAsAnEntity) {
  struct Case {
    const char* what;
    std::string file, text;
  };
  // A character gets its named entity where the expected text shows one, as with &eacute;, and
  // otherwise its decimal code point: byte 0x96 is U+2013 in Windows-1252, hence &#8211;, and the
  // four UTF-8 bytes of the last character in the first case become the single &#128512;. The
  // count of 10 in the controls case keeps the NUL in the middle from ending the string; that NUL
  // becomes a space, while 0x7f passes through.
  const std::vector<Case> cases = {
      {"UTF-8", "<p>Caf\xc3\xa9 \xe2\x80\x93 \xe2\x80\x9cq\xe2\x80\x9d \xe4\xb8\xad \xf0\x9f\x98\x80</p>",
       "<p>Caf&eacute; &#8211; &#8220;q&#8221; &#20013; &#128512;</p>"},
      {"byte-order mark dropped", "\xef\xbb\xbf<p>\xc3\x85</p>", "<p>&Aring;</p>"},
      {"Windows-1252", "<p>Caf\xe9 \x96 \x93q\x94 \x80 \xa9</p>", "<p>Caf&eacute; &#8211; &#8220;q&#8221; &#8364; &copy;</p>"},
      // One invalid sequence makes the whole file Windows-1252, even the
      // bytes that would pass as UTF-8 on their own.
      {"mixed", "\xc3\xa9 \xe9", "&Atilde;&copy; &eacute;"},
      {"controls", std::string("a\0b\tc\x7f\r\n\xc3\xa9", 10), "a b c\x7f\r\n&eacute;"},
      {"entities stay as written", "&amp;&eacute;&#8364;", "&amp;&eacute;&#8364;"},
  };
  for (const Case& c : cases) {
    PageDocumentState doc;
    doc.LoadPage(c.file, "/x/p.htm", PageDocKind::kPage);
    EXPECT_EQ(Text(doc), c.text) << c.what;
  }
}

TEST_F(PageDocumentTest, CreditParagraphPlacement) {
  const std::string para = CreditParagraph();
  EXPECT_EQ(para, "<p><font face=\"Verdana,Arial\" size=2>This Web page created in " + CreditAnchor() +
                      "Parvelle</a>.</font>");
  EXPECT_EQ(CreditAnchor(), "<a href=\"" + CreditLinkAddress() + "\">");
  EXPECT_NE(CreditLinkAddress().find(".example"), std::string::npos);
  struct Case {
    std::string text, saved;
  };
  // The paragraph goes in front of the last "</body", in either letter case and even without its
  // closing bracket. The shorter "</bod" is not an end tag, so there, as in a page with none, the
  // paragraph goes at the very end.
  const std::vector<Case> cases = {
      {"<HTML><BODY>x</BODY></HTML>", "<HTML><BODY>x" + para + "</BODY></HTML>"},
      {"x</body>y</body>z", "x</body>y" + para + "</body>z"},  // the last body end tag
      {"no end", "no end" + para},
      {"", para},
      {"</bod", "</bod" + para},
      {"</body", para + "</body"},
  };
  for (const auto& c : cases) EXPECT_EQ(PageFileBytes(c.text.data(), static_cast<int>(c.text.size()), true), c.saved);
  // The link's opening tag alone marks a page as credited, without the paragraph's wording. The
  // whole string is put in capitals, address included, so the search has to ignore case or a
  // second credit would be added.
  std::string credited = "<p>" + CreditAnchor() + "</a>";
  // toupper is defined only for EOF and values that fit an unsigned char, so a negative char must
  // be cast first.
  for (char& ch : credited) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(PageFileBytes(credited.data(), static_cast<int>(credited.size()), true), credited);
  EXPECT_EQ(PageFileBytes("a</body>", 8, false), "a</body>");
}

TEST_F(PageDocumentTest, NewPagesStartFromTheirSkeletons) {
  const std::string newPage =
      "<html>\r\n<head>\r\n<meta name=\"GENERATOR\" content=\"Parvelle Penwrell (TM) Version 3.0\">\r\n"
      "<title></title>\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n";
  PageDocumentState doc;
  // Starts as true so that the check for false proves NewPage wrote it.
  bool modified = true;
  ASSERT_TRUE(doc.NewPage(PageDocKind::kPage, modified));
  EXPECT_FALSE(modified);
  EXPECT_EQ(Text(doc), newPage);
  EXPECT_EQ(doc.m_nCapacity, 1024);
  EXPECT_EQ(doc.m_pText[doc.m_nLength], '\0');
  // The top index is 9 while every slot is null, so an index of zero or more does not by itself
  // mean there is text to undo.
  EXPECT_EQ(doc.m_nUndoTop, 9);
  for (const auto& slot : doc.m_UndoText) EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(doc.m_nFieldNameCounter, -1);
  EXPECT_EQ(doc.m_bTestPage, 0);

  ASSERT_TRUE(doc.NewPage(PageDocKind::kTestPage, modified));
  EXPECT_EQ(doc.m_bTestPage, 1);
  // The buffer passes to the caller and the document is left with a null pointer and no room.
  // Building a string from the bare pointer relies on the NUL having come along with the text.
  auto taken = doc.TakeText();
  EXPECT_EQ(std::string(taken.get()), newPage);
  EXPECT_EQ(doc.m_pText, nullptr);
  EXPECT_EQ(doc.m_nCapacity, 0);

  // A source page starts with no buffer at all, unlike an empty file, which LoadPage gives an
  // allocated buffer holding just a NUL.
  ASSERT_TRUE(doc.NewPage(PageDocKind::kSource, modified));
  EXPECT_EQ(doc.m_pText, nullptr);
  EXPECT_EQ(doc.m_nLength, 0);
}

TEST_F(PageDocumentTest, FramePageSkeletons) {
  const std::string head =
      "<html>\r\n<head>\r\n<meta name=\"GENERATOR\" content=\"Parvelle Penwrell (TM) Version 3.0\">\r\n"
      "<title></title>\r\n</head>\r\n";
  const std::string tail = "<noframes>\r\n<body>\r\n</body>\r\n</noframes>\r\n</html>\r\n";
  struct Case {
    int two, three;
    std::string frameset;
  };
  // A choice of -1 means none was made, and with both at -1 the page gets two equal columns.
  // Frames fill the rows in order, so the design with the split row below needs a <frame> for the
  // row above it, while the one with the split row on top opens with the inner frameset.
  const std::vector<Case> cases = {
      {0, -1, "<frameset rows=\"80%,20%\">\r\n</frameset>\r\n"},
      {4, 2, "<frameset cols=\"50%,50%\">\r\n</frameset>\r\n"},  // the two-frame choice wins
      {5, -1, "<frameset rows=\"50%,50%\">\r\n</frameset>\r\n"},
      {-1, 1, "<frameset rows=\"20%,80%\">\r\n<frame>\r\n<frameset cols=\"66%,33%\">\r\n</frameset>\r\n</frameset>\r\n"},
      {-1, 2, "<frameset rows=\"80%,20%\">\r\n<frameset cols=\"33%,66%\">\r\n</frameset>\r\n</frameset>\r\n"},
      {-1, 5, "<frameset rows=\"20%,60%,20%\">\r\n</frameset>\r\n"},
      {-1, -1, "<frameset cols=\"50%,50%\">\r\n</frameset>\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FramePageSkeleton(c.two, c.three), head + c.frameset + tail);

  {
    // With no frames wizard to ask: the default design, not a change to save.
    GetPageDocServices().chooseFrameDesign = nullptr;
    PageDocumentState doc;
    bool modified = true;
    ASSERT_TRUE(doc.NewPage(PageDocKind::kFramePage, modified));
    EXPECT_FALSE(modified);
    EXPECT_EQ(Text(doc), FramePageSkeleton(-1, -1));
  }
  int asked = 0;
  // The callback answers through its two references. Returning true makes the new page count as
  // modified, since the user chose something; returning false makes NewPage itself fail.
  GetPageDocServices().chooseFrameDesign = [&](int& two, int& three) {
    ++asked;
    two = -1;
    three = 4;
    return true;
  };
  PageDocumentState doc;
  bool modified = false;
  ASSERT_TRUE(doc.NewPage(PageDocKind::kFramePage, modified));
  EXPECT_TRUE(modified);
  EXPECT_EQ(Text(doc), head + "<frameset cols=\"20%,60%,20%\">\r\n</frameset>\r\n" + tail);
  EXPECT_EQ(doc.m_nCapacity, 1024);
  GetPageDocServices().chooseFrameDesign = [](int&, int&) { return false; };
  EXPECT_FALSE(doc.NewPage(PageDocKind::kFramePage, modified));
  // The first callback ran once for its one page; the later call went to the callback that
  // replaced it.
  EXPECT_EQ(asked, 1);
}

TEST_F(PageDocumentTest, ImportsBecomeConvertedPages) {
  PageDocumentState doc;
  // LoadPage returns true when the text was converted from another format and false for an
  // ordinary page, as the round trip test expects. The CR and LF together make one <br>, not two.
  EXPECT_TRUE(doc.LoadPage("a\r\nb", "/x/a.txt", PageDocKind::kText));
  EXPECT_EQ(Text(doc), "<html><body>a<br>b</body></html>");
  EXPECT_EQ(doc.m_bConverted, 1);

  PageDocumentState rtf;
  EXPECT_TRUE(rtf.LoadPage("{\\rtf1 \\b x}", "/x/a.rtf", PageDocKind::kRtf));
  EXPECT_EQ(Text(rtf), "<html><head><title></title></head><body><b>x</b></body></html>");

  // A template shorter than its header is an empty page.
  PageDocumentState tem;
  EXPECT_TRUE(tem.LoadPage(std::string(100, 'h'), "/x/a.tem", PageDocKind::kTemplate));
  EXPECT_EQ(tem.m_nLength, 0);
  EXPECT_EQ(tem.m_nCapacity, 1024);
  // The header is filled with a byte that would show up as an entity in the text if any of it
  // leaked through.
  std::string file(kTemplateHeaderSize, '\xeb');
  file += "<p>\xe9<$Q></p>";  // the header's bytes never reach the page
  // Loading again into the same document replaces the empty page. The <$Q> mark is dropped and the
  // raw 0xe9 after the header is turned into an entity as in any page.
  tem.LoadPage(file, "/x/a.tem", PageDocKind::kTemplate);
  EXPECT_EQ(Text(tem), "<p>&eacute;</p>");
}

TEST_F(PageDocumentTest, EmptyFileLoadsAsEmptyText) {
  PageDocumentState doc;
  doc.LoadPage("", "/x/e.htm", PageDocKind::kPage);
  EXPECT_EQ(doc.m_nLength, 0);
  // By the rule for room, (0 / 1024 + 1) * 1024 is 1024, so even an empty page has a place for its
  // NUL and m_pText can be read without a null check.
  EXPECT_EQ(doc.m_nCapacity, 1024);
  ASSERT_NE(doc.m_pText, nullptr);
  EXPECT_EQ(doc.m_pText[0], '\0');
}

TEST_F(PageDocumentTest, PathTranslationListOnLoadAndSave) {
  pvtest::TempDir dir;
  std::filesystem::create_directories(dir / "lists");
  ASSERT_TRUE(WritePathTranslationList((dir / "lists" / "site.ptl").string(), {"/l"}, {"/s"}));
  const std::string page = "<html><head><meta name=PTLfile content=lists/site.ptl></head></html>";
  const std::string pagePath = (dir / "page.htm").string();
  PageDocumentState doc;
  doc.LoadPage(page, pagePath, PageDocKind::kPage);
  // The name in the tag is relative to the page's folder; the document keeps the joined path,
  // which the save then writes to.
  EXPECT_EQ(doc.m_strPtlPath, (dir / "lists" / "site.ptl").string());
  EXPECT_EQ(doc.m_PtlLocal, std::vector<std::string>{"/l"});
  EXPECT_EQ(doc.m_PtlServer, std::vector<std::string>{"/s"});

  // Entry i of one list belongs with entry i of the other, so both must grow together.
  doc.m_PtlLocal.push_back("/l2");
  doc.m_PtlServer.push_back("/s2");
  ASSERT_TRUE(doc.PrepareSave().has_value());
  std::vector<std::string> local, server;
  ReadPathTranslationList(doc.m_strPtlPath, local, server);
  EXPECT_EQ(local, (std::vector<std::string>{"/l", "/l2"}));

  // A page without a list has none, and saving writes none.
  PageDocumentState plain;
  plain.LoadPage("<html></html>", pagePath, PageDocKind::kPage);
  EXPECT_TRUE(plain.m_strPtlPath.empty());
  EXPECT_TRUE(plain.m_PtlLocal.empty());

  // A list that does not exist gives empty lists.
  PageDocumentState missing;
  missing.LoadPage("<meta name=PTLfile content=nowhere/x.ptl>", pagePath, PageDocKind::kPage);
  // The path is kept though nothing could be read from it, so that a later save can create the
  // list there.
  EXPECT_EQ(missing.m_strPtlPath, (dir / "nowhere" / "x.ptl").string());
  EXPECT_TRUE(missing.m_PtlLocal.empty());
}

// A page names its list itself; a downloaded page must not make File > Save
// read or write a list anywhere but in its own folder or below it.
TEST_F(PageDocumentTest, ListOutsideThePageFolderIsIgnored) {
  pvtest::TempDir root;
  namespace fs = std::filesystem;
  const fs::path site = root / "site", outside = root / "outside";
  fs::create_directories(site);
  fs::create_directories(outside);
  ASSERT_TRUE(WritePathTranslationList((outside / "x.ptl").string(), {"/theirs"}, {"/t"}));
  const std::string before = pvtest::ReadFile(outside / "x.ptl");
  // Three ways out by links: a folder leading outside, a link to a file that exists, and a link to
  // one that does not.
  fs::create_directory_symlink(outside, site / "out");
  fs::create_symlink(outside / "x.ptl", site / "linked.ptl");
  fs::create_symlink(outside / "new.ptl", site / "dangling.ptl");
  const std::string absolute = (outside / "x.ptl").string();
  const std::string named[] = {"../outside/x.ptl", absolute, "out/x.ptl", "out/new.ptl", "linked.ptl"};
  for (const std::string& name : named) {
    PageDocumentState doc;
    doc.LoadPage("<meta name=PTLfile content=\"" + name + "\">", (site / "page.htm").string(), PageDocKind::kPage);
    // Dropping the path at load is what stops the save below from writing, as it then has no place
    // to write to.
    EXPECT_TRUE(doc.m_strPtlPath.empty()) << name;
    EXPECT_TRUE(doc.m_PtlLocal.empty()) << name;   // not read either
    // Entries are put in by hand so that a save that did write would change x.ptl or create
    // new.ptl. The save still succeeds: refusing the list does not fail the page.
    doc.m_PtlLocal = {"/mine"};
    doc.m_PtlServer = {"/m"};
    ASSERT_TRUE(doc.PrepareSave().has_value()) << name;
  }
  EXPECT_EQ(pvtest::ReadFile(outside / "x.ptl"), before);
  EXPECT_FALSE(fs::exists(outside / "new.ptl"));

  // A dangling link inside is replaced by the list, never followed out.
  PageDocumentState dangling;
  dangling.LoadPage("<meta name=PTLfile content=dangling.ptl>", (site / "page.htm").string(), PageDocKind::kPage);
  dangling.m_PtlLocal = {"/mine"};
  dangling.m_PtlServer = {"/m"};
  ASSERT_TRUE(dangling.PrepareSave().has_value());
  EXPECT_FALSE(fs::exists(outside / "new.ptl"));

  // A link made after the page was loaded is caught when saving.
  PageDocumentState later;
  // The folder sub does not exist yet, so the name passes at load and the path is kept. It becomes
  // a link outwards only afterwards, so the check at load is not enough and must be made again
  // when saving.
  later.LoadPage("<meta name=PTLfile content=sub/late.ptl>", (site / "page.htm").string(), PageDocKind::kPage);
  EXPECT_EQ(later.m_strPtlPath, (site / "sub" / "late.ptl").string());
  fs::create_directory_symlink(outside, site / "sub");
  later.m_PtlLocal = {"/mine"};
  later.m_PtlServer = {"/m"};
  ASSERT_TRUE(later.PrepareSave().has_value());
  EXPECT_FALSE(fs::exists(outside / "late.ptl"));
  // Nothing but the list that was there from the start.
  for (const auto& entry : fs::directory_iterator(outside)) EXPECT_EQ(entry.path().filename(), "x.ptl");
}

// The list path comes from the page: saving writes only a list file, never
// some other file the page names (a page from the web could name any).
TEST_F(PageDocumentTest, SavingWritesOnlyAFileNamedAsAList) {
  pvtest::TempDir dir;
  const std::string pagePath = (dir / "page.htm").string();
  const std::string victim = "line one\nline two\n";
  pvtest::WriteFile(dir / "notes.txt", victim);
  struct Case {
    const char* named;
    bool written;
  };
  // The name must end in .ptl in either letter case. An existing text file and a name with no
  // extension are both refused.
  const Case cases[] = {{"notes.txt", false}, {"lists", false}, {"upper.PTL", true}, {"site.ptl", true}};
  for (const Case& c : cases) {
    PageDocumentState doc;
    doc.LoadPage(std::string("<meta name=PTLfile content=") + c.named + ">", pagePath, PageDocKind::kPage);
    doc.m_PtlLocal = {"/l"};
    doc.m_PtlServer = {"/s"};
    ASSERT_TRUE(doc.PrepareSave().has_value()) << c.named;
    std::vector<std::string> local, server;
    // Reading back gives one entry where a list was written, and none for a refused name, whether
    // its file is absent or is plain text with no keys.
    ReadPathTranslationList((dir / c.named).string(), local, server);
    EXPECT_EQ(local.size(), c.written ? 1u : 0u) << c.named;
  }
  EXPECT_EQ(pvtest::ReadFile(dir / "notes.txt"), victim);
}

TEST_F(PageDocumentTest, ValidationOnLoad) {
  int calls = 0;
  // The callback returns true when it finds errors, here when <html> is missing, so "x" sets the
  // error flag and "<html>" does not.
  GetPageDocServices().validate = [&](const char* text, int length) {
    ++calls;
    return std::string(text, static_cast<size_t>(length)).find("<html>") == std::string::npos;
  };
  PageDocumentState doc;
  doc.LoadPage("x", "/p.htm", PageDocKind::kPage);
  EXPECT_EQ(calls, 0);  // the setting is off
  GetPageDocServices().validateOnLoad = true;
  doc.LoadPage("x", "/p.htm", PageDocKind::kPage);
  EXPECT_EQ(doc.m_bValidationErrors, 1);
  PageDocumentState good;
  good.LoadPage("<html>", "/p.htm", PageDocKind::kPage);
  EXPECT_EQ(good.m_bValidationErrors, 0);
}

TEST_F(PageDocumentTest, ReserveTextGrowsInSteps) {
  PageDocumentState doc;
  doc.SetText("abc", 1024);
  // One byte over the present room takes the next step of 1024, giving 2048. The smaller request
  // below leaves the room alone.
  doc.ReserveText(1025);
  EXPECT_EQ(doc.m_nCapacity, 2048);
  EXPECT_EQ(Text(doc), "abc");
  doc.ReserveText(100);
  EXPECT_EQ(doc.m_nCapacity, 2048);
}

// A page that grows edit by edit (a paste after a paste) is moved to a new
// buffer now and then, not at every edit; the text and its NUL come along.
TEST_F(PageDocumentTest, AGrowingPageMovesToANewBufferOnlyNowAndThen) {
  PageDocumentState doc;
  // The page starts at 1048576 bytes and gains 100 times 10240, ending at 2072576. Growing only to
  // the next step of 1024 would move it at nearly every edit; growing by half each time would move
  // it twice, within the limit of three.
  doc.SetText(std::string(1 << 20, 'a'), 0);
  int moves = 0;
  for (int edit = 0; edit < 100; ++edit) {
    const char* before = doc.m_pText;
    const int length = doc.m_nLength + (10 << 10);
    doc.InsertBytes(doc.m_nLength, std::string(static_cast<size_t>(length - doc.m_nLength), 'b'));
    if (doc.m_pText != before) ++moves;
    ASSERT_EQ(doc.m_nCapacity % 1024, 0);
    ASSERT_GT(doc.m_nCapacity, doc.m_nLength);
  }
  EXPECT_LE(moves, 3);
  EXPECT_EQ(Text(doc), std::string(1 << 20, 'a') + std::string(100 * (10 << 10), 'b'));
  // Asking for one byte more than the room forces another growth, which has to carry the NUL over
  // as well as the text.
  doc.ReserveText(doc.m_nCapacity + 1);
  EXPECT_EQ(doc.m_pText[doc.m_nLength], '\0');
}

}  // namespace
