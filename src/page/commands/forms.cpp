/*
 * Builds, edits and deletes HTML forms and their fields at the caret. To insert a form or field,
 * the code runs a dialog, turns its values into tag text with the piece builders and puts that
 * into the page within Transact. To edit properties, it fills the dialog from the existing element
 * and then writes the element's start tag anew, keeping attributes the dialog does not show. The
 * caret and selection end in the page record are shared by the editing steps and change as they
 * run, so the steps depend on their order.
 */
#include "page/commands/forms.h"

#include <utility>
#include <vector>

#include "page/commands/table_scan.h"
#include "page/commands/table_structure.h"
#include "page/commands/tag_rewrite.h"
#include "page/dialogs/form_dialogs.h"
#include "page/editing/deletion.h"
#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/element_chain.h"

namespace {

// ` name="value"` when the value is not empty; `label` is written as given.
void Quoted(std::string& tag, const char* label, const std::string& typed) {
  // A field left empty in a dialog gives no attribute at all, while " size=" with 20 appends `
  // size="20"`. The label must bring its own leading space and equals sign.
  if (typed.empty()) return;
  tag += label;
  tag += '"' + PageValue(typed) + '"';
}

// InsertFormField tests this itself before a dialog opens, because the menu handler checks only
// the editing lock before it runs a command.
bool FieldAllowed(const PageRecord& page) {
  return page.m_bCaretInForm && !page.m_bCaretInSelect && !page.m_bCaretInTextarea;
}

// A selection counts only when its end lies beyond the caret; -1 or an end at or before the caret
// gives an empty string. With the caret at 10 and the end at 14, the four bytes from 10 are
// copied.
std::string SelectedText(const CommandContext& ctx) {
  const PageRecord& page = ctx.page();
  if (page.m_nSelEnd == -1 || page.m_nSelEnd <= page.m_nCaret) return {};
  return std::string(ctx.text().substr(static_cast<size_t>(page.m_nCaret),
                                       static_cast<size_t>(page.m_nSelEnd - page.m_nCaret)));
}

// The options a select's dialog shows, each line as typed (user text) with
// the page text it was read from.
using ShownOptions = std::vector<std::pair<std::string, std::string>>;

// Option lines: each line break of the contents starts a new option with
// `separator`; line-break characters are not written. An option's text is
// shown as it stands, as a text area's is: its markup characters are written
// as references. A line shown from the page and left as it was is written
// as the page had it (markup of a page made elsewhere stays markup).
std::string OptionLines(const std::string& contents, const char* separator, const ShownOptions& shown = {}) {
  // The lookup goes by the line's text and not by its position, so an option moved to another line
  // in the dialog still gets its page markup back.
  const auto written = [&shown](const std::string& line) {
    for (const auto& [typed, page] : shown)
      if (typed == line) return page;
    return UserTextToPageText(line, PageTextPlace::kFieldText);
  };
  std::string out, line;
  for (char c : contents) {
    // Dropping CR makes "\r\n" and "\n" each count as one break; a CR on its own does not start an
    // option.
    if (c == '\r') continue;
    if (c != '\n') {
      line += c;
      continue;
    }
    // The separator goes between lines, so the caller writes the first option tag. With
    // "\r\n<option>", the contents "a\nb" become "a\r\n<option>b".
    out += written(line) + separator;
    line.clear();
  }
  return out + written(line);
}

// The pieces of each kind of input tag after "<input", in their order.
std::string TextFieldPieces(const std::string& name, const std::string& size, const std::string& maxLength,
                            const std::string& value) {
  std::string s;
  Quoted(s, " name =", name);
  Quoted(s, " size=", size);
  Quoted(s, " maxlength=", maxLength);
  Quoted(s, " value=", value);
  return s;
}

std::string CheckPieces(const std::string& name, int checked) {
  std::string s;
  Quoted(s, " name =", name);
  // This attribute has its meaning by being present, so it is written without a value when the box
  // is ticked and left out otherwise.
  if (checked) s += " checked";
  return s;
}

// With no value typed the attribute is missing, and a browser then puts its own default label on
// the button.
std::string ButtonPieces(const std::string& name, const std::string& value) {
  std::string s;
  Quoted(s, " name =", name);
  Quoted(s, " value=", value);
  return s;
}

std::string TypePiece(const char* type) { return std::string(" type=\"") + type + "\""; }

// The index is the kind number used elsewhere: CInputDlg's m_nType selects from this table, and
// EditInputProperties tests for 0 to 5. A change of order here must be made there too.
const char* const kInputTypes[] = {"text", "password", "checkbox", "radio", "reset", "submit"};

// Takes the selection out (its tags stay) for commands that took its text.
bool ClearSelection(const CommandContext& ctx, bool tookText) {
  // Text that went into the field is deleted from the page, or it would stand there twice.
  // Otherwise only the selection mark is dropped and the text stays. With no selection there is
  // nothing to do, which counts as success.
  PageRecord& page = ctx.page();
  if (page.m_nSelEnd == -1) return true;
  if (tookText && page.m_nSelEnd > page.m_nCaret) return DeleteSelectionKeepTags(ctx.edit);
  page.m_nSelEnd = -1;
  return true;
}

// The element around the caret from its start tag (sought backwards from
// the caret itself) to the first visible character after its end tag.
// The first end tag of element `name` at or after `from`; -1 when none.
int NextEndTag(std::string_view text, int from, std::string_view name) {
  for (int pos = std::max(from, 0); static_cast<size_t>(pos) < text.size(); ++pos)
    if (IsNamedTagAt(text, pos, name, true)) return pos;
  return -1;
}

// The caret must already be inside the element: the nearest start tag at or before it is paired
// with the first end tag at or after it, without counting nested elements. A caret at the end of
// the text is brought back to the last character before the scan. When the result is false,
// `start` and `end` must not be used.
bool FindElementBounds(std::string_view text, int caret, std::string_view name, int& start, int& end) {
  int tag = -1;
  for (int pos = std::min(caret, static_cast<int>(text.size()) - 1); pos >= 1; --pos) {
    if (IsNamedTagAt(text, pos, name, false)) {
      tag = pos;
      break;
    }
  }
  if (tag < 0) return false;
  const int endTag = NextEndTag(text, caret, name);
  if (endTag < 0) return false;
  start = DeletionStartBefore(text, tag);
  end = DeletionEndAfter(text, endTag);
  return end > start;
}

}  // namespace

