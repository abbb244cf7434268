// Keys a user gives a page in the program's own window: the first keys into
// a new page, characters beyond Latin-1 from the keyboard and from an input
// method, and the shortcuts right after a dialog closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "page/view/quorin_doc.h"
#include "page/source/intl_chars_dlg.h"
#include "page/view/quorin_view.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/window_host.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"
#include "page_window_fixture.h"

namespace apptest {
namespace {

class PageKeysTest : public PageWindowTest {
 protected:
  // The program started without a welcome page, source view or credit line,
  // and File > New > Web Page: the page's view, or null when a step failed.
  CQuorinView* StartWithNewPage() {
    SetSetting("auto_open_welcome", 0);
    SetSetting("auto_open_source", 0);
    SetSetting("add_made_by", 0);
    return Start() ? NewPage() : nullptr;
  }
  // File > New > Web Page once more: the new page's view.
  CQuorinView* NewPage() {
    plat::Responder r;
    r.Dialog(kNewKindDialog, PickNewKind("Web Page"));
    if (!app->GetMainFrame()->SendCommand(plat::ID_FILE_NEW)) return nullptr;
    EXPECT_TRUE(r.Done());
    return ActiveView();
  }
  // Where the keyboard is: what a user's key reaches.
  static QWidget* Keyboard() { return QApplication::focusWidget(); }
  // Ctrl+S on a page never saved, the file dialog answered with `path`: the
  // bytes written there.
  std::string SaveNewPageWithKeys(const std::filesystem::path& path) {
    plat::Responder r;
    r.FileSave(path.string());
    Idle();
    QTest::keyClick(Keyboard(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(r.Done());
    return pvtest::ReadFile(path);
  }
  const std::filesystem::path file = install / "myfiles/keys.htm";
};

TEST_F(PageKeysTest, ANewPageShowsItsTextAndTakesEveryKeyTyped) {
  CQuorinView* view = StartWithNewPage();
  ASSERT_NE(view, nullptr);
  // Laid out at once, as a page opened from a file is.
  EXPECT_GT(TokenCountOf(view->m_Page), 0);
  ASSERT_NE(Keyboard(), nullptr);
  QTest::keyClicks(Keyboard(), "abc");
  WaitForLayout(view);
  EXPECT_NE(Text(view).find("<body>abc\r\n</body>"), std::string::npos) << Text(view);
  const std::string saved = SaveNewPageWithKeys(install / "myfiles/new.htm");
  EXPECT_NE(saved.find("<body>abc\r\n</body>"), std::string::npos) << saved;
}

// The first key copies none of the page for its undo snapshot (nor takes
// the block the idle pass made ready after the page opened): the copy waits
// for the program's next idle pass; Undo gives the page back as it was.
TEST_F(PageKeysTest, TheFirstKeysUndoCopyWaitsForTheIdlePassAndItsRoom) {
  CQuorinView* view = StartOnPageWithFocus(file, "<html><body><p>Opened page words.</p></body></html>\r\n");
  ASSERT_NE(view, nullptr);
  CQuorinDoc* doc = view->GetQuorinDoc();
  const std::string opened = Text(view);
  EXPECT_TRUE(doc->m_UndoSpare.valid()) << "made at idle, before any key";
  ASSERT_NE(Keyboard(), nullptr);
  QTest::keyClicks(Keyboard(), "x");
  WaitForLayout(view);
  EXPECT_EQ(doc->m_nPendingUndoSlot, kUndoNewest) << "the key's snapshot waits for its copy";
  EXPECT_EQ(doc->m_UndoText[kUndoNewest], nullptr) << "the key took no block";
  Idle();
  EXPECT_EQ(doc->m_nPendingUndoSlot, -1) << "the idle pass made the copy";
  EXPECT_NE(doc->m_UndoText[kUndoNewest], nullptr);
  ASSERT_NE(Text(view), opened);
  view->OnEditUndo();
  EXPECT_EQ(Text(view), opened);
}

// The idle pass after a page opens also moves the room of the per-byte
// lists to where the first key goes (behind the body tag on a page never
// clicked, else the caret), so that key moves none of them; a click moves
// it along at the next idle pass. The first key marks the document modified
// at once, and the window's title shows the mark once the view has painted
// the key: the typed text is on screen first.
TEST_F(PageKeysTest, TheFirstKeyFindsItsRoomAndIsPaintedBeforeTheTitlesMark) {
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < 40; ++i) page += "<p>Opened page words of paragraph " + std::to_string(i) + ".</p>\r\n";
  CQuorinView* view = StartOnPageWithFocus(file, page + "</body></html>\r\n");
  ASSERT_NE(view, nullptr);
  CQuorinDoc* doc = view->GetQuorinDoc();
  Idle();
  const size_t bodyEnd = page.find("<body>") + 6;
  EXPECT_EQ(view->m_Page.m_CharWidths.GapAt(), bodyEnd);
  EXPECT_EQ(view->m_Page.m_CharHeights.GapAt(), bodyEnd);
  plat::FrameWnd* frame = view->GetParentFrame();
  const std::string title = frame->GetWindowText();
  ASSERT_EQ(title.find('*'), std::string::npos);
  ASSERT_NE(Keyboard(), nullptr);
  QTest::keyClicks(Keyboard(), "x");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(frame->GetWindowText(), title) << "no mark before the view painted the key";
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetWindowText() == title + " *"; }, 3000));
  EXPECT_EQ(Text(view).substr(bodyEnd, 1), "x");
  // A caret put further down (as a click puts it): the next idle pass takes the room there.
  const int at = static_cast<int>(Text(view).find("paragraph 3."));
  view->m_Page.m_nCaret = at;
  Idle();
  EXPECT_EQ(view->m_Page.m_CharWidths.GapAt(), static_cast<size_t>(at));
}

