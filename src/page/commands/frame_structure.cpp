// The frameset structure commands: Delete Frameset, Delete All Frames, the
// two splits, and the no-frames element of the Internet Explorer view.
#include <algorithm>

#include "page/commands/frame_link.h"
#include "page/commands/frames.h"
#include "page/dialogs/frame_dialogs.h"
#include "page/editing/deletion.h"
#include "page/editing/frameset_edit.h"
#include "page/engine/page_file.h"
#include "page/engine/tag_scanner.h"
#include "platform/ui/message_box.h"

namespace {

// The block brings its own line breaks at both ends, and its length is also used to move the
// recorded html end tag, so text and offset stay in step.
constexpr char kNoframesBlock[] = "\r\n<noframes>\r\n<body>\r\n</body>\r\n</noframes>\r\n";

// The first frameset start tag of the text and the '>' of its end tag.
bool OutermostFrameset(std::string_view text, int& start, int& endGt) {
  // The scan runs from the front, so the first start tag found is the outermost one. Only that tag
  // is tried: without a matching end the result is false, even if a later frameset is complete.
  for (int i = 0; i < static_cast<int>(text.size()); ++i)
    if (IsFramesetTagAt(text, i)) {
      start = i;
      endGt = FramesetEndGt(text, i);
      return endGt >= 0;
    }
  return false;
}

// The caret stays inside the text when what it stood in went.
void KeepCaretInText(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  const int length = ctx.edit.length();
  // The inner max keeps the range valid for an empty text, where the caret becomes 0.
  page.m_nCaret = std::clamp(page.m_nCaret, 0, std::max(0, length - 1));
  page.m_nSelEnd = -1;
}

}  // namespace

// The cursor is read and written: it names the frameset to delete on entry, and after the cut it
// is set to the enclosing frameset and the child index there, or to -1 and -1 when nothing
// encloses it.
bool DeleteFrameset(const CommandContext& ctx, FrameCursor& cursor) {
  EditTransaction tx(ctx);
  const int start = cursor.framesetPos;
  const int endGt = start == -1 ? -1 : FramesetEndGt(ctx.text(), start);
  if (endGt < 0 || !IsFramesetTagAt(ctx.text(), start)) {
    tx.Fail();
    return false;
  }
  CutText(ctx.edit, start, endGt + 1 - start);
  ctx.page().m_nSelEnd = -1;
  // Must run after the cut: the search starts where the deleted frameset stood and replaces that
  // position with its parent's.
  int parent = start, index = 0;
  FindEnclosingFrameset(ctx.text(), parent, index);
  cursor = {parent, parent == -1 ? -1 : index};
  RemoveChildFromFramesets(ctx.edit, cursor.framesetPos, cursor.index, {true, true});
  KeepCaretInText(ctx);
  ctx.UpdateAllViews();
  return true;
}

bool DeleteAllFrames(const CommandContext& ctx) {
  EditTransaction tx(ctx);
  int start = -1, endGt = -1, two = -1, three = -1;
  // The wizard opens only when a complete frameset was found. The transaction is already open by
  // then, so a cancelled wizard has to fail it.
  if (!OutermostFrameset(ctx.text(), start, endGt) || !RunFramesWizard(two, three, false)) {
    tx.Fail();
    return false;
  }
  PageRecord& page = ctx.page();
  CutText(ctx.edit, start, endGt + 1 - start);
  page.m_nSelEnd = -1;
  page.m_nCaret = start;
  EnsureLineBreakBefore(ctx.edit);
  EnsureLineBreakAfter(ctx.edit);
  InsertText(ctx.edit, FrameLayoutText(two, three), page.m_nCaret);
  ctx.UpdateAllViews();
  return true;
}

