// The thumbnail library document: its items, their layout bounds, the
// one-level undo copy and the library file.
#include "library/thumb_doc.h"

#include <algorithm>
#include <filesystem>

#include "imagefiles/toolkit_image.h"
#include "library/thumb_make.h"
#include "platform/gdi/dc.h"
#include "platform/os/cp1252.h"
#include "platform/ui/message_box.h"

namespace {

constexpr int kCellStep = 128;
constexpr int kFirstColumn = 32;

// Why a file cannot be an item: one that is gone (moved, renamed or
// deleted since it was added) is missing, not a file of the wrong kind, and
// a PostScript picture whose program was stopped is no wrong kind either.
// The reason goes to `whyNot` when the caller names several files at once,
// else into a message of its own (none when the user stopped the reading).
void ReportUnusable(const std::string& path, std::string* whyNot) {
  std::error_code ec;
  // Only a clean "does not exist" counts as missing; if the check itself fails, the file is
  // reported as unreadable instead.
  const bool missing = !std::filesystem::exists(path, ec) && !ec;
  const std::string stopped = missing ? std::string() : PostScriptStopReason(path);
  if (whyNot) {
    *whyNot = missing            ? "the file is missing"
              : stopped.empty() ? "not an image file of a type the library can read"
                                : stopped;
    return;
  }
  if (PostScriptStopOf(path) == plat::PostScriptStop::Stopped) return;
  plat::MessageBox("The file \"" + path +
                       (missing ? "\" is missing" : stopped.empty() ? "\" is not an image file" : "\" was not read: " + stopped),
                   "ERROR", plat::MB_OK);
}

}  // namespace

// With a width of 400 and the last item at (160, 0), x becomes 288; 288 + 128 = 416 is too wide,
// so the result is (32, 128). The width test applies to the first item too: in a view narrower
// than 160 it goes to (32, 128), not (32, 0).
plat::Point NextItemPlace(int lastX, int lastY, int clientWidth) {
  int x = kFirstColumn, y = 0;
  if (lastX != -1) {
    x = lastX + kCellStep;
    y = lastY;
  }
  if (x + kCellStep > clientWidth) {
    x = kFirstColumn;
    y += kCellStep;
  }
  return {ClampThumbPosition(x), ClampThumbPosition(y)};
}

// A box 256 pixels wide and high that starts 72 below the item's top and is centred on x + 32, so
// a long label may reach out on both sides of its cell.
plat::Rect ThumbLabelRect(int x, int y) { return {x - 96, y + 72, x + 160, y + 328}; }

CThumbDoc::CThumbDoc() = default;
CThumbDoc::~CThumbDoc() = default;

bool CThumbDoc::OnNewDocument() {
  if (!plat::Document::OnNewDocument()) return false;
  m_MinX = m_MaxX = m_MinY = m_MaxY = 0;
  m_CellWidth = m_CellHeight = kThumbSize;
  m_LastX = m_LastY = -1;
  return true;
}

// Reads into a local library and moves it into the document only when the whole file was read, so
// a broken file leaves no partly filled arrays behind.
bool CThumbDoc::OnOpenDocument(const std::string& path, plat::OpenedBy by) {
  if (!plat::Document::OnOpenDocument(path, by)) return false;
  ThumbLibrary loaded;
  int lastX = -1, lastY = -1;
  if (!plat::LoadArchiveFile(path, [&](plat::Archive& ar) { LoadThumbLibrary(ar, loaded, lastX, lastY); })) {
    plat::MessageBox("The file \"" + path + "\" is not a valid Thumbery library and cannot be opened.", "ERROR",
                     plat::MB_OK);
    return false;
  }
  // The cast assigns the item arrays alone; the last place is a member of the document and is set
  // separately.
  static_cast<ThumbLibrary&>(*this) = std::move(loaded);
  m_LastX = lastX;
  m_LastY = lastY;
  RecalcLayout();
  SetModifiedFlag(false);
  return true;
}

