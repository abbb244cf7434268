// The main frame: its bars, boxes and panes, the state it keeps in the
// settings, and the commands it handles without a document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_frame.h"
#include "frame_fixture.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/view.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

// Tests the main frame by writing settings, building the frame from them and comparing its bars,
// boxes, panes and saved state with fixed values. Settings that shape the start-up must be written
// before MakeFrame, since the frame reads them while it is created. Commands whose work lies
// elsewhere go through callbacks in GetMainFrameServices, which the tests replace with counters
// and put back afterwards. The last test adds a document template with its own view, to follow
// Enter from the address box to the active view. The combo box contents are compared as plain
// string lists, in list order.
std::vector<std::string> Items(plat::BarComboBox* box) {
  std::vector<std::string> out;
  for (int i = 0; i < box->GetCount(); ++i) out.push_back(box->GetLBText(i));
  return out;
}

using MainFrameTest = FrameFixture;

TEST_F(MainFrameTest, CreatesElevenBarsAndShowsOnlyTheStandardBar) {
  CMainFrame& f = MakeFrame();
  struct Bar {
    plat::ToolBar* bar;
    unsigned id;
    const char* caption;
    unsigned firstButton;
  };
  // Each row ties a frame member to its control ID, its caption and the command of its first
  // button, so a bar created with another's resources shows up as a mismatch.
  const Bar bars[] = {
      {f.m_wndToolBar, plat::AFX_IDW_TOOLBAR, "Standard", plat::ID_FILE_NEW},
      {f.m_wndBrowseBar, 208, "Test View Navigation", 33088},
      {f.m_wndFormBar, 206, "Forms", 33053},
      {f.m_wndElementBar, 202, "Elements", 32812},
      {f.m_wndFormatBar, 198, "Formatting", 32771},
      {f.m_wndContextBar, 230, "Context", 33147},
      {f.m_wndAreaBar, 227, "Area Selection", 33005},
      {f.m_wndObjectBar, 231, "Objects", 33017},
      {f.m_wndPaintBar, 235, "Paint", 32966},
      {f.m_wndFilterBar, 233, "Filter", 32993},
      {f.m_wndShapeBar, 142, "Shapes", 32979},
  };
  ASSERT_EQ(f.GetToolBars().size(), 11u);
  for (const Bar& b : bars) {
    ASSERT_NE(b.bar, nullptr) << b.caption;
    EXPECT_EQ(b.bar->GetDlgCtrlID(), b.id);
    EXPECT_EQ(b.bar->GetWindowText(), b.caption);
    EXPECT_EQ(b.bar->GetItemID(0), b.firstButton) << b.caption;
    // The right-hand comparison is true for the Standard bar alone, so this one line checks both
    // that it shows and that the other ten are hidden.
    EXPECT_EQ(b.bar->IsVisible(), b.bar == f.m_wndToolBar) << b.caption;
  }
  // The Shapes bar: eight round brushes, a bar, six square ones.
  EXPECT_EQ(f.m_wndShapeBar->GetCount(), 15);
  // Items 0 to 7 are the round brushes, item 8 is the separator with ID 0, and 9 to 14 are the
  // square ones: 8 + 1 + 6 = 15.
  EXPECT_EQ(f.m_wndShapeBar->GetItemID(8), 0u);
  EXPECT_EQ(f.m_wndShapeBar->GetItemID(14), 32992u);
  // The Standard bar ends with the two tiling commands of the Window menu.
  EXPECT_EQ(f.m_wndToolBar->GetItemID(f.m_wndToolBar->GetCount() - 1), plat::ID_WINDOW_TILE_VERT);
}

// The count comes from the settings file: a damaged one must not make the
// start-up read thousands of keys that are not there.
TEST_F(MainFrameTest, AddressHistoryCountIsBoundByTheStoredItems) {
  // Claims 5000 entries while only BrowseURL0 is stored.
  Settings().WriteInt("Settings", "BrowseURLs", 5000);
  Settings().WriteString("Settings", "BrowseURL0", "http://b.example/");
  CMainFrame& f = MakeFrame();
  ASSERT_NE(f.m_wndUrlBox, nullptr);
  const std::vector<std::string> items = Items(f.m_wndUrlBox);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0], "http://b.example/");
  // One entry is stored; the limit of 2 leaves room for a single extra item but not for a list
  // grown to the claimed count.
  EXPECT_LE(items.size(), 2u);
}

