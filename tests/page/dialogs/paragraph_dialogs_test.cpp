// The paragraph, list, rule and break dialogs driven headless: what they
// show from their members, what OK, Cancel and Parent hand back, and the
// Parent button's label.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "page/dialogs/paragraph_dialogs.h"
#include "page/engine/page_record.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

using plat::Responder;

// Holds the global g_ParentButtonText at a chosen text for the length of a scope, so one test's
// label cannot reach the next. The destructor clears the global instead of putting an earlier text
// back, so a nested ParentLabel would leave the outer scope without its label.
struct ParentLabel {
  explicit ParentLabel(std::string text) { g_ParentButtonText = std::move(text); }
  ~ParentLabel() { g_ParentButtonText.clear(); }
};

// Drives one dialog object through two runs, cancelled and then confirmed. The shown function
// makes its checks and the user's changes in both runs, so a Cancel that wrote the changes into
// the members would make the checks of the second run fail. The result function then reads the
// members after OK.
TEST(ParagraphDialogs, ShowTheirMembersAndHandBackWhatTheUserChose) {
  struct Case {
    const char* what;
    std::function<void(plat::Dialog&)> preset;  // members before the dialog runs
    std::function<void(plat::Dialog&)> shown;   // checks on the live dialog, then the user's changes
    std::function<void(plat::Dialog&)> result;  // members after OK
    std::function<std::unique_ptr<plat::Dialog>()> make;
  };
  const Case cases[] = {
      {"alignment", [](plat::Dialog& d) { static_cast<CAlignmentDlg&>(d).m_nAlignment = 0; },
       [](plat::Dialog& d) {
         EXPECT_EQ(d.GetWindowText(), "Alignment");
         EXPECT_EQ(d.IsDlgButtonChecked(1159), 1);
         // Radio members hold the position in the group, counted from 0: 1159 was checked for 0,
         // and this click makes it 2.
         d.ClickButton(1161);
       },
       [](plat::Dialog& d) { EXPECT_EQ(static_cast<CAlignmentDlg&>(d).m_nAlignment, 2); },
       [] { return std::make_unique<CAlignmentDlg>(); }},
      {"ordered list", [](plat::Dialog& d) {
         auto& o = static_cast<COrderedListPropertiesDlg&>(d);
         // Type 2 checks 1061, and the click on 1060 below brings it to 1.
         o.m_nType = 2;
         o.m_strStart = "4";
       },
       [](plat::Dialog& d) {
         EXPECT_EQ(d.GetWindowText(), "Ordered List Properties");
         EXPECT_EQ(d.IsDlgButtonChecked(1061), 1);  // "a, b, c"
         EXPECT_EQ(d.GetDlgItemText(1065), "4");
         d.ClickButton(1060);
         // The start value is a string member, so a text that is no number must come back
         // unchanged instead of holding up OK.
         d.SetDlgItemText(1065, "x7");  // nothing typed is checked
       },
       [](plat::Dialog& d) {
         auto& o = static_cast<COrderedListPropertiesDlg&>(d);
         EXPECT_EQ(o.m_nType, 1);
         EXPECT_EQ(o.m_strStart, "x7");
       },
       [] { return std::make_unique<COrderedListPropertiesDlg>(); }},
      {"bulleted list", [](plat::Dialog& d) { static_cast<CBulletedListPropertiesDlg&>(d).m_nType = 0; },
       [](plat::Dialog& d) {
         EXPECT_EQ(d.GetWindowText(), "Bulletted List Properties");
         EXPECT_EQ(d.IsDlgButtonChecked(1070), 1);
         // The ids of this group do not rise with the type: 0 is shown by 1070, this click on 1068
         // gives 3, and 1067 gives 2 in the Parent test below. A type therefore cannot be worked
         // out from an id.
         d.ClickButton(1068);
       },
       [](plat::Dialog& d) { EXPECT_EQ(static_cast<CBulletedListPropertiesDlg&>(d).m_nType, 3); },
       [] { return std::make_unique<CBulletedListPropertiesDlg>(); }},
      {"clear break", [](plat::Dialog& d) { static_cast<CClearBreakDlg&>(d).m_nSide = 0; },
       [](plat::Dialog& d) {
         EXPECT_EQ(d.GetWindowText(), "Clear Break");
         EXPECT_EQ(d.IsDlgButtonChecked(1119), 1);
         d.ClickButton(1120);
       },
       [](plat::Dialog& d) { EXPECT_EQ(static_cast<CClearBreakDlg&>(d).m_nSide, 1); },
       [] { return std::make_unique<CClearBreakDlg>(); }},
      {"header", [](plat::Dialog& d) {
         auto& h = static_cast<CHeaderPropertiesDlg&>(d);
         // Sizes count from 0 at 1122 and alignments from 0 at 1128, so size 1 is button 1123 and
         // alignment 2 is 1130.
         h.m_nSize = 1;
         h.m_nAlignment = 2;
       },
       [](plat::Dialog& d) {
         EXPECT_EQ(d.GetWindowText(), "Header Properties");
         // The six sizes and three alignments are one group each.
         for (int id = 1122; id <= 1127; ++id) EXPECT_EQ(d.IsDlgButtonChecked(id), id == 1123) << id;
         for (int id = 1128; id <= 1130; ++id) EXPECT_EQ(d.IsDlgButtonChecked(id), id == 1130) << id;
         // The choice moves in both groups, to 1127 - 1122 = 5 and 1129 - 1128 = 1. The two
         // buttons checked before must go off, or a group would hold two choices.
         d.ClickButton(1127);
         d.ClickButton(1129);
         EXPECT_EQ(d.IsDlgButtonChecked(1123), 0);
         EXPECT_EQ(d.IsDlgButtonChecked(1130), 0);
       },
       [](plat::Dialog& d) {
         auto& h = static_cast<CHeaderPropertiesDlg&>(d);
         EXPECT_EQ(h.m_nSize, 5);
         EXPECT_EQ(h.m_nAlignment, 1);
       },
       [] { return std::make_unique<CHeaderPropertiesDlg>(); }},
      {"horizontal rule", [](plat::Dialog& d) {
         auto& r = static_cast<CHorizontalRulePropertiesDlg&>(d);
         r.m_strWidth = "50";
         r.m_nWidthUnit = 0;
         r.m_nAlignment = 0;
         r.m_bShadowed = 1;
       },
       [](plat::Dialog& d) {
         EXPECT_EQ(d.GetWindowText(), "Horizontal Rule Properties");
         EXPECT_EQ(d.GetDlgItemText(1022), "50");
         EXPECT_EQ(d.IsDlgButtonChecked(1023), 1);
         EXPECT_EQ(d.IsDlgButtonChecked(1024), 1);
         EXPECT_EQ(d.IsDlgButtonChecked(1027), 1);
         // The height has no preset, so the "3" in the result can come from this typed text alone.
         // The width is left untouched and must still come back as "50".
         d.SetDlgItemText(1021, "3");
         d.ClickButton(1323);
         d.ClickButton(1025);
         // A click on this box toggles it. It was checked from m_bShadowed = 1, so the member
         // comes back as 0, while the two radio clicks before it take the unit and the alignment
         // from 0 to 1.
         d.ClickButton(1027);
       },
       [](plat::Dialog& d) {
         auto& r = static_cast<CHorizontalRulePropertiesDlg&>(d);
         EXPECT_EQ(r.m_strWidth, "50");
         EXPECT_EQ(r.m_strHeight, "3");
         EXPECT_EQ(r.m_nWidthUnit, 1);
         EXPECT_EQ(r.m_nAlignment, 1);
         EXPECT_EQ(r.m_bShadowed, 0);
       },
       [] { return std::make_unique<CHorizontalRulePropertiesDlg>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dlg = c.make();
    // The members are set once for both runs; nothing sets them again between Cancel and OK.
    c.preset(*dlg);
    Responder r;
    // Cancel first: the second run must show the preset members again.
    r.Dialog(dlg->templateId(), [&](plat::Dialog& d) {
       // These changes are made and then thrown away by the Cancel that follows.
       c.shown(d);
       return plat::IDCANCEL;
     }).Dialog(dlg->templateId(), [&](plat::Dialog& d) {
      c.shown(d);
      return plat::IDOK;
    });
    EXPECT_EQ(dlg->DoModal(), plat::IDCANCEL);
    EXPECT_EQ(dlg->DoModal(), plat::IDOK);
    c.result(*dlg);
    EXPECT_TRUE(r.Done());
  }
}

// Parent must hand over the data as OK does: the dialog ends with 1028 instead of IDOK, yet the
// newly chosen type has to be in the member.
TEST(ParagraphDialogs, ParentHandsBackTheChangedValuesAndEndsWith1028) {
  ParentLabel label("Bulletted List Properties");
  CBulletedListPropertiesDlg dlg;
  // A text in m_strCaption takes the place of the dialog's usual title, which the table above
  // checks with this member left alone.
  dlg.m_strCaption = "Bulletted List Item Properties";
  dlg.m_nType = 0;
  Responder r;
  r.Dialog(CBulletedListPropertiesDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Bulletted List Item Properties");
    EXPECT_TRUE(d.IsWindowEnabled(1028));
    d.ClickButton(1067);
    return 1028;
  });
  EXPECT_EQ(dlg.DoModal(), 1028);
  EXPECT_EQ(dlg.m_nType, 2);
}

// Either condition is enough to make the button do nothing. The cases are an empty label with the
// disable member set, an empty label alone, and the disable member alone.
TEST(ParagraphDialogs, ParentOfANewElementIsDisabledAndDoesNothing) {
  // Insert commands empty the label and set the disable member.
  struct Case {
    const char* label;
    int disable;
  };
  for (const Case& c : {Case{"", 1}, Case{"", 0}, Case{"Document Properties", 1}}) {
    SCOPED_TRACE(std::string(c.label) + " disable " + std::to_string(c.disable));
    ParentLabel label(c.label);
    COrderedListPropertiesDlg dlg;
    dlg.m_nType = 0;
    dlg.m_bDisableParent = c.disable;
    Responder r;
    r.Dialog(COrderedListPropertiesDlg::IDD, [&](plat::Dialog& d) {
      // The enabled state follows the disable member and not the label. For {"", 0} the button is
      // therefore enabled, and it is the click below that shows the empty label being respected.
      EXPECT_EQ(d.IsWindowEnabled(1028), c.disable == 0);
      d.ClickButton(1028);
      EXPECT_FALSE(d.IsEnded());
      return plat::IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
  }
}

// Paints the Parent button into a fresh white bitmap; counts non-white pixels.
int PaintedPixels(const std::string& label, unsigned state, int width = 75, int height = 42) {
  plat::Bitmap bitmap(width, height);
  auto dc = plat::MakeMemoryDc();
  // The bitmap selected before is kept so that it can be selected back once the painting is done,
  // which releases the new one from the device context before its pixels are read.
  plat::Bitmap old = dc->SelectBitmap(bitmap);
  // The count takes whatever is not pure white as painted, so the background must be filled first.
  // White painted by the button itself is not counted.
  dc->FillSolidRect({0, 0, width, height}, plat::RGB(255, 255, 255));
  plat::DrawItemStruct item;
  item.ctlId = 1028;
  item.itemState = state;
  item.dc = dc.get();
  item.rcItem = {0, 0, width, height};
  DrawParentButton(item, label);
  dc->SelectBitmap(old);
  int count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) count += bitmap.GetPixel(x, y) != plat::RGB(255, 255, 255);
  return count;
}

TEST(ParentButton, AnEmptyLabelPaintsNothingAndALabelPaintsAButton) {
  EXPECT_EQ(PaintedPixels("", 0), 0);
  // With the focus state set, a focus mark drawn without regard to the label would leave pixels
  // behind and fail here.
  EXPECT_EQ(PaintedPixels("", plat::ODS_FOCUS), 0);
  EXPECT_GT(PaintedPixels("Document Properties", 0), 0);
}

// The recording device context writes its drawing calls as text. The test measures the label
// itself, works out the centred rectangle and looks for the matching DrawText line.
TEST(ParentButton, ALongLabelIsDrawnWithWordBreaksCentredInTheButton) {
  std::string lines;
  auto dc = plat::MakeRecordingDc(&lines, {75, 42});
  // The font must be selected before measuring, since the line breaks and so the expected
  // rectangle depend on it.
  dc->SelectFont(plat::Font::Create(13, 0, 0, 0, plat::FW_NORMAL, false, false, false, plat::ANSI_CHARSET, 0, 0, 0,
                                    0, "Arial"));
  const std::string label = "Bulletted List Item Properties";
  // DT_CALCRECT draws nothing: it shrinks or grows the rectangle to fit the text and returns the
  // text's height. The width of 75 passed in is where the words wrap.
  plat::Rect measured{0, 0, 75, 42};
  const int height = dc->DrawText(label, measured, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
  // On one line in a wide rectangle the same label must be lower than when wrapped. Otherwise it
  // would fit on a single line, and the test would say nothing about word breaks.
  plat::Rect one{0, 0, 1000, 100};
  ASSERT_GT(height, dc->DrawText(label, one, plat::DT_CALCRECT | plat::DT_SINGLELINE)) << "wraps";
  // Drops whatever the measuring has recorded, so the search below sees nothing but the output of
  // DrawParentButton.
  lines.clear();
  plat::DrawItemStruct item;
  item.ctlId = 1028;
  item.dc = dc.get();
  item.rcItem = {0, 0, 75, 42};
  DrawParentButton(item, label);
  // The centring uses the button's size less one, 74 by 41, and integer division. A text measured
  // as 60 by 26 would start at (74 - 60) / 2 = 7 and (41 - 26) / 2 = 7, the half pixel being
  // dropped.
  const int left = (74 - measured.Width()) / 2, top = (41 - height) / 2;
  // The line ends with the drawing flags, so a change of flags fails the test even when the
  // rectangle is right.
  const std::string drawn = "DrawText \"" + label + "\" " + std::to_string(left) + "," + std::to_string(top) + "," +
                            std::to_string(left + measured.Width()) + "," + std::to_string(top + height) + " 0x811";
  EXPECT_NE(lines.find(drawn), std::string::npos) << drawn << "\n" << lines;
}

}  // namespace
