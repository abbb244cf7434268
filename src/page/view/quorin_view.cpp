#include "page/view/quorin_view.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "page/editing/tokens.h"
#include "page/view/quorin_doc.h"
#include "page/view/caret_place.h"
#include "page/view/handlers_common.h"
#include "page/view/input/browse_page.h"
#include "page/view/layout_state.h"
#include "page/view/page_download.h"
#include "page/view/page_sound.h"
#include "page/view/paint_pass.h"
#include "platform/framework/frame_wnd.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/dialog.h"

namespace {

std::vector<CQuorinView::CommandFamily>& CommandFamilies() {
  static std::vector<CQuorinView::CommandFamily> families;
  return families;
}

}  // namespace

void CQuorinView::AddCommandFamily(CommandFamily family) {
  auto& families = CommandFamilies();
  if (std::find(families.begin(), families.end(), family) == families.end()) families.push_back(family);
}

CQuorinView::CQuorinView() {
  SetPageDefaults(m_Page);
  MapPrintCommands();
  MapViewCommands();
  MapEditingCommands();
  MapBrowseCommands();
  for (CommandFamily family : CommandFamilies()) (this->*family)();
  plat::IniFile& settings = plat::UserSettings();
  Configure(ViewOptionsFromSettings(settings.GetInt("Settings", "default_browser", 0),
                                    settings.GetInt("Settings", "cursor_r", 0), settings.GetInt("Settings", "cursor_g", 0),
                                    settings.GetInt("Settings", "cursor_b", 0)));
}

ViewOptions ViewOptionsFromSettings(int defaultBrowser, int red, int green, int blue) {
  ViewOptions options;
  options.browserMode = defaultBrowser == 1 ? kRenderExplorer : kRenderNavigator;
  options.caretColor = plat::RGB(red, green, blue);
  return options;
}

void CQuorinView::Configure(const ViewOptions& options) {
  m_Options = options;
  m_Display.m_nBrowserMode = options.browserMode;
  m_Caret.m_crCaret = options.caretColor;
  m_Display.m_strInstallFolder = options.installFolder;
}

CQuorinView::~CQuorinView() { ReleasePageResources(); }

// Dialogs, a download, a sound, sub-pages, layout objects, caches and
// downloaded files.
void CQuorinView::ReleasePageResources() {
  if (m_Tools.m_pIntlCharsDlg) m_Tools.m_pIntlCharsDlg->DestroyWindow();
  if (m_Tools.m_pSpellDlg) m_Tools.m_pSpellDlg->DestroyWindow();
  CancelDownload(m_Download);
  StopBackgroundSound(m_Browse, m_Page);
  FreeSubPages(m_Page);
  ReleaseLayoutObjects(m_Page, nullptr);
  ClearBrowseCaches(m_Browse);
  DeleteDownloadedFiles(m_Download);
  m_TableMeasures.Clear();
  m_TableMeasures.simpleCells.Clear();
  m_RememberedTags = {};
  m_MeasuredRuns = {};  // the page's per-byte widths go with its record
}

void CQuorinView::ForgetLayoutResults() {
  m_Checkpoints.Clear();
  m_TableMeasures.Clear();
}

void CQuorinView::ReleaseKeptRoom() {
  m_Checkpoints.Release();
  m_Layout.m_TableListSpares = {};
  // The measured tables go with the room of their runs (the cells of a
  // table's last run, saved lists, start states).
  m_TableMeasures = {};
}

