// After every input the page view shows what a fresh view of its text with
// the same caret and selection shows: the same token and line places and
// sizes, page height, caret and selection places, scroll place, hit tests
// and pixels; and an input that reads the layout (a caret key, a click, a
// drag, typing) does to the text and caret what it does in a fresh view of
// the state before it. The view is driven through its own handlers by
// seeded random runs of keys, clicks, drags, pastes, undo and redo, Replace
// All, Bold, bursts of changes in the source view beside it (longer than the
// text's journal and the layout's point log hold) and scroll-bar moves, over
// pages of nested tables, lists, forms, pictures and floats, pre, aligned
// blocks, captions and noframes.
//
// `make test` runs the few fixed seeds below. Any number more on demand:
//   PV_VIEW_SEEDS=1000 build/bin/test_page_random_views --gtest_filter='RandomViews.Seeded*'
// runs seeds 1 to 1000 (PV_VIEW_SEED_FROM=n starts at n; PV_VIEW_IMAGES=1
// keeps the window's and the fresh view's pixels of a failure in /tmp,
// PV_VIEW_IMAGES=/some/folder in that folder;
// PV_VIEW_SHRINK=1 prints each failing run shrunk to what it cannot do without;
// PV_VIEW_SHRINK_KEEP=words keeps it failing with a message holding those words;
// PV_VIEW_WHOLE=1 checks instead a view whose every layout walks the whole
// page, the one the incremental layout tests compare with).
// A failing seed prints its page and steps as a row for the table of cases
// below; shrink it there by hand to a short sequence that still fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/framework/input.h"
#include "view_steps.h"

namespace randomviews {
namespace {

constexpr int kStepsPerSeed = 40;

// A run: its page, whether laid out in slices, its steps, and whether each
// of its layouts walks the whole page.
struct SeedRun {
  std::string page;
  bool sliced = false;
  std::vector<Step> steps;
  bool whole = false;
};

std::string AsRow(const std::string& name, const SeedRun& run) {
  // The page as escaped strings, a line each: a compiler reads the line
  // ends of a raw string as "\n" alone, and the page's are "\r\n".
  std::string page;
  for (size_t at = 0; at < run.page.size();) {
    const size_t end = std::min(run.page.find("\r\n", at), run.page.size() - 2) + 2;
    page += (at ? "\n    " : "") + Quoted(run.page.substr(at, end - at));
    at = end;
  }
  std::string row = "  {\"" + name + "\", " + (run.sliced ? "true" : "false") + ", " + page + ",\n   {\n";
  for (const Step& step : run.steps) row += "    " + step.Describe() + ",\n";
  return row + "   }" + (run.whole ? ", true" : "") + "},\n";
}

// Runs seed `seed` up to its first difference from a fresh view: the run up
// to that step (all of it when there was none), and whether there was one.
bool RunSeed(unsigned seed, SeedRun& run) {
  std::mt19937 rng(seed);
  const size_t bytes = std::uniform_int_distribution<size_t>(1500, 9000)(rng);
  run.page = RandomPage(rng, bytes);
  // One seed in three lays the page out in slices, the first input coming before they ran.
  run.sliced = seed % 3 == 0;
  ShownPage s(run.page, run.sliced, run.whole);
  if (!run.sliced && !ExpectAsFreshView(s, "seed " + std::to_string(seed) + " as opened")) return false;
  for (size_t i = 0; i < kStepsPerSeed; ++i) {
    // The steps are drawn as the run goes, from the view as it stands.
    run.steps.push_back(RandomStep(rng, s.view(), s.p.doc.m_nLength));
    const Step& step = run.steps.back();
    if (!RunAndCompare(s, step, "seed " + std::to_string(seed) + ", step " + std::to_string(i + 1) + " " + step.Describe()))
      return false;
  }
  return true;
}

// Whether `run` still makes the view differ from a fresh one (its failures kept from the test's result).
bool StillDiffers(const SeedRun& run) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter quiet(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                      &results);
    ShownPage s(run.page, run.sliced, run.whole);
    bool same = run.sliced || ExpectAsFreshView(s, "as opened");
    for (size_t i = 0; same && i < run.steps.size(); ++i) same = RunAndCompare(s, run.steps[i], "step");
  }
  // PV_VIEW_SHRINK_KEEP=words: only a failure whose message holds them counts (the run keeps its first difference).
  const char* keep = std::getenv("PV_VIEW_SHRINK_KEEP");
  if (!keep) return results.size() > 0;
  for (int i = 0; i < results.size(); ++i)
    if (std::string(results.GetTestPartResult(i).message()).find(keep) != std::string::npos) return true;
  return false;
}

// Drops what a failing run can do without: steps, the edits of source
// bursts, the lines of its page, one at a time, as long as it still fails.
SeedRun Shrink(SeedRun run) {
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (size_t i = run.steps.size(); i-- > 0;) {
      SeedRun fewer = run;
      fewer.steps.erase(fewer.steps.begin() + static_cast<std::ptrdiff_t>(i));
      if (StillDiffers(fewer)) run = std::move(fewer), dropped = true;
    }
    for (size_t i = 0; i < run.steps.size(); ++i)
      for (size_t e = run.steps[i].edits.size(); e-- > 0;) {
        SeedRun fewer = run;
        fewer.steps[i].edits.erase(fewer.steps[i].edits.begin() + static_cast<std::ptrdiff_t>(e));
        if (StillDiffers(fewer)) run = std::move(fewer), dropped = true;
      }
    // The page's lines after the first (the document's start) and before the last.
    for (size_t at = run.page.rfind("\r\n", run.page.size() - 3); at != std::string::npos && at > 0;) {
      const size_t from = run.page.rfind("\r\n", at - 1);
      if (from == std::string::npos) break;
      SeedRun fewer = run;
      fewer.page.erase(from, at - from);
      if (StillDiffers(fewer)) run = std::move(fewer), dropped = true;
      at = from;
    }
  }
  return run;
}

// Runs the seeds asked for on demand (PV_VIEW_SEEDS, PV_VIEW_SEED_FROM), or else `fixed`.
void RunSeeds(const std::vector<unsigned>& fixed, bool whole) {
  unsigned from = 1, count = 0;
  if (const char* n = std::getenv("PV_VIEW_SEEDS")) count = static_cast<unsigned>(std::strtoul(n, nullptr, 10));
  if (const char* f = std::getenv("PV_VIEW_SEED_FROM")) from = static_cast<unsigned>(std::strtoul(f, nullptr, 10));
  std::vector<unsigned> seeds = fixed;
  if (count > 0) {
    seeds.clear();
    for (unsigned k = 0; k < count; ++k) seeds.push_back(from + k);
  }
  const char* shrink = std::getenv("PV_VIEW_SHRINK");
  int failed = 0;
  for (unsigned seed : seeds) {
    SeedRun run;
    run.whole = whole;
    if (RunSeed(seed, run)) continue;
    ++failed;
    ADD_FAILURE() << "seed " << seed << " differs from a fresh view after step " << run.steps.size() << "; as a row:\n"
                  << AsRow("seed " + std::to_string(seed), run);
    if (shrink) std::printf("seed %u shrunk:\n%s", seed, AsRow("seed " + std::to_string(seed), Shrink(run)).c_str());
  }
  if (count > 0) std::printf("%d of %zu seeds differ from a fresh view\n", failed, seeds.size());
}

TEST(RandomViews, SeededRunsLeaveTheViewOfAFreshView) {
  RunSeeds({4, 10, 16, 20, 24, 42, 58, 63, 67, 73, 83, 90, 92, 108, 115, 121, 153, 162, 357, 368, 374, 469, 526, 555, 623,
            678, 696, 721, 743, 800, 966, 1109, 1154, 1187, 1295, 1334, 1396, 1635, 2205, 2283, 2319, 2462,
            2595, 5183, 5208, 6627, 6753, 7203, 7353},
           std::getenv("PV_VIEW_WHOLE") != nullptr);
}

// The view the incremental layout tests compare with, whose every layout
// walks the whole page, is itself what a fresh view of its text shows.
TEST(RandomViews, SeededRunsOfAViewWalkingTheWholePageLeaveTheViewOfAFreshView) {
  if (std::getenv("PV_VIEW_SEEDS")) GTEST_SKIP() << "on demand, PV_VIEW_WHOLE=1 runs the seeds asked for this way";
  RunSeeds({4, 10, 16, 20, 24, 42, 92, 162}, true);
}

}  // namespace
}  // namespace randomviews

