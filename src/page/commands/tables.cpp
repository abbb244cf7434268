/*
 * Inserts new tables and rewrites the start tags of existing tables and cells from their dialogs.
 * Each command fills a dialog, runs it, builds the new markup as a string and only then edits the
 * page, in one Transact with a TextSplicer that moves registered positions along. NewTable and
 * EditTableProperties also read the aligned block around the caret beforehand and call RewrapTable
 * when the user picked another alignment. The property routines need the caret at the tag's '<'
 * and leave their outcome in g_LastDialogResult.
 */
#include "page/commands/tables.h"

#include <algorithm>

#include "page/commands/paragraph_engine.h"
#include "page/commands/table_scan.h"
#include "page/commands/tag_rewrite.h"
#include "page/dialogs/table_dialogs.h"
#include "page/engine/entities.h"
#include "page/view/handlers_common.h"

namespace {

constexpr int kMaxTableCount = 1000;

// The aligned block around the caret, as the table dialogs show it.
struct SurroundingBlock {
  int alignment = 0;  // 0 none, 1 left, 2 center, 3 right
  int start = -1;     // the block start tag's '<'
  int contentStart = -1;  // behind its '>' and the line breaks after it
  std::string name;   // lower case
  std::string startTag;  // as written
};

// The result describes the text before any edit. Its offsets stay usable in RewrapTable because
// the callers have by then changed nothing in front of the table. An alignment of 0 means that
// there is no block to take apart, even if the other fields are filled, as they are for a
// paragraph.
SurroundingBlock FindSurroundingBlock(const CommandContext& ctx) {
  SurroundingBlock b;
  const std::string_view text = ctx.text();
  b.alignment = GetBlockAlignment(text, ctx.page(), b.start);
  if (b.alignment == 0) return b;
  ScannedTag tag;
  ScanTagAtPos(text, b.start, tag);
  const size_t gt = text.find('>', static_cast<size_t>(b.start));
  const size_t end = gt == std::string_view::npos ? text.size() : gt + 1;
  b.startTag = std::string(text.substr(static_cast<size_t>(b.start), end - static_cast<size_t>(b.start)));
  size_t q = end;
  while (q < text.size() && (text[q] == '\r' || text[q] == '\n')) ++q;
  // Compared with the table's position later: equal means that the table is the first thing in the
  // block.
  b.contentStart = static_cast<int>(q);
  b.name = tag.name;
  // A table is never wrapped out of a paragraph.
  if (b.name == "p") b.alignment = 0;
  return b;
}

// Callers must rule out 0 first, since anything but 1 and 2 comes out as right.
int AlignmentCode(int surrounding) {
  return surrounding == 1 ? kAlignLeft : surrounding == 2 ? kAlignCenter : kAlignRight;
}

// Moves the table that begins at `tableStart` out of its old aligned block
// and, unless `chosen` is 0, into a block of its own. Returns the position
// behind what was written after the table; `kept` positions stay in step.
int RewrapTable(TextSplicer& sp, const SurroundingBlock& old, int chosen, int tableStart) {
  // Splits the old block around the table. With text before and after the table in a centered
  // block, the block is closed before the table and opened again behind it, giving two centered
  // blocks with the table between them. Where the table touches an edge of the block, the tag at
  // that edge is removed instead, so that no empty block stays behind.
  const bool useCenter = GetPageCommandServices().useCenterTag != 0;
  int pos = tableStart;
  if (old.alignment != 0) {
    if (old.contentStart == tableStart) {
      // The table moves forward by the length of the removed tag: with a center tag of 8
      // characters at 10 and the table at 18, `pos` becomes 10.
      pos -= sp.RemoveTag(old.start);
    } else if (old.name == "center" || old.name == "div") {
      sp.Insert(pos, "</" + old.name + ">");
    }
  }
  if (chosen != 0) {
    sp.LineBreakBefore(pos);
    sp.LineBreakAfter(pos);
    sp.Insert(pos, BuildAlignmentOpenTag(AlignmentCode(chosen), useCenter));
  }
  // Read again after the edits above. `pos` still lies at or before the table's start tag, which
  // FindNextTableEnd needs to count that table as the first.
  const std::string_view text = sp.edit().view();
  const int end = FindNextTableEnd(text, pos);
  if (end < 0) {
    pos = static_cast<int>(text.size());
  } else {
    size_t p = text.find('>', static_cast<size_t>(end));
    p = p == std::string_view::npos ? text.size() : p + 1;
    while (p < text.size() && (text[p] == '\r' || text[p] == '\n')) ++p;
    pos = static_cast<int>(p);
  }
  if (chosen != 0) {
    sp.LineBreakBefore(pos);
    sp.LineBreakAfter(pos);
    sp.Insert(pos, BuildAlignmentCloseTag(AlignmentCode(chosen), useCenter));
  }
  if (old.alignment != 0) {
    const std::string_view t = sp.edit().view();
    while (static_cast<size_t>(pos) < t.size() && (t[static_cast<size_t>(pos)] == '\r' || t[static_cast<size_t>(pos)] == '\n')) ++pos;
    // The block's end tag right behind the table has lost its partner, either removed or already
    // closed before the table, so it goes. Otherwise the start tag is repeated as it was written,
    // with its attributes.
    if (StartsWithNoCase(t.substr(static_cast<size_t>(pos)), "</" + old.name)) {
      sp.RemoveTag(pos);
    } else {
      // The old block goes on after the table.
      sp.LineBreakBefore(pos);
      sp.LineBreakAfter(pos);
      sp.Insert(pos, old.startTag);
    }
  }
  return pos;
}

// The width attribute as the dialogs show it: a trailing '%' is the percent unit.
void ReadWidth(const std::string& attrs, std::string& width, int& unit) {
  // "80%" gives "80" with unit 0, and "300" stays "300" with unit 1. A missing width also sets
  // unit 1, whatever the caller had preset.
  width = TypedAttributeValue(attrs, "width");
  unit = 1;
  if (!width.empty() && width.back() == '%') width.pop_back(), unit = 0;
}

// The Navigator pieces of a table start tag after its name, in their order.
std::string NavigatorTableAttributes(const CTableDialog& d) {
  std::string s;
  // A shown border without a size is written as the bare attribute. Empty fields write nothing,
  // and a width of 80 with unit 0 becomes " width = 80%".
  if (d.m_bBorderShown) {
    s += " BORDER";
    if (!d.m_strBorderSize.empty()) s += " = " + PageValue(d.m_strBorderSize);
  }
  if (!d.m_strCellSpacing.empty()) s += " cellspacing = " + PageValue(d.m_strCellSpacing);
  if (!d.m_strCellPadding.empty()) s += " cellpadding = " + PageValue(d.m_strCellPadding);
  if (!d.m_strWidth.empty()) s += " width = " + PageValue(d.m_strWidth) + (d.m_nWidthUnit == 0 ? "%" : "");
  if (!d.m_strHeight.empty()) s += " height = " + PageValue(d.m_strHeight);
  if (d.m_nAlignment == 1) s += " align = LEFT";
  if (d.m_nAlignment == 2) s += " align = RIGHT";
  return s;
}

// Unlike the Navigator pieces, most of these have no spaces around '='; the background is the one
// value put in quotes here.
std::string ExplorerTableAttributes(const CMicrosoftTablePropertiesDlg& d) {
  std::string s;
  if (d.m_bBorderShown) {
    s += " BORDER";
    if (!d.m_strBorderSize.empty()) s += "=" + PageValue(d.m_strBorderSize);
  }
  auto piece = [&s](const char* name, const std::string& value) {
    if (!value.empty()) s += std::string(" ") + name + "=" + PageValue(value);
  };
  piece("cellspacing", d.m_strCellSpacing);
  piece("cellpadding", d.m_strCellPadding);
  if (!d.m_strWidth.empty()) s += " width=" + PageValue(d.m_strWidth) + (d.m_nWidthUnit == 0 ? "%" : "");
  piece("height", d.m_strHeight);
  if (d.m_nAlignment == 1) s += " align=left";
  if (d.m_nAlignment == 2) s += " align=right";
  if (!d.m_strBackground.empty()) s += " background=\"" + PageValue(d.m_strBackground) + "\"";
  piece("bgcolor", d.m_strBgColor);
  piece("bordercolor", d.m_strBorderColor);
  piece("bordercolordark", d.m_strDarkBorderColor);
  piece("bordercolorlight", d.m_strLightBorderColor);
  return s;
}

}  // namespace

