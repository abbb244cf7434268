// Edit > Element Properties, Parent Properties and Document Properties, and
// the walk through the enclosing elements' dialogs.
#include "page/commands/char_properties.h"
#include "page/commands/document_properties.h"
#include "page/commands/element_properties.h"
#include "page/commands/forms.h"
#include "page/commands/frames.h"
#include "page/engine/frameset_text.h"
#include "page/commands/headings.h"
#include "page/commands/links.h"
#include "page/commands/lists.h"
#include "page/commands/tables.h"
#include "page/commands/tag_rewrite.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/element_dialog.h"
#include "page/engine/element_chain.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"

namespace {

constexpr unsigned ID_ITEM_PROPERTIES = 33141, ID_PARENT_PROPERTIES = 33168, ID_EDIT_PROPERTIES = 32828;

// The property routines built so far, by kind, with the tag names a kind
// requires (empty: none) and whether only a start tag qualifies.
struct KindRoutine {
  int kind;
  const char* name;
  const char* otherName;
  bool startOnly;
  void (*run)(const CommandContext&, const ScannedTag&);
};

const KindRoutine kRoutines[] = {
    {kElementRule, "hr", "", false, [](const CommandContext& c, const ScannedTag& t) { EditRuleProperties(c, t.attrs); }},
    {kElementOrderedItem, "", "", false,
     [](const CommandContext& c, const ScannedTag& t) { EditOrderedListProperties(c, t.attrs, true); }},
    {kElementBulletItem, "", "", false,
     [](const CommandContext& c, const ScannedTag& t) { EditBulletedListProperties(c, t.attrs, true); }},
    {kElementOrderedList, "ol", "", true,
     [](const CommandContext& c, const ScannedTag& t) { EditOrderedListProperties(c, t.attrs, false); }},
    {kElementBulletList, "ul", "", true,
     [](const CommandContext& c, const ScannedTag& t) { EditBulletedListProperties(c, t.attrs, false); }},
    {kElementHeading, "", "", false,
     [](const CommandContext& c, const ScannedTag& t) { EditHeadingProperties(c, t.bare(), t.attrs); }},
    {kElementMarquee, "marquee", "", true,
     [](const CommandContext& c, const ScannedTag& t) { EditMarqueeProperties(c, t.attrs); }},
    {kElementTable, "table", "", true, [](const CommandContext& c, const ScannedTag& t) { EditTableProperties(c, t.attrs); }},
    {kElementCell, "td", "th", true,
     [](const CommandContext& c, const ScannedTag& t) { EditCellProperties(c, t.name, t.attrs); }},
    {kElementInput, "input", "", true, [](const CommandContext& c, const ScannedTag& t) { EditInputProperties(c, t.attrs); }},
    {kElementTextarea, "textarea", "", true,
     [](const CommandContext& c, const ScannedTag& t) { EditTextAreaProperties(c, t.attrs); }},
    {kElementSelect, "select", "", true,
     [](const CommandContext& c, const ScannedTag& t) { EditSelectProperties(c, t.attrs); }},
    {kElementFrame, "frame", "", true,
     [](const CommandContext& c, const ScannedTag& t) {
       FrameCursor cursor;
       FindFrameCursor(c.text(), c.page().m_nCaret, cursor.framesetPos, cursor.index);
       EditFrameProperties(c, t.attrs, cursor);
     }},
    {kElementFrameset, "frameset", "", true,
     [](const CommandContext& c, const ScannedTag& t) { EditFramesetProperties(c, t.attrs); }},
};

bool NameFits(const KindRoutine& r, const ScannedTag& tag) {
  if (!*r.name) return true;
  if (r.startOnly && tag.closing) return false;
  return tag.bare() == r.name || (*r.otherName && tag.bare() == r.otherName);
}

const KindRoutine* RoutineOf(int kind) {
  for (const KindRoutine& r : kRoutines)
    if (r.kind == kind) return &r;
  return nullptr;
}

// The map of an image with a known map comes before the image's own
// dialog: false when the walk ends there (OK or Cancel).
bool RunMapStep(CQuorinView& view, int depth, bool& parent, const ScannedTag& tag) {
  PageRecord& page = view.m_Page;
  if (parent) {
    parent = false;
  } else {
    view.EditMapProperties(tag.attrs);
    if (g_LastDialogResult == plat::IDOK || g_LastDialogResult == plat::IDCANCEL) return false;
    if (g_LastDialogResult != IDC_PARENT) return true;
  }
  // Skipped or left for the image's own properties: the list is gone until
  // the next layout, and the Parent label follows.
  page.m_pEditedArea = nullptr;
  if (CQuorinDoc* doc = view.GetQuorinDoc()) view.PreparePropertiesMenuText(doc->m_pText, doc->m_nLength, page, depth);
  g_ParentButtonText = page.m_strPropertiesTitle;
  return true;
}

}  // namespace

