/*
 * Drives a page view with scripted or random inputs and checks that it ends up where a view built
 * from nothing would. Factory functions pack each input into a Step, and RandomPage and RandomStep
 * draw pages and steps from the caller's generator. Run feeds a step to the view's handlers, to
 * the source view beside it or to the window's scroll bar. RunAndCompare ties these together: it
 * copies the state into a fresh view before the step when layout matters, runs the step in both,
 * then hands over to ExpectAsFreshView. Everything that reports a failure needs a running Google
 * Test test.
 */
#include "view_steps.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "page/commands/char_style_engine.h"
#include "page/commands/find_text.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/find_dialogs.h"
#include "page/editing/hit_test.h"
#include "page/view/quorin_doc.h"
#include "page/view_support/layout_comparison.h"
#include "platform/framework/input.h"
#include "platform/framework/window.h"
#include "platform/framework/window_host.h"
#include "platform/gdi/qt_dc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/responder.h"

namespace randomviews {

using pvtest::HostedWindow;
using pvtest::ViewedPage;

// ---- Steps

Step Type(std::string text) { return {Step::kType, 0, 0, 0, 0, std::move(text), {}}; }
// Shift and Ctrl share the field b as bits 1 and 2, so Shift with Ctrl is stored as 3 and Ctrl
// alone as 2.
Step Key(unsigned key, bool shift, bool ctrl) {
  return {Step::kKey, static_cast<int>(key), (shift ? 1 : 0) | (ctrl ? 2 : 0), 0, 0, {}, {}};
}
Step Click(int x, int y, bool shift) { return {Step::kClick, x, y, shift ? 1 : 0, 0, {}, {}}; }
Step Drag(int x1, int y1, int x2, int y2) { return {Step::kDrag, x1, y1, x2, y2, {}, {}}; }
Step Paste(std::string text) { return {Step::kPaste, 0, 0, 0, 0, std::move(text), {}}; }
Step Undo() { return {Step::kUndo, 0, 0, 0, 0, {}, {}}; }
Step Redo() { return {Step::kRedo, 0, 0, 0, 0, {}, {}}; }
// Both strings travel in the one text field, split again at the first '|'. The text to find must
// therefore hold no '|', while the replacement may.
Step ReplaceAll(std::string find, std::string with) {
  return {Step::kReplaceAll, 0, 0, 0, 0, find + "|" + with, {}};
}
Step Bold() { return {Step::kBold, 0, 0, 0, 0, {}, {}}; }
Step SourceBurst(std::vector<Step::SourceEdit> edits) { return {Step::kSourceBurst, 0, 0, 0, 0, {}, std::move(edits)}; }
Step ScrollBar(int y) { return {Step::kScrollBar, y, 0, 0, 0, {}, {}}; }

// Only carriage return, newline, quote and backslash are escaped; other bytes are copied as they
// are.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') out += std::string("\\") + c;
    else out += c;
  }
  return out + "\"";
}

namespace {

// Covers the ten keys RandomStep can draw. A key added there needs a case here too, or Describe
// writes it as "?".
const char* KeyName(int key) {
  switch (key) {
    case plat::VK_LEFT: return "VK_LEFT";
    case plat::VK_RIGHT: return "VK_RIGHT";
    case plat::VK_UP: return "VK_UP";
    case plat::VK_DOWN: return "VK_DOWN";
    case plat::VK_HOME: return "VK_HOME";
    case plat::VK_END: return "VK_END";
    case plat::VK_PRIOR: return "VK_PRIOR";
    case plat::VK_NEXT: return "VK_NEXT";
    case plat::VK_BACK: return "VK_BACK";
    case plat::VK_DELETE: return "VK_DELETE";
    default: return "?";
  }
}

}  // namespace

