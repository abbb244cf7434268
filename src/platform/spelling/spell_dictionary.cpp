#include "platform/spelling/spell_dictionary.h"

#include <hunspell.hxx>
#include <iconv.h>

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

// Text between two encodings through the C library's converters; a text
// with a character the other side lacks, or malformed, does not convert.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (Ready()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  bool Convert(const std::string& in, std::string& out) const {
    out.clear();
    if (!Ready()) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // No encoding a dictionary names takes more than four bytes a character.
    std::string buffer(in.size() * 4 + 8, '\0');
    char* from = const_cast<char*>(in.data());
    char* to = buffer.data();
    size_t fromLeft = in.size(), toLeft = buffer.size();
    constexpr size_t kFailed = static_cast<size_t>(-1);
    if (iconv(cd_, &from, &fromLeft, &to, &toLeft) == kFailed || iconv(cd_, nullptr, nullptr, &to, &toLeft) == kFailed)
      return false;
    out.assign(buffer.data(), buffer.size() - toLeft);
    return true;
  }

 private:
  iconv_t cd_;
};

// The C library's name of the encoding an .aff file's SET line names:
// Hunspell spells two of its encodings its own way.
std::string ConverterName(const std::string& set) {
  if (set.rfind("microsoft-", 0) == 0) return set.substr(10);
  if (set == "TIS620-2533") return "TIS-620";
  return set;
}

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

// Hunspell reads words in the encoding the dictionary is written in (its
// .aff's SET line, ISO 8859-1 without one) and answers in it too.
struct SpellDictionary::Impl {
  Impl(const std::string& aff, const std::string& dic)
      : hunspell(aff.c_str(), dic.c_str()),
        encoding(hunspell.get_dict_encoding()),
        utf8(encoding == "UTF-8"),
        toDictionary(ConverterName(encoding), "UTF-8"),
        fromDictionary("UTF-8", ConverterName(encoding)) {}
  // The word in the dictionary's encoding; false when it cannot be written
  // so (no word of the dictionary holds a character its encoding lacks).
  bool Encoded(const std::string& word, std::string& out) const {
    if (utf8 || (!toDictionary.Ready() && IsAscii(word))) {
      out = word;
      return true;
    }
    return toDictionary.Convert(word, out);
  }
  // A word of the dictionary as UTF-8; false when it does not convert.
  bool Decoded(const std::string& word, std::string& out) const {
    if (utf8 || (!fromDictionary.Ready() && IsAscii(word))) {
      out = word;
      return true;
    }
    return fromDictionary.Convert(word, out);
  }
  Hunspell hunspell;
  std::string encoding;
  bool utf8;
  Converter toDictionary, fromDictionary;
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
  std::vector<std::string> out;
  std::string decoded;
  for (const std::string& s : impl_->hunspell.suggest(encoded))
    if (out.size() < max && impl_->Decoded(s, decoded)) out.push_back(decoded);
  return out;
}

}  // namespace plat
