/*
 * Runs the three commands that give the selected image map area a new link. A command reads the
 * area, fills a request with its current link and the known targets, and hands it to the dialog
 * held by GetHotspotLinkDialog. For web pages and e-mail, the history edited there is saved even
 * when the area itself stays as it was. Only an OK result goes on to rewrite the tag in the page
 * text. The area's text offset, read before the dialog opens, ties the two ends together.
 */
#include "page/commands/hotspot_links.h"
#include "page/commands/link_history.h"
#include "page/commands/view_commands.h"
#include "page/editing/image_map.h"
#include "page/engine/tag_text.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/message_box.h"

HotspotLinkDialog& GetHotspotLinkDialog() {
  // Built on the first call, so it can be filled or asked for from other files whatever their
  // initialization order. The reference lets InstallLinkDialogs assign to it.
  static HotspotLinkDialog dialog;
  return dialog;
}

namespace {

struct HistoryKind {
  LinkHistory (*load)();
  void (*save)(const LinkHistory&);
  int done;  // the dialog's Done result
};

// The area's tag written again with the new link: one undo step; the image
// stays selected.
void WriteHotspotLink(CQuorinView& view, const HotspotEntry& entry, const std::string& link) {
  const CommandContext ctx = CommandContextOf(view);
  ScannedTag tag;
  // The offset was taken before the dialog ran, so the tag is looked up again. This comes before
  // the undo snapshot, so a failed lookup leaves no empty undo step.
  if (!TextHasAt(ctx.text(), entry.offset, "<area") || !ScanTagAtPos(ctx.text(), entry.offset, tag)) return;
  view.SaveUndoSnapshot();
  if (ReplaceAreaTag(ctx.edit, entry.offset, BuildAreaTag(entry.shape, entry.coords, link, tag.attrs, true)))
    ctx.UpdateAllViews();
}

void LinkHotspot(CQuorinView& view, unsigned command) {
  if (view.IsEditingLocked()) return;
  const auto entry = SelectedHotspot(view.m_Page);
  if (!entry) return;
  HotspotLinkDialog& dialog = GetHotspotLinkDialog();
  // Calling an empty std::function would throw, hence the test before any request is built.
  if (!dialog) return plat::Beep();
  g_ParentButtonText.clear();
  HotspotLinkRequest request;
  request.command = command;
  request.target = entry->href;
  const bool anchor = command == ID_LINK_HOTSPOT_TO_ANCHOR;
  // An anchor also lands on the URL pair here, but both uses below are skipped for it: anchors
  // have no stored history.
  const HistoryKind kind = command == ID_LINK_HOTSPOT_TO_EMAIL
                               ? HistoryKind{&LoadEmailHistory, &SaveEmailHistory, IDC_EMAIL_DONE}
                               : HistoryKind{&LoadUrlHistory, &SaveUrlHistory, IDC_URL_DONE};
  if (anchor) {
    request.targets = view.m_Layout.m_AnchorNames;
  } else {
    const LinkHistory history = kind.load();
    request.targets = history.targets, request.descriptions = history.descriptions;
    const int at = FindStringInArray(history.targets, entry->href);
    // The description list may be shorter than the target list, so the index is checked against it
    // separately.
    if (at >= 0 && at < static_cast<int>(history.descriptions.size()))
      request.description = history.descriptions[static_cast<size_t>(at)];
  }
  const int result = dialog(request);
  g_LastDialogResult = result;
  // OK and Done both keep the history; any other result drops the edits made to it in the dialog.
  if (!anchor && (result == 1 || result == kind.done)) {
    LinkHistory history;
    if (!request.targets.empty()) history = {request.targets, request.descriptions};
    if (!request.target.empty() && FindStringInArray(history.targets, request.target) < 0) {
      // Targets and descriptions are matched by index. With 3 targets and 2 descriptions, the
      // resize pads to 3, so the new pair lands at index 3 in both lists.
      history.descriptions.resize(history.targets.size());
      history.targets.push_back(request.target);
      history.descriptions.push_back(request.description);
    }
    kind.save(history);
  }
  // Done ends here, with the history saved and the area untouched.
  if (result != 1) return;
  // Puts back the prefix that RunHotspotLinkDialog took off: "#top" is shown as "top" and written
  // as "#top" again. A web page target is written as it came back.
  const std::string link = anchor                                 ? "#" + request.target
                           : command == ID_LINK_HOTSPOT_TO_EMAIL ? "MAILTO:" + request.target
                                                                  : request.target;
  WriteHotspotLink(view, *entry, link);
}

}  // namespace

void CQuorinView::MapHotspotLinkCommands() {
  for (unsigned id : {ID_LINK_HOTSPOT_TO_WEB_PAGE, ID_LINK_HOTSPOT_TO_ANCHOR, ID_LINK_HOTSPOT_TO_EMAIL}) {
    AddEntry(id, id, [this, id](unsigned) {
      LinkHotspot(*this, id);
      return true;
    });
    AddUpdate(id, id, [this](plat::CmdUI& ui) {
      if (DisabledForPageState(*this, ui)) return;
      // This only asks whether a map is being edited; LinkHotspot itself returns quietly when
      // SelectedHotspot finds no area.
      ui.Enable(m_Page.m_pEditedArea != nullptr);
    });
  }
}