void CQuorinView::ResetForNewPage() {
  ReleasePageResources();

  ResetPageKeepingRoom(m_Page);

  m_Display = {};
  m_FrameEdit = {};
  // The drop handler is installed once, by the image commands, when the view is made.
  auto dropHandler = std::move(m_Mouse.m_DropFileHandler);
  m_Mouse = {};
  m_Mouse.m_DropFileHandler = std::move(dropHandler);
  m_Caret = {};
  m_Edit = {};
  m_Browse = {};
  m_Tools = {};
  m_Paint = {};
  m_Layout.m_AnchorNames.clear();
  m_Layout.m_WarnedAnchors.clear();
  m_Layout.m_ReferencedFolders.clear();
  m_Layout.m_LinkFolders.Clear();
  m_Layout.m_strTitle.clear();
  m_Download.m_pDownload = NewDownloadRequest();
  m_Download.m_bDownloading = m_Download.m_nDownloadKind = 0;
  m_Download.m_bFrameSourceDownload = m_Download.m_bAddUrlToList = 0;
  m_Download.m_strDownloadKey.clear(), m_Download.m_strDownloadFile.clear(), m_Download.m_strQueuedUrl.clear();

  m_nFullLayouts = 0;
  m_CaretlessRecords = {};
  m_bSettlingBars = m_bSizeChanged = false;
  m_szSettledFor = {-1, -1};
  m_nPageHeight = m_nBaseLineHeight = m_nBaseAscent = 0;
  m_bPaintStoppedEarly = false;
  m_nPrintPages = 1;
  // Nothing to scroll, at the origin, no bar kept.
  KeepScrollBarsShown({});
  SetScrollPositionRaw({0, 0});
  SetScrollSizes({0, 0}, {0, 0}, {0, 0});
  Configure(m_Options);
}

CQuorinDoc* CQuorinView::GetQuorinDoc() const { return dynamic_cast<CQuorinDoc*>(GetDocument()); }

const char* CQuorinView::ViewText(int* length) const {
  if (m_Page.m_pOwnText) {
    *length = m_Page.m_nOwnTextLength;
    return m_Page.m_pOwnText;
  }
  CQuorinDoc* doc = GetQuorinDoc();
  *length = doc && doc->m_pText ? doc->m_nLength : 0;
  return doc ? doc->m_pText : nullptr;
}

const TextJournal* CQuorinView::DocJournalOf(const char* text) const {
  const CQuorinDoc* doc = GetQuorinDoc();
  return !m_Page.m_pOwnText && doc && doc->m_pText && text == doc->m_pText ? &doc->Journal() : nullptr;
}

std::string_view CQuorinView::ShownText() const {
  int length = 0;
  const char* text = ViewText(&length);
  return text ? std::string_view(text, static_cast<size_t>(length)) : std::string_view();
}

PageRecord* CQuorinView::GetPage(int frameIndex) {
  if (frameIndex < 0) return &m_Page;
  return m_Browse.m_bBrowseMode ? GetPage(&m_Page, frameIndex) : nullptr;
}

LinkContext CQuorinView::GetLinkContext() const {
  LinkContext ctx;
  ctx.browseMode = m_Browse.m_bBrowseMode != 0;
  ctx.location = m_Browse.m_strLocation;
  ctx.installFolder = m_Display.m_strInstallFolder;
  if (CQuorinDoc* doc = GetQuorinDoc()) {
    ctx.documentPath = doc->GetPathName();
    ctx.ptlLocal = &doc->m_PtlLocal;
    ctx.ptlServer = &doc->m_PtlServer;
  }
  return ctx;
}

std::string CQuorinView::MakeAbsolutePathForPage(const std::string& link) const {
  return MakeAbsolutePath(GetLinkContext(), link);
}

void CQuorinView::OnInitialUpdate() {
  plat::ScrollView::OnInitialUpdate();
  CQuorinDoc* doc = GetQuorinDoc();
  if (doc && doc->m_bConverted) {
    doc->MakeUntitled();
    doc->m_bConverted = 0;
  }
  if (doc && doc->m_bTestPage) {
    // A test page: the view browses its own copy of the text.
    m_Browse.m_bBrowseMode = 1;
    const int length = doc->m_nLength;
    TakeOwnText(m_Browse, m_Page, doc->TakeText(), length);
    doc->m_bTestPage = 0;
    OnUpdate(nullptr, {}, nullptr);
  }
  DragAcceptFiles(true);
  SetTimer(1, 100);
}

