// Dialogs built from templates, run headless through the scripted responder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

#include "platform/gdi/dc.h"
#include "platform/gdi/qt_dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/owner_draw.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "platform/ui/ui_text.h"

namespace {

using plat::Dialog;
using plat::Responder;

// This must equal the "id" inside kTemplate: the dialog is built by this number and the scripted
// responder matches its steps by it.
constexpr int kTestDialog = 9951;

// Each rect is x, y, width, height in dialog units, not pixels. The "group" flag on 1103 starts
// the radio group and the one on 1106 ends it, so 1103 to 1105 exclude one another. Control 1109
// carries markup and a doubled ampersand so that a test can tell plain text from rich text.
const char* kTemplate = R"({
  "id": 9951, "caption": "Test Properties", "size": [200, 120],
  "controls": [
    {"id": 1100, "kind": "edit", "rect": [10, 10, 60, 12], "styles": ["group", "tabstop"]},
    {"id": 1101, "kind": "edit", "rect": [10, 26, 60, 12], "styles": ["tabstop"]},
    {"id": 1102, "kind": "check", "text": "&Bold", "rect": [10, 42, 60, 10], "styles": ["tabstop"]},
    {"id": 1103, "kind": "radio", "text": "Left", "rect": [80, 10, 50, 10], "styles": ["group", "tabstop"]},
    {"id": 1104, "kind": "radio", "text": "Center", "rect": [80, 22, 50, 10]},
    {"id": 1105, "kind": "radio", "text": "Right", "rect": [80, 34, 50, 10]},
    {"id": 1106, "kind": "combo-droplist", "rect": [10, 56, 60, 60], "styles": ["group", "tabstop"]},
    {"id": 1107, "kind": "combo-dropdown", "rect": [80, 56, 60, 60], "styles": ["tabstop", "sort"]},
    {"id": 1108, "kind": "listbox", "rect": [10, 72, 60, 30], "styles": ["tabstop"]},
    {"id": 1109, "kind": "static", "text": "<b>A&&B</b>", "rect": [80, 90, 60, 10]},
    {"id": 1028, "kind": "ownerdraw-button", "text": "Parent", "rect": [145, 50, 50, 28], "styles": ["tabstop"]},
    {"id": 1, "kind": "defbutton", "text": "OK", "rect": [145, 10, 50, 14], "styles": ["group", "tabstop"]},
    {"id": 2, "kind": "button", "text": "Cancel", "rect": [145, 28, 50, 14], "styles": ["tabstop"]}
  ]})";

// Ties one member to each kind of control through DoDataExchange and logs each command that
// arrives. Tests set the members before DoModal, let a script work the controls, then read the
// members and the log.
class CTestDlg : public Dialog {
 public:
  // Every instance registers the same template again, so registering an id a second time has to
  // succeed. The base gets only the id here, before the template is registered, and so must not
  // need the template until the dialog is run or created.
  CTestDlg() : Dialog(kTestDialog) { EXPECT_TRUE(plat::RegisterDialogTemplate(kTemplate)); }

  int m_count = 0;
  std::string m_name;
  int m_bold = 0;
  // Zero-based position in the radio group counted from 1103, so 1 means 1104 and 2 means 1105.
  int m_align = -1;
  int m_size = -1;
  std::string m_font;
  int m_disableParent = 0;
  std::vector<std::pair<int, int>> commands;
  int drawCalls = 0;
  plat::Rect drawRect;
  int ticks = 0;
  // Points at a flag owned by the test, which must outlive the dialog. It stays null where nobody
  // watches the destruction.
  bool* destroyed = nullptr;

  ~CTestDlg() override {
    if (destroyed) *destroyed = true;
  }

