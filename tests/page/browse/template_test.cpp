// Page templates: the preview picture's scaling and dither, the file's bytes
// written by Save File As Template, and the file read back as a new page.
#include <gtest/gtest.h>

#include "page/commands/template_file.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/template_dialogs.h"
#include "page/engine/page_document.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/ui/responder.h"
#include "support/test_support.h"

namespace {

// Follows a template from picture to file and back. A template file is a 14720-byte header with
// the page's text after it: a 120 by 120 preview at one byte a pixel (14400 bytes), then four
// description fields of 80 bytes. The preview is tested alone first, then command 33235 writes a
// file whose bytes are compared with a header built here by hand, and LoadPage reads the same
// bytes as a new page. The last test covers the questions a template's placeholders put to the
// user.
const bool kInstalled = (InstallPageCommands(), true);
constexpr uint8_t kRed = 25;  // pure red on the colour cube: 20 + the red level 5

// The expected preview: a w x h block of `index` at the top left, white elsewhere.
std::vector<uint8_t> Block(int w, int h, uint8_t index) {
  // Filled with white, index 235, and addressed at 120 bytes a row whatever the block's width. A
  // block of size 0 is therefore an all-white preview.
  std::vector<uint8_t> p(kTemplatePreviewBytes, 235);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * 120 + x] = index;
  return p;
}

std::vector<uint8_t> RedPreview(int w, int h) {
  std::vector<uint8_t> line(static_cast<size_t>(w) * 3);
  for (int x = 0; x < w; ++x) line[x * 3 + 2] = 255;
  // Pixels are stored blue, green, red, which is why byte 2 of each was set. All h row pointers
  // share the one line.
  return PreviewFromRows(w, h, std::vector<const uint8_t*>(h, line.data()));
}

TEST(TemplatePreview, PicturesAreScaledToALongerSideOf120) {
  // The longer side becomes 120, enlarging small pictures too: 240x60 gives 60 * 120 / 240 = 30
  // rows. For 500x3 the result would be 0.72 of a row, and one row is kept.
  const struct {
    int w, h, scaledW, scaledH;
  } cases[] = {{240, 60, 120, 30}, {10, 20, 60, 120}, {120, 120, 120, 120}, {1, 1, 120, 120}, {500, 3, 120, 1}};
  for (const auto& c : cases) EXPECT_EQ(RedPreview(c.w, c.h), Block(c.scaledW, c.scaledH, kRed)) << c.w << "x" << c.h;
  // No picture and a missing picture both give a white preview, not an error.
  EXPECT_EQ(MakeTemplatePreview(""), Block(0, 0, 0));
  EXPECT_EQ(MakeTemplatePreview("/no/such/picture.gif"), Block(0, 0, 0));
}

// A 24-bit BMP of w x h pure red pixels.
std::string RedBmp(int w, int h) {
  std::string b = "BM";
  // Writes the low byte first, as BMP requires.
  auto put = [&b](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // BMP rows are padded to a multiple of 4 bytes: width 240 needs 720 and no padding, width 1
  // needs 3 and gets 4. The 54 below is the 14-byte file header plus the 40-byte info header.
  const uint32_t stride = (w * 3 + 3) & ~3u;
  put(54 + stride * h, 4), put(0, 4), put(54, 4), put(40, 4), put(w, 4), put(h, 4), put(1, 2), put(24, 2);
  put(0, 4), put(stride * h, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) put(0xFF0000, 3);
    for (uint32_t pad = w * 3; pad < stride; ++pad) b.push_back('\0');
  }
  return b;
}