// As the step would be written in a row of a table of cases.
std::string Step::Describe() const {
  std::ostringstream o;
  switch (kind) {
    case kType: o << "Type(" << Quoted(text) << ")"; break;
    case kKey:
      // The Shift argument has to be written whenever Ctrl is, since Ctrl comes after it: b of 2
      // gives ", false, true", b of 1 gives ", true", and b of 0 leaves both to their defaults.
      o << "Key(plat::" << KeyName(a) << (b ? std::string(", ") + (b & 1 ? "true" : "false") : "")
        << (b & 2 ? ", true" : "") << ")";
      break;
    case kClick: o << "Click(" << a << ", " << b << (c ? ", true" : "") << ")"; break;
    case kDrag: o << "Drag(" << a << ", " << b << ", " << c << ", " << d << ")"; break;
    case kPaste: o << "Paste(" << Quoted(text) << ")"; break;
    case kUndo: o << "Undo()"; break;
    case kRedo: o << "Redo()"; break;
    case kReplaceAll: {
      const size_t bar = text.find('|');
      o << "ReplaceAll(" << Quoted(text.substr(0, bar)) << ", " << Quoted(text.substr(bar + 1)) << ")";
      break;
    }
    case kBold: o << "Bold()"; break;
    case kSourceBurst:
      o << "SourceBurst({";
      for (size_t i = 0; i < edits.size(); ++i)
        o << (i ? ", " : "") << "{" << edits[i].at << ", " << edits[i].removed << ", " << Quoted(edits[i].inserted)
          << "}";
      o << "})";
      break;
    case kScrollBar: o << "ScrollBar(" << a << ")"; break;
  }
  return o.str();
}

// Decides which way RunAndCompare goes. The kinds left out work from the undo history, the source
// view, a text search or the window's scroll bar, so the same step is not replayed in a fresh view
// for them; a new kind that goes by laid out positions has to be listed here to get that check.
bool Step::ReadsLayout() const {
  return kind == kType || kind == kKey || kind == kClick || kind == kDrag || kind == kPaste || kind == kBold;
}

// ---- Pages and steps at random

namespace {

// Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, because the distribution
// would otherwise get an upper bound below its lower one, which is undefined.
int Below(std::mt19937& rng, int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }
// The draw is 0 to 99, so a percent of 0 never succeeds and 100 always does.
bool Chance(std::mt19937& rng, int percent) { return Below(rng, 100) < percent; }
template <class T, size_t N>
const T& OneOf(std::mt19937& rng, const std::array<T, N>& items) {
  return items[static_cast<size_t>(Below(rng, static_cast<int>(N)))];
}

// The entity takes eight bytes in the source but shows as one character, which makes source
// offsets and shown columns drift apart on purpose-built lines.
const std::array<const char*, 16> kWords = {"alpha", "beta", "gamma", "delta", "words", "wrap", "across", "the",
                                            "line", "caf&eacute;", "and", "more", "of", "page", "text", "x"};

// Joins n words, sometimes with a double space, which HTML collapses outside pre. The chances in
// the else chain apply to what is left: 10% become bold, then 8% of the other 90% (7.2%) italic,
// then 5% of the rest (about 4.1%) a link.
std::string Words(std::mt19937& rng, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i) out += Chance(rng, 8) ? "  " : " ";
    std::string w = OneOf(rng, kWords);
    if (Chance(rng, 10)) w = "<b>" + w + "</b>";
    else if (Chance(rng, 8)) w = "<i>" + w + "</i>";
    else if (Chance(rng, 5)) w = "<a href=\"x.htm\">" + w + "</a>";
    out += w;
  }
  return out;
}

std::string Block(std::mt19937& rng, int depth);

// Calls back into Block one level deeper for about three cells in ten; the others get one to six
// words.
std::string Cell(std::mt19937& rng, int depth) {
  return depth < 2 && Chance(rng, 30) ? Block(rng, depth + 1) : Words(rng, 1 + Below(rng, 6));
}