  // The lists are filled before the base call because the members are carried into the controls
  // during start-up: index 2 in m_size needs three entries to exist, and m_font is looked up among
  // the entries of 1107.
  bool OnInitDialog() override {
    for (const char* s : {"Small", "Medium", "Large"}) AddString(1106, s);
    for (const char* s : {"Times", "Arial", "Courier"}) AddString(1107, s);
    for (const char* s : {"one", "two"}) AddString(1108, s);
    Dialog::OnInitDialog();
    if (m_disableParent) EnableWindow(1028, false);
    return true;
  }
  // Runs in both directions, members to controls at the start and controls to members on
  // UpdateData(true). DDV_MaxChars is given no control id, so it has to follow directly the
  // DDX_Text of the field it limits.
  void DoDataExchange(plat::DataExchange& dx) override {
    plat::DDX_Text(dx, 1100, m_count);
    plat::DDX_Text(dx, 1101, m_name);
    plat::DDV_MaxChars(dx, m_name, 8);
    plat::DDX_Check(dx, 1102, m_bold);
    plat::DDX_Radio(dx, 1103, m_align);
    plat::DDX_CBIndex(dx, 1106, m_size);
    plat::DDX_CBString(dx, 1107, m_font);
  }
  // Commands are logged before they are handled, so the log also holds those that end the dialog.
  // Button 1028 reads the controls first and ends the dialog with its own id only if that
  // succeeds; a bad field leaves it open. Other commands go to the base class, which gives OK and
  // Cancel their usual meaning.
  void OnCommand(int id, int code) override {
    commands.emplace_back(id, code);
    if (id == 1028 && code == plat::BN_CLICKED) {
      if (UpdateData(true)) EndDialog(1028);
      return;
    }
    Dialog::OnCommand(id, code);
  }
  // Fills the whole item with one pure colour, so a test can check a single pixel, and keeps the
  // rectangle for comparison with the widget's size.
  void OnDrawItem(int id, plat::DrawItemStruct& item) override {
    ++drawCalls;
    drawRect = item.rcItem;
    item.dc->FillSolidRect(item.rcItem, plat::RGB(255, 0, 0));
  }
  void OnTimer(int) override { ++ticks; }

  // Searches the whole log without regard to order or repeats, so a test that asks about a new
  // event should clear the log first.
  bool Saw(int id, int code) const {
    return std::find(commands.begin(), commands.end(), std::make_pair(id, code)) != commands.end();
  }
};

TEST(DialogTest, OkExchangesDataBothWays) {
  CTestDlg dlg;
  dlg.m_count = 5;
  dlg.m_name = "old";
  dlg.m_align = 1;
  dlg.m_size = 2;
  dlg.m_font = "ari";   // selects the first entry beginning with it
  Responder r;
  // The script runs while the dialog is up. Its first checks see what the members put into the
  // controls, and the value it returns acts as the button pressed, here OK, which carries the
  // edited controls back to the members.
  r.Dialog(kTestDialog, [](Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1100), "5");
    EXPECT_EQ(d.GetDlgItemText(1101), "old");
    EXPECT_EQ(d.GetCheckedRadioButton(1103, 1105), 1104);
    EXPECT_EQ(d.GetCurSel(1106), 2);
    EXPECT_EQ(d.GetDlgItemText(1107), "Arial");
    EXPECT_EQ(d.GetFocusId(), 1100);   // the first tab stop
    // The blanks around the number are accepted, so -42 comes back.
    d.SetDlgItemText(1100, " -42 ");
    d.SetDlgItemText(1101, "new");
    d.CheckDlgButton(1102, plat::BST_CHECKED);
    d.CheckRadioButton(1103, 1105, 1105);
    d.SetCurSel(1106, 0);
    // This name is in no list entry. A drop-down combo has an edit part, so m_font receives the
    // typed text rather than a selection.
    d.SetDlgItemText(1107, "Verdana");
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_count, -42);
  EXPECT_EQ(dlg.m_name, "new");
  EXPECT_EQ(dlg.m_bold, 1);
  EXPECT_EQ(dlg.m_align, 2);
  EXPECT_EQ(dlg.m_size, 0);
  EXPECT_EQ(dlg.m_font, "Verdana");
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].caption, "Test Properties");
  EXPECT_TRUE(r.Done());
}

