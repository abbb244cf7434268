// The frame list of an animation window and the commands that edit the
// animation.
#include <algorithm>

#include "imagefiles/open_preview_dialog.h"
#include "imageeditor/image_doc.h"
#include "library/anim_dialogs.h"
#include "library/gif_anim_lib.h"
#include "library/thumb_doc.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/win_app.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned ID_ANIM_NEW_IMAGE = 33203, ID_ANIM_ADD_FRAME = 33204, ID_ANIM_PROPERTIES = 33205,
                   ID_ANIM_FRAME_PROPERTIES = 33206, ID_ANIM_SAVE_GIF = 33207, ID_ANIM_PREVIEW = 33208,
                   ID_ANIM_DELETE = 33108, ID_ANIM_EDIT_FRAME = 33236, ID_MODULE_PANE = 33157,
                   ID_EDIT_COPY = 57634, ID_EDIT_CUT = 57635, ID_EDIT_PASTE = 57637;
constexpr unsigned kImageTemplateId = 139;

const char* const kImageFileFilter =
    "Image Files (*.bmp;*.eps;*.gif;*.jpg;*.pcx;*.tga;*.tif)|*.bmp;*.eps;*.gif;*.jpg;*.pcx;*.tga;*.tif|"
    "BMP Files (*.bmp)|*.bmp|EPS Files (*.eps)|*.eps|GIF Files (*.gif)|*.gif|JPG Files (*.jpg)|*.jpg|"
    "PCX Files (*.pcx)|*.pcx|TGA Files (*.tga)|*.tga|TIF Files (*.tif)|*.tif|All Files (*.*)|*.*||";

// Falls back to the platform's title when no application object exists.
std::string AppTitle() { return plat::GetApp() ? plat::GetApp()->GetAppName() : plat::ApplicationTitle(); }

}  // namespace

CGifListView::CGifListView() {
  MapCommand(ID_ANIM_ADD_FRAME, &CGifListView::OnAddFrame);
  MapCommand(ID_ANIM_NEW_IMAGE, &CGifListView::OnNewImage);
  MapCommand(ID_ANIM_PROPERTIES, &CGifListView::OnAnimationProperties);
  MapCommand(ID_ANIM_FRAME_PROPERTIES, &CGifListView::OnFrameProperties);
  MapCommand(ID_ANIM_DELETE, &CGifListView::OnDelete);
  MapCommand(ID_EDIT_COPY, &CGifListView::OnCopy);
  MapCommand(ID_EDIT_CUT, &CGifListView::OnCut);
  MapCommand(ID_EDIT_PASTE, &CGifListView::OnPaste);
  MapCommand(ID_ANIM_EDIT_FRAME, &CGifListView::OnEditImageFrame);
  MapCommand(ID_ANIM_PREVIEW, &CGifListView::OnPreviewAnimation);
  MapCommand(ID_ANIM_SAVE_GIF, &CGifListView::OnSaveAnimatedGif);
  auto always = [](plat::CmdUI& ui) { ui.Enable(true); };
  // One range covers New Image, Add Frame and Properties, which works because their ids run
  // consecutively from 33203 to 33205.
  AddUpdate(ID_ANIM_NEW_IMAGE, ID_ANIM_PROPERTIES, always);
  AddUpdate(ID_ANIM_FRAME_PROPERTIES, ID_ANIM_FRAME_PROPERTIES,
            [this](plat::CmdUI& ui) { ui.Enable(GetListCtrl().GetSelectedCount() == 1); });
  for (unsigned id : {ID_ANIM_DELETE, ID_EDIT_COPY, ID_EDIT_CUT, ID_ANIM_EDIT_FRAME})
    AddUpdate(id, id, [this](plat::CmdUI& ui) { ui.Enable(GetListCtrl().GetSelectedCount() > 0); });
  // Paste depends on the frames held in m_Clipboard, filled by OnCopy, not on the system
  // clipboard.
  AddUpdate(ID_EDIT_PASTE, ID_EDIT_PASTE, [this](plat::CmdUI& ui) { ui.Enable(!m_Clipboard.empty()); });
  AddUpdate(ID_ANIM_SAVE_GIF, ID_ANIM_SAVE_GIF,
            [this](plat::CmdUI& ui) { ui.Enable(Doc() && Doc()->FrameCount() > 1); });
  // The check mark shows whether the player in this same frame window is running. The document's
  // views are searched for it, and views under another parent frame are passed over.
  AddUpdate(ID_ANIM_PREVIEW, ID_ANIM_PREVIEW, [this](plat::CmdUI& ui) {
    ui.Enable(Doc() && Doc()->FrameCount() > 1);
    CAnimView* player = nullptr;
    for (plat::View* v : Doc() ? Doc()->GetViews() : std::vector<plat::View*>{})
      if (v->GetParentFrame() == GetParentFrame()) player = player ? player : dynamic_cast<CAnimView*>(v);
    ui.SetCheck(player && player->IsPlaying() ? 1 : 0);
  });
  AddUpdate(ID_MODULE_PANE, ID_MODULE_PANE, [](plat::CmdUI& ui) {
    ui.Enable(true);
    ui.SetText("Glimora");
  });
}

