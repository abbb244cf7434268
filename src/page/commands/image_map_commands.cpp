// Image Map > Insert Image Map (an image made a map image with an empty map
// behind it) and the map of a selected image edited as a whole through the
// Map Properties dialog.
#include <optional>

#include "page/commands/tag_rewrite.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/element_dialog.h"
#include "page/dialogs/image_map_dialogs.h"
#include "page/editing/image_map.h"
#include "page/engine/entities.h"
#include "page/engine/tag_scanner.h"
#include "page/view/page_images.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/common_dialogs.h"

namespace {

constexpr unsigned ID_INSERT_IMAGE_MAP = 33086;

// The '>' of the tag at `pos` plus one, or -1 when no tag stands there.
int TagEndAt(std::string_view text, int pos) {
  if (pos < 0 || static_cast<size_t>(pos) >= text.size() || text[static_cast<size_t>(pos)] != '<') return -1;
  const int gt = ParseTagEnd(text.data(), static_cast<int>(text.size()), pos);
  return gt > pos && static_cast<size_t>(gt) < text.size() && text[static_cast<size_t>(gt)] == '>' ? gt + 1 : -1;
}

// The selection is exactly one img tag (start or end form).
bool ImageSelected(const CommandContext& ctx) {
  const PageRecord& page = ctx.page();
  ScannedTag tag;
  if (!ScanTagAtPos(ctx.text(), page.m_nCaret, tag) || tag.bare() != "img") return false;
  const int end = TagEndAt(ctx.text(), page.m_nCaret);
  return end > 0 && end == page.m_nSelEnd;
}

// Inserts `tag` at the caret and selects it (caret at its '<').
bool InsertSelectedTag(const CommandContext& ctx, const std::string& tag) {
  PageRecord& page = ctx.page();
  const int start = page.m_nCaret;
  int at = start;
  if (!InsertText(ctx.edit, tag, at)) return false;
  page.m_nCaret = start;
  page.m_nSelEnd = at;
  return true;
}

// A new image asked for through the open dialog and put at the caret; false
// when the user cancelled.
bool InsertChosenImage(CQuorinView& view, const CommandContext& ctx) {
  if (!AskToSaveUntitledPage(ctx.link.get())) return false;
  plat::FileDialog files(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                         "GIF Files (*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg|All Files (*.*)|*.*||");
  if (files.DoModal() != plat::IDOK || files.GetPathName().empty()) return false;
  view.SaveUndoSnapshot();
  view.MarkDocumentModified();
  ctx.page().m_nSelEnd = -1;
  const std::string path = files.GetPathName();
  const std::string link = ctx.link && ctx.link->makeRelativePath ? ctx.link->makeRelativePath(path) : path;
  if (InsertSelectedTag(ctx, "<img src=\"" + QuoteValue(link) + "\">")) ctx.UpdateAllViews();
  return true;
}

// The img tag of a map image: the values the command keeps in their fixed
// order, then the old tag's other attributes.
std::string MapImageTag(const std::string& attrs, const std::string& mapName) {
  std::string tag = "<img src=\"" + QuoteValue(AttributeValue(attrs, "src")) + "\"";
  for (const char* name : {"width", "height", "hspace", "vspace", "align"})
    if (const std::string v = AttributeValue(attrs, name); !v.empty()) tag += std::string(" ") + name + "=" + v;
  if (!mapName.empty())
    tag += " ismap usemap=\"" + std::string(mapName[0] == '#' ? "" : "#") + mapName + "\"";
  if (const std::string border = AttributeValue(attrs, "border"); !border.empty())
    tag += " border=\"" + QuoteValue(border) + "\"";
  AppendKeptAttributes(tag, attrs, {"src", "width", "height", "hspace", "vspace", "ismap", "usemap", "align", "border"});
  return tag + ">";
}

}  // namespace

