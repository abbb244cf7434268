/*
 * Writes, edits and removes the tags of lists, breaks and rules in the page text. The insert
 * commands build a tag, in some cases from a dialog, and place it in one Transact call. The edit
 * functions fill the same dialogs from the attributes of an existing tag and rewrite it with the
 * attributes they do not handle carried over. The remove functions search backward from the caret
 * for the list or item around it, counting nested lists, and then walk forward replacing tags.
 * They use the caret in the page record as their working position and put it back at the end.
 */
#include "page/commands/lists.h"

#include <algorithm>
#include <initializer_list>

#include "page/commands/tag_rewrite.h"
#include "page/dialogs/paragraph_dialogs.h"
#include "page/engine/entities.h"
#include "page/engine/page_record.h"

namespace {

// Block text on a line of its own at the caret; the caret ends behind it.
bool InsertBlockAtCaret(const CommandContext& ctx, const std::string& text) {
  // The line breaks must come first, because they can change where the caret is, and the text goes
  // in at the caret they leave. InsertText then moves the caret behind the text.
  PageRecord& page = ctx.page();
  page.m_nSelEnd = -1;
  return EnsureLineBreakBefore(ctx.edit) && EnsureLineBreakAfter(ctx.edit) &&
         InsertText(ctx.edit, text, page.m_nCaret);
}

bool HasSelection(const PageRecord& page) { return page.m_nSelEnd != -1 && page.m_nSelEnd > page.m_nCaret; }

}  // namespace

// The result starts with a space so that it can be joined straight to "<ol" or "<li". Choice 2
// gives " type=a" for an ordered list and " type=square" for a bulleted one; choice 0 and values
// out of range give no attribute.
std::string ListTypeAttribute(bool ordered, int choice) {
  static const char* const kOrdered[] = {"", " type=A", " type=a", " type=I", " type=i", " type=1"};
  static const char* const kBulleted[] = {"", " type=circle", " type=square", " type=disc"};
  if (ordered) return choice >= 0 && choice <= 5 ? kOrdered[choice] : "";
  return choice >= 0 && choice <= 3 ? kBulleted[choice] : "";
}

// The reverse of ListTypeAttribute: "a" gives 2, which that function turns back into " type=a". An
// unknown or empty value gives 0, the choice that writes no attribute.
int ListTypeChoice(bool ordered, const std::string& value) {
  if (ordered) {
    // Letters and numerals keep their case: "a" and "A" are different lists.
    static const char* const kOrdered[] = {"A", "a", "I", "i", "1"};
    for (int i = 0; i < 5; ++i)
      if (value == kOrdered[i]) return i + 1;
    return 0;
  }
  static const char* const kBulleted[] = {"circle", "square", "disc"};
  for (int i = 0; i < 3; ++i)
    if (EqualsNoCase(value, kBulleted[i])) return i + 1;
  return 0;
}

bool NewList(const CommandContext& ctx, bool ordered) {
  COrderedListPropertiesDlg orderedDlg;
  CBulletedListPropertiesDlg bulletedDlg;
  orderedDlg.m_nType = bulletedDlg.m_nType = 0;
  // The cast gives both arms of the conditional a common base type, so the chosen dialog itself is
  // passed and the values the user enters can be read from it below.
  if (!RunInsertDialog(ordered ? static_cast<CElementDialog&>(orderedDlg) : bulletedDlg)) return false;
  const char* name = ordered ? "ol" : "ul";
  std::string tag = std::string("<") + name + ListTypeAttribute(ordered, ordered ? orderedDlg.m_nType : bulletedDlg.m_nType);
  if (ordered && !orderedDlg.m_strStart.empty()) tag += " start=" + PageValue(orderedDlg.m_strStart);
  tag += ">";
  const std::string close = std::string("</") + name + ">";
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    if (HasSelection(page)) return WrapSelection(ctx, tag + "\r\n<li>", close, true);
    page.m_nSelEnd = -1;
    if (!EnsureLineBreakBefore(ctx.edit) || !EnsureLineBreakAfter(ctx.edit)) return false;
    int pos = page.m_nCaret;
    if (!InsertText(ctx.edit, tag + "\r\n<li>" + close, pos)) return false;
    // Puts the caret right behind "<li>". With "<ol>" inserted at 100, the 15 characters end at
    // 115, and stepping back over "</ol>" leaves the caret at 110.
    page.m_nCaret = pos - static_cast<int>(close.size());
    return true;
  });
}

