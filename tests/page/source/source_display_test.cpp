// The source view on a page document: colours, updates, resizing and printing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "page/source/source_view.h"
#include "platform/gdi/print.h"
#include "source_fixture.h"
#include "support/test_support.h"

namespace {

using pvtest::SourceViewed;

// The colour each drawn run of text had, as "text=colour" lines.
std::string DrawnColours(const std::string& recording) {
  std::istringstream in(recording);
  std::string line, colour = "#000000", out;
  while (std::getline(in, line)) {
    if (line.rfind("SetTextColor ", 0) == 0) colour = line.substr(13);
    const size_t q = line.find('"');
    if (line.rfind("ExtTextOut ", 0) == 0 && q != std::string::npos)
      out += line.substr(q + 1, line.size() - q - 2) + "=" + colour + "\n";
  }
  return out;
}

TEST(SourceDisplayTest, TagsRedCommentsBlueTextBlack) {
  struct Case {
    const char* text;
    const char* colours;
  } cases[] = {
      // Neighbouring tokens of one colour are drawn as one run.
      {"<b>bold</b>", "<b>=#ff0000\nbold=#000000\n</b>=#ff0000\n"},
      {"<!-- a <b> -->x", "<!-- a <b> -->=#0000ff\nx=#000000\n"},
      {"a < b>c", "a =#000000\n< b>=#ff0000\nc=#000000\n"},
      {"<a href=x>y", "<a href=x>=#ff0000\ny=#000000\n"},
      {"<!--x-->y", "<!--x-->=#0000ff\ny=#000000\n"},
      {"<i>a</i><b>", "<i>=#ff0000\na=#000000\n</i><b>=#ff0000\n"},
  };
  for (const Case& c : cases) {
    SourceViewed s(c.text);
    EXPECT_EQ(DrawnColours(pvtest::RecordSourcePaint(s.view)), c.colours) << c.text;
  }
}

// Tokens of one colour are drawn as one run only within a line: a wrapped
// line starts a run of its own.
TEST(SourceDisplayTest, RunsOfOneColourEndAtTheLineEnd) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word" + std::to_string(i) + (i % 4 == 3 ? " <br>" : " ");
  SourceViewed s(text, 130, 400);
  std::istringstream in(pvtest::RecordSourcePaint(s.view));
  std::string line, drawn;
  while (std::getline(in, line)) {
    if (line.rfind("ExtTextOut ", 0) != 0) continue;
    const int x = std::stoi(line.substr(11));
    const size_t q = line.find('"');
    const std::string run = line.substr(q + 1, line.size() - q - 2);
    EXPECT_LE(x + static_cast<int>(run.size()) * s.view.m_nCellWidth, s.view.m_nLayoutWidth) << run;
    drawn += run;
  }
  EXPECT_EQ(drawn, text);
}

TEST(SourceDisplayTest, ATokenWiderThanTheWindowDrawsOnlyTheCellsThatShow) {
  const std::string word(500, 'x');
  SourceViewed s("<p>" + word + "</p>", 130, 200);
  const std::string paint = pvtest::RecordSourcePaint(s.view);
  const int cells = (s.view.m_nLayoutWidth + s.view.m_nCellWidth - 1) / s.view.m_nCellWidth;
  EXPECT_NE(paint.find('"' + word.substr(0, static_cast<size_t>(cells)) + '"'), std::string::npos) << paint;
  EXPECT_EQ(paint.find(word.substr(0, static_cast<size_t>(cells) + 1)), std::string::npos) << paint;
}

TEST(SourceDisplayTest, FixedCellsOfTheMonoFace) {
  SourceViewed s("x");
  EXPECT_GT(s.view.m_nLineHeight, 0);
  EXPECT_GT(s.view.m_nCellWidth, 0);
  EXPECT_FALSE(s.view.m_bCellByCell);  // the mono face keeps its advance in its average width
}

TEST(SourceDisplayTest, EmptyTextPaintsWhiteAndPlacesTheCaretAtZero) {
  SourceViewed s("");
  const std::string paint = pvtest::RecordSourcePaint(s.view);
  EXPECT_NE(paint.find("FillRect 0,0,"), std::string::npos) << paint;
  EXPECT_EQ(paint.find("ExtTextOut"), std::string::npos);
  EXPECT_NE(paint.find("InvertRect 0,0,2,"), std::string::npos) << paint;
  s.view.OnLButtonDown(plat::MK_LBUTTON, {120, 80});
  s.view.OnLButtonUp(0, {120, 80});
  EXPECT_EQ(s.view.m_nCaret, 0);
}

