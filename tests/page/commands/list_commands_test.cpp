// Lists, rules and breaks: exact bytes of each insert, property rewrite and
// list removal, with the caret and selection they leave.
#include <gtest/gtest.h>

#include <functional>

#include "command_fixture.h"
#include "page/commands/lists.h"
#include "page/dialogs/paragraph_dialogs.h"
#include "page/engine/page_record.h"
#include "page/engine/ascii_text.h"
#include "page/engine/tag_scanner.h"
#include "page/editing/undo.h"

namespace {

using cmdtest::CommandPage;
using cmdtest::ScriptedDialogs;

// Runs insert commands with the setting that skips their dialogs.
struct InsertWithDefaults {
  // The switch lives in the process-wide command services, so it outlasts the page. Holding it in
  // an object clears it again even when a test leaves early.
  InsertWithDefaults() { GetPageCommandServices().dialogOnInsert = 1; }
  // Writes 0 instead of a saved earlier value, so two of these must not overlap: the inner one's
  // end would bring the dialogs back for the outer one.
  ~InsertWithDefaults() { GetPageCommandServices().dialogOnInsert = 0; }
};

// One command run on one page. Both texts carry marks: '|' is the caret and '[' with ']' encloses
// the selection, so a case pins the bytes and the caret together.
struct Case {
  const char* before;
  // Holds either a plain command function such as InsertListItem or a lambda that fixes the extra
  // argument of one such as NewList.
  std::function<bool(const CommandContext&)> command;
  const char* after;
};

// Builds a fresh page per case, so no text, caret or undo state passes from one case to the next.
// The checks are EXPECTs, so a failing case still lets the later ones run; the trace names it by
// its starting text.
void RunCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->before);
    CommandPage page(c->before);
    // The command must report true, meaning it changed the page. Commands that are cancelled or
    // have nothing to do return false and are tested separately.
    EXPECT_TRUE(c->command(page.Context()));
    EXPECT_EQ(page.Marked(), c->after);
  }
}

