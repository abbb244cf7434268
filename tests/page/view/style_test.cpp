// Text style setters, the font cache, the handler stacks, snapshots and the
// element chain texts.
#include <gtest/gtest.h>

#include "page/engine/element_chain.h"
#include "page/view/font_cache.h"
#include "page/view/handlers_common.h"
#include "page/view/layout_state.h"
#include "page/view/link_folders.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_maps.h"
#include "page/view_support/page_view_fixture.h"

namespace {

using pvtest::ViewedPage;

// An index below zero lands on the first entry: -3 gives the same 12 pixels as 0.
TEST(StyleTest, FontSizeIndexTable) {
  ViewedPage p("x");
  struct Case {
    int index, pixels;
  } cases[] = {{-3, 12}, {0, 12}, {2, 19}, {3, 21}, {5, 38}, {9, 56}};
  for (const Case& c : cases) {
    p.view.SetFontSizeIndex(p.page(), c.index);
    EXPECT_EQ(p.page().m_nFontHeight, c.pixels) << c.index;
  }
  // The low three bits hold the size and the heading level sits above them, 3 << 3 = 0x18. Setting
  // size 4 may replace only the low bits, so the result is 0x18 | 4 = 0x1C and the heading level
  // survives.
  p.page().m_nSizeBits = 0x18;  // heading level 3
  p.view.SetFontSize(p.page(), 4);
  EXPECT_EQ(p.page().m_nSizeBits, 0x1C);
}

// A link turns the underline on by itself, so its end has to bring back the underline that was in
// force before it instead of just clearing it. The first half starts with an underline that must
// survive the link, the second without one.
TEST(StyleTest, LinkEndKeepsAnExplicitUnderline) {
  ViewedPage p("x");
  PageRecord& page = p.page();
  p.view.SetUnderline(page, 1);
  p.view.SetLink(page, 1);
  p.view.SetLink(page, 0);
  EXPECT_EQ(page.m_bUnderline, 1);
  p.view.SetUnderline(page, 0);
  p.view.SetLink(page, 1);
  EXPECT_EQ(page.m_bUnderline, 1);
  p.view.SetLink(page, 0);
  EXPECT_EQ(page.m_bUnderline, 0);
  // Ending the link also takes its bit out of the style flags; a bit left behind would keep later
  // text marked as a link.
  EXPECT_EQ(page.m_nStyleFlags & kStyleLink, 0);
}

// The cache compares face names case by case, so "Arial" and "arial" are separate fonts. The third
// selection repeats the first and must find its entry, which is why three selections add only two.
TEST(StyleTest, FacesDifferingInCaseGetTwoEntries) {
  ViewedPage p("x");
  auto dc = plat::MakeMeasureDc();
  PageRecord& page = p.page();
  const size_t before = p.view.m_Layout.FontCache.size();
  page.m_strCreateFace = "Arial";
  p.view.SelectStyleFont(page, *dc);
  page.m_strCreateFace = "arial";
  p.view.SelectStyleFont(page, *dc);
  page.m_strCreateFace = "Arial";
  p.view.SelectStyleFont(page, *dc);
  EXPECT_EQ(p.view.m_Layout.FontCache.size(), before + 2);
}

// Whatever the walk guesses or remembers, each font asked for is the one
// selected, with its measurements: fonts that differ in one property only,
// faces that look alike to the font index (same length and first letter),
// wrong guesses, and every font asked for again.
TEST(StyleTest, EachFontAskedForIsTheOneSelected) {
  ViewedPage p("x");
  auto dc = plat::MakeMeasureDc();
  PageRecord& page = p.page();
  // Neighbours in this list always differ, and the ninth ask repeats the first, so there are nine
  // asks for eight fonts. "Arial" and "Arimo" share length and first letter, so a lookup that
  // stopped at the index would mix them up.
  struct Ask {
    int height, weight, italic, underline, strikeOut;
    const char* face;
  } asks[] = {{19, 400, 0, 0, 0, "Arial"}, {19, 400, 0, 0, 0, "Arimo"}, {19, 700, 0, 0, 0, "Arimo"},
              {19, 400, 1, 0, 0, "Arial"}, {19, 400, 0, 1, 0, "Arial"}, {19, 400, 0, 0, 1, "Arial"},
              {15, 400, 0, 0, 0, "Arial"}, {15, 400, 0, 0, 0, "Arimo"}, {19, 400, 0, 0, 0, "Arial"}};
  const size_t before = p.view.m_Layout.FontCache.size();
  // These pointers are handed back as guesses in later rounds, after further asks have added
  // entries, so the test depends on a cache entry keeping its address while the cache grows.
  std::vector<FontCacheEntry*> selected;
  for (int round = 0; round < 3; ++round) {
    for (const Ask& a : asks) {
      page.m_nFontHeight = a.height, page.m_nFontWeight = a.weight, page.m_bItalic = a.italic;
      page.m_bUnderline = a.underline, page.m_bStrikeOut = a.strikeOut, page.m_strCreateFace = a.face;
      // Round 1 guesses the font selected before, round 2 the one of the same place in round 0.
      FontCacheEntry* likely = round == 0 || selected.empty() ? nullptr
                               : round == 1                   ? selected.back()
                                                              : selected[selected.size() - std::size(asks)];
      // The guess is only a hint and must never decide the result. In round 1 it is the previous
      // ask's font, right for the first ask alone, because the list ends with the font it starts
      // with. When round 2 begins, 18 pointers are stored, so the index is 18 - 9 = 9: the entry
      // selected for the same ask one round earlier, a right guess each time.
      p.view.SelectStyleFont(page, *dc, likely);
      const FontCacheEntry* e = p.view.m_Layout.m_pStyleFont;
      ASSERT_NE(e, nullptr);
      const std::string what = std::to_string(round) + " " + a.face + " " + std::to_string(a.height) + "/" +
                               std::to_string(a.weight) + std::to_string(a.italic) + std::to_string(a.underline) +
                               std::to_string(a.strikeOut);
      EXPECT_EQ(e->face, a.face) << what;
      EXPECT_EQ(e->height, a.height) << what;
      EXPECT_EQ(e->weight, a.weight) << what;
      EXPECT_EQ(e->italic, a.italic) << what;
      EXPECT_EQ(e->underline, a.underline) << what;
      EXPECT_EQ(e->strikeOut, a.strikeOut) << what;
      // Selecting a font changes more than the style font pointer: the device context, the global
      // character widths and the page's line height must all switch with it, or text would be
      // measured with one font and drawn with another.
      EXPECT_TRUE(dc->GetFont().SameAs(e->font)) << what;
      EXPECT_EQ(g_CharWidths, e->widths) << what;
      EXPECT_EQ(page.m_nLineHeight, e->lineHeight) << what;
      selected.push_back(p.view.m_Layout.m_pStyleFont);
    }
  }
  // All 27 asks together add 9 - 1 = 8 entries; rounds 1 and 2 add none.
  EXPECT_EQ(p.view.m_Layout.FontCache.size(), before + std::size(asks) - 1);  // the last asks for the first again
}

// A font tag that names an attribute twice takes the first of each.
TEST(StyleTest, FontTagTakesTheFirstOfEachAttribute) {
  ViewedPage p("x");
  auto dc = plat::MakeMeasureDc();
  PageRecord& page = p.page();
  // Attributes come as name and value pairs, each ended by a zero byte, with further zeros closing
  // the list. The explicit lengths (42 and 28) are needed because a plain C string would stop at
  // the first zero, and the literals are split so that "\0" does not swallow a following digit as
  // part of an octal escape.
  const std::string attrs = std::string("size\0" "1\0" "color\0" "#ff0000\0" "size\0" "7\0" "color\0" "#0000ff\0", 42) +
                            std::string("face\0" "Courier New\0" "face\0" "Arial\0", 28) + std::string(2, '\0');
  p.view.HandleTagFont(page, *dc, {0, 0, 400, 300}, "font", 0, attrs);
  // The tag counts sizes from 1 and the table from 0, so size=1 becomes index 0, which is also
  // what the low three size bits hold. Had the second attribute won, the index would be 6.
  EXPECT_EQ(page.m_nFontHeight, FontSizePixels(0));
  EXPECT_EQ(page.m_nSizeBits & 7, 0);
  EXPECT_EQ(page.m_strColorText, "#ff0000");
  EXPECT_EQ(page.m_crTextColor, plat::RGB(255, 0, 0));
  // The handler stores the face that the list resolves to, so the expected value goes through the
  // same resolution instead of being spelled out.
  EXPECT_EQ(page.m_strCreateFace, handlers::ResolveFaceList("Courier New"));
}

TEST(StyleTest, InlineStacksInBothModes) {
  // b, i, x, /b, y, /i: in Navigator mode the end tag of b closes i.
  ViewedPage p("x");
  PageRecord& page = p.page();
  auto dc = plat::MakeMeasureDc();
  // The caret lies behind every position used below (0, 3 and 10), so each push and pop is also
  // applied to the caret's own copy of the stack. Both depths start from zero to drop whatever
  // laying out "x" left there.
  page.m_nCaret = 100;
  page.m_nInlineStyleDepth = page.m_nCaretInlineDepth = 0;
  page.m_nPos = 0;
  PushInlineStyle(p.view, page, kInlineB);
  page.m_nPos = 3;
  PushInlineStyle(p.view, page, kInlineI);
  EXPECT_EQ(page.m_nCaretInlineDepth, 2);
  // Explorer mode: /b removes b from inside the stack.
  page.m_nPos = 10;
  // b was pushed at 0 and i at 3. Taking b out from underneath moves i down to slot 0 in both
  // stacks, and its position 3 has to move along with it.
  PopInlineStyle(p.view, page, kInlineB);
  ASSERT_EQ(page.m_nInlineStyleDepth, 1);
  EXPECT_EQ(page.m_InlineStyleCode[0], kInlineI);
  EXPECT_EQ(page.m_nCaretInlineDepth, 1);
  EXPECT_EQ(page.m_CaretInlinePos[0], 3);
  // An end tag whose code was never pushed changes nothing.
  PopInlineStyle(p.view, page, kInlineTt);
  EXPECT_EQ(page.m_nInlineStyleDepth, 1);
  PopInlineStyle(p.view, page, kInlineI);
  EXPECT_EQ(page.m_nInlineStyleDepth, 0);
  // Popping an empty stack must leave the depth at 0; a negative depth would make the next push
  // write in front of the array.
  PopInlineStyle(p.view, page, kInlineI);
  EXPECT_EQ(page.m_nInlineStyleDepth, 0);
  // Navigator rule: a closing b with i innermost closes i.
  p.view.m_Display.m_nBrowserMode = 1;
  page.m_nPos = 0;
  PushInlineStyle(p.view, page, kInlineB);
  PushInlineStyle(p.view, page, kInlineI);
  // True means the rule dealt with the end tag itself. The tag names b, yet i is popped because it
  // is innermost, so b is what remains.
  EXPECT_TRUE(NavigatorEndTagRule(p.view, page, *dc, {}, "b", 1, "", kInlineB));
  ASSERT_EQ(page.m_nInlineStyleDepth, 1);
  EXPECT_EQ(page.m_InlineStyleCode[0], kInlineB);
  p.view.m_Display.m_nBrowserMode = 2;
  // In mode 2 the rule does not apply: it returns false.
  EXPECT_FALSE(NavigatorEndTagRule(p.view, page, *dc, {}, "i", 1, "", kInlineI));
}

TEST(StyleTest, FontStatePopRestoresAndKeepsTheBase) {
  ViewedPage p("x");
  PageRecord& page = p.page();
  auto dc = plat::MakeMeasureDc();
  page.m_nFontStackDepth = 0;
  // The push saves the style as it stands: weight 400, height 19 (index 2 in the size table) and
  // black. The three changes after it must all be undone by the pop.
  PushFontState(p.view, page);
  p.view.SetBold(page, 1);
  p.view.SetFontSize(page, 5);
  page.m_crTextColor = plat::RGB(255, 0, 0);
  PopFontState(p.view, page, *dc);
  EXPECT_EQ(page.m_nFontWeight, 400);
  EXPECT_EQ(page.m_nFontHeight, 19);
  EXPECT_EQ(page.m_crTextColor, plat::RGB(0, 0, 0));
  EXPECT_EQ(page.m_nFontStackDepth, 0);
  // With nothing left to pop, the depth stays at 0. The alignment stack differs: it can go down to
  // -1.
  PopFontState(p.view, page, *dc);
  EXPECT_EQ(page.m_nFontStackDepth, 0);
}

TEST(StyleTest, AlignmentPopBelowTheBaseGivesLeft) {
  ViewedPage p("x");
  PageRecord& page = p.page();
  auto dc = plat::MakeMeasureDc();
  // The stack is set up by hand, with slot 0 as the page's own entry, so the pops below start from
  // a known base.
  page.m_AlignStack.assign(32, 0);
  page.m_nAlignStackDepth = 0;
  page.m_nAlign = 1, page.m_nAlignSource = 8;
  PushAlignment(p.view, page);
  page.m_nAlign = 2;
  PopAlignment(p.view, page, *dc);
  EXPECT_EQ(page.m_nAlign, 1);
  EXPECT_EQ(page.m_nAlignSource, 8);
  // The pop also sets the style flags to match the alignment it restores. Alignment 1 is centred,
  // so the centre bit is on and the right bit off, although the test itself wrote only m_nAlign.
  EXPECT_EQ(page.m_nStyleFlags & (kStyleCenter | kStyleRight), kStyleCenter);
  PopAlignment(p.view, page, *dc);  // the page's own entry
  PopAlignment(p.view, page, *dc);  // below the base
  EXPECT_EQ(page.m_nAlign, 0);
  // One push and three pops would count from 0 down to -2; the depth stops at -1, so further
  // surplus end tags cannot push it lower.
  EXPECT_EQ(page.m_nAlignStackDepth, -1);
}

// The folder is what precedes the last separator, and a colon counts as one, so "c:x" gives "c". A
// file directly under the root gives an empty folder, the same as a bare file name.
TEST(StyleTest, UrlFolders) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {{"a/b/c.gif", "a/b"}, {"c.gif", ""}, {"/c.gif", ""}, {"http://h/x.gif", "http://h"}, {"c:x", "c"}};
  for (const Case& c : cases) EXPECT_EQ(GetUrlFolder(c.path), c.folder) << c.path;
  ViewedPage p("x");
  // An http address names no local folder and is not remembered. Two files from one local folder
  // give a single entry.
  RememberReferencedFolder(p.view, "http://example.com/a.gif");
  EXPECT_TRUE(p.view.m_Layout.m_ReferencedFolders.empty());
  RememberReferencedFolder(p.view, "/srv/site/img/a.gif");
  RememberReferencedFolder(p.view, "/srv/site/img/b.gif");
  ASSERT_EQ(p.view.m_Layout.m_ReferencedFolders.size(), 1u);
  EXPECT_EQ(p.view.m_Layout.m_ReferencedFolders[0], "/srv/site/img");
}

