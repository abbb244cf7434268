// The page view: update hints, re-layout on resize, the caret's style after
// a re-layout, printing and a painted window.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <filesystem>
#include <vector>

#include "page/view/font_cache.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/gdi/print.h"
#include "platform/gdi/qt_dc.h"
#include "support/test_support.h"

namespace {

using pvtest::ViewedPage;

TEST(ViewTest, InsertAndDeleteHintsMoveTheCaret) {
  struct Case {
    int kind, count, position, caret, selEnd;
    int wantCaret, wantSelEnd;
  } cases[] = {
      {HINT_INSERTED, 5, 10, 10, -1, 15, -1},  // at the caret's own offset
      {HINT_INSERTED, 5, 11, 10, 20, 10, 25},
      {HINT_DELETED, 5, 8, 10, -1, 10, -1},    // the deleted range holds the caret
      {HINT_DELETED, 5, 2, 10, 12, 5, 7},
      {HINT_DELETED, 5, 5, 10, -1, 5, -1},     // caret at p + n
  };
  for (const Case& c : cases) {
    ViewedPage p("Some text for the caret");
    p.page().m_nCaret = c.caret;
    p.page().m_nSelEnd = c.selEnd;
    p.view.OnUpdate(nullptr, {c.kind, c.count, c.position}, nullptr);
    EXPECT_EQ(p.page().m_nCaret, c.wantCaret);
    EXPECT_EQ(p.page().m_nSelEnd, c.wantSelEnd);
  }
}

TEST(ViewTest, UndoHintsKeepTheCaretPerSlot) {
  ViewedPage p("abc");
  p.page().m_nCaret = 2;
  p.page().m_nSelEnd = 3;
  p.doc.m_nUndoTop = 9;
  p.view.OnUpdate(nullptr, {HINT_UNDO_SAVED, 0, 0}, nullptr);
  p.page().m_nCaret = 0;
  p.page().m_nSelEnd = -1;
  p.view.OnUpdate(nullptr, {HINT_UNDO_RESTORED, 0, 0}, nullptr);
  EXPECT_EQ(p.page().m_nCaret, 2);
  EXPECT_EQ(p.page().m_nSelEnd, 3);
}

TEST(ViewTest, ResizeLaysThePageOutAtTheNewWidth) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word ";
  ViewedPage p(text, 600);
  const int wide = p.page().m_nLineCount;
  p.view.SetClientSize(150, 300);
  EXPECT_GT(p.page().m_nLineCount, wide);
}

TEST(ViewTest, CaretStyleIsCurrentRightAfterARelayout) {
  // No paint happens: the commands read the flags straight after the update.
  ViewedPage p("plain text here");
  p.page().m_nCaret = 7;
  p.Relayout();
  EXPECT_EQ(p.page().m_nStyleAtCaret, 0);
  EXPECT_EQ(p.page().m_nSizeAtCaret & 7, 2);
  EXPECT_EQ(p.page().m_nSelStyleAnd, 0);
}

TEST(ViewTest, PrintsThePartsPageCount) {
  pvtest::TempDir dir;
  const std::string pdf = (dir / "page.pdf").string();
  auto job = plat::PrintJob::ToPdf(pdf, 100);
  const int vertres = job->PageSize().cy;
  std::string text;
  for (int i = 0; i < 120; ++i) text += "Line of printed text number " + std::to_string(i) + "<br>";
  ViewedPage p(text);
  plat::PrintInfo info;
  ASSERT_TRUE(p.view.PrintTo(*job, info));
  EXPECT_EQ(info.maxPage, p.view.GetPageHeight() / vertres + 1);
  EXPECT_GE(info.maxPage, 2);
  EXPECT_EQ(job->PagesPrinted(), info.maxPage);
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  EXPECT_EQ(p.view.m_Paint.m_bPrinting, 0);
  // Laid out for the screen again afterwards.
  EXPECT_EQ(p.view.m_Layout.FontCache.front()->height, 19);
  EXPECT_LT(p.view.GetPageHeight(), 120 * 40);
}

TEST(ViewTest, PrintedBandsCarryTheText) {
  pvtest::TempDir dir;
  auto job = plat::PrintJob::ToPdf((dir / "x.pdf").string(), 100);
  ViewedPage p("Printed words");
  plat::PrintInfo info;
  auto infoDc = job->MakeInfoDc();
  info.rectDraw = {0, 0, job->PageSize().cx, job->PageSize().cy};
  p.view.OnBeginPrinting(*infoDc, info);
  EXPECT_EQ(info.maxPage, 1);
  std::string out;
  auto dc = plat::MakeRecordingDc(&out, {info.rectDraw.right, info.rectDraw.bottom});
  info.curPage = 1;
  p.view.OnPrint(*dc, info);
  EXPECT_NE(out.find("TextOut 8,"), std::string::npos) << out;
  EXPECT_NE(out.find("\"Printed\""), std::string::npos) << out;
  EXPECT_EQ(out.find("InvertRect"), std::string::npos);  // no caret on paper
  EXPECT_EQ(out.find("\"P\""), std::string::npos);       // nor format marks
  p.view.OnEndPrinting(*infoDc, info);
}

