#include "app/settings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/quorin_app.h"

namespace {

std::string FirstProgramOnPath(std::initializer_list<const char*> programs) {
  for (const char* p : programs) {
    std::string found = FindProgramOnPath(p);
    if (!found.empty()) return found;
  }
  std::string opener = FindProgramOnPath("xdg-open");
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
    int r = CQuorinApp::GetSettingInt(kSettingsSection, IndexedKey("color_r", i), d & 0xFF);
    int g = CQuorinApp::GetSettingInt(kSettingsSection, IndexedKey("color_g", i), (d >> 8) & 0xFF);
    int b = CQuorinApp::GetSettingInt(kSettingsSection, IndexedKey("color_b", i), (d >> 16) & 0xFF);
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

std::string FindProgramOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path || program.empty() || program.find('/') != std::string::npos) return {};
  std::stringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;  // an empty entry would mean the current folder: never searched
    std::string candidate = folder + "/" + program;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::string DefaultNavigatorPath() { return FirstProgramOnPath({"firefox", "firefox-esr"}); }

std::string DefaultIExplorerPath() {
  return FirstProgramOnPath({"chromium", "chromium-browser", "google-chrome", "microsoft-edge"});
}