int TableCountOf(const std::string& typed) {
  // "0" gives one row or column and "5000" gives 1000, so the loops of NewTable run at least once
  // and the text built stays bounded.
  return std::clamp(handlers::ReadDecimal(typed), 1, kMaxTableCount);
}

bool NewTable(const CommandContext& ctx) {
  CNewTablePropertiesDlg dlg;
  dlg.m_bBorderShown = 1;
  dlg.m_nAlignment = 0;
  dlg.m_nWidthUnit = 0;
  dlg.m_bDisableParent = 1;
  g_ParentButtonText.clear();
  const SurroundingBlock block = FindSurroundingBlock(ctx);
  dlg.m_nSurroundingAlignment = block.alignment;
  // Set beforehand so that a skipped dialog counts as OK.
  g_LastDialogResult = plat::IDOK;
  if (GetPageCommandServices().dialogOnInsert != 1) g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (g_LastDialogResult != plat::IDOK) return false;
  const int rows = TableCountOf(dlg.m_strRows), columns = TableCountOf(dlg.m_strColumns);
  const std::string head = "\r\n<table" + NavigatorTableAttributes(dlg) + ">";
  const std::string firstCell = "\r\n<tr><td>";
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    // The insert position, in front of the line break that `head` begins with. It can equal the
    // block's contentStart, which was measured before the insertion.
    const int tableStart = page.m_nCaret;
    TextSplicer sp(ctx.edit);
    if (page.m_nSelEnd != -1 && page.m_nSelEnd > page.m_nCaret) {
      // The selected text becomes the first cell's content and stays selected.
      int selStart = page.m_nCaret, selEnd = page.m_nSelEnd;
      // Both ends are registered so that the markup put in front of the selection, and later
      // RewrapTable, carry them along.
      sp.Keep(&selStart);
      sp.Keep(&selEnd);
      int pos = selStart;
      sp.Insert(pos, head + firstCell);
      std::string rest;
      for (int r = 0; r < rows; ++r) {
        if (r > 0) rest += "\r\n<tr>";
        // The first cell was opened in front of the selection, so here it only gets its end tag.
        // For 2 by 2 that is one end tag and one whole cell, then a second row of two whole cells.
        for (int c = 0; c < columns; ++c) rest += (c > 0 || r > 0) ? "<td></td>" : "</td>";
        rest += "</tr>\r\n";
      }
      rest += "</table>\r\n";
      sp.Insert(selEnd, rest, false);
      // The insertion left selEnd behind `rest`; taking its length off puts it back at the end of
      // the selected text.
      selEnd -= static_cast<int>(rest.size());
      if (dlg.m_nSurroundingAlignment != block.alignment) RewrapTable(sp, block, dlg.m_nSurroundingAlignment, tableStart);
      page.m_nCaret = selStart;
      page.m_nSelEnd = selEnd;
      return sp.ok();
    }
    std::string table = head;
    std::string row = "\r\n<tr>";
    for (int c = 0; c < columns; ++c) row += "<td></td>";
    row += "</tr>\r\n";
    // The extra 10 is the length of the table end tag with its line break.
    table.reserve(table.size() + row.size() * static_cast<size_t>(rows) + 10);
    for (int r = 0; r < rows; ++r) table += row;
    table += "</table>\r\n";
    int pos = tableStart;
    sp.Insert(pos, table, false);
    // Each row begins with the same characters as `firstCell`, so this offset falls between the
    // tags of the first cell. It is registered only after the insertion, because it already counts
    // the new text.
    int caret = tableStart + static_cast<int>(head.size() + firstCell.size());
    sp.Keep(&caret);
    if (dlg.m_nSurroundingAlignment != block.alignment) RewrapTable(sp, block, dlg.m_nSurroundingAlignment, tableStart);
    page.m_nCaret = caret;
    page.m_nSelEnd = -1;
    return sp.ok();
  });
}

