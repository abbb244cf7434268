// The table, cell and form field dialogs driven headless: their colour rows,
// the integer spans, the plain Parent buttons and the focus of field dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "page/dialogs/form_dialogs.h"
#include "page/dialogs/table_dialogs.h"
#include "page/engine/color_text.h"
#include "page/engine/page_record.h"
#include "platform/gdi/dc.h"
#include "platform/ui/owner_draw.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "swatch_reading.h"

namespace {

using plat::Responder;

// Checks that the text field is what decides a row's colour: the picker writes into the field, and
// the swatch is painted from it whether the text was picked or typed.
TEST(TableDialogs, ColourRowsFollowPickAndTyping) {
  // The control ids of one colour row: the text field, the owner-drawn swatch and the button that
  // opens the colour choice.
  struct Row {
    int edit, swatch, pick;
  };
  struct Case {
    const char* what;
    std::function<std::unique_ptr<plat::Dialog>()> make;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {"cell, Navigator", [] { return std::make_unique<CCellPropertiesDlg>(); }, {{1239, 1238, 1240}}},
      {"cell, Explorer", [] { return std::make_unique<CCellPropertiesIEDlg>(); },
       {{1239, 1238, 1240}, {1244, 1241, 1247}, {1245, 1242, 1248}, {1246, 1243, 1249}}},
      {"table, Explorer", [] { return std::make_unique<CMicrosoftTablePropertiesDlg>(); },
       {{1224, 1223, 1226}, {1227, 1233, 1228}, {1229, 1234, 1230}, {1231, 1235, 1232}}},
  };
  for (const Case& c : cases) {
    for (const Row& row : c.rows) {
      SCOPED_TRACE(std::string(c.what) + " edit " + std::to_string(row.edit));
      // A new dialog for each row starts with empty fields, so no colour is carried over from the
      // row tested before.
      auto dlg = c.make();
      Responder r;
      r.Dialog(dlg->templateId(), [&](plat::Dialog& d) {
         // The same grey stands for an empty field here and for a text that is no colour further
         // down.
         EXPECT_EQ(SwatchMiddle(d, row.swatch), plat::RGB(192, 192, 192));  // no colour yet
         // The colour answers queued after this handler are used in order: this click gets
         // RGB(255, 0, 0), written into the field as six hex digits with red first, and the second
         // click gets the Cancel.
         d.ClickButton(row.pick);
         EXPECT_EQ(d.GetDlgItemText(row.edit), "FF0000");
         EXPECT_EQ(SwatchMiddle(d, row.swatch), plat::RGB(255, 0, 0));
         d.ClickButton(row.pick);  // cancelled: nothing changes
         EXPECT_EQ(d.GetDlgItemText(row.edit), "FF0000");
         d.UserType(row.edit, "navy");
         // The start value of -1 lies outside the range of a colour channel, so a parser that left
         // red alone would fail the check for 0.
         int red = -1, green = -1, blue = -1;
         ParseColorText("navy", red, green, blue);
         EXPECT_EQ(red, 0);
         EXPECT_GT(blue, 100);  // dark blue
         EXPECT_EQ(SwatchMiddle(d, row.swatch), plat::RGB(red, green, blue));
         d.UserType(row.edit, "no colour");
         EXPECT_EQ(SwatchMiddle(d, row.swatch), plat::RGB(192, 192, 192));
         // Leaves a text in the field when OK ends the dialog, so the empty string read after
         // DoModal really shows that the window is gone and not that the field was empty all
         // along.
         d.UserType(row.edit, "00FF00");
         return plat::IDOK;
       })
          .Color(plat::RGB(255, 0, 0))
          .Cancel(plat::AskKind::Color);
      EXPECT_EQ(dlg->DoModal(), plat::IDOK);
      EXPECT_EQ(dlg->GetDlgItemText(row.edit), "");  // the window is gone
      EXPECT_TRUE(r.Done());
    }
  }
}

// Both cell dialogs must refuse a span that does not convert to an integer, stay open, and accept
// the corrected value afterwards.
TEST(TableDialogs, ASpanThatIsNoIntegerCannotBeConfirmed) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    // The Explorer dialog derives from the other one, so the conditional yields a pointer to the
    // base and the presets below serve both.
    std::unique_ptr<CCellPropertiesDlg> dlg =
        mode == 1 ? std::make_unique<CCellPropertiesDlg>() : std::make_unique<CCellPropertiesIEDlg>();
    dlg->m_nRowSpan = dlg->m_nColumnSpan = 1;
    dlg->m_nHorizontalAlignment = 0;
    dlg->m_nVerticalAlignment = 1;
    dlg->m_nWidthUnit = 0;
    Responder r;
    r.Dialog(dlg->templateId(), [](plat::Dialog& d) {
       EXPECT_EQ(d.GetDlgItemText(1011), "1");
       EXPECT_EQ(d.IsDlgButtonChecked(1014), 1);
       d.SetDlgItemText(1011, "two");
       // The failed conversion brings up a message box, answered by the IDOK queued after the
       // handler. OK is then given up, and the dialog must not have ended.
       d.ClickButton(plat::IDOK);
       EXPECT_FALSE(d.IsEnded());
       // The span has to be valid again before the button 1028 is clicked, as that button also
       // hands the fields to the members: the 2 is expected in m_nRowSpan afterwards.
       d.SetDlgItemText(1011, "2");
       d.ClickButton(1347);  // header
       d.ClickButton(1028);  // the plain "Table Properties" button works with no label set
       EXPECT_TRUE(d.IsEnded());
       return 1028;
     }).MessageBox(plat::IDOK);
    // The label is emptied on purpose. In the list dialogs an empty g_ParentButtonText makes a
    // click on 1028 do nothing, whereas here the click must still end the dialog.
    g_ParentButtonText.clear();
    EXPECT_EQ(dlg->DoModal(), 1028);
    EXPECT_EQ(dlg->m_nRowSpan, 2);
    EXPECT_EQ(dlg->m_bHeader, 1);
    EXPECT_TRUE(r.Done());
  }
}