TEST(ListCommands, InsertsWithTheirDefaults) {
  InsertWithDefaults defaults;
  ScriptedDialogs noDialog;  // the setting skips every insert dialog
  // Line breaks are added where the neighbouring text needs them. With "ab|cd" a break goes before
  // <ol> and another after </ol>, so "cd" starts its own line. With "ab|" at a line end the break
  // already there serves behind </ul>, and no second one is written. Definition lists differ: "y"
  // follows </dl> directly.
  const Case cases[] = {
      {"<body>\r\nab|cd\r\n</body>", [](auto& c) { return NewList(c, true); },
       "<body>\r\nab\r\n<ol>\r\n<li>|</ol>\r\ncd\r\n</body>"},
      {"<body>\r\nab|\r\n</body>", [](auto& c) { return NewList(c, false); },
       "<body>\r\nab\r\n<ul>\r\n<li>|</ul>\r\n</body>"},
      // A selection becomes the first item; the end tag goes behind the selected word.
      {"<body>\r\n<p>[abc] d\r\n</body>", [](auto& c) { return NewList(c, false); },
       "<body>\r\n<p>\r\n<ul>\r\n<li>\r\n[abc]</ul> d\r\n</body>"},
      {"<body>\r\nx|y\r\n</body>", InsertListItem, "<body>\r\nx\r\n<li>|y\r\n</body>"},
      {"<body>\r\nx|y\r\n</body>", NewDefinitionList, "<body>\r\nx\r\n<dl>|</dl>y\r\n</body>"},
      {"<body>\r\n[xy]z\r\n</body>", NewDefinitionList, "<body>\r\n<dl>[xy]</dl>z\r\n</body>"},
      {"<body>\r\nx|y\r\n</body>", [](auto& c) { return InsertDefinitionPart(c, false); },
       "<body>\r\nx\r\n<dl><dd>|</dl>y\r\n</body>"},
      {"<body>\r\n<dl><dt>a|b</dl>\r\n</body>", [](auto& c) { return InsertDefinitionPart(c, true); },
       "<body>\r\n<dl><dt>a\r\n<dt>|b</dl>\r\n</body>"},
      {"<body>\r\nx|y\r\n</body>", [](auto& c) { return InsertBreak(c, false); }, "<body>\r\nx\r\n<br>|\r\ny\r\n</body>"},
      {"<body>\r\nx|y\r\n</body>", [](auto& c) { return InsertBreak(c, true); }, "<body>\r\nx\r\n<p>|\r\ny\r\n</body>"},
      // Inside a text area a break is a line feed of the field's text.
      {"<body>\r\n<form><textarea>a|b</textarea></form>\r\n</body>", [](auto& c) { return InsertBreak(c, false); },
       "<body>\r\n<form><textarea>a\n|b</textarea></form>\r\n</body>"},
      {"<body>\r\n<form><textarea>a|b</textarea></form>\r\n</body>", [](auto& c) { return InsertBreak(c, true); },
       "<body>\r\n<form><textarea>a\n\n|b</textarea></form>\r\n</body>"},
      // The rule's defaults write no attribute at all.
      {"<body>\r\nx|y\r\n</body>", InsertHorizontalRule, "<body>\r\nx\r\n<hr>|\r\ny\r\n</body>"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// The counterpart of the test above with the dialogs left on. The values chosen go into the new
// tag without quotes, whereas editing an existing rule later writes them quoted.
TEST(ListCommands, InsertDialogsGiveTheirValuesUnquoted) {
  struct DialogCase {
    const char* before;
    int templateId;
    // Runs while the dialog is open: it checks the presets, then sets the fields as a user would.
    // The cast inside must fit templateId, since static_cast does not check the type.
    std::function<void(plat::Dialog&)> choose;
    std::function<bool(const CommandContext&)> command;
    const char* after;
  };
  const DialogCase cases[] = {
      {"<body>\r\nx|\r\n</body>", COrderedListPropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& o = static_cast<COrderedListPropertiesDlg&>(d);
         // A new list starts with type 0, which writes no type attribute; the run with defaults
         // above gives a bare <ol> for that reason.
         EXPECT_EQ(o.m_nType, 0);
         // An insert opens the dialog with its parent button disabled; there is no walk to an
         // enclosing element from here.
         EXPECT_EQ(o.m_bDisableParent, 1);
         // Type 1 becomes type=A and the start text goes in as typed, giving <ol type=A start=3>.
         o.m_nType = 1;
         o.m_strStart = "3";
       },
       [](auto& c) { return NewList(c, true); }, "<body>\r\nx\r\n<ol type=A start=3>\r\n<li>|</ol>\r\n</body>"},
      {"<body>\r\nx|\r\n</body>", CBulletedListPropertiesDlg::IDD,
       [](plat::Dialog& d) { static_cast<CBulletedListPropertiesDlg&>(d).m_nType = 1; },
       [](auto& c) { return NewList(c, false); }, "<body>\r\nx\r\n<ul type=circle>\r\n<li>|</ul>\r\n</body>"},
      {"<body>\r\nx|\r\n</body>", CHorizontalRulePropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& r = static_cast<CHorizontalRulePropertiesDlg&>(d);
         // The shadow is on by default and needs no attribute; turning it off below is what writes
         // noshade.
         EXPECT_EQ(r.m_bShadowed, 1);
         // Unit 0 is percent, so the width "50" entered below comes out as width=50%.
         EXPECT_EQ(r.m_nWidthUnit, 0);
         r.m_strWidth = "50";
         r.m_strHeight = "3";
         r.m_bShadowed = 0;
         // Alignment 1 is written as align=center; the preset 0 writes no align.
         r.m_nAlignment = 1;
       },
       InsertHorizontalRule, "<body>\r\nx\r\n<hr width=50% size=3 noshade align=center>|\r\n</body>"},
      {"<body>\r\nx|\r\n</body>", CClearBreakDlg::IDD,
       [](plat::Dialog& d) {
         // Side 0 is the preset, and side 1 chosen below gives clear=all.
         EXPECT_EQ(static_cast<CClearBreakDlg&>(d).m_nSide, 0);
         static_cast<CClearBreakDlg&>(d).m_nSide = 1;
       },
       InsertClearBreak, "<body>\r\nx\r\n<br clear=all>|\r\n</body>"},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.after);
    CommandPage page(c.before);
    ScriptedDialogs dialogs;
    // The lambda captures the case by reference, which holds because the dialog runs inside the
    // command call below, within the same pass of the loop.
    dialogs.Expect(c.templateId, [&](plat::Dialog& d) {
      // The label of the parent button is a global that the Element Properties walk fills. It has
      // to be empty for an insert, or the dialog would name a parent it cannot go to.
      EXPECT_TRUE(g_ParentButtonText.empty());
      c.choose(d);
      return plat::IDOK;
    });
    EXPECT_TRUE(c.command(page.Context()));
    EXPECT_EQ(page.Marked(), c.after);
  }
}