TEST(SourceDisplayTest, SelectionIsInvertedWithoutACaretBar) {
  SourceViewed s("abcd efgh");
  s.Select(1, 3);
  const std::string paint = pvtest::RecordSourcePaint(s.view);
  const int c = s.view.m_nCellWidth, lh = s.view.m_nLineHeight;
  EXPECT_NE(paint.find("InvertRect " + std::to_string(c) + ",0," + std::to_string(3 * c) + "," + std::to_string(lh)),
            std::string::npos)
      << paint;
  EXPECT_EQ(paint.find(",2,"), std::string::npos);
}

TEST(SourceDisplayTest, GeneralUpdateAdoptsCaretAndSelectionAndResizeRewraps) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  SourceViewed s(text, 400, 300);
  int caret = 12;
  s.doc.UpdateAllViews(nullptr, {0, 0, 20}, &caret);
  EXPECT_EQ(s.view.m_nCaret, 12);
  EXPECT_EQ(s.view.m_nSelEnd, 20);
  const int wide = s.view.GetTotalSize().cy;
  s.view.SetClientSize(120, 300);
  EXPECT_GT(s.view.GetTotalSize().cy, wide);
  EXPECT_EQ(s.view.m_nCaret, 12);
  EXPECT_EQ(s.view.m_nSelEnd, 20);
  // A reversed or too long range becomes something the text holds.
  caret = 30;
  s.doc.UpdateAllViews(nullptr, {0, 0, 10}, &caret);
  EXPECT_EQ(s.view.m_nSelEnd, -1);
  caret = 5000;
  s.doc.UpdateAllViews(nullptr, {0, 0, -1}, &caret);
  EXPECT_EQ(s.view.m_nCaret, static_cast<int>(text.size()));
}

TEST(SourceDisplayTest, ScrollSizesPageByWholeLines) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line\r\n";
  SourceViewed s(text, 300, 200);
  const int lh = s.view.m_nLineHeight;
  EXPECT_EQ(s.view.GetTotalSize().cy, 200 * lh);
  EXPECT_EQ(s.view.GetLineSize().cy, lh);
  EXPECT_EQ(s.view.GetPageSize().cy, lh * (200 / lh - 1));
  s.view.SetClientSize(300, lh + 3);  // shorter than two lines: pages by one line
  EXPECT_EQ(s.view.GetPageSize().cy, lh);
  // Ctrl+End scrolls the last line into view.
  s.Key(plat::VK_END, false, true);
  EXPECT_EQ(s.view.m_nCaret, static_cast<int>(text.size()) - 1);
  EXPECT_GT(s.view.GetScrollPosition().y, 0);
}

// Typing, deleting and undoing in a long page scrolled to its middle: each
// paint draws what a new view of the same text, scrolled alike, draws (the
// view walks only the lines an edit changed and paints from near the top of
// the window).
TEST(SourceDisplayTest, EditsInALongPagePaintAsAFreshViewOfTheTextDoes) {
  std::string text;
  for (int i = 0; i < 150; ++i)
    text += "<p>line " + std::to_string(i) + " <!-- note\r\n spans --> <b>bold</b> words that wrap around</p>\r\n";
  SourceViewed s(text, 300, 200);
  const int middle = static_cast<int>(text.size() / 2);
  struct Step {
    const char* what;
    std::function<void()> edit;
  };
  const Step steps[] = {
      {"a typed letter", [&] { s.Select(middle, -1), s.Type("x"); }},
      {"a comment opened", [&] { s.Type("<!--"); }},
      {"Enter", [&] { s.Type("\r"); }},
      {"Backspace", [&] { s.Key(plat::VK_BACK); }},
      {"a selection replaced", [&] { s.Select(middle - 40, middle + 300), s.Type("y"); }},
      {"undo", [&] { s.view.OnEditUndo(); }},
  };
  for (const Step& step : steps) {
    step.edit();
    SourceViewed fresh(s.Text(), 300, 200);
    fresh.Select(s.view.m_nCaret, s.view.m_nSelEnd);
    int caret = s.view.m_nCaret;
    fresh.doc.UpdateAllViews(nullptr, {0, 0, s.view.m_nSelEnd}, &caret);
    fresh.view.ScrollToPosition(s.view.GetScrollPosition());
    EXPECT_GT(s.view.GetScrollPosition().y, 0) << step.what;
    EXPECT_EQ(s.view.GetTotalSize().cy, fresh.view.GetTotalSize().cy) << step.what;
    EXPECT_EQ(pvtest::RecordSourcePaint(s.view), pvtest::RecordSourcePaint(fresh.view)) << step.what;
  }
}

