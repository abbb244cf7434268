// Text > Marquee and the properties of an existing marquee.
#include "page/commands/char_properties.h"
#include "page/commands/char_style_engine.h"
#include "page/commands/tag_rewrite.h"
#include "page/dialogs/char_dialogs.h"
#include "page/engine/ascii_text.h"
#include "page/engine/page_record.h"

namespace {

// The start tag from the dialog's members; `quote` puts every value in
// double quotes (a rewritten tag), otherwise values are bare (a new marquee).
std::string BuildMarqueeTag(const CMarqueePropertiesDlg& d, bool quote) {
  // Bare values go straight behind the equals sign, so a width of 50 percent becomes width=50% for
  // a new marquee and width="50%" in a rewritten tag, where QuoteValue prepares the text first.
  auto value = [quote](const std::string& v) { return quote ? "\"" + QuoteValue(v) + "\"" : v; };
  std::string tag = "<marquee";
  if (d.m_nDirection == 1) tag += " direction=" + value("right");
  // Loop choice 0 writes once and 1 writes the typed count; 2 writes no loop attribute at all.
  // Direction 0 and behavior 0 are likewise expressed by leaving the attribute out.
  if (d.m_nLoop == 0) tag += " loop=" + value("once");
  else if (d.m_nLoop == 1) tag += " loop=" + value(d.m_strLoopCount);
  if (d.m_nBehavior == 1) tag += " behavior=" + value("slide");
  else if (d.m_nBehavior == 2) tag += " behavior=" + value("alternate");
  // The dialog keeps number and unit apart, and they are joined again here: "50" with unit 0 gives
  // 50%, with unit 1 plain 50. An empty number drops the attribute whatever the unit.
  if (!d.m_strWidth.empty()) tag += " width=" + value(d.m_strWidth + (d.m_nWidthUnit == 0 ? "%" : ""));
  if (!d.m_strHeight.empty()) tag += " height=" + value(d.m_strHeight + (d.m_nHeightUnit == 0 ? "%" : ""));
  const std::pair<const char*, const std::string*> texts[] = {{"hspace", &d.m_strHspace},
                                                              {"vspace", &d.m_strVspace},
                                                              {"scrollamount", &d.m_strAmount},
                                                              {"scrolldelay", &d.m_strDelay},
                                                              {"bgcolor", &d.m_strBgColor}};
  for (const auto& [name, text] : texts)
    if (!text->empty()) tag += " " + std::string(name) + "=" + value(*text);
  // The closing '>' is left to the caller, because EditMarqueeProperties still has attributes to
  // append.
  return tag;
}

// A width or height: "%" at the end means percent (unit 0), else pixels.
void ReadSize(const std::string& v, std::string& size, int& unit) {
  // Pixels are assumed until a percent sign is found: "80%" yields "80" and unit 0, "200" stays
  // "200" with unit 1, and a missing attribute yields an empty size with unit 1.
  unit = 1;
  size = v;
  if (!v.empty() && v.back() == '%') size.pop_back(), unit = 0;
}

}  // namespace

bool InsertMarquee(const CommandContext& ctx) {
  CMarqueePropertiesDlg dlg;
  // Direction, behavior and loop start at the choices for which BuildMarqueeTag writes nothing.
  dlg.m_nDirection = 0, dlg.m_nBehavior = 0, dlg.m_nLoop = 2, dlg.m_nWidthUnit = 0, dlg.m_nHeightUnit = 1;
  dlg.m_bDisableParent = 1;
  // The label is a global that the properties walk also sets, so text from an earlier walk must
  // not show up here.
  g_ParentButtonText.clear();
  if (GetElementDialogRunner().Run(dlg) != plat::IDOK) return false;
  ToggleInlineStyle(ctx, kStyleMarquee, style_code::kMarquee, BuildMarqueeTag(dlg, false) + ">", "</marquee>");
  return true;
}

void EditMarqueeProperties(const CommandContext& ctx, const std::string& attrs) {
  CMarqueePropertiesDlg dlg;
  dlg.m_nDirection = EqualsNoCase(AttributeValue(attrs, "direction"), "right") ? 1 : 0;
  const std::string behavior = AttributeValue(attrs, "behavior");
  dlg.m_nBehavior = EqualsNoCase(behavior, "slide") ? 1 : EqualsNoCase(behavior, "alternate") ? 2 : 0;
  // A missing loop and loop=infinite both stay at choice 2. Both "once" and "1" select choice 0,
  // so loop=1 is written back as loop="once"; loop=5 becomes choice 1 with the count "5".
  dlg.m_nLoop = 2;
  if (HasAttribute(attrs, "loop")) {
    const std::string loop = AttributeValue(attrs, "loop");
    if (EqualsNoCase(loop, "once") || loop == "1") dlg.m_nLoop = 0;
    else if (!EqualsNoCase(loop, "infinite")) dlg.m_nLoop = 1, dlg.m_strLoopCount = loop;
  }
  ReadSize(AttributeValue(attrs, "width"), dlg.m_strWidth, dlg.m_nWidthUnit);
  ReadSize(AttributeValue(attrs, "height"), dlg.m_strHeight, dlg.m_nHeightUnit);
  dlg.m_strHspace = AttributeValue(attrs, "hspace");
  dlg.m_strVspace = AttributeValue(attrs, "vspace");
  dlg.m_strAmount = AttributeValue(attrs, "scrollamount");
  dlg.m_strDelay = AttributeValue(attrs, "scrolldelay");
  dlg.m_strBgColor = AttributeValue(attrs, "bgcolor");
  // ShowElementProperties reads this global after the routine returns: IDC_PARENT sends it on to
  // the next enclosing element, other results end the walk.
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  // The Parent button saves the changes just as OK does; other results leave the tag as it was.
  if (g_LastDialogResult != plat::IDOK && g_LastDialogResult != IDC_PARENT) return;
  std::string tag = BuildMarqueeTag(dlg, true);
  // The list has to name each attribute BuildMarqueeTag can write. A value cleared in the dialog
  // is absent from the new tag, and its old text must not be taken over as a kept attribute.
  AppendKeptAttributes(tag, attrs,
                       {"direction", "loop", "behavior", "width", "height", "hspace", "vspace", "scrollamount",
                        "scrolldelay", "bgcolor"});
  tag += ">";
  Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    // The old tag goes first, so the new one lands in its place; when there is no tag to delete,
    // nothing is inserted.
    if (!DeleteTagAtCaret(ctx.edit)) return false;
    page.m_nCaret += InsertAt(ctx, page.m_nCaret, tag);
    return true;
  });
}