CGifListView::~CGifListView() = default;

void CGifListView::OnDraw(plat::Dc&) {}

void CGifListView::OnInitialUpdate() {
  plat::ListView::OnInitialUpdate();
  plat::ListCtrl& list = GetListCtrl();
  // Built once, so a repeated initial update keeps the same lists. The control is given plain
  // pointers while the view keeps ownership, so both lists must stay alive as long as the control
  // uses them.
  if (!m_ImageListNormal) {
    m_ImageListNormal = std::make_unique<plat::ImageList>(64, 64);
    m_ImageListNormal->AddBitmapStrip(":/res/bitmaps/255.png", plat::RGB(255, 255, 255));
    m_ImageListSmall = std::make_unique<plat::ImageList>(16, 16);
    m_ImageListSmall->AddBitmapStrip(":/res/bitmaps/261.png", plat::RGB(255, 255, 255));
    list.SetImageList(m_ImageListNormal.get(), plat::LVSIL_NORMAL);
    list.SetImageList(m_ImageListSmall.get(), plat::LVSIL_SMALL);
  }
  list.SetEditLabels(true);
  const int w = std::max(GetClientRect().Width(), 120);
  const char* const headings[] = {"Filename", "Left", "Top", "Width", "Height", "Delay", "Method"};
  // The file name takes half the width and the six numbers a twelfth each: at the minimum of 120
  // that is 60 and six times 10. Existing columns are left alone.
  if (list.GetColumnCount() == 0)
    for (int c = 0; c < 7; ++c) list.InsertColumn(c, headings[c], plat::LVCFMT_LEFT, c == 0 ? w * 6 / 12 : w / 12);
  FillRows();
}

void CGifListView::OnUpdate(plat::View*, const plat::UpdateHint&, void*) { FillRows(); }

// Rebuilds the whole list, so row i always starts out as frame i; the commands use row numbers
// directly as frame indices. Deleting the items also drops the selection, so a command must read
// it before calling Changed.
void CGifListView::FillRows() {
  plat::ListCtrl& list = GetListCtrl();
  list.DeleteAllItems();
  const CGifAnimLib* doc = Doc();
  if (!doc) return;
  for (int i = 0; i < doc->FrameCount(); ++i) {
    const AnimFrame& f = doc->m_Frames[i];
    list.InsertItem(i, AbbreviatePath(f.path), 0);
    // Same order as the headings after the file name; the last one, Method, is the disposal.
    // Column 0 holds the path, hence c + 1.
    const int values[] = {f.left, f.top, f.width, f.height, f.delay, f.disposal};
    for (int c = 0; c < 6; ++c) list.SetItemText(i, c + 1, std::to_string(values[c]));
  }
}

