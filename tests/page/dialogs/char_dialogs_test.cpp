// The character formatting dialogs driven headless: the sixteen colour
// names and their swatches, Pick, the size and alignment lists per browser
// mode, the face lists, and what OK hands back.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "page/dialogs/char_dialogs.h"
#include "platform/gdi/dc.h"
#include "platform/ui/responder.h"
#include "swatch_reading.h"

namespace {

using plat::Responder;

// The script given to the Responder runs while DoModal has the dialog open, and the value it
// returns becomes DoModal's result. The fields of dlg are therefore filled before DoModal and read
// after it.
TEST(FontColorDialog, TheSixteenNamesPaintTheirColours) {
  // Paired by index with kColorListNames, so the two must keep the same order: entry 11, RGB(0,
  // 127, 127), belongs to "Teal". The half-bright channels are 127 and silver is 191; the
  // comparison is exact, so 128 or 192 would fail.
  const std::array<plat::ColorRef, 16> colours = {
      plat::RGB(0, 0, 0),     plat::RGB(255, 255, 255), plat::RGB(255, 0, 0),   plat::RGB(0, 127, 0),
      plat::RGB(0, 0, 255),   plat::RGB(127, 0, 0),     plat::RGB(127, 127, 0), plat::RGB(0, 0, 127),
      plat::RGB(127, 0, 127), plat::RGB(127, 127, 127), plat::RGB(255, 255, 0), plat::RGB(0, 127, 127),
      plat::RGB(0, 255, 0),   plat::RGB(0, 255, 255),   plat::RGB(255, 0, 255), plat::RGB(191, 191, 191)};
  CFontColorDlg dlg;
  // 0 means the colour is given by name, 1 that it is given by the value in m_strValue.
  dlg.m_nChoice = 0;
  Responder r;
  r.Dialog(CFontColorDlg::IDD, [&](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Font Color");
    EXPECT_EQ(d.GetCount(1155), 16);
    // By name with nothing chosen: black.
    EXPECT_EQ(SwatchMiddle(d, 1152), plat::RGB(0, 0, 0));
    for (int k = 0; k < 16; ++k) {
      EXPECT_EQ(d.GetLBText(1155, k), kColorListNames[k]);
      // The swatch is read straight after the selection, so it has to follow the list at once and
      // not wait for OK.
      d.UserSelect(1155, k);
      EXPECT_EQ(SwatchMiddle(d, 1152), colours[static_cast<size_t>(k)]) << kColorListNames[k];
    }
    d.UserSelect(1155, 11);  // Teal
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_strName, "Teal");
  EXPECT_EQ(dlg.m_nChoice, 0);
}

TEST(FontColorDialog, PickStartsAtTheValueAndChoosesValue) {
  // The services are one global object shared by the tests. It is emptied here so that no callback
  // set elsewhere takes part, and put back at the end; a failed EXPECT does not leave the test, so
  // the restore is still reached.
  PageDialogServices& services = GetPageDialogServices();
  const PageDialogServices saved = services;
  services = {};
  CFontColorDlg dlg;
  dlg.m_nChoice = 1;
  // Red, green and blue as two hex digits each, without a '#': 10, a0, ff gives RGB(0x10, 0xa0,
  // 0xff) in the swatch.
  dlg.m_strValue = "10a0ff";
  Responder r;
  r.Dialog(CFontColorDlg::IDD, [](plat::Dialog& d) {
     EXPECT_EQ(d.GetDlgItemText(1156), "10a0ff");
     EXPECT_EQ(d.IsDlgButtonChecked(1154), 1);
     EXPECT_EQ(SwatchMiddle(d, 1152), plat::RGB(0x10, 0xa0, 0xff));
     d.ClickButton(1153);  // by name, then Pick: the chosen colour goes to the value
     // Answered by the Color reply chained after this script. RGB(0x20, 0x30, 0x40) is written
     // back as "203040", and the choice has to jump from name back to value, or OK would hand back
     // a name the user did not pick.
     d.ClickButton(1157);
     EXPECT_EQ(d.GetDlgItemText(1156), "203040");
     EXPECT_EQ(d.IsDlgButtonChecked(1154), 1);
     return plat::IDOK;
   }).Color(plat::RGB(0x20, 0x30, 0x40), {});
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_nChoice, 1);
  EXPECT_EQ(dlg.m_strValue, "203040");
  services = saved;
}

TEST(CharacterPropertiesDialogs, SizesColoursAndFacesPerBrowserMode) {
  // The Navigator dialog lists two sizes more than the Explorer one; the rest of the script holds
  // for both.
  struct Case {
    bool navigator;
    int sizeCount;
  };
  for (const Case c : {Case{true, 9}, Case{false, 7}}) {
    SCOPED_TRACE(c.navigator);
    CCharacterPropertiesNavigatorDlg navigator;
    CCharacterPropertiesDlg explorer;
    // Both operands are lvalues and the Navigator dialog derives from the other, so the reference
    // binds to the chosen object itself. Nothing is copied or sliced, and DoModal below runs on
    // the real dialog.
    CCharacterPropertiesDlg& dlg = c.navigator ? navigator : explorer;
    dlg.m_bBold = 1;
    dlg.m_nSize = 2;
    dlg.m_strColor = "navy";
    dlg.m_strFace = "Verdana";
    Responder r;
    r.Dialog(c.navigator ? 224 : 225, [&c](plat::Dialog& d) {
      EXPECT_EQ(d.GetWindowText(), "Character Properties");
      EXPECT_EQ(d.GetCount(1300), c.sizeCount);
      // m_nSize is the list index itself, in both directions: 2 selects entry 2 here, and entry 6
      // comes back as 6.
      EXPECT_EQ(d.GetCurSel(1300), 2);
      // "Default" at index 0 and sixteen entries after it.
      EXPECT_EQ(d.GetCount(1298), 17);
      EXPECT_EQ(d.GetLBText(1298, 0), "Default");
      EXPECT_EQ(d.IsDlgButtonChecked(1301), 1);
      if (c.navigator) {
        EXPECT_EQ(d.IsDlgButtonChecked(1307), 0);
      }
      // A face not in the list stands in the edit field.
      EXPECT_EQ(d.GetCount(1309), 3);
      EXPECT_EQ(d.GetLBText(1309, 1), "Courier New");
      EXPECT_EQ(d.GetDlgItemText(1309), "Verdana");
      // The colour was set as "navy" in lower case, so names are matched without regard to case.
      EXPECT_EQ(SwatchMiddle(d, 1296), plat::RGB(0, 0, 127));
      // A value with a leading '#' is understood as well, and it comes back in m_strColor exactly
      // as typed.
      d.UserType(1298, "#ff0000");
      EXPECT_EQ(SwatchMiddle(d, 1296), plat::RGB(255, 0, 0));
      // Index 6 is the last entry of the seven-entry list, so it is the highest choice that exists
      // in both modes.
      d.UserSelect(1300, 6);
      // Bold was set at the start, so this click clears it and m_bBold returns as 0.
      d.ClickButton(1301);
      return plat::IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(dlg.m_bBold, 0);
    EXPECT_EQ(dlg.m_nSize, 6);
    EXPECT_EQ(dlg.m_strColor, "#ff0000");
    EXPECT_EQ(dlg.m_strFace, "Verdana");
  }
}

TEST(ParagraphPropertiesDialog, AlignmentItemsPerBrowserMode) {
  // The alignment is not always the list index. Under Explorer, alignment 2 (Center) stands at
  // index 1 because Left is not offered; under Navigator, index and alignment agree.
  struct Case {
    int mode, alignment;
    int items, shown;
    int choose;  // list index chosen, -1 none
    int result;
  };
  const Case cases[] = {
      {1, 3, 4, 3, 1, 1},    // Navigator: Default, Left, Center, Right
      {2, 2, 2, 1, 0, 0},    // Explorer: Default, Center
      {2, 3, 2, -1, -1, -1}, // right is not offered: nothing shown, nothing chosen
  };
  for (const Case& c : cases) {
    CParagraphPropertiesDlg dlg;
    dlg.m_nBrowserMode = c.mode;
    dlg.m_nAlignment = c.alignment;
    dlg.m_nStyle = 8;
    dlg.m_strNote = "Surrounding text is aligned right";
    Responder r;
    r.Dialog(CParagraphPropertiesDlg::IDD, [&c](plat::Dialog& d) {
      EXPECT_EQ(d.GetCount(1294), c.items);
      EXPECT_EQ(d.GetCurSel(1294), c.shown);
      EXPECT_EQ(d.GetLBText(1293, 8), "Formatted");
      EXPECT_EQ(d.GetCurSel(1293), 8);
      EXPECT_EQ(d.GetDlgItemText(1295), "Surrounding text is aligned right");
      // With -1 the list is left alone. In the last case it has no selection, so OK overwrites the
      // alignment 3 that came in with -1.
      if (c.choose >= 0) d.UserSelect(1294, c.choose);
      return plat::IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(dlg.m_nAlignment, c.result) << c.mode;
  }
}

// The caller supplies no faces, so the dialog falls back on three of its own. "Lucida Sans" opens
// with index 1 selected, and OK returns the same face.
TEST(FontFaceDialog, AnEmptyListOffersThreeFacesSorted) {
  CFontFaceDlg dlg;
  dlg.m_strFace = "Lucida Sans";
  Responder r;
  r.Dialog(CFontFaceDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetCount(1158), 3);
    EXPECT_EQ(d.GetLBText(1158, 0), "Arial");
    EXPECT_EQ(d.GetLBText(1158, 2), "Times Roman");
    EXPECT_EQ(d.GetCurSel(1158), 1);
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_strFace, "Lucida Sans");
}

TEST(MarqueeDialog, SwatchFollowsTheBackgroundEditAndParentIsDisabled) {
  CMarqueePropertiesDlg dlg;
  // "zz" is neither a colour name nor a hex value, so the swatch starts at its fallback grey,
  // RGB(192, 192, 192), which is not the 191 of the named silver.
  dlg.m_nLoop = 1, dlg.m_strLoopCount = "3", dlg.m_strBgColor = "zz", dlg.m_bDisableParent = 1;
  Responder r;
  r.Dialog(CMarqueePropertiesDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(SwatchMiddle(d, 1205), plat::RGB(192, 192, 192));  // no colour: grey
    d.UserType(1206, "lime");
    EXPECT_EQ(SwatchMiddle(d, 1205), plat::RGB(0, 255, 0));
    EXPECT_FALSE(d.IsWindowEnabled(1028));
    // The loop count came in as "3"; OK has to read the edit field again, so "12" is returned.
    d.SetDlgItemText(1198, "12");
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_strBgColor, "lime");
  EXPECT_EQ(dlg.m_strLoopCount, "12");
}

}  // namespace
