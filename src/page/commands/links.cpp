/*
 * Inserts, edits and removes "a" tags in the page text. The insert commands refuse to work where a
 * link already is, fill a dialog from the stored history and the selected text, save the history,
 * and then put tags around the selection or at the caret. Editing and deleting work from what the
 * page record holds about the link at the caret, so that record must match the text when they
 * start. Text changes run inside Transact, whose callback returns false as soon as a step fails.
 */
#include "page/commands/links.h"

#include <algorithm>

#include "page/commands/link_history.h"
#include "page/commands/tag_rewrite.h"
#include "page/dialogs/link_dialogs.h"
#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/paths.h"
#include "page/view/font_cache.h"
#include "platform/ui/message_box.h"

namespace {

// The history's URL entries with any login removed: no secret is stored or shown.
LinkHistory WithoutLogins(LinkHistory history) {
  for (std::string& target : history.targets) target = StripUrlUserInfo(target);
  return history;
}

// The history as the dialog left it, plus its target when that is new.
LinkHistory HistoryAfter(const CLinkListDialog& dlg, const std::string& target) {
  LinkHistory history{dlg.m_astrTargets, dlg.m_astrDescriptions};
  // A target already in the list keeps its old description; the one typed in the dialog is then
  // not stored.
  if (!target.empty() && FindStringInArray(history.targets, target) < 0) {
    // The lists may differ in length, and the new pair must share an index. With 3 targets and 2
    // descriptions an empty description is added first, so both new entries land at index 3.
    history.descriptions.resize(history.targets.size());
    history.targets.push_back(target);
    history.descriptions.push_back(dlg.m_strDescription);
  }
  return history;
}

// The first entry's target whose description is `description`, else `otherwise`.
std::string TargetFor(const LinkHistory& h, const std::string& description, const std::string& otherwise) {
  const int at = FindStringInArray(h.descriptions, description);
  // The descriptions can outnumber the targets, so the index found in one list is checked against
  // the other.
  return at >= 0 && at < static_cast<int>(h.targets.size()) ? h.targets[static_cast<size_t>(at)] : otherwise;
}

// Inserts a link around the selection, or `start` + `inner` + "</a>" at the
// caret with the caret left before "</a>". One undo step.
void InsertLinkTags(const CommandContext& ctx, const std::string& start, const std::string& inner) {
  PageRecord& page = ctx.page();
  Transact(ctx, [&] {
    // An end of -1 means no selection, and `inner` is used in this case alone. InsertText moves
    // the position it is given behind the new text, so stepping back 4, the length of "</a>", puts
    // the caret inside the link.
    if (page.m_nSelEnd == -1) {
      if (!InsertText(ctx.edit, start + inner + "</a>", page.m_nCaret)) return false;
      page.m_nCaret -= 4;
      return true;
    }
    // The end is saved before the first insertion and then shifted by hand. With a selection from
    // 10 to 15 and a start tag of 20 characters, "</a>" goes in at 35.
    int selEnd = page.m_nSelEnd;
    if (!InsertText(ctx.edit, start, page.m_nCaret)) return false;
    page.m_nSelEnd = selEnd + static_cast<int>(start.size());
    // InsertText advances its position argument, so it gets a copy and not the selection end
    // itself.
    int end = page.m_nSelEnd;
    if (!InsertText(ctx.edit, "</a>", end)) return false;
    return true;
  });
}

// The text a new link shows: its description (user text), else its address
// as written, so that a link made with no description can be seen and clicked.
std::string LinkTextOf(const std::string& description, const std::string& address) {
  if (!description.empty()) return UserTextToPageText(description);
  return UserTextToPageText(address, PageTextPlace::kFieldText);
}

// This page's entries of the URL history (the anchors) and the rest.
struct SplitHistory {
  LinkHistory page, others;
};
// For a page named "a.htm", "A.HTM#top" goes to the page's half as "top", while "a.htm" without
// "#" goes to the others. An empty page name matches entries that begin with "#". A missing
// description becomes an empty one, so each half has lists of equal length, which
// SaveAnchorHistory needs when it indexes both with one counter.
SplitHistory SplitForPage(const LinkHistory& h, const std::string& pageName) {
  SplitHistory split;
  for (size_t i = 0; i < h.targets.size(); ++i) {
    const std::string& url = h.targets[i];
    const std::string desc = i < h.descriptions.size() ? h.descriptions[i] : std::string();
    const size_t hash = url.find('#');
    if (hash != std::string::npos && EqualsNoCase(url.substr(0, hash), pageName)) {
      split.page.targets.push_back(url.substr(hash + 1));
      split.page.descriptions.push_back(desc);
    } else {
      split.others.targets.push_back(url);
      split.others.descriptions.push_back(desc);
    }
  }
  return split;
}

// This page's entries again as URLs, then the others, then the new anchor.
void SaveAnchorHistory(const SplitHistory& split, const std::string& pageName, const std::string& anchor,
                       const std::string& description) {
  // Saving changes the order, with this page's entries moved to the front, and writes their page
  // part in the spelling of `pageName`. An empty anchor or one already listed adds nothing, but
  // the list is still written.
  LinkHistory h;
  for (size_t i = 0; i < split.page.targets.size(); ++i) {
    h.targets.push_back(pageName + "#" + split.page.targets[i]);
    h.descriptions.push_back(split.page.descriptions[i]);
  }
  h.targets.insert(h.targets.end(), split.others.targets.begin(), split.others.targets.end());
  h.descriptions.insert(h.descriptions.end(), split.others.descriptions.begin(), split.others.descriptions.end());
  const std::string entry = pageName + "#" + anchor;
  if (!anchor.empty() && FindStringInArray(h.targets, entry) < 0) {
    h.targets.push_back(entry);
    h.descriptions.push_back(description);
  }
  SaveUrlHistory(h);
}

// The anchor dialogs (161 and 160) opened with this page's anchors.
template <class Dialog>
int RunAnchorDialog(Dialog& dlg, const SplitHistory& split, const std::string& description) {
  dlg.m_astrTargets = split.page.targets;
  dlg.m_astrDescriptions = split.page.descriptions;
  dlg.m_strDescription = description;
  // When the selected text equals the description of a stored anchor, the dialog opens with that
  // anchor as its target.
  dlg.m_strTarget = TargetFor(split.page, description, "");
  dlg.m_nSortOrder = 0;
  dlg.m_bDisableParent = 1;
  g_ParentButtonText.clear();
  return GetElementDialogRunner().Run(dlg);
}

// A null list counts as containing nothing.
bool Contains(const std::vector<std::string>* list, const std::string& s) {
  return list && FindStringInArray(*list, s) >= 0;
}

// The link's start tag replaced by `start` + the kept attributes + ">".
void RewriteLinkStart(const CommandContext& ctx, std::string start, std::initializer_list<std::string_view> edited) {
  // `start` must come without its closing ">", because the attributes that are kept go in before
  // it. `edited` names the attributes the dialog was in charge of; they are not copied from the
  // old tag, so a value cleared in the dialog disappears from the page.
  PageRecord& page = ctx.page();
  Transact(ctx, [&] {
    page.m_nCaret = page.m_nLinkAtCaretStart;
    page.m_nSelEnd = -1;
    // The tag is scanned before it is deleted because its attributes are needed for the new one.
    // If the recorded position does not hold an "a" tag, the callback stops before changing the
    // text.
    ScannedTag tag;
    if (!ScanTagAtPos(ctx.text(), page.m_nCaret, tag) || tag.name != "a") return false;
    if (!DeleteTagAtCaret(ctx.edit)) return false;
    AppendKeptAttributes(start, tag.attrs, edited);
    start += ">";
    return InsertText(ctx.edit, start, page.m_nCaret);
  });
}

}  // namespace