TEST_F(MainFrameTest, FormattingAndAddressBoxesSitInTheirBars) {
  Settings().WriteInt("Settings", "BrowseURLs", 2);
  Settings().WriteString("Settings", "BrowseURL0", "http://b.example/");
  Settings().WriteString("Settings", "BrowseURL1", "http://a.example/");
  CMainFrame& f = MakeFrame();
  ASSERT_NE(f.m_wndFontSizeBox, nullptr);
  ASSERT_NE(f.m_wndParaStyleBox, nullptr);
  ASSERT_NE(f.m_wndUrlBox, nullptr);
  EXPECT_EQ(Items(f.m_wndFontSizeBox), (std::vector<std::string>{" 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 7 "}));
  EXPECT_EQ(Items(f.m_wndParaStyleBox),
            (std::vector<std::string>{"Normal", "Heading 1", "Heading 2", "Heading 3", "Heading 4", "Heading 5",
                                      "Heading 6", "Address", "Formatted"}));
  // The stored history in its stored order.
  EXPECT_EQ(Items(f.m_wndUrlBox), (std::vector<std::string>{"http://b.example/", "http://a.example/"}));
  // A combo box takes up an item position in its bar and answers to its own control ID there, just
  // as a button does to its command.
  EXPECT_EQ(f.m_wndFormatBar->GetItemID(2), IDC_FONT_SIZE_BOX);
  EXPECT_EQ(f.m_wndBrowseBar->GetItemID(5), IDC_URL_BOX);
  EXPECT_EQ(f.m_wndFormatBar->GetComboBox(IDC_PARA_STYLE_BOX), f.m_wndParaStyleBox);
  EXPECT_EQ(f.m_nLastFontSize, -1);
  EXPECT_EQ(f.m_nLastParaStyle, -1);
}

TEST_F(MainFrameTest, ShowFlagsComeFromTheSettingsWithTheirDefaults) {
  Settings().WriteInt("Settings", "ElementBarFlag", 0);
  // Reading stops at the x and yields 0; a reader that understood the hex prefix would yield 1 and
  // turn the flag on.
  Settings().WriteString("Settings", "ShapeBarFlag", "0x1");  // leading digits only
  CMainFrame& f = MakeFrame();
  EXPECT_EQ(f.m_nFormBarFlag, 0);  // off unless the user turned it on
  EXPECT_EQ(f.m_nElementBarFlag, 0);
  EXPECT_EQ(f.m_nShapeBarFlag, 0);
  for (int flag : {f.m_nFormatBarFlag, f.m_nBrowseBarFlag, f.m_nContextBarFlag, f.m_nAreaBarFlag, f.m_nPaintBarFlag,
                   f.m_nFilterBarFlag, f.m_nObjectBarFlag})
    EXPECT_EQ(flag, 1);
  // Reading writes nothing back.
  EXPECT_FALSE(Settings().HasKey("Settings", "FormBarFlag"));
}

TEST_F(MainFrameTest, StatusBarHasTheFivePanesWithEmptyIndicators) {
  CMainFrame& f = MakeFrame();
  plat::StatusBar* sb = f.m_wndStatusBar;
  ASSERT_NE(sb, nullptr);
  ASSERT_EQ(sb->GetCount(), 5);
  const unsigned ids[] = {plat::ID_SEPARATOR, ID_INDICATOR_MODULE, ID_INDICATOR_CARET, ID_INDICATOR_MASK,
                          ID_INDICATOR_DOWNLOAD};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sb->GetItemID(i), ids[i]);
  // Puts text in the caret pane first, so that the empty result below proves that
  // UpdateControlBars clears it.
  sb->SetPaneText(sb->CommandToIndex(ID_INDICATOR_CARET), "12, 40");
  f.UpdateControlBars();
  for (unsigned id : {ID_INDICATOR_MODULE, ID_INDICATOR_CARET, ID_INDICATOR_MASK, ID_INDICATOR_DOWNLOAD})
    EXPECT_EQ(sb->GetPaneText(sb->CommandToIndex(id)), "") << id;
  EXPECT_EQ(sb->GetPaneText(0), "For Help, press F1");
  // Panes are as wide as their sizing texts.
  EXPECT_LT(sb->GetPaneWidth(sb->CommandToIndex(ID_INDICATOR_MASK)),
            sb->GetPaneWidth(sb->CommandToIndex(ID_INDICATOR_MODULE)));
}

