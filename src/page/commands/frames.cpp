// Frame Properties and Frameset Properties, and the frame dialog and frame
// tag the mouse editing of frames shares with them.
#include "page/commands/frames.h"

#include <algorithm>

#include "page/commands/frame_link.h"
#include "page/commands/link_history.h"
#include "page/dialogs/frame_dialogs.h"
#include "page/editing/frameset_edit.h"
#include "page/engine/tag_scanner.h"
#include "page/engine/tag_text.h"

namespace {

// Both results write the dialog's values to the page. The raw result is kept in
// g_LastDialogResult, so a caller can still tell IDC_PARENT from IDOK.
bool Applies(int result) { return result == plat::IDOK || result == IDC_PARENT; }

// Everything but `skipped` (names compared without regard to case), as name="value".
void AppendOtherAttributes(std::string& out, std::string_view attrs, const std::vector<std::string_view>& skipped) {
  size_t offset = 0;
  std::string_view name, value;
  while (NextListPair(attrs, offset, name, value)) {
    // A skipped name is one the caller has written itself or wants gone. Copying it as well would
    // give the tag the attribute twice or bring back a cleared one.
    if (std::any_of(skipped.begin(), skipped.end(), [&](std::string_view s) { return EqualsNoCase(s, name); }))
      continue;
    out += ' ';
    out += name;
    out += "=\"";
    out += QuoteValue(value);
    out += '"';
  }
}

}  // namespace

bool ScanFramesetTag(const CommandContext& ctx, int pos, std::string& attrs) {
  if (!IsFramesetTagAt(ctx.text(), pos)) return false;
  std::string name;
  ScanTagAt(ctx.edit.text(), ctx.edit.length(), pos, name, attrs);
  return true;
}

int RunFrameLinkDialog(const CommandContext& ctx, FrameLinkValues& v, bool disableParent) {
  LinkHistory history = LoadUrlHistory();
  CFrameLinkedToWebPageDlg navigator;
  CFrameLinkedToWebPageIEDlg explorer;
  const bool ie = ctx.browserMode == 2;
  // A reference, so in explorer mode the fields set through dlg land in the explorer object
  // itself, and the margins set on it below belong to the dialog that runs.
  CFrameLinkedToWebPageDlg& dlg = ie ? explorer : navigator;
  dlg.m_astrUrls = history.targets;
  dlg.m_astrDescriptions = history.descriptions;
  dlg.m_nSortOrder = 0;
  dlg.m_strUrl = v.url;
  dlg.m_strDescription = v.description;
  dlg.m_nSizeUnit = v.unit;
  dlg.m_strSize = v.size;
  dlg.m_strName = v.name;
  dlg.m_bNoBorder = v.noBorder;
  dlg.m_bAllowScroll = v.allowScroll;
  dlg.m_bDisableParent = disableParent ? 1 : 0;
  dlg.m_pLink = ctx.link.get();
  explorer.m_strMarginWidth = v.marginWidth;
  explorer.m_strMarginHeight = v.marginHeight;
  const int result = GetElementDialogRunner().Run(dlg);
  // IDC_FRAME_URL_DONE saves the history and fills v like an applied dialog, but
  // EditFrameProperties does not count it as applied, so the page stays as it is. Any other result
  // that does not apply leaves both v and the stored history alone.
  if (!Applies(result) && result != IDC_FRAME_URL_DONE) return result;
  // The list edits of Add URL, Delete URL and Delete All are kept.
  history.targets = dlg.m_astrUrls;
  history.descriptions = dlg.m_astrDescriptions;
  // Targets and descriptions pair up by index. Their lengths must match before the push below, or
  // the new description would land beside another URL.
  history.descriptions.resize(history.targets.size());
  if (Applies(result) && !dlg.m_strUrl.empty() && FindStringInArray(history.targets, dlg.m_strUrl) < 0) {
    history.targets.push_back(dlg.m_strUrl);
    history.descriptions.push_back(dlg.m_strDescription);
  }
  SaveUrlHistory(history);
  v.url = dlg.m_strUrl, v.description = dlg.m_strDescription;
  v.unit = dlg.m_nSizeUnit, v.size = dlg.m_strSize, v.name = dlg.m_strName;
  v.noBorder = dlg.m_bNoBorder, v.allowScroll = dlg.m_bAllowScroll;
  if (ie) v.marginWidth = explorer.m_strMarginWidth, v.marginHeight = explorer.m_strMarginHeight;
  return result;
}

std::string BuildFrameTag(const FrameLinkValues& v, bool explorer, std::string_view oldAttrs) {
  std::string tag = "<frame";
  auto add = [&](const char* name, const std::string& value) {
    if (!value.empty()) tag += std::string(" ") + name + "=\"" + PageValue(value) + "\"";
  };
  add("src", v.url);
  add("name", v.name);
  std::vector<std::string_view> written = {"src", "name"};
  if (explorer) {
    add("marginwidth", v.marginWidth);
    add("marginheight", v.marginHeight);
    // Outside explorer mode these two names are not listed, so margins that dialog did not offer
    // are copied over from the old tag.
    written.insert(written.end(), {"marginwidth", "marginheight"});
  }
  // A box the user cleared takes its attribute away; any other value the
  // box does not stand for (scrolling="no", frameborder="1") is kept.
  const std::string border = AttributeValue(oldAttrs, "frameborder"), scroll = AttributeValue(oldAttrs, "scrolling");
  if (v.noBorder) tag += " frameborder=0";
  // With noBorder off, an old value of 0 is listed and so dropped, while 1 is unlisted and copied
  // by AppendOtherAttributes. With noBorder on the name is listed in any case, or the tag would
  // carry it twice.
  if (v.noBorder || border == "0" || !HasAttribute(oldAttrs, "frameborder")) written.push_back("frameborder");
  if (v.allowScroll) tag += " scrolling=yes";
  if (v.allowScroll || EqualsNoCase(scroll, "yes") || !HasAttribute(oldAttrs, "scrolling")) written.push_back("scrolling");
  AppendOtherAttributes(tag, oldAttrs, written);
  return tag + ">";
}

