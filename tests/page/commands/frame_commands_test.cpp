// The frame commands on real laid-out frameset pages: Delete Frameset and
// Delete All Frames with their undo steps, the splits, Frame and Frameset
// Properties with the size-list repair, the editing of an empty frame or
// cell, and the no-frames element of the Internet Explorer view.
#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.h"
#include "page/commands/frames.h"
#include "page/commands/link_history.h"
#include "page/dialogs/frame_dialogs.h"
#include "page/editing/undo.h"
#include "page/engine/frameset_text.h"
#include "page/engine/tag_text.h"
#include "page/view/frameset_layout.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/responder.h"

namespace {

// The command ids are spelled out here because the tests send them to the view as bare numbers,
// through OnCmdMsg and CmdUI.
constexpr unsigned ID_DELETE_FRAMESET = 33125, ID_VIEW_AS_EXPLORER = 33073, ID_VIEW_NO_FRAMES = 33178;

// Wraps a body so that it starts at offset 8, the length of the html tag and its line break. The
// FramesetProperties test relies on this when it expects the caret at 8.
std::string Html(const std::string& body) { return "<html>\r\n" + body + "\r\n</html>\r\n"; }

// A laid-out page whose text comes from a marked string: the '|' gives the caret and is not part
// of the text. Its constructor also deletes the user settings file and resets the settings, so
// that nothing stored by an earlier test or loop pass reaches the checks that compare a whole link
// history. The error_code overload keeps a failed delete from throwing.
struct FramePage : cmdtest::CommandPage {
  explicit FramePage(const std::string& marked, int browserMode = 1) : CommandPage(marked, browserMode) {
    std::error_code ec;
    std::filesystem::remove(plat::UserSettingsPath(), ec);
    plat::ResetUserSettingsForTests();
  }
  // Works from the text and caret of this moment. The positions are offsets into the text, so a
  // cursor taken before an edit no longer fits the page after it; take a new one then.
  FrameCursor Cursor() {
    FrameCursor c;
    FindFrameCursor(Text(), page().m_nCaret, c.framesetPos, c.index);
    return c;
  }
  // Counts the undo slots that hold a snapshot or are about to. The result cannot exceed
  // kUndoSlots, so a check for steps + 1 means something only while a slot is still free; the
  // tests therefore start from a new page and make one edit.
  int UndoSteps() const {
    int steps = 0;
    // The newest snapshot may wait for its copy.
    for (int i = 0; i < PageDocumentState::kUndoSlots; ++i)
      steps += p.doc.m_UndoText[i] || p.doc.m_nPendingUndoSlot == i ? 1 : 0;
    return steps;
  }
  // The result of OnCmdMsg is dropped, so a test has to look at the text or the view's state to
  // learn whether the command did anything.
  void Run(unsigned id) { p.view.OnCmdMsg(id, plat::CmdPhase::Execute, nullptr); }
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(&p.view, true);
    return ui.enabled();
  }
};

// A two-column frameset that serves both as a nested child and as a whole page. Its first frame,
// b.htm, is the place where the delete test puts the caret, so that name must not turn up earlier
// in a case's text.
const std::string kInner = "<frameset cols=\"50%,50%\">\r\n<frame src=b.htm>\r\n<frame src=c.htm>\r\n</frameset>";

