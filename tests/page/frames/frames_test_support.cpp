/*
 * Builds edit and browse pages that are laid out by the time their constructors return, and turns
 * frame state into text for golden comparison. Both constructors pass through a helper that
 * installs the tag maps before the base class is built. A browse page starts empty and gets its
 * text through the same call that later swaps in another page.
 */
#include "frames_test_support.h"

#include <cstring>
#include <sstream>

#include "page/view/tag_handler_support.h"
#include "page/view/tag_map_tables.h"
#include "platform/gdi/dc.h"

namespace frtest {

namespace {
// Called in the initialiser lists because the base constructor runs before the derived body, too
// early for an install made there.
const std::string& Prepared(const std::string& text) {
  InstallAllTagMaps();
  return text;
}
}  // namespace

EditPage::EditPage(const std::string& text, int mode, int caret, int width, int height)
    : pvtest::ViewedPage(Prepared(text), width, height, mode) {
  InstallAllTagMaps();
  page().m_nCaret = caret;
  page().m_nSelEnd = -1;
  Relayout();
}

BrowsePage::BrowsePage(const std::string& text, const std::string& docPath, int mode, int width, int height)
    : pvtest::ViewedPage(Prepared(""), width, height, mode) {
  InstallAllTagMaps();
  Show(text, docPath);
}

void BrowsePage::Show(const std::string& text, const std::string& docPath) {
  doc.SetPathName(docPath, false);
  view.m_Browse.m_bBrowseMode = 1;
  view.m_Browse.m_nOwnTextLength = static_cast<int>(text.size());
  // The array is zero-filled and one byte longer than the text, so the copy stays NUL-terminated.
  // Assigning it frees the previous text.
  view.m_Browse.m_OwnText = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(view.m_Browse.m_OwnText.get(), text.data(), text.size());
  // The page only borrows the view's buffer, so on a repeated call this must be renewed before
  // Relayout reads it.
  page().m_pOwnText = view.m_Browse.m_OwnText.get();
  page().m_nOwnTextLength = view.m_Browse.m_nOwnTextLength;
  page().m_nCaret = 0;
  page().m_nSelEnd = -1;
  Relayout();
}

std::string DescribeFrames(const PageRecord& page, const CQuorinView& view) {
  std::ostringstream out;
  out << "framesetPage=" << page.m_bFramesetPage << " frames=" << page.m_nFrameCount
      << " framesetPos=" << view.m_FrameEdit.m_nFramesetPos << " caretFrame=" << view.m_FrameEdit.m_nCaretFrameIndex
      << "\n";
  for (int i = 0; i < page.m_nFrameCount; ++i)
    out << "F" << i << " x=" << page.m_FrameX[i] << " y=" << page.m_FrameY[i] << " w=" << page.m_FrameWidth[i]
        << " h=" << page.m_FrameHeight[i] << " mw=" << page.m_FrameMarginWidth[i]
        << " mh=" << page.m_FrameMarginHeight[i] << " src=" << page.m_FrameSrc[i] << " name=" << page.m_FrameName[i]
        << "\n";
  // A flat list, six numbers to a rectangle; an empty stack prints just the label.
  out << "stack:";
  for (int v : page.m_FrameRects) out << " " << v;
  out << "\nnoframes=" << page.m_nNoframesStart << "," << page.m_nNoframesStartGt << "," << page.m_nNoframesEnd
      << "," << page.m_nNoframesEndGt << "\n";
  return out.str();
}

void ExpectFramesGolden(const std::string& name, const std::string& actual) {
  pvtest::ExpectGolden("../page_frames/" + name, actual);
}

}  // namespace frtest
