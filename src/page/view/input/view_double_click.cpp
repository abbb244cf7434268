// A double click in the page view selects the word (or, left of a line, the
// whole line) under the pointer; on a selected image tag it opens the image
// file, in the image editor. It opens no property dialog.
#include "page/editing/tokens.h"
#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/tag_scanner.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/win_app.h"
#include "platform/ui/message_box.h"

void CQuorinView::OnLButtonDblClk(unsigned flags, plat::Point point) {
  plat::Point p = point;
  ClientToDoc(p);
  CQuorinDoc* doc = GetQuorinDoc();
  if ((m_Browse.m_bBrowseMode && m_Page.m_pOwnText) || !doc || !doc->m_pText) return;
  RunPendingLayout();
  PageRecord& page = m_Page;
  std::string_view text(doc->m_pText, static_cast<size_t>(doc->m_nLength));
  if (page.m_nSelEnd == -1) {
    const int caret = page.m_nCaret;
    HitTestText(page, p.x, p.y, 0);
    if (page.m_nCaret != caret) return;
    // The word the caret is in or ends; a tag ending at the caret is passed over.
    const int k = TokenAt(page, text, caret, "<");
    if (k < 0) {
      plat::Beep();
      return;
    }
    if (p.x < page.m_TokenX[k]) {
      CaretToLineStart();
      ExtendSelectionToLineEnd();
      return;
    }
    page.m_nCaret = page.m_TokenStart[k];
    page.m_nSelEnd = page.m_TokenEnd[k];
    doc->UpdateAllViews(this, {0, 0, page.m_nSelEnd}, &page.m_nCaret);
    Invalidate(true);
    return;
  }
  OpenSelectedImage();
  (void)flags;
}

bool CQuorinView::OpenSelectedImage() {
  // A selection that is exactly one img tag with a src opens that image.
  CQuorinDoc* doc = GetQuorinDoc();
  const PageRecord& page = m_Page;
  const int caret = page.m_nCaret;
  if (!doc || !doc->m_pText || caret < 0 || caret >= doc->m_nLength || doc->m_pText[caret] != '<') return false;
  std::string name, attrs, src;
  const int gt = ScanTagAt(doc->m_pText, doc->m_nLength, caret, name, attrs);
  name = AsciiLowered(name);
  if (page.m_nSelEnd != gt + 1 || (name != "img" && name != "/img") || !FindListValue(attrs, "src", src)) return false;
  if (plat::WinApp* app = plat::GetApp()) app->OpenDocumentFile(MakeAbsolutePathForPage(PageTextToAddress(src)));
  return true;
}