// Printing draws references to characters beyond Windows-1252 (Chinese,
// Cyrillic, an emoji) as those characters: the printed page, read back as
// a picture, holds ink where each stands.
TEST(ViewTest, PrintedPagesShowCharactersBeyondCp1252) {
  pvtest::TempDir dir;
  const std::string pdf = (dir / "page.pdf").string();
  auto job = plat::PrintJob::ToPdf(pdf, 100);
  auto infoDc = job->MakeInfoDc();
  const int ox = infoDc->GetDeviceCaps(plat::PHYSICALOFFSETX), oy = infoDc->GetDeviceCaps(plat::PHYSICALOFFSETY);
  ViewedPage p("&#20013; &#1046; &#128512;");
  plat::PrintInfo info;
  ASSERT_TRUE(p.view.PrintTo(*job, info));
  const QString prefix = QString::fromStdString((dir / "page").string());
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "100", "-f", "1", "-l", "1", "-png", QString::fromStdString(pdf), prefix}),
            0);
  const QImage shot(prefix + "-1.png");
  ASSERT_FALSE(shot.isNull());
  // The three characters and the spaces between them, 19 pixels high at 100 dots per inch.
  std::vector<int> inkColumns;
  for (int x = ox; x < ox + 150 && x < shot.width(); ++x) {
    bool ink = false;
    for (int y = oy; y < oy + 30 && y < shot.height(); ++y) ink |= qGray(shot.pixel(x, y)) < 160;
    if (ink) inkColumns.push_back(x - ox);
  }
  ASSERT_FALSE(inkColumns.empty());
  // Three marks apart from each other: ink separated by two gaps of blank columns.
  int gaps = 0;
  for (size_t i = 1; i < inkColumns.size(); ++i) gaps += inkColumns[i] - inkColumns[i - 1] > 2;
  EXPECT_GE(gaps, 2);
  EXPECT_GE(inkColumns.front(), 8 - 1);
}

TEST(ViewTest, PrinterFontsAreScaledAndCachedApart) {
  pvtest::TempDir dir;
  auto job = plat::PrintJob::ToPdf((dir / "x.pdf").string(), 600);
  ViewedPage p("text");
  const size_t screenFonts = p.view.m_Layout.FontCache.size();
  auto info = job->MakeInfoDc();
  plat::PrintInfo pi;
  p.view.OnBeginPrinting(*info, pi);
  bool found114 = false;
  for (auto& e : p.view.m_Layout.FontCache) found114 |= e->height == 114;
  EXPECT_TRUE(found114);
  EXPECT_GT(p.view.m_Layout.FontCache.size(), screenFonts);
  p.view.OnEndPrinting(*info, pi);
  EXPECT_EQ(p.view.m_Layout.FontCache.front()->height, 19);
}

TEST(ViewTest, PaintedWindowShowsTheText) {
  const std::string text = "Hello<br>World";
  ViewedPage p(text, 320, 240);
  p.view.m_Display.m_bShowLineBreaks = 0;
  QImage buffer;
  auto dc = plat::MakeWindowPaintDc(&buffer, {0, 0, 320, 240}, {320, 240});
  p.view.OnPaint(*dc, {0, 0, 320, 240});
  ASSERT_EQ(buffer.width(), 320);
  const PageRecord& page = p.page();
  int inkInside = 0, inkOutside = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      if ((buffer.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0) continue;
      bool inToken = false;
      for (int i = 0; i < page.m_nTokenCount; ++i)
        inToken |= x >= page.m_TokenX[i] && x < page.m_TokenX[i] + page.m_TokenWidth[i] + 2 &&
                   y >= page.m_TokenTop[i] && y < page.m_TokenTop[i] + page.m_TokenBoxHeight[i];
      (inToken ? inkInside : inkOutside)++;
    }
  EXPECT_GT(inkInside, 50);
  EXPECT_EQ(inkOutside, 0);
}

}  // namespace

#include <QApplication>
#include <QScrollBar>

#include "platform/framework/window_host.h"

namespace {

// The view inside its real Qt host, offscreen: the grabbed window is not
// blank and its ink lies where the token table puts the text.
TEST(ViewTest, ScreenshotShowsTextWhereTheTokensAre) {
  const std::string text = "First words<br>and a second line";
  pvtest::InstallAllTagMaps();
  CQuorinDoc doc;
  CQuorinView view;
  doc.AddView(&view);
  view.m_Display.m_bShowLineBreaks = 0;
  doc.SetText(text, 1024);
  {
    auto* host = new plat::WindowHost(&view);
    host->resize(360, 240);
    host->show();
    QApplication::processEvents();
    view.OnUpdate(nullptr, {}, nullptr);
    QApplication::processEvents();
    QImage shot = host->viewport()->grab().toImage();
    const PageRecord& page = view.m_Page;
    ASSERT_GT(page.m_nTokenCount, 3);
    int ink = 0, stray = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        if ((shot.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0) continue;
        bool inToken = false;
        for (int i = 0; i < page.m_nTokenCount; ++i)
          inToken |= x >= page.m_TokenX[i] && x < page.m_TokenX[i] + page.m_TokenWidth[i] + 2 &&
                     y >= page.m_TokenTop[i] && y < page.m_TokenTop[i] + page.m_TokenBoxHeight[i];
        (inToken ? ink : stray)++;
      }
    EXPECT_GT(ink, 50);
    EXPECT_EQ(stray, 0);
    view.DetachHost();
    delete host;
  }
  doc.RemoveView(&view);
}

}  // namespace

