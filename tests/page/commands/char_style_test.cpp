// The inline style engine: toggles, the four strategies, the font element
// operations and the scanning functions, as exact bytes with the caret and
// selection afterwards.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "page/commands/char_style_engine.h"
#include "page/editing/undo.h"

namespace {

using cmdtest::CommandPage;

struct ToggleCase {
  const char* before;
  const char* tag;  // b, i, ...
  const char* after;
};

int BitOf(const std::string& tag) {
  if (tag == "b") return kStyleBold;
  if (tag == "i") return kStyleItalic;
  if (tag == "u") return kStyleUnderline;
  return kStyleMarquee;
}
int CodeOf(const std::string& tag) {
  if (tag == "b") return style_code::kB;
  if (tag == "i") return style_code::kI;
  if (tag == "u") return style_code::kU;
  return style_code::kMarquee;
}

std::string Toggle(const char* before, const std::string& tag) {
  CommandPage page(before);
  const CommandContext ctx = page.Context();
  ToggleInlineStyle(ctx, BitOf(tag), CodeOf(tag), "<" + tag + ">", "</" + tag + ">");
  const std::string after = page.Marked();
  // One undo step brings the page back as it was.
  UndoSelection restored;
  EXPECT_TRUE(RestoreUndoSnapshot(page.p.doc, restored));
  EXPECT_EQ(page.Text(), edittest::ParseMarked(before).text);
  EXPECT_FALSE(CanUndo(page.p.doc));
  return after;
}

TEST(StyleToggle, WritesTheseBytes) {
  const ToggleCase cases[] = {
      // Caret alone: an empty pair with the caret inside; again at once removes it.
      {"<body>ab|cd</body>", "b", "<body>ab<b>|</b>cd</body>"},
      {"<body>ab<b>|</b>cd</body>", "b", "<body>ab|cd</body>"},
      {"|abcd", "b", "<b>|</b>abcd"},
      // A selection of plain text: one element around it, the selection on the same characters.
      {"<body>a[bc]d</body>", "b", "<body>a<b>[bc]</b>d</body>"},
      // Exactly the content of an element: the pair goes, also over white space and other open tags.
      {"<body>a<b>[bc]</b>d</body>", "b", "<body>a[bc]d</body>"},
      {"<body>a<b> <i>[bc]</i> </b>d</body>", "b", "<body>a <i>[bc]</i> d</body>"},
      // ... but not with "<b" (here "<br>") inside: the general removal runs
      // instead, whose steps cancel the tags at the boundaries.
      {"<body>a<b>[b<br>c]</b>d</body>", "b", "<body>a[b<br>c]d</body>"},
      {"<body><b>a[b<br>c]d</b></body>", "b", "<body><b>a</b>[b<br>c]<b>d</b></body>"},
      // Nested twice: only the inner element goes, the selection stays bold.
      {"<body><b>x<b>a[bc]d</b>y</b></body>", "b", "<body><b>x<b>a</b>[bc]<b>d</b>y</b></body>"},
      // Inside a longer run: closed before and reopened after the selection.
      {"<body><b>a[bc]d</b></body>", "b", "<body><b>a</b>[bc]<b>d</b></body>"},
      // An italic element inside the bold one is closed and reopened so both nest.
      {"<body><b>x<i>a[bc]d</i>y</b></body>", "b",
       "<body><b>x<i>a</i></b><i>[bc]</i><b><i>d</i>y</b></body>"},
      // A balanced selection holding the same style gets a second, enclosing element.
      {"<body>[a<b>b</b>c]</body>", "b", "<body><b>[a<b>b</b>c]</b></body>"},
      // Unbalanced: one element per piece, nesting with the others.
      {"<body>[a<i>b]c</i></body>", "b", "<body><b>[a</b><i><b>b]</b>c</i></body>"},
      {"<body><i>a[b</i>c]</body>", "b", "<body><i>a<b>[b</b></i><b>c]</b></body>"},
      // Unbalanced with the same style: merges with the element it meets.
      // A start tag of the style in the selection is dropped: the piece
      // before it runs on into the old element.
      {"<body>[a<i>b<b>c]d</b></i></body>", "b", "<body><b>[a<i>bc]d</b></i></body>"},
      // A close tag of the style inside the selection is dropped.
      {"<body><b>x[y</b>z<i>w]</i></body>", "b", "<body><b>x[yz</b><i><b>w]</b></i></body>"},
      // A table in the selection makes it unbalanced: the pieces are split at
      // inline tags only.
      {"<body>[a<table><tr><td>b</td></tr></table>c]</body>", "b",
       "<body><b>[a<table><tr><td>b</td></tr></table>c]</b></body>"},
      {"<body>[a<table><tr><td><i>b</i></td></tr></table>c]</body>", "b",
       "<body><b>[a<table><tr><td></b><i><b>b</b></i><b></td></tr></table>c]</b></body>"},
  };
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_EQ(Toggle(c.before, c.tag), c.after);
  }
}


