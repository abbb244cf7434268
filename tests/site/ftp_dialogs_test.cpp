// The FTP current file and Batch FTP dialogs against the loopback server
// (with MLSD and LIST-only): connect, move through folders, manage remote
// and local files, send and receive with retry under another name, Stop,
// and listings that name files outside the local folder.
#include <gtest/gtest.h>

#include <QLabel>
#include <atomic>
#include <filesystem>

#include "ftp_test_support.h"
#include "platform/framework/win_app.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"
#include "site/ftp_batch_dlg.h"
#include "site/ftp_current_file_dlg.h"
#include "site/ftp_dialogs.h"
#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using ftptest::AnswerConnect;
using ftptest::AnswerText;
using ftptest::AnswerTransfer;
using ftptest::ItemTexts;
using ftptest::SelectItem;
using Names = std::vector<std::string>;

// Runs each TEST_P twice: with the parameter false the server offers MLSD, with true only LIST.
// SetUp() does not start the server, because tests first choose its options or write the listing
// it serves; Start() has to come before Host(), which reads the server's port.
class FtpDialogsTest : public ::testing::TestWithParam<bool> {
 protected:
  // Settings left by an earlier test, such as the last host, would show up in the dialogs. The
  // file goes first and the settings in memory are reset after it. With an error_code, remove()
  // does not throw when there is no file.
  void SetUp() override {
    std::error_code ec;
    fs::remove(plat::UserSettingsPath(), ec);
    plat::ResetUserSettingsForTests();
    pvtest::WriteFile(server_root.path() / "old.htm", "old");
    fs::create_directory(server_root.path() / "www");
  }
  void Start(pvtest::FtpServerOptions options = {}) {
    // Set last, so the test parameter decides this option whatever the caller passed.
    options.listOnly = GetParam();
    server = std::make_unique<pvtest::FtpServer>(server_root.path().string(), options);
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(server->port()); }
  // Messages shown, in order.
  static Names Messages(const plat::Responder& r) {
    // Dialogs answered in between are left out, so a test can compare the message boxes alone with
    // an exact list.
    Names texts;
    for (const auto& a : r.asked())
      if (a.kind == plat::AskKind::MessageBox) texts.push_back(a.text);
    return texts;
  }

  ftptest::FakeSecretStore keyring;
  pvtest::TempDir server_root, local;
  // Declared after server_root and so destroyed before it: the server is gone before the folder it
  // serves.
  std::unique_ptr<pvtest::FtpServer> server;
};