void ShowElementProperties(CQuorinView& view, bool parent) {
  CQuorinDoc* doc = view.GetQuorinDoc();
  if (!doc || !doc->m_pText) return;
  // The chain must describe the text as it is (a typing layout may wait).
  view.RunPendingLayout(false);
  PageRecord& page = view.m_Page;
  g_LastDialogResult = IDC_PARENT;
  for (int i = page.m_nElementChainDepth; i >= 1 && g_LastDialogResult == IDC_PARENT; --i) {
    const ElementChainEntry entry = ElementChainAt(page, i - 1);
    g_LastDialogResult = 0;
    view.PreparePropertiesMenuText(doc->m_pText, doc->m_nLength, page, i);
    g_ParentButtonText = page.m_strPropertiesTitle;
    page.m_nCaret = entry.offset;
    page.m_nSelEnd = -1;
    const CommandContext ctx = CommandContextOf(view);
    ScannedTag tag;
    ScanTagAtPos(ctx.text(), entry.offset, tag);
    if (entry.kind == kElementDocument) {
      // The document's dialog has no Parent button: the walk ends with it.
      RunDocumentProperties(ctx);
      g_LastDialogResult = 0;
      break;
    }
    if (entry.kind == kElementForm) break;
    const KindRoutine* routine = RoutineOf(entry.kind);
    if (routine && !NameFits(*routine, tag)) break;
    if (entry.kind == kElementImage && tag.bare() == "img" && page.m_pEditedArea && !RunMapStep(view, i, parent, tag))
      break;
    if (parent) {
      // Parent Properties starts one level out.
      parent = false;
      g_LastDialogResult = IDC_PARENT;
      continue;
    }
    if (entry.kind == kElementLink && tag.bare() == "a" && !tag.closing) {
      EditLinkProperties(ctx, AnchorStateOf(view));
      continue;
    }
    if (entry.kind == kElementImage && tag.name == "img") {
      // An img with a movie is edited as a movie.
      if (HasAttribute(tag.attrs, "dynsrc")) view.MovieProperties(tag.name, tag.attrs);
      else view.ImageProperties(tag.name, tag.attrs);
      continue;
    }
    // Elements whose dialogs live elsewhere end the walk here.
    if (!routine) break;
    routine->run(ctx, tag);
  }
}

void CQuorinView::MapEditPropertiesCommands() {
  AddEntry(ID_ITEM_PROPERTIES, ID_ITEM_PROPERTIES, [this](unsigned) {
    // A frameset page is edited through its frames' and framesets' dialogs.
    const bool framesetPage = m_Page.m_bFramesetPage && !(m_Browse.m_bBrowseMode && m_Page.m_pOwnText) &&
                              GetQuorinDoc() && GetQuorinDoc()->m_pText;
    if (!IsEditingLocked() || framesetPage) ShowElementProperties(*this, false);
    return true;
  });
  AddEntry(ID_PARENT_PROPERTIES, ID_PARENT_PROPERTIES, [this](unsigned) {
    if (!IsEditingLocked()) ShowElementProperties(*this, true);
    return true;
  });
  AddEntry(ID_EDIT_PROPERTIES, ID_EDIT_PROPERTIES, [this](unsigned) {
    if (!IsEditingLocked()) RunDocumentProperties(CommandContextOf(*this));
    return true;
  });
  AddUpdate(ID_ITEM_PROPERTIES, ID_ITEM_PROPERTIES, [this](plat::CmdUI& ui) {
    if (DisabledForOwnPage(*this, ui)) return;
    const std::string& text = m_Page.m_strItemMenuText;
    ui.SetText(text.empty() ? "Item Pr&operties" : text);
    ui.Enable(!text.empty());
  });
  AddUpdate(ID_PARENT_PROPERTIES, ID_PARENT_PROPERTIES, [this](plat::CmdUI& ui) {
    if (DisabledForPageState(*this, ui)) return;
    const std::string& text = m_Page.m_strParentMenuText;
    ui.SetText(text.empty() ? "Parent Properties" : text);
    ui.Enable(!text.empty());
  });
  AddUpdate(ID_EDIT_PROPERTIES, ID_EDIT_PROPERTIES, [this](plat::CmdUI& ui) {
    if (DisabledForPageState(*this, ui)) return;
    ui.Enable(true);
  });
}