// Deleting the frameset around the caret also removes its entry from the parent's size list and
// hands its percentage to the entries that stay. The line breaks around the removed element are
// left alone, which is why the expected texts have an empty line there.
TEST(FrameStructure, DeleteFramesetRepairsTheParentLists) {
  struct Case {
    const char* name;
    std::string before, after;  // the inner frameset's first frame holds the caret
  };
  // Worked through: 30,30,40 without the 40 gives each remaining entry 40 / 2 = 20, so 50,50. With
  // 33,33,33 the share is 33 / 2 = 16 in whole numbers, so 49,49 and not 100 in total. In "100,*"
  // the entry just goes, as pixels and stars are not rescaled. In the nested case the rows
  // frameset is left without children, so it is removed too, and the outer list then gives its
  // lost 50 to the first entry: 100%.
  const Case cases[] = {
      {"the rest takes the removed share", "<frameset rows=\"20%,80%\">\r\n<frame src=a.htm>\r\n" + kInner + "\r\n</frameset>",
       "<frameset rows=\"100%\">\r\n<frame src=a.htm>\r\n\r\n</frameset>"},
      {"third of three", "<frameset cols=\"30%,30%,40%\">\r\n<frame src=a.htm>\r\n<frame src=d.htm>\r\n" + kInner + "\r\n</frameset>",
       "<frameset cols=\"50%,50%\">\r\n<frame src=a.htm>\r\n<frame src=d.htm>\r\n\r\n</frameset>"},
      {"the remainder of the division is lost",
       "<frameset cols=\"33%,33%,33%\">\r\n<frame src=a.htm>\r\n" + kInner + "\r\n<frame src=d.htm>\r\n</frameset>",
       "<frameset cols=\"49%,49%\">\r\n<frame src=a.htm>\r\n\r\n<frame src=d.htm>\r\n</frameset>"},
      {"not all percentages", "<frameset cols=\"100,*\">\r\n<frame src=a.htm>\r\n" + kInner + "\r\n</frameset>",
       "<frameset cols=\"100\">\r\n<frame src=a.htm>\r\n\r\n</frameset>"},
      {"an emptied parent goes too",
       "<frameset cols=\"50%,50%\" border=2>\r\n<frame src=a.htm>\r\n<frameset rows=\"*\">\r\n" + kInner +
           "\r\n</frameset>\r\n</frameset>",
       "<frameset cols=\"100%\" border=\"2\">\r\n<frame src=a.htm>\r\n\r\n</frameset>"},
      {"a top-level frameset", kInner + "\r\n<noframes>x</noframes>", "\r\n<noframes>x</noframes>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string marked = Html(c.before);
    // The caret goes in after Html has wrapped the text, so one marker rule serves both the nested
    // and the top-level cases. A case without b.htm would make insert throw out_of_range.
    marked.insert(marked.find("<frame src=b.htm>"), "|");
    FramePage page(marked);
    const int steps = page.UndoSteps();
    EXPECT_TRUE(page.Enabled(ID_DELETE_FRAMESET));
    page.Run(ID_DELETE_FRAMESET);
    EXPECT_EQ(page.Text(), Html(c.after));
    EXPECT_EQ(page.UndoSteps(), steps + 1);
    // The caret stood inside the text that was removed. It must come back as a valid offset into
    // the shorter text, with no selection end left pointing at the old one.
    EXPECT_GE(page.page().m_nCaret, 0);
    EXPECT_LT(page.page().m_nCaret, static_cast<int>(page.Text().size()));
    EXPECT_EQ(page.page().m_nSelEnd, -1);
  }
}

// A refused command must not take a snapshot first: the user would get an undo step that changes
// nothing. Both the text and the number of steps are therefore compared with their values before
// the call.
TEST(FrameStructure, DeleteFramesetRefusedLeavesNoUndoStep) {
  // A frameset without its end tag.
  FramePage open(Html("<frameset cols=\"50%,50%\">\r\n|<frame src=a.htm>\r\n<frame src=b.htm>"));
  const std::string text = open.Text();
  const int steps = open.UndoSteps();
  FrameCursor cursor = open.Cursor();
  // Called directly instead of through Run, because the return value is part of what is checked
  // here.
  EXPECT_FALSE(DeleteFrameset(open.Context(), cursor));
  EXPECT_EQ(open.Text(), text);
  EXPECT_EQ(open.UndoSteps(), steps);
  // The caret on a frameset tag: the command is off.
  FramePage onFrameset(Html("|" + kInner));
  EXPECT_FALSE(onFrameset.Enabled(ID_DELETE_FRAMESET));
}

// Answers the frames wizard with a picture of one of its pages (-1: OK with none).
cmdtest::ScriptedDialogs::Answer Pick(int pageIndex, int layout) {
  // The arguments are captured by value because the dialog opens after Pick has returned;
  // references to them would dangle by then.
  return [=](plat::Dialog& d) {
    auto& sheet = dynamic_cast<plat::PropertySheet&>(d);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    // This cast is unchecked, so it relies on both pages of the sheet being CFramePicturePage. The
    // index must be 0 or 1, in line with the page count expected above.
    if (pageIndex >= 0) static_cast<CFramePicturePage*>(sheet.GetPage(pageIndex))->m_nLayout = layout;
    return plat::IDOK;
  };
}

// The outermost frameset goes with everything nested in it, and a frameset with the chosen size
// list takes its place, holding no frame tags yet. What follows it, such as the noframes element,
// has to survive.
TEST(FrameStructure, DeleteAllFramesPutsTheChosenLayoutInPlace) {
  const std::string nested =
      "<frameset cols=\"50%,50%\">\r\n<frame src=a.htm>\r\n<frameset rows=\"*,*\">\r\n<frame>\r\n<frame>\r\n"
      "</frameset>\r\n</frameset>\r\n<noframes></noframes>";
  struct Case {
    int page, layout;
    std::string after;
  };
  // Layout numbers count within their own wizard page, so the page index is needed as well. For
  // page -1 no picture is set, and OK alone must give the two equal columns.
  const Case cases[] = {
      {1, 5, "<frameset rows=\"20%,60%,20%\">\r\n</frameset>\r\n<noframes></noframes>"},
      {-1, -1, "<frameset cols=\"50%,50%\">\r\n</frameset>\r\n<noframes></noframes>"},
      {0, 1, "<frameset rows=\"20%,80%\">\r\n</frameset>\r\n<noframes></noframes>"},
  };
  for (const Case& c : cases) {
    std::string marked = nested;
    marked.insert(marked.find("<frame src=a.htm>"), "|");
    FramePage page(Html(marked));
    const int steps = page.UndoSteps();
    cmdtest::ScriptedDialogs dialogs;
    dialogs.Expect(plat::kPropertySheetTemplateId, Pick(c.page, c.layout));
    EXPECT_TRUE(DeleteAllFrames(page.Context()));
    EXPECT_EQ(page.Text(), Html(c.after)) << c.layout;
    EXPECT_EQ(page.UndoSteps(), steps + 1);
    // The caret ends up directly behind the new frameset's end tag, which is where the line break
    // before the noframes element begins.
    EXPECT_EQ(page.page().m_nCaret, static_cast<int>(page.Text().find("\r\n<noframes>")));
  }
  // Layout 4 of the two-frame page exactly.
  FramePage four(Html("<frameset rows=\"*\">\r\n|<frame src=a.htm>\r\n</frameset>"));
  cmdtest::ScriptedDialogs dialogs;
  dialogs.Expect(plat::kPropertySheetTemplateId, Pick(0, 4));
  EXPECT_TRUE(DeleteAllFrames(four.Context()));
  EXPECT_EQ(four.Text(), Html("<frameset cols=\"50%,50%\">\r\n</frameset>"));
}

TEST(FrameStructure, DeleteAllFramesCancelledOrWithoutFramesetLeavesNoUndoStep) {
  FramePage page(Html("<frameset cols=\"50%,50%\">\r\n|<frame src=a.htm>\r\n</frameset>"));
  const std::string text = page.Text();
  const int steps = page.UndoSteps();
  {
    // The scripted cancel lives only in this block, so the page without an end tag below runs with
    // no dialog answer prepared.
    cmdtest::ScriptedDialogs dialogs;
    dialogs.Expect(plat::kPropertySheetTemplateId, [](plat::Dialog&) { return plat::IDCANCEL; });
    EXPECT_FALSE(DeleteAllFrames(page.Context()));
  }
  EXPECT_EQ(page.Text(), text);
  EXPECT_EQ(page.UndoSteps(), steps);
  FramePage noEnd(Html("<frameset cols=\"50%,50%\">\r\n|<frame src=a.htm>"));
  EXPECT_FALSE(DeleteAllFrames(noEnd.Context()));  // the wizard is not even asked
  // A page that has just been loaded holds no undo step, so the count can be compared with 0
  // directly.
  EXPECT_EQ(noEnd.UndoSteps(), 0);
}

// A split along the frameset's own direction divides the frame's entry in the size list and adds a
// frame tag after it. A split across it leaves that list alone and wraps the frame in a new nested
// frameset with two halves.
TEST(FrameStructure, Splits) {
  struct Case {
    const char* name;
    bool vertical;
    std::string before;  // '|' marks the caret
    plat::Point hit;     // inside or outside the frame box 0,0 200x100
    std::string after;
    // Serves as the expected return value and also decides whether one undo step more, or none, is
    // expected.
    bool changed;
  };
  // A point outside the frame box, as when no mouse position is given. The split then falls in the
  // middle.
  const plat::Point none{-1, -1};
  // The hit point sets the ratio, and the two parts must add up to the old entry. At x = 50 of 200
  // the ratio is a quarter: 50% gives 12 after rounding down, and the second part takes the rest,
  // 38. For 200 pixels split at 150 the parts are 150 and 50. A star without a number has nothing
  // to divide and becomes two stars, while 2* gives 1* and 1*. The last three cases are refused:
  // no frame at the caret, no list entry for the frame, no list at all.
  const Case cases[] = {
      {"in the middle", true, "<frameset cols=\"50%,50%\">\r\n|<frame src=a.htm>\r\n<frame src=b.htm>\r\n</frameset>",
       {100, 50},
       "<frameset cols=\"25%,25%,50%\">\r\n<frame src=a.htm>\r\n<frame>\r\n<frame src=b.htm>\r\n</frameset>", true},
      {"at a quarter", true, "<frameset cols=\"50%,50%\">\r\n|<frame src=a.htm>\r\n<frame src=b.htm>\r\n</frameset>",
       {50, 50},
       "<frameset cols=\"12%,38%,50%\">\r\n<frame src=a.htm>\r\n<frame>\r\n<frame src=b.htm>\r\n</frameset>", true},
      {"pixels at three quarters", true, "<frameset cols=\"200,*\">\r\n|<frame src=a.htm>\r\n<frame>\r\n</frameset>",
       {150, 10}, "<frameset cols=\"150,50,*\">\r\n<frame src=a.htm>\r\n<frame>\r\n<frame>\r\n</frameset>", true},
      {"a lone star", true, "<frameset cols=\"100,*\">\r\n<frame src=a.htm>\r\n|<frame>\r\n</frameset>", none,
       "<frameset cols=\"100,*,*\">\r\n<frame src=a.htm>\r\n<frame>\r\n<frame>\r\n</frameset>", true},
      {"fractions at one half", true, "<frameset cols=\"2*,*\">\r\n|<frame src=a.htm>\r\n<frame>\r\n</frameset>",
       {100, 0}, "<frameset cols=\"1*,1*,*\">\r\n<frame src=a.htm>\r\n<frame>\r\n<frame>\r\n</frameset>", true},
      {"across the frameset", false, "<frameset cols=\"50%,50%\">\r\n|<frame src=a.htm>\r\n<frame src=b.htm>\r\n</frameset>",
       none,
       "<frameset cols=\"50%,50%\">\r\n<frameset rows=\"50%,50%\"><frame src=a.htm>\r\n<frame></frameset>\r\n"
       "<frame src=b.htm>\r\n</frameset>",
       true},
      {"a frame on its frameset's line", false, "<frameset cols=\"50%,50%\">|<frame src=a.htm>\r\n</frameset>", none,
       "<frameset cols=\"50%,50%\">\r\n<frameset rows=\"50%,50%\"><frame src=a.htm>\r\n<frame></frameset>\r\n</frameset>",
       true},
      {"the caret on a frameset", true, "|<frameset cols=\"50%,50%\">\r\n<frame src=a.htm>\r\n</frameset>", none,
       "<frameset cols=\"50%,50%\">\r\n<frame src=a.htm>\r\n</frameset>", false},
      {"no entry for the frame", true, "<frameset cols=\"50%\">\r\n<frame src=a.htm>\r\n|<frame>\r\n</frameset>", none,
       "<frameset cols=\"50%\">\r\n<frame src=a.htm>\r\n<frame>\r\n</frameset>", false},
      {"no size list", true, "<frameset>\r\n|<frame src=a.htm>\r\n</frameset>", none,
       "<frameset>\r\n<frame src=a.htm>\r\n</frameset>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePage page(Html(c.before));
    const int steps = page.UndoSteps();
    EXPECT_EQ(SplitFrame(page.Context(), c.vertical, page.Cursor(), c.hit, {0, 0, 200, 100}), c.changed);
    EXPECT_EQ(page.Text(), Html(c.after));
    EXPECT_EQ(page.UndoSteps(), steps + (c.changed ? 1 : 0));
  }
  // The nested split leaves the caret before the new end tag.
  FramePage nested(Html("<frameset cols=\"50%,50%\">\r\n|<frame src=a.htm>\r\n</frameset>"));
  SplitFrame(nested.Context(), false, nested.Cursor(), {-1, -1}, {});
  // 11 is the length of the end tag. A caret of -1 would turn into a huge size_t and make compare
  // throw, so a lost caret fails the test instead of reading outside the text.
  EXPECT_EQ(nested.Text().compare(static_cast<size_t>(nested.page().m_nCaret), 11, "</frameset>"), 0);
}

// Fills the frame dialog's size and presses OK (or `button`).
cmdtest::ScriptedDialogs::Answer FrameAnswer(std::string size, int unit, std::string url = {}, int button = plat::IDOK) {
  // Everything is copied into the answer, since it runs only when the dialog opens. An empty url
  // leaves the address that the dialog was filled with.
  return [=](plat::Dialog& d) {
    auto& dlg = dynamic_cast<CFrameLinkedToWebPageDlg&>(d);
    dlg.m_strSize = size;
    dlg.m_nSizeUnit = unit;
    if (!url.empty()) dlg.m_strUrl = url;
    return button;
  };
}

// Setting one frame's size also has to keep a list of percentages at 100 in total, by spreading
// the difference over the other entries.
TEST(FrameProperties, SizeInTheFramesetAndTheOtherPercentages) {
  struct Case {
    const char* list;
    int frame;
    const char* size;
    // 0 writes a plain pixel number, 1 a percentage and 2 a star size, as the expected lists show.
    int unit;
    const char* after;
  };
  // For 25,25,50 with the last set to 30, the others have to fill 70: they hold 50, so each gains
  // 10 and becomes 35. With 150% there would be -50 left for the other frame, which is held at 0.
  // In "100,*" and in the change to 200 pixels the list is not all percentages, so the other entry
  // stays as it is.
  const Case cases[] = {
      {"30%,30%", 0, "30", 1, "30%,70%"},
      {"25%,25%,50%", 2, "30", 1, "35%,35%,30%"},
      {"33%,33%,33%", 0, "50", 1, "50%,25%,25%"},
      {"100,*", 1, "2", 2, "100,2*"},
      {"50%,50%", 0, "150", 1, "150%,0%"},  // never a negative size
      {"50%,50%", 1, "200", 0, "50%,200"},
      {"40%", 1, "10", 1, "40%"},  // no entry for the second frame: the list stays
  };
  for (const Case& c : cases) {
    std::string frames;
    // At least two frames are written even for a list with one entry, because the "40%" case needs
    // a second frame that has no entry.
    const int count = std::max(2, static_cast<int>(ParseFramesetSizeList(c.list).count()));
    for (int i = 0; i < count; ++i) frames += std::string(i == c.frame ? "|" : "") + "<frame src=f" + std::to_string(i) + ".htm>\r\n";
    FramePage page(Html(std::string("<frameset cols=\"") + c.list + "\">\r\n" + frames + "</frameset>"));
    FrameCursor cursor = page.Cursor();
    const int caret = page.page().m_nCaret;
    cmdtest::ScriptedDialogs dialogs;
    dialogs.Expect(CFrameLinkedToWebPageDlg::IDD, FrameAnswer(c.size, c.unit));
    ScannedTag tag;
    ScanTagAtPos(page.Text(), caret, tag);
    EditFrameProperties(page.Context(), tag.attrs, cursor);
    EXPECT_NE(page.Text().find(std::string("<frameset cols=\"") + c.after + "\">"), std::string::npos)
        << c.list << " " << page.Text();
    // The caret is back on the frame's tag.
    EXPECT_EQ(page.Text().compare(static_cast<size_t>(page.page().m_nCaret), 7, "<frame "), 0);
    // The size list lies before the frame tag, so rewriting it can move the tag: "100,*" to
    // "100,2*" pushes it one character on. A preceding frame's tag starts 20 characters earlier,
    // so this bound still notices a caret that has landed on the wrong frame.
    EXPECT_GE(page.page().m_nCaret, caret - 2);
  }
}

// Attributes that the dialog has no field for, here title, must come through an edit unchanged in
// value.
TEST(FrameProperties, KeepsWhatTheDialogDoesNotShow) {
  struct Case {
    int browserMode;
    bool allowScroll;
    const char* after;
  };
  // The whole tag is compared, so the order of the attributes counts too: it differs between the
  // two browser modes. The values are written back in quotes, except for the scrolling=yes that
  // switching scrolling on puts in.
  const Case cases[] = {
      {1, false, "<frame src=\"a.htm\" scrolling=\"no\" marginwidth=\"5\" title=\"x\">"},
      {2, false, "<frame src=\"a.htm\" marginwidth=\"5\" scrolling=\"no\" title=\"x\">"},
      {1, true, "<frame src=\"a.htm\" scrolling=yes marginwidth=\"5\" title=\"x\">"},
  };
  for (const Case& c : cases) {
    FramePage page(Html("<frameset cols=\"*,*\">\r\n|<frame src=a.htm scrolling=no marginwidth=5 title=x>\r\n</frameset>"),
                   c.browserMode);
    FrameCursor cursor = page.Cursor();
    cmdtest::ScriptedDialogs dialogs;
    dialogs.Expect(c.browserMode == 2 ? CFrameLinkedToWebPageIEDlg::IDD : CFrameLinkedToWebPageDlg::IDD,
                   [&](plat::Dialog& d) {
                     // One cast serves both browser modes, so the Internet Explorer dialog has to
                     // stay derived from this class; otherwise the reference cast throws bad_cast.
                     auto& dlg = dynamic_cast<CFrameLinkedToWebPageDlg&>(d);
                     EXPECT_EQ(dlg.m_strUrl, "a.htm");
                     EXPECT_EQ(dlg.m_bAllowScroll, 0);
                     EXPECT_EQ(dlg.m_nSizeUnit, 2);
                     dlg.m_bAllowScroll = c.allowScroll;
                     return plat::IDOK;
                   });
    ScannedTag tag;
    ScanTagAtPos(page.Text(), page.page().m_nCaret, tag);
    EditFrameProperties(page.Context(), tag.attrs, cursor);
    EXPECT_NE(page.Text().find(c.after), std::string::npos) << page.Text();
    // OK records the frame's address in the link history. The settings are cleared for each page,
    // so the list holds exactly this one entry in every pass.
    EXPECT_EQ(LoadUrlHistory().targets, std::vector<std::string>{"a.htm"});
  }
}

// Leaving the frame dialog through its parent button still stores what was entered there, and then
// opens the dialog of the surrounding frameset. Both edits must be in the final text: the name on
// the second frame and the new list on the frameset, although the first edit has already changed
// the text between them.
TEST(FrameProperties, ElementPropertiesReachTheFrameAndFramesetDialogs) {
  FramePage page(Html("<frameset cols=\"*,*\">\r\n<frame src=a.htm>\r\n|<frame src=b.htm>\r\n</frameset>"));
  cmdtest::ScriptedDialogs dialogs;
  dialogs.Expect(CFrameLinkedToWebPageDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(g_ParentButtonText, "Frameset Properties");
    dynamic_cast<CFrameLinkedToWebPageDlg&>(d).m_strName = "main";
    return IDC_PARENT;
  });
  dialogs.Expect(CFramesetPropertiesDlg::IDD, [](plat::Dialog& d) {
    dynamic_cast<CFramesetPropertiesDlg&>(d).m_strAmounts = "40%,60%";
    return plat::IDOK;
  });
  // Sent as a command rather than by calling EditFrameProperties, so that the choice of dialog by
  // the tag at the caret is covered too.
  page.Run(33141);
  EXPECT_EQ(page.Text(),
            Html("<frameset cols=\"40%,60%\">\r\n<frame src=a.htm>\r\n<frame src=\"b.htm\" name=\"main\">\r\n</frameset>"));
}

TEST(FrameProperties, DoneKeepsTheListEditsAndLeavesThePage) {
  FramePage page(Html("<frameset cols=\"*,*\">\r\n|<frame src=a.htm>\r\n</frameset>"));
  // This has to come after the page is built, because the FramePage constructor deletes the
  // settings. The two lists run in parallel: a target and its description share an index.
  SaveUrlHistory({{"old.htm", "gone.htm"}, {"Old", "Gone"}});
  const std::string text = page.Text();
  const int steps = page.UndoSteps();
  FrameCursor cursor = page.Cursor();
  cmdtest::ScriptedDialogs dialogs;
  dialogs.Expect(CFrameLinkedToWebPageDlg::IDD, [](plat::Dialog& d) {
    auto& dlg = dynamic_cast<CFrameLinkedToWebPageDlg&>(d);
    dlg.m_astrUrls = {"old.htm", "new.htm"};
    dlg.m_astrDescriptions = {"Old", "New"};
    // An address typed before Done must reach neither the page nor the history; the checks below
    // look for both.
    dlg.m_strUrl = "typed.htm";
    return IDC_FRAME_URL_DONE;
  });
  // The attributes are a run of NUL-terminated names and values with one more NUL at the end. The
  // length must be given, as the string would otherwise stop after "src": 3 + 1 + 5 + 1 + 1 = 11.
  EditFrameProperties(page.Context(), std::string("src\0a.htm\0\0", 11), cursor);
  EXPECT_EQ(page.Text(), text);
  EXPECT_EQ(page.UndoSteps(), steps);
  EXPECT_EQ(g_LastDialogResult, IDC_FRAME_URL_DONE);
  const LinkHistory history = LoadUrlHistory();
  EXPECT_EQ(history.targets, (std::vector<std::string>{"old.htm", "new.htm"}));
  EXPECT_EQ(history.descriptions, (std::vector<std::string>{"Old", "New"}));
}

TEST(FramesetProperties, DirectionAndAmounts) {
  struct Case {
    int direction;
    const char* amounts;
    const char* after;
  };
  // Direction 0 stands for rows and 1 for cols. Choosing rows adds a rows list in front and keeps
  // the existing cols list, so the tag then has both. The amounts are stored as typed, including
  // the space in "100, *".
  const Case cases[] = {
      {0, "30%,70%", "<frameset rows=\"30%,70%\" cols=\"50%,50%\" border=\"0\">"},
      {1, "100, *", "<frameset cols=\"100, *\" border=\"0\">"},
  };
  for (const Case& c : cases) {
    FramePage page(Html("|<frameset cols=\"50%,50%\" border=0>\r\n<frame src=a.htm>\r\n</frameset>"));
    cmdtest::ScriptedDialogs dialogs;
    dialogs.Expect(CFramesetPropertiesDlg::IDD, [&](plat::Dialog& d) {
      auto& dlg = dynamic_cast<CFramesetPropertiesDlg&>(d);
      EXPECT_EQ(dlg.m_nDirection, 1);
      EXPECT_EQ(dlg.m_strAmounts, "50%,50%");
      dlg.m_nDirection = c.direction;
      dlg.m_strAmounts = c.amounts;
      return plat::IDOK;
    });
    ScannedTag tag;
    ScanTagAtPos(page.Text(), page.page().m_nCaret, tag);
    EditFramesetProperties(page.Context(), tag.attrs);
    EXPECT_EQ(page.Text(), Html(std::string(c.after) + "\r\n<frame src=a.htm>\r\n</frameset>"));
    // The caret stays on the start of the frameset tag, right behind the 8 characters that Html
    // puts first.
    EXPECT_EQ(page.page().m_nCaret, 8);
  }
}

// A frame tag without an address first asks what to do with it: choice 0 links it to a page, 1
// divides it into rows and 2 into columns. As with the splits, rows inside a columns frameset need
// a nested frameset, while columns divide the entry in the existing list.
TEST(FrameClick, AnEmptyFrame) {
  struct Case {
    const char* name;
    std::string before;
    int choice;
    std::string after;
  };
  const Case cases[] = {
      {"linked with its size", "<frameset cols=\"*,*\">\r\n<frame src=a.htm>\r\n|<frame>\r\n</frameset>", 0,
       "<frameset cols=\"*,30%\">\r\n<frame src=a.htm>\r\n<frame src=\"b.htm\">\r\n</frameset>"},
      {"more columns in columns", "<frameset cols=\"50%,50%\">\r\n|<frame>\r\n<frame src=b.htm>\r\n</frameset>", 2,
       "<frameset cols=\"25%,25%,50%\">\r\n<frame>\r\n<frame src=b.htm>\r\n</frameset>"},
      {"more rows in columns", "<frameset cols=\"50%,50%\">\r\n|<frame>\r\n<frame src=b.htm>\r\n</frameset>", 1,
       "<frameset cols=\"50%,50%\">\r\n<frameset rows=\"50%,50%\">\r\n<frame>\r\n<frame>\r\n</frameset>\r\n"
       "<frame src=b.htm>\r\n</frameset>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePage page(Html(c.before));
    const int steps = page.UndoSteps();
    plat::Responder r;
    cmdtest::ScriptedDialogs dialogs;
    dialogs.Expect(CNewFrameDlg::IDD, [&](plat::Dialog& d) {
      dynamic_cast<CNewFrameDlg&>(d).m_nChoice = c.choice;
      return plat::IDOK;
    });
    // Only linking leads to a second dialog, preceded by the question whether to save the page.
    // Answering no must not stop the linking.
    if (c.choice == 0) {
      r.MessageBox(plat::IDNO);  // the page was never saved
      dialogs.Expect(CFrameLinkedToWebPageDlg::IDD, [](plat::Dialog& d) {
        auto& dlg = dynamic_cast<CFrameLinkedToWebPageDlg&>(d);
        EXPECT_TRUE(dlg.m_bDisableParent);
        // The frame's entry is a bare star, so there is no number to show, only the unit.
        EXPECT_EQ(dlg.m_strSize, "");
        EXPECT_EQ(dlg.m_nSizeUnit, 2);
        dlg.m_strUrl = "b.htm";
        dlg.m_strSize = "30";
        dlg.m_nSizeUnit = 1;
        return plat::IDOK;
      });
    }
    ScannedTag tag;
    ScanTagAtPos(page.Text(), page.page().m_nCaret, tag);
    EditEmptyFrame(page.Context(), tag.attrs, page.Cursor());
    EXPECT_EQ(page.Text(), Html(c.after));
    // Linking changes both the frame tag and the size list, yet it must be undone in a single
    // step.
    EXPECT_EQ(page.UndoSteps(), steps + 1);
    // Confirms that the save question was really asked in the linking case.
    EXPECT_TRUE(r.Done());
  }
}

// A cell is empty when the size list has more entries than there are frame tags. Here the caret is
// on the frameset, so the cell has to be found from the click position.
TEST(FrameClick, MoreFramesInAnEmptyCell) {
  struct Case {
    int choice;
    const char* after;
  };
  const Case cases[] = {
      {2, "<frameset cols=\"50%,25%,25%\">\r\n<frame src=a.htm>\r\n</frameset>"},
      // The new end tag follows its last frame on the same line.
      {1, "<frameset cols=\"50%,50%\">\r\n<frame src=a.htm>\r\n<frameset rows=\"50%,50%\">\r\n<frame>\r\n"
          "<frame></frameset>\r\n</frameset>"},
  };
  for (const Case& c : cases) {
    FramePage page(Html("|<frameset cols=\"50%,50%\">\r\n<frame src=a.htm>\r\n</frameset>"));
    cmdtest::ScriptedDialogs dialogs;
    dialogs.Expect(CNewFrameDlg::IDD, [&](plat::Dialog& d) {
      dynamic_cast<CNewFrameDlg&>(d).m_nChoice = c.choice;
      return plat::IDOK;
    });
    ScannedTag tag;
    ScanTagAtPos(page.Text(), page.page().m_nCaret, tag);
    // Half of the 400 pixels belongs to each column, so x = 300 lies in the second cell, which has
    // an entry but no frame tag.
    EditEmptyCell(page.Context(), tag.attrs, {300, 10}, {0, 0, 400, 300});
    EXPECT_EQ(page.Text(), Html(c.after)) << c.choice;
  }
}

// Frames match the size list by position. To fill the third cell when there is just one frame, an
// empty frame must first be written for the second cell, or b.htm would appear there instead.
TEST(FrameClick, AnEmptyCellGetsTheFramesBeforeIt) {
  FramePage page(Html("|<frameset cols=\"20%,60%,20%\">\r\n<frame src=a.htm>\r\n</frameset>"));
  cmdtest::ScriptedDialogs dialogs;
  dialogs.Expect(CNewFrameDlg::IDD, [](plat::Dialog&) { return plat::IDOK; });
  dialogs.Expect(CFrameLinkedToWebPageDlg::IDD, [](plat::Dialog& d) {
    auto& dlg = dynamic_cast<CFrameLinkedToWebPageDlg&>(d);
    EXPECT_EQ(dlg.m_strSize, "20");  // the third cell's entry
    EXPECT_EQ(dlg.m_nSizeUnit, 1);
    dlg.m_strUrl = "b.htm";
    return plat::IDOK;
  });
  ScannedTag tag;
  ScanTagAtPos(page.Text(), page.page().m_nCaret, tag);
  // Without the page's link context nothing asks to save first.
  CommandContext ctx = page.Context();
  ctx.link.reset();
  // The columns of a 500 pixel box end at 100, 400 and 500, so x = 450 is in the third one.
  EditEmptyCell(ctx, tag.attrs, {450, 10}, {0, 0, 500, 400});
  EXPECT_EQ(page.Text(),
            Html("<frameset cols=\"20%,60%,20%\">\r\n<frame src=a.htm>\r\n<frame>\r\n<frame src=\"b.htm\">\r\n</frameset>"));
  EXPECT_EQ(page.Text().compare(static_cast<size_t>(page.page().m_nCaret), 19, "<frame src=\"b.htm\">"), 0);
  EXPECT_EQ(g_LastDialogResult, plat::IDOK);
  // Cancel leaves everything as it was.
  FramePage again(Html("|<frameset cols=\"*,*\">\r\n</frameset>"));
  const std::string text = again.Text();
  cmdtest::ScriptedDialogs cancel;
  cancel.Expect(CNewFrameDlg::IDD, [](plat::Dialog&) { return plat::IDCANCEL; });
  // With Cancel the function must return before it changes the page, so empty attributes are
  // enough here.
  EditEmptyCell(again.Context(), {}, {1, 1}, {0, 0, 100, 100});
  EXPECT_EQ(again.Text(), text);
}

// Switching to the Internet Explorer view needs a noframes element on a frameset page. The user is
// asked before one is added, and refusing also cancels the change of view.
TEST(NoFrames, ExplorerViewAddsTheNoframesElementFirst) {
  const std::string frames = "<frameset cols=\"50%,50%\">\r\n<frame src=a.htm>\r\n|<frame src=b.htm>\r\n</frameset>";
  const std::string block = "\r\n<noframes>\r\n<body>\r\n</body>\r\n</noframes>\r\n";
  {
    FramePage page(Html(frames));
    ASSERT_TRUE(page.page().m_bFramesetPage);
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    page.Run(ID_VIEW_AS_EXPLORER);
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].text, "No <NOFRAMES> tag found. I'll have to add it first.");
    EXPECT_EQ(r.asked()[0].caption, "WARNING");
    // The same text without the caret marker, since the expected page must not contain the '|'.
    const std::string before = "<html>\r\n" + frames.substr(0, frames.find('|')) + frames.substr(frames.find('|') + 1);
    EXPECT_EQ(page.Text(), before + "\r\n" + block + "</html>\r\n");
    EXPECT_EQ(page.p.view.m_Display.m_nBrowserMode, 2);
    // One undo step has to take out the whole inserted block and give back the text as it was
    // before the command.
    UndoSelection restored;
    ASSERT_TRUE(UndoStep(page.p.doc, {page.page().m_nCaret, -1, 1}, restored));
    EXPECT_EQ(std::string(page.p.doc.m_pText, static_cast<size_t>(page.p.doc.m_nLength)), before + "\r\n</html>\r\n");
  }
  {
    // Without an html end tag the block goes at the end.
    FramePage page("<frameset cols=\"*\">\r\n|<frame src=a.htm>\r\n</frameset>");
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    page.Run(ID_VIEW_AS_EXPLORER);
    EXPECT_EQ(page.Text(), "<frameset cols=\"*\">\r\n<frame src=a.htm>\r\n</frameset>" + block);
  }
  {
    FramePage page(Html(frames));
    const std::string text = page.Text();
    plat::Responder r;
    r.MessageBox(plat::IDCANCEL);
    page.Run(ID_VIEW_AS_EXPLORER);
    EXPECT_EQ(page.Text(), text);
    // After Cancel the browser mode must still be 1: a changed view without the element would be
    // only half of the command.
    EXPECT_EQ(page.p.view.m_Display.m_nBrowserMode, 1);
  }
  {
    // A page with its no-frames element, and a page without frames: no question.
    FramePage page(Html(frames + "\r\n<noframes><body>old</body></noframes>"));
    const std::string text = page.Text();
    plat::Responder r;
    page.Run(ID_VIEW_AS_EXPLORER);
    EXPECT_EQ(page.Text(), text);
    EXPECT_EQ(page.p.view.m_Display.m_nBrowserMode, 2);
    FramePage plain(Html("<body>|x</body>"));
    plain.Run(ID_VIEW_AS_EXPLORER);
    EXPECT_EQ(plain.p.view.m_Display.m_nBrowserMode, 2);
  }
}