TEST(SaveFileAsTemplate, WritesTheHeaderAndTheEditorsTextByteForByte) {
  pvtest::TempDir dir;
  pvtest::InstallAllTagMaps();
  pvtest::WriteFile(dir / "wide.bmp", RedBmp(240, 60));
  const std::string text = "<html><body><$Your name> was here</body></html>";
  pvtest::ViewedPage p(text);
  // The longest text that still leaves a closing NUL in an 80-byte field.
  const std::string line79(79, 'd');
  {
    plat::Responder r;
    r.FileSave((dir / "family.tem").string()).Dialog(CCreateTemplateDlg::IDD, [&](plat::Dialog& d) {
      auto& t = dynamic_cast<CCreateTemplateDlg&>(d);
      EXPECT_EQ(t.GetDlgItemText(CCreateTemplateDlg::IDC_FILENAME), (dir / "family.tem").string());
      t.SetDlgItemText(CCreateTemplateDlg::IDC_DESCRIPTION1, "Family page");
      // The description controls have consecutive ids. The third is left alone, so its field must
      // come out as zeros.
      t.SetDlgItemText(CCreateTemplateDlg::IDC_DESCRIPTION1 + 1, line79);
      t.SetDlgItemText(CCreateTemplateDlg::IDC_DESCRIPTION1 + 3, "Caf\xc3\xa9");
      t.SetDlgItemText(CCreateTemplateDlg::IDC_THUMBNAIL, (dir / "wide.bmp").string());
      return plat::IDOK;
    });
    p.view.OnCmdMsg(33235, plat::CmdPhase::Execute, nullptr);
    EXPECT_TRUE(r.Done());
  }
  std::vector<uint8_t> picture = Block(120, 30, kRed);
  std::string expected(picture.begin(), picture.end());
  // The accented letter is two bytes of UTF-8 in the dialog but the single byte E9 in the file.
  for (std::string field : {std::string("Family page"), line79, std::string(), std::string("Caf\xe9")}) {
    field.resize(80, '\0');
    expected += field;
  }
  expected += text;
  const std::string written = pvtest::ReadFile(dir / "family.tem");
  ASSERT_EQ(written.size(), 14720 + text.size());
  EXPECT_TRUE(written == expected);
  EXPECT_FALSE(p.doc.IsModified());

  // The template loader skips exactly the header; the placeholder is answered empty.
  PageDocumentState opened;
  opened.LoadPage(written, (dir / "family.tem").string(), PageDocKind::kTemplate);
  ASSERT_NE(opened.m_pText, nullptr);
  EXPECT_EQ(std::string(opened.m_pText, opened.m_nLength).find("<html><body>"), 0u);
  EXPECT_NE(std::string(opened.m_pText, opened.m_nLength).find(" was here</body></html>"), std::string::npos);
}

TEST(SaveFileAsTemplate, CancelWritesNothingAndAFailedWriteIsReported) {
  pvtest::TempDir dir;
  pvtest::ViewedPage p("<body>x</body>");
  {
    plat::Responder r;
    // Cancel comes after a file name was already chosen, so choosing it must not create the file.
    r.FileSave((dir / "a.tem").string()).Dialog(CCreateTemplateDlg::IDD, [](plat::Dialog&) { return plat::IDCANCEL; });
    p.view.OnCmdMsg(33235, plat::CmdPhase::Execute, nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "a.tem"));
  const std::string bad = (dir / "missing" / "b.tem").string();
  plat::Responder r;
  r.FileSave(bad).Dialog(CCreateTemplateDlg::IDD, [](plat::Dialog&) { return plat::IDOK; }).MessageBox(plat::IDOK);
  p.view.OnCmdMsg(33235, plat::CmdPhase::Execute, nullptr);
  // The file dialog, the description dialog, then the error message.
  ASSERT_EQ(r.asked().size(), 3u);
  EXPECT_NE(r.asked()[2].text.find(bad), std::string::npos);
}

}  // namespace

namespace {

TEST(TemplateTextReplacement, ThePromptStandsForTheTemplatesOwnTextAndAnEmptyAnswerIsKept) {
  struct Case {
    const char* typed;
    int button;
    bool answered;
  };
  // OK with an empty text is a real answer and replaces the string; Cancel returns false and
  // leaves the caller's string as it was.
  for (const Case& c : {Case{"Ann", plat::IDOK, true}, Case{"", plat::IDOK, true}, Case{"Bob", plat::IDCANCEL, false}}) {
    SCOPED_TRACE(c.typed);
    plat::Responder r;
    r.Dialog(CTemplateTextReplacementDlg::IDD, [&c](plat::Dialog& d) {
      EXPECT_EQ(d.GetDlgItemText(CTemplateTextReplacementDlg::IDC_PROMPT), "Your town");
      d.SetDlgItemText(CTemplateTextReplacementDlg::IDC_REPLACEMENT, c.typed);
      return c.button;
    });
    DialogTemplatePrompter prompter;
    std::string answer = "unchanged";
    EXPECT_EQ(prompter.AskText("Your town", answer), c.answered);
    EXPECT_EQ(answer, c.answered ? c.typed : "unchanged");
  }
  // A file placeholder: the open dialog with the placeholder's filter.
  plat::Responder r;
  r.FileOpen("/tmp/picture.gif");
  DialogTemplatePrompter prompter;
  std::string path;
  // The filter is description and pattern parted by bars, ended by two.
  EXPECT_TRUE(prompter.AskFile("GIF Files (*.gif)|*.gif||", path));
  EXPECT_EQ(path, "/tmp/picture.gif");
}

}  // namespace
