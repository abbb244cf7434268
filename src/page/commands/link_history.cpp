/*
 * Keeps parallel lists of targets and descriptions in the "Settings" section of the user settings,
 * as a count plus numbered entries. The four public functions differ in the key names they hand to
 * Load and Save. Both lists are stored with a count of their own, so one may come back shorter
 * than the other.
 */
#include "page/commands/link_history.h"

#include <algorithm>

#include "platform/ini/ini_file.h"

namespace {

// Counts from the settings are bounded before they size a loop.
constexpr int kMaxHistory = 1000;

std::vector<std::string> LoadList(const std::string& key) {
  plat::IniFile& settings = plat::UserSettings();
  const int count = std::clamp(settings.GetInt("Settings", key + "_number", 0), 0, kMaxHistory);
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i) list.push_back(settings.GetString("Settings", key + std::to_string(i), ""));
  return list;
}

void SaveList(const std::string& key, const std::vector<std::string>& list) {
  plat::IniFile& settings = plat::UserSettings();
  // Entries past the new count stay in the settings: saving two URLs over three leaves url2
  // behind, but a url_number of 2 keeps LoadList from reading it.
  settings.WriteString("Settings", key + "_number", std::to_string(list.size()));
  for (size_t i = 0; i < list.size(); ++i) settings.WriteString("Settings", key + std::to_string(i), list[i]);
}

LinkHistory Load(const std::string& target, const std::string& description) {
  return {LoadList(target), LoadList(description)};
}

void Save(const std::string& target, const std::string& description, const LinkHistory& history) {
  SaveList(target, history.targets);
  SaveList(description, history.descriptions);
}

}  // namespace

LinkHistory LoadUrlHistory() { return Load("url", "urldesc"); }
void SaveUrlHistory(const LinkHistory& history) { Save("url", "urldesc", history); }
LinkHistory LoadEmailHistory() { return Load("email", "emaildesc"); }
void SaveEmailHistory(const LinkHistory& history) { Save("email", "emaildesc", history); }
