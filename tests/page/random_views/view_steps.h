#pragma once
// The inputs the random runs of the page view are made of, each through the
// view's own handlers (keys, mouse, the Edit commands, Bold, Replace All,
// changes made in the source view beside it, the scroll bar), and what a
// view after an input is compared with: a fresh view of the same text with
// the same caret and selection, laid out once from nothing.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QImage>

#include "page/source/source_view.h"
#include "page/view_support/hosted_window.h"
#include "page/view_support/page_view_fixture.h"

namespace randomviews {

constexpr int kWidth = 420, kHeight = 300;

// One input. Places are in client coordinates; a source change's place is
// clamped to the text it meets.
struct Step {
  enum Kind {
    kType,         // the characters of `text` typed (13 is Enter)
    kKey,          // key `a` with Shift (b & 1) and Ctrl (b & 2)
    kClick,        // at (a, b), with Shift when c
    kDrag,         // pressed at (a, b), moved to (c, d) and released there
    kPaste,        // `text` pasted
    kUndo,
    kRedo,
    kReplaceAll,   // `text` up to its '|' replaced by what follows it, all over
    kBold,         // Bold at the caret or over the selection
    kSourceBurst,  // the source view changes `edits`, then the views update
    kScrollBar,    // the vertical scroll bar moved to a
  };
  struct SourceEdit {
    int at = 0, removed = 0;
    std::string inserted;
  };
  Kind kind = kType;
  int a = 0, b = 0, c = 0, d = 0;
  std::string text;
  std::vector<SourceEdit> edits;

  std::string Describe() const;
  // Whether what the step does to the text and caret reads the view's layout
  // (a fresh view of the state before it must do the same).
  bool ReadsLayout() const;
};

Step Type(std::string text);
Step Key(unsigned key, bool shift = false, bool ctrl = false);
Step Click(int x, int y, bool shift = false);
Step Drag(int x1, int y1, int x2, int y2);
Step Paste(std::string text);
Step Undo();
Step Redo();
Step ReplaceAll(std::string find, std::string with);
Step Bold();
Step SourceBurst(std::vector<Step::SourceEdit> edits);
Step ScrollBar(int y);
// `s` as a C++ string literal.
std::string Quoted(const std::string& s);

// A page of every kind of block the view lays out: nested tables with
// captions, lists, forms, pictures and floats, pre, aligned blocks, noframes,
// of about `bytes` bytes.
std::string RandomPage(std::mt19937& rng, size_t bytes);
// A step at random for the view `view` shows.
Step RandomStep(std::mt19937& rng, const CQuorinView& view, int textLength);

// A page document shown as the program shows it: a page view in its own
// window, a source view beside it.
struct ShownPage {
  pvtest::ViewedPage p;
  CSourceView source;
  std::unique_ptr<pvtest::HostedWindow> window;
  // `sliced`: the page is laid out in small slices after its first screen,
  // as a long page is, and the first input comes before the slices ran.
  // `whole`: every layout walks the whole page, none goes on from a point of
  // the last one (the view the incremental layout tests compare with).
  explicit ShownPage(const std::string& text, bool sliced = false, bool whole = false);
  ~ShownPage();
  CQuorinView& view() { return p.view; }
  std::string Text() const;
};

// Runs `step` in the shown page (each queued thing handled after it).
void Run(ShownPage& s, const Step& step);
// Runs a step that reads no source view and no undo history in a view without a window.
void Run(pvtest::ViewedPage& v, const Step& step);

// A view made afresh for what `s` shows: its text, caret, selection and
// scroll place, its first layout made with them.
std::unique_ptr<pvtest::ViewedPage> FreshViewOf(ShownPage& s);

// What a paint of the view's whole client area draws.
QImage PaintedView(CQuorinView& view);

// Compares the shown page with a fresh view of its text and caret: layout,
// caret and selection places, scroll place, hit tests at points over the
// window, the pixels of the window. Each difference is a test failure named
// with `what`; returns false when there was one.
bool ExpectAsFreshView(ShownPage& s, const std::string& what, bool pixels = true);

// Runs `step` in the shown page and compares: when the step reads the
// layout, a fresh view of the state before it runs the same step and must
// end with the same text, caret and selection; then the page is compared
// with a fresh view (ExpectAsFreshView). False when something differed.
bool RunAndCompare(ShownPage& s, const Step& step, const std::string& what, bool pixels = true);

}  // namespace randomviews