std::string Block(std::mt19937& rng, int depth) {
  // Cases 12 and up (table, form, noframes) can be drawn only at depth 0. Since the table case is
  // the one that calls Cell, a block inside a cell cannot recurse any further.
  switch (Below(rng, depth > 0 ? 12 : 15)) {
    case 0: return "<p>" + Words(rng, 5 + Below(rng, 30)) + "</p>\r\n";
    case 1: return "<p align=" + std::string(Chance(rng, 50) ? "center" : "right") + ">" + Words(rng, 3 + Below(rng, 20)) +
                   "</p>\r\n";
    case 2: return "<center>" + Words(rng, 2 + Below(rng, 12)) + "</center>\r\n";
    case 3: return "<div align=right>" + Words(rng, 2 + Below(rng, 12)) + "<br>" + Words(rng, 2) + "</div>\r\n";
    case 4: return "<pre>" + Words(rng, 3) + "\r\n   " + Words(rng, 4) + "  \r\n</pre>\r\n";
    case 5: {
      std::string list = Chance(rng, 50) ? "<ul>" : "<ol>";
      // The item count is drawn once, in the loop's initializer; drawing it in the condition would
      // roll a new limit on each pass.
      for (int i = 0, n = 1 + Below(rng, 4); i < n; ++i) list += "<li>" + Words(rng, 1 + Below(rng, 8));
      if (Chance(rng, 30)) list += "<ul><li>" + Words(rng, 2) + "<li>" + Words(rng, 1) + "</ul>";
      // The second character of the opening tag, 'u' or 'o', tells which closing tag fits.
      return list + (list[1] == 'u' ? "</ul>\r\n" : "</ol>\r\n");
    }
    case 6: return "<h" + std::to_string(1 + Below(rng, 4)) + ">" + Words(rng, 2 + Below(rng, 4)) + "</h1>\r\n";
    case 7: return "<p>" + Words(rng, 3) + " <img width=" + std::to_string(10 + Below(rng, 60)) + " height=" +
                   std::to_string(8 + Below(rng, 50)) + " src=\"p.gif\"> " + Words(rng, 4) + "</p>\r\n";
    case 8: return "<p><img align=" + std::string(Chance(rng, 50) ? "left" : "right") + " width=" +
                   std::to_string(30 + Below(rng, 60)) + " height=" + std::to_string(20 + Below(rng, 70)) +
                   " src=\"f.gif\">" + Words(rng, 8 + Below(rng, 20)) + "</p>\r\n";
    case 9: return Words(rng, 2 + Below(rng, 8)) + "<br>\r\n";
    case 10: return "<blockquote>" + Words(rng, 4 + Below(rng, 10)) + "</blockquote>\r\n";
    case 11: return "<dl><dt>" + Words(rng, 1) + "<dd>" + Words(rng, 3 + Below(rng, 6)) + "</dl>\r\n";
    case 12: {
      std::string t = "<table border=" + std::to_string(Below(rng, 3)) + (Chance(rng, 20) ? " align=right" : "") + ">";
      if (Chance(rng, 50)) t += "<caption>" + Words(rng, 1 + Below(rng, 3)) + "</caption>";
      for (int r = 0, rows = 1 + Below(rng, 3); r < rows; ++r) {
        t += "<tr>";
        // The column count is drawn anew for each row, so rows of one table may differ in length.
        for (int c = 0, cols = 1 + Below(rng, 3); c < cols; ++c) t += "<td>" + Cell(rng, depth);
      }
      return t + "</table>\r\n";
    }
    case 13: return "<form><input type=text value=\"" + std::string(OneOf(rng, kWords)) +
                    "\"> <select><option>one<option>two</select> <textarea>" + Words(rng, 2) +
                    "</textarea> <input type=checkbox></form>\r\n";
    default: return "<noframes>" + Words(rng, 2 + Below(rng, 6)) + "</noframes>\r\n";
  }
}

}  // namespace

