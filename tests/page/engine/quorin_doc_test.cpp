/*
 * Checks how a CQuorinDoc is created, opened and saved, comparing its text buffer, modified flag,
 * path, title and kind after each step. The page services are one shared object, so the fixture
 * resets it around each test and a test installs only the callback it needs. File tests work in a
 * temporary folder, and failure tests queue a message box answer before the call that will ask for
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "page/engine/page_file.h"
#include "page/engine/quorin_doc.h"
#include "platform/ui/responder.h"
#include "platform/ui/responder_gtest.h"
#include "support/test_support.h"

namespace {

class QuorinDocTest : public ::testing::Test {
 protected:
  void SetUp() override { GetPageDocServices() = PageDocServices(); }
  void TearDown() override { GetPageDocServices() = PageDocServices(); }
};

// The length bounds the copy, so the buffer's capacity plays no part. Don't call it on a new
// kSource document, whose m_pText is null.
std::string Text(const CQuorinDoc& doc) { return std::string(doc.m_pText, static_cast<size_t>(doc.m_nLength)); }

TEST_F(QuorinDocTest, NewPageIsUnmodified) {
  CQuorinDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(Text(doc), NewPageText());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.m_nCapacity, 1024);

  CQuorinDoc frames(PageDocKind::kFramePage);
  // The two numbers set here must reach FramePageSkeleton unchanged. Unlike a plain new page, the
  // frame page starts out modified.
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
  EXPECT_EQ(source.m_pText, nullptr);
  EXPECT_EQ(source.m_nLength, 0);
}

TEST_F(QuorinDocTest, OpenAndSaveAPage) {
  pvtest::TempDir dir;
  const auto path = (dir / "page.htm").string();
  // The lone byte 0xE9 is read as a space, and the upper-case end tag must still be found when
  // saving inserts the credit paragraph before it.
  pvtest::WriteFile(path, "<html><body>\xe9</BODY></html>");
  CQuorinDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path));
  EXPECT_EQ(Text(doc), "<html><body> </BODY></html>");
  EXPECT_EQ(doc.m_bConverted, 0);

  const auto out = (dir / "out.htm").string();
  doc.SetModifiedFlag(true);
  ASSERT_TRUE(doc.OnSaveDocument(out));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(pvtest::ReadFile(out), "<html><body> " + CreditParagraph() + "</BODY></html>");
}

TEST_F(QuorinDocTest, ConvertedFilesBecomeUntitled) {
  pvtest::TempDir dir;
  const auto path = (dir / "notes.txt").string();
  pvtest::WriteFile(path, "line one\nline two");
  CQuorinDoc doc(PageDocKind::kText);
  // Set beforehand, so the empty path checked below shows that the conversion cleared it.
  doc.SetPathName(path, false);
  ASSERT_TRUE(doc.OnOpenDocument(path));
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
  EXPECT_FALSE(doc.OnOpenDocument((dir / "missing.htm").string()));

  ASSERT_TRUE(doc.OnNewDocument());
  doc.SetModifiedFlag(true);
  responder.MessageBox(plat::IDOK);
  EXPECT_FALSE(doc.OnSaveDocument((dir / "no" / "such" / "folder" / "x.htm").string()));
  // A failed save must leave the flag set, or the unsaved changes would look saved.
  EXPECT_TRUE(doc.IsModified());
}

// Each byte of a text file may become an eight-byte entity, so a text file
// is refused at the size whose page would no longer fit the page's offsets.
TEST_F(QuorinDocTest, TextFileTooLargeToConvertIsRefused) {
  pvtest::TempDir dir;
  const auto path = (dir / "huge.txt").string();
  pvtest::WriteFile(path, "");
  // 300 MiB is 314,572,800 bytes; at eight bytes each that makes 2,516,582,400, more than a signed
  // 32-bit offset can hold (2,147,483,647).
  std::filesystem::resize_file(path, 300u << 20);  // sparse: nothing is written
  plat::Responder responder;
  responder.MessageBox(plat::IDOK);
  CQuorinDoc doc(PageDocKind::kText);
  EXPECT_FALSE(doc.OnOpenDocument(path));
  ASSERT_EQ(responder.asked().size(), 1u);
  EXPECT_NE(responder.asked()[0].text.find("too large"), std::string::npos);
}

}  // namespace