// The folders a page's links name are kept from layout to layout: each
// layout must still give the folders of its own link context.
TEST(StyleTest, ReferencedFoldersFollowTheLinkContext) {
  ViewedPage p("<body><a href=\"img/a.htm\">a</a> <a href=\"/srv/x/b.htm\">b</a> <a href=\"#top\">t</a></body>");
  // The folders come in the order of the links: the relative one, the absolute one, then the
  // document's own folder for "#top". Only the absolute path stays the same throughout. A
  // translation replaces the server folder "img" by its local one, and in browse mode the location
  // stands in for the document's path.
  struct Case {
    const char* what;
    const char* documentPath;
    std::vector<std::string> local, server;  // the path translation list
    const char* location;                     // browse mode's location; null: editing
    std::vector<std::string> folders;
  } cases[] = {
      {"first path", "/site/one/page.htm", {}, {}, nullptr, {"/site/one/img", "/srv/x", "/site/one"}},
      {"same again", "/site/one/page.htm", {}, {}, nullptr, {"/site/one/img", "/srv/x", "/site/one"}},
      {"saved elsewhere", "/site/two/page.htm", {}, {}, nullptr, {"/site/two/img", "/srv/x", "/site/two"}},
      {"translated", "/site/two/page.htm", {"/local/pics"}, {"img"}, nullptr, {"/local/pics", "/srv/x", "/site/two"}},
      {"translated elsewhere", "/site/two/page.htm", {"/local/other"}, {"img"}, nullptr,
       {"/local/other", "/srv/x", "/site/two"}},
      {"browsed", "/site/two/page.htm", {}, {}, "/shown/here/page.htm", {"/shown/here/img", "/srv/x", "/shown/here"}},
      {"browsed elsewhere", "/site/two/page.htm", {}, {}, "/shown/there/page.htm",
       {"/shown/there/img", "/srv/x", "/shown/there"}},
  };
  for (const Case& c : cases) {
    p.doc.SetPathName(c.documentPath, false);
    p.doc.m_PtlLocal = c.local, p.doc.m_PtlServer = c.server;
    p.view.m_Browse.m_bBrowseMode = c.location ? 1 : 0;
    p.view.m_Browse.m_strLocation = c.location ? c.location : "";
    // Only the link context changed, not the text, so earlier results are dropped first; otherwise
    // the relayout could reuse folders worked out for the previous case.
    p.view.ForgetLayoutResults();
    p.Relayout();
    EXPECT_EQ(p.view.m_Layout.m_ReferencedFolders, c.folders) << c.what;
  }
}

