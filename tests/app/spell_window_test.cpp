// Spell Check in the program's own window: F7 on an open page, the modeless
// Spell Check dialog with the system dictionary's suggestions, a word
// replaced and another replaced everywhere, the end said, each change one Undo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/child_frame.h"
#include "page/commands/spell_check_dialog.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/window_host.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"
#include "page_window_fixture.h"

namespace {

class SpellWindowTest : public apptest::PageWindowTest {
 protected:
  // The page `text` open in the program, its page view given the keyboard.
  CQuorinView* OpenPage(const std::string& text) {
    SetSetting("auto_open_source", 0);
    SetSetting("add_made_by", 0);
    const auto page = install / "myfiles/spell.htm";
    pvtest::WriteFile(page, text);
    if (!Start({page.string()})) return nullptr;
    auto* child = dynamic_cast<CChildFrame*>(app->GetMainFrame()->MDIGetActive());
    auto* view = child ? dynamic_cast<CQuorinView*>(child->GetActiveView()) : nullptr;
    if (!view) return nullptr;
    QWidget* window = static_cast<QWidget*>(view->host())->window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    view->SetFocus();
    QApplication::processEvents();
    app->OnIdle(0);
    return view;
  }

  // F7 in the page view, and the Spell Check dialog it shows made the
  // active window (null when it shows none or never becomes active).
  static CSpellCheckDlg* PressF7AndActivateTheDialog(CQuorinView* view) {
    QTest::keyClick(view->host(), Qt::Key_F7);
    auto* dlg = static_cast<CSpellCheckDlg*>(view->m_Tools.m_pSpellDlg);
    QWidget* window = dlg ? plat::WidgetOf(*dlg) : nullptr;
    if (!window) return nullptr;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? dlg : nullptr;
  }
};

TEST_F(SpellWindowTest, F7ShowsEachUnknownWordAndReplacesIt) {
  const std::string text = "<html><body>\r\nWe recieve mail, teh mail <b>and</b> teh news.\r\n</body></html>";
  CQuorinView* view = OpenPage(text);
  ASSERT_NE(view, nullptr);

  QTest::keyClick(view->host(), Qt::Key_F7);
  auto* dlg = static_cast<CSpellCheckDlg*>(view->m_Tools.m_pSpellDlg);
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindow());
  EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_WORD), "recieve");
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(text.find("recieve")));
  EXPECT_EQ(view->m_Page.m_nSelEnd, static_cast<int>(text.find("recieve") + 7));
  const int receive = dlg->FindStringExact(IDC_SPELL_REPLACEMENT, -1, "receive");
  ASSERT_GE(receive, 0);
  dlg->UserSelect(IDC_SPELL_REPLACEMENT, receive);
  dlg->ClickButton(IDC_SPELL_REPLACE);
  ASSERT_EQ(view->m_Tools.m_pSpellDlg, dlg);
  EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_WORD), "teh");
  const int the = dlg->FindStringExact(IDC_SPELL_REPLACEMENT, -1, "the");
  ASSERT_GE(the, 0);
  dlg->UserSelect(IDC_SPELL_REPLACEMENT, the);
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  dlg->ClickButton(IDC_SPELL_REPLACE_ALL);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "Done spell checking");
  EXPECT_EQ(view->m_Tools.m_pSpellDlg, nullptr);
  EXPECT_EQ(Text(view), "<html><body>\r\nWe receive mail, the mail <b>and</b> the news.\r\n</body></html>");
  EXPECT_TRUE(view->GetDocument()->IsModified());

  app->OnIdle(0);
  QTest::keyClick(view->host(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(view), "<html><body>\r\nWe receive mail, the mail <b>and</b> teh news.\r\n</body></html>");
  app->OnIdle(0);
  QTest::keyClick(view->host(), Qt::Key_Z, Qt::ControlModifier);
  app->OnIdle(0);
  QTest::keyClick(view->host(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(view), text);
}

// The Spell Check dialog holds the keyboard through its stops; when the
// check ends the keys go to the page again, also where no window manager
// gives the focus back to the main window.
TEST_F(SpellWindowTest, AfterACheckWithSeveralStopsTheKeysGoToThePage) {
  const std::string text = "<html><body>\r\nWe recieve teh mail.\r\n</body></html>";
  CQuorinView* view = OpenPage(text);
  ASSERT_NE(view, nullptr);
  view->m_Page.m_nCaret = static_cast<int>(text.find("We"));
  view->m_Page.m_nSelEnd = -1;
  CSpellCheckDlg* dlg = PressF7AndActivateTheDialog(view);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_WORD), "recieve");
  dlg->SetDlgItemText(IDC_SPELL_REPLACEMENT, "receive");
  dlg->ClickButton(IDC_SPELL_REPLACE);
  QApplication::processEvents();
  EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_WORD), "teh");
  dlg->SetDlgItemText(IDC_SPELL_REPLACEMENT, "the");
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  dlg->ClickButton(IDC_SPELL_REPLACE);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "Done spell checking");
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), view->host());
  if (QWidget* keyboard = QApplication::focusWidget()) QTest::keyClicks(keyboard, "x");
  // Typed where the caret stood when the check began.
  EXPECT_EQ(Text(view), "<html><body>\r\nxWe receive the mail.\r\n</body></html>");
}

