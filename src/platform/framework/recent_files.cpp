// The recent-file list of the document manager, kept in the settings.
#include <algorithm>

#include "platform/files/in_place_save.h"
#include "platform/files/whole_file.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/doc_template.h"
#include "platform/ini/ini_file.h"

namespace plat {

namespace {
constexpr const char* kSection = "Recent File List";
std::string KeyOf(int i) { return "File" + std::to_string(i + 1); }
}  // namespace

void DocManager::LoadRecentFiles(int maxCount) {
  maxRecent_ = std::clamp(maxCount, 0, 16);
  recent_.clear();
  IniFile& ini = UserSettings();
  for (int i = 0; i < maxRecent_; ++i) {
    std::string path = ini.GetString(kSection, KeyOf(i));
    if (!path.empty() && std::find(recent_.begin(), recent_.end(), path) == recent_.end()) recent_.push_back(path);
  }
  // Saves killed in earlier runs left their temporaries where the user's
  // files are; the list is read once at start, so they go here.
  for (const std::string& path : recent_) RemoveAbandonedSaveTemporariesBeside(path);
  TellOfKeptCopies(RestoreInterruptedSaves());
}

void DocManager::SaveRecentFiles() const {
  IniFile& ini = UserSettings();
  for (int i = 0; i < maxRecent_; ++i) {
    if (i < static_cast<int>(recent_.size()))
      ini.WriteString(kSection, KeyOf(i), recent_[static_cast<size_t>(i)]);
    else if (ini.HasKey(kSection, KeyOf(i)))
      ini.DeleteKey(kSection, KeyOf(i));
  }
}

void DocManager::AddToRecentFileList(const std::string& path) {
  if (maxRecent_ <= 0 || path.empty()) return;
  recent_.erase(std::remove(recent_.begin(), recent_.end(), path), recent_.end());
  recent_.insert(recent_.begin(), path);
  if (static_cast<int>(recent_.size()) > maxRecent_) recent_.resize(static_cast<size_t>(maxRecent_));
  SaveRecentFiles();
}

void DocManager::RemoveFromRecentFileList(int index) {
  if (index < 0 || index >= static_cast<int>(recent_.size())) return;
  recent_.erase(recent_.begin() + index);
  SaveRecentFiles();
}

bool DocManager::OpenRecentFile(unsigned commandId) {
  int index = static_cast<int>(commandId) - static_cast<int>(ID_FILE_MRU_FILE1);
  if (index < 0 || index >= static_cast<int>(recent_.size())) return false;
  std::string path = recent_[static_cast<size_t>(index)];
  // The user opened this file by name before and chose it again: it opens
  // as File > Open opens it.
  if (OpenDocumentFile(path, OpenedBy::User)) return true;
  // A file that no longer opens leaves the list.
  auto it = std::find(recent_.begin(), recent_.end(), path);
  if (it != recent_.end()) RemoveFromRecentFileList(static_cast<int>(it - recent_.begin()));
  return false;
}

}  // namespace plat