TEST(DialogTest, EndingsGiveTheirResults) {
  struct Case {
    const char* name;
    std::function<int(Dialog&)> act;
    int result;
    bool exchanged;
  };
  // The last column says whether the controls are copied to the members. Only the 1028 button does
  // so here, through UpdateData(true) in OnCommand; EndDialog called directly skips OnCommand and
  // its transfer. The actions that close the dialog themselves return 0, as no button is left to
  // press.
  const Case cases[] = {
    {"cancel button", [](Dialog&) { return plat::IDCANCEL; }, plat::IDCANCEL, false},
    {"escape", [](Dialog& d) { d.PressEscape(); return 0; }, plat::IDCANCEL, false},
    {"close box", [](Dialog& d) { d.PressClose(); return 0; }, plat::IDCANCEL, false},
    {"parent button", [](Dialog&) { return 1028; }, 1028, true},
    {"own id", [](Dialog& d) { d.EndDialog(1266); return 0; }, 1266, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog for each case keeps an ended state or an already exchanged name from reaching
    // the next one.
    CTestDlg dlg;
    dlg.m_name = "before";
    Responder r;
    r.Dialog(kTestDialog, [&](Dialog& d) {
      d.SetDlgItemText(1101, "after");
      return c.act(d);
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.m_name, c.exchanged ? "after" : "before");
  }
}

TEST(DialogTest, BadIntegerComplainsAndKeepsTheDialogOpen) {
  plat::SetApplicationTitle("Parvelle");
  CTestDlg dlg;
  Responder r;
  // Three questions are expected in order: the dialog, the complaint about the number, then the
  // same dialog again because it did not end. The steps are answers in a queue, so their order
  // here is the order in which they are used.
  r.Dialog(kTestDialog, [](Dialog& d) {
     d.SetDlgItemText(1100, "12x");
     // Focus is moved away on purpose. Finding it on 1100 later then proves that the failed
     // exchange put it back, not that it had never left.
     d.SetFocus(1101);
     return plat::IDOK;
   })
   .MessageBox(plat::IDOK)
   .Dialog(kTestDialog, [](Dialog& d) {
     EXPECT_FALSE(d.IsEnded());
     EXPECT_EQ(d.GetFocusId(), 1100);   // back on the faulty field
     EXPECT_EQ(d.GetDlgItemText(1100), "12x");
     d.SetDlgItemText(1100, "12");
     return plat::IDOK;
   });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_count, 12);
  ASSERT_EQ(r.asked().size(), 3u);
  EXPECT_EQ(r.asked()[1].kind, plat::AskKind::MessageBox);
  EXPECT_EQ(r.asked()[1].text, "Please enter an integer.");
  // The mask keeps the icon bits and drops the button set, so the check does not depend on which
  // buttons the box has.
  EXPECT_EQ(r.asked()[1].type & 0xF0, plat::MB_ICONEXCLAMATION);
  EXPECT_EQ(r.asked()[1].caption, "Parvelle");
}

TEST(DialogTest, LengthLimitStopsTyping) {
  CTestDlg dlg;
  Responder r;
  r.Dialog(kTestDialog, [](Dialog& d) {
    // Nine characters are typed against the limit of 8 set by DDV_MaxChars. The ninth is dropped
    // as it is typed, so OK then finds a valid name and no message box is needed.
    d.UserType(1101, "123456789");
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_name, "12345678");
}

TEST(DialogTest, IntegerRule) {
  // Blanks at either end and one sign are allowed, but blanks inside, other characters and an
  // empty text are not. The limits are exact: 2147483647 passes and 2147483648, one more, is
  // refused rather than wrapped. For refused texts the value column is not compared.
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
    {"42", true, 42}, {"  7  ", true, 7}, {"-13", true, -13}, {"+5", true, 5},
    {"-2147483648", true, INT_MIN}, {"2147483647", true, INT_MAX}, {"2147483648", false, 0},
    {"", false, 0}, {"   ", false, 0}, {"-", false, 0}, {"12x", false, 0}, {"1 2", false, 0},
    {"0x10", false, 0}, {"1.5", false, 0},
  };
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(plat::ParseDialogInt(c.text, true, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  int v = 0;
  // With false as the second argument a negative number is refused, though "-13" passes above with
  // true.
  EXPECT_FALSE(plat::ParseDialogInt("-1", false, v));
}

TEST(DialogTest, NotificationsComeFromUserActionsLikeOnWindows) {
  CTestDlg dlg;
  Responder r;
  r.Dialog(kTestDialog, [&dlg](Dialog& d) {
    // Start-up also sets control texts, which can log changes of its own, so the log is emptied
    // before the first check. Here dlg and d are the same object.
    dlg.commands.clear();
    d.SetCurSel(1106, 1);                 // programmatic: no notification
    d.SetCurSel(1108, 1);
    EXPECT_TRUE(dlg.commands.empty());
    d.UserSelect(1106, 2);
    EXPECT_TRUE(dlg.Saw(1106, plat::CBN_SELCHANGE));
    d.UserType(1107, "Cou");
    EXPECT_TRUE(dlg.Saw(1107, plat::CBN_EDITCHANGE));
    d.SetDlgItemText(1101, "x");          // edits report every change
    EXPECT_TRUE(dlg.Saw(1101, plat::EN_CHANGE));
    d.UserDoubleClick(1108, 0);
    EXPECT_TRUE(dlg.Saw(1108, plat::LBN_SELCHANGE));
    EXPECT_TRUE(dlg.Saw(1108, plat::LBN_DBLCLK));
    d.ClickButton(1102);
    EXPECT_TRUE(dlg.Saw(1102, plat::BN_CLICKED));
    EXPECT_EQ(d.IsDlgButtonChecked(1102), plat::BST_CHECKED);
    // The last button is checked first so that the click on 1103 has something to uncheck.
    d.CheckRadioButton(1103, 1105, 1105);
    d.ClickButton(1103);                  // an auto radio unchecks the rest of its group
    EXPECT_EQ(d.GetCheckedRadioButton(1103, 1105), 1103);
    EXPECT_EQ(d.IsDlgButtonChecked(1105), plat::BST_UNCHECKED);
    return plat::IDCANCEL;
  });
  dlg.DoModal();
}

TEST(DialogTest, ComboAndListOperations) {
  CTestDlg dlg;
  Responder r;
  r.Dialog(kTestDialog, [](Dialog& d) {
    // 1107 is sorted: Arial, Courier, Times.
    EXPECT_EQ(d.AddString(1107, "beta"), 1);
    // The sort ignores case: "beta" goes between "Arial" and "Courier", giving Arial 0, beta 1,
    // Courier 2, Times 3, the positions used by the checks below.
    EXPECT_EQ(d.GetLBText(1107, 0), "Arial");
    EXPECT_EQ(d.GetLBText(1107, 1), "beta");
    // An exact search ignores case but needs the whole text, so "TIMES" finds index 3 and "Tim"
    // finds nothing. Starting at -1 searches from the first entry.
    EXPECT_EQ(d.FindStringExact(1107, -1, "TIMES"), 3);
    EXPECT_EQ(d.FindStringExact(1107, -1, "Tim"), -1);
    // The search begins after index 1, tries Courier and Times, then returns to the start and
    // finds Arial at 0.
    EXPECT_EQ(d.FindString(1107, 1, "a"), 0);   // wraps round past the end
    EXPECT_EQ(d.SelectString(1107, -1, "cou"), 2);
    EXPECT_EQ(d.GetDlgItemText(1107), "Courier");
    d.SetItemData(1107, 2, 77);
    EXPECT_EQ(d.GetItemData(1107, 2), 77);
    EXPECT_EQ(d.InsertString(1106, 0, "Tiny"), 0);   // droplist is not sorted
    EXPECT_EQ(d.GetCount(1106), 4);
    // The result is the number of entries left, 4 - 1 = 3, and -1 reports an index out of range.
    EXPECT_EQ(d.DeleteString(1106, 0), 3);
    EXPECT_EQ(d.DeleteString(1106, 9), -1);
    d.SetDlgItemText(1106, "ignored");   // drop-down lists have no edit
    EXPECT_EQ(d.GetDlgItemText(1106), "");
    d.ResetContent(1107);
    EXPECT_EQ(d.GetCount(1107), 0);
    EXPECT_EQ(d.GetCurSel(1107), -1);
    EXPECT_EQ(d.GetDlgItemText(1107), "");
    // The list box holds two entries, so index 5 is refused and nothing is selected.
    EXPECT_EQ(d.SetCurSel(1108, 5), -1);
    EXPECT_EQ(d.GetCurSel(1108), -1);
    return plat::IDCANCEL;
  });
  dlg.DoModal();
}

TEST(DialogTest, ControlsArePlacedInDialogUnitsWithPlainText) {
  CTestDlg dlg;
  Responder r;
  r.Dialog(kTestDialog, [](Dialog& d) {
    QWidget* window = plat::WidgetOf(d);
    // Each control's widget is named "c" followed by its id, which is how tests reach it without
    // going through the dialog's own methods.
    auto* label = window->findChild<QLabel*>("c1109");
    EXPECT_NE(window->findChild<QWidget*>("c1100"), nullptr);
    // The script returns a value, so an ASSERT macro, which returns nothing, cannot be used in it.
    // The failure is added by hand and the dialog cancelled before the null label is used.
    if (!label) { ADD_FAILURE() << "no label"; return plat::IDCANCEL; }
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), "<b>A&B</b>");
    // The dialog's own text keeps both ampersands, while the label shows the pair as one.
    EXPECT_EQ(d.GetDlgItemText(1109), "<b>A&&B</b>");
    const plat::Size origin = d.MapDialogUnits({80, 90});
    const plat::Size size = d.MapDialogUnits({60, 10});
    // A Rect holds right and bottom edges, but the template gives width and height, so the corner
    // and the size are mapped separately and then added.
    EXPECT_EQ(d.GetDlgItemRect(1109), (plat::Rect{origin.cx, origin.cy, origin.cx + size.cx, origin.cy + size.cy}));
    const plat::Size whole = d.MapDialogUnits({200, 120});
    EXPECT_EQ(d.GetDialogSize(), whole);
    // An 8-point sans face gives base units near Windows' 6 x 13.
    EXPECT_GE(whole.cx, 200 * 5 / 4);
    // A horizontal unit is a quarter of the base width: 200 units are 300 pixels at a base of 6.
    // The two bounds, 250 and 400, allow for fonts with a base between 5 and 8.
    EXPECT_LE(whole.cx, 200 * 8 / 4);
    return plat::IDCANCEL;
  });
  dlg.DoModal();
}

TEST(DialogTest, OwnerDrawPaintsThroughDc) {
  CTestDlg dlg;
  Responder r;
  r.Dialog(kTestDialog, [&dlg](Dialog& d) {
    QWidget* button = plat::WidgetOf(d)->findChild<QWidget*>("c1028");
    // Grabbing the widget makes it paint into an image at once, so OnDrawItem runs without the
    // dialog being on a screen. The item rectangle starts at 0, 0 because it is in the button's
    // coordinates, not the dialog's.
    const QImage shot = button->grab().toImage();
    EXPECT_GT(dlg.drawCalls, 0);
    EXPECT_EQ(dlg.drawRect, (plat::Rect{0, 0, button->width(), button->height()}));
    EXPECT_EQ(shot.pixelColor(button->width() / 2, button->height() / 2), QColor(255, 0, 0));
    return plat::IDCANCEL;
  });
  dlg.DoModal();
}

TEST(DialogTest, DisabledParentButtonCannotBePressed) {
  CTestDlg dlg;
  dlg.m_disableParent = 1;
  Responder r;
  // The press on the disabled button does nothing, so the dialog stays open and asks again. The
  // second step is there to answer that.
  r.Dialog(kTestDialog, [](Dialog&) { return 1028; })
   .Dialog(kTestDialog, [](Dialog& d) {
     EXPECT_FALSE(d.IsEnded());
     return plat::IDCANCEL;
   });
  EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
}

TEST(DialogTest, UnscriptedOrMismatchedQuestionsFail) {
  std::vector<std::string> failures;
  // The hook is shared by all responders, so it is replaced only while failures are expected and
  // collected here.
  Responder::SetFailureHook([&](const std::string& m) { failures.push_back(m); });
  {
    // The inner scopes matter: a responder reports its unused answers when it is destroyed, and
    // that must happen while the collecting hook is in place.
    Responder r;
    EXPECT_EQ(plat::MessageBox("Save changes?", "Parvelle", plat::MB_YESNOCANCEL), plat::IDCANCEL);
  }
  {
    Responder r;
    r.MessageBox(plat::IDYES);
    CTestDlg dlg;
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);   // a dialog where a message box was scripted
  }   // ... and the unused answer is reported when the responder goes
  // Put back before the ASSERT below, which may leave the test early. Otherwise later failures
  // would go to a vector that no longer exists.
  Responder::SetFailureHook([](const std::string& m) { ADD_FAILURE() << m; });
  // The three failures are one unscripted box, one dialog that met a message box answer, and that
  // same answer left unused.
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_NE(failures[0].find("unscripted message box \"Parvelle\": Save changes?"), std::string::npos);
  EXPECT_NE(failures[1].find("expected a message box"), std::string::npos);
  EXPECT_NE(failures[2].find("never asked"), std::string::npos);
}

