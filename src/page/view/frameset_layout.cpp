// The frames of a frameset page in browse mode: each frame with a source
// gets a page record of its own (a sub-page) whose text comes from a local
// file or a download; sub-pages are laid out into their frame rectangles and
// painted over the frames, nested frameset pages included. A frame naming
// the page that holds it, or a page framing that one, gets no sub-page.
#include "page/view/frameset_layout.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "page/engine/link_address.h"
#include "page/engine/paths.h"
#include "page/view/page_images.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/files/whole_file.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/os/temp_file.h"
#include "platform/ui/dialog.h"

namespace {

constexpr char kTestPage[] = "<html>\r\n<body>\r\nThis is a test<br>Did it work?\r\n</body>\r\n</html>\r\n";
constexpr char kNotFoundPage[] = "<html>\r\n<body>\r\nURL not found\r\n</body>\r\n</html>\r\n";
// A frame source larger than this is not read.
constexpr size_t kMaxFrameSourceBytes = size_t(64) << 20;
// Frames of different pages framing each other nest at most this deep.
constexpr int kMaxFrameNesting = 8;
// Frames of all levels laid out together: a chain of pages each framing
// several others grows as frames^depth and would use up memory.
constexpr int kMaxSubPages = 256;
// Sub-pages the running layout may still lay out (layout runs on the UI thread only).
int g_SubPagesLeft = 0;

// A NUL-terminated copy in a buffer of whole kilobytes, owned by the sub-page.
void SetSubPageText(PageRecord& page, const char* text, size_t length) {
  const size_t capacity = (length / 1024 + 1) * 1024;
  char* buffer = new char[capacity]();
  std::memcpy(buffer, text, length);
  page.m_pPageText = buffer;
  page.m_nPageTextLength = static_cast<int>(length);
}

// A frame source file's bytes; nullopt when it does not open or is too large.
using FrameSourceBytes = std::optional<std::vector<uint8_t>>;

FrameSourceBytes ReadFrameSource(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(path, &bytes, kMaxFrameSourceBytes)) return std::nullopt;
  return bytes;
}

// A source that is not there shows the built-in test page.
void SetSubPageSource(PageRecord& page, const FrameSourceBytes& bytes) {
  if (bytes)
    SetSubPageText(page, reinterpret_cast<const char*>(bytes->data()), bytes->size());
  else
    SetSubPageText(page, kTestPage, sizeof kTestPage - 1);
}

// The sources read while the running layout lays out a page's frames, by
// the source as the frame names it (null outside that layout). A page that
// frames one file many times, at one level or several, resolves and
// reads it once per layout instead of once per frame (a file read cost more
// than a short frame's layout); a later layout reads the file again.
std::unordered_map<std::string, FrameSourceBytes>* g_SourcesOfLayout = nullptr;

struct FrameGeometry {
  plat::Rect view;  // the sub-page's rectangle in the view
  int frameX, frameY, frameW, frameH, marginW, marginH;
};

FrameGeometry GeometryOf(const PageRecord& parent, int i) {
  FrameGeometry g{};
  g.frameX = parent.m_FrameX[i], g.frameY = parent.m_FrameY[i];
  g.frameW = parent.m_FrameWidth[i], g.frameH = parent.m_FrameHeight[i];
  g.marginW = parent.m_FrameMarginWidth[i], g.marginH = parent.m_FrameMarginHeight[i];
  const int left = parent.m_rcClient[0], top = parent.m_rcClient[1];
  g.view = {g.frameX + g.marginW + left, g.frameY + g.marginH + top, g.frameX + g.frameW - g.marginW + left,
            g.frameY + g.frameH - g.marginH + top};
  return g;
}

void StoreRect(int* out, const plat::Rect& r) { out[0] = r.left, out[1] = r.top, out[2] = r.right, out[3] = r.bottom; }

void PlaceScrollBar(FrameScrollBar& bar, const FrameGeometry& g) {
  bar.rect = {g.view.right + g.marginW - kFrameScrollBarWidth, g.view.top - g.marginH, g.view.right + g.marginW,
              g.view.top - g.marginH + g.frameH + 2 * g.marginH};
}

