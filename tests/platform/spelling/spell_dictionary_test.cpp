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
