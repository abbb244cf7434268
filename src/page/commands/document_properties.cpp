#include "page/commands/document_properties.h"

#include <algorithm>

#include "page/commands/tag_rewrite.h"
#include "page/dialogs/document_dialogs.h"
#include "page/engine/color_text.h"
#include "page/engine/entities.h"
#include "page/engine/page_record.h"

namespace {

// After the '>' of the tag at `pos` (the text's end when it has none).
int AfterTag(std::string_view text, int pos) {
  const size_t gt = text.find('>', static_cast<size_t>(std::max(pos, 0)));
  return gt == std::string_view::npos ? static_cast<int>(text.size()) : static_cast<int>(gt) + 1;
}

}  // namespace

bool InsertBodyElement(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  if (page.m_nBodyStart != -1) return false;
  std::string_view text = ctx.text();
  int start = 0;
  int end = static_cast<int>(text.size());
  // The element ends where the noframes or html element ends.
  if (page.m_nNoframesStart != -1) {
    start = page.m_nNoframesStartGt + 1;
    end = page.m_nNoframesEnd != -1 ? page.m_nNoframesEnd : page.m_nHtmlEnd != -1 ? page.m_nHtmlEnd : end;
  } else if (page.m_nHtmlStart != -1) {
    start = AfterTag(text, page.m_nHtmlStart);
    end = page.m_nHtmlEnd != -1 ? page.m_nHtmlEnd : end;
  }
  if (start < 0 || start > static_cast<int>(text.size()) || end < start) return false;
  EditTransaction tx(ctx);
  TextSplicer sp(ctx.edit);
  sp.Keep(&end);
  int pos = start;
  sp.Insert(pos, "\r\n<body>\r\n");
  sp.Insert(end, "\r\n</body>\r\n", false);
  if (!sp.ok()) {
    tx.Fail();
    return false;
  }
  page.m_nCaret = start + 2;
  page.m_nSelEnd = -1;
  return true;
}

namespace {

// Selects the body start tag (making the body first when the page has
// none) and runs the property routine on it.
void RunDocumentDialog(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  int bodyStart = page.m_nBodyStart;
  if (bodyStart == -1) {
    if (!InsertBodyElement(ctx)) return;
    bodyStart = page.m_nCaret;
  }
  ScannedTag body;
  if (!ScanTagAtPos(ctx.text(), bodyStart, body)) return;
  page.m_nCaret = bodyStart;
  page.m_nSelEnd = AfterTag(ctx.text(), bodyStart);
  ctx.UpdateAllViews();
  // The layout keeps the caret behind the body tag: put it back on the tag.
  if (page.m_nBodyStart != -1) page.m_nCaret = page.m_nBodyStart;
  EditDocumentProperties(ctx, body.attrs);
}

}  // namespace

void RunDocumentProperties(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  page.m_bActiveEndIsStart = 0;
  // The dialog works with the caret on the body tag. A caret that was in
  // the body's text goes back there afterwards, so the next keys land
  // where the user was typing and not at the top of the page: the text
  // from it to the end is what the dialog leaves alone (it rewrites the
  // head and the body start tag).
  std::string tail;
  const bool caretInBody = page.m_nBodyStart != -1 && page.m_nCaret >= AfterTag(ctx.text(), page.m_nBodyStart) &&
                           page.m_nCaret <= static_cast<int>(ctx.text().size());
  if (caretInBody) tail = std::string(ctx.text().substr(static_cast<size_t>(page.m_nCaret)));
  RunDocumentDialog(ctx);
  const std::string_view text = ctx.text();
  if (!caretInBody || text.size() < tail.size() || text.substr(text.size() - tail.size()) != tail) return;
  page.m_nCaret = static_cast<int>(text.size() - tail.size());
  page.m_nSelEnd = -1;
  ctx.UpdateAllViews();
}