namespace randomviews {
namespace {

// Runs the random check found, each shrunk to a short page and the few
// inputs that still made the view differ from a fresh one.
struct FoundCase {
  const char* name;
  bool sliced;
  std::string page;
  std::vector<Step> steps;
  // Each layout walks the whole page (the incremental layout tests' reference).
  bool whole = false;
};

std::string Body(const std::string& body) {
  return "<html><head><title>Found</title></head><body>\r\n" + body + "</body></html>\r\n";
}

// A line of words `times` over, a paragraph of several lines in the window.
constexpr const char* kLongLine = "alpha beta gamma delta words wrap across the line";
std::string Repeated(const std::string& words, int times) {
  std::string out = words;
  for (int i = 1; i < times; ++i) out += " " + words;
  return out;
}

const FoundCase kFoundCases[] = {
    // A hit test placed the caret in text laid out in front of the body
    // (a head the source view broke), where every walk moves a caret behind
    // the body tag: the caret stood elsewhere once the window was painted.
    {"a Shift+click on text in front of the body", false,
     "<ht<p>ml><head><title>Found</title></head><body>\r\n</body></html>\r\n", {Click(94, 70, true)}},
    {"Page Up onto text of a broken head", false,
     "<html><head>title>Found</title></head><body>\r\n</body></html>\r\n", {Key(plat::VK_PRIOR)}},
    // A press in a cell below its text puts the caret where the cell ends:
    // for a table left open, that walk went on past the body's end tag,
    // behind which no walk leaves the caret.
    {"a press below the text of a cell of a table left open", false,
     Body("<table border=0 align=right><tr><td><b>line</b> text the the caf&eacute; and<td><dl><dt>wrap<dd>"
          "<a href=\"x.htm\">beta</a> the gamma  line <i>delta</i> page alpha</dl>\r\n"
          "<p><img align=left width=35 height=58 src=\"f.gif\">" + Repeated("more text caf&eacute; page", 5) + "</p>\r\n"),
     {Drag(229, 202, 337, 214)}},
    // A press where no text stands left the drag's anchor where an earlier
    // press (or none: the text's start, in the head) had put it.
    {"a drag from a press beside no text", false, Body(""),
     {Type("\r"), Bold(), Type("\r"), Paste("<p>a pasted paragraph</p>"), Drag(75, 47, 248, 269)}},
    // A caret key on a page just opened put the caret in front of the body,
    // drawn at the page's corner until a walk moved it behind the body tag.
    {"Left on a page never clicked", false, Body("<p>alpha beta</p>\r\n"), {Key(plat::VK_LEFT)}},
    {"Shift+Ctrl+End on a page never clicked", false, Body("<p>alpha beta</p>\r\n<p>gamma</p>\r\n"),
     {Key(plat::VK_END, true, true)}},
    // Shift and a key that cannot move (at the text's start) left an empty
    // selection whose end was never placed.
    {"Shift+Up on the first line", false, Body("<p>alpha beta</p>\r\n"),
     {Click(30, 25), Key(plat::VK_UP, true)}},
    // Up on the first line dropped the selection and moved nothing: the
    // view kept the selection end's place and drew the selection still.
    {"Up on the first line dropping a selection", true,
     Body("<blockquote>the delta gamma more <b>wrap</b> <b>of</b> <i>caf&eacute;</i> text alpha  caf&eacute; delta "
          "<i>alpha</i></blockquote>\r\n"),
     {Key(plat::VK_DOWN, true), Key(plat::VK_UP)}},
    {"Up on an empty page dropping a selection", false, Body(""), {Key(plat::VK_RIGHT, true), Key(plat::VK_UP)}},
    {"spaces after Page Down on a page laid out in slices", true,
     Body("<blockquote>wrap line <i>the</i> delta alpha  more <b>delta</b></blockquote>\r\n"),
     {Key(plat::VK_NEXT), Type("   ")}},
    // On a page whose body tag the source view broke, typing keeps to the
    // noframes content, up to its end tag: the end stayed where it was when
    // a letter went in front of it, and the next letters went in before the last.
    {"spaces after a change in the source view", true,
     Body("<pre>page <b>beta</b> words\r\n<noframes>x <b>more</b> of delta <i>the</i> <i>the</i> beta</noframes>\r\n"),
     {Drag(293, 188, 308, 230), SourceBurst({{42, 0, "x"}}), Type("   ")}},
    // A click below a table left open put the caret behind the body's end
    // tag that closed the table, where the next walk took it back in front.
    {"a click below a table left open, on a page just opened", false,
     Body("<table border=1><caption>words <i>line</i> wrap</caption><tr><td><div align=right>x <b>words</b> beta and "
          "words  caf&eacute; the <i>wrap</i> caf&eacute;<br>words x</div>\r\n"),
     {Click(265, 281)}},
    // A change in the source view inside a field's tag (its value) moves
    // no token: the layout met the last one's unchanged and told of no
    // line to draw again, where the field draws other text in its box.
    {"a field's value changed in the source view", false,
     Body("<p>alpha</p>\r\n<form><input type=text value=\"words\"></form>\r\n<p>" + Repeated(kLongLine, 60) + "</p>\r\n"),
     {SourceBurst({{86, 3, ""}})}},
    // Enter at the start of a right-aligned paragraph leaves it empty in
    // front of a new one. The paint walk places the pen of an empty aligned
    // line where the alignment puts it, and the new paragraph's tag took
    // the line for used and broke it, where the layout did not: the pen
    // went a line below the text, and a repaint of the text's line stopped
    // before drawing most of it.
    {"Enter at the start of a right-aligned paragraph", false, Body("<p>alpha</p>\r\n<p align=right>words line</p>\r\n"),
     {Key(plat::VK_END, false, true), Key(plat::VK_HOME), Type("\r")}},
    // A repaint of lines at a table's top (where the caret bar stood before
    // Replace All took the caret below the table) stops inside the table
    // and draws the frames of the tables it is in: the format marks' frame
    // of the caret's table went around this one, which the walk took the
    // caret to be in since it met its start before the caret.
    {"a repaint inside a table the caret is behind", false,
     Body("<table border=0><tr><td>one<tr><td>two<tr><td>three</table>\r\n<p>" + Repeated(kLongLine, 30) + "</p>\r\n"),
     {ReplaceAll("gamma", "x"), SourceBurst({{1400, 0, "x"}})}},
    // A select tag the source view broke leaves its options stray; a stray
    // option broke the line by the place of whatever field an earlier walk
    // laid out last, so the lines after it stood elsewhere than in a fresh view.
    {"an option outside a select after a change in the source view", false,
     Body("<p>alpha</p>\r\n<form><select><option>one<option>two</select></form>\r\n"
          "<form><textarea>across</textarea></form>\r\n"),
     {SourceBurst({{73, 1, ""}})}},
    // The first click lays out again from the page's top, and the walk met
    // the last one at the point behind the aligned block's start tag: that
    // tag, on the line before the point, kept its place before the line's
    // end aligned it.
    {"a tag at the start of an aligned line where the walks met", false,
     Body("<p>" + Repeated("word", 396) + "</p>\r\n<div align=right>text words</div>\r\n"), {Click(30, 20), Type("x")}},
    // A hidden run takes no place (y 0), but a table's placing moves its top
    // with the cell's other tokens. A walk that met the last one above the
    // table moved that top with the page below, where a fresh view keeps it.
    {"hidden text in a cell below a change in the source view", false,
     Body("<p>alpha</p>\r\n<p>" + Repeated("word", 400) +
          "</p>\r\n<table border=1><tr><td>one<br>two<br>three<br>four<td><noframes>hidden words</noframes>short</table>\r\n"),
     {SourceBurst({{52, 0, "<br>"}})}},
    {"Page Down in a page of a form", false,
     Body("<form><input type=text value=\"text\"> <select><option>one<option>two</select> <textarea>delta of</textarea> "
          "<input type=checkbox></form>\r\n"),
     {Key(plat::VK_NEXT)}},
    // A space typed behind a block's last word puts the caret before the
    // end tags, where the paint walk draws its bar only at the next tag
    // that passes it, below the typed line: the repaint of that line alone
    // stopped before it and left the line without its caret.
    {"a space typed behind the last word of a block", false,
     Body("<blockquote>words <i>x</i></blockquote>\r\n<p>more</p>\r\n"), {Click(60, 30), Key(plat::VK_END), Type(" ")}},
    // Page Up and Page Down repainted only the lines of the old and the new
    // caret: a selection they dropped stayed drawn on the lines between its
    // ends, and the frame the format marks draw around the form the caret
    // entered stayed missing from the pixels the scroll kept.
    {"Page Up dropping a selection of several lines", false, Body("<p>" + Repeated(kLongLine, 6) + "</p>\r\n"),
     {Drag(30, 12, 200, 100), Key(plat::VK_PRIOR)}},
    {"Page Up into a form", false,
     Body("<p>" + Repeated(kLongLine, 6) + "</p>\r\n<form><input type=text value=\"alpha\"><br>" + Repeated(kLongLine, 6) +
          "</form>\r\n<p>alpha</p>\r\n"),
     {Key(plat::VK_END, false, true), Key(plat::VK_PRIOR)}},
    // A bar the paint walk drew only at the heading's end tag, past the
    // caret behind the typed space, took the heading's height and reached
    // below the typed line, the only one repainted.
    {"a space typed before a heading", false, Body("<h1>and alpha gamma</h1>\r\n"),
     {Key(plat::VK_LEFT, true), Type("xy"), Type(" ")}},
    // Enter with a selection kept it and typed before its end: its
    // highlight moved over lines the layout left where they stood, and only
    // the lines the layout changed were repainted.
    {"Enter with a selection over a form", false,
     Body("<h1><i>beta</i> text  wrap <b>page</b> beta</h1>\r\n<form><input type=text value=\"alpha\"> "
          "<select><option>one<option>two</select> <textarea><b>and</b> <b>line</b></textarea> "
          "<input type=checkbox></form>\r\n<h1>and of wrap and x</h1>\r\n"),
     {ScrollBar(847), Click(34, 49), Key(plat::VK_NEXT, true), Type("\r")}},
    // Enter before a form took the caret out of it: the frame the format
    // marks draw around the caret's form went, and only the lines the
    // layout changed were repainted, not the frame's lower edge.
    {"Enter leaving a form", false,
     Body("<form><input type=text value=\"beta\"> <select><option>one<option>two</select> <textarea>of <b>alpha</b>"
          "</textarea> <input type=checkbox></form>\r\n"),
     {Key(plat::VK_RIGHT), Type("\r")}},
    // A key that drops the selection of an image kept the corner of the
    // image's box, where a view that never selected it has none.
    {"a caret key dropping a selected image", false,
     Body("<p><img align=left width=32 height=66 src=\"f.gif\">caf&eacute;  alpha across <i>x</i> <i>across</i>  of  "
          "<b>wrap</b> <i>alpha</i>  x alpha text</p>\r\n"),
     {Click(61, 96), Key(plat::VK_LEFT)}},
    // A change in the source view broke the title's end tag: the text below
    // went into the title, hidden, and kept the widths it was measured with
    // when shown; a caret in it stood that far right of the run's start.
    {"a caret in text a change in the source view hid", false,
     "<html><head><title>Random</title></head><body>\r\n"
     "<div align=right>delta  of <b>across</b> <a href=\"x.htm\">beta</a> line across alpha delta x across line more "
     "words<br>x beta</div>\r\n</body></html>\r\n",
     {SourceBurst({{21, 0, "</b>"}, {35, 3, ""}}), Key(plat::VK_END), Key(plat::VK_DELETE)}},
    // A repaint of the lines below a table starts at its cells' bottom
    // edge: the frames' sides, drawn upwards from that edge, lost the
    // corner pixel they start at when only that edge's row was painted.
    {"typing below a table with a border", false,
     Body("<table border=1><tr><td>one<td>two</table>\r\n<p>alpha beta</p>\r\n"), {Click(40, 60), Type("x")}},
    // A paint walk wrote the height the layout gives a text area's end tag
    // (the room below its text, where a click puts the caret at its end)
    // from its own pen, which need not stand where the layout's stood: after
    // Ctrl+End painted the page's end, clicks below the area's text followed
    // the paint's height.
    {"Ctrl+End painting a text area", false, "<html><head><title>Random</title></head><body>\r\n"
     "<pre>caf&eacute; text beta\r\n"
     "   line line delta page  \r\n"
     "<div align=right>alpha  more words line alpha<br>text <b>beta</b></div>\r\n"
     "caf&eacute; words beta alpha alpha x <b>words</b><br>\r\n"
     "<p><img align=left width=40 height=57 src=\"f.gif\">across  caf&eacute; alpha <i>of</i> beta words text and text <b>of</b> delta x alpha <a href=\"x.htm\">across</a> of <b>across</b>  line the page delta <a href=\"x.htm\">line</a> more line gamma across</p>\r\n"
     "<ul><li>beta  gamma delta  <i>words</i> more beta<ul><li>more text<li>caf&eacute;</ul></ul>\r\n"
     "<div align=right>caf&eacute; <b>and</b> gamma <a href=\"x.htm\">x</a>  x  <i>of</i> the  wrap x <i>text</i>  of <i>across</i> page<br>words of</div>\r\n"
     "<center><b>across</b> <i>line</i> of</center>\r\n"
     "<center>the <b>text</b> delta and</center>\r\n"
     "<ul><li><a href=\"x.htm\">and</a> page beta of delta <a href=\"x.htm\">page</a> alpha <a href=\"x.htm\">wrap</a><li>across</ul>\r\n"
     "<p><img align=left width=69 height=52 src=\"f.gif\">and beta <b>text</b> delta <b>gamma</b> gamma gamma  words  <b>text</b> text delta page wrap caf&eacute; x x of text across across  gamma gamma</p>\r\n"
     "<ul><li>page <b>the</b> wrap delta and the x the<li>line page beta gamma words alpha beta <i>text</i><li>line more alpha words <b>alpha</b></ul>\r\n"
     "<blockquote>gamma gamma text x</blockquote>\r\n"
     "<center>and more gamma beta gamma  alpha more <a href=\"x.htm\">wrap</a> x <a href=\"x.htm\">of</a> alpha x words</center>\r\n"
     "<noframes>more and <a href=\"x.htm\">across</a> line alpha x</noframes>\r\n"
     "<table border=1><caption>wrap page</caption><tr><td><p><i>caf&eacute;</i> <b>words</b> x <img width=21 height=42 src=\"p.gif\"> line page page caf&eacute;</p>\r\n"
     "<tr><td>text more <a href=\"x.htm\">line</a><td><dl><dt>more<dd>wrap <b>and</b> page words x gamma</dl>\r\n"
     "</table>\r\n"
     "</pre>\r\n"
     "<dl><dt>page<dd>gamma <a href=\"x.htm\">page</a> delta delta <b>the</b> <a href=\"x.htm\">wrap</a>  beta and</dl>\r\n"
     "<blockquote>delta gamma x and <b>of</b></blockquote>\r\n"
     "<form><input type=text value=\"across\"> <select><option>one<option>two</select> <textarea>page caf&eacute;</textarea> <input type=checkbox></form>\r\n"
     "</body></html>\r\n",
     {Paste("pasted <b>bold</b> words "), Key(plat::VK_NEXT, true), Paste("<p>a pasted paragraph</p>"), Type("\r"), Paste("<p>a pasted paragraph</p>"), SourceBurst({{1401, 3, ""}}), Key(plat::VK_END, false, true)}},
    // Where the source view changed bytes before and after a text area, its
    // spaces (a walk measures nothing for them) kept the widths of the
    // letters that stood at their places before: a click on them landed a
    // byte before where a fresh view puts it.
    {"a click on spaces in a text area between two changes in the source view", false,
     Body("<p>alpha beta gamma delta words</p>\r\n<form><textarea cols=60 rows=10>" +
          Repeated("alphabetagamma\r\n" + std::string(23, ' '), 4) + "across</textarea></form>\r\n<p>more words</p>\r\n"),
     {SourceBurst({{56, 20, ""}, {284, 0, "x"}})}},
    // The dots of the frame the format marks draw around the caret's form
    // were aligned to the window: the pixels a scroll by an odd number of
    // pixels kept showed them one pixel off from a paint at the new place.
    {"a scroll by an odd number of pixels beside the caret's form", false,
     Body("<form><input type=text value=\"alpha\"><br>" + Repeated(kLongLine, 4) + "</form>\r\n<p>" +
          Repeated(kLongLine, 12) + "</p>\r\n"),
     {Click(30, 40), ScrollBar(41)}},
    // The frame around the caret's form is drawn at the form's end tag: a
    // paint of a strip that stopped its walk above that tag (the strip a
    // scroll uncovered, the lines of the caret Page Down moved) left the
    // frame's sides out of the strip.
    {"a scroll uncovering a strip of the caret's form", false,
     Body("<p>" + Repeated(kLongLine, 8) + "</p>\r\n<form><input type=text value=\"alpha\"><br>" + Repeated(kLongLine, 8) +
          "</form>\r\n<p>" + Repeated(kLongLine, 8) + "</p>\r\n"),
     {Click(30, 230), ScrollBar(300), ScrollBar(120)}},
    // A paint walk of a few lines (the lines a change or the caret's move
    // repaints) stopped above the noframes content, and left the page's
    // record of where the body and the noframes content stand as far as it
    // walked: on a page whose body tag the source view broke, typing then
    // went where the caret stood, outside the noframes content it keeps to.
    {"Enter after a click on a page whose body tag a change in the source view broke", true,
     Body("<dl><dt><i>across</i><dd>gamma gamma  the <i>more</i>  x alpha <a href=\"x.htm\">words</a> alpha</dl>\r\n"
          "<pre><b>beta</b> x <b>words</b>\r\n   x of <a href=\"x.htm\">x</a> caf&eacute;  \r\n</pre>\r\n"
          "<pre>words <b>beta</b> across\r\n   beta  x words x  \r\n</pre>\r\n"
          "<pre>page <b>beta</b> words\r\n   <b>alpha</b> delta <i>of</i> wrap  \r\n</pre>\r\n"
          "<noframes>x <b>more</b> of delta <i>the</i> <i>the</i> beta</noframes>\r\n"),
     {SourceBurst({{41, 0, "x"}}), Click(297, 76), Type("x\r")}},
    {"letters typed on a page whose body tag a change in the source view broke", false,
     Body("<form><input type=text value=\"beta\"> <select><option>one<option>two</select> <textarea>of <b>alpha</b>"
          "</textarea> <input type=checkbox></form>\r\n<noframes>across delta</noframes>\r\n"),
     {Key(plat::VK_HOME, true), SourceBurst({{40, 0, "x"}}), Type("abcdef")}},
    // A selection over a line break, typed over: the paragraph tag behind it
    // went up onto the typed line. A tag takes no room, so the band the
    // layout told to draw again ended at its old line's top, and the mark
    // the format marks draw there with the line's height stayed on that line.
    {"typing over a line break before a paragraph", false, Body("page delta<br>\r\n<p>wrap alpha more</p>\r\n"),
     {Key(plat::VK_END), Key(plat::VK_DOWN, true), Type("x")}},
    // A selection over list items typed over with a letter and Enter: the
    // items below stood where they stood, but with other numbers, and only
    // the lines whose tokens moved were drawn again.
    {"renumbered list items that do not move", true, "<html><head><title>Random</title></head><body>\r\n"
     "<p>line <i>the</i> <b>the</b> page  x wrap and caf&eacute; <b>of</b> <b>the</b> beta x across more  text across page of <b>delta</b> <b>of</b> the <b>wrap</b></p>\r\n"
     "<table border=2><tr><td>text <i>caf&eacute;</i>  <i>beta</i> x<td>delta <b>delta</b><td><p align=right>beta wrap <a href=\"x.htm\">beta</a> wrap <b>and</b>  wrap more <b>across</b> text the  alpha alpha and <b>and</b> alpha of more across page caf&eacute; delta  of</p>\r\n"
     "<tr><td><b>caf&eacute;</b></table>\r\n"
     "<p>alpha text caf&eacute; <img width=13 height=27 src=\"p.gif\"> <i>page</i> page and text</p>\r\n"
     "<table border=1 align=right><caption>line alpha <i>x</i></caption><tr><td>more<td>of<tr><td>beta text gamma <i>wrap</i><tr><td><p><img align=right width=87 height=54 src=\"f.gif\">line text <b>delta</b> <b>x</b> page words page across across words</p>\r\n"
     "</table>\r\n"
     "<pre>wrap of <b>words</b>\r\n"
     "</pre>\r\n"
     "<table border=0><caption>more</caption><tr><td><h4>page gamma <i>across</i></h1>\r\n"
     "<td>delta delta wrap <b>the</b> and<tr><td><b>text</b></table>\r\n"
     "<ol><li>of and line <i>x</i> <b>the</b> wrap <b>across</b> alpha<li>beta <b>caf&eacute;</b> across</ol>\r\n"
     "</body></html>\r\n",
     {ScrollBar(423), Drag(341, 262, 22, 208), Type("x\r")}},
    // Enter at the start of a heading leaves an empty line above it whose
    // paragraph mark takes the heading's font: taller than the line, it
    // rose above the band the layout told to draw again, and lost its top.
    {"Enter at the start of a heading", false, Body("<h1>x <i>delta</i> <i>x</i> page</h1>\r\n"),
     {Key(plat::VK_DOWN), Type("\r")}},
    // Enter over a selection in a list item put its break and item tag in
    // front of the selection's end and moved that end by the break alone:
    // it stood inside a tag, where Right put the caret and the next walk
    // (a paint) took it to the tag's start.
    {"Right after Enter over a selection", false,
     Body("<ol><li>across line<li>more  and  and <i>and</i> the</ol>\r\n"
          "<p><i>alpha</i> line wrap <img width=24 height=34 src=\"p.gif\"> and alpha beta of</p>\r\n"
          "<p align=center>more <i>words</i> wrap caf&eacute; of the delta text <i>of</i> gamma <b>beta</b>  delta and "
          "<a href=\"x.htm\">page</a> line</p>\r\n"),
     {Drag(120, 181, 295, 43), Type("\r"), Key(plat::VK_RIGHT)}},
    // In a select left open to the body's end, Right steps into the text
    // it stops at: at the body's end tag that put the caret (or Shift+Right
    // the selection's end) inside the tag, where the next walk took the
    // caret back to the tag's start.
    {"Shift+Right and Right at the body's end in a select left open", false,
     Body("<p>alpha</p>\r\n<form><select><option>one<option>two\r\n"), {Key(plat::VK_END, false, true),
     Key(plat::VK_RIGHT, true), Key(plat::VK_RIGHT), Key(plat::VK_RIGHT, true), Key(plat::VK_RIGHT)}},
    // Ctrl+Right at the body's end tag put the caret behind it, where the
    // next walk took it back to the tag.
    {"Ctrl+Right at the end of an empty body", false, Body(""), {Key(plat::VK_END), Key(plat::VK_RIGHT, false, true)}},
    // Typing over a selection on a page without a body cut bytes in front
    // of the noframes content it keeps to, and moved that content's end but
    // not its start: the next letter, typed before a layout, went in that
    // many bytes further on.
    {"letters typed over a selection on a page whose body tag a change in the source view broke", true, "<html><head><title>Random</title></head><body>\r\n"
    "more of line text more of more<br>\r\n"
    "<p><img align=right width=62 height=47 src=\"f.gif\">words alpha  <i>text</i> <i>wrap</i> line <b>across</b> text more <i>text</i> <b>words</b> text <i>delta</i> more</p>\r\n"
    "<noframes><a href=\"x.htm\">the</a> and line delta <b>page</b> <b>wrap</b> beta</noframes>\r\n"
    "<center><a href=\"x.htm\">caf&eacute;</a> <b>wrap</b>  x x</center>\r\n"
    "<noframes>delta and words</noframes>\r\n"
    "<center>x beta  alpha <b>beta</b> wrap the words</center>\r\n"
    "<noframes><b>beta</b> of words</noframes>\r\n"
    "<h4>beta more line</h1>\r\n"
    "<dl><dt>words<dd><b>gamma</b> wrap page <b>beta</b> of</dl>\r\n"
    "<blockquote><i>page</i>  beta <i>of</i>  wrap</blockquote>\r\n"
    "<table border=2><caption><b>words</b></caption><tr><td><i>page</i> page alpha <i>gamma</i><tr><td>text <i>of</i> delta alpha gamma <a href=\"x.htm\">alpha</a><tr><td>of  across</table>\r\n"
    "<center>caf&eacute; gamma line caf&eacute; <i>alpha</i> beta of gamma the <a href=\"x.htm\">wrap</a> across</center>\r\n"
    "<dl><dt>and<dd><b>x</b> gamma of</dl>\r\n"
    "<p align=center>page of  <a href=\"x.htm\">gamma</a>  and  <i>across</i> words of <a href=\"x.htm\">caf&eacute;</a> wrap words</p>\r\n"
    "<p align=center>x and the wrap words wrap  the page caf&eacute; x</p>\r\n"
    "<table border=0><tr><td><dl><dt>page<dd>words wrap the</dl>\r\n"
    "</table>\r\n"
    "<ol><li>alpha <b>line</b> <b>delta</b> delta <b>wrap</b> delta</ol>\r\n"
    "<div align=right>more wrap x alpha <i>across</i> beta text page text<br><b>page</b> and</div>\r\n"
    "caf&eacute; <b>gamma</b> beta <b>line</b> <b>line</b> line x<br>\r\n"
    "<p align=center><a href=\"x.htm\">and</a> caf&eacute; x  beta and line page text</p>\r\n"
    "<p>caf&eacute; and beta beta <b>caf&eacute;</b> gamma more line <b>more</b></p>\r\n"
    "<noframes>alpha beta alpha words alpha</noframes>\r\n"
    "<h3>of <i>x</i> across <b>the</b></h1>\r\n"
    "<center><b>text</b> page <i>delta</i> gamma caf&eacute; beta alpha delta <b>wrap</b></center>\r\n"
    "<p>delta the <i>words</i> line <i>more</i> <b>text</b> wrap text text  wrap text <i>page</i> beta the <b>delta</b>  gamma words beta delta <a href=\"x.htm\">x</a> page more x  and</p>\r\n"
    "<div align=right>alpha more the and <b>more</b> of caf&eacute; words <a href=\"x.htm\">across</a> of<br>more <i>x</i></div>\r\n"
    "<h3>the more text <i>x</i> x</h1>\r\n"
    "<blockquote><b>page</b>  wrap words beta wrap page <b>gamma</b> text page</blockquote>\r\n"
    "<p><img align=left width=32 height=54 src=\"f.gif\">delta more line of gamma across delta wrap text of across words caf&eacute; line alpha across delta the more gamma <i>more</i> <b>x</b> beta <b>line</b> text  gamma more</p>\r\n"
    "<noframes>gamma  <a href=\"x.htm\">wrap</a></noframes>\r\n"
    "</body></html>\r\n",
   {
    Bold(),
    Key(plat::VK_UP),
    Undo(),
    SourceBurst({{1502, 0, "<br>"}, {1904, 0, "ab"}, {2168, 0, "</b>"}, {1888, 0, "<p>"}, {2299, 0, "ab"}, {330, 0, "<b>"}, {443, 0, "</b>"}, {2318, 0, "<b>"}, {727, 0, "</b>"}, {524, 0, "<br>"}, {900, 0, "<br>"}, {1860, 0, "<p>"}, {2381, 0, "</b>"}, {2191, 0, "</b>"}, {20, 2, ""}, {2043, 0, "\r\n"}, {2604, 0, "<b>"}, {259, 0, "\r\n"}, {40, 0, "ab"}}),
    Drag(98, 269, 342, 19),
    Type("abcdef"),
   }},
    // Page Down placed the caret behind the last text of a page whose
    // source view broke the html end tag (no '>' left): "</h" is read as an
    // empty tag and "tm" shown as text, but a layout took a caret behind
    // "tm" back to the tag's start, as if the tag reached the text's end.
    {"Page Down onto the text of an html end tag left without its end", false,
     "<html><head><title>Random</title></head><body>\r\n"
     "<div align=right>page <i>the</i> across more more caf&eacute; wrap more gamma<br>words <i>and</i></div>\r\n"
     "<h4>gamma more more</h1>\r\n"
     "<table border=0><caption>wrap words words</caption><tr><td><dl><dt>gamma<dd>words the of x <i>page</i> of more of</dl>\r\n"
     "</table>\r\n"
     "<form><input type=text value=\"and\"> <select><option>one<option>two</select> <textarea><b>caf&eacute;</b> <b>words</b></textarea> <input type=checkbox></form>\r\n"
     "<table border=0><tr><td>caf&eacute; line<td><ul><li>page <i>words</i><li>and alpha and gamma<li>wrap more wrap wrap<li><b>line</b> <b>of</b>  <b>x</b></ul>\r\n"
     "</table>\r\n"
     "<form><input type=text value=\"across\"> <select><option>one<option>two</select> <textarea>words <a href=\"x.htm\">words</a></textarea> <input type=checkbox></form>\r\n"
     "<table border=2><caption>wrap across</caption><tr><td><dl><dt>beta<dd><i>page</i> x <i>more</i> <b>text</b> and text</dl>\r\n"
     "<tr><td>x caf&eacute; page caf&eacute;</table>\r\n"
     "<pre>and alpha <i>words</i>\r\n"
     "</pre>\r\n"
     "<pre>words gamma of\r\n"
     "</pre>\r\n"
     "<form><input type=text value=\"text\"> <select><option>one<option>two</select> <textarea>text text</textarea> <input type=checkbox></form>\r\n"
     "<form><input type=text value=\"and\"> <select><option>one<option>two</select> <textarea><b>and</b> alpha</textarea> <input type=checkbox></form>\r\n"
     "<h4>the words  across</h1>\r\n"
     "<form><input type=text value=\"page\"> <select><option>one<option>two</select> <textarea>line more</textarea> <input type=checkbox></form>\r\n"
     "<table border=0><caption>words of</caption><tr><td><p>alpha and and and the words of the words of <b>caf&eacute;</b></p>\r\n"
     "<td>and<tr><td>gamma <b>gamma</b> words</table>\r\n"
     "</body></html>\r\n",
     {Type("a"),
      Key(plat::VK_DELETE),
      ScrollBar(3233),
      Key(plat::VK_NEXT, true),
      Paste("one<br>two "),
      Type("abcdef"),
      Type("abcdef"),
      SourceBurst({{146, 0, "ab"}}),
      SourceBurst({{208, 0, "<b>"}}),
      Paste("<p>a pasted paragraph</p>"),
      Type("zs"),
      SourceBurst({{134, 1, ""}, {98, 2, ""}, {150, 0, "ab"}, {221, 0, "<p>"}, {257, 2, ""}, {2, 0, "</b>"}, {250, 0, "<br>"}}),
      Key(plat::VK_NEXT)}},
    // A change in the source view broke a select's end tag: the text area
    // behind it went into the select, and the next one moved right. The
    // first token the layout placed elsewhere hangs from the line's
    // baseline, below that text area's text, which stands in its box at
    // the line's top: the band repainted started at that first token, and
    // the text area's first row (in the window once typing in the second
    // one scrolled it right) kept the text drawn there before.
    {"a text area standing above the first token a change in the source view moved", true, "<html><head><title>Random</title></head><body>\r\n"
     "<form><input type=text value=\"words\"> <select><option>one<option>two</select> <textarea>alpha delta</textarea> <input type=checkbox></form>\r\n"
     "<form><input type=text value=\"the\"> <select><option>one<option>two</select> <textarea>alpha alpha</textarea> <input type=checkbox></form>\r\n"
     "<div align=right>alpha more gamma and caf&eacute; <i>line</i> alpha of text of caf&eacute; text of<br>text  <i>across</i></div>\r\n"
     "<ul><li>beta<li><b>and</b> page beta the<li>gamma line  gamma x of</ul>\r\n"
     "</body></html>\r\n",
     {Click(171, 194), Type("x\r"), SourceBurst({{118, 2, ""}})}},
    // A bullet in a cell centred beside a taller one was drawn where the
    // item's line stands without the centring, above its text: which bullets
    // the window showed depended on where each repaint's walk stopped.
    {"a drag over a list in a centred cell, seed 638", false, "<html><head><title>Random</title></head><body>\r\n"
    "<form><input type=text value=\"more\"> <select><option>one<option>two</select> <textarea>more gamma</textarea> <input type=checkbox></form>\r\n"
    "<blockquote>wrap wrap and beta caf&eacute; caf&eacute;</blockquote>\r\n"
    "text <b>across</b> x delta the more<br>\r\n"
    "<div align=right>and caf&eacute; beta  <a href=\"x.htm\">text</a>  the wrap<br><i>delta</i> and</div>\r\n"
    "<dl><dt>more<dd>text words and</dl>\r\n"
    "<div align=right>wrap text across caf&eacute; wrap<br>x gamma</div>\r\n"
    "<noframes>gamma delta delta text more delta</noframes>\r\n"
    "<dl><dt>caf&eacute;<dd><i>of</i> line of beta</dl>\r\n"
    "<dl><dt>line<dd><b>the</b> <b>beta</b> page alpha alpha</dl>\r\n"
    "<form><input type=text value=\"delta\"> <select><option>one<option>two</select> <textarea>of more</textarea> <input type=checkbox></form>\r\n"
    "<center>of <i>alpha</i> x gamma <b>x</b> alpha gamma <i>delta</i> <a href=\"x.htm\">text</a> and</center>\r\n"
    "<form><input type=text value=\"caf&eacute;\"> <select><option>one<option>two</select> <textarea>delta the</textarea> <input type=checkbox></form>\r\n"
    "page <i>of</i><br>\r\n"
    "<p><img align=right width=88 height=25 src=\"f.gif\">beta line  text the page beta <b>of</b> <i>more</i> and caf&eacute; and across alpha text caf&eacute; more more <b>the</b> <b>beta</b> gamma <a href=\"x.htm\">more</a> words</p>\r\n"
    "<pre>words and <i>delta</i>\r\n"
    "   more <b>and</b> words alpha  \r\n"
    "</pre>\r\n"
    "<noframes>text words line text text alpha caf&eacute;</noframes>\r\n"
    "<form><input type=text value=\"of\"> <select><option>one<option>two</select> <textarea>delta <a href=\"x.htm\">across</a></textarea> <input type=checkbox></form>\r\n"
    "<p>text across caf&eacute;  line gamma more  alpha page the  <b>page</b> x <b>of</b> page more <b>of</b> <i>gamma</i> x</p>\r\n"
    "<h2>alpha <b>text</b></h1>\r\n"
    "<center>and across</center>\r\n"
    "<p>the page wrap wrap <b>across</b> and <i>line</i> <a href=\"x.htm\">words</a> the  line delta <b>x</b> more more <a href=\"x.htm\">alpha</a> <b>delta</b> the and beta</p>\r\n"
    "<center>page x x alpha</center>\r\n"
    "<td>caf&eacute; alpha across page<tr><td>delta</table>\r\n"
    "<ul><li>words  <i>alpha</i><li><b>the</b> page caf&eacute; and across  line line gamma<li>x page words <i>page</i></ul>\r\n"
    "<p><img align=right width=63 height=83 src=\"f.gif\">delta of <b>across</b> <b>and</b> <i>gamma</i> <b>across</b> words <b>words</b> <i>the</i> words gamma beta of page  caf&eacute; more beta more words words  <b>and</b> page of gamma</p>\r\n"
    "<table border=1><tr><td>caf&eacute; and more and  gamma<td>the alpha caf&eacute; the  delta wrap<tr><td>and<td>across<td>delta  delta <b>across</b> of beta<tr><td>alpha <a href=\"x.htm\">alpha</a> of <a href=\"x.htm\">alpha</a><td>text</table>\r\n"
    "<form><input type=text value=\"more\"> <select><option>one<option>two</select> <textarea>delta x</textarea> <input type=checkbox></form>\r\n"
    "<p align=right>more  text gamma the text and <b>line</b> <b>the</b> beta gamma x  <i>caf&eacute;</i> gamma text <b>words</b> beta gamma text across page</p>\r\n"
    "<p>the delta of <img width=19 height=46 src=\"p.gif\"> text beta caf&eacute; of</p>\r\n"
    "<ul><li><a href=\"x.htm\">across</a> caf&eacute; x  <b>of</b> beta and<li><i>across</i><li>line the line<li>and<ul><li>wrap more<li>more</ul></ul>\r\n"
    "<div align=right>the and <b>and</b> <b>and</b> page caf&eacute; page <b>caf&eacute;</b> <i>beta</i><br><b>of</b> <b>line</b></div>\r\n"
    "<h2>delta more gamma <i>and</i> caf&eacute;</h1>\r\n"
    "<dl><dt>x<dd><a href=\"x.htm\">and</a> text wrap alpha <b>line</b> alpha</dl>\r\n"
    "<p align=center>alpha <b>delta</b> words of text text gamma text <b>across</b> caf&eacute; <b>caf&eacute;</b> alpha  caf&eacute; wrap</p>\r\n"
    "<table border=1><tr><td><h1>wrap <b>more</b> words across words</h1>\r\n"
    "<td>gamma  of<td>gamma <a href=\"x.htm\">the</a> page<tr><td><ul><li>text caf&eacute; alpha gamma gamma<li>x gamma <a href=\"x.htm\">delta</a> gamma<li><a href=\"x.htm\">gamma</a> <b>alpha</b><ul><li><b>more</b> x<li><i>the</i></ul></ul>\r\n"
    "</body></html>\r\n",
   {
    Key(plat::VK_NEXT, true),
    Paste("<p>a pasted paragraph</p>"),
    SourceBurst({{2334, 0, "<p>"}}),
    SourceBurst({{1212, 1, ""}}),
    ScrollBar(1747),
    Drag(13, 214, 99, 74),
   }},
    // In a title left open (its end tag broken) the pens of the layout and
    // of the paint walk part ways, as no run moves either: the paint drew a
    // picture there at its own pen, elsewhere than the layout placed it, and
    // a change that broke the picture's tag repainted only where the layout
    // had it. The picture stayed drawn in the window.
    {"a picture in a title left open, its tag broken in the source view", false,
     "<html><head><title>Random</t<br>itle></head><body>   <pre></pre>\r\n"
     "<div align=right>text page  of <b>across</b> delta words across beta<br>text wrap</di>\r\n"
     "<p><img align=right width=34 height=58 src=\"f.gif\">caf&eacute; page <a href=\"x.htm\">words</a> line of  across gamma "
     "x page beta <b>page</b>  beta <b>of</b>  text</p>\r\n"
     "</body></html>\r\n",
     {SourceBurst({{161, 1, ""}})}},
    // A select left open holds the paragraphs up to a later end tag: they
    // are laid out out of its box, below it, and their marks were drawn over
    // the page that follows. A repaint there, going on from a layout point
    // behind the select, did not draw them as a paint from the top did.
    {"paragraph marks inside a select", false,
     Body("<form><select><option>one<option>two\r\n" + Repeated("<p>x</p>\r\n", 100) + "</select></form>\r\n" +
          Repeated("<p>alpha beta gamma delta words</p>\r\n", 100)),
     {ScrollBar(1000), Click(100, 230), Type("x")}},
    // Typing in a table's cell made the table shorter while nothing below
    // it moved: the band the layout told to draw again took the table's new
    // height only, and the old bottom row's frame stayed in the window.
    {"a table typing made shorter", false,
     "<html><head><title>Random</title></head><body>\r\n"
     "<table border=1><tr><td>of<tr><td>gamma<td>delta<td><center><b>gamma</b> words the delta x and <i>the</i> gamma text <b>wrap</b> beta across caf&eacute;</center>\r\n"
     "<tr><td>words gamma words and<td>across beta of <i>x</i>  <b>caf&eacute;</b><td>words</table>\r\n"
     "<dl><dt>beta<dd><i>more</i> across beta wrap  and <b>more</b></dl>\r\n"
     "<ol><li>wrap text <a href=\"x.htm\">wrap</a><li>more more <i>line</i> words <b>alpha</b> beta across x<ul><li><i>alpha</i> delta<li>caf&eacute;</ul></ol>\r\n"
     "<p>across line line of caf&eacute; the beta and <a href=\"x.htm\">caf&eacute;</a> of alpha delta the across words</p>\r\n"
     "<table border=0><caption>line across caf&eacute;</caption><tr><td>gamma wrap <i>wrap</i> page<td><div align=right>page <b>and</b> of the <a href=\"x.htm\">delta</a>  gamma<br><b>gamma</b> page</div>\r\n"
     "<tr><td><h1>line alpha</h1>\r\n"
     "<tr><td>delta<td>of <i>text</i> alpha beta  beta</table>\r\n"
     "<h3>across the</h1>\r\n"
     "<ul><li>text text and<li><b>caf&eacute;</b> alpha  alpha</ul>\r\n"
     "<dl><dt><b>words</b><dd>the words <i>across</i> gamma delta  line caf&eacute; <b>text</b></dl>\r\n"
     "<form><input type=text value=\"x\"> <select><option>one<option>two</select> <textarea>caf&eacute; more</textarea> <input type=checkbox></form>\r\n"
     "<p><img align=left width=82 height=39 src=\"f.gif\">line <i>wrap</i> beta text across <b>text</b> x x beta caf&eacute;  words the page <a href=\"x.htm\">delta</a> line <b>across</b></p>\r\n"
     "<p><b>page</b> and across and x <i>and</i> caf&eacute; x words <b>text</b> <i>alpha</i> line beta beta caf&eacute; gamma delta the alpha <i>line</i> gamma the of  across and across page alpha beta</p>\r\n"
     "<center>alpha <b>wrap</b> more delta <i>and</i> words words the across delta beta</center>\r\n"
     "<table border=1><tr><td>beta line<tr><td><pre><i>words</i> page <a href=\"x.htm\">of</a>\r\n"
     "   <i>across</i> caf&eacute; <b>text</b> across  \r\n"
     "</pre>\r\n"
     "<td>gamma <b>gamma</b>  line line across <a href=\"x.htm\">of</a><tr><td><b>words</b> gamma<td><b>the</b> words of and</table>\r\n"
     "<p>and text  text <img width=17 height=12 src=\"p.gif\"> <i>caf&eacute;</i> and beta words</p>\r\n"
     "<blockquote>the the beta caf&eacute;  x <b>of</b> and caf&eacute; <i>of</i> line</blockquote>\r\n"
     "<table border=1><caption><b>text</b></caption><tr><td>words delta<td><p>of line <i>x</i> <img width=41 height=50 src=\"p.gif\"> gamma <i>alpha</i> delta page</p>\r\n"
     "</table>\r\n"
     "<blockquote><i>and</i> caf&eacute; <i>gamma</i> <i>wrap</i> across and words <i>line</i> <b>delta</b> more</blockquote>\r\n"
     "<center>words line and beta words gamma text beta beta of the of line</center>\r\n"
     "delta more<br>\r\n"
     "<p>the of <i>beta</i> more of across <b>beta</b> caf&eacute; <a href=\"x.htm\">line</a> <i>wrap</i> of <b>wrap</b>  across more <b>delta</b> <i>more</i> and of text the the page gamma alpha</p>\r\n"
     "<dl><dt><i>text</i><dd>text <b>and</b> wrap wrap</dl>\r\n"
     "<form><input type=text value=\"page\"> <select><option>one<option>two</select> <textarea>and line</textarea> <input type=checkbox></form>\r\n"
     "<blockquote>caf&eacute; words delta of text text gamma <a href=\"x.htm\">line</a> x <b>more</b> across</blockquote>\r\n"
     "<p><img align=right width=51 height=73 src=\"f.gif\">text page and more <i>and</i> delta <i>across</i> words of <i>page</i>  page page</p>\r\n"
     "<p>page <b>across</b> wrap  <b>page</b> text x delta across  <a href=\"x.htm\">across</a> <b>wrap</b> of more <b>more</b> of and</p>\r\n"
     "<blockquote>words beta  gamma delta line page <i>x</i> <i>the</i></blockquote>\r\n"
     "<p align=right>of across the delta <b>of</b> words line <b>wrap</b> <a href=\"x.htm\">beta</a> gamma the alpha  <i>text</i> page beta across line line  caf&eacute; more <b>beta</b></p>\r\n"
     "<p>alpha and and <img width=13 height=26 src=\"p.gif\"> delta x delta the</p>\r\n"
     "delta <a href=\"x.htm\">across</a><br>\r\n"
     "<center><i>caf&eacute;</i> <b>alpha</b> beta wrap page  more  page text <a href=\"x.htm\">more</a>  more alpha caf&eacute; beta</center>\r\n"
     "<p>x <b>more</b> <b>across</b> gamma <a href=\"x.htm\">more</a> x alpha of x text <i>the</i> wrap gamma text words <b>line</b> <a href=\"x.htm\">beta</a> line of <i>the</i></p>\r\n"
     "of x caf&eacute; line alpha <b>more</b> x <a href=\"x.htm\">wrap</a><br>\r\n"
     "<h2>of <b>gamma</b> beta</h1>\r\n"
     "<ol><li>delta line and <b>beta</b> the</ol>\r\n"
     "<h2><a href=\"x.htm\">delta</a> <a href=\"x.htm\">text</a> caf&eacute; <b>across</b></h1>\r\n"
     "<h4><i>line</i> x  of across</h1>\r\n"
     "<p><img align=right width=53 height=75 src=\"f.gif\">text line <a href=\"x.htm\">and</a> <b>wrap</b> <i>gamma</i> alpha gamma text <b>beta</b> <a href=\"x.htm\">and</a> <b>the</b> text the</p>\r\n"
     "<center><i>caf&eacute;</i> alpha caf&eacute; across x  across <a href=\"x.htm\">the</a> of wrap</center>\r\n"
     "<table border=0 align=right><tr><td>across caf&eacute; alpha  the page page<td>the words <b>wrap</b><tr><td><b>alpha</b> <b>and</b> page caf&eacute;<td>text wrap gamma <i>wrap</i> words wrap<tr><td><p>more <i>the</i> <b>beta</b> <img width=69 height=32 src=\"p.gif\"> wrap  x <b>the</b>  text</p>\r\n"
     "<td>of<td>delta gamma gamma</table>\r\n"
     "<ul><li>the gamma and <i>x</i><li>across <b>words</b> wrap wrap delta words <a href=\"x.htm\">caf&eacute;</a> and<ul><li>delta <b>page</b><li><i>gamma</i></ul></ul>\r\n"
     "</body></html>\r\n",
     {Paste("<img width=20 height=20 src=\"i.gif\">"), ScrollBar(1152), Key(plat::VK_PRIOR), Key(plat::VK_UP, true),
      Key(plat::VK_DELETE), Click(389, 144), Key(plat::VK_UP, true, true), Key(plat::VK_DELETE), ScrollBar(2595),
      Click(48, 209, true), Type("abcdef"), Undo(), Type("\r"), Type("k")}},
    // A change in the source view broke a text area's end tag: the rest of
    // the text is the area's, and the walk ended inside it. The line the
    // area stands on never ended, so no line was recorded for it and its
    // boxes kept the line's extent so far: the area's box hung from that
    // baseline, above the line's top and over the lines before it. A paint
    // that stopped once its pen passed the band's bottom left out the box's
    // top rows; the scroll kept them blank.
    {"a text area whose end tag a change in the source view broke", true, "<html><head><title>Random</title></head><body>\r\n"
     "<dl><dt>delta<dd>wrap of page more wrap wrap  <i>alpha</i></dl>\r\n"
     "<noframes><b>beta</b> more gamma alpha delta x</noframes>\r\n"
     "<blockquote>x wrap more and <i>the</i> <a href=\"x.htm\">and</a> alpha delta wrap line</blockquote>\r\n"
     "<dl><dt>caf&eacute;<dd>page x beta and gamma</dl>\r\n"
     "<noframes>caf&eacute;  line alpha caf&eacute; more and words</noframes>\r\n"
     "<center><i>across</i> line</center>\r\n"
     "<p><img align=left width=58 height=67 src=\"f.gif\">words delta beta <b>more</b> line beta beta beta</p>\r\n"
     "<div align=right>of  more x page<br>wrap line</div>\r\n"
     "<h4>gamma of caf&eacute; the <b>more</b></h1>\r\n"
     "<div align=right>of wrap and<br>text <i>gamma</i></div>\r\n"
     "<noframes><i>x</i> line x text alpha caf&eacute; beta</noframes>\r\n"
     "<pre>gamma text of\r\n"
     "   <i>x</i> x the <i>line</i>  \r\n"
     "</pre>\r\n"
     "<p>gamma words <i>delta</i> <img width=28 height=51 src=\"p.gif\"> alpha gamma x alpha</p>\r\n"
     "<dl><dt>more<dd>wrap wrap caf&eacute; the across</dl>\r\n"
     "<i>page</i> <b>x</b> text<br>\r\n"
     "<center>page of</center>\r\n"
     "<form><input type=text value=\"text\"> <select><option>one<option>two</select> <textarea>delta and</textarea> <input type=checkbox></form>\r\n"
     "<blockquote>line caf&eacute; wrap  across and <b>the</b> the of and</blockquote>\r\n"
     "<table border=0><caption>more beta</caption><tr><td><pre>alpha gamma caf&eacute;\r\n"
     "   page of wrap the  \r\n"
     "</pre>\r\n"
     "</table>\r\n"
     "<h3>beta text</h1>\r\n"
     "<div align=right>beta  text the alpha line<br>x more</div>\r\n"
     "<noframes>of caf&eacute; more</noframes>\r\n"
     "<div align=right>the <b>more</b> and <b>across</b> line text of delta the<br>words <b>wrap</b></div>\r\n"
     "<noframes>words  the x  <i>text</i></noframes>\r\n"
     "<div align=right>more caf&eacute;  caf&eacute; caf&eacute; <a href=\"x.htm\">gamma</a> text and <b>page</b> page gamma<br>line words</div>\r\n"
     "<dl><dt>across<dd>caf&eacute; beta wrap <b>beta</b></dl>\r\n"
     "<noframes>text of x  wrap wrap of</noframes>\r\n"
     "<table border=2><tr><td><b>caf&eacute;</b>  caf&eacute; <i>the</i> <b>the</b> gamma<td>delta<td><b>line</b>  page delta alpha <b>alpha</b> <b>of</b><tr><td><p><img align=left width=71 height=76 src=\"f.gif\">delta delta page wrap page <i>more</i> of <i>page</i> of text wrap gamma  gamma and  <b>line</b> beta <b>more</b> <b>page</b> <i>alpha</i> page</p>\r\n"
     "<td>page of across <b>x</b> beta<td>beta delta delta page<tr><td>text <b>line</b> delta  the<td><i>words</i> and page</table>\r\n"
     "<pre>beta wrap <i>alpha</i>\r\n"
     "   <b>alpha</b> caf&eacute;  <a href=\"x.htm\">and</a> gamma  \r\n"
     "</pre>\r\n"
     "<div align=right><i>beta</i> page<br>gamma x</div>\r\n"
     "wrap <b>beta</b><br>\r\n"
     "<p><img align=right width=82 height=46 src=\"f.gif\">of line page delta <b>beta</b> across <i>line</i> beta page more  <b>text</b>  gamma caf&eacute; gamma <b>page</b> across  beta <b>gamma</b> text the and words</p>\r\n"
     "<blockquote>the <b>beta</b> and of wrap delta gamma text and more x  across</blockquote>\r\n"
     "<div align=right>alpha  <b>wrap</b> x x and page across words text caf&eacute; <a href=\"x.htm\">x</a><br>alpha page</div>\r\n"
     "<center><a href=\"x.htm\">page</a> the the <a href=\"x.htm\">text</a> more <b>wrap</b> beta gamma <b>of</b> delta <b>of</b> line across</center>\r\n"
     "<form><input type=text value=\"gamma\"> <select><option>one<option>two</select> <textarea>across wrap</textarea> <input type=checkbox></form>\r\n"
     "<table border=1><caption>more more</caption><tr><td>and the <b>alpha</b> beta of<tr><td><b>beta</b> and more<td><b>x</b> alpha <i>text</i> and of more<td><b>and</b> <b>of</b> <b>alpha</b><tr><td>page wrap delta <b>alpha</b> beta and<td><i>and</i></table>\r\n"
     "<p align=right>line beta <b>caf&eacute;</b> more across and <b>caf&eacute;</b> and across beta caf&eacute;  wrap <i>line</i> beta words</p>\r\n"
     "<dl><dt>x<dd>of delta and <b>alpha</b> <a href=\"x.htm\">the</a></dl>\r\n"
     "<p><img align=left width=40 height=87 src=\"f.gif\">text line caf&eacute; text  alpha of line words alpha beta line wrap line and</p>\r\n"
     "</body></html>\r\n",
     {
      SourceBurst({{3102, 0, "<b>"}, {1976, 0, "</b>"}, {991, 0, " "}, {1652, 0, "\r\n"}, {896, 0, "</b>"}, {2330, 0, "ab"}, {189, 0, "<br>"}, {1595, 0, "<br>"}, {353, 3, ""}, {40, 0, "x"}, {1531, 0, "<b>"}, {2463, 0, "ab"}, {1580, 0, "ab"}, {2169, 0, "<p>"}, {917, 2, ""}, {650, 0, "<p>"}, {929, 0, "<b>"}, {1920, 1, ""}, {3198, 0, "ab"}, {2241, 0, "ab"}, {1802, 0, "\r\n"}, {755, 3, ""}, {1781, 3, ""}, {2721, 0, "x"}, {402, 0, "ab"}, {2477, 0, "</b>"}, {1034, 2, ""}, {1983, 0, "x"}, {1292, 3, ""}, {137, 1, ""}, {139, 0, "</b>"}, {510, 0, "<b>"}, {327, 1, ""}, {714, 0, "</b>"}, {939, 0, " "}, {2845, 0, "<b>"}, {267, 0, "<p>"}, {106, 0, "<p>"}, {2067, 0, "\r\n"}, {3580, 0, "\r\n"}, {206, 2, ""}, {3270, 0, "x"}, {1652, 2, ""}, {528, 2, ""}, {3559, 0, "\r\n"}, {174, 1, ""}}),
      Drag(40, 274, 329, 11),
      Bold(),
      ReplaceAll("beta", "a longer replacement of words"),
      ScrollBar(1407),
     }},
    // A change in the source view hid the caret's text (the title's end tag
    // broken): the caret's bar stands at the page's corner, as tall as the
    // heading's line. After the next change in the source view the window
    // shows it shorter than a fresh view draws it.
    {"a caret bar in text a change in the source view hid, after a second change", false, "<html><head><title>Random</title></head><body>\r\n"
     "<pre>line more words\r\n"
     "   more alpha  caf&eacute; gamma  \r\n"
     "</pre>\r\n"
     "<div align=right>text page  of <b>across</b> delta words across beta<br>text wrap</div>\r\n"
     "<h2>wrap beta <b>line</b> words</h1>\r\n"
     "<dl><dt>wrap<dd>text  <a href=\"x.htm\">delta</a> <i>alpha</i> wrap beta gamma</dl>\r\n"
     "<h2>delta delta x line <b>the</b></h1>\r\n"
     "<div align=right>wrap line <a href=\"x.htm\">words</a> <b>words</b> <b>gamma</b> <i>more</i> more <b>more</b> gamma the wrap<br><b>gamma</b> the</div>\r\n"
     "<p><b>beta</b> delta  alpha <img width=30 height=32 src=\"p.gif\"> <i>delta</i> x page  of</p>\r\n"
     "<h1>wrap  delta words the</h1>\r\n"
     "<p><img align=right width=34 height=58 src=\"f.gif\">caf&eacute; page <a href=\"x.htm\">words</a> line of  across gamma x page beta <b>page</b>  beta <b>of</b>  text</p>\r\n"
     "<div align=right>delta and page text<br>beta and</div>\r\n"
     "<p align=center>caf&eacute; line words across wrap beta delta gamma and page <b>and</b> across  beta and alpha delta <i>the</i> alpha of</p>\r\n"
     "<h4>gamma x <b>gamma</b> of <b>more</b></h1>\r\n"
     "<pre><b>text</b> text <b>page</b>\r\n"
     "   words wrap wrap caf&eacute;  \r\n"
     "</pre>\r\n"
     "<p><img align=right width=34 height=61 src=\"f.gif\">line text across  <b>the</b> page wrap <a href=\"x.htm\">of</a> <i>words</i> across <b>page</b> and text  page line text delta line gamma and <b>more</b>  page caf&eacute; <i>gamma</i> line <i>the</i> more</p>\r\n"
     "<table border=1><tr><td>of line wrap<tr><td>delta  words gamma<td>alpha  of <b>the</b> text alpha<td><b>wrap</b> more text delta</table>\r\n"
     "<noframes>gamma and x <b>and</b> more across caf&eacute;</noframes>\r\n"
     "<noframes>delta beta page beta</noframes>\r\n"
     "<p><img align=right width=48 height=44 src=\"f.gif\">wrap across the <a href=\"x.htm\">caf&eacute;</a> gamma page page beta more and <b>words</b> beta beta and</p>\r\n"
     "</body></html>\r\n",
     {
      Key(plat::VK_LEFT),
      SourceBurst({{245, 0, "<p>"}, {1687, 0, "<p>"}, {38, 3, ""}, {141, 0, " "}, {53, 0, "\r\n"}, {28, 0, "<br>"}, {281, 0, "<br>"}, {365, 3, ""}, {396, 0, "</b>"}}),
      Key(plat::VK_DOWN, true),
      Key(plat::VK_BACK),
      Drag(274, 267, 117, 35),
      Type("   "),
      SourceBurst({{310, 0, "<b>"}}),
     }},
    // A tag the source view wrote in front of a text field (a second bold
    // tag, closed once) draws the field's value bold in the same box. The
    // field's token recorded no style, so the layout told of nothing changed
    // there, and the window kept the value drawn plain.
    {"a bold tag written in front of a text field in the source view", false, "<html><head><title>Random</title></head><body>\r\n"
     "<div align=right>of  <b>and</b> gamma more line text<br><b>the</b> more</div>\r\n"
     "<table border=2><caption>wrap</caption><tr><td><p align=center>page wrap  across wrap wrap and caf&eacute;  and beta delta <i>delta</i> page <a href=\"x.htm\">the</a>  beta  <a href=\"x.htm\">more</a> page</p>\r\n"
     "<td>caf&eacute; across<tr><td><i>across</i> <b>words</b> the gamma <b>of</b> gamma<td><p>alpha  <b>text</b> across <img width=14 height=32 src=\"p.gif\"> more <i>page</i> wrap  beta</p>\r\n"
     "<td><b>more</b> the alpha and <i>words</i> x<tr><td><blockquote>x more <b>x</b> beta <i>wrap</i> <a href=\"x.htm\">text</a></blockquote>\r\n"
     "<td>gamma</table>\r\n"
     "<div align=right><i>page</i> x <b>beta</b> x alpha <b>beta</b> <b>gamma</b> of wrap of<br>the x</div>\r\n"
     "<noframes>caf&eacute; alpha <b>beta</b> of</noframes>\r\n"
     "<p>line the <i>words</i> <img width=69 height=54 src=\"p.gif\"> words wrap beta  <b>words</b></p>\r\n"
     "<p><img align=right width=31 height=37 src=\"f.gif\">alpha <i>page</i> across page words more beta <i>alpha</i> the x delta more wrap delta of gamma</p>\r\n"
     "<p>words gamma text <img width=42 height=54 src=\"p.gif\"> text more x  across</p>\r\n"
     "<form><input type=text value=\"across\"> <select><option>one<option>two</select> <textarea>x words</textarea> <input type=checkbox></form>\r\n"
     "<p align=center>wrap more  across <b>caf&eacute;</b> <i>more</i> across and <b>of</b> the and <i>across</i> and words across of</p>\r\n"
     "<dl><dt>gamma<dd>the <a href=\"x.htm\">x</a> and text <i>line</i></dl>\r\n"
     "<noframes>delta gamma wrap more <i>and</i></noframes>\r\n"
     "<center>alpha line delta words across alpha  words line</center>\r\n"
     "<div align=right>beta <i>words</i> <b>delta</b> x caf&eacute; page <b>gamma</b> gamma  x  <i>alpha</i> gamma x text<br>x delta</div>\r\n"
     "<p>the caf&eacute; wrap <img width=51 height=34 src=\"p.gif\"> more page beta beta</p>\r\n"
     "<table border=1 align=right><tr><td><pre>beta words <i>the</i>\r\n"
     "<td>and <b>more</b>  alpha</table>\r\n"
     "   text across <i>the</i> wrap  \r\n"
     "<div align=right>delta <a href=\"x.htm\">across</a> the <i>across</i> line x across <i>words</i> beta line delta<br>of  beta</div>\r\n"
     "page <a href=\"x.htm\">words</a> page caf&eacute; <b>delta</b><br>\r\n"
     "<form><input type=text value=\"across\"> <select><option>one<option>two</select> <textarea>text alpha</textarea> <input type=checkbox></form>\r\n"
     "</body></html>\r\n",
     {
      ScrollBar(1478),
      SourceBurst({{2161, 0, "<b>"}}),
     }},
    // A layout of a page without a caret walks with its caret behind the
    // text: the points it records inside a form hold the caret as standing in
    // it. A paint that started from one drew the format marks' frame around
    // each form from there on, where a paint from the top draws none.
    {"a change in the source view on a page without a caret, below forms", false, "<html><head><title>Random</title></head><body>\r\n"
     "of and <b>alpha</b>  alpha wrap <b>line</b> line text<br>\r\n"
     "<noframes>page delta <b>alpha</b> x gamma <b>gamma</b> alpha</noframes>\r\n"
     "<p>words  more <b>across</b> <img width=13 height=37 src=\"p.gif\"> the <b>gamma</b> <i>delta</i> caf&eacute;</p>\r\n"
     "<table border=0><tr><td><pre>caf&eacute; caf&eacute; the\r\n"
     "   page beta across <b>page</b>  \r\n"
     "</pre>\r\n"
     "<td><blockquote>delta text text <a href=\"x.htm\">the</a> x <a href=\"x.htm\">more</a>  across <b>alpha</b> gamma line  more</blockquote>\r\n"
     "<td><p>gamma wrap of <img width=65 height=31 src=\"p.gif\"> of wrap page delta</p>\r\n"
     "<tr><td>and<td>and across</table>\r\n"
     "<pre>more <i>line</i> <a href=\"x.htm\">words</a>\r\n"
     "   <a href=\"x.htm\">more</a> gamma wrap page  \r\n"
     "<form><input type=text value=\"caf&eacute;\"> <select><option>one<option>two</select> <textarea>gamma caf&eacute;</textarea> <input type=checkbox></form>\r\n"
     "<center>wrap <b>of</b>  and caf&eacute; and alpha caf&eacute; wrap</center>\r\n"
     "<ol><li>line beta the <b>x</b> gamma the words<li>x delta line<li>the<li>x <b>caf&eacute;</b></ol>\r\n"
     "<h1>more <b>and</b> line wrap</h1>\r\n"
     "<table border=1><caption>alpha alpha  delta</caption><tr><td>x of <b>and</b> gamma<tr><td><p><i>alpha</i> and gamma <a href=\"x.htm\">wrap</a> x page and</p>\r\n"
     "<td>words<tr><td><center>of <i>beta</i> text <b>across</b> caf&eacute; gamma  more wrap <i>across</i> the  gamma text</center>\r\n"
     "<td><h3>alpha beta x wrap</h1>\r\n"
     "<td>more <i>the</i> x  caf&eacute; <b>wrap</b></table>\r\n"
     "<p><img align=right width=67 height=24 src=\"f.gif\">beta line  beta and alpha text and the <b>of</b>  alpha caf&eacute; more <i>page</i></p>\r\n"
     "<blockquote>wrap <b>line</b> wrap more page caf&eacute; more more page line wrap line text</blockquote>\r\n"
     "<p>x beta words x of words  x words of text <b>and</b> page text <b>delta</b> words alpha <i>delta</i> across  line</p>\r\n"
     "<p>wrap across <a href=\"x.htm\">alpha</a> <img width=11 height=15 src=\"p.gif\"> words x x <a href=\"x.htm\">caf&eacute;</a></p>\r\n"
     "<dl><dt>words<dd>alpha more  caf&eacute; delta wrap the text the</dl>\r\n"
     "<form><input type=text value=\"x\"> <select><option>one<option>two</select> <textarea>caf&eacute; caf&eacute;</textarea> <input type=checkbox></form>\r\n"
     "<p align=center>text <a href=\"x.htm\">caf&eacute;</a> <b>delta</b> more  words of more text page words</p>\r\n"
     "<dl><dt>text<dd>gamma more page gamma x gamma more <i>line</i></dl>\r\n"
     "<ul><li><b>x</b> page wrap alpha<li>delta caf&eacute; beta <b>words</b></ul>\r\n"
     "<form><input type=text value=\"alpha\"> <select><option>one<option>two</select> <textarea>words delta</textarea> <input type=checkbox></form>\r\n"
     "<form><input type=text value=\"wrap\"> <select><option>one<option>two</select> <textarea>page delta</textarea> <input type=checkbox></form>\r\n"
     "</body></html>\r\n",
     {
      ScrollBar(3634),
      SourceBurst({{673, 3, ""}}),
     }},
    // The end tag of a form with none open drew the frame of the caret's
    // form again, over the one that form drew at its end: the marks are
    // inverted, so a whole paint took the shared sides away, and a repaint
    // that stopped before the stray tag drew the one frame alone.
    {"an end tag of a form with none open, behind the caret's form", false, "<html><head><title>Random</title></head><body>\r\n"
     "<h1>x gamma</h1>\r\n"
     "<dl><dt>of<dd><b>text</b> of line gamma more</dl>\r\n"
     "<center>text text</center>\r\n"
     "of beta<br>\r\n"
     "<form><input type=text value=\"words\"> <select><option>one<option>two</select> <textarea>the <a href=\"x.htm\">more</a></textarea> <input type=checkbox></form>\r\n"
     "<div align=right>across text page wrap  words of <a href=\"x.htm\">of</a> page  page gamma gamma line <i>x</i><br>words alpha</div>\r\n"
     "<noframes>alpha and words across <b>beta</b> <a href=\"x.htm\">the</a></noframes>\r\n"
     "words page line <i>x</i><br>\r\n"
     "<center>beta  <b>delta</b>  the <b>across</b> delta alpha <a href=\"x.htm\">of</a> across</center>\r\n"
     "<p align=right>the the and page words alpha of  more  <i>line</i> x line x and</p>\r\n"
     "<pre>wrap caf&eacute; line\r\n"
     "   <i>the</i>  caf&eacute; of gamma  \r\n"
     "</pre>\r\n"
     "<blockquote>wrap of line delta</blockquote>\r\n"
     "<p align=right>and more <b>delta</b> words and and text of  across <i>line</i>  text across <a href=\"x.htm\">the</a> caf&eacute; gamma</p>\r\n"
     "<form><input type=text value=\"and\"> <select><option>one<option>two</select> <textarea>the beta</textarea> <input type=checkbox></form>\r\n"
     "x <i>the</i> of page<br>\r\n"
     "<form><input type=text value=\"wrap\"> <select><option>one<option>two</select> <textarea>words  caf&eacute;</textarea> <input type=checkbox></form>\r\n"
     "<center>alpha x  delta</center>\r\n"
     "<noframes><i>gamma</i> beta more <i>text</i></noframes>\r\n"
     "<center>beta and line beta beta gamma gamma</center>\r\n"
     "<p><img align=right width=58 height=75 src=\"f.gif\">the the  <i>the</i> and more <a href=\"x.htm\">alpha</a> the of caf&eacute; more alpha</p>\r\n"
     "<ol><li>beta x <b>the</b> beta <i>text</i> delta <a href=\"x.htm\">gamma</a> across<li>more x wrap <i>and</i> delta text words words<li>words<li>the beta gamma of <a href=\"x.htm\">wrap</a> x gamma wrap</ol>\r\n"
     "<dl><dt>delta<dd>text  text caf&eacute;  beta wrap page page</dl>\r\n"
     "<p align=right>across  caf&eacute;  delta wrap across text <a href=\"x.htm\">line</a> x <i>page</i> caf&eacute; words of beta page text  page across beta more across page</p>\r\n"
     "<h3>gamma of gamma more beta</h1>\r\n"
     "</body></html>\r\n",
     {
      Drag(218, 260, 45, 66),
      ScrollBar(1722),
      Key(plat::VK_LEFT),
      Drag(173, 45, 293, 261),
      Key(plat::VK_LEFT),
      Key(plat::VK_DELETE),
      Paste("pasted <b>bold</b> words "),
      Key(plat::VK_NEXT),
      Type("x\r"),
      Drag(144, 212, 390, 240),
      ScrollBar(2128),
      Type("xy"),
      Click(198, 65),
      ScrollBar(3615),
      Key(plat::VK_END),
      Drag(165, 8, 227, 125),
      Type("zs"),
      Type("x\r"),
      SourceBurst({{477, 0, "<p>"}, {709, 0, "<p>"}, {278, 0, "<p>"}, {525, 0, "<br>"}, {1038, 2, ""}, {194, 0, "<br>"}, {637, 0, "<br>"}, {675, 0, "<p>"}}),
      ScrollBar(814),
      Click(83, 124, true),
      SourceBurst({{1970, 0, " "}}),
     }},
    // On a page laid out in slices, the format marks' frame around the
    // caret's form is drawn at the form's end tag, from the form's top down:
    // a slice that laid that tag out below the window repainted nothing, and
    // the window kept the form's sides undrawn.
    {"a slice laying out the end of the caret's form below the window", true, "<html><head><title>Random</title></head><body>\r\n"
     "<dl><dt><a href=\"x.htm\">gamma</a><dd>alpha and x text</dl>\r\n"
     "<p>of  and <b>beta</b> of line beta</p>\r\n"
     "<ol><li><b>beta</b> more wrap across delta words more text<li><i>page</i> the  more wrap<ul><li>page text<li><a href=\"x.htm\">caf&eacute;</a></ul></ol>\r\n"
     "<p>caf&eacute; caf&eacute; the <img width=27 height=37 src=\"p.gif\"> the wrap x line</p>\r\n"
     "<pre>caf&eacute;  alpha  page\r\n"
     "   line wrap  text the  \r\n"
     "</pre>\r\n"
     "<blockquote><b>wrap</b> words of caf&eacute; <a href=\"x.htm\">gamma</a></blockquote>\r\n"
     "<pre>delta words <a href=\"x.htm\">caf&eacute;</a>\r\n"
     "   wrap <b>page</b> gamma <a href=\"x.htm\">the</a>  \r\n"
     "</pre>\r\n"
     "x text and page<br>\r\n"
     "<pre>more caf&eacute; gamma\r\n"
     "   across text  more x  \r\n"
     "</pre>\r\n"
     "<pre>line caf&eacute; wrap\r\n"
     "   more caf&eacute; words <b>gamma</b>  \r\n"
     "</pre>\r\n"
     "<ol><li><b>words</b>  <b>alpha</b> more caf&eacute;<li>line page x</ol>\r\n"
     "<form><input type=text value=\"of\"> <select><option>one<option>two</select> <textarea>alpha beta</textarea> <input type=checkbox></form>\r\n"
     "<center><a href=\"x.htm\">and</a> more beta across and line line more and the beta</center>\r\n"
     "<p align=center>across and and the page <b>more</b> text line  <b>x</b> and caf&eacute; x wrap <b>across</b> of line <b>beta</b> across</p>\r\n"
     "<blockquote>wrap line <b>caf&eacute;</b> line <b>delta</b> page <b>the</b> across <i>gamma</i> gamma wrap <i>alpha</i> alpha</blockquote>\r\n"
     "<pre>gamma line words\r\n"
     "   alpha caf&eacute;  <b>words</b> line  \r\n"
     "<blockquote><i>and</i> <a href=\"x.htm\">and</a> line words <b>gamma</b> line</blockquote>\r\n"
     "<blockquote>page the and delta beta gamma  <b>delta</b></blockquote>\r\n"
     "<p><b>and</b> beta wrap <img width=64 height=14 src=\"p.gif\"> across <b>of</b> alpha line</p>\r\n"
     "<p>across alpha and <b>words</b> line  <i>of</i></p>\r\n"
     "<p><img align=left width=53 height=70 src=\"f.gif\">caf&eacute; the delta and <i>alpha</i> across and x across x across more line <i>text</i> <a href=\"x.htm\">gamma</a> alpha gamma page delta the <a href=\"x.htm\">x</a> delta wrap the</p>\r\n"
     "<blockquote>x <b>and</b> delta delta the line more caf&eacute; alpha</blockquote>\r\n"
     "<form><input type=text value=\"of\"> <select><option>one<option>two</select> <textarea>and caf&eacute;</textarea> <input type=checkbox></form>\r\n"
     "</body></html>\r\n",
     {
      Type("abcdef"),
      Paste("pasted <b>bold</b> words "),
      ScrollBar(1113),
      Click(346, 172),
      SourceBurst({{734, 0, "<br>"}, {741, 0, "<b>"}, {750, 2, ""}, {750, 3, ""}, {750, 0, "\r\n"}, {753, 2, ""}, {753, 0, "</b>"}, {757, 2, ""}, {757, 1, ""}, {757, 0, "</b>"}, {761, 0, "</b>"}, {765, 2, ""}, {766, 0, "<br>"}, {770, 0, "x"}, {771, 0, "<p>"}, {776, 0, "<b>"}, {779, 0, "<p>"}, {782, 0, "\r\n"}, {786, 2, ""}, {786, 0, "<br>"}, {792, 0, "<br>"}, {796, 0, "<br>"}, {800, 2, ""}, {800, 2, ""}, {800, 2, ""}, {801, 2, ""}, {801, 3, ""}, {801, 0, "<br>"}, {812, 3, ""}, {812, 0, "\r\n"}, {814, 3, ""}, {818, 0, "\r\n"}, {820, 0, "ab"}, {823, 0, "<b>"}, {826, 0, "<b>"}, {829, 0, "</b>"}, {833, 0, "</b>"}, {839, 0, "<br>"}, {847, 0, "</b>"}, {851, 0, "<b>"}}),
      SourceBurst({{273, 0, "<br>"}, {1008, 0, "\r\n"}, {1122, 2, ""}}),
     }},
    // A change in the source view broke a form's end tag: the form goes on
    // to the next one's end, and the frame the format marks draw around it
    // reaches down beside a paragraph that stands where it stood. The
    // repaint stopped at the last token placed elsewhere, above the frame's new sides.
    {"a form whose end tag a change in the source view broke", true, "<html><head><title>Random</title></head><body>\r\n"
    "<form><input type=text value=\"more\"> <select><option>one<option>two</select> <textarea>line across</textarea> <input type=checkbox></form>\r\n"
    "<form><input type=text value=\"and\"> <select><option>one<option>two</select> <textarea>line the</textarea> <input type=checkbox></form>\r\n"
    "</pre>\r\n"
    "<p>and <b>text</b> delta <img width=13 height=48 src=\"p.gif\"> beta and more alpha</p>\r\n"
    "<form><input type=text value=\"text\"> <select><option>one<option>two</select> <textarea>caf&eacute;  wrap</textarea> <input type=checkbox></form>\r\n"
    "</body></html>\r\n",
   {
    Key(plat::VK_HOME, false, true),
    SourceBurst({{321, 2, ""}}),
   }},
    // A character typed in the source view into a link's end tag: the text
    // and the list numbers behind it take the link's colour and underline,
    // and stand where they stood. Only the lines placed elsewhere were drawn again.
    {"a link's end tag a change in the source view broke, above a list", true, "<html><head><title>Random</title></head><body>\r\n"
    "<div align=right>of x <b>across</b> gamma caf&eacute; <b>more</b> delta more words <a href=\"x.htm\">the</a> page and<br><b>caf&eacute;</b> <b>words</b></div>\r\n"
    "<ol><li><a href=\"x.htm\">x</a><li>delta x<li><b>line</b><ul><li>wrap <b>delta</b><li><b>page</b></ul></ol>\r\n"
    "</body></html>\r\n",
   {
    Key(plat::VK_BACK),
    SourceBurst({{153, 0, "x"}}),
   }},
    // Two bytes cut from the source view between two links leave the first
    // open; the second's end tag then brings back the first one's underline
    // (the font before it), not the style flags: the text of the list below
    // took the underline where nothing moved, and was not drawn again.
    {"text behind a link left open by a change in the source view", false, "<html><head><title>Random</title></head><body>\r\n"
    "<p><img align=right width=85 height=89 src=\"f.gif\">caf&eacute; beta beta text of caf&eacute; x text  across delta line <a href=\"x.htm\">gamma</a> caf&eacute;  <i>across</i> <i>alpha</i> <b>delta</b>  the alpha across of the  <a href=\"x.htm\">gamma</a> more of gamma alpha</p>\r\n"
    "<form><input type=text value=\"line\"> <select><option>one<option>two</select> <textarea>more <a href=\"x.htm\">gamma</a></textarea> <input type=checkbox></form>\r\n"
    "<p>and and caf&eacute; across  more <b>text</b> <i>and</i> the wrap line wrap <a href=\"x.htm\">beta</a> alpha</p>\r\n"
    "<div align=right>text and alpha  and<br>words  gamma</div>\r\n"
    "<table border=1><caption>text</caption><tr><td>gamma<td>and x</table>\r\n"
    "<p>the more more <img width=24 height=34 src=\"p.gif\"> page  the page alpha</p>\r\n"
    "<form><input type=text value=\"delta\"> <select><option>one<option>two</select> <textarea>of  caf&eacute;</textarea> <input type=checkbox></form>\r\n"
    "<ul><li><i>of</i> text caf&eacute; delta caf&eacute; and<li>line <a href=\"x.htm\">the</a> <a href=\"x.htm\">beta</a> <a href=\"x.htm\">beta</a> the of  <a href=\"x.htm\">gamma</a> the<ul><li>more  the<li>words</ul></ul>\r\n"
    "</body></html>\r\n",
   {
    ScrollBar(1696),
    SourceBurst({{1039, 2, ""}}),
   }},
    // A bold tag put in the source view makes the paragraph's end mark
    // bold too; a tag takes no room, and the mark is drawn in its font.
    {"a paragraph mark behind a bold tag put in the source view", false, "<html><head><title>Random</title></head><body>\r\n"
    "<pre><b>and</b>  beta line\r\n"
    "</pre>\r\n"
    "<p><a href=\"x.htm\">text</a> <a href=\"x.htm\">text</a> words <b>beta</b> gamma the alpha x <i>and</i> more x caf&eacute; of <i>alpha</i> beta beta beta of beta across alpha across x text  <i>page</i>  <i>alpha</i>  words <b>page</b> words more <b>words</b></p>\r\n"
    "</body></html>\r\n",
   {
    Paste("<p>a pasted paragraph</p>"),
    Key(plat::VK_HOME),
    Key(plat::VK_HOME, true),
    SourceBurst({{96, 1, ""}}),
    Key(plat::VK_LEFT, true),
    SourceBurst({{300, 0, "<b>"}}),
   }},
    // A table is laid out a second time from its start at the widths its
    // first run found; the block quotes open at its start were not given
    // back, so an end tag in a cell closed the quote only in the first run.
    // The paint walk, one run, moved its pen where the layout did not: the
    // walk stopped by its pen before text the layout placed above the
    // window's bottom, and a scroll kept the lines that paint had left out.
    {"a block quote closed in a cell of a table laid out twice", false,
     Body("<blockquote>quoted\r\n<table border=1><tr><td>alpha</blockquote>\r\n<table><tr><td><ul><li>" +
          Repeated("wrap the", 30) + "</ul></table></table>\r\n"),
     {ScrollBar(60)}},
    // Page Down below a form field: the caret bar on the line under the field was drawn 3 px shorter by the
    // partial repaint than by a whole paint.
    {"the caret bar below a form field after Page Down", true, "<html><head><title>Random</title></head><body>\r\n"
     "<pre><b>words</b> <b>gamma</b> and\r\n"
     "</pre>\r\n"
     "<form><input type=text value=\"delta\"> <select><option>one<option>two</select> <textarea>alpha delta</textarea> <input type=checkbox></form>\r\n"
     "<ul><li>x<li><a href=\"x.htm\">and</a> across gamma wrap across x<li>of<ul><li>delta words<li><i>wrap</i></ul></ul>\r\n"
     "<h1><i>the</i> more  across</h1>\r\n"
     "</body></html>\r\n",
     {
      Key(plat::VK_RIGHT),
      Type("abcdef"),
      Type("k"),
      Drag(110, 34, 25, 92),
      Type(" "),
      Type("xy"),
      Type("abcdef"),
      Type("zs"),
      Type("zs"),
      SourceBurst({{157, 0, "x"}}),
      Click(281, 260),
      Key(plat::VK_NEXT),
     }},
    // A format mark is drawn in the font around its tag, which takes no room:
    // an end tag the source view wrote in front of it changed that font and
    // moved nothing, so the layout told of no line to draw again, and the
    // window kept the mark in its old font.
    {"a paragraph mark whose font a change in the source view ended", false, "<html><head><title>Random</title></head><body>\r\n"
     "<table border=2><tr><td>of alpha of of wrap <b>gamma</b><tr><td><i>more</i> x and beta words <b>page</b><tr><td>page <b>across</b><td>page delta <a href=\"x.htm\">line</a> <a href=\"x.htm\">of</a> beta line</table>\r\n"
     "<p align=center>page x of line <i>of</i> gamma wrap x <i>page</i>  <a href=\"x.htm\">delta</a> the page <i>across</i> <b>words</b> beta</p>\r\n"
     "<noframes>delta the delta <a href=\"x.htm\">x</a>  <i>beta</i></noframes>\r\n"
     "<blockquote>alpha words beta page the</blockquote>\r\n"
     "<form><input type=text value=\"beta\"> <select><option>one<option>two</select> <textarea>wrap wrap</textarea> <input type=checkbox></form>\r\n"
     "   alpha <i>the</i> wrap text  \r\n"
     "<pre>words the <b>and</b>\r\n"
     "</body></html>\r\n",
     {
      Drag(333, 81, 89, 85),
      Type("x\r"),
      SourceBurst({{244, 0, "</b>"}, {71, 0, "<br>"}, {590, 0, "<br>"}, {246, 0, " "}, {356, 0, "x"}, {1730, 0, "<b>"}, {122, 0, "</b>"}, {279, 0, "ab"}, {592, 0, "<p>"}, {277, 0, "<br>"}, {87, 0, "<b>"}, {278, 0, "</b>"}, {330, 0, "<p>"}, {478, 0, "</b>"}, {2, 0, "<b>"}, {638, 0, "<b>"}}),
      Type("abcdef"),
      Type("x\r"),
      Type("\r"),
      Type("abcdef"),
      SourceBurst({{72, 0, "<b>"}, {188, 0, "<br>"}, {382, 0, "<p>"}, {562, 0, "x"}, {2545, 0, "<br>"}, {759, 0, "<p>"}}),
      ScrollBar(925),
      SourceBurst({{746, 0, "</b>"}}),
     }},
    // The same change on a page laid out in slices: the form goes on into
    // what a later slice lays out, which draws its frame at its end tag, up
    // to the form's top on the screen already shown.
    {"a form whose end tag a change in the source view broke, ended by a later slice", true, "<html><head><title>Random</title></head><body>\r\n"
    "<form><input type=text value=\"more\"> <select><option>one<option>two</select> <textarea>line across</textarea> <input type=checkbox></form>\r\n"
    "<form><input type=text value=\"and\"> <select><option>one<option>two</select> <textarea>line the</textarea> <input type=checkbox></form>\r\n"
    "<table border=1><caption>caf&eacute;</caption><tr><td>of  <i>wrap</i> text alpha<td>wrap</table>\r\n"
    "<h1>alpha delta beta page <i>alpha</i></h1>\r\n"
    "more line text and delta<br>\r\n"
    "<pre>text <i>wrap</i> page\r\n"
    "   <i>x</i> gamma <b>across</b> caf&eacute;  \r\n"
    "</pre>\r\n"
    "<h4><i>beta</i> <b>more</b> <a href=\"x.htm\">beta</a> caf&eacute; alpha</h1>\r\n"
    "<ul><li>line line <i>x</i> text  delta<li>page <i>gamma</i>  wrap<li><a href=\"x.htm\">of</a> beta</ul>\r\n"
    "<p>line <a href=\"x.htm\">and</a> beta of x caf&eacute; across text <b>the</b> <b>more</b> the and  the of line wrap</p>\r\n"
    "<h4>of beta alpha and</h1>\r\n"
    "<p>words text words more page and text words across gamma and of text  <i>wrap</i>  the text wrap across x text  of more of wrap across line <b>delta</b> x the page</p>\r\n"
    "<blockquote>of text <b>page</b> of and <i>and</i> x across</blockquote>\r\n"
    "<dl><dt>more<dd><i>page</i> more x  text beta</dl>\r\n"
    "<pre>the  <i>words</i> <i>wrap</i>\r\n"
    "   line <i>line</i> the and  \r\n"
    "<table border=2><tr><td><i>and</i> of text<td>page <i>x</i> <b>the</b> alpha <b>wrap</b>  beta<tr><td>caf&eacute; caf&eacute; <a href=\"x.htm\">x</a> wrap more<tr><td>gamma gamma <i>of</i><td><b>delta</b> <b>delta</b> across line</table>\r\n"
    "<h1><b>line</b> <b>beta</b></h1>\r\n"
    "<ul><li>beta of <a href=\"x.htm\">line</a> and page and</ul>\r\n"
    "<p align=center>wrap  page words alpha beta gamma <i>of</i> caf&eacute; alpha</p>\r\n"
    "<div align=right><a href=\"x.htm\">of</a> <i>x</i> alpha  of <b>alpha</b> and caf&eacute; caf&eacute; <b>words</b> delta gamma line<br>wrap line</div>\r\n"
    "<p>delta more across <b>the</b> delta of delta across text <b>and</b> page across of alpha across  <b>wrap</b> <b>of</b>  <b>gamma</b> text  text page <b>x</b> beta  line delta alpha <b>delta</b> page  delta</p>\r\n"
    "<form><input type=text value=\"text\"> <select><option>one<option>two</select> <textarea>caf&eacute;  wrap</textarea> <input type=checkbox></form>\r\n"
    "</body></html>\r\n",
   {
    Key(plat::VK_HOME, false, true),
    SourceBurst({{321, 2, ""}}),
   }},
    // A change in the source view broke a select's end tag: the rest of the
    // page stands in the field's line, and a picture there hangs from its
    // baseline, above the line's top and the first token placed elsewhere,
    // where the repaint started.
    {"a picture in a select whose end tag a change in the source view broke", false, "<html><head><title>Random</title></head><body>\r\n"
    "<form><input type=text value=\"and\"> <select><option>one<option>two</select> <textarea><a href=\"x.htm\">x</a> alpha</textarea> <input type=checkbox></form>\r\n"
    "<center>alpha more alpha</center>\r\n"
    "<p>more words <i>text</i> <img width=68 height=39 src=\"p.gif\"> x <i>across</i> more gamma</p>\r\n"
    "<p><img align=right width=88 height=64 src=\"f.gif\"><a href=\"x.htm\">of</a> gamma  alpha caf&eacute; <b>x</b> line more alpha wrap alpha beta across</p>\r\n"
    "</body></html>\r\n",
   {
    SourceBurst({{121, 0, "\r\n"}}),
   }},
    // A line break put in the source view into a table's end tag, in a
    // preformatted block left open: the layout that goes on from a point
    // before it, on a page without a caret laid out in slices, stops at a
    // point behind the body's end tag, which had pulled the walk's caret
    // (carried behind all the text) back to the body's end. That point then
    // looked recorded for another caret: each later slice laid the page out
    // anew and stopped there again, and the page never got its last tokens.
    {"a table's end tag a line break put in the source view broke, in a preformatted block left open", true, "<html><head><title>Random</title></head><body>\r\n"
    "<div align=right>and page across delta delta <i>of</i> <b>delta</b> gamma<br><a href=\"x.htm\">delta</a> delta</div>\r\n"
    "</table>\r\n"
    "<p>beta alpha text <img width=53 height=42 src=\"p.gif\"> text page delta of</p>\r\n"
    "<p align=center>of wrap text  words line page <i>gamma</i> <a href=\"x.htm\">across</a>  line text across across  more <b>and</b> x</p>\r\n"
    "<noframes>page <b>line</b> and and <i>beta</i> line</noframes>\r\n"
    "   delta caf&eacute; wrap words  \r\n"
    "</pre>\r\n"
    "<b>page</b> <i>across</i> caf&eacute; words across more<br>\r\n"
    "<pre><b>text</b> the across\r\n"
    "   page the delta more  \r\n"
    "<form><input type=text value=\"and\"> <select><option>one<option>two</select> <textarea>the caf&eacute;</textarea> <input type=checkbox></form>\r\n"
    "<pre>of delta <a href=\"x.htm\">page</a>\r\n"
    "<form><input type=text value=\"text\"> <select><option>one<option>two</select> <textarea>text  <a href=\"x.htm\">gamma</a></textarea> <input type=checkbox></form>\r\n"
    "<table border=1><caption><b>beta</b> alpha</caption><tr><td>beta<td>gamma <i>and</i> text <i>more</i> <b>gamma</b><tr><td><center><b>x</b> page line <b>delta</b> x across x caf&eacute; of  line gamma and</center>\r\n"
    "<td>words line wrap <b>alpha</b> the  gamma<td>text <a href=\"x.htm\">more</a></table>\r\n"
    "<p align=center>beta <i>text</i> <i>line</i> page delta line delta <b>wrap</b> <b>alpha</b> of page of x and of delta of more delta across of beta</p>\r\n"
    "<p><img align=left width=61 height=71 src=\"f.gif\"><a href=\"x.htm\">and</a> x wrap <i>text</i> caf&eacute; wrap and  words the beta words gamma beta  delta caf&eacute; the x <i>beta</i> page <i>line</i> of gamma across alpha <b>and</b></p>\r\n"
    "<p><b>across</b> of <a href=\"x.htm\">caf&eacute;</a> <img width=50 height=37 src=\"p.gif\"> alpha x <a href=\"x.htm\">across</a> the</p>\r\n"
    "<h1>more page gamma</h1>\r\n"
    "x <i>page</i> and x caf&eacute; text words wrap alpha<br>\r\n"
    "<ul><li>line x the more<li><i>across</i> across the  x wrap text words words<li><b>across</b> x</ul>\r\n"
    "<p>wrap wrap gamma more more <a href=\"x.htm\">gamma</a> x caf&eacute; <b>more</b> beta words</p>\r\n"
    "</body></html>\r\n",
   {
    SourceBurst({{1250, 0, "\r\n"}}),
   }},
    // The same on a page laid out in slices after a burst of changes in the
    // source view, and on one just opened, whose first slice stops there.
    {"a burst of changes on a page in slices whose layout stops behind the body's end, seed 2205", true, "<html><head><title>Random</title></head><body>\r\n"
     "<p align=right>wrap  x text <i>text</i> <i>and</i>  <b>beta</b> and delta beta x page gamma words words beta gamma the and page text</p>\r\n"
     "<pre><b>words</b> page alpha\r\n"
     "   <b>wrap</b> text line gamma  \r\n"
     "</pre>\r\n"
     "<p>page  page gamma <img width=58 height=15 src=\"p.gif\"> line <i>words</i> gamma wrap</p>\r\n"
     "<ul><li><b>caf&eacute;</b><ul><li>the text<li>gamma</ul></ul>\r\n"
     "<div align=right>text <b>line</b> beta caf&eacute;  alpha line<br>the and</div>\r\n"
     "<form><input type=text value=\"across\"> <select><option>one<option>two</select> <textarea>line alpha</textarea> <input type=checkbox></form>\r\n"
     "<p>x alpha caf&eacute; beta and and  <b>line</b> beta more <b>delta</b> more across  page  <i>text</i> x more <b>page</b> caf&eacute; <b>page</b></p>\r\n"
     "<table border=0><tr><td><p>words <i>and</i> page text <b>caf&eacute;</b> of and <a href=\"x.htm\">gamma</a> gamma page alpha gamma alpha the <i>caf&eacute;</i> and page  and <b>more</b> more <i>caf&eacute;</i> beta wrap line wrap</p>\r\n"
     "<td><blockquote>gamma <b>wrap</b> beta gamma  text <a href=\"x.htm\">across</a> delta text more <b>and</b> across</blockquote>\r\n"
     "<td><p align=center><i>and</i> <a href=\"x.htm\">line</a> and <b>alpha</b> words across page <i>and</i> the across line  wrap wrap <b>words</b> gamma  alpha more</p>\r\n"
     "</table>\r\n"
     "<noframes>gamma x <a href=\"x.htm\">across</a> x</noframes>\r\n"
     "<div align=right>gamma and the <i>wrap</i> <i>delta</i> x words gamma <i>the</i> <b>caf&eacute;</b><br>across words</div>\r\n"
     "<form><input type=text value=\"page\"> <select><option>one<option>two</select> <textarea>words  across</textarea> <input type=checkbox></form>\r\n"
     "<table border=1 align=right><tr><td>of <b>of</b> more caf&eacute; alpha<td><i>alpha</i> <i>x</i> the <i>delta</i> words alpha<td>line alpha<tr><td>wrap alpha  <i>gamma</i> words<td>beta  caf&eacute; of beta<td>beta</table>\r\n"
     "<table border=1><caption>wrap text</caption><tr><td><b>and</b> <b>alpha</b><td>x gamma of<td>beta<tr><td>gamma caf&eacute; words alpha<tr><td>alpha</table>\r\n"
     "</body></html>\r\n",
     {
      SourceBurst({{2014, 0, "<b>"}, {2017, 0, "<p>"}, {2020, 0, "<p>"}, {2023, 0, "</b>"}, {2027, 0, "</b>"}}),
     }},
    {"a page in slices whose first slice stops behind the body's end, seed 2283", true, "<html><head><title>Random</title></head><body>\r\n"
     "<noframes>delta  text gamma gamma text beta</noframes>\r\n"
     "<dl><dt>caf&eacute;<dd>alpha the  caf&eacute; of delta across <i>alpha</i> line</dl>\r\n"
     "<noframes>alpha gamma x</noframes>\r\n"
     "<dl><dt>the<dd>gamma words <i>across</i>  <a href=\"x.htm\">and</a> <a href=\"x.htm\">x</a></dl>\r\n"
     "<td><b>and</b><tr><td>of alpha delta line</table>\r\n"
     "<table border=1><tr><td><b>caf&eacute;</b>  alpha gamma line<tr><td>wrap x x text wrap caf&eacute;<td>text<td><pre><b>the</b>  gamma x\r\n"
     "   alpha beta text more  \r\n"
     "<dl><dt><i>the</i><dd>across more <i>delta</i> of <b>alpha</b> <b>and</b> caf&eacute; <b>more</b></dl>\r\n"
     "<dl><dt>across<dd>across <b>caf&eacute;</b> more text words  gamma <i>delta</i></dl>\r\n"
     "<h2>text the more caf&eacute; of</h1>\r\n"
     "<blockquote>and <b>alpha</b> words <b>delta</b> text x more <i>x</i> <i>alpha</i> alpha and caf&eacute;  gamma</blockquote>\r\n"
     "<pre>and <a href=\"x.htm\">beta</a> x\r\n"
     "   caf&eacute; and <a href=\"x.htm\">of</a> more  \r\n"
     "x of <i>the</i>  line text x<br>\r\n"
     "<p align=right>page the the text of and and the  <i>delta</i> <i>wrap</i> line  and caf&eacute; page and x delta of alpha</p>\r\n"
     "<div align=right>wrap <b>alpha</b> <i>x</i> page wrap page x delta wrap more  delta<br>and words</div>\r\n"
     "<blockquote>alpha wrap wrap <b>and</b> more line <b>and</b> <i>beta</i> text gamma</blockquote>\r\n"
     "<h2>words line x across</h1>\r\n"
     "<pre><a href=\"x.htm\">the</a> x x\r\n"
     "   <i>the</i> <i>page</i> <a href=\"x.htm\">delta</a> more  \r\n"
     "<p><i>wrap</i> <b>more</b> text more the  of wrap of <i>words</i> gamma wrap gamma page more page  alpha the</p>\r\n"
     "<blockquote><i>alpha</i> line and line <i>gamma</i> of x more gamma</blockquote>\r\n"
     "<p><img align=left width=48 height=67 src=\"f.gif\">across <i>wrap</i> words text wrap alpha delta <i>wrap</i> <b>the</b> text alpha delta caf&eacute; page gamma caf&eacute;  wrap x and</p>\r\n"
     "<p>caf&eacute; beta page the line line <b>more</b> alpha page page words <a href=\"x.htm\">gamma</a> wrap line delta delta page the and wrap line line beta the beta the  <b>gamma</b> <i>beta</i></p>\r\n"
     "</body></html>\r\n",
     {
      SourceBurst({}),
     }},
    // A line break on a line left empty in a heading: the line holds the
    // page's font, the mark the heading's, taller. Drawn on the line's
    // baseline, the mark rose above the line's top: with the line just below
    // the window, the paint stopped at it and left the mark's top rows out
    // of the window's bottom, and a scroll kept them out.
    {"a line break mark on an empty line in a heading, scrolled into the window", false,
     Body(Repeated("line<br>", 12) + "\r\n<h1>x<br><br>y</h1>\r\n<p>" + Repeated(kLongLine, 10) + "</p>\r\n"),
     {ScrollBar(100)}},
    // A select whose end tag a change in the source view broke holds the
    // page up to the next select's end tag, which takes the pen back up to
    // the first select's line: a table laid out inside it stands below
    // text that follows it. A paint that starts at a layout point after the
    // select (a caret the layout placed) passes over the table's frames,
    // which a walk from the page's top (the first paint after a drag moved
    // the caret) draws over the page there.
    {"a drag after a table inside a select left open, seed 638", false, "<html><head><title>Random</title></head><body>\r\n"
     "<form><input type=text value=\"more\"> <select><option>one<option>two</select> <textarea>more gamma</textarea> <input type=checkbox></form>\r\n"
     "<blockquote>wrap wrap and beta caf&eacute; caf&eacute;</blockquote>\r\n"
     "text <b>across</b> x delta the more<br>\r\n"
     "<div align=right>and caf&eacute; beta  <a href=\"x.htm\">text</a>  the wrap<br><i>delta</i> and</div>\r\n"
     "<dl><dt>more<dd>text words and</dl>\r\n"
     "<div align=right>wrap text across caf&eacute; wrap<br>x gamma</div>\r\n"
     "<noframes>gamma delta delta text more delta</noframes>\r\n"
     "<dl><dt>caf&eacute;<dd><i>of</i> line of beta</dl>\r\n"
     "<dl><dt>line<dd><b>the</b> <b>beta</b> page alpha alpha</dl>\r\n"
     "<form><input type=text value=\"delta\"> <select><option>one<option>two</select> <textarea>of more</textarea> <input type=checkbox></form>\r\n"
     "<center>of <i>alpha</i> x gamma <b>x</b> alpha gamma <i>delta</i> <a href=\"x.htm\">text</a> and</center>\r\n"
     "<form><input type=text value=\"caf&eacute;\"> <select><option>one<option>two</select> <textarea>delta the</textarea> <input type=checkbox></form>\r\n"
     "page <i>of</i><br>\r\n"
     "<p><img align=right width=88 height=25 src=\"f.gif\">beta line  text the page beta <b>of</b> <i>more</i> and caf&eacute; and across alpha text caf&eacute; more more <b>the</b> <b>beta</b> gamma <a href=\"x.htm\">more</a> words</p>\r\n"
     "<pre>words and <i>delta</i>\r\n"
     "   more <b>and</b> words alpha  \r\n"
     "</pre>\r\n"
     "<noframes>text words line text text alpha caf&eacute;</noframes>\r\n"
     "<form><input type=text value=\"of\"> <select><option>one<option>two</select> <textarea>delta <a href=\"x.htm\">across</a></textarea> <input type=checkbox></form>\r\n"
     "<p>text across caf&eacute;  line gamma more  alpha page the  <b>page</b> x <b>of</b> page more <b>of</b> <i>gamma</i> x</p>\r\n"
     "<h2>alpha <b>text</b></h1>\r\n"
     "<p>the page wrap wrap <b>across</b> and <i>line</i> <a href=\"x.htm\">words</a> the  line delta <b>x</b> more more <a href=\"x.htm\">alpha</a> <b>delta</b> the and beta</p>\r\n"
     "<center>page x x alpha</center>\r\n"
     "<p><img align=right width=63 height=83 src=\"f.gif\">delta of <b>across</b> <b>and</b> <i>gamma</i> <b>across</b> words <b>words</b> <i>the</i> words gamma beta of page  caf&eacute; more beta more words words  <b>and</b> page of gamma</p>\r\n"
     "<ul><li>across <b>across</b> of<li><b>delta</b> page beta gamma and <i>gamma</i> and<li><b>caf&eacute;</b>  wrap<ul><li>line across<li>page</ul></ul>\r\n"
     "<table border=1><tr><td>caf&eacute; and more and  gamma<td>the alpha caf&eacute; the  delta wrap<tr><td>and<td>across<td>delta  delta <b>across</b> of beta<tr><td>alpha <a href=\"x.htm\">alpha</a> of <a href=\"x.htm\">alpha</a><td>text</table>\r\n"
     "<form><input type=text value=\"more\"> <select><option>one<option>two</select> <textarea>delta x</textarea> <input type=checkbox></form>\r\n"
     "<p align=right>more  text gamma the text and <b>line</b> <b>the</b> beta gamma x  <i>caf&eacute;</i> gamma text <b>words</b> beta gamma text across page</p>\r\n"
     "<p>the delta of <img width=19 height=46 src=\"p.gif\"> text beta caf&eacute; of</p>\r\n"
     "<ul><li><a href=\"x.htm\">across</a> caf&eacute; x  <b>of</b> beta and<li><i>across</i><li>line the line<li>and<ul><li>wrap more<li>more</ul></ul>\r\n"
     "<div align=right>the and <b>and</b> <b>and</b> page caf&eacute; page <b>caf&eacute;</b> <i>beta</i><br><b>of</b> <b>line</b></div>\r\n"
     "<h2>delta more gamma <i>and</i> caf&eacute;</h1>\r\n"
     "<dl><dt>x<dd><a href=\"x.htm\">and</a> text wrap alpha <b>line</b> alpha</dl>\r\n"
     "<table border=1><tr><td><h1>wrap <b>more</b> words across words</h1>\r\n"
     "<td>gamma  of<td>gamma <a href=\"x.htm\">the</a> page<tr><td><ul><li>text caf&eacute; alpha gamma gamma<li>x gamma <a href=\"x.htm\">delta</a> gamma<li><a href=\"x.htm\">gamma</a> <b>alpha</b><ul><li><b>more</b> x<li><i>the</i></ul></ul>\r\n"
     "</body></html>\r\n",
     {
      Key(plat::VK_NEXT, true),
      Paste("<p>a pasted paragraph</p>"),
      SourceBurst({{1212, 1, ""}}),
      ScrollBar(1747),
      Drag(13, 214, 99, 74),
     }},
    // Typing over a selection keeps its container tags, moved to the
    // selection's start. The offsets of the noframes tags (and the body's
    // end tag) that typing on a page without a body keeps to stayed where
    // the removed text ended, not on their tags where the next layout finds
    // them: the letters typed before that layout ran went elsewhere than
    // the letters typed after it.
    {"letters typed over a selection holding a noframes end tag, on a page without a body", false,
     "<html><head><title>Found</title></head>\r\n<p>one two</p>\r\n</noframes>\r\n<p>three</p>\r\n<noframes>hidden\r\n"
     "</html>\r\n",
     {Click(20, 20), Key(plat::VK_END, true, true), Type("abc")}},
    // A field in a cell was drawn at the pen's place, above where the
    // cell's vertical alignment moved the runs of its line and where the
    // layout placed it: a paint that walked on to the caret's records drew
    // a text area there, in the window, and a paint that stopped once the
    // cell's pen went below the window did not.
    {"Page Up to a text area in a cell of a table left open", false, "<html><head><title>Random</title></head><body>\r\n"
    "<table border=1><caption>text</caption><tr><td>caf&eacute; words more<td><p align=right>more <a href=\"x.htm\">of</a> x the x <b>and</b>  line  <b>gamma</b> and of caf&eacute; <i>delta</i></p>\r\n"
    "<tr><td><i>page</i><td>delta<tr><td><pre><b>caf&eacute;</b> line of\r\n"
    "<form><input type=text value=\"more\"> <select><option>one<option>two</select> <textarea>and x</textarea> <input type=checkbox></form>\r\n"
    "<p><img align=right width=42 height=86 src=\"f.gif\"><b>x</b> text page <i>x</i> of <a href=\"x.htm\">page</a> line the across <b>gamma</b> alpha text page and <a href=\"x.htm\">line</a></p>\r\n"
    "<div align=right>of words words and<br><b>across</b> and</div>\r\n"
    "<p><img align=left width=36 height=67 src=\"f.gif\">words wrap <i>text</i> delta <b>and</b> wrap line caf&eacute; <i>line</i> of the delta  <b>x</b>  words <b>wrap</b>  wrap more delta caf&eacute; of line of</p>\r\n"
    "<p><img align=left width=39 height=24 src=\"f.gif\">gamma delta  x x <b>words</b> more across <b>the</b> x <a href=\"x.htm\">more</a> and line beta</p>\r\n"
    "<p>across caf&eacute; line  of the</p>\r\n"
    "<pre><b>alpha</b> <i>more</i> alpha\r\n"
    "</pre>\r\n"
    "<p>more gamma gamma <img width=15 height=38 src=\"p.gif\"> x <i>line</i> caf&eacute; <b>words</b></p>\r\n"
    "<p><img align=left width=62 height=68 src=\"f.gif\">x beta <b>the</b> x the x <b>the</b> text the alpha more <i>and</i> alpha text alpha across wrap <b>words</b></p>\r\n"
    "<form><input type=text value=\"wrap\"> <select><option>one<option>two</select> <textarea><b>more</b> more</textarea> <input type=checkbox></form>\r\n"
    "</body></html>\r\n",
   {
    Paste("<table><tr><td>pasted cell</table>"),
    Key(plat::VK_END, true, true),
    Key(plat::VK_PRIOR),
   }},
    // A paragraph tag between a table's rows, outside any cell, drew its
    // mark where the pen waits between cells, at the table's top: a paint
    // whose window reached down to that row drew it over the first row, a
    // paint that stopped once the rows went below the window did not, and
    // a scroll kept what the first drew.
    {"a paragraph tag between a table's rows, the table's top scrolled into the window", false,
     Body("<p>" + Repeated(kLongLine, 8) + "</p>\r\n<table border=1><tr><td>one<tr><td>" + Repeated("line<br>", 10) +
          "<tr><p><td>three</table>\r\n<p>" + Repeated(kLongLine, 10) + "</p>\r\n"),
     {ScrollBar(200)}},
    // A centred block a change in the source view left open, holding a form
    // whose field tag it broke: a select's second option breaks the field's
    // line, which starts the page line's record again, so the line's end
    // aligns only what follows that option, and the tag before the select
    // keeps the x it was placed at. A walk after a paste that met the
    // earlier one's state at the select moved that tag by the line's
    // alignment all the same.
    {"a tag before a select on a centred line, where a walk after a paste met the earlier one, seed 2462", false, "<html><head><title>Random</title></head><body>\r\n"
     "<p>more text across <b>across</b> alpha  page  line <b>gamma</b> x of the more words across <b>caf&eacute;</b> x alpha more words <a href=\"x.htm\">more</a> line gamma page alpha gamma  gamma of beta</p>\r\n"
     "<blockquote>gamma delta more delta</blockquote>\r\n"
     "<pre>and text  <i>gamma</i>\r\n"
     "   text more delta x  \r\n"
     "</pre>\r\n"
     "<p><img align=left width=46 height=76 src=\"f.gif\">across line <b>and</b> x more wrap text and  <b>line</b> line  <i>delta</i> x</p>\r\n"
     "line text of line gamma<br>\r\n"
     "<p>gamma wrap words alpha wrap gamma x</p>\r\n"
     "<p><img align=left width=88 height=56 src=\"f.gif\">of page across <a href=\"x.htm\">text</a> more of caf&eacute; <a href=\"x.htm\">beta</a> gamma  alpha  delta gamma text and <i>more</i> words text more line</p>\r\n"
     "<form><input type=text value=\"words\"> <select><option>one<option>two</select> <textarea>wrap across</textarea> <input type=checkbox></form>\r\n"
     "<table border=0><tr><td>and<td>delta  of alpha x<tr><td><p>line <i>of</i> and <b>across</b> <b>caf&eacute;</b> and <i>more</i> beta across x and across line delta line text x gamma line of <a href=\"x.htm\">across</a> <b>text</b> gamma <i>alpha</i> beta <a href=\"x.htm\">beta</a> x the  page wrap of <a href=\"x.htm\">alpha</a></p>\r\n"
     "</table>\r\n"
     "caf&eacute;  across x  caf&eacute; words <b>line</b> x line line<br>\r\n"
     "<p align=right><i>of</i> <i>and</i> page wrap line wrap <b>words</b>  across wrap  caf&eacute; more  beta of caf&eacute;</p>\r\n"
     "<blockquote>delta words line <b>x</b> more page caf&eacute; words more  and line</blockquote>\r\n"
     "<dl><dt>and<dd>caf&eacute; beta delta</dl>\r\n"
     "<p><i>and</i> wrap across <img width=48 height=8 src=\"p.gif\"> <a href=\"x.htm\">across</a> <a href=\"x.htm\">page</a> wrap caf&eacute;</p>\r\n"
     "<center>gamma text across gamma the text <a href=\"x.htm\">of</a> <i>page</i> caf&eacute;  <b>more</b> x <i>page</i></center>\r\n"
     "<blockquote>of line beta beta of beta alpha more  <b>more</b> alpha</blockquote>\r\n"
     "<center>more and x of <b>wrap</b> words wrap</center>\r\n"
     "<h2>line line x page</h1>\r\n"
     "<center>beta words  across <b>beta</b> words <i>and</i> page caf&eacute; delta the <i>text</i> text</center>\r\n"
     "<form><input type=text value=\"delta\"> <select><option>one<option>two</select> <textarea>x <a href=\"x.htm\">more</a></textarea> <input type=checkbox></form>\r\n"
     "</body></html>\r\n",
     {
      Type("x\r"),
      Drag(261, 61, 292, 194),
      Type("zs"),
      SourceBurst({{1083, 0, "\r\n"}, {532, 0, "ab"}, {263, 0, "ab"}, {1767, 0, "<b>"}, {1908, 0, "ab"}, {116, 0, "<b>"}, {1454, 0, "<p>"}, {555, 0, "ab"}, {145, 0, "<b>"}, {803, 0, "<b>"}, {1193, 0, "<b>"}, {1307, 0, "</b>"}, {1283, 0, "</b>"}, {1507, 0, "</b>"}, {324, 0, "\r\n"}, {294, 0, "<br>"}, {759, 0, "ab"}, {1557, 0, "<br>"}, {1314, 0, "<br>"}, {96, 0, "</b>"}, {1531, 0, "<br>"}, {118, 0, "\r\n"}, {1417, 0, "x"}, {1153, 0, " "}, {426, 0, "<b>"}, {307, 0, "<b>"}, {684, 0, "\r\n"}, {1693, 0, "<br>"}, {414, 0, "ab"}, {1621, 0, "<b>"}, {698, 0, "<p>"}, {1737, 0, "</b>"}, {465, 0, "ab"}, {1018, 0, "<b>"}, {1591, 0, "<br>"}, {1461, 0, "<b>"}, {378, 0, "\r\n"}, {193, 0, "\r\n"}, {804, 0, "\r\n"}, {1273, 0, "<br>"}, {1538, 0, "<p>"}, {675, 1, ""}, {2031, 3, ""}}),
      Paste("one<br>two "),
     }},
    // The same after typing, on another page.
    {"a tag before a select on an aligned line, where a walk after typing met the earlier one, seed 1334", false, "<html><head><title>Random</title></head><body>\r\n"
     "<p><img align=right width=75 height=55 src=\"f.gif\">the <b>the</b> <b>alpha</b> across <i>across</i> beta  <i>delta</i> caf&eacute; <b>line</b> <a href=\"x.htm\">across</a> the  words <b>delta</b> delta  more delta text words  alpha <b>across</b> <i>across</i> of words the</p>\r\n"
     "<p><img align=right width=78 height=76 src=\"f.gif\"><i>the</i> delta of and delta words the across of more <b>beta</b> and x gamma across line wrap more wrap <b>beta</b></p>\r\n"
     "<pre>text text more\r\n"
     "   words x x <b>gamma</b>  \r\n"
     "</pre>\r\n"
     "<blockquote><b>the</b> words text the and page the line line of more</blockquote>\r\n"
     "<ul><li>across line <a href=\"x.htm\">text</a><li><i>more</i> words across <b>x</b> the the words of<ul><li><b>line</b> more<li>words</ul></ul>\r\n"
     "<p align=right>wrap  words and <b>delta</b> beta text the <i>wrap</i> page words alpha <b>more</b> across <b>the</b> wrap</p>\r\n"
     "<p>words <a href=\"x.htm\">gamma</a> more caf&eacute; the alpha page of beta</p>\r\n"
     "<h1>of <b>wrap</b> of wrap the</h1>\r\n"
     "<noframes>beta alpha x line delta <b>beta</b></noframes>\r\n"
     "<ul><li>text<li><b>x</b> words  alpha  gamma <i>and</i> <i>and</i> <b>words</b><li><b>page</b> of of <a href=\"x.htm\">line</a> <b>wrap</b> caf&eacute; delta<ul><li>across page<li>line</ul></ul>\r\n"
     "<ul><li><a href=\"x.htm\">words</a> page delta across alpha and beta<ul><li>x <b>across</b><li><i>caf&eacute;</i></ul></ul>\r\n"
     "<pre>x caf&eacute; caf&eacute;\r\n"
     "   more <b>of</b> <i>of</i> wrap  \r\n"
     "</pre>\r\n"
     "<p>and <b>gamma</b> caf&eacute; <img width=30 height=39 src=\"p.gif\"> page of across of</p>\r\n"
     "<blockquote>gamma beta  and alpha beta wrap</blockquote>\r\n"
     "<center>across  x delta the <i>wrap</i> words  page line caf&eacute; line of text</center>\r\n"
     "<table border=1 align=right><tr><td><center>the x</center>\r\n"
     "<td><i>line</i> x <b>beta</b> and alpha<td>of wrap and <i>line</i> and <b>caf&eacute;</b><tr><td><i>wrap</i> wrap delta caf&eacute;<td><div align=right>words beta text the <b>beta</b> page caf&eacute; <i>more</i> and gamma <b>delta</b> delta<br>of delta</div>\r\n"
     "</table>\r\n"
     "<ol><li><b>beta</b> more x text x gamma alpha</ol>\r\n"
     "<p>alpha x  and words line gamma text the x</p>\r\n"
     "<form><input type=text value=\"and\"> <select><option>one<option>two</select> <textarea>x  x</textarea> <input type=checkbox></form>\r\n"
     "<div align=right>alpha gamma across <i>across</i> words  page <i>page</i> of <i>x</i> words across alpha<br>alpha and</div>\r\n"
     "<center>text beta more line delta x  <i>words</i> <a href=\"x.htm\">words</a> words beta the <b>across</b></center>\r\n"
     "<form><input type=text value=\"delta\"> <select><option>one<option>two</select> <textarea>delta x</textarea> <input type=checkbox></form>\r\n"
     "<p><img align=left width=64 height=39 src=\"f.gif\">text <b>page</b> delta and gamma <i>caf&eacute;</i> text gamma beta of of across <i>the</i> <a href=\"x.htm\">words</a>  the wrap across <a href=\"x.htm\">line</a>  <b>line</b> caf&eacute; of <i>of</i></p>\r\n"
     "<p>across words words <img width=36 height=10 src=\"p.gif\"> more <b>text</b> of the</p>\r\n"
     "<div align=right>gamma <b>x</b> page line <b>and</b> text page<br>the alpha</div>\r\n"
     "<center>line wrap</center>\r\n"
     "across page <b>x</b>  the page alpha and text caf&eacute;<br>\r\n"
     "<p align=right>x <b>wrap</b> delta page <b>words</b>  x page line words <b>and</b>  delta across text <b>page</b> x <i>text</i>  <b>gamma</b></p>\r\n"
     "<p>caf&eacute; <b>the</b> more delta page</p>\r\n"
     "<p align=center>of of beta  text wrap <b>alpha</b> of more line</p>\r\n"
     "<p><img align=left width=43 height=78 src=\"f.gif\"><b>caf&eacute;</b>  <b>the</b> caf&eacute; more words <b>across</b> wrap  <b>beta</b> caf&eacute; across more delta x of wrap  words</p>\r\n"
     "<dl><dt>wrap<dd><a href=\"x.htm\">line</a> <a href=\"x.htm\">delta</a> words across wrap the <b>wrap</b></dl>\r\n"
     "across gamma of gamma  and across caf&eacute; text words<br>\r\n"
     "<pre>alpha <b>wrap</b> text\r\n"
     "   text words words gamma  \r\n"
     "</pre>\r\n"
     "<p>of <a href=\"x.htm\">page</a> x <img width=24 height=23 src=\"p.gif\"> line <b>of</b> and line</p>\r\n"
     "<noframes>alpha the the  <a href=\"x.htm\">of</a></noframes>\r\n"
     "<form><input type=text value=\"the\"> <select><option>one<option>two</select> <textarea>alpha wrap</textarea> <input type=checkbox></form>\r\n"
     "<dl><dt>text<dd>delta page and <b>x</b></dl>\r\n"
     "<p>of delta of <img width=28 height=47 src=\"p.gif\"> page and delta across</p>\r\n"
     "<pre>text of wrap\r\n"
     "   <i>caf&eacute;</i> across page and  \r\n"
     "</pre>\r\n"
     "<center>of  beta beta caf&eacute; alpha words  gamma page <b>beta</b> line gamma</center>\r\n"
     "<p><img align=left width=56 height=41 src=\"f.gif\">gamma beta <a href=\"x.htm\">and</a> of wrap gamma  the <i>caf&eacute;</i> alpha  words <i>page</i> and the page wrap <i>of</i> wrap</p>\r\n"
     "<noframes>words across page gamma</noframes>\r\n"
     "<form><input type=text value=\"more\"> <select><option>one<option>two</select> <textarea>x across</textarea> <input type=checkbox></form>\r\n"
     "<table border=0><tr><td>of x beta <b>the</b><td><i>alpha</i><td>page page  of <b>alpha</b></table>\r\n"
     "<ul><li>across alpha caf&eacute; <i>text</i> <b>of</b> delta the text<li><b>line</b>  the and and beta <b>the</b> text of<li><b>caf&eacute;</b> of page delta  and delta and<ul><li>words text<li>delta</ul></ul>\r\n"
     "<p>alpha <b>x</b> <a href=\"x.htm\">words</a> delta <a href=\"x.htm\">words</a> text across x page <i>beta</i> delta  <i>wrap</i> x <a href=\"x.htm\">text</a>  <i>text</i> <i>wrap</i> line gamma and beta x gamma alpha more of and <b>the</b> <b>gamma</b> <a href=\"x.htm\">more</a> delta the</p>\r\n"
     "<center>gamma words gamma x line</center>\r\n"
     "<p><img align=left width=71 height=20 src=\"f.gif\"><b>wrap</b> wrap <b>and</b> x line delta  more across <b>gamma</b>  delta <a href=\"x.htm\">gamma</a> gamma the text the  <i>beta</i></p>\r\n"
     "<p><i>words</i> and and across <i>wrap</i> the  <a href=\"x.htm\">beta</a> line wrap text words words  words page wrap words text more delta</p>\r\n"
     "<div align=right>more  the line delta and across<br><a href=\"x.htm\">text</a> beta</div>\r\n"
     "<dl><dt>page<dd>wrap words delta across beta the alpha <i>alpha</i></dl>\r\n"
     "<noframes><b>delta</b> gamma <b>across</b></noframes>\r\n"
     "<center>across <a href=\"x.htm\">words</a> of</center>\r\n"
     "<p><b>line</b> <b>alpha</b> more <img width=17 height=29 src=\"p.gif\"> caf&eacute; <a href=\"x.htm\">words</a> caf&eacute; line</p>\r\n"
     "<p>text <i>line</i> the line <b>words</b> more  of <i>line</i> and <i>across</i> text and delta of gamma wrap <b>text</b> caf&eacute; gamma line across <a href=\"x.htm\">beta</a> line across words x beta <i>the</i> <b>wrap</b> caf&eacute; across</p>\r\n"
     "<blockquote>across <a href=\"x.htm\">x</a> and words x and line</blockquote>\r\n"
     "<dl><dt>the<dd>more the wrap words of</dl>\r\n"
     "<form><input type=text value=\"wrap\"> <select><option>one<option>two</select> <textarea><a href=\"x.htm\">and</a> words</textarea> <input type=checkbox></form>\r\n"
     "<p><img align=left width=73 height=86 src=\"f.gif\">and <b>gamma</b> <i>wrap</i> wrap beta x <i>text</i> <a href=\"x.htm\">beta</a> gamma of line x line more delta of <a href=\"x.htm\">caf&eacute;</a> <b>delta</b> line more page of delta x text</p>\r\n"
     "<div align=right>caf&eacute; of page <i>x</i> <i>of</i> across<br>gamma the</div>\r\n"
     "<p>delta wrap delta page delta more wrap beta caf&eacute; beta caf&eacute; page <a href=\"x.htm\">gamma</a></p>\r\n"
     "<dl><dt>delta<dd>page delta the alpha</dl>\r\n"
     "<form><input type=text value=\"gamma\"> <select><option>one<option>two</select> <textarea><b>line</b> of</textarea> <input type=checkbox></form>\r\n"
     "<p align=center>across <b>more</b> <a href=\"x.htm\">page</a> <a href=\"x.htm\">gamma</a> and wrap words  and alpha line of caf&eacute; words <a href=\"x.htm\">delta</a> caf&eacute; <i>line</i> page</p>\r\n"
     "<center>the text alpha <b>of</b> of <b>caf&eacute;</b> the alpha of more delta</center>\r\n"
     "<noframes><b>beta</b> gamma</noframes>\r\n"
     "<div align=right><b>gamma</b> of <i>alpha</i> <b>across</b> caf&eacute; alpha alpha text and<br><a href=\"x.htm\">page</a> line</div>\r\n"
     "</body></html>\r\n",
     {
      Type("abcdef"),
      Key(plat::VK_HOME),
      Type("\r"),
      Bold(),
      Undo(),
      Drag(286, 91, 0, 80),
      Type(" "),
      ReplaceAll("beta", "a longer replacement of words"),
      SourceBurst({{5996, 0, "<p>"}}),
      Type("abcdef"),
     }},
    // A paint from a layout point at a line's start took the line as the
    // layout walk had it there, not yet measured, where a paint from the
    // page's top takes the line the layout recorded: the line where a table
    // floated right with a caption starts is recorded taller than what the
    // walk meets on it, and every format mark below it was drawn that much
    // lower (after typing, a paragraph's mark a line below its place).
    {"typing below a line taller than its text, painted from a point at its start", false, "<html><head><title>Random</title></head><body>\r\n"
    "<table border=0 align=right><caption>of x <a href=\"x.htm\">text</a></caption><tr><td>across x wrap<td><p>of more  <b>caf&eacute;</b> <img width=62 height=24 src=\"p.gif\"> gamma <b>the</b> x words</p>\r\n"
    "<td>text <b>caf&eacute;</b><tr><td>across page across<tr><td>delta line<td><p>words the words beta text the wrap <b>x</b> <a href=\"x.htm\">x</a>  <b>words</b> wrap the <b>x</b> caf&eacute; <a href=\"x.htm\">alpha</a> beta <i>beta</i>  delta the delta words</p>\r\n"
    "</table>\r\n"
    "<p>words alpha the <img width=68 height=51 src=\"p.gif\"> wrap wrap x and</p>\r\n"
    "<p><img align=left width=59 height=46 src=\"f.gif\">page  delta text caf&eacute; wrap the page gamma text delta beta across page caf&eacute; page the the the delta alpha line the delta beta <b>page</b></p>\r\n"
    "<div align=right>and alpha<br>and across</div>\r\n"
    "<p align=center>alpha the beta delta <b>beta</b> across page gamma and <a href=\"x.htm\">gamma</a> across <i>of</i> <i>alpha</i> of beta</p>\r\n"
    "<blockquote>delta of caf&eacute; gamma</blockquote>\r\n"
    "</body></html>\r\n",
   {
    Drag(348, 206, 297, 138),
    ScrollBar(3462),
    Paste("pasted <b>bold</b> words "),
    Drag(229, 153, 100, 53),
    Type(" "),
    Undo(),
    Key(plat::VK_END),
    Type("abcdef"),
   }},
    // Typing in front of a picture floated left moves it down: its old and
    // new places reach below the lines the layout changed, and only those
    // lines were drawn again, leaving the picture's lowest row undrawn.
    {"a letter typed in front of a picture floated left", false,
     Body("<p><img align=left width=79 height=62 src=\"f.gif\">x caf&eacute;  the  x  <i>x</i> <b>words</b> "
          "<b>delta</b> wrap <a href=\"x.htm\">wrap</a> caf&eacute;</p>\r\n"),
     {Key(plat::VK_NEXT), Type("a")}},
    // The paint walk found the line before a table still empty where the
    // layout broke it (text beside a table floated right, behind a
    // right-aligned paragraph), and drew the table's cell frames a line above
    // the table: outside the table's box, which the repaint after typing in a
    // cell takes in, so they kept their old widths there.
    {"letters typed in a cell of a table behind text beside a table floated right", false, "<html><head><title>Random</title></head><body>\r\n"
    "<dl><dt>wrap<dd>text <i>line</i> gamma <i>line</i>  gamma across of <i>wrap</i></dl>\r\n"
    "<p align=right>more x across of words page</p>\r\n"
    "<table border=0 align=right><tr><td>page</table>\r\n"
    "<table border=1><caption>line text</caption><tr><td>x<td>alpha x of and<tr><td>line<td><p><img align=right width=40 height=71 src=\"f.gif\"><b>page</b> more <b>page</b> gamma words  <b>the</b> across and gamma caf&eacute; and x <b>of</b> across text alpha</p>\r\n"
    "<td>more <a href=\"x.htm\">page</a> x</table>\r\n"
    "<p align=right><i>x</i>  and <b>x</b> wrap <a href=\"x.htm\">delta</a> <a href=\"x.htm\">line</a> words  the text wrap  more more words gamma delta delta beta</p>\r\n"
    "</body></html>\r\n",
   {
    ReplaceAll("beta", "b"),
    Key(plat::VK_PRIOR),
    Type("q "),
    Key(plat::VK_LEFT, true),
    Key(plat::VK_RIGHT, true),
    Type("abcdef"),
   }},
    // A change in the source view broke a select's end tag: the select holds
    // the page up to the next select's end, a text field among it laid out
    // below the line the pen then goes back up to. A paint from the page's
    // top (the first after Ctrl+End moved the caret) drew that field over
    // the page there, a paint from a layout point behind the select did not.
    {"Ctrl+End after a select's end tag a change in the source view broke, a text field inside it", false, "<html><head><title>Random</title></head><body>\r\n"
    "<p>and page of wrap page <i>beta</i>  words alpha alpha <a href=\"x.htm\">delta</a> of alpha words delta gamma <i>page</i> line alpha of delta caf&eacute; text <b>the</b></p>\r\n"
    "<p><b>across</b>  gamma alpha beta of text <a href=\"x.htm\">of</a> <a href=\"x.htm\">beta</a> delta and words <b>line</b> line delta <i>beta</i>  gamma <b>text</b> <b>wrap</b> wrap  and delta <b>wrap</b> x more alpha of beta <a href=\"x.htm\">wrap</a> <i>beta</i> caf&eacute; beta x</p>\r\n"
    "<table border=1 align=right><tr><td>more across  more beta  delta alpha</table>\r\n"
    "<form><input type=text value=\"line\"> <select><option>one<option>two</select> <textarea>beta <i>gamma</i></textarea> <input type=checkbox></form>\r\n"
    "<dl><dt>text<dd>alpha <i>across</i> alpha</dl>\r\n"
    "<h2>across line <b>line</b> delta</h1>\r\n"
    "<h3>more caf&eacute; line text</h1>\r\n"
    "<blockquote><i>text</i> <b>page</b> page beta <i>x</i> <a href=\"x.htm\">across</a> text page <b>text</b> the <b>delta</b> beta and</blockquote>\r\n"
    "<table border=1><caption>wrap across</caption><tr><td><p>more x the words caf&eacute; beta text and alpha</p>\r\n"
    "<td><center>page <i>x</i> <b>beta</b> x</center>\r\n"
    "</table>\r\n"
    "<ol><li>text <b>page</b> page and caf&eacute; text text delta<li>page  line <b>line</b> caf&eacute; <a href=\"x.htm\">page</a> beta<li>alpha more <a href=\"x.htm\">caf&eacute;</a> text<ul><li>delta caf&eacute;<li><b>delta</b></ul></ol>\r\n"
    "<ol><li>page wrap more x text the<ul><li>wrap text<li>wrap</ul></ol>\r\n"
    "<p align=right>gamma more the gamma <b>across</b> text <b>wrap</b> alpha beta words  <b>and</b> wrap  alpha of <b>gamma</b> <i>and</i> words</p>\r\n"
    "<p><img align=left width=81 height=24 src=\"f.gif\">text <i>delta</i> <b>x</b> <b>alpha</b> <b>caf&eacute;</b> <a href=\"x.htm\">caf&eacute;</a> delta alpha  page more more <b>and</b> and of x words words and <b>delta</b> delta  x <i>the</i> <b>more</b></p>\r\n"
    "<table border=1 align=right><tr><td><a href=\"x.htm\">alpha</a> caf&eacute;<tr><td><a href=\"x.htm\">of</a> x gamma<td>alpha caf&eacute;<td>the <b>line</b> words<tr><td>more x<td>beta page and <b>delta</b>  line of</table>\r\n"
    "<form><input type=text value=\"across\"> <select><option>one<option>two</select> <textarea>across caf&eacute;</textarea> <input type=checkbox></form>\r\n"
    "<p>page the <b>beta</b> <img width=58 height=55 src=\"p.gif\"> caf&eacute; x <i>alpha</i> <i>alpha</i></p>\r\n"
    "<p align=center>and x <b>alpha</b> caf&eacute; <a href=\"x.htm\">more</a> across line <i>across</i></p>\r\n"
    "<form><input type=text value=\"delta\"> <select><option>one<option>two</select> <textarea>page the</textarea> <input type=checkbox></form>\r\n"
    "<center><i>wrap</i> <b>alpha</b> of the x delta across</center>\r\n"
    "<div align=right>delta caf&eacute; wrap page <b>gamma</b> words line text<br>alpha page</div>\r\n"
    "<ol><li>page  more page<ul><li>across beta<li>the</ul></ol>\r\n"
    "<blockquote>more across  delta alpha alpha <a href=\"x.htm\">delta</a> <b>of</b> more delta alpha</blockquote>\r\n"
    "<h2><b>wrap</b> <b>and</b> wrap and page</h1>\r\n"
    "<form><input type=text value=\"the\"> <select><option>one<option>two</select> <textarea>delta delta</textarea> <input type=checkbox></form>\r\n"
    "<p>text line the <img width=51 height=47 src=\"p.gif\"> page wrap <i>words</i> alpha</p>\r\n"
    "</body></html>\r\n",
   {
    Paste("one<br>two "),
    Click(320, 270),
    SourceBurst({{1865, 0, "</b>"}, {1893, 0, "<p>"}, {2063, 0, "ab"}, {1346, 0, "ab"}, {2156, 0, "ab"}, {527, 0, "<br>"}, {777, 0, "</b>"}, {1031, 0, "</b>"}, {638, 0, "<p>"}, {44, 0, "x"}, {1410, 0, "ab"}, {763, 0, "<p>"}, {1522, 0, "<b>"}, {481, 0, "<br>"}, {1768, 0, "</b>"}, {1106, 0, "</b>"}, {2017, 0, "<br>"}, {809, 0, "<br>"}, {1290, 0, "\r\n"}, {1992, 0, "\r\n"}, {394, 0, "<br>"}, {890, 0, "\r\n"}, {444, 0, "<p>"}, {2195, 0, "<p>"}}),
    Key(plat::VK_UP, true),
    Key(plat::VK_DELETE),
    ReplaceAll("beta", "b"),
    Click(384, 24),
    SourceBurst({{575, 0, "ab"}, {1565, 0, " "}, {1714, 0, "<p>"}, {2174, 3, ""}}),
    Key(plat::VK_END, false, true),
   }},
    // The frame the format marks draw around the caret's form stood at the
    // pen's place in a cell, above where the cell's vertical alignment moved
    // the form's lines: a paint that reached the form's end drew it there, a
    // paint of a strip above the form's lines stopped before the end.
    {"the frame of a form in a cell, scrolled into the window", false,
     Body("<table border=1><tr><td>" + Repeated("line<br>", 24) + "<td><form>word</form></table>\r\n<p>" +
          Repeated(kLongLine, 10) + "</p>\r\n"),
     {ScrollBar(100), Click(60, 134), ScrollBar(0)}},
    // A change in the source view left a table with a border open inside
    // the cell of a table without one, the text behind it in its cell; the
    // caret clicked into the inner table. A paint of a fresh view, which
    // keeps the layout's records at that caret, stops at the bottom of the
    // window inside the outer table, before the inner one starts: it took
    // the caret to be in the outer table and drew that table's frame, which
    // a table without a border has only around the caret.
    {"the frame of a table around a nested one holding the caret, where a paint stops before it, seed 2939", false, "<html><head><title>Random</title></head><body>\r\n"
     "<table border=1><tr><td><b>of</b> <i>x</i> the<td><b>line</b> page beta<td>alpha delta page the<tr><td>more <i>line</i> page</table>\r\n"
     "<ul><li>wrap caf&eacute;  gamma<li>wrap and<li><a href=\"x.htm\">delta</a> words and x<ul><li>caf&eacute; of<li>more</ul></ul>\r\n"
     "<p>x <b>wrap</b> across <img width=36 height=34 src=\"p.gif\"> <a href=\"x.htm\">beta</a> across  line <b>gamma</b></p>\r\n"
     "<p>delta <i>text</i> more <img width=67 height=42 src=\"p.gif\"> <b>the</b> page  gamma of</p>\r\n"
     "<p>page <b>across</b> delta gamma delta words of page <b>x</b> the wrap  <i>text</i> <a href=\"x.htm\">gamma</a> words x wrap page the line caf&eacute; across alpha <i>gamma</i> gamma  x</p>\r\n"
     "<form><input type=text value=\"page\"> <select><option>one<option>two</select> <textarea><b>x</b> caf&eacute;</textarea> <input type=checkbox></form>\r\n"
     "<form><input type=text value=\"words\"> <select><option>one<option>two</select> <textarea>delta <i>page</i></textarea> <input type=checkbox></form>\r\n"
     "<p align=right>and alpha more across  words words <i>of</i> alpha and the alpha <i>and</i> beta words more more</p>\r\n"
     "<table border=0><tr><td><blockquote>beta wrap alpha <i>page</i></blockquote>\r\n"
     "<td>alpha <a href=\"x.htm\">delta</a> the the</table>\r\n"
     "<ul><li>beta <i>and</i> caf&eacute; alpha page <b>wrap</b> x<li><i>line</i> words more gamma  <i>alpha</i> <i>page</i><li>x delta alpha delta text line line<li>delta  delta <i>beta</i></ul>\r\n"
     "<center>words  page</center>\r\n"
     "<center>text across caf&eacute; <b>line</b> text of more  of  across</center>\r\n"
     "<p align=right>words line caf&eacute; across across more words words of <a href=\"x.htm\">wrap</a> gamma</p>\r\n"
     "<div align=right>delta wrap and<br>wrap x</div>\r\n"
     "<pre>gamma and  caf&eacute;\r\n"
     "<p align=center>wrap x line more</p>\r\n"
     "<table border=2><tr><td>of gamma <a href=\"x.htm\">and</a> more<tr><td><i>words</i> text alpha wrap caf&eacute;<td>alpha  <a href=\"x.htm\">line</a> delta alpha <i>text</i> <b>page</b> gamma <i>delta</i> text<br>\r\n"
     "<td><pre>and of of\r\n"
     "</body></html>\r\n",
     {
      ReplaceAll("beta", "b"),
      ScrollBar(821),
      SourceBurst({{169, 0, "</b>"}, {1239, 0, "ab"}}),
      Click(400, 21),
     }},
    // Enter in a cell's preformatted block put a row and a paragraph tag in
    // the table, outside any cell. That tag's mark was drawn over the first
    // cell's text, above where a repaint of the lines Enter changed stops
    // walking the table (the rest of the row lies below it): the repaint
    // left the mark out.
    {"Enter putting a paragraph tag between the cells of a table", true, "<html><head><title>Random</title></head><body>\r\n"
    "<dl><dt>across<dd>the  of x and</dl>\r\n"
    "<p align=center>alpha delta gamma words</p>\r\n"
    "<table border=2><caption>alpha beta <b>across</b></caption><tr><td><pre>across across text\r\n"
    "</pre>\r\n"
    "<tr><td>caf&eacute; across wrap  the alpha more<td>and <a href=\"x.htm\">alpha</a> of</table>\r\n"
    "<h4><a href=\"x.htm\">words</a> of</h1>\r\n"
    "</body></html>\r\n",
   {
    ScrollBar(1580),
    Click(385, 241),
    Key(plat::VK_PRIOR),
    Key(plat::VK_UP),
    Type("\r"),
    Click(279, 188),
    Type("\r"),
   }},
    // Typing over a selection that holds a whole noframes element, on a page
    // without a body, takes the element's emptied tags out: the bounds typing
    // keeps to stayed where those tags were, and the first letter went in
    // there, the letters after the next layout into the noframes element
    // before it, whose bounds that layout found.
    {"letters typed over a selection holding a noframes element, on a page without a body", false,
     "<html><head><title>Found</title></head>\r\n<p>zero</p>\r\n<noframes>one</noframes>\r\n<p>two three</p>\r\n"
     "<noframes>four</noframes>\r\n<p>five</p>\r\n</html>\r\n",
     {Click(20, 40), Key(plat::VK_DOWN), Key(plat::VK_END, true, true), Type("abc")}},
    // The frame of the table the caret is in, opened before a select a
    // change in the source view left open and ended inside it, stands where
    // the layout put the table: drawn with the select's clip, it showed in
    // some paints (those that stopped in the table before the select) and
    // not in others.
    {"Page Down in a table ended inside a select a change in the source view left open", false, "<html><head><title>Random</title></head><body>\r\n"
    "<pre>x  line <b>words</b>\r\n"
    "   <i>page</i> words alpha wrap  \r\n"
    "</pre>\r\n"
    "<dl><dt>more<dd><i>delta</i> alpha page the caf&eacute; line</dl>\r\n"
    "<div align=right>x <b>line</b> gamma text wrap page beta  text <b>more</b> text<br>text gamma</div>\r\n"
    "<dl><dt><i>and</i><dd>and and text gamma</dl>\r\n"
    "<p>and text line <img width=23 height=20 src=\"p.gif\"> <b>alpha</b> alpha <i>of</i> <b>more</b></p>\r\n"
    "<pre>page  of <b>page</b>\r\n"
    "   across words across line  \r\n"
    "</pre>\r\n"
    "<table border=0><caption>x more words</caption><tr><td>delta <i>line</i> words line the<td>and caf&eacute; across<tr><td>gamma <b>line</b> delta more <i>across</i></table>\r\n"
    "<ul><li>the of <a href=\"x.htm\">of</a> <i>text</i> across alpha gamma the</ul>\r\n"
    "<ol><li>wrap<li>and of<li>and text page more wrap of</ol>\r\n"
    "<table border=1><tr><td>the<td><dl><dt>gamma<dd>across <i>more</i> alpha more</dl>\r\n"
    "<td><b>more</b> beta <b>and</b> page<tr><td>and gamma caf&eacute; and</table>\r\n"
    "<p align=right>words caf&eacute; and x the  words <i>gamma</i> beta wrap wrap across caf&eacute; words</p>\r\n"
    "<p align=right>page delta <a href=\"x.htm\">beta</a> text page words line line delta alpha</p>\r\n"
    "<form><input type=text value=\"delta\"> <select><option>one<option>two</select> <textarea>page wrap</textarea> <input type=checkbox></form>\r\n"
    "<pre>caf&eacute; the of\r\n"
    "   text <b>wrap</b> the caf&eacute;  \r\n"
    "</pre>\r\n"
    "<noframes><i>page</i>  gamma of</noframes>\r\n"
    "<p><i>across</i> <b>wrap</b> gamma gamma more words caf&eacute; line line  the the line  alpha <i>wrap</i> delta <b>of</b> more more <a href=\"x.htm\">words</a></p>\r\n"
    "<dl><dt>beta<dd>the words wrap</dl>\r\n"
    "<p>and alpha <b>page</b> alpha words <b>page</b> caf&eacute; caf&eacute; text <i>words</i> page</p>\r\n"
    "<form><input type=text value=\"caf&eacute;\"> <select><option>one<option>two</select> <textarea>delta  line</textarea> <input type=checkbox></form>\r\n"
    "<center>gamma words more more wrap  across  x more the</center>\r\n"
    "<pre>text and <a href=\"x.htm\">the</a>\r\n"
    "   caf&eacute; gamma <a href=\"x.htm\">delta</a> line  \r\n"
    "</pre>\r\n"
    "<ol><li>text the  <b>more</b> words<li><a href=\"x.htm\">across</a> more gamma<li>the <b>delta</b><ul><li>x line<li>delta</ul></ol>\r\n"
    "<p>text <b>of</b> wrap more x <i>the</i>  across the gamma delta of</p>\r\n"
    "<p>and the caf&eacute; of page <a href=\"x.htm\">gamma</a> the gamma page text</p>\r\n"
    "<form><input type=text value=\"the\"> <select><option>one<option>two</select> <textarea>wrap  across</textarea> <input type=checkbox></form>\r\n"
    "<form><input type=text value=\"x\"> <select><option>one<option>two</select> <textarea>x line</textarea> <input type=checkbox></form>\r\n"
    "<ul><li>more alpha caf&eacute; beta<li>line delta of beta of <i>words</i> text</ul>\r\n"
    "<p><img align=left width=44 height=77 src=\"f.gif\">beta text beta gamma <a href=\"x.htm\">beta</a> wrap page more page across  caf&eacute; beta text alpha  more alpha <b>delta</b> text and <i>wrap</i> gamma <b>of</b></p>\r\n"
    "<form><input type=text value=\"beta\"> <select><option>one<option>two</select> <textarea>delta  <b>gamma</b></textarea> <input type=checkbox></form>\r\n"
    "</body></html>\r\n",
   {
    Paste("one<br>two "),
    Paste("pasted <b>bold</b> words "),
    SourceBurst({{2828, 0, "</b>"}, {1695, 0, "<b>"}, {1169, 0, "<br>"}, {3046, 0, "x"}, {720, 0, "\r\n"}}),
    Key(plat::VK_NEXT),
    Key(plat::VK_NEXT),
   }},
    // Paints that stop inside a table before the tables nested in it take
    // the caret to be in the table they stand in: one that stopped before a
    // nested table holding the caret drew the frame the format marks draw
    // around the caret's table around the outer one, where a paint that
    // went on to the nested table drew none.
    {"a scroll up from a click in a table nested in a table without borders", false,
     Body("<table border=0><tr><td>" + Repeated("line<br>", 20) + "<table border=1><tr><td>inner</table></table>\r\n<p>" +
          Repeated(kLongLine, 10) + "</p>\r\n"),
     {ScrollBar(250), Click(30, 160), ScrollBar(0)}},
    // A source-view change put a break inside a list item's start tag; a
    // selection from inside that tag to its end, typed over, left its '<'
    // and '>' around the caret, and the first letter made a tag of them.
    // Typed before the layout ran, the second letter went inside that tag;
    // a layout moves the caret to the tag's start first.
    {"letters typed over a selection that began inside a broken tag", true, "<html><head><title>Random</title></head><body>\r\n"
    "<p><img align=right width=72 height=26 src=\"f.gif\">x  gamma of x delta text <b>gamma</b>  beta beta and caf&eacute;  wrap <b>alpha</b> line gamma words  text alpha the page gamma  across <i>beta</i> delta <i>x</i> <b>page</b></p>\r\n"
    "<div align=right><b>page</b> beta<br>words delta</div>\r\n"
    "<ul><li>alpha  and beta more alpha gamma  page<li>gamma caf&eacute; and delta alpha</ul>\r\n"
    "</body></html>\r\n",
   {
    SourceBurst({{16, 0, "<br>"}, {204, 0, "<b>"}, {349, 0, "<br>"}, {131, 0, "<br>"}, {91, 0, "</b>"}}),
    Click(16, 282),
    Key(plat::VK_UP, true, true),
    Type("xy"),
   }},
    // A source-view change broke the body's start tag; letters typed over a
    // selection made with Shift+Down go where a fresh view types them.
    {"letters typed over a selection after the body's start tag broke", true, "<html><head><title>Random</title></head><body>\r\n"
    "<noframes><i>line</i> wrap line</noframes>\r\n"
    "</pre>\r\n"
    "<noframes>text  page</noframes>\r\n"
    "<h2><i>and</i> alpha</h1>\r\n"
    "</body></html>\r\n",
   {
    SourceBurst({{45, 0, "<br>"}}),
    Type("q "),
    Key(plat::VK_BACK),
    Key(plat::VK_DOWN, true),
    Type("xy"),
   }},
    // A float beside a table whose cells go on below it: a line of a cell
    // ended the float, and the table's end gave back the margin it started
    // with, the float's, which then held for the rest of the page (every
    // line below the table indented by the float's width). A paint walking
    // from the page's top ended the float only behind the table, so the
    // bullets, numbers and marks it drew (placed by the walk, not by the
    // layout) stood elsewhere than those of a paint from a later point.
  {"a bullet below a table beside a float", true, "<html><head><title>Random</title></head><body>\r\n"
    "<form><input type=text value=\"words\"> <select><option>one<option>two</select> <textarea><b>x</b> the</textarea> <input type=checkbox></form>\r\n"
    "<p><img align=left width=37 height=74 src=\"f.gif\">page text delta  x the of <b>page</b> and and text across gamma gamma words more and <i>page</i> <a href=\"x.htm\">beta</a> delta the <i>and</i>  <a href=\"x.htm\">line</a></p>\r\n"
    "<p><img align=left width=30 height=66 src=\"f.gif\">delta words <b>caf&eacute;</b> <i>the</i> line across alpha <b>line</b> line caf&eacute; caf&eacute; <i>and</i> the</p>\r\n"
    "<dl><dt>line<dd>the x wrap gamma x</dl>\r\n"
    "<noframes>more <a href=\"x.htm\">wrap</a></noframes>\r\n"
    "<blockquote>page <a href=\"x.htm\">text</a> <b>wrap</b> line delta caf&eacute;  more alpha <i>caf&eacute;</i> words and</blockquote>\r\n"
    "<p><img align=left width=35 height=45 src=\"f.gif\">more words  beta gamma <b>words</b> alpha page <b>across</b> <b>page</b> x alpha gamma</p>\r\n"
    "<p align=right>line <b>delta</b>  wrap <a href=\"x.htm\">text</a> caf&eacute; <i>beta</i>  gamma <i>of</i></p>\r\n"
    "<center>x alpha of the of <a href=\"x.htm\">wrap</a> beta the of</center>\r\n"
    "<center>gamma of of</center>\r\n"
    "<dl><dt><i>across</i><dd>delta <b>alpha</b> alpha more <b>x</b> <b>the</b></dl>\r\n"
    "beta and  across alpha x across line more across<br>\r\n"
    "<table border=1 align=right><caption>wrap gamma</caption><tr><td>gamma<td><p>gamma beta  the <b>words</b> <b>line</b>  of of words  caf&eacute;  <b>beta</b> of</p>\r\n"
    "</table>\r\n"
    "<table border=0><caption>more delta</caption><tr><td><p><i>words</i> beta of x gamma  <b>text</b> <b>across</b> caf&eacute; <b>of</b> <b>delta</b> of alpha page and  x alpha alpha gamma  wrap more</p>\r\n"
    "<td>words <a href=\"x.htm\">words</a> alpha <i>x</i> beta<td>line words x caf&eacute; more line</table>\r\n"
    "<div align=right>caf&eacute; <b>text</b> beta more words caf&eacute;<br>x text</div>\r\n"
    "<ul><li>gamma <a href=\"x.htm\">beta</a> wrap wrap<li>caf&eacute; caf&eacute; across and</ul>\r\n"
    "</body></html>\r\n",
   {
    Paste("<img width=20 height=20 src=\"i.gif\">"),
    ReplaceAll("beta", "a longer replacement of words"),
    Key(plat::VK_PRIOR),
    SourceBurst({}),
    ScrollBar(2561),
    Click(285, 249),
   }},
  {"a paragraph mark below a table beside a float", true, "<html><head><title>Random</title></head><body>\r\n"
    "<pre>gamma and across\r\n"
    "   <a href=\"x.htm\">across</a> <b>more</b> beta the  \r\n"
    "<table border=0 align=right><caption>and caf&eacute;</caption><tr><td><a href=\"x.htm\">alpha</a>  <b>more</b> <b>gamma</b><td>wrap<tr><td><i>more</i> <i>and</i> beta and line more<tr><td>delta  beta</table>\r\n"
    "<p align=center>delta words beta <i>page</i> x alpha and and across line and text the <i>wrap</i> and</p>\r\n"
    "<pre>and  beta delta\r\n"
    "   more text the text  \r\n"
    "</pre>\r\n"
    "<table border=2><tr><td>across across and<td>text <i>x</i> <i>across</i> words<td>caf&eacute;<tr><td>page <b>and</b> of page</table>\r\n"
    "<form><input type=text value=\"alpha\"> <select><option>one<option>two</select> <textarea>page <b>words</b></textarea> <input type=checkbox></form>\r\n"
    "<h1>words x line <a href=\"x.htm\">words</a></h1>\r\n"
    "<p>text line  <i>gamma</i> of x wrap alpha caf&eacute; line <a href=\"x.htm\">wrap</a> wrap of <a href=\"x.htm\">of</a>  of delta  <b>across</b>  across text gamma</p>\r\n"
    "<dl><dt><i>page</i><dd>caf&eacute; delta alpha</dl>\r\n"
    "<h1>the x of alpha</h1>\r\n"
    "<table border=2 align=right><caption>the</caption><tr><td>and caf&eacute; more and <b>text</b><tr><td><blockquote><i>text</i> wrap <b>delta</b> delta x</blockquote>\r\n"
    "<tr><td>of text the x across<td><p>page page <b>wrap</b> <a href=\"x.htm\">wrap</a>  caf&eacute; <a href=\"x.htm\">gamma</a> page across caf&eacute;  of</p>\r\n"
    "<td>gamma caf&eacute; text</table>\r\n"
    "<table border=0 align=right><caption>and</caption><tr><td>delta the across more<td>wrap</table>\r\n"
    "<table border=1><tr><td><blockquote>caf&eacute; caf&eacute; across <b>line</b>  beta and x  words wrap <b>alpha</b>  <b>text</b> text page</blockquote>\r\n"
    "<td><p align=right><b>page</b> delta gamma beta text and beta delta page more line line wrap <b>of</b> across x</p>\r\n"
    "<td><dl><dt>page<dd>the more beta <i>more</i> <i>across</i> across across</dl>\r\n"
    "</table>\r\n"
    "<table border=1><tr><td>across <a href=\"x.htm\">page</a><td>text  <i>alpha</i> more<td>words<tr><td><b>wrap</b> caf&eacute; across and the<td>and</table>\r\n"
    "<div align=right><i>delta</i>  page <b>alpha</b> words delta beta <b>across</b> <a href=\"x.htm\">words</a> the more line<br>wrap caf&eacute;</div>\r\n"
    "<p><img align=right width=79 height=49 src=\"f.gif\">more more gamma and and  the <i>gamma</i> <a href=\"x.htm\">alpha</a> the <i>line</i> text gamma x x  words more beta <b>x</b> words <i>wrap</i> <a href=\"x.htm\">the</a> caf&eacute;</p>\r\n"
    "</body></html>\r\n",
   {
    Type("k"),
    ScrollBar(1236),
    Click(250, 154),
    Key(plat::VK_NEXT),
   }},
    // A select left open (a source-view change broke its end tag) holds a
    // table left open too; a later select's end tag closes the first one
    // and takes the pen back up to its line while that table is still open.
    // A text area after it stands on that line with its box reaching far
    // above the pen: a repaint of the line above stopped there (the table
    // ends below) and left the box's part in that line undrawn.
    {"a text area after a select that holds a table left open", false, "<html><head><title>Random</title></head><body>\r\n"
    "twozs</select></form><select><h3></h1><b>\r\n"
    "<table border=2><tr><td><b>of</b> href=\"x.htmf</a>  \r\n"
    "<form><xinput type=text value=\"caf&eacute;\"> <select><option>one<option>two</select> <textarea>words and</textarea> <input type=checkbox></form>\r\n"
    "</body></html>\r\n",
     {Click(91, 70), Key(plat::VK_PRIOR)}},
    // A source-view change broke the title's end tag and hid the page in the
    // title; the caret bar, drawn in the heading's size, reached below the
    // line typing then laid out again, and a letter typed left the bar's
    // lower end in the window.
  {"a letter typed where a caret bar taller than the line stood", true, "<html><head><title>Random</title></head><body>\r\n"
    "<h2>beta wrap  caf&eacute;</h1>\r\n"
    "</body></html>\r\n",
   {
    Key(plat::VK_END, true, true),
    Type("q "),
    Click(31, 101),
    SourceBurst({{28, 2, ""}}),
    Key(plat::VK_RIGHT),
    Key(plat::VK_DOWN),
    Type("k"),
   }},
    // A click took the caret into a form after the last layout, whose caret
    // stood before the form. A paint from a layout point between the two
    // took the state that layout's walk had there, outside the caret's
    // form: the format marks left the form unframed, where a fresh view
    // frames it.
  {"a scroll after a click into a form", true, "<html><head><title>Random</title></head><body>\r\n"
    "<p><img align=left width=72 height=88 src=\"f.gif\">the <b>line</b> the wrap alpha more delta <b>alpha</b> text the <b>across</b> <a href=\"x.htm\">more</a> <i>gamma</i> the and page wrap of x delta x line beta</p>\r\n"
    "<table border=2 align=right><tr><td><a href=\"x.htm\">across</a> line line <a href=\"x.htm\">beta</a>  <b>beta</b> gamma<td>line wrap <a href=\"x.htm\">line</a>  words and<td>and<tr><td>delta caf&eacute; text beta text<td>wrap gamma words line alpha<tr><td><p align=center>gamma the page and alpha more more</p>\r\n"
    "<td><p>delta x x more  and gamma more the  caf&eacute; across text gamma of gamma <b>the</b>  gamma <b>words</b> <b>x</b> beta line <b>gamma</b>  and of across <a href=\"x.htm\">beta</a> delta line line</p>\r\n"
    "</table>\r\n"
    "<ol><li><a href=\"x.htm\">page</a> <i>line</i> <b>line</b><li>alpha<li>gamma caf&eacute; line wrap wrap more<li>words and  <b>x</b> of</ol>\r\n"
    "<div align=right>words alpha alpha and line <b>the</b> delta<br>page wrap</div>\r\n"
    "<blockquote>more <i>alpha</i> <a href=\"x.htm\">wrap</a> the</blockquote>\r\n"
    "<blockquote>beta <a href=\"x.htm\">line</a> alpha across <b>and</b> <i>beta</i> delta</blockquote>\r\n"
    "<p><img align=right width=80 height=55 src=\"f.gif\">words the gamma <b>text</b> line across  gamma  <i>line</i> <i>alpha</i>  line <b>x</b> beta and  more the alpha wrap <b>alpha</b>  text words  <b>wrap</b> across page  gamma <a href=\"x.htm\">and</a></p>\r\n"
    "<div align=right>gamma line and alpha <a href=\"x.htm\">across</a> beta line  the<br><b>wrap</b>  wrap</div>\r\n"
    "<h1><i>of</i> text wrap alpha <a href=\"x.htm\">page</a></h1>\r\n"
    "<blockquote>wrap  <a href=\"x.htm\">and</a> and delta <a href=\"x.htm\">page</a></blockquote>\r\n"
    "text <a href=\"x.htm\">beta</a> delta page line alpha caf&eacute;<br>\r\n"
    "<noframes>text beta wrap beta <i>of</i>  the gamma</noframes>\r\n"
    "<dl><dt><i>gamma</i><dd>page <b>page</b> gamma <b>line</b> text alpha</dl>\r\n"
    "<p align=right>wrap gamma gamma across gamma more x <b>and</b> page</p>\r\n"
    "<noframes>beta alpha delta</noframes>\r\n"
    "<form><input type=text value=\"and\"> <select><option>one<option>two</select> <textarea>alpha across</textarea> <input type=checkbox></form>\r\n"
    "<h1>text <a href=\"x.htm\">words</a> line</h1>\r\n"
    "<ol><li>line of words<li>delta <b>and</b> <b>line</b> <i>beta</i> delta wrap <a href=\"x.htm\">line</a><li><i>text</i> gamma the x</ol>\r\n"
    "<form><input type=text value=\"the\"> <select><option>one<option>two</select> <textarea>words  caf&eacute;</textarea> <input type=checkbox></form>\r\n"
    "<form><input type=text value=\"delta\"> <select><option>one<option>two</select> <textarea>alpha caf&eacute;</textarea> <input type=checkbox></form>\r\n"
    "</body></html>\r\n",
   {
    Type("q "),
    ScrollBar(1318),
    Key(plat::VK_PRIOR),
    SourceBurst({{162, 0, "</b>"}, {511, 0, "</b>"}, {480, 0, "<br>"}, {1362, 3, ""}, {179, 0, "<br>"}, {1631, 3, ""}, {158, 0, "<br>"}, {1771, 0, "<br>"}, {1619, 0, "<p>"}, {1704, 0, "<b>"}}),
    Type("\r"),
    Click(371, 191),
    ScrollBar(3651),
   }},
    // Seed 8790: after a picture tag pasted into a text area is made bold and
    // deleted, "x" and Enter typed there leave the text area drawn 7 px left
    // of where a whole paint of the same view draws it.
  {"Enter typed in a text area after a picture tag pasted into it and made bold", true, "<html><head><title>Random</title></head><body>\r\n"
    "<form><input type=text value=\"of\"> <select><option>one<option>two</select> <textarea>x alpha</textarea> <input type=checkbox></form>\r\n"
    "<table border=0><caption>and</caption><tr><td>of<tr><td>alpha words the text<td>of wrap x the<td>and delta across x <i>text</i><tr><td><h1>across page <b>beta</b> x</h1>\r\n"
    "<td>delta line wrap</table>\r\n"
    "<pre>the of x\r\n"
    "   words beta the words  \r\n"
    "</pre>\r\n"
    "<pre><b>and</b> of line\r\n"
    "   caf&eacute; text  and  of  \r\n"
    "</pre>\r\n"
    "<p align=center>more  <b>words</b> text  page <a href=\"x.htm\">alpha</a>  gamma more  and and text across  words <b>words</b> of x text <a href=\"x.htm\">x</a> across <i>beta</i></p>\r\n"
    "<p align=right>page <i>of</i> wrap gamma gamma wrap <b>delta</b> beta across gamma of</p>\r\n"
    "<ol><li>the beta<li>beta across<li>line alpha and <b>the</b> caf&eacute; wrap</ol>\r\n"
    "<pre>caf&eacute; line the\r\n"
    "   words alpha delta across  \r\n"
    "</pre>\r\n"
    "<form><input type=text value=\"and\"> <select><option>one<option>two</select> <textarea><i>beta</i> delta</textarea> <input type=checkbox></form>\r\n"
    "<dl><dt><i>the</i><dd>and caf&eacute; page</dl>\r\n"
    "<pre><a href=\"x.htm\">alpha</a> and x\r\n"
    "   line wrap  <a href=\"x.htm\">x</a> page  \r\n"
    "<table border=2 align=right><caption>more alpha and</caption><tr><td>delta beta and across<tr><td><b>of</b> text line<td>the caf&eacute; x<td>of</table>\r\n"
    "<div align=right><i>the</i> and page across across the delta line<br><b>line</b> text</div>\r\n"
    "<p>beta  <b>the</b> words <img width=57 height=50 src=\"p.gif\"> beta page and <i>the</i></p>\r\n"
    "<pre>of delta  caf&eacute;\r\n"
    "</pre>\r\n"
    "<p><a href=\"x.htm\">beta</a> <b>words</b> <b>beta</b> the <i>caf&eacute;</i> caf&eacute; <i>delta</i> the  <i>gamma</i> page of delta and delta gamma  more and x across page alpha the <b>text</b></p>\r\n"
    "<p>the wrap <a href=\"x.htm\">words</a> <img width=16 height=43 src=\"p.gif\"> caf&eacute; and page  caf&eacute;</p>\r\n"
    "<noframes>and <b>delta</b> <b>of</b> <a href=\"x.htm\">x</a> wrap</noframes>\r\n"
    "</body></html>\r\n",
   {
    Click(219, 205),
    Paste("one<br>two "),
    Type("\r"),
    Click(44, 38),
    Paste("<img width=20 height=20 src=\"i.gif\">"),
    Bold(),
    Key(plat::VK_DELETE),
    Type("x\r"),
   }},
};

// Cases the check found that are not mended yet, by name, with why.
const std::map<std::string, std::string> kKnown = {
    {"Enter typed in a text area after a picture tag pasted into it and made bold",
     "the window's pixels after the Enter show the text area 7 px left of a whole paint of the same view (x 0..382, y 0..79)"},
};

void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.name; }

class FoundCases : public ::testing::TestWithParam<FoundCase> {};

TEST_P(FoundCases, LeaveTheViewOfAFreshView) {
  const FoundCase& c = GetParam();
  if (const auto known = kKnown.find(c.name); known != kKnown.end()) GTEST_SKIP() << "known, not mended yet: " << known->second;
  ShownPage s(c.page, c.sliced, c.whole);
  if (!c.sliced) {
    ASSERT_TRUE(ExpectAsFreshView(s, "as opened"));
  }
  for (size_t i = 0; i < c.steps.size(); ++i)
    if (!RunAndCompare(s, c.steps[i], "step " + std::to_string(i + 1) + " " + c.steps[i].Describe())) return;
}

std::string CaseName(const ::testing::TestParamInfo<FoundCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(RandomViews, FoundCases, ::testing::ValuesIn(kFoundCases), CaseName);

}  // namespace
}  // namespace randomviews