std::string ProposeFieldName(const CommandContext& ctx, const char* stem) {
  // The counter belongs to the document and goes up before the dialog opens, so a cancelled dialog
  // uses up its number. With the counter at 4, the stem "radio" gives "radio5".
  return stem + std::to_string(++ctx.edit.doc.m_nFieldNameCounter);
}

// A selection is wrapped in the new form, while without one an empty form is put in between line
// breaks. The dialog runs before Transact, so cancelling it leaves the page text alone.
bool NewForm(const CommandContext& ctx) {
  if (ctx.page().m_bCaretInForm) return false;  // forms do not nest
  CFormPropertiesDlg dlg;
  dlg.m_nMethod = 0;
  dlg.m_bDisableParent = 1;
  g_ParentButtonText.clear();
  if (GetElementDialogRunner().Run(dlg) != plat::IDOK) return false;
  // Method 1 is GET and any other value POST, so the 0 set above makes POST the dialog's starting
  // choice.
  std::string tag = std::string("<form method=\"") + (dlg.m_nMethod == 1 ? "GET" : "POST") + "\"";
  Quoted(tag, " action=", dlg.m_strAction);
  tag += ">";
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    if (page.m_nSelEnd != -1 && page.m_nSelEnd > page.m_nCaret) return WrapSelection(ctx, tag, "</form>", true);
    page.m_nSelEnd = -1;
    if (!EnsureLineBreakBefore(ctx.edit) || !EnsureLineBreakAfter(ctx.edit)) return false;
    if (!InsertText(ctx.edit, tag + "</form>", page.m_nCaret)) return false;
    // Seven is the length of "</form>": the caret steps back from behind the inserted text to
    // between the two tags, where the form's fields go.
    page.m_nCaret -= 7;
    return true;
  });
}