// A title typed on a new page and made a heading with Text > Header Type:
// Enter at its end starts a paragraph after the heading, not inside it.
TEST_F(PageKeysTest, EnterAtTheEndOfANewHeadingStartsAParagraphAfterIt) {
  CQuorinView* view = StartWithNewPage();
  ASSERT_NE(view, nullptr);
  QTest::keyClicks(Keyboard(), "My Garden");
  WaitForLayout(view);
  ASSERT_TRUE(app->GetMainFrame()->SendCommand(32796));  // Text > Header Type > 1
  Idle();
  QTest::keyClick(Keyboard(), Qt::Key_End);
  QTest::keyClick(Keyboard(), Qt::Key_Return);
  QTest::keyClicks(Keyboard(), "Roses");
  WaitForLayout(view);
  const std::string text = Text(view);
  const size_t headingEnd = text.find("</h1>"), roses = text.find("Roses");
  ASSERT_NE(headingEnd, std::string::npos) << text;
  EXPECT_LT(text.find("My Garden"), headingEnd) << text;
  EXPECT_GT(roses, headingEnd) << text;
  EXPECT_NE(text.find("<p>Roses"), std::string::npos) << text;
}

TEST_F(PageKeysTest, CharactersBeyondLatin1AreWrittenAsReferencesTheLayoutMeasures) {
  SetSetting("add_made_by", 0);
  CQuorinView* view = StartOnPageWithFocus(file, "<html><body>\r\nab\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "ab"));
  QTest::keyClick(Keyboard(), Qt::Key_Right);
  // The euro sign, curly quotes and a dash from the keyboard, a pound sign,
  // then a letter an input method composed.
  for (const char16_t c : {u'\u20AC', u'\u201C', u'\u201D', u'\u2013', u'\u00A3'}) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(Keyboard(), &key);
  }
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("\xe4\xb8\xad"));
  QApplication::sendEvent(Keyboard(), &composed);
  WaitForLayout(view);
  const std::string typed = "a&#8364;&#8220;&#8221;&#8211;&pound;&#20013;b";
  EXPECT_EQ(Text(view), "<html><body>\r\n" + typed + "\r\n</body></html>");
  // The euro sign takes the room of the character it names.
  const int euro = static_cast<int>(Text(view).find("&#8364;"));
  ASSERT_LT(euro, static_cast<int>(view->m_Page.m_CharWidths.size()));
  EXPECT_GT(view->m_Page.m_CharWidths[euro], 0);
  Idle();
  QTest::keyClick(Keyboard(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(pvtest::ReadFile(file), "<html><body>\r\n" + typed + "\r\n</body></html>");
}

// Chinese, Cyrillic and an emoji typed into a new page, as a user meets
// them: each drawn in the window inside the room the layout gives it, a
// drag across one selects that one alone for Delete, and the saved file
// holds the references of those left.
TEST_F(PageKeysTest, CharactersBeyondWindows1252AreDrawnSelectedAndSavedAsTyped) {
  CQuorinView* view = StartWithNewPage();
  ASSERT_NE(view, nullptr);
  QTest::keyClicks(Keyboard(), "x");
  QKeyEvent zhe(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(u'\u0416')));
  QApplication::sendEvent(Keyboard(), &zhe);
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("\xe4\xb8\xad\xf0\x9f\x98\x80"));
  QApplication::sendEvent(Keyboard(), &composed);
  QTest::keyClicks(Keyboard(), "y");
  WaitForLayout(view);
  const std::string run = "x&#1046;&#20013;&#128512;y";
  ASSERT_NE(Text(view).find("<body>" + run), std::string::npos) << Text(view);

  // Drawn: ink inside each character's room on the window.
  Idle();
  EXPECT_EQ(ReferencesWithoutInk(view, run), std::vector<int>{});

  // A drag from the left edge of the Chinese character to the emoji's
  // selects the one character, and Delete takes its reference whole.
  const PageRecord& page = view->m_Page;
  const int at = static_cast<int>(Text(view).find(run));
  const QPoint origin = PointOfRun(view, run, 0) - QPoint(0, 3);
  const int zhongAt = static_cast<int>(run.find("&#20013;"));
  int zhongX = origin.x();
  for (int i = at; i < at + zhongAt; ++i) zhongX += page.m_CharWidths[static_cast<size_t>(i)];
  const int zhongW = page.m_CharWidths[static_cast<size_t>(at + zhongAt)];
  const QPoint from(zhongX + 1, origin.y() + 3), to(zhongX + zhongW + 1, origin.y() + 3);
  QTest::mousePress(Port(view), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(Port(view), to);
  QTest::mouseRelease(Port(view), Qt::LeftButton, Qt::NoModifier, to);
  Idle();
  EXPECT_EQ(view->m_Page.m_nCaret, at + zhongAt);
  EXPECT_EQ(view->m_Page.m_nSelEnd, at + zhongAt + 8);
  QTest::keyClick(Keyboard(), Qt::Key_Delete);
  WaitForLayout(view);
  const std::string left = "x&#1046;&#128512;y";
  EXPECT_NE(Text(view).find("<body>" + left), std::string::npos) << Text(view);

  const std::string saved = SaveNewPageWithKeys(install / "myfiles/characters.htm");
  EXPECT_NE(saved.find("<body>" + left + "\r\n</body>"), std::string::npos) << saved;
}

