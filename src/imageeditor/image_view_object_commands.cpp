// The Object and Text menus of the image view and its keys: stacking order,
// clones, deletion, hiding and locking, affixing objects into the image,
// restoring them, nudging with the arrow keys and the text objects' places.

#include <algorithm>
#include <vector>

#include "imageeditor/image_commands.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/object_dialogs.h"
#include "imageeditor/text_layer.h"
#include "imageeditor/text_render.h"
#include "imageeditor/tools.h"
#include "platform/ui/message_box.h"

namespace {

// Turns menu ids and keystrokes into changes to the document's layer list and to the selected
// layers. Ids of the mapped range land in one switch that calls a handler, while a second switch
// over the same ids sets which entries are enabled. The usual order in a handler is to clear
// m_undo, add an object to it, change or remove that object, and then invalidate the view. Keys
// lead to some of the same handlers as the menu, so both routes follow the same undo steps.
bool IsObjectTool(int tool) {
  return tool == TOOL_MOVE_OBJECT || tool == TOOL_SIZE || tool == TOOL_ROTATE || tool == TOOL_EDIT_TEXT;
}

}  // namespace

// The two range mappings deliver the ids between ID_OBJECT_SIZE_ROTATE and ID_TEXT_DELETE, so a
// new id has to lie between them to reach the switches; the other commands are mapped one by one.
void CImageView::MapObjectCommands() {
  MapCommandRange(ID_OBJECT_SIZE_ROTATE, ID_TEXT_DELETE, &CImageView::OnObjectCommand);
  MapUpdateRange(ID_OBJECT_SIZE_ROTATE, ID_TEXT_DELETE, &CImageView::OnUpdateObjectCommand);
  MapCommand(ID_AREA_GRAB_OBJECT, &CImageView::OnGrabObject);
  MapCommand(ID_TEXT_FONT, &CImageView::SetTextObjectFont);
  MapCommand(ID_AREA_RESIZE_IMAGE, &CImageView::OnResizeImage);
  MapUpdate(ID_TEXT_FONT, &CImageView::OnUpdateTextFont);
}

void CImageView::OnObjectCommand(unsigned id) {
  switch (id) {
    case ID_OBJECT_SIZE_ROTATE: OnSizeRotate(); break;
    case ID_OBJECT_ATTRIBUTES: OnObjectAttributes(); break;
    case ID_OBJECT_RESTORE: RestoreSelectedObjects(); break;
    case ID_OBJECT_RAISE: RaiseObject(true); break;
    case ID_OBJECT_LOWER: RaiseObject(false); break;
    case ID_OBJECT_CLONE: CloneSelectedObjects(); break;
    case ID_OBJECT_DELETE: DeleteObjectsWithUndo(false); break;
    case ID_OBJECT_DELETE_ALL: DeleteObjectsWithUndo(true); break;
    case ID_OBJECT_HIDE: ToggleObjectFlag(OBJ_VISIBLE); break;
    case ID_OBJECT_LOCK: ToggleObjectFlag(OBJ_LOCKED); break;
    case ID_OBJECT_NEXT: SelectNextObject(); break;
    case ID_OBJECT_SELECT_BY_DESCRIPTION: OnSelectByDescription(); break;
    case ID_OBJECT_CHANGE_DESCRIPTION: OnChangeDescription(); break;
    case ID_OBJECT_AFFIX_COPY: AffixCopies(false); break;
    case ID_OBJECT_AFFIX_ALL: AffixCopies(true); break;
    case ID_TEXT_ADD: SelectTool(TOOL_TEXT_ADD); break;
    case ID_TEXT_CENTER_HORIZONTALLY: CenterTextObjects(true); break;
    case ID_TEXT_CENTER_VERTICALLY: CenterTextObjects(false); break;
    case ID_TEXT_DELETE: DeleteTextObjects(); break;
    default: break;
  }
}

void CImageView::OnUpdateObjectCommand(plat::CmdUI& ui) {
  CImageDoc* doc = GetImageDocument();
  // Without a document the count is 0, which disables the entries that need objects in the list.
  const int count = doc ? doc->m_layers.GetCount() : 0;
  const bool selected = !m_selection.IsEmpty();
  CLayer* current = GetCurrentObject();
  switch (ui.m_nID) {
    case ID_OBJECT_SIZE_ROTATE: ui.Enable(current != nullptr); break;
    case ID_OBJECT_DELETE_ALL:
    case ID_OBJECT_AFFIX_ALL: ui.Enable(count > 0); break;
    case ID_OBJECT_NEXT:
    // Stepping or choosing needs at least two objects; with one there is nothing to change to.
    case ID_OBJECT_SELECT_BY_DESCRIPTION: ui.Enable(count > 1); break;
    case ID_OBJECT_HIDE:
      ui.Enable(selected);
      if (current) {
        const bool hidden = !(current->m_flags & OBJ_VISIBLE);
        ui.SetCheck(hidden ? 1 : 0);
        ui.SetText(hidden ? "Un&Hide" : "&Hide");
      }
      break;
    case ID_OBJECT_LOCK:
      ui.Enable(selected);
      if (current) {
        // Check mark and wording follow the current object alone, even when several objects are
        // selected.
        const bool locked = current->m_flags & OBJ_LOCKED;
        ui.SetCheck(locked ? 1 : 0);
        ui.SetText(locked ? "UnLoc&k" : "Loc&k");
      }
      break;
    case ID_TEXT_ADD: break;
    default: ui.Enable(selected); break;
  }
}