TEST_F(MainFrameTest, BarDockingAndVisibilityAreSavedOnCloseAndRestored) {
  {
    CMainFrame& f = MakeFrame();
    // The filter bar is docked left and shown, and the Standard bar hidden: the opposite of their
    // start-up visibility, so a restored state can be told from a default one.
    f.DockControlBar(f.m_wndFilterBar, plat::CBRS_ALIGN_LEFT);
    f.ShowControlBar(f.m_wndFilterBar, true);
    f.ShowControlBar(f.m_wndToolBar, false);
    f.OnClose();  // saves the bar state and the placement, then closes
    EXPECT_FALSE(f.IsCreated());
  }
  EXPECT_TRUE(Settings().HasKey("Settings", "WindowPos"));
  ASSERT_FALSE(Settings().SectionNames().empty());
  // A second frame on the same settings takes up what the first one saved in OnClose.
  CMainFrame& g = MakeFrame();
  EXPECT_EQ(g.m_wndFilterBar->GetDockSide(), plat::CBRS_ALIGN_LEFT);
  // Start-up hides every bar but the Standard one whatever was saved; the
  // Standard bar keeps the state the user left it in.
  EXPECT_FALSE(g.m_wndFilterBar->IsVisible());
  EXPECT_FALSE(g.m_wndToolBar->IsVisible());
}

TEST_F(MainFrameTest, WindowPosKeepsMaximisedAndRestoresMinimisedAsNormal) {
  struct Case {
    const char* stored;
    unsigned expectShow;
  };
  // The ten numbers are the flags, the show command, the minimised and maximised positions as x,y
  // pairs, and the normal rectangle as left, top, right, bottom. In the second case flag 2 is
  // WPF_RESTORETOMAXIMIZED and command 3 is SW_SHOWMAXIMIZED.
  const Case cases[] = {
      {"0,6,-1,-1,-1,-1,40,30,840,630", plat::SW_SHOWNORMAL},     // minimised comes back restored
      {"2,3,-1,-1,-1,-1,40,30,840,630", plat::SW_SHOWMAXIMIZED},  // maximised stays so
      {"0,1,-1,-1,-1,-1,40,30,840", plat::SW_SHOWNORMAL},         // nine numbers: ignored
  };
  for (const Case& c : cases) {
    Settings().WriteString("Settings", "WindowPos", c.stored);
    CMainFrame& f = MakeFrame();
    EXPECT_EQ(f.GetWindowPlacement().showCmd, c.expectShow) << c.stored;
    f.WriteWindowPos();
    plat::WindowPlacement written;
    // Parses the string that the frame has just written, so the saved form must also be one that
    // the next start accepts.
    ASSERT_TRUE(plat::MainFrame::ParseWindowPos(Settings().GetString("Settings", "WindowPos"), written));
    EXPECT_NE(written.showCmd, static_cast<unsigned>(plat::SW_SHOWMINIMIZED)) << c.stored;
    EXPECT_EQ(written.flags, c.expectShow == plat::SW_SHOWMAXIMIZED ? plat::WPF_RESTORETOMAXIMIZED : 0u);
    // The frame reads WindowPos when it is created, so each case needs a new one.
    DestroyFrame();
  }
}

