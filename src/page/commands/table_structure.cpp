/*
 * Carries out the table commands at the caret on the flat page text. The commands that edit first
 * find their tags with the scans of table_scan.h, on unchanged text, and return false when one
 * they need is missing; the edit follows inside Transact. NextCell and NextRow only move the
 * caret, through MoveCaretTo, while the deletions of a cell, a row or a table end in
 * DeleteRangeRaw. An offset found before an edit holds only for text in front of that edit, so the
 * order of edits matters where several tags change.
 */
#include "page/commands/table_structure.h"

#include "page/commands/table_scan.h"
#include "page/editing/caret.h"
#include "page/editing/deletion.h"
#include "page/engine/ascii_text.h"
#include "page/engine/tag_scanner.h"
#include "page/view/tag_maps.h"

namespace {

int AfterTag(std::string_view text, int tag) {
  const size_t gt = text.find('>', static_cast<size_t>(tag));
  return gt == std::string_view::npos ? -1 : static_cast<int>(gt) + 1;
}

// Moves the caret without an edit and tells the views.
bool MoveCaretTo(const CommandContext& ctx, int pos) {
  PageRecord& page = ctx.page();
  page.m_bActiveEndIsStart = 0;
  page.m_nCaret = pos;
  ctx.UpdateAllViews();
  return true;
}

// Accepts a start as well as an end, so that a cell without an end tag stops at the next cell.
bool CellEndOrStart(std::string_view t, int p) { return IsCellEndAt(t, p) || IsCellStartAt(t, p); }
bool RowEndOrStart(std::string_view t, int p) { return IsRowEndAt(t, p) || IsRowStartAt(t, p); }

// Delete Cell and Delete Row: from the line break before the element's
// start tag to the first visible character after its end tag (or up to the
// next one's start tag when it has none), then one step right into what
// follows.
bool DeleteTablePart(const CommandContext& ctx, const TagTest& start, const TagTest& endOrNext,
                     const TagTest& isEnd) {
  // All positions come from this one view, before the edit. Take a tr start tag at 0, a td start
  // tag at 4, one letter at 8, the cell's end tag at 9 and the next cell at 14: with the caret at
  // 8, 4 to 14 goes and the next cell moves up to 4.
  const std::string_view text = ctx.text();
  const int caret = ctx.page().m_nCaret;
  const int startTag = ScanBackwardInTable(text, caret, start);
  if (startTag < 0) return false;
  const int found = ScanForwardInTable(text, caret, endOrNext);
  if (found < 0) return false;
  // The element's own end tag is deleted with it, but the next element's start tag must survive,
  // so there the range stops in front of it.
  const int end = isEnd(text, found) ? DeletionEndAfter(text, found) : found;
  if (end < 0) return false;
  if (!DeleteRangeRaw(ctx, DeletionStartBefore(text, startTag), end)) return false;
  // Into the next cell, and the other views follow the caret.
  CaretContext c{ctx.text(), ctx.page(), [&ctx](int pos) {
                   std::string name, attrs;
                   ParseTag(ctx.text().data(), static_cast<int>(ctx.text().size()), pos, name, attrs);
                   return GetTagFlags(name);
                 }};
  CaretRight(c);
  ctx.UpdateAllViews();
  return true;
}

}  // namespace

bool DeleteRangeRaw(const CommandContext& ctx, int start, int end) {
  // This also refuses the -1 of a failed search and an empty range.
  if (start < 0 || end <= start || end > ctx.edit.length()) return false;
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    // DeleteSelectionRaw takes no range, so it is set up as a selection first; -1 afterwards means
    // that nothing is selected.
    page.m_nCaret = start;
    page.m_nSelEnd = end;
    if (!DeleteSelectionRaw(ctx.edit)) return false;
    page.m_nSelEnd = -1;
    ctx.edit.MarkModified();
    return true;
  });
}

bool NewCell(const CommandContext& ctx) {
  const std::string_view text = ctx.text();
  const int end = ScanForwardInTable(text, ctx.page().m_nCaret, IsCellEndAt);
  const int at = end < 0 ? -1 : AfterTag(text, end);
  if (at < 0) return false;
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nCaret = at;
    page.m_nSelEnd = -1;
    if (!InsertText(ctx.edit, "<td></td>", page.m_nCaret)) return false;
    // InsertText leaves the caret behind the new cell; five back, over the end tag, is inside it.
    // Inserted at 20, the caret goes to 29 and then to 24.
    page.m_nCaret -= 5;
    return true;
  });
}