// The pixel (blue, green, red) at (x, y) of 24-bit or palette rows.
void PixelAt(const plat::DibRows& rows, int x, int y, uint8_t* bgr) {
  const int row = rows.bottomUp ? rows.height - 1 - y : y;
  const uint8_t* line = rows.bits + static_cast<size_t>(row) * rows.RowBytes();
  if (rows.bitsPerPixel == 24) {
    std::memcpy(bgr, line + x * 3, 3);
    return;
  }
  const int index = line[x];
  const plat::ColorRef c = rows.palette && index < rows.paletteSize ? rows.palette[index] : 0;
  bgr[0] = static_cast<uint8_t>(c >> 16), bgr[1] = static_cast<uint8_t>(c >> 8), bgr[2] = static_cast<uint8_t>(c);
}

// The sub-page's background picture repeated over the frame area from its
// top left corner, built once as one 24-bit tile; false when it has none.
bool TileFrameBackground(PageRecord& sub, plat::Dc& dc, const plat::Rect& area) {
  if (!sub.m_pBgImage) return false;
  const plat::DibRows rows = TileRowsOf(*sub.m_pBgImage);
  const int w = rows.width, h = rows.height;
  const int tw = area.Width(), th = area.Height();
  if (w <= 0 || h <= 0 || !rows.bits || tw <= 0 || th <= 0) return false;
  plat::DibRows tile;
  tile.width = tw, tile.height = th, tile.bitsPerPixel = 24;
  std::vector<uint8_t> bits(static_cast<size_t>(tile.RowBytes()) * th);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) PixelAt(rows, x % w, y % h, &bits[static_cast<size_t>(y) * tile.RowBytes() + x * 3]);
  tile.bits = bits.data();
  dc.StretchDIBits(area.left, area.top, tw, th, 0, 0, tw, th, tile);
  return true;
}

// The file or address the view shows, compared with frame sources as
// FrameSourceIdentity gives them. A local page's location is a path, in
// which a '#' belongs to a name.
std::string ShownPageIdentity(const CQuorinView& view) {
  const BrowseState& browse = view.m_Browse;
  if (!browse.m_strLocation.empty()) return browse.m_bLocalPage ? browse.m_strLocation : LinkPath(browse.m_strLocation);
  const CQuorinDoc* doc = view.GetQuorinDoc();
  return doc ? doc->GetPathName() : std::string();
}

}  // namespace

PageRecord* CQuorinView::GetPage(PageRecord* page, int frameIndex) {
  if (!page || frameIndex < 0) return &m_Page;
  if (frameIndex >= page->m_nFrameCount || frameIndex >= static_cast<int>(page->m_FrameSrc.size())) return nullptr;
  const std::string& key = page->m_FrameSrc[frameIndex];
  if (frameIndex < static_cast<int>(page->m_SubPages.size()))
    if (PageRecord* loaded = page->m_SubPages[frameIndex].get(); loaded && loaded->m_pPageText) return loaded;
  std::string source = FrameSourceIdentity(key);
  if (FrameNamesAPageAbove(*page, source)) return nullptr;
  const auto downloaded = m_Download.DownloadedFileMap.find(key);
  if (static_cast<int>(page->m_SubPages.size()) <= frameIndex) page->m_SubPages.resize(frameIndex + 1);
  std::unique_ptr<PageRecord>& sub = page->m_SubPages[frameIndex];
  if (!sub) {
    auto& spares = m_Layout.m_SpareSubPages;
    if (spares.empty()) {
      sub = std::make_unique<PageRecord>();
      SetPageDefaults(*sub);
    } else {
      sub = std::move(spares.back());
      spares.pop_back();
    }
    sub->m_nFrameIndex = frameIndex;
    sub->m_pFramingPage = page;
  }
  sub->m_strFrameSource = std::move(source);
  if (m_Browse.m_bLocalPage || downloaded != m_Download.DownloadedFileMap.end()) {
    auto read = [&] {
      return ReadFrameSource(m_Browse.m_bLocalPage ? LocalFileOfLink(GetLinkContext(), key) : downloaded->second);
    };
    if (!g_SourcesOfLayout) {
      SetSubPageSource(*sub, read());
    } else {
      auto [known, added] = g_SourcesOfLayout->try_emplace(key);
      if (added) known->second = read();
      SetSubPageSource(*sub, known->second);
    }
  } else if (m_Browse.FailedUrlSet.count(key)) {
    SetSubPageText(*sub, kNotFoundPage, sizeof kNotFoundPage - 1);
  } else if (!m_Download.m_bDownloading) {
    // One download at a time: the other frames wait for the layout that
    // follows its completion.
    const std::string file = plat::MakeTempFile("pvl");
    if (!file.empty()) {
      m_Download.m_strDownloadKey = key;
      m_Download.m_strDownloadFile = file;
      StartFileDownload(ResolveUrl(key, m_Browse.m_strLocation), file);
      m_Download.m_bFrameSourceDownload = 1;
    }
  }
  return sub.get();
}

