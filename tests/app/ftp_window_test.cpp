// FTP publishing in the running program: the page's File > FTP to Server
// connects from its dialog, sends the page and lists the server folder;
// File > Batch FTP Files receives a file and makes, renames and deletes on
// the server and beside the page.
#include <filesystem>

#include "ftp_test_support.h"
#include "platform/ui/list_ctrl.h"
#include "site/ftp_batch_dlg.h"
#include "site/ftp_current_file_dlg.h"
#include "site/ftp_dialogs.h"
#include "startup_fixture.h"
#include "support/test_servers.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
// The first two tests each run an FTP server on a temporary folder and drive the dialogs through
// queued answers. The first answer is the FTP dialog itself, whose handler presses buttons, and
// each prompt a button opens takes the next answer in the queue. The queue must therefore be
// filled before SendCommand, in the order of the presses. Results are checked both in the lists
// the dialog shows and in the files on disk. The last test checks only which commands are enabled.
constexpr unsigned ID_FTP_TO_SERVER = 33245, ID_BATCH_FTP = 33244;

TEST_F(StartupTest, PublishesThePageAndCopiesFilesThroughTheFtpDialogs) {
  ftptest::FakeSecretStore keyring;
  // Declared before the server and so destroyed after it: the folder stays on disk for as long as
  // the server object lives.
  pvtest::TempDir serverRoot;
  fs::create_directory(serverRoot.path() / "site");
  pvtest::WriteFile(serverRoot.path() / "site" / "news.htm", "<p>news</p>");
  pvtest::FtpServer server(serverRoot.path().string());
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  const fs::path page = install / "myfiles/index.htm";
  pvtest::WriteFile(page, "<html><body><p>Home</p></body></html>");
  ASSERT_TRUE(Start({page.string()}));
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->IsCommandEnabled(ID_FTP_TO_SERVER));

  // Filled inside the handler, because the list has to be read while the dialog is open; the
  // checks come after SendCommand has returned.
  Names sentList;
  {
    plat::Responder r;
    r.Dialog(IDD_FTP_CURRENT_FILE, [&](plat::Dialog& d) {
      EXPECT_EQ(d.GetDlgItemText(IDC_FTP_FILE_PATH), page.string());
      d.ClickButton(IDC_FTP_CONNECT);
      EXPECT_TRUE(ftptest::SelectItem(d, IDC_FTP_REMOTE_LIST, "site"));
      d.OnCommand(IDC_FTP_REMOTE_LIST, plat::NM_DBLCLK);
      d.ClickButton(IDC_FTP_SEND);
      sentList = ftptest::ItemTexts(d, IDC_FTP_REMOTE_LIST);
      return plat::IDOK;
    });
    ftptest::AnswerConnect(r, host);
    ftptest::AnswerTransfer(r);
    EXPECT_TRUE(frame->SendCommand(ID_FTP_TO_SERVER));
    EXPECT_TRUE(r.Done());
  }
  EXPECT_EQ(pvtest::ReadFile(serverRoot.path() / "site" / "index.htm"), pvtest::ReadFile(page));
  EXPECT_EQ(sentList, (Names{"..", "index.htm", "news.htm"}));

  Names remoteAfter, localAfter;
  {
    plat::Responder r;
    r.Dialog(IDD_BATCH_FTP, [&](plat::Dialog& d) {
      // Moves the local side to the page's folder first, so that news.htm is received there and
      // the new local folder is made there.
      d.ClickButton(IDC_FTP_LOCAL_CHANGE_DIR);
      d.ClickButton(IDC_FTP_CONNECT);   // the last host is offered again
      EXPECT_TRUE(ftptest::SelectItem(d, IDC_FTP_REMOTE_LIST, "site"));
      d.OnCommand(IDC_FTP_REMOTE_LIST, plat::NM_DBLCLK);
      EXPECT_TRUE(ftptest::SelectItem(d, IDC_FTP_REMOTE_LIST, "news.htm"));
      d.ClickButton(IDC_FTP_RECEIVE);
      d.ClickButton(IDC_FTP_REMOTE_MAKE_DIR);
      EXPECT_TRUE(ftptest::SelectItem(d, IDC_FTP_REMOTE_LIST, "drafts"));
      d.ClickButton(IDC_FTP_REMOTE_RENAME);
      // The rename was refused, so the folder must still be listed under its old name; the
      // deletion that follows asks no question.
      EXPECT_TRUE(ftptest::SelectItem(d, IDC_FTP_REMOTE_LIST, "drafts"));
      d.ClickButton(IDC_FTP_REMOTE_DELETE);
      EXPECT_TRUE(ftptest::SelectItem(d, IDC_FTP_REMOTE_LIST, "index.htm"));
      d.ClickButton(IDC_FTP_REMOTE_RENAME);
      d.ClickButton(IDC_FTP_LOCAL_MAKE_DIR);
      remoteAfter = ftptest::ItemTexts(d, IDC_FTP_REMOTE_LIST);
      localAfter = ftptest::ItemTexts(d, IDC_FTP_LOCAL_LIST);
      return plat::IDOK;
    });
    ftptest::AnswerText(r, IDD_CHANGE_DIRECTORY, (install / "myfiles").string());
    // Nothing is typed here: host and password must already be filled in from the first
    // connection.
    r.Dialog(IDD_CONNECT_TO_SITE, [&](plat::Dialog& d) {
      EXPECT_EQ(d.GetDlgItemText(IDC_FTP_HOST), host);
      EXPECT_EQ(d.GetDlgItemText(IDC_FTP_PASSWORD), "secret");
      return plat::IDOK;
    });
    ftptest::AnswerTransfer(r);
    ftptest::AnswerText(r, IDD_NEW_DIRECTORY, "drafts");
    r.MessageBox(plat::IDOK);
    ftptest::AnswerText(r, IDD_RENAME, "home.htm");
    ftptest::AnswerText(r, IDD_NEW_DIRECTORY, "local drafts");
    EXPECT_TRUE(frame->SendCommand(ID_BATCH_FTP));
    EXPECT_TRUE(r.Done());
    // The batch dialog is number 0 and its seven prompts follow: local folder, connect, transfer,
    // new remote folder, message, rename, new local folder. That puts the message about
    // directories at index 5.
    ASSERT_EQ(r.asked().size(), 8u);
    EXPECT_EQ(r.asked()[5].text, "Can not rename directories");
  }
  EXPECT_EQ(pvtest::ReadFile(install / "myfiles/news.htm"), "<p>news</p>");
  EXPECT_TRUE(fs::is_directory(install / "myfiles/local drafts"));
  EXPECT_FALSE(fs::exists(serverRoot.path() / "site" / "drafts"));
  EXPECT_TRUE(fs::exists(serverRoot.path() / "site" / "home.htm"));
  EXPECT_EQ(remoteAfter, (Names{"..", "home.htm", "news.htm"}));
  // Folders come before files: by name alone, index.htm would precede local drafts.
  EXPECT_EQ(localAfter, (Names{"..", "local drafts", "index.htm", "news.htm"}));
}

