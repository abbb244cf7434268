// Font Color, Font Face, Character Properties, Paragraph Properties and the
// marquee commands with scripted dialog answers: exact bytes afterwards.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "page/commands/char_properties.h"
#include "page/commands/element_properties.h"
#include "page/commands/tag_rewrite.h"
#include "page/dialogs/document_dialogs.h"
#include "platform/framework/cmd_ui.h"
#include "page/dialogs/char_dialogs.h"
#include "page/editing/undo.h"
#include "page/engine/page_record.h"

namespace {

using cmdtest::CommandPage;
using cmdtest::ScriptedDialogs;

// Runs the character, font, paragraph and marquee commands on small marked pages and compares the
// resulting bytes. In the dialog tests a ScriptedDialogs object must be in place before the
// command runs, because its constructor makes it the dialog runner. The command presets its
// dialog, the queued callback checks those presets or changes members, and the returned id decides
// what is written. The script's destructor reports unused answers, so each table case builds its
// own page and script. Several tests then restore one undo snapshot and expect none left, which
// shows that the command took a single step.
struct CharPropsCase {
  const char* before;
  int browserMode;
  std::function<void(CCharacterPropertiesDlg&)> answer;  // the user's changes
  const char* after;
};

TEST(CharacterProperties, ClearsTheSelectionsStylesAndBuildsTheChosenOnes) {
  // Captures the flag by value, since the returned callback is called long after this factory has
  // returned.
  auto bold = [](bool on) { return [on](CCharacterPropertiesDlg& d) { d.m_bBold = on; }; };
  const CharPropsCase cases[] = {
      // A b pair around part of the selection: unchecked it goes, checked the
      // whole selection gets one b element.
      {"<body>[a<b>b</b>c]</body>", 2, bold(false), "<body>[abc]</body>"},
      {"<body>[a<b>b</b>c]</body>", 2, bold(true), "<body><b>[abc]</b></body>"},
      // Beginning inside a bold run: the close tag moves to the selection start.
      {"<body><b>x[y</b>z]</body>", 2, bold(false), "<body><b>x</b>[yz]</body>"},
      // Two adjacent close tags inside both move to the start.
      {"<body><i><b>x[y</b></i>z]</body>", 2,
       [](CCharacterPropertiesDlg& d) { d.m_bBold = 0, d.m_bItalic = 0; }, "<body><i><b>x</b></i>[yz]</body>"},
      // Exactly the content of a b element, Bold kept and a colour chosen: b
      // again around the selection with the new font element inside it.
      {"<body><b>[ab]</b></body>", 2, [](CCharacterPropertiesDlg& d) { d.m_strColor = "Red"; },
       "<body><b><font color=\"Red\">[ab]</font></b></body>"},
      // "Default" writes no colour attribute; a size writes a font element.
      {"<body>[ab]</body>", 2, [](CCharacterPropertiesDlg& d) { d.m_strColor = "Default", d.m_nSize = 3; },
       "<body><font size=4>[ab]</font></body>"},
      {"<body>[ab]</body>", 1,
       [](CCharacterPropertiesDlg& d) { d.m_bBlink = 1, d.m_bUnderline = 1, d.m_strFace = "Arial"; },
       "<body><blink><u><font face=\"Arial\">[ab]</font></u></blink></body>"},
      // In big text the size is "Big"; kept, the element comes back around the selection.
      {"<body><big>[ab]</big></body>", 1, [](CCharacterPropertiesDlg& d) { EXPECT_EQ(d.m_nSize, 7); },
       "<body><big>[ab]</big></body>"},
      {"<body><big>[ab]</big></body>", 1, [](CCharacterPropertiesDlg& d) { d.m_nSize = 8; },
       "<body><small>[ab]</small></body>"},
  };
  for (const CharPropsCase& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before, c.browserMode);
    ScriptedDialogs dialogs;
    // The browser mode picks the dialog template, 224 for mode 1 and 225 for mode 2, and a
    // different id fails inside Run. The callback touches only the members a case names, so the
    // others keep their presets and are written back too: that is how the b element survives when
    // only a colour is chosen.
    dialogs.Expect(c.browserMode == 1 ? 224 : 225, [&c](plat::Dialog& d) {
      c.answer(static_cast<CCharacterPropertiesDlg&>(d));
      return plat::IDOK;
    });
    // With -1 as the size index no size is preset from outside, so the cases that choose no size
    // get no size attribute.
    EXPECT_TRUE(RunCharacterProperties(page.Context(), -1));
    EXPECT_EQ(page.Marked(), c.after);
    UndoSelection restored;
    EXPECT_TRUE(RestoreUndoSnapshot(page.p.doc, restored));
    EXPECT_FALSE(CanUndo(page.p.doc)) << "one undo step";
  }
}

