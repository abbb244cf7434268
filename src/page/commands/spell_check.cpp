#include "page/commands/spell_check.h"

#include <algorithm>

#include "page/editing/tokens.h"
#include "platform/ini/ini_file.h"
#include "platform/spelling/spell_dictionary.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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
  end = std::min(end, static_cast<int>(text.size()));
  int i = std::max(start, 0);
  while (i < end && IsLetter(text[i])) ++i;
  return std::string(text.substr(static_cast<size_t>(std::max(start, 0)), static_cast<size_t>(std::max(0, i - start))));
}

bool PassedOverWord(std::string_view word) {
  return std::none_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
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
  if (text.substr(static_cast<size_t>(pos), word.size()) != word) return false;
  const size_t after = static_cast<size_t>(pos) + word.size();
  return after >= text.size() || !IsLetter(text[after]);
}
