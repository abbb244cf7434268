/*
 * Builds a document and view pair without a window, takes it through layout and paint, and turns
 * the outcome into text that tests can compare. Both ViewedPage constructors fill the tag maps,
 * attach the view, and set the browser mode and the text before they set the client size, because
 * that resize makes the first layout. RecordPaint and PaintedAt work on the recorded drawing,
 * while TokenOf and DumpLayout read the token and line arrays of the page record.
 */
#include "page/view_support/page_view_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "page/view/tag_handler_support.h"
#include "platform/gdi/dc.h"
#include "page/view/tag_map_tables.h"
#include "page/view/tag_maps.h"

namespace pvtest {

void InstallAllTagMaps() { FillTagMaps(); }

std::string RecordPaint(ViewedPage& p, int width, int height) {
  std::string out;
  auto dc = plat::MakeRecordingDc(&out, {width, height});
  p.view.PaintPage(*dc, p.view.GetClientRect());
  return out;
}

TextPlace PaintedAt(const std::string& recording, const std::string& run, size_t from) {
  // The quotes are part of the search, so a run "ab" does not match inside "abc".
  const size_t at = recording.find("\"" + run + "\"", from);
  if (at == std::string::npos) return {};
  // Steps back to the start of the drawing call that holds the run. The 8 skips "TextOut ", and
  // stoi stops at the first character that is no digit, so "TextOut 12,34" gives {12, 34}.
  const size_t line = recording.rfind("TextOut ", at);
  return {std::stoi(recording.substr(line + 8)), std::stoi(recording.substr(recording.find(',', line) + 1))};
}

int TokenOf(const PageRecord& page, const std::string& text, const std::string& run) {
  for (int i = 0; i < page.m_nTokenCount; ++i) {
    const int s = page.m_TokenStart[i], e = page.m_TokenEnd[i];
    // Token offsets count into text, so it must be the text this page was laid out from. Comparing
    // lengths first keeps a longer token that merely starts with run from matching.
    if (e - s == static_cast<int>(run.size()) && text.compare(static_cast<size_t>(s), run.size(), run) == 0)
      return i;
  }
  return -1;
}

namespace {
// Called in the base initializer, so the maps are filled before doc and view are constructed; the
// body of the ViewedPage constructor runs only after them.
const std::string& WithAllTagMaps(const std::string& text) {
  InstallAllTagMaps();
  return text;
}
}  // namespace

CaretlessPage::CaretlessPage(const std::string& text, int width, int height, int browserMode)
    : ViewedPage(WithAllTagMaps(text), width, height, browserMode) {
  page().m_nCaret = -1;
  page().m_nSelEnd = -1;
  // The base constructor has already made a layout, so it is made again with the caret and
  // selection now at -1.
  Relayout();
}

ViewedPage::ViewedPage(const std::string& text, int width, int height, int browserMode) {
  InstallAllTagMaps();
  doc.AddView(&view);
  view.m_Display.m_nBrowserMode = browserMode;
  // The second argument is a multiple of 1024 strictly above the text size: 0 and 1000 bytes give
  // 1024, 1024 bytes give 2048.
  doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
  view.SetClientSize(width, height);  // a resize lays the page out
}

ViewedPage::ViewedPage(const std::string& text, int width, int height,
                       const std::function<void(CQuorinView&)>& prepare) {
  InstallAllTagMaps();
  doc.AddView(&view);
  view.m_Display.m_nBrowserMode = 1;
  doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
  // Runs once the text is in place, so offsets into it can be set, and before the resize that
  // makes the first layout.
  prepare(view);
  view.SetClientSize(width, height);
}

// Members are destroyed in reverse order, view before doc, so the view is detached while both
// still exist.
ViewedPage::~ViewedPage() { doc.RemoveView(&view); }

void ViewedPage::SetText(const std::string& text) {
  doc.ReplaceText(text);
  Relayout();
}

void ViewedPage::Relayout() { view.OnUpdate(nullptr, {}, nullptr); }

std::string DumpLayout(const PageRecord& page, const std::string& text) {
  std::ostringstream out;
  for (int i = 0; i < page.m_nTokenCount; ++i) {
    const int s = page.m_TokenStart[i], e = page.m_TokenEnd[i];
    // A token whose end is not past its start prints as empty; a negative length would turn into a
    // huge size_t.
    std::string t = e > s ? text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)) : "";
    for (char& c : t)
      if (c == '\r' || c == '\n') c = '~';
    out << "T" << i << " [" << t << "] x=" << page.m_TokenX[i] << " y=" << page.m_TokenY[i]
        << " w=" << page.m_TokenWidth[i] << " line=" << page.m_TokenLine[i] << "\n";
  }
  for (int i = 0; i < page.m_nLineCount; ++i)
    out << "L" << i << " y=" << page.m_LineY[i] << " right=" << page.m_LineRight[i] << " top=" << page.m_LineTop[i]
        << " bottom=" << page.m_LineBottom[i] << "\n";
  out << "maxX=" << page.m_nMaxX << "\n";
  return out.str();
}

void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(PV_TEST_DATA) + "/page_view/" + name;
  const char* update = std::getenv("PV_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the file, and that run returns without comparing anything.
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(in) << "missing golden file " << path << " (run with PV_UPDATE_GOLDEN=1)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "golden " << name;
}

}  // namespace pvtest