// One dialog goes through the whole series, and each step starts from the folder and list the step
// before it left behind.
TEST_P(FtpDialogsTest, CurrentFileIsSentIntoTheFolderShownAndManagedThere) {
  pvtest::FtpServerOptions refusing;
  refusing.refusedNames = {"refused.htm"};
  Start(refusing);
  pvtest::WriteFile(local.path() / "index.htm", "<p>page</p>");
  CFtpCurrentFileDlg dlg;
  dlg.m_FilePath = (local.path() / "index.htm").string();
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetDlgItemText(IDC_FTP_FILE_PATH), dlg.m_FilePath);
  EXPECT_EQ(dlg.GetDlgItemText(IDC_FTP_DESTINATION), "");

  {
    // Both buttons work without a connection only as far as a message; neither opens a dialog.
    plat::Responder r;
    r.MessageBox(plat::IDOK).MessageBox(plat::IDOK);
    dlg.ClickButton(IDC_FTP_SEND);
    dlg.ClickButton(IDC_FTP_REMOTE_MAKE_DIR);
    EXPECT_EQ(Messages(r), (Names{"Not connected", "Not connected"}));
  }
  // There is no port box: the help lines say host:port works, and it does
  // (the loopback server listens on a port of its own).
  EXPECT_NE(dlg.GetDlgItemTip(IDC_FTP_CONNECT).find("host:port"), std::string::npos);
  {
    plat::Responder r;
    r.Dialog(IDD_CONNECT_TO_SITE, [](plat::Dialog& d) {
      EXPECT_NE(d.GetDlgItemTip(IDC_FTP_HOST).find("host:port"), std::string::npos);
      return plat::IDCANCEL;
    });
    dlg.ClickButton(IDC_FTP_CONNECT);
    EXPECT_TRUE(r.Done());
  }
  // Makes sure the address really holds a port, as otherwise the connection below would prove
  // nothing about host:port.
  ASSERT_NE(Host().find(':'), std::string::npos);
  {
    plat::Responder r;
    // Answers have to be queued before the click, because the click itself runs the modal dialog
    // and returns only after it.
    AnswerConnect(r, Host());
    dlg.ClickButton(IDC_FTP_CONNECT);
    EXPECT_TRUE(r.Done());
  }
  // The parent entry comes first, then folders, then files, which is why www stands before
  // old.htm.
  EXPECT_EQ(ItemTexts(dlg, IDC_FTP_REMOTE_LIST), (Names{"..", "www", "old.htm"}));
  EXPECT_EQ(dlg.GetDlgItemText(IDC_FTP_DESTINATION), Host() + "/");
  // A successful connection remembers the host in the settings, while the secret goes to the
  // keyring.
  EXPECT_EQ(plat::UserSettings().GetString("Settings", "ftplast"), Host());
  EXPECT_EQ(keyring.secrets.size(), 1u);

  // The double click acts on the selected entry, so the selection has to come first.
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, "www"));
  dlg.OnDblClkRemote();
  EXPECT_EQ(dlg.m_RemoteFolder, "/www");
  EXPECT_EQ(dlg.GetDlgItemText(IDC_FTP_DESTINATION), Host() + "/www");
  {
    plat::Responder r;
    AnswerTransfer(r);
    dlg.ClickButton(IDC_FTP_SEND);
    EXPECT_TRUE(r.Done());
  }
  EXPECT_EQ(pvtest::ReadFile(server_root.path() / "www" / "index.htm"), "<p>page</p>");
  // The list is read again after sending, so the new file shows without a reconnect.
  EXPECT_EQ(ItemTexts(dlg, IDC_FTP_REMOTE_LIST), (Names{"..", "index.htm"}));

  {
    plat::Responder r;
    // Only index.htm gets as far as the rename dialog. The folder is turned down before a name is
    // asked for, so one rename answer and one message box are enough.
    AnswerText(r, IDD_NEW_DIRECTORY, "sub");
    AnswerText(r, IDD_RENAME, "home.htm");
    r.MessageBox(plat::IDOK);
    dlg.ClickButton(IDC_FTP_REMOTE_MAKE_DIR);
    ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, "index.htm"));
    dlg.ClickButton(IDC_FTP_REMOTE_RENAME);
    ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, "sub"));
    dlg.ClickButton(IDC_FTP_REMOTE_RENAME);
    EXPECT_EQ(Messages(r), (Names{"Can not rename directories"}));
  }
  // The folder stands before the file even though home.htm sorts before sub.
  EXPECT_EQ(ItemTexts(dlg, IDC_FTP_REMOTE_LIST), (Names{"..", "sub", "home.htm"}));
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, "sub"));
  // No responder is alive here, so a question about deleting would itself fail the test: the
  // folder is removed without asking.
  dlg.ClickButton(IDC_FTP_REMOTE_DELETE);
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, ".."));
  dlg.ClickButton(IDC_FTP_REMOTE_DELETE);   // ".." is never deleted
  EXPECT_EQ(ItemTexts(dlg, IDC_FTP_REMOTE_LIST), (Names{"..", "home.htm"}));
  EXPECT_FALSE(fs::exists(server_root.path() / "www" / "sub"));

  {
    plat::Responder r;
    // The first ".." leads from /www to the root and needs no answer. The second has nowhere to go
    // and takes this message box; the one after the typed path reports the folder that does not
    // exist.
    r.MessageBox(plat::IDOK);
    AnswerText(r, IDD_CHANGE_DIRECTORY, "/nowhere");
    r.MessageBox(plat::IDOK);
    ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, ".."));
    dlg.OnDblClkRemote();
    EXPECT_EQ(dlg.m_RemoteFolder, "/");
    ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, ".."));
    dlg.OnDblClkRemote();
    dlg.ClickButton(IDC_FTP_REMOTE_CHANGE_DIR);
    EXPECT_EQ(Messages(r), (Names{"Can not go to parent directory", "Could not change to that directory"}));
    // A failed change leaves both the folder and its listing as they were.
    EXPECT_EQ(dlg.m_RemoteFolder, "/");
    EXPECT_EQ(ItemTexts(dlg, IDC_FTP_REMOTE_LIST), (Names{"..", "www", "old.htm"}));
  }
  {
    // A refused name asks for another until one is taken.
    pvtest::WriteFile(local.path() / "refused.htm", "second page");
    dlg.m_FilePath = (local.path() / "refused.htm").string();
    plat::Responder r;
    // One click uses up three answers: the transfer the server refuses, the dialog for another
    // name, and the transfer that succeeds. The dialog starts out with the refused name.
    AnswerTransfer(r);
    r.Dialog(IDD_RESAVE_WITH_NEW_FILENAME, [](plat::Dialog& d) {
      EXPECT_EQ(d.GetDlgItemText(1521), "refused.htm");
      d.UserType(1521, "taken.htm");
      return plat::IDOK;
    });
    AnswerTransfer(r);
    dlg.ClickButton(IDC_FTP_SEND);
    EXPECT_TRUE(r.Done());
  }
  EXPECT_EQ(pvtest::ReadFile(server_root.path() / "taken.htm"), "second page");
  EXPECT_FALSE(fs::exists(server_root.path() / "refused.htm"));
  {
    // A page whose file went away is reported, not sent as nothing.
    dlg.m_FilePath = (local.path() / "gone.htm").string();
    // Only a message box is queued: the missing file is noticed before a transfer dialog opens.
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    dlg.ClickButton(IDC_FTP_SEND);
    EXPECT_EQ(Messages(r), (Names{"Could not read the file " + dlg.m_FilePath}));
    EXPECT_FALSE(fs::exists(server_root.path() / "gone.htm"));
  }
  dlg.DestroyWindow();
}

