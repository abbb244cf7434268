// Insert Image Map and the map of a selected image edited through Element
// Properties: the img and map tags written, the area tags rewritten or
// removed each in its own place, and the undo steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "command_fixture.h"
#include "page/commands/element_properties.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/image_map_dialogs.h"
#include "page/editing/undo.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/responder.h"
#include "support/test_support.h"

namespace {

using cmdtest::CommandPage;
using cmdtest::ScriptedDialogs;

constexpr unsigned ID_INSERT_IMAGE_MAP = 33086;
constexpr int kImageDialog = 142;

struct MapPage : CommandPage {
  explicit MapPage(const std::string& marked) : CommandPage((InstallPageCommands(), marked)) {}
  void Run(unsigned id) { p.view.OnCmdMsg(id, plat::CmdPhase::Execute, nullptr); }
};

TEST(InsertImageMap, TheSelectedImageBecomesAMapImageWithItsMapBehindIt) {
  struct Case {
    const char* name;  // typed; null: Cancel
    const char* after;
  };
  const char* const before = "x[<IMG SRC=\"a.gif\" Width=10 usemap=\"#old\" ismap border=0 alt=\"A b\">]y";
  const Case cases[] = {
      {"m", "x[<img src=\"a.gif\" width=10 ismap usemap=\"#m\" border=\"0\" alt=\"A b\">]<map name=\"m\"></map>y"},
      // The '#' typed once: the image names the map that the map element is.
      {"#m", "x[<img src=\"a.gif\" width=10 ismap usemap=\"#m\" border=\"0\" alt=\"A b\">]<map name=\"m\"></map>y"},
      // No name: the image is no map image any more.
      {"", "x[<img src=\"a.gif\" width=10 border=\"0\" alt=\"A b\">]<map name=\"\"></map>y"},
      {"a\"b", "x[<img src=\"a.gif\" width=10 ismap usemap=\"#a&quot;b\" border=\"0\" alt=\"A b\">]"
               "<map name=\"a&quot;b\"></map>y"},
      {nullptr, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "cancel");
    MapPage page(before);
    ScriptedDialogs dialogs;
    dialogs.Expect(CImageMapDlg::IDD, [&c](plat::Dialog& d) {
      auto& dlg = static_cast<CImageMapDlg&>(d);
      EXPECT_EQ(dlg.m_strMapName, "");
      if (!c.name) return plat::IDCANCEL;
      dlg.m_strMapName = c.name;
      return plat::IDOK;
    });
    page.Run(ID_INSERT_IMAGE_MAP);
    EXPECT_TRUE(dialogs.Done());
    EXPECT_EQ(page.Marked(), c.after);
    EXPECT_EQ(CanUndo(page.p.doc), c.name != nullptr);
  }
}

TEST(InsertImageMap, WithoutASelectedImageANewOneIsChosenFirstAndStaysWhenTheNameIsCancelled) {
  MapPage page("ab|cd");
  pvtest::TempDir folder;
  const std::string picture = (folder.path() / "pic.gif").string();
  plat::Responder r;
  // The page was never saved: the question first (No goes on), then the file.
  r.MessageBox(plat::IDNO).FileOpen(picture);
  ScriptedDialogs dialogs;
  dialogs.Expect(CImageMapDlg::IDD, [](plat::Dialog&) { return plat::IDCANCEL; });
  page.Run(ID_INSERT_IMAGE_MAP);
  EXPECT_TRUE(r.Done());
  EXPECT_TRUE(dialogs.Done());
  EXPECT_EQ(page.Marked(), "ab[<img src=\"" + picture + "\">]cd");
  page.p.view.OnEditUndo();
  EXPECT_EQ(page.Text(), "abcd");

  // Cancel in the save question or the file dialog ends the command.
  for (bool atQuestion : {true, false}) {
    MapPage other("ab|cd");
    plat::Responder cancel;
    if (atQuestion) cancel.MessageBox(plat::IDCANCEL);
    else cancel.MessageBox(plat::IDNO).FileOpen("");
    other.Run(ID_INSERT_IMAGE_MAP);
    EXPECT_TRUE(cancel.Done());
    EXPECT_EQ(other.Text(), "abcd");
  }
}

// Four areas with attributes of their own behind them.
const char* const kFourAreas =
    "[<img src=\"none.gif\" width=100 height=80 usemap=\"#m\">]"
    "<map name=\"m\"><!-- kept -->"
    "<area shape=\"rect\" coords=\"1,1,9,9\" href=\"a.htm\" alt=\"A\">"
    "<area shape=\"circle\" coords=\"20,20,5\" href=\"b.htm\" alt=\"B\">"
    "<area shape=\"poly\" coords=\"30,30,40,30,35,40\" href=\"c.htm\" target=\"_top\">"
    "<area shape=\"rect\" coords=\"50,50,60,60\" href=\"d.htm\" alt=\"D\">"
    "</map>after";

TEST(MapProperties, EachHotspotKeepsItsOwnTagAndADeletedOneLosesIt) {
  struct Case {
    const char* what;
    std::function<int(CMapPropertiesDlg&)> answer;
    const char* areas;  // between "<!-- kept -->" and "</map>"
    int result;
  };
  const Case cases[] = {
      {"delete the second, edit the third",
       [](CMapPropertiesDlg& d) {
         d.m_astrHotspots.erase(d.m_astrHotspots.begin() + 1);
         std::string& third = d.m_astrHotspots[1];
         third = third.substr(0, third.rfind(':')) + ":new.htm";
         return plat::IDOK;
       },
       "<area shape=\"rect\" coords=\"1,1,9,9\" href=\"a.htm\" alt=\"A\">"
       "<area shape=\"poly\" coords=\"30,30,40,30,35,40\" href=\"new.htm\" target=\"_top\">"
       "<area shape=\"rect\" coords=\"50,50,60,60\" href=\"d.htm\" alt=\"D\">",
       plat::IDOK},
      {"image properties applies too",
       [](CMapPropertiesDlg& d) {
         d.m_astrHotspots.pop_back();
         return CMapPropertiesDlg::IDC_IMAGE_PROPERTIES;
       },
       "<area shape=\"rect\" coords=\"1,1,9,9\" href=\"a.htm\" alt=\"A\">"
       "<area shape=\"circle\" coords=\"20,20,5\" href=\"b.htm\" alt=\"B\">"
       "<area shape=\"poly\" coords=\"30,30,40,30,35,40\" href=\"c.htm\" target=\"_top\">",
       CMapPropertiesDlg::IDC_IMAGE_PROPERTIES},
      {"delete map", [](CMapPropertiesDlg& d) {
         d.m_astrHotspots.clear();
         return CMapPropertiesDlg::IDC_DELETE_MAP;
       },
       "", CMapPropertiesDlg::IDC_DELETE_MAP},
      {"cancel", [](CMapPropertiesDlg& d) {
         d.m_astrHotspots.clear();
         return plat::IDCANCEL;
       },
       nullptr, plat::IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapPage page(kFourAreas);
    const std::string before = page.Text();
    ScriptedDialogs dialogs;
    dialogs.Expect(CMapPropertiesDlg::IDD, [&c](plat::Dialog& d) {
      auto& dlg = static_cast<CMapPropertiesDlg&>(d);
      // Filled from the first hotspot and the map.
      EXPECT_EQ(dlg.m_strNumber, "1");
      EXPECT_EQ(dlg.m_strCount, "of 4");
      EXPECT_EQ(dlg.m_strShape, "rect");
      EXPECT_EQ(dlg.m_strCoords, "1,1,9,9");
      EXPECT_EQ(dlg.m_strLink, "a.htm");
      EXPECT_EQ(dlg.m_strMapName, "m");
      EXPECT_EQ(dlg.m_astrHotspots.size(), 4u);
      EXPECT_EQ(dlg.m_pImage, nullptr);  // not in the image cache
      return c.answer(dlg);
    });
    // Image Properties and Delete Map go on to the image's own dialog.
    if (c.result == CMapPropertiesDlg::IDC_IMAGE_PROPERTIES || c.result == CMapPropertiesDlg::IDC_DELETE_MAP)
      dialogs.Expect(kImageDialog, [](plat::Dialog&) { return plat::IDCANCEL; });
    ShowElementProperties(page.p.view, false);
    EXPECT_TRUE(dialogs.Done());
    const std::string text = page.Text();
    if (!c.areas) {
      EXPECT_EQ(text, before);
      EXPECT_FALSE(CanUndo(page.p.doc));
      continue;
    }
    const size_t from = text.find("<!-- kept -->") + 13;
    EXPECT_EQ(text.substr(from, text.find("</map>") - from), c.areas);
    // The caret is back where it was, the image and the text behind the map untouched.
    EXPECT_EQ(page.page().m_nCaret, 0);
    EXPECT_EQ(text.substr(text.size() - 5), "after");
    // One undo step for all the tags.
    page.p.view.OnEditUndo();
    EXPECT_EQ(page.Text(), before);
  }
}

TEST(MapProperties, ParentPropertiesPassesTheMapBy) {
  MapPage page(kFourAreas);
  ScriptedDialogs dialogs;  // the image's own dialog, not the map's
  dialogs.Expect(kImageDialog, [](plat::Dialog&) { return plat::IDCANCEL; });
  ShowElementProperties(page.p.view, true);
  EXPECT_TRUE(dialogs.Done());
  EXPECT_EQ(page.page().m_pEditedArea, nullptr);
}

}  // namespace