// Selecting "a <b>bold</b> word" gives "a bold word". Entities are copied as they are written, and
// both ends are held within the text, so a selection end past the last character does no harm.
std::string SelectionDescription(std::string_view text, const PageRecord& page) {
  std::string out;
  if (page.m_nSelEnd < 0) return out;
  bool inTag = false;
  const int end = std::min(page.m_nSelEnd, static_cast<int>(text.size()));
  for (int i = std::max(page.m_nCaret, 0); i < end; ++i) {
    const char c = text[static_cast<size_t>(i)];
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) out += c;
  }
  return out;
}

bool SelectionTouchesLink(const PageRecord& page) {
  // A selection end of -1 or one equal to the caret is no selection, and the style at the caret
  // decides.
  const int flags = page.m_nSelEnd > page.m_nCaret ? page.m_nSelStyleOr : page.m_nStyleAtCaret;
  return (flags & kStyleLink) != 0;
}

void InsertLinkToWebPage(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  if (SelectionTouchesLink(page)) return;
  // A false answer ends the command before the history is read or the dialog opens.
  if (!AskToSaveUntitledPage(ctx.link.get())) return;
  const LinkHistory history = WithoutLogins(LoadUrlHistory());
  CLinkToWebPageDlg dlg;
  dlg.m_astrTargets = history.targets;
  dlg.m_astrDescriptions = history.descriptions;
  dlg.m_strDescription = SelectionDescription(ctx.text(), page);
  // The selected text is looked up among the descriptions, so selecting the same words again
  // offers the address used for them before.
  dlg.m_strTarget = TargetFor(history, dlg.m_strDescription, "http://");
  dlg.m_nSortOrder = 0;
  dlg.m_bDisableParent = 1;
  dlg.m_pLink = ctx.link.get();
  g_ParentButtonText.clear();
  const int result = g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  // Two results save the history, but IDOK alone goes on to insert a link. IDC_LINK_URL_DONE keeps
  // the changes made to the list and leaves the page as it is.
  if (result != plat::IDOK && result != IDC_LINK_URL_DONE) return;
  // The login is removed before the address is used, so neither the history nor the page gets it.
  const std::string url = StripUrlUserInfo(dlg.LinkText());
  SaveUrlHistory(HistoryAfter(dlg, url));
  if (result != plat::IDOK) return;
  std::string start = "<a HREF=\"" + PageValue(url) + "\"";
  if (!dlg.m_strLinkTarget.empty()) start += " target = " + PageValue(dlg.m_strLinkTarget);
  InsertLinkTags(ctx, start + ">", LinkTextOf(dlg.m_strDescription, url));
}