// Each case runs its dialog and only fills `start`, `contents` and `end`; the page is changed
// afterwards in one Transact call common to all fields. Returning false from a case therefore
// leaves the page text as it was.
bool InsertFormField(const CommandContext& ctx, FormField field) {
  if (!FieldAllowed(ctx.page())) return false;
  const std::string selected = SelectedText(ctx);
  // The selection as the user reads it, for the fields that show text as typed.
  const std::string selectedAsTyped = PageTextToUserText(selected);
  // An `end` that stays empty marks an input, which has no end tag and no contents, and makes the
  // shared insertion stop after `start`.
  std::string start, contents, end;  // contents: text area text or option lines
  bool tookText = true;
  auto run = [](CElementDialog& dlg, bool disableParent) {
    dlg.m_bDisableParent = disableParent ? 1 : 0;
    g_ParentButtonText.clear();
    return GetElementDialogRunner().Run(dlg) == plat::IDOK;
  };
  switch (field) {
    case FormField::kTextArea: {
      CTextAreaPropertiesDlg dlg;
      dlg.m_strContents = selectedAsTyped;
      dlg.m_strName = ProposeFieldName(ctx, "textarea");
      if (!run(dlg, true)) return false;
      // The name is written directly and not through Quoted, so this attribute is there even when
      // the user empties it.
      start = "<textarea name=\"" + PageValue(dlg.m_strName) + "\"";
      Quoted(start, " rows=", dlg.m_strRows);
      Quoted(start, " cols=", dlg.m_strColumns);
      start += ">";
      contents = UserTextToPageText(dlg.m_strContents, PageTextPlace::kFieldText);
      end = "</textarea>";
      break;
    }
    case FormField::kSelection: {
      CSelectPropertiesDlg dlg;
      dlg.m_strContents = selectedAsTyped;
      dlg.m_strName = ProposeFieldName(ctx, "select");
      if (!run(dlg, true)) return false;
      start = "<select name=\"" + PageValue(dlg.m_strName) + "\"";
      Quoted(start, " size=", dlg.m_strSize);
      if (dlg.m_bMultiple) start += " multiple";
      start += ">";
      // The first option's tag is written here because OptionLines puts its separator only between
      // lines. Empty contents give a select without options, not one with an empty option.
      if (!dlg.m_strContents.empty()) contents = "<option>" + OptionLines(dlg.m_strContents, "\r\n<option>");
      end = "</select>";
      break;
    }
    case FormField::kInput: {
      CInputDlg dlg;
      dlg.m_strValue = selectedAsTyped;
      dlg.m_strName = ProposeFieldName(ctx, "input");
      dlg.m_nType = 0;
      dlg.m_bChecked = 0;
      if (!run(dlg, true)) return false;
      start = "<input" + TextFieldPieces(dlg.m_strName, dlg.m_strSize, dlg.m_strMaxLength, dlg.m_strValue);
      if (dlg.m_bChecked) start += " checked";
      // A type outside 0 to 5 falls back to "text", which keeps the table index in range.
      start += TypePiece(kInputTypes[dlg.m_nType >= 0 && dlg.m_nType <= 5 ? dlg.m_nType : 0]) + ">";
      break;
    }
    case FormField::kText:
    case FormField::kPassword: {
      const bool password = field == FormField::kPassword;
      CTextInputFieldDlg text;
      CPasswordInputFieldDlg hidden;
      // The password dialog derives from the text one, so a single reference lets the same lines
      // fill and read whichever of the two is shown.
      CTextInputFieldDlg& dlg = password ? hidden : text;
      dlg.m_strValue = selectedAsTyped;
      dlg.m_strName = ProposeFieldName(ctx, password ? "password" : "textinput");
      if (!run(dlg, true)) return false;
      start = "<input" + TextFieldPieces(dlg.m_strName, dlg.m_strSize, dlg.m_strMaxLength, dlg.m_strValue) +
              TypePiece(password ? "password" : "text") + ">";
      break;
    }
    case FormField::kCheckbox:
    case FormField::kRadio: {
      const bool radio = field == FormField::kRadio;
      CCheckboxFieldDlg box;
      CRadioBoxFieldDlg button;
      CCheckboxFieldDlg& dlg = radio ? button : box;
      dlg.m_bChecked = 0;
      dlg.m_strName = ProposeFieldName(ctx, radio ? "radio" : "checkbox");
      // The checkbox's dialog keeps its Parent button; it inserts nothing.
      if (!run(dlg, radio)) return false;
      start = "<input" + CheckPieces(dlg.m_strName, dlg.m_bChecked) + TypePiece(radio ? "radio" : "checkbox") + ">";
      // These fields have no place for the selected text, so it must stay on the page;
      // ClearSelection then drops just the selection mark.
      tookText = false;
      break;
    }
    case FormField::kSubmit:
    case FormField::kReset: {
      const bool reset = field == FormField::kReset;
      CSubmitButtonDlg submit;
      CResetButtonDlg clear;
      CResetButtonDlg& dlg = reset ? clear : static_cast<CResetButtonDlg&>(submit);
      dlg.m_strValue = selectedAsTyped;
      dlg.m_strName = ProposeFieldName(ctx, reset ? "reset" : "submit");
      if (!run(dlg, true)) return false;
      start = "<input" + ButtonPieces(dlg.m_strName, dlg.m_strValue) + TypePiece(reset ? "reset" : "submit") + ">";
      break;
    }
  }
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    const PageEdit& e = ctx.edit;
    if (!ClearSelection(ctx, tookText)) return false;
    // InsertText gets the caret as it stands after the line break step, since `||` finishes its
    // left side first. Reading the caret into a variable beforehand could give a stale place.
    if (!EnsureLineBreakBefore(e) || !InsertText(e, start, page.m_nCaret)) return false;
    if (end.empty()) return true;
    // The caret ends after the whole field, so that typing follows it.
    if (field == FormField::kSelection && !contents.empty() && !EnsureLineBreakBefore(e)) return false;
    return InsertText(e, contents, page.m_nCaret) && EnsureLineBreakAfter(e) && InsertText(e, end, page.m_nCaret);
  });
}