namespace {

struct ColorAttribute {
  const char* name;
  std::string CDocumentPropertiesDlg::*member;
};
// In the order they are written.
const ColorAttribute kColors[] = {
    {"bgcolor", &CDocumentPropertiesDlg::m_strBgColor},
    {"link", &CDocumentPropertiesDlg::m_strLinkColor},
    {"text", &CDocumentPropertiesDlg::m_strTextColor},
    {"vlink", &CDocumentPropertiesDlg::m_strVisitedLinkColor},
    {"alink", &CDocumentPropertiesDlg::m_strActiveLinkColor},
};

std::string BuildBodyTag(const CDocumentPropertiesDlg& dlg, const std::string& attrs) {
  std::string tag = "<body";
  if (!dlg.m_strBackground.empty()) tag += " background=\"" + PageValue(dlg.m_strBackground) + "\"";
  for (const ColorAttribute& c : kColors) {
    const std::string& value = dlg.*c.member;
    if (!value.empty()) tag += std::string(" ") + c.name + "=" + PageValue(value);
  }
  // A colour that was no colour text is dropped unless one was chosen.
  AppendKeptAttributes(tag, attrs, {"background", "bgcolor", "link", "text", "vlink", "alink"});
  return tag + ">";
}

// The new title where the old one stood, or a title element in the head, or
// a head element before the body.
void WriteTitle(TextSplicer& sp, int titlePos, const std::string& oldTitle,
                const std::string& title, int headEnd, int bodyStart) {
  // A title is shown as it stands: its markup characters are references.
  const std::string pageTitle = UserTextToPageText(title, PageTextPlace::kFieldText);
  if (titlePos != -1) {
    sp.Replace(titlePos, oldTitle, pageTitle);
  } else if (headEnd != -1) {
    int pos = headEnd;
    sp.LineBreakBefore(pos);
    sp.Insert(pos, "<title>" + pageTitle + "</title>");
    sp.LineBreakAfter(pos);
  } else if (bodyStart != -1) {
    int pos = bodyStart;
    sp.LineBreakBefore(pos);
    sp.Insert(pos, "<head>\r\n<title>" + pageTitle + "</title>\r\n</head>");
    sp.LineBreakAfter(pos);
  }
}

// The bgsound tags the last layout met, each once, in text order.
std::vector<int> SoundTagPositions(const PageRecord& page) {
  std::vector<int> positions = page.m_SoundPos;
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

// Every bgsound tag of the page goes; the dialog's list takes the place of
// the first one, or follows the body start tag.
bool WriteSounds(const CommandContext& ctx, const std::vector<std::string>& sounds) {
  PageRecord& page = ctx.page();
  const std::vector<int> positions = SoundTagPositions(page);
  if (positions.empty() && sounds.empty()) return true;
  const int at = positions.empty() ? page.m_nBodyStartGt + 1 : positions.front();
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    page.m_nCaret = *it;
    if (!TextHasAt(ctx.text(), *it, "<bgsound") || !DeleteTagAtCaret(ctx.edit)) return false;
  }
  for (auto it = sounds.rbegin(); it != sounds.rend(); ++it) {
    int pos = at;
    if (!InsertText(ctx.edit, *it, pos)) return false;
  }
  return true;
}

}  // namespace

void EditDocumentProperties(const CommandContext& ctx, const std::string& attrs) {
  PageRecord& page = ctx.page();
  const bool explorer = ctx.browserMode == 2;
  CDocumentPropertiesDlg navigator;
  CInternetExplorerDocumentPropertiesDlg ie;
  CDocumentPropertiesDlg& dlg = explorer ? ie : navigator;
  for (const ColorAttribute& c : kColors) {
    const std::string value = AttributeValue(attrs, c.name);
    if (IsColorText(value)) dlg.*c.member = value;
  }
  dlg.m_strBackground = TypedAttributeValue(attrs, "background");
  std::string_view text = ctx.text();
  int titlePos = -1;
  std::string oldTitle;
  if (page.m_nTitleStart != -1 && page.m_nTitleEnd > page.m_nTitleStart) {
    titlePos = AfterTag(text, page.m_nTitleStart);
    if (titlePos <= page.m_nTitleEnd) oldTitle = std::string(text.substr(titlePos, page.m_nTitleEnd - titlePos));
    else titlePos = -1;
  }
  dlg.m_strTitle = PageTextToUserText(oldTitle);
  dlg.m_pView = ctx.link.get();
  const bool hadSounds = !page.m_SoundPos.empty();
  if (explorer) {
    for (int pos : SoundTagPositions(page)) {
      if (pos < 0 || pos >= static_cast<int>(text.size())) continue;
      ie.m_astrSounds.emplace_back(text.substr(pos, AfterTag(text, pos) - pos));
    }
    if (!ie.m_astrSounds.empty()) {
      ie.m_strSoundNumber = "1";
      ReadSoundEntry(ie.m_astrSounds.front(), ie.m_strSoundFile, ie.m_nPlayMode, ie.m_strPlayCount);
    }
  }
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (g_LastDialogResult != plat::IDOK) return;

  EditTransaction tx(ctx);
  const int bodyStart = page.m_nBodyStart != -1 ? page.m_nBodyStart : page.m_nCaret;
  const int headEnd = page.m_nHeadEnd;
  TextSplicer sp(ctx.edit);
  int body = bodyStart;
  sp.Keep(&body);
  sp.Keep(&titlePos);
  int head = headEnd;
  if (head != -1) sp.Keep(&head);
  page.m_nCaret = bodyStart;
  page.m_nSelEnd = -1;
  sp.RemoveTag(body);
  int pos = body;
  sp.Insert(pos, BuildBodyTag(dlg, attrs), false);
  if (dlg.m_strBackground.empty()) {
    // The page stops showing its background image at once.
    page.m_pBgImage = nullptr, page.m_pBgRows = nullptr, page.m_nBgWidth = page.m_nBgHeight = 0;
  }
  if (dlg.m_strTitle != oldTitle) WriteTitle(sp, titlePos, oldTitle, dlg.m_strTitle, head, body);
  if (!sp.ok()) {
    tx.Fail();
    return;
  }
  page.m_nCaret = body;
  ctx.UpdateAllViews();
  if (explorer && (hadSounds || !ie.m_astrSounds.empty())) {
    const int caret = page.m_nCaret;
    const bool written = WriteSounds(ctx, ie.m_astrSounds);
    page.m_nCaret = std::min(caret, ctx.edit.length());
    if (!written) {
      tx.Fail();
      ctx.UpdateAllViews();
      return;
    }
    ctx.UpdateAllViews();
  }
}
