// The Insert commands of the source view, their dialogs answered by the
// scripted responder, byte for byte.
#include <gtest/gtest.h>

#include <functional>

#include "page/editing/undo.h"
#include "page/source/source_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/responder.h"
#include "source_fixture.h"
#include "support/responder_gtest.h"
#include "support/test_support.h"

namespace {

using plat::Responder;
using pvtest::SourceViewed;

// Runs each command through a member pointer on a fresh view, then checks the text, the selection
// left behind and the way back by Undo.
TEST(SourceInsertTest, PlaceholderCommandsSelectWhatToTypeOver) {
  struct Case {
    void (CSourceView::*command)();
    const char* inserted;
    const char* placeholder;
  } cases[] = {
      {&CSourceView::OnInsertComment, "\r\n<!-- INSERT COMMENT HERE -->\r\n", "INSERT COMMENT HERE"},
      {&CSourceView::OnInsertVBScriptBlock,
       "\r\n<script language=\"VBS\">\r\n<!--  \r\nINSERT SCRIPT HERE\r\n-->\r\n</script>\r\n", "INSERT SCRIPT HERE"},
      {&CSourceView::OnInsertJavaScriptBlock,
       "\r\n<script language=\"JavaScript\">\r\n<!--  \r\nINSERT SCRIPT HERE\r\n//-->\r\n</script>\r\n",
       "INSERT SCRIPT HERE"},
  };
  for (const Case& c : cases) {
    // Between two tags, over a selection that goes first.
    SourceViewed s("<p>xy</p>");
    // "<p>" takes offsets 0 to 2, so 3 to 5 selects "xy", which the insertion must remove.
    s.Select(3, 5);
    (s.view.*c.command)();
    const std::string want = std::string("<p>") + c.inserted + "</p>";
    EXPECT_EQ(s.Text(), want);
    // For the comment, the placeholder starts at 3 + 2 + 5 = 10, behind "<p>", the line break and
    // "<!-- ". It has 19 characters, so the selection must end at 29.
    const int at = static_cast<int>(want.find(c.placeholder));
    EXPECT_EQ(s.view.m_nCaret, at);
    EXPECT_EQ(s.view.m_nSelEnd, at + static_cast<int>(std::string(c.placeholder).size()));
    // Typing replaces the placeholder; one Undo takes the typing back, the next the insertion.
    s.Type("z");
    // No inserted text holds a "z", so finding one proves that the typed letter arrived.
    EXPECT_NE(s.Text().find("z"), std::string::npos);
    EXPECT_EQ(s.Text().find(c.placeholder), std::string::npos);
    s.view.OnEditUndo();
    s.view.OnEditUndo();
    EXPECT_EQ(s.Text(), "<p>xy</p>");
  }
}

// Offset 4 lies between the "h" and the "r" of "href". A refused command must leave the text alone
// and also take no undo snapshot, which CanUndo shows.
TEST(SourceInsertTest, RefusedInsideATag) {
  SourceViewed s("<a href=x>y</a>");
  s.Select(4, -1);
  s.view.OnInsertComment();
  Responder r;  // no dialog may be asked
  s.view.OnInsertApplet();
  EXPECT_EQ(s.Text(), "<a href=x>y</a>");
  EXPECT_FALSE(CanUndo(s.doc));
}

using Fill = std::function<void(plat::Dialog&)>;

// Runs each command twice on one view, first answered with OK and then with Cancel. Fields a case
// does not fill show which attributes are left out: "applet left" sets no radio button and gets no
// align.
TEST(SourceInsertTest, DialogCommandsBuildTheirTags) {
  struct Case {
    const char* name;
    void (CSourceView::*command)();
    int dialog;
    Fill fill;
    const char* inserted;
    // It is 11 for the object blocks, the length of "</object>" and its line break, so that the
    // caret stands in front of the end tag, where parameters go.
    int caretBack;  // from the end of the inserted text
  } cases[] = {
      {"embed", &CSourceView::OnInsertEmbeddedFile, 280,
       [](plat::Dialog& d) { d.SetDlgItemText(1473, "clip.avi"), d.SetDlgItemText(1476, "40"); },
       "<embed src=\"clip.avi\" height=\"40\">\r\n", 0},
      {"applet centre", &CSourceView::OnInsertApplet, 279,
       [](plat::Dialog& d) {
         d.SetDlgItemText(1465, "Ticker.class"), d.SetDlgItemText(1467, "200");
         // Checks 1471 within the group 1470 to 1472, which must come out as align=center.
         d.CheckRadioButton(1470, 1472, 1471);
       },
       "<applet\r\n     code=\"Ticker.class\"\r\n     width=\"200\"\r\n     align=center>\r\n", 0},
      {"applet left", &CSourceView::OnInsertApplet, 279,
       [](plat::Dialog& d) { d.SetDlgItemText(1464, "classes"), d.SetDlgItemText(1469, "moving text"); },
       "<applet\r\n     codebase=\"classes\"\r\n     alt=\"moving text\">\r\n", 0},
      {"meta", &CSourceView::OnInsertMetaTag, 278,
       [](plat::Dialog& d) { d.SetDlgItemText(1462, "keywords"), d.SetDlgItemText(1463, "a, b"); },
       "<meta name=\"keywords\" content=\"a, b\">\r\n", 0},
      {"object percent", &CSourceView::OnInsertObjectBlock, 272,
       [](plat::Dialog& d) {
         d.SetDlgItemText(1439, "50");
         // The two buttons are set separately, one off and one on. The full object case leaves
         // both alone and gets its width without a percent sign.
         d.CheckDlgButton(1440, 0), d.CheckDlgButton(1441, 1);  // Percent
       },
       "<object\r\n     width=\"50%\">\r\n</object>\r\n", 11},
      {"object full", &CSourceView::OnInsertObjectBlock, 272,
       [](plat::Dialog& d) {
         // The fields are filled in the order in which their attributes are expected in the tag.
         // The border of "0" must still be written, since only an empty field drops its attribute.
         d.SetDlgItemText(1435, "cb"), d.SetDlgItemText(1437, "o1"), d.SetDlgItemText(1436, "clsid:1");
         d.SetDlgItemText(1455, "2"), d.SetDlgItemText(1456, "3"), d.SetDlgItemText(1457, "0");
         d.SetDlgItemText(1448, "ct"), d.SetDlgItemText(1445, "d.bin");
         d.CheckDlgButton(1453, 1), d.CheckDlgButton(1454, 1);
         d.SetDlgItemText(1438, "nm"), d.SetDlgItemText(1449, "wait"), d.SetDlgItemText(1446, "ty");
         d.SetDlgItemText(1439, "10"), d.SetDlgItemText(1442, "20");
         d.CheckRadioButton(1450, 1452, 1452);
       },
       "<object\r\n     codebase=\"cb\"\r\n     id=\"o1\"\r\n     classid=\"clsid:1\"\r\n     hspace=\"2\""
       "\r\n     vspace=\"3\"\r\n     border=\"0\"\r\n     codetype=\"ct\"\r\n     data=\"d.bin\""
       "\r\n     declare\r\n     shapes\r\n     name=\"nm\"\r\n     standby=\"wait\"\r\n     type=\"ty\""
       "\r\n     width=\"10\"\r\n     height=\"20\"\r\n     align=right>\r\n</object>\r\n",
       11},
      {"param", &CSourceView::OnInsertObjectParameter, 273,
       [](plat::Dialog& d) { d.SetDlgItemText(1458, "speed"), d.SetDlgItemText(1459, "3"); },
       "<param name=\"speed\" value=\"3\">", 0},
  };
  for (const Case& c : cases) {
    SourceViewed s("<body></body>");
    s.Select(6, -1);
    {
      // The block ends this responder before the one that answers Cancel is set up.
      Responder r;
      r.Dialog(c.dialog, [&](plat::Dialog& d) {
        c.fill(d);
        return plat::IDOK;
      });
      (s.view.*c.command)();
      // Done is checked so that a command that never opened its dialog fails here too.
      EXPECT_TRUE(r.Done()) << c.name;
    }
    const std::string inserted = c.inserted;
    EXPECT_EQ(s.Text(), "<body>" + inserted + "</body>") << c.name;
    // The 6 is the length of "<body>". The param tag has 30 characters, so its caret belongs at
    // 36; the percent object has 39, which gives 6 + 39 - 11 = 34.
    EXPECT_EQ(s.view.m_nCaret, 6 + static_cast<int>(inserted.size()) - c.caretBack) << c.name;
    EXPECT_EQ(s.view.m_nSelEnd, -1) << c.name;
    // Cancel changes nothing and takes no snapshot.
    const std::string before = s.Text();
    {
      Responder r;
      r.Dialog(c.dialog, [](plat::Dialog&) { return plat::IDCANCEL; });
      (s.view.*c.command)();
    }
    EXPECT_EQ(s.Text(), before) << c.name;
    // One Undo must be enough. A snapshot taken by the cancelled run would use it up and leave the
    // tag in the text.
    s.view.OnEditUndo();
    EXPECT_EQ(s.Text(), "<body></body>") << c.name;
  }
}

// Unlike the placeholder commands, this one must not remove the selection: the tag goes in at the
// caret, in front of "keep", and the selection is dropped.
TEST(SourceInsertTest, ObjectCommandsKeepTheSelectedText) {
  SourceViewed s("<body>keep</body>");
  s.Select(6, 10);
  Responder r;
  r.Dialog(273, [](plat::Dialog& d) {
    // The value field stays empty, so the tag must come out with no value attribute.
    d.SetDlgItemText(1458, "n");
    return plat::IDOK;
  });
  s.view.OnInsertObjectParameter();
  EXPECT_EQ(s.Text(), "<body><param name=\"n\">keep</body>");
  EXPECT_EQ(s.view.m_nSelEnd, -1);
}

// A chosen file is written relative to the page's folder, unless it lies under a mapped local
// folder; then the server path replaces that folder.
TEST(SourceInsertTest, ScriptFilesAndEmbedBrowseWriteLinks) {
  pvtest::TempDir dir;
  SourceViewed s("<body></body>");
  s.doc.SetPathName((dir / "site/page.htm").string(), false);
  // The two lists are paired by position: "shared/tools.vbs" under this folder becomes
  // "/lib/tools.vbs".
  s.doc.m_PtlLocal = {(dir / "shared").string()};
  s.doc.m_PtlServer = {"/lib"};
  struct Case {
    void (CSourceView::*command)();
    std::string chosen, inserted;
  } cases[] = {
      {&CSourceView::OnInsertJavaScriptFile, (dir / "site/menu.js").string(),
       "<script language=\"JavaScript\" src=\"menu.js\">"},
      {&CSourceView::OnInsertVBScriptFile, (dir / "shared/tools.vbs").string(),
       "<script language=\"VBS\" src=\"/lib/tools.vbs\">"},
      // Beside the page's folder: named from it, as every chosen file is.
      {&CSourceView::OnInsertJavaScriptFile, (dir / "elsewhere/x.js").string(),
       "<script language=\"JavaScript\" src=\"../elsewhere/x.js\">"},
  };
  for (const Case& c : cases) {
    // Only the text and the caret start afresh for each case; the page's path and the folder
    // mapping stay as set above.
    s.doc.SetText("<body></body>", 1024);
    s.Select(6, -1);
    Responder r;
    r.FileOpen(c.chosen);
    (s.view.*c.command)();
    EXPECT_EQ(s.Text(), "<body>" + c.inserted + "</body>");
  }
  s.doc.SetText("<body></body>", 1024);
  s.Select(6, -1);
  Responder r;
  r.Dialog(280, [](plat::Dialog& d) {
     // Browsing happens while the dialog is still open, so the file answer is queued behind the
     // dialog's own. OK then inserts the link that browsing filled in.
     static_cast<CEmbeddedFileDlg&>(d).OnBrowse();
     return plat::IDOK;
   }).FileOpen((dir / "site/media/tune.mid").string());
  s.view.OnInsertEmbeddedFile();
  EXPECT_EQ(s.Text(), "<body><embed src=\"media/tune.mid\">\r\n</body>");
}

}  // namespace
