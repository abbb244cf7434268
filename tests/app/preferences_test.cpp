// File > Preferences: what the dialog shows, what OK stores and what
// Cancel or a bad colour leave alone.
#include <gtest/gtest.h>

#include <array>

#include "app/preferences_dialog.h"
#include "app/settings.h"
#include "frame_fixture.h"
#include "page/engine/page_document.h"
#include "platform/gdi/dc.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "support/test_support.h"

namespace {

using PreferencesTest = FrameFixture;
using plat::Responder;

TEST_F(PreferencesTest, DialogShowsTheOptionsAndOkStoresEveryOne) {
  CMainFrame& f = MakeFrame();
  // GetPageDocServices hands out shared state by reference, so this copy is what lets the test put
  // it back at the end.
  const PageDocServices savedServices = GetPageDocServices();
  GetPageDocServices().addMadeBy = true;
  GetPageDocServices().validateOnLoad = false;
  // The three parts become two upper-case hex digits each: 255, 0, 128 reads FF0080, with the zero
  // padded.
  app_->m_nCursorR = 255;
  app_->m_nCursorG = 0;
  app_->m_nCursorB = 128;
  app_->m_nDefaultBrowser = 1;
  app_->m_nAutoTile = 2;
  app_->m_bAutoOpenWelcome = 1;
  app_->m_strNavigatorPath = "/usr/bin/old-browser";
  Responder r;
  // The handler runs while the dialog is open and its return value ends it, so it must be queued
  // before the command that opens the dialog.
  r.Dialog(CPreferencesDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Preferences");
    EXPECT_EQ(d.GetDlgItemText(1209), "FF0080");
    EXPECT_EQ(d.IsDlgButtonChecked(1220), 1);   // Internet Explorer
    EXPECT_EQ(d.IsDlgButtonChecked(1354), 1);   // tile vertically
    EXPECT_EQ(d.GetDlgItemText(1425), "/usr/bin/old-browser");
    // A leading # is accepted: 0x10, 0x20 and 0x30 are stored below as 16, 32 and 48.
    d.SetDlgItemText(1209, "#102030");
    // A radio group is stored as its zero-based position: 1221 is the third button from 1219, so
    // default_browser becomes 2, and 1352 below makes auto_tile 0.
    d.CheckRadioButton(1219, 1221, 1221);
    d.CheckRadioButton(1291, 1292, 1292);
    d.CheckRadioButton(1352, 1354, 1352);
    d.CheckDlgButton(1218, 1);
    d.CheckDlgButton(1350, 0);
    d.CheckDlgButton(1355, 0);
    d.CheckDlgButton(1375, 0);
    d.CheckDlgButton(1507, 0);
    d.SetDlgItemText(1425, "/opt/nav");
    d.SetDlgItemText(1426, "/opt/ie");
    d.SetDlgItemText(1427, "/opt/custom browser");
    return plat::IDOK;
  });
  EXPECT_TRUE(f.SendCommand(ID_PREFERENCES));
  EXPECT_TRUE(r.Done());
  struct Expect {
    const char* key;
    std::string value;
  };
  const Expect written[] = {
      {"navigator_path", "/opt/nav"}, {"iexplorer_path", "/opt/ie"}, {"custom_path", "/opt/custom browser"},
      {"auto_open_welcome", "0"},     {"dialog_on_insert", "1"},     {"default_browser", "2"},
      {"validate_on_load", "1"},      {"auto_open_source", "0"},     {"auto_tile", "0"},
      {"delete_empty_tags_on_cursor_key", "0"}, {"cursor_r", "16"}, {"cursor_g", "32"},
      {"cursor_b", "48"},             {"add_made_by", "0"},
  };
  // Values are compared as text, the form in which the settings return them, and the key names the
  // entry that failed.
  for (const Expect& e : written) EXPECT_EQ(Settings().GetString("Settings", e.key), e.value) << e.key;
  EXPECT_EQ(app_->m_nCursorR, 16);
  EXPECT_EQ(app_->m_nDefaultBrowser, 2);
  EXPECT_EQ(app_->m_nDialogOnInsert, 1);
  EXPECT_EQ(app_->m_nAutoTile, 0);
  EXPECT_EQ(app_->m_strCustomPath, "/opt/custom browser");
  // OK does not write this key at all, not even with a default.
  EXPECT_FALSE(Settings().HasKey("Settings", "use_center_tag"));
  // The next page load and save follow the new switches at once.
  EXPECT_FALSE(GetPageDocServices().addMadeBy);
  EXPECT_TRUE(GetPageDocServices().validateOnLoad);
  // The checks above are EXPECTs, which carry on after a failure, so a failed one does not skip
  // this restore.
  GetPageDocServices() = savedServices;
}