TEST(DialogTest, RealDialogAnswersEscapeAndEnter) {
  const struct {
    Qt::Key key;
    int result;
  } cases[] = {{Qt::Key_Escape, plat::IDCANCEL}, {Qt::Key_Return, plat::IDOK}};
  for (const auto& c : cases) {
    CTestDlg dlg;
    dlg.m_count = 3;
    plat::Responder::AllowRealDialogOnce();
    // The timer is set before DoModal blocks and fires inside its event loop, once the window is
    // modal. The key goes to the focused widget, as a user's would; Return then reaches the
    // default button.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
      QTest::keyClick(target, c.key);
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.m_count, 3);
  }
}

TEST(DialogTest, TimersTickWhileTheDialogIsUp) {
  CTestDlg dlg;
  Responder r;
  r.Dialog(kTestDialog, [&dlg](Dialog& d) {
    d.SetTimer(1, 1);
    // Waiting runs the event loop, without which no timer would fire. The loop leaves at the first
    // tick and gives up after about 500 x 10 ms, so a slow machine does not fail the test early.
    for (int i = 0; i < 500 && dlg.ticks == 0; ++i) QTest::qWait(10);
    d.KillTimer(1);
    EXPECT_GT(dlg.ticks, 0);
    return plat::IDCANCEL;
  });
  dlg.DoModal();
}