std::string CQuorinView::FrameSourceIdentity(const std::string& source) const {
  if (m_Browse.m_bLocalPage) return LocalFileOfLink(GetLinkContext(), source);
  return ResolveUrl(LinkPath(source), m_Browse.m_strLocation);
}

bool CQuorinView::FrameNamesAPageAbove(const PageRecord& page, const std::string& identity) const {
  for (const PageRecord* p = &page; p; p = p->m_pFramingPage) {
    if (p == &m_Page) return identity == ShownPageIdentity(*this);
    if (p->m_strFrameSource == identity) return true;
  }
  return false;
}

void DeleteFrameScrollBars(PageRecord& page) {
  for (auto& bar : page.m_FrameScrollBars)
    if (bar && bar->control) bar->control.reset();
  page.m_FrameScrollBars.clear();
}

void CQuorinView::FreeSubPages(PageRecord& page) {
  DeleteFrameScrollBars(page);
  page.m_FrameScrollPos.clear();
  for (std::unique_ptr<PageRecord>& sub : page.m_SubPages) {
    if (!sub) continue;
    FreeSubPages(*sub);
    delete[] sub->m_pPageText;
    sub->m_pPageText = nullptr;
    ReleaseLayoutObjects(*sub, nullptr);
    ResetPageKeepingRoom(*sub);
    m_Layout.m_SpareSubPages.push_back(std::move(sub));
  }
  page.m_SubPages.clear();
}

void CQuorinView::LayOutFrames(PageRecord& page) {
  g_SubPagesLeft = kMaxSubPages;
  std::unordered_map<std::string, FrameSourceBytes> sources;
  struct SourcesInUse {
    std::unordered_map<std::string, FrameSourceBytes>* outer = g_SourcesOfLayout;
    ~SourcesInUse() { g_SourcesOfLayout = outer; }
  } inUse;
  g_SourcesOfLayout = &sources;
  LayOutFramesAt(page, 0);
}

void CQuorinView::LayOutFramesAt(PageRecord& page, int depth) {
  if (depth >= kMaxFrameNesting) return;
  auto dc = plat::MakeMeasureDc();
  const int count = std::min(page.m_nFrameCount, static_cast<int>(page.m_FrameSrc.size()));
  if (static_cast<int>(page.m_FrameScrollBars.size()) < count) page.m_FrameScrollBars.resize(count);
  if (static_cast<int>(page.m_FrameScrollPos.size()) < count) page.m_FrameScrollPos.resize(count, 0);
  for (int i = 0; i < count && g_SubPagesLeft > 0; ++i) {
    PageRecord* sub = GetPage(&page, i);
    if (!sub) continue;
    --g_SubPagesLeft;
    const FrameGeometry g = GeometryOf(page, i);
    StoreRect(sub->m_rcClient, g.view);
    plat::Rect layout{0, 0, std::max(0, g.frameW - kFrameScrollBarWidth - 2 * g.marginW),
                      std::max(0, g.frameH - 2 * g.marginH)};
    StoreRect(sub->m_rcPage, layout);
    int height = 0;
    ReleaseLayoutObjects(*sub, dc.get());
    if (sub->m_pPageText && sub->m_nPageTextLength > 0) {
      LayoutUntilStable(sub->m_pPageText, sub->m_nPageTextLength, layout, *dc, *sub);
      height = layout.Height();
    }
    std::shared_ptr<FrameScrollBar>& bar = page.m_FrameScrollBars[i];
    if (!bar) {
      bar = std::make_shared<FrameScrollBar>();
      bar->id = i;
      page.m_FrameScrollPos[i] = 0;
    }
    PlaceScrollBar(*bar, g);
    bar->rangeMax = std::max(0, height);
    bar->paneHeight = g.frameH;
    if (!bar->control) {
      bar->control = std::make_unique<plat::ScrollBarCtrl>();
      bar->control->Create(this, bar->rect, static_cast<unsigned>(i));
    }
    // The last position shows the sub-page's bottom at the pane's bottom.
    bar->control->SetScrollRange(0, std::max(0, height - g.frameH));
    bar->control->SetPageSize(g.frameH);
    bar->control->SetScrollPos(page.m_FrameScrollPos[i]);
    page.m_FrameScrollPos[i] = bar->control->GetScrollPos();
    bar->control->MoveWindow(bar->rect);
    bar->control->ShowWindow(g.frameH < bar->rangeMax);
    if (sub->m_pPageText && sub->m_bFramesetPage) LayOutFramesAt(*sub, depth + 1);
    if (sub->m_bAnimated) page.m_bAnimated = 1;
  }
}