void CGifListView::OnListNotify(plat::ListNotify& n) {
  if (n.code == plat::LVN_ITEMCHANGED) {
    // Only a change from unselected to selected counts, and only while it is the sole selection,
    // so extending a selection does not move the current frame.
    const bool newlySelected = (n.newState & plat::LVIS_SELECTED) && !(n.oldState & plat::LVIS_SELECTED);
    CGifAnimLib* doc = Doc();
    if (doc && newlySelected && GetListCtrl().GetSelectedCount() == 1) {
      doc->m_CurrentFrame = GetListCtrl().GetNextItem(-1, plat::LVNI_SELECTED);
      // Names this view as the sender, so that its own rows are not rebuilt in the middle of a
      // selection change.
      doc->UpdateAllViews(this);
    }
  } else if (n.code == plat::NM_RCLICK) {
    OnRButtonDown(0, n.point);
  } else if (n.code == plat::LVN_KEYDOWN && n.key == plat::VK_DELETE_KEY) {
    // The animation window has no key table of its own: the Delete key is
    // passed on here as the Delete command, with the menu's enabled rule.
    plat::RouteCommandFrom(this, ID_ANIM_DELETE);
  }
}

void CGifListView::OnRButtonDown(unsigned, plat::Point point) {
  ShowAnimContextMenu(*this, point);
}

// Returns the selected rows in ascending order. OnDelete relies on that to work backwards, and the
// insert commands take the first entry as the topmost selected row.
std::vector<int> CGifListView::SelectedRows() const {
  std::vector<int> rows;
  const plat::ListCtrl& list = GetListCtrl();
  for (int i = list.GetNextItem(-1, plat::LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, plat::LVNI_SELECTED))
    rows.push_back(i);
  return rows;
}

// Closing step of the commands that alter frames. It does not test the document, so callers must
// have done so. The null sender includes this view, whose rows then get refilled.
void CGifListView::Changed() {
  CGifAnimLib* doc = Doc();
  doc->SetModifiedFlag(true);
  doc->OnChangedViewList();
  doc->UpdateAllViews(nullptr);
}

// Makes room for a frame in the animation, which grows but never shrinks here. In an animation of
// 100 x 80, a frame of 50 x 60 at 80, 10 ends at 130, 70 and makes it 130 x 80. Returns false,
// with nothing changed, when an edge would pass 65535.
bool CGifListView::FitFrame(int left, int top, int w, int h, bool alwaysSay) {
  CGifAnimLib* doc = Doc();
  // Summed in 64 bits so that the limit test itself cannot overflow.
  const int64_t right = int64_t{left} + w, bottom = int64_t{top} + h;
  if (right > kMaxAnimValue || bottom > kMaxAnimValue) return false;
  if (right > doc->m_AnimWidth || bottom > doc->m_AnimHeight) {
    // The first frame of an empty animation sets the size silently unless the caller wants the
    // message. It only informs; the growth follows regardless.
    if (alwaysSay || doc->FrameCount() > 0) plat::MessageBox(kIncreaseSizeMessage, AppTitle(), plat::MB_OK);
    doc->m_AnimWidth = std::max(doc->m_AnimWidth, static_cast<int>(right));
    doc->m_AnimHeight = std::max(doc->m_AnimHeight, static_cast<int>(bottom));
  }
  return true;
}

// index -1 appends; otherwise the frame goes in at index, which then moves
// past it. The current frame follows the new frame either way.
void CGifListView::InsertFrame(int& index, AnimFrame frame) {
  CGifAnimLib* doc = Doc();
  if (index < 0 || index > doc->FrameCount()) {
    doc->m_Frames.push_back(std::move(frame));
    doc->m_CurrentFrame = doc->FrameCount() - 1;
    // Keeps later calls with the same variable appending as well.
    index = -1;
  } else {
    // `index` itself is left unchanged here; OnPaste advances it after each frame, while
    // OnAddFrame starts again from the selected row.
    doc->m_Frames.insert(doc->m_Frames.begin() + index, std::move(frame));
    doc->m_CurrentFrame = index;
  }
}

void CGifListView::OnAddFrame() {
  if (!Doc()) return;
  CFileOpenWithPreviewDlg open(true, {}, {},
                               plat::OFN_FILEMUSTEXIST | plat::OFN_HIDEREADONLY | plat::OFN_ALLOWMULTISELECT |
                                   plat::OFN_ENABLETEMPLATE,
                               kImageFileFilter);
  open.SetTemplate(IDD_OPEN_PREVIEW);
  if (open.DoModal() != plat::IDOK) return;
  const std::vector<int> selected = SelectedRows();
  for (const std::string& path : open.GetPathNames()) {
    AnimFrame frame;
    frame.path = path;
    // Files without a usable image are skipped one by one, and the remaining ones are still added.
    if (!LoadFrameImage(path, frame.pixels, frame.width, frame.height) || !frame.pixels || frame.width == 0) continue;
    if (!FitFrame(0, 0, frame.width, frame.height, false)) continue;
    // Each file goes in at the selected row, so several land in reverse order.
    int index = selected.empty() ? -1 : selected.front();
    InsertFrame(index, std::move(frame));
  }
  Changed();
}

