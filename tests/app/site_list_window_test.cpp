// The file list of a site window (its lower right pane): a missing file is
// crossed out there as in the trees, and Fix Broken Link chosen there is the
// command the trees run; the folder questions of the site commands.
#include <gtest/gtest.h>

#include <QApplication>

#include "site_window_fixture.h"

namespace {

using namespace sitewindow;

class SiteListWindowTest : public SiteItemCommandsTest {
 protected:
  // The site again with index.htm showing a picture and linking a page that
  // are not there.
  void AddMissingPicture() {
    pvtest::WriteFile(site / "index.htm",
                      "<title>Home</title><a href=a.htm>A</a><a href=b.htm>B</a><img src=logo.gif><img src=nopic.gif>"
                      "<a href=nopage.htm>gone</a>");
    ASSERT_TRUE(frame->SendCommand(33237));
    WaitWhileBusy(doc);
    Select("");
  }
  int RowOf(const std::string& text) const {
    const plat::ListCtrl& l = list->GetListCtrl();
    for (int i = 0; i < l.GetItemCount(); ++i)
      if (l.GetItemText(i, 0) == text) return i;
    return -1;
  }
};

// The list's small pictures: a present page and picture, and a missing one
// of each crossed out, each a row Fix Broken Link can be chosen on.
TEST_F(SiteListWindowTest, AMissingPageOrPictureIsCrossedOutInTheList) {
  AddMissingPicture();
  const struct {
    const char* name;
    int image;
    bool broken;
  } rows[] = {{"a.htm", 0, false}, {"logo.gif", 1, false}, {"nopage.htm", 3, true}, {"nopic.gif", 5, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int at = RowOf(root + "/" + row.name);
    ASSERT_GE(at, 0);
    EXPECT_EQ(list->GetListCtrl().GetItemImage(at), row.image);
    list->SelectRows({root + "/" + row.name});
    frame->SetActiveView(list);
    plat::CmdUI ui(33225);
    ASSERT_TRUE(list->OnCmdMsg(33225, plat::CmdPhase::Update, &ui));
    EXPECT_EQ(ui.text(), row.broken ? "&Fix Broken Link" : "Move Item");
  }
}

// Fix Broken Link on the missing picture's row asks for the file to link to
// and points the page at it; nothing is moved and no failure is told.
TEST_F(SiteListWindowTest, FixBrokenLinkFromTheListPointsThePageAtAChosenFile) {
  AddMissingPicture();
  list->SelectRows({root + "/nopic.gif"});
  frame->SetActiveView(list);
  plat::CmdUI ui(33225);
  ASSERT_TRUE(list->OnCmdMsg(33225, plat::CmdPhase::Update, &ui));
  EXPECT_EQ(ui.text(), "&Fix Broken Link");
  EXPECT_TRUE(ui.enabled());
  {
    plat::Responder r;
    r.FileOpen(root + "/logo.gif");
    ASSERT_TRUE(frame->SendCommand(33225));
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].kind, plat::AskKind::FileOpen);
    // The pass runs under the responder: a message would be a question
    // nobody scripted.
    WaitWhileBusy(doc);
  }
  EXPECT_NE(Read(site / "index.htm").find("<img src=logo.gif><img src=logo.gif>"), std::string::npos)
      << Read(site / "index.htm");
  EXPECT_TRUE(std::filesystem::exists(site / "logo.gif"));
  EXPECT_EQ(doc->m_arrMissingFiles, Strings{root + "/nopage.htm"});

  // A row that is there is still moved with the folder chooser.
  Select("");
  list->SelectRows({root + "/a.htm"});
  frame->SetActiveView(list);
  plat::CmdUI move(33225);
  ASSERT_TRUE(list->OnCmdMsg(33225, plat::CmdPhase::Update, &move));
  EXPECT_EQ(move.text(), "Move Item");
}

// Save All Files Locally asks for the folder to copy into.
TEST_F(SiteListWindowTest, SaveAllFilesLocallyAsksForAFolderToCopyTo) {
  pvtest::TempDir copy;
  plat::Responder r;
  r.Folder(copy.path().string());
  ASSERT_TRUE(frame->SendCommand(33246));
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].caption, "Select directory to copy to");
  WaitWhileBusy(doc);
  EXPECT_TRUE(std::filesystem::exists(copy / "index.htm"));
}

}  // namespace
