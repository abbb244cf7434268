// The animation view and its playback, and the animation window that holds
// it above the frame list.
#include <algorithm>
#include <cstring>

#include "imagefiles/app_palette.h"
#include "imagefiles/dib_image.h"
#include "imagefiles/row_buffer.h"
#include "library/dib8_rect.h"
#include "library/gif_anim_lib.h"
#include "platform/framework/menu.h"
#include "platform/gdi/dc.h"

namespace {

// SetTimer takes the period in milliseconds, while frame delays count in hundredths of a second;
// kTickHundredths is the same period in the delays' unit (100 ms = 10) and must change together
// with it.
constexpr unsigned kPlayTimer = 1, kPlayTimerMs = 100;
constexpr int kTickHundredths = 10;
constexpr unsigned ID_ANIM_PREVIEW = 33208, ID_MODULE_PANE = 33157;
// Commands the view hands to the frame list below it.
constexpr unsigned kForwarded[] = {33204, 33203, 33207, 33206, 33205, 33108, 33236};

// Draws 8-bit application palette rows, bottom row first, at the top-left.
void DrawIndexRows(plat::Dc& dc, const uint8_t* bits, int w, int h) {
  // The header is shared by its other users, so its fields are borrowed for this one draw and put
  // back afterwards.
  BitmapInfo& header = g_PalIndexBitmapInfo;
  const BitmapInfoHeader saved = header.bmiHeader;
  header.bmiHeader.biWidth = w;
  header.bmiHeader.biHeight = h;
  header.bmiHeader.biBitCount = 8;
  // Rows are padded to 4 bytes: an image 5 wide and 3 high has a stride of 8 and a size of 24
  // bytes, not 15.
  header.bmiHeader.biSizeImage = static_cast<uint32_t>(DibStride(w, 8)) * h;
  DrawRgbRow(dc, 0, 0, w, h, 0, 0, 0, h, bits, &header, DIB_PAL_COLORS);
  header.bmiHeader = saved;
}

}  // namespace

CAnimView::CAnimView() {
  MapCommand(ID_ANIM_PREVIEW, &CAnimView::OnPreviewAnimation);
  AddUpdate(ID_ANIM_PREVIEW, ID_ANIM_PREVIEW, [this](plat::CmdUI& ui) {
    ui.Enable(Doc() && Doc()->FrameCount() > 1);
    ui.SetCheck(IsPlaying() ? 1 : 0);
  });
  // The list is looked up when a command arrives and not here, because during construction this
  // view has no frame yet and the list's pane is created after this one.
  for (unsigned id : kForwarded) {
    AddEntry(id, id, [this](unsigned command) {
      CGifListView* list = FrameList();
      return list && list->OnCmdMsg(command, plat::CmdPhase::Execute, nullptr);
    });
    AddUpdate(id, id, [this](plat::CmdUI& ui) {
      CGifListView* list = FrameList();
      // A command the list is missing for, or does not answer for, is greyed.
      if (!list || !list->OnCmdMsg(ui.m_nID, plat::CmdPhase::Update, &ui)) ui.Enable(false);
    });
  }
  AddUpdate(ID_MODULE_PANE, ID_MODULE_PANE, [](plat::CmdUI& ui) {
    ui.Enable(true);
    ui.SetText("Glimora");
  });
}

CAnimView::~CAnimView() = default;

// Relies on OnCreateClient putting the frame list in row 1, column 0. Both casts give null for
// another kind of frame or pane, so callers test the result.
CGifListView* CAnimView::FrameList() const {
  auto* frame = dynamic_cast<CAnimSplitterFrame*>(GetParentFrame());
  return frame ? dynamic_cast<CGifListView*>(frame->m_wndSplitter.GetPane(1, 0)) : nullptr;
}

void CAnimView::OnInitialUpdate() {
  plat::ScrollView::OnInitialUpdate();
  SetScrollSizes({100, 100});
  SetTimer(kPlayTimer, kPlayTimerMs);
}