void InsertLinkToEmail(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  if (SelectionTouchesLink(page)) return;
  const LinkHistory history = LoadEmailHistory();
  CLinkToEmailAddressDlg dlg;
  dlg.m_astrTargets = history.targets;
  dlg.m_astrDescriptions = history.descriptions;
  dlg.m_strDescription = SelectionDescription(ctx.text(), page);
  dlg.m_strTarget = TargetFor(history, dlg.m_strDescription, "");
  dlg.m_nSortOrder = 0;
  dlg.m_bDisableParent = 1;
  g_ParentButtonText.clear();
  const int result = g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  // As with web links, IDC_LINK_EMAIL_DONE saves the edited list without inserting anything.
  if (result != plat::IDOK && result != IDC_LINK_EMAIL_DONE) return;
  SaveEmailHistory(HistoryAfter(dlg, dlg.m_strTarget));
  if (result != plat::IDOK) return;
  InsertLinkTags(ctx, "<a HREF=\"MAILTO:" + PageValue(dlg.m_strTarget) + "\">",
                 LinkTextOf(dlg.m_strDescription, dlg.m_strTarget));
}

void InsertLinkToAnchor(const CommandContext& ctx, const AnchorState& anchors) {
  PageRecord& page = ctx.page();
  if (SelectionTouchesLink(page)) return;
  const SplitHistory split = SplitForPage(LoadUrlHistory(), anchors.pageLinkName);
  CLinkToAnchorInThisPageDlg dlg;
  if (RunAnchorDialog(dlg, split, SelectionDescription(ctx.text(), page)) != plat::IDOK) return;
  const std::string& anchor = dlg.m_strTarget;
  SaveAnchorHistory(split, anchors.pageLinkName, anchor, dlg.m_strDescription);
  // The warning comes once per name: the first link to a missing "top" records it in
  // warnedAnchors, and a second link to "top" is silent. Without that list the warning is repeated
  // as long as pageAnchors lacks the name.
  if (!Contains(anchors.warnedAnchors, anchor) && !Contains(anchors.pageAnchors, anchor)) {
    if (anchors.warnedAnchors) anchors.warnedAnchors->push_back(anchor);
    plat::MessageBox(
        "This anchor has not been created yet. You will need to use the Insert, Link, Make Anchor on this Page "
        "menu item to create it",
        "Warning", plat::MB_OK | plat::MB_ICONEXCLAMATION);
  }
  // With no selection the link is empty: the description is not inserted.
  InsertLinkTags(ctx, "<a HREF=\"#" + anchor + "\">", "");
}

void InsertMakeAnchor(const CommandContext& ctx, const AnchorState& anchors) {
  PageRecord& page = ctx.page();
  if (SelectionTouchesLink(page)) return;
  const SplitHistory split = SplitForPage(LoadUrlHistory(), anchors.pageLinkName);
  CLocalAnchorPropertiesDlg dlg;
  if (RunAnchorDialog(dlg, split, SelectionDescription(ctx.text(), page)) != plat::IDOK) return;
  const std::string& anchor = dlg.m_strTarget;
  SaveAnchorHistory(split, anchors.pageLinkName, anchor, dlg.m_strDescription);
  // The anchor now exists, so its name leaves the warned list. InsertLinkToAnchor adds a name only
  // when it is absent, so erasing one entry is enough for what it added.
  if (anchors.warnedAnchors) {
    const int at = FindStringInArray(*anchors.warnedAnchors, anchor);
    if (at >= 0) anchors.warnedAnchors->erase(anchors.warnedAnchors->begin() + at);
  }
  InsertLinkTags(ctx, "<a name=\"" + anchor + "\">", "");
}