bool InsertListItem(const CommandContext& ctx) {
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nSelEnd = -1;
    // A line break is made before the item but not after it, so text that follows the caret on its
    // line becomes the item's text.
    return EnsureLineBreakBefore(ctx.edit) && InsertText(ctx.edit, "<li>", page.m_nCaret);
  });
}

bool NewDefinitionList(const CommandContext& ctx) {
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    if (HasSelection(page)) return WrapSelection(ctx, "<dl>", "</dl>", false);
    page.m_nSelEnd = -1;
    if (!EnsureLineBreakBefore(ctx.edit)) return false;
    int pos = page.m_nCaret;
    if (!InsertText(ctx.edit, "<dl></dl>", pos)) return false;
    // 5 is the length of "</dl>": inserted at 50, the nine characters end at 59 and the caret goes
    // to 54, between the two tags.
    page.m_nCaret = pos - 5;
    return true;
  });
}

bool InsertDefinitionPart(const CommandContext& ctx, bool term) {
  const std::string part = term ? "<dt>" : "<dd>";
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    // Outside a definition list a bare "<dt>" or "<dd>" would have no list around it, so a new one
    // is made and the caret is left before its "</dl>".
    const bool inList = page.m_bCaretInDl != 0;
    page.m_nSelEnd = -1;
    if (!EnsureLineBreakBefore(ctx.edit)) return false;
    if (inList) return InsertText(ctx.edit, part, page.m_nCaret);
    int pos = page.m_nCaret;
    if (!InsertText(ctx.edit, "<dl>" + part + "</dl>", pos)) return false;
    page.m_nCaret = pos - 5;
    return true;
  });
}

bool InsertBreak(const CommandContext& ctx, bool paragraph) {
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nSelEnd = -1;
    // Inside a text area a break is a line feed of the field's text.
    if (page.m_bCaretInTextarea)
      return InsertCharAtCaret(ctx.edit, '\n') && (!paragraph || InsertCharAtCaret(ctx.edit, '\n'));
    return InsertBlockAtCaret(ctx, paragraph ? "<p>" : "<br>");
  });
}

bool InsertClearBreak(const CommandContext& ctx) {
  CClearBreakDlg dlg;
  dlg.m_nSide = 0;
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (g_LastDialogResult != plat::IDOK) return false;
  static const char* const kSides[] = {"left", "all", "right"};
  // The choices 0, 1 and 2 are left, all and right; any other value falls back to left, so the
  // array is never read out of bounds.
  const std::string tag = std::string("<br clear=") + kSides[dlg.m_nSide >= 0 && dlg.m_nSide <= 2 ? dlg.m_nSide : 0] + ">";
  return Transact(ctx, [&] { return InsertBlockAtCaret(ctx, tag); });
}

bool InsertHorizontalRule(const CommandContext& ctx) {
  CHorizontalRulePropertiesDlg dlg;
  dlg.m_nWidthUnit = 0;
  dlg.m_nAlignment = 0;
  dlg.m_bShadowed = 1;
  if (!RunInsertDialog(dlg)) return false;
  std::string tag = "<hr";
  // Unit 0 means percent, so a width of 50 is written as "50%" with unit 0 and as "50" otherwise.
  // Empty fields write no attribute, and neither does alignment 0.
  if (!dlg.m_strWidth.empty()) tag += " width=" + PageValue(dlg.m_strWidth) + (dlg.m_nWidthUnit == 0 ? "%" : "");
  if (!dlg.m_strHeight.empty()) tag += " size=" + PageValue(dlg.m_strHeight);
  if (!dlg.m_bShadowed) tag += " noshade";
  if (dlg.m_nAlignment == 1) tag += " align=center";
  if (dlg.m_nAlignment == 2) tag += " align=right";
  tag += ">";
  return Transact(ctx, [&] { return InsertBlockAtCaret(ctx, tag); });
}

void EditOrderedListProperties(const CommandContext& ctx, const std::string& attrs, bool item) {
  COrderedListPropertiesDlg dlg;
  if (item) dlg.m_strCaption = "Ordered List Item Properties";
  // A type the dialog does not know is read as choice 0. As "type" is among the edited attributes
  // below, applying the dialog then removes it from the tag.
  dlg.m_nType = ListTypeChoice(true, TypedAttributeValue(attrs, "type"));
  dlg.m_strStart = TypedAttributeValue(attrs, "start");
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (!Applies(g_LastDialogResult)) return;
  std::string tag = std::string(item ? "<li" : "<ol") + ListTypeAttribute(true, dlg.m_nType);
  if (!dlg.m_strStart.empty()) tag += " start=" + PageValue(dlg.m_strStart);
  AppendKeptAttributes(tag, attrs, {"type", "start"});
  RewriteTagAtCaret(ctx, tag + ">", !item);
}