TEST_F(PreferencesTest, CancelChangesNothing) {
  CMainFrame& f = MakeFrame();
  // Must differ from what the handler picks: 1354 would store 2, so a leaked change shows.
  app_->m_nAutoTile = 1;
  Responder r;
  r.Dialog(CPreferencesDlg::IDD, [](plat::Dialog& d) {
    d.CheckRadioButton(1352, 1354, 1354);
    d.SetDlgItemText(1209, "00FF00");
    return plat::IDCANCEL;
  });
  f.SendCommand(ID_PREFERENCES);
  EXPECT_EQ(app_->m_nAutoTile, 1);
  EXPECT_EQ(app_->m_nCursorG, 0);
  // Cancel writes no section at all, so even unchanged values are not saved again.
  EXPECT_TRUE(Settings().SectionNames().empty());
}

TEST_F(PreferencesTest, TextThatIsNoColourKeepsTheCaretColourButSavesTheRest) {
  CMainFrame& f = MakeFrame();
  app_->m_nCursorR = 1;
  app_->m_nCursorG = 2;
  app_->m_nCursorB = 3;
  // Unreadable text and an empty field must behave alike: the old colour stays, and OK is not
  // refused.
  for (const char* text : {"not a colour", ""}) {
    Responder r;
    r.Dialog(CPreferencesDlg::IDD, [text](plat::Dialog& d) {
      d.SetDlgItemText(1209, text);
      d.CheckDlgButton(1218, 1);
      return plat::IDOK;
    });
    f.SendCommand(ID_PREFERENCES);
    EXPECT_EQ(app_->m_nCursorR, 1) << text;
    EXPECT_EQ(app_->m_nCursorB, 3) << text;
    // The old green value 2 is written again with the rest. The default of -1 would reveal a key
    // that was never stored.
    EXPECT_EQ(Settings().GetInt("Settings", "cursor_g", -1), 2) << text;
    EXPECT_EQ(Settings().GetInt("Settings", "validate_on_load", -1), 1) << text;
  }
}

TEST_F(PreferencesTest, PickTakesTheChosenColourAndKeepsTheCustomColours) {
  CustomColors custom = DefaultCustomColors();
  // Changing the last slot lets the test tell the chooser's set from the defaults.
  custom[15] = plat::RGB(1, 2, 3);
  Responder r;
  r.Dialog(CPreferencesDlg::IDD, [](plat::Dialog& d) {
     d.SetDlgItemText(1209, "red");
     // The click opens the colour chooser inside this handler. The answer queued with Color()
     // below serves it, and the chosen colour replaces the text "red".
     d.ClickButton(1210);
     EXPECT_EQ(d.GetDlgItemText(1209), "336699");
     return plat::IDCANCEL;
   }).Color(plat::RGB(0x33, 0x66, 0x99), custom);
  PreferenceValues values;
  EXPECT_EQ(RunPreferences(values), plat::IDCANCEL);
  EXPECT_TRUE(r.Done());
  // The chooser's custom colours are kept even though the dialog was cancelled.
  CustomColors loaded{};
  LoadCustomColors(loaded);
  EXPECT_EQ(loaded[15], plat::RGB(1, 2, 3));
  // Had the picked colour been taken over, this would be 0x33, which is 51.
  EXPECT_EQ(values.cursorR, 0);  // Cancel: the values stay
}

