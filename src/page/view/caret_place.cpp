#include "page/view/caret_place.h"

#include <algorithm>

#include "page/editing/tokens.h"
#include "page/engine/cell_line_map.h"
#include "page/engine/page_record.h"
#include "page/engine/table_tags.h"
#include "page/view/font_cache.h"
#include "page/view/preformatted.h"

namespace {

struct Spot {
  int x = 0, y = 0;
};

Spot BehindRun(const PageRecord& page, int k) { return {page.m_TokenX[k] + page.m_TokenWidth[k], page.m_TokenTop[k]}; }

// How far the caret looks along a line for its text: lines hold few tokens.
constexpr int kLineTokensLooked = 64;

// Tags that part a line's text from other text on the same y: a table's
// cells, and a field's box with its own lines inside.
bool PartsLineText(std::string_view text, int pos) {
  for (const bool end : {false, true})
    for (const std::string_view name : {"td", "th", "tr", "table", "select", "textarea"})
      if (IsNamedTagAt(text, pos, name, end)) return true;
  return false;
}

// The text run nearest tag token k on k's line, before it first (a run
// raised or lowered as a superscript or subscript does not count); -1 when
// none.
int TextRunOnLine(const PageRecord& page, std::string_view text, int k, int count) {
  if (PartsLineText(text, page.m_TokenStart[k])) return -1;
  for (const int step : {-1, 1}) {
    for (int j = k + step, n = 0; j >= 0 && j < count && n < kLineTokensLooked; j += step, ++n) {
      if (page.m_TokenY[j] <= 0) continue;  // given no place
      if (page.m_TokenY[j] != page.m_TokenY[k]) break;
      if (IsTagToken(page, text, j)) {
        if (PartsLineText(text, page.m_TokenStart[j])) break;
        continue;
      }
      if (page.m_TokenWidth[j] > 0 && !(page.m_TokenStyle[j] & (kStyleSup | kStyleSub))) return j;
    }
  }
  return -1;
}

// A tag stands where the pen was when the walk met it, at the top of the
// text of its line: a caret there stands where typing goes, also on a line
// that a taller picture or field heightens, and before such an object, not
// at the object's top.
Spot AtTag(const PageRecord& page, std::string_view text, int k, int count) {
  const int run = TextRunOnLine(page, text, k, count);
  return {page.m_TokenX[k], page.m_TokenTop[run >= 0 ? run : k]};
}

// The y and height of the line recorded directly above page y `y` among the
// lines of token k's cell, or of the page outside cells; false when none.
bool LineAbove(const PageRecord& page, int k, int y, int& lineY, int& height) {
  if (const PlacedCell cell = CellHolding(page, k)) {
    const auto at = cell.LineFrom(y);
    if (at == cell.map->lines.begin()) return false;
    const auto& line = *std::prev(at);
    lineY = cell.LineY(line), height = line.second[2] - line.second[1];
    return true;
  }
  const auto ys = page.m_LineY.begin();
  const int i = static_cast<int>(std::lower_bound(ys, ys + LineCountOf(page), y) - ys) - 1;
  if (i < 0) return false;
  lineY = page.m_LineY[i], height = page.m_LineBottom[i] - page.m_LineTop[i];
  return true;
}

// A caret in the white space before table start tag k, behind a paragraph
// break: the break left an empty line above the table, and the caret stands
// at that line's start (typing there makes the paragraph before the table).
// False when the line above holds something or does not end at the table.
bool InRoomAboveTable(const PageRecord& page, std::string_view text, int k, Spot& spot) {
  const int tableY = page.m_TokenY[k];
  int lineY = 0, height = 0;
  if (!LineAbove(page, k, tableY, lineY, height) || lineY + height != tableY) return false;
  for (int j = k - 1; j >= 0; --j) {
    if (page.m_TokenY[j] <= 0) continue;
    if (page.m_TokenY[j] < lineY) break;
    if (!IsTagToken(page, text, j) || page.m_TokenWidth[j] > 0) return false;  // text or an object on that line
  }
  spot = {page.m_TokenX[k], lineY + page.m_TokenTop[k] - tableY};
  return true;
}

// Where a caret at text offset `pos` stands.
Spot SpotAt(const PageRecord& page, std::string_view text, int pos) {
  const int count = std::min({TokenCountOf(page), static_cast<int>(page.m_TokenTop.size()),
                              static_cast<int>(page.m_TokenWidth.size())});
  if (count <= 0) return {};
  int k = TokenAt(page, text, pos);
  if (k < 0 || k >= count) {
    const int last = count - 1;
    return IsTagToken(page, text, last) ? AtTag(page, text, last, count) : BehindRun(page, last);
  }
  // Between two runs that touch, the caret belongs to the one it starts;
  // behind a preformatted line's end it starts the next line, where the
  // token after the line end stands (a tag there too).
  if (page.m_TokenEnd[k] == pos && k + 1 < count && page.m_TokenStart[k + 1] == pos &&
      (!IsTagToken(page, text, k + 1) ||
       PreformattedLineEnd(text.data(), static_cast<int>(text.size()), page.m_TokenStart[k])))
    ++k;
  const int start = page.m_TokenStart[k];
  // In the white space behind a run: at the run's end.
  if (pos < start && k > 0 && !IsTagToken(page, text, k - 1)) return BehindRun(page, k - 1);
  if (IsTagToken(page, text, k)) {
    Spot above;
    if (pos < start && IsTableStartAt(text, start) && InRoomAboveTable(page, text, k, above)) return above;
    // A tag the layout gave no place (the head, a frameset): the caret shows
    // where the page's first placed token stands after it.
    for (int j = k; j < count; ++j)
      if (page.m_TokenY[j] > 0) return AtTag(page, text, j, count);
    return AtTag(page, text, k, count);
  }
  if (pos >= page.m_TokenEnd[k]) return BehindRun(page, k);
  int x = page.m_TokenX[k];
  for (int p = start; p < pos; ++p) x += CharWidthAt(page, p);
  return {x, page.m_TokenTop[k]};
}

// The image whose tag is exactly the selection, or null.
const PageRecord::ImagePlace* SelectedImagePlace(const PageRecord& page) {
  if (page.m_nCaret < 0 || page.m_nSelEnd < 0) return nullptr;
  const int count = std::min(TokenCountOf(page), static_cast<int>(page.m_TokenTop.size()));
  for (const PageRecord::ImagePlace& image : page.m_ImagePlaces) {
    const int k = image.token;
    if (k < 0 || k >= count) continue;
    if (page.m_TokenStart[k] == page.m_nCaret && page.m_TokenEnd[k] == page.m_nSelEnd) return &image;
  }
  return nullptr;
}

// The selected image's map: its areas, and its end tag behind the image
// (where new areas go).
void PlaceSelectedMap(PageRecord& page, const PageRecord::ImagePlace& image) {
  page.m_strSelImageMap = image.map;
  const auto found = page.m_ImageMaps.find(image.map);
  if (found != page.m_ImageMaps.end()) page.m_pEditedArea = &found->second;
  const int imageStart = page.m_TokenStart[image.token];
  for (const auto& [name, offset] : page.m_MapEnds) {
    if (offset <= imageStart) continue;
    if (name == image.map && page.m_pEditedArea &&
        page.m_nSelHotspot >= static_cast<int>(page.m_pEditedArea->size()))
      page.m_nSelHotspot = 0;
    page.m_MapAreas[name] = offset;
  }
}

}  // namespace