void CQuorinView::OnUpdate(plat::View*, const plat::UpdateHint& hint, void*) {
  PageRecord& page = m_Page;
  const int n = hint.count, p = hint.position;
  switch (hint.kind) {
    case HINT_INSERTED:
      m_bFollowingEdit = true;
      if (page.m_nCaret >= p) page.m_nCaret += n;
      if (page.m_nSelEnd != -1 && page.m_nSelEnd >= p) page.m_nSelEnd += n;
      return;
    case HINT_DELETED:
      m_bFollowingEdit = true;
      if (page.m_nCaret >= p + n) page.m_nCaret -= n;
      if (page.m_nSelEnd != -1 && page.m_nSelEnd >= p + n) page.m_nSelEnd -= n;
      return;
    case HINT_UNDO_SAVED: {
      for (int i = 0; i <= 8; ++i)
        m_Edit.m_UndoCaret[i] = m_Edit.m_UndoCaret[i + 1], m_Edit.m_UndoSelEnd[i] = m_Edit.m_UndoSelEnd[i + 1];
      CQuorinDoc* doc = GetQuorinDoc();
      const int top = doc ? std::clamp(doc->m_nUndoTop, 0, 10) : 9;
      m_Edit.m_UndoCaret[top] = page.m_nCaret, m_Edit.m_UndoSelEnd[top] = page.m_nSelEnd;
      return;
    }
    case HINT_UNDO_RESTORED: {
      CQuorinDoc* doc = GetQuorinDoc();
      const int top = doc ? std::clamp(doc->m_nUndoTop, 0, 10) : 9;
      page.m_nCaret = m_Edit.m_UndoCaret[top], page.m_nSelEnd = m_Edit.m_UndoSelEnd[top];
      return;
    }
    default:
      break;
  }
  page.m_pBgImage = nullptr, page.m_pBgRows = nullptr, page.m_nBgWidth = page.m_nBgHeight = 0;
  m_Paint.m_BgTile = {};
  page.m_nGoalX = -1;
  auto dc = plat::MakeMeasureDc();
  const bool wasFramesetPage = page.m_bFramesetPage != 0;
  const ShownPlace before{GetScrollPosition(), m_Paint.m_ptCaretBar, m_Paint.m_nCaretBarHeight, m_nFullLayouts,
                          page.m_nSelEnd};
  // The format marks frame the form and the table the caret stands in, over
  // the whole element: an edit that takes the caret out of one or into
  // another (Enter before a form) changes them beyond the lines it changed.
  const bool framedBefore = page.m_bCaretInForm != 0;
  const int tableBefore = page.m_nTableAtCaret;
  LayOutAndSettleBars(*dc, m_bSizeChanged);
  LayOutFramesAfterUpdate(wasFramesetPage);
  // An edit asks to see the caret before its layout has run (typing defers
  // it): this layout knows the caret's place, so it answers the request.
  if (page.m_bScrollToCaret && page.m_nCaret >= 0) {
    page.m_bScrollToCaret = 0;
    ScrollCaretIntoView(false);
  }
  InvalidateLaidOut(before);
  const bool framesMoved = (page.m_bCaretInForm != 0) != framedBefore || page.m_nTableAtCaret != tableBefore;
  if (framesMoved && handlers::ShowsFormatMarks(*this)) Invalidate(true);
}

namespace {

// A glyph may reach a little above or below its line (an accent, an italic's slant).
constexpr int kOverhang = 4;

}  // namespace