TEST(DialogTest, ModelessDialogGoesWithItsWindow) {
  bool destroyed = false;
  // Allocated with new because SetAutoDelete makes the dialog delete itself with its window; one
  // on the stack would be destroyed twice.
  auto* dlg = new CTestDlg;
  dlg->destroyed = &destroyed;
  dlg->SetAutoDelete(true);
  Responder r;   // modeless dialogs stay hidden under a responder
  ASSERT_TRUE(dlg->Create());
  EXPECT_TRUE(dlg->IsWindow());
  dlg->SetDlgItemText(1101, "typed");
  EXPECT_EQ(dlg->GetDlgItemText(1101), "typed");
  dlg->ClickButton(plat::IDCANCEL);   // the window goes from inside its own handler
  // Deletion is put off because ClickButton is still running inside the object. It takes place
  // when the deferred deletes are sent, after which dlg must not be used.
  EXPECT_FALSE(destroyed);
  // The flush of deferred deletes at the end of the program deletes it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(destroyed);
}

TEST(DialogTest, TemplatesComeFromTheResources) {
  ASSERT_TRUE(plat::HasDialogTemplate(9901));
  // A plain Dialog with no registration call: the template has to be found by its id alone.
  Dialog dlg(9901);
  Responder r;
  r.Dialog(9901, [](Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Resource Test");
    EXPECT_EQ(d.GetFocusId(), 1000);
    auto* label = plat::WidgetOf(d)->findChild<QLabel*>("c-1");
    // The static with id -1 comes out as "c-1", and it must have edit 1000 as its buddy, so that
    // its shortcut key leads there.
    EXPECT_TRUE(label && label->buddy() == plat::WidgetOf(d)->findChild<QWidget*>("c1000"));
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
}

TEST(DialogTest, MissingTemplateFailsToRun) {
  Dialog dlg(424242);
  // An unknown id gives -1 at once, without asking the responder anything.
  EXPECT_EQ(dlg.DoModal(), -1);
  // One control of unknown kind makes the whole template fail, rather than leaving that control
  // out.
  EXPECT_FALSE(plat::RegisterDialogTemplate(R"({"id": 5, "size": [1, 1], "controls": [{"kind": "wheel", "rect": [0,0,1,1]}]})"));
  EXPECT_FALSE(plat::RegisterDialogTemplate("not json"));
}

}  // namespace

namespace {

// The spin control takes the control before it as its buddy, so 1301 must stay directly after edit
// 1300. With "setbuddyint" its position is written into that edit as a number.
const char* kRangeTemplate = R"({
  "id": 9002, "caption": "Ranges", "size": [120, 60],
  "controls": [
    {"id": 1300, "kind": "edit", "text": "7", "rect": [5, 5, 30, 12], "styles": ["tabstop", "number"]},
    {"id": 1301, "kind": "spin", "rect": [36, 5, 10, 12], "styles": ["autobuddy", "setbuddyint"]},
    {"id": 1302, "kind": "hscroll", "rect": [5, 22, 100, 10]},
    {"id": 1303, "kind": "progress", "rect": [5, 36, 100, 8]}
  ]})";