// Adds whole blocks until the size is reached, so the page runs past `bytes` by up to one block
// plus the closing tags. The opening tags count too: a very small `bytes` gives a page with an
// empty body.
std::string RandomPage(std::mt19937& rng, size_t bytes) {
  std::string page = "<html><head><title>Random</title></head><body>\r\n";
  while (page.size() < bytes) page += Block(rng, 0);
  return page + "</body></html>\r\n";
}

Step RandomStep(std::mt19937& rng, const CQuorinView& view, int textLength) {
  const plat::Rect client = view.GetClientRect();
  const int w = std::max(1, client.Width()), h = std::max(1, client.Height());
  // One roll of 0 to 99 is tested against rising limits, and each test relies on the earlier ones
  // having returned. A band's width is its percentage: "roll < 45" after "roll < 40" means 5%.
  const int roll = Below(rng, 100);
  if (roll < 20) {
    static const std::array<const char*, 10> typed = {"a", "xy", "abcdef", " ", "   ", "\r", "zs", "q ", "x\r", "k"};
    return Type(OneOf(rng, typed));
  }
  if (roll < 40) {
    static const std::array<unsigned, 6> keys = {plat::VK_LEFT, plat::VK_RIGHT, plat::VK_UP,
                                                 plat::VK_DOWN, plat::VK_HOME,  plat::VK_END};
    return Key(OneOf(rng, keys), Chance(rng, 40), Chance(rng, 15));
  }
  if (roll < 45) return Key(Chance(rng, 50) ? plat::VK_NEXT : plat::VK_PRIOR, Chance(rng, 20));
  if (roll < 53) return Key(Chance(rng, 50) ? plat::VK_BACK : plat::VK_DELETE);
  if (roll < 63) return Click(Below(rng, w), Below(rng, h), Chance(rng, 15));
  // A press in a selection starts moving it, which a view without a window
  // cannot drop anywhere: drags start where nothing is selected.
  if (roll < 68 && view.m_Page.m_nSelEnd == -1) return Drag(Below(rng, w), Below(rng, h), Below(rng, w), Below(rng, h));
  // With a selection present, the drag's share of the rolls becomes a plain click, which raises
  // clicks from 10% to 15%.
  if (roll < 68) return Click(Below(rng, w), Below(rng, h));
  if (roll < 72) {
    static const std::array<const char*, 5> pasted = {
        "pasted <b>bold</b> words ", "<p>a pasted paragraph</p>", "one<br>two ",
        "<table><tr><td>pasted cell</table>", "<img width=20 height=20 src=\"i.gif\">"};
    return Paste(OneOf(rng, pasted));
  }
  if (roll < 76) return Undo();
  if (roll < 78) return Redo();
  if (roll < 80) {
    static const std::array<const char*, 4> with = {"BETA", "a longer replacement of words", "", "b"};
    // The comparison is by content, as one side is a std::string. One word in sixteen is "x", so
    // "alpha" is searched for about once in sixteen times and "beta" otherwise.
    return ReplaceAll(OneOf(rng, kWords) == std::string("x") ? "alpha" : "beta", OneOf(rng, with));
  }
  if (roll < 83) return Bold();
  if (roll < 93) {
    // Lone opening and closing tags are included, so an edit can change the formatting of all the
    // text after it or land inside another tag.
    static const std::array<const char*, 8> inserted = {"x", " ", "</b>", "<b>", "<br>", "\r\n", "ab", "<p>"};
    const int roll2 = Below(rng, 10);
    // Half the bursts are a single edit, three in ten have 2 to 10, and two in ten have 70 to 129.
    const int count = roll2 < 5 ? 1 : roll2 < 8 ? 2 + Below(rng, 9) : 70 + Below(rng, 60);
    std::vector<Step::SourceEdit> edits;
    // A burst of keys at one place, or changes all over the text.
    const bool onePlace = Chance(rng, 50);
    // The added 1 lets an edit fall at the very end of the text. The length is the one before the
    // burst; Run clamps places that earlier edits have put out of range.
    int at = Below(rng, textLength + 1);
    for (int i = 0; i < count; ++i) {
      if (!onePlace) at = Below(rng, textLength + 1);
      Step::SourceEdit e;
      e.at = at;
      if (Chance(rng, 35)) e.removed = 1 + Below(rng, 3);
      else e.inserted = OneOf(rng, inserted);
      // Moves on past what was inserted, as a typing caret would: "<br>" at 10 puts the next edit
      // at 14. A removal leaves the place alone, like repeated Delete.
      if (onePlace) at += static_cast<int>(e.inserted.size());
      edits.push_back(e);
    }
    return SourceBurst(std::move(edits));
  }
  // Ranges over the whole document height, which can exceed the bar's maximum; Qt limits the value
  // to the bar's range when it is set.
  return ScrollBar(Below(rng, std::max(1, view.GetTotalSize().cy)));
}

