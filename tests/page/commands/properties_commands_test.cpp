// Document Properties and the Element Properties walk: the body tag, title
// and background sounds written back, and the dialogs met on the way out.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "command_fixture.h"
#include "page/commands/document_properties.h"
#include "page/commands/element_properties.h"
#include "page/dialogs/document_dialogs.h"
#include "page/dialogs/paragraph_dialogs.h"
#include "page/editing/undo.h"
#include "page/engine/page_record.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/responder.h"

namespace {

using cmdtest::CommandPage;
using cmdtest::ScriptedDialogs;

// One run of Document Properties: the page, the browser mode it is opened in, what is done in the
// dialog, and the page afterwards.
struct DocumentCase {
  const char* before;
  // Mode 2 opens the Explorer dialog, which adds the background sounds; the cases in mode 1 get
  // the plain one.
  int browserMode;
  // Checks the presets, makes the edits and returns the button that closes the dialog. It takes
  // the base class because the Explorer dialog derives from it.
  std::function<int(CDocumentPropertiesDlg&)> answer;
  const char* after;  // the text after the dialog (with the caret marked where a test reads it)
};

// Document Properties on `page`, its dialog (the Explorer one in mode 2)
// answered by the case.
void RunDocumentCase(CommandPage& page, const DocumentCase& c) {
  ScriptedDialogs dialogs;
  // The template expected must follow the mode the page was built with, since the command picks
  // its dialog by that mode. The cast to the base class holds for both dialogs.
  dialogs.Expect(c.browserMode == 2 ? CInternetExplorerDocumentPropertiesDlg::IDD : CDocumentPropertiesDlg::IDD,
                 [&](plat::Dialog& d) { return c.answer(static_cast<CDocumentPropertiesDlg&>(d)); });
  RunDocumentProperties(page.Context());
}

TEST(DocumentProperties, WritesBodyTitleAndSounds) {
  // These cases compare the text without marks, so the '|' in each starting text just places the
  // caret and does not return in the result.
  const DocumentCase cases[] = {
      // Colours unquoted first, the other attributes quoted after them.
      {"<html><head><title>Old</title></head>\r\n<body onload=go() bgcolor=white>\r\nx|\r\n</body></html>", 1,
       [](CDocumentPropertiesDlg& d) {
         EXPECT_EQ(d.m_strBgColor, "white");
         EXPECT_EQ(d.m_strTitle, "Old");
         return plat::IDOK;
       },
       "<html><head><title>Old</title></head>\r\n<body bgcolor=white onload=\"go()\">\r\nx\r\n</body></html>"},
      // No background: the attribute goes; a colour that is no colour text goes too.
      {"<body background=\"bg.gif\" text=zzz link=Red>\r\nx|\r\n</body>", 1,
       [](CDocumentPropertiesDlg& d) {
         EXPECT_EQ(d.m_strBackground, "bg.gif");
         // The unreadable colour zzz is shown as empty, and an empty field writes no attribute, so
         // pressing OK drops text=zzz from the tag.
         EXPECT_EQ(d.m_strTextColor, "");
         EXPECT_EQ(d.m_strLinkColor, "Red");
         d.m_strBackground.clear();
         // A colour without '#' is taken as entered and written unquoted as vlink=00FF00.
         d.m_strVisitedLinkColor = "00FF00";
         return plat::IDOK;
       },
       "<body link=Red vlink=00FF00>\r\nx\r\n</body>"},
      {"<html><head><title>Old</title></head>\r\n<body>\r\nx|\r\n</body></html>", 1,
       [](CDocumentPropertiesDlg& d) {
         // The field holds UTF-8, and the page gets the letter as &eacute;. The quotes stay as
         // they are, because a title is element text and not an attribute value.
         d.m_strTitle = "Caf\xc3\xa9 \"A\"";
         return plat::IDOK;
       },
       "<html><head><title>Caf&eacute; \"A\"</title></head>\r\n<body>\r\nx\r\n</body></html>"},
      // The title is shown as it reads and written as text.
      {"<html><head><title>caf&eacute; &amp; &lt;b&gt;</title></head>\r\n<body>\r\nx|\r\n</body></html>", 1,
       [](CDocumentPropertiesDlg& d) {
         // References are decoded for display. Without that, the & of &eacute; would itself be
         // escaped on the way back, and the title would change each time the dialog is confirmed.
         EXPECT_EQ(d.m_strTitle, "caf\xc3\xa9 & <b>");
         d.m_strTitle = "Tom & Jerry <i>";
         return plat::IDOK;
       },
       "<html><head><title>Tom &amp; Jerry &lt;i&gt;</title></head>\r\n<body>\r\nx\r\n</body></html>"},
      {"<html><head>\r\n</head>\r\n<body>\r\nx|\r\n</body></html>", 1,
       [](CDocumentPropertiesDlg& d) {
         // A head without a title gets one on a line of its own before </head>.
         d.m_strTitle = "New";
         return plat::IDOK;
       },
       "<html><head>\r\n<title>New</title>\r\n</head>\r\n<body>\r\nx\r\n</body></html>"},
      {"<html>\r\n<body>\r\nx|\r\n</body></html>", 1,
       [](CDocumentPropertiesDlg& d) {
         // With no head at all, one is made in front of the body to hold the new title.
         d.m_strTitle = "New";
         return plat::IDOK;
       },
       "<html>\r\n<head>\r\n<title>New</title>\r\n</head>\r\n<body>\r\nx\r\n</body></html>"},
      {"<body bgcolor=red>\r\nx|\r\n</body>", 1,
       [](CDocumentPropertiesDlg& d) {
         // An edit made before Cancel must be thrown away, so the red background stays.
         d.m_strBgColor = "blue";
         return plat::IDCANCEL;
       },
       "<body bgcolor=red>\r\nx\r\n</body>"},
      // Two sounds in the head are written again in their place and order.
      {"<html><head><bgsound src=a.wav><bgsound src=b.wav loop=2></head>\r\n<body>\r\nx|\r\n</body></html>", 2,
       [](CDocumentPropertiesDlg& d) {
         // The cast to a reference throws if the plain dialog was opened, so a wrong choice of
         // dialog fails here instead of reading fields that do not exist.
         auto& ie = dynamic_cast<CInternetExplorerDocumentPropertiesDlg&>(d);
         // Each sound is kept as its whole tag text. That lets an untouched sound go back byte for
         // byte: a.wav stays unquoted below, while the second tag is replaced as given.
         EXPECT_EQ(ie.m_astrSounds, (std::vector<std::string>{"<bgsound src=a.wav>", "<bgsound src=b.wav loop=2>"}));
         EXPECT_EQ(ie.m_strSoundNumber, "1");
         EXPECT_EQ(ie.m_strSoundFile, "a.wav");
         // A sound without a loop attribute plays once.
         EXPECT_EQ(ie.m_nPlayMode, kPlayOnce);
         ie.m_astrSounds[1] = "<bgsound src=\"b.wav\" loop=infinite>";
         return plat::IDOK;
       },
       "<html><head><bgsound src=a.wav><bgsound src=\"b.wav\" loop=infinite></head>\r\n<body>\r\nx\r\n</body></html>"},
      // A sound added to a page without any follows the body start tag.
      {"<body>\r\nx|\r\n</body>", 2,
       [](CDocumentPropertiesDlg& d) {
         dynamic_cast<CInternetExplorerDocumentPropertiesDlg&>(d).m_astrSounds = {"<bgsound src=\"s.wav\">"};
         return plat::IDOK;
       },
       "<body><bgsound src=\"s.wav\">\r\nx\r\n</body>"},
  };
  for (const DocumentCase& c : cases) {
    SCOPED_TRACE(c.before);
    // The mode belongs to the page and has to be given when it is built, before the command looks
    // at it.
    CommandPage page(c.before, c.browserMode);
    RunDocumentCase(page, c);
    EXPECT_EQ(page.Text(), c.after);
  }
}

// The caret the user typed at goes back there after the dialog, whatever
// the dialog changed before it; the next keys do not land at the top.
TEST(DocumentProperties, TheCaretInTheBodyStaysWhereItWas) {
  // These cases read the marked text, so the caret position counts. A plain offset kept over the
  // dialog would be wrong, because the title, the head, the body attributes and the sounds all
  // stand before it.
  const DocumentCase cases[] = {
      {"<html><head><title>Old</title></head>\r\n<body>\r\n<p>ab|cd\r\n</body></html>", 1,
       [](CDocumentPropertiesDlg& d) {
         // The title grows from 3 to 19 characters and the new bgcolor adds 16 more, so the caret
         // has to move by 32 to stay between "ab" and "cd".
         d.m_strTitle = "A much longer title";
         d.m_strBgColor = "#FFFFFF";
         return plat::IDOK;
       },
       "<html><head><title>A much longer title</title></head>\r\n<body bgcolor=#FFFFFF>\r\n<p>ab|cd\r\n</body></html>"},
      {"<html>\r\n<body bgcolor=red>\r\n<table><tr><td>cell|</td></tr></table>\r\n</body></html>", 1,
       [](CDocumentPropertiesDlg& d) {
         // The new head adds 35 characters in front of the body, line breaks included, and the
         // caret still has to come out behind "cell".
         d.m_strTitle = "T";
         return plat::IDOK;
       },
       "<html>\r\n<head>\r\n<title>T</title>\r\n</head>\r\n<body bgcolor=red>\r\n<table><tr><td>cell|</td></tr>"
       "</table>\r\n</body></html>"},
      {"<body bgcolor=red>\r\nx|y\r\n</body>", 1, [](CDocumentPropertiesDlg&) { return plat::IDCANCEL; },
       "<body bgcolor=red>\r\nx|y\r\n</body>"},
      {"<body>\r\nx|y\r\n</body>", 2,
       [](CDocumentPropertiesDlg& d) {
         // The added sound tag is 21 characters long and goes in right behind the body start tag,
         // ahead of the caret.
         dynamic_cast<CInternetExplorerDocumentPropertiesDlg&>(d).m_astrSounds = {"<bgsound src=\"s.wav\">"};
         return plat::IDOK;
       },
       "<body><bgsound src=\"s.wav\">\r\nx|y\r\n</body>"},
  };
  for (const DocumentCase& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before, c.browserMode);
    RunDocumentCase(page, c);
    EXPECT_EQ(page.Marked(), c.after);
  }
}

