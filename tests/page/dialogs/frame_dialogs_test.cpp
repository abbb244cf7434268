// The frame dialogs and the frames wizard driven headless: the entry count
// of the amounts at every keystroke, the URL list of the frame dialog, its
// Parent and Done buttons, and a picture of the wizard ending the sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/dialogs/frame_dialogs.h"
#include "platform/gdi/dc.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

using plat::Responder;

// The entries of a list in the order shown, which can differ from the order in the dialog's
// arrays. An empty list gives an empty vector.
std::vector<std::string> Shown(plat::Dialog& d, int id) {
  std::vector<std::string> out;
  for (int i = 0; i < d.GetCount(id); ++i) out.push_back(d.GetLBText(id, i));
  return out;
}

// The count is already there when the dialog opens, taken from m_strAmounts: "50%,50%" shows 2.
TEST(FramesetPropertiesDialog, CountsTheEntriesAsTheyAreTyped) {
  CFramesetPropertiesDlg dlg;
  dlg.m_nDirection = 1;
  dlg.m_strAmounts = "50%,50%";
  Responder r;
  r.Dialog(CFramesetPropertiesDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1289), "2");
    EXPECT_EQ(d.IsDlgButtonChecked(1287), 1);
    // Empty entries are not counted: "20%,,*" has two commas but gives 2, and an empty text gives
    // 0 and not 1.
    const std::pair<const char*, const char*> typed[] = {{"20%,*,100", "3"}, {"20%,,*", "2"}, {"*", "1"}, {"", "0"}};
    for (const auto& [amounts, count] : typed) {
      d.UserType(1290, amounts);
      EXPECT_EQ(d.GetDlgItemText(1289), count) << amounts;
    }
    // The blank after the comma survives; the text is handed back as typed.
    d.UserType(1290, "100, *");
    d.ClickButton(1286);
    // The button has already ended the dialog, so DoModal returns 1028 and not the 0 that the
    // script returns. The fields are read as they are for OK: the new amounts and direction arrive
    // in the members.
    d.ClickButton(1028);  // "Frame Properties" ends it like a Parent button
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), 1028);
  EXPECT_EQ(dlg.m_strAmounts, "100, *");
  EXPECT_EQ(dlg.m_nDirection, 0);
}

TEST(FrameLinkDialog, UrlListParentAndDone) {
  CFrameLinkedToWebPageIEDlg dlg;
  // Two parallel arrays: the description at an index belongs to the URL at the same index, so
  // every insertion has to go into both.
  dlg.m_astrUrls = {"b.htm", "a.htm"};
  dlg.m_astrDescriptions = {"Bee", "Ant"};
  dlg.m_nSortOrder = 0;
  dlg.m_nSizeUnit = 1;
  dlg.m_strSize = "30";
  dlg.m_strMarginWidth = "4";
  dlg.m_bDisableParent = 1;
  Responder r;
  r.Dialog(CFrameLinkedToWebPageIEDlg::IDD, [](plat::Dialog& d) {
    EXPECT_FALSE(d.IsWindowEnabled(1028));
    EXPECT_EQ(d.GetDlgItemText(1279), "30");
    EXPECT_EQ(d.GetDlgItemText(1357), "4");
    d.ClickButton(1277);  // alphabetically by URL
    EXPECT_EQ(Shown(d, 1274), (std::vector<std::string>{"a.htm", "b.htm"}));
    // Sets only the edit part of the two combo boxes; the pair enters the lists with the click on
    // 1271.
    d.SetDlgItemText(1274, "aa.htm");
    d.SetDlgItemText(1275, "Aardvark");
    d.ClickButton(1271);
    // In its sorted place, the pairs side by side, the fields emptied.
    EXPECT_EQ(Shown(d, 1274), (std::vector<std::string>{"a.htm", "aa.htm", "b.htm"}));
    EXPECT_EQ(Shown(d, 1275), (std::vector<std::string>{"Ant", "Aardvark", "Bee"}));
    EXPECT_EQ(d.GetDlgItemText(1274), "");
    // Selecting a URL moves the description list to the same row, which keeps the pair together on
    // screen.
    d.UserSelect(1274, 2);
    EXPECT_EQ(d.GetCurSel(1275), 2);
    d.ClickButton(IDC_FRAME_URL_DONE);
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), IDC_FRAME_URL_DONE);
  // Sorting changes only what is shown. The arrays keep the order in which the pairs were added,
  // so aa.htm is last here although the list showed it second.
  EXPECT_EQ(dlg.m_astrUrls, (std::vector<std::string>{"b.htm", "a.htm", "aa.htm"}));
  EXPECT_EQ(dlg.m_astrDescriptions, (std::vector<std::string>{"Bee", "Ant", "Aardvark"}));
}

