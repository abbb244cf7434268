// The frame commands of the page view: Delete Frameset, Delete All Frames,
// Split Vertically and Horizontally, the three View commands of the
// browser mode and of the no-frames view, and the editing a click into an
// empty frame or cell starts.
#include "page/commands/frames.h"
#include "page/engine/render_mode.h"
#include "page/commands/view_commands.h"
#include "page/engine/frameset_text.h"
#include "page/engine/tag_scanner.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"

namespace {

constexpr unsigned ID_DELETE_FRAMESET = 33125, ID_DELETE_ALL_FRAMES = 33126, ID_SPLIT_VERTICALLY = 33123,
                   ID_SPLIT_HORIZONTALLY = 33122, ID_VIEW_AS_NAVIGATOR = 33072, ID_VIEW_AS_EXPLORER = 33073,
                   ID_VIEW_NO_FRAMES = 33178;

bool ShowsOwnPage(const CQuorinView& view) { return view.m_Browse.m_bBrowseMode && view.m_Page.m_pOwnText; }

// The frame rectangle the layout gave the tag at the caret (empty: none).
plat::Rect FrameBoxAtCaret(const PageRecord& page) {
  const int n = std::min({page.m_nTokenCount, static_cast<int>(page.m_TokenStart.size()),
                          static_cast<int>(page.m_TokenX.size()), static_cast<int>(page.m_TokenY.size()),
                          static_cast<int>(page.m_TokenWidth.size()), static_cast<int>(page.m_TokenHeight.size())});
  for (int k = 0; k < n; ++k)
    if (page.m_TokenStart[k] == page.m_nCaret)
      return {page.m_TokenX[k], page.m_TokenY[k], page.m_TokenX[k] + page.m_TokenWidth[k],
              page.m_TokenY[k] + page.m_TokenHeight[k]};
  return {};
}

// The frame or frameset tag at the caret of `page` in `text`; the frame
// editing keeps it as the frame at the caret.
FrameCursor FrameCursorAtCaret(std::string_view text, const PageRecord& page, FrameEditState& frameEdit) {
  FrameCursor cursor;
  if (text.data()) FindFrameCursor(text, page.m_nCaret, cursor.framesetPos, cursor.index);
  frameEdit.m_nFramesetPos = cursor.framesetPos, frameEdit.m_nCaretFrameIndex = cursor.index;
  return cursor;
}

}  // namespace

void CQuorinView::OnDeleteFrameset() {
  if (ShowsOwnPage(*this) || !GetQuorinDoc() || !GetQuorinDoc()->m_pText) return;
  const CommandContext ctx = CommandContextOf(*this);
  FrameCursor cursor = FrameCursorAtCaret(ShownText(), m_Page, m_FrameEdit);
  if (!IsFrameTagAt(ctx.text(), m_Page.m_nCaret)) return;
  DeleteFrameset(ctx, cursor);
  m_FrameEdit.m_nFramesetPos = cursor.framesetPos, m_FrameEdit.m_nCaretFrameIndex = cursor.index;
}

// Delete Frameset and the splits act on a frame tag at the caret inside a
// frameset: without one (a new frame page's empty panes) they are greyed.
void CQuorinView::OnUpdateDeleteFrameset(plat::CmdUI& ui) {
  if (DisabledForOwnPage(*this, ui)) return;
  int length = 0;
  const char* text = ViewText(&length);
  const int caret = m_Page.m_nCaret;
  bool enable = text && caret >= 0 && caret <= length - 7 && IsFrameTagAt({text, static_cast<size_t>(length)}, caret);
  if (enable) enable = FrameCursorAtCaret({text, static_cast<size_t>(length)}, m_Page, m_FrameEdit).framesetPos != -1;
  ui.Enable(enable);
}

void CQuorinView::OnDeleteAllFrames() {
  if (ShowsOwnPage(*this) || !GetQuorinDoc() || !GetQuorinDoc()->m_pText) return;
  DeleteAllFrames(CommandContextOf(*this));
}

void CQuorinView::OnSplitFrame(bool vertical) {
  if (ShowsOwnPage(*this) || !GetQuorinDoc() || !GetQuorinDoc()->m_pText) return;
  const CommandContext ctx = CommandContextOf(*this);
  SplitFrame(ctx, vertical, FrameCursorAtCaret(ShownText(), m_Page, m_FrameEdit), m_FrameEdit.m_ptFramesetClick,
             FrameBoxAtCaret(m_Page));
}