TEST_P(FtpDialogsTest, BatchCopiesBothWaysAndKeepsLocalFiles) {
  Start();
  pvtest::WriteFile(server_root.path() / "www" / "remote.txt", "from the server");
  pvtest::WriteFile(local.path() / "mine.txt", "from here");
  pvtest::WriteFile(local.path() / "other.txt", "other");
  pvtest::WriteFile(local.path() / "remote.txt", "older copy");
  // The inner folder keeps "full" from being empty, which the refused delete further down depends
  // on.
  fs::create_directories(local.path() / "full" / "inside");
  CBatchFtpDlg dlg;
  ASSERT_TRUE(dlg.Create());
  // With no working folder set through a WinApp, the local side starts in the current directory of
  // the process; OpensOnTheWorkingFolder covers the other case.
  EXPECT_EQ(dlg.m_LocalFolder, fs::current_path().string());
  {
    plat::Responder r;
    // The slash typed at the end is dropped, as the check of m_LocalFolder below shows. Kept, it
    // would make the same folder compare as a different one.
    AnswerText(r, IDD_CHANGE_DIRECTORY, local.path().string() + "/");
    dlg.ClickButton(IDC_FTP_LOCAL_CHANGE_DIR);
    AnswerConnect(r, Host());
    dlg.ClickButton(IDC_FTP_CONNECT);
    EXPECT_TRUE(r.Done());
  }
  EXPECT_EQ(dlg.m_LocalFolder, local.path().string());
  EXPECT_EQ(ItemTexts(dlg, IDC_FTP_LOCAL_LIST), (Names{"..", "full", "mine.txt", "other.txt", "remote.txt"}));
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, "www"));
  dlg.OnDblClkRemote();

  {
    plat::Responder r;
    // Receiving remote.txt takes the Yes and the first transfer. The server has no mine.txt yet,
    // and sending it takes only the second transfer.
    r.MessageBox(plat::IDYES);   // replace the older local copy
    AnswerTransfer(r);
    AnswerTransfer(r);
    ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, "remote.txt"));
    dlg.ClickButton(IDC_FTP_RECEIVE);
    ASSERT_TRUE(SelectItem(dlg, IDC_FTP_LOCAL_LIST, "mine.txt"));
    dlg.ClickButton(IDC_FTP_SEND);
    EXPECT_TRUE(r.Done());
    // Entry 1 being a dialog shows that the question came before the transfer began, while the old
    // copy was still whole.
    EXPECT_EQ(r.asked()[1].kind, plat::AskKind::Dialog);
  }
  EXPECT_EQ(pvtest::ReadFile(local.path() / "remote.txt"), "from the server");
  EXPECT_EQ(pvtest::ReadFile(server_root.path() / "www" / "mine.txt"), "from here");
  EXPECT_EQ(ItemTexts(dlg, IDC_FTP_REMOTE_LIST), (Names{"..", "mine.txt", "remote.txt"}));

  {
    plat::Responder r;
    // The three message boxes belong to the folder "full": rename, delete and send. Renaming
    // mine.txt to a taken name shows none, so its refusal is seen only in the unchanged contents
    // of both files.
    AnswerText(r, IDD_RENAME, "other.txt");   // taken: nothing is replaced
    r.MessageBox(plat::IDOK).MessageBox(plat::IDOK).MessageBox(plat::IDOK);
    AnswerText(r, IDD_NEW_DIRECTORY, "made");
    ASSERT_TRUE(SelectItem(dlg, IDC_FTP_LOCAL_LIST, "mine.txt"));
    dlg.ClickButton(IDC_FTP_LOCAL_RENAME);
    ASSERT_TRUE(SelectItem(dlg, IDC_FTP_LOCAL_LIST, "full"));
    dlg.ClickButton(IDC_FTP_LOCAL_RENAME);
    dlg.ClickButton(IDC_FTP_LOCAL_DELETE);
    ASSERT_TRUE(SelectItem(dlg, IDC_FTP_LOCAL_LIST, "full"));
    dlg.ClickButton(IDC_FTP_SEND);
    dlg.ClickButton(IDC_FTP_LOCAL_MAKE_DIR);
    EXPECT_EQ(Messages(r),
              (Names{"Can not rename directories", "Directory must be empty to remove", "Can not copy directories"}));
  }
  // The refused steps must have changed nothing: both files keep their own text and the folder its
  // contents.
  EXPECT_EQ(pvtest::ReadFile(local.path() / "mine.txt"), "from here");
  EXPECT_EQ(pvtest::ReadFile(local.path() / "other.txt"), "other");
  EXPECT_TRUE(fs::is_directory(local.path() / "made"));
  EXPECT_TRUE(fs::is_directory(local.path() / "full" / "inside"));

  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_LOCAL_LIST, "other.txt"));
  dlg.ClickButton(IDC_FTP_LOCAL_DELETE);
  EXPECT_FALSE(fs::exists(local.path() / "other.txt"));
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_LOCAL_LIST, ".."));
  dlg.OnDblClkLocal();
  EXPECT_EQ(dlg.m_LocalFolder, local.path().parent_path().string());
  dlg.DestroyWindow();
}

