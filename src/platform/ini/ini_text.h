#pragma once
// The text model of an INI file: its lines as they are, with the sections and
// keys found in them, so a change touches one line and keeps every other.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::ini {

struct IniLine {
  enum Kind { kOther, kSection, kKey };
  Kind kind = kOther;
  std::string text;  // the line as in the file, without its line end
  std::string name;  // section or key name, trimmed
  std::string value; // raw value, trimmed (keys only)
};

class IniText {
 public:
  explicit IniText(std::string_view content);
  std::string Serialize() const;  // every line ended by CR LF

  // Value of the key as the profile functions return it: trimmed, one pair
  // of surrounding quotes dropped. Empty optional when the key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Number of keys in the section (bounds list counts read from the file).
  size_t KeyCount(std::string_view section) const;
  std::vector<std::string> SectionNames() const;

  void Set(std::string_view section, std::string_view key, std::string_view value);
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);

 private:
  // Line range [begin, end) of the first section with this name, header included.
  bool FindSection(std::string_view section, size_t* begin, size_t* end) const;
  std::optional<size_t> FindKey(std::string_view section, std::string_view key) const;

  bool bom_ = false;
  std::vector<IniLine> lines_;
};

// True when the name can stand in a line of its kind without changing its
// meaning (no line breaks, no '=' in keys, no ']' in sections).
bool IsValidSectionName(std::string_view name);
bool IsValidKeyName(std::string_view name);
bool IsValidValue(std::string_view value);
// The text written after "key=" so that reading gives `value` back whole.
std::string EncodeValue(std::string_view value);

}  // namespace plat::ini
