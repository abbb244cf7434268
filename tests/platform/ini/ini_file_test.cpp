// The profile rules of IniFile: lookups, in-place updates, lists, atomic
// writes and the user's settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini/ini_file.h"
#include "support/test_support.h"

namespace {

// Two tests share this text, so an edited line can change expected values in both. It holds a key
// ahead of the first header, a key repeated in another case, and a second settings block.
const char kFixture[] =
    "top=before any section\n"
    "[Settings]\n"
    "Name = value  \n"
    "Quoted=\"  spaced  \"\n"
    "Single='single'\n"
    "Mismatch=\"half'\n"
    "Empty=\n"
    "Equals=a=b=c\n"
    "; comment=not a key\n"
    "Dup=first\n"
    "dup=second\n"
    "Number=  -42abc\n"
    "Letters=abc\n"
    "Plus=+7\n"
    "Huge=99999999999\n"
    "Tiny=-99999999999\n"
    "[ Other ]\n"
    "name=other section\n"
    "[settings]\n"
    "late=second block\n";

// One IniFile answers the whole table, with names spelled in other cases than the fixture uses.
TEST(IniFile, ProfileLookupRules) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "a.ini", kFixture);
  plat::IniFile ini((dir / "a.ini").string());
  const struct {
    const char* section;
    const char* key;
    const char* defaultValue;
    // Blanks around the name and value go first, then one matching pair of quotes. So `Quoted="
    // spaced  "` keeps its inner blanks, while `"half'` stays whole because its two ends differ.
    // The first equals sign splits the line, which leaves a=b=c as a value.
    const char* expected;
  } cases[] = {
      {"settings", "NAME", "d", "value"},
      {"SETTINGS", "quoted", "d", "  spaced  "},
      {"Settings", "single", "d", "single"},
      {"Settings", "mismatch", "d", "\"half'"},
      {"Settings", "empty", "d", ""},
      {"Settings", "equals", "d", "a=b=c"},
      {"Settings", "; comment", "d", "d"},
      {"Settings", "dup", "d", "first"},
      {"other", "NAME", "d", "other section"},
      {"Settings", "top", "d", "d"},
      {"Settings", "late", "d", "d"},  // only the first block of a section counts
      {"Missing", "name", "def  ", "def"},  // trailing blanks of a default go
      {"Settings", "missing", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.GetString(c.section, c.key, c.defaultValue), c.expected);
  }
  // An empty value still counts as a present key. GetString cannot show this with an empty
  // default, since a missing key then gives the same answer.
  EXPECT_TRUE(ini.HasKey("SETTINGS", "empty"));
  EXPECT_FALSE(ini.HasKey("Settings", "top"));
  // Names come in file order with inner blanks trimmed, and the second settings block adds no
  // entry of its own.
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Settings", "Other"}));
}

TEST(IniFile, DecimalRuleForIntegers) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "a.ini", kFixture);
  plat::IniFile ini((dir / "a.ini").string());
  const struct {
    const char* key;
    // Digits are read up to the first other character, so -42abc gives -42. A key that exists
    // without digits gives 0, not the default 5. Values too big for an int stop at its limits. The
    // lowest int is written as a subtraction because 2147483648 by itself does not fit an int.
    int expected;
  } cases[] = {
      {"Number", -42}, {"Letters", 0},         {"Empty", 0},           {"Plus", 7},
      {"Huge", 2147483647}, {"Tiny", -2147483647 - 1}, {"Missing", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ini.GetInt("Settings", c.key, 5), c.expected);
  }
}

TEST(IniFile, MissingFileGivesDefaultsAndIsNotCreatedByReadsOrDeletes) {
  pvtest::TempDir dir;
  // Neither the folder nor the file exists yet, so the single write at the end has to make both.
  const auto path = dir / "none" / "x.ptl";
  plat::IniFile ini(path.string());
  EXPECT_EQ(ini.GetString("Settings", "local0", "d"), "d");
  EXPECT_EQ(ini.GetInt("Settings", "local_number", 3), 3);
  EXPECT_TRUE(ini.ReadList("Settings", "local_number", "local").empty());
  EXPECT_TRUE(ini.SectionNames().empty());
  // Deleting what is not there counts as success, because the wanted state already holds.
  EXPECT_TRUE(ini.DeleteKey("Settings", "a"));
  EXPECT_TRUE(ini.DeleteSection("Settings"));
  // This has to be checked before the write below, which creates the path.
  EXPECT_FALSE(std::filesystem::exists(path));
  // A write makes the folder, the file and the section.
  ASSERT_TRUE(ini.WriteInt("Settings", "local_number", 0));
  // A new file gets CRLF line ends.
  EXPECT_EQ(pvtest::ReadFile(path), "[Settings]\r\nlocal_number=0\r\n");
}

