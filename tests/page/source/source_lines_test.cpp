// The source view's line index: after any edit, updating it must leave what a
// layout of the whole new text leaves, and a walk started at one of its
// lines must draw the visible lines as a walk from the start does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "page/source/source_lines.h"

namespace {

// The window is 20 cells of 8 pixels, 160 in all, so that wrapping comes often. A selEnd of -1
// means no selection.
SourceWalk Walk(std::string_view text, int caret = 0, int selEnd = -1) {
  SourceWalk w;
  w.text = text;
  w.lineHeight = 10;
  w.cellWidth = 8;
  w.width = 20 * 8;
  w.caret = caret;
  w.selEnd = selEnd;
  return w;
}

// Each round mixes what makes lines hard to index: a comment running over a line break, a token of
// 40 letters in a window of 20 cells, both CR LF and bare LF, and an empty line.
std::string Page() {
  std::string text;
  for (int i = 0; i < 12; ++i)
    text += "<p>Some <b>bold</b> text that wraps here<!-- a comment\n spanning --> then "
            "averyveryverylongtokenwiderthanthewindow x\r\n<a href=\"x\">link " + std::to_string(i) + "</a>\n\n";
  return text;
}

// Compares the colouring state at each line as well as its place, because a walk started at a line
// resumes from that state.
void ExpectSameLines(const SourceLineIndex& updated, const SourceLineIndex& fresh, const std::string& what) {
  const auto &a = updated.Lines(), &b = fresh.Lines();
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].offset, b[i].offset) << what << " line " << i;
    ASSERT_EQ(a[i].y, b[i].y) << what << " line " << i;
    ASSERT_TRUE(a[i].colouring == b[i].colouring) << what << " line " << i;
  }
}

// The edits build on each other: text and index carry over from one to the next, so an error left
// by one update can also show up in a later one.
TEST(SourceLineIndex, AnUpdateAfterAnEditEqualsALayoutOfTheWholeText) {
  struct Edit {
    const char* what;
    int at;  // negative: from the end
    int erase;
    const char* insert;
  };
  const Edit edits[] = {
      {"a letter inside a word", 40, 0, "a"},
      {"a line break", 300, 0, "\n"},
      {"the line break taken away", 300, 1, ""},
      {"a comment opened that runs on", 500, 0, "<!--"},
      {"the comment opener taken away", 500, 4, ""},
      {"a comment closed early", 60, 0, "-->"},
      {"a dash that makes a comment's end", 88, 0, "-"},
      {"a token wider than the window", 700, 0, " zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz "},
      {"spaces that push a word to the next line", 900, 0, "      "},
      {"a range across several lines", 1000, 250, "<i>x</i>"},
      {"the first byte", 0, 1, ""},
      {"text at the start", 0, 0, "start "},
      {"text at the end", -1, 0, " end\n"},
      {"the last bytes", -6, 6, ""},
      {"a tag opened without its end", 1200, 0, "<b"},
  };
  // The changed range compared, and told by the text's journal.
  for (bool told : {false, true}) {
    std::string text = Page();
    TextJournal journal;
    // Without a journal the index must find the changed range by itself. The edits are recorded in
    // both rounds, but only the second round passes them on.
    const TextJournal* byJournal = told ? &journal : nullptr;
    SourceLineIndex index;
    index.Update(Walk(text), byJournal);
    for (const Edit& e : edits) {
      const std::string what = std::string(e.what) + (told ? ", told" : ", compared");
      // A negative place counts back from the size: in 100 bytes, -6 gives 94, and -1 gives 99, in
      // front of the last byte.
      const int at = e.at < 0 ? static_cast<int>(text.size()) + e.at : e.at;
      const int erase = std::min(e.erase, static_cast<int>(text.size()) - at);
      text.replace(static_cast<size_t>(at), static_cast<size_t>(erase), e.insert);
      // Takes the place, the bytes removed and the bytes put in. It must follow each change of the
      // text before the next layout, or the journal would describe an older text.
      journal.Record(at, erase, static_cast<int>(std::string_view(e.insert).size()));
      const int size = static_cast<int>(text.size());
      for (int caret : {0, at, std::min(at + 3, size), size - 2, size}) {
        for (int selEnd : {-1, caret + 1, caret + 120}) {
          // With the caret at the very end both selections would run past the text, so only the
          // case without one is tried there.
          if (selEnd > size) continue;
          // Two separate walks, because a layout writes the caret and selection positions into the
          // walk it is given.
          SourceWalk indexed = Walk(text, caret, selEnd), whole = Walk(text, caret, selEnd);
          // The first layout after an edit has to bring the index up to date; the further rounds
          // meet the same text with another caret or selection.
          const int height = LayOutSourceIndexed(indexed, index, byJournal);
          ASSERT_EQ(height, LayOutSource(whole)) << what;
          EXPECT_EQ(indexed.caretX, whole.caretX) << what << " caret " << caret << " sel " << selEnd;
          EXPECT_EQ(indexed.caretY, whole.caretY) << what << " caret " << caret << " sel " << selEnd;
          EXPECT_EQ(indexed.selX, whole.selX) << what << " caret " << caret << " sel " << selEnd;
          EXPECT_EQ(indexed.selY, whole.selY) << what << " caret " << caret << " sel " << selEnd;
          EXPECT_EQ(indexed.caretPlaced, whole.caretPlaced) << what << " caret " << caret << " sel " << selEnd;
        }
      }
      SourceLineIndex fresh;
      fresh.Update(Walk(text));
      ExpectSameLines(index, fresh, what);
    }
    // A new width lays everything out again.
    SourceWalk narrow = Walk(text);
    // 12 cells instead of 20, with the text unchanged and no new journal entry, so the width alone
    // must make the old lines invalid.
    narrow.width = 12 * 8;
    SourceLineIndex fresh;
    EXPECT_EQ(index.Update(narrow, byJournal), fresh.Update(narrow));
    ExpectSameLines(index, fresh, "a narrower window");
  }
}