void EditBulletedListProperties(const CommandContext& ctx, const std::string& attrs, bool item) {
  CBulletedListPropertiesDlg dlg;
  if (item) dlg.m_strCaption = "Bulleted List Item Properties";
  else dlg.m_strCaption = "Bulleted List Properties";
  dlg.m_nType = ListTypeChoice(false, TypedAttributeValue(attrs, "type"));
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (!Applies(g_LastDialogResult)) return;
  std::string tag = std::string(item ? "<li" : "<ul") + ListTypeAttribute(false, dlg.m_nType);
  // "start" is not named here, unlike for ordered lists, because this dialog has no field for it.
  AppendKeptAttributes(tag, attrs, {"type"});
  RewriteTagAtCaret(ctx, tag + ">", !item);
}

void EditRuleProperties(const CommandContext& ctx, const std::string& attrs) {
  CHorizontalRulePropertiesDlg dlg;
  dlg.m_strHeight = TypedAttributeValue(attrs, "size");
  std::string width = TypedAttributeValue(attrs, "width");
  dlg.m_nWidthUnit = 0;
  // "50%" is shown as 50 with unit 0, and "300" as 300 with unit 1. A missing width keeps unit 0,
  // and the test for empty also guards the call to back().
  if (!width.empty()) {
    if (width.back() == '%') width.pop_back();
    else dlg.m_nWidthUnit = 1;
  }
  dlg.m_strWidth = width;
  dlg.m_bShadowed = HasAttribute(attrs, "noshade") ? 0 : 1;
  const std::string align = TypedAttributeValue(attrs, "align");
  // Anything but right or center reads as 0, which writes no align attribute when the dialog is
  // applied.
  dlg.m_nAlignment = EqualsNoCase(align, "right") ? 2 : EqualsNoCase(align, "center") ? 1 : 0;
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (!Applies(g_LastDialogResult)) return;
  std::string tag = "<hr";
  if (!dlg.m_strWidth.empty())
    tag += " width=\"" + PageValue(dlg.m_strWidth) + (dlg.m_nWidthUnit == 0 ? "%" : "") + "\"";
  if (!dlg.m_strHeight.empty()) tag += " size=\"" + PageValue(dlg.m_strHeight) + "\"";
  if (!dlg.m_bShadowed) tag += " noshade";
  if (dlg.m_nAlignment == 1) tag += " align=\"center\"";
  if (dlg.m_nAlignment == 2) tag += " align=\"right\"";
  AppendKeptAttributes(tag, attrs, {"width", "size", "noshade", "align"});
  RewriteTagAtCaret(ctx, tag + ">", false);
}

namespace {

bool AnyPrefixAt(std::string_view text, int i, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view p : prefixes)
    if (TextHasAt(text, i, p)) return true;
  return false;
}

// Each name is matched together with the ">" or space behind it, so a longer tag name does not
// count: "<link " is not taken for "<li".
bool ListStartAt(std::string_view t, int i) {
  return AnyPrefixAt(t, i, {"<ol>", "<ol ", "<ul>", "<ul ", "<dl>", "<dl "});
}
bool ListEndAt(std::string_view t, int i) {
  return AnyPrefixAt(t, i, {"</ol>", "</ol ", "</ul>", "</ul ", "</dl>", "</dl "});
}
bool ItemAt(std::string_view t, int i) {
  return AnyPrefixAt(t, i, {"<li>", "<li ", "<dt>", "<dt ", "<dd>", "<dd "});
}

// Replaces the tag at the caret by `text` on a line of its own; the caret ends behind it.
bool ReplaceTagAtCaret(const CommandContext& ctx, const std::string& text) {
  return DeleteTagAtCaret(ctx.edit) && InsertBlockAtCaret(ctx, text);
}

}  // namespace

