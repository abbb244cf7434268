// A page just made with File > New and never typed in: the insert commands,
// run as the menu and the elements bar run them, put their element into the
// body at once, and a click on the empty page places the caret there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "page/dialogs/custom_tag_dialog.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/command_ids.h"
#include "page_window_fixture.h"

namespace {

class NewPageInsertsTest : public apptest::PageWindowTest {
 protected:
  // The insert commands take their defaults, as with the preference that
  // shows no dialog.
  void SetUp() override {
    PageWindowTest::SetUp();
    SetSetting("auto_open_welcome", 0);
    SetSetting("auto_open_source", 0);
    SetSetting("add_made_by", 0);
    SetSetting("dialog_on_insert", 1);
    ASSERT_TRUE(Start());
  }
  // File > New, "Web Page": its view, the keyboard given to it.
  CQuorinView* NewPage() {
    plat::Responder r;
    r.Dialog(apptest::kNewKindDialog, apptest::PickNewKind("Web Page"));
    app->OnFileNew();
    EXPECT_TRUE(r.Done());
    CQuorinView* view = ActiveView();
    if (view) view->SetFocus();
    Idle();
    return view;
  }

 public:
  using PageWindowTest::Text;
};

struct InsertCase {
  const char* name;
  unsigned id;
  const char* element;  // what the command puts into the page
  int dialog = 0;       // a dialog the command shows even with the defaults
  plat::Responder::DialogAction answer = {};
};

// Insert > Custom Tag, a new tag typed and OK pressed.
plat::Responder::DialogAction CustomTagAnswer(const std::string& tag) {
  return [tag](plat::Dialog& d) {
    d.SetDlgItemText(CCustomTagDlg::IDC_TAG, tag);
    d.CheckDlgButton(CCustomTagDlg::IDC_END_TAG, 0);
    return plat::IDOK;
  };
}

// The command run on `view`'s fresh page puts `c.element` into the body, the
// caret behind its start; one undo takes it back.
void CheckInsertOnFreshPage(CQuorinView* view, const InsertCase& c) {
  ASSERT_EQ(view->m_Page.m_nCaret, -1);  // nothing clicked, nothing typed
  const std::string fresh = NewPageInsertsTest::Text(view);
  plat::Responder r;
  if (c.dialog) r.Dialog(c.dialog, c.answer);
  view->OnCmdMsg(c.id, plat::CmdPhase::Execute, nullptr);
  EXPECT_TRUE(r.Done());
  const std::string after = NewPageInsertsTest::Text(view);
  const size_t bodyStart = after.find("<body>"), bodyEnd = after.find("</body>"), at = after.find(c.element);
  ASSERT_NE(at, std::string::npos) << after;
  EXPECT_GT(at, bodyStart) << after;
  EXPECT_LT(at, bodyEnd) << after;
  EXPECT_GT(view->m_Page.m_nCaret, static_cast<int>(at)) << after;
  EXPECT_LT(view->m_Page.m_nCaret, static_cast<int>(bodyEnd)) << after;
  EXPECT_TRUE(view->GetDocument()->IsModified());
  view->OnCmdMsg(plat::ID_EDIT_UNDO, plat::CmdPhase::Execute, nullptr);
  EXPECT_EQ(NewPageInsertsTest::Text(view), fresh);
}

TEST_F(NewPageInsertsTest, InsertCommandsOnAPageNeverTypedInPutTheirElementIntoTheBody) {
  const InsertCase cases[] = {
      {"New Table (elements bar)", 32817, "<table"},
      {"Horizontal Rule (elements bar)", 33041, "<hr"},
      {"Line Break (Insert menu)", 33826, "<br>"},
      {"Paste", plat::ID_EDIT_PASTE, "pasted words"},
      {"Custom Tag", 33121, "<blink>", CCustomTagDlg::IDD, CustomTagAnswer("blink")},
  };
  QApplication::clipboard()->setText("pasted words");
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    CQuorinView* view = NewPage();
    ASSERT_NE(view, nullptr);
    CheckInsertOnFreshPage(view, c);
    view->GetDocument()->SetModifiedFlag(false);
    view->GetDocument()->OnCloseDocument();
    Settle();
  }
}

// A click on a page with no text places the caret at the start of its body,
// where the next insert goes.
TEST_F(NewPageInsertsTest, AClickOnTheEmptyPagePlacesTheCaretAtTheStartOfTheBody) {
  CQuorinView* view = NewPage();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->m_Page.m_nCaret, -1);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
  const std::string text = Text(view);
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(text.find("<body>") + 6)) << text;
  EXPECT_FALSE(view->GetDocument()->IsModified());
  Idle();
  QTest::keyClicks(view->host(), "hi");
  QApplication::processEvents();
  view->RunPendingLayout();
  const std::string typed = Text(view);
  EXPECT_EQ(typed.find("hi"), typed.find("<body>") + 6) << typed;
}

}  // namespace
