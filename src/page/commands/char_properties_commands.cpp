// Text > Color, Face, Character Properties, Paragraph Properties and Marquee.
#include "page/commands/char_commands.h"
#include "page/commands/char_properties.h"
#include "page/commands/char_style_engine.h"
#include "page/commands/view_commands.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/gdi/font.h"

namespace {

constexpr unsigned ID_TEXT_COLOR = 33084, ID_TEXT_FACE = 33083, ID_PARAGRAPH_PROPERTIES = 33133,
                   ID_CHARACTER_PROPERTIES = 33135, ID_TEXT_MARQUEE = 33085;

// Without a function to ask, the answer is -1, which matches no paragraph style or font size in
// the dialogs' handling.
int Remembered(const std::function<int()>& f) { return f ? f() : -1; }

}  // namespace

void CQuorinView::MapCharPropertiesCommands() {
  AddEntry(ID_TEXT_COLOR, ID_TEXT_COLOR, [this](unsigned) {
    // The result is true even if editing is locked or the dialog was cancelled; what RunFontColor
    // returns is not passed on.
    if (!IsEditingLocked()) RunFontColor(CommandContextOf(*this));
    return true;
  });
  AddEntry(ID_TEXT_FACE, ID_TEXT_FACE, [this](unsigned) {
    // The installed faces are read anew for each run of the command.
    if (!IsEditingLocked()) RunFontFace(CommandContextOf(*this), plat::InstalledFaceNames());
    return true;
  });
  for (unsigned id : {ID_TEXT_COLOR, ID_TEXT_FACE}) {
    AddUpdate(id, id, [this](plat::CmdUI& ui) {
      // When this returns true the page state has already settled the item, and the Enable below
      // must not undo that.
      if (DisabledForPageState(*this, ui)) return;
      ui.Enable(true);
    });
  }
  AddEntry(ID_PARAGRAPH_PROPERTIES, ID_PARAGRAPH_PROPERTIES, [this](unsigned) {
    // The style is looked up when the command runs, so the dialog starts from the latest
    // remembered one.
    if (!IsEditingLocked())
      RunParagraphProperties(CommandContextOf(*this), Remembered(GetPageCommandServices().rememberedParaStyle));
    return true;
  });
  AddEntry(ID_CHARACTER_PROPERTIES, ID_CHARACTER_PROPERTIES, [this](unsigned) {
    if (!IsEditingLocked())
      RunCharacterProperties(CommandContextOf(*this), Remembered(GetPageCommandServices().rememberedFontSize));
    return true;
  });
}

void CQuorinView::MapMarqueeCommands() {
  AddEntry(ID_TEXT_MARQUEE, ID_TEXT_MARQUEE, [this](unsigned) {
    if (!IsEditingLocked()) InsertMarquee(CommandContextOf(*this));
    return true;
  });
  // Marquee also shows a check mark, hence the shared style handler in place of the plain enabling
  // used for colour and face.
  AddUpdate(ID_TEXT_MARQUEE, ID_TEXT_MARQUEE,
            [this](plat::CmdUI& ui) { UpdateStyleCommand(*this, ui, kStyleMarquee); });
}