// Swaps the current object with its neighbour in m_layers. Painting goes through that list from
// front to back, so a higher index lies further up. With four objects, raising index 2 swaps it
// with index 3, while raising index 3 gives 4, which is outside the list, and nothing happens.
void CImageView::RaiseObject(bool raise) {
  CImageDoc* doc = GetImageDocument();
  CLayer* current = GetCurrentObject();
  if (!doc || !current) return;
  const int at = doc->m_layers.IndexOf(current);
  const int other = raise ? at + 1 : at - 1;
  // The test on at is needed besides the one on other: for an object that is not in the list,
  // raising would turn -1 into the valid index 0.
  if (at < 0 || other < 0 || other >= doc->m_layers.GetCount()) return;
  doc->m_layers.SetAt(at, doc->m_layers.GetAt(other));
  doc->m_layers.SetAt(other, current);
  doc->SetImageModified();
  InvalidateImageRect(nullptr, true);
}

void CImageView::CloneSelectedObjects() {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  m_undo.Clear();
  // The loop runs over a copy, so it does not depend on m_selection staying unchanged while layers
  // are added.
  const std::vector<CLayer*> sources(m_selection.begin(), m_selection.end());
  for (CLayer* o : sources) {
    AddObjectToUndo(o);
    doc->AddLayer(o->Clone());
  }
  InvalidateImageRect(nullptr, true);
}

void CImageView::DeleteObjectsWithUndo(bool all) {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  plat::WaitCursor wait;
  m_undo.Clear();
  // RemoveObjects takes each layer out of the document's list, so the objects to delete are
  // gathered in a separate vector first.
  const std::vector<CLayer*> doomed = all ? std::vector<CLayer*>(doc->m_layers.begin(), doc->m_layers.end())
                                          : std::vector<CLayer*>(m_selection.begin(), m_selection.end());
  // Each object is recorded before the first one is deleted, since RemoveObjects ends their lives.
  for (CLayer* o : doomed) AddObjectToUndo(o);
  RemoveObjects(doomed);
}

void CImageView::ToggleObjectFlag(int flag) {
  m_undo.Clear();
  for (CLayer* o : m_selection) {
    AddObjectToUndo(o);
    // The exclusive or flips the bit per object, so running the command twice restores the earlier
    // state, and a mixed selection stays mixed the other way round.
    o->m_flags ^= flag;
  }
  InvalidateImageRect(nullptr, true);
}

// Moves the selection one step up the list and wraps to the head after the last object. With three
// objects, index 2 gives 3, which is not below the count, so the head stays chosen; the same
// happens when there is no current object.
void CImageView::SelectNextObject() {
  CImageDoc* doc = GetImageDocument();
  if (!doc || doc->m_layers.IsEmpty()) return;
  CLayer* current = GetCurrentObject();
  CLayer* next = doc->m_layers.GetHead();
  if (current) {
    const int at = doc->m_layers.IndexOf(current);
    if (at >= 0 && at + 1 < doc->m_layers.GetCount()) next = doc->m_layers.GetAt(at + 1);
  }
  // The selection is reset first, so that the next object does not join the ones selected before.
  SetCurrentObject(nullptr);
  SetCurrentObject(next);
  InvalidateImageRect(nullptr, true);
}

// Draws objects into the image's own pixels and keeps them as objects in the document. With all
// set they are taken in list order, so overlaps come out as stacked.
void CImageView::AffixCopies(bool all) {
  CImageDoc* doc = GetImageDocument();
  if (!doc || !doc->m_image) return;
  plat::WaitCursor wait;
  BeginImageUndo();
  // An object may touch any row, so the whole image is backed up before the first Flatten.
  for (int y = 0; y < doc->m_imageHeight; ++y) BackupRowForUndo(y);
  const plat::Rect image{0, 0, doc->m_imageWidth, doc->m_imageHeight};
  const std::vector<CLayer*> objects = all ? std::vector<CLayer*>(doc->m_layers.begin(), doc->m_layers.end())
                                           : std::vector<CLayer*>(m_selection.begin(), m_selection.end());
  for (CLayer* o : objects) {
    o->Flatten(doc->m_image, image);
    // The object moves off its copy so that both can be seen: one at (10, 20) goes to (18, 28).
    if (!all) o->m_x += 8, o->m_y += 8;
  }
  InvalidateImageRect(nullptr, true);
}