bool CThumbDoc::OnSaveDocument(const std::string& path) {
  std::string error;
  if (!plat::SaveArchiveFile(path, [&](plat::Archive& ar) { StoreThumbLibrary(ar, *this, m_LastX, m_LastY); },
                             &error)) {
    plat::MessageBox("The library could not be saved as \"" + path + "\"." + (error.empty() ? "" : "\n" + error),
                     "ERROR", plat::MB_OK);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

// The undo copy goes with the items, so Undo cannot bring items of the former contents into the
// next library.
void CThumbDoc::DeleteContents() {
  ClearUndoState();
  Clear();
  m_LastX = m_LastY = -1;
  plat::Document::DeleteContents();
}

// The file is read before anything changes, so a failure leaves items, last place and modified
// flag as they were. The new place becomes the last place, from which NextItemPlace goes on.
int CThumbDoc::AddItem(const std::string& path, const std::string& description, int x, int y,
                       std::string* whyNot, plat::PostScriptRead postScript) {
  ThumbFacts facts;
  if (!ReadThumbFacts(path, facts, postScript)) {
    ReportUnusable(path, whyNot);
    return -1;
  }
  m_LastX = ClampThumbPosition(x);
  m_LastY = ClampThumbPosition(y);
  ThumbItem item{path, description, facts.widthText, facts.heightText, facts.typeName, facts.thumbnail, x, y,
                 facts.sizeText};
  Append(item, 1);
  RecalcLayout();
  SetModifiedFlag(true);
  return Count() - 1;
}

// Leaves m_LastX and m_LastY alone, unlike AddItem: the next new item is not placed after this
// one.
int CThumbDoc::InsertItem(const ThumbItem& item) {
  Append(item, 1);
  RecalcLayout();
  SetModifiedFlag(true);
  return Count() - 1;
}

// All facts are read before the first array is written, so a failed read keeps the old item whole.
int CThumbDoc::UpdateItem(int index, const std::string& path, const std::string& description) {
  if (!Valid(index)) return -1;
  ThumbFacts facts;
  if (!ReadThumbFacts(path, facts)) {
    ReportUnusable(path, nullptr);
    return -1;
  }
  m_Paths[index] = path;
  m_Descriptions[index] = description;
  m_WidthTexts[index] = facts.widthText;
  m_HeightTexts[index] = facts.heightText;
  m_TypeNames[index] = facts.typeName;
  m_SizeTexts[index] = facts.sizeText;
  m_Thumbnails[index] = facts.thumbnail;
  SetModifiedFlag(true);
  return index;
}

// Later items move down by one index, so a caller deleting several must go from the highest index
// to the lowest. No undo copy is taken here; SaveUndoState has to run before.
void CThumbDoc::DeleteItem(int index) {
  if (!Valid(index)) return;
  Erase(index);
  RecalcLayout();
  SetModifiedFlag(true);
}

// The layout bounds stay as they were until RecalcLayout runs.
void CThumbDoc::MoveItem(int index, int x, int y) {
  if (!Valid(index)) return;
  x = ClampThumbPosition(x);
  y = ClampThumbPosition(y);
  if (m_ItemX[index] != x || m_ItemY[index] != y) SetModifiedFlag(true);
  m_ItemX[index] = x;
  m_ItemY[index] = y;
}

// At a width of 300 a row holds two items: (32, 0), (160, 0), then (32, 128), since 288 + 128
// exceeds 300. Below a width of 160 every item wraps, the first one included, giving one item per
// row from y = 128.
void CThumbDoc::ArrangeItems(int clientWidth) {
  int x = kFirstColumn, y = 0;
  for (int i = 0; i < Count(); ++i) {
    if (x + kCellStep > clientWidth) {
      y = ClampThumbPosition(y + kCellStep);
      x = kFirstColumn;
    }
    MoveItem(i, x, y);
    // The next new item then follows the last arranged one; an empty library keeps its former last
    // place.
    m_LastX = x;
    m_LastY = y;
    x += kCellStep;
  }
}

void CThumbDoc::SetDescription(int index, const std::string& description) {
  if (!Valid(index) || m_Descriptions[index] == description) return;
  m_Descriptions[index] = description;
  SetModifiedFlag(true);
}

std::string CThumbDoc::GetItemLabel(int index) const {
  if (!Valid(index)) return {};
  const std::string& path = m_Paths[index];
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Any nonzero value means selected: new items get 1, while the report view stores LVIS_SELECTED.
int CThumbDoc::SelectedCount() const {
  return static_cast<int>(std::count_if(m_Selected.begin(), m_Selected.end(), [](uint16_t f) { return f != 0; }));
}

// The minimum starts at 0, so the bounds include the origin and only negative positions extend
// them left or up. The maximum starts far below and is raised to the minimum at the end, which
// makes all four bounds 0 for an empty library.
void CThumbDoc::RecalcLayout() {
  m_MinX = 0;
  m_MinY = 0;
  m_MaxX = -9999;
  m_MaxY = -9999;
  std::unique_ptr<plat::Dc> dc = plat::MakeMeasureDc();
  for (int i = 0; i < Count(); ++i) {
    const int x = m_ItemX[i], y = m_ItemY[i];
    m_MinX = std::min(m_MinX, x);
    m_MinY = std::min(m_MinY, y);
    m_MaxX = std::max(m_MaxX, x + m_CellWidth - 1);
    m_MaxY = std::max(m_MaxY, y + m_CellHeight - 1);
    plat::Rect label = ThumbLabelRect(x, y);
    // DT_CALCRECT draws nothing; it fits `label` to the wrapped text, whose size the next two
    // lines use.
    dc->DrawText(plat::Utf8ToCp1252(GetItemLabel(i)), label, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_CENTER);
    m_MaxY = std::max(m_MaxY, label.bottom);
    // The label is centred under the cell, so half its width counts from the cell's middle: one
    // 200 wide reaches 100 pixels to the right of it.
    m_MaxX = std::max(m_MaxX, x + m_CellWidth / 2 + (label.right - label.left) / 2);
  }
  m_MaxX = std::max(m_MaxX, m_MinX);
  m_MaxY = std::max(m_MaxY, m_MinY);
}

// Must run before the change it is to undo, and replaces any earlier copy. Only the item arrays
// are copied, not the bounds or the last place.
void CThumbDoc::SaveUndoState() {
  m_Undo = static_cast<const ThumbLibrary&>(*this);
  m_bHasUndo = true;
}

// The copy is kept, so a second call brings back the same items again; the state being replaced is
// not saved, so there is no redo.
void CThumbDoc::RestoreUndoState() {
  if (!m_bHasUndo) return;
  static_cast<ThumbLibrary&>(*this) = m_Undo;
  // What undo brings back differs from what was saved last.
  SetModifiedFlag(true);
}

void CThumbDoc::ClearUndoState() {
  m_Undo.Clear();
  m_bHasUndo = false;
}
