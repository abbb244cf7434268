#pragma once
// The thumbnail library: its document, its thumbnail and report views and
// the splitter frame around them.

#include <memory>
#include <string>
#include <vector>

#include "library/thumb_library.h"
#include "platform/framework/control_views.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/image_list.h"

// Where the next new item goes after the item placed last (-1, -1: none) in
// a view `clientWidth` pixels wide: rows of cells 128 pixels apart from
// x = 32.
plat::Point NextItemPlace(int lastX, int lastY, int clientWidth);

class CThumbDoc : public plat::Document, public ThumbLibrary {
 public:
  CThumbDoc();
  ~CThumbDoc() override;

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path, plat::OpenedBy by) override;
  bool OnSaveDocument(const std::string& path) override;
  void DeleteContents() override;

  // Adds an image file as a new, selected item at (x, y); its index, or -1
  // (after a message that says the file is missing or no image).
  // With `whyNot` given a file that cannot be added is not reported here:
  // `whyNot` gets the reason and the caller reports it. A PostScript file
  // is read only with `postScript` Run (the user chose this very file).
  int AddItem(const std::string& path, const std::string& description, int x, int y,
              std::string* whyNot = nullptr, plat::PostScriptRead postScript = plat::PostScriptRead::Refuse);
  // Appends a whole item, selected; its index.
  int InsertItem(const ThumbItem& item);
  // Reads item `index` again from `path`, keeping its place and selection;
  // -1 for an index outside the items or a file that is missing or no image
  // (after a message that says which).
  int UpdateItem(int index, const std::string& path, const std::string& description);
  void DeleteItem(int index);
  // Moves item `index` (positions clamped); marks the library modified
  // when the place changed.
  void MoveItem(int index, int x, int y);
  // Places every item in index order in rows for a view `clientWidth` wide.
  void ArrangeItems(int clientWidth);
  // Sets the item's description; marks the library modified when it changed.
  void SetDescription(int index, const std::string& description);
  void RecalcLayout();
  // The part of the item's path after its last '/', or the whole path.
  std::string GetItemLabel(int index) const;
  int SelectedCount() const;

  // One-level undo: a full copy of the items.
  void SaveUndoState();
  void RestoreUndoState();
  void ClearUndoState();
  bool HasUndoState() const { return m_bHasUndo; }

  int m_MinX = 0, m_MaxX = 0, m_MinY = 0, m_MaxY = 0;
  int m_CellWidth = kThumbSize, m_CellHeight = kThumbSize;
  int m_LastX = -1, m_LastY = -1;

 private:
  ThumbLibrary m_Undo;
  bool m_bHasUndo = false;
};

// The item's label box below its cell: the label is drawn and measured in
// it word-wrapped and centred.
plat::Rect ThumbLabelRect(int x, int y);

class CThumbView : public plat::ScrollView {
 public:
  CThumbView();
  ~CThumbView() override;
  CThumbDoc* GetDocument() const { return dynamic_cast<CThumbDoc*>(plat::View::GetDocument()); }
  void OnInitialUpdate() override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnDraw(plat::Dc& dc) override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnMouseMove(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;
  void OnRButtonDown(unsigned flags, plat::Point point) override;
  void OnCancelMode() override;

  // The first item whose cell holds the logical point, or -1.
  int HitTest(int x, int y) const;
  // The view under a client point of this view, or null.
  plat::View* FindViewUnderCursor(plat::Point point) const;

  plat::Point m_DragPos{0, 0};
  plat::Point m_DragOffset{0, 0};
  int m_DragItem = -1;
  plat::View* m_DropView = nullptr;
  // The focus rectangle a drag shows over this view (logical), if any.
  bool m_bShowDragRect = false;
  plat::Point m_DragRectPos{0, 0};

 private:
  void UpdateScrollSizes();
  void ShowDragRect(plat::View* view, bool show, plat::Point logical);
  bool m_bDragging = false;
};

class CReportView : public plat::ListView {
 public:
  CReportView();
  ~CReportView() override;
  CThumbDoc* GetDocument() const { return dynamic_cast<CThumbDoc*>(plat::View::GetDocument()); }
  void OnDraw(plat::Dc& dc) override;
  void OnInitialUpdate() override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnSize(unsigned type, int cx, int cy) override;
  void OnListNotify(plat::ListNotify& notify) override;
  // The rows selected in the list control, in ascending order.
  std::vector<int> SelectedRows() const;

 private:
  void SetColumnWidths(int clientWidth);
  // Rows for every item (paths shortened as the animation list shortens
  // them), selected as the document's items are.
  void FillRows();
  bool m_bFilling = false;
  // The picture every row shows (large and small).
  std::unique_ptr<plat::ImageList> m_LargeImages, m_SmallImages;
};

// Shortens a path for display: the path up to its second separator, "-",
// then its last separator and file name; unchanged when that saves nothing.
std::string AbbreviatePath(const std::string& path);

class CSplitterFrame : public plat::ChildFrame {
 public:
  CSplitterFrame();
  ~CSplitterFrame() override;
  bool OnCreateClient(plat::CreateContext& context) override;
  plat::SplitterWnd m_wndSplitter;  // thumbnails above the report
};
