// Find and Replace in the program's own window: Ctrl+F and Ctrl+H on an open
// page, the dialogs answered as a user would, and the change taken back by
// one Undo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/child_frame.h"
#include "page/dialogs/find_dialogs.h"
#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/window_host.h"
#include "platform/ui/responder.h"
#include "page_window_fixture.h"

namespace {

// Starts the program on a page file under its install folder and drives it with key strokes.
// Dialog answers are queued in a Responder before the key that opens the dialog, because the
// dialog is answered while that key press is still being handled.
class FindWindowTest : public apptest::PageWindowTest {
 protected:
  CQuorinView* OpenPage(const std::string& text) { return StartOnPageWithFocus(page, text); }

  std::filesystem::path page = install / "myfiles/find.htm";
};

// The words "big dog" occur twice, once with a tag between them and once with a line break, so a
// plain search of the source would find neither.
const std::string kPage = "<html><body>\r\nA big <b>dog</b> met a big\r\ndog.\r\n</body></html>";

TEST_F(FindWindowTest, CtrlFFindsAcrossTagsAndCtrlHReplacesEveryOccurrenceAsOneUndo) {
  CQuorinView* view = OpenPage(kPage);
  ASSERT_NE(view, nullptr);
  QWidget* keys = view->host();
  plat::Responder r;
  std::vector<std::pair<int, int>> found;
  // The positions are taken inside the callback, while the dialog is open, because each Find Next
  // moves the selection. The search text is in capitals to show that case is ignored.
  r.Dialog(IDD_FIND, [&](plat::Dialog& d) {
    d.SetDlgItemText(IDC_FIND_TEXT, "BIG DOG");
    d.ClickButton(IDC_FIND_NEXT);
    found.emplace_back(view->m_Page.m_nCaret, view->m_Page.m_nSelEnd);
    d.ClickButton(IDC_FIND_NEXT);
    found.emplace_back(view->m_Page.m_nCaret, view->m_Page.m_nSelEnd);
    return plat::IDCANCEL;
  });
  QTest::keyClick(keys, Qt::Key_F, Qt::ControlModifier);
  const int first = static_cast<int>(kPage.find("big <b>")), second = static_cast<int>(kPage.find("big\r\n"));
  ASSERT_EQ(found.size(), 2u);
  // The caret is at the start of the match and the selection ends just past it, both as offsets
  // into the source: 16 to 26 here, with the tag inside, and 37 to 45 for the second match.
  EXPECT_EQ(found[0], std::make_pair(first, static_cast<int>(kPage.find("</b>"))));
  EXPECT_EQ(found[1], std::make_pair(second, static_cast<int>(kPage.find("."))));

  r.Dialog(IDD_REPLACE, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_REPLACE_FIND_TEXT), "BIG DOG");  // the last find text comes back
    d.SetDlgItemText(IDC_REPLACE_WITH, "cat");
    // The caret stands at the second match by now; this scope takes in the first one as well.
    d.SetCurSel(IDC_REPLACE_SCOPE, kFindScopeAll);
    return IDC_REPLACE_ALL;
  });
  Idle();
  QTest::keyClick(keys, Qt::Key_H, Qt::ControlModifier);
  // The tags inside the first match survive and "cat" goes in front of them. The line break inside
  // the second match is replaced with it.
  EXPECT_EQ(Text(view), "<html><body>\r\nA cat<b></b> met a cat.\r\n</body></html>");
  EXPECT_TRUE(view->GetDocument()->IsModified());
  Idle();
  QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(view), kPage);
  EXPECT_TRUE(r.Done());
}

TEST_F(FindWindowTest, FindingWhatIsNotThereSaysSoAndLeavesTheCaret) {
  CQuorinView* view = OpenPage(kPage);
  ASSERT_NE(view, nullptr);
  const int caret = view->m_Page.m_nCaret;
  plat::Responder r;
  r.Dialog(IDD_FIND, [](plat::Dialog& d) {
     d.SetDlgItemText(IDC_FIND_TEXT, "cow");
     d.ClickButton(IDC_FIND_NEXT);
     return plat::IDCANCEL;
   }).MessageBox(plat::IDOK);
  QTest::keyClick(view->host(), Qt::Key_F, Qt::ControlModifier);
  // The Find dialog is the first question and the message box, raised while it is open, the
  // second.
  ASSERT_EQ(r.asked().size(), 2u);
  EXPECT_EQ(r.asked()[1].text, "Cannot find 'cow'");
  EXPECT_EQ(view->m_Page.m_nCaret, caret);
}