void CQuorinView::InvalidateLaidOut(const ShownPlace& before) {
  const ChangedBand& band = m_Checkpoints.changed;
  const plat::Point scroll = GetScrollPosition();
  // Only typed text, here or in another view, and the first caret placed on
  // a page laid out without one, change no more than the drawing of the
  // band and the caret: a selection is drawn by offsets, which the text
  // moved under it on lines the layout left where they were (a key that
  // keeps the selection and types before its end).
  const bool edit = (m_bTypingLayout || m_bFollowingEdit || m_Checkpoints.caretStarted) && before.selEnd == -1 &&
                    m_Page.m_nSelEnd == -1;
  // A wider or taller page changes the scroll bars, not what the view shows.
  const bool onlyBand = edit && band.known && m_nFullLayouts == before.layouts + 1 && scroll == before.scroll &&
                        !m_Page.m_bFramesetPage;
  m_bFollowingEdit = false;
  if (!onlyBand) return Invalidate(true);
  const plat::Rect client = GetClientRect();
  if (band.bottom > band.top) {
    const int top = std::max(client.top, band.top - scroll.y - kOverhang);
    const int bottom = band.bottom == INT_MAX ? client.bottom
                                              : std::min(client.bottom, band.bottom - scroll.y + kOverhang);
    if (bottom > top) InvalidateRect({client.left, top, client.right, bottom}, true);
  }
  // The caret bar goes from where it was drawn to where it stands now. The
  // bar drawn may reach below the band (its height is the caret's font's,
  // which may be taller than the lines the band holds): all of it is drawn over.
  auto inBand = [&](int y) { return y >= band.top && y < band.bottom; };
  if (!inBand(before.caretBar.y) || before.caretBar.y + before.caretBarHeight > band.bottom)
    InvalidateCaretLine(before.caretBar.y, before.caretBarHeight);
  if (m_Page.m_nCaret >= 0 && !inBand(m_Page.m_ptCaret[1])) InvalidateCaretLine(m_Page.m_ptCaret[1]);
}

void CQuorinView::InvalidateCaretLine(int y, int barHeight) {
  const int lines = LineCountOf(m_Page);
  const auto ys = m_Page.m_LineY.begin();
  const auto after = std::upper_bound(ys, ys + lines, y);
  const size_t i = static_cast<size_t>(after - ys) - 1;
  // A caret in a table cell stands on a line of its cell's own: the strip is not known.
  if (after == ys || y >= m_Page.m_LineY[i] + m_Page.m_LineBottom[i] - m_Page.m_LineTop[i]) return Invalidate(true);
  const plat::Rect client = GetClientRect();
  const int scrollY = GetScrollPosition().y;
  const int top = m_Page.m_LineY[i] - scrollY - kOverhang;
  const int bottom = std::max(m_Page.m_LineY[i] + m_Page.m_LineBottom[i] - m_Page.m_LineTop[i], y + barHeight) -
                     scrollY + kOverhang;
  InvalidateRect(plat::Rect{client.left, top, client.right, bottom}.Intersected(client), true);
}

// A page that follows the window's width decides its own scroll bars: a bar
// narrows (the vertical one) or shortens (the horizontal one) the area the
// page is laid out in, and the page laid out there may need other bars. An
// edit lays the page out beside the bars it shows; only when that layout
// needs other bars is it laid out once more, beside those, and the bars that
// second layout needs are the ones shown. A resize starts from the whole area,
// so that a page that fits the window at its whole width shows no bar. A bar
// shows only for content wider or taller than the area beside the bars: except
// where the page swings (it needs the vertical bar at one width and not at the
// other), where the vertical bar stays, as browsers keep it, until the next resize.
void CQuorinView::LayOutAndSettleBars(plat::Dc& dc, bool fromFullArea) {
  m_bSettlingBars = true;
  if (fromFullArea) KeepScrollBarsShown({});
  const Bars kept = KeptBars();
  Bars bars = fromFullArea ? Bars{} : GetShownBars();
  bars.vertical = bars.vertical || kept.vertical;
  plat::Size area{-1, -1};
  // Lays out beside `b` unless the page already is at that size; the bars
  // the laid-out page needs (beside a kept bar, with it).
  auto layOut = [&](Bars b) {
    const plat::Size next = ClientSizeBeside(b);
    if (next.cx != area.cx || next.cy != area.cy) {
      area = next;
      const plat::Rect client{0, 0, area.cx, area.cy};
      m_Page.m_rcClient[0] = 0, m_Page.m_rcClient[1] = 0;
      m_Page.m_rcClient[2] = area.cx, m_Page.m_rcClient[3] = area.cy;
      FullRelayout(dc, client);
    }
    return BarsFor(GetTotalSize(), kept);
  };
  const Bars need = layOut(bars);
  if (need != bars) {
    // Beside another vertical bar the page has another width: a page that
    // only fills the area it was laid out in fits beside the bar too, one
    // wider than the whole area does not.
    const bool wider = GetTotalSize().cx > GetFullClientSize().cx;
    const Bars next{need.vertical == bars.vertical ? need.horizontal : wider, need.vertical};
    const Bars again = layOut(next);
    if (again.vertical != next.vertical) {
      // Beside the vertical bar the page needs none, without it it needs one
      // (or the other way round): the bar stays, the page laid out beside it.
      KeepScrollBarsShown({false, true});
      layOut({again.horizontal, true});
    }
  }
  m_szSettledFor = GetFullClientSize();
  m_bSettlingBars = false;
  // The sizes again, now clamped and shown beside the bars settled on.
  SetScaledScrollSizes(GetTotalSize(), GetPageSize(), GetLineSize());
}