bool RemoveListFormatting(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  std::string_view text = ctx.text();
  int start = -1;
  // `count` is 1 plus the lists that were entered from behind through their end tags. In
  // "<ul><li>a<ol></ol><li>b" with the caret at the end, "</ol>" raises it to 2, "<ol>" brings it
  // back to 1, and "<ul>" is then the list around the caret.
  for (int i = std::min(page.m_nCaret, ctx.edit.length()), count = 1; i >= 2; --i) {
    if (ListStartAt(text, i)) {
      if (count == 1) {
        start = i;
        break;
      }
      --count;
    } else if (ListEndAt(text, i)) {
      ++count;
    }
  }
  if (start < 0) return false;
  return Transact(ctx, [&] {
    page.m_nCaret = start;
    if (!ReplaceTagAtCaret(ctx, "<p>")) return false;
    // The edits that follow happen behind this position, so it is still right when the caret is
    // put back.
    const int after = page.m_nCaret;
    for (int count = 1; page.m_nCaret < ctx.edit.length();) {
      // The text is fetched anew on each pass because the replacements change it.
      std::string_view t = ctx.text();
      const int i = page.m_nCaret;
      if (ListStartAt(t, i)) {
        ++count;
      } else if (ListEndAt(t, i)) {
        if (count == 1) {
          if (!ReplaceTagAtCaret(ctx, "<p>")) return false;
          break;
        }
        // This ends a nested list. Its tags and items stay as they are, since replacements are
        // made at count 1 alone.
        --count;
      } else if (count == 1 && ItemAt(t, i)) {
        if (!ReplaceTagAtCaret(ctx, "<br>")) return false;
        // The caret already stands behind the new "<br>", so the step at the end of the loop would
        // skip a character that has not been examined.
        continue;
      }
      ++page.m_nCaret;
    }
    page.m_nCaret = after;
    return true;
  });
}

bool RemoveListItemFormatting(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  std::string_view text = ctx.text();
  int item = -1;
  // The search stops at the nearest item that is not part of a nested list. Nothing has been
  // changed yet when it fails.
  for (int i = std::min(page.m_nCaret, ctx.edit.length()), count = 1; i >= 2; --i) {
    if (ListStartAt(text, i)) {
      if (count == 1) return false;  // the list starts before any item
      --count;
    } else if (ListEndAt(text, i)) {
      ++count;
    } else if (count == 1 && ItemAt(text, i)) {
      item = i;
      break;
    }
  }
  if (item < 0) return false;
  // Which list the caret is in, as the last layout found it.
  const char* list = page.m_bCaretInOrderedList ? "ol" : page.m_bCaretInBulletList ? "ul" : page.m_bCaretInDl ? "dl" : "";
  // Takes the item out by splitting the list around it. With the caret in b,
  // "<ul><li>a<li>b<li>c</ul>" becomes "<ul><li>a</ul>b<ul><li>c</ul>", apart from line breaks.
  return Transact(ctx, [&] {
    page.m_nCaret = item;
    page.m_nSelEnd = -1;
    if (*list) {
      if (!DeleteTagAtCaret(ctx.edit) || !EnsureLineBreakAfter(ctx.edit) ||
          !InsertText(ctx.edit, std::string("</") + list + ">", page.m_nCaret))
        return false;
    }
    // The scan starts behind the end tag just inserted; otherwise it would take that tag for the
    // end of the original list.
    const int after = page.m_nCaret;
    for (int count = 1; page.m_nCaret < ctx.edit.length(); ++page.m_nCaret) {
      std::string_view t = ctx.text();
      const int i = page.m_nCaret;
      if (ListStartAt(t, i)) {
        ++count;
      } else if (ListEndAt(t, i)) {
        if (count == 1) {
          // No further item followed, so the list is already closed and its old end tag becomes a
          // paragraph.
          if (!ReplaceTagAtCaret(ctx, "<p>")) return false;
          break;
        }
        --count;
      } else if (count == 1 && ItemAt(t, i)) {
        const bool li = TextHasAt(t, i, "<li");
        // Copied into a string so that the comparisons below look at the characters and not at
        // pointers.
        const std::string dl(list);
        // An item of another kind of list is passed over.
        if (li && (dl == "ol" || dl == "ul")) {
          if (!EnsureLineBreakBefore(ctx.edit) || !InsertText(ctx.edit, "<" + dl + ">", page.m_nCaret)) return false;
          break;
        }
        // Terms and definitions both count here, so after a "<dt>" is removed the list opens again
        // at the "<dd>" that follows.
        if (!li && dl == "dl") {
          if (!EnsureLineBreakBefore(ctx.edit) || !InsertText(ctx.edit, "<dl>", page.m_nCaret)) return false;
          break;
        }
      }
    }
    page.m_nCaret = after;
    return true;
  });
}