// A fixed sequence of writes over a file with comments and unknown lines
// gives exactly the bytes of the golden file.
TEST(IniFile, WritesUpdateInPlaceAndKeepEveryOtherLine) {
  pvtest::TempDir dir;
  const auto path = dir / "settings.ini";
  // The writes run on a copy, so the data file in the source tree stays as it is.
  pvtest::WriteFile(path, pvtest::ReadFile(pvtest::DataDir() / "ini" / "before_writes.ini"));
  plat::IniFile ini(path.string());
  // The golden file records the outcome of this exact sequence. Adding, dropping or reordering a
  // call can mean new golden bytes.
  ASSERT_TRUE(ini.WriteInt("settings", "cursor_r", 255));
  ASSERT_TRUE(ini.WriteString("Settings", "iexplorer_path", "/usr/bin/firefox"));
  ASSERT_TRUE(ini.WriteString("Settings", "new_key", "value with = sign"));
  ASSERT_TRUE(ini.WriteString("Toolbars", "Bar0", "x"));
  ASSERT_TRUE(ini.WriteList("Settings", "local_number", "local", {"/a", "/b"}));
  // Reading trims outer blanks, so this value needs protection in the file to come back with them.
  ASSERT_TRUE(ini.WriteString("RECENT FILE LIST", "file1", " padded "));
  ASSERT_TRUE(ini.DeleteKey("Settings", "DIALOG_ON_INSERT"));
  // Reading strips one matching pair of quotes, so a value with quotes of its own must be stored
  // in a form that survives this.
  ASSERT_TRUE(ini.WriteString("Settings", "quoted", "\"q\""));
  EXPECT_EQ(pvtest::ReadFile(path), pvtest::ReadFile(pvtest::DataDir() / "ini" / "after_writes.ini"));
  EXPECT_EQ(ini.GetString("Recent File List", "File1"), " padded ");
  EXPECT_EQ(ini.GetString("Settings", "quoted"), "\"q\"");
}

TEST(IniFile, ValuesRoundTripWhole) {
  pvtest::TempDir dir;
  plat::IniFile ini((dir / "r.ini").string());
  // The loop below adds 26 characters at a time to the first 10 and stops at 5002, so a fixed line
  // buffer of a few thousand bytes would cut the value.
  std::string longPath = "/home/user";
  while (longPath.size() < 5000) longPath += "/a folder with a long name";
  // Most of these would be altered by the lookup rules if written bare: outer blanks would be
  // trimmed and matching quotes removed. The lone quote must not be taken for a pair.
  const std::vector<std::string> values = {
      longPath, "", " lead", "trail ", "\"both\"", "'single'", "\"", "a\"b\"", "caf\xC3\xA9", "x=y;z",
  };
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(i);
    // Each value gets its own key in the same file, so later writes also work over the lines left
    // by earlier ones.
    const std::string key = "k" + std::to_string(i);
    ASSERT_TRUE(ini.WriteString("Settings", key, values[i]));
    // The default differs from each value in the list, so a lost key cannot pass, not even for the
    // empty value.
    EXPECT_EQ(ini.GetString("Settings", key, "default"), values[i]);
  }
}

TEST(IniFile, RefusesWhatALineCannotHold) {
  pvtest::TempDir dir;
  const auto path = dir / "r.ini";
  plat::IniFile ini(path.string());
  ASSERT_TRUE(ini.WriteString("Settings", "a", "1"));
  // The refused calls below must leave these bytes alone, which is why a good write comes first.
  const std::string before = pvtest::ReadFile(path);
  // Written as it stands, this value would end its line and start a new section.
  EXPECT_FALSE(ini.WriteString("Settings", "a", "line\r\n[Injected]"));
  // The first equals sign ends a key, so this one would read back as k with the value v=1.
  EXPECT_FALSE(ini.WriteString("Settings", "k=v", "1"));
  EXPECT_FALSE(ini.WriteString("Settings", "", "1"));
  EXPECT_FALSE(ini.WriteString("Sec]tion", "a", "1"));
  // One bad item refuses the whole list: the good first item and the count must not reach the file
  // either.
  EXPECT_FALSE(ini.WriteList("Settings", "n", "i", {"ok", "bad\n"}));
  EXPECT_EQ(pvtest::ReadFile(path), before);
}