void CQuorinView::FullRelayout(plat::Dc& dc, const plat::Rect& client) {
  ++m_nFullLayouts;
  int length = 0;
  const char* text = ViewText(&length);
  if (!text || length <= 0) {
    ReleaseLayoutObjects(m_Page, &dc);
    // No body tag gives the page its colour: the page reset's default, as on any page without one.
    m_Page.m_nBgRed = m_Page.m_nBgGreen = m_Page.m_nBgBlue = PageRecord::kDefaultBackground;
    m_nPageHeight = 0;
    SetScaledScrollSizes({100, 100}, {10, 10}, {1, 1});
    return;
  }
  plat::Rect pageRect = client;
  // A page without a caret is walked with it behind all its text (kCaretBehindText).
  const bool caretless = m_Page.m_nCaret < 0 && m_Page.m_nSelEnd < 0;
  m_bWalkCaretBehindText = caretless;
  if (caretless) m_Page.m_nCaret = kCaretBehindText;
  // A layout that goes on from a point stops where a first one would: where
  // it meets the slices laid out before, or the rest goes on in slices.
  m_Checkpoints.stop = FirstSliceStop(caretless, length, client);
  if (!ResumeLayout(text, length, pageRect, dc)) {
    ReleaseLayoutObjects(m_Page, &dc);
    // The walk records its resumable points for the next edit.
    m_Checkpoints.readEnd = 0, m_Checkpoints.nextPos = 0, m_Checkpoints.recording = true;
    LayoutUntilStable(text, length, pageRect, dc, m_Page);
    m_Checkpoints.valid = !m_Checkpoints.points.empty();
    m_Checkpoints.text.Keep({text, static_cast<size_t>(length)}, DocJournalOf(text));
    m_Checkpoints.client = client;
    m_Checkpoints.display = LayoutDisplayKey();
  }
  m_Checkpoints.stop = {};
  m_bWalkCaretBehindText = false;
  if (m_Page.m_nCaret == kCaretBehindText) m_Page.m_nCaret = -1;
  m_Checkpoints.caretless = caretless;
  SetLaidOutSize(pageRect, client);
  if (m_Checkpoints.unfinished) SetTimer(kLayoutSliceTimerId, 0);
}

void CQuorinView::SetLaidOutSize(const plat::Rect& pageRect, const plat::Rect& client) {
  // Scroll ranges are 32-bit: a page of any height scrolls pixel by pixel.
  const int height = pageRect.Height();
  m_nPageHeight = height;
  const int cw = client.Width(), ch = client.Height();
  SetScaledScrollSizes({m_Page.m_nMaxX, height}, {cw * 3 / 4, ch * 3 / 4}, {cw / 10, ch / 10});
}