// Sets the ranges before the base start-up and logs the scroll notifications as pairs of id and
// position, leaving out the code.
class CRangeDlg : public plat::Dialog {
 public:
  CRangeDlg() : Dialog(9002) { EXPECT_TRUE(plat::RegisterDialogTemplate(kRangeTemplate)); }
  std::vector<std::pair<int, int>> vscrolls;
  bool OnInitDialog() override {
    SetRange(1301, 0, 8);
    SetRange(1302, 0, 255);
    return Dialog::OnInitDialog();
  }
  void OnVScroll(int id, int code, int pos) override { vscrolls.emplace_back(id, pos); }
};

TEST(DialogTest, SpinCountsInItsBuddyAndRangesHoldPositions) {
  CRangeDlg dlg;
  plat::Responder r;
  r.Dialog(9002, [&dlg](plat::Dialog& d) {
    auto arrows = plat::WidgetOf(d)->findChild<QWidget*>("c1301")->findChildren<QAbstractButton*>();
    EXPECT_EQ(arrows.size(), 2);
    // The arrows are used by index below, so the script stops here if there are not exactly two:
    // the first counts up and the second down.
    if (arrows.size() != 2) return plat::IDCANCEL;
    arrows[0]->click();                  // up: 7 -> 8
    arrows[0]->click();                  // stays at the top of the range
    EXPECT_EQ(d.GetDlgItemText(1300), "8");
    arrows[1]->click();
    EXPECT_EQ(d.GetDlgItemInt(1300), 7);
    // The notification carries the spin's own id, not its buddy's, with the position after the
    // step.
    EXPECT_EQ(dlg.vscrolls.back(), std::make_pair(1301, 7));
    QTest::keyClick(plat::WidgetOf(d)->findChild<QWidget*>("c1300"), Qt::Key_Up);   // arrows in the buddy
    EXPECT_EQ(d.GetDlgItemInt(1300), 8);
    QTest::keyClick(plat::WidgetOf(d)->findChild<QWidget*>("c1300"), Qt::Key_Down);
    d.UserType(1300, "12a");             // number edits refuse letters
    // The whole input is refused, digits included: the field keeps the 7 left by the Down key and
    // does not become "12".
    EXPECT_EQ(d.GetDlgItemText(1300), "7");
    d.SetPos(1302, 300);                 // clamped to the range
    EXPECT_EQ(d.GetPos(1302), 255);
    d.SetPos(1303, 40);
    EXPECT_EQ(d.GetPos(1303), 40);
    return plat::IDCANCEL;
  });
  dlg.DoModal();
}