bool WriteFramesetEntry(const CommandContext& ctx, int framesetPos, int index, const std::string& size, int unit,
                        bool balance) {
  std::string attrs;
  if (!ScanFramesetTag(ctx, framesetPos, attrs)) return false;
  const int kind = FramesetKind(attrs);
  FramesetSizeList list = FramesetSizeListOf(attrs, kind);
  if (index < 0 || index >= list.count()) return false;
  list.entries[static_cast<size_t>(index)] = SizeEntryFromDialog(size, unit);
  // The other entries are evened out only in an all-percent list, and the minimum of two entries
  // keeps the division by count() - 1 off zero. Example: 50%,30%,20% with entry 0 set to 60 gives
  // target 40 and sum 50, so each other entry moves by -10 / 2 = -5, to 25% and 15%.
  if (balance && unit == 1 && list.allPercent && list.count() >= 2) {
    const int target = 100 - SizeEntryAmount(size);
    int sum = 0;
    for (int i = 0; i < list.count(); ++i)
      if (i != index) sum += SizeEntryAmount(list.entries[static_cast<size_t>(i)]);
    if (sum != target)
      for (int i = 0; i < list.count(); ++i) {
        if (i == index) continue;
        std::string& entry = list.entries[static_cast<size_t>(i)];
        // A frame is never given a negative size.
        entry = std::to_string(std::max(0, SizeEntryAmount(entry) + (target - sum) / (list.count() - 1))) + "%";
      }
  }
  PageRecord& page = ctx.page();
  const int caret = page.m_nCaret, length = ctx.edit.length();
  if (!RewriteFramesetStartTag(ctx.edit, framesetPos, kind, JoinFramesetSizeList(list.entries), attrs, false))
    return false;
  // The saved caret moves by the tag's change in length only when it lies past the tag's start:
  // from 200, a tag that grows by 3 puts it at 203. EditFrameProperties relies on this to find the
  // frame tag again.
  page.m_nCaret = caret > framesetPos ? caret + ctx.edit.length() - length : caret;
  return true;
}

void EditFramesetProperties(const CommandContext& ctx, const std::string& attrs) {
  CFramesetPropertiesDlg dlg;
  if (HasAttribute(attrs, "rows")) dlg.m_nDirection = 0, dlg.m_strAmounts = AttributeValue(attrs, "rows");
  // When the tag has both attributes, cols wins because it is read last.
  if (HasAttribute(attrs, "cols")) dlg.m_nDirection = 1, dlg.m_strAmounts = AttributeValue(attrs, "cols");
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (!Applies(g_LastDialogResult)) return;
  Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    const int at = page.m_nCaret;
    const int kind = dlg.m_nDirection == 1 ? kFramesetColumns : kFramesetRows;
    // The amounts go in as typed; only a quote is written as &quot;.
    if (!RewriteFramesetStartTag(ctx.edit, at, kind, QuoteValue(dlg.m_strAmounts), attrs, false)) return false;
    page.m_nCaret = at;
    page.m_nSelEnd = -1;
    return true;
  });
}

void EditFrameProperties(const CommandContext& ctx, const std::string& attrs, FrameCursor& cursor) {
  const bool explorer = ctx.browserMode == 2;
  FrameLinkValues v;
  v.url = TypedAttributeValue(attrs, "src");
  v.name = TypedAttributeValue(attrs, "name");
  if (explorer) {
    v.marginWidth = TypedAttributeValue(attrs, "marginwidth");
    v.marginHeight = TypedAttributeValue(attrs, "marginheight");
  }
  v.noBorder = AttributeValue(attrs, "frameborder") == "0";
  v.allowScroll = EqualsNoCase(AttributeValue(attrs, "scrolling"), "yes");
  // Stays 0 when no frameset encloses the frame, which also keeps a size from being written after
  // the dialog.
  int entries = 0;
  std::string framesetAttrs;
  if (cursor.framesetPos != -1 && ScanFramesetTag(ctx, cursor.framesetPos, framesetAttrs)) {
    const FramesetSizeList list = FramesetSizeListOf(framesetAttrs, FramesetKind(framesetAttrs));
    entries = list.count();
    // An index of -1 becomes the last entry. For an empty list that gives -1 again, and the range
    // check below then leaves the size fields at their defaults.
    if (cursor.index == -1) cursor.index = entries - 1;
    if (cursor.index >= 0 && cursor.index < entries)
      SizeEntryToDialog(list.entries[static_cast<size_t>(cursor.index)], v.size, v.unit);
  }
  g_LastDialogResult = RunFrameLinkDialog(ctx, v, false);
  if (!Applies(g_LastDialogResult)) return;
  Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    if (cursor.framesetPos != -1 && cursor.index >= 0 && cursor.index < entries)
      WriteFramesetEntry(ctx, cursor.framesetPos, cursor.index, v.size, v.unit, true);
    // Read after WriteFramesetEntry, which shifts the caret when the frameset tag before it
    // changes length. A position taken earlier would no longer be the frame tag's, and the check
    // below would refuse the edit.
    const int at = page.m_nCaret;
    if (!IsFrameTagAt(ctx.text(), at) || !DeleteTagAtCaret(ctx.edit)) return false;
    if (!InsertText(ctx.edit, BuildFrameTag(v, explorer, attrs), page.m_nCaret)) return false;
    page.m_nCaret = at;
    page.m_nSelEnd = -1;
    return true;
  });
}
