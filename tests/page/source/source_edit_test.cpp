// Editing in the source view: keys, CR LF pairs, typing, the mouse, the
// clipboard and undo, and the page view beside it following every change.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "page/editing/undo.h"
#include "platform/framework/window.h"
#include "platform/ui/clipboard.h"
#include "source_fixture.h"

namespace {

using pvtest::SourceViewed;

// Runs keys written as words: L R U D H E PU PD Del BS, each with optional
// prefixes s (Shift) and c (Ctrl), e.g. "scR".
void RunKeys(SourceViewed& s, const std::string& keys) {
  std::istringstream in(keys);
  std::string k;
  while (in >> k) {
    bool shift = false, ctrl = false;
    while (k.size() > 1 && (k[0] == 's' || k[0] == 'c')) (k[0] == 's' ? shift : ctrl) = true, k.erase(0, 1);
    const unsigned vk = k == "L"     ? plat::VK_LEFT
                        : k == "R"   ? plat::VK_RIGHT
                        : k == "U"   ? plat::VK_UP
                        : k == "D"   ? plat::VK_DOWN
                        : k == "H"   ? plat::VK_HOME
                        : k == "E"   ? plat::VK_END
                        : k == "PU"  ? plat::VK_PRIOR
                        : k == "PD"  ? plat::VK_NEXT
                        : k == "Del" ? plat::VK_DELETE
                        : k == "BS"  ? plat::VK_BACK
                                     : 0;
    ASSERT_NE(vk, 0u) << k;
    s.Key(vk, shift, ctrl);
  }
}

TEST(SourceEditTest, Keys) {
  struct Case {
    const char* text;
    int caret, selEnd;
    const char* keys;
    const char* wantText;
    int wantCaret, wantSelEnd;
  } cases[] = {
      {"ab\r\ncd", 1, -1, "R", "ab\r\ncd", 3, -1},           // over the CR onto the LF
      {"ab\r\ncd", 4, -1, "L L", "ab\r\ncd", 1, -1},         // and back, never resting on the CR
      {"ab\r\ncd", 0, -1, "L", "ab\r\ncd", 0, -1},           // nothing left of 0
      {"ab\r\ncd", 4, -1, "BS", "abcd", 2, -1},              // a CR LF joint goes as a pair
      {"ab\r\ncd", 3, -1, "Del", "abcd", 2, -1},
      {"ab\r\ncd", 2, -1, "Del", "abcd", 2, -1},
      {"ab\r\ncd", 1, -1, "Del", "a\r\ncd", 1, -1},          // the pair stays whole
      {"ab\ncd", 3, -1, "BS", "abcd", 2, -1},                // a bare LF alone
      {"abc", 0, -1, "BS", "abc", 0, -1},                    // nothing before the start
      {"abc", 3, -1, "Del", "abc", 3, -1},
      {"abcdef", 1, 4, "Del", "aef", 1, -1},                 // a selection goes first
      {"abcdef", 1, 4, "BS", "aef", 1, -1},
      {"0123456789", 5, -1, "sR sR sR", "0123456789", 5, 8},
      {"0123456789", 5, -1, "sR sR sR sL", "0123456789", 5, 7},
      {"0123456789", 5, -1, "sL sL", "0123456789", 3, 5},
      {"0123456789", 5, -1, "sL sL sR", "0123456789", 4, 5},  // moving the start back
      {"0123456789", 5, 6, "sL", "0123456789", 5, 5},         // Left stops the end at the caret
      {"0123456789", 5, 5, "sL", "0123456789", 5, -1},        // and the next drops it
      {"abcdef", 1, 4, "L", "abcdef", 1, -1},
      {"abcdef", 1, 4, "R", "abcdef", 4, -1},
      {"<a href=x> word here", 0, -1, "cR", "<a href=x> word here", 1, -1},   // '<' is a run of its own
      {"<a href=x> word here", 0, -1, "scR", "<a href=x> word here", 0, 1},
      {"<a href=x> word here", 11, -1, "cR", "<a href=x> word here", 16, -1},
      {"<a href=x> word here", 16, -1, "cL", "<a href=x> word here", 11, -1},
      {"<a href=x> word here", 11, -1, "cL", "<a href=x> word here", 9, -1},
      {"word", 2, -1, "cL", "word", 0, -1},
      {"ab\r\ncd\r\nef", 5, -1, "H", "ab\r\ncd\r\nef", 4, -1},
      {"ab\r\ncd\r\nef", 4, -1, "E", "ab\r\ncd\r\nef", 7, -1},  // the line's LF
      {"ab\r\ncd\r\nef", 5, -1, "U", "ab\r\ncd\r\nef", 1, -1},
      {"ab\r\ncd\r\nef", 5, -1, "D", "ab\r\ncd\r\nef", 9, -1},
      {"ab\r\ncd\r\nef", 5, -1, "cE", "ab\r\ncd\r\nef", 9, -1},
      {"ab\r\ncd\r\nef", 5, -1, "cH", "ab\r\ncd\r\nef", 0, -1},
      {"ab\r\ncd\r\nef", 5, -1, "scH", "ab\r\ncd\r\nef", 0, 5},
  };
  for (const Case& c : cases) {
    SourceViewed s(c.text);
    s.Select(c.caret, c.selEnd);
    RunKeys(s, c.keys);
    EXPECT_EQ(s.Text(), c.wantText) << c.text << " / " << c.keys;
    EXPECT_EQ(s.view.m_nCaret, c.wantCaret) << c.text << " / " << c.keys;
    EXPECT_EQ(s.view.m_nSelEnd, c.wantSelEnd) << c.text << " / " << c.keys;
  }
}

TEST(SourceEditTest, Typing) {
  struct Case {
    const char* text;
    int caret, selEnd;
    std::vector<unsigned> codes;
    const char* wantText;
    int wantCaret;
  } cases[] = {
      {"ab", 1, -1, {'x', 'y'}, "axyb", 3},
      {"ab", 1, -1, {'<'}, "a<b", 2},            // source is written as it is
      {"abcd", 1, 3, {'x'}, "axd", 2},           // over the selection
      {"ab", 1, -1, {233}, "a&eacute;b", 9},
      {"ab", 1, -1, {215}, "axb", 2},
      {"ab", 1, -1, {247}, "a-b", 2},
      {"abcd", 1, 3, {192}, "a&Agrave;d", 9},    // the selection goes first
      {"ab", 1, -1, {13}, "a\nb", 2},            // Enter: a LF
      {"abcd", 1, 3, {13}, "a\nbcd", 2},         // Enter only drops a selection
      {"ab", 1, -1, {9, 27, 8}, "ab", 1},        // no text for other codes
      {"ab\r\ncd", 3, -1, {'x', 'y'}, "abxy\r\ncd", 4},  // at a line's end: before its CR LF
      {"ab\r\ncd", 3, -1, {13}, "ab\n\r\ncd", 3},
      {"ab\ncd", 2, -1, {'x'}, "abx\ncd", 3},     // a bare LF
  };
  for (const Case& c : cases) {
    SourceViewed s(c.text);
    s.Select(c.caret, c.selEnd);
    for (unsigned code : c.codes) s.view.OnChar(code, 1, 0);
    EXPECT_EQ(s.Text(), c.wantText) << c.text;
    EXPECT_EQ(s.view.m_nCaret, c.wantCaret) << c.text;
    EXPECT_EQ(s.view.m_nSelEnd, -1) << c.text;
  }
}

TEST(SourceEditTest, UndoAfterEnterTakesTheLastTypedCharacterToo) {
  SourceViewed s("ab");
  s.Select(2, -1);
  s.Type("x\r");
  EXPECT_EQ(s.Text(), "abx\n");
  s.view.OnEditUndo();
  EXPECT_EQ(s.Text(), "ab");
  EXPECT_EQ(s.view.m_nCaret, 2);
  EXPECT_FALSE(s.doc.IsModified());  // the flag the text had before
  s.view.OnEditRedo();
  EXPECT_EQ(s.Text(), "abx\n");
  EXPECT_TRUE(s.doc.IsModified());
}

TEST(SourceEditTest, MouseSelectsAndDoubleClickTakesAWord) {
  SourceViewed s("0123456789abcdef ghi");
  const int c = s.view.m_nCellWidth, mid = s.view.m_nLineHeight / 2;
  auto at = [&](int offset) { return plat::Point{offset * c + c / 2, mid}; };
  s.view.OnLButtonDown(plat::MK_LBUTTON, at(10));
  s.view.OnMouseMove(plat::MK_LBUTTON, at(4));
  EXPECT_EQ(s.view.m_nCaret, 4);
  EXPECT_EQ(s.view.m_nSelEnd, 11);
  s.view.OnLButtonUp(0, at(4));
  EXPECT_EQ(s.view.m_nCaret, 4);
  EXPECT_EQ(s.view.m_nSelEnd, 11);
  // A drag right past the text stops at its end.
  s.view.OnLButtonDown(plat::MK_LBUTTON, at(2));
  s.view.OnLButtonUp(0, {3000, mid});
  EXPECT_EQ(s.view.m_nCaret, 2);
  EXPECT_EQ(s.view.m_nSelEnd, 20);
  // A click is a caret; a double click inside the first word selects it from 0.
  s.view.OnLButtonDown(plat::MK_LBUTTON, at(3));
  s.view.OnLButtonUp(0, at(3));
  EXPECT_EQ(s.view.m_nSelEnd, -1);
  s.view.OnLButtonDblClk(0, at(3));
  EXPECT_EQ(s.view.m_nCaret, 0);
  EXPECT_EQ(s.view.m_nSelEnd, 16);
}

TEST(SourceEditTest, Clipboard) {
  SourceViewed s("<b>bold</b> text");
  s.Select(3, 7);
  s.view.OnEditCopy();
  EXPECT_EQ(plat::GetClipboardText().value_or(""), "bold");
  s.view.OnEditCut();
  EXPECT_EQ(s.Text(), "<b></b> text");
  EXPECT_EQ(s.view.m_nCaret, 3);
  s.Select(s.Text().size(), -1);
  s.view.OnEditPaste();
  EXPECT_EQ(s.Text(), "<b></b> textbold");
  // Desktop text becomes page text as everywhere: other characters as entities.
  plat::SetClipboardText("\xc3\xa9<i>");
  s.Select(0, 3);
  s.view.OnEditPaste();
  EXPECT_EQ(s.Text(), "&eacute;<i></b> textbold");
  s.view.OnEditUndo();
  EXPECT_EQ(s.Text(), "<b></b> textbold");
  EXPECT_EQ(s.view.m_nCaret, 0);
  EXPECT_EQ(s.view.m_nSelEnd, 3);
}

std::string PageText(const CQuorinView& page) {
  int n = 0;
  const char* t = page.ViewText(&n);
  return std::string(t ? t : "", static_cast<size_t>(n));
}

// An edit in either view shows in the other, and one Undo takes it back in both.
TEST(SourceEditTest, TwoViewsShareTheTextAndTheUndoRing) {
  SourceViewed s("<html><body>\r\nHello world\r\n</body></html>", 400, 300, true);
  CQuorinView& page = *s.page;
  const int at = static_cast<int>(s.Text().find("world"));
  s.Select(at, -1);
  page.m_Page.m_nCaret = at + 2;  // the page view's caret lies behind the insertion
  s.Type("big ");
  EXPECT_EQ(s.Text(), "<html><body>\r\nHello big world\r\n</body></html>");
  // The page view moved its caret with the text and laid the new text out.
  EXPECT_EQ(PageText(page), s.Text());
  bool laidOut = false;
  for (int k = 0; k < page.m_Page.m_nTokenCount; ++k)
    laidOut |= s.Text().compare(page.m_Page.m_TokenStart[k], 3, "big") == 0;
  EXPECT_TRUE(laidOut);
  // Each insertion hint moved the page view's caret, which lay behind it.
  EXPECT_EQ(page.m_Page.m_nCaret, at + 6);
  // One Undo in the page view takes the source view's run of typing back
  // in both.
  page.OnEditUndo();
  EXPECT_EQ(s.Text(), "<html><body>\r\nHello world\r\n</body></html>");
  EXPECT_EQ(s.view.m_nCaret, page.m_Page.m_nCaret);

  // The other way round: the page view types, the source view follows.
  page.m_Page.m_nCaret = static_cast<int>(s.Text().find("Hello"));
  page.m_Page.m_nSelEnd = -1;
  page.OnChar('X', 1, 0);
  page.RunPendingLayout();
  EXPECT_EQ(s.Text(), "<html><body>\r\nXHello world\r\n</body></html>");
  EXPECT_EQ(s.view.m_nCaret, page.m_Page.m_nCaret);
  s.view.OnEditUndo();
  EXPECT_EQ(s.Text(), "<html><body>\r\nHello world\r\n</body></html>");
  EXPECT_EQ(PageText(page), s.Text());
  EXPECT_LE(page.m_Page.m_nCaret, static_cast<int>(s.Text().size()));
}

// Characters typed one after another, or Backspaces, or Deletes, are one
// undo step; a key of another kind, a caret key or a click starts another.
TEST(SourceEditTest, ARunOfKeysIsOneUndoStep) {
  enum Step { kType, kBack, kDelete, kLeftRight, kClick };
  struct Case {
    const char* label;
    std::vector<Step> first, then;
    bool oneStep;  // one Undo takes back every key
  };
  const Case cases[] = {
      {"typing", {kType, kType}, {kType}, true},
      {"backspaces", {kBack}, {kBack, kBack}, true},
      {"deletes", {kDelete}, {kDelete}, true},
      {"typing then backspace", {kType, kType}, {kBack}, false},
      {"backspace then typing", {kBack}, {kType}, false},
      {"a caret key between", {kType}, {kLeftRight, kType}, false},
      {"a click between", {kType}, {kClick, kType}, false},
  };
  for (const Case& c : cases) {
    SourceViewed s("<p>One two three</p>");
    s.Select(7, -1);
    const std::string original = s.Text();
    auto give = [&](const std::vector<Step>& steps) {
      for (Step k : steps) {
        switch (k) {
          case kType: s.Type("x"); break;
          case kBack: s.Key(plat::VK_BACK); break;
          case kDelete: s.Key(plat::VK_DELETE); break;
          case kLeftRight: s.Key(plat::VK_LEFT), s.Key(plat::VK_RIGHT); break;
          case kClick: {
            const int at = s.view.m_nCaret, cell = s.view.m_nCellWidth;
            s.view.OnLButtonDown(plat::MK_LBUTTON, {at * cell + cell / 4, s.view.m_nLineHeight / 2});
            s.view.OnLButtonUp(0, {at * cell + cell / 4, s.view.m_nLineHeight / 2});
            ASSERT_EQ(s.view.m_nCaret, at) << c.label;
            break;
          }
        }
      }
    };
    give(c.first);
    const std::string afterFirst = s.Text();
    give(c.then);
    ASSERT_NE(s.Text(), afterFirst) << c.label;
    s.view.OnEditUndo();
    EXPECT_EQ(s.Text(), c.oneStep ? original : afterFirst) << c.label;
    s.view.OnEditUndo();
    EXPECT_EQ(s.Text(), original) << c.label;
  }
}

TEST(SourceEditTest, HintsCarryEachChangeToASecondSourceView) {
  SourceViewed s("abcdef");
  CSourceView second;
  s.doc.AddView(&second);
  second.SetClientSize(300, 200);
  second.OnInitialUpdate();
  second.m_nCaret = 4;
  s.Select(1, -1);
  s.view.OnChar('x', 1, 0);
  EXPECT_EQ(s.Text(), "axbcdef");
  // The general update that ends the key gives every source view the caret.
  EXPECT_EQ(second.m_nCaret, 2);
  second.m_nCaret = 5;
  // A hint alone moves a caret behind the change.
  s.doc.UpdateAllViews(&s.view, {HINT_DELETED, 2, 1}, nullptr);
  EXPECT_EQ(second.m_nCaret, 3);
  s.doc.UpdateAllViews(&s.view, {HINT_UNDO_SAVED, 0, 0}, nullptr);
  EXPECT_EQ(second.m_nCaret, 3);
  s.doc.RemoveView(&second);
}

}  // namespace

namespace {

TEST(SourceEditTest, PageKeysScrollAPageAndMoveTheCaretWithIt) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line" + std::to_string(10 + i) + "\r\n";  // 8 bytes a line
  SourceViewed s(text, 300, 200);
  const int lh = s.view.m_nLineHeight, page = s.view.GetPageSize().cy;
  ASSERT_EQ(page % lh, 0);
  s.Select(2, -1);
  s.Key(plat::VK_NEXT);
  EXPECT_EQ(s.view.GetScrollPosition().y, page);
  EXPECT_EQ(s.view.m_nCaret, page / lh * 8 + 2);
  s.Key(plat::VK_NEXT, true);  // Shift extends by a page
  EXPECT_EQ(s.view.m_nCaret, page / lh * 8 + 2);
  EXPECT_EQ(s.view.m_nSelEnd, 2 * page / lh * 8 + 2);
  s.Key(plat::VK_PRIOR);
  s.Key(plat::VK_PRIOR);
  EXPECT_EQ(s.view.GetScrollPosition().y, 0);
  EXPECT_EQ(s.view.m_nCaret, 2);
  EXPECT_EQ(s.view.m_nSelEnd, -1);
}

}  // namespace
