#include "platform/ini/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/files/whole_file.h"
#include "platform/ini/ini_text.h"
#include "platform/os/user_folders.h"

namespace plat {

namespace {

constexpr size_t kMaxIniBytes = size_t(64) << 20;

// Read-modify-write of a file must not interleave with another thread's.
std::mutex& WriteMutex() {
  static std::mutex m;
  return m;
}

// Reads the file's text model. A missing file is empty; a file that exists
// but cannot be read fails, so a write never replaces what it could not see.
std::optional<ini::IniText> Load(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, &bytes, kMaxIniBytes))
    return ini::IniText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return ini::IniText("");
  return std::nullopt;
}

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits gives 0. Out-of-range values stop at the int limits.
int ParseDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX + 1LL) value = INT_MAX + 1LL;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

// The profile functions drop trailing blanks of a default.
std::string_view TrimDefault(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

const std::string& IniFile::path() const { return path_; }

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
  const std::optional<ini::IniText> text = Load(path_);
  if (text)
    if (std::optional<std::string> value = text->Get(section, key)) return *value;
  return std::string(TrimDefault(defaultValue));
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  const std::optional<ini::IniText> text = Load(path_);
  if (text)
    if (std::optional<std::string> value = text->Get(section, key)) return ParseDecimal(*value);
  return defaultValue;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
  const std::optional<ini::IniText> text = Load(path_);
  return text && text->Get(section, key).has_value();
}

std::vector<std::string> IniFile::ReadList(std::string_view section, std::string_view countKey,
                                           std::string_view itemPrefix) const {
  std::vector<std::string> items;
  const std::optional<ini::IniText> text = Load(path_);
  if (!text) return items;
  const std::optional<std::string> countText = text->Get(section, countKey);
  // A count larger than the section's keys cannot come from a written list;
  // it is cut there so a damaged file cannot size a huge allocation.
  long long count = countText ? ParseDecimal(*countText) : 0;
  count = std::max(0LL, std::min<long long>(count, static_cast<long long>(text->KeyCount(section))));
  items.reserve(static_cast<size_t>(count));
  const std::string prefix(itemPrefix);
  for (long long i = 0; i < count; ++i)
    items.push_back(text->Get(section, prefix + std::to_string(i)).value_or(""));
  return items;
}

namespace {

// Loads, applies `change`, and writes the file back atomically. `change`
// returns false when it changed nothing: the file is then left alone (a
// missing file is not created).
template <class Change>
bool Rewrite(const std::string& path, bool privateFile, Change change) {
  std::lock_guard<std::mutex> lock(WriteMutex());
  std::optional<ini::IniText> text = Load(path);
  if (!text) return false;
  if (!change(*text)) return true;
  if (!CreateFolders(ParentFolder(path), privateFile ? 0700 : 0755)) return false;
  return WriteFileAtomically(path, text->Serialize(), privateFile ? 0600 : 0644, privateFile);
}

}  // namespace

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!ini::IsValidSectionName(section) || !ini::IsValidKeyName(key) || !ini::IsValidValue(value))
    return false;
  return Rewrite(path_, private_, [&](ini::IniText& text) {
    text.Set(section, key, value);
    return true;
  });
}

bool IniFile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteList(std::string_view section, std::string_view countKey,
                        std::string_view itemPrefix, const std::vector<std::string>& items) {
  if (!ini::IsValidSectionName(section) || !ini::IsValidKeyName(countKey) ||
      !ini::IsValidKeyName(std::string(itemPrefix) + "0"))
    return false;
  for (const std::string& item : items)
    if (!ini::IsValidValue(item)) return false;
  // Entries at or beyond the new count stay in the file, unread.
  return Rewrite(path_, private_, [&](ini::IniText& text) {
    text.Set(section, countKey, std::to_string(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
      text.Set(section, std::string(itemPrefix) + std::to_string(i), items[i]);
    return true;
  });
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  return Rewrite(path_, private_,
                 [&](ini::IniText& text) { return text.RemoveKey(section, key); });
}

bool IniFile::DeleteSection(std::string_view section) {
  return Rewrite(path_, private_,
                 [&](ini::IniText& text) { return text.RemoveSection(section); });
}

std::vector<std::string> IniFile::SectionNames() const {
  const std::optional<ini::IniText> text = Load(path_);
  return text ? text->SectionNames() : std::vector<std::string>();
}

// --- the user's settings file ---

namespace {

std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}

std::unique_ptr<IniFile>& SettingsInstance() {
  static std::unique_ptr<IniFile> instance;
  return instance;
}

std::string& UserSettingsFile() {
  static std::string file = "settings.ini";
  return file;
}

// With SettingsMutex held.
std::string UserSettingsPathLocked() {
  return UserConfigFolder() + "/" + UserSettingsFile();
}

}  // namespace

void SetUserSettingsFile(std::string relativePath) {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  if (UserSettingsFile() == relativePath) return;
  UserSettingsFile() = std::move(relativePath);
  SettingsInstance().reset();  // a file opened under the old name is not the user's any more
}

std::string UserSettingsPath() {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  return UserSettingsPathLocked();
}

IniFile& UserSettings() {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  std::unique_ptr<IniFile>& instance = SettingsInstance();
  if (!instance) {
    instance = std::make_unique<IniFile>(UserSettingsPathLocked());
    instance->private_ = true;
  }
  return *instance;
}

void ResetUserSettingsForTests() {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  SettingsInstance().reset();
}

}  // namespace plat