void CAnimView::OnUpdate(plat::View*, const plat::UpdateHint&, void*) {
  CGifAnimLib* doc = Doc();
  if (doc && !doc->m_Composite.empty() &&
      (doc->m_CompositeWidth != doc->m_AnimWidth || doc->m_CompositeHeight != doc->m_AnimHeight)) {
    // MakeComposite returns before touching the buffer when the animation has no size. Clearing
    // first leaves it empty in that case, which OnDraw and OnTimer test for, instead of at the old
    // size.
    doc->m_Composite.clear();
    if (!doc->MakeComposite() && IsPlaying()) m_Remaining = kStopped;
  }
  SetScrollSizes({100, 100});
  Invalidate();
}

// While stopped the current frame's own image is drawn, and while playing the composite, which
// also holds what earlier frames left behind.
void CAnimView::OnDraw(plat::Dc& dc) {
  const CGifAnimLib* doc = Doc();
  if (!doc) return;
  const uint8_t* bits = nullptr;
  int w = 0, h = 0;
  if (!IsPlaying()) {
    const int i = doc->m_CurrentFrame;
    if (i < 0 || i >= doc->FrameCount() || !doc->m_Frames[i].pixels) return;
    // The image's own size: the recorded one may differ after its file changed.
    const FrameImage& image = *doc->m_Frames[i].pixels;
    bits = image.bits.data();
    w = image.width;
    h = image.height;
  } else {
    if (doc->m_Composite.empty()) return;
    bits = doc->m_Composite.data();
    w = doc->m_CompositeWidth;
    h = doc->m_CompositeHeight;
  }
  const plat::Rect client = GetClientRect();
  // The strips right of and below the image are whitened. With a 300 x 200 client and a 120 x 80
  // image they are 180 x 200 from x = 120 and 300 x 120 from y = 80; an image larger than the
  // client gives strips of zero size.
  const int r = std::max(client.right, w), b = std::max(client.bottom, h);
  dc.PatBlt(w, 0, r - w, b, plat::WHITENESS);
  dc.PatBlt(0, h, r, b - h, plat::WHITENESS);
  DrawIndexRows(dc, bits, w, h);
}

// Without a valid current frame the base class erases, since OnDraw paints nothing for such an
// index while stopped.
bool CAnimView::OnEraseBkgnd(plat::Dc& dc) {
  const CGifAnimLib* doc = Doc();
  if (doc && doc->m_CurrentFrame >= 0 && doc->m_CurrentFrame < doc->FrameCount()) return true;
  return plat::ScrollView::OnEraseBkgnd(dc);
}

// Needs a document, which both callers have checked for. The composite keeps its other pixels, so
// frames build up on one another.
void CAnimView::CopyFrameToComposite(int index) {
  CGifAnimLib* doc = Doc();
  if (index < 0 || index >= doc->FrameCount()) return;
  const AnimFrame& f = doc->m_Frames[index];
  // A frame without an image shows nothing; its delay still applies.
  if (!f.pixels || doc->m_Composite.empty()) return;
  // The size passed is the image's and not the recorded one, because CopyDib8Rect derives the
  // source stride from it. Parts outside the composite are clipped.
  CopyDib8Rect(doc->m_Composite.data(), doc->m_CompositeWidth, doc->m_CompositeHeight, f.pixels->bits.data(),
               f.left, f.top, f.pixels->width, f.pixels->height);
}

void CAnimView::OnPreviewAnimation() {
  CGifAnimLib* doc = Doc();
  if (!doc) return;
  if (IsPlaying()) {
    // m_CurrentFrame stays where playback was, so the view then shows that frame alone.
    m_Remaining = kStopped;
  } else if (doc->FrameCount() > 0 && doc->MakeComposite()) {
    doc->m_CurrentFrame = 0;
    // Any value above kStopped makes IsPlaying true, so this line starts the playback that OnTimer
    // carries on.
    m_Remaining = doc->m_Frames[0].delay;
    // MakeComposite keeps a buffer that already has the right size, so the pictures of an earlier
    // preview would still be in it.
    std::fill(doc->m_Composite.begin(), doc->m_Composite.end(), static_cast<uint8_t>(doc->m_BackgroundIndex));
    CopyFrameToComposite(0);
  }
  Invalidate();
}

