#pragma once
// Spell checking the page view: what the walk asks of a spelling engine,
// the engine over the system's Hunspell dictionary, and the pure steps of
// the walk over the layout's tokens.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/engine/page_record.h"

// The messages of a check.
inline constexpr const char* kDoneSpellChecking = "Done spell checking";
inline constexpr const char* kErrorOpeningDictionary = "Error openning spelling dictionary";

class SpellEngine {
 public:
  virtual ~SpellEngine() = default;
  virtual bool Check(const std::string& word) = 0;
  // The engine's suggestions, best first, as UTF-8 user text.
  virtual std::vector<std::string> Suggest(const std::string& word) = 0;
};

// At most this many suggestions are offered.
inline constexpr size_t kMaxSpellSuggestions = 10;

// The dictionary named by the "spell_dictionary" setting (the system's en_US
// one when unset); null when it cannot be read.
std::unique_ptr<SpellEngine> OpenDictionaryEngine();
// What the page views open their engine with (tests put a word list here);
// an empty function restores the dictionary.
void SetSpellEngineFactory(std::function<std::unique_ptr<SpellEngine>()> factory);
std::unique_ptr<SpellEngine> OpenSpellEngine();

// The token the walk takes at `caret`: the first whose last byte lies after
// the caret, or on it when the token is text (a tag or an entity ending on
// the caret is behind it). Found by binary search over the token ends; -1
// when none is left. With `shift`, the layout's offsets lie that many bytes
// before the text's from the caret on (the walk's own replacements since
// the layout, all before the caret).
int SpellTokenAt(const PageRecord& page, std::string_view text, int caret, int shift = 0);
// The word from `start`, before `end`, as page text: its run of letters
// 'A' to 'Z' and 'a' to 'z' and of references (ended by ';') to the letters
// above 127, which are letters of the word like the others.
std::string LetterRunAt(std::string_view text, int start, int end);
// Whether the walk passes the word (user text) over: empty, or capitals
// without a small letter.
bool PassedOverWord(std::string_view word);
// The suggestions offered for `word`: the first `kMaxSpellSuggestions`, with
// a small first letter made a capital when the word begins with one.
std::vector<std::string> OfferedSuggestions(std::string_view word, std::vector<std::string> suggestions);
// Whether `word` (page text) still stands at `pos` as a whole run of letters.
bool WordStillAt(std::string_view text, int pos, std::string_view word);
