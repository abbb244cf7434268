// Reading what FTP servers list, and which names may go into a command or
// onto the local disk.
#include <gtest/gtest.h>

#include "platform/net/ftp_listing.h"

namespace {

// One listing line and what it should parse to. When entry is false, the loop stops before the
// name, folder and size are looked at, so their values in such rows are fillers.
struct LineCase {
  const char* line;
  // Picks the parser: ParseMlsdLine when true, ParseListLine when false. The latter has to tell
  // the Unix and DOS forms apart by itself.
  bool mlsd;
  bool entry;          // false: the line is not an entry
  const char* name;
  bool folder;
  // Folders report 0 even where the line shows 4096. A negative MLSD size, or one too long for 64
  // bits, also becomes 0 while the entry is kept.
  int64_t size;
};

TEST(FtpListing, LinesOfEachFormat) {
  // Blanks inside a name survive, and a link's name ends before its arrow. One Unix row has no
  // group column, so the size cannot be found by counting columns from the left. The name ../x
  // parses as it stands, because refusing names is the task of the checks tested further down.
  const LineCase cases[] = {
      // MLSD
      {"type=file;size=1234;modify=20200101120000; index.htm", true, true, "index.htm", false, 1234},
      {"Type=DIR;Modify=20200101120000; pub", true, true, "pub", true, 0},
      {"type=cdir; .", true, true, ".", true, 0},
      {"type=pdir; ..", true, true, "..", true, 0},
      {"type=file;size=5; name with  two spaces", true, true, "name with  two spaces", false, 5},
      {"type=file;size=99999999999; huge.iso", true, true, "huge.iso", false, 99999999999LL},
      {"type=file;size=99999999999999999999999; wraps", true, true, "wraps", false, 0},
      {"type=file;size=-4; negative", true, true, "negative", false, 0},
      {"type=file;size=7;", true, false, "", false, 0},
      {"size=7; untyped", true, false, "", false, 0},
      {"", true, false, "", false, 0},
      // Unix LIST
      {"-rw-r--r--    1 owner    group        1024 Jan 05 12:30 a.htm", false, true, "a.htm", false, 1024},
      {"drwxr-xr-x    2 owner    group        4096 Dec 31  2019 html", false, true, "html", true, 0},
      {"-rw-r--r-- 1 owner 17 Mar  3 2021 no group.txt", false, true, "no group.txt", false, 17},
      {"lrwxrwxrwx 1 o g 11 Feb 10 09:00 latest -> release-1.2", false, true, "latest", false, 11},
      {"-rw-r--r-- 1 o g 6000000000 Jul  4 2022 big.bin", false, true, "big.bin", false, 6000000000LL},
      {"-rw-r--r-- 1 o g 3 Jul  4 2022 ../x", false, true, "../x", false, 3},
      {"total 12", false, false, "", false, 0},
      {"-rw-r--r-- 1 o g 3 Jul  4 2022", false, false, "", false, 0},
      {"-rw-r--r-- 1 o g x Jul  4 2022 name", false, false, "", false, 0},
      // DOS LIST
      {"01-15-20  10:30AM       <DIR>          Old Stuff", false, true, "Old Stuff", true, 0},
      {"01-15-2020  10:30PM              4096 readme.txt", false, true, "readme.txt", false, 4096},
      {"12-01-19  22:15                   12 a b", false, true, "a b", false, 12},
      {"01-15-20  10:30AM       <DIR>", false, false, "", false, 0},
      {"01/15/20  10:30AM   12 slash-date", false, false, "", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto entry = c.mlsd ? plat::ParseMlsdLine(c.line) : plat::ParseListLine(c.line);
    // This has to be an ASSERT, because the checks below read through the optional.
    ASSERT_EQ(entry.has_value(), c.entry);
    if (!entry) continue;
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(entry->isFolder, c.folder);
    EXPECT_EQ(entry->size, c.size);
  }
}

TEST(FtpListing, WholeAnswersSplitOnLineEndsAndSkipOtherLines) {
  // The text mixes CRLF and bare LF, and both must end a line.
  const auto unix = plat::ParseFtpListing(
      "total 2\r\n-rw-r--r-- 1 o g 3 Jan 01 2020 a\r\ndrwxr-xr-x 2 o g 0 Jan 01 2020 b\nnoise\n", false);
  // The total line and the noise line are dropped without ending the parse.
  ASSERT_EQ(unix.size(), 2u);
  EXPECT_EQ(unix[0].name, "a");
  EXPECT_EQ(unix[1].name, "b");
  EXPECT_TRUE(unix[1].isFolder);
  // A CR inside a name stays in it (and the name is then refused wherever it
  // would be used); only the line's own CR goes.
  const auto mlsd = plat::ParseFtpListing("type=file;size=1; odd\rname\r\ntype=file;size=2; last", true);
  // The last line has no line end and still counts.
  ASSERT_EQ(mlsd.size(), 2u);
  EXPECT_EQ(mlsd[0].name, "odd\rname");
  EXPECT_EQ(mlsd[1].name, "last");
}

TEST(FtpListing, FeaturesOfferMlsdOnlyThroughMlst) {
  // The feature is matched as a whole word in any case: mlst counts and MLSTX does not.
  EXPECT_TRUE(plat::FeaturesOfferMlsd("211-Features supported:\r\n EPSV\r\n MLST type*;size*;\r\n211 End FEAT.\r\n"));
  EXPECT_TRUE(plat::FeaturesOfferMlsd("211-Features:\n mlst\n211 End\n"));
  EXPECT_FALSE(plat::FeaturesOfferMlsd("211-Features supported:\r\n EPSV\r\n SIZE\r\n211 End FEAT.\r\n"));
  EXPECT_FALSE(plat::FeaturesOfferMlsd("211-Features:\r\n MLSTX\r\n211 End\r\n"));
  // An error reply that merely mentions MLST is not a feature list.
  EXPECT_FALSE(plat::FeaturesOfferMlsd("500 MLST not understood\r\n"));
}

TEST(FtpListing, NamesThatMayBeUsed) {
  struct Case {
    std::string text;
    // The three answers are separate. A name like a/b may be sent in a command but is no single
    // local name, and .. passes as a host while it is refused locally. Control characters, DEL
    // included, fail all three, and bytes above 0x7f pass all three.
    bool command, host, local;
  };
  // The text with a NUL is joined from parts, since a string built from a plain literal would end
  // at that byte.
  const Case cases[] = {
      {"index.htm", true, true, true},
      {"name with spaces", true, false, true},
      {"a/b", true, false, false},
      {"a\\b", true, false, false},
      {"..", true, true, false},
      {".", true, true, false},
      {"../x", true, false, false},
      {"", true, false, false},
      {"evil\r\nDELE x", false, false, false},
      {"nul" + std::string(1, '\0') + "x", false, false, false},
      {"tab\tname", false, false, false},
      {"del\x7f", false, false, false},
      {"user@host", true, false, true},
      {"host#frag", true, false, true},
      {"host?q", true, false, true},
      {"caf\xc3\xa9", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(plat::IsSafeFtpText(c.text), c.command);
    EXPECT_EQ(plat::IsSafeFtpHost(c.text), c.host);
    EXPECT_EQ(plat::IsSafeLocalName(c.text), c.local);
  }
}

}  // namespace
