// The settings store: integer rules, defaults, values found again on the
// next start, the custom colours and the browser defaults.
#include <sys/stat.h>

#include <cstdlib>

#include "app/settings.h"
#include "platform/net/http_get.h"
#include "platform/os/temp_file.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

using SettingsTest = StartupTest;

// Calls ReadSettings on a local app object instead of Start(), then checks two things for each
// key: the value that arrived in the member and that the store still lacks the key.
TEST_F(SettingsTest, StartUpReadsDefaultsWithoutWritingThem) {
  CQuorinApp a;
  a.ReadSettings();
  struct Case {
    const char* key;
    int value;
  } cases[] = {{"cursor_r", a.m_nCursorR},
               {"cursor_g", a.m_nCursorG},
               {"cursor_b", a.m_nCursorB},
               {"dialog_on_insert", a.m_nDialogOnInsert},
               {"validate_on_load", a.m_bValidateOnLoad},
               {"default_browser", a.m_nDefaultBrowser},
               {"use_center_tag", a.m_bUseCenterTag},
               {"auto_open_source", a.m_bAutoOpenSource},
               {"auto_tile", a.m_nAutoTile},
               {"delete_empty_tags_on_cursor_key", a.m_bDeleteEmptyTags},
               {"auto_open_welcome", a.m_bAutoOpenWelcome},
               {"add_made_by", a.m_bAddMadeBy}};
  // Matched to cases by index, so a key added or moved above needs the same change here: index 8
  // is auto_tile, whose default is 2.
  const int expected[] = {0, 0, 0, 0, 0, 0, 1, 1, 2, 1, 1, 1};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].value, expected[i]) << cases[i].key;
    EXPECT_FALSE(plat::UserSettings().HasKey("Settings", cases[i].key)) << cases[i].key;
  }
  EXPECT_EQ(a.m_strCustomPath, "");
  // Only checked for being non-empty, because the browser defaults depend on which programs the
  // machine has on PATH.
  EXPECT_FALSE(a.m_strNavigatorPath.empty());
  EXPECT_FALSE(a.m_strIExplorerPath.empty());
}

TEST_F(SettingsTest, WrittenValuesAreFoundOnTheNextStart) {
  // The integers written here differ from the defaults checked in the previous test (auto_tile 0
  // against 2, auto_open_welcome 0 against 1), so falling back to a default cannot pass. They must
  // be stored before Start(), which reads them.
  SetSetting("auto_tile", 0);
  SetSetting("default_browser", 2);
  SetSetting("cursor_g", 200);
  plat::UserSettings().WriteString("Settings", "navigator_path", "/opt/nav/navigator");
  plat::UserSettings().WriteString("Settings", "custom_path", "/usr/bin/true");
  SetSetting("auto_open_welcome", 0);
  ASSERT_TRUE(Start());
  EXPECT_EQ(app->m_nAutoTile, 0);
  EXPECT_EQ(app->m_nDefaultBrowser, 2);
  EXPECT_EQ(app->m_nCursorG, 200);
  EXPECT_EQ(app->m_strNavigatorPath, "/opt/nav/navigator");
  EXPECT_EQ(app->m_strCustomPath, "/usr/bin/true");
  EXPECT_EQ(app->m_bAutoOpenWelcome, 0);
  // Stored as decimal text in the one section of the settings file.
  EXPECT_EQ(plat::UserSettings().GetString("Settings", "auto_tile"), "0");
  EXPECT_NE(pvtest::ReadFile(plat::UserSettingsPath()).find("[Settings]"), std::string::npos);
}

// The program names its own places: the platform layer knows no product.
TEST_F(SettingsTest, TheProgramGivesItsNamesToThePlatform) {
  const std::string path = plat::UserSettingsPath();
  // Only the end of the path is compared, since the folder before it depends on the user's
  // environment.
  EXPECT_EQ(path.substr(path.size() - std::string("/Orlenby Co/Parvelle.ini").size()), "/Orlenby Co/Parvelle.ini");
  EXPECT_EQ(plat::DefaultUserAgent(), "Parvelle");
  EXPECT_NE(plat::PrivateTempFolder().find("/parvelle-net-"), std::string::npos);
}

