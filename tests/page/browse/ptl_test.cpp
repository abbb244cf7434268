// The path translation passes over page text, the binding element, and the
// Edit > Path Translation List commands on a saved page.
#include <gtest/gtest.h>

#include <filesystem>

#include "page/commands/ptl_links.h"
#include "page/commands/view_commands.h"
#include "page/engine/path_translation.h"
#include "page/engine/paths.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/responder.h"
#include "support/test_support.h"

namespace {

// Checks path translation from the inside out. TranslateLinks is run on bare text with a converter
// for each direction, WritePtlBinding is checked for where it puts its element, and then whole
// commands run on a saved page. A command takes its list from a file or the dialog, keeps the
// pairs in the document, rewrites the links and records the list's path in the page's own text.
// The ids used are 33231 for a new list, 33158 to edit it, 33232 to select one, 33233 for no list
// and 33234 to update.
const bool kInstalled = (InstallPageCommands(), true);

// The page saved in /pages with the entry local /web/img, server /img.
LinkContext PagesContext() {
  // Static because the context keeps pointers to these vectors, which would dangle once the
  // function returned. A local folder and its server folder are paired by index.
  static const std::vector<std::string> local{"/web/img"}, server{"/img"};
  LinkContext ctx;
  ctx.documentPath = "/pages/page.htm";
  ctx.ptlLocal = &local;
  ctx.ptlServer = &server;
  return ctx;
}

// Toward the server: a folder on the list takes its server name, and a file in the page's own
// folder tree becomes relative.
std::string ToServer(const std::string& text) {
  const LinkContext ctx = PagesContext();
  return TranslateLinks(text, [&](const std::string& l) { return MakeRelativePath(ctx, l); });
}
// The way back: a server folder takes its local name, and a relative link is completed from the
// page's folder, so a.gif becomes /pages/a.gif.
std::string ToLocal(const std::string& text) {
  const LinkContext ctx = PagesContext();
  return TranslateLinks(text, [&](const std::string& l) { return MakeAbsolutePath(ctx, l); });
}

TEST(PtlLinkPass, BothDirections) {
  // Both directions start from the same input; this is no round trip. For /web/img/a.gif the
  // folder part /web/img equals entry 0, giving /img/a.gif, while /web/img/sub is no entry and
  // stays. A link tag is written anew even if its link does not change: attribute names go to
  // lower case, values get quotes and a bare ismap gains an empty value, but the element's name
  // keeps its case.
  const struct {
    const char* in;
    const char* server;
    const char* local;
  } cases[] = {
      {"<img src=\"/web/img/a.gif\">", "<img src=\"/img/a.gif\">", "<img src=\"/web/img/a.gif\">"},
      {"<img src=\"/img/a.gif\">", "<img src=\"/img/a.gif\">", "<img src=\"/web/img/a.gif\">"},
      // Only whole folders match.
      {"<img src=\"/web/img/sub/b.gif\">", "<img src=\"/web/img/sub/b.gif\">", "<img src=\"/web/img/sub/b.gif\">"},
      // Files of the page's own folder tree become relative.
      {"<a href=\"/pages/sub/c.htm#top\">x</a>", "<a href=\"sub/c.htm#top\">x</a>",
       "<a href=\"/pages/sub/c.htm#top\">x</a>"},
      {"<a href=\"#here\">x</a>", "<a href=\"#here\">x</a>", "<a href=\"#here\">x</a>"},
      // Only the path is converted; the query and fragment stay as written.
      {"<img src=\"/web/img/a.gif?p=/web/img/b&amp;q=1#f\">", "<img src=\"/img/a.gif?p=/web/img/b&amp;q=1#f\">",
       "<img src=\"/web/img/a.gif?p=/web/img/b&amp;q=1#f\">"},
      {"<IMG SRC=a.gif ismap>", "<IMG src=\"a.gif\" ismap=\"\">", "<IMG src=\"/pages/a.gif\" ismap=\"\">"},
      {"<body background=/web/img/bg.gif text=red>", "<body background=\"/img/bg.gif\" text=\"red\">",
       "<body background=\"/web/img/bg.gif\" text=\"red\">"},
      {"<frame src=\"/web/img/f.htm\" name=a>", "<frame src=\"/img/f.htm\" name=\"a\">",
       "<frame src=\"/web/img/f.htm\" name=\"a\">"},
      // Not link tags: the blank is part of the start.
      {"<td><frameset rows=\"a.htm\"><tdx background=/web/img/a.gif>", "<td><frameset rows=\"a.htm\"><tdx background=/web/img/a.gif>",
       "<td><frameset rows=\"a.htm\"><tdx background=/web/img/a.gif>"},
      // Comments, scripts and styles are copied as they are.
      {"<!-- <img src=/web/img/a.gif> --><script>w('<a href=/web/img/x>')</script><style>a{}</style>",
       "<!-- <img src=/web/img/a.gif> --><script>w('<a href=/web/img/x>')</script><style>a{}</style>",
       "<!-- <img src=/web/img/a.gif> --><script>w('<a href=/web/img/x>')</script><style>a{}</style>"},
      {"<area shape=rect href=/web/img/m.htm>", "<area shape=\"rect\" href=\"/img/m.htm\">",
       "<area shape=\"rect\" href=\"/web/img/m.htm\">"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToServer(c.in), c.server) << c.in;
    EXPECT_EQ(ToLocal(c.in), c.local) << c.in;
  }
}

TEST(PtlLinkPass, TheBindingElementGoesWhereThePageAllows) {
  // caret is the expected return value. For a new element it is the offset just past it: in the
  // first row 28 characters precede it and it is 38 long, giving 66. For a replaced element it is
  // the element's start, 6 after the head tag. A new element goes before the head's end tag if
  // there is one, else right after the head tag, else before the body tag, else at the very start.
  // An existing binding keeps its other attributes, and an empty path empties its content but
  // leaves the element.
  const struct {
    const char* in;
    const char* path;
    const char* out;
    int caret;
  } cases[] = {
      {"<html><head><title>t</title></head><body>", "list.ptl",
       "<html><head><title>t</title><meta name=PTLfile content=\"list.ptl\"></head><body>", 66},
      {"<head><TITLE>t</TITLE>", "l.ptl", "<head><meta name=PTLfile content=\"l.ptl\"><TITLE>t</TITLE>", 41},
      {"<BODY bgcolor=red>x", "l.ptl", "<meta name=PTLfile content=\"l.ptl\"><BODY bgcolor=red>x", 35},
      {"just text", "l.ptl", "<meta name=PTLfile content=\"l.ptl\">just text", 35},
      {"<head><META NAME=\"PTLfile\" id=m CONTENT=old.ptl></head>", "new.ptl",
       "<head><meta name=PTLfile content=\"new.ptl\" id=\"m\"></head>", 6},
      {"<head><meta name=PTLfile content=\"old.ptl\"></head>", "",
       "<head><meta name=PTLfile content=\"\"></head>", 6},
      // A name in other case is not the binding.
      {"<head><meta name=ptlfile content=x></head>", "l.ptl",
       "<head><meta name=ptlfile content=x><meta name=PTLfile content=\"l.ptl\"></head>", 70},
  };
  for (const auto& c : cases) {
    // WritePtlBinding edits the string in place, so each row works on its own copy.
    std::string text = c.in;
    EXPECT_EQ(WritePtlBinding(text, c.path), c.caret) << c.in;
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(PtlCommands, SelectAndDropAListOnASavedPage) {
  pvtest::TempDir dir;
  pvtest::InstallAllTagMaps();
  // The pictures lie outside the page's folder: only the list makes them server paths.
  const std::string img = (dir / "web" / "img").string();
  std::filesystem::create_directories(dir / "site");
  // The file gives a count for each side, then entries numbered from 0. The line ends here are
  // bare LF, while the editor writes CRLF; the reader accepts this form too.
  pvtest::WriteFile(dir / "site" / "site.ptl", "[Settings]\nlocal_number=1\nlocal0=" + img +
                                          "\nserver_number=1\nserver0=/pictures\n");
  const std::string text = "<html><head></head><body><img src=\"" + img + "/a.gif\"></body></html>";
  pvtest::ViewedPage p(text);
  // The page needs its path before a command runs, since the list's path is stored relative to the
  // page's folder.
  p.doc.SetPathName((dir / "site" / "page.htm").string(), false);
  CQuorinView& v = p.view;
  auto run = [&](unsigned id) { v.OnCmdMsg(id, plat::CmdPhase::Execute, nullptr); };
  // Returns whether the command is enabled and its check mark, from one update.
  auto state = [&](unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(&v);
    return std::make_pair(ui.enabled(), ui.check());
  };
  // With no list, the "no list" item is the checked one and Update has nothing to work with.
  EXPECT_EQ(state(33233), std::make_pair(true, 1));
  EXPECT_FALSE(state(33234).first);
  {
    plat::Responder r;
    r.FileOpen((dir / "site" / "site.ptl").string());
    run(33232);
  }
  // List and page share a folder, so the bare file name is stored.
  EXPECT_EQ(p.doc.m_strPtlPath, "site.ptl");
  // One command does both jobs: it inserts the binding before the head's end tag and turns the
  // picture's local folder into /pictures.
  EXPECT_EQ(std::string(p.doc.m_pText, p.doc.m_nLength),
            "<html><head><meta name=PTLfile content=\"site.ptl\"></head><body><img src=\"/pictures/a.gif\"></body></html>");
  EXPECT_TRUE(p.doc.IsModified());
  EXPECT_EQ(state(33233), std::make_pair(true, 0));
  EXPECT_TRUE(state(33234).first);
  // Update leaves links already in server form as they are.
  const std::string before(p.doc.m_pText, p.doc.m_nLength);
  run(33234);
  EXPECT_EQ(std::string(p.doc.m_pText, p.doc.m_nLength), before);
  // No list: the links go back to the local folder, the binding stays empty.
  run(33233);
  // The old pairs are still needed at this point: /pictures can be traced back to the local folder
  // just because the list is applied once more before it is dropped.
  EXPECT_EQ(std::string(p.doc.m_pText, p.doc.m_nLength),
            "<html><head><meta name=PTLfile content=\"\"></head><body><img src=\"" + img + "/a.gif\"></body></html>");
  // The item is checked again although a binding element remains; an empty content counts as no
  // list.
  EXPECT_EQ(state(33233), std::make_pair(true, 1));
  // Browse mode switches them all off.
  v.m_Browse.m_bBrowseMode = 1;
  for (unsigned id : {33233u, 33232u, 33234u}) EXPECT_FALSE(state(id).first) << id;
}

TEST(PtlCommands, NewAndEditWriteTheListFileAndBindThePage) {
  pvtest::TempDir dir;
  pvtest::InstallAllTagMaps();
  // Two folders, but the new list covers just the first; the second waits for the edit below.
  const std::string img = (dir / "web" / "img").string(), css = (dir / "web" / "css").string();
  std::filesystem::create_directories(dir / "site");
  const std::string text = "<html><head></head><body><img src=\"" + img + "/a.gif\"><a href=\"" + css +
                           "/s.css\">s</a></body></html>";
  pvtest::ViewedPage p(text);
  p.doc.SetPathName((dir / "site" / "page.htm").string(), false);
  CQuorinView& v = p.view;
  auto run = [&](unsigned id) { v.OnCmdMsg(id, plat::CmdPhase::Execute, nullptr); };
  auto enabled = [&](unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(&v);
    return ui.enabled();
  };
  EXPECT_TRUE(enabled(33231));
  EXPECT_FALSE(enabled(33158));  // no list yet
  const std::string list = (dir / "site" / "site.ptl").string();
  {
    // New: one pair typed into the empty row, Save, then the file's name.
    plat::Responder r;
    r.Dialog(286, [&img](plat::Dialog& d) {
      // A new list opens with a single blank row, so there is a place to type without adding one.
      EXPECT_EQ(d.GetListCtrl(1501)->GetItemCount(), 1);
      // Control 1506 takes the local folder and 1504 the server folder; 1528 is Save, which then
      // asks for the file name.
      d.UserType(1506, img);
      d.UserType(1504, "/pictures");
      d.ClickButton(1528);
      return 0;
    }).FileSave(list);
    run(33231);
    EXPECT_TRUE(r.Done());
  }
  EXPECT_EQ(p.doc.m_strPtlPath, "site.ptl");
  // The exact bytes matter: CRLF line ends, with all local entries before the server ones.
  EXPECT_EQ(pvtest::ReadFile(list),
            "[Settings]\r\nlocal_number=1\r\nlocal0=" + img + "\r\nserver_number=1\r\nserver0=/pictures\r\n");
  EXPECT_NE(std::string(p.doc.m_pText, p.doc.m_nLength).find("<meta name=PTLfile content=\"site.ptl\"></head>"),
            std::string::npos);
  EXPECT_NE(std::string(p.doc.m_pText, p.doc.m_nLength).find("src=\"/pictures/a.gif\""), std::string::npos);
  ASSERT_TRUE(enabled(33158));
  {
    // Edit: the list comes in from the document; a second pair is added.
    plat::Responder r;
    r.Dialog(286, [&](plat::Dialog& d) {
      // The dialog shows the full path although the document stores just site.ptl.
      EXPECT_EQ(d.GetDlgItemText(1500), list);
      EXPECT_EQ(d.GetListCtrl(1501)->GetItemText(0, 2), "/pictures");
      // Row 1 is the blank row below the one existing pair. It is selected before typing so that
      // the text forms a second pair and /pictures stays as it was.
      d.GetListCtrl(1501)->SetItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
      d.UserType(1506, css);
      d.UserType(1504, "/styles");
      d.ClickButton(1528);
      return 0;
    });
    run(33158);
    EXPECT_TRUE(r.Done());
  }
  // Order counts, since the two sides are matched by index; the new pair comes after the old one.
  EXPECT_EQ(p.doc.m_PtlServer, (std::vector<std::string>{"/pictures", "/styles"}));
  EXPECT_NE(pvtest::ReadFile(list).find("server1=/styles"), std::string::npos);
  // Saving the edited list also converts the page again, so the style sheet's link now follows the
  // new pair.
  EXPECT_NE(std::string(p.doc.m_pText, p.doc.m_nLength).find("href=\"/styles/s.css\""), std::string::npos);
  // Cancel changes nothing.
  const std::string before(p.doc.m_pText, p.doc.m_nLength);
  {
    plat::Responder r;
    // The dialog is closed without a Save click.
    r.Dialog(286, [](plat::Dialog&) { return plat::IDCANCEL; });
    run(33158);
  }
  EXPECT_EQ(std::string(p.doc.m_pText, p.doc.m_nLength), before);
}

TEST(PtlCommands, AListFileThatCannotBeWrittenIsReportedWithItsPathAndReason) {
  pvtest::TempDir dir;
  pvtest::InstallAllTagMaps();
  pvtest::WriteFile(dir / "plain", "a file, not a folder");
  pvtest::ViewedPage p("<html><head></head><body>x</body></html>");
  p.doc.SetPathName((dir / "page.htm").string(), false);
  // The list's parent is a plain file, so creating it fails with a fixed system reason.
  const std::string list = (dir / "plain" / "list.ptl").string();
  plat::Responder r;
  r.Dialog(286, [](plat::Dialog& d) {
    // Just the local side is typed; the save still goes on to ask for a file name.
    d.UserType(1506, "/web");
    d.ClickButton(1528);
    return 0;
  }).FileSave(list).MessageBox(plat::IDOK);
  p.view.OnCmdMsg(33231, plat::CmdPhase::Execute, nullptr);
  EXPECT_TRUE(r.Done());
  // In order: the list dialog, the file dialog and the message checked below.
  ASSERT_EQ(r.asked().size(), 3u);
  EXPECT_EQ(r.asked()[2].text, "Unable to save the path translation list " + list + ": Not a directory.");
  EXPECT_FALSE(std::filesystem::exists(list));
}

}  // namespace