// An accented word is offered whole, and Replace, the dialog's default
// button, replaces the whole of it with the dictionary's first suggestion.
TEST_F(SpellWindowTest, ReplaceReplacesAnAccentedWordWhole) {
  const std::string text = "<html><body>\r\nWe met at the caf&eacute;\r\n</body></html>";
  CQuorinView* view = OpenPage(text);
  ASSERT_NE(view, nullptr);
  CSpellCheckDlg* dlg = PressF7AndActivateTheDialog(view);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_WORD), "caf\xc3\xa9");
  EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_REPLACEMENT), "cafe");
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  dlg->ClickButton(IDC_SPELL_REPLACE);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "Done spell checking");
  EXPECT_EQ(Text(view), "<html><body>\r\nWe met at the cafe\r\n</body></html>");
}

TEST_F(SpellWindowTest, F7AfterTheLastWordChecksThePageFromItsStart) {
  const std::string text = "<html>\r\n<body>\r\nRoses with a flowr\r\n</body>\r\n</html>\r\n";
  CQuorinView* view = OpenPage(text);
  ASSERT_NE(view, nullptr);
  view->m_Page.m_nCaret = static_cast<int>(text.find("flowr") + 5);
  view->m_Page.m_nSelEnd = -1;
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  QTest::keyClick(view->host(), Qt::Key_F7);
  EXPECT_TRUE(r.asked().empty()) << r.asked()[0].text;
  auto* dlg = static_cast<CSpellCheckDlg*>(view->m_Tools.m_pSpellDlg);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_WORD), "flowr");
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(text.find("flowr")));
  // Ignore: every word has been seen once, the check ends.
  dlg->ClickButton(IDC_SPELL_IGNORE);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "Done spell checking");
  EXPECT_EQ(r.asked()[0].caption, "Parvelle");  // the program's name, as on its main window
}

// When every word has been seen the caret is back where the check began
// (moved by the words replaced before it), not past the tags after it:
// typed there, a letter would land before a table the caret is drawn in.
TEST_F(SpellWindowTest, TheCheckEndsWithTheCaretWhereItBegan) {
  const std::string text =
      "<html><body>\r\nThiss is wrnog.\r\n<p>\r\n<table border><tr><td>Cell</td></tr></table>\r\n</body></html>";
  CQuorinView* view = OpenPage(text);
  ASSERT_NE(view, nullptr);
  view->m_Page.m_nCaret = static_cast<int>(text.find("wrnog.") + 6);
  view->m_Page.m_nSelEnd = -1;
  QTest::keyClick(view->host(), Qt::Key_F7);
  auto* dlg = static_cast<CSpellCheckDlg*>(view->m_Tools.m_pSpellDlg);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_WORD), "Thiss");
  dlg->SetDlgItemText(IDC_SPELL_REPLACEMENT, "This");
  dlg->ClickButton(IDC_SPELL_REPLACE);
  ASSERT_EQ(view->m_Tools.m_pSpellDlg, dlg);
  EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_WORD), "wrnog");
  dlg->SetDlgItemText(IDC_SPELL_REPLACEMENT, "wrong");
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  dlg->ClickButton(IDC_SPELL_REPLACE);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "Done spell checking");

  const std::string fixed =
      "<html><body>\r\nThis is wrong.\r\n<p>\r\n<table border><tr><td>Cell</td></tr></table>\r\n</body></html>";
  ASSERT_EQ(Text(view), fixed);
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(fixed.find("wrong.") + 6));
  EXPECT_EQ(view->m_Page.m_nSelEnd, -1);
  app->OnIdle(0);
  QTest::keyClicks(view->host(), "Z");
  EXPECT_NE(Text(view).find("wrong.Z\r\n<p>"), std::string::npos) << Text(view);
}

// Enter on each word offered, as a user goes through a check: a word the
// dictionary has no suggestion for, or whose box the user emptied, is kept
// (Replace waits for a text and Enter goes on), never replaced by nothing.
TEST_F(SpellWindowTest, EnterNeverReplacesAWordByAnEmptyBox) {
  const std::string text = "<html><body>\r\nTry zzxqv with cr&egrave;me br&ucirc;l&eacute;e and teh cake.\r\n</body></html>";
  CQuorinView* view = OpenPage(text);
  ASSERT_NE(view, nullptr);
  view->m_Page.m_nCaret = static_cast<int>(text.find("Try"));
  view->m_Page.m_nSelEnd = -1;
  CSpellCheckDlg* dlg = PressF7AndActivateTheDialog(view);
  ASSERT_NE(dlg, nullptr);
  QWidget* window = plat::WidgetOf(*dlg);
  auto enter = [&] {
    QWidget* keyboard = QApplication::focusWidget();
    QTest::keyClick(keyboard && window->isAncestorOf(keyboard) ? keyboard : window, Qt::Key_Return);
    QApplication::processEvents();
  };
  struct Stop {
    const char* word;
    bool replaceOffered;
  };
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  for (const Stop& stop : {Stop{"zzxqv", false}, Stop{"cr\xc3\xa8me", true}, Stop{"br\xc3\xbbl\xc3\xa9" "e", false},
                           Stop{"teh", false}}) {
    SCOPED_TRACE(stop.word);
    ASSERT_EQ(view->m_Tools.m_pSpellDlg, dlg);
    EXPECT_EQ(dlg->GetDlgItemText(IDC_SPELL_WORD), stop.word);
    // "teh" has suggestions: the user empties the box.
    if (std::string(stop.word) == "teh") dlg->UserType(IDC_SPELL_REPLACEMENT, "");
    EXPECT_EQ(dlg->IsWindowEnabled(IDC_SPELL_REPLACE), stop.replaceOffered);
    EXPECT_EQ(dlg->IsWindowEnabled(IDC_SPELL_REPLACE_ALL), stop.replaceOffered);
    enter();
  }
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "Done spell checking");
  EXPECT_EQ(Text(view), "<html><body>\r\nTry zzxqv with creme br&ucirc;l&eacute;e and teh cake.\r\n</body></html>");
}

}  // namespace