// Paths no layout asks for any more go once they outnumber the ones in use,
// and a path asked for again is still known.
TEST(StyleTest, LinkFoldersForgetPathsNoWalkAsksFor) {
  LinkFolders folders;
  const LinkContext context;
  folders.BeginWalk(context);
  folders.Add("kept.htm", "kept");
  for (int walk = 0; walk < 40; ++walk) {
    folders.BeginWalk(context);
    ASSERT_NE(folders.Find("kept.htm"), nullptr) << walk;
    EXPECT_EQ(*folders.Find("kept.htm"), "kept");
    // Each walk adds 20 paths that no later walk asks for, while "kept.htm" is looked up every
    // time and so counts as in use.
    for (int i = 0; i < 20; ++i) folders.Add("typed" + std::to_string(walk) + "_" + std::to_string(i), "f");
  }
  // Without forgetting, 1 + 40 * 20 = 801 paths would be held; the bound is 2 + 256 + 40 = 298.
  EXPECT_LE(folders.Size(), 2u + 256u + 2 * 20u);
  LinkContext other;
  other.documentPath = "/elsewhere/page.htm";
  // A new context discards even the path that was in use, since the same link may lead to another
  // folder from another document.
  folders.BeginWalk(other);
  EXPECT_EQ(folders.Find("kept.htm"), nullptr);
}

