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

// A UTF-8 word in ISO 8859-1; false when it holds a character beyond it
// (no such word is in the dictionary) or is no UTF-8.
bool Utf8ToLatin1(const std::string& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if ((c != 0xC2 && c != 0xC3) || i + 1 >= s.size()) return false;
    const auto next = static_cast<unsigned char>(s[++i]);
    if ((next & 0xC0) != 0x80) return false;
    out += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
  }
  return true;
}

}  // namespace

struct SpellDictionary::Impl {
  Impl(const std::string& aff, const std::string& dic) : hunspell(aff.c_str(), dic.c_str()) {
    utf8 = hunspell.get_dict_encoding() == "UTF-8";
  }
  // The word in the dictionary's encoding; false when it cannot be written so.
  bool Encoded(const std::string& word, std::string& out) const {
    if (utf8) {
      out = word;
      return true;
    }
    return Utf8ToLatin1(word, out);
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

bool SpellDictionary::Check(const std::string& word) const {
  std::string encoded;
  return impl_->Encoded(word, encoded) && impl_->hunspell.spell(encoded);
}

std::vector<std::string> SpellDictionary::Suggest(const std::string& word, size_t max) const {
  std::string encoded;
  if (!impl_->Encoded(word, encoded)) return {};
  std::vector<std::string> out = impl_->hunspell.suggest(encoded);
  if (out.size() > max) out.resize(max);
  if (!impl_->utf8)
    for (std::string& s : out) s = Latin1ToUtf8(s);
  return out;
}

}  // namespace plat