TEST_F(PageKeysTest, ShortcutsAnswerRightAfterADialogCloses) {
  SetSetting("add_made_by", 0);
  CQuorinView* view = StartOnPageWithFocus(file, "<html><body>\r\nab\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "ab"));
  QTest::keyClicks(Keyboard(), "x");
  WaitForLayout(view);
  ASSERT_TRUE(view->GetDocument()->IsModified());

  // A real dialog, closed by its Esc key as soon as it shows.
  plat::Responder::AllowRealDialogOnce();
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&closer] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      closer.stop();
      QTest::keyClick(dialog, Qt::Key_Escape);
    }
  });
  closer.start(10);
  Idle();
  ASSERT_TRUE(app->GetMainFrame()->SendCommand(33109));  // File > Preferences...
  closer.stop();
  Settle();
  Idle();
  // The keyboard is back where it was: on the page, in the active window.
  EXPECT_EQ(Keyboard(), view->host());
  QTest::keyClick(view->host(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(view->GetDocument()->IsModified());
  EXPECT_EQ(pvtest::ReadFile(file), "<html><body>\r\nxab\r\n</body></html>");
}

// The International Characters palette takes the keyboard while it is
// used; when it closes, the keys go to the page again, also where no window
// manager gives the focus back to the main window.
TEST_F(PageKeysTest, AfterTheInternationalCharactersPaletteClosesTheKeysGoToThePage) {
  CQuorinView* view = StartOnPageWithFocus(file, "<html><body>\r\nab\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "ab"));
  ASSERT_TRUE(app->GetMainFrame()->SendCommand(33218));  // Text > International Characters
  auto* palette = view->m_Tools.m_pIntlCharsDlg;
  ASSERT_NE(palette, nullptr);
  QWidget* window = plat::WidgetOf(*palette);
  ASSERT_NE(window, nullptr);
  palette->ClickButton(1424);  // the first letter, A with a grave accent
  Settle();
  // The palette is the window the user works in, and Close is pressed there.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Settle();
  ASSERT_EQ(QApplication::activeWindow(), window);
  palette->ClickButton(plat::IDOK);  // Close
  Settle();
  EXPECT_EQ(view->m_Tools.m_pIntlCharsDlg, nullptr);
  EXPECT_EQ(Keyboard(), view->host());
  if (Keyboard()) QTest::keyClicks(Keyboard(), "x");
  WaitForLayout(view);
  EXPECT_EQ(Text(view), "<html><body>\r\n&Agrave;xab\r\n</body></html>");
}

// A menu opened and closed with Esc without choosing anything: the next
// click into the page places the caret, as any click into the page the
// keyboard was in does, and the next keys are typed there.
TEST_F(PageKeysTest, TheFirstClickAfterAMenuClosedWithEscPlacesTheCaret) {
  SetSetting("add_made_by", 0);
  CQuorinView* view = StartOnPageWithFocus(file, "<html><body>\r\nfirst second\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "second"));
  QTest::keyClick(Keyboard(), Qt::Key_End);
  Idle();
  QMenuBar* bar = MainWindow()->menuBar();
  QAction* edit = nullptr;
  for (QAction* a : bar->actions())
    if (a->text().remove('&') == "Edit") edit = a;
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(edit).center());
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(popup, Qt::Key_Escape);
  // The window system gives the main window back its activation (the
  // offscreen platform leaves that to the program).
  MainWindow()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow()));
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "first"));
  QTest::keyClicks(Keyboard(), "Q");
  WaitForLayout(view);
  EXPECT_EQ(Text(view), "<html><body>\r\nQfirst second\r\n</body></html>");
}


