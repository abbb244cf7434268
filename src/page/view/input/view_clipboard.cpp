// The page view's Edit commands (Cut, Copy, Paste, Delete, Undo, Redo). Each handler checks its own guards:
// accelerators and drops reach it without its update handler asking first.
#include "page/editing/clipboard_text.h"
#include "page/editing/deletion.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_maps.h"
#include "platform/framework/command_ids.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"

namespace {

bool ElementNeedsEndTag(const std::string& name) { return (GetTagFlags(name) & kTagCounted) != 0; }

bool HasSelection(const PageRecord& page) { return page.m_nSelEnd != -1; }
bool HasSelectedBytes(const PageRecord& page) { return page.m_nSelEnd > page.m_nCaret; }

}  // namespace

void CQuorinView::MapEditingCommands() {
  MapCommand(plat::ID_EDIT_UNDO, &CQuorinView::OnEditUndo);
  MapUpdate(plat::ID_EDIT_UNDO, &CQuorinView::OnUpdateEditUndo);
  MapCommand(plat::ID_EDIT_REDO, &CQuorinView::OnEditRedo);
  MapUpdate(plat::ID_EDIT_REDO, &CQuorinView::OnUpdateEditRedo);
  MapCommand(plat::ID_EDIT_COPY, &CQuorinView::OnEditCopy);
  MapUpdate(plat::ID_EDIT_COPY, &CQuorinView::OnUpdateEditCopy);
  MapCommand(plat::ID_EDIT_CUT, &CQuorinView::OnEditCut);
  MapUpdate(plat::ID_EDIT_CUT, &CQuorinView::OnUpdateEditCut);
  MapCommand(plat::ID_EDIT_PASTE, &CQuorinView::OnEditPaste);
  MapUpdate(plat::ID_EDIT_PASTE, &CQuorinView::OnUpdateEditPaste);
  MapCommand(ID_EDIT_DELETE_PAGE, &CQuorinView::OnEditDelete);
}

void CQuorinView::OnEditCopy() {
  if (IsEditingLocked() || !HasSelectedBytes(m_Page)) return plat::Beep();
  const CaretContext c = MainCaretContext();
  plat::SetClipboardMarkup(BuildCopyFragment(c.text, m_Page, ElementNeedsEndTag));
}

void CQuorinView::OnEditCut() {
  if (IsEditingLocked() || !HasSelection(m_Page)) return plat::Beep();
  ClampSelection(m_Page, GetQuorinDoc()->m_nLength);
  const PageEdit e = MainPageEdit();
  if (!plat::SetClipboardMarkup(SelectedBytes(e.view(), m_Page))) return;
  SaveUndoSnapshot();
  MarkDocumentModified();
  ::DeleteSelectionKeepTags(e);
  UpdateAllViewsFull();
}

void CQuorinView::OnEditPaste() {
  if (IsEditingLocked()) return plat::Beep();
  // Markup (HTML, the views' own copies among it) is pasted as markup; what
  // another program offers only as text is pasted as text.
  PageTextPlace place = PageTextPlace::kText;
  std::optional<std::string> text = plat::GetClipboardHtml();
  if (!text && (text = plat::GetClipboardText())) place = PageTextPlace::kFieldText;
  if (text) {
    StartCaretForEditing();
    const PageEdit e = MainPageEdit();
    SaveUndoSnapshot();
    ClampSelection(m_Page, e.length());
    if (HasSelection(m_Page)) ::DeleteSelectionKeepTags(e);
    m_Page.m_nSelEnd = -1;
    ::InsertText(e, PasteTextToPageText(*text, place), m_Page.m_nCaret);
  }
  UpdateAllViewsFull();
}

void CQuorinView::OnEditDelete() {
  if (IsEditingLocked() && !m_Page.m_bFramesetPage) return plat::Beep();
  // A command: a step of its own, never part of a run of Delete keys.
  DeleteKeyEdit();
}

void CQuorinView::OnUpdateEditCopy(plat::CmdUI& ui) {
  const bool locked = IsEditingLocked();
  ui.Enable(!locked && HasSelectedBytes(m_Page));
  if (locked) ui.SetCheck(0);
}

void CQuorinView::OnUpdateEditCut(plat::CmdUI& ui) {
  const bool locked = IsEditingLocked();
  ui.Enable(!locked && HasSelection(m_Page));
  if (locked) ui.SetCheck(0);
}

void CQuorinView::OnUpdateEditPaste(plat::CmdUI& ui) {
  const bool locked = IsEditingLocked();
  ui.Enable(!locked);
  if (locked) ui.SetCheck(0);
}