// ---- Running steps

ShownPage::ShownPage(const std::string& text, bool sliced, bool whole)
    : p(text, kWidth, kHeight, [sliced, whole](CQuorinView& v) {
        if (sliced) v.SetLayoutSlicing({.minBytes = 0, .sliceBytes = 1200, .withoutWindow = true});
        if (whole) v.EnableResumedLayout(false);
        v.m_Page.m_nCaret = v.m_Page.m_nSelEnd = -1;
      }) {
  // The order matters: the source view joins the document first, and the page view gets its window
  // before its initial update, so that its first layout happens while hosted.
  InstallPageCommands();
  p.doc.AddView(&source);
  source.SetClientSize(kWidth, kHeight);
  source.OnInitialUpdate();
  window = std::make_unique<HostedWindow>(p.view, kWidth, kHeight);
  p.view.OnInitialUpdate();
  // Settling would run the waiting slices, and a sliced page is meant to meet its first input with
  // them still pending.
  if (!sliced) HostedWindow::Settle();
}

// Clears any Shift or Ctrl state left for the next test. The source view is destroyed before p,
// being declared after it, so it has to leave the document's views here while both still exist.
ShownPage::~ShownPage() {
  plat::SetKeyStateForTests(false, false);
  window.reset();
  p.doc.RemoveView(&source);
}

// Built from pointer and length, so a zero byte in the text does not cut it short.
std::string ShownPage::Text() const { return std::string(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength)); }

