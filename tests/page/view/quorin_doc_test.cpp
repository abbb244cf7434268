/*
 * Drives page documents through new, open and save on real files in temporary folders, and checks
 * the text held, the bytes written and the messages shown. Opening turns bytes beyond ASCII into
 * entities, so the round-trip test decodes the original and the saved file to code points before
 * comparing them. Hooks in the global document services steer the credit paragraph and the frame
 * design. Tests that expect a message box queue its answer before the call that raises it, then
 * read the recorded text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "page/engine/entities.h"
#include "page/engine/page_file.h"
#include "page/view/quorin_doc.h"
#include "platform/os/cp1252.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "support/test_support.h"

namespace {

// The services object is global and tests change its hooks, so it is set back to defaults on both
// sides of each test; otherwise one test's settings would leak into the next.
class QuorinDocTest : public ::testing::Test {
 protected:
  void SetUp() override { GetPageDocServices() = PageDocServices(); }
  void TearDown() override { GetPageDocServices() = PageDocServices(); }
};

// Built from pointer and length, so the result covers exactly the document's text and doesn't
// depend on a terminator.
std::string Text(const CQuorinDoc& doc) { return std::string(doc.m_pText, static_cast<size_t>(doc.m_nLength)); }

// The characters a browser shows for UTF-8 page text: UTF-8 sequences, and
// character entities, named or numeric (numbers 128..159 are Windows-1252
// codes, as browsers read them).
std::u32string Characters(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == '&') {
      const size_t semi = utf8.find(';', i);
      // Needs at least one character between "&#" and ";". Only decimal numbers are handled: for
      // "&#8364;" at 0 the semicolon is at 6, and the four characters from 2 give 8364.
      if (semi != std::string::npos && semi > i + 2 && utf8[i + 1] == '#') {
        const unsigned long n = std::stoul(utf8.substr(i + 2, semi - i - 2));
        // 150, for example, becomes U+2013, the en dash, while 233 is already its own code point.
        out += n >= 128 && n < 160 ? plat::Cp1252ToUnicode(static_cast<uint8_t>(n)) : static_cast<char32_t>(n);
        i = semi + 1;
        continue;
      }
      int covered = 0;
      const int code = DecodeEntityAt(utf8.data(), static_cast<int>(utf8.size()), static_cast<int>(i), covered);
      // A named entity yields a Windows-1252 code, which is mapped to Unicode. When nothing
      // matches, the ampersand falls through and is kept as an ordinary character.
      if (semi != std::string::npos && code > 0) {
        out += plat::Cp1252ToUnicode(static_cast<uint8_t>(code));
        i = semi + 1;
        continue;
      }
    }
    // The lead byte tells how many continuation bytes follow, and each adds six bits. For e2 80
    // 93, extra is 2, the lead keeps 2, and the steps give 0x80, then 0x2013. Sequences must be
    // complete, as the loop reads them without a length check.
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += cp;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Opening and saving a page keeps every character the file shows: the saved
// file holds entities where the original held other bytes.
TEST_F(QuorinDocTest, OpenAndSaveKeepsEveryCharacter) {
  struct Case {
    const char* what;
    std::string file;
    std::string shown;  // the characters, as UTF-8
  };
  // The literals are split before the 5 because a \x escape would otherwise take that digit as
  // part of its number.
  const std::string utf8 =
      "<html><body><p>Caf\xc3\xa9 in Z\xc3\xbcrich \xe2\x80\x93 \xe2\x80\x9cquoted\xe2\x80\x9d "
      "\xe2\x80\x98it\xe2\x80\x99s\xe2\x80\x99 \xc3\x85ngstr\xc3\xb6m \xc3\x9f \xe4\xb8\xad\xe6\x96\x87 "
      "\xe2\x82\xac" "5 &amp; &lt;b&gt; &copy;</p></body></html>\r\n";
  const std::string cp1252 =
      "<html><body><p>Caf\xe9 in Z\xfcrich \x96 \x93quoted\x94 \x91it\x92s\x92 \xc5ngstr\xf6m \xdf \x80" "5 "
      "\x85 \xd7 &amp; &copy;</p></body></html>\r\n";
  const std::vector<Case> cases = {
      {"UTF-8", utf8, utf8},
      {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" + utf8, utf8},
      {"Windows-1252", cp1252, plat::Cp1252ToUtf8(cp1252)},
  };
  // With the credit left on, saving would add a paragraph and the characters could not match.
  GetPageDocServices().addMadeBy = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pvtest::TempDir dir;
    const auto path = (dir / "page.htm").string();
    pvtest::WriteFile(path, c.file);
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path, plat::OpenedBy::User));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::string saved = pvtest::ReadFile(path);
    // The cast matters where char is signed: a byte such as 0xe9 would be negative and pass as
    // less than 128.
    for (char b : saved) ASSERT_LT(static_cast<unsigned char>(b), 128u) << saved;
    EXPECT_EQ(Characters(saved), Characters(c.shown)) << saved;

    // A second round changes nothing.
    CQuorinDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path, plat::OpenedBy::User));
    ASSERT_TRUE(again.OnSaveDocument(path));
    EXPECT_EQ(pvtest::ReadFile(path), saved);
  }
}

TEST_F(QuorinDocTest, NewPageIsUnmodified) {
  CQuorinDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(Text(doc), NewPageText());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.m_nCapacity, 1024);

  CQuorinDoc frames(PageDocKind::kFramePage);
  // Stands in for the design dialog; the pair it fills in must be the one the skeleton is built
  // from. Unlike a plain new page, a frame page starts out modified.
  GetPageDocServices().chooseFrameDesign = [](int& two, int& three) {
    two = 2;
    three = -1;
    return true;
  };
  ASSERT_TRUE(frames.OnNewDocument());
  EXPECT_TRUE(frames.IsModified());
  EXPECT_EQ(Text(frames), FramePageSkeleton(2, -1));

  CQuorinDoc source(PageDocKind::kSource);
  ASSERT_TRUE(source.OnNewDocument());
  // Checked field by field, since Text would build a string from a null pointer.
  EXPECT_EQ(source.m_pText, nullptr);
  EXPECT_EQ(source.m_nLength, 0);
}

TEST_F(QuorinDocTest, OpenAndSaveAPage) {
  pvtest::TempDir dir;
  const auto path = (dir / "page.htm").string();
  pvtest::WriteFile(path, "<html><body>\xe9</BODY></html>");
  CQuorinDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path, plat::OpenedBy::User));
  EXPECT_EQ(Text(doc), "<html><body>&eacute;</BODY></html>");
  EXPECT_EQ(doc.m_bConverted, 0);

  const auto out = (dir / "out.htm").string();
  // Set by hand so that the check after saving shows the save cleared it.
  doc.SetModifiedFlag(true);
  ASSERT_TRUE(doc.OnSaveDocument(out));
  EXPECT_FALSE(doc.IsModified());
  // Default services add the credit right before the closing body tag, which is found in capitals
  // and keeps its spelling.
  EXPECT_EQ(pvtest::ReadFile(out), "<html><body>&eacute;" + CreditParagraph() + "</BODY></html>");
}

TEST_F(QuorinDocTest, ConvertedFilesBecomeUntitled) {
  pvtest::TempDir dir;
  const auto path = (dir / "notes.txt").string();
  pvtest::WriteFile(path, "line one\nline two");
  CQuorinDoc doc(PageDocKind::kText);
  // The path is set first, so finding it empty afterwards shows that the conversion dropped it.
  doc.SetPathName(path, false);
  ASSERT_TRUE(doc.OnOpenDocument(path, plat::OpenedBy::User));
  EXPECT_EQ(Text(doc), "<html><body>line one<br>line two</body></html>");
  EXPECT_EQ(doc.m_bConverted, 1);
  EXPECT_TRUE(doc.GetPathName().empty());
  EXPECT_EQ(doc.GetTitle(), "WebPage");
  doc.SetDocTemplate(nullptr);
  EXPECT_EQ(doc.GetPageKind(), PageDocKind::kPage);
}

TEST_F(QuorinDocTest, FailuresAreReported) {
  pvtest::TempDir dir;
  plat::Responder responder;
  responder.MessageBox(plat::IDOK);
  CQuorinDoc doc;
  EXPECT_FALSE(doc.OnOpenDocument((dir / "missing.htm").string(), plat::OpenedBy::User));

  ASSERT_TRUE(doc.OnNewDocument());
  doc.SetModifiedFlag(true);
  responder.MessageBox(plat::IDOK);
  const std::string nowhere = (dir / "no" / "such" / "folder" / "x.htm").string();
  EXPECT_FALSE(doc.OnSaveDocument(nowhere));
  // A failed save must leave the page marked as changed, or the edits could be lost on closing.
  EXPECT_TRUE(doc.IsModified());
  ASSERT_EQ(responder.asked().size(), 2u);
  EXPECT_EQ(responder.asked()[1].text, "Unable to save the file " + nowhere + ".\nNo such file or directory.");
}

// Saving over a page its owner made read-only is refused with the reason,
// even though the folder would let the file be replaced; nothing is written.
TEST_F(QuorinDocTest, AReadOnlyPageIsNotSavedOver) {
  // The save runs as an ordinary user because permission bits do not stop a superuser.
  pvtest::UnprivilegedUser user;
  const auto page = user.folder() / "page.htm";
  pvtest::WriteFile(page, "<p>old</p>");
  user.GiveAway(page);
  ::chmod(page.c_str(), 0444);
  CQuorinDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  doc.SetModifiedFlag(true);
  const std::string asked = user.Run([&] {
    plat::Responder responder;
    responder.MessageBox(plat::IDOK);
    const bool saved = doc.OnSaveDocument(page.string());
    return saved ? std::string("saved") : responder.asked().at(0).text;
  });
  EXPECT_EQ(asked, "Unable to save the file " + page.string() + ".\nPermission denied.");
  EXPECT_EQ(pvtest::ReadFile(page), "<p>old</p>");
  // A single entry means the refused save left no temporary file beside the page.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user.folder()), {}), 1);
}

// Only the first 8 KB are looked at.
TEST_F(QuorinDocTest, FilesWithANulNearTheStartAreRefused) {
  struct Case {
    size_t nulAt;
    // 8191 is the last offset inside the first 8192 bytes and 8192 the first one past them.
    bool opens;
  } cases[] = {{0, false}, {8191, false}, {8192, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nulAt);
    pvtest::TempDir dir;
    const auto path = (dir / "data.dat").string();
    std::string bytes(9000, 'a');
    bytes[c.nulAt] = '\0';
    pvtest::WriteFile(path, bytes);
    plat::Responder responder;
    if (!c.opens) responder.MessageBox(plat::IDOK);
    CQuorinDoc doc;
    EXPECT_EQ(doc.OnOpenDocument(path, plat::OpenedBy::User), c.opens);
    EXPECT_TRUE(responder.Done());
    if (c.opens) {
      // A NUL that gets through is turned into a space. Its offset is unchanged because each 'a'
      // before it stays one byte.
      EXPECT_EQ(doc.m_pText[c.nulAt], ' ');
    }
  }
}

// Each byte of a text file may become an eight-byte entity, so a text file
// is refused at the size whose page would no longer fit the page's offsets.
TEST_F(QuorinDocTest, TextFileTooLargeToConvertIsRefused) {
  pvtest::TempDir dir;
  const auto path = (dir / "huge.txt").string();
  pvtest::WriteFile(path, "");
  // 300u << 20 is 314,572,800 bytes; times eight that is 2,516,582,400, above the 2,147,483,647 a
  // signed 32-bit offset can hold. The file must exist before it can be resized, hence the empty
  // write.
  std::filesystem::resize_file(path, 300u << 20);  // sparse: nothing is written
  plat::Responder responder;
  responder.MessageBox(plat::IDOK);
  CQuorinDoc doc(PageDocKind::kText);
  EXPECT_FALSE(doc.OnOpenDocument(path, plat::OpenedBy::User));
  ASSERT_EQ(responder.asked().size(), 1u);
  EXPECT_NE(responder.asked()[0].text.find("too large"), std::string::npos);
}

}  // namespace