TEST(StyleTest, TableStyleRestoreCarriesOnlyElementBits) {
  ViewedPage p("x");
  PageRecord& page = p.page();
  auto dc = plat::MakeMeasureDc();
  page.m_bPaintPass = 0;
  page.m_nStyleFlags = kStyleBold | kStyleSub | kStyleLink | kStyleItalic;
  page.m_nFontWeight = 700;
  // The save has to come before the flags are cleared. Of the four bits saved, only bold and
  // italic return; sub and link stay off.
  p.view.SaveTableLevelState(page, StartTableLevel(page, 0, 0));
  page.m_nStyleFlags = 0;
  p.view.RestoreTableStyle(page, 0, *dc);
  EXPECT_EQ(page.m_nStyleFlags, kStyleBold | kStyleItalic);
  EXPECT_EQ(page.m_nFontWeight, 700);
  // The test never sets m_bItalic, so its value here comes from the restored flag bits.
  EXPECT_EQ(page.m_bItalic, 1);
}

// While painting, the position belongs to the paint in progress: x was 50 at the save and 70 at
// the restore, and stays 70. Only the style goes back to the saved italic.
TEST(StyleTest, PaintPassLevelRestoreChangesOnlyStyle) {
  ViewedPage p("x");
  PageRecord& page = p.page();
  auto dc = plat::MakeMeasureDc();
  page.m_bPaintPass = 1;
  page.m_nX = 50;
  page.m_nStyleFlags = kStyleItalic;
  p.view.SaveTableLevelState(page, StartTableLevel(page, 0, 0));
  page.m_nX = 70;
  page.m_nStyleFlags = 0;
  p.view.RestoreTableLevelState(page, 0, *dc);
  EXPECT_EQ(page.m_nX, 70);
  EXPECT_EQ(page.m_nStyleFlags, kStyleItalic);
}

