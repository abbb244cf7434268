// The img tag already in the page: Image Properties and Movie Properties
// (the property routines of an image element), Edit > Edit Image and
// View > Reload Images.
#include "page/commands/images.h"
#include "page/commands/links.h"
#include "page/commands/tag_rewrite.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/image_dialogs.h"
#include "page/engine/ascii_text.h"
#include "page/view/input/browse_page.h"
#include "page/view/page_images.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"

namespace {

constexpr unsigned ID_EDIT_IMAGE = 33174, ID_RELOAD_IMAGES = 33175;

}  // namespace

// Takes the tag's attributes apart with ImageValuesOf, lets the dialog edit them and builds a
// whole new tag over the old one. Elements other than img are ignored, so the caller may offer any
// element.
void CQuorinView::ImageProperties(const std::string& name, const std::string& attrs) {
  if (!EqualsNoCase(name, "img")) return;
  const CommandContext ctx = CommandContextOf(*this);
  ImageTagValues v = ImageValuesOf(attrs);
  CImagePropertiesDlg dlg;
  dlg.m_strFileName = v.file;
  dlg.m_strWidth = v.width, dlg.m_strHeight = v.height;
  dlg.m_strHSpace = v.hspace, dlg.m_strVSpace = v.vspace;
  dlg.m_strAltText = v.alt, dlg.m_strMapName = v.mapName, dlg.m_strBorder = v.border;
  dlg.m_nAlignment = v.align;
  // The original size is known only for a picture already in a cache; nothing is loaded here, and
  // otherwise both labels keep the dialog's defaults.
  if (const auto cached = FindCachedImage(*this, v.file)) {
    dlg.m_strWidthWas = PixelsWasLabel(cached->m_nWidth);
    dlg.m_strHeightWas = PixelsWasLabel(cached->m_nHeight);
  }
  // The same test that enables Link Properties: the selection touches a link and the caret has a
  // link kind.
  dlg.m_bParentIsLink = SelectionTouchesLink(m_Page) && m_Page.m_nLinkKindAtCaret != -1 ? 1 : 0;
  dlg.m_pView = ctx.link.get();
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  // The result is stored before this test, so g_LastDialogResult also tells of a dialog that
  // changed nothing.
  if (!Applies(g_LastDialogResult)) return;
  v.file = dlg.m_strFileName;
  v.width = dlg.m_strWidth, v.height = dlg.m_strHeight;
  v.hspace = dlg.m_strHSpace, v.vspace = dlg.m_strVSpace;
  v.alt = dlg.m_strAltText, v.mapName = dlg.m_strMapName, v.border = dlg.m_strBorder;
  v.align = dlg.m_nAlignment;
  // The old attributes go along so that those the dialog does not show, such as a class or an id,
  // survive the rewrite.
  RewriteTagAtCaret(ctx, BuildImageTag(v, true, attrs), true);
}

// Same course as ImageProperties, with the movie's own values. Both work on an img tag, since an
// inline movie is an img with a dynsrc attribute.
void CQuorinView::MovieProperties(const std::string& name, const std::string& attrs) {
  if (!EqualsNoCase(name, "img")) return;
  const CommandContext ctx = CommandContextOf(*this);
  MovieTagValues v = MovieValuesOf(attrs);
  CMoviePropertiesDlg dlg;
  dlg.m_strImageFile = v.still, dlg.m_strMovieFile = v.movie;
  dlg.m_strWidth = v.width, dlg.m_strHeight = v.height;
  dlg.m_strHSpace = v.hspace, dlg.m_strVSpace = v.vspace;
  dlg.m_strAltText = v.alt;
  dlg.m_nAlignment = v.align;
  dlg.m_nLoop = v.loop, dlg.m_strLoopCount = v.loopCount;
  dlg.m_bControls = v.controls;
  dlg.m_nStart = v.start;
  dlg.m_pView = ctx.link.get();
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (!Applies(g_LastDialogResult)) return;
  v.still = dlg.m_strImageFile, v.movie = dlg.m_strMovieFile;
  v.width = dlg.m_strWidth, v.height = dlg.m_strHeight;
  v.hspace = dlg.m_strHSpace, v.vspace = dlg.m_strVSpace;
  v.alt = dlg.m_strAltText;
  v.align = dlg.m_nAlignment;
  v.loop = dlg.m_nLoop, v.loopCount = dlg.m_strLoopCount;
  v.controls = dlg.m_bControls;
  v.start = dlg.m_nStart;
  // BuildMovieTag leaves border and usemap to the kept attributes, because this dialog has no
  // fields for them.
  RewriteTagAtCaret(ctx, BuildMovieTag(v, attrs), true);
}

void CQuorinView::OnEditImage() { OpenSelectedImage(); }

void CQuorinView::OnUpdateEditImage(plat::CmdUI& ui) {
  if (DisabledForPageState(*this, ui)) return;
  int length = 0;
  const char* text = ViewText(&length);
  // A null text becomes an empty view of length 0, so the test below fails and the command is
  // greyed.
  const std::string_view t(text ? text : "", static_cast<size_t>(text ? length : 0));
  // The blank after the name keeps out longer tag names that merely begin with img.
  ui.Enable(TextHasAt(t, m_Page.m_nCaret, "<img "));
}

// Both caches are emptied before the views are updated; in the other order the update could still
// find the old pictures.
void CQuorinView::OnReloadImages() {
  if (CQuorinDoc* doc = GetQuorinDoc()) doc->ClearImageCache();
  ClearBrowseCaches(m_Browse);
  UpdateAllViewsFull();
}

// Enabled only when there is something to drop. The document's cache counts in any mode, the
// browse cache only while browsing.
void CQuorinView::OnUpdateReloadImages(plat::CmdUI& ui) {
  const CQuorinDoc* doc = GetQuorinDoc();
  const bool docImages = doc && !doc->DocImageCache.empty();
  // Browsing means browse mode with a text of the page's own, or a frameset page in either mode.
  const bool browsing = (m_Browse.m_bBrowseMode && m_Page.m_pOwnText) || m_Page.m_bFramesetPage;
  ui.Enable(docImages || (browsing && !m_Browse.BrowseImageCache.empty()));
}

void CQuorinView::MapImagePropertyCommands() {
  AddEntry(ID_EDIT_IMAGE, ID_EDIT_IMAGE, [this](unsigned) {
    OnEditImage();
    return true;
  });
  AddUpdate(ID_EDIT_IMAGE, ID_EDIT_IMAGE, [this](plat::CmdUI& ui) { OnUpdateEditImage(ui); });
  AddEntry(ID_RELOAD_IMAGES, ID_RELOAD_IMAGES, [this](unsigned) {
    OnReloadImages();
    return true;
  });
  AddUpdate(ID_RELOAD_IMAGES, ID_RELOAD_IMAGES, [this](plat::CmdUI& ui) { OnUpdateReloadImages(ui); });
}