void CQuorinView::DrawSubPages(plat::Dc& attrDc, PageRecord& page, plat::Dc& dc, plat::Point origin,
                               const plat::Rect& pageRect, const plat::Rect& clip) {
  (void)attrDc, (void)pageRect, (void)clip;
  const int count = std::min({page.m_nFrameCount, static_cast<int>(page.m_SubPages.size()),
                              static_cast<int>(page.m_FrameScrollBars.size())});
  for (int i = 0; i < count; ++i) {
    PageRecord* sub = page.m_SubPages[i].get();
    if (!sub || sub == &page || !page.m_FrameScrollBars[i]) continue;
    const FrameGeometry g = GeometryOf(page, i);
    FrameScrollBar& bar = *page.m_FrameScrollBars[i];
    PlaceScrollBar(bar, g);
    bar.visible = g.frameH < bar.rangeMax;
    if (bar.control) {
      bar.control->MoveWindow(bar.rect);
      bar.control->ShowWindow(bar.visible);
    }
    const int scrollPos = std::clamp(page.m_FrameScrollPos[i], 0, std::max(0, bar.rangeMax));
    const int saved = dc.SaveDC();
    dc.IntersectClipRect({g.view.left - g.marginW - origin.x, g.view.top - g.marginH - origin.y,
                          g.view.right + g.marginW - origin.x, g.view.bottom + g.marginH - origin.y});
    int r = sub->m_nBgRed, gr = sub->m_nBgGreen, b = sub->m_nBgBlue;
    if (dc.GetDeviceCaps(plat::BITSPIXEL) * dc.GetDeviceCaps(plat::PLANES) < 9) r -= r % 51, gr -= gr % 51, b -= b % 51;
    const plat::ColorRef background = plat::RGB(r, gr, b);
    const plat::Rect frameArea{g.frameX + page.m_rcClient[0] - origin.x, g.frameY + page.m_rcClient[1] - origin.y,
                               g.frameX + g.frameW + page.m_rcClient[0] - origin.x,
                               g.frameY + g.frameH + page.m_rcClient[1] - origin.y};
    if (!TileFrameBackground(*sub, dc, frameArea)) dc.FillSolidRect(frameArea, background);
    dc.IntersectClipRect({g.view.left - origin.x, g.view.top - origin.y, g.view.right - origin.x,
                          g.view.bottom - origin.y});
    sub->m_ptScrollOrigin[0] = origin.x - g.view.left;
    sub->m_ptScrollOrigin[1] = origin.y + scrollPos - g.view.top;
    dc.SetBkColor(background);
    dc.SetBkMode(plat::TRANSPARENT);
    if (sub->m_pPageText && sub->m_nPageTextLength > 0) {
      const int paintW = std::max(0, g.frameW - kFrameScrollBarWidth);
      plat::Rect subPage{0, 0, paintW, g.frameH};
      const plat::Rect subClip{0, scrollPos, paintW, g.frameH + scrollPos};
      // The drawing primitives skip what lies outside the band from the
      // window's top to the frame's bottom.
      int keep[4];
      std::copy(sub->m_rcClient, sub->m_rcClient + 4, keep);
      sub->m_rcClient[1] = 0;
      FormatPage(sub->m_pPageText, sub->m_nPageTextLength, subPage, subClip, dc, *sub, 1);
      std::copy(keep, keep + 4, sub->m_rcClient);
      if (sub->m_bFramesetPage) DrawSubPages(attrDc, *sub, dc, origin, subPage, subClip);
    }
    if (sub->m_bAnimated) page.m_bAnimated = 1;
    dc.RestoreDC(saved);
  }
}

void CQuorinView::LayOutFramesAfterUpdate(bool wasFramesetPage) {
  if (m_Browse.m_bBrowseMode && m_Page.m_pOwnText && m_Page.m_bFramesetPage) LayOutFrames(m_Page);
  if (wasFramesetPage == (m_Page.m_bFramesetPage != 0)) return;
  // A frameset page and a normal page use different menus.
  if (auto* frame = dynamic_cast<plat::ChildFrame*>(GetParentFrame()))
    if (plat::MainFrame* main = frame->GetMDIFrame()) main->OnUpdateFrameMenu();
}

