// The FTP host history (host and user names in the settings, passwords
// only in the keyring), the Connect to Site dialog over it, and the path
// and list rules of the FTP dialogs.
#include <gtest/gtest.h>

#include <filesystem>

#include "ftp_test_support.h"
#include "platform/ini/ini_file.h"
#include "site/ftp_dialogs.h"
#include "site/ftp_history.h"
#include "site/ftp_lists.h"
#include "site/ftp_remote_dlg.h"
#include "support/test_support.h"

namespace {

// Each test starts with the settings file deleted and a fresh in-memory keyring. The member
// registers itself as the secret store when constructed and withdraws when destroyed, so it covers
// exactly the life of the fixture.
class FtpHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The error code overload keeps a settings file that does not exist from throwing; the result
    // is ignored on purpose.
    std::error_code ec;
    std::filesystem::remove(plat::UserSettingsPath(), ec);
    plat::ResetUserSettingsForTests();
  }
  ftptest::FakeSecretStore keyring;
};

// The three lists run in parallel: index 1 holds ftp.two.example, bob and pw2, and the last-used
// fields repeat that entry.
FtpHostHistory TwoHosts() {
  return {{"ftp.one.example", "ftp.two.example"}, {"ann", "bob"}, {"pw1", "pw2"}, "ftp.two.example", "bob", "pw2"};
}

TEST_F(FtpHistoryTest, PasswordsGoToTheKeyringNeverToTheSettings) {
  SaveFtpHostHistory(TwoHosts());
  const std::string file = pvtest::ReadFile(plat::UserSettingsPath());
  EXPECT_EQ(file.find("pw2"), std::string::npos);
  EXPECT_NE(file.find("ftp.two.example"), std::string::npos);
  EXPECT_EQ(keyring.secrets.at(FtpPasswordKey("ftp.two.example", "bob")), "pw2");
  // Puts ann's password in by hand, so the load below finds a secret for both hosts whether or not
  // the save wrote this one.
  keyring.secrets[FtpPasswordKey("ftp.one.example", "ann")] = "pw1";

  FtpHostHistory read;
  LoadFtpHostHistory(read);
  EXPECT_EQ(read.hosts, TwoHosts().hosts);
  EXPECT_EQ(read.users, TwoHosts().users);
  EXPECT_EQ(read.passwords, TwoHosts().passwords);
  EXPECT_EQ(read.lastHost, "ftp.two.example");
  EXPECT_EQ(read.lastUser, "bob");
  EXPECT_EQ(read.lastPassword, "pw2");
}