namespace {

// What either view does for a step of the page view's own.
void RunInView(CQuorinView& view, const Step& step) {
  switch (step.kind) {
    case Step::kType:
      // The cast keeps bytes above 127 positive; where char is signed they would otherwise reach
      // OnChar as huge values.
      for (char c : step.text) view.OnChar(static_cast<unsigned char>(c), 1, 0);
      break;
    case Step::kKey:
      // The handler gets no modifier argument, so Shift and Ctrl are set as key state around the
      // call and cleared after it, lest the next step see them held.
      plat::SetKeyStateForTests(step.b & 1, step.b & 2);
      view.OnKeyDown(static_cast<unsigned>(step.a), 1, 0);
      plat::SetKeyStateForTests(false, false);
      break;
    case Step::kClick: {
      plat::SetKeyStateForTests(step.c != 0, false);
      const unsigned shift = step.c ? plat::MK_SHIFT : 0;
      view.OnLButtonDown(plat::MK_LBUTTON | shift, {step.a, step.b});
      view.OnLButtonUp(shift, {step.a, step.b});
      plat::SetKeyStateForTests(false, false);
      break;
    }
    case Step::kDrag:
      view.OnLButtonDown(plat::MK_LBUTTON, {step.a, step.b});
      // Goes through the midpoint so that the drag has a step on its way: from (10, 20) to (110,
      // 60) it passes (60, 40).
      view.OnMouseMove(plat::MK_LBUTTON, {(step.a + step.c) / 2, (step.b + step.d) / 2});
      view.OnMouseMove(plat::MK_LBUTTON, {step.c, step.d});
      view.OnLButtonUp(0, {step.c, step.d});
      break;
    case Step::kPaste:
      EXPECT_TRUE(plat::SetClipboardText(step.text));
      view.OnEditPaste();
      break;
    case Step::kUndo: view.OnEditUndo(); break;
    case Step::kRedo: view.OnEditRedo(); break;
    case Step::kReplaceAll: {
      const size_t bar = step.text.find('|');
      const std::string find = step.text.substr(0, bar), with = step.text.substr(bar + 1);
      // Only words the page shows (a word the source view broke with a tag is not found).
      int at = 0, end = -1;
      // When the words are not found the step does nothing and no dialog is opened. The positions
      // found are not used; only the answer counts.
      if (!FindPageText(find, view.ShownText(), at, end, {-1, false, false, true})) break;
      plat::Responder r;
      // The reply must be registered before OnEditReplace opens the dialog. It fills in scope and
      // both texts, then returns the Replace All button as the one pressed. It captures the
      // strings by reference, which holds because they outlive the call.
      r.Dialog(IDD_REPLACE, [&](plat::Dialog& d) {
        d.SetCurSel(IDC_REPLACE_SCOPE, kFindScopeAll);
        d.SetDlgItemText(IDC_REPLACE_FIND_TEXT, find);
        d.SetDlgItemText(IDC_REPLACE_WITH, with);
        return IDC_REPLACE_ALL;
      });
      view.OnEditReplace();
      break;
    }
    case Step::kBold:
      ToggleInlineStyle(CommandContextOf(view), kStyleBold, style_code::kB, "<b>", "</b>");
      break;
    // These two need the source view or the window, which Run for a ShownPage handles itself;
    // given to a view alone they do nothing.
    case Step::kSourceBurst:
    case Step::kScrollBar: break;
  }
}

}  // namespace

void Run(ShownPage& s, const Step& step) {
  if (step.kind == Step::kSourceBurst) {
    CSourceView& v = s.source;
    for (const Step::SourceEdit& e : step.edits) {
      // Read again for each edit, as the one before may have changed the length.
      const int length = s.p.doc.m_nLength;
      v.m_nCaret = std::clamp(e.at, 0, length), v.m_nSelEnd = -1;
      // A removal is cut at the end of the text: with length 50, removing 3 at 49 selects 49 to
      // 50. At the very end there is nothing to remove and the selection stays at -1, meaning
      // none.
      if (e.removed > 0 && v.m_nCaret < length) {
        v.m_nSelEnd = std::min(length, v.m_nCaret + e.removed);
        v.DeleteSelection(false);
      }
      if (!e.inserted.empty()) v.InsertText(e.inserted);
    }
    // Comes once after the last edit, not after each, so the page view has to cope with many
    // changes gathered into one update.
    v.GeneralUpdate();
  } else if (step.kind == Step::kScrollBar) {
    s.window->host()->verticalScrollBar()->setValue(step.a);
  } else {
    RunInView(s.view(), step);
  }
  // Handles what the step has queued, whichever branch ran, before the caller looks at the result.
  HostedWindow::Settle();
}

// Unlike the run in a shown page, this does not settle anything afterwards.
void Run(ViewedPage& v, const Step& step) { RunInView(v.view, step); }

