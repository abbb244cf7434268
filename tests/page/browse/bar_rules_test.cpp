// The page view's update handlers for commands that make no sense on a
// browsed page or a frameset page, and its status panes.
#include <gtest/gtest.h>

#include <cstring>

#include "page/commands/view_commands.h"
#include "page/view/page_download.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/framework/cmd_ui.h"

namespace {

const bool kInstalled = (InstallPageCommands(), true);

bool Enabled(CQuorinView& view, unsigned id) {
  plat::CmdUI ui(id);
  ui.DoUpdate(&view);
  return ui.enabled();
}

void GiveOwnText(CQuorinView& v, const std::string& text) {
  v.m_Browse.m_bBrowseMode = 1;
  v.m_Browse.m_OwnText = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(v.m_Browse.m_OwnText.get(), text.c_str(), text.size() + 1);
  v.m_Browse.m_nOwnTextLength = static_cast<int>(text.size());
  v.m_Page.m_pOwnText = v.m_Browse.m_OwnText.get();
  v.m_Page.m_nOwnTextLength = v.m_Browse.m_nOwnTextLength;
}

constexpr unsigned ID_CLEAR_BREAK = 33066, ID_DELETE = 33108, ID_DELETE_ALL_FRAMES = 33126;

TEST(PageRules, CommandsFollowTheBrowseAndFramesetState) {
  pvtest::InstallAllTagMaps();
  const std::string frames = "<frameset cols=\"50%,50%\"><frame src=\"a.htm\"><FRAME>x</frameset>";
  struct Case {
    const char* name;
    bool browseOwn, frameset;
    int caret;
    bool clearBreak, del;
  } cases[] = {
      {"plain page", false, false, 0, true, true},
      {"browsed page", true, false, 0, false, false},
      {"frameset at a frame tag", false, true, static_cast<int>(frames.find("<frame ")), false, true},
      {"frameset at a bare frame tag", false, true, static_cast<int>(frames.find("<FRAME>")), false, true},
      {"frameset elsewhere", false, true, 0, false, false},
  };
  for (const Case& c : cases) {
    pvtest::ViewedPage p(c.frameset ? frames : "<body>text</body>");
    CQuorinView& v = p.view;
    if (c.browseOwn) GiveOwnText(v, "<body>browsed</body>");
    v.m_Page.m_bFramesetPage = c.frameset ? 1 : 0;
    v.m_Page.m_nCaret = c.caret;
    EXPECT_EQ(Enabled(v, ID_CLEAR_BREAK), c.clearBreak) << c.name;
    EXPECT_EQ(Enabled(v, ID_DELETE), c.del) << c.name;
    // Delete All Frames: on everywhere but on a browsed page of its own.
    EXPECT_EQ(Enabled(v, ID_DELETE_ALL_FRAMES), !c.browseOwn) << c.name;
  }
}

TEST(StatusPanes, CaretPaneAndDownloadTexts) {
  pvtest::ViewedPage p("<body>text</body>");
  CQuorinView& v = p.view;
  v.m_Page.m_ptCaret[0] = 12;
  v.m_Page.m_ptCaret[1] = 345;
  plat::CmdUI caret(33169);
  v.OnCmdMsg(33169, plat::CmdPhase::Update, &caret);
  EXPECT_EQ(caret.text(), "12, 345");
  // The kilobytes are rounded: 1536 bytes of 10000 show as 2K of 10K.
  v.m_Download.m_bDownloading = 1;
  v.m_Download.m_nDownloadKind = 1;
  v.m_Download.m_pDownload->m_strUrl = "http://u:pw@host/a.gif";
  const struct {
    int received, total, cancel;
    std::string queued, expected;
  } cases[] = {
      {1536, 10000, 0, "", "Downloading http://host/a.gif, 2K of 10K"},
      {100, 0, 0, "", "Downloading http://host/a.gif"},
      {100, 0, 1, "", "Canceling Current Download"},
      {100, 0, 1, "http://next/b.htm", "Contacting Server for http://next/b.htm"},
  };
  for (const auto& c : cases) {
    v.m_Download.m_pDownload->m_nBytesReceived = c.received;
    v.m_Download.m_pDownload->m_nTotalLength = c.total;
    v.m_Download.m_pDownload->m_bCancel = c.cancel;
    v.m_Download.m_strQueuedUrl = c.queued;
    EXPECT_EQ(DownloadStatusText(v.m_Download), c.expected);
  }
  v.m_Download.m_bDownloading = 0;
  EXPECT_EQ(DownloadStatusText(v.m_Download), "Done");
}

}  // namespace