// Puts in the start tag alone, since HTML lets an option go without its end tag, and the option's
// text can be typed behind it. A selection is dropped without deleting its text.
bool InsertSelectOption(const CommandContext& ctx) {
  const PageRecord& shown = ctx.page();
  if (!shown.m_bCaretInForm || !shown.m_bCaretInSelect) return false;
  return Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nSelEnd = -1;
    return EnsureLineBreakBefore(ctx.edit) && InsertText(ctx.edit, "<option>", page.m_nCaret);
  });
}

namespace {

// The property protocol for one start tag: the old tag goes, the new one
// takes its place, the caret ends behind it.
void RewriteStartTag(const CommandContext& ctx, const std::string& tag) {
  // The caret must stand at the old start tag, because that is the tag deleted. The element's
  // contents and end tag are not touched.
  Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nSelEnd = -1;
    return DeleteTagAtCaret(ctx.edit) && InsertText(ctx.edit, tag, page.m_nCaret);
  });
}

}  // namespace

// The type attribute picks the dialog, and the new tag is made of the dialog's values followed by
// the attributes it does not show. g_LastDialogResult is set to 0 first, so it stays 0 when no
// dialog fits the type.
void EditInputProperties(const CommandContext& ctx, const std::string& attrs) {
  const std::string type = AttributeValue(attrs, "type");
  int kind = -1;
  // Letter case is ignored, so "RADIO" gives kind 3; a type not in the table leaves -1.
  for (int i = 0; i < 6; ++i)
    if (EqualsNoCase(type, kInputTypes[i])) kind = i;
  g_LastDialogResult = 0;
  const std::string name = TypedAttributeValue(attrs, "name"), value = TypedAttributeValue(attrs, "value");
  std::string tag = "<input";
  if (kind == 0 || kind == 1) {
    CTextInputFieldDlg text;
    CPasswordInputFieldDlg password;
    CTextInputFieldDlg& dlg = kind == 1 ? password : text;
    dlg.m_strMaxLength = TypedAttributeValue(attrs, "maxlength");
    dlg.m_strName = name;
    dlg.m_strSize = TypedAttributeValue(attrs, "size");
    dlg.m_strValue = value;
    g_LastDialogResult = GetElementDialogRunner().Run(dlg);
    if (!Applies(g_LastDialogResult)) return;
    tag += TextFieldPieces(dlg.m_strName, dlg.m_strSize, dlg.m_strMaxLength, dlg.m_strValue) + TypePiece(kInputTypes[kind]);
    // The list must name every attribute already written above. One left out would be copied from
    // the old tag as well, and a value cleared in the dialog would come back.
    AppendKeptAttributes(tag, attrs, {"name", "size", "maxlength", "value", "type"});
  } else if (kind == 2 || kind == 3) {
    CCheckboxFieldDlg box;
    CRadioBoxFieldDlg radio;
    CCheckboxFieldDlg& dlg = kind == 3 ? radio : box;
    dlg.m_strName = name;
    dlg.m_bChecked = HasAttribute(attrs, "checked") ? 1 : 0;
    g_LastDialogResult = GetElementDialogRunner().Run(dlg);
    if (!Applies(g_LastDialogResult)) return;
    tag += CheckPieces(dlg.m_strName, dlg.m_bChecked) + TypePiece(kInputTypes[kind]);
    // "checked" has to be listed even when it was not written, or unticking the box would have no
    // effect.
    AppendKeptAttributes(tag, attrs, {"name", "checked", "type"});
  } else if (kind == 4 || kind == 5) {
    CResetButtonDlg reset;
    CSubmitButtonDlg submit;
    CResetButtonDlg& dlg = kind == 5 ? static_cast<CResetButtonDlg&>(submit) : reset;
    dlg.m_strName = name;
    dlg.m_strValue = value;
    g_LastDialogResult = GetElementDialogRunner().Run(dlg);
    if (!Applies(g_LastDialogResult)) return;
    tag += ButtonPieces(dlg.m_strName, dlg.m_strValue) + TypePiece(kInputTypes[kind]);
    AppendKeptAttributes(tag, attrs, {"name", "value", "type"});
  } else {
    return;  // hidden fields and inputs of no type have no dialog
  }
  RewriteStartTag(ctx, tag + ">");
}

