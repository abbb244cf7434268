// Marking and cutting back the lists the layout walk appends to.
#include "page/view/walk_lists.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "page/engine/cell_line_map.h"
#include "page/view/layout_state.h"
#include "page/view/table_layout.h"

namespace {

template <class List>
void TruncateTo(List& list, size_t n) {
  if (list.size() > n) list.resize(n);
}

// Lists of lists keep the entries they cut in `spares`, for a later table's room.
void CutKeepingRoom(std::vector<std::vector<int>>& lists, std::vector<std::vector<int>>& spares, size_t n) {
  if (lists.size() <= n) return;
  if (spares.size() < lists.size()) spares.resize(lists.size());
  for (size_t t = n; t < lists.size(); ++t) spares[t] = std::move(lists[t]);
  lists.resize(n);
}

}  // namespace

WalkListMarks MarkWalkLists(const PageRecord& page, const LayoutCaches& caches) {
  WalkListMarks marks;
  size_t i = 0;
  std::apply([&](const auto&... list) { ((marks.inPageOrder[i++] = list.size()), ...); },
             const_cast<PageRecord&>(page).InPageOrder());
  marks.tables = page.m_nTableCount;
  marks.offset = page.m_nPos;
  marks.anchorNames = caches.m_AnchorNames.size();
  marks.referencedFolders = caches.m_ReferencedFolders.size();
  return marks;
}

void CutWalkLists(PageRecord& page, LayoutCaches& caches, const WalkListMarks& marks, WalkCut cut) {
  size_t i = 0;
  std::apply([&](auto&... list) { (TruncateTo(list, marks.inPageOrder[i++]), ...); }, page.InPageOrder());

  const size_t tables = static_cast<size_t>(std::max(marks.tables, 0));
  TableListSpares& spares = caches.m_TableListSpares;
  CutKeepingRoom(page.m_TableRowHeights, spares.rowHeights, tables);
  // The cell maps they pointed to are released below.
  for (size_t t = tables; t < page.m_TableCells.size(); ++t) page.m_TableCells[t].clear();
  if (cut == WalkCut::kAll) {
    std::apply(
        [&](auto&... list) {
          auto one = [&](auto& l) {
            using List = std::remove_reference_t<decltype(l)>;
            if constexpr (std::is_same_v<List, std::vector<std::vector<CellLineMap*>>>) {
              // Cleared above, kept for their room.
            } else if constexpr (std::is_same_v<List, std::vector<std::vector<int>>>) {
              if (&l == &page.m_TableColumnWidths) CutKeepingRoom(l, spares.columnWidths, tables);
              else if (&l == &page.m_TableMinWidths) CutKeepingRoom(l, spares.minWidths, tables);
              else if (&l == &page.m_TableFixedWidths) CutKeepingRoom(l, spares.fixedWidths, tables);
              else if (&l != &page.m_TableRowHeights) TruncateTo(l, tables);  // the row heights: above
            } else {
              TruncateTo(l, tables);
            }
          };
          (one(list), ...);
        },
        page.ByTable());
  }
  // The cell maps of the tables kept stay current; the others are as good as empty.
  ReleaseCellMaps(page, marks.tables);
  for (const auto& level : page.m_TableLevelStore)
    if (level && level->owner >= static_cast<int>(tables)) level->hasLayout = false;

  std::apply(
      [&](auto&... byOffset) {
        auto one = [&](auto& m) {
          if (marks.offset <= 0) m.clear();
          else std::erase_if(m, [&](const auto& entry) { return entry.second >= marks.offset; });
        };
        (one(byOffset), ...);
      },
      page.ByOffset());
  TruncateTo(caches.m_AnchorNames, marks.anchorNames);
  TruncateTo(caches.m_ReferencedFolders, marks.referencedFolders);
}