// A page of megabytes: the view shows its first lines and takes keys before
// the lines below are walked; the timer's slices walk them, and then the
// view is a whole layout's: its height, and the paint of every place.
TEST(SourceDisplayTest, ALongPageIsIndexedInSlicesAndEndsAsAWholeLayout) {
  std::string text;
  for (int i = 0; text.size() < 3 * SourceLineIndex::kMinWalkBytes; ++i)
    text += "<p>line " + std::to_string(i) + " <!-- note\r\n spans --> <b>bold</b> words that wrap around</p>\r\n";
  const auto finish = [](SourceViewed& v) {
    for (int i = 0; i < 2 * static_cast<int>(v.Text().size()) / kSourceIndexSliceBytes + 2; ++i)
      v.view.OnTimer(kSourceIndexTimer);
  };
  const auto wholeHeight = [](SourceViewed& v) {
    SourceWalk w = v.view.MakeWalk();
    return LayOutSource(w);
  };
  SourceViewed s(text, 300, 200);
  const std::string firstScreen = pvtest::RecordSourcePaint(s.view);
  EXPECT_GT(s.view.GetTotalSize().cy, 0);
  // Keys at the top, and in the middle of lines not walked yet.
  s.Select(10, -1), s.Type("ab");
  s.Select(static_cast<int>(text.size() / 2), -1), s.Type("<!--x");
  s.Select(2, -1), s.Type("c");
  finish(s);
  EXPECT_EQ(s.view.GetTotalSize().cy, wholeHeight(s));
  SourceViewed fresh(s.Text(), 300, 200);
  fresh.Select(s.view.m_nCaret, -1);
  finish(fresh);
  for (int y : {0, s.view.GetTotalSize().cy / 2, s.view.GetTotalSize().cy - 200}) {
    s.view.ScrollToPosition({0, y});
    fresh.view.ScrollToPosition({0, y});
    EXPECT_TRUE(pvtest::RecordSourcePaint(s.view) == pvtest::RecordSourcePaint(fresh.view)) << y;
  }
  // Before its keys, the first screen was the whole layout's too.
  SourceViewed opened(text, 300, 200);
  finish(opened);
  EXPECT_EQ(opened.view.GetTotalSize().cy, wholeHeight(opened));
  EXPECT_TRUE(pvtest::RecordSourcePaint(opened.view) == firstScreen);
}

// Pages of a PDF file: its page objects.
int PdfPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int pages = 0;
  for (size_t at = data.find("/Type /Page"); at != std::string::npos; at = data.find("/Type /Page", at + 1))
    if (data.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

TEST(SourceDisplayTest, PrintsWholeLinesOnEnoughPages) {
  pvtest::TempDir dir;
  for (int lines : {1, 60, 300}) {
    const std::string pdf = (dir / ("source" + std::to_string(lines) + ".pdf")).string();
    auto job = plat::PrintJob::ToPdf(pdf, 100);
    std::string text;
    for (int i = 0; i < lines; ++i) text += "<p>printed line " + std::to_string(i) + "</p>\r\n";
    SourceViewed s(text);
    // The printer's line: the view's face as the printer measures it.
    plat::PrintInfo probe;
    probe.rectDraw = {0, 0, job->PageSize().cx, job->PageSize().cy};
    auto infoDc = job->MakeInfoDc();
    s.view.OnBeginPrinting(*infoDc, probe);
    const int perPage = job->PageSize().cy / infoDc->GetTextMetrics().tmHeight;
    s.view.OnEndPrinting(*infoDc, probe);
    s.Select(5, 9);
    plat::PrintInfo info;
    ASSERT_TRUE(s.view.PrintTo(*job, info));
    EXPECT_EQ(info.maxPage, (lines + perPage - 1) / perPage) << lines;
    EXPECT_EQ(job->PagesPrinted(), info.maxPage) << lines;
    EXPECT_EQ(PdfPages(pdf), info.maxPage) << lines;
    // Back on the screen: caret at 0, no selection.
    EXPECT_EQ(s.view.m_nCaret, 0);
    EXPECT_EQ(s.view.m_nSelEnd, -1);
  }
}

}  // namespace