TEST(OwnerDrawTest, PushButtonFrameRaisedAndSunken) {
  for (unsigned pushed : {0u, plat::DFCS_PUSHED}) {
    QImage image(20, 10, QImage::Format_RGB32);
    // A colour that the frame does not use, so any pixel left unpainted fails the checks.
    image.fill(Qt::magenta);
    {
      // The inner block destroys the device context before the image is read, so painting has
      // ended by then.
      auto dc = plat::MakeImageDc(&image);
      EXPECT_TRUE(plat::DrawFrameControl(*dc, {0, 0, 20, 10}, plat::DFC_BUTTON, plat::DFCS_BUTTONPUSH | pushed));
    }
    auto at = [&](int x, int y) {
      const QColor c = image.pixelColor(x, y);
      return plat::RGB(c.red(), c.green(), c.blue());
    };
    // Pressing exchanges the light and dark sides: raised has the highlight at the top left and
    // the dark shadow at the bottom right, pushed has the shadow and the highlight. The
    // rectangle's right and bottom edges are exclusive, so the last painted pixel is 19, 9.
    const plat::ColorRef light = plat::GetSysColor(pushed ? plat::COLOR_BTNSHADOW : plat::COLOR_BTNHIGHLIGHT);
    const plat::ColorRef dark = plat::GetSysColor(pushed ? plat::COLOR_BTNHIGHLIGHT : plat::COLOR_3DDKSHADOW);
    EXPECT_EQ(at(0, 0), light);
    EXPECT_EQ(at(19, 9), dark);
    EXPECT_EQ(at(10, 5), plat::GetSysColor(plat::COLOR_BTNFACE));
  }
}

}  // namespace