// Cancel has to be noticed before the page is touched: the commands return false, the marked text
// is unchanged, and no undo step is left that would take back nothing.
TEST(ListCommands, CancelChangesNothingAndLeavesNoUndoStep) {
  CommandPage page("<body>\r\nx|\r\n</body>");
  ScriptedDialogs dialogs;
  // The answers are scripted in the order in which the commands below open their dialogs: first
  // the break, then the list.
  dialogs.Expect(CClearBreakDlg::IDD, [](plat::Dialog&) { return plat::IDCANCEL; });
  dialogs.Expect(COrderedListPropertiesDlg::IDD, [](plat::Dialog&) { return plat::IDCANCEL; });
  EXPECT_FALSE(InsertClearBreak(page.Context()));
  EXPECT_FALSE(NewList(page.Context(), true));
  EXPECT_EQ(page.Marked(), "<body>\r\nx|\r\n</body>");
  EXPECT_FALSE(CanUndo(page.p.doc));
}

// One edit of an existing tag through its properties dialog, with the tag found at the caret.
struct PropertyCase {
  const char* before;  // the caret at the tag's '<'
  int templateId;
  std::function<void(plat::Dialog&)> check;  // sees the preset, makes the changes
  // The button that closes the dialog. IDOK and IDC_PARENT both write the changes, while IDCANCEL
  // drops them. For a list, IDOK also leaves the rewritten tag selected, and IDC_PARENT leaves
  // just the caret at its '<'.
  int result;
  const char* after;
};

// Takes the routine as a plain function pointer, so the lambdas passed in must not capture
// anything. Name and attributes are handed over ready parsed, because the routines under test do
// not look for the tag themselves.
void RunPropertyCases(const PropertyCase* begin, const PropertyCase* end,
                      void (*routine)(const CommandContext&, const std::string& attrs, const std::string& name)) {
  for (const PropertyCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->before);
    CommandPage page(c->before);
    std::string name, attrs;
    // Reads the tag that starts at the caret, which is why each starting text has its '|' right
    // before a '<'.
    ParseTag(page.p.doc.m_pText, page.p.doc.m_nLength, page.page().m_nCaret, name, attrs);
    ScriptedDialogs dialogs;
    dialogs.Expect(c->templateId, [&](plat::Dialog& d) {
      c->check(d);
      return c->result;
    });
    routine(page.Context(), attrs, name);
    // The routines return void, so this global is how a caller learns which button closed the
    // dialog, for instance to go on to the parent.
    EXPECT_EQ(g_LastDialogResult, c->result);
    EXPECT_EQ(page.Marked(), c->after);
  }
}