// A paragraph style chosen on a new page before anything is typed: the
// element stands at the caret in the body, takes the words typed next, and
// the page keeps its end tags.
TEST_F(PageKeysTest, AParagraphStyleChosenOnANewEmptyPageTakesTheWordsTypedNext) {
  struct Case {
    const char* name;
    unsigned id;    // a menu command, or 0: the style box's item
    int boxItem;
    const char* body;  // what the saved page holds from its body tag on
  };
  const Case cases[] = {
      {"Text > Header Type > 1", 32796, 0, "<body>\r\n<h1>Title</h1>\r\n<p>para\r\n</body>\r\n</html>\r\n"},
      {"Text > Header Type > 6", 32805, 0, "<body>\r\n<h6>Title</h6>\r\n<p>para\r\n</body>\r\n</html>\r\n"},
      {"Heading 2 in the style box", 0, 2, "<body>\r\n<h2>Title</h2>\r\n<p>para\r\n</body>\r\n</html>\r\n"},
      {"Address", 33131, 0, "<body>\r\n<address>Title\r\n<p>para\r\n</address>\r\n</body>\r\n</html>\r\n"},
      {"Text > Preformatted", 33067, 0, "<body>\r\n<pre>Title\r\n<p>para\r\n</pre>\r\n</body>\r\n</html>\r\n"},
      {"Text > Blockquote", 33069, 0,
       "<body>\r\n<blockquote>Title\r\n<p>para\r\n</blockquote>\r\n</body>\r\n</html>\r\n"},
      {"Align Center", 33128, 0, "<body>\r\n<center>\r\nTitle\r\n<p>para\r\n</center>\r\n</body>\r\n</html>\r\n"},
  };
  ASSERT_TRUE(StartWithNewPage());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQuorinView* view = NewPage();
    ASSERT_NE(view, nullptr);
    if (c.id) {
      QAction* action = MenuAction(MainWindow(), c.id);
      if (!action) {  // Address is a button of the Formatting bar only
        ASSERT_TRUE(app->GetMainFrame()->SendCommand(c.id));
      } else {
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
      }
    } else {
      app->GetMainFrame()->m_wndParaStyleBox->UserSelect(c.boxItem);
    }
    Idle();
    QTest::keyClicks(Keyboard(), "Title");
    QTest::keyClick(Keyboard(), Qt::Key_Return);
    QTest::keyClicks(Keyboard(), "para");
    WaitForLayout(view);
    const std::string page = SaveNewPageWithKeys(install / ("myfiles/styled" + std::to_string(++n) + ".htm"));
    const size_t body = page.find("<body>");
    ASSERT_NE(body, std::string::npos) << page;
    EXPECT_EQ(page.substr(body), c.body);
    view->GetDocument()->OnCloseDocument();
    Settle();
  }
}

