#pragma once
// Small pieces the tag handlers share: attribute reading, the element chain's
// innermost entry, the pictures handlers draw (bullets, anchor marker, form
// field pieces) and the face resolution of font tags.

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/dc.h"

class CQuorinView;
struct PageRecord;

namespace handlers {

std::string Upper(std::string text);
// Decimal text: optional sign, then leading digits; 0 without digits. Values
// beyond the int range are held at its ends.
int ReadDecimal(std::string_view text);
// The attribute's value; false when the tag has no such attribute.
bool Attr(const std::string& attrs, std::string_view name, std::string& value);
// The address an attribute names (a picture's, frame's or sound's source)
// as it is followed (PageTextToAddress).
bool AttrAddress(const std::string& attrs, std::string_view name, std::string& address);
// The attribute read as a number, `absent` when missing (or empty, when
// `emptyIsAbsent`).
int AttrNumber(const std::string& attrs, std::string_view name, int absent, bool emptyIsAbsent = true);

// Innermost element-chain entry: its kind (-1 none); dropping it.
int InnermostChainKind(const PageRecord& page);
void DropInnermostChainEntry(PageRecord& page);

// 1 in the Internet Explorer rendering mode.
bool IsExplorerMode(const CQuorinView& view);
// The view shows format marks and is neither printing nor browsing.
bool ShowsFormatMarks(const CQuorinView& view);

// Pictures of the page view, loaded once from the program's artwork (the
// same bitmap resources start-up loads): list bullets (disc, circle,
// square), the anchor marker (two colourings and the mask) and the strip of
// form-field pieces.
struct PageArtwork {
  plat::Bitmap bullet[3];        // 130, 132, 131
  plat::Bitmap anchorMarker[3];  // 257, 276, 277 (mask)
  plat::Bitmap formField;        // 174
};
const PageArtwork& GetPageArtwork();

// Draws the (sw x sh) cell at (sx, sy) of `bitmap` into the box (x, y, w, h)
// in page coordinates with the raster operation; nothing for a null bitmap.
void DrawPicture(PageRecord& page, plat::Dc& dc, const plat::Bitmap& bitmap, int x, int y, int w, int h, int sx,
                 int sy, int sw, int sh, uint32_t rop);

// Text of the open select or text area: the place inside the field's box of
// the field line the pen is on (dx: how far right of the pen its text
// starts; top: its top), and the right and bottom edges the text is cut at.
// False when the text is not shown: an option of a drop-down list other
// than the one the list shows.
struct FieldTextPlace {
  int dx = 0, top = 0, right = 0, bottom = 0;
};
bool PlaceFieldText(CQuorinView& view, PageRecord& page, plat::Dc& dc, FieldTextPlace& place);
// Paint walk, a select's end (or the walk's, in a select left open): what
// follows is drawn outside the select's box again.
void EndSelectClip(CQuorinView& view, PageRecord& page, plat::Dc& dc);
// Paint walk: the frames of a table opened before the select the walk is
// in, which stand where the layout put the table, are drawn with the clip
// the walk had outside the select while this lives.
class TableFramesOutsideSelect {
 public:
  TableFramesOutsideSelect(const CQuorinView& view, const PageRecord& page, plat::Dc& dc);
  ~TableFramesOutsideSelect();
  TableFramesOutsideSelect(const TableFramesOutsideSelect&) = delete;
  TableFramesOutsideSelect& operator=(const TableFramesOutsideSelect&) = delete;

 private:
  plat::Dc* lifted_ = nullptr;
};
// Layout walk, a token of the open select or text area placed at the pen:
// it moves into the field's box, its top final once the line the field
// stands on is (the caret and the paint read it there).
void PlaceFieldToken(CQuorinView& view, PageRecord& page, plat::Dc& dc, int token);

// A font tag's face list: the first comma-separated piece that names an
// installed face exactly, else "Times New Roman".
std::string ResolveFaceList(const std::string& faceList);
// The installed faces (enumerated once).
const std::vector<std::string>& InstalledFaces();

// A decimal number as an ordered-list item mark ("12.").
std::string DecimalItemText(int n);
// Letters A..Z, then BA..ZZ for 27..676; decimal outside that range.
std::string LetterItemText(int n, bool lower);
// Roman numerals for 1..99 ("XL." for 40); decimal outside that range.
std::string RomanItemText(int n, bool lower);

}  // namespace handlers

// Clears the state the content handlers carry through a pass (list, block
// quote, form and link fields and the caret's context flags); every pass
// starts from it.
void ResetContentTagState(PageRecord& page);