// Edited attributes are written first and unquoted, then the ones the dialog does not know,
// quoted: "type=a start=2 class=k" becomes type=A start=5 class="k". A kept value that holds
// &quot; goes back as the same reference, so it cannot end its quotes early.
TEST(ListProperties, ListsAndItemsKeepTheAttributesTheDialogDoesNotEdit) {
  const PropertyCase cases[] = {
      {"<body>\r\n|<ol type=a start=2 class=k>\r\n<li>x</ol>\r\n</body>", COrderedListPropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& o = static_cast<COrderedListPropertiesDlg&>(d);
         // The case of the attribute value counts here: type=a is 2 and type=A is 1.
         EXPECT_EQ(o.m_nType, 2);  // "a, b, c"
         EXPECT_EQ(o.m_strStart, "2");
         EXPECT_EQ(o.m_strCaption, "Ordered List Properties");
         o.m_nType = 1;
         o.m_strStart = "5";
       },
       plat::IDOK, "<body>\r\n[<ol type=A start=5 class=\"k\">]\r\n<li>x</ol>\r\n</body>"},
      {"<body>\r\n<ol>\r\n|<li type=A id=\"q&quot;\">x</ol>\r\n</body>", COrderedListPropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& o = static_cast<COrderedListPropertiesDlg&>(d);
         EXPECT_EQ(o.m_nType, 1);
         EXPECT_EQ(o.m_strCaption, "Ordered List Item Properties");
         // Setting the type to 0 removes the attribute. The item keeps its id, and the change is
         // written although the dialog is left by the parent button.
         o.m_nType = 0;
       },
       IDC_PARENT, "<body>\r\n<ol>\r\n|<li id=\"q&quot;\">x</ol>\r\n</body>"},
      {"<body>\r\n|<ol type=A>\r\n<li>x</ol>\r\n</body>", COrderedListPropertiesDlg::IDD,
       [](plat::Dialog& d) { static_cast<COrderedListPropertiesDlg&>(d).m_nType = 4; }, plat::IDCANCEL,
       "<body>\r\n|<ol type=A>\r\n<li>x</ol>\r\n</body>"},
  };
  RunPropertyCases(std::begin(cases), std::end(cases), [](const CommandContext& c, const std::string& a,
                                                          const std::string& n) {
    // One routine serves both the list and its items. The flag selects the caption, and the name
    // is lowered first so that a tag written as <LI> also counts as an item.
    EditOrderedListProperties(c, a, AsciiLowered(n) == "li");
  });
  const PropertyCase bulleted[] = {
      {"<body>\r\n|<ul TYPE=Square compact>\r\n<li>x</ul>\r\n</body>", CBulletedListPropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& b = static_cast<CBulletedListPropertiesDlg&>(d);
         // Attribute name and value are matched without regard to case here, so TYPE=Square reads
         // as 2.
         EXPECT_EQ(b.m_nType, 2);
         EXPECT_EQ(b.m_strCaption, "Bulleted List Properties");
         // Type 3 writes type=disc. The bare attribute compact, which the dialog does not edit,
         // comes back with an empty value as compact="".
         b.m_nType = 3;
       },
       plat::IDOK, "<body>\r\n[<ul type=disc compact=\"\">]\r\n<li>x</ul>\r\n</body>"},
  };
  RunPropertyCases(std::begin(bulleted), std::end(bulleted), [](const CommandContext& c, const std::string& a,
                                                                const std::string& n) {
    EditBulletedListProperties(c, a, AsciiLowered(n) == "li");
  });
}