void EditTableProperties(const CommandContext& ctx, const std::string& attrs) {
  const bool explorer = ctx.browserMode == 2;
  CTablePropertiesDlg navigator;
  CMicrosoftTablePropertiesDlg ie;
  // The shared fields go through this reference in both variants; the Explorer-only ones are
  // reached through `ie`.
  CTableDialog& dlg = explorer ? static_cast<CTableDialog&>(ie) : navigator;
  dlg.m_bBorderShown = 0;
  dlg.m_nAlignment = 0;
  dlg.m_nWidthUnit = 0;
  const SurroundingBlock block = FindSurroundingBlock(ctx);
  dlg.m_nSurroundingAlignment = block.alignment;
  const std::string align = TypedAttributeValue(attrs, "align");
  if (EqualsNoCase(align, "LEFT")) dlg.m_nAlignment = 1;
  if (EqualsNoCase(align, "RIGHT")) dlg.m_nAlignment = 2;
  if (HasAttribute(attrs, "border")) {
    dlg.m_bBorderShown = 1;
    dlg.m_strBorderSize = TypedAttributeValue(attrs, "border");
  }
  dlg.m_strCellSpacing = TypedAttributeValue(attrs, "cellspacing");
  dlg.m_strCellPadding = TypedAttributeValue(attrs, "cellpadding");
  ReadWidth(attrs, dlg.m_strWidth, dlg.m_nWidthUnit);
  dlg.m_strHeight = TypedAttributeValue(attrs, "height");
  if (explorer) {
    ie.m_pView = ctx.link.get();
    ie.m_strBackground = TypedAttributeValue(attrs, "background");
    ie.m_strBgColor = TypedAttributeValue(attrs, "bgcolor");
    ie.m_strBorderColor = TypedAttributeValue(attrs, "bordercolor");
    ie.m_strLightBorderColor = TypedAttributeValue(attrs, "bordercolorlight");
    ie.m_strDarkBorderColor = TypedAttributeValue(attrs, "bordercolordark");
  }
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (!Applies(g_LastDialogResult)) return;
  std::string tag = "<table";
  if (explorer) {
    tag += ExplorerTableAttributes(ie);
    // The list must name the attributes that the dialog handles, as those were written above or
    // left out because their field is empty.
    AppendKeptAttributes(tag, attrs, {"border", "cellspacing", "cellpadding", "width", "height", "align", "background",
                                      "bgcolor", "bordercolor", "bordercolordark", "bordercolorlight"});
  } else {
    tag += NavigatorTableAttributes(navigator);
    AppendKeptAttributes(tag, attrs, {"border", "cellspacing", "cellpadding", "width", "height", "align"});
  }
  tag += ">";
  Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    const int at = page.m_nCaret;
    page.m_nSelEnd = -1;
    TextSplicer sp(ctx.edit);
    sp.RemoveTag(at);
    int pos = at;
    sp.Insert(pos, tag);
    page.m_nCaret = at;
    // With the alignment unchanged, the surrounding block is left alone and the caret stays at the
    // table's '<'. After a rewrap it goes behind the table and what was written after it.
    if (dlg.m_nSurroundingAlignment != block.alignment)
      page.m_nCaret = RewrapTable(sp, block, dlg.m_nSurroundingAlignment, at);
    return sp.ok();
  });
}

