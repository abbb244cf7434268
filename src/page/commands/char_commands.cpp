// Text > Text Style and the other style toggles, Text > Font Size, and the
// font size box of the formatting bar, with their update handlers.
#include "page/commands/char_commands.h"

#include "page/commands/char_paragraph_kinds.h"
#include "page/commands/char_style_engine.h"
#include "page/commands/headings.h"
#include "page/commands/view_commands.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"

namespace {

constexpr unsigned ID_TEXT_BOLD = 32771;
constexpr unsigned kFontSizeIds[7] = {32778, 32782, 32784, 32786, 32788, 32790, 32792};
constexpr unsigned IDC_FONT_SIZE_BOX = 1092;

// The engine gets both numbers and both tags when the style is toggled; the menu's check mark
// depends on the bit alone.
struct StyleToggle {
  unsigned id;
  const char* open;
  const char* close;
  int code;
  int bit;
};

// MapCharacterCommands maps a command and its update handler for each row, so a new style needs no
// more than a row here. The bold row has a second duty: its update handler also refreshes the
// formatting boxes.
constexpr StyleToggle kToggles[] = {
    {ID_TEXT_BOLD, "<b>", "</b>", 6, kStyleBold},
    {32776, "<i>", "</i>", 0, kStyleItalic},
    {33081, "<u>", "</u>", 1, kStyleUnderline},
    {33080, "<strike>", "</strike>", 2, kStyleStrike},
    {33134, "<tt>", "</tt>", 18, kStyleTt},
    {33044, "<sub>", "</sub>", 4, kStyleSub},
    {33045, "<sup>", "</sup>", 5, kStyleSup},
    {33046, "<blink>", "</blink>", 7, kStyleBlink},
    {33078, "<big>", "</big>", 8, kStyleBig},
    {33079, "<small>", "</small>", 14, kStyleSmall},
    {33077, "<cite>", "</cite>", 9, kStyleCite},
    {33076, "<dfn>", "</dfn>", 10, kStyleDfn},
    {33074, "<kbd>", "</kbd>", 12, kStyleKbd},
    {33075, "<var>", "</var>", 11, kStyleVar},
    {33068, "<listing>", "</listing>", 20, kStyleListing},
};

// The mask keeps the low three bits, so the result runs from 0 to 7; a 7 matches none of the seven
// size commands, and no size is checked.
int SizeIndexAtCaret(const PageRecord& page) { return page.m_nSizeAtCaret & 7; }

// The boxes show what the caret is in; showing runs no command.
void SyncFormatBoxes(const PageRecord& page, bool paragraphStyle) {
  PageCommandServices& s = GetPageCommandServices();
  // These services are optional callbacks, and a box is synchronised when both its getter and its
  // setter are present. The setter runs on a difference alone, so repeated updates do not keep
  // rewriting the box.
  if (paragraphStyle && s.rememberedParaStyle && s.showParaStyle) {
    const int style = ParagraphStyleIndexAtCaret(page);
    if (s.rememberedParaStyle() != style) s.showParaStyle(style);
  }
  if (s.rememberedFontSize && s.showFontSize) {
    const int size = SizeIndexAtCaret(page);
    if (s.rememberedFontSize() != size) s.showFontSize(size);
  }
}

}  // namespace

void UpdateStyleCommand(CQuorinView& view, plat::CmdUI& ui, int bit) {
  // A true result means the page's state has already settled the item, so it must not be enabled
  // again below.
  if (DisabledForPageState(view, ui)) return;
  ui.Enable(true);
  ui.SetCheck((CommonStyleFlags(view.m_Page) & bit) ? 1 : 0);
}

void CQuorinView::MapCharacterCommands() {
  for (const StyleToggle& t : kToggles) {
    // The row is captured by value, as the handler runs long after the loop variable is gone.
    AddEntry(t.id, t.id, [this, t](unsigned) {
      // A locked page still reports the command as handled, though nothing is changed.
      if (IsEditingLocked()) return true;
      ToggleInlineStyle(CommandContextOf(*this), t.bit, t.code, t.open, t.close);
      return true;
    });
    AddUpdate(t.id, t.id, [this, t](plat::CmdUI& ui) {
      UpdateStyleCommand(*this, ui, t.bit);
      if (t.id == ID_TEXT_BOLD && ui.enabled()) SyncFormatBoxes(m_Page, true);
    });
  }
  for (int index = 0; index < 7; ++index) {
    const unsigned id = kFontSizeIds[index];
    AddEntry(id, id, [this, index](unsigned) {
      if (IsEditingLocked()) return true;
      ApplyFontSize(CommandContextOf(*this), index);
      return true;
    });
    AddUpdate(id, id, [this, index](plat::CmdUI& ui) {
      if (DisabledForPageState(*this, ui)) return;
      ui.Enable(true);
      ui.SetCheck(SizeIndexAtCaret(m_Page) == index ? 1 : 0);
      // One of the seven size handlers is enough to refresh the size box; the paragraph style is
      // left to the bold handler.
      if (index == 0) SyncFormatBoxes(m_Page, false);
    });
  }
  // The paragraph kinds and the indent.
  struct ParagraphCommand {
    unsigned id;
    int bit;  // 0: no check state
    // A plain function pointer suffices because the lambdas in the table capture nothing; they
    // just fix the kind, while the block quote functions fit as they are.
    bool (*run)(const CommandContext&);
  };
  static constexpr ParagraphCommand kParagraphCommands[] = {
      {33067, kStylePre, [](const CommandContext& c) { return SetParagraphKind(c, ParagraphKind::kPreformatted); }},
      {33131, kStyleAddress, [](const CommandContext& c) { return SetParagraphKind(c, ParagraphKind::kAddress); }},
      {33069, kStyleBlockquote, &Blockquote},
      {33130, 0, &Blockquote},        // Text > Indent
      {33129, 0, &RemoveBlockquote},  // Text > Unindent
  };
  for (const ParagraphCommand& c : kParagraphCommands) {
    AddEntry(c.id, c.id, [this, c](unsigned) {
      if (!IsEditingLocked()) c.run(CommandContextOf(*this));
      return true;
    });
    AddUpdate(c.id, c.id, [this, c](plat::CmdUI& ui) {
      // Indent and Unindent have bit 0 and skip the check mark, but they still pass the page state
      // test that UpdateStyleCommand makes for the others.
      if (c.bit) {
        UpdateStyleCommand(*this, ui, c.bit);
      } else if (!DisabledForPageState(*this, ui)) {
        ui.Enable(true);
      }
    });
  }
  AddNotify(IDC_FONT_SIZE_BOX, plat::CBN_SELCHANGE, [this] {
    PageCommandServices& s = GetPageCommandServices();
    // Without the selection service the index is -1, which the test below treats like a box with
    // nothing chosen.
    const int index = s.fontSizeSelection ? s.fontSizeSelection() : -1;
    if (index < 0 || IsEditingLocked()) return;
    ApplyFontSize(CommandContextOf(*this), index);
    // Picking from the box moved the focus there; it returns to the page so that typing continues
    // in the text.
    SetFocus();
  });
}