TEST(FrameLinkDialog, BrowseWritesTheFileAsTheLinkTextAndEmptiesTheDescription) {
  PageLinkContext link;
  link.makeRelativePath = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  CFrameLinkedToWebPageDlg dlg;
  dlg.m_pLink = &link;
  // The old description belonged to the previous link, so Browse has to clear it along with
  // writing the new URL.
  dlg.m_strDescription = "old";
  Responder r;
  r.Dialog(CFrameLinkedToWebPageDlg::IDD, [](plat::Dialog& d) {
    d.ClickButton(1321);
    EXPECT_EQ(d.GetDlgItemText(1274), "menu.htm");
    EXPECT_EQ(d.GetDlgItemText(1275), "");
    return plat::IDOK;
  });
  // Replies can be queued in separate calls, as long as they are in place before DoModal runs.
  r.FileOpen("/site/pages/menu.htm");
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_strUrl, "menu.htm");
  EXPECT_EQ(dlg.m_strDescription, "");
}

TEST(FramesWizard, APictureEndsTheSheetWithItsLayout) {
  // The expected results: the page used gives the index of its layout and the other one gives -1.
  // On page 0, button 1284 is layout 0 and 1288 is layout 4.
  struct Case {
    int page, button, two, three;
  };
  const Case cases[] = {{1, 1290, -1, 5}, {0, 1284, 0, -1}, {0, 1288, 4, -1}};
  for (const Case& c : cases) {
    Responder r;
    r.Dialog(plat::kPropertySheetTemplateId, [&](plat::Dialog& d) {
      // A cast to a reference throws std::bad_cast if the dialog is not a property sheet, so the
      // test fails here instead of going on with a null pointer.
      auto& sheet = dynamic_cast<plat::PropertySheet&>(d);
      EXPECT_EQ(d.GetWindowText(), "New Frame Page");
      EXPECT_FALSE(d.IsWindowVisible(plat::IDOK));
      EXPECT_TRUE(d.IsWindowVisible(plat::IDCANCEL));
      EXPECT_FALSE(d.HasControl(plat::ID_APPLY_NOW));  // the new frame page's plain buttons
      EXPECT_FALSE(d.HasControl(plat::IDHELP));
      EXPECT_EQ(sheet.GetPage(0)->GetWindowText(), "Two Frame");
      // The click goes to a page inside the sheet, yet it has to end the whole sheet; no OK
      // follows, since that button is hidden.
      sheet.GetPage(c.page)->ClickButton(c.button);
      return 0;
    });
    // 9 is no expected result, so the wizard has to write both values, including the -1 for the
    // page that was not used.
    int two = 9, three = 9;
    EXPECT_TRUE(RunFramesWizard(two, three, true));
    EXPECT_EQ(two, c.two);
    EXPECT_EQ(three, c.three);
  }
  Responder r;
  r.Dialog(plat::kPropertySheetTemplateId, [](plat::Dialog& d) {
    // Delete All Frames keeps the sheet's own buttons.
    EXPECT_TRUE(d.HasControl(plat::ID_APPLY_NOW));
    // Leaving with Escape chooses no layout, and RunFramesWizard returns false.
    d.PressEscape();
    return 0;
  });
  int two = -1, three = -1;
  EXPECT_FALSE(RunFramesWizard(two, three, false));
}

// The page is never opened: OnDrawItem is called directly with a hand-made item, so the pressed
// state can be set without a mouse.
TEST(FramesWizard, APressedPictureIsDrawnInverted) {
  // Black pictures of the layouts' size.
  GetPageDialogServices().framePicture = [](bool, int) { return plat::Bitmap(60, 48); };
  CTwoFramePage page;
  for (const bool pressed : {false, true}) {
    plat::Bitmap target(45, 36);
    auto dc = plat::MakeMemoryDc();
    dc->SelectBitmap(target);
    // A colour that is neither black nor white, so a button that paints nothing fails in both
    // passes.
    dc->FillSolidRect({0, 0, 45, 36}, plat::RGB(10, 20, 30));
    plat::DrawItemStruct item;
    item.ctlId = 1284;
    item.dc = dc.get();
    item.rcItem = {0, 0, 45, 36};
    item.itemState = pressed ? plat::ODS_SELECTED : 0;
    page.OnDrawItem(1284, item);
    EXPECT_EQ(target.GetPixel(20, 20), pressed ? plat::RGB(255, 255, 255) : plat::RGB(0, 0, 0)) << pressed;
  }
  // The services are global, so the black pictures would otherwise be used by the tests that run
  // later.
  GetPageDialogServices().framePicture = nullptr;
}

}  // namespace
