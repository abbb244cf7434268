// The mouse on a frameset page in the edit view: a press selects the frame
// or frameset tag under the pointer and checks a press on a border (frame
// sizes are not dragged; a border between frames not both sized in percent
// beeps); the release edits the frame at the caret, or in browse mode
// follows the link in the frame that was hit.
#include "page/editing/frameset_edit.h"
#include "page/engine/tag_scanner.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_view.h"
#include "platform/ui/message_box.h"

namespace {

bool IsPercent(const std::vector<std::string>& sizes, int i) {
  return i >= 0 && i < static_cast<int>(sizes.size()) && !sizes[static_cast<size_t>(i)].empty() &&
         sizes[static_cast<size_t>(i)].back() == '%';
}

}  // namespace

void CQuorinView::FramesetButtonDown(int x, int y) {
  int onBorder = 0, leftOrTop = 0;
  HitTestFrameset(m_Page, x, y, onBorder, leftOrTop);
  if (!onBorder) return;
  // The paint records the frameset and the frame's index for the new caret.
  UpdateWindow();
  if (m_FrameEdit.m_nFramesetPos == -1 || m_FrameEdit.m_nCaretFrameIndex == -1) return plat::Beep();
  int length = 0;
  const char* text = ViewText(&length);
  std::string name, attrs;
  if (!text) return plat::Beep();
  ScanTagAt(text, length, m_FrameEdit.m_nFramesetPos, name, attrs);
  const std::vector<std::string> sizes = FramesetSizeListOf(attrs, FramesetKind(attrs)).entries;
  const int neighbour = leftOrTop ? m_FrameEdit.m_nCaretFrameIndex - 1 : m_FrameEdit.m_nCaretFrameIndex + 1;
  // Borders are not dragged: a border between two percentage frames is
  // simply left alone, any other one beeps.
  if (!IsPercent(sizes, m_FrameEdit.m_nCaretFrameIndex) || !IsPercent(sizes, neighbour)) plat::Beep();
}

void CQuorinView::FramesetButtonUp(int x, int y) {
  if (m_Browse.m_bBrowseMode && m_Page.m_pOwnText && m_Page.m_nOwnTextLength > 0) {
    // Browsing: the link under the pointer inside the frame that was hit.
    int onBorder = 0, leftOrTop = 0;
    HitTestFrameset(m_Page, x, y, onBorder, leftOrTop);
    UpdateWindow();
    if (m_Page.m_nHitFrame >= 0 && GetPage(&m_Page, m_Page.m_nHitFrame)) FollowLinkInFrame(m_Page);
    return;
  }
  int length = 0;
  const char* text = ViewText(&length);
  if (!text || m_Page.m_nCaret < 0 || m_Page.m_nCaret >= length || text[m_Page.m_nCaret] != '<') return;
  std::string name, attrs, src;
  ScanTagAt(text, length, m_Page.m_nCaret, name, attrs);
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (name == "frame" && FindListValue(attrs, "src", src)) {
    m_Page.m_nSelEnd = -1;
    UpdateOtherViews();
    return;
  }
  // A frame without a source and an empty cell: the New Frame editing.
  if (name != "frame" && name != "frameset") return;
  if (const auto& edit = GetPageViewServices().editFrameClick) edit(*this, {x, y});
}