namespace {

// Every dialog of res/dialogs, built as it is shown: no two controls share
// pixels (a group box frames others and a spin rides on its buddy, so those
// two are left out); a drop-down combo takes only its closed height.
TEST(DialogTemplates, NoTwoControlsOverlapOnceBuilt) {
  QDir dir(":/res/dialogs");
  const QStringList files = dir.entryList({"*.json"}, QDir::Files, QDir::Name);
  // Without this an empty folder would pass, as the loop would have nothing to check.
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    auto t = plat::ParseDialogTemplate(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    ASSERT_TRUE(t.has_value());
    struct Placed {
      std::string what;
      QRect rect;
    };
    std::vector<Placed> placed;
    Responder r;
    r.Dialog(t->id, [&](Dialog& d) {
      // The controls' widgets, built in template order, each named "c<id>".
      std::vector<QWidget*> built;
      // Only direct children whose name is "c" and a number count, which leaves out parts inside a
      // control and helper widgets. Their order must match the template's, because the loop below
      // pairs widgets and controls by index.
      for (QWidget* w : plat::WidgetOf(d)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (QRegularExpression("^c-?\\d+$").match(w->objectName()).hasMatch()) built.push_back(w);
      EXPECT_EQ(built.size(), t->controls.size());
      for (size_t i = 0; i < t->controls.size() && i < built.size(); ++i) {
        const plat::ControlTemplate& c = t->controls[i];
        // isHidden is true only for a widget hidden on purpose, whereas isVisible would also be
        // false while the dialog itself is not shown.
        if (c.kind == plat::ControlKind::GroupBox || c.kind == plat::ControlKind::Spin || built[i]->isHidden()) continue;
        placed.push_back({std::to_string(c.id) + " \"" + c.text + "\"", built[i]->geometry()});
      }
      return plat::IDCANCEL;
    });
    Dialog d(t->id);
    d.DoModal();
    EXPECT_TRUE(r.Done());
    EXPECT_FALSE(placed.empty());
    // Each pair is compared once. Controls that only touch pass, since intersects needs a shared
    // pixel.
    for (size_t i = 0; i < placed.size(); ++i)
      for (size_t j = i + 1; j < placed.size(); ++j)
        EXPECT_FALSE(placed[i].rect.intersects(placed[j].rect))
            << placed[i].what << " and " << placed[j].what << " overlap";
  }
}

}  // namespace
