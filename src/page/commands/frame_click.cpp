// A click into an empty frame or an empty cell of a frameset page: the New
// Frame dialog links the frame to a web page (and sets its size in the
// frameset) or divides its space into more frames.
#include <algorithm>

#include "page/commands/frame_link.h"
#include "page/commands/frames.h"
#include "page/dialogs/frame_dialogs.h"
#include "page/editing/frameset_edit.h"
#include "page/engine/tag_scanner.h"

namespace {

constexpr int kChoiceLink = 0, kChoiceRows = 1, kChoiceColumns = 2;

// The New Frame dialog; -1 unless it ended with OK.
int AskNewFrame() {
  CNewFrameDlg dlg;
  dlg.m_nChoice = kChoiceLink;
  if (GetElementDialogRunner().Run(dlg) != plat::IDOK) return -1;
  return dlg.m_nChoice;
}

// Asks to save an untitled page first and runs the frame dialog with the
// size of entry `index` of `list`; false unless the dialog ended with OK.
bool AskFrameLink(const CommandContext& ctx, const FramesetSizeList& list, int index, FrameLinkValues& v,
                  bool keepResult) {
  if (!AskToSaveUntitledPage(ctx.link.get())) return false;
  g_ParentButtonText.clear();
  if (index >= 0 && index < list.count()) SizeEntryToDialog(list.entries[static_cast<size_t>(index)], v.size, v.unit);
  const int result = RunFrameLinkDialog(ctx, v, true);
  if (keepResult) g_LastDialogResult = result;
  return result == plat::IDOK;
}

// More frames in a frameset that already divides that way: the entry is
// halved and the frameset tag written again.
bool HalveEntry(const CommandContext& ctx, int framesetPos, const std::string& attrs, int index, bool lineBreak) {
  const int kind = FramesetKind(attrs);
  FramesetSizeList list = FramesetSizeListOf(attrs, kind);
  if (index < 0 || index >= list.count()) return false;
  HalveSizeEntry(list.entries, index);
  return Transact(ctx, [&] {
    if (!RewriteFramesetStartTag(ctx.edit, framesetPos, kind, JoinFramesetSizeList(list.entries), attrs, lineBreak))
      return false;
    ctx.page().m_nSelEnd = -1;
    return true;
  });
}

// `text` at the caret on a line of its own; the caret ends behind it.
bool InsertOnOwnLine(const PageEdit& e, std::string_view text) {
  return EnsureLineBreakBefore(e) && EnsureLineBreakAfter(e) && InsertText(e, text, e.page.m_nCaret);
}

// A new frameset of two empty frames at the caret; the caret ends before its end tag.
bool InsertNestedFrameset(const CommandContext& ctx, bool columns, bool breakBeforeEnd) {
  const PageEdit& e = ctx.edit;
  PageRecord& page = ctx.page();
  if (!EnsureLineBreakBefore(e)) return false;
  if (!InsertText(e, columns ? "<frameset cols=\"50%,50%\">" : "<frameset rows=\"50%,50%\">", page.m_nCaret))
    return false;
  for (int i = 0; i < 2; ++i)
    if (!InsertOnOwnLine(e, "<frame>")) return false;
  if (breakBeforeEnd && !EnsureLineBreakBefore(e)) return false;
  if (!EnsureLineBreakAfter(e) || !InsertText(e, "</frameset>", page.m_nCaret)) return false;
  page.m_nCaret -= 11;
  page.m_nSelEnd = -1;
  return true;
}

// More frames: a frameset that already divides that way gets the entry
// halved; otherwise a new frameset of two frames takes the frame's place,
// or, for an empty cell, goes at the end of the cell's frameset.
void AddMoreFrames(const CommandContext& ctx, int choice, int q, int framesetPos, const std::string& framesetAttrs,
                   int index, bool emptyCell) {
  if (choice != kChoiceRows && choice != kChoiceColumns) return;
  const bool columns = choice == kChoiceColumns;
  if (q == (columns ? kFramesetColumns : kFramesetRows)) {
    HalveEntry(ctx, framesetPos, framesetAttrs, index, emptyCell);
    return;
  }
  Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    if (emptyCell) {
      int at = page.m_nCaret;
      CountFramesetChildren(ctx.edit.text(), ctx.edit.length(), at);
      page.m_nCaret = at;
    } else if (!IsFrameTagAt(ctx.text(), page.m_nCaret) || !DeleteTagAtCaret(ctx.edit)) {
      return false;
    }
    return InsertNestedFrameset(ctx, columns, !emptyCell && !columns);
  });
}

