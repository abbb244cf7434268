// Validate HTML in the source view: each report selected in the view and
// worded in the modeless Validation dialog, Next walking on to the end.
#include <gtest/gtest.h>

#include <memory>

#include "page/source/checker_dialog.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/responder.h"
#include "source_fixture.h"
#include "support/responder_gtest.h"

namespace {

using plat::Responder;
using pvtest::SourceViewed;

// Drives HTML validation from the source view and checks that dialog, selection and message boxes
// stay in step. The view's m_pValidationDlg tells whether a walk is under way: it is set while a
// report is on show and null once the walk has ended or the dialog is closed. This page has two
// problems, and <zz>, the later one in the text, is reported before </li>.
const std::string kPage =
    "<html><head><title>t</title></head><body>\r\n<ul><li>a</li></ul>\r\n<zz>b\r\n</body></html>";

TEST(ValidationDialog, NextWalksThroughTheProblemsSelectingEach) {
  SourceViewed s(kPage);
  Responder r;
  // The answer is queued before the command runs, since the box only comes up inside the last Next
  // click.
  r.MessageBox(plat::IDOK);  // "No more errors found"
  s.view.OnCmdMsg(ID_EDIT_VALIDATE_HTML, plat::CmdPhase::Execute, nullptr);
  CValidationDlg* dlg = s.view.m_pValidationDlg;
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetDlgItemText(IDC_VALIDATION_MESSAGE), "Unknown tag found");
  EXPECT_EQ(s.view.m_nCaret, static_cast<int>(kPage.find("<zz>")));
  // The selection end is exclusive: <zz> is four characters long, so the end is its start plus 4.
  EXPECT_EQ(s.view.m_nSelEnd, static_cast<int>(kPage.find("<zz>") + 4));

  dlg->ClickButton(IDC_VALIDATION_NEXT);
  // Next keeps the same dialog open while the selection jumps back in the text, as unknown tags
  // come before unneeded end tags.
  ASSERT_EQ(s.view.m_pValidationDlg, dlg);
  EXPECT_EQ(dlg->GetDlgItemText(IDC_VALIDATION_MESSAGE), "Unnecessary end tag found");
  EXPECT_EQ(s.view.m_nCaret, static_cast<int>(kPage.find("</li>")));
  EXPECT_EQ(s.view.m_nSelEnd, static_cast<int>(kPage.find("</li>") + 5));

  dlg->ClickButton(IDC_VALIDATION_NEXT);
  EXPECT_EQ(s.view.m_pValidationDlg, nullptr);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "No more errors found");
  EXPECT_TRUE(r.Done());
}

TEST(ValidationDialog, ACleanPageSaysSoAndOpensNoDialog) {
  SourceViewed s("<html><head><title>t</title></head><body>a</body></html>");
  Responder r;
  r.MessageBox(plat::IDOK);
  s.view.OnValidateHtml();
  EXPECT_EQ(s.view.m_pValidationDlg, nullptr);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "No errors found");
}

TEST(ValidationDialog, DoneAndEscapeLeaveTheView) {
  for (bool escape : {false, true}) {
    SourceViewed s(kPage);
    Responder r;
    s.view.OnValidateHtml();
    ASSERT_NE(s.view.m_pValidationDlg, nullptr);
    if (escape)
      s.view.m_pValidationDlg->PressEscape();
    else
      s.view.m_pValidationDlg->ClickButton(plat::IDOK);
    EXPECT_EQ(s.view.m_pValidationDlg, nullptr) << escape;
  }
}

TEST(ValidationDialog, ClosingTheViewClosesItsDialog) {
  // Held by pointer so that the view can be destroyed in mid-test with its dialog still open.
  auto s = std::make_unique<SourceViewed>(kPage);
  Responder r;
  s->view.OnValidateHtml();
  ASSERT_NE(s->view.m_pValidationDlg, nullptr);
  s.reset();  // must not leave a dialog pointing at the gone view
}

}  // namespace