// Splits along the frameset's own direction by dividing one size entry, otherwise by wrapping the
// frame in a nested frameset. The checks beep and return false before any text changes.
bool SplitFrame(const CommandContext& ctx, bool vertical, const FrameCursor& cursor, plat::Point lastHit,
                const plat::Rect& frame) {
  PageRecord& page = ctx.page();
  // Where the frame is divided: at the last click inside it, else in the middle.
  int offset = 1, extent = 2;
  // An empty rectangle, as when the layout has no box for the tag, keeps the 1 of 2 default;
  // extent is a divisor below and must not be zero.
  if (frame.Contains(lastHit) && frame.Width() > 0 && frame.Height() > 0) {
    offset = vertical ? lastHit.x - frame.left : lastHit.y - frame.top;
    extent = vertical ? frame.Width() : frame.Height();
  }
  const int caret = page.m_nCaret;
  std::string attrs;
  if (!IsFrameTagAt(ctx.text(), caret) || cursor.framesetPos == -1 ||
      !ScanFramesetTag(ctx, cursor.framesetPos, attrs)) {
    plat::Beep();
    return false;
  }
  const int kind = FramesetKind(attrs);
  if (kind == kFramesetNone) {
    plat::Beep();
    return false;
  }
  const int entryKind = vertical ? kFramesetColumns : kFramesetRows;
  const std::string_view text = ctx.text();
  const size_t gt = text.find('>', static_cast<size_t>(caret));
  if (gt == std::string_view::npos) {
    plat::Beep();
    return false;
  }
  const int frameTagLength = static_cast<int>(gt) + 1 - caret;
  if (kind == entryKind) {
    FramesetSizeList list = FramesetSizeListOf(attrs, kind);
    if (cursor.index < 0 || cursor.index >= list.count()) {
      plat::Beep();
      return false;
    }
    std::string& entry = list.entries[static_cast<size_t>(cursor.index)];
    const char unit = entry.empty() ? '\0' : entry.back();
    const int amount = SizeEntryAmount(entry);
    // Clicking 50 into a frame 200 wide turns 40% into 10% and 30%. The second part is the
    // remainder, so rounding loses nothing: 25% halved gives 12% and 13%.
    const int first = static_cast<int>(static_cast<long long>(amount) * offset / extent);
    std::string a = std::to_string(first), b = std::to_string(amount - first);
    // A star entry without a positive amount becomes two bare stars.
    if (amount <= 0 && unit == '*') a.clear(), b.clear();
    if (unit == '%' || unit == '*') a += unit, b += unit;
    // Written before the insert, which may move the entries and leave this reference dangling.
    entry = a;
    list.entries.insert(list.entries.begin() + cursor.index + 1, b);
    return Transact(ctx, [&] {
      // The new frame goes in first because it lies behind the frameset tag; rewriting that tag
      // earlier could shift the saved caret offset.
      page.m_nCaret = caret + frameTagLength;
      if (!EnsureLineBreakBefore(ctx.edit) || !InsertText(ctx.edit, "<frame>", page.m_nCaret)) return false;
      if (!RewriteFramesetStartTag(ctx.edit, cursor.framesetPos, kind, JoinFramesetSizeList(list.entries), attrs, true))
        return false;
      page.m_nSelEnd = -1;
      return true;
    });
  }
  // The frameset divides the other way: a new frameset takes the frame's place.
  const int p = static_cast<int>(static_cast<long long>(offset) * 100 / extent);
  const std::string nested = std::string(vertical ? "<frameset cols=\"" : "<frameset rows=\"") + std::to_string(p) +
                             "%," + std::to_string(100 - p) + "%\">";
  return Transact(ctx, [&] {
    const int before = ctx.edit.length();
    page.m_nCaret = caret;
    if (!EnsureLineBreakBefore(ctx.edit) || !InsertText(ctx.edit, nested, page.m_nCaret)) return false;
    // The growth in length covers the nested tag and any line break added before it, so this lands
    // just behind the moved frame tag.
    page.m_nCaret = caret + (ctx.edit.length() - before) + frameTagLength;
    if (!EnsureLineBreakBefore(ctx.edit) || !InsertText(ctx.edit, "<frame>", page.m_nCaret)) return false;
    if (!EnsureLineBreakAfter(ctx.edit) || !InsertText(ctx.edit, "</frameset>", page.m_nCaret)) return false;
    // Steps back over the 11 characters of the end tag, leaving the caret inside the new frameset.
    page.m_nCaret -= 11;
    page.m_nSelEnd = -1;
    return true;
  });
}

bool AddNoframesElement(const CommandContext& ctx) {
  if (plat::MessageBox("No <NOFRAMES> tag found. I'll have to add it first.", "WARNING", plat::MB_OKCANCEL) !=
      plat::IDOK)
    return false;
  PageRecord& page = ctx.page();
  EditTransaction tx(ctx);
  const int length = ctx.edit.length();
  // The recorded position is used only if the end tag really stands there; otherwise the block
  // goes at the end of the text.
  const bool hasHtmlEnd = page.m_nHtmlEnd >= 0 && page.m_nHtmlEnd <= length &&
                          TextHasAt(ctx.text(), page.m_nHtmlEnd, "</html");
  const int at = hasHtmlEnd ? page.m_nHtmlEnd : length;
  page.m_nCaret = at;
  page.m_nNoframesStart = at;
  InsertText(ctx.edit, kNoframesBlock, page.m_nNoframesStart);
  // The end tag now stands behind the block; sizeof counts the terminating null, hence the minus
  // 1.
  if (hasHtmlEnd) page.m_nHtmlEnd += static_cast<int>(sizeof kNoframesBlock - 1);
  ctx.UpdateAllViews();
  return true;
}