// The index of the cell of a frameset `box` wide (or high) that holds
// `offset`, the cells sized as the list says; -1 for none.
int CellAt(const FramesetSizeList& list, int axis, int offset) {
  std::vector<long long> sizes, weights;
  long long fixed = 0, weightSum = 0;
  for (const std::string& entry : list.entries) {
    const long long n = SizeEntryAmount(entry);
    const char unit = entry.back();
    if (unit == '*') {
      sizes.push_back(0), weights.push_back(entry.size() == 1 ? 1 : n), weightSum += weights.back();
    } else {
      sizes.push_back(unit == '%' ? n * axis / 100 : n), weights.push_back(0), fixed += sizes.back();
    }
  }
  const long long left = std::max(0LL, axis - fixed);
  long long edge = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const long long size = weights[i] ? (weightSum ? weights[i] * left / weightSum : 0) : sizes[i];
    if (offset >= edge && offset < edge + size) return static_cast<int>(i);
    edge += size;
  }
  return -1;
}

}  // namespace

void EditEmptyFrame(const CommandContext& ctx, const std::string& attrs, const FrameCursor& cursor) {
  std::string framesetAttrs;
  const bool inFrameset = cursor.framesetPos != -1 && ScanFramesetTag(ctx, cursor.framesetPos, framesetAttrs);
  const int q = inFrameset ? FramesetKind(framesetAttrs) : kFramesetNone;
  const int choice = AskNewFrame();
  if (choice == kChoiceLink) {
    const FramesetSizeList list = FramesetSizeListOf(framesetAttrs, q);
    const int index = cursor.index == -1 ? list.count() - 1 : cursor.index;
    FrameLinkValues v;
    if (!AskFrameLink(ctx, list, inFrameset ? index : -1, v, false)) return;
    Transact(ctx, [&] {
      PageRecord& page = ctx.page();
      if (inFrameset && index >= 0 && index < list.count())
        WriteFramesetEntry(ctx, cursor.framesetPos, index, v.size, v.unit, false);
      const int at = page.m_nCaret;
      if (!IsFrameTagAt(ctx.text(), at) || !DeleteTagAtCaret(ctx.edit)) return false;
      if (!InsertText(ctx.edit, BuildFrameTag(v, ctx.browserMode == 2, attrs), page.m_nCaret)) return false;
      page.m_nCaret = at;
      page.m_nSelEnd = -1;
      return true;
    });
    return;
  }
  AddMoreFrames(ctx, choice, q, cursor.framesetPos, framesetAttrs, cursor.index, false);
}

void EditEmptyCell(const CommandContext& ctx, const std::string& attrs, plat::Point click, const plat::Rect& box) {
  PageRecord& page = ctx.page();
  const int framesetPos = page.m_nCaret;
  if (!IsFramesetTagAt(ctx.text(), framesetPos)) return;
  const int q = FramesetKind(attrs);
  const int choice = AskNewFrame();
  const FramesetSizeList list = FramesetSizeListOf(attrs, q);
  if (choice == kChoiceLink) {
    const bool columns = q == kFramesetColumns;
    const int cell = CellAt(list, columns ? box.Width() : box.Height(),
                            columns ? click.x - box.left : click.y - box.top);
    FrameLinkValues v;
    if (!AskFrameLink(ctx, list, cell, v, true)) return;
    Transact(ctx, [&] {
      // The caret stays on the frameset tag while its sizes are written.
      if (cell >= 0 && cell < list.count()) WriteFramesetEntry(ctx, framesetPos, cell, v.size, v.unit, false);
      int at = page.m_nCaret;
      int children = CountFramesetChildren(ctx.edit.text(), ctx.edit.length(), at);
      page.m_nCaret = at;
      for (; children < cell; ++children)
        if (!InsertOnOwnLine(ctx.edit, "<frame>")) return false;
      const std::string tag = BuildFrameTag(v, ctx.browserMode == 2, {});
      if (!InsertOnOwnLine(ctx.edit, tag)) return false;
      page.m_nCaret -= static_cast<int>(tag.size());
      page.m_nSelEnd = -1;
      return true;
    });
    return;
  }
  AddMoreFrames(ctx, choice, q, framesetPos, attrs, list.count() - 1, true);
}