// The command works as a switch: the first run shows the content of the noframes element as an
// ordinary page, the second brings the frames back.
TEST(NoFrames, NoFramesViewShowsTheNoframesContent) {
  FramePage page(Html("<frameset cols=\"*\">\r\n|<frame src=a.htm>\r\n</frameset>\r\n<noframes><body>old</body></noframes>"));
  // Asks the view anew on every call, so the same lambda can be used before and after the command.
  auto checked = [&] {
    plat::CmdUI ui(ID_VIEW_NO_FRAMES);
    ui.DoUpdate(&page.p.view, true);
    return ui.check() == 1;
  };
  EXPECT_TRUE(page.page().m_bFramesetPage);
  EXPECT_FALSE(checked());
  page.Run(ID_VIEW_NO_FRAMES);
  // The page has to be laid out again before m_bFramesetPage is read, as the flag is expected to
  // match the new view only then.
  page.Refresh();
  EXPECT_FALSE(page.page().m_bFramesetPage);
  EXPECT_TRUE(checked());
  page.Run(ID_VIEW_NO_FRAMES);
  page.Refresh();
  EXPECT_TRUE(page.page().m_bFramesetPage);
}

TEST(FramePanes, ScrollBarSteps) {
  struct Case {
    unsigned code;
    // The thumb position counts for the two thumb codes alone; the other cases pass 0 and move
    // from the current position.
    int thumb, current, expected;
  };
  // A pane 200 high over the range 0..1000.
  const Case cases[] = {
      {plat::SB_LINEDOWN, 0, 0, 20},     {plat::SB_LINEUP, 0, 30, 10},      {plat::SB_LINEUP, 0, 10, 0},
      {plat::SB_PAGEDOWN, 0, 0, 150},    {plat::SB_PAGEDOWN, 0, 900, 1000}, {plat::SB_PAGEUP, 0, 100, 0},
      {plat::SB_THUMBTRACK, 420, 0, 420}, {plat::SB_THUMBPOSITION, 5000, 0, 1000},
      {plat::SB_TOP, 0, 500, 0},         {plat::SB_BOTTOM, 0, 5, 1000},     {plat::SB_ENDSCROLL, 0, 70, -1},
  };
  // A line is 20 and a page is 150 for this height of 200, and results are held to the range: 900
  // + 150 stops at 1000, and 10 - 20 stops at 0. The -1 for the end of scrolling lies outside the
  // range, so it can be told apart from a real position and means that nothing moves.
  for (const Case& c : cases)
    EXPECT_EQ(FramePaneScrollTarget(c.code, c.thumb, c.current, 200, 0, 1000), c.expected) << c.code << " " << c.current;
}

}  // namespace