TEST(IniFile, FailedWriteReturnsFalseAndKeepsTheOldFile) {
  pvtest::TempDir dir;
  std::filesystem::create_directory(dir / "folder.ini");
  // A folder already sits at the target path, so no file can take its place.
  EXPECT_FALSE(plat::IniFile((dir / "folder.ini").string()).WriteString("S", "a", "1"));
  pvtest::WriteFile(dir / "file", "x");
  // The parent here is a plain file, so the folder for the new file cannot be made.
  EXPECT_FALSE(plat::IniFile((dir / "file" / "sub.ini").string()).WriteString("S", "a", "1"));
  EXPECT_EQ(pvtest::ReadFile(dir / "file"), "x");
  // The two entries are folder.ini and file. A temporary file left by a failed write would make
  // three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(IniFile, ListsUseCountAndIndexedKeys) {
  pvtest::TempDir dir;
  const auto path = dir / "list.ptl";
  plat::IniFile ini(path.string());
  ASSERT_TRUE(ini.WriteList("Settings", "local_number", "local", {"/l0", "/l1", "/l2"}));
  ASSERT_TRUE(ini.WriteList("Settings", "server_number", "server", {"/s0", "/s1", "/s2"}));
  EXPECT_EQ(ini.ReadList("settings", "LOCAL_NUMBER", "local"),
            (std::vector<std::string>{"/l0", "/l1", "/l2"}));
  // Shrinking leaves the higher entries in the file, unread.
  ASSERT_TRUE(ini.WriteList("Settings", "local_number", "local", {"/new"}));
  EXPECT_EQ(ini.ReadList("Settings", "local_number", "local"), std::vector<std::string>{"/new"});
  // WriteList sets the count and the items it is given, so local1 and local2 keep their old lines.
  EXPECT_EQ(ini.GetString("Settings", "local2"), "/l2");
  EXPECT_EQ(ini.ReadList("Settings", "server_number", "server").size(), 3u);

  // A missing item reads as empty; a count the section cannot back, or a
  // negative one, cannot size a huge list.
  pvtest::WriteFile(path, "[Settings]\nurl_number=3\nurl0=a\nurl2=c\n[B]\nn=2000000000\n[C]\nn=-4\n");
  // The file was rewritten directly, past the IniFile, so this also shows that reads pick up
  // outside changes.
  EXPECT_EQ(ini.ReadList("Settings", "url_number", "url"), (std::vector<std::string>{"a", "", "c"}));
  // Section B has a single key line, and the count of two thousand million yields one item.
  EXPECT_EQ(ini.ReadList("B", "n", "i").size(), 1u);
  EXPECT_TRUE(ini.ReadList("C", "n", "i").empty());
}

TEST(IniFile, DeleteKeyAndSection) {
  pvtest::TempDir dir;
  const auto path = dir / "d.ini";
  pvtest::WriteFile(path, "[A]\r\nx=1\r\n; note\r\n[B]\r\ny=2\r\n");
  plat::IniFile ini(path.string());
  ASSERT_TRUE(ini.DeleteSection("a"));
  // The comment line inside the section goes with it, up to the next header.
  EXPECT_EQ(pvtest::ReadFile(path), "[B]\r\ny=2\r\n");
  ASSERT_TRUE(ini.DeleteKey("b", "Y"));
  // Removing the last key leaves the header, so the section is still listed below.
  EXPECT_EQ(pvtest::ReadFile(path), "[B]\r\n");
  EXPECT_EQ(ini.SectionNames(), std::vector<std::string>{"B"});
}

TEST(UserSettings, PrivateFileBelowTheConfigFolder) {
  // XDG_CONFIG_HOME must be set before this test runs, since a std::string cannot be built from a
  // null pointer.
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  plat::SetUserSettingsFile("Test Maker/Program.ini");
  plat::ResetUserSettingsForTests();
  EXPECT_EQ(plat::UserSettingsPath(), config + "/Test Maker/Program.ini");
  plat::IniFile& settings = plat::UserSettings();
  // Both calls must return the same object, so callers share one settings file.
  EXPECT_EQ(&settings, &plat::UserSettings());
  ASSERT_TRUE(settings.WriteInt("Settings", "auto_tile", 2));
  EXPECT_EQ(settings.GetInt("Settings", "auto_tile", 0), 2);
  struct stat st;
  ASSERT_EQ(::stat(settings.path().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((config + "/Test Maker").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A file made readable by others is made private again on the next write.
  ::chmod(settings.path().c_str(), 0644);
  ASSERT_TRUE(settings.WriteString("Settings", "custom_path", ""));
  ASSERT_EQ(::stat(settings.path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A relative XDG_CONFIG_HOME does not count.
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
  // No reset comes between the setenv and this call, so the path follows the environment each time
  // it is asked for.
  EXPECT_EQ(plat::UserSettingsPath(), std::string(std::getenv("HOME")) + "/.config/Test Maker/Program.ini");
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // The variable is put back first, so tests that run later in this process find the original
  // folder again.
  plat::ResetUserSettingsForTests();
}

}  // namespace
