// Edit > Find... and Edit > Replace... on a page view through the real
// dialogs, answered by the scripted responder.
#include <gtest/gtest.h>

#include "marked_text.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/find_dialogs.h"
#include "page/editing/tokens.h"
#include "page/view/quorin_view.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

using edittest::LaidOut;
using plat::Responder;

// Drives Find and Replace on a laid-out page through their dialogs. Each test queues its answers
// in a Responder before calling the view's command, and the dialog callback fills in the fields,
// clicks buttons and returns the id that closes the dialog. The tests then check the text, caret,
// scroll position, undo state or the messages asked. The search ignores case, as Dog is replaced
// along with dog.
TEST(FindCommands, ReplaceAllReplacesEveryOccurrenceAsOneUndoStep) {
  InstallPageCommands();
  const std::string page = "<html><body>dog <b>Dog</b><br>dog</body></html>";
  LaidOut f("|" + page);
  Responder r;
  r.Dialog(IDD_REPLACE, [](plat::Dialog& d) {
    d.SetDlgItemText(IDC_REPLACE_FIND_TEXT, "dog");
    d.SetDlgItemText(IDC_REPLACE_WITH, "cat");
    return IDC_REPLACE_ALL;
  });
  f.p.view.OnEditReplace();
  EXPECT_EQ(f.Text(), "<html><body>cat <b>cat</b><br>cat</body></html>");
  f.p.view.OnEditUndo();
  EXPECT_EQ(f.Text(), page);
  EXPECT_TRUE(r.Done());
}

TEST(FindCommands, ReplaceAllOfAbsentTextSaysSoAndLeavesNoStep) {
  LaidOut f("|<html><body>dog</body></html>");
  const int undoTop = f.p.doc.m_nUndoTop;
  Responder r;
  r.Dialog(IDD_REPLACE, [](plat::Dialog& d) {
     d.SetDlgItemText(IDC_REPLACE_FIND_TEXT, "cow");
     // Queued after the dialog, so the message is entry 1 in asked and the dialog entry 0.
     return IDC_REPLACE_ALL;
   }).MessageBox(plat::IDOK);
  f.p.view.OnEditReplace();
  ASSERT_EQ(r.asked().size(), 2u);
  EXPECT_EQ(r.asked()[1].text, "Cannot find 'cow'");
  EXPECT_EQ(f.p.doc.m_nUndoTop, undoTop);
}

TEST(FindCommands, ReplaceInTheDialogReplacesTheFoundMatchAndStaysOpen) {
  LaidOut f("|<html><body>big <i>dog</i> and big dog</body></html>");
  Responder r;
  r.Dialog(IDD_REPLACE, [](plat::Dialog& d) {
    d.SetDlgItemText(IDC_REPLACE_FIND_TEXT, "big dog");
    d.SetDlgItemText(IDC_REPLACE_WITH, "cat");
    // Replace acts on the match that is currently found, so Find Next has to come first.
    d.ClickButton(IDC_REPLACE_FIND_NEXT);
    d.ClickButton(plat::IDOK);  // Replace
    return plat::IDCANCEL;      // Close
  });
  f.p.view.OnEditReplace();
  // The match runs across the i tag: the replacement goes where the match began and the emptied i
  // element stays. The later match is untouched.
  EXPECT_EQ(f.Text(), "<html><body>cat<i></i> and big dog</body></html>");
}

TEST(FindCommands, FindNextScrollsTheFoundTextIntoView) {
  std::string body;
  for (int i = 0; i < 300; ++i) body += "<p>Paragraph number " + std::to_string(i) + ".</p>";
  LaidOut f("|<html><body>" + body + "</body></html>");
  // Starting at the top ensures that the later position results from the search.
  ASSERT_EQ(f.p.view.GetScrollPosition().y, 0);
  Responder r;
  r.Dialog(IDD_FIND, [](plat::Dialog& d) {
    d.SetDlgItemText(IDC_FIND_TEXT, "number 250");
    d.ClickButton(IDC_FIND_NEXT);
    return plat::IDCANCEL;
  });
  f.p.view.OnEditFind();
  const int k = TokenAt(f.page(), f.Text(), f.page().m_nCaret);
  ASSERT_GE(k, 0);
  const int top = f.page().m_TokenTop[static_cast<size_t>(k)];
  const int y = f.p.view.GetScrollPosition().y;
  const int height = f.p.view.GetClientRect().Height();
  // The token's top and bottom must both lie within the visible height, so a partly shown line
  // fails.
  EXPECT_GE(top, y);
  EXPECT_LE(top + f.page().m_TokenHeight[static_cast<size_t>(k)], y + height);
}

TEST(FindCommands, FindNextWalksASeriesUntilItComesRound) {
  LaidOut f("|<html><body>x one x two</body></html>");
  Responder r;
  std::vector<int> carets;
  r.Dialog(IDD_FIND, [&](plat::Dialog& d) {
     d.SetDlgItemText(IDC_FIND_TEXT, "x");
     for (int i = 0; i < 3; ++i) {
       d.ClickButton(IDC_FIND_NEXT);
       // Recorded after each click, since only the last position could be read once the dialog has
       // closed.
       carets.push_back(f.page().m_nCaret);
     }
     return plat::IDCANCEL;
   }).MessageBox(plat::IDOK);
  f.p.view.OnEditFind();
  const std::string text = f.Text();
  const int first = static_cast<int>(text.find("x one")), second = static_cast<int>(text.find("x two"));
  // The third click wraps to the first match, and the message tells the user that the series is
  // complete.
  EXPECT_EQ(carets, (std::vector<int>{first, second, first}));
  ASSERT_EQ(r.asked().size(), 2u);
  EXPECT_EQ(r.asked()[1].text, "Done searching for 'x'");
}

}  // namespace