// The page view finds and replaces the text it shows: a reference is the
// one character it stands for, and the replacement is written as text.
TEST_F(FindWindowTest, FindAndReplaceAllTakeReferencesAsTheCharactersShown) {
  const std::string text = "<html><body>\r\nTom &amp; Jerry &lt;b&gt; caf&eacute;\r\n</body></html>";
  CQuorinView* view = OpenPage(text);
  ASSERT_NE(view, nullptr);
  QWidget* keys = view->host();
  plat::Responder r;
  std::pair<int, int> found;
  r.Dialog(IDD_FIND, [&](plat::Dialog& d) {
    // The last two bytes are a capital E acute in UTF-8, which must match the small one written as
    // a reference.
    d.SetDlgItemText(IDC_FIND_TEXT, "<b> CAF\xc3\x89");
    d.SetCurSel(IDC_FIND_SCOPE, kFindScopeAll);
    d.ClickButton(IDC_FIND_NEXT);
    found = {view->m_Page.m_nCaret, view->m_Page.m_nSelEnd};
    return plat::IDCANCEL;
  });
  QTest::keyClick(keys, Qt::Key_F, Qt::ControlModifier);
  // The 8 characters sought cover 21 characters of source, from the start of one reference to the
  // end of another.
  EXPECT_EQ(found, std::make_pair(static_cast<int>(text.find("&lt;")), static_cast<int>(text.find("\r\n</body>"))));
  EXPECT_EQ(r.asked().size(), 1u);  // no "Cannot find"

  // The order matters: the second replacement brings in an ampersand of its own, which the first
  // would change if it ran later.
  for (const auto& [sought, replacement] : {std::pair<const char*, const char*>{"&", "and"}, {"<b>", "<i> & \xc3\xa9"}}) {
    r.Dialog(IDD_REPLACE, [sought, replacement](plat::Dialog& d) {
      d.SetDlgItemText(IDC_REPLACE_FIND_TEXT, sought);
      d.SetDlgItemText(IDC_REPLACE_WITH, replacement);
      d.SetCurSel(IDC_REPLACE_SCOPE, kFindScopeAll);
      return IDC_REPLACE_ALL;
    });
    Idle();
    QTest::keyClick(keys, Qt::Key_H, Qt::ControlModifier);
  }
  // Only the shown ampersand became "and"; those that begin other references were left alone. The
  // second replacement is written with references, so its <i> does not become a tag.
  EXPECT_EQ(Text(view), "<html><body>\r\nTom and Jerry &lt;i&gt; &amp; &eacute; caf&eacute;\r\n</body></html>");
  EXPECT_TRUE(r.Done());
}

TEST_F(FindWindowTest, TheSourceViewFindsRepeatsWithF3AndReplacesAllAsOneUndo) {
  SetSetting("add_made_by", 0);
  const std::string text = "<html><body>\r\nThe banana.\r\n</body></html>";
  pvtest::WriteFile(page, text);
  ASSERT_TRUE(Start({page.string()}));
  plat::Document* doc = Documents().at(0);
  // The source view may not exist yet when Start returns, so the test waits up to 3 seconds for
  // it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return apptest::ViewOf<CSourceView>(doc) != nullptr; }, 3000));
  CSourceView* source = apptest::ViewOf<CSourceView>(doc);
  QApplication::processEvents();
  QWidget* keys = source->host();
  // The click gives the source view the keyboard and puts the caret near the top, before the word
  // sought.
  QTest::mouseClick(static_cast<plat::WindowHost*>(source->host())->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(2, 2));
  Idle();
  plat::Responder r;
  r.Dialog(IDD_FIND, [](plat::Dialog& d) {
    d.SetDlgItemText(IDC_FIND_TEXT, "an");
    d.ClickButton(IDC_FIND_NEXT);
    return plat::IDCANCEL;
  });
  QTest::keyClick(keys, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(source->m_nCaret, static_cast<int>(text.find("anana")));
  Idle();
  QTest::keyClick(keys, Qt::Key_F3);
  // F3 repeats the search without a dialog and moves on from the first "an" in "banana" to the
  // second, two characters further.
  EXPECT_EQ(source->m_nCaret, static_cast<int>(text.find("ana.")));

  r.Dialog(IDD_REPLACE, [](plat::Dialog& d) {
    d.SetDlgItemText(IDC_REPLACE_FIND_TEXT, "a");
    // The replacement contains the text sought, so replaced text must not be searched again: three
    // letters become six, and no more.
    d.SetDlgItemText(IDC_REPLACE_WITH, "aa");
    d.SetCurSel(IDC_REPLACE_SCOPE, kFindScopeAll);
    return IDC_REPLACE_ALL;
  });
  Idle();
  QTest::keyClick(keys, Qt::Key_H, Qt::ControlModifier);
  const std::string replaced = "<html><body>\r\nThe baanaanaa.\r\n</body></html>";
  EXPECT_EQ(std::string(source->Text()), replaced);
  CQuorinView* view = apptest::ViewOf<CQuorinView>(doc);
  ASSERT_NE(view, nullptr);
  bool shown = false;
  // Each token is a start and end offset into the text. A token that reads exactly as the new word
  // shows that the page view has parsed the changed source.
  for (int k = 0; k < view->m_Page.m_nTokenCount; ++k)
    shown |= replaced.compare(view->m_Page.m_TokenStart[k], view->m_Page.m_TokenEnd[k] - view->m_Page.m_TokenStart[k],
                              "baanaanaa.") == 0;
  EXPECT_TRUE(shown);  // the page view shows the new text
  Idle();
  QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
  // One Undo takes back all three replacements.
  EXPECT_EQ(std::string(source->Text()), text);
  EXPECT_TRUE(r.Done());
}

}  // namespace