std::unique_ptr<ViewedPage> FreshViewOf(ShownPage& s) {
  const PageRecord& e = s.view().m_Page;
  const plat::Rect client = s.view().GetClientRect();
  // The caret and selection go in through the setup callback so that they are there for the first
  // layout. The blink state is copied as well, or the caret could be drawn in one picture and not
  // in the other.
  auto fresh = std::make_unique<ViewedPage>(s.Text(), client.Width(), client.Height(), [&](CQuorinView& v) {
    v.m_Page.m_nCaret = e.m_nCaret, v.m_Page.m_nSelEnd = e.m_nSelEnd;
    v.m_Page.m_bActiveEndIsStart = e.m_bActiveEndIsStart;
    v.m_Caret.m_bBlinkOn = s.view().m_Caret.m_bBlinkOn;
  });
  // Scrolling waits until the view is built, since the position refers to the laid out page.
  fresh->view.ScrollToPosition(s.view().GetScrollPosition());
  // What the keys before carried over: the column Up and Down aim at, a drag's anchor.
  fresh->page().m_nGoalX = e.m_nGoalX, fresh->page().m_nHitPos = e.m_nHitPos;
  return fresh;
}

QImage PaintedView(CQuorinView& view) {
  const plat::Rect client = view.GetClientRect();
  // A new QImage has undefined pixels, so comparisons rely on PaintPage covering the whole client
  // area.
  QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
  auto dc = plat::MakeImageDc(&image);
  view.PaintPage(*dc, client);
  return image;
}

namespace {

// Where a click at a client point would put the caret, the view left as it was.
int HitAt(CQuorinView& view, int x, int y) {
  PageRecord& page = view.m_Page;
  // The hit test reports by moving the caret in the page record itself. Everything saved here is
  // put back below, so that probing many points does not disturb the view under test; caret state
  // added to the record may need the same care.
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd, hitPos = page.m_nHitPos, goal = page.m_nGoalX;
  const int active = page.m_bActiveEndIsStart;
  const std::array<int, 2> ptCaret{page.m_ptCaret[0], page.m_ptCaret[1]}, ptSelEnd{page.m_ptSelEnd[0], page.m_ptSelEnd[1]};
  const std::array<int, 4> rc{page.m_rcCaret[0], page.m_rcCaret[1], page.m_rcCaret[2], page.m_rcCaret[3]};
  plat::Point p{x, y};
  // The hit test works in document coordinates, while callers pass points in the client area.
  view.ClientToDoc(p);
  ::HitTestText(view.ShownText(), page, p.x, p.y, HitMode::kPlaceCaret, nullptr);
  const int hit = page.m_nCaret;
  page.m_nCaret = caret, page.m_nSelEnd = selEnd, page.m_nHitPos = hitPos, page.m_nGoalX = goal;
  page.m_bActiveEndIsStart = active;
  page.m_ptCaret[0] = ptCaret[0], page.m_ptCaret[1] = ptCaret[1];
  page.m_ptSelEnd[0] = ptSelEnd[0], page.m_ptSelEnd[1] = ptSelEnd[1];
  for (size_t i = 0; i < 4; ++i) page.m_rcCaret[i] = rc[i];
  return hit;
}

// The smallest rectangle holding every pixel two images of one size differ in.
std::string DifferingArea(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  // The bounds start inside out, so the first differing pixel sets all four, and right stays -1 if
  // there is none. Differences at (5, 7) and (9, 3) alone give "x 5..9, y 3..7".
  int left = a.width(), top = a.height(), right = -1, bottom = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  if (right < 0) return "none";
  return "x " + std::to_string(left) + ".." + std::to_string(right) + ", y " + std::to_string(top) + ".." +
         std::to_string(bottom);
}

// Google Test records a part for a failed EXPECT but none for a passing one, so a count that has
// grown means something failed in between. SUCCEED() would add a part too, so it must not be used
// between two readings. Outside a running test there is no current test info to read.
int FailuresSoFar() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

}  // namespace

