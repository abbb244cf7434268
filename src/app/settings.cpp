/*
 * Supplies the sixteen custom colours and the default browser commands. Each colour passes through
 * CQuorinApp's integer settings as three keys, which IndexedKey builds for loading and saving
 * alike so that the two agree. The browser defaults are looked up on PATH at each call and are not
 * kept here.
 */
#include "app/settings.h"

#include "app/quorin_app.h"
#include "platform/os/launch.h"

namespace {

// Earlier names are preferred. The result is never empty: with no match and no xdg-open on PATH it
// is the bare name.
std::string FirstProgramOnPath(std::initializer_list<const char*> programs) {
  for (const char* p : programs) {
    std::string found = plat::FindProgramOnPath(p);
    if (!found.empty()) return found;
  }
  std::string opener = plat::FindProgramOnPath("xdg-open");
  return opener.empty() ? "xdg-open" : opener;
}

std::string IndexedKey(const char* prefix, int i) { return prefix + std::to_string(i); }

}  // namespace

const CustomColors& DefaultCustomColors() {
  static const CustomColors colors = {
      plat::RGB(255, 0, 0),   plat::RGB(0, 255, 0),     plat::RGB(0, 0, 255),     plat::RGB(0, 255, 255),
      plat::RGB(255, 0, 255), plat::RGB(255, 255, 0),   plat::RGB(0, 0, 0),       plat::RGB(255, 255, 255),
      plat::RGB(127, 0, 0),   plat::RGB(0, 127, 0),     plat::RGB(0, 0, 127),     plat::RGB(0, 127, 127),
      plat::RGB(127, 0, 127), plat::RGB(127, 127, 0),   plat::RGB(128, 128, 128), plat::RGB(192, 192, 192)};
  return colors;
}

void LoadCustomColors(CustomColors& colors) {
  const CustomColors& defaults = DefaultCustomColors();
  for (int i = 0; i < 16; ++i) {
    plat::ColorRef d = defaults[i];
    // The default colour is split the same way as a saved one: 0x7F7F00 gives red 0, green 127 and
    // blue 127.
    int r = CQuorinApp::GetSettingInt(kSettingsSection, IndexedKey("color_r", i), d & 0xFF);
    int g = CQuorinApp::GetSettingInt(kSettingsSection, IndexedKey("color_g", i), (d >> 8) & 0xFF);
    int b = CQuorinApp::GetSettingInt(kSettingsSection, IndexedKey("color_b", i), (d >> 16) & 0xFF);
    // Masking wraps values outside 0..255 instead of clamping them: a stored 300 becomes 44, and
    // -1 becomes 255.
    colors[i] = plat::RGB(r & 0xFF, g & 0xFF, b & 0xFF);
  }
}

void SaveCustomColors(const CustomColors& colors) {
  for (int i = 0; i < 16; ++i) {
    CQuorinApp::WriteSettingInt(kSettingsSection, IndexedKey("color_r", i), colors[i] & 0xFF);
    CQuorinApp::WriteSettingInt(kSettingsSection, IndexedKey("color_g", i), (colors[i] >> 8) & 0xFF);
    CQuorinApp::WriteSettingInt(kSettingsSection, IndexedKey("color_b", i), (colors[i] >> 16) & 0xFF);
  }
}

std::string DefaultNavigatorPath() { return FirstProgramOnPath({"firefox", "firefox-esr"}); }

std::string DefaultIExplorerPath() {
  return FirstProgramOnPath({"chromium", "chromium-browser", "google-chrome", "microsoft-edge"});
}