// "<<---" replaces a local file only on the user's Yes. "--->>" replaces
// the server's copy as publishing does, and the status line says so.
TEST_P(FtpDialogsTest, ReceiveAsksBeforeReplacingAndSendSaysWhatItReplaces) {
  Start();
  pvtest::WriteFile(server_root.path() / "www" / "page.htm", "from the server");
  pvtest::WriteFile(local.path() / "page.htm", "my edits");
  pvtest::WriteFile(local.path() / "new.htm", "new");
  Names status;
  // FtpStatusProgress() gives access to a callback that outlives the test, so it is cleared again
  // at the end, while status still exists. Only texts sent with code -1 are kept; other codes are
  // passed over.
  FtpStatusProgress() = [&](int code, const std::string& text) {
    if (code == -1) status.push_back(text);
  };
  CBatchFtpDlg dlg;
  ASSERT_TRUE(dlg.Create());
  // One responder serves the whole test, so asked() keeps growing and the latest questions are
  // looked up from its end.
  plat::Responder r;
  AnswerText(r, IDD_CHANGE_DIRECTORY, local.path().string());
  dlg.ClickButton(IDC_FTP_LOCAL_CHANGE_DIR);
  AnswerConnect(r, Host());
  dlg.ClickButton(IDC_FTP_CONNECT);
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, "www"));
  dlg.OnDblClkRemote();
  const std::string question = "page.htm already exists in " + local.path().string() + ".\nDo you want to replace it?";

  // No transfer answer is queued after the No. The file keeps its text and no status arrives, so
  // nothing was started.
  r.MessageBox(plat::IDNO);
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, "page.htm"));
  dlg.ClickButton(IDC_FTP_RECEIVE);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(r.asked().back().text, question);
  // The low four bits hold the kind of buttons; the mask drops icon and default button flags that
  // may be set as well.
  EXPECT_EQ(r.asked().back().type & 0xF, plat::MB_YESNO);
  EXPECT_EQ(pvtest::ReadFile(local.path() / "page.htm"), "my edits");
  EXPECT_TRUE(status.empty());

  // Just two transfers are queued, since sending does not ask even when the server has the file.
  AnswerTransfer(r);
  AnswerTransfer(r);
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_LOCAL_LIST, "page.htm"));
  dlg.ClickButton(IDC_FTP_SEND);
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_LOCAL_LIST, "new.htm"));
  dlg.ClickButton(IDC_FTP_SEND);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(pvtest::ReadFile(server_root.path() / "www" / "page.htm"), "my edits");
  // "my edits" has 8 bytes and "new" has 3; only page.htm was on the server before.
  EXPECT_EQ(status, (Names{"Sending File of 8 bytes, replacing the server's copy", "Sending File of 3 bytes"}));

  pvtest::WriteFile(server_root.path() / "www" / "page.htm", "newer on the server");
  r.MessageBox(plat::IDYES);
  AnswerTransfer(r);
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, "page.htm"));
  dlg.ClickButton(IDC_FTP_RECEIVE);
  EXPECT_TRUE(r.Done());
  // The transfer dialog is the last thing asked, so the question about replacing is the one before
  // it.
  EXPECT_EQ(r.asked()[r.asked().size() - 2].text, question);
  EXPECT_EQ(pvtest::ReadFile(local.path() / "page.htm"), "newer on the server");
  FtpStatusProgress() = nullptr;
  dlg.DestroyWindow();
}

