#pragma once
// Where the layout walk stands in every list it appends to, and cutting them
// back there. A layout starts by cutting them back to nothing; a walk that
// goes on from a resumable point cuts them back to where they stood at it.

#include <array>
#include <cstddef>
#include <tuple>

#include "page/engine/page_record.h"
#include "page/view/state/layout_caches.h"

struct WalkListMarks {
  // The length of each of the page's lists kept in page order (WalkLists::InPageOrder).
  std::array<size_t, std::tuple_size_v<decltype(std::declval<WalkLists&>().InPageOrder())>> inPageOrder{};
  // Tables met (the lists by table number keep that many entries).
  int tables = 0;
  // Entries recorded at this offset of the text or behind it go (WalkLists::ByOffset).
  int offset = 0;
  // The view's lists of the names the page defines and the folders it refers to.
  size_t anchorNames = 0, referencedFolders = 0;
};

// Where the walk of `page` stands now.
WalkListMarks MarkWalkLists(const PageRecord& page, const LayoutCaches& caches);

enum class WalkCut {
  kAll,
  // A page run again for a table's pending restart keeps what its tables
  // solved (their column widths and places); only the row heights and cells go.
  kKeepSolvedTables,
};

// Cuts every list the walk of `page` appends to back to `marks`, with the
// cell maps and table-level slots of the tables behind them.
void CutWalkLists(PageRecord& page, LayoutCaches& caches, const WalkListMarks& marks, WalkCut cut = WalkCut::kAll);