void CQuorinView::SetScaledScrollSizes(plat::Size total, plat::Size page, plat::Size line) {
  total.cx = std::abs(total.cx), total.cy = std::abs(total.cy);
  page.cx = std::abs(page.cx), page.cy = std::abs(page.cy);
  line.cx = std::abs(line.cx), line.cy = std::abs(line.cy);
  if (page.cx == 0) page.cx = total.cx / 10;
  if (page.cy == 0) page.cy = total.cy / 10;
  if (line.cx == 0) line.cx = page.cx / 10;
  if (line.cy == 0) line.cy = page.cy / 10;
  // The framework clamps the position by the whole client area; the page
  // keeps its position and clamps it by the room beside the bars it shows.
  // While the bars are being settled, by the room beside both: a position
  // at the page's end that a bar made room for stays for the settled bars.
  const plat::Point keep = GetScrollPosition();
  SetScrollSizes(total, page, line);
  const plat::Size client = ClientSizeBeside(m_bSettlingBars ? Bars{true, true} : BarsFor(total, KeptBars()));
  SetScrollPositionRaw({std::clamp(keep.x, 0, std::max(0, total.cx - client.cx)),
                        std::clamp(keep.y, 0, std::max(0, total.cy - client.cy))});
  UpdateScrollBars();
}

void CQuorinView::UpdateScrollBars() {
  // While the bars are being settled they stay as they are: the view's own
  // layouts decide them once, at the end.
  if (m_bSettlingBars) return;
  const plat::Size total = GetTotalSize();
  const Bars bars = BarsFor(total, KeptBars());
  const plat::Size client = ClientSizeBeside(bars);
  const plat::Point pos = GetScrollPosition();
  SetScrollBar(true, std::max(0, total.cx - client.cx), client.cx, GetLineSize().cx, pos.x, bars.horizontal);
  SetScrollBar(false, std::max(0, total.cy - client.cy), client.cy, GetLineSize().cy, pos.y, bars.vertical);
}

bool CQuorinView::OnScrollBy(plat::Size delta, bool doScroll) {
  // Positions count in pixels on both axes: the framework's scroll as it is.
  return plat::ScrollView::OnScrollBy(delta, doScroll);
}

void CQuorinView::OnSize(unsigned type, int cx, int cy) {
  // The view's own bars moving the client edge while it settles them are no
  // new size: the settling counted them in already.
  if (m_bSettlingBars) return;
  const plat::Size full = GetFullClientSize();
  if (full.cx == m_szSettledFor.cx && full.cy == m_szSettledFor.cy) {
    plat::ScrollView::OnSize(type, cx, cy);
    return;
  }
  // Every new size lays the page out again, starting from the whole width.
  m_bSizeChanged = true;
  OnUpdate(nullptr, {}, nullptr);
  m_bSizeChanged = false;
}

int CQuorinView::OnMouseActivate() {
  plat::FrameWnd* frame = GetParentFrame();
  const bool wasActive = frame && frame->GetActiveView() == this;
  const int result = plat::ScrollView::OnMouseActivate();
  if (wasActive && !HasFocus()) {
    // The first click into an unfocused page only focuses it.
    frame->SetActiveView(this);
    SetFocus();
    return plat::MA_ACTIVATEANDEAT;
  }
  return result;
}

bool CQuorinView::OnEraseBkgnd(plat::Dc&) { return true; }  // OnDraw covers every pixel