// A folder typed without a leading '/' in the remote Change Dir is inside
// the folder shown, and the commands that follow act on its files.
TEST_F(StartupTest, BatchFtpRenamesAndDeletesInAFolderEnteredByRelativeName) {
  ftptest::FakeSecretStore keyring;
  pvtest::TempDir serverRoot;
  fs::create_directories(serverRoot.path() / "site" / "old");
  pvtest::WriteFile(serverRoot.path() / "site" / "news.htm", "<p>news</p>");
  pvtest::WriteFile(serverRoot.path() / "site" / "gone.htm", "<p>gone</p>");
  pvtest::FtpServer server(serverRoot.path().string());
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  ASSERT_TRUE(Start());
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_NE(frame, nullptr);

  std::string shownFolder;
  Names inSite, upAgain;
  plat::Responder r;
  r.Dialog(IDD_BATCH_FTP, [&](plat::Dialog& d) {
    d.ClickButton(IDC_FTP_CONNECT);
    d.ClickButton(IDC_FTP_REMOTE_CHANGE_DIR);
    shownFolder = d.GetDlgItemText(IDC_FTP_DESTINATION);
    EXPECT_TRUE(ftptest::SelectItem(d, IDC_FTP_REMOTE_LIST, "news.htm"));
    d.ClickButton(IDC_FTP_REMOTE_RENAME);
    EXPECT_TRUE(ftptest::SelectItem(d, IDC_FTP_REMOTE_LIST, "gone.htm"));
    d.ClickButton(IDC_FTP_REMOTE_DELETE);
    inSite = ftptest::ItemTexts(d, IDC_FTP_REMOTE_LIST);
    // From /site the answer old/.. leads to /site/old/.. and so back to /site. Taken from the
    // server root it could not give the same list, since the root holds only site.
    d.ClickButton(IDC_FTP_REMOTE_CHANGE_DIR);
    upAgain = ftptest::ItemTexts(d, IDC_FTP_REMOTE_LIST);
    return plat::IDOK;
  });
  ftptest::AnswerConnect(r, host);
  ftptest::AnswerText(r, IDD_CHANGE_DIRECTORY, "site");
  ftptest::AnswerText(r, IDD_RENAME, "home.htm");
  ftptest::AnswerText(r, IDD_CHANGE_DIRECTORY, "old/..");
  EXPECT_TRUE(frame->SendCommand(ID_BATCH_FTP));
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(shownFolder, host + "/site");
  EXPECT_TRUE(fs::exists(serverRoot.path() / "site" / "home.htm"));
  EXPECT_FALSE(fs::exists(serverRoot.path() / "site" / "news.htm"));
  EXPECT_FALSE(fs::exists(serverRoot.path() / "site" / "gone.htm"));
  EXPECT_EQ(inSite, (Names{"..", "old", "home.htm"}));
  EXPECT_EQ(upAgain, inSite);
}

// A page that was never saved has no file to send.
TEST_F(StartupTest, FtpToServerWaitsForThePageToHaveAFile) {
  // Keeps the welcome page from opening, so the new page is the one document counted below.
  SetSetting("auto_open_welcome", 0);
  ASSERT_TRUE(Start());
  plat::Responder r;
  r.Dialog(kNewKindDialog, PickNewKind("Web Page"));
  app->OnFileNew();
  ASSERT_EQ(Documents().size(), 1u);
  EXPECT_FALSE(app->GetMainFrame()->IsCommandEnabled(ID_FTP_TO_SERVER));
  EXPECT_TRUE(app->GetMainFrame()->IsCommandEnabled(ID_BATCH_FTP));
}

}  // namespace
}  // namespace apptest