void CImageView::RestoreSelectedObjects() {
  m_undo.Clear();
  for (CLayer* o : m_selection) {
    // Equal pointers mean the object still uses its original rows. Skipping it is essential,
    // because the code below would free those very rows.
    if (o->m_rows == o->m_origRows) continue;
    AddObjectToUndo(o);
    // The buffers are freed with the current width and height, so this has to come before the
    // original size is put back.
    FreeRowBuffer(o->m_rows, o->m_width, o->m_height);
    // The alpha rows may still be the original ones although the colour rows were replaced, hence
    // a check of their own.
    if (o->m_alpha != o->m_origAlpha) FreeRowBuffer(o->m_alpha, o->m_width, o->m_height);
    o->m_rows = o->m_origRows;
    o->m_alpha = o->m_origAlpha;
    o->m_width = o->m_targetWidth = o->m_origWidth;
    o->m_height = o->m_targetHeight = o->m_origHeight;
    o->m_angle = 0;
    o->m_flags &= ~(OBJ_FLIPPED_H | OBJ_FLIPPED_V);
  }
  InvalidateImageRect(nullptr, true);
}

void CImageView::CenterTextObjects(bool horizontally) {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  plat::WaitCursor wait;
  m_undo.Clear();
  for (CLayer* o : m_selection) {
    if (!o->IsTextObject() || !doc->m_layers.Contains(o)) continue;
    AddObjectToUndo(o);
    // In an image 640 wide an object 100 wide goes to x = 270; one 700 wide goes to -30 and
    // overhangs both sides equally.
    if (horizontally)
      o->m_x = (doc->m_imageWidth - o->m_width) / 2;
    else
      o->m_y = (doc->m_imageHeight - o->m_height) / 2;
  }
  InvalidateImageRect(nullptr, true);
}

void CImageView::DeleteTextObjects() {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  plat::WaitCursor wait;
  m_undo.Clear();
  const std::vector<CLayer*> objects(m_selection.begin(), m_selection.end());
  for (CLayer* o : objects) {
    if (!o->IsTextObject() || !doc->m_layers.Contains(o)) continue;
    AddObjectToUndo(o);
    // The undo record, ForgetObject and RemoveLayer all take the pointer, so Delete has to come
    // last.
    ForgetObject(o);
    doc->RemoveLayer(o);
    o->Delete();
  }
  InvalidateImageRect(nullptr, true);
}

void CImageView::OnGrabObject() {
  CDescribeObjectDlg dlg;
  if (dlg.DoModal() != plat::IDOK) return;
  // A cancelled dialog or a failed grab leaves the area, the tool and the tool bar as they were.
  if (!GrabObject(this, dlg.m_Description)) return;
  SelectWholeImage();
  SelectTool(TOOL_MOVE_OBJECT);
  ShowToolBarGroup(ID_VIEW_OBJECT_TOOLS);
  InvalidateImageRect(nullptr, false);
  UpdateWindow();
}

void CImageView::OnKeyDown(unsigned key, unsigned repeat, unsigned flags) {
  const bool objectTool = IsObjectTool(m_toolNumber);
  // While text is edited, Delete belongs to the text and is passed on further down instead of
  // removing the object.
  if (objectTool && m_toolNumber != TOOL_EDIT_TEXT && key == plat::VK_DELETE && !m_selection.IsEmpty()) {
    DeleteObjectsWithUndo(false);
    return;
  }
  // F1 to F24 end here and do not reach the scroll view; F11 is the one that does something.
  if (key >= plat::VK_F1 && key <= plat::VK_F1 + 23) {
    if (key == plat::VK_F11) OnGrabObject();
    return;
  }
  const bool arrow = key == plat::VK_LEFT || key == plat::VK_RIGHT || key == plat::VK_UP || key == plat::VK_DOWN;
  if (arrow || key == plat::VK_DELETE) {
    m_undo.Clear();
    const bool shift = plat::IsKeyDown(plat::VK_SHIFT);
    for (CLayer* o : std::vector<CLayer*>(m_selection.begin(), m_selection.end())) {
      if (m_toolNumber == TOOL_EDIT_TEXT) {
        if (o->IsTextObject() && o == GetCurrentObject()) TextEditKey(this, static_cast<CTextLayer*>(o), key);
      } else if (objectTool && arrow) {
        // Shift gives the fine step: Left moves an object from x = 40 to 32, and with Shift to 39.
        const int step = shift ? 1 : 8;
        AddObjectToUndo(o);
        o->m_x += key == plat::VK_LEFT ? -step : key == plat::VK_RIGHT ? step : 0;
        o->m_y += key == plat::VK_UP ? -step : key == plat::VK_DOWN ? step : 0;
      }
    }
    InvalidateImageRect(nullptr, true);
  }
  plat::ScrollView::OnKeyDown(key, repeat, flags);
}

void CImageView::OnChar(unsigned code, unsigned repeat, unsigned flags) {
  CImageDoc* doc = GetImageDocument();
  CLayer* current = GetCurrentObject();
  if (current && m_toolNumber == TOOL_EDIT_TEXT && current->IsTextObject()) {
    // The undo record is begun before the character changes the text.
    BeginObjectUndo();
    TextEditChar(this, static_cast<CTextLayer*>(current), code);
  } else if (code == 10 && doc && doc->m_layers.GetCount() > 1) {
    ShowToolBarGroup(ID_VIEW_OBJECT_TOOLS);
    SelectNextObject();
  }
  plat::ScrollView::OnChar(code, repeat, flags);
}