// The body is added before the dialog opens and stays when the dialog is cancelled, as each answer
// here is Cancel.
TEST(DocumentProperties, APageWithoutABodyGetsOne) {
  struct Case {
    const char* before;
    const char* after;
  };
  // The content is wrapped in a start and an end tag that each bring a line break on both sides:
  // "x" becomes a break, <body>, a break, x, a break, </body>, a break. Inside <html> the wrapping
  // leaves the html tags outside; on a frame page it goes inside <noframes>.
  const Case cases[] = {
      {"<html>\r\n<p>x|\r\n</html>", "<html>\r\n<body>\r\n\r\n<p>x\r\n\r\n</body>\r\n</html>"},
      {"x|", "\r\n<body>\r\nx\r\n</body>\r\n"},
      {"<html><frameset cols=*><frame src=a.htm></frameset><noframes>x|</noframes></html>",
       "<html><frameset cols=*><frame src=a.htm></frameset><noframes>\r\n<body>\r\nx\r\n</body>\r\n</noframes></html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before);
    // Cleared before the refresh, so that the refresh works with frames switched off. It matters
    // for the frameset case, whose text sits in <noframes>.
    page.p.view.m_Display.m_bFramesShown = 0;
    page.Refresh();
    ScriptedDialogs dialogs;
    dialogs.Expect(CDocumentPropertiesDlg::IDD, [](plat::Dialog&) { return plat::IDCANCEL; });
    RunDocumentProperties(page.Context());
    EXPECT_EQ(page.Text(), c.after);
  }
}

TEST(ElementProperties, WalksOutwardsWithParentKeepingEachDialogsEdits) {
  CommandPage page("<body>\r\n<ul>\r\n<li>it|em\r\n</ul>\r\n</body>");
  // The two menu texts come from the caret's surroundings: the item text from the <li> it stands
  // in, the parent text from the <ul> around that.
  EXPECT_EQ(page.page().m_strItemMenuText, "Bulletted List Item Pr&operties...");
  EXPECT_EQ(page.page().m_strParentMenuText, "Bulleted List Pr&operties...");
  std::vector<std::string> labels;
  ScriptedDialogs dialogs;
  // The dialogs are expected in walking order, from the item to its list to the document.
  dialogs
      .Expect(CBulletedListPropertiesDlg::IDD,
              [&](plat::Dialog& d) {
                // The label is copied while the dialog is open, because the global is set anew for
                // the next one.
                labels.push_back(g_ParentButtonText);
                auto& b = static_cast<CBulletedListPropertiesDlg&>(d);
                EXPECT_EQ(b.m_strCaption, "Bulleted List Item Properties");
                // Type 2 on the item is written as type=square on the <li>. Leaving by the parent
                // button keeps that edit and goes on outwards.
                b.m_nType = 2;
                return IDC_PARENT;
              })
      .Expect(CBulletedListPropertiesDlg::IDD,
              [&](plat::Dialog& d) {
                labels.push_back(g_ParentButtonText);
                EXPECT_EQ(static_cast<CBulletedListPropertiesDlg&>(d).m_strCaption, "Bulleted List Properties");
                static_cast<CBulletedListPropertiesDlg&>(d).m_nType = 3;
                return IDC_PARENT;
              })
      .Expect(CDocumentPropertiesDlg::IDD, [&](plat::Dialog& d) {
        static_cast<CDocumentPropertiesDlg&>(d).m_strBgColor = "white";
        return plat::IDOK;
      });
  // With false the walk starts at the innermost element, here the item.
  ShowElementProperties(page.p.view, false);
  // Each label names the dialog that comes next. There are two for three dialogs because the last
  // handler records none.
  EXPECT_EQ(labels, (std::vector<std::string>{"Bulletted List Properties", "Document Properties"}));
  // All three edits are in the text. The item is rewritten first, so the later steps must find the
  // outer tags in a page that has already changed.
  EXPECT_EQ(page.Text(), "<body bgcolor=white>\r\n<ul type=disc>\r\n<li type=square>item\r\n</ul>\r\n</body>");
}

// With true the walk skips the <li> and opens the list's dialog first. OK ends it there, so no
// document dialog is scripted, although the button offered one.
TEST(ElementProperties, ParentPropertiesStartsOneLevelOutAndOkEndsTheWalk) {
  CommandPage page("<body>\r\n<ol>\r\n<li>it|em\r\n</ol>\r\n</body>");
  ScriptedDialogs dialogs;
  dialogs.Expect(COrderedListPropertiesDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(g_ParentButtonText, "Document Properties");
    EXPECT_EQ(static_cast<COrderedListPropertiesDlg&>(d).m_strCaption, "Ordered List Properties");
    return plat::IDOK;
  });
  ShowElementProperties(page.p.view, true);
  EXPECT_EQ(g_LastDialogResult, plat::IDOK);
  // Confirming without a change writes the same bytes back.
  EXPECT_EQ(page.Text(), "<body>\r\n<ol>\r\n<li>item\r\n</ol>\r\n</body>");
}