// Creates an empty image document, has the user save it, and appends the saved file as a frame.
// The frame takes its size from the document and keeps null pixels, as the file is not read back
// here.
void CGifListView::OnNewImage() {
  CGifAnimLib* doc = Doc();
  plat::WinApp* app = plat::GetApp();
  if (!doc || !app) return;
  plat::DocTemplate* images = nullptr;
  for (const auto& t : app->GetDocManager().GetTemplates())
    if (t->GetResourceId() == kImageTemplateId) images = t.get();
  plat::Document* created = images ? images->OpenDocumentFile("") : nullptr;
  if (!created) return;
  // Without a successful save there is no file for a frame to name, so nothing is added and the
  // document is just closed.
  if (created->DoFileSave()) {
    auto* image = dynamic_cast<CImageDoc*>(created);
    const int w = image ? image->m_imageWidth : 0, h = image ? image->m_imageHeight : 0;
    if (FitFrame(0, 0, w, h, false)) {
      AnimFrame frame;
      frame.path = created->GetPathName();
      frame.width = w;
      frame.height = h;
      int index = -1;
      InsertFrame(index, std::move(frame));
      Changed();
    }
  }
  created->OnCloseDocument();
}

void CGifListView::OnAnimationProperties() {
  CGifAnimLib* doc = Doc();
  if (!doc) return;
  CAnimationPropertiesDlg dlg;
  dlg.m_Width = doc->m_AnimWidth;
  dlg.m_Height = doc->m_AnimHeight;
  dlg.m_LoopCount = doc->m_LoopCount;
  if (dlg.DoModal() != plat::IDOK) return;
  // Finds the smallest size that holds all frames: one at left 50 with width 100 needs 150.
  int right = 0, bottom = 0;
  for (const AnimFrame& f : doc->m_Frames) {
    right = std::max(right, f.left + f.width);
    bottom = std::max(bottom, f.top + f.height);
  }
  // If 120 is typed where 150 is needed, OK stores 150, while Cancel leaves before anything is
  // changed, the loop count included. A dimension that was large enough keeps its typed value.
  if (dlg.m_Width < right || dlg.m_Height < bottom) {
    if (plat::MessageBox("This width and/or height are too small for the animation frames. Increase to fit?",
                         AppTitle(), plat::MB_OKCANCEL) != plat::IDOK)
      return;
    doc->m_AnimWidth = std::max(dlg.m_Width, right);
    doc->m_AnimHeight = std::max(dlg.m_Height, bottom);
  } else {
    doc->m_AnimWidth = dlg.m_Width;
    doc->m_AnimHeight = dlg.m_Height;
  }
  doc->m_LoopCount = dlg.m_LoopCount;
  doc->SetModifiedFlag(true);
  doc->OnChangedViewList();
}

