// Insert > Link, Link Properties and Unlink run as the page view's commands
// through the real link dialogs (answered live): the exact tags written, the
// caret and selection after them, the histories kept in the settings and the
// anchor warning.
#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.h"
#include "page/commands/element_properties.h"
#include "page/commands/link_history.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/link_dialogs.h"
#include "page/editing/undo.h"
#include "page/engine/page_record.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/responder.h"

namespace {

struct LinkPage : cmdtest::CommandPage {
  explicit LinkPage(const std::string& marked) : CommandPage(marked) {
    std::error_code ec;
    std::filesystem::remove(plat::UserSettingsPath(), ec);
    plat::ResetUserSettingsForTests();
  }
  void Run(unsigned id) { p.view.OnCmdMsg(id, plat::CmdPhase::Execute, nullptr); }
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(&p.view, true);
    return ui.enabled();
  }
};

// Fills a link dialog's target, description and (159) frame, then presses `button`.
plat::Responder::DialogAction Answer(std::string target, std::string description, int button,
                                     std::string frame = {}) {
  return [=](plat::Dialog& d) {
    const int targetId = d.templateId() == CLinkToEmailAddressDlg::IDD ? 1253 : 1010;
    d.SetDlgItemText(targetId, target);
    if (d.templateId() != CPropertiesOfLocalAnchorDlg::IDD)
      d.SetDlgItemText(d.templateId() == CLinkToEmailAddressDlg::IDD ? 1254 : 1212, description);
    if (!frame.empty()) d.SetDlgItemText(1366, frame);
    d.ClickButton(button);
    return 0;
  };
}

TEST(LinkCommands, InsertWritesTheseTags) {
  struct Case {
    const char* name;
    unsigned id;
    int dialog;
    const char* page;
    const char* target;
    const char* description;
    const char* frame;
    const char* after;  // marked: caret '|', selection [ ]
  };
  const Case cases[] = {
      {"web, selection", 33812, 159, "<body>go [Home page] now</body>", "http://example.org/", "Home page", "",
       "<body>go <a HREF=\"http://example.org/\">[Home page]</a> now</body>"},
      {"web, no selection", 33812, 159, "<body>go | now</body>", "http://example.org/", "Top", "",
       "<body>go <a HREF=\"http://example.org/\">Top|</a> now</body>"},
      {"web, frame target", 32812, 159, "<body>go | now</body>", "x.htm", "Top", "main",
       "<body>go <a HREF=\"x.htm\" target = main>Top|</a> now</body>"},
      {"web, login removed", 33812, 159, "<body>|</body>", "ftp://me:secret@example.org/a", "A", "",
       "<body><a HREF=\"ftp://example.org/a\">A|</a></body>"},
      {"e-mail", 33120, 211, "<body>[write]</body>", "me@example.org", "write", "",
       "<body><a HREF=\"MAILTO:me@example.org\">[write]</a></body>"},
      // A link made with no description shows its address, so that it can be seen and clicked.
      {"web, no description", 33812, 159, "<body>go | now</body>", "http://example.org/a?b=1&c=2", "", "",
       "<body>go <a HREF=\"http://example.org/a?b=1&amp;c=2\">http://example.org/a?b=1&amp;c=2|</a> now</body>"},
      {"e-mail, no description", 33120, 211, "<body>|</body>", "me@example.org", "", "",
       "<body><a HREF=\"MAILTO:me@example.org\">me@example.org|</a></body>"},
      {"web, accented description", 33812, 159, "<body>|</body>", "x.htm", "Caf\xc3\xa9", "",
       "<body><a HREF=\"x.htm\">Caf&eacute;|</a></body>"},
      {"anchor link, empty", 33813, 161, "<body><a name=\"intro\"></a>go | now</body>", "intro", "Intro", "",
       "<body><a name=\"intro\"></a>go <a HREF=\"#intro\">|</a> now</body>"},
      {"make anchor", 33814, 160, "<body>go | now</body>", "intro", "", "",
       "<body>go <a name=\"intro\">|</a> now</body>"},
      {"make anchor, selection", 32814, 160, "<body>[Intro]</body>", "intro", "Intro", "",
       "<body><a name=\"intro\">[Intro]</a></body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkPage page(c.page);
    plat::Responder r;
    // The test page was never saved: the web link offers saving it first.
    if (c.dialog == 159) r.MessageBox(plat::IDNO);
    r.Dialog(c.dialog, Answer(c.target, c.description, plat::IDOK, c.frame));
    page.Run(c.id);
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(page.Marked(), c.after);
    EXPECT_TRUE(CanUndo(page.p.doc));
  }
}

TEST(LinkCommands, WebLinkHistoryIsKeptAndProposedForTheSameText) {
  LinkPage page("<body>[Home page] and Home page</body>");
  {
    plat::Responder r;
    r.MessageBox(plat::IDNO).Dialog(159, Answer("http://example.org/", "Home page", plat::IDOK));
    page.Run(33812);
  }
  EXPECT_EQ(plat::UserSettings().GetString("Settings", "url_number", ""), "1");
  EXPECT_EQ(plat::UserSettings().GetString("Settings", "url0", ""), "http://example.org/");
  EXPECT_EQ(plat::UserSettings().GetString("Settings", "urldesc0", ""), "Home page");
  // The same text selected elsewhere proposes the same address.
  const std::string text = page.Text();
  page.page().m_nCaret = static_cast<int>(text.rfind("Home page"));
  page.page().m_nSelEnd = page.page().m_nCaret + 9;
  page.Refresh();
  plat::Responder r;
  r.MessageBox(plat::IDNO).Dialog(159, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1010), "http://example.org/");
    EXPECT_FALSE(d.IsWindowEnabled(1028));
    return plat::IDCANCEL;
  });
  page.Run(33812);
}

