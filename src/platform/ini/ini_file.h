#pragma once
// Private INI files with the rules of the Windows profile functions, and the
// program's own settings file.

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A private INI file with the Windows profile-function rules. Every call reads the file afresh;
// every write rewrites it atomically (temporary file + rename), creating folder, file and section on demand.
class IniFile {
 public:
  explicit IniFile(std::string path);
  const std::string& path() const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue = "") const;
  // The decimal-text rule: leading spaces skipped, optional sign, digits up to the first other character; no digits gives 0; missing key gives the default.
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
  bool HasKey(std::string_view section, std::string_view key) const;
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInt(std::string_view section, std::string_view key, int value);   // "%d"
  // Lists: count key `countKey` (e.g. "local_number") and items formed from `itemPrefix` + index ("local0"...).
  std::vector<std::string> ReadList(std::string_view section, std::string_view countKey, std::string_view itemPrefix) const;
  bool WriteList(std::string_view section, std::string_view countKey, std::string_view itemPrefix, const std::vector<std::string>& items);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);
  std::vector<std::string> SectionNames() const;

 private:
  friend IniFile& UserSettings();
  std::string path_;
  // A private file (the user's settings) is kept at 0600 in folders made 0700.
  bool private_ = false;
};

// The user's settings file below $XDG_CONFIG_HOME (else $HOME/.config), as a
// relative path the application gives before the first use ("settings.ini"
// when it gives none).
void SetUserSettingsFile(std::string relativePath);
std::string UserSettingsPath();   // $XDG_CONFIG_HOME (else $HOME/.config) + "/" + the file set above
IniFile& UserSettings();          // the program's settings file (mode 0600); re-reads the environment path each call is NOT needed, but tests may call ResetUserSettingsForTests()
void ResetUserSettingsForTests();

}  // namespace plat
