#include "platform/spelling/spell_dictionary.h"

#include <hunspell.hxx>

#include <filesystem>
#include <fstream>

namespace plat {

namespace {

bool IsReadableFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  return in.good() && in.peek() != std::ifstream::traits_type::eof();
}

// Dictionaries not in UTF-8 are in ISO 8859-1 in practice.
std::string Latin1ToUtf8(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

struct SpellDictionary::Impl {
  Impl(const std::string& aff, const std::string& dic) : hunspell(aff.c_str(), dic.c_str()) {
    utf8 = hunspell.get_dict_encoding() == "UTF-8";
  }
  Hunspell hunspell;
  bool utf8 = true;
};

std::string DefaultSpellDictionaryPath() { return "/usr/share/hunspell/en_US.dic"; }

std::unique_ptr<SpellDictionary> SpellDictionary::Open(const std::string& dicPath) {
  const std::filesystem::path dic(dicPath);
  const std::string aff = std::filesystem::path(dic).replace_extension(".aff").string();
  if (dic.extension() != ".dic" || !IsReadableFile(dicPath) || !IsReadableFile(aff)) return nullptr;
  return std::unique_ptr<SpellDictionary>(new SpellDictionary(std::make_unique<Impl>(aff, dicPath)));
}

SpellDictionary::SpellDictionary(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SpellDictionary::~SpellDictionary() = default;

bool SpellDictionary::Check(const std::string& word) const { return impl_->hunspell.spell(word); }

std::vector<std::string> SpellDictionary::Suggest(const std::string& word, size_t max) const {
  std::vector<std::string> out = impl_->hunspell.suggest(word);
  if (out.size() > max) out.resize(max);
  if (!impl_->utf8)
    for (std::string& s : out) s = Latin1ToUtf8(s);
  return out;
}

}  // namespace plat
