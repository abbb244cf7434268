// Insert > Custom Tag: the list of the user's tags in the settings, the
// dialog that edits it, and the chosen tag put at the caret or around the
// selection.
#include <algorithm>

#include "page/commands/custom_tags.h"
#include "page/dialogs/custom_tag_dialog.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/ini/ini_file.h"

namespace {

constexpr unsigned ID_INSERT_CUSTOM_TAG = 33121;
constexpr const char* kSection = "Settings";

}  // namespace

// Each list is read by its own count, so the three can differ in length; the caller has to even
// them out before using them by index.
void LoadCustomTags(std::vector<std::string>& tags, std::vector<std::string>& descriptions,
                    std::vector<uint16_t>& endTagFlags) {
  plat::IniFile& settings = plat::UserSettings();
  tags = settings.ReadList(kSection, "custom_tags_number", "custom_tag");
  descriptions = settings.ReadList(kSection, "custom_tagdesc_number", "custom_tagdesc");
  endTagFlags.clear();
  // Text that is no number reads as 0, which means no end tag.
  for (const std::string& flag : settings.ReadList(kSection, "custom_tagendtag_number", "custom_tagendtag"))
    endTagFlags.push_back(static_cast<uint16_t>(std::atoi(flag.c_str())));
}

void SaveCustomTags(const std::vector<std::string>& tags, const std::vector<std::string>& descriptions,
                    const std::vector<uint16_t>& endTagFlags) {
  plat::IniFile& settings = plat::UserSettings();
  std::vector<std::string> flags;
  for (uint16_t flag : endTagFlags) flags.push_back(std::to_string(flag));
  settings.WriteList(kSection, "custom_tags_number", "custom_tag", tags);
  settings.WriteList(kSection, "custom_tagdesc_number", "custom_tagdesc", descriptions);
  settings.WriteList(kSection, "custom_tagendtag_number", "custom_tagendtag", flags);
}

void CQuorinView::MapCustomTagCommands() { MapCommand(ID_INSERT_CUSTOM_TAG, &CQuorinView::OnInsertCustomTag); }

// The lists are saved before the page is touched, so the Done button stores them without inserting
// anything, while any result but OK or Done leaves the settings as they were.
void CQuorinView::OnInsertCustomTag() {
  if (IsEditingLocked()) return;
  CCustomTagDlg dlg;
  LoadCustomTags(dlg.m_Tags, dlg.m_Descriptions, dlg.m_EndTagFlags);
  dlg.m_nSortOrder = 0;
  const int result = dlg.DoModal();
  if (result != plat::IDOK && result != CCustomTagDlg::IDC_DONE) return;
  // The three lists are kept in step: a damaged setting is cut to the shortest.
  const size_t n = std::min({dlg.m_Tags.size(), dlg.m_Descriptions.size(), dlg.m_EndTagFlags.size()});
  dlg.m_Tags.resize(n), dlg.m_Descriptions.resize(n), dlg.m_EndTagFlags.resize(n);
  // The comparison is exact, so a tag differing only in case becomes a new entry. It is appended
  // after the cut, which gives it the same index in all three lists.
  if (!dlg.m_strTag.empty() && std::find(dlg.m_Tags.begin(), dlg.m_Tags.end(), dlg.m_strTag) == dlg.m_Tags.end()) {
    dlg.m_Tags.push_back(dlg.m_strTag);
    dlg.m_Descriptions.push_back(dlg.m_strDescription);
    dlg.m_EndTagFlags.push_back(static_cast<uint16_t>(dlg.m_bEndTag ? 1 : 0));
  }
  SaveCustomTags(dlg.m_Tags, dlg.m_Descriptions, dlg.m_EndTagFlags);
  if (result != plat::IDOK || dlg.m_strTag.empty()) return;
  StartCaretForEditing();
  // Has to precede the insertion, so that undo brings back the text without the tag.
  SaveUndoSnapshot();
  MarkDocumentModified();
  InsertCustomTag(dlg.m_strTag, dlg.m_bEndTag != 0);
  UpdateAllViewsFull();
}

// Takes the tag without its angle brackets. With no end tag, the selection is dropped and the
// caret stays behind the start tag.
void CQuorinView::InsertCustomTag(const std::string& tag, bool endTag) {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || !doc->m_pText) return;
  PageRecord& page = m_Page;
  const bool selection = page.m_nSelEnd >= 0 && page.m_nSelEnd != page.m_nCaret;
  int start = page.m_nCaret, end = page.m_nSelEnd;
  if (selection && end < start) std::swap(start, end);
  const std::string startTag = "<" + tag + ">";
  // Attributes stay out of the end tag: "font size=2" gives "</font>". With no space, find returns
  // npos and substr takes the whole tag.
  const std::string endText = "</" + tag.substr(0, tag.find(' ')) + ">";
  page.m_nCaret = start;
  page.m_nSelEnd = -1;
  const int before = doc->m_nLength;
  EnsureLineBreakBefore(page);
  EnsureLineBreakAfter(page);
  InsertText(page, startTag, page.m_nCaret);
  if (!endTag) return;
  if (selection) {
    // Everything so far went in at the selection's start, so its end moves by the full growth: two
    // new line breaks and "<div>" add 9, taking 40 to 49.
    int at = end + (doc->m_nLength - before);
    const int endStart = at;
    InsertText(page, endText, at);
    page.m_nSelEnd = endStart;
    return;
  }
  // The caret is right behind the start tag here, so this break puts the end tag on its own line.
  EnsureLineBreakBefore(page);
  EnsureLineBreakAfter(page);
  const int endStart = page.m_nCaret;
  InsertText(page, endText, page.m_nCaret);
  // Back in front of the end tag, so that typing lands inside the element.
  page.m_nCaret = endStart;
}