// Insert > Link > Link to another Web Page on a new page, twice: each time
// the dialog opens with no description of its own, and a full stop typed
// after Right stands right behind the link, as after a bold run.
TEST_F(PageKeysTest, AFullStopTypedAfterANewLinkFollowsItDirectly) {
  CQuorinView* view = StartWithNewPage();
  ASSERT_NE(view, nullptr);
  for (const char* words : {"home page", "contact"}) {
    SCOPED_TRACE(words);
    plat::Responder r;
    r.MessageBox(plat::IDNO);  // not saved yet: link all the same
    r.Dialog(159, [words](plat::Dialog& d) {
      EXPECT_EQ(d.GetDlgItemText(1212), "");
      d.SetDlgItemText(1010, "http://example.com/");
      d.SetDlgItemText(1212, words);
      return plat::IDOK;
    });
    QAction* link = MenuAction(MainWindow(), 33812);
    ASSERT_NE(link, nullptr);
    link->trigger();
    EXPECT_TRUE(r.Done());
    Idle();
    QTest::keyClick(Keyboard(), Qt::Key_Right);
    QTest::keyClicks(Keyboard(), ".");
    QTest::keyClick(Keyboard(), Qt::Key_Return);
    WaitForLayout(view);
    Idle();
  }
  const std::string page = SaveNewPageWithKeys(install / "myfiles/links.htm");
  EXPECT_NE(page.find("<body><a HREF=\"http://example.com/\">home page</a>.\r\n"
                      "<p><a HREF=\"http://example.com/\">contact</a>.\r\n"),
            std::string::npos)
      << page;
}

