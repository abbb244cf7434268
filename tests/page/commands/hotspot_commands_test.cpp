// Image Map > Create/Modify Hotspots and Assign Link to Hotspot, run as the
// page view's commands: their states, Delete Shape, and the area tag each
// link command writes with the histories it keeps.
#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.h"
#include "page/commands/hotspot_links.h"
#include "page/commands/link_history.h"
#include "page/commands/view_commands.h"
#include "page/editing/undo.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ini/ini_file.h"

namespace {

// Drives the hotspot commands through the view's command routing and checks the states, the area
// tags, the selection and the undo ring they leave. HotspotPage loads this page with its image
// selected between the brackets; usemap ties the image to map m, whose area 0 is a linked
// rectangle and area 1 a polygon without a link. Tests pick an area by its index in the page
// record and call Refresh before asking for a state. Link commands get their answer from one
// global dialog hook, which a test sets before running the command and the fixture clears.
const char* const kMapPage =
    "[<img src=\"none.gif\" width=100 height=80 usemap=\"#m\">]<a name=\"top\"></a>"
    "<map name=\"m\"><area shape=\"rect\" coords=\"1,2,3,4\" href=\"old.htm\" target=\"_top\">"
    "<area shape=\"poly\" coords=\"5,5,9,9,5,9\"></map>";

// The comma expression installs the page commands before the base class builds the page. The
// settings file goes before the settings in memory are reset, so a link history from an earlier
// test cannot show up here.
struct HotspotPage : cmdtest::CommandPage {
  explicit HotspotPage(const char* marked = kMapPage) : CommandPage((InstallPageCommands(), marked)) {
    std::error_code ec;
    std::filesystem::remove(plat::UserSettingsPath(), ec);
    plat::ResetUserSettingsForTests();
  }
  // The hook outlives the page and the lambdas put into it capture locals by reference, so it must
  // not stay set for the next test.
  ~HotspotPage() { GetHotspotLinkDialog() = nullptr; }
  void Run(unsigned id) { p.view.OnCmdMsg(id, plat::CmdPhase::Execute, nullptr); }
  plat::CmdUI State(unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(&p.view, true);
    return ui;
  }
  std::string Areas() {
    const std::string t = Text();
    // 14 is the length of the opening map tag, so the result starts at the first area. Both map
    // tags must be on the page.
    const size_t a = t.find("<map name=\"m\">") + 14;
    return t.substr(a, t.find("</map>") - a);
  }
};

TEST(HotspotCommands, ModesAreEnabledByTheSelectedImagesMapAndCheckedWhileOn) {
  HotspotPage page;
  struct Case {
    unsigned id;
    int PageRecord::*flag;
    bool enabledOnRect, enabledOnPoly;
  };
  const Case cases[] = {
      {33095, &PageRecord::m_bAddRectArea, true, true},     {33094, &PageRecord::m_bAddCircleArea, true, true},
      {33096, &PageRecord::m_bAddPolygonArea, true, true},  {33097, &PageRecord::m_bAddPolyPoint, false, true},
      {33098, &PageRecord::m_bDeletePolyPoint, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    page.page().m_nSelHotspot = 0;
    page.Refresh();
    EXPECT_EQ(page.State(c.id).enabled(), c.enabledOnRect);
    page.page().m_nSelHotspot = 1;
    page.Refresh();
    EXPECT_EQ(page.State(c.id).enabled(), c.enabledOnPoly);
    EXPECT_EQ(page.State(c.id).check(), 0);
    // One leftover vertex tells a cleared list from an untouched one: only 33096 may empty it.
    page.page().m_PolyX = {1};
    page.Run(c.id);
    EXPECT_EQ(page.page().*c.flag, 1);
    // Add Polygon starts a new vertex list.
    EXPECT_EQ(page.page().m_PolyX.empty(), c.id == 33096);
    EXPECT_EQ(page.State(c.id).check(), 1);
    // Switched off by hand, so the next command starts without this mode on.
    page.page().*c.flag = 0;
  }

  // The image is selected here too but names no map, so the link commands and Delete Shape are off
  // as well as the modes.
  HotspotPage noMap("[<img src=\"none.gif\" width=100 height=80>]");
  for (unsigned id : {33093u, 33094u, 33095u, 33096u, 33097u, 33098u, 33136u, 33137u, 33138u})
    EXPECT_FALSE(noMap.State(id).enabled()) << id;
}

TEST(HotspotCommands, DeleteShapeRemovesTheSelectedAreaInOneUndoStep) {
  HotspotPage page;
  page.page().m_nSelHotspot = 1;
  page.Refresh();
  page.Run(33093);
  page.Refresh();
  EXPECT_EQ(page.Areas(), "<area shape=\"rect\" coords=\"1,2,3,4\" href=\"old.htm\" target=\"_top\">");
  EXPECT_EQ(page.page().m_nSelHotspot, 0);
  EXPECT_EQ(page.Marked().substr(0, 5), "[<img");  // the image stays selected
  page.p.view.OnEditUndo();
  // ParseMarked takes the brackets out of the source, leaving the plain bytes to compare. One undo
  // restores them and empties the ring, which proves a single step.
  EXPECT_EQ(edittest::ParseMarked(kMapPage).text, page.Text());
  EXPECT_FALSE(CanUndo(page.p.doc));
}

TEST(HotspotLinks, EachCommandWritesItsLinkIntoTheSelectedAreaAndKeepsItsHistory) {
  struct Case {
    unsigned id;
    int answer;
    const char* chosen;
    const char* area;  // the first area afterwards
    const char* historyKey;
  };
  const Case cases[] = {
      {33136, 1, "http://example.org/", "<area shape=\"rect\" coords=\"1,2,3,4\" href=\"http://example.org/\" target=\"_top\">",
       "url"},
      {33138, 1, "me@example.org",
       "<area shape=\"rect\" coords=\"1,2,3,4\" href=\"MAILTO:me@example.org\" target=\"_top\">", "email"},
      {33137, 1, "top", "<area shape=\"rect\" coords=\"1,2,3,4\" href=\"#top\" target=\"_top\">", nullptr},
      // Done keeps the history the dialog edited but leaves the area alone.
      {33136, IDC_URL_DONE, "http://done.org/", "<area shape=\"rect\" coords=\"1,2,3,4\" href=\"old.htm\" target=\"_top\">",
       "url"},
      {33136, 2, "http://cancel.org/", "<area shape=\"rect\" coords=\"1,2,3,4\" href=\"old.htm\" target=\"_top\">",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    HotspotPage page;
    // Targets and descriptions are parallel lists: old.htm pairs with "the old page", which the
    // URL command must look up for the area's href.
    SaveUrlHistory({{"old.htm", "x.htm"}, {"the old page", "x"}});
    HotspotLinkRequest seen;
    GetHotspotLinkDialog() = [&](HotspotLinkRequest& r) {
      // Copied before the answer overwrites it, so the presets can be checked after the command
      // has returned.
      seen = r;
      r.target = c.chosen;
      r.description = "chosen";
      return c.answer;
    };
    page.Run(c.id);
    page.Refresh();
    EXPECT_EQ(seen.command, c.id);
    EXPECT_EQ(seen.target, "old.htm");  // preset: the area's href
    if (c.id == 33136) {
      EXPECT_EQ(seen.description, "the old page");
    }
    if (c.id == 33137) {
      EXPECT_EQ(seen.targets, std::vector<std::string>{"top"});
    }
    // Cuts after the first '>', which leaves the first area's tag alone.
    EXPECT_EQ(page.Areas().substr(0, page.Areas().find('>') + 1), c.area);
    EXPECT_EQ(g_LastDialogResult, c.answer);
    if (c.historyKey) {
      const LinkHistory h = std::string(c.historyKey) == "url" ? LoadUrlHistory() : LoadEmailHistory();
      ASSERT_FALSE(h.targets.empty());
      EXPECT_EQ(h.targets.back(), c.chosen);
      EXPECT_EQ(h.descriptions.back(), "chosen");
    }
    // Done and Cancel write nothing to the page, so they must not leave an undo step either.
    EXPECT_EQ(CanUndo(page.p.doc), c.answer == 1);
  }
}

TEST(HotspotLinks, WithoutTheLinkDialogsNothingChanges) {
  HotspotPage page;
  GetHotspotLinkDialog() = nullptr;
  const std::string text = page.Text();
  page.Run(33136);
  EXPECT_EQ(page.Text(), text);
  EXPECT_FALSE(CanUndo(page.p.doc));
}

}  // namespace