void CQuorinView::SetBrowserMode(int mode) {
  m_Display.m_nBrowserMode = mode;
  // The child frame's menu and title both tell the mode.
  if (auto* frame = dynamic_cast<plat::ChildFrame*>(GetParentFrame()))
    if (plat::MainFrame* main = frame->GetMDIFrame()) main->OnUpdateFrameMenu();
  if (CQuorinDoc* doc = GetQuorinDoc()) doc->OnChangedViewList();
  UpdateAllViewsFull();
}

void CQuorinView::OnViewAsExplorer() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (doc && doc->m_pText && !ShowsOwnPage(*this) && m_Page.m_bFramesetPage && m_Page.m_nNoframesStart == -1 &&
      !AddNoframesElement(CommandContextOf(*this)))
    return;
  SetBrowserMode(kRenderExplorer);
}

void CQuorinView::OnViewAsNavigator() { SetBrowserMode(kRenderNavigator); }

void CQuorinView::OnViewNoFrames() {
  m_Display.m_bFramesShown = m_Display.m_bFramesShown ? 0 : 1;
  UpdateAllViewsFull();
}

void CQuorinView::EditFrameAtCaret(plat::Point click) {
  int length = 0;
  const char* text = ViewText(&length);
  if (!text || !GetQuorinDoc() || !GetQuorinDoc()->m_pText) return;
  std::string name, attrs;
  ScanTagAt(text, length, m_Page.m_nCaret, name, attrs);
  const std::string_view view(text, static_cast<size_t>(length));
  const CommandContext ctx = CommandContextOf(*this);
  if (IsFramesetTagAt(view, m_Page.m_nCaret)) return EditEmptyCell(ctx, attrs, click, m_FrameEdit.m_rcFramesetHit);
  if (IsFrameTagAt(view, m_Page.m_nCaret)) EditEmptyFrame(ctx, attrs, FrameCursorAtCaret(view, m_Page, m_FrameEdit));
}

void CQuorinView::MapFrameCommands() {
  AddEntry(ID_DELETE_FRAMESET, ID_DELETE_FRAMESET, [this](unsigned) {
    OnDeleteFrameset();
    return true;
  });
  AddUpdate(ID_DELETE_FRAMESET, ID_DELETE_FRAMESET, [this](plat::CmdUI& ui) { OnUpdateDeleteFrameset(ui); });
  // Its update handler is the page-state rule of the bars.
  AddEntry(ID_DELETE_ALL_FRAMES, ID_DELETE_ALL_FRAMES, [this](unsigned) {
    OnDeleteAllFrames();
    return true;
  });
  for (unsigned id : {ID_SPLIT_VERTICALLY, ID_SPLIT_HORIZONTALLY}) {
    AddEntry(id, id, [this](unsigned which) {
      OnSplitFrame(which == ID_SPLIT_VERTICALLY);
      return true;
    });
    AddUpdate(id, id, [this](plat::CmdUI& ui) { OnUpdateDeleteFrameset(ui); });
  }
  struct ModeRow {
    unsigned id;
    void (CQuorinView::*run)();
    bool (*checked)(const CQuorinView&);
  };
  const ModeRow modes[] = {
      {ID_VIEW_AS_NAVIGATOR, &CQuorinView::OnViewAsNavigator,
       [](const CQuorinView& v) { return v.m_Display.m_nBrowserMode == kRenderNavigator; }},
      {ID_VIEW_AS_EXPLORER, &CQuorinView::OnViewAsExplorer,
       [](const CQuorinView& v) { return v.m_Display.m_nBrowserMode == kRenderExplorer; }},
      {ID_VIEW_NO_FRAMES, &CQuorinView::OnViewNoFrames,
       [](const CQuorinView& v) { return v.m_Display.m_bFramesShown == 0; }},
  };
  for (const ModeRow& row : modes) {
    AddEntry(row.id, row.id, [this, run = row.run](unsigned) {
      (this->*run)();
      return true;
    });
    AddUpdate(row.id, row.id, [this, checked = row.checked](plat::CmdUI& ui) {
      ui.Enable(true);
      ui.SetCheck(checked(*this) ? 1 : 0);
    });
  }
}
