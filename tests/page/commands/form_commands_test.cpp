// Forms: the bytes each field insert, property routine and deletion writes,
// the one counter that proposes field names, and the guards of the form
// context flags.
#include <gtest/gtest.h>

#include <functional>

#include "command_fixture.h"
#include "page/commands/forms.h"
#include "page/commands/tag_rewrite.h"
#include "page/dialogs/form_dialogs.h"
#include "page/editing/undo.h"
#include "platform/framework/cmd_ui.h"

namespace {

using cmdtest::CommandPage;
using cmdtest::ScriptedDialogs;

// The cast is unchecked, so the class named must be the dialog's own or one of its bases. Which
// dialog arrives is settled by the template id given to Expect, so the two have to be changed
// together. Some cases name a class other than the one whose id they expect: CTextInputFieldDlg
// for the password template, CResetButtonDlg for the submit one.
template <class Dlg>
Dlg& As(plat::Dialog& d) {
  return static_cast<Dlg&>(d);
}

// One document serves all three inserts, so the number at the end of each proposed name shows how
// far the counter has moved: textinput0, radio1, checkbox2. A cancelled dialog does not give its
// number back, and the kind of field makes no difference to the count.
TEST(FormFields, OneCounterProposesEveryNameCancelledOrNot) {
  CommandPage page("<body>\r\n<form>\r\nx|\r\n</form>\r\n</body>");
  ScriptedDialogs dialogs;
  dialogs
      .Expect(CTextInputFieldDlg::IDD,
              [](plat::Dialog& d) {
                EXPECT_EQ(As<CTextInputFieldDlg>(d).m_strName, "textinput0");
                // The text dialog opens for an insert with its Parent button disabled; the
                // checkbox dialog below does not.
                EXPECT_EQ(As<CTextInputFieldDlg>(d).m_bDisableParent, 1);
                return plat::IDCANCEL;
              })
      .Expect(CRadioBoxFieldDlg::IDD,
              [](plat::Dialog& d) {
                EXPECT_EQ(As<CRadioBoxFieldDlg>(d).m_strName, "radio1");
                return plat::IDCANCEL;
              })
      .Expect(CCheckboxFieldDlg::IDD, [](plat::Dialog& d) {
        EXPECT_EQ(As<CCheckboxFieldDlg>(d).m_strName, "checkbox2");
        // The checkbox keeps its Parent button; Parent inserts nothing.
        EXPECT_EQ(As<CCheckboxFieldDlg>(d).m_bDisableParent, 0);
        // To an insert, leaving through Parent is the same as a cancel: it returns false and
        // writes nothing. The property routines differ, as they apply the fields when Parent is
        // the answer (see the password case further down).
        return IDC_PARENT;
      });
  // The order of these calls matters: it has to follow the script above, and the numbers in the
  // expected names depend on it.
  EXPECT_FALSE(InsertFormField(page.Context(), FormField::kText));
  EXPECT_FALSE(InsertFormField(page.Context(), FormField::kRadio));
  EXPECT_FALSE(InsertFormField(page.Context(), FormField::kCheckbox));
  // The marked text includes the caret, so this also shows that the caret did not move.
  EXPECT_EQ(page.Marked(), "<body>\r\n<form>\r\nx|\r\n</form>\r\n</body>");
  // The counter starts at -1 and goes up by one for each dialog opened, giving 0, 1 and 2. It
  // therefore holds the last number handed out, not the next one.
  EXPECT_EQ(page.p.doc.m_nFieldNameCounter, 2);
}

// Every case gets a page of its own, so the counter starts afresh and a proposed name ends in 0
// wherever the case does not overwrite it.
TEST(FormFields, InsertTheirTagsAtTheCaret) {
  struct Case {
    const char* what;
    const char* before;
    FormField field;
    int templateId;
    // Runs while the dialog is open, before OK is answered: it checks what the dialog was filled
    // with, types what the user would, or both.
    std::function<void(plat::Dialog&)> choose;
    const char* after;
  };
  // The expected bytes show the layout rules. A field starts on a new line: a break is added after
  // "ab" but not where one already stands. A select followed by text also gets a break behind it,
  // while an input does not, as "|yes" shows. An attribute whose dialog field is empty is left
  // out, so a radio button with its name cleared has only its type. Inputs are written with a
  // space before the = of name, text areas and selects without one.
  const Case cases[] = {
      {"text field", "<body>\r\n<form>ab|</form>\r\n</body>", FormField::kText, CTextInputFieldDlg::IDD,
       [](plat::Dialog& d) {
         As<CTextInputFieldDlg>(d).m_strName = "user";
         As<CTextInputFieldDlg>(d).m_strSize = "20";
       },
       "<body>\r\n<form>ab\r\n<input name =\"user\" size=\"20\" type=\"text\">|</form>\r\n</body>"},
      {"password field takes the selection as its value", "<body>\r\n<form>\r\n[se\"cret]\r\n</form>\r\n</body>",
       FormField::kPassword, CPasswordInputFieldDlg::IDD,
       [](plat::Dialog& d) {
         auto& f = As<CTextInputFieldDlg>(d);
         // The dialog shows the quote as it stands in the page; only the written attribute has
         // &quot;, since a bare quote would end the value early. The selected text moves into the
         // attribute and is gone from the page.
         EXPECT_EQ(f.m_strValue, "se\"cret");
         f.m_strMaxLength = "8";
       },
       "<body>\r\n<form>\r\n<input name =\"password0\" maxlength=\"8\" value=\"se&quot;cret\" type=\"password\">|\r\n"
       "</form>\r\n</body>"},
      {"checkbox checked; the selected text stays", "<body>\r\n<form>\r\n[yes]\r\n</form>\r\n</body>",
       FormField::kCheckbox, CCheckboxFieldDlg::IDD, [](plat::Dialog& d) { As<CCheckboxFieldDlg>(d).m_bChecked = 1; },
       "<body>\r\n<form>\r\n<input name =\"checkbox0\" checked type=\"checkbox\">|yes\r\n</form>\r\n</body>"},
      {"radio button", "<body>\r\n<form>\r\n|\r\n</form>\r\n</body>", FormField::kRadio, CRadioBoxFieldDlg::IDD,
       [](plat::Dialog& d) { As<CRadioBoxFieldDlg>(d).m_strName = ""; },
       "<body>\r\n<form>\r\n<input type=\"radio\">|\r\n</form>\r\n</body>"},
      {"submit button", "<body>\r\n<form>\r\n|\r\n</form>\r\n</body>", FormField::kSubmit, CSubmitButtonDlg::IDD,
       [](plat::Dialog& d) { As<CResetButtonDlg>(d).m_strValue = "Send"; },
       "<body>\r\n<form>\r\n<input name =\"submit0\" value=\"Send\" type=\"submit\">|\r\n</form>\r\n</body>"},
      {"reset button", "<body>\r\n<form>\r\n|\r\n</form>\r\n</body>", FormField::kReset, CResetButtonDlg::IDD,
       [](plat::Dialog&) {}, "<body>\r\n<form>\r\n<input name =\"reset0\" type=\"reset\">|\r\n</form>\r\n</body>"},
      {"input field of a chosen type", "<body>\r\n<form>\r\n|\r\n</form>\r\n</body>", FormField::kInput, CInputDlg::IDD,
       [](plat::Dialog& d) {
         auto& f = As<CInputDlg>(d);
         EXPECT_EQ(f.m_nType, 0);
         EXPECT_EQ(f.m_strName, "input0");
         // Type 3 is written as type="radio". The proposed name stays input0, because it was made
         // before the type was chosen.
         f.m_nType = 3;
         f.m_bChecked = 1;
         f.m_strValue = "v";
       },
       "<body>\r\n<form>\r\n<input name =\"input0\" value=\"v\" checked type=\"radio\">|\r\n</form>\r\n</body>"},
      {"text area with its contents; the caret behind the field", "<body>\r\n<form>\r\nx[one\r\ntwo]\r\n</form>\r\n</body>",
       FormField::kTextArea, CTextAreaPropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& f = As<CTextAreaPropertiesDlg>(d);
         // The selection becomes the contents with its line break intact, and ends up between the
         // tags instead of in front of the field.
         EXPECT_EQ(f.m_strContents, "one\r\ntwo");
         f.m_strRows = "3";
         f.m_strColumns = "40";
       },
       "<body>\r\n<form>\r\nx\r\n<textarea name=\"textarea0\" rows=\"3\" cols=\"40\">one\r\ntwo</textarea>|\r\n</form>\r\n"
       "</body>"},
      {"selection with two lines selected", "<body>\r\n<form>\r\n[red\r\ngreen]\r\n</form>\r\n</body>",
       FormField::kSelection, CSelectPropertiesDlg::IDD, [](plat::Dialog&) {},
       "<body>\r\n<form>\r\n<select name=\"select0\">\r\n<option>red\r\n<option>green</select>|\r\n</form>\r\n</body>"},
      {"selection with no options, multiple", "<body>\r\n<form>x|y</form>\r\n</body>", FormField::kSelection,
       CSelectPropertiesDlg::IDD,
       [](plat::Dialog& d) {
         As<CSelectPropertiesDlg>(d).m_bMultiple = 1;
         As<CSelectPropertiesDlg>(d).m_strSize = "4";
       },
       "<body>\r\n<form>x\r\n<select name=\"select0\" size=\"4\" multiple></select>|\r\ny</form>\r\n</body>"},
      {"selection whose options hold markup characters: written as text", "<body>\r\n<form>x|y</form>\r\n</body>",
       FormField::kSelection, CSelectPropertiesDlg::IDD,
       [](plat::Dialog& d) { As<CSelectPropertiesDlg>(d).m_strContents = "One & two\r\n<three>\r\ncaf\xc3\xa9"; },
       "<body>\r\n<form>x\r\n<select name=\"select0\">\r\n<option>One &amp; two\r\n<option>&lt;three&gt;\r\n"
       "<option>caf&eacute;</select>|\r\ny</form>\r\n</body>"},
      {"selection of text with references: shown as read", "<body>\r\n<form>\r\n[a &lt;b&gt;\r\nc]\r\n</form>\r\n</body>",
       FormField::kSelection, CSelectPropertiesDlg::IDD,
       [](plat::Dialog& d) { EXPECT_EQ(As<CSelectPropertiesDlg>(d).m_strContents, "a <b>\r\nc"); },
       "<body>\r\n<form>\r\n<select name=\"select0\">\r\n<option>a &lt;b&gt;\r\n<option>c</select>|\r\n</form>\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPage page(c.before);
    ScriptedDialogs dialogs;
    // The script takes the case by reference, which holds because the dialog opens within this
    // same pass of the loop.
    dialogs.Expect(c.templateId, [&](plat::Dialog& d) {
      c.choose(d);
      return plat::IDOK;
    });
    EXPECT_TRUE(InsertFormField(page.Context(), c.field));
    EXPECT_EQ(page.Marked(), c.after);
  }
}

// The three refusals: the caret outside a form, inside a select, and inside a text area.
TEST(FormFields, GuardsOfTheFormContext) {
  struct Case {
    const char* before;
    FormField field;
  };
  const Case cases[] = {
      {"<body>\r\nno fo|rm\r\n</body>", FormField::kText},
      {"<body>\r\n<form><select name=a>\r\n<option>x|</select></form>\r\n</body>", FormField::kText},
      {"<body>\r\n<form><textarea name=a>x|</textarea></form>\r\n</body>", FormField::kTextArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before);
    // Nothing is scripted, because the refusal has to come before a dialog opens.
    ScriptedDialogs none;
    EXPECT_FALSE(InsertFormField(page.Context(), c.field));
    EXPECT_EQ(page.Marked(), c.before);
    // Still the starting value: a refused insert must not use up a number, or the next field's
    // proposed name would skip one.
    EXPECT_EQ(page.p.doc.m_nFieldNameCounter, -1);
  }
}

// NewForm asks through its dialog, while InsertSelectOption writes its tag straight away; both
// share one signature and so one table.
TEST(Forms, NewFormAndSelectOption) {
  struct Case {
    const char* what;
    const char* before;
    std::function<bool(const CommandContext&)> command;
    std::function<void(CFormPropertiesDlg&)> choose;  // null: no dialog
    const char* after;
  };
  // With nothing selected the form gets a line of its own, with breaks added only where the page
  // has none, and the caret goes between its tags. Around a selection, a break goes before and
  // after the start tag but none behind the end tag, so "y" follows </form> directly, and the text
  // stays selected.
  const Case cases[] = {
      {"new form, nothing selected", "<body>\r\nab|cd\r\n</body>", NewForm, [](CFormPropertiesDlg&) {},
       "<body>\r\nab\r\n<form method=\"POST\">|</form>\r\ncd\r\n</body>"},
      {"get with an action", "<body>\r\n|\r\n</body>", NewForm,
       [](CFormPropertiesDlg& d) {
         // Method 1 is written as GET; 0, the value the dialog opens with, as POST. The action
         // attribute appears only when it is filled in.
         d.m_nMethod = 1;
         d.m_strAction = "/cgi/go";
       },
       "<body>\r\n<form method=\"GET\" action=\"/cgi/go\">|</form>\r\n</body>"},
      {"new form wraps a selection", "<body>\r\nx[abc]y\r\n</body>", NewForm, [](CFormPropertiesDlg&) {},
       "<body>\r\nx\r\n<form method=\"POST\">\r\n[abc]</form>y\r\n</body>"},
      {"select option", "<body>\r\n<form><select name=a>\r\n<option>x|</select></form>\r\n</body>", InsertSelectOption,
       nullptr, "<body>\r\n<form><select name=a>\r\n<option>x\r\n<option>|</select></form>\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPage page(c.before);
    ScriptedDialogs dialogs;
    // A case without a choose function scripts no dialog, as the select option needs none.
    if (c.choose)
      dialogs.Expect(CFormPropertiesDlg::IDD, [&](plat::Dialog& d) {
        auto& f = As<CFormPropertiesDlg>(d);
        EXPECT_EQ(f.m_nMethod, 0);
        EXPECT_EQ(f.m_bDisableParent, 1);
        c.choose(f);
        return plat::IDOK;
      });
    EXPECT_TRUE(c.command(page.Context()));
    EXPECT_EQ(page.Marked(), c.after);
  }
  // Forms do not nest; an option goes only into a select.
  for (const char* inside : {"<body>\r\n<form>\r\nx|\r\n</form>\r\n</body>"}) {
    // One page serves both refusals: its caret is inside a form, which stops NewForm, but not
    // inside a select, which stops InsertSelectOption.
    CommandPage page(inside);
    ScriptedDialogs none;
    EXPECT_FALSE(NewForm(page.Context()));
    EXPECT_FALSE(InsertSelectOption(page.Context()));
    EXPECT_EQ(page.Marked(), inside);
  }
}

// The start tag is written anew: lower-case name, the dialog's attributes in a fixed order, then
// those the dialog does not know, now quoted. In the first case id=k has no field in the dialog
// and comes out last as id="k". The caret moves from before the tag to behind it.
TEST(FormFields, PropertyRoutinesRewriteTheStartTagKeepingOtherAttributes) {
  struct Case {
    const char* what;
    const char* before;
    int templateId;  // 0: no dialog opens
    std::function<void(plat::Dialog&)> check;
    // The value the dialog returns, which must also be what g_LastDialogResult holds afterwards.
    // Where no dialog opens it is 0, so an answer from an earlier case must not linger: the hidden
    // field comes right after a case that ended in IDCANCEL.
    int answer;
    const char* after;
  };
  const Case cases[] = {
      {"text field", "<form>|<INPUT TYPE=text name=a size=5 maxlength=9 value=v id=k>x</form>", CTextInputFieldDlg::IDD,
       [](plat::Dialog& d) {
         auto& f = As<CTextInputFieldDlg>(d);
         EXPECT_EQ(f.m_strName, "a");
         EXPECT_EQ(f.m_strSize, "5");
         EXPECT_EQ(f.m_strMaxLength, "9");
         EXPECT_EQ(f.m_strValue, "v");
         EXPECT_EQ(f.m_bDisableParent, 0);
         // Emptying a field removes its attribute, so size=5 is missing from the rewritten tag.
         f.m_strSize = "";
       },
       plat::IDOK, "<form><input name =\"a\" maxlength=\"9\" value=\"v\" type=\"text\" id=\"k\">|x</form>"},
      {"password, applied through Parent", "<form>|<input type=password name=p>x</form>", CPasswordInputFieldDlg::IDD,
       [](plat::Dialog& d) { As<CTextInputFieldDlg>(d).m_strName = "q"; }, IDC_PARENT,
       "<form><input name =\"q\" type=\"password\">|x</form>"},
      {"checkbox", "<form>|<input type=checkbox name=c checked onclick=f()>x</form>", CCheckboxFieldDlg::IDD,
       [](plat::Dialog& d) {
         EXPECT_EQ(As<CCheckboxFieldDlg>(d).m_bChecked, 1);
         // Clearing the box drops the bare checked attribute, while onclick, unknown to the
         // dialog, is kept and gains quotes.
         As<CCheckboxFieldDlg>(d).m_bChecked = 0;
       },
       plat::IDOK, "<form><input name =\"c\" type=\"checkbox\" onclick=\"f()\">|x</form>"},
      {"radio", "<form>|<input type=Radio name=r>x</form>", CRadioBoxFieldDlg::IDD, [](plat::Dialog&) {}, plat::IDOK,
       "<form><input name =\"r\" type=\"radio\">|x</form>"},
      {"reset", "<form>|<input type=reset value=Clear>x</form>", CResetButtonDlg::IDD,
       [](plat::Dialog& d) { EXPECT_EQ(As<CResetButtonDlg>(d).m_strValue, "Clear"); }, plat::IDOK,
       "<form><input value=\"Clear\" type=\"reset\">|x</form>"},
      {"submit", "<form>|<input type=submit name=s>x</form>", CSubmitButtonDlg::IDD, [](plat::Dialog&) {}, plat::IDOK,
       "<form><input name =\"s\" type=\"submit\">|x</form>"},
      {"cancel changes nothing", "<form>|<input type=submit name=s>x</form>", CSubmitButtonDlg::IDD,
       [](plat::Dialog&) {}, plat::IDCANCEL, "<form>|<input type=submit name=s>x</form>"},
      {"a hidden field opens no dialog", "<form>|<input type=hidden name=h>x</form>", 0, nullptr, 0,
       "<form>|<input type=hidden name=h>x</form>"},
      {"nor does an input without a type", "<form>|<input name=h>x</form>", 0, nullptr, 0, "<form>|<input name=h>x</form>"},
      {"text area", "<form>|<textarea name=t rows=2 wrap=soft>old text</textarea></form>", CTextAreaPropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& f = As<CTextAreaPropertiesDlg>(d);
         EXPECT_EQ(f.m_strContents, "old text");
         EXPECT_EQ(f.m_strRows, "2");
         f.m_strColumns = "30";
         // Both the start tag and the text up to the end tag are replaced. The caret stops between
         // them, in front of the new contents.
         f.m_strContents = "new\r\ntext";
       },
       plat::IDOK, "<form><textarea name=\"t\" rows=\"2\" cols=\"30\" wrap=\"soft\">|new\r\ntext</textarea></form>"},
      {"select: options shown one a line, written without line breaks",
       "<form>|<select name=c>\r\n<option>a\r\n<OPTION>b\r\n</select>\r\n</form>", CSelectPropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& f = As<CSelectPropertiesDlg>(d);
         EXPECT_EQ(f.m_strName, "c");
         // The breaks around the options belong to the page's layout and are not shown as part of
         // their text: "b" comes without the one that follows it. On OK they are not put back,
         // unlike an insert, which starts each option on a new line.
         EXPECT_EQ(f.m_strContents, "a\r\nb");
         EXPECT_EQ(f.m_bMultiple, 0);
       },
       plat::IDOK, "<form><select name=\"c\">|<option>a<option>b</select>\r\n</form>"},
      {"select: an option with attributes is kept as text", "<form>|<select name=c multiple size=2><option value=1>a</select></form>",
       CSelectPropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& f = As<CSelectPropertiesDlg>(d);
         EXPECT_EQ(f.m_strContents, "<option value=1>a");
         EXPECT_EQ(f.m_bMultiple, 1);
         f.m_strContents += "\r\nz";
       },
       plat::IDOK, "<form><select name=\"c\" size=\"2\" multiple>|<option><option value=1>a<option>z</select></form>"},
      {"select: option text shown as typed and written as text",
       "<form>|<select name=c><option>One &amp; two<option>&lt;three&gt;<option>caf&#233;</select></form>",
       CSelectPropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& f = As<CSelectPropertiesDlg>(d);
         EXPECT_EQ(f.m_strContents, "One & two\r\n<three>\r\ncaf\xc3\xa9");
         // Lines left alone keep the bytes they had in the page, so caf&#233; stays a numeric
         // reference. The added line is encoded from what was typed, and the same letter there
         // becomes &eacute;.
         f.m_strContents += "\r\n<four> & caf\xc3\xa9";
       },
       plat::IDOK,
       "<form><select name=\"c\">|<option>One &amp; two<option>&lt;three&gt;<option>caf&#233;"
       "<option>&lt;four&gt; &amp; caf&eacute;</select></form>"},
      {"a select without its end tag opens nothing", "<form>|<select name=c><option>a</form>", 0, nullptr, 0,
       "<form>|<select name=c><option>a</form>"},
      {"a text area running to the end of the text opens nothing", "<form>|<textarea name=t>abc", 0, nullptr, 0,
       "<form>|<textarea name=t>abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPage page(c.before);
    ScriptedDialogs dialogs;
    // Template id 0 leaves the script empty, so check and answer are not used to run a dialog.
    if (c.templateId)
      dialogs.Expect(c.templateId, [&](plat::Dialog& d) {
        c.check(d);
        return c.answer;
      });
    // The routines do not look up the tag themselves but are handed its attributes, so the caret
    // in each case has to stand right before the tag's '<'.
    ScannedTag tag;
    ScanTagAtPos(page.Text(), page.page().m_nCaret, tag);
    const CommandContext ctx = page.Context();
    // The scanned name is compared in lower case, although the first case writes INPUT in
    // capitals. The last branch takes whatever is left, which in this table is only select.
    if (tag.name == "input") EditInputProperties(ctx, tag.attrs);
    else if (tag.name == "textarea") EditTextAreaProperties(ctx, tag.attrs);
    else EditSelectProperties(ctx, tag.attrs);
    EXPECT_EQ(g_LastDialogResult, c.answer);
    EXPECT_EQ(page.Marked(), c.after);
  }
}

