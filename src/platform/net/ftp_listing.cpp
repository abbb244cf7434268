/*
 * Turns the text of a server's listing into entries and tests text meant for commands, URLs and
 * local files. ParseFtpListing cuts the answer into lines and gives each to ParseMlsdLine or
 * ParseListLine, and the latter tries the Unix form before the DOS one. A parser answers nullopt
 * for a line it does not recognise, and that line is dropped. Nothing is kept between calls, and
 * the views point into the caller's text until a name is copied into its entry. Names are passed
 * on as the server sent them, so a caller must ask IsSafeLocalName before using one as a local
 * file name.
 */
#include "platform/net/ftp_listing.h"

#include <array>
#include <cctype>
#include <charconv>

namespace plat {

namespace {

// Taking an unsigned char keeps bytes from 128 up, as in UTF-8 names, from turning negative and
// counting as control characters.
bool IsControl(unsigned char c) { return c < 32 || c == 127; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A size that does not fit 63 bits is taken as unknown rather than wrapped.
int64_t ParseSize(std::string_view s) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be the number: "12x" stops early and gives 0, and 9223372036854775808 is
  // out of range and gives 0 too.
  return ec == std::errc() && end == s.data() + s.size() && value >= 0 ? value : 0;
}

// The line split into words, each with where it starts.
struct Word {
  std::string_view text;
  size_t start;
};
// Stops after maxWords words; the rest of the line stays reachable through the start offsets and
// RestAfter.
std::vector<Word> SplitWords(std::string_view line, size_t maxWords) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size() && words.size() < maxWords) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    words.push_back({line.substr(start, i - start), start});
  }
  return words;
}

// The rest of the line after the word: the name starts after the blanks
// that follow it, so that names keep their inner spaces.
std::string_view RestAfter(std::string_view line, const Word& word) {
  size_t i = word.start + word.text.size();
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return line.substr(i);
}

bool IsMonth(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
  for (auto m : kMonths)
    if (EqualsNoCase(word, m)) return true;
  return false;
}

// "12:30" or a year.
bool IsTimeOrYear(std::string_view word) {
  const size_t colon = word.find(':');
  if (colon == std::string_view::npos) return AllDigits(word) && word.size() == 4;
  return AllDigits(word.substr(0, colon)) && AllDigits(word.substr(colon + 1));
}

// Reads line[0] before testing the length, so the line must not be empty; ParseListLine sees to
// that.
std::optional<FtpListEntry> ParseUnixLine(std::string_view line) {
  const char type = line[0];
  if (std::string_view("-dlbcps").find(type) == std::string_view::npos || line.size() < 10) return std::nullopt;
  // Owner and group columns vary between servers; the date (month, day,
  // time or year) after the size is what anchors the name.
  const auto words = SplitWords(line, 12);
  // For "-rw-r--r-- 1 u g 12 Jan 01 2020 name" the match is at k = 5: "12" before it is the size,
  // "01" and "2020" follow, and the name is what remains. Numbers are required on both sides, so
  // an owner called "may" followed by a group name is not taken for the month. Starting at 2 keeps
  // the size column clear of the mode column.
  for (size_t k = 2; k + 2 < words.size(); ++k) {
    if (!IsMonth(words[k].text) || !AllDigits(words[k - 1].text) || !AllDigits(words[k + 1].text) ||
        !IsTimeOrYear(words[k + 2].text))
      continue;
    std::string_view name = RestAfter(line, words[k + 2]);
    // A link line reads "name -> target", and only the part before the first arrow is the name. A
    // link is listed as a file, even when it leads to a folder.
    if (type == 'l') {
      const size_t arrow = name.find(" -> ");
      if (arrow != std::string_view::npos) name = name.substr(0, arrow);
    }
    if (name.empty()) return std::nullopt;
    FtpListEntry entry;
    entry.name = std::string(name);
    entry.isFolder = type == 'd';
    entry.size = entry.isFolder ? 0 : ParseSize(words[k - 1].text);
    return entry;
  }
  return std::nullopt;
}

// "01-15-20" or "01-15-2020".
bool IsDosDate(std::string_view w) {
  // The size test comes first, which keeps w[2], w[5] and the substr calls in range. The year is
  // what remains from position 6: two digits or four.
  return (w.size() == 8 || w.size() == 10) && w[2] == '-' && w[5] == '-' && AllDigits(w.substr(0, 2)) &&
         AllDigits(w.substr(3, 2)) && AllDigits(w.substr(6));
}

// "10:30AM", "10:30PM" or "22:30".
bool IsDosTime(std::string_view w) {
  // The suffix is cut off before the colon is sought, so "10:30AM" is tested as "10" and "30".
  if (w.size() >= 2 && (EqualsNoCase(w.substr(w.size() - 2), "am") || EqualsNoCase(w.substr(w.size() - 2), "pm")))
    w.remove_suffix(2);
  const size_t colon = w.find(':');
  return colon != std::string_view::npos && AllDigits(w.substr(0, colon)) && AllDigits(w.substr(colon + 1));
}

