/*
 * Splits INI text into lines that keep their original text beside the section or key found in
 * them, and edits that list in place. Lookups go through FindSection and FindKey, both of which
 * stop at the first match. Serialize joins the kept texts, so an untouched line comes back
 * unchanged except for its line end. Line positions are looked up anew in each call, because an
 * insert or erase shifts them. Set expects names and values that pass the IsValid checks, which it
 * does not run itself.
 */
#include "platform/ini/ini_text.h"

#include <strings.h>

namespace plat::ini {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Ignores letter case. The sizes are compared first because the views need not end in NUL and
// strncasecmp alone would accept a mere prefix.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool HasSurroundingQuotes(std::string_view s) {
  return s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front();
}

IniLine ParseLine(std::string text) {
  IniLine line;
  const std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '[') {
    // The last ']' closes the name, so "[main] x" names "main". A line that opens with '[' but has
    // no ']' stays kOther, even when it holds an '='.
    const size_t close = t.rfind(']');
    if (close != std::string_view::npos) {
      line.kind = IniLine::kSection;
      line.name = Trim(t.substr(1, close - 1));
    }
  } else if (!t.empty() && t.front() != ';') {
    // The first '=' splits the line: "a=b=c" is key "a" with value "b=c". With nothing but blanks
    // before the '=', the line stays kOther.
    const size_t eq = t.find('=');
    if (eq != std::string_view::npos && !Trim(t.substr(0, eq)).empty()) {
      line.kind = IniLine::kKey;
      line.name = Trim(t.substr(0, eq));
      line.value = Trim(t.substr(eq + 1));
    }
  }
  // t points into text, so the move has to wait until name and value are copied out.
  line.text = std::move(text);
  return line;
}

// Goes through ParseLine so that the stored value is the raw one, quotes included, just as if the
// line had been read from a file.
IniLine KeyLine(std::string_view name, std::string_view value) {
  return ParseLine(std::string(name) + "=" + EncodeValue(value));
}

bool HasLineBreakOrNul(std::string_view s) {
  // The length is given because the set holds a NUL, which would otherwise end it after two
  // characters.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

bool IsValidSectionName(std::string_view name) {
  return !name.empty() && Trim(name) == name && !HasLineBreakOrNul(name) &&
         name.find(']') == std::string_view::npos;
}

bool IsValidKeyName(std::string_view name) {
  // ParseLine would trim outer blanks, split at '=', and take a leading '[' or ';' for a section
  // or comment, so such names could not be found again.
  return !name.empty() && Trim(name) == name && !HasLineBreakOrNul(name) &&
         name.find('=') == std::string_view::npos && name.front() != '[' && name.front() != ';';
}

bool IsValidValue(std::string_view value) { return !HasLineBreakOrNul(value); }

// Reading trims blanks and drops one pair of surrounding quotes; a value that
// either would change is written inside double quotes so it reads back whole.
std::string EncodeValue(std::string_view value) {
  // A value already in quotes gets a second pair: 'x' is written as "'x'", and Get drops just the
  // outer one.
  if (Trim(value) != value || HasSurroundingQuotes(value)) return "\"" + std::string(value) + "\"";
  return std::string(value);
}

IniText::IniText(std::string_view content) {
  if (content.substr(0, kBom.size()) == kBom) {
    bom_ = true;
    content.remove_prefix(kBom.size());
  }
  while (!content.empty()) {
    const size_t end = content.find('\n');
    std::string_view text = content.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 and the loop would never finish. Text ending
    // in a line break gives no extra empty line.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines_.push_back(ParseLine(std::string(text)));
  }
}

std::string IniText::Serialize() const {
  std::string out = bom_ ? std::string(kBom) : std::string();
  for (const IniLine& line : lines_) {
    out += line.text;
    out += "\r\n";
  }
  return out;
}

// begin and end are set only when the result is true. A later section with the same name is not
// looked at.
bool IniText::FindSection(std::string_view section, size_t* begin, size_t* end) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != IniLine::kSection || !SameName(lines_[i].name, section)) continue;
    size_t j = i + 1;
    while (j < lines_.size() && lines_[j].kind != IniLine::kSection) ++j;
    *begin = i;
    *end = j;
    return true;
  }
  return false;
}

std::optional<size_t> IniText::FindKey(std::string_view section, std::string_view key) const {
  size_t begin, end;
  if (!FindSection(section, &begin, &end)) return std::nullopt;
  for (size_t i = begin + 1; i < end; ++i)
    if (lines_[i].kind == IniLine::kKey && SameName(lines_[i].name, key)) return i;
  return std::nullopt;
}

std::optional<std::string> IniText::Get(std::string_view section, std::string_view key) const {
  const std::optional<size_t> at = FindKey(section, key);
  if (!at) return std::nullopt;
  std::string_view value = lines_[*at].value;
  if (HasSurroundingQuotes(value)) value = value.substr(1, value.size() - 2);
  return std::string(value);
}

size_t IniText::KeyCount(std::string_view section) const {
  size_t begin, end, count = 0;
  if (!FindSection(section, &begin, &end)) return 0;
  for (size_t i = begin + 1; i < end; ++i) count += lines_[i].kind == IniLine::kKey;
  return count;
}

std::vector<std::string> IniText::SectionNames() const {
  std::vector<std::string> names;
  for (const IniLine& line : lines_) {
    if (line.kind != IniLine::kSection) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || SameName(n, line.name);
    if (!seen) names.push_back(line.name);
  }
  return names;
}

void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (const std::optional<size_t> at = FindKey(section, key)) {
    lines_[*at] = KeyLine(lines_[*at].name, value);  // the file's spelling of the key stays
    return;
  }
  size_t begin, end;
  if (!FindSection(section, &begin, &end)) {
    // A blank line sets the new section off, unless the file is empty or already ends in one.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(ParseLine(""));
    lines_.push_back(ParseLine("[" + std::string(section) + "]"));
    lines_.push_back(KeyLine(key, value));
    return;
  }
  // A new key follows the section's last key, ahead of any trailing blank or
  // comment lines that separate it from the next section.
  size_t insertAt = begin + 1;
  for (size_t i = begin + 1; i < end; ++i)
    if (lines_[i].kind == IniLine::kKey) insertAt = i + 1;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), KeyLine(key, value));
}

bool IniText::RemoveKey(std::string_view section, std::string_view key) {
  const std::optional<size_t> at = FindKey(section, key);
  if (!at) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
  return true;
}

bool IniText::RemoveSection(std::string_view section) {
  size_t begin, end;
  if (!FindSection(section, &begin, &end)) return false;
  // Everything up to the next header goes, comments and blank lines included.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(begin),
               lines_.begin() + static_cast<std::ptrdiff_t>(end));
  return true;
}

}  // namespace plat::ini