// An index of a long text walked as far as a first screen needs and then
// in slices, edited between the slices before its last line, at it, across
// it and behind it: once the slices reach the end it is a whole layout's.
TEST(SourceLineIndex, AnIndexWalkedInSlicesEndsAsALayoutOfTheWholeText) {
  std::string start;
  while (start.size() < 3 * SourceLineIndex::kMinWalkBytes) start += Page();
  struct Edit {
    const char* what;
    int from;  // from the last line indexed
    int erase;
    const char* insert;
  };
  const Edit edits[] = {
      {"a letter well before the last line", -5000, 0, "a"},
      {"a line break just before it", -2, 0, "\n"},
      {"a letter at the last line", 0, 0, "b"},
      {"a range across the last line", -300, 600, "<i>x</i>"},
      {"a comment opened before it that runs on", -700, 0, "<!--"},
      {"a letter behind it", 5000, 0, "c"},
      {"a tag opened behind it", 9000, 0, "<b"},
  };
  for (const Edit& e : edits) {
    std::string text = start;
    TextJournal journal;
    SourceLineIndex index;
    // With this limit the update must stop before the end of the text, which is why the text is
    // built longer than three times kMinWalkBytes.
    index.Update(Walk(text), &journal, {0, 100});
    EXPECT_FALSE(index.Complete()) << e.what;
    index.Extend(Walk(text), 64 * 1024);
    ASSERT_FALSE(index.Complete()) << e.what;
    // Places count from the start of the last line indexed so far: -300 with 600 bytes erased
    // removes 300 on either side of it.
    const int at = index.Lines().back().offset + e.from;
    text.replace(static_cast<size_t>(at), static_cast<size_t>(e.erase), e.insert);
    journal.Record(at, e.erase, static_cast<int>(std::string_view(e.insert).size()));
    // The caret sits at the edit, which for 5000 and 9000 lies behind the last indexed line. Its
    // position must still match that of a whole layout.
    SourceWalk indexed = Walk(text, at), whole = Walk(text, at);
    LayOutSourceIndexed(indexed, index, &journal, 100);
    LayOutSource(whole);
    EXPECT_EQ(indexed.caretX, whole.caretX) << e.what;
    EXPECT_EQ(indexed.caretY, whole.caretY) << e.what;
    // The count stops the loop after 1000 slices, so that an index that makes no progress cannot
    // hang the test.
    int slices = 0;
    while (!index.Complete() && slices < 1000) index.Extend(Walk(text), 64 * 1024), ++slices;
    SourceLineIndex fresh;
    // Compares the heights both updates return before the lines themselves are compared.
    EXPECT_EQ(index.Update(Walk(text), &journal), fresh.Update(Walk(text))) << e.what;
    ExpectSameLines(index, fresh, e.what);
  }
}

// What a paint would draw of the lines from `top` down: each token's place and colour.
struct DrawnSink : SourceSink {
  std::string_view text;
  int top = 0;
  SourceColouring colouring;
  std::vector<std::array<int, 4>> drawn;
  void Token(int p, int n, int x, int y, int, int) {
    // Steps for tokens above `top` too, since the state passes from token to token: a comment
    // opened higher up still colours the visible ones.
    const int kind = colouring.Step(text, p, n);
    // The 10 is the line height set by Walk. With `top` at 95, a token at y 90 reaches down to 100
    // and is kept, while one at 80 ends at 90 and is dropped.
    if (y + 10 >= top) drawn.push_back({p, x, y, kind});
  }
};

// Walks the text twice, once from offset 0 and once from the line the index offers, and expects
// the same visible tokens and the same caret position.
TEST(SourceLineIndex, AWalkFromALineAboveTheVisibleOnesDrawsThemAsAWalkFromTheStart) {
  const std::string text = Page();
  SourceLineIndex index;
  index.Update(Walk(text));
  for (int top : {0, 5, 95, 100, 333, 700}) {
    for (int caret : {0, 200, static_cast<int>(text.size())}) {
      SourceWalk whole = Walk(text, caret), started = Walk(text, caret);
      DrawnSink all, fromLine;
      all.text = fromLine.text = text;
      all.top = fromLine.top = top;
      WalkSource(whole, all);
      // May be null, in which case the walk starts at offset 0 with a fresh colouring. The caret
      // is passed along because the walk has to reach it to place it.
      const SourceLine* line = index.StartBefore(caret, top);
      StartWalkAt(started, line);
      // Without the line's own state, a walk started inside a comment would colour the rest of it
      // as plain text.
      if (line) fromLine.colouring = line->colouring;
      WalkSource(started, fromLine);
      EXPECT_EQ(fromLine.drawn, all.drawn) << "top " << top << " caret " << caret;
      EXPECT_EQ(started.caretX, whole.caretX) << "top " << top << " caret " << caret;
      EXPECT_EQ(started.caretY, whole.caretY) << "top " << top << " caret " << caret;
      if (top >= 333 && caret > 0) {
        // Makes sure the short cut is really taken here; two walks from offset 0 would agree
        // without testing anything.
        EXPECT_NE(line, nullptr) << "the walk starts at a line, not at offset 0";
      }
    }
  }
}

}  // namespace