// Reading splits one attribute over two fields, and writing joins them again: "50%" is shown as
// "50" with unit 0 and written as width="50%". The bare noshade has no value and stays unquoted.
TEST(RuleProperties, ReadsWidthUnitShadeAndAlignmentAndWritesThemQuoted) {
  const PropertyCase cases[] = {
      {"<body>\r\n|<hr width=50% noshade>\r\n</body>", CHorizontalRulePropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& r = static_cast<CHorizontalRulePropertiesDlg&>(d);
         EXPECT_EQ(r.m_strWidth, "50");
         EXPECT_EQ(r.m_nWidthUnit, 0);
         EXPECT_EQ(r.m_bShadowed, 0);
         EXPECT_EQ(r.m_nAlignment, 0);
       },
       plat::IDOK, "<body>\r\n|<hr width=\"50%\" noshade>\r\n</body>"},
      {"<body>\r\n|<hr width=300 size=4 align=RIGHT color=red>\r\n</body>", CHorizontalRulePropertiesDlg::IDD,
       [](plat::Dialog& d) {
         auto& r = static_cast<CHorizontalRulePropertiesDlg&>(d);
         EXPECT_EQ(r.m_strWidth, "300");
         // A width without a percent sign is unit 1, so 300 goes back as width="300" with nothing
         // added.
         EXPECT_EQ(r.m_nWidthUnit, 1);
         EXPECT_EQ(r.m_strHeight, "4");
         // No noshade in the tag means the shadow is on, and none is written.
         EXPECT_EQ(r.m_bShadowed, 1);
         // RIGHT is recognised in capitals as 2. The change to 1 below is written as
         // align="center", and the unknown color follows the edited attributes.
         EXPECT_EQ(r.m_nAlignment, 2);
         r.m_nAlignment = 1;
       },
       plat::IDOK, "<body>\r\n|<hr width=\"300\" size=\"4\" align=\"center\" color=\"red\">\r\n</body>"},
  };
  RunPropertyCases(std::begin(cases), std::end(cases),
                   [](const CommandContext& c, const std::string& a, const std::string&) { EditRuleProperties(c, a); });
}

TEST(ListRemoval, EntireListAndSingleItems) {
  // Removing a whole list turns its start and end tags into <p> and its own item tags into <br>,
  // with the caret behind the first <p>. Removing one item instead closes the list before that
  // item, so the items around it must still end up inside a list.
  const Case cases[] = {
      {"<body>\r\n<ul>\r\n<li>one\r\n<li>tw|o\r\n</ul>\r\nafter\r\n</body>", RemoveListFormatting,
       "<body>\r\n<p>|\r\n<br>\r\none\r\n<br>\r\ntwo\r\n<p>\r\nafter\r\n</body>"},
      // Nested lists stay as they are.
      {"<body>\r\n<ol>\r\n<li>|a<ul><li>b</ul>\r\n</ol>\r\nz\r\n</body>", RemoveListFormatting,
       "<body>\r\n<p>|\r\n<br>\r\na<ul><li>b</ul>\r\n<p>\r\nz\r\n</body>"},
      // The last item: the list ends before it and its end tag becomes a paragraph.
      {"<body>\r\n<ul>\r\n<li>one\r\n<li>tw|o\r\n</ul>\r\nafter\r\n</body>", RemoveListItemFormatting,
       "<body>\r\n<ul>\r\n<li>one\r\n</ul>|\r\ntwo\r\n<p>\r\nafter\r\n</body>"},
      // A middle item: the list is opened again before the next item.
      {"<body>\r\n<ul>\r\n<li>one\r\n<li>tw|o\r\n<li>three\r\n</ul>\r\n</body>", RemoveListItemFormatting,
       "<body>\r\n<ul>\r\n<li>one\r\n</ul>|\r\ntwo\r\n<ul><li>three\r\n</ul>\r\n</body>"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(ListRemoval, OutsideAListNothingHappens) {
  // Both commands get a page of their own. Outside a list they must return false and leave text,
  // caret and undo state alone, so that the menu commands can be chosen anywhere without marking
  // the page as changed.
  for (auto command : {RemoveListFormatting, RemoveListItemFormatting}) {
    CommandPage page("<body>\r\nplain te|xt\r\n</body>");
    EXPECT_FALSE(command(page.Context()));
    EXPECT_EQ(page.Marked(), "<body>\r\nplain te|xt\r\n</body>");
    EXPECT_FALSE(CanUndo(page.p.doc));
  }
}

}  // namespace