bool ExpectAsFreshView(ShownPage& s, const std::string& what, bool pixels) {
  const int before = FailuresSoFar();
  // Whatever waits (a typed key's layout) runs as a paint or the next key would run it.
  HostedWindow::Settle();
  auto fresh = FreshViewOf(s);
  CQuorinView& view = s.view();
  pvtest::ExpectSameLaidOutPage(s.p, *fresh, what);
  EXPECT_EQ(view.GetScrollPosition().x, fresh->view.GetScrollPosition().x) << what << ": scroll place";
  EXPECT_EQ(view.GetScrollPosition().y, fresh->view.GetScrollPosition().y) << what << ": scroll place";
  const plat::Rect client = view.GetClientRect();
  // Samples a coarse grid: in a client area of 420 by 300 that is eight rows from 4 to 263 at x of
  // 2, 140, 280 and 417, near both edges as well as inside.
  for (int y = 4; y < client.Height(); y += 37)
    for (int x : {2, client.Width() / 3, client.Width() * 2 / 3, client.Width() - 3})
      EXPECT_EQ(HitAt(view, x, y), HitAt(fresh->view, x, y)) << what << ": a click at " << x << "," << y;
  // Pixels are compared only when the checks above passed, as a different layout or scroll place
  // would make them differ anyway.
  if (pixels && FailuresSoFar() == before) {
    const QImage shown = s.window->Shown(), painted = PaintedView(fresh->view);
    const bool same = shown == painted;
    // The second area helps to place the cause. If it is "none", the window shows just what a
    // whole paint of its own view gives, so the difference is not one of partial repainting.
    EXPECT_TRUE(same) << what << ": the window's pixels differ from a fresh view's at "
                      << DifferingArea(shown, painted) << " (from a whole paint of the window's own view at "
                      << DifferingArea(shown, s.window->PaintedWhole()) << ")";
    // Pictures are saved only on a mismatch and with the variable set. The file names are fixed,
    // so a later mismatch overwrites the earlier pictures.
    if (const char* images = std::getenv("PV_VIEW_IMAGES"); !same && images) {
      // A folder named (a path) or /tmp.
      const std::string dir = images[0] == '/' ? images : "/tmp";
      shown.save(QString::fromStdString(dir + "/pv_view_shown.png"));
      painted.save(QString::fromStdString(dir + "/pv_view_fresh.png"));
      s.window->PaintedWhole().save(QString::fromStdString(dir + "/pv_view_whole.png"));
    }
  }
  return FailuresSoFar() == before;
}

bool RunAndCompare(ShownPage& s, const Step& step, const std::string& what, bool pixels) {
  if (!step.ReadsLayout()) {
    Run(s, step);
    return ExpectAsFreshView(s, what, pixels);
  }
  // Has to be made before the step runs in the shown page, because it copies the text, caret and
  // scroll place of that moment.
  auto fresh = FreshViewOf(s);
  if (std::getenv("PV_VIEW_LOG"))
    std::printf("before %s: caret %d/%d scroll %d, fresh %d/%d scroll %d\n", what.c_str(), s.view().m_Page.m_nCaret,
                s.view().m_Page.m_nSelEnd, s.view().GetScrollPosition().y, fresh->page().m_nCaret,
                fresh->page().m_nSelEnd, fresh->view.GetScrollPosition().y);
  Run(s, step);
  Run(*fresh, step);
  const std::string freshText(fresh->doc.m_pText, static_cast<size_t>(fresh->doc.m_nLength));
  const PageRecord &e = s.view().m_Page, &f = fresh->page();
  const bool same = s.Text() == freshText && e.m_nCaret == f.m_nCaret && e.m_nSelEnd == f.m_nSelEnd;
  EXPECT_TRUE(same) << what << ": text, caret " << e.m_nCaret << " and selection end " << e.m_nSelEnd
                    << " where a fresh view of the state before has " << f.m_nCaret << " and " << f.m_nSelEnd
                    << (s.Text() == freshText ? "" : ", and another text");
  // Once the text, caret or selection differ, the full comparison is skipped, so one cause does
  // not bring a string of further failures.
  return same && ExpectAsFreshView(s, what, pixels);
}

}  // namespace randomviews