TEST_P(FtpDialogsTest, NamesFromTheServerNeverLeaveTheLocalFolder) {
  const fs::path listing = local.path() / "listing.txt";
  // The listing is handed out as written, so its lines must be in the form the client asks for:
  // MLSD facts or a LIST line.
  const bool mlsd = !GetParam();
  std::string text;
  // The names try a parent folder, a subfolder, "..", a backslash and a control character. Only
  // ok.txt is a plain file name, and its listed size of 3 fits the real file written below.
  for (const std::string name : {"../escaped.txt", "a/b.txt", "..", "ok.txt", "back\\slash.txt", "esc\x1b name"})
    text += (mlsd ? "type=file;size=3; " : "-rw-r--r-- 1 o g 3 Jan 01 2020 ") + name + "\r\n";
  pvtest::WriteFile(listing, text);
  pvtest::WriteFile(server_root.path() / "ok.txt", "ok!");
  pvtest::FtpServerOptions fromFile;
  fromFile.listingFile = listing.string();
  Start(fromFile);
  // The dialog works one level below local, so a file written as ../escaped.txt would land inside
  // local, where the walk at the end would find it.
  const fs::path into = local.path() / "into";
  fs::create_directory(into);

  CBatchFtpDlg dlg;
  ASSERT_TRUE(dlg.Create());
  plat::Responder r;
  AnswerText(r, IDD_CHANGE_DIRECTORY, into.string());
  dlg.ClickButton(IDC_FTP_LOCAL_CHANGE_DIR);
  AnswerConnect(r, Host());
  dlg.ClickButton(IDC_FTP_CONNECT);
  // Every listed name but ok.txt, the listed ".." among them (after the list's own).
  Names listed = dlg.m_RemoteNames;
  std::sort(listed.begin(), listed.end());
  ASSERT_EQ(listed, (Names{"..", "..", "../escaped.txt", "a/b.txt", "back\\slash.txt", "esc\x1b name", "ok.txt"}));
  const Names items = ItemTexts(dlg, IDC_FTP_REMOTE_LIST);
  // The loop below counts on ok.txt being last. Of seven entries it takes 1 to 5, leaving out the
  // list's own ".." at 0 and ok.txt at 6.
  ASSERT_EQ(items.back(), "ok.txt");
  plat::ListCtrl* list = dlg.GetListCtrl(IDC_FTP_REMOTE_LIST);
  for (int i = 1; i + 1 < static_cast<int>(items.size()); ++i) {
    r.MessageBox(plat::IDOK);
    // Index -1 clears the selection of all entries. The entry is then chosen by index, as ".."
    // stands in the list twice and a name would not tell the two apart.
    list->SetItemState(-1, 0, plat::LVIS_SELECTED);
    list->SetItemState(i, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    dlg.ClickButton(IDC_FTP_RECEIVE);
  }
  // With round brackets this is a vector of five equal texts, one for each refused name.
  EXPECT_EQ(Messages(r), Names(5, "Can not copy this file name"));
  AnswerTransfer(r);
  ASSERT_TRUE(SelectItem(dlg, IDC_FTP_REMOTE_LIST, "ok.txt"));
  dlg.ClickButton(IDC_FTP_RECEIVE);
  EXPECT_EQ(pvtest::ReadFile(into / "ok.txt"), "ok!");
  Names left;
  // The walk covers the whole tree, so a file or folder created under any of the odd names would
  // spoil the exact list.
  for (const auto& e : fs::recursive_directory_iterator(local.path())) left.push_back(e.path().lexically_relative(local.path()).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (Names{"into", "into/ok.txt", "listing.txt"}));
  dlg.DestroyWindow();
}

TEST_P(FtpDialogsTest, ASendThatBreaksOffIsReported) {
  pvtest::FtpServerOptions breaking;
  breaking.breakStoreAfter = 100000;
  Start(breaking);
  // 8 << 20 is 8,388,608 bytes, far beyond the 100000 after which the server breaks off, so most
  // of the file is still unsent at that point.
  pvtest::WriteFile(local.path() / "big.htm", std::string(8 << 20, 'p'));
  CFtpCurrentFileDlg dlg;
  dlg.m_FilePath = (local.path() / "big.htm").string();
  ASSERT_TRUE(dlg.Create());
  plat::Responder r;
  AnswerConnect(r, Host());
  dlg.ClickButton(IDC_FTP_CONNECT);
  AnswerTransfer(r);
  // The transfer dialog opens and closes as usual; the failure is reported afterwards, with the
  // file's name but not its folder.
  r.MessageBox(plat::IDOK);
  dlg.ClickButton(IDC_FTP_SEND);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(Messages(r), (Names{"The file big.htm was not sent completely"}));
  dlg.DestroyWindow();
}

// The second argument turns the parameter into the end of the test name, so a failure tells which
// kind of listing it happened with.
INSTANTIATE_TEST_SUITE_P(Listings, FtpDialogsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ListOnly" : "Mlsd"; });

// A password the server refuses (530) is named as the reason, and Connect
// to Site comes again with what was typed, so that it can be corrected.
TEST(FtpLogin, ARefusedPasswordSaysSoAndAsksAgain) {
  // This test stands outside the fixture and has to clear the settings itself, or a remembered
  // host could appear in the dialog.
  std::error_code ec;
  fs::remove(plat::UserSettingsPath(), ec);
  plat::ResetUserSettingsForTests();
  ftptest::FakeSecretStore keyring;
  pvtest::TempDir root;
  pvtest::WriteFile(root.path() / "old.htm", "old");
  pvtest::FtpServer server(root.path().string());
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  CFtpCurrentFileDlg dlg;
  ASSERT_TRUE(dlg.Create());
  plat::Responder r;
  // A single click leads through all three answers: the wrong password, the message, and the
  // dialog shown again. Host and user are still filled in there, so only the password is set anew.
  AnswerConnect(r, host, "tester", "wrong");
  r.MessageBox(plat::IDOK);
  r.Dialog(IDD_CONNECT_TO_SITE, [&](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_FTP_HOST), host);
    EXPECT_EQ(d.GetDlgItemText(IDC_FTP_USER), "tester");
    d.SetDlgItemText(IDC_FTP_PASSWORD, "secret");
    return plat::IDOK;
  });
  dlg.ClickButton(IDC_FTP_CONNECT);
  EXPECT_TRUE(r.Done());
  // Entries 0 and 2 are the two connect dialogs and entry 1 is the message between them. The count
  // is asserted first because the entries are read by index.
  ASSERT_EQ(r.asked().size(), 3u);
  EXPECT_EQ(r.asked()[1].text, "Could not connect: the server refused the user name or password");
  EXPECT_EQ(r.asked()[1].caption, plat::ApplicationTitle());
  EXPECT_TRUE(dlg.IsConnected());
  EXPECT_EQ(ItemTexts(dlg, IDC_FTP_REMOTE_LIST), (Names{"..", "old.htm"}));
  dlg.DestroyWindow();
}