TEST(CharacterProperties, PresetsFromTheCaretAndCancelChangesNothing) {
  CommandPage page("<body><font color=teal face=Verdana><b><i>[ab]</i></b></font></body>", 1);
  ScriptedDialogs dialogs;
  dialogs.Expect(224, [](plat::Dialog& dlg) {
    auto& d = static_cast<CCharacterPropertiesDlg&>(dlg);
    // Bold, italic, colour and face come from the elements around the selection. The size has no
    // element here and shows the index 4 passed to the command.
    EXPECT_EQ(d.m_bBold, 1);
    EXPECT_EQ(d.m_bItalic, 1);
    EXPECT_EQ(d.m_bUnderline, 0);
    EXPECT_EQ(d.m_nSize, 4);
    EXPECT_EQ(d.m_strColor, "teal");
    EXPECT_EQ(d.m_strFace, "Verdana");
    return plat::IDCANCEL;
  });
  // Taken before the command so that Cancel can be checked byte for byte; the undo check below
  // also rules out a snapshot made before the dialog opened.
  const std::string before = page.Text();
  EXPECT_FALSE(RunCharacterProperties(page.Context(), 4));
  EXPECT_EQ(page.Text(), before);
  EXPECT_FALSE(CanUndo(page.p.doc));
}

TEST(FontColor, PresetsNameOrValueAndAppliesTheChoice) {
  struct Case {
    const char* before;
    // Choice 0 goes with a colour name and 1 with a # value; the string not in use stays empty. An
    // unknown colour leaves choice 0 with both strings empty.
    int choice;
    const char* name;
    const char* value;
    const char* after;
  };
  const Case cases[] = {
      {"<body><font color=TEAL>a[b]c</font></body>", 0, "TEAL", "",
       "<body><font color=TEAL>a<font color=\"TEAL\">[b]</font>c</font></body>"},
      {"<body><font color=#10a0ff>a[b]c</font></body>", 1, "", "#10a0ff",
       "<body><font color=#10a0ff>a<font color=\"#10a0ff\">[b]</font>c</font></body>"},
      // An invalid colour presets nothing; OK with nothing chosen changes nothing.
      {"<body><font color=nonsense>a[b]c</font></body>", 0, "", "", "<body><font color=nonsense>a[b]c</font></body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before);
    ScriptedDialogs dialogs;
    dialogs.Expect(188, [&c](plat::Dialog& dlg) {
      auto& d = static_cast<CFontColorDlg&>(dlg);
      // The callback only checks and then answers OK, so the colour applied is the preset itself.
      // TEAL therefore comes back in the new font element with its capitals kept.
      EXPECT_EQ(d.m_nChoice, c.choice);
      EXPECT_EQ(d.m_strName, c.name);
      EXPECT_EQ(d.m_strValue, c.value);
      return plat::IDOK;
    });
    RunFontColor(page.Context());
    EXPECT_EQ(page.Marked(), c.after);
  }
}

TEST(FontFace, AnEmptyFaceChangesNothingAndTakesNoStep) {
  CommandPage page("<body>a[b]c</body>");
  ScriptedDialogs dialogs;
  dialogs.Expect(190, [](plat::Dialog& dlg) {
    auto& d = static_cast<CFontFaceDlg&>(dlg);
    // The list handed to RunFontFace must reach the dialog complete and in the same order.
    EXPECT_EQ(d.m_Faces, (std::vector<std::string>{"Sans", "Serif"}));
    // Clearing makes the answer empty whatever face was preset, so OK is pressed with nothing to
    // apply.
    d.m_strFace.clear();
    return plat::IDOK;
  });
  EXPECT_FALSE(RunFontFace(page.Context(), {"Sans", "Serif"}));
  EXPECT_EQ(page.Text(), "<body>abc</body>");
  EXPECT_FALSE(CanUndo(page.p.doc));
}

TEST(ParagraphProperties, RunsTheStyleAndTheAlignmentOnOk) {
  struct Case {
    const char* before;
    int browserMode;
    // What the dialog must show on opening, before the callback overwrites it; style and alignment
    // below are the user's answers. Alignment 2 is centre, style 1 gives h1 and style 0 gives no
    // heading.
    int shownAlignment;
    const char* note;
    int style, alignment;
    const char* after;
  };
  const Case cases[] = {
      {"<body>\r\n<p>A|b\r\n</body>", 1, 0, "Surrounding text is aligned left", 1, 2,
       "<body>\r\n<h1 align=center>Ab\r\n</h1>\r\n</body>"},
      // Explorer mode: Center centres the paragraph.
      {"<body>\r\n<p>A|b\r\n</body>", 2, 0, "Surrounding text is aligned left", 0, 2,
       "<body>\r\n<center>\r\nAb\r\n</center>\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before, c.browserMode);
    ScriptedDialogs dialogs;
    dialogs.Expect(222, [&c](plat::Dialog& dlg) {
      auto& d = static_cast<CParagraphPropertiesDlg&>(dlg);
      EXPECT_EQ(d.m_nAlignment, c.shownAlignment);
      EXPECT_EQ(d.m_strNote, c.note);
      EXPECT_EQ(d.m_nBrowserMode, c.browserMode);
      d.m_nStyle = c.style, d.m_nAlignment = c.alignment;
      return plat::IDOK;
    });
    EXPECT_TRUE(RunParagraphProperties(page.Context(), 0));
    EXPECT_EQ(page.Text(), c.after);
    // Style and alignment are two changes to the page, yet one restore must use up the whole undo
    // history.
    UndoSelection restored;
    EXPECT_TRUE(RestoreUndoSnapshot(page.p.doc, restored));
    EXPECT_FALSE(CanUndo(page.p.doc)) << "one undo step";
  }
}

TEST(Marquee, InsertWritesBareValuesAndPropertiesQuotedOnes) {
  CommandPage page("<body>a[bc]d</body>");
  ScriptedDialogs dialogs;
  dialogs.Expect(195, [](plat::Dialog& dlg) {
    auto& d = static_cast<CMarqueePropertiesDlg&>(dlg);
    // Presets for a new marquee: width unit 0 is percent and height unit 1 is a plain number, so
    // 50 and 20 below are written as 50% and 20. The Parent button is disabled because the element
    // does not exist yet.
    EXPECT_EQ(d.m_nDirection, 0);
    EXPECT_EQ(d.m_nLoop, 2);
    EXPECT_EQ(d.m_nWidthUnit, 0);
    EXPECT_EQ(d.m_nHeightUnit, 1);
    EXPECT_EQ(d.m_bDisableParent, 1);
    // Indexes turn into words in the tag: direction 1 becomes right, loop 0 once and behavior 2
    // alternate.
    d.m_nDirection = 1, d.m_nLoop = 0, d.m_nBehavior = 2, d.m_strWidth = "50", d.m_strHeight = "20";
    d.m_strDelay = "90", d.m_strBgColor = "red";
    return plat::IDOK;
  });
  EXPECT_TRUE(InsertMarquee(page.Context()));
  EXPECT_EQ(page.Marked(),
            "<body>a<marquee direction=right loop=once behavior=alternate width=50% height=20 scrolldelay=90 "
            "bgcolor=red>[bc]</marquee>d</body>");

  CommandPage edit("<body><marquee loop=7 width=40% id=m direction=RIGHT>|x</marquee></body>");
  // Position 6 is the < of the marquee tag, just after the six characters of <body>. The caret
  // moves there from the content so that it agrees with the tag scanned below.
  edit.page().m_nCaret = 6;
  // Takes over as the dialog runner while the first script is still alive; that one has already
  // used its only answer.
  ScriptedDialogs props;
  props.Expect(195, [](plat::Dialog& dlg) {
    auto& d = static_cast<CMarqueePropertiesDlg&>(dlg);
    // Values are read back into the dialog's form: RIGHT matches without regard to case, loop=7
    // becomes index 1 plus the count 7, and 40% splits into 40 and unit 0. The absent height falls
    // back to unit 1.
    EXPECT_EQ(d.m_nDirection, 1);
    EXPECT_EQ(d.m_nLoop, 1);
    EXPECT_EQ(d.m_strLoopCount, "7");
    EXPECT_EQ(d.m_strWidth, "40");
    EXPECT_EQ(d.m_nWidthUnit, 0);
    EXPECT_EQ(d.m_nHeightUnit, 1);
    d.m_nBehavior = 1, d.m_strAmount = "3";
    return IDC_PARENT;
  });
  // EditMarqueeProperties works from already parsed attributes, so the scan has to succeed first.
  ScannedTag tag;
  ASSERT_TRUE(ScanTagAtPos(edit.Text(), 6, tag));
  EditMarqueeProperties(edit.Context(), tag.attrs);
  EXPECT_EQ(g_LastDialogResult, IDC_PARENT);
  // Leaving through Parent still writes the changes. The dialog's own attributes come first in a
  // fixed order, and id, which it does not handle, is kept and moves to the end.
  EXPECT_EQ(edit.Text(),
            "<body><marquee direction=\"right\" loop=\"7\" behavior=\"slide\" width=\"40%\" scrollamount=\"3\" "
            "id=\"m\">x</marquee></body>");
}

}  // namespace

namespace {

TEST(Marquee, ElementPropertiesReachesItsDialogAndParentGoesOn) {
  CommandPage page("<body>\r\n<marquee loop=once>scr|olling</marquee>\r\n</body>", 2);  // an Explorer element
  ScriptedDialogs dialogs;
  // The order matters: answering Parent in the marquee dialog opens the enclosing body's dialog
  // next. Cancelling that second one must not take back the bgcolor already written by the first.
  dialogs
      .Expect(CMarqueePropertiesDlg::IDD,
              [](plat::Dialog& d) {
                auto& m = static_cast<CMarqueePropertiesDlg&>(d);
                EXPECT_EQ(m.m_nLoop, 0);
                EXPECT_EQ(m.m_bDisableParent, 0);
                m.m_strBgColor = "aqua";
                return IDC_PARENT;
              })
      .Expect(CInternetExplorerDocumentPropertiesDlg::IDD, [](plat::Dialog&) { return plat::IDCANCEL; });
  ShowElementProperties(page.p.view, false);
  EXPECT_EQ(page.Text(), "<body>\r\n<marquee loop=\"once\" bgcolor=\"aqua\">scrolling</marquee>\r\n</body>");
}

TEST(StyleCommandUpdate, ChecksByTheCaretOrTheWholeSelectionAndDisablesOnFramesets) {
  struct Case {
    const char* page;
    bool frameset;
    bool enabled;
    int checked;
  };
  const Case cases[] = {
      {"<body><b>a|b</b>c</body>", false, true, 1},
      {"<body>a|<b>b</b>c</body>", false, true, 0},
      {"<body><b>[ab</b>c]</body>", false, true, 0},  // a mixed selection is not bold
      {"<body><b>[ab]</b>c</body>", false, true, 1},
      {"<body><b>a|b</b>c</body>", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    CommandPage page(c.page);
    // Set straight on the record after layout, so the same markup can be tried as a frameset page.
    // The command must then be disabled and also unchecked, although the caret is in a b element.
    page.page().m_bFramesetPage = c.frameset ? 1 : 0;
    plat::CmdUI ui(32771);
    // The Update phase only asks for the command's state, which the handler reports through ui.
    page.p.view.OnCmdMsg(32771, plat::CmdPhase::Update, &ui);
    EXPECT_EQ(ui.enabled(), c.enabled);
    EXPECT_EQ(ui.check(), c.checked);
  }
}

}  // namespace

// With nothing selected the chosen styles open at the caret, so that what is
// typed next takes them; the tags around the caret stay whole.
TEST(CharacterProperties, WithNothingSelectedTheChosenStylesOpenAtTheCaret) {
  struct Case {
    const char* before;
    // Index 2 is written as size=3, one higher than the index, while -1 writes no font element.
    // The first case changes only bold, so its size comes from this preset alone.
    int sizeIndex;
    std::function<void(CCharacterPropertiesDlg&)> answer;
    const char* after;
  };
  auto bold = [](CCharacterPropertiesDlg& d) { d.m_bBold = 1; };
  const Case cases[] = {
      {"<body><p>row|\r\n<hr width=50%>\r\n</p></body>", 2, bold,
       "<body><p>row<b><font size=3>|</font></b>\r\n<hr width=50%>\r\n</p></body>"},
      {"<body><p>ab|c</p></body>", -1, [](CCharacterPropertiesDlg& d) { d.m_bBold = 1, d.m_bItalic = 1; },
       "<body><p>ab<b><i>|</i></b>c</p></body>"},
      {"<body><p>row|</p></body>", -1, bold, "<body><p>row<b>|</b></p></body>"},
      // A style left unchecked ends at the caret and begins again after it.
      {"<body><p><b>ab|c</b></p></body>", -1, [](CCharacterPropertiesDlg& d) { d.m_bBold = 0; },
       "<body><p><b>ab</b>|<b>c</b></p></body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before, 1);
    ScriptedDialogs dialogs;
    dialogs.Expect(224, [&c](plat::Dialog& d) {
      c.answer(static_cast<CCharacterPropertiesDlg&>(d));
      return plat::IDOK;
    });
    EXPECT_TRUE(RunCharacterProperties(page.Context(), c.sizeIndex));
    // Marked includes the caret, so this also proves that it stands inside the new elements, or
    // between the two b elements when bold was switched off.
    EXPECT_EQ(page.Marked(), c.after);
  }
}