// End, Enter at the end of the words before a table: the new empty
// paragraph's caret is drawn above the table, and typing goes there.
TEST_F(PageKeysTest, TheCaretOfAnEmptyParagraphBeforeATableIsDrawnAboveIt) {
  CQuorinView* view = StartOnPageWithFocus(
      file, "<html><body>\r\nText\r\n<table border><tr><td>cell</td></tr></table>\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "Text", 2));
  QTest::keyClick(Keyboard(), Qt::Key_End);
  QTest::keyClick(Keyboard(), Qt::Key_Return);
  WaitForLayout(view);
  Port(view)->repaint();
  ASSERT_FALSE(view->m_Page.m_TableY.empty());
  const int textY = PointOfRun(view, "Text").y() + view->GetScrollPosition().y;
  EXPECT_GT(view->m_Paint.m_ptCaretBar.y, textY);
  EXPECT_LT(view->m_Paint.m_ptCaretBar.y, view->m_Page.m_TableY[0]);
  // The point the status bar shows and the input method reads is the one drawn.
  EXPECT_EQ(view->m_Page.m_ptCaret[0], view->m_Paint.m_ptCaretBar.x);
  EXPECT_EQ(view->m_Page.m_ptCaret[1], view->m_Paint.m_ptCaretBar.y);
  QTest::keyClicks(Keyboard(), "x");
  WaitForLayout(view);
  EXPECT_EQ(Text(view), "<html><body>\r\nText\r\n<p>x\r\n<table border><tr><td>cell</td></tr></table>\r\n</body></html>");
}

// End, Enter at the end of a heading with a table right after it: the new
// paragraph and what is typed go between the heading and the table, not
// into the table's first cell.
TEST_F(PageKeysTest, EnterAtTheEndOfAHeadingBeforeATableStartsAParagraphAboveIt) {
  SetSetting("add_made_by", 0);
  CQuorinView* view = StartOnPageWithFocus(
      file, "<html><body>\r\n<h1>Title</h1><table border=1><tr><td>cell</td></tr></table>\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "Title", 2));
  QTest::keyClick(Keyboard(), Qt::Key_End);
  QTest::keyClick(Keyboard(), Qt::Key_Return);
  QTest::keyClicks(Keyboard(), "x");
  WaitForLayout(view);
  Idle();
  QTest::keyClick(Keyboard(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(pvtest::ReadFile(file),
            "<html><body>\r\n<h1>Title</h1>\r\n<p>x\r\n<table border=1><tr><td>cell</td></tr></table>\r\n"
            "</body></html>");
}

// A paragraph deleted and a few words typed in its place: the words are one
// undo step, so the paragraph is two steps back, and a Redo types them again.
TEST_F(PageKeysTest, ADeletedParagraphIsTwoUndoStepsBehindTheWordsTypedAfterIt) {
  const std::string page = "<html><body>\r\n<p>The first paragraph of the page.\r\n<p>Second.\r\n</body></html>";
  CQuorinView* view = StartOnPageWithFocus(file, page);
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "first", 2));
  QTest::keyClick(Keyboard(), Qt::Key_Home);
  QTest::keyClick(Keyboard(), Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(Keyboard(), Qt::Key_Delete);
  QTest::keyClicks(Keyboard(), "Hello world");
  WaitForLayout(view);
  const std::string typed = Text(view);
  ASSERT_NE(typed.find("<p>Hello world"), std::string::npos) << typed;
  QTest::keyClick(Keyboard(), Qt::Key_Z, Qt::ControlModifier);
  Idle();
  EXPECT_EQ(Text(view).find("Hello"), std::string::npos) << Text(view);
  EXPECT_EQ(Text(view).find("first"), std::string::npos) << Text(view);
  QTest::keyClick(Keyboard(), Qt::Key_Z, Qt::ControlModifier);
  Idle();
  EXPECT_EQ(Text(view), page);
  QTest::keyClick(Keyboard(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(pvtest::ReadFile(file), page);
  Idle();
  QTest::keyClick(Keyboard(), Qt::Key_Y, Qt::ControlModifier);
  Idle();
  QTest::keyClick(Keyboard(), Qt::Key_Y, Qt::ControlModifier);
  Idle();
  EXPECT_EQ(Text(view), typed);
}

// Backspace at the start of a list item joins it to the item above where
// the user sees it: the item's break goes, the caret stays before its text
// on the joined line, and a second Backspace takes the space between the
// two words, never a letter of the item above.
TEST_F(PageKeysTest, BackspaceAtTheStartOfAListItemJoinsItToTheOneAbove) {
  const std::string page = "<html><body>\r\n<ul>\r\n<li>first\r\n<li>second\r\n</ul>\r\n</body></html>";
  CQuorinView* view = StartOnPageWithFocus(file, page);
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "second", 1));
  ASSERT_EQ(view->m_Page.m_nCaret, static_cast<int>(page.find("second")));
  const int firstY = PointOfRun(view, "first").y();
  QTest::keyClick(Keyboard(), Qt::Key_Backspace);
  WaitForLayout(view);
  Port(view)->repaint();
  const std::string joined = "<html><body>\r\n<ul>\r\n<li>first\r\nsecond\r\n</ul>\r\n</body></html>";
  ASSERT_EQ(Text(view), joined);
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(joined.find("second")));
  EXPECT_EQ(PointOfRun(view, "second").y(), firstY);
  EXPECT_GT(view->m_Paint.m_ptCaretBar.x, PointOfRun(view, "first").x() + view->GetScrollPosition().x + 20);
  QTest::keyClick(Keyboard(), Qt::Key_Backspace);
  WaitForLayout(view);
  EXPECT_EQ(Text(view), "<html><body>\r\n<ul>\r\n<li>firstsecond\r\n</ul>\r\n</body></html>");
}

// Ctrl+Home shows the page from its very top, its margin above the first
// line included, as a fresh view of the page does.
TEST_F(PageKeysTest, CtrlHomeScrollsToTheTopOfThePage) {
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < 80; ++i) page += "<p>Line " + std::to_string(i) + "\r\n";
  page += "</body></html>";
  CQuorinView* view = StartOnPageWithFocus(file, page);
  ASSERT_NE(view, nullptr);
  QTest::keyClick(Keyboard(), Qt::Key_End, Qt::ControlModifier);
  Settle();
  ASSERT_GT(view->GetScrollPosition().y, 100);
  for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
    QTest::keyClick(Keyboard(), Qt::Key_End, Qt::ControlModifier);
    Settle();
    QTest::keyClick(Keyboard(), Qt::Key_Home, mods);
    Settle();
    EXPECT_EQ(view->GetScrollPosition().y, 0);
    EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(page.find("Line 0")));
  }
}

}  // namespace
}  // namespace apptest
