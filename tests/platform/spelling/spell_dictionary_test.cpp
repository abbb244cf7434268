// The system's en_US dictionary through Hunspell, and dictionaries that
// cannot be read.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/spelling/spell_dictionary.h"
#include "support/test_support.h"

namespace {

TEST(SpellDictionary, TheRealDictionaryAcceptsAndSuggests) {
  auto dict = plat::SpellDictionary::Open(plat::DefaultSpellDictionaryPath());
  ASSERT_NE(dict, nullptr);
  EXPECT_TRUE(dict->Check("the"));
  EXPECT_TRUE(dict->Check("The"));
  EXPECT_FALSE(dict->Check("recieve"));
  const auto suggestions = dict->Suggest("recieve", 10);
  EXPECT_LE(suggestions.size(), 10u);
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "receive"), suggestions.end());
}

// A dictionary in ISO 8859-1 is asked and answers in UTF-8 all the same.
TEST(SpellDictionary, ALatin1DictionaryTakesAndGivesUtf8) {
  pvtest::TempDir temp;
  pvtest::WriteFile(temp.path() / "fr.aff", "SET ISO8859-1\nTRY e\xe9\xe8\n");
  pvtest::WriteFile(temp.path() / "fr.dic", "2\ncaf\xe9\ncr\xe8me\n");
  auto dict = plat::SpellDictionary::Open((temp.path() / "fr.dic").string());
  ASSERT_NE(dict, nullptr);
  EXPECT_TRUE(dict->Check("caf\xc3\xa9"));
  EXPECT_TRUE(dict->Check("cr\xc3\xa8me"));
  EXPECT_FALSE(dict->Check("cafe"));
  EXPECT_FALSE(dict->Check("caf\xe2\x82\xac"));  // a character beyond ISO 8859-1
  const auto suggestions = dict->Suggest("cafe", 10);
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "caf\xc3\xa9"), suggestions.end());
}

TEST(SpellDictionary, ADictionaryThatCannotBeReadIsNotOpened) {
  pvtest::TempDir temp;
  const std::string empty = (temp.path() / "empty.dic").string();
  pvtest::WriteFile(temp.path() / "empty.dic", "");
  pvtest::WriteFile(temp.path() / "empty.aff", "SET UTF-8\n");
  pvtest::WriteFile(temp.path() / "lone.dic", "1\nword\n");
  const std::string cases[] = {
      (temp.path() / "missing.dic").string(),
      empty,
      (temp.path() / "lone.dic").string(),  // no .aff beside it
      temp.path().string(),                  // a folder
  };
  for (const std::string& path : cases) EXPECT_EQ(plat::SpellDictionary::Open(path), nullptr) << path;
}

}  // namespace
