// The progress meter in the status bar, and the small shared helpers.
#include <gtest/gtest.h>

#include <string>

#include "app/progress.h"
#include "app/small_shared.h"
#include "frame_fixture.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

using ProgressTest = FrameFixture;

TEST_F(ProgressTest, StartSetAndEndDriveTheBandOverTheMessagePane) {
  CMainFrame& f = MakeFrame();
  f.ShowWindow(plat::SW_SHOWNORMAL);
  plat::StatusBar* sb = f.m_wndStatusBar;
  std::string text = "Converting images";
  // The percentage also serves as the command: -1 starts the meter with a text, 0 to 100 move the
  // band and -2 ends it.
  EXPECT_EQ(StatusBarProgress(nullptr, -1, &text), 0);
  EXPECT_EQ(sb->GetPaneText(0), text);
  // -1 means nothing is drawn yet, which differs from the 0 that a call with 0 percent leaves.
  EXPECT_EQ(GetProgressMeterState().lastX, -1);
  int width = GetProgressMeterState().paneWidth;
  // With a width of zero the band positions checked below would prove nothing.
  ASSERT_GT(width, 0);

  EXPECT_EQ(StatusBarProgress(nullptr, 0), 0);  // 0 fills nothing
  EXPECT_EQ(GetProgressMeterState().lastX, 0);
  EXPECT_EQ(sb->GetProgress(), 0);
  StatusBarProgress(nullptr, 50);
  // Integer division rounds down: a pane 205 wide gives 102 at 50 percent.
  EXPECT_EQ(GetProgressMeterState().lastX, 50 * width / 100);
  EXPECT_EQ(sb->GetProgress(), 50);
  StatusBarProgress(nullptr, 50);  // a repeated percentage changes nothing
  EXPECT_EQ(GetProgressMeterState().lastPercent, 50);
  StatusBarProgress(nullptr, 100);
  EXPECT_EQ(GetProgressMeterState().lastX, width);
  EXPECT_EQ(sb->GetProgress(), 100);

  EXPECT_EQ(StatusBarProgress(nullptr, -2), 0);
  // -1 is the status bar's value for no band, and the pane goes back to its idle text.
  EXPECT_EQ(sb->GetProgress(), -1);
  EXPECT_EQ(sb->GetPaneText(0), "For Help, press F1");
  EXPECT_EQ(GetProgressMeterState().lastPercent, -1);
}

// No MakeFrame call here: each of the calls must return 0 with no status bar to draw on.
TEST_F(ProgressTest, MeterWithoutAMainFrameIsHarmless) {
  std::string text = "x";
  EXPECT_EQ(StatusBarProgress(nullptr, -1, &text), 0);
  EXPECT_EQ(StatusBarProgress(nullptr, 30), 0);
  EXPECT_EQ(StatusBarProgress(nullptr, -2), 0);
  EXPECT_EQ(StatusBarProgress(nullptr, 250), 0);  // out of range: ignored
}

TEST(SortIndexByStringsTest, SortsIndicesByTheirStrings) {
  struct Case {
    std::vector<std::string> strings;
    std::vector<uint16_t> expect;
  };
  const Case cases[] = {
      {{"b", "a", "c"}, {1, 0, 2}},
      {{"beta", "Beta", "alpha", "b"}, {1, 2, 3, 0}},  // case counts: upper case first
      {{}, {}},
      {{"only"}, {0}},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> idx(c.strings.size());
    // The sort only rearranges the indices it is given, so they must start as 0 to n-1; the
    // strings themselves stay in place.
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint16_t>(i);
    SortIndexByStrings(c.strings, idx);
    // In the second case "b" precedes "beta" because a prefix sorts first, giving 1, 2, 3, 0.
    EXPECT_EQ(idx, c.expect);
  }
}

TEST(BrowseWebDlgTest, TakesTheAddressAsTypedAndStartsInTheEdit) {
  plat::Responder r;
  r.Dialog(CBrowseWebDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Browse Web");
    EXPECT_EQ(d.GetDlgItemText(CBrowseWebDlg::IDC_URL), "http://");
    EXPECT_EQ(d.GetFocusId(), CBrowseWebDlg::IDC_URL);
    // Leading, inner and trailing spaces must all survive, so the dialog may not trim.
    d.SetDlgItemText(CBrowseWebDlg::IDC_URL, "  www.example.com/a b ");
    return plat::IDOK;
  });
  CBrowseWebDlg dlg;
  dlg.m_strUrl = "http://";
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_strUrl, "  www.example.com/a b ");
}

}  // namespace