void PlaceCaret(PageRecord& page, std::string_view text) {
  page.m_pEditedArea = nullptr;
  page.m_strSelImageMap.clear();
  // No image selected: the box of none, not the corner of the one last selected.
  std::fill(std::begin(page.m_SelImageBox), std::end(page.m_SelImageBox), 0);
  page.m_nCaretImageWidth = page.m_nCaretImageHeight = 0;
  if (page.m_nCaret >= 0) {
    const Spot caret = SpotAt(page, text, page.m_nCaret);
    page.m_ptCaret[0] = caret.x, page.m_ptCaret[1] = caret.y;
  }
  if (page.m_nSelEnd >= 0) {
    const Spot end = SpotAt(page, text, page.m_nSelEnd);
    page.m_ptSelEnd[0] = end.x, page.m_ptSelEnd[1] = end.y;
  } else {
    page.m_ptSelEnd[0] = page.m_ptSelEnd[1] = 0;  // no selection end: not the last one's place
  }
  const PageRecord::ImagePlace* image = SelectedImagePlace(page);
  if (!image) return;
  const int k = image->token;
  const int x = page.m_TokenX[k] + image->hspace, y = page.m_TokenTop[k] + image->vspace;
  page.m_SelImageBox[0] = x, page.m_SelImageBox[1] = y;
  page.m_SelImageBox[2] = image->width, page.m_SelImageBox[3] = image->height;
  page.m_ptCaret[0] = x, page.m_ptCaret[1] = y;
  page.m_nCaretImageWidth = image->width, page.m_nCaretImageHeight = image->height;
  if (image->usesMap) PlaceSelectedMap(page, *image);
}