struct FontCase {
  const char* before;
  char what;  // 's' size index, 'c' colour, 'f' face
  const char* value;
  const char* after;
};

TEST(FontElement, SizeColourAndFaceWriteTheseBytes) {
  const FontCase cases[] = {
      // No selection: an empty element with the caret inside; the size bare, the others quoted.
      {"<body>a|b</body>", 's', "3", "<body>a<font size=4>|</font>b</body>"},
      {"<body>a|b</body>", 'c', "teal", "<body>a<font color=\"teal\">|</font>b</body>"},
      {"<body>a|b</body>", 'f', "Arial", "<body>a<font face=\"Arial\">|</font>b</body>"},
      // Exactly the content of a font element: its start tag is rewritten,
      // the new attribute first, size/colour/face kept, everything else dropped.
      {"<body><font color=red face=Arial id=x>[ab]</font></body>", 's', "2",
       "<body><font size=3 color=\"red\" face=\"Arial\">[ab]</font></body>"},
      {"<body><font size=2 face=Arial>[ab]</font></body>", 'c', "#00FF00",
       "<body><font color=\"#00FF00\" size=\"2\" face=\"Arial\">[ab]</font></body>"},
      // A balanced selection gets a new element.
      {"<body>a[b<i>c</i>]d</body>", 's', "3", "<body>a<font size=4>[b<i>c</i>]</font>d</body>"},
      // Unbalanced, size: pieces as the toggle makes them, nothing merged.
      {"<body>[a<i>b]c</i></body>", 's', "0",
       "<body><font size=1>[a</font><i><font size=1>b]</font>c</i></body>"},
      // Unbalanced, colour: one element per run between inline tags; a tag
      // right at the start gets an empty element before it.
      {"<body>[<i>a]b</i></body>", 'c', "red",
       "<body><font color=\"red\">[</font><i><font color=\"red\">a]</font>b</i></body>"},
      // Unbalanced, face: font elements inside carrying only the face go first.
      {"<body>[a<font face=x>b</font><i>c]d</i></body>", 'f', "Arial",
       "<body><font face=\"Arial\">[ab</font><i><font face=\"Arial\">c]</font>d</i></body>"},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before);
    const CommandContext ctx = page.Context();
    if (c.what == 's') ApplyFontSize(ctx, std::stoi(c.value));
    else if (c.what == 'c') ApplyFontColor(ctx, c.value);
    else ApplyFontFace(ctx, c.value);
    EXPECT_EQ(page.Marked(), c.after);
  }
}

struct ScanCase {
  const char* text;
  int pos, code;
  int openBefore, closeAfter, boundaryTo;  // boundary scanned from pos to boundaryTo
  int boundary;
};

TEST(StyleScanning, FindsTagsAcrossRunsOfInlineTags) {
  const ScanCase cases[] = {
      // "<b> <i>|x</i>\r\n</b>": both found over white space and the other tag.
      {"<b> <i>x</i>\r\n</b>", 7, style_code::kB, 0, 14, 8, 8},
      // Text or a tag of another kind stops the walk.
      {"<b>y<i>x</i>y</b>", 7, style_code::kB, -1, -1, 8, 8},
      {"<b><br>x</b>", 7, style_code::kB, -1, 8, 8, 8},
      // The boundary: a tag of the code first, else the first end tag leaving,
      // else the last start tag at depth zero, else the end.
      {"a<i>b</i><b>c", 0, style_code::kB, -1, -1, 13, 9},
      {"a<i>b</i></u>c<u>", 0, style_code::kB, -1, -1, 17, 9},
      {"a<i>b</i>c<u>d", 0, style_code::kB, -1, -1, 14, 10},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindOpenStyleTagBefore(c.text, c.pos, c.code), c.openBefore);
    EXPECT_EQ(FindCloseStyleTagAfter(c.text, c.pos + 1, c.code), c.closeAfter);
    EXPECT_EQ(FindStyleBoundary(c.text, c.pos, c.boundaryTo, c.code), c.boundary);
  }
  bool close = false;
  EXPECT_EQ(ClassifyBlockTag("</Blockquote >", 0, &close), 108);
  EXPECT_TRUE(close);
  EXPECT_EQ(ClassifyBlockTag("<h7>", 0), 106);
  EXPECT_EQ(ClassifyBlockTag("<hr>", 0), -1);
}

}  // namespace