TEST(TableDialogs, TheNewTableDialogShowsItsPresetsWithoutAParentButton) {
  CNewTablePropertiesDlg dlg;
  dlg.m_bBorderShown = 1;
  dlg.m_nAlignment = 0;
  dlg.m_nWidthUnit = 0;
  // The surrounding alignment counts from 0 at button 1431, so 2 is 1433, and the click on 1431
  // below brings it back to 0.
  dlg.m_nSurroundingAlignment = 2;
  dlg.m_bDisableParent = 1;
  g_ParentButtonText.clear();
  Responder r;
  r.Dialog(CNewTablePropertiesDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Table Properties");
    EXPECT_EQ(d.IsDlgButtonChecked(1032), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(1029), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(1331), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(1433), 1);  // Center
    EXPECT_FALSE(d.IsWindowEnabled(1028));
    // A click on the disabled button must not end the dialog, or the entries below would never be
    // made.
    d.ClickButton(1028);
    EXPECT_FALSE(d.IsEnded());
    d.SetDlgItemText(1367, "4");
    // Rows and columns are string members and come back as the typed text, unlike the integer
    // spans of the cell dialogs.
    d.SetDlgItemText(1368, "2");
    d.ClickButton(1332);
    d.ClickButton(1431);
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_strRows, "4");
  EXPECT_EQ(dlg.m_strColumns, "2");
  EXPECT_EQ(dlg.m_nWidthUnit, 1);
  EXPECT_EQ(dlg.m_nSurroundingAlignment, 0);
}

// Runs the field dialogs through one script: the focus must start in the name field, and Parent
// must end the dialog with 1028 though no label is set.
TEST(FormDialogs, FieldDialogsOpenWithTheNameFocusedAndTheirParentButtonWorks) {
  struct Case {
    std::function<std::unique_ptr<CElementDialog>()> make;
    const char* caption;
    // Some dialogs share the id of their name field, for example 1109 for text and password input,
    // so the caption is what tells those apart.
    int nameEdit;
  };
  const Case cases[] = {
      {[] { return std::make_unique<CTextAreaPropertiesDlg>(); }, "Text Area Properties", 1072},
      {[] { return std::make_unique<CSelectPropertiesDlg>(); }, "Select Properties", 1078},
      {[] { return std::make_unique<CInputDlg>(); }, "Input", 1081},
      {[] { return std::make_unique<CTextInputFieldDlg>(); }, "Text Input Field", 1109},
      {[] { return std::make_unique<CPasswordInputFieldDlg>(); }, "Password Input Field", 1109},
      {[] { return std::make_unique<CCheckboxFieldDlg>(); }, "Checkbox Field", 1113},
      {[] { return std::make_unique<CRadioBoxFieldDlg>(); }, "Radio Box Field", 1113},
      {[] { return std::make_unique<CResetButtonDlg>(); }, "Reset Button", 1115},
      {[] { return std::make_unique<CSubmitButtonDlg>(); }, "Submit Button", 1115},
  };
  g_ParentButtonText.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    auto dlg = c.make();
    Responder r;
    r.Dialog(dlg->templateId(), [&](plat::Dialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      EXPECT_EQ(d.GetFocusId(), c.nameEdit);
      // The text stands on the button itself and does not come from g_ParentButtonText, which is
      // empty during the whole loop.
      EXPECT_EQ(d.GetDlgItemText(1028), "Form Properties");
      d.SetDlgItemText(c.nameEdit, "field");
      d.ClickButton(1028);
      EXPECT_TRUE(d.IsEnded());
      return 1028;
    });
    EXPECT_EQ(dlg->DoModal(), 1028);
    // The name typed before Parent was exchanged.
    EXPECT_EQ(dlg->GetDlgItemText(c.nameEdit), "");
  }
}

// The opposite of the field dialogs above: the form's own Parent button is disabled for a new
// form, and clicking it must leave the dialog open for the changes that follow.
TEST(FormDialogs, TheFormDialogOfANewFormHasNoParentButton) {
  CFormPropertiesDlg dlg;
  dlg.m_nMethod = 0;
  dlg.m_bDisableParent = 1;
  g_ParentButtonText.clear();
  Responder r;
  r.Dialog(CFormPropertiesDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(1075), 1);
    EXPECT_FALSE(d.IsWindowEnabled(1028));
    d.ClickButton(1028);
    EXPECT_FALSE(d.IsEnded());
    // Method 0 was shown by 1075, so this click makes it 1.
    d.ClickButton(1076);
    d.SetDlgItemText(1077, "/post");
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_nMethod, 1);
  EXPECT_EQ(dlg.m_strAction, "/post");
}

}  // namespace