TEST_F(PreferencesTest, BrowseButtonsFillTheirPathAndCancelKeepsIt) {
  pvtest::TempDir dir;
  std::string program = (dir / "firefox").string();
  pvtest::WriteFile(program, "#!/bin/sh\n");
  Responder r;
  r.Dialog(CPreferencesDlg::IDD, [&](plat::Dialog& d) {
     d.SetDlgItemText(1426, "/keep/this");
     // The two clicks use the queued answers in order: the first gets the program's path for field
     // 1425, the second is cancelled and must leave this text alone.
     d.ClickButton(1428);
     d.ClickButton(1429);
     EXPECT_EQ(d.GetDlgItemText(1425), program);
     EXPECT_EQ(d.GetDlgItemText(1426), "/keep/this");
     return plat::IDOK;
   })
      .FileOpen(program)
      .Cancel(plat::AskKind::FileOpen);
  PreferenceValues values;
  EXPECT_EQ(RunPreferences(values), plat::IDOK);
  EXPECT_EQ(values.navigatorPath, program);
  EXPECT_EQ(values.iexplorerPath, "/keep/this");
  // Entry 0 is the dialog itself and entries 1 and 2 are the two file choosers. The ASSERT keeps
  // the index below in range.
  ASSERT_GE(r.asked().size(), 3u);
  EXPECT_EQ(r.asked()[2].text, "/keep/this");  // the current path is the initial name
}

}  // namespace

namespace {

TEST(PreferencesSampleTest, SwatchIsFramedBlackAndWhiteAroundTheColour) {
  plat::Responder r;
  r.Dialog(CPreferencesDlg::IDD, [](plat::Dialog& d) {
    struct Case {
      const char* text;
      plat::ColorRef inside;
    };
    // The second case shows that text which is no colour paints the inside black.
    for (const Case& c : {Case{"00FF00", plat::RGB(0, 255, 0)}, Case{"nonsense", plat::RGB(0, 0, 0)}}) {
      d.SetDlgItemText(CPreferencesDlg::IDC_COLOR_TEXT, c.text);
      plat::Bitmap bitmap(20, 14);
      auto dc = plat::MakeMemoryDc();
      plat::Bitmap old = dc->SelectBitmap(bitmap);
      plat::DrawItemStruct item;
      item.ctlId = CPreferencesDlg::IDC_COLOR_SAMPLE;
      item.dc = dc.get();
      item.rcItem = {0, 0, 20, 14};
      // Calling the draw handler with a memory DC lets the pixels be read back without the sample
      // control being on screen.
      d.OnDrawItem(CPreferencesDlg::IDC_COLOR_SAMPLE, item);
      dc->SelectBitmap(old);
      // Each edge is sampled near its middle, away from the corners where black and white meet. In
      // a 20 by 14 bitmap the last row is 13 and the last column 19.
      EXPECT_EQ(bitmap.GetPixel(10, 0), plat::RGB(0, 0, 0)) << c.text;
      EXPECT_EQ(bitmap.GetPixel(10, 13), plat::RGB(255, 255, 255)) << c.text;
      EXPECT_EQ(bitmap.GetPixel(0, 6), plat::RGB(0, 0, 0)) << c.text;
      EXPECT_EQ(bitmap.GetPixel(19, 6), plat::RGB(255, 255, 255)) << c.text;
      EXPECT_EQ(bitmap.GetPixel(10, 6), c.inside) << c.text;
    }
    return plat::IDCANCEL;
  });
  CPreferencesDlg dlg;
  // The handler above holds the checks and runs only inside this call.
  dlg.DoModal();
}

}  // namespace