TEST_F(MainFrameTest, CommandsOfLaterSubsystemsRunOnlyWhenPluggedIn) {
  CMainFrame& f = MakeFrame();
  // GetMainFrameServices returns a reference to state shared by the whole process. It is copied
  // here, emptied for the test and assigned back at the end, or later tests would call lambdas
  // whose captured counters are gone.
  MainFrameServices saved = GetMainFrameServices();
  GetMainFrameServices() = {};
  EXPECT_FALSE(f.IsCommandEnabled(ID_BATCH_CONVERT));
  EXPECT_FALSE(f.IsCommandEnabled(ID_BATCH_FTP));
  EXPECT_FALSE(f.SendCommand(ID_BATCH_FTP));
  int converted = 0, sent = 0, pasted = 0;
  GetMainFrameServices().batchConvert = [&] { ++converted; };
  GetMainFrameServices().batchFtp = [&] { ++sent; };
  GetMainFrameServices().pasteAsNewImage = [&] { ++pasted; };
  EXPECT_TRUE(f.SendCommand(ID_BATCH_CONVERT));
  EXPECT_TRUE(f.SendCommand(ID_BATCH_FTP));
  EXPECT_EQ(converted, 1);
  EXPECT_EQ(sent, 1);
  // Paste as New Image needs a bitmap on the clipboard.
  plat::SetClipboardText("no picture here");
  // The callback is plugged in by now, so it is the clipboard content alone that keeps the command
  // off.
  EXPECT_FALSE(f.IsCommandEnabled(ID_PASTE_AS_NEW_IMAGE));
  EXPECT_FALSE(f.SendCommand(ID_PASTE_AS_NEW_IMAGE));
  plat::ClipboardImage image;
  image.width = 2;
  image.height = 2;
  // Two rows of two pixels at three bytes each make 2 * 2 * 3 = 12 bytes, with no padding at the
  // row ends.
  image.bgrRows.assign(12, 0x80);
  ASSERT_TRUE(plat::SetClipboardImage(image));
  EXPECT_TRUE(f.IsCommandEnabled(ID_PASTE_AS_NEW_IMAGE));
  EXPECT_TRUE(f.SendCommand(ID_PASTE_AS_NEW_IMAGE));
  // Exactly one call: the attempt refused while the clipboard held text did not reach the
  // callback.
  EXPECT_EQ(pasted, 1);
  GetMainFrameServices() = saved;
}

TEST_F(MainFrameTest, WindowCommandsAndHelpAreOnTheFrame) {
  CMainFrame& f = MakeFrame();
  for (unsigned id : {plat::ID_WINDOW_TILE_HORZ, plat::ID_WINDOW_TILE_VERT, plat::ID_WINDOW_CASCADE})
    EXPECT_TRUE(f.IsCommandEnabled(id)) << id;
  EXPECT_TRUE(f.HasTimer(kScanTimerId));
}

TEST_F(MainFrameTest, HelpPageMissingDoesNothing) {
  CMainFrame& f = MakeFrame();
  MainFrameServices saved = GetMainFrameServices();
  int shown = 0;
  GetMainFrameServices().showHelpPage = [&](plat::View*, const std::string&, const std::string&) { ++shown; };
  // Points the program at a folder that does not exist, so the help commands find no page to show.
  app_->SetProgramPath("/nonexistent-parvelle/bin/parvelle");
  f.SendCommand(ID_HELP_PAGE);
  f.SendCommand(ID_HELP_IMAGES);
  EXPECT_EQ(shown, 0);
  // No child window may be left behind either, not even an empty one.
  EXPECT_TRUE(f.GetChildFrames().empty());
  GetMainFrameServices() = saved;
}

}  // namespace

namespace {

// A view that takes Enter from the address box, as the page view does.
class AddressView : public plat::View {
 public:
  // The handler is registered for the ID of the bar, not of the combo box: the bar is the sender
  // that the view sees.
  AddressView() { AddNotify(IDW_BROWSE_BAR, plat::NM_RETURN, [] { ++returns; }); }
  // Static because the template creates the view itself and the test holds no pointer to it.
  static inline int returns = 0;
};

TEST_F(MainFrameTest, EnterInTheAddressBoxReachesTheActiveViewAsReturnFromTheBar) {
  CMainFrame& f = MakeFrame();
  app_->AddDocTemplate(plat::DocTemplate::Make<plat::Document, plat::ChildFrame, AddressView>(29720));
  // back() is the template added just above. Opening a document through it creates the child frame
  // and the AddressView that is to receive the notification.
  ASSERT_NE(app_->GetDocManager().GetTemplates().back()->OpenDocumentFile(""), nullptr);
  // The counter outlives a single test run, so it is reset before Enter is sent.
  AddressView::returns = 0;
  f.m_wndUrlBox->UserEnter("http://example.com/a b");
  EXPECT_EQ(AddressView::returns, 1);
  EXPECT_EQ(f.m_wndUrlBox->GetWindowText(), "http://example.com/a b");  // no line break typed
}

}  // namespace