bool SplitCell(const CommandContext& ctx) {
  const std::string_view text = ctx.text();
  // Needed only for the cell's kind: the tags written at the caret must close and reopen it as td
  // or th. The old end tag then closes the second cell.
  const int start = ScanBackwardInTable(text, ctx.page().m_nCaret, IsCellStartAt);
  if (start < 0) return false;
  const bool header = IsNamedTagAt(text, start, "th", false);
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nSelEnd = -1;
    return InsertText(ctx.edit, header ? "</th><th>" : "</td><td>", page.m_nCaret);
  });
}

bool NewRow(const CommandContext& ctx) {
  const std::string_view text = ctx.text();
  const int caret = ctx.page().m_nCaret;
  if (caret >= static_cast<int>(text.size())) return false;
  const int found = ScanForwardInTable(text, caret, [](std::string_view t, int p) {
    return IsRowStartAt(t, p) || StartsWithNoCase(t.substr(static_cast<size_t>(p)), "</tr>");
  });
  if (found < 0) return false;
  // In front of the next row's start tag, or behind this row's end tag, whose five characters the
  // literal compare has already matched.
  const int at = IsRowStartAt(text, found) ? found : found + 5;
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nCaret = at;
    page.m_nSelEnd = -1;
    // The line breaks come first because the step back of 10 below counts from the end of the
    // inserted row, over its two end tags of five characters each.
    if (!EnsureLineBreakBefore(ctx.edit) || !EnsureLineBreakAfter(ctx.edit)) return false;
    if (!InsertText(ctx.edit, "<tr><td></td></tr>", page.m_nCaret)) return false;
    page.m_nCaret -= 10;
    return true;
  });
}

bool NextCell(const CommandContext& ctx) {
  const std::string_view text = ctx.text();
  const int caret = ctx.page().m_nCaret;
  if (caret >= static_cast<int>(text.size())) return false;
  // The scan crosses row ends, so the last cell of a row leads to the first cell of the next one.
  const int cell = ScanForwardInTable(text, caret, IsCellStartAt);
  const int at = cell < 0 ? -1 : AfterTag(text, cell);
  return at >= 0 && MoveCaretTo(ctx, at);
}

bool NextRow(const CommandContext& ctx) {
  const std::string_view text = ctx.text();
  const int row = ScanForwardInTable(text, ctx.page().m_nCaret, IsRowStartAt);
  if (row < 0) return false;
  // A row without cells is passed over: the loop stops only at a cell start or a table end.
  for (int pos = row; static_cast<size_t>(pos) < text.size(); ++pos) {
    if (IsTableEndAt(text, pos)) return false;
    if (IsCellStartAt(text, pos)) {
      const int at = AfterTag(text, pos);
      return at >= 0 && MoveCaretTo(ctx, at);
    }
  }
  return false;
}

bool DeleteCell(const CommandContext& ctx) { return DeleteTablePart(ctx, IsCellStartAt, CellEndOrStart, IsCellEndAt); }

bool DeleteRow(const CommandContext& ctx) { return DeleteTablePart(ctx, IsRowStartAt, RowEndOrStart, IsRowEndAt); }

bool DeleteTable(const CommandContext& ctx) {
  const std::string_view text = ctx.text();
  const int caret = ctx.page().m_nCaret;
  // One before the caret, so that a table whose start tag begins right at the caret does not count
  // as enclosing it.
  const int start = FindEnclosingTableStart(text, caret - 1);
  if (start < 0) return false;
  const int endTag = FindEnclosedTableEnd(text, caret);
  const int end = endTag < 0 ? -1 : DeletionEndAfter(text, endTag);
  if (end < 0) return false;
  return DeleteRangeRaw(ctx, DeletionStartBefore(text, start), end);
}

