// Insert > Link (web page, anchor, e-mail address, make anchor), Text > Link
// Properties and Unlink, the elements bar's link buttons (a button dropped on
// the page arrives as its id plus 1000, the menu command), and the link
// dialogs the image map's Assign Link to Hotspot commands run.
#include "page/commands/hotspot_links.h"
#include "page/commands/links.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/link_dialogs.h"
#include "page/engine/ascii_text.h"
#include "page/engine/paths.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"

namespace {

// A bar id plus 1000 must equal its menu id, as in 32812 and 33812, or a dropped button would
// reach no command. Link Properties and Unlink have a single id each.
constexpr unsigned ID_LINK_WEB = 33812, ID_LINK_ANCHOR = 33813, ID_MAKE_ANCHOR = 33814, ID_LINK_EMAIL = 33120,
                   ID_BAR_LINK_WEB = 32812, ID_BAR_LINK_ANCHOR = 32813, ID_BAR_MAKE_ANCHOR = 32814,
                   ID_LINK_PROPERTIES = 32815, ID_DELETE_LINK = 32816;

// The hotspot commands' dialog: the link dialog of the request's kind,
// filled from the request and read back into it.
template <class Dialog>
int RunForHotspot(Dialog& dlg, HotspotLinkRequest& r) {
  dlg.m_strTarget = r.target;
  dlg.m_strDescription = r.description;
  dlg.m_astrTargets = r.targets;
  dlg.m_astrDescriptions = r.descriptions;
  dlg.m_nSortOrder = r.sortOrder;
  dlg.m_bDisableParent = 1;
  const int result = GetElementDialogRunner().Run(dlg);
  // The fields are read back whatever the result, so the caller has to check it before using them;
  // LinkHotspot does.
  r.target = dlg.m_strTarget, r.description = dlg.m_strDescription;
  r.targets = dlg.m_astrTargets, r.descriptions = dlg.m_astrDescriptions;
  return result;
}

// Strips the area's link down to what the dialog of its kind edits. LinkHotspot adds the prefix
// again after OK, so both places must agree on the prefixes.
int RunHotspotLinkDialog(HotspotLinkRequest& r) {
  if (r.command == ID_LINK_HOTSPOT_TO_ANCHOR) {
    CLinkToAnchorInThisPageDlg dlg;
    if (!r.target.empty() && r.target[0] == '#') r.target.erase(0, 1);
    return RunForHotspot(dlg, r);
  }
  if (r.command == ID_LINK_HOTSPOT_TO_EMAIL) {
    CLinkToEmailAddressDlg dlg;
    // The 7 is the length of "MAILTO:". The prefix matches in any case but is written back in
    // capitals, so "mailto:info" becomes "MAILTO:info" after OK.
    if (StartsWithNoCase(r.target, "MAILTO:")) r.target.erase(0, 7);
    return RunForHotspot(dlg, r);
  }
  // Any command that is neither anchor nor e-mail gets the web page dialog, with the link
  // unchanged.
  CLinkToWebPageDlg dlg;
  return RunForHotspot(dlg, r);
}

}  // namespace

// The state points into the view's layout instead of copying the lists, so it must not outlive the
// view. The commands below build a fresh one for each run.
AnchorState AnchorStateOf(CQuorinView& view) {
  AnchorState state{{}, &view.m_Layout.m_AnchorNames, &view.m_Layout.m_WarnedAnchors};
  // A page that was never saved has no path, and its link name stays empty.
  if (CQuorinDoc* doc = view.GetQuorinDoc(); doc && !doc->GetPathName().empty())
    state.pageLinkName = MakeFileLinkText(view.GetLinkContext(), doc->GetPathName());
  return state;
}

// Must run before the first hotspot command, which otherwise only beeps. A later assignment to the
// same function object replaces these dialogs.
void InstallLinkDialogs() { GetHotspotLinkDialog() = &RunHotspotLinkDialog; }

// Ties each id to its action through one table, then sets the rules for enabling the bar buttons
// and the two commands that need an existing link.
void CQuorinView::MapLinkCommands() {
  struct Insert {
    unsigned id;
    void (*run)(CQuorinView&);
  };
  // These lambdas capture nothing, which is what lets them convert to the plain function pointers
  // in Insert.
  const Insert inserts[] = {
      {ID_LINK_WEB, [](CQuorinView& v) { InsertLinkToWebPage(CommandContextOf(v)); }},
      {ID_BAR_LINK_WEB, [](CQuorinView& v) { InsertLinkToWebPage(CommandContextOf(v)); }},
      {ID_LINK_ANCHOR, [](CQuorinView& v) { InsertLinkToAnchor(CommandContextOf(v), AnchorStateOf(v)); }},
      {ID_BAR_LINK_ANCHOR, [](CQuorinView& v) { InsertLinkToAnchor(CommandContextOf(v), AnchorStateOf(v)); }},
      {ID_MAKE_ANCHOR, [](CQuorinView& v) { InsertMakeAnchor(CommandContextOf(v), AnchorStateOf(v)); }},
      {ID_BAR_MAKE_ANCHOR, [](CQuorinView& v) { InsertMakeAnchor(CommandContextOf(v), AnchorStateOf(v)); }},
      {ID_LINK_EMAIL, [](CQuorinView& v) { InsertLinkToEmail(CommandContextOf(v)); }},
      {ID_LINK_PROPERTIES, [](CQuorinView& v) { EditLinkProperties(CommandContextOf(v), AnchorStateOf(v)); }},
      {ID_DELETE_LINK, [](CQuorinView& v) { DeleteLink(CommandContextOf(v)); }},
  };
  for (const Insert& command : inserts) {
    // The pointer is copied into the handler because the table is local and gone by the time a
    // command runs.
    AddEntry(command.id, command.id, [this, run = command.run](unsigned) {
      // The lock is tested here for the whole table. A locked page still reports the command as
      // handled.
      if (!IsEditingLocked()) run(*this);
      return true;
    });
  }
  for (unsigned id : {ID_BAR_LINK_WEB, ID_BAR_LINK_ANCHOR, ID_BAR_MAKE_ANCHOR})
    AddUpdate(id, id, [this](plat::CmdUI& ui) {
      if (!DisabledForPageState(*this, ui)) ui.Enable(true);
    });
  for (unsigned id : {ID_LINK_PROPERTIES, ID_DELETE_LINK})
    AddUpdate(id, id, [this](plat::CmdUI& ui) {
      if (DisabledForPageState(*this, ui)) return;
      // Properties and Unlink need a link to work on: the selection must touch one and the caret
      // must have a link kind other than -1.
      ui.Enable(SelectionTouchesLink(m_Page) && m_Page.m_nLinkKindAtCaret != -1);
    });
}