TEST(ElementChainTest, PropertiesTexts) {
  const std::string text =
      "<body><table><td><a href=x>link</a><img src=a.gif dynsrc=m.avi><input type=hidden>"
      "<frameset><frame src=f.htm></frameset></td></table>";
  // This finds the first match, so the trailing space in "<frame " matters: without it the search
  // would stop at "<frameset".
  auto at = [&](const char* tag) { return static_cast<int>(text.find(tag)); };
  // A chain runs from the outermost element to the innermost, and the last entry is the item the
  // menu is for. The texts depend on the tag found at the offset: dynsrc turns the image into a
  // movie. The frame case has no frameset in its chain, yet gets one as parent.
  struct Case {
    std::vector<ElementChainEntry> chain;
    bool editedArea;
    const char* item;
    const char* parentMenu;
    const char* parentTitle;
  } cases[] = {
      {{{kElementDocument, 0}}, false, "", "", "Document Properties"},
      {{{kElementDocument, 0}, {kElementTable, at("<table")}, {kElementCell, at("<td")}, {kElementLink, at("<a ")}},
       false, "Link Pr&operties...", "Table Cell Pr&operties...", "Table Cell Properties"},
      {{{kElementDocument, 0}, {kElementImage, at("<img")}}, true, "Image Map Pr&operties...",
       "Movie Propertie&s...", "Movie Properties"},
      {{{kElementDocument, 0}, {kElementInput, at("<input")}}, false, "Input Field Pr&operties...",
       "", "Document Properties"},
      {{{kElementFrame, at("<frame ")}}, false, "Frame Pr&operties...", "Frameset Propertie&s...",
       "Frameset Properties"},
  };
  ViewedPage p("x");
  PageRecord& page = p.page();
  const std::vector<std::string> area;
  for (const Case& c : cases) {
    ClearElementChain(page);
    for (const auto& e : c.chain) PushElementChain(page, e);
    // A non-null pointer alone marks an area as being edited, since the vector is empty. The page
    // only borrows it, and the last case sets the pointer back to null before the vector goes out
    // of scope.
    page.m_pEditedArea = c.editedArea ? &area : nullptr;
    p.view.PreparePropertiesMenuText(text.data(), static_cast<int>(text.size()), page,
                                     page.m_nElementChainDepth);
    EXPECT_EQ(page.m_strItemMenuText, c.item);
    EXPECT_EQ(page.m_strParentMenuText, c.parentMenu);
    EXPECT_EQ(page.m_strPropertiesTitle, c.parentTitle);
  }
  // The input case ran before the frame case, so this shows that the mark is reset on each call.
  EXPECT_EQ(page.m_bItemIsInput, 0);
  p.view.PreparePropertiesMenuText(text.data(), static_cast<int>(text.size()), page, 0);
  EXPECT_EQ(page.m_strPropertiesTitle, "Document Properties");
  EXPECT_EQ(p.view.GetTagFlagsAt(text.data(), static_cast<int>(text.size()), at("<a ")), kTagCounted | kTagHasEnd);
  const std::string br = "x<br>";
  EXPECT_EQ(p.view.GetTagFlagsAt(br.data(), 5, 1), kTagLineBreak | kTagLineBreakStart);
  // Offsets beyond 24 bits are kept whole.
  PushElementChain(page, {kElementLink, 0x2000000});
  // 0x2000000 is bit 25 alone; cut to 24 bits it would read back as 0.
  EXPECT_EQ(ElementChainAt(page, page.m_nElementChainDepth - 1).offset, 0x2000000);
}

}  // namespace

#include "platform/framework/cmd_ui.h"

namespace {

TEST(ElementChainTest, ShowLineBreaksCommand) {
  ViewedPage p("a<br>b");
  plat::CmdUI ui(ID_VIEW_SHOW_LINE_BREAKS);
  // The update phase only reports the state, here checked, as marks are on at first. The execute
  // phase then toggles it and needs no UI object.
  ASSERT_TRUE(p.view.OnCmdMsg(ID_VIEW_SHOW_LINE_BREAKS, plat::CmdPhase::Update, &ui));
  EXPECT_EQ(ui.check(), 1);
  p.view.OnCmdMsg(ID_VIEW_SHOW_LINE_BREAKS, plat::CmdPhase::Execute, nullptr);
  EXPECT_EQ(p.view.m_Display.m_bShowLineBreaks, 0);
  // Without marks the paint draws no "B" for the break.
  std::string out;
  auto dc = plat::MakeRecordingDc(&out, {400, 300});
  p.view.PaintPage(*dc, {0, 0, 400, 300});
  // The recorded paint puts drawn text in quotes, and the page's own "b" is lower case, so a
  // quoted capital B could only be the break's mark.
  EXPECT_EQ(out.find("\"B\""), std::string::npos);
}

}  // namespace
