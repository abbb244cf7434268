// The image resize of the corner handles: the img tag at the caret is
// written again with the new width and height and stays selected.
#include <cstdlib>

#include "page/engine/ascii_text.h"
#include "page/engine/tag_text.h"
#include "page/view/quorin_view.h"

// Builds the whole replacement tag from the old attributes before touching the text, then swaps it
// in at the caret.
void CQuorinView::ResizeImageTag(const std::string& name, const std::string& attrs, int width, int height) {
  if (IsEditingLocked() || !EqualsNoCase(name, "img")) return;
  const PageEdit e = MainPageEdit();
  PageRecord& page = m_Page;
  const int start = page.m_nCaret;
  // The deletion below works at the caret, so the caret must stand on the image tag itself.
  if (!TextHasAt(e.view(), start, "<img")) return;
  std::string tag = "<img src=\"" + QuoteValue(AttributeValue(attrs, "src")) + "\"";
  tag += " width=" + std::to_string(width) + " height=" + std::to_string(height);
  for (const char* space : {"hspace", "vspace"})
    if (HasAttribute(attrs, space)) tag += std::string(" ") + space + "=" + QuoteValue(AttributeValue(attrs, space));
  if (const std::string_view align = ImageAlignWord(ImageAlignCode(AttributeValue(attrs, "align"))); !align.empty())
    tag += " align=" + std::string(align);
  std::string border = AttributeValue(attrs, "border");
  // atoi reads leading digits: "2px" is written as 2, while "0" or "thin" gives 0 and no border.
  if (!border.empty() && std::atoi(border.c_str()) >= 1) tag += " border=" + std::to_string(std::atoi(border.c_str()));
  // These seven are settled above, even when left out, so their old values must not be appended
  // again.
  AppendKeptAttributes(tag, attrs, {"src", "width", "height", "hspace", "vspace", "align", "border"});
  tag += ">";
  // Taken before the deletion, so undo brings back the old tag.
  SaveUndoSnapshot();
  page.m_nSelEnd = -1;
  if (!::DeleteTagAtCaret(e)) return;
  int at = start;
  ::InsertText(e, tag, at);
  page.m_nCaret = start, page.m_nSelEnd = at;
  UpdateAllViewsFull();
}
