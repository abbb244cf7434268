/*
 * Carries out the commands of a library window for whichever view registers them.
 * MapLibraryCommands hands the caller's adder an action and a state handler per command; the
 * actions look up the view's document when they run, so nothing is kept between calls. The editing
 * commands save one undo state before their first change and update all views after the last. The
 * widths used for placing items come from the view's hooks, and the layout commands work on the
 * row heights of the splitter around the view.
 */
#include "library/library_commands.h"

#include <vector>

#include "imagefiles/toolkit_image.h"
#include "library/thumb_dialogs.h"
#include "library/thumb_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/menu.h"
#include "platform/framework/win_app.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"

namespace {

constexpr int kLibraryMenu = 269;
// The types of the file filter of Add Multiple Items.
constexpr const char* kThumbTypesText = "Files of these types can be added: BMP, EPS, GIF, JPG, PCX, TGA and TIF.";

// Null when the view has no document or one of another type; callers test for it.
CThumbDoc* DocOf(const plat::View& view) { return dynamic_cast<CThumbDoc*>(view.GetDocument()); }

// Null unless the view sits in a library frame whose splitter has two rows, so code using the
// result can address rows 0 and 1.
plat::SplitterWnd* SplitterOf(const plat::View& view) {
  auto* frame = dynamic_cast<CSplitterFrame*>(view.GetParentFrame());
  return frame && frame->m_wndSplitter.GetRowCount() == 2 ? &frame->m_wndSplitter : nullptr;
}

// The index of the one selected item, or -1 when none or several are.
int OnlySelected(const CThumbDoc& doc) {
  int found = -1;
  for (int i = 0; i < doc.Count(); ++i) {
    if (!doc.m_Selected[i]) continue;
    if (found >= 0) return -1;
    found = i;
  }
  return found;
}

void NewItem(plat::View& view, const LibraryViewHooks& hooks) {
  CThumberyItemPropertiesDlg dlg;
  if (dlg.DoModal() != plat::IDOK) return;
  // An empty file name is accepted only where the view's hooks allow items without one.
  if (dlg.m_strFileName.empty() && !hooks.newItemWithoutName) return;
  CThumbDoc* doc = DocOf(view);
  if (!doc) return;
  const plat::Point at = NextItemPlace(doc->m_LastX, doc->m_LastY, hooks.newItemWidth());
  // Saved only once the dialog is confirmed and a document found, so Cancel leaves the earlier
  // undo state alone.
  doc->SaveUndoState();
  doc->AddItem(dlg.m_strFileName, dlg.m_strDescription, at.x, at.y);
  doc->UpdateAllViews(nullptr);
}

void AddMultipleItems(plat::View& view, const LibraryViewHooks& hooks) {
  plat::FileDialog dlg(true, {}, {}, plat::OFN_ALLOWMULTISELECT | plat::OFN_FILEMUSTEXIST | plat::OFN_HIDEREADONLY,
                       kThumbImageFilter);
  if (dlg.DoModal() != plat::IDOK) return;
  const std::vector<std::string> files = dlg.GetPathNames();
  CThumbDoc* doc = DocOf(view);
  if (!doc || files.empty()) return;
  // Asked once, so every file of the batch is placed against the same width.
  const int width = hooks.addManyWidth();
  // One state covers the whole batch, so the files are not undone one at a time.
  doc->SaveUndoState();
  // The files that cannot be added are named together once the others are
  // in, with the types that can be.
  std::string skipped;
  int skippedCount = 0;
  bool escaped = false;
  // A step returns true to go on and false to stop. The loop after it relies on the result
  // counting the step that stopped: with 5 files and Escape in the third, it is 3, the third is
  // already listed as skipped, and files 4 and 5 are added to the list.
  const int ran = RunThumbSteps(static_cast<int>(files.size()), [&](int i) {
    // Worked out anew for each file from the last place the document holds by then.
    const plat::Point at = NextItemPlace(doc->m_LastX, doc->m_LastY, width);
    std::string whyNot;
    // The user chose these files: EPS files among them may be read.
    if (doc->AddItem(files[i], {}, at.x, at.y, &whyNot, plat::PostScriptRead::Run) >= 0) return true;
    skipped += "\n" + files[i] + ": " + whyNot;
    ++skippedCount;
    // Escape stopped a PostScript program: the user wants the whole adding
    // stopped, not only this file.
    escaped = PostScriptStopOf(files[i]) == plat::PostScriptStop::Stopped;
    // A file refused for another reason is only noted, and the adding goes on with the next.
    return !escaped;
  });
  // The files Escape kept the adding from were not added either.
  for (int i = ran; escaped && i < static_cast<int>(files.size()); ++i) {
    skipped += "\n" + files[i] + ": the adding was stopped before it";
    ++skippedCount;
  }
  // Comes before the message, so the views learn of the added items before the box waits for the
  // user.
  doc->UpdateAllViews(nullptr);
  if (skippedCount > 0)
    plat::MessageBox(std::to_string(skippedCount) + " of " + std::to_string(files.size()) +
                         " files were not added:" + skipped + "\n\n" + kThumbTypesText,
                     "ERROR", plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// Hands each item its own path and description again through UpdateItem, the call ItemProperties
// uses for changed ones.
void RefreshLibrary(CThumbDoc& doc) {
  doc.SaveUndoState();
  RunThumbSteps(doc.Count(), [&](int i) {
    // The count was taken once before the steps began, so each index is checked when its turn
    // comes.
    if (doc.Valid(i)) doc.UpdateItem(i, doc.m_Paths[i], doc.m_Descriptions[i]);
    return true;
  });
  doc.UpdateAllViews(nullptr);
}

void ItemProperties(CThumbDoc& doc) {
  // The dialog edits a single item, so none or several selected do nothing.
  const int index = OnlySelected(doc);
  if (index < 0) return;
  CThumberyItemPropertiesDlg dlg;
  dlg.m_strFileName = doc.m_Paths[index];
  dlg.m_strDescription = doc.m_Descriptions[index];
  if (dlg.DoModal() != plat::IDOK) return;
  doc.SaveUndoState();
  doc.UpdateItem(index, dlg.m_strFileName, dlg.m_strDescription);
  doc.UpdateAllViews(nullptr);
}

void OpenItems(const CThumbDoc& doc) {
  // Opening a document may change which library is active; work on copies.
  std::vector<std::string> paths;
  for (int i = 0; i < doc.Count(); ++i)
    if (doc.m_Selected[i]) paths.push_back(doc.m_Paths[i]);
  if (plat::WinApp* app = plat::GetApp())
    // The user added the item and chose it: it opens as File > Open opens it.
    for (const std::string& path : paths) app->OpenDocumentFile(path, plat::OpenedBy::User);
}

void DeleteSelected(CThumbDoc& doc) {
  doc.SaveUndoState();
  // Goes from the end so that a deletion does not move items still to be looked at. Going upwards
  // with items 1 and 2 selected, deleting 1 would bring the other to index 1 and the loop would
  // pass it by.
  for (int i = doc.Count() - 1; i >= 0; --i)
    if (doc.m_Selected[i]) doc.DeleteItem(i);
  doc.UpdateAllViews(nullptr);
}

// The three layouts of the library window: rows' heights (thumbnails,
// report) from their sum, and the pane that becomes active.
enum class PaneLayout { Report, Thumbnails, Both };

// Shares out the present total height and hands each row's minimum back unchanged. A view without
// the two-row splitter is left as it is.
void ApplyLayout(const plat::View& view, PaneLayout layout) {
  plat::SplitterWnd* splitter = SplitterOf(view);
  if (!splitter) return;
  int top = 0, topMin = 0, bottom = 0, bottomMin = 0;
  splitter->GetRowInfo(0, top, topMin);
  splitter->GetRowInfo(1, bottom, bottomMin);
  const int sum = top + bottom;
  switch (layout) {
    case PaneLayout::Report:
      splitter->SetRowInfo(0, 0, topMin);
      splitter->SetRowInfo(1, sum, bottomMin);
      splitter->SetActivePane(1, 0);
      break;
    case PaneLayout::Thumbnails:
      splitter->SetRowInfo(0, sum, topMin);
      splitter->SetRowInfo(1, 0, bottomMin);
      splitter->SetActivePane(0, 0);
      break;
    case PaneLayout::Both:
      splitter->SetRowInfo(0, sum / 2, topMin);
      // The lower row takes the odd pixel: a sum of 301 gives 150 and 151, so no height is lost
      // however often layouts are switched.
      splitter->SetRowInfo(1, sum - sum / 2, bottomMin);
      splitter->SetActivePane(0, 0);
      break;
  }
  // Called after both rows are set, so the panes are laid out from the final heights.
  splitter->RecalcLayout();
}

// Read from the actual heights and not from a remembered choice, so the check mark also follows a
// split that was changed by other means. With both heights zero no layout counts as shown.
bool LayoutShown(const plat::View& view, PaneLayout layout) {
  plat::SplitterWnd* splitter = SplitterOf(view);
  if (!splitter) return false;
  int top = 0, bottom = 0, minimum = 0;
  splitter->GetRowInfo(0, top, minimum);
  splitter->GetRowInfo(1, bottom, minimum);
  switch (layout) {
    case PaneLayout::Report: return top == 0 && bottom > 0;
    case PaneLayout::Thumbnails: return top > 0 && bottom == 0;
    case PaneLayout::Both: return top > 0 && bottom > 0;
  }
  return false;
}

}  // namespace

// Client coordinates start at 0, so the right edge is the width. Without the splitter or its upper
// pane, the view's own width serves.
int ThumbPaneWidth(const plat::View& view) {
  if (plat::SplitterWnd* splitter = SplitterOf(view))
    if (plat::Window* pane = splitter->GetPane(0, 0)) return pane->GetClientRect().right;
  return view.GetClientRect().right;
}

// The handlers keep a pointer to the view, which must outlive them, but their own copies of the
// hooks, so the caller's hooks need not last.
void MapLibraryCommands(plat::View& view, const LibraryViewHooks& hooks, const LibraryCommandAdder& add) {
  plat::View* v = &view;
  // Turns a function on a document into an action without arguments that does nothing when the
  // view has no library document.
  auto withDoc = [v](void (*fn)(CThumbDoc&)) {
    return [v, fn] {
      if (CThumbDoc* doc = DocOf(*v)) fn(*doc);
    };
  };
  auto always = [](plat::CmdUI& ui) { ui.Enable(true); };
  add(ID_LIB_NEW_ITEM, [v, hooks] { NewItem(*v, hooks); }, always);
  add(ID_LIB_ADD_MULTIPLE, [v, hooks] { AddMultipleItems(*v, hooks); }, always);
  add(ID_LIB_ARRANGE,
      [v, hooks] {
        CThumbDoc* doc = DocOf(*v);
        if (!doc) return;
        const int width = hooks.arrangeWidth();
        doc->SaveUndoState();
        doc->ArrangeItems(width);
        doc->UpdateAllViews(nullptr);
      },
      always);
  add(ID_LIB_PROPERTIES, withDoc(ItemProperties), [v](plat::CmdUI& ui) {
    CThumbDoc* doc = DocOf(*v);
    // The same test as in ItemProperties, so the command is offered just when it would act.
    ui.Enable(doc && OnlySelected(*doc) >= 0);
  });
  // OpenItems takes a const document, which does not match the function pointer type of withDoc;
  // the lambda bridges the two.
  add(ID_LIB_OPEN_ITEM, withDoc([](CThumbDoc& d) { OpenItems(d); }), [v](plat::CmdUI& ui) {
    CThumbDoc* doc = DocOf(*v);
    ui.Enable(doc && doc->SelectedCount() > 0);
  });
  add(ID_LIB_REFRESH, withDoc(RefreshLibrary), always);
  add(ID_LIB_DELETE, withDoc(DeleteSelected), [v](plat::CmdUI& ui) {
    CThumbDoc* doc = DocOf(*v);
    ui.Enable(doc && doc->SelectedCount() > 0);
  });
  add(ID_LIB_UNDO,
      withDoc([](CThumbDoc& d) {
        d.RestoreUndoState();
        d.UpdateAllViews(nullptr);
      }),
      always);
  const std::pair<unsigned, PaneLayout> layouts[] = {{ID_LIB_REPORT_VIEW, PaneLayout::Report},
                                                     {ID_LIB_THUMBNAIL_VIEW, PaneLayout::Thumbnails},
                                                     {ID_LIB_BOTH_VIEWS, PaneLayout::Both}};
  for (const auto& entry : layouts) {
    // Copied into the handlers, because the array and the loop's reference are gone by the time
    // they run.
    const PaneLayout layout = entry.second;
    add(entry.first, [v, layout] { ApplyLayout(*v, layout); },
        [v, layout](plat::CmdUI& ui) { ui.SetCheck(LayoutShown(*v, layout) ? 1 : 0); });
  }
  // There is no action here, only a state handler that supplies the text.
  add(ID_LIB_MODULE_PANE, nullptr, [](plat::CmdUI& ui) {
    ui.Enable(true);
    ui.SetText("Thumbery");
  });
}

// Takes a screen point, unlike ShowAnimContextMenu, which converts a client point itself.
void ShowLibraryMenu(plat::View& view, plat::Point screenPoint) {
  plat::Menu menu;
  if (!menu.LoadMenu(kLibraryMenu)) return;
  plat::Menu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  if (auto* frame = dynamic_cast<plat::ChildFrame*>(view.GetParentFrame())) frame->UpdatePopupMenuUI(*popup, 0, false);
  popup->TrackPopupMenu(plat::TPM_RIGHTBUTTON, screenPoint, &view);
}

// False means only that the target is not a page. For a page the result is true whatever became of
// the insertion.
bool DropOnPage(plat::View& target, const std::string& path, plat::Point client) {
  auto* page = dynamic_cast<CQuorinView*>(&target);
  if (!page) return false;
  // The page may ask questions and open dialogs: it gets its own copy of
  // the path, whatever happens to the library meanwhile.
  page->InsertImageFile(std::string(path), client);
  return true;
}