bool CQuorinView::OnMouseWheel(unsigned flags, int delta, plat::Point point) {
  if (m_Browse.m_bBrowseMode && m_Page.m_pOwnText && m_Page.m_bFramesetPage && ScrollFrameAt(m_Page, delta, point, 0))
    return true;
  return plat::ScrollView::OnMouseWheel(flags, delta, point);
}

bool CQuorinView::ScrollFrameAt(PageRecord& page, int delta, plat::Point point, int depth) {
  if (depth >= kMaxFrameNesting) return false;
  const plat::Point origin{m_Page.m_ptScrollOrigin[0], m_Page.m_ptScrollOrigin[1]};
  const int count = std::min({page.m_nFrameCount, static_cast<int>(page.m_SubPages.size()),
                              static_cast<int>(page.m_FrameScrollBars.size())});
  for (int i = 0; i < count; ++i) {
    PageRecord* sub = page.m_SubPages[i].get();
    if (!sub || !page.m_FrameScrollBars[i]) continue;
    const FrameGeometry g = GeometryOf(page, i);
    const plat::Rect area{g.view.left - g.marginW - origin.x, g.view.top - g.marginH - origin.y,
                          g.view.right + g.marginW - origin.x, g.view.bottom + g.marginH - origin.y};
    if (!area.Contains(point)) continue;
    // A nested frameset page passes the wheel on to its own frames.
    if (sub->m_bFramesetPage && ScrollFrameAt(*sub, delta, point, depth + 1)) return true;
    const int line = std::max(1, m_nBaseLineHeight);
    const int limit = std::max(0, page.m_FrameScrollBars[i]->rangeMax - g.frameH);
    int& pos = page.m_FrameScrollPos[i];
    const int next = std::clamp(pos - delta * 3 / 120 * line, 0, limit);
    if (next == pos) return false;
    pos = next;
    if (page.m_FrameScrollBars[i]->control) page.m_FrameScrollBars[i]->control->SetScrollPos(pos);
    Invalidate(true);
    return true;
  }
  return false;
}

int FramePaneScrollTarget(unsigned code, int thumbPos, int current, int paneHeight, int minimum, int maximum) {
  const int line = paneHeight / 10, page = 3 * paneHeight / 4;
  switch (code) {
    case plat::SB_LINEUP: return std::max(minimum, current - line);
    case plat::SB_LINEDOWN: return std::min(maximum, current + line);
    case plat::SB_PAGEUP: return std::max(minimum, current - page);
    case plat::SB_PAGEDOWN: return std::min(maximum, current + page);
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: return std::clamp(thumbPos, minimum, maximum);
    case plat::SB_TOP: return minimum;
    case plat::SB_BOTTOM: return maximum;
    default: return -1;
  }
}

bool CQuorinView::ScrollFramePane(PageRecord& page, unsigned code, int thumbPos, plat::ScrollBarCtrl* control,
                                  int depth) {
  if (depth >= kMaxFrameNesting) return false;
  const int count = std::min(page.m_nFrameCount, static_cast<int>(page.m_FrameScrollBars.size()));
  for (int i = 0; i < count; ++i) {
    FrameScrollBar* bar = page.m_FrameScrollBars[i].get();
    if (bar && bar->control.get() == control) {
      int minimum = 0, maximum = 0;
      control->GetScrollRange(&minimum, &maximum);
      if (static_cast<int>(page.m_FrameScrollPos.size()) <= i) page.m_FrameScrollPos.resize(i + 1, 0);
      const int next =
          FramePaneScrollTarget(code, thumbPos, page.m_FrameScrollPos[i], bar->paneHeight, minimum, maximum);
      if (next < 0) return true;
      control->SetScrollPos(next);
      page.m_FrameScrollPos[i] = next;
      return true;
    }
    PageRecord* sub = i < static_cast<int>(page.m_SubPages.size()) ? page.m_SubPages[i].get() : nullptr;
    if (sub && sub != &page && ScrollFramePane(*sub, code, thumbPos, control, depth + 1)) return true;
  }
  return false;
}

void CQuorinView::OnVScroll(unsigned code, int thumbPos, plat::ScrollBarCtrl* bar) {
  // The view's own bars reach it through the scroll view; these are the panes'.
  if (bar && ScrollFramePane(m_Page, code, thumbPos, bar, 0)) Invalidate(true);
}

void CQuorinView::OnDestroy() {
  DeleteFrameScrollBars(m_Page);
  plat::ScrollView::OnDestroy();
}
