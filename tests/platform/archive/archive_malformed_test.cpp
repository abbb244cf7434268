// Damaged and hostile input: each case fails cleanly through the entry point
// (no crash, no huge allocation) and says why.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive_test_util.h"
#include "platform/archive/archive.h"

namespace {

using archivetest::AllClasses;
using archivetest::Names;
using archivetest::Unhex;

std::string HexText(const std::string& s) { return archivetest::Hex({s.begin(), s.end()}); }

using Reader = std::function<void(plat::Archive&)>;

// The readers drop their results, since a case passes only when the read itself fails.
const Reader kU32 = [](plat::Archive& a) { a.ReadU32(); };
const Reader kString = [](plat::Archive& a) { a.ReadString(); };
const Reader kStrings = [](plat::Archive& a) { a.ReadStringArray(); };
const Reader kWords = [](plat::Archive& a) { a.ReadWordArray(); };
// Several reads, because some cases put a valid object first and the bad tag after it.
const Reader kOwned = [](plat::Archive& a) {
  for (int i = 0; i < 4; ++i) a.ReadObject(AllClasses());
};
const Reader kShared = [](plat::Archive& a) {
  for (int i = 0; i < 4; ++i) a.ReadSharedObject(AllClasses());
};
// Accepts CStringArray alone, so a CTagged entry that the full list would take is refused.
const Reader kOnlyNames = [](plat::Archive& a) {
  a.ReadObject({{"CStringArray", {0}, [] { return std::make_unique<Names>(); }}});
};

TEST(ArchiveMalformed, EveryCaseFailsCleanly) {
  // A new class entry is ffff, the schema, the name length and the name: 0c00 is 12 for
  // CStringArray. In a stream that begins with it, the class gets number 1 and the object after it
  // number 2.
  const std::string names = "ffff" "0000" "0c00" + HexText("CStringArray");
  const std::string tagged = "ffff" "0100" "0700" + HexText("CTagged");
  // In a short tag the bit 0x8000 marks a class, so after names + "0000" the tag 0280 asks for
  // class 2, which is an object, and 0100 refers back to object 1, which is a class. ff7f
  // announces a four-byte number, whose top bit marks a class. Schema 9 fails because CTagged
  // accepts only 1 and 2. In the last case object 2 is the outer object itself, still being read
  // as an owned one.
  const struct {
    const char* name;
    std::string hex;
    Reader read;
  } cases[] = {
      {"short integer", "010203", kU32},
      {"empty input", "", kString},
      {"string longer than the file", "05616263", kString},
      {"string word length past end", "ff0001" "61", kString},
      {"string dword length 0xFFFFFFFF", "ffffff" "ffffffff" "61", kString},
      {"utf-16 string past end", "fffeff" "03" "4100", kString},
      {"truncated length prefix", "ffff", kString},
      {"count 0xFFFFFFFF of strings", "ffff" "ffffffff" "00", kStrings},
      {"count 0xFFFF of words", "ffff" "ffff0000" "0000", kWords},
      {"word count past end", "0300" "01000200", kWords},
      {"unknown class", "ffff" "0000" "0500" + HexText("CEvil"), kOwned},
      {"class not in this call's list", tagged + "0100" "00", kOnlyNames},
      {"schema not accepted", "ffff" "0900" "0700" + HexText("CTagged") + "0100" "00", kOwned},
      {"class name past end", "ffff" "0000" "ff00" "4141", kOwned},
      {"class index 0", "0080", kOwned},
      {"class index never defined", "0580", kOwned},
      {"class index of an object", names + "0000" "0280", kOwned},
      {"long class index past end", "ff7f" "05000080", kOwned},
      {"truncated long tag", "ff7f" "0100", kOwned},
      {"back-reference where none allowed", names + "0000" "0200", kOwned},
      {"back-reference never defined", names + "0000" "0900", kShared},
      {"back-reference to a class", names + "0000" "0100", kShared},
      {"long back-reference past end", "ff7f" "ffffff7f", kShared},
      {"object data past end", names + "0500" "0161", kOwned},
      {"nested reference to an owned object", tagged + "0100" "01" "0200", kOwned},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh string for each case, so a message from an earlier one cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(plat::LoadFromBytes(Unhex(c.hex), c.read, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ArchiveMalformed, DeepNestingFailsInsteadOfExhaustingTheStack) {
  std::string hex = "ffff" "0100" "0700" + HexText("CTagged") + "0000" "01";
  // Each round adds five bytes: the tag of class 1, the value 0 and a link byte of 1, which makes
  // Tagged::Serialize read another object inside this one. The chain is well formed and ends in a
  // null, so only its depth can be refused.
  for (int i = 0; i < 100000; ++i) hex += "0180" "0000" "01";
  hex += "0000";
  std::string error;
  EXPECT_FALSE(plat::LoadFromBytes(Unhex(hex), kOwned, &error));
  // The exact message shows that the depth limit stopped the load, not a lack of bytes.
  EXPECT_EQ(error, "objects nested too deeply");
}

TEST(ArchiveMalformed, ObjectOfAnotherTypeIsRefused) {
  // A valid CTagged with value 1 and no link. The class list accepts it, so the refusal comes from
  // the type asked for, Names.
  const std::string hex = "ffff" "0100" "0700" + HexText("CTagged") + "0100" "00";
  std::string error;
  EXPECT_FALSE(plat::LoadFromBytes(Unhex(hex), [](plat::Archive& a) {
    a.ReadObjectAs<Names>(AllClasses());
  }, &error));
}

TEST(ArchiveMalformed, FactoryThatGivesNothingFails) {
  const std::string hex = "ffff" "0000" "0c00" + HexText("CStringArray") + "0000";
  EXPECT_FALSE(plat::LoadFromBytes(Unhex(hex), [](plat::Archive& a) {
    // The class name and schema 0 both match, which leaves the null factory as the only reason to
    // fail.
    a.ReadObject({{"CStringArray", {0}, nullptr}});
  }));
}

}  // namespace
