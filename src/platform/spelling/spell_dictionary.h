#pragma once
// A spelling dictionary read by Hunspell: a .dic word list with the .aff
// rules of the same name beside it. Words and suggestions are UTF-8, also
// where the dictionary is written in another encoding (its SET line says which).

#include <memory>
#include <string>
#include <vector>

namespace plat {

// Where the en_US dictionary of the system's Hunspell package lies.
std::string DefaultSpellDictionaryPath();

class SpellDictionary {
 public:
  // Opens `dicPath` and its .aff; null when either is not a readable file
  // (Hunspell itself would open nothing and reject every word).
  static std::unique_ptr<SpellDictionary> Open(const std::string& dicPath);
  ~SpellDictionary();
  SpellDictionary(const SpellDictionary&) = delete;
  SpellDictionary& operator=(const SpellDictionary&) = delete;

  bool Check(const std::string& word) const;
  // The dictionary's suggestions, best first, at most `max`.
  std::vector<std::string> Suggest(const std::string& word, size_t max) const;

 private:
  struct Impl;
  explicit SpellDictionary(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
