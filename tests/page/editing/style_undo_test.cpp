#include <gtest/gtest.h>

#include <vector>

#include "marked_text.h"
#include "page/editing/style_steps.h"
#include "page/editing/undo.h"

namespace {

using edittest::EditFixture;
using edittest::LaidOut;

// Applies or removes bold on the marked selection the way the page
// commands do: one step at the start, a fresh layout, one at the end.
std::string Bold(const std::string& marked, bool apply) {
  LaidOut l(marked);
  PageRecord& page = l.page();
  if (apply) OpenStyleAtSelectionStart(l.Edit(), "<b>", "</b>");
  else CloseStyleAtSelectionStart(l.Edit(), "</b>", "<b>");
  page.m_nCaret = page.m_nSelEnd, page.m_nSelEnd = -1;
  l.Relayout();
  if (apply) CloseStyleAtSelectionEnd(l.Edit(), "<b>", "</b>");
  else ReopenStyleAtSelectionEnd(l.Edit(), "<b>", "</b>");
  return l.Text();
}

TEST(StyleSteps, Table) {
  struct Case {
    std::string marked;
    bool apply;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"<b>abc</b>[def]", true, "<b>abcdef</b>"},
      {"[abc]<b>def</b>", true, "<b>abcdef</b>"},
      {"a[bc]d", true, "a<b>bc</b>d"},
      {"x<b>[abc]</b>y", false, "xabcy"},
      {"<b>a[b]c</b>", false, "<b>a</b>b<b>c</b>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Bold(c.marked, c.apply), c.after) << c.marked;
}

TEST(StyleSteps, InsertOrCancelTag) {
  EditFixture f("a</blockquote>\r\n|b");
  EXPECT_EQ(InsertOrCancelTag(PageEdit{f.doc, f.page, {}}, "<blockquote>", "</blockquote>"), 0);
  EXPECT_EQ(f.Marked(), "a|b");
  EditFixture g("a|b");
  EXPECT_EQ(InsertOrCancelTag(PageEdit{g.doc, g.page, {}}, "<pre>", "</pre>"), 1);
  EXPECT_EQ(g.Marked(), "a<pre>|b");
}

TEST(StyleSteps, EscRemovesOnlyEmptyPairs) {
  struct Case {
    std::string before, after;
    int removed;
  };
  const std::vector<Case> cases = {
      {"a<b>|</b>c", "a|c", 1},
      {"a<i><b> |\r\n</b></i>c", "a|c", 1},
      {"a<b>[ ]</b>c", "a|c", 1},
      {"a<b>[x]</b>c", "a<b>[x]</b>c", 0},  // selected text is never removed
      {"a<b>x|</b>c", "a<b>x|</b>c", 0},
      {"a<p>|</p>c", "a<p>|</p>c", 0},
      // Empty block pairs go too, and so does an inline pair around them.
      {"a<h1>|</h1>c", "a|c", 1},
      {"a<b><blockquote>\r\n|</blockquote></b>c", "a|c", 1},
      {"a<div>|</pre>c", "a<div>|</pre>c", 0},
  };
  for (const Case& c : cases) {
    EditFixture f(c.before);
    EXPECT_EQ(RemoveEmptyStyleTags(PageEdit{f.doc, f.page, {}}), c.removed) << c.before;
    EXPECT_EQ(f.Marked(), c.after) << c.before;
  }
  PageRecord page;
  SetPageDefaults(page);
  page.m_nCaret = 1, page.m_nSelEnd = -1;
  EXPECT_EQ(SkipClosingStyleTags("a</i> </b>c", page), 1);
  EXPECT_EQ(page.m_nCaret, 10);
}

// The ring after a list of edits, by text, caret and modified flag.
struct Ring {
  PageDocumentState doc;
  bool modified = false;
  UndoSelection Now(int caret) const { return {caret, -1, modified ? 1 : 0}; }
  void Edit(const std::string& text) {
    SaveUndoSnapshot(doc, Now(static_cast<int>(Text().size())));
    NoteTextChanged(doc, modified);
    modified = true;
    doc.SetText(text, 0);
  }
  std::string Text() const { return doc.m_pText ? std::string(doc.m_pText, static_cast<size_t>(doc.m_nLength)) : ""; }
  bool Undo() {
    UndoSelection r;
    if (!UndoStep(doc, Now(0), r)) return false;
    modified = r.modified;
    return true;
  }
  bool Redo() {
    UndoSelection r;
    if (!RedoStep(doc, modified, r)) return false;
    modified = r.modified;
    return true;
  }
};

TEST(UndoRing, UndoAndRedoWalkTheStates) {
  Ring r;
  r.doc.SetText("v0", 0);
  EXPECT_FALSE(CanUndo(r.doc));
  EXPECT_FALSE(CanRedo(r.doc));
  r.Edit("v1");
  r.Edit("v2");
  ASSERT_TRUE(r.Undo());
  EXPECT_EQ(r.Text(), "v1");
  EXPECT_TRUE(r.modified);  // v1 differs from the loaded v0
  ASSERT_TRUE(r.Undo());
  EXPECT_EQ(r.Text(), "v0");
  EXPECT_FALSE(r.modified);
  ASSERT_TRUE(r.Redo());
  EXPECT_EQ(r.Text(), "v1");
  ASSERT_TRUE(r.Redo());
  EXPECT_EQ(r.Text(), "v2");  // the redo slot: the state before the first Undo
  EXPECT_FALSE(r.Redo());
}

TEST(UndoRing, TenSnapshotsThenTenUndosReachTheBottom) {
  Ring r;
  r.doc.SetText("s", 0);
  for (int i = 0; i < 12; ++i) r.Edit("t" + std::to_string(i));
  int undos = 0;
  while (r.Undo()) ++undos;
  EXPECT_EQ(undos, 10);
  EXPECT_EQ(r.doc.m_nUndoTop, -1);
  EXPECT_EQ(r.Text(), "t1");
  ASSERT_TRUE(r.Redo());
  EXPECT_EQ(r.Text(), "t2");  // slot 1
}

TEST(UndoRing, ModifiedFollowsTheSavedTextNotTheSlot) {
  Ring r;
  r.doc.SetText("v0", 0);
  r.Edit("v1");
  r.Edit("v2");
  r.modified = false;  // saved as v2
  ASSERT_TRUE(r.Undo());
  EXPECT_TRUE(r.modified);   // v1 is not what was saved
  ASSERT_TRUE(r.Redo());
  EXPECT_FALSE(r.modified);  // v2 again: as saved, whatever the slot remembers
}

TEST(UndoRing, SnapshotAfterUndoPushesAtTheTop) {
  Ring r;
  r.doc.SetText("v0", 0);
  r.Edit("v1");
  r.Edit("v2");
  r.Undo();
  r.Edit("w");
  EXPECT_EQ(r.doc.m_nUndoTop, kUndoNewest);
  r.Undo();
  EXPECT_EQ(r.Text(), "v1");
  r.Undo();
  EXPECT_EQ(r.Text(), "v1");  // the state the first Undo restored, pushed again below
}

// The ring goes round several times with texts that grow past and shrink
// below the blocks it drops and reuses: each step back restores its text.
TEST(UndoRing, CopiesSurviveTheRingGoingRoundWithTextsOfEverySize) {
  const auto textOf = [](int i) { return std::string(static_cast<size_t>((i * 1931) % 5000 + 1), static_cast<char>('a' + i % 26)); };
  Ring r;
  r.doc.SetText("start", 0);
  std::vector<std::string> texts = {"start"};
  for (int i = 0; i < 37; ++i) {
    r.Edit(textOf(i));
    texts.push_back(textOf(i));
  }
  for (int back = 1; back <= kUndoNewest + 1; ++back) {
    ASSERT_TRUE(r.Undo()) << back;
    EXPECT_EQ(r.Text(), texts[texts.size() - 1 - static_cast<size_t>(back)]) << back;
  }
  EXPECT_FALSE(r.Undo());
}

// Idle passes between the edits make a block ready whenever the next copy
// would find its slot without one the text fits in (the ring's first
// rounds, a text grown past the block): that copy takes it, one that has a
// block leaves it, and each step back still restores its text.
TEST(UndoRing, BlocksMadeReadyAtIdleTakeTheCopiesThatNeedOne) {
  const auto textOf = [](int i) { return std::string(static_cast<size_t>(i % 7 == 6 ? 9000 + i : 100 + i), 'a' + i % 26); };
  Ring r;
  r.doc.SetText("start", 0);
  std::vector<std::string> texts = {"start"};
  int taken = 0;
  for (int i = 0; i < 30; ++i) {
    PrepareUndoRoom(r.doc);
    const bool slotFits = r.doc.m_UndoText[0] && r.doc.m_UndoSize[0] >= r.doc.m_nLength;
    ASSERT_EQ(r.doc.m_UndoSpare.valid(), !slotFits) << "idle pass before edit " << i;
    PrepareUndoRoom(r.doc);  // a second pass makes no second block
    r.Edit(textOf(i));
    texts.push_back(textOf(i));
    if (!slotFits) {
      EXPECT_FALSE(r.doc.m_UndoSpare.valid()) << "edit " << i << " took the block made ready";
      ++taken;
    }
  }
  EXPECT_GE(taken, kUndoNewest + 1) << "the ring's first round and the grown texts";
  for (int back = 1; back <= kUndoNewest + 1; ++back) {
    ASSERT_TRUE(r.Undo()) << back;
    EXPECT_EQ(r.Text(), texts[texts.size() - 1 - static_cast<size_t>(back)]) << back;
  }
  EXPECT_FALSE(r.Undo());
}

// Edits of bytes after a snapshot whose copy waits (as a key's does): the
// snapshot keeps only the bytes they change, growing over the bytes between
// when an edit lands outside what the last ones changed. Its copy, made at
// once, at an idle pass or between two slices of a layout (each time after
// any of the edits), or at the Undo itself, gives back the text exactly, and
// Redo the edited one.
TEST(UndoRing, ASnapshotWhoseCopyWaitsGivesItsTextBack) {
  struct Splice {
    int pos, count;
    const char* with;
  };
  const std::string start = "<p>0123456789 abcdefghij</p>\r\n";
  const int end = static_cast<int>(start.size());
  struct Case {
    const char* what;
    std::vector<Splice> edits;
  };
  const Case cases[] = {
      {"keys typed one after another", {{5, 0, "x"}, {6, 0, "y"}, {7, 0, "z"}}},
      {"a key, then Backspaces before it", {{5, 0, "x"}, {5, 1, ""}, {4, 1, ""}, {3, 1, ""}}},
      {"edits behind, before and behind again", {{20, 0, "QQ"}, {2, 3, ""}, {24, 2, "r"}}},
      {"a replace over the bytes edited", {{10, 0, "abc"}, {8, 9, "R"}}},
      {"a replace of the same length", {{3, 4, "WXYZ"}}},
      {"everything from a point removed", {{8, end - 8, ""}}},
      {"keys at the end and at the start", {{end, 0, "E"}, {0, 0, "S"}}},
      {"everything replaced", {{0, end, "new"}, {3, 0, " text"}}},
  };
  enum class Copy { kAtUndo, kAtOnce, kIdle, kBetweenSlices };
  for (const Case& c : cases)
    for (Copy copy : {Copy::kAtUndo, Copy::kAtOnce, Copy::kIdle, Copy::kBetweenSlices})
      for (size_t copyAfter = 0; copyAfter < (copy == Copy::kAtUndo ? 1 : c.edits.size()); ++copyAfter) {
        SCOPED_TRACE(std::string(c.what) + ", copied " + std::to_string(static_cast<int>(copy)) + " after edit " +
                     std::to_string(copyAfter));
        Ring r;
        r.doc.SetText(start, 0);
        SaveUndoSnapshot(r.doc, r.Now(5));
        NoteTextChanged(r.doc, false);
        r.modified = true;
        for (size_t i = 0; i < c.edits.size(); ++i) {
          r.doc.ReplaceBytes(c.edits[i].pos, c.edits[i].count, c.edits[i].with);
          if (i != copyAfter) continue;
          if (copy == Copy::kAtOnce) r.doc.CopyPendingUndo();
          if (copy == Copy::kIdle) PrepareUndoRoom(r.doc);
          if (copy == Copy::kBetweenSlices) {
            // The first pass makes the block ready; a later one copies into it.
            CopyPendingUndoWhenRoomIsReady(r.doc);
            if (r.doc.m_UndoSpare.valid()) r.doc.m_UndoSpare.wait();
            CopyPendingUndoWhenRoomIsReady(r.doc);
            EXPECT_EQ(r.doc.m_nPendingUndoSlot, -1);
          }
        }
        const std::string edited = r.Text();
        ASSERT_TRUE(CanUndo(r.doc));
        ASSERT_TRUE(r.Undo());
        EXPECT_EQ(r.Text(), start);
        EXPECT_FALSE(r.modified);
        ASSERT_TRUE(r.Redo());
        EXPECT_EQ(r.Text(), edited);
      }
}

// A save cleans the bytes the page byte rule forbids as an edit: a snapshot
// whose copy waits keeps them, and Undo gives them back.
TEST(UndoRing, TheSaveCleaningIsAnEditAWaitingSnapshotKeeps) {
  Ring r;
  r.doc.SetText("ab", 0);
  r.doc.ReplaceBytes(1, 0, std::string("\x01\x02", 2));
  SaveUndoSnapshot(r.doc, r.Now(0));
  NoteTextChanged(r.doc, false);
  ASSERT_TRUE(r.doc.PrepareSave().has_value());
  EXPECT_EQ(r.Text(), "a  b");
  ASSERT_TRUE(r.Undo());
  EXPECT_EQ(r.Text(), "a\x01\x02"
                      "b");
}

}  // namespace
