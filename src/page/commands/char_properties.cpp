/*
 * Shows the text and paragraph dialogs, preset from the styles at the caret, and turns the answers
 * into tag edits. Colour and face are handed to the font operations, and paragraph settings to the
 * heading, kind and alignment functions. Character Properties does its own work in a fixed order:
 * it clears the old elements in and around the selection, closes the styles no longer wanted,
 * applies the chosen ones and last writes a font element. These steps share the caret and
 * selection end in the page record, so each edit must move both correctly for the next one. The
 * views are updated before the styles at the caret are read again.
 */
#include "page/commands/char_properties.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "page/commands/alignment.h"
#include "page/commands/char_paragraph_kinds.h"
#include "page/commands/char_style_engine.h"
#include "page/commands/headings.h"
#include "page/commands/paragraph_engine.h"
#include "page/commands/tag_rewrite.h"
#include "page/dialogs/char_dialogs.h"
#include "page/editing/clipboard_text.h"
#include "page/editing/tokens.h"
#include "page/engine/ascii_text.h"
#include "page/engine/color_text.h"

namespace {

int Len(std::string_view s) { return static_cast<int>(s.size()); }

// The inline elements Character Properties clears from the selection.
constexpr std::array<std::string_view, 10> kClearable = {"b",      "blink", "i",   "tt",    "strike",
                                                         "sub",    "sup",   "big", "small", "font"};

// The clearable name of a start (or, with `close`, end) tag at `pos`.
std::string_view ClearableAt(std::string_view text, int pos, bool close) {
  if (ByteAt(text, pos) != '<') return {};
  const int at = pos + (close ? 2 : 1);
  if (close && ByteAt(text, pos + 1) != '/') return {};
  for (std::string_view name : kClearable) {
    // Without this test "b" would match <br> and <big>, and "i" would match <img>.
    const char after = ByteAt(text, at + Len(name));
    if (TextHasAt(text, at, name) && (after == ' ' || after == '>')) return name;
  }
  return {};
}

// Gives the first end tag of that name starting in [from, to), or -1. Nesting is not counted, so
// callers must deal with inner elements first.
int FindClose(std::string_view text, int from, int to, std::string_view name) {
  for (int q = from; q < to; ++q)
    if (ClearableAt(text, q, true) == name) return q;
  return -1;
}

bool IsWhite(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Whole clearable elements inside the selection, and those whose start tag
// stands right before it, go.
void RemoveWholeElements(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  // Runs backwards so that inner elements go before outer ones. In <b>x<b>y</b></b> the second <b>
  // takes the first </b>, and the outer one then finds its own.
  for (int pos = page.m_nSelEnd - 1; pos >= page.m_nCaret; --pos) {
    const std::string_view name = ClearableAt(ctx.text(), pos, false);
    if (name.empty()) continue;
    // Moves the selection end itself, so the white space behind stays part of the selection
    // afterwards.
    while (page.m_nSelEnd < ctx.edit.length() && IsWhite(ctx.text()[static_cast<size_t>(page.m_nSelEnd)]))
      ++page.m_nSelEnd;
    const int close = FindClose(ctx.text(), pos, page.m_nSelEnd, name);
    if (close < 0) continue;
    // The end tag is deleted first so that `pos` still points at the start tag.
    page.m_nSelEnd -= DeleteTagAt(ctx, close);
    page.m_nSelEnd -= DeleteTagAt(ctx, pos);
  }
  int caret = page.m_nCaret;
  // Walks outwards from the selection start over white space and start tags. With <b> right before
  // the selection and its </b> inside, both go. It stops at the first thing that is not a
  // clearable start tag with its end tag in the selection.
  for (;;) {
    while (caret > 0 && IsWhite(ctx.text()[static_cast<size_t>(caret - 1)])) --caret;
    if (caret <= 0 || ctx.text()[static_cast<size_t>(caret - 1)] != '>') break;
    const size_t lt = ctx.text().rfind('<', static_cast<size_t>(caret - 1));
    if (lt == std::string_view::npos) break;
    const int open = static_cast<int>(lt);
    const std::string_view name = ClearableAt(ctx.text(), open, false);
    const int close = name.empty() ? -1 : FindClose(ctx.text(), page.m_nCaret, page.m_nSelEnd, name);
    if (close < 0) break;
    page.m_nSelEnd -= DeleteTagAt(ctx, close);
    const int n = DeleteTagAt(ctx, open);
    // The start tag lay before the selection, so both ends move back: with <b> at 5 and the caret
    // at 8, the caret becomes 5.
    page.m_nCaret -= n, page.m_nSelEnd -= n;
    caret = open;
  }
}

// Clearable tags still inside move out: end tags to the selection start,
// start tags behind its end, written again in a normal form.
void MoveClearableTagsOut(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  for (int pos = page.m_nCaret; pos < page.m_nSelEnd;) {
    const bool close = ByteAt(ctx.text(), pos + 1) == '/';
    const std::string_view name = ClearableAt(ctx.text(), pos, close);
    if (name.empty()) {
      ++pos;
      continue;
    }
    ScannedTag tag;
    ScanTagAtPos(ctx.text(), pos, tag);
    std::string normal = close ? "</" + std::string(name) : "<" + std::string(name);
    // A start tag takes its attributes along, without which a moved font tag would lose its
    // effect.
    if (!close) AppendKeptAttributes(normal, tag.attrs, {});
    normal += ">";
    page.m_nSelEnd -= DeleteTagAt(ctx, pos);
    if (close) {
      const int n = InsertAt(ctx, page.m_nCaret, normal);
      // The caret moves behind the end tag, so several of them keep their order. With a</b>c
      // selected from 10, `pos` is 11; after the move the caret is 14 and `pos` 15, again on the
      // c.
      page.m_nCaret += n, page.m_nSelEnd += n, pos += n;
    } else {
      // The selection end is not moved, so the tag lands outside and this loop does not meet it
      // again.
      InsertAt(ctx, page.m_nSelEnd, normal);
    }
  }
}

// One inline style: `bit` is its flag in the page's style masks, `code` its number in the caret's
// element stack. The clearing list passes 0 as `bit`, since it uses the code and the texts alone.
struct StyleChoice {
  int bit, code;
  const char* open;
  const char* close;
};

}  // namespace

bool RunFontColor(const CommandContext& ctx) {
  static constexpr const char* kNames[16] = {"red",  "green", "blue",   "black",  "white",  "gray", "silver", "maroon",
                                             "olive", "navy", "purple", "yellow", "teal", "lime", "aqua",   "fuchsia"};
  CFontColorDlg dlg;
  dlg.m_nChoice = 0;
  const std::string& at = ctx.page().m_strColorAtCaret;
  // One of the listed names presets the name field and leaves the choice at 0; another valid
  // colour goes into the value field with choice 1. Text that is no colour presets nothing.
  if (IsColorText(at)) {
    const bool named = std::any_of(std::begin(kNames), std::end(kNames),
                                   [&](const char* n) { return EqualsNoCase(at, n); });
    if (named) dlg.m_strName = at;
    else dlg.m_strValue = at, dlg.m_nChoice = 1;
  }
  if (GetElementDialogRunner().Run(dlg) != plat::IDOK) return false;
  const std::string& color = dlg.m_nChoice == 1 ? dlg.m_strValue : dlg.m_strName;
  // No colour chosen: nothing to write (an empty color attribute would be no colour either).
  if (color.empty()) return false;
  ApplyFontColor(ctx, color);
  return true;
}

bool RunFontFace(const CommandContext& ctx, const std::vector<std::string>& faces) {
  CFontFaceDlg dlg;
  dlg.m_strFace = ctx.page().m_strFaceAtCaret;
  dlg.m_Faces = faces;
  // An empty face counts as a cancelled dialog, so no empty attribute is written.
  if (GetElementDialogRunner().Run(dlg) != plat::IDOK || dlg.m_strFace.empty()) return false;
  ApplyFontFace(ctx, dlg.m_strFace);
  return true;
}

bool RunParagraphProperties(const CommandContext& ctx, int styleIndex) {
  PageRecord& page = ctx.page();
  CParagraphPropertiesDlg dlg;
  int offset = 0;
  dlg.m_nAlignment = GetBlockAlignment(ctx.text(), page, offset);
  // 0 means that the block sets no alignment of its own, so the note tells what it takes from its
  // surroundings. Centre is tested before right, and left is the answer when neither bit is set.
  if (dlg.m_nAlignment == 0) {
    dlg.m_strNote = (page.m_nStyleAtCaret & kStyleCenter)  ? "Surrounding text is aligned center"
                    : (page.m_nStyleAtCaret & kStyleRight) ? "Surrounding text is aligned right"
                                                                 : "Surrounding text is aligned left";
  }
  dlg.m_nStyle = styleIndex;
  dlg.m_nBrowserMode = ctx.browserMode;
  if (GetElementDialogRunner().Run(dlg) != plat::IDOK) return false;
  // Opened around both the kind and the alignment edit, because functions called below, such as
  // SetParagraphKind, open transactions of their own and the whole answer is to be one undo step.
  EditTransaction tx(ctx);
  SuppressUndo hold(ctx);
  // Index 0 is normal text, 1 to 6 are the heading levels, 7 is address and 8 preformatted. With
  // another value, such as -1 when no style was remembered, the kind of the paragraph is left
  // alone.
  if (dlg.m_nStyle == 0) SetNormalText(ctx);
  else if (dlg.m_nStyle == 7) SetParagraphKind(ctx, ParagraphKind::kAddress);
  else if (dlg.m_nStyle == 8) SetParagraphKind(ctx, ParagraphKind::kPreformatted);
  else if (dlg.m_nStyle >= 1 && dlg.m_nStyle <= 6) SetHeadingLevel(ctx, dlg.m_nStyle);
  ctx.UpdateAllViews();
  static constexpr int kCodes[4] = {kAlignNone, kAlignLeft, kAlignCenter, kAlignRight};
  // The range check guards the table: an index outside 0 to 3 sets no alignment.
  SetBlockAlignment(ctx, dlg.m_nAlignment >= 0 && dlg.m_nAlignment < 4 ? kCodes[dlg.m_nAlignment] : kAlignNone);
  ctx.UpdateAllViews();
  return true;
}

bool RunCharacterProperties(const CommandContext& ctx, int sizeIndex) {
  PageRecord& page = ctx.page();
  const bool navigator = ctx.browserMode == 1;
  CCharacterPropertiesNavigatorDlg navigatorDlg;
  CCharacterPropertiesDlg explorerDlg;
  // Both dialogs are used through the same base reference, so the code below need not tell them
  // apart except for blink, which is offered in browser mode 1 alone.
  CCharacterPropertiesDlg& dlg = navigator ? navigatorDlg : explorerDlg;
  const int flags = page.m_nStyleAtCaret;
  auto has = [flags](int bit) { return (flags & bit) ? 1 : 0; };
  if (navigator) dlg.m_bBlink = has(kStyleBlink);
  dlg.m_bBold = has(kStyleBold), dlg.m_bFixedWidth = has(kStyleTt), dlg.m_bItalic = has(kStyleItalic);
  dlg.m_bStrikeThrough = has(kStyleStrike), dlg.m_bSubscript = has(kStyleSub);
  dlg.m_bSuperscript = has(kStyleSup), dlg.m_bUnderline = has(kStyleUnderline);
  dlg.m_nSize = sizeIndex;
  // One list holds all sizes: 0 to 6 are font sizes 1 to 7, 7 is big and 8 is small. If both bits
  // are set, small wins, being tested last.
  if (flags & kStyleBig) dlg.m_nSize = 7;
  if (flags & kStyleSmall) dlg.m_nSize = 8;
  dlg.m_strColor = page.m_strColorAtCaret;
  dlg.m_strFace = page.m_strFaceAtCaret;
  if (GetElementDialogRunner().Run(dlg) != plat::IDOK) return false;

  EditTransaction tx(ctx);
  SuppressUndo hold(ctx);
  // A bare caret becomes an empty selection, because the steps below add to and subtract from the
  // selection end and would spoil the -1. It is turned back at the end.
  if (page.m_nSelEnd == -1) page.m_nSelEnd = page.m_nCaret;
  RemoveWholeElements(ctx);
  for (const StyleChoice& s : {StyleChoice{0, style_code::kB, "<b>", "</b>"}, {0, style_code::kBlink, "<blink>", "</blink>"},
                               {0, style_code::kI, "<i>", "</i>"}, {0, style_code::kTt, "<tt>", "</tt>"},
                               {0, style_code::kStrike, "<strike>", "</strike>"}, {0, style_code::kSub, "<sub>", "</sub>"},
                               {0, style_code::kSup, "<sup>", "</sup>"}, {0, style_code::kBig, "<big>", "</big>"},
                               {0, style_code::kSmall, "<small>", "</small>"}, {0, style_code::kFont, "<font>", "</font>"},
                               {0, style_code::kU, "<u>", "</u>"}})
    UnwrapExactStylePair(ctx, s.code, s.open, s.close);
  // What remains inside are tags whose partner lies outside. In <b>y|z</b>w|, with the bars
  // marking the selection, the </b> moves in front of z, so y stays bold and zw becomes plain.
  MoveClearableTagsOut(ctx);
  ctx.UpdateAllViews();

  // The styles chosen, in the order they are applied.
  const StyleChoice order[] = {
      {kStyleBlink, style_code::kBlink, "<blink>", "</blink>"}, {kStyleBold, style_code::kB, "<b>", "</b>"},
      {kStyleTt, style_code::kTt, "<tt>", "</tt>"},             {kStyleItalic, style_code::kI, "<i>", "</i>"},
      {kStyleStrike, style_code::kStrike, "<strike>", "</strike>"},
      {kStyleSub, style_code::kSub, "<sub>", "</sub>"},         {kStyleSup, style_code::kSup, "<sup>", "</sup>"},
      {kStyleUnderline, style_code::kU, "<u>", "</u>"},         {kStyleBig, style_code::kBig, "<big>", "</big>"},
      {kStyleSmall, style_code::kSmall, "<small>", "</small>"}};
  auto chosen = [&](int bit) {
    // Big and small come from the size list and have no check box of their own.
    switch (bit) {
      case kStyleBlink: return navigator && dlg.m_bBlink;
      case kStyleBold: return dlg.m_bBold != 0;
      case kStyleTt: return dlg.m_bFixedWidth != 0;
      case kStyleItalic: return dlg.m_bItalic != 0;
      case kStyleStrike: return dlg.m_bStrikeThrough != 0;
      case kStyleSub: return dlg.m_bSubscript != 0;
      case kStyleSup: return dlg.m_bSuperscript != 0;
      case kStyleUnderline: return dlg.m_bUnderline != 0;
      case kStyleBig: return dlg.m_nSize == 7;
      case kStyleSmall: return dlg.m_nSize == 8;
      default: return false;
    }
  };
  // Read after the update above, so it reflects the cleared text. From here on this copy is kept
  // by hand, a bit being dropped when its element is closed.
  int on = page.m_nStyleAtCaret;
  auto unwanted = [&] {
    for (const StyleChoice& s : order)
      if ((on & s.bit) && !chosen(s.bit)) return true;
    return false;
  };
  // Styles on at the caret but not chosen: the innermost elements first.
  const int depth = std::min(page.m_nCaretInlineDepth, static_cast<int>(page.m_CaretInlineCode.size()));
  // The start tags are copied out before the loop edits the text, since the recorded positions
  // would no longer fit afterwards.
  std::vector<std::pair<int, std::string>> stack;
  for (int k = 0; k < depth; ++k) {
    const int pos = page.m_CaretInlinePos[static_cast<size_t>(k)];
    const size_t gt = ctx.text().find('>', static_cast<size_t>(pos));
    stack.emplace_back(page.m_CaretInlineCode[static_cast<size_t>(k)],
                       gt == std::string_view::npos ? std::string() : std::string(ctx.text().substr(static_cast<size_t>(pos), gt + 1 - static_cast<size_t>(pos))));
  }
  // An outer element cannot be closed before those inside it. With <b><i> open at the caret and
  // just italic chosen, the italic is closed first, then the bold; both bits are off, and the loop
  // below applies italic again.
  for (auto it = stack.rbegin(); it != stack.rend() && unwanted(); ++it) {
    const std::string name(InlineStyleName(it->first));
    const StyleChoice* known = nullptr;
    for (const StyleChoice& s : order)
      if (s.code == it->first) known = &s;
    if (known) {
      UnstyleSelectionSteps(ctx, known->open, known->close);
      on &= ~known->bit;
    } else {
      // An element that is not in the list, such as font, is closed before the selection and
      // opened again behind it with its own start tag, attributes included.
      page.m_nCaret += InsertAt(ctx, page.m_nCaret, "</" + name + ">");
      // The 3 stands for "</" and ">": font adds 7 characters.
      page.m_nSelEnd += Len(name) + 3;
      InsertAt(ctx, page.m_nSelEnd, it->second);
      ctx.UpdateAllViews();
    }
  }
  for (const StyleChoice& s : order)
    if (chosen(s.bit) && !(on & s.bit)) StyleSelectionSteps(ctx, s.open, s.close);
  // "Default" is no colour: no colour attribute is written for it.
  const std::string color = EqualsNoCase(dlg.m_strColor, "Default") ? std::string() : dlg.m_strColor;
  // Without a size from 0 to 6, a colour or a face there is nothing for a font element to say, and
  // none is written.
  if ((dlg.m_nSize >= 0 && dlg.m_nSize <= 6) || !color.empty() || !dlg.m_strFace.empty()) {
    // Index 2 writes size=3. Big, small and an unknown size begin with a plain <font.
    std::string open = dlg.m_nSize >= 0 && dlg.m_nSize <= 6 ? "<font size=" + std::to_string(dlg.m_nSize + 1) : "<font";
    if (!color.empty()) open += " color=\"" + QuoteValue(color) + "\"";
    if (!dlg.m_strFace.empty()) open += " face=\"" + QuoteValue(dlg.m_strFace) + "\"";
    open += ">";
    page.m_nCaret += InsertAt(ctx, page.m_nCaret, open);
    page.m_nSelEnd += Len(open);
    InsertAt(ctx, page.m_nSelEnd, "</font>");
  }
  // An empty selection goes back to -1, which the rest of the code takes as no selection.
  if (page.m_nSelEnd == page.m_nCaret) page.m_nSelEnd = -1;
  ClampSelection(page, ctx.edit.length());
  ctx.UpdateAllViews();
  return true;
}
