// The Properties menu texts of the element chain and the line-break marks.
#include "page/engine/element_chain.h"

#include <cctype>

#include "page/engine/tag_scanner.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_maps.h"
#include "platform/framework/cmd_ui.h"

namespace {

std::string Lower(std::string s) {
  // The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
  // accept.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Null when there is no type or it is not one of these six; ApplyKindRule then uses the general
// input text.
const char* InputItemText(const std::string& attrs) {
  std::string type;
  if (!FindListValue(attrs, "type", type)) return nullptr;
  type = Lower(type);
  if (type == "text") return "Text Field Pr&operties...";
  if (type == "password") return "Password Field Pr&operties...";
  if (type == "checkbox") return "Checkbox Field Pr&operties...";
  if (type == "radio") return "Radio Button Pr&operties...";
  if (type == "reset") return "Reset Button Pr&operties...";
  if (type == "submit") return "Submit Button Propertie&s...";
  return nullptr;
}

// The texts of the specific element kinds, from the tag at the entry.
void ApplyKindRule(PageRecord& page, int kind, const std::string& name, bool closing, const std::string& attrs) {
  // A reference into the record: assigning to it sets the menu text itself.
  std::string& item = page.m_strItemMenuText;
  if (kind == kElementImage && name == "img") {
    // With an area being edited the map takes the item text, so the test for an empty item below
    // sends the image to the parent text and title.
    if (page.m_pEditedArea) item = "Image Map Pr&operties...";
    std::string value;
    const bool movie = FindListValue(attrs, "dynsrc", value) != 0;
    if (item.empty()) {
      item = movie ? "Movie Pr&operties..." : "Image Pr&operties...";
    } else {
      page.m_strParentMenuText = movie ? "Movie Propertie&s..." : "Image Propertie&s...";
      page.m_strPropertiesTitle = movie ? "Movie Properties" : "Image Properties";
    }
  } else if (kind == kElementRule && name == "hr") {
    item = "Horizontal Rule Pr&operties...";
  } else if (closing) {
    // Images and rules are matched above for either tag; the kinds below need a start tag.
    return;
  } else if (kind == kElementTable && name == "table") {
    item = "Table Pr&operties...";
  } else if (kind == kElementOrderedList && name == "ol") {
    item = "Ordered List Pr&operties...";
  } else if (kind == kElementBulletList && name == "ul") {
    item = "Bulleted List Pr&operties...";
  } else if (kind == kElementFrameset && name == "frameset") {
    item = "Frameset Pr&operties...";
  } else if (kind == kElementFrame && name == "frame") {
    item = "Frame Pr&operties...";
    // Set here, the parent text is no longer empty, so the caller's table lookup leaves it and the
    // title alone.
    page.m_strParentMenuText = "Frameset Propertie&s...";
    page.m_strPropertiesTitle = "Frameset Properties";
  } else if (kind == kElementInput && name == "input") {
    page.m_bItemIsInput = 1;
    const char* t = InputItemText(attrs);
    item = t ? t : "Input Field Pr&operties...";
  }
}

}  // namespace

// The entry at depth - 1 gives the item and the one at depth - 2 its parent. Specific texts come
// first; the table of kinds fills only what they left empty.
void CQuorinView::PreparePropertiesMenuText(const char* text, int length, PageRecord& page, int depth) {
  page.m_strItemMenuText.clear();
  page.m_strParentMenuText.clear();
  page.m_strPropertiesTitle.clear();
  if (depth <= 0) {
    page.m_strPropertiesTitle = "Document Properties";
    return;
  }
  const ElementChainEntry entry = ElementChainAt(page, depth - 1);
  page.m_bItemIsInput = 0;
  std::string name, attrs;
  // Stays true with an empty name when the entry's offset does not point at a tag, so no specific
  // rule matches.
  bool closing = true;
  if (entry.offset >= 0 && entry.offset < length && text[entry.offset] == '<') {
    ScanTagAt(text, length, entry.offset, name, attrs);
    name = Lower(name);
    closing = !name.empty() && name[0] == '/';
    // "/TABLE" becomes "table" with closing set.
    if (closing) name.erase(0, 1);
  }
  ApplyKindRule(page, entry.kind, name, closing, attrs);
  if (depth >= 2) {
    if (page.m_strItemMenuText.empty() && entry.kind >= 0 && entry.kind < 18)
      page.m_strItemMenuText = g_ElementKindTexts[entry.kind];
    const int parentKind = ElementChainAt(page, depth - 2).kind;
    if (page.m_strParentMenuText.empty() && parentKind >= 0 && parentKind < 18) {
      // The table holds 18 menu texts, then 18 titles in the same order: kind 3 uses entries 3 and
      // 21.
      page.m_strParentMenuText = g_ElementKindTexts[parentKind];
      page.m_strPropertiesTitle = g_ElementKindTexts[parentKind + 18];
    }
  }
  // Without a parent element the document takes its place.
  if (page.m_strParentMenuText.empty()) page.m_strPropertiesTitle = "Document Properties";
}

unsigned CQuorinView::GetTagFlagsAt(const char* text, int length, int position) {
  if (position < 0 || position >= length) return 0;
  std::string name, attrs;
  ScanTagAt(text, length, position, name, attrs);
  // Unlike the menu text, the name keeps the slash of an end tag here.
  return GetTagFlags(Lower(name));
}

void CQuorinView::OnViewShowLineBreaks() {
  m_Display.m_bShowLineBreaks = !m_Display.m_bShowLineBreaks;
  Invalidate(true);
}

void CQuorinView::OnUpdateViewShowLineBreaks(plat::CmdUI& ui) {
  // On these pages the command is grey and unchecked, but the stored setting is untouched and
  // shows again on other pages.
  const bool ownText = m_Browse.m_bBrowseMode && m_Page.m_pOwnText;
  if (ownText || m_Page.m_bFramesetPage) {
    ui.Enable(false);
    ui.SetCheck(0);
    return;
  }
  ui.Enable(true);
  ui.SetCheck(m_Display.m_bShowLineBreaks ? 1 : 0);
}

void CQuorinView::MapViewCommands() {
  MapCommand(ID_VIEW_SHOW_LINE_BREAKS, &CQuorinView::OnViewShowLineBreaks);
  MapUpdate(ID_VIEW_SHOW_LINE_BREAKS, &CQuorinView::OnUpdateViewShowLineBreaks);
}