void CQuorinView::OnInsertImageMap() {
  if (IsEditingLocked()) return;
  const CommandContext ctx = CommandContextOf(*this);
  PageRecord& page = ctx.page();
  if (!ImageSelected(ctx) && !InsertChosenImage(*this, ctx)) return;
  CImageMapDlg dlg;
  if (GetElementDialogRunner().Run(dlg) != plat::IDOK) return;
  ScannedTag old;
  if (!ScanTagAtPos(ctx.text(), page.m_nCaret, old)) return;
  SaveUndoSnapshot();
  MarkDocumentModified();
  if (!::DeleteTagAtCaret(ctx.edit)) return;
  const std::string name = PageValue(dlg.m_strMapName);
  if (!InsertSelectedTag(ctx, MapImageTag(old.attrs, name))) return;
  // The map stands right behind its image; the image stays selected.
  int at = page.m_nSelEnd;
  const std::string bare = !name.empty() && name[0] == '#' ? name.substr(1) : name;
  ::InsertText(ctx.edit, "<map name=\"" + bare + "\"></map>", at);
  ctx.UpdateAllViews();
}

void CQuorinView::EditMapProperties(const std::string& imageAttrs) {
  PageRecord& page = m_Page;
  if (!page.m_pEditedArea) return;
  // The layout's list: the tags to rewrite, in text order.
  const std::vector<std::string> areas = *page.m_pEditedArea;
  CMapPropertiesDlg dlg;
  if (auto cached = FindCachedImage(*this, AttributeValue(imageAttrs, "src")); cached && cached->m_pImage) {
    dlg.m_pImage = cached->m_pImage.get();
    dlg.m_nImageWidth = cached->m_nWidth, dlg.m_nImageHeight = cached->m_nHeight;
  }
  dlg.m_strNumber = "1";
  if (!areas.empty()) {
    const HotspotEntry first = ReadHotspotEntry(areas[0]);
    dlg.m_strShape = first.shape, dlg.m_strCoords = first.coords, dlg.m_strLink = first.href;
  }
  dlg.m_astrHotspots = areas;
  dlg.m_strCount = "of " + std::to_string(areas.size());
  const std::string usemap = AttributeValue(imageAttrs, "usemap");
  dlg.m_strMapName = !usemap.empty() && usemap[0] == '#' ? usemap.substr(1) : usemap;
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (g_LastDialogResult != plat::IDOK && g_LastDialogResult != CMapPropertiesDlg::IDC_IMAGE_PROPERTIES &&
      g_LastDialogResult != CMapPropertiesDlg::IDC_DELETE_MAP)
    return;
  const CommandContext ctx = CommandContextOf(*this);
  int caret = page.m_nCaret, selEnd = page.m_nSelEnd;
  SaveUndoSnapshot();
  MarkDocumentModified();
  // Each area keeps its own tag: the dialog's entries carry the offset of the
  // tag they came from, so a hotspot deleted in the dialog loses its tag and
  // the others keep theirs with their other attributes.
  int shift = 0;
  for (const std::string& area : areas) {
    const int original = ReadHotspotEntry(area).offset, offset = original + shift;
    ScannedTag tag;
    if (!TextHasAt(ctx.text(), offset, "<area") || !ScanTagAtPos(ctx.text(), offset, tag)) continue;
    std::optional<HotspotEntry> kept;
    for (const std::string& d : dlg.m_astrHotspots)
      if (HotspotEntry edited = ReadHotspotEntry(d); edited.offset == original) {
        kept = std::move(edited);
        break;
      }
    const int before = ctx.edit.length();
    page.m_nCaret = offset, page.m_nSelEnd = -1;
    if (!::DeleteTagAtCaret(ctx.edit)) continue;
    int end = offset;
    if (kept) ::InsertText(ctx.edit, BuildAreaTag(kept->shape, kept->coords, kept->href, tag.attrs, true), end);
    const int growth = ctx.edit.length() - before;
    if (caret >= end) {
      caret += growth;
      if (selEnd != -1) selEnd += growth;
    }
    shift += growth;
  }
  ctx.UpdateAllViews();
  page.m_nCaret = caret, page.m_nSelEnd = selEnd;
}

void CQuorinView::MapImageMapCommands() {
  AddEntry(ID_INSERT_IMAGE_MAP, ID_INSERT_IMAGE_MAP, [this](unsigned) {
    OnInsertImageMap();
    return true;
  });
  AddUpdate(ID_INSERT_IMAGE_MAP, ID_INSERT_IMAGE_MAP, [this](plat::CmdUI& ui) {
    if (DisabledForPageState(*this, ui)) return;
    ui.Enable(true);
  });
}