TEST(LinkCommands, DoneKeepsTheEditedHistoryAndCancelKeepsTheOldOne) {
  for (const int button : {IDC_LINK_URL_DONE, static_cast<int>(plat::IDCANCEL)}) {
    LinkPage page("<body>|</body>");
    SaveUrlHistory({{"a.htm", "b.htm"}, {"A", "B"}});
    plat::Responder r;
    r.MessageBox(plat::IDNO).Dialog(159, [button](plat::Dialog& d) {
      d.ClickButton(1216);  // Delete All
      d.ClickButton(button);
      return 0;
    });
    page.Run(33812);
    EXPECT_EQ(page.Text(), "<body></body>");
    EXPECT_EQ(LoadUrlHistory().targets.size(), button == IDC_LINK_URL_DONE ? 0u : 2u);
    EXPECT_EQ(plat::UserSettings().GetString("Settings", "urldesc_number", ""),
              button == IDC_LINK_URL_DONE ? "0" : "2");
  }
}

TEST(LinkCommands, AnAnchorNotYetMadeIsWarnedAboutOnce) {
  LinkPage page("<body>|</body>");
  plat::Responder r;
  r.Dialog(161, Answer("later", "", plat::IDOK)).MessageBox(plat::IDOK).Dialog(161, Answer("later", "", plat::IDOK));
  page.Run(33813);
  page.Refresh();
  page.page().m_nCaret = 6, page.page().m_nSelEnd = -1;
  page.Refresh();
  page.Run(33813);
  EXPECT_TRUE(r.Done());
  ASSERT_GE(r.asked().size(), 2u);
  EXPECT_EQ(r.asked()[1].text,
            "This anchor has not been created yet. You will need to use the Insert, Link, Make Anchor on this Page "
            "menu item to create it");
  EXPECT_EQ(r.asked()[1].caption, "Warning");
  EXPECT_EQ(page.Text(), "<body><a HREF=\"#later\"></a><a HREF=\"#later\"></a></body>");
  // On an unsaved page the anchor's history entry is "#" and its name.
  EXPECT_EQ(LoadUrlHistory().targets, std::vector<std::string>{"#later"});
}

TEST(LinkCommands, MadeAnchorsAreOfferedToLinksOfThePage) {
  LinkPage page("<body>|</body>");
  SaveUrlHistory({{"other.htm#x", "#intro", "http://example.org/"}, {"X", "Intro", "E"}});
  plat::Responder r;
  r.Dialog(161, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetCount(1010), 1);
    EXPECT_EQ(d.GetLBText(1010, 0), "intro");
    EXPECT_EQ(d.GetLBText(1212, 0), "Intro");
    return plat::IDCANCEL;
  });
  page.Run(33813);
  EXPECT_TRUE(r.Done());
}

