// The source view's walk without a view: tokens, wrapping, positions and hit tests.
#include <gtest/gtest.h>

#include <string>

#include "page/source/source_walk.h"

namespace {

// Cells of 8 x 10 pixels, a window of `cells` cells.
SourceWalk Walk(std::string_view text, int cells = 50, int caret = 0, int selEnd = -1) {
  SourceWalk w;
  w.text = text;
  w.lineHeight = 10;
  w.cellWidth = 8;
  w.width = cells * 8;
  w.caret = caret;
  w.selEnd = selEnd;
  return w;
}

TEST(SourceWalkTest, TokenRule) {
  struct Case {
    const char* text;
    int offset, length;
  } cases[] = {
      {"<a href=x>", 0, 2},   // a tag name ends at the space
      {"<a href=x>", 2, 1},   // the space alone
      {"<a href=x>", 3, 4},   // an attribute name
      {"<a href=x>", 7, 1},   // '=' alone
      {"<b>bold", 0, 3},      // a whole short tag, its '>' included
      {"<b>bold", 3, 4},      // a run of letters
      {"abc12 x", 0, 5},      // letters and digits together
      {"<!-- a -->", 0, 4},   // a comment's opening
      {"-->", 0, 1},          // punctuation goes one by one
      {"<ab\r\nc", 0, 3},     // CR ends a tag token
      {"<ab", 0, 3},          // never past the end of the text
      {"<a\tb>", 0, 2},       // nor over a byte without a cell
      {"<", 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SourceTokenLength(c.text, c.offset), c.length) << c.text << " at " << c.offset;
}

TEST(SourceWalkTest, WrapsAtTokensAndCountsTheHeight) {
  struct Case {
    const char* text;
    int cells, height;
    int caret, caretX, caretY;
  } cases[] = {
      {"", 50, 0, 0, 0, 0},
      {"ab cd", 50, 10, 3, 24, 0},
      {"ab cd", 4, 20, 3, 0, 10},           // "cd" no longer fits behind "ab "
      {"abcdefghij", 5, 20, 2, 16, 10},     // too wide even alone: an empty line above it
      {"ab\ncd", 50, 20, 3, 0, 10},
      {"ab\n", 50, 10, 1, 8, 0},            // a final LF adds no empty line
      {"ab\n", 50, 10, 3, 0, 10},           // a caret behind it shows on the line below
      {"ab\r\ncd", 50, 20, 2, 16, 0},       // a caret on the CR shows at the line's end
      {"a\tb", 50, 10, 2, 8, 0},            // a tab has no cell
      {"ab\n\ncd", 50, 30, 4, 0, 20},       // an empty line between
  };
  for (const Case& c : cases) {
    SourceWalk w = Walk(c.text, c.cells, c.caret);
    EXPECT_EQ(LayOutSource(w), c.height) << c.text;
    EXPECT_EQ(w.caretX, c.caretX) << c.text;
    EXPECT_EQ(w.caretY, c.caretY) << c.text;
    EXPECT_TRUE(w.caretPlaced) << c.text;
  }
}

TEST(SourceWalkTest, SelectionEndPositions) {
  struct Case {
    int caret, selEnd, caretX, selX;
  } cases[] = {
      {0, 4, 0, 32},   // whole tokens
      {1, 3, 8, 24},   // both ends inside "abcd"
      {2, 9, 16, 72},  // from inside a token to the end
      {5, 7, 40, 56},  // inside "efgh"
  };
  for (const Case& c : cases) {
    SourceWalk w = Walk("abcd efgh", 50, c.caret, c.selEnd);
    LayOutSource(w);
    EXPECT_EQ(w.caretX, c.caretX) << c.caret << ".." << c.selEnd;
    EXPECT_EQ(w.selX, c.selX) << c.caret << ".." << c.selEnd;
    EXPECT_FALSE(w.caretPlaced);  // no caret bar while a selection shows
  }
}

TEST(SourceWalkTest, HitTests) {
  struct Case {
    const char* text;
    int cells, x, y, offset;
  } cases[] = {
      {"ab\r\ncd", 50, 9, 5, 1},             // the character whose cell holds x
      {"ab\r\ncd", 50, 0, 15, 4},
      {"ab\r\ncd", 50, 300, 5, 3},           // right of a line ended by LF: its LF
      {"ab\r\ncd", 50, 300, 15, 6},          // right of the last line: the text's end
      {"ab\r\ncd", 50, 5, 100, 5},           // below the text: its last character
      {"ab\r\ncd", 50, 9999, 999999, 5},     // Ctrl+End
      {"ab\r\ncd", 50, 0, 0, 0},
      {"abcd ef", 5, 300, 5, 4},             // a wrapped line: its last token's last character
      {"abcdefghij", 5, 20, 15, 2},          // the over-wide token on the line below its empty line
      {"", 50, 40, 40, 0},                   // an empty text: always 0
      {"ab\r\ncd", 50, 9999, 5, 3},          // End on a line
  };
  for (const Case& c : cases)
    EXPECT_EQ(HitTestSource(Walk(c.text, c.cells), c.x, c.y), c.offset) << c.text << " at " << c.x << "," << c.y;
}

TEST(SourceWalkTest, NoRoomNoLayout) {
  SourceWalk w = Walk("some text", 0, 3);
  w.caretX = 77;
  EXPECT_EQ(LayOutSource(w), 0);
  EXPECT_EQ(w.caretX, 77);  // no position changes
  EXPECT_EQ(HitTestSource(Walk("some text", 0), 5, 5), 0);
}

}  // namespace