namespace {

TEST(ViewTest, ScrollingATallPageCountsInPixels) {
  const int lineHeight = ViewedPage("x").page().m_nLineHeight;
  std::string text;
  for (int i = 0; i < 40000 / lineHeight + 40; ++i) text += "line " + std::to_string(i) + "<br>";
  ViewedPage p(text, 400, 300);
  p.view.m_Display.m_bShowLineBreaks = 0;
  ASSERT_GT(p.view.GetTotalSize().cy, 40000);
  // The bottom of the page can be reached: the visible part is the client's 300 pixels.
  p.view.ScrollToPosition({0, 1 << 20});
  EXPECT_EQ(p.view.GetScrollPosition().y, p.view.GetTotalSize().cy - 300);
  p.Relayout();  // an edit lays the page out again: the bottom stays in view
  EXPECT_EQ(p.view.GetScrollPosition().y, p.view.GetTotalSize().cy - 300);
  p.view.ScrollToPosition({0, 35000});
  std::string out;
  auto dc = plat::MakeRecordingDc(&out, {400, 300});
  p.view.PaintPage(*dc, {0, 0, 400, 300});
  EXPECT_EQ(p.page().m_ptScrollOrigin[1], 35000);
  // The first text drawn is the line whose top lies just below page y 35000.
  const size_t first = out.find("TextOut ");  // format marks are off

  ASSERT_NE(first, std::string::npos);
  const int y = std::stoi(out.substr(out.find(',', first) + 1));
  EXPECT_GE(y, -lineHeight);
  EXPECT_LT(y, lineHeight);
}

}  // namespace

namespace {

TEST(ViewTest, CaretStyleOfAStyledRunIsCurrentWithoutPaint) {
  const std::string text = "plain <b>bold words</b> plain";
  pvtest::InstallAllTagMaps();
  CQuorinDoc doc;
  CQuorinView view;
  doc.AddView(&view);
  doc.SetText(text, 1024);
  struct Case {
    int caret, selEnd;
    int style, selAnd, selOr;
  } cases[] = {
      {12, -1, kStyleBold, 0, 0},                   // inside "bold"
      {2, -1, 0, 0, 0},                             // plain text
      {10, 18, kStyleBold, kStyleBold, kStyleBold},  // a selection inside the bold run
      {2, 12, 0, 0, kStyleBold},                    // a selection from plain into bold
  };
  for (const Case& c : cases) {
    view.m_Page.m_nCaret = c.caret;
    view.m_Page.m_nSelEnd = c.selEnd;
    view.SetClientSize(400, 300);
    view.OnUpdate(nullptr, {}, nullptr);
    EXPECT_EQ(view.m_Page.m_nStyleAtCaret & kStyleBold, c.style) << c.caret;
    EXPECT_EQ(view.m_Page.m_nSelStyleAnd & kStyleBold, c.selAnd) << c.caret;
    EXPECT_EQ(view.m_Page.m_nSelStyleOr & kStyleBold, c.selOr) << c.caret;
  }
  doc.RemoveView(&view);
}

}  // namespace

namespace {

// A page wider and taller than its window, scrolled to its end beside both
// bars: a typed key keeps the view where it was (the layout after the key
// settles the bars again and must not lose the room the horizontal bar took).
TEST(ViewTest, ATypedKeyAtThePagesEndKeepsTheViewWhereItWas) {
  std::string text = "<pre>" + std::string(120, 'w') + "</pre>\r\n";
  for (int i = 0; i < 200; ++i) text += "<p>Paragraph " + std::to_string(i) + " with a few words.</p>\r\n";
  pvtest::InstallAllTagMaps();
  CQuorinDoc doc;
  CQuorinView view;
  doc.AddView(&view);
  doc.SetText(text, static_cast<int>(text.size()) + 1024);
  auto* host = new plat::WindowHost(&view);
  host->resize(400, 400);
  host->show();
  QApplication::processEvents();
  view.OnUpdate(nullptr, {}, nullptr);
  view.ScrollToPosition({0, 1 << 20});
  QApplication::processEvents();
  ASSERT_TRUE(view.GetShownBars().horizontal && view.GetShownBars().vertical);
  const int end = view.GetTotalSize().cy - view.GetClientRect().Height();
  ASSERT_EQ(view.GetScrollPosition().y, end);
  view.m_Page.m_nCaret = static_cast<int>(text.rfind("few"));
  for (const char c : std::string("ab")) {
    view.OnChar(static_cast<unsigned char>(c), 1, 0);
    QApplication::processEvents();
    EXPECT_EQ(view.GetScrollPosition().y, end) << "after " << c;
  }
  view.DetachHost();
  delete host;
  doc.RemoveView(&view);
}

}  // namespace