void CQuorinView::OnDraw(plat::Dc& dc) {
  // The paint under way shows a typed key's layout; a layout going on in
  // slices it shows as far as it got.
  if (m_Edit.m_bTypingPending) RunPendingLayout(false);
  dc.SetViewportOrg(0, 0);
  PaintPage(dc, dc.GetClipBox());
  PaintMouseOverlay(m_Mouse.m_Overlay, GetScrollPosition(), dc);
  // The titles' modified mark goes out once this paint is on the screen.
  if (m_Edit.m_bTitlesAfterPaint) SetTimer(kTitleTimerId, 0);
  m_Paint.m_nLastPaintTime = static_cast<unsigned>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

void CQuorinView::PaintPage(plat::Dc& dc, const plat::Rect& clipBox) {
  PageRecord& page = m_Page;
  const plat::Rect client = GetClientRect();
  page.m_rcClient[0] = client.left, page.m_rcClient[1] = client.top;
  page.m_rcClient[2] = client.right, page.m_rcClient[3] = client.bottom;
  int r = page.m_nBgRed, g = page.m_nBgGreen, b = page.m_nBgBlue;
  if (dc.GetDeviceCaps(plat::BITSPIXEL) * dc.GetDeviceCaps(plat::PLANES) < 9) r -= r % 51, g -= g % 51, b -= b % 51;
  const plat::ColorRef background = plat::RGB(r, g, b);
  const plat::Point pos = GetScrollPosition();
  page.m_ptScrollOrigin[0] = pos.x;
  page.m_ptScrollOrigin[1] = pos.y;
  plat::Rect clip = clipBox;
  clip.left += page.m_ptScrollOrigin[0], clip.right += page.m_ptScrollOrigin[0];
  clip.top += page.m_ptScrollOrigin[1], clip.bottom += page.m_ptScrollOrigin[1];
  dc.SetBkColor(background);
  dc.SetBkMode(plat::TRANSPARENT);
  if (m_Paint.m_BgTile.width > 0 && m_Paint.m_BgTile.height > 0 && m_Paint.m_BgTile.bits)
    PaintBackgroundTiles(m_Paint, page, dc, clipBox);
  else
    dc.FillSolidRect(clipBox, background);
  int length = 0;
  const char* text = ViewText(&length);
  if (!text || length <= 0) return;
  plat::Rect pageRect = client;
  // The caret may have moved since the layout (a click, a key): its place
  // and a selected image's box follow it before anything is drawn.
  PlaceCaret(page, std::string_view(text, static_cast<size_t>(length)));
  m_bCaretRecordsKept = m_KeptCaretRecords.Describe(text, length, page.m_nCaret, page.m_nSelEnd);
  {
    // The walk's many runs of text share one painter.
    struct KeptTextPainter {
      plat::Dc& dc;
      explicit KeptTextPainter(plat::Dc& d) : dc(d) { dc.KeepTextPainter(true); }
      ~KeptTextPainter() { dc.KeepTextPainter(false); }
    } kept(dc);
    m_Paint.m_bCaretBarDrawn = false;
    FormatPage(text, length, pageRect, clip, dc, page, 1);
  }
  // A bar reaching out of the area painted is drawn whole by the next paint:
  // the area was the strip of its line (or strips around it), and the bar
  // is taller.
  if (m_Paint.m_bCaretBarDrawn) {
    const plat::Rect bar = plat::Rect{m_Paint.m_ptCaretBar.x - pos.x, m_Paint.m_ptCaretBar.y - pos.y,
                                      m_Paint.m_ptCaretBar.x - pos.x + kCaretBarWidth,
                                      m_Paint.m_ptCaretBar.y - pos.y + m_Paint.m_nCaretBarHeight}
                               .Intersected(client);
    if (bar.Intersected(clipBox) != bar || !dc.ShowsWholeRect(bar)) InvalidateRect(bar, true);
  }
  if (m_bCaretRecordsKept) m_KeptCaretRecords.GiveBack(page);
  else if (!m_bPaintStoppedEarly || CaretRecordsDone(page)) m_KeptCaretRecords.Keep(page);
  m_bCaretRecordsKept = false;
  if (m_Browse.m_bBrowseMode && page.m_pOwnText && page.m_bFramesetPage)
    DrawSubPages(dc, page, dc, {page.m_ptScrollOrigin[0], page.m_ptScrollOrigin[1]}, pageRect, clip);
}
