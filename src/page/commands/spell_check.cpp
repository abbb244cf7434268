#include "page/commands/spell_check.h"

#include <algorithm>

#include "page/editing/tokens.h"
#include "page/engine/entities.h"
#include "platform/ini/ini_file.h"
#include "platform/spelling/spell_dictionary.h"

namespace {

bool IsLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The letters above 127 a word may hold: Latin-1's and the Latin
// extensions' (the multiplication and division signs are none).
bool IsAccentedLetter(char32_t c) { return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7; }

// Latin-1's small letters stand from sharp s on (division sign aside); a
// letter beyond Latin-1 counts as one, so that a word with one is checked.
bool IsSmallLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7 && IsAccentedLetter(c)); }

// The bytes of the letter at `i` of page text: one for 'A' to 'Z' and 'a'
// to 'z', a reference's for a letter above 127; 0 for anything else.
size_t LetterLengthAt(std::string_view text, size_t i) {
  if (i >= text.size()) return 0;
  if (IsLetter(static_cast<unsigned char>(text[i]))) return 1;
  size_t length = 0;
  return IsAccentedLetter(ReferenceAt(text, i, length)) ? length : 0;
}

class DictionaryEngine : public SpellEngine {
 public:
  explicit DictionaryEngine(std::unique_ptr<plat::SpellDictionary> dictionary) : dictionary_(std::move(dictionary)) {}
  bool Check(const std::string& word) override { return dictionary_->Check(word); }
  std::vector<std::string> Suggest(const std::string& word) override {
    return dictionary_->Suggest(word, kMaxSpellSuggestions);
  }

 private:
  std::unique_ptr<plat::SpellDictionary> dictionary_;
};

std::function<std::unique_ptr<SpellEngine>()>& Factory() {
  static std::function<std::unique_ptr<SpellEngine>()> factory;
  return factory;
}

}  // namespace

std::unique_ptr<SpellEngine> OpenDictionaryEngine() {
  const std::string path =
      plat::UserSettings().GetString("Settings", "spell_dictionary", plat::DefaultSpellDictionaryPath());
  auto dictionary = plat::SpellDictionary::Open(path);
  if (!dictionary) return nullptr;
  return std::make_unique<DictionaryEngine>(std::move(dictionary));
}

void SetSpellEngineFactory(std::function<std::unique_ptr<SpellEngine>()> factory) { Factory() = std::move(factory); }

std::unique_ptr<SpellEngine> OpenSpellEngine() { return Factory() ? Factory()() : OpenDictionaryEngine(); }

int SpellTokenAt(const PageRecord& page, std::string_view text, int caret, int shift) {
  const int n = TokenCountOf(page);
  const auto ends = page.m_TokenEnd.begin();
  caret -= shift;
  int k = static_cast<int>(std::upper_bound(ends, ends + n, caret) - ends);
  if (k < n && page.m_TokenEnd[k] == caret + 1) {
    const char first = ByteAt(text, page.m_TokenStart[k] + shift);
    if (first == '<' || first == '&') ++k;
  }
  return k < n ? k : -1;
}

std::string LetterRunAt(std::string_view text, int start, int end) {
  const size_t from = static_cast<size_t>(std::max(start, 0));
  const size_t last = static_cast<size_t>(std::clamp(end, 0, static_cast<int>(text.size())));
  size_t i = from;
  for (size_t n; i < last && (n = LetterLengthAt(text, i)) > 0 && i + n <= last;) i += n;
  return std::string(text.substr(from, i > from ? i - from : 0));
}

bool PassedOverWord(std::string_view word) {
  for (size_t i = 0; i < word.size();) {
    bool legacy = false;
    if (IsSmallLetter(NextUserCodePoint(word, i, legacy))) return false;
  }
  return true;
}

std::vector<std::string> OfferedSuggestions(std::string_view word, std::vector<std::string> suggestions) {
  if (suggestions.size() > kMaxSpellSuggestions) suggestions.resize(kMaxSpellSuggestions);
  if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z')
    for (std::string& s : suggestions)
      if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return suggestions;
}

bool WordStillAt(std::string_view text, int pos, std::string_view word) {
  if (pos < 0 || static_cast<size_t>(pos) + word.size() > text.size()) return false;
  return text.substr(static_cast<size_t>(pos), word.size()) == word &&
         LetterRunAt(text, pos, static_cast<int>(text.size())) == word;
}
