// Shared pieces of the tag handlers.
#include "page/view/handlers_common.h"
#include "page/engine/render_mode.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "page/engine/entities.h"
#include "page/engine/tag_scanner.h"
#include "page/engine/element_chain.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"

namespace handlers {

// Helpers that the tag handlers call while they walk a page, and the reset of the state those
// handlers carry in the PageRecord. Attribute reading is layered: Attr finds the raw text,
// AttrAddress converts it to an address, and AttrNumber hands it to ReadDecimal, leaving range
// checks to the caller. Artwork and face names are fetched at first use and then shared by
// reference. The item mark functions fall back to plain decimal where their own numbering ends.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

int ReadDecimal(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Holding the value just past INT_MAX after each digit keeps the next multiplication by ten
    // far inside long long, however many digits follow. Negated, the held 2147483648 is exactly
    // INT_MIN; left positive, the clamp brings it down to INT_MAX.
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;  // held; the sign decides the end
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool Attr(const std::string& attrs, std::string_view name, std::string& value) {
  value.clear();
  return FindListValue(attrs, name, value) != 0;
}

bool AttrAddress(const std::string& attrs, std::string_view name, std::string& address) {
  if (!Attr(attrs, name, address)) return false;
  address = PageTextToAddress(address);
  return true;
}

int AttrNumber(const std::string& attrs, std::string_view name, int absent, bool emptyIsAbsent) {
  std::string value;
  // A value that is present but has no digits, such as "abc", reads as 0 and not as `absent`.
  if (!Attr(attrs, name, value) || (emptyIsAbsent && value.empty())) return absent;
  return ReadDecimal(value);
}

int InnermostChainKind(const PageRecord& page) {
  if (page.m_nElementChainDepth <= 0) return -1;
  return ElementChainAt(page, page.m_nElementChainDepth - 1).kind;
}

void DropInnermostChainEntry(PageRecord& page) {
  if (page.m_nElementChainDepth > 0) --page.m_nElementChainDepth;
}

bool IsExplorerMode(const CQuorinView& view) { return view.m_Display.m_nBrowserMode == kRenderExplorer; }

bool ShowsFormatMarks(const CQuorinView& view) {
  return view.m_Display.m_bShowLineBreaks && !view.m_Paint.m_bPrinting && !view.m_Browse.m_bBrowseMode;
}

const PageArtwork& GetPageArtwork() {
  static const PageArtwork artwork = [] {
    PageArtwork a;
    auto load = [](plat::Bitmap& b, unsigned id) { b.Load(":/res/bitmaps/" + std::to_string(id) + ".png"); };
    // The two arrays pair by index with the PageArtwork slots, so 132 has to stay before 131.
    const unsigned bullets[3] = {130, 132, 131}, markers[3] = {257, 276, 277};
    for (int i = 0; i < 3; ++i) load(a.bullet[i], bullets[i]), load(a.anchorMarker[i], markers[i]);
    load(a.formField, 174);
    return a;
  }();
  return artwork;
}

void DrawPicture(PageRecord& page, plat::Dc& dc, const plat::Bitmap& bitmap, int x, int y, int w, int h, int sx,
                 int sy, int sw, int sh, uint32_t rop) {
  if (bitmap.IsNull()) return;
  auto source = plat::MakeMemoryDc();
  source->SelectBitmap(bitmap);
  StretchBltPage(page, dc, x, y, w, h, *source, sx, sy, sw, sh, rop);
}

const std::vector<std::string>& InstalledFaces() {
  static const std::vector<std::string> faces = plat::InstalledFaceNames();
  return faces;
}

std::string ResolveFaceList(const std::string& faceList) {
  std::string rest;
  // The cast keeps bytes from 128 up: as a signed char they would be negative, count as below 32
  // and be dropped from face names.
  for (char c : faceList)
    if (static_cast<unsigned char>(c) >= 32 && c != 127) rest += c;
  const auto& faces = InstalledFaces();
  // Pieces are not trimmed: a space after a comma belongs to the next name.
  for (;;) {
    const size_t comma = rest.find(',');
    // Without a comma the count is npos, which takes the whole rest as the last piece.
    const std::string piece = rest.substr(0, comma);
    if (std::find(faces.begin(), faces.end(), piece) != faces.end()) return piece;
    if (comma == std::string::npos) break;
    rest.erase(0, comma + 1);
    // A list ending in a comma stops here, so no empty name is looked up.
    if (rest.empty()) break;
  }
  return "Times New Roman";
}

std::string DecimalItemText(int n) { return std::to_string(n) + "."; }

std::string LetterItemText(int n, bool lower) {
  // This numbering has no "AA" (27 is "BA"), so its letters end at 676 ("ZZ").
  if (n < 1 || n > 676) return DecimalItemText(n);
  const char base = lower ? 'a' : 'A';
  // Counting from zero makes 26 give q = 0 and "Z.", 27 give q = 1 and "BA.", and 676 give q = 25
  // and "ZZ.". A larger n would step past the last letter.
  const int q = (n - 1) / 26;
  std::string text;
  if (q != 0) text += static_cast<char>(base + q);
  text += static_cast<char>(base + (n - 1) % 26);
  return text + ".";
}

std::string RomanItemText(int n, bool lower) {
  static const char* const kUnits[10] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  static const char* const kTens[10] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
  if (n < 1 || n > 99) return DecimalItemText(n);
  // 94 joins "XC" and "IV" to "XCIV."; the empty entries at index 0 let 40 and 7 use the same
  // line.
  std::string text = std::string(kTens[n / 10]) + kUnits[n % 10] + ".";
  if (lower)
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace handlers

void ResetContentTagState(PageRecord& page) {
  page.m_nBlockquoteDepth = 0;
  page.m_nListCounter = 1, page.m_nListType = 0, page.m_bListItemOpen = 0;
  // A form, select or text area left unclosed by one pass would otherwise make its handler ignore
  // the first such start tag of the next.
  page.m_bInForm = 0, page.m_bInSelect = 0, page.m_bInTextarea = 0;
  page.m_bInLinkAtCaret = 0;
  // The handlers raise caret flags as the walk meets tags before the caret, so flags from an
  // earlier caret place must not survive.
  page.m_bCaretInListItem = page.m_bCaretInOrderedList = page.m_bCaretInBulletList = 0;
  page.m_bCaretInDl = page.m_bCaretInDd = 0;
  page.m_bCaretInForm = page.m_bCaretInTextarea = page.m_bCaretInSelect = page.m_bCaretInFormField = 0;
  // An area before the first named map of a pass belongs to no map.
  page.m_pReadMapAreas = nullptr;
  page.m_strMapName.clear();
}