// Deletion differs by kind. An input loses its tag and nothing else. A select, a text area or a
// form goes from start tag to end tag with its contents, along with the line break before it and
// the blanks and breaks after it: "x", the select, a break and " y" become "x|y". The caret lands
// where the removed part was. A form without an end tag is refused, as is a caret outside any form
// or field.
TEST(FormDeletion, RemovesTheFieldOrTheForm) {
  struct Case {
    const char* what;
    const char* before;
    bool (*command)(const CommandContext&);
    const char* after;  // null: nothing changes
  };
  const Case cases[] = {
      {"a text field loses only its tag", "<body>\r\n<form>\r\na|<input type=text name=t>b\r\n</form>\r\n</body>",
       DeleteFormElement, "<body>\r\n<form>\r\na|b\r\n</form>\r\n</body>"},
      {"a select goes with the line break before it", "<body>\r\n<form>\r\nx\r\n<select name=s>\r\n<option>o|</select>\r\n y\r\n</form>\r\n</body>",
       DeleteFormElement, "<body>\r\n<form>\r\nx|y\r\n</form>\r\n</body>"},
      {"a text area", "<body>\r\n<form>\r\nx\r\n<textarea name=t>ab|c</textarea>\r\n</form>\r\n</body>",
       DeleteFormElement, "<body>\r\n<form>\r\nx|</form>\r\n</body>"},
      {"nothing to delete outside a field", "<body>\r\n<form>\r\nx|y\r\n</form>\r\n</body>", DeleteFormElement, nullptr},
      {"a whole form", "<body>\r\nabc\r\n<form method=post>\r\nx|y\r\n</form>\r\n  z\r\n</body>", DeleteForm,
       "<body>\r\nabc|z\r\n</body>"},
      {"no form", "<body>\r\nx|y\r\n</body>", DeleteForm, nullptr},
      {"a form without its end tag", "<body>\r\n<form>\r\nx|y\r\n</body>", DeleteForm, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPage page(c.before);
    // Cleared first, so that the flag read below can only come from the command.
    page.p.doc.SetModifiedFlag(false);
    EXPECT_EQ(c.command(page.Context()), c.after != nullptr);
    EXPECT_EQ(page.Marked(), c.after ? c.after : c.before);
    // Modified only when something was deleted, and then one undo step brings it back.
    EXPECT_EQ(page.p.doc.IsModified(), c.after != nullptr);
    // A refused command must leave no undo step behind, or the user's next undo would appear to do
    // nothing.
    EXPECT_EQ(CanUndo(page.p.doc), c.after != nullptr);
    if (c.after) {
      UndoSelection restored;
      // Called just once: the whole deletion, tags, contents and blanks together, has to come back
      // in a single step.
      ASSERT_TRUE(RestoreUndoSnapshot(page.p.doc, restored));
      // Only the text is compared; ParseMarked takes the caret mark out of the page the case began
      // with.
      EXPECT_EQ(page.Text() + "", edittest::ParseMarked(c.before).text);
    }
  }
}

}  // namespace