// Replaces the start tag and the contents in one step and leaves the end tag in place. The caret
// must be at the start tag when this is called.
void EditTextAreaProperties(const CommandContext& ctx, const std::string& attrs) {
  g_LastDialogResult = 0;
  const std::string_view text = ctx.text();
  const int at = ctx.page().m_nCaret;
  const size_t gt = text.find('>', static_cast<size_t>(at));
  // The contents are text up to the end tag, markup included, as the page view reads them.
  const int endTag = gt == std::string_view::npos ? -1 : NextEndTag(text, static_cast<int>(gt) + 1, "textarea");
  // A text area whose contents run to the end of the text opens nothing.
  if (endTag < 0) return;
  const auto next = static_cast<size_t>(endTag);
  CTextAreaPropertiesDlg dlg;
  dlg.m_strName = TypedAttributeValue(attrs, "name");
  dlg.m_strRows = TypedAttributeValue(attrs, "rows");
  dlg.m_strColumns = TypedAttributeValue(attrs, "cols");
  // This is a view into the page text, so it holds only as long as the page is unchanged; it is
  // copied into `contents` before the replacement.
  const std::string_view written = text.substr(gt + 1, next - gt - 1);
  dlg.m_strContents = PageTextToUserText(written);
  // Kept to tell after the dialog whether the user changed the contents.
  const std::string shown = dlg.m_strContents;
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (!Applies(g_LastDialogResult)) return;
  std::string tag = "<textarea name=\"" + PageValue(dlg.m_strName) + "\"";
  Quoted(tag, " rows=", dlg.m_strRows);
  Quoted(tag, " cols=", dlg.m_strColumns);
  AppendKeptAttributes(tag, attrs, {"name", "rows", "cols"});
  tag += ">";
  // The old text runs from the start tag up to, but not including, the end tag. With `at` 100, '>'
  // at 109 and the end tag at 115, `written` is the 5 bytes from 110 and `oldText` the 15 from
  // 100.
  const std::string oldText(text.substr(static_cast<size_t>(at), next - static_cast<size_t>(at)));
  Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nSelEnd = -1;
    // Contents left as shown keep their bytes (a page from elsewhere may hold markup there).
    const std::string contents = dlg.m_strContents == shown ? std::string(written)
                                                            : UserTextToPageText(dlg.m_strContents, PageTextPlace::kFieldText);
    if (!ReplaceTextAt(ctx.edit, oldText, tag + contents, at)) return false;
    // The caret goes right behind the new start tag, before the contents.
    page.m_nCaret = at + static_cast<int>(tag.size());
    return true;
  });
}