TEST_F(FtpHistoryTest, WithoutAKeyringNoPasswordIsKeptAnywhere) {
  keyring.available = false;
  SaveFtpHostHistory(TwoHosts());
  // Searching for the bare prefix "pw" catches pw1 and pw2 in one check.
  EXPECT_EQ(pvtest::ReadFile(plat::UserSettingsPath()).find("pw"), std::string::npos);
  FtpHostHistory read;
  LoadFtpHostHistory(read);
  EXPECT_EQ(read.hosts, TwoHosts().hosts);
  // The password list keeps one empty entry per host, so its indexes still match the host list.
  EXPECT_EQ(read.passwords, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(read.lastPassword, "");
}

TEST_F(FtpHistoryTest, ListsOfADamagedProfileArePaddedToTheHosts) {
  plat::IniFile& settings = plat::UserSettings();
  // Three hosts but one user name: indexes 1 and 2 must come back as empty users rather than leave
  // the list short.
  settings.WriteList("Settings", "ftp_number", "ftp", {"a", "b", "c"});
  settings.WriteList("Settings", "ftpuser_number", "ftpuser", {"ua"});
  FtpHostHistory read;
  LoadFtpHostHistory(read);
  EXPECT_EQ(read.users, (std::vector<std::string>{"ua", "", ""}));
  EXPECT_EQ(read.passwords.size(), 3u);
}

TEST_F(FtpHistoryTest, AnonymousPasswordIsASetting) {
  EXPECT_EQ(FtpAnonymousPassword(), "anonymous@");
  plat::UserSettings().WriteString("Settings", "ftp_anonymous_password", "me@example.org");
  // The second call sees the value written after the first, so the setting has to be read anew at
  // each call.
  EXPECT_EQ(FtpAnonymousPassword(), "me@example.org");
}

TEST_F(FtpHistoryTest, ConnectToSiteFillsChoosesAndAppends) {
  CConnectToSiteDlg dlg;
  // The last host sits in the middle of an unsorted list, so neither picking the first entry nor
  // sorting the list would pass.
  const FtpHostHistory h = {{"zeta", "Alpha", "mid"}, {"uz", "ua", "um"}, {"pz", "pa", "pm"}, "Alpha", "ua", "pa"};
  dlg.m_HostList = h.hosts;
  dlg.m_UserList = h.users;
  dlg.m_PasswordList = h.passwords;
  dlg.m_Host = h.lastHost;
  ASSERT_TRUE(dlg.Create());
  ASSERT_EQ(dlg.GetCount(IDC_FTP_HOST), 3);
  EXPECT_EQ(dlg.GetLBText(IDC_FTP_HOST, 0), "zeta");   // history order, not sorted
  EXPECT_EQ(dlg.GetDlgItemText(IDC_FTP_HOST), "Alpha");
  // The third host brings its own user name and password.
  dlg.UserSelect(IDC_FTP_HOST, 2);
  EXPECT_EQ(dlg.GetDlgItemText(IDC_FTP_USER), "um");
  EXPECT_EQ(dlg.GetDlgItemText(IDC_FTP_PASSWORD), "pm");
  dlg.ClickButton(IDC_FTP_ANONYMOUS);
  EXPECT_EQ(dlg.GetDlgItemText(IDC_FTP_USER), "anonymous");
  EXPECT_EQ(dlg.GetDlgItemText(IDC_FTP_PASSWORD), "anonymous@");
  EXPECT_EQ(dlg.GetDlgItemText(IDC_FTP_HOST), "mid");
  // A host differing only in case is a new entry.
  dlg.SetDlgItemText(IDC_FTP_HOST, "MID");
  // OK compares "MID" with the stored hosts, finds no exact match and appends a fourth entry,
  // taking the user and password from the boxes as the Anonymous button left them.
  dlg.ClickButton(plat::IDOK);
  EXPECT_EQ(dlg.m_HostList, (std::vector<std::string>{"zeta", "Alpha", "mid", "MID"}));
  EXPECT_EQ(dlg.m_UserList.back(), "anonymous");
  EXPECT_EQ(dlg.m_PasswordList.back(), "anonymous@");
  dlg.DestroyWindow();
}

// The typed user name serves this connect through m_UserName, while the list entry of a host
// already known stays "u".
TEST_F(FtpHistoryTest, AKnownHostKeepsItsStoredNames) {
  CConnectToSiteDlg dlg;
  dlg.m_HostList = {"h"};
  dlg.m_UserList = {"u"};
  dlg.m_PasswordList = {"p"};
  ASSERT_TRUE(dlg.Create());
  dlg.SetDlgItemText(IDC_FTP_HOST, "h");
  dlg.SetDlgItemText(IDC_FTP_USER, "other");
  dlg.ClickButton(plat::IDOK);
  EXPECT_EQ(dlg.m_UserList, (std::vector<std::string>{"u"}));
  EXPECT_EQ(dlg.m_UserName, "other");
  dlg.DestroyWindow();
}

// Whatever the machine offers, the desktop keyring never puts a password
// into the settings, and without a keyring the password is simply not
// there at the next connect.
TEST(FtpDesktopKeyring, SavesWhereItCanAndNeverInTheSettings) {
  // This test stands outside the fixture so that no fake store is installed, and therefore repeats
  // the settings reset itself.
  std::error_code ec;
  std::filesystem::remove(plat::UserSettingsPath(), ec);
  plat::ResetUserSettingsForTests();
  // A service name of its own keeps the test's entry apart from others in the real keyring.
  plat::SetSecretService("parvelle-test");
  SaveFtpHostHistory({{"keyring.test"}, {"u"}, {"kp-123"}, "keyring.test", "u", "kp-123"});
  EXPECT_EQ(pvtest::ReadFile(plat::UserSettingsPath()).find("kp-123"), std::string::npos);
  FtpHostHistory read;
  LoadFtpHostHistory(read);
  // Both results are right: the password where the machine has a usable keyring, an empty string
  // where it has none.
  EXPECT_TRUE(read.lastPassword == "kp-123" || read.lastPassword.empty());
  // Takes the entry out again, since a real keyring outlives the test run.
  plat::Secrets().Remove(FtpPasswordKey("keyring.test", "u"));
}

TEST(FtpPaths, RemoteAndLocalRules) {
  struct Parent {
    const char* in;
    const char* out;
  };
  // The path is edited in place. The root is its own parent, a name without a slash stays whole,
  // and "a/b/" loses just its trailing slash.
  for (const Parent& c : {Parent{"/pub/html", "/pub"}, {"/pub", "/"}, {"/", "/"}, {"pub", "pub"}, {"a/b/", "a/b"}}) {
    std::string folder = c.in;
    RemoteParentPath(folder);
    EXPECT_EQ(folder, c.out) << c.in;
  }
  struct Strip {
    const char* in;
    const char* out;
    bool cut;
  };
  // The return value tells whether a component was cut, not whether the text changed: "C:\"
  // becomes "C:" yet gives false. "/x" stays as it is, while "/home/me/web/" drops the final slash
  // and "web" together.
  for (const Strip& c : {Strip{"C:\\web\\html", "C:\\web", true}, {"C:\\web", "C:", true}, {"C:", "C:", false},
                         {"C:\\", "C:", false}, {"x/y/z.htm", "x/y", true}, {"/x", "/x", false},
                         {"/home/me/web/", "/home/me", true}, {"", "", false}}) {
    std::string path = c.in;
    EXPECT_EQ(StripLastPathComponent(path), c.cut) << c.in;
    EXPECT_EQ(path, c.out) << c.in;
  }
  // The root already ends in a slash, so joining must not give "//a.htm".
  EXPECT_EQ(PathInFolder("/", "a.htm"), "/a.htm");
  EXPECT_EQ(PathInFolder("/www", "index.htm"), "/www/index.htm");
  struct Resolve {
    const char* current;
    const char* text;
    const char* folder;
  };
  // An absolute text replaces the current folder. Climbing stops at the root, so "/pub" with
  // "../../x" gives "/x", and "." and empty parts drop out.
  for (const Resolve& c : {Resolve{"/", "pub", "/pub"}, {"/pub", "html/", "/pub/html"}, {"/pub", "/etc", "/etc"},
                           {"/pub/html", "..", "/pub"}, {"/pub", "../../x", "/x"}, {"/pub", "./a//b", "/pub/a/b"},
                           {"/pub", "/", "/"}}) {
    EXPECT_EQ(ResolveRemoteFolder(c.current, c.text), c.folder) << c.current << " + " << c.text;
  }

  struct Host {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  // Without a port the result is 21. Brackets mark an IPv6 address and are removed; an empty port,
  // 0, 70000, a user part or a path make the whole text invalid.
  for (const Host& c : {Host{"ftp.example.org", true, "ftp.example.org", 21}, {"127.0.0.1:2121", true, "127.0.0.1", 2121},
                        {"[::1]:990", true, "::1", 990}, {"[::1]", true, "::1", 21}, {"h:", false, "", 0},
                        {"h:0", false, "", 0}, {"h:70000", false, "", 0}, {"u:p@h", false, "", 0},
                        {"h/path", false, "", 0}, {"", false, "", 0}}) {
    std::string host;
    int port = 0;
    EXPECT_EQ(SplitFtpHost(c.text, host, port), c.ok) << c.text;
    // Host and port are compared just for accepted texts; the test sets no rule for their values
    // after a refusal.
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}

TEST(FtpPaths, ItemsSortParentThenFoldersThenFilesIgnoringCase) {
  const std::vector<std::string> names = {"..", "b.htm", "Zeta", "alpha", "A.htm"};
  // An item value is an index into names plus an offset for its kind, so 2 + kFtpFolderKind is the
  // folder "Zeta".
  const intptr_t parent = kFtpParentItem, bFile = 1 + kFtpFileKind, zeta = 2 + kFtpFolderKind,
                 alpha = 3 + kFtpFolderKind, aFile = 4 + kFtpFileKind;
  EXPECT_LT(CompareFtpItems(parent, alpha, names), 0);
  // Kind outranks name: the folder "Zeta" comes before the file "A.htm".
  EXPECT_LT(CompareFtpItems(zeta, aFile, names), 0);
  // A plain byte comparison would put "Zeta" before "alpha", because capitals have lower codes;
  // this line proves case is ignored.
  EXPECT_LT(CompareFtpItems(alpha, zeta, names), 0);
  EXPECT_LT(CompareFtpItems(aFile, bFile, names), 0);
  // Index 9 lies past the five names and must give an empty text, not an out-of-range read.
  EXPECT_EQ(FtpItemText(9 + kFtpFileKind, names), "");
}

}  // namespace
