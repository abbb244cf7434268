/*
 * Registers the command families on the page view class and prepares what their handlers work
 * with. InstallPageCommands fills the list of families and two service callbacks; CommandContextOf
 * turns a view into a CommandContext; the two Disabled tests settle an update handler's answer
 * before its own rule runs. The callbacks in a context hold the view by reference and the document
 * by pointer, so a context must not be used after either is gone.
 */
#include "page/commands/view_commands.h"

#include "page/dialogs/element_dialog.h"
#include "page/dialogs/frame_dialogs.h"
#include "page/view/page_view_timer.h"
#include "page/editing/undo.h"
#include "page/engine/paths.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"

void InstallPageCommands() {
  // First: the page-state rules of the bar family give way to a family's own update handler.
  CQuorinView::AddCommandFamily(&CQuorinView::MapBarCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapEditPropertiesCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapHeadingCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapParagraphCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapListCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapHotspotCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapHotspotLinkCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapImageMapCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapLinkCommands);
  InstallLinkDialogs();
  CQuorinView::AddCommandFamily(&CQuorinView::MapImageCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapFileCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapViewLaunchCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapPtlCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapCustomTagCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapCharacterCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapCharPropertiesCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapMarqueeCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapTableCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapFormCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapCheckerCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapFindCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapSpellCommands);
  CQuorinView::AddCommandFamily(&CQuorinView::MapFrameCommands);
  // The view comes in as an argument and nothing is captured, so this one callback serves
  // whichever view was clicked.
  GetPageViewServices().editFrameClick = [](CQuorinView& view, plat::Point click) { view.EditFrameAtCaret(click); };
  // A new frame page starts from the layout the frames wizard gives.
  GetPageDocServices().chooseFrameDesign = [](int& two, int& three) { return RunFramesWizard(two, three, true); };
}

CommandContext CommandContextOf(CQuorinView& view) {
  // A typing edit's layout may still wait: commands read the tokens.
  view.RunPendingLayout(false);
  // Commands that insert at the caret need one, also on a page never clicked.
  view.StartCaretForEditing();
  // The fields are filled by position, so a field added to CommandContext in the middle shifts the
  // values here. The undo flag goes in by address: a command sees and changes the view's own flag.
  CommandContext ctx{view.MainPageEdit(), [&view] { view.UpdateAllViewsFull(); }, &view.m_Edit.m_bSuppressUndo,
                     view.m_Display.m_nBrowserMode, {}, false, {}};
  // Without a document the context gets no link helpers and no setModified, so a command has to
  // allow for both being empty.
  if (CQuorinDoc* doc = view.GetQuorinDoc()) {
    auto link = std::make_shared<PageLinkContext>();
    // The path is asked for at each call, not stored, so the answer changes once saveAs has given
    // the page a file.
    link->isUntitled = [doc] { return doc->GetPathName().empty(); };
    link->saveAs = [doc] { doc->OnFileSaveAs(); };
    link->makeRelativePath = [&view](const std::string& path) { return MakeFileLinkText(view.GetLinkContext(), path); };
    ctx.link = link;
    // A snapshot taken while the context is built; later changes do not alter it.
    ctx.wasModified = doc->IsModified();
    ctx.setModified = [doc](bool modified) {
      doc->SetModifiedFlag(modified);
      doc->OnChangedViewList();
    };
  }
  return ctx;
}

bool DisabledForOwnPage(CQuorinView& view, plat::CmdUI& ui) {
  // Browse mode alone is not enough: while the view has no text of its own the result is false. On
  // false the ui is left untouched, and the caller still has to call Enable.
  if (!(view.m_Browse.m_bBrowseMode && view.m_Page.m_pOwnText)) return false;
  ui.Enable(false);
  ui.SetCheck(0);
  return true;
}

bool DisabledForPageState(CQuorinView& view, plat::CmdUI& ui) {
  if (DisabledForOwnPage(view, ui)) return true;
  // Unlike the test above, this one holds outside browse mode too, so a frameset page being edited
  // also switches the command off.
  if (!view.m_Page.m_bFramesetPage) return false;
  ui.Enable(false);
  ui.SetCheck(0);
  return true;
}