TEST(ElementProperties, AFormEndsTheWalkAndAHeadingOpensItsDialog) {
  {
    CommandPage page("<body>\r\n<form>\r\nte|xt\r\n</form>\r\n</body>");
    // Nothing is scripted, as the form around the text ends the walk before any dialog; the last
    // result is then 0.
    ScriptedDialogs none;
    ShowElementProperties(page.p.view, false);
    EXPECT_EQ(g_LastDialogResult, 0);
  }
  CommandPage page("<body>\r\n<h2>Ti|tle</h2>\r\n</body>");
  ScriptedDialogs dialogs;
  dialogs.Expect(CHeaderPropertiesDlg::IDD, [](plat::Dialog& d) {
    // The heading size counts from zero: <h2> is shown as 1, and the 3 set below gives <h4>. Start
    // and end tag are rewritten together.
    EXPECT_EQ(static_cast<CHeaderPropertiesDlg&>(d).m_nSize, 1);
    static_cast<CHeaderPropertiesDlg&>(d).m_nSize = 3;
    return plat::IDOK;
  });
  ShowElementProperties(page.p.view, false);
  EXPECT_EQ(page.Text(), "<body>\r\n<h4>Title</h4>\r\n</body>");
}

TEST(ElementProperties, TheRealDialogsWalkOutwardsWithTheirParentButtons) {
  CommandPage page("<body>\r\n<ol>\r\n<li>it|em\r\n</ol>\r\n</body>");
  plat::Responder r;  // answers the real dialogs, built but not shown
  // The earlier walk set the dialog fields directly; this one works through the controls, so it
  // also covers the transfer between them and the fields.
  r.Dialog(COrderedListPropertiesDlg::IDD,
           [](plat::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Ordered List Item Properties");
             EXPECT_TRUE(d.IsWindowEnabled(IDC_PARENT));
             d.ClickButton(1062);  // "I, II, III"
             // The click closes the dialog, so the handler returns 0. The last handler clicks
             // nothing and returns IDOK to have the dialog confirmed.
             d.ClickButton(IDC_PARENT);
             return 0;
           })
      .Dialog(COrderedListPropertiesDlg::IDD,
              [](plat::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Ordered List Properties");
                // The text set in this control arrives in the page as start=4 on the <ol>.
                d.SetDlgItemText(1065, "4");
                d.ClickButton(IDC_PARENT);
                return 0;
              })
      .Dialog(CDocumentPropertiesDlg::IDD, [](plat::Dialog& d) {
        d.SetDlgItemText(1059, "Walked");
        return plat::IDOK;
      });
  ShowElementProperties(page.p.view, false);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(page.Text(),
            // A line break goes before the head even at the very start (as before every block).
            "\r\n<head>\r\n<title>Walked</title>\r\n</head>\r\n<body>\r\n<ol start=4>\r\n<li type=I>item\r\n</ol>\r\n</body>");
}