void EditLinkProperties(const CommandContext& ctx, const AnchorState& anchors) {
  const PageRecord& page = ctx.page();
  // Kind 0 is a link to an address, kind 1 a link to an anchor of this page and kind 2 a named
  // anchor. Each case accepts IDC_PARENT like IDOK, so the change is applied in both cases.
  switch (page.m_nLinkKindAtCaret) {
    case 0: {
      const LinkHistory history = WithoutLogins(LoadUrlHistory());
      CLinkToWebPageDlg dlg;
      dlg.m_astrTargets = history.targets;
      dlg.m_astrDescriptions = history.descriptions;
      dlg.m_strTarget = dlg.m_strTargetAsWritten = PageTextToUserText(page.m_strLinkAtCaret);
      dlg.m_strLinkTarget = PageTextToUserText(page.m_strLinkTargetAtCaret);
      // Here the target is known and the description is looked up, the reverse of TargetFor.
      const int at = FindStringInArray(history.targets, dlg.m_strTarget);
      if (at >= 0 && at < static_cast<int>(history.descriptions.size()))
        dlg.m_strDescription = history.descriptions[static_cast<size_t>(at)];
      dlg.m_nSortOrder = 0;
      dlg.m_pLink = ctx.link.get();
      const int result = g_LastDialogResult = GetElementDialogRunner().Run(dlg);
      if (result != plat::IDOK && result != IDC_LINK_URL_DONE && result != IDC_PARENT) return;
      const std::string url = StripUrlUserInfo(dlg.LinkText());
      SaveUrlHistory(HistoryAfter(dlg, url));
      if (result == IDC_LINK_URL_DONE) return;
      std::string start = "<a HREF=\"" + PageValue(url) + "\"";
      if (!dlg.m_strLinkTarget.empty()) start += " target = " + PageValue(dlg.m_strLinkTarget);
      // Naming "target" as edited even when the field is empty lets the user remove the attribute.
      return RewriteLinkStart(ctx, start, {"href", "target"});
    }
    case 1: {
      CLinkToAnchorInThisPageDlg dlg;
      if (anchors.pageAnchors) dlg.m_astrTargets = *anchors.pageAnchors;
      // Drops the leading "#", so "#top" is shown as "top". The test for empty matters because
      // substr(1) on an empty string throws.
      dlg.m_strTarget = page.m_strLinkAtCaret.substr(page.m_strLinkAtCaret.empty() ? 0 : 1);
      const int result = g_LastDialogResult = GetElementDialogRunner().Run(dlg);
      if (result != plat::IDOK && result != IDC_PARENT) return;
      return RewriteLinkStart(ctx, "<a HREF=\"#" + dlg.m_strTarget + "\"", {"href"});
    }
    case 2: {
      CPropertiesOfLocalAnchorDlg dlg;
      dlg.m_strName = page.m_strLinkAtCaret;
      const int result = g_LastDialogResult = GetElementDialogRunner().Run(dlg);
      if (result != plat::IDOK && result != IDC_PARENT) return;
      return RewriteLinkStart(ctx, "<a name=\"" + dlg.m_strName + "\"", {"name"});
    }
    default:
      return;
  }
}

void DeleteLink(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  Transact(ctx, [&] {
    page.m_nCaret = page.m_nLinkAtCaretStart;
    // The selection end marks the place of "</a>" and has to follow the text when the start tag
    // goes. With the link at 10, a start tag of 13 characters and the end at 30, "</a>" is looked
    // for at 17.
    page.m_nSelEnd = page.m_nLinkAtCaretEnd;
    if (!DeleteTagAtCaret(ctx.edit)) return false;
    // A link without "</a>" loses its start tag only.
    const bool hasEnd = page.m_nSelEnd > page.m_nCaret && TextHasAt(ctx.text(), page.m_nSelEnd, "</a>");
    // DeleteTagAtCaret works at the caret, so the caret has to move onto the end tag first.
    page.m_nCaret = hasEnd ? page.m_nSelEnd : page.m_nCaret;
    page.m_nSelEnd = -1;
    return !hasEnd || DeleteTagAtCaret(ctx.edit);
  });
}
