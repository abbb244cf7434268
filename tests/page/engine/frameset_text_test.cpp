// Framesets read from the page text: the size-list scan with its
// all-percent mark, halving an entry, the children of a frameset and the
// frameset around a frame tag, and the frames wizard's layout texts.
#include <gtest/gtest.h>

#include "page/engine/frameset_text.h"
#include "page/engine/page_file.h"

namespace {

TEST(FramesetText, SizeListScan) {
  struct Case {
    const char* value;
    std::vector<std::string> entries;
    bool allPercent;
  };
  // An entry without a percent sign takes the all-percent mark away. An empty list keeps it, and
  // so does "-5.5%,x": the x is dropped, which leaves an empty entry that is skipped and has no
  // say.
  const Case cases[] = {
      {"50%,50%", {"50%", "50%"}, true},
      {"100,*,2*", {"100", "*", "2*"}, false},
      {" 20 %, * ,100", {"20%", "*", "100"}, false},
      {"20%,,*", {"20%", "*"}, false},  // an empty entry is skipped
      {"-5.5%,x", {"55%"}, true},       // signs, points and letters are ignored
      {"", {}, true},
      {"*", {"*"}, false},
      {"30%,70", {"30%", "70"}, false},
  };
  for (const Case& c : cases) {
    const FramesetSizeList list = ParseFramesetSizeList(c.value);
    EXPECT_EQ(list.entries, c.entries) << c.value;
    EXPECT_EQ(list.allPercent, c.allPercent) << c.value;
  }
  EXPECT_EQ(JoinFramesetSizeList({"1*", "1*", "*"}), "1*,1*,*");
  // The kind: cols wins over rows, neither is 0.
  EXPECT_EQ(FramesetKind(std::string("rows\0*\0cols\0*\0\0", 15)), kFramesetColumns);
  // Attributes come as name and value strings, each ended by a NUL, with one more NUL after the
  // last. The length is given because std::string would otherwise stop at the first NUL: 5 for
  // rows, 2 for the star and 1 for the end make 8.
  EXPECT_EQ(FramesetKind(std::string("rows\0*\0\0", 8)), kFramesetRows);
  // The literal is split because "\00" would be read as one octal escape, losing the digit 0 that
  // is the value.
  EXPECT_EQ(FramesetKind(std::string("border\0" "0\0\0", 10)), kFramesetNone);
}

TEST(FramesetText, HalvingAndDialogUnits) {
  struct Case {
    const char* entry;
    const char* first;
    const char* second;
  };
  // The first half is rounded down and the second takes the rest, so the sum is kept: 33% gives
  // 16% and 17%. A bare star has no number to halve and is doubled as it is.
  const Case cases[] = {{"100", "50", "50"}, {"33%", "16%", "17%"}, {"3*", "1*", "2*"}, {"*", "*", "*"}, {"7", "3", "4"}};
  for (const Case& c : cases) {
    std::vector<std::string> list = {"x", c.entry, "y"};
    HalveSizeEntry(list, 1);
    EXPECT_EQ(list, (std::vector<std::string>{"x", c.first, c.second, "y"})) << c.entry;
  }
  // Index 1 is past the end of a one-entry list, which must stay as it was.
  std::vector<std::string> untouched = {"50%"};
  HalveSizeEntry(untouched, 1);
  EXPECT_EQ(untouched.size(), 1u);

  std::string size;
  // The units are 0 for a plain number, 1 for percent and 2 for a star; going back, -1 also gives
  // a plain number.
  int unit = -1;
  SizeEntryToDialog("2*", size, unit);
  EXPECT_EQ(size + "/" + std::to_string(unit), "2/2");
  SizeEntryToDialog("30%", size, unit);
  EXPECT_EQ(size + "/" + std::to_string(unit), "30/1");
  SizeEntryToDialog("120", size, unit);
  EXPECT_EQ(size + "/" + std::to_string(unit), "120/0");
  EXPECT_EQ(SizeEntryFromDialog("30", 1), "30%");
  EXPECT_EQ(SizeEntryFromDialog("2", 2), "2*");
  EXPECT_EQ(SizeEntryFromDialog("120", 0), "120");
  EXPECT_EQ(SizeEntryFromDialog("120", -1), "120");
}

TEST(FramesetText, ChildrenAndEnclosingFrameset) {
  const std::string text =
      "<html><frameset cols=\"*,*\">\r\n<frame src=a.htm>\r\n<FRAMESET rows=\"*,*\"><frame><frame></frameset>\r\n"
      "</frameset></html>";
  // The position is both input and output: it goes in at the frameset's tag and comes out at its
  // closing tag. The nested frameset counts as one child and its own two frames are not added,
  // hence 2.
  int pos = static_cast<int>(text.find("<frameset"));
  EXPECT_EQ(CountFramesetChildren(text.data(), static_cast<int>(text.size()), pos), 2);
  EXPECT_EQ(pos, static_cast<int>(text.rfind("</frameset>")));
  int past = static_cast<int>(text.size());
  EXPECT_EQ(CountFramesetChildren(text.data(), static_cast<int>(text.size()), past), 0);
  EXPECT_EQ(past, static_cast<int>(text.size()));

  // The two framesets differ in case so that each search finds its own tag; the functions under
  // test must match both spellings.
  const int outer = static_cast<int>(text.find("<frameset")), inner = static_cast<int>(text.find("<FRAMESET"));
  struct Case {
    int pos, framesetPos, index;
  };
  // "<frame>" is 7 characters long, so adding 7 lands on the second inner frame, which follows
  // directly.
  const Case cases[] = {
      {static_cast<int>(text.find("<frame src")), outer, 0},
      {inner, outer, 1},
      {static_cast<int>(text.find("<frame>")), inner, 0},
      {static_cast<int>(text.find("<frame>")) + 7, inner, 1},
      {outer, -1, -1},  // a frameset in no other
      {0, -1, -1},      // not a frame or frameset tag
  };
  for (const Case& c : cases) {
    // Both results start at 0, so the -1 expected for a tag without an enclosing frameset has to
    // be written by the call.
    int framesetPos = 0, index = 0;
    FindFrameCursor(text, c.pos, framesetPos, index);
    EXPECT_EQ(framesetPos, c.framesetPos) << c.pos;
    EXPECT_EQ(index, c.index) << c.pos;
  }
  // "</frameset>" has 11 characters, so its closing bracket is 10 past its start. Without a
  // closing tag the result is -1.
  EXPECT_EQ(FramesetEndGt(text, outer), static_cast<int>(text.rfind("</frameset>")) + 10);
  EXPECT_EQ(FramesetEndGt("<frameset cols=*><frame>", 0), -1);
}

TEST(FramesetText, TheTwelveWizardLayouts) {
  const char* const two[] = {
      "<frameset rows=\"80%,20%\">\r\n</frameset>", "<frameset rows=\"20%,80%\">\r\n</frameset>",
      "<frameset cols=\"20%,80%\">\r\n</frameset>", "<frameset cols=\"80%,20%\">\r\n</frameset>",
      "<frameset cols=\"50%,50%\">\r\n</frameset>", "<frameset rows=\"50%,50%\">\r\n</frameset>"};
  // Frames fill a frameset in order, so a nested frameset meant for the second row needs a <frame>
  // before it to take the first row.
  const char* const three[] = {
      "<frameset rows=\"80%,20%\">\r\n<frameset cols=\"66%,33%\">\r\n</frameset>\r\n</frameset>",
      "<frameset rows=\"20%,80%\">\r\n<frame>\r\n<frameset cols=\"66%,33%\">\r\n</frameset>\r\n</frameset>",
      "<frameset rows=\"80%,20%\">\r\n<frameset cols=\"33%,66%\">\r\n</frameset>\r\n</frameset>",
      "<frameset rows=\"20%,80%\">\r\n<frame>\r\n<frameset cols=\"33%,66%\">\r\n</frameset>\r\n</frameset>",
      "<frameset cols=\"20%,60%,20%\">\r\n</frameset>",
      "<frameset rows=\"20%,60%,20%\">\r\n</frameset>"};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(FrameLayoutText(k, -1), two[k]) << k;
    EXPECT_EQ(FrameLayoutText(k, 3), two[k]) << k;  // the two-frame page's choice wins
    EXPECT_EQ(FrameLayoutText(-1, k), three[k]) << k;
  }
  // No picture clicked: two equal columns.
  EXPECT_EQ(FrameLayoutText(-1, -1), two[4]);
  // The choices run from 0 to 5, so 6 counts as no choice and gives the same default.
  EXPECT_EQ(FrameLayoutText(6, 6), two[4]);
}

}  // namespace