void CGifListView::OnFrameProperties() {
  CGifAnimLib* doc = Doc();
  const std::vector<int> selected = SelectedRows();
  if (!doc || selected.empty() || selected.front() >= doc->FrameCount()) return;
  const int index = selected.front();
  AnimFrame& f = doc->m_Frames[index];
  CAnimationFramePropertiesDlg dlg;
  dlg.m_FileName = f.path;
  dlg.m_Left = f.left;
  dlg.m_Top = f.top;
  dlg.m_Width = f.width;
  dlg.m_Height = f.height;
  dlg.m_Delay = f.delay;
  // Disposal values 3 to 7 are valid in the file but have no radio button. They are shown as no
  // choice, and the old value survives unless a button is picked.
  dlg.m_Disposal = f.disposal <= 2 ? f.disposal : -1;
  if (dlg.DoModal() != plat::IDOK) return;
  // Edits go to a copy, so a frame that does not fit leaves the stored one untouched.
  AnimFrame changed = f;
  changed.left = dlg.m_Left;
  changed.top = dlg.m_Top;
  changed.width = dlg.m_Width;
  changed.height = dlg.m_Height;
  changed.delay = dlg.m_Delay;
  if (dlg.m_Disposal >= 0) changed.disposal = dlg.m_Disposal;
  if (dlg.m_FileName != f.path) {
    // A new file brings its own image, so the preview never reads the old
    // image at the new size.
    changed.path = dlg.m_FileName;
    // Cleared first because a failed load leaves its outputs alone; the frame then has no image
    // and keeps the size from the dialog.
    changed.pixels = nullptr;
    LoadFrameImage(changed.path, changed.pixels, changed.width, changed.height);
  }
  // Must come before the frame is stored, as it both checks the limit and enlarges the animation.
  if (!FitFrame(changed.left, changed.top, changed.width, changed.height, true)) {
    plat::MessageBox("The frame does not fit in an animation of at most 65535 x 65535 pixels.", AppTitle(),
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  doc->m_Frames[index] = std::move(changed);
  Changed();
}

void CGifListView::OnDelete() {
  CGifAnimLib* doc = Doc();
  if (!doc) return;
  const std::vector<int> selected = SelectedRows();
  // Last row first, so that the remaining row numbers stay valid: with rows 1 and 3 selected,
  // deleting 1 first would move frame 3 to row 2.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) doc->DeleteFrame(*it);
  Changed();
}

void CGifListView::OnCopy() {
  CGifAnimLib* doc = Doc();
  if (!doc) return;
  m_Clipboard.clear();
  for (int row : SelectedRows()) {
    if (row >= doc->FrameCount()) continue;
    AnimFrame entry = doc->m_Frames[row];
    // Copies carry no image; OnPaste reads it again from the file, along with the current size.
    entry.pixels = nullptr;
    m_Clipboard.push_back(std::move(entry));
  }
}

void CGifListView::OnCut() {
  // Copying has to come first, since deleting refills the list and loses the selection.
  OnCopy();
  OnDelete();
}

// Inserts the copied frames before the topmost selected row, or at the end without a selection.
// They keep their offsets, delay and disposal. m_Clipboard is not emptied, so the same frames can
// be pasted repeatedly.
void CGifListView::OnPaste() {
  if (!Doc()) return;
  const std::vector<int> selected = SelectedRows();
  int index = selected.empty() ? -1 : selected.front();
  for (const AnimFrame& entry : m_Clipboard) {
    AnimFrame frame = entry;
    if (!LoadFrameImage(frame.path, frame.pixels, frame.width, frame.height) || !frame.pixels || frame.width == 0)
      continue;
    if (!FitFrame(frame.left, frame.top, frame.width, frame.height, false)) continue;
    InsertFrame(index, std::move(frame));
    // Keeps the copied order: pasting two frames at row 2 puts them at 2 and 3. When appending,
    // index stays -1.
    if (index >= 0) ++index;
  }
  Changed();
}

void CGifListView::OnEditImageFrame() {
  CGifAnimLib* doc = Doc();
  plat::WinApp* app = plat::GetApp();
  if (!doc || !app) return;
  // The paths are copied out before any document is opened, so the second loop depends on neither
  // the selection nor m_Frames.
  std::vector<std::string> paths;
  for (int row : SelectedRows())
    if (row < doc->FrameCount()) paths.push_back(doc->m_Frames[row].path);
  for (const std::string& path : paths) app->OpenDocumentFile(path);
}

// Passes the command to the first player view within this frame window; a player in another window
// of the same document is left alone.
void CGifListView::OnPreviewAnimation() {
  if (CGifAnimLib* doc = Doc())
    for (plat::View* v : doc->GetViews())
      if (auto* player = dynamic_cast<CAnimView*>(v); player && v->GetParentFrame() == GetParentFrame()) {
        player->OnPreviewAnimation();
        return;
      }
}

void CGifListView::OnSaveAnimatedGif() {
  if (CGifAnimLib* doc = Doc()) doc->SaveAnimatedGif();
}