// The timer runs from OnInitialUpdate on, also while stopped; m_Remaining alone decides whether a
// tick does anything.
void CAnimView::OnTimer(unsigned) {
  CGifAnimLib* doc = Doc();
  if (!doc) return;
  // kStopped is negative, so a stopped view is not counted down.
  if (m_Remaining >= 0) m_Remaining -= kTickHundredths;
  // The time must fall below zero: a delay of 25 goes to 15, 5 and -5, and the third tick moves
  // on.
  if (m_Remaining <= kStopped || m_Remaining >= 0) return;
  // The playing frame's time is up. Frames may have been deleted meanwhile:
  // an index past the end starts the loop again, and no frames stop it.
  const int count = doc->FrameCount();
  if (count == 0 || doc->m_Composite.empty()) {
    m_Remaining = kStopped;
    Invalidate();
    return;
  }
  const int current = doc->m_CurrentFrame;
  // Disposal 2 puts the background back where the frame was, and this must happen before the next
  // frame is copied in. After other methods the pixels stay and the next frame is drawn over them.
  if (current >= 0 && current < count && doc->m_Frames[current].disposal == 2) {
    // Clear what was drawn: the image's own size, which may differ from the
    // recorded one after its file changed.
    const AnimFrame& f = doc->m_Frames[current];
    const int w = f.pixels ? f.pixels->width : f.width, h = f.pixels ? f.pixels->height : f.height;
    FillDib8Rect(doc->m_Composite.data(), doc->m_CompositeWidth, doc->m_CompositeHeight, doc->m_BackgroundIndex,
                 f.left, f.top, w, h);
  }
  int next = current + 1;
  if (next >= count || next < 0) {
    // A new loop starts from a plain background, so the last frame does not show around a smaller
    // first one.
    std::fill(doc->m_Composite.begin(), doc->m_Composite.end(), static_cast<uint8_t>(doc->m_BackgroundIndex));
    next = 0;
  }
  doc->m_CurrentFrame = next;
  m_Remaining = doc->m_Frames[next].delay;
  CopyFrameToComposite(next);
  Invalidate();
}

void CAnimView::OnRButtonDown(unsigned, plat::Point point) {
  ShowAnimContextMenu(*this, point);
}

void ShowAnimContextMenu(plat::View& view, plat::Point point) {
  plat::Menu menu;
  if (!menu.LoadMenu(kAnimContextMenu)) return;
  plat::Menu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // The items' enabled and checked states are brought up to date before the menu appears.
  if (auto* frame = dynamic_cast<plat::ChildFrame*>(view.GetParentFrame())) frame->UpdatePopupMenuUI(*popup, 0, false);
  popup->TrackPopupMenu(plat::TPM_RIGHTBUTTON, view.ClientToScreen(point), &view);
}

CAnimSplitterFrame::CAnimSplitterFrame() { MarkUnsavedChangesInTitle(); }
CAnimSplitterFrame::~CAnimSplitterFrame() = default;

// The rows can be filled only after CreateStatic has made them. The upper pane gets its own
// factory for the player, the lower one the view the context brings; any failure gives up the
// window's creation.
bool CAnimSplitterFrame::OnCreateClient(plat::CreateContext& c) {
  const int cx = c.initialSize.cx, cy = c.initialSize.cy;
  if (!m_wndSplitter.CreateStatic(this, 2, 1)) return false;
  auto player = [] { return std::unique_ptr<plat::View>(new CAnimView); };
  if (!m_wndSplitter.CreateView(0, 0, player, {cx, cy / 2}, c)) return false;
  if (!m_wndSplitter.CreateView(1, 0, c.newView, {cx, cy / 2}, c)) return false;
  m_wndSplitter.SetActivePane(1, 0);
  return true;
}
