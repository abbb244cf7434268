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

// Every dictionary is asked in the encoding its SET line names and answers
// in UTF-8: Latin-2, Latin-9 and Windows-1251 words found, and suggested.
TEST(SpellDictionary, ADictionaryIsAskedInTheEncodingItNames) {
  struct Case {
    const char* set;
    const char* word;     // as the dictionary holds it
    const char* utf8;     // the same word as the program asks it
    const char* typo;     // a near miss whose suggestions hold the word
  };
  const Case cases[] = {
      {"ISO8859-2", "\xbelu\xbbou\xe8k\xfd", "\xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd", "zlu\xc5\xa5ou\xc4\x8dk\xc3\xbd"},
      {"ISO8859-15", "\xa4uro\xbd", "\xe2\x82\xacuro\xc5\x93", "euro\xc5\x93"},
      {"microsoft-cp1251", "\xea\xee\xf8\xea\xe0", "\xd0\xba\xd0\xbe\xd1\x88\xd0\xba\xd0\xb0",
       "\xd0\xba\xd0\xbe\xd1\x88\xd0\xba"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    pvtest::TempDir temp;
    // Suggestions try the word's own letters.
    pvtest::WriteFile(temp.path() / "x.aff", std::string("SET ") + c.set + "\nTRY " + c.word + "\n");
    pvtest::WriteFile(temp.path() / "x.dic", std::string("1\n") + c.word + "\n");
    auto dict = plat::SpellDictionary::Open((temp.path() / "x.dic").string());
    ASSERT_NE(dict, nullptr);
    EXPECT_TRUE(dict->Check(c.utf8));
    EXPECT_FALSE(dict->Check(c.typo));
    const auto suggestions = dict->Suggest(c.typo, 10);
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), c.utf8), suggestions.end());
  }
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
