// Links clicked inside the frames of a browsed frameset page: the target
// decides whether the whole page, the parent frameset, a named frame or the
// clicked frame itself shows the link's page.
#include <cstring>
#include <vector>

#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/link_address.h"
#include "page/engine/paths.h"
#include "page/view/font_cache.h"
#include "page/view/input/browse_page.h"
#include "page/view/input/pointer_choices.h"
#include "page/view/quorin_view.h"
#include "platform/files/whole_file.h"

namespace {

// A frame page is read whole into a buffer of whole kilobytes.
char* ReadFramePage(const std::string& path, int& length) {
  std::vector<uint8_t> bytes;
  if (path.empty() || !plat::ReadWholeFile(path, &bytes, size_t{1} << 30)) return nullptr;
  char* buffer = new char[(bytes.size() / 1024 + 1) * 1024]();
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  length = static_cast<int>(bytes.size());
  return buffer;
}

}  // namespace

void CQuorinView::FollowLinkInFrame(PageRecord& mainPage) {
  // Down the chain of hit frames to the sub-page that was clicked.
  PageRecord* holder = &mainPage;
  PageRecord* clicked = nullptr;
  for (int depth = 0; depth < 16; ++depth) {
    const int hit = holder->m_nHitFrame;
    if (hit < 0 || hit >= static_cast<int>(holder->m_SubPages.size()) || !holder->m_SubPages[hit]) break;
    clicked = holder->m_SubPages[hit].get();
    if (clicked->m_nHitFrame < 0 || clicked->m_SubPages.empty()) break;
    holder = clicked;
  }
  if (!clicked) return;
  // The hit test placed the caret without a selection: the style at the
  // caret tells whether it is on a link.
  if (!CaretOnFollowedLink(*clicked)) return;
  const std::string href = PageTextToAddress(clicked->m_strLinkAtCaret);
  const std::string target = clicked->m_strLinkTargetAtCaret;
  // A '#name' link would look in the frameset page's anchors, which has none.
  if (href.empty() || href[0] == '#') return;
  if (EqualsNoCase(target, "_top")) return LoadTopPage(href);
  if (EqualsNoCase(target, "_parent")) {
    if (holder == &mainPage) return LoadTopPage(href);
    if (LoadParentFrame(mainPage, holder, href)) return;
  } else if (!target.empty() && LoadNamedFrame(mainPage, href, target)) {
    return;
  }
  LoadFrame(*holder, holder->m_nHitFrame, href);
}

int CQuorinView::LoadParentFrame(PageRecord& page, PageRecord* framePage, const std::string& href) {
  for (int i = 0; i < static_cast<int>(page.m_SubPages.size()); ++i) {
    PageRecord* sub = page.m_SubPages[i].get();
    if (!sub) continue;
    if (sub == framePage) {
      LoadFrame(page, i, href);
      return 1;
    }
    if (LoadParentFrame(*sub, framePage, href)) return 1;
  }
  return 0;
}

int CQuorinView::LoadNamedFrame(PageRecord& page, const std::string& href, const std::string& target) {
  const int count = std::min(page.m_nFrameCount, static_cast<int>(page.m_FrameName.size()));
  for (int i = 0; i < count; ++i) {
    if (EqualsNoCase(page.m_FrameName[i], target)) {
      LoadFrame(page, i, href);
      return 1;
    }
    if (i < static_cast<int>(page.m_SubPages.size()) && page.m_SubPages[i] &&
        LoadNamedFrame(*page.m_SubPages[i], href, target))
      return 1;
  }
  return 0;
}

void CQuorinView::LoadFrame(PageRecord& page, int frameIndex, const std::string& href) {
  // Frames of a fetched page never load local files.
  if (!m_Browse.m_bLocalPage) return;
  PageRecord* sub = GetPage(&page, frameIndex);
  if (!sub || sub == &m_Page) return;
  int length = 0;
  std::string path = LocalFileOfLink(GetLinkContext(), href);
  char* text = ReadFramePage(path, length);
  if (!text) return;
  FreeSubPages(*sub);
  delete[] sub->m_pPageText;
  sub->m_pPageText = text;
  sub->m_nPageTextLength = length;
  sub->m_strFrameSource = std::move(path);  // the page its own frames may not name
  ClearBrowseCaches(m_Browse);
  sub->m_nHitFrame = -1;
  sub->m_nCaret = 0;
  sub->m_nSelEnd = -1;
  OnUpdate(nullptr, {}, nullptr);
  UpdateWindow();
  if (frameIndex < static_cast<int>(page.m_FrameScrollPos.size())) page.m_FrameScrollPos[frameIndex] = 0;
  Invalidate(true);
}

void CQuorinView::LoadTopPage(const std::string& href) {
  m_Page.m_nHitFrame = -1;
  m_Page.m_nCaret = 0;
  m_Page.m_nSelEnd = -1;
  if (!m_Browse.m_bLocalPage) {
    FollowLink(href);  // a fetched frameset: the link is an address on the web
    return;
  }
  const std::string fragment(SplitAddress(href).fragment);
  ShowLocalEntry(LocalFileOfLink(GetLinkContext(), href) + fragment, HistoryStep::kAppend, true);
}