// In the program, the local side opens on the working folder, where the file
// dialogs start, not on whatever folder the program was launched from.
TEST(BatchFtpLocalSide, OpensOnTheWorkingFolder) {
  pvtest::TempDir work;
  pvtest::WriteFile(work.path() / "page.htm", "mine");
  plat::WinApp app("Parvelle");
  // Has to happen before the dialog is created, since that is when the local folder is chosen and
  // listed.
  app.SetWorkingFolder(work.path().string());
  CBatchFtpDlg dlg;
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.m_LocalFolder, work.path().string());
  EXPECT_EQ(ItemTexts(dlg, IDC_FTP_LOCAL_LIST), (Names{"..", "page.htm"}));
  dlg.DestroyWindow();
}

// A folder deeper than the line above the local list is wide shows its own
// name on that line, after "...", with the whole path as the line's tip; the
// dialog still reads back the whole path.
TEST(BatchFtpLocalSide, AFolderTooLongForItsLineShowsItsEnd) {
  pvtest::TempDir work;
  const fs::path deep = work.path() / "a-folder-name-long-enough-to-need-more-room" / ".local" / "share" /
                        "Parvelle" / "myfiles";
  fs::create_directories(deep);
  plat::WinApp app("Parvelle");
  app.SetWorkingFolder(deep.string());
  CBatchFtpDlg dlg;
  ASSERT_TRUE(dlg.Create());
  QLabel* line = nullptr;
  // The shown text may be shortened, so the line is found by its rawText property, which holds the
  // whole path.
  for (QLabel* l : plat::WidgetOf(dlg)->findChildren<QLabel*>())
    if (l->property("rawText").toString().toStdString() == deep.string()) line = l;
  ASSERT_NE(line, nullptr);
  const QString shown = line->text();
  EXPECT_TRUE(shown.endsWith("/Parvelle/myfiles")) << shown.toStdString();
  // Measured in the label's own font: the shortened text has to fit the width and the height
  // without being cut off.
  EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width()) << shown.toStdString();
  EXPECT_LE(line->fontMetrics().height(), line->contentsRect().height());
  EXPECT_EQ(line->toolTip().toStdString(), deep.string());
  // UpdateData(true) copies from the controls into the members. With the member emptied first, the
  // path can only come from the line, which has to give back all of it and not the shortened text.
  dlg.m_LocalFolder.clear();
  dlg.UpdateData(true);
  EXPECT_EQ(dlg.m_LocalFolder, deep.string());
  dlg.DestroyWindow();
}

// Stop ends a running transfer; the dialog stays until the work has seen it.
TEST(FtpTransferDialog, StopEndsTheWorkBeforeTheDialogCloses) {
  // Atomic because the work that sets it and the test that reads it need not run on the same
  // thread.
  std::atomic<bool> sawStop{false};
  CFtpTransferDlg dlg("Receiving File of 10 bytes", [&](const std::function<bool(int64_t, int64_t)>& progress) {
    while (progress(1, 10)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Reached only after progress() has returned false, which is how the work learns of Stop;
    // until then it reports 1 of 10 bytes over and over.
    sawStop = true;
  });
  plat::Responder r;
  // The true makes the scripted user press Stop instead of letting the transfer finish.
  AnswerTransfer(r, true);
  EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
  // Checked right after DoModal(): had the dialog returned before the work ended, the flag could
  // still be false.
  EXPECT_TRUE(sawStop);
  EXPECT_EQ(r.asked()[0].caption, plat::ApplicationTitle());
}

}  // namespace