namespace {

// Checks only whether a command is offered at the caret, not what it does.
TEST(TableAndFormCommands, AreEnabledByTheCaretsContext) {
  struct Case {
    const char* page;
    unsigned id;
    bool enabled;
  };
  // Being offered is not the same as being accepted: inside a select, 34059 is enabled while 34054
  // is not, yet InsertFormField refuses a text field there (see GuardsOfTheFormContext). For 33165
  // the caret has to be at a field, either right before an input's tag or within a text area;
  // plain text in a form is not enough.
  const Case cases[] = {
      {"<body>\r\nx|\r\n</body>", 32818, false},  // New Cell outside a table
      {"<body>\r\n<table><tr><td>a|</td></tr></table>\r\n</body>", 32818, true},
      {"<body>\r\n<table><tr><td>a</td></tr></table>|\r\n</body>", 33180, false},
      {"<body>\r\nx|\r\n</body>", 32817, true},  // New Table button
      {"<body>\r\nx|\r\n</body>", 33053, true},  // New Form button
      {"<body>\r\nx|\r\n</body>", 34059, false},  // Text Field outside a form
      {"<body>\r\n<form>x|</form>\r\n</body>", 34059, true},
      {"<body>\r\n<form>x|</form>\r\n</body>", 34054, true},  // Text Area
      {"<body>\r\n<form><select name=a><option>x|</select></form>\r\n</body>", 34054, false},
      {"<body>\r\n<form><select name=a><option>x|</select></form>\r\n</body>", 34057, true},  // Select Option
      {"<body>\r\n<form>x|</form>\r\n</body>", 34057, false},
      {"<body>\r\n<form><select name=a><option>x|</select></form>\r\n</body>", 34059, true},
      {"<body>\r\n<form>x|</form>\r\n</body>", 33165, false},  // Delete Form Element
      {"<body>\r\n<form>|<input type=text name=a></form>\r\n</body>", 33165, true},
      {"<body>\r\n<form><textarea>x|</textarea></form>\r\n</body>", 33165, true},
      {"<body>\r\n<form>x|</form>\r\n</body>", 33166, true},  // Delete Form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.id));
    CommandPage page(c.page);
    plat::CmdUI ui(c.id);
    // Only the update phase is sent, so the view sets the state of the item and no command runs or
    // opens a dialog.
    page.p.view.OnCmdMsg(c.id, plat::CmdPhase::Update, &ui);
    EXPECT_EQ(ui.enabled(), c.enabled);
  }
}

}  // namespace