std::optional<FtpListEntry> ParseDosLine(std::string_view line) {
  // Three words are enough: date, time, and "<DIR>" or a size. The name is taken from the rest of
  // the line, so "My Files" keeps its space.
  const auto words = SplitWords(line, 3);
  if (words.size() < 3 || !IsDosDate(words[0].text) || !IsDosTime(words[1].text)) return std::nullopt;
  FtpListEntry entry;
  if (EqualsNoCase(words[2].text, "<dir>")) {
    entry.isFolder = true;
  } else if (AllDigits(words[2].text)) {
    entry.size = ParseSize(words[2].text);
  } else {
    return std::nullopt;
  }
  const std::string_view name = RestAfter(line, words[2]);
  if (name.empty()) return std::nullopt;
  entry.name = std::string(name);
  return entry;
}

}  // namespace

std::optional<FtpListEntry> ParseMlsdLine(std::string_view line) {
  // The facts end at the first space; everything after it is the name.
  const size_t space = line.find(' ');
  // A space at the very end means that there is no name, so the line is no entry.
  if (space == std::string_view::npos || space + 1 >= line.size()) return std::nullopt;
  std::string_view facts = line.substr(0, space);
  FtpListEntry entry;
  entry.name = std::string(line.substr(space + 1));
  bool typed = false;
  while (!facts.empty()) {
    const size_t semi = facts.find(';');
    const std::string_view fact = facts.substr(0, semi);
    // Facts are eaten from the front. In "type=file;size=12;" nothing is left after the last
    // semicolon, which ends the loop.
    facts = semi == std::string_view::npos ? std::string_view() : facts.substr(semi + 1);
    const size_t eq = fact.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = fact.substr(0, eq), value = fact.substr(eq + 1);
    if (EqualsNoCase(key, "type")) {
      typed = true;
      // "cdir" and "pdir" stand for the listed folder itself and its parent; both come out as
      // folder entries and are not filtered.
      entry.isFolder = EqualsNoCase(value, "dir") || EqualsNoCase(value, "cdir") || EqualsNoCase(value, "pdir");
    } else if (EqualsNoCase(key, "size")) {
      entry.size = AllDigits(value) ? ParseSize(value) : 0;
    }
  }
  // A line without a type fact is not taken as an entry, which keeps out other text that happens
  // to contain a space.
  if (!typed) return std::nullopt;
  // Done after the loop because the size fact may come before the type fact.
  if (entry.isFolder) entry.size = 0;
  return entry;
}

std::optional<FtpListEntry> ParseListLine(std::string_view line) {
  if (line.empty()) return std::nullopt;
  if (auto unix = ParseUnixLine(line)) return unix;
  return ParseDosLine(line);
}

std::vector<FtpListEntry> ParseFtpListing(std::string_view text, bool mlsd) {
  std::vector<FtpListEntry> entries;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    // The npos case must be handled apart, since lf + 1 would wrap to 0 and read the same text
    // again.
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto entry = mlsd ? ParseMlsdLine(line) : ParseListLine(line);
    if (entry) entries.push_back(std::move(*entry));
  }
  return entries;
}

bool FeaturesOfferMlsd(std::string_view featAnswer) {
  while (!featAnswer.empty()) {
    const size_t lf = featAnswer.find('\n');
    std::string_view line = featAnswer.substr(0, lf);
    featAnswer = lf == std::string_view::npos ? std::string_view() : featAnswer.substr(lf + 1);
    // Feature lines start with one space; the reply's own lines start with digits.
    if (line.empty() || line[0] != ' ') continue;
    while (!line.empty() && line[0] == ' ') line.remove_prefix(1);
    // The character after "MLST" is checked so that a longer feature name with the same start does
    // not match. The prefix test has already proved a length of at least 4, so line[4] exists
    // whenever the size is not 4.
    if (StartsWithNoCase(line, "mlst") && (line.size() == 4 || line[4] == ' ' || line[4] == '\r')) return true;
  }
  return false;
}

bool IsSafeFtpText(std::string_view text) {
  for (unsigned char c : text)
    if (IsControl(c)) return false;
  return true;
}

bool IsSafeFtpHost(std::string_view host) {
  if (host.empty()) return false;
  // A ':' is let through because IPv6 addresses contain it; FtpUrl puts brackets around such a
  // host.
  for (unsigned char c : host)
    if (IsControl(c) || c == ' ' || c == '@' || c == '/' || c == '#' || c == '?' || c == '\\') return false;
  return true;
}

bool IsSafeLocalName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Both kinds of slash are refused, so the name cannot lead into another folder. Names that
  // merely begin with a dot pass.
  for (unsigned char c : name)
    if (IsControl(c) || c == '/' || c == '\\') return false;
  return true;
}

}  // namespace plat