void EditCellProperties(const CommandContext& ctx, const std::string& name, const std::string& attrs) {
  const bool explorer = ctx.browserMode == 2;
  CCellPropertiesDlg navigator;
  CCellPropertiesIEDlg ie;
  CCellPropertiesDlg& dlg = explorer ? ie : navigator;
  dlg.m_nRowSpan = dlg.m_nColumnSpan = 1;
  dlg.m_nHorizontalAlignment = 0;
  dlg.m_nVerticalAlignment = 1;
  dlg.m_nWidthUnit = 0;
  // The second letter tells th from td; the length test guards a shorter name.
  const bool wasHeader = name.size() > 1 && (name[1] == 'h' || name[1] == 'H');
  dlg.m_bHeader = wasHeader ? 1 : 0;
  if (HasAttribute(attrs, "rowspan")) dlg.m_nRowSpan = handlers::ReadDecimal(TypedAttributeValue(attrs, "rowspan"));
  if (HasAttribute(attrs, "colspan")) dlg.m_nColumnSpan = handlers::ReadDecimal(TypedAttributeValue(attrs, "colspan"));
  const std::string valign = TypedAttributeValue(attrs, "valign"), align = TypedAttributeValue(attrs, "align");
  if (EqualsNoCase(valign, "TOP")) dlg.m_nVerticalAlignment = 0;
  if (EqualsNoCase(valign, "BOTTOM")) dlg.m_nVerticalAlignment = 2;
  if (EqualsNoCase(align, "MIDDLE")) dlg.m_nHorizontalAlignment = 1;
  if (EqualsNoCase(align, "RIGHT")) dlg.m_nHorizontalAlignment = 2;
  dlg.m_strBgColor = TypedAttributeValue(attrs, "bgcolor");
  if (explorer) {
    ie.m_pView = ctx.link.get();
    ie.m_strBackground = TypedAttributeValue(attrs, "background");
    ie.m_strBorderColor = TypedAttributeValue(attrs, "bordercolor");
    ie.m_strLightBorderColor = TypedAttributeValue(attrs, "bordercolorlight");
    ie.m_strDarkBorderColor = TypedAttributeValue(attrs, "bordercolordark");
    // This variant keeps the width as one text, with any '%' in it, and writes it back without
    // adding a unit.
    ie.m_strWidth = TypedAttributeValue(attrs, "width");
  } else {
    ReadWidth(attrs, dlg.m_strWidth, dlg.m_nWidthUnit);
  }
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (!Applies(g_LastDialogResult)) return;
  std::string tag = dlg.m_bHeader ? "<th" : "<td";
  // A span of 1 is not written, and neither is vertical alignment 1, the preset value; so a td
  // cell with nothing set gets a plain start tag.
  if (dlg.m_nRowSpan > 1) tag += " rowspan=" + std::to_string(dlg.m_nRowSpan);
  if (dlg.m_nColumnSpan > 1) tag += " colspan=" + std::to_string(dlg.m_nColumnSpan);
  if (dlg.m_nHorizontalAlignment == 1) tag += " align=middle";
  if (dlg.m_nHorizontalAlignment == 2) tag += " align=right";
  if (dlg.m_nVerticalAlignment == 0) tag += " valign=top";
  if (dlg.m_nVerticalAlignment == 2) tag += " valign=bottom";
  auto piece = [&tag](const char* attr, const std::string& value) {
    if (!value.empty()) tag += std::string(" ") + attr + "=" + PageValue(value);
  };
  if (explorer) {
    if (!ie.m_strBackground.empty()) tag += " background=\"" + PageValue(ie.m_strBackground) + "\"";
    piece("bgcolor", ie.m_strBgColor);
    piece("bordercolor", ie.m_strBorderColor);
    piece("bordercolordark", ie.m_strDarkBorderColor);
    piece("bordercolorlight", ie.m_strLightBorderColor);
    if (!ie.m_strWidth.empty()) tag += " width = " + PageValue(ie.m_strWidth);
    AppendKeptAttributes(tag, attrs, {"rowspan", "colspan", "align", "valign", "background", "bgcolor", "bordercolor",
                                      "bordercolordark", "bordercolorlight", "width"});
  } else {
    piece("bgcolor", dlg.m_strBgColor);
    if (!dlg.m_strWidth.empty()) tag += " width = " + PageValue(dlg.m_strWidth) + (dlg.m_nWidthUnit == 0 ? "%" : "");
    AppendKeptAttributes(tag, attrs, {"rowspan", "colspan", "align", "valign", "bgcolor", "width"});
  }
  tag += ">";
  const bool header = dlg.m_bHeader != 0;
  Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nSelEnd = -1;
    TextSplicer sp(ctx.edit);
    int pos = page.m_nCaret;
    sp.RemoveTag(pos);
    sp.Insert(pos, tag);
    // Behind the new start tag, inside the cell. The search below has to begin here, since from
    // the '<' it would meet the cell's own start tag and give -1.
    page.m_nCaret = pos;
    // In Navigator mode the cell's own end tag follows a change of kind.
    if (!explorer && header != wasHeader) {
      const std::string_view text = ctx.text();
      const int end = FindOwnCellEnd(text, pos);
      // Offset 3 of the end tag is the letter that tells td from th. A cell without an end tag of
      // its own has nothing to change.
      if (end >= 0) sp.Replace(end + 3, text.substr(static_cast<size_t>(end) + 3, 1), header ? "h" : "d");
    }
    return sp.ok();
  });
}