TEST(ElementProperties, MenuEntriesDescribeTheElementAndItsParent) {
  struct Case {
    const char* page;
    bool itemEnabled;
    const char* itemText;
    bool parentEnabled;
    const char* parentText;
  };
  // An entry is enabled when there is a dialog for the element it describes. For plain text
  // directly in the body both entries are disabled and fall back to their neutral texts, and the
  // same holds behind a closed list.
  const Case cases[] = {
      {"<body>\r\nplain te|xt\r\n</body>", false, "Item Pr&operties", false, "Parent Properties"},
      {"<body>\r\n<ul>\r\n<li>it|em\r\n</ul>\r\n</body>", true, "Bulletted List Item Pr&operties...", true,
       "Bulleted List Pr&operties..."},
      // Directly inside the body: the body has no menu text.
      {"<body>\r\n<ol>\r\n<li>x</ol>|\r\n</body>", false, "Item Pr&operties", false, "Parent Properties"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    CommandPage page(c.page);
    plat::CmdUI item(33141), parent(33168), document(32828);
    // The update phase asks the view for the state of an entry without running the command; the
    // view answers by writing into the CmdUI object.
    page.p.view.OnCmdMsg(33141, plat::CmdPhase::Update, &item);
    page.p.view.OnCmdMsg(33168, plat::CmdPhase::Update, &parent);
    page.p.view.OnCmdMsg(32828, plat::CmdPhase::Update, &document);
    EXPECT_EQ(item.enabled(), c.itemEnabled);
    EXPECT_EQ(item.text(), c.itemText);
    EXPECT_EQ(parent.enabled(), c.parentEnabled);
    EXPECT_EQ(parent.text(), c.parentText);
    // Document Properties does not depend on the caret, so it stays enabled even where both
    // element entries are off.
    EXPECT_TRUE(document.enabled());
  }
}

}  // namespace
