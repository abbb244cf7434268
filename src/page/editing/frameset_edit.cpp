/*
 * Brings frameset size lists back in step with the page text once a child has gone from it. The
 * walk climbs outward while a frameset turns out to be emptied, cutting it; the first one with
 * entries left gets its start tag rewritten, which ends the walk. Both functions share the page's
 * caret: the rewrite moves it and the walk puts it back.
 */
#include "page/editing/frameset_edit.h"

#include <algorithm>

#include "page/editing/deletion.h"
#include "page/engine/tag_scanner.h"

// `list` and `oldAttrs` are read after the old tag is deleted, so they must not be views into the
// page text.
bool RewriteFramesetStartTag(const PageEdit& e, int pos, int kind, std::string_view list, std::string_view oldAttrs,
                             bool lineBreakBefore) {
  if (!IsFramesetTagAt(e.view(), pos)) return false;
  PageRecord& page = e.page;
  page.m_nCaret = pos;
  if (!DeleteTagAtCaret(e)) return false;
  if (lineBreakBefore) EnsureLineBreakBefore(e);
  return InsertText(e, BuildFramesetStartTag(kind, list, oldAttrs), page.m_nCaret);
}

void RemoveChildFromFramesets(const PageEdit& e, int& framesetPos, int& index, FramesetRepair how) {
  PageRecord& page = e.page;
  while (framesetPos != -1) {
    // A stale offset leaves the sizes alone.
    if (!IsFramesetTagAt(e.view(), framesetPos)) return;
    std::string name, attrs;
    ScanTagAt(e.text(), e.length(), framesetPos, name, attrs);
    const int kind = FramesetKind(attrs);
    FramesetSizeList list = FramesetSizeListOf(attrs, kind);
    if (index == -1) index = list.count() - 1;
    if (list.count() == 1) {
      // The frameset held nothing but the removed child.
      int outer = framesetPos, outerIndex = 0;
      FindEnclosingFrameset(e.view(), outer, outerIndex);
      if (outer == -1 && !how.removeEmptyTopLevel) return;
      const std::string_view text = e.view();
      int end = -1;
      // With its only child gone no nested frameset is left inside, so the first end tag found is
      // this frameset's own.
      for (int i = framesetPos; i < e.length() && end < 0; ++i)
        if (IsFramesetEndTagAt(text, i)) {
          const size_t gt = text.find('>', static_cast<size_t>(i));
          if (gt == std::string_view::npos) return;
          end = static_cast<int>(gt);
        }
      if (end < 0) return;
      const int removed = CutText(e, framesetPos, end + 1 - framesetPos);
      // CutText leaves the caret alone. With 40 bytes cut at 100, a caret at 200 goes to 160, and
      // one at 120 inside the cut goes to 100.
      if (page.m_nCaret > framesetPos) page.m_nCaret = std::max(framesetPos, page.m_nCaret - removed);
      // The enclosing frameset lies before the removed one: its offset and
      // the removed one's index in it still hold.
      framesetPos = outer;
      index = outerIndex;
      continue;
    }
    if (index < 0 || index >= list.count()) return;
    const int amount = SizeEntryAmount(list.entries[static_cast<size_t>(index)]);
    list.entries.erase(list.entries.begin() + index);
    // The division uses the count after the erase: "50%,25%,25%" losing its first entry gives each
    // other one 50 / 2, so "50%,50%". Any remainder is dropped.
    if (list.allPercent)
      for (std::string& entry : list.entries)
        entry = std::to_string(SizeEntryAmount(entry) + amount / list.count()) + "%";
    // The length difference also covers a line break added before the tag, so a caret behind `pos`
    // stays on the same text.
    const int caret = page.m_nCaret, before = e.length();
    const int pos = framesetPos;
    if (!RewriteFramesetStartTag(e, pos, kind, JoinFramesetSizeList(list.entries), attrs, how.lineBreakBefore)) return;
    page.m_nCaret = caret > pos ? caret + (e.length() - before) : caret;
    return;
  }
}