TEST(LinkCommands, PropertiesRewriteTheStartTagKeepingOtherAttributes) {
  struct Case {
    const char* name;
    const char* page;
    int dialog;
    const char* value;
    const char* after;
  };
  const Case cases[] = {
      {"href", "<body><a href=\"x.htm\" target=\"t\" class=\"c\">li|nk</a></body>", 159, "y.htm",
       "<body><a HREF=\"y.htm\" target = t class=\"c\">link</a></body>"},
      {"local", "<body><a href=\"#a\" target=\"t\">li|nk</a></body>", 161, "b",
       "<body><a HREF=\"#b\" target=\"t\">link</a></body>"},
      {"name wins over href", "<body><a href=\"x.htm\" name=\"n\">li|nk</a></body>", 145, "m",
       "<body><a name=\"m\" href=\"x.htm\">link</a></body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkPage page(c.page);
    EXPECT_TRUE(page.Enabled(32815));
    plat::Responder r;
    r.Dialog(c.dialog, [&](plat::Dialog& d) {
      d.SetDlgItemText(1010, c.value);
      return plat::IDOK;
    });
    page.Run(32815);
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(page.Text(), c.after);
  }
}

TEST(LinkCommands, ElementPropertiesOfALinkRewritesItAndGoesOnWithParent) {
  LinkPage page("<body>\r\n<a href=\"x.htm\">li|nk</a>\r\n</body>");
  plat::Responder r;
  r.Dialog(159, [](plat::Dialog& d) {
     EXPECT_TRUE(d.IsWindowEnabled(1028));
     d.SetDlgItemText(1010, "y.htm");
     d.ClickButton(1028);
     return 0;
   }).Dialog(153, [](plat::Dialog&) { return plat::IDCANCEL; });
  ShowElementProperties(page.p.view, false);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(page.Text(), "<body>\r\n<a HREF=\"y.htm\">link</a>\r\n</body>");
}

TEST(LinkCommands, UnlinkLeavesTheTextWithTheCaretAfterIt) {
  LinkPage page("<body>go <a href=\"x.htm\">li|nk</a> now</body>");
  EXPECT_TRUE(page.Enabled(32816));
  page.Run(32816);
  EXPECT_EQ(page.Marked(), "<body>go link| now</body>");
  LinkPage plain("<body>go | now</body>");
  EXPECT_FALSE(plain.Enabled(32816));
  EXPECT_FALSE(plain.Enabled(32815));
}

TEST(LinkCommands, NothingIsLinkedInsideALink) {
  LinkPage page("<body><a href=\"x.htm\">li|nk</a></body>");
  const std::string text = page.Text();
  page.Run(33812);  // no dialog is asked for
  EXPECT_EQ(page.Text(), text);
}

TEST(LinkCommands, AnUntitledPageIsOfferedSavingFirst) {
  LinkPage page("<body>|</body>");
  plat::Responder r;
  r.MessageBox(plat::IDCANCEL);
  page.Run(33812);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(page.Text(), "<body></body>");
}

// Browse picks a page file; its link text is relative to the page and
// encoded, so the name with a space and quote stands safely in the href.
TEST(LinkCommands, BrowseLinksAChosenFileRelativeAndEncoded) {
  LinkPage page("<body>[go]</body>");
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pv-link-browse";
  page.p.doc.SetPathName((dir / "index.htm").string(), false);
  plat::Responder r;
  r.Dialog(159, [](plat::Dialog& d) {
     d.ClickButton(1327);
     EXPECT_EQ(d.GetDlgItemText(1010), "sub/my%20%22best%22.htm");
     return plat::IDOK;
   }).FileOpen((dir / "sub/my \"best\".htm").string());
  page.Run(33812);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(page.Text(), "<body><a HREF=\"sub/my%20%22best%22.htm\">go</a></body>");
}

// A full local path typed into the Link dialog is written as Browse writes
// the file it picks: relative to the page and encoded. An address the
// dialog was opened with, and one that is no local path, stay as they are.
TEST(LinkCommands, ATypedFullLocalPathIsWrittenRelative) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pv-link-typed";
  struct Case {
    const char* marked;
    int command;
    std::string typed;  // empty: OK on what the dialog shows
    const char* after;
  };
  const Case cases[] = {
      {"<body>[go]</body>", 33812, (dir / "../other page.htm").lexically_normal().string(),
       "<body><a HREF=\"../other%20page.htm\">go</a></body>"},
      {"<body>[go]</body>", 33812, (dir / "sub/x.htm").string(), "<body><a HREF=\"sub/x.htm\">go</a></body>"},
      {"<body>[go]</body>", 33812, "//host/x.htm", "<body><a HREF=\"//host/x.htm\">go</a></body>"},
      {"<body>[go]</body>", 33812, "http://x.org/a b", "<body><a HREF=\"http://x.org/a b\">go</a></body>"},
      {"<body><a href=\"/abs/x.htm\">li|nk</a></body>", 32815, "", "<body><a HREF=\"/abs/x.htm\">link</a></body>"},
      {"<body><a href=\"y.htm\">li|nk</a></body>", 32815, (dir / "z.htm").string(),
       "<body><a HREF=\"z.htm\">link</a></body>"},
  };
  for (const Case& c : cases) {
    LinkPage page(c.marked);
    page.p.doc.SetPathName((dir / "index.htm").string(), false);
    plat::Responder r;
    r.Dialog(159, [&c](plat::Dialog& d) {
      if (!c.typed.empty()) d.SetDlgItemText(1010, c.typed);
      return plat::IDOK;
    });
    page.Run(c.command);
    EXPECT_TRUE(r.Done()) << c.typed;
    EXPECT_EQ(page.Text(), c.after) << c.typed;
  }
}

}  // namespace