bool MergeCellWithNext(const CommandContext& ctx) {
  const std::string_view text = ctx.text();
  const int caret = ctx.page().m_nCaret;
  if (caret >= static_cast<int>(text.size())) return false;
  auto cellOrRow = [](std::string_view t, int p) {
    return IsCellEndAt(t, p) || IsCellStartAt(t, p) || IsRowStartAt(t, p) || IsRowEndAt(t, p);
  };
  const int found = ScanForwardInTable(text, caret, cellOrRow);
  // A row boundary ahead of any cell tag means that this row has no further cell; cells are not
  // merged across rows.
  if (found < 0 || IsRowStartAt(text, found) || IsRowEndAt(text, found)) return false;
  int endTag = -1, next = found;
  if (IsCellEndAt(text, found)) {
    endTag = found;
    next = ScanForwardInTable(text, endTag + 1, cellOrRow);
    if (next < 0 || !IsCellStartAt(text, next)) return false;
  }
  const bool endWasHeader = endTag >= 0 && IsNamedTagAt(text, endTag, "th", true);
  const bool nextIsHeader = IsNamedTagAt(text, next, "th", false);
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nSelEnd = -1;
    // The rear tag goes first, since removing the end tag before it would shift `next`.
    page.m_nCaret = next;
    if (!DeleteTagAtCaret(ctx.edit)) return false;
    if (endTag >= 0) {
      page.m_nCaret = endTag;
      if (!DeleteTagAtCaret(ctx.edit)) return false;
    }
    ctx.edit.MarkModified();
    // What remains is the first cell's start tag and the second cell's end tag, which would not
    // match if one is td and the other th. The letter to change is at offset 3 of the end tag, and
    // swapping one character moves no position.
    if (endTag >= 0 && endWasHeader != nextIsHeader) {
      // The merged cell ends as it began.
      const std::string_view t = ctx.text();
      const int end = FindOwnCellEnd(t, page.m_nCaret);
      if (end >= 0) {
        int keep = page.m_nCaret;
        if (!ReplaceTextAt(ctx.edit, t.substr(static_cast<size_t>(end) + 3, 1), endWasHeader ? "h" : "d", end + 3))
          return false;
        page.m_nCaret = keep;
      }
    }
    return true;
  });
}

bool RemoveTableFormatting(const CommandContext& ctx) {
  const int start = FindEnclosingTableStart(ctx.text(), ctx.page().m_nCaret);
  if (start < 0) return false;
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    const PageEdit& e = ctx.edit;
    page.m_nSelEnd = -1;
    // Removes the tag at the caret, then writes `replacement` on a line of its own.
    auto replaceAtCaret = [&](const char* replacement) {
      if (!DeleteTagAtCaret(e)) return false;
      if (!replacement) return true;
      return EnsureLineBreakBefore(e) && EnsureLineBreakAfter(e) && InsertText(e, replacement, page.m_nCaret);
    };
    page.m_nCaret = start;
    if (!replaceAtCaret("<p>")) return false;
    // The outer start tag is already gone, so the depth begins at 1. Tags at depth 2 or more
    // belong to inner tables and stay.
    int depth = 1, cells = 0;
    bool rowSeen = false;
    int pos = page.m_nCaret;
    while (pos < e.length()) {
      const std::string_view t = ctx.text();
      if (t[static_cast<size_t>(pos)] != '<') {
        ++pos;
        continue;
      }
      const char* replacement = nullptr;
      bool remove = false;
      if (IsTableStartAt(t, pos)) {
        ++depth;
      } else if (IsTableEndAt(t, pos)) {
        if (--depth == 0) {
          page.m_nCaret = pos;
          return replaceAtCaret("<p>");
        }
      } else if (depth == 1) {
        if (StartsWithNoCase(t.substr(static_cast<size_t>(pos)), "</td>") ||
            StartsWithNoCase(t.substr(static_cast<size_t>(pos)), "</th>") ||
            StartsWithNoCase(t.substr(static_cast<size_t>(pos)), "</tr>")) {
          remove = true;
        } else if (IsCellStartAt(t, pos)) {
          remove = true;
          // Separators go only between cells: three cells in a row get two. The first row gets
          // none either, as the paragraph tag written for the table's start already opens it.
          if (cells++ > 0) replacement = "<br>";
        } else if (IsRowStartAt(t, pos)) {
          remove = true;
          if (rowSeen) replacement = "<p>";
          rowSeen = true;
          cells = 0;
        }
      }
      if (!remove) {
        ++pos;
        continue;
      }
      page.m_nCaret = pos;
      if (!replaceAtCaret(replacement)) return false;
      // A bare removal looks at the same place again: other text moved there.
      if (replacement) pos = page.m_nCaret;
    }
    return true;
  });
}