void EditSelectProperties(const CommandContext& ctx, const std::string& attrs) {
  g_LastDialogResult = 0;
  const std::string_view text = ctx.text();
  const int at = ctx.page().m_nCaret;
  const size_t gt = text.find('>', static_cast<size_t>(at));
  size_t close = std::string_view::npos;
  // When the start tag has no '>', the scan begins at the end of the text and finds nothing, so
  // the function returns before `gt` is used as a position.
  for (size_t p = gt == std::string_view::npos ? text.size() : gt; p < text.size(); ++p)
    if (StartsWithNoCase(text.substr(p), "</select>")) {
      close = p;
      break;
    }
  // A select without its end tag opens nothing.
  if (close == std::string_view::npos) return;
  CSelectPropertiesDlg dlg;
  dlg.m_strName = TypedAttributeValue(attrs, "name");
  dlg.m_strSize = TypedAttributeValue(attrs, "size");
  dlg.m_bMultiple = HasAttribute(attrs, "multiple") ? 1 : 0;
  // Each option's text as typed, one a line.
  ShownOptions shown;
  std::string option;
  // Stores the option both as the user sees it and as the page has it, so that OptionLines can
  // give back the page text of lines left alone.
  const auto showOption = [&] {
    shown.emplace_back(PageTextToUserText(option), option);
    dlg.m_strContents += shown.back().first;
    option.clear();
  };
  for (size_t p = gt + 1; p < close; ++p) {
    if (StartsWithNoCase(text.substr(p), "<option>")) {
      // An option tag closes the option before it, if there was one. "<option>a<option>b" shows
      // nothing at the first tag, "a" and a line break at the second, and "b" after the loop.
      if (!dlg.m_strContents.empty() || !option.empty()) {
        showOption();
        dlg.m_strContents += "\r\n";
      }
      // The tag has eight characters; the loop's own step adds the last one.
      p += 7;
    } else if (text[p] != '\r' && text[p] != '\n') {
      // Line breaks in the page are left out because a line break in the dialog means a new
      // option.
      option += text[p];
    }
  }
  showOption();
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (!Applies(g_LastDialogResult)) return;
  std::string tag = "<select name=\"" + PageValue(dlg.m_strName) + "\"";
  Quoted(tag, " size=", dlg.m_strSize);
  if (dlg.m_bMultiple) tag += " multiple";
  AppendKeptAttributes(tag, attrs, {"name", "size", "multiple"});
  tag += ">";
  std::string element = tag;
  // The options are written back without line breaks between them: "a\r\nb" becomes
  // "<option>a<option>b". Only here are the shown options passed, since a new select has no
  // earlier page text to keep.
  if (!dlg.m_strContents.empty()) element += "<option>" + OptionLines(dlg.m_strContents, "<option>", shown);
  element += "</select>";
  // Nine is the length of "</select>". The end tag is part of the replaced text here, which is why
  // `element` writes its own.
  const std::string oldText(text.substr(static_cast<size_t>(at), close + 9 - static_cast<size_t>(at)));
  Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nSelEnd = -1;
    if (!ReplaceTextAt(ctx.edit, oldText, element, at)) return false;
    page.m_nCaret = at + static_cast<int>(tag.size());
    return true;
  });
}

// A select is tried first, then an input, then a text area. Select and text area go with their
// contents as one range, while an input is a single tag and is deleted as such.
bool DeleteFormElement(const CommandContext& ctx) {
  const PageRecord& page = ctx.page();
  const std::string_view text = ctx.text();
  int start = -1, end = -1;
  if (page.m_bCaretInSelect) {
    if (!FindElementBounds(text, page.m_nCaret, "select", start, end)) return false;
  } else if (page.m_bItemIsInput && page.m_nElementChainDepth > 0) {
    // The input the flag describes: the innermost element of the chain.
    const ElementChainEntry input = ElementChainAt(page, page.m_nElementChainDepth - 1);
    // The chain's offset is checked against the page text first, so an entry that does not point
    // at an input start tag deletes nothing.
    if (input.kind != kElementInput || !IsNamedTagAt(text, input.offset, "input", false)) return false;
    return Transact(ctx, [&] {
      PageRecord& p = ctx.page();
      // DeleteTagAtCaret works at the caret, which may be elsewhere, so it is moved to the input
      // first.
      p.m_nCaret = input.offset;
      p.m_nSelEnd = -1;
      if (!DeleteTagAtCaret(ctx.edit)) return false;
      ctx.edit.MarkModified();
      return true;
    });
  } else if (page.m_bCaretInTextarea) {
    if (!FindElementBounds(text, page.m_nCaret, "textarea", start, end)) return false;
  } else {
    return false;
  }
  return DeleteRangeRaw(ctx, start, end);
}

// Removes the form together with everything between its tags, fields and text alike. Nothing is
// deleted when either tag cannot be found.
bool DeleteForm(const CommandContext& ctx) {
  int start = -1, end = -1;
  if (!FindElementBounds(ctx.text(), ctx.page().m_nCaret, "form", start, end)) return false;
  return DeleteRangeRaw(ctx, start, end);
}