TEST_F(SettingsTest, IntegersFollowTheDecimalTextRule) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"42", 42}, {"  17", 17}, {"-5", -5}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"+7x", 7}};
  for (const Case& c : cases) {
    plat::UserSettings().WriteString("Settings", "auto_tile", c.text);
    // The fallback of 99 shows that a key with unusable text still counts as present: "abc" and ""
    // give 0, not 99. Parsing skips leading blanks, takes a sign and stops at the first non-digit,
    // so "+7x" gives 7.
    EXPECT_EQ(CQuorinApp::GetSettingInt("Settings", "auto_tile", 99), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(CQuorinApp::GetSettingInt("Settings", "no_such_key", 99), 99);
  EXPECT_TRUE(CQuorinApp::WriteSettingInt("Settings", "auto_tile", -3));
  EXPECT_EQ(plat::UserSettings().GetString("Settings", "auto_tile"), "-3");
}

TEST_F(SettingsTest, CustomColoursHaveTheirDefaultsAndRoundTrip) {
  CustomColors colors{};
  LoadCustomColors(colors);
  EXPECT_EQ(colors[0], plat::RGB(255, 0, 0));
  EXPECT_EQ(colors[3], plat::RGB(0, 255, 255));
  EXPECT_EQ(colors[7], plat::RGB(255, 255, 255));
  EXPECT_EQ(colors[11], plat::RGB(0, 127, 127));
  EXPECT_EQ(colors[14], plat::RGB(128, 128, 128));
  EXPECT_EQ(colors[15], plat::RGB(192, 192, 192));
  EXPECT_FALSE(plat::UserSettings().HasKey("Settings", "color_r0"));

  // Changes the first and last of the 16 entries; the others go through the save with their
  // defaults.
  colors[0] = plat::RGB(1, 2, 3);
  colors[15] = plat::RGB(250, 0, 9);
  SaveCustomColors(colors);
  // Each channel has its own key, made of its letter and the entry's index: the blue 3 of entry 0
  // is in color_b0.
  EXPECT_EQ(plat::UserSettings().GetString("Settings", "color_b0"), "3");
  EXPECT_EQ(plat::UserSettings().GetString("Settings", "color_r15"), "250");
  CustomColors again{};
  LoadCustomColors(again);
  EXPECT_EQ(again, colors);

  // Each channel keeps only its low 8 bits.
  SetSetting("color_g2", 300);
  LoadCustomColors(again);
  // 300 - 256 = 44 for green; red 0 and blue 255 are still entry 2's saved values.
  EXPECT_EQ(again[2], plat::RGB(0, 44, 255));
}

TEST_F(SettingsTest, BrowserDefaultsAreProgramsFoundOnPath) {
  // Copied into a string because setenv may invalidate the pointer getenv returned; a null result
  // becomes empty text.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  pvtest::TempDir bin;
  pvtest::WriteFile(bin / "firefox-esr", "#!/bin/sh\n");
  chmod((bin / "firefox-esr").c_str(), 0755);
  pvtest::WriteFile(bin / "chromium", "not executable");
  std::filesystem::create_directory(bin / "firefox");  // a folder is no program
  // The double colon puts an empty entry in the middle of PATH, which the search has to cope with.
  setenv("PATH", (bin.path().string() + "::" + oldPath).c_str(), 1);
  EXPECT_EQ(DefaultNavigatorPath(), (bin / "firefox-esr").string());
  // With the temporary folder alone on PATH, no installed browser can be found, and the chromium
  // file there lacks the execute bit, so the fallback name is returned.
  setenv("PATH", bin.path().c_str(), 1);
  EXPECT_EQ(DefaultIExplorerPath(), "xdg-open");
  // PATH belongs to the whole process, so later tests would inherit the change. The checks above
  // are EXPECT, not ASSERT, so a failed one still reaches this line.
  setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
}  // namespace apptest
