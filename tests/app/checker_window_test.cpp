// The HTML checker in the running program: a page with problems opened while
// validate_on_load is on, the question answered Yes, the source view opened
// beside the page with the first problem selected in the Validation dialog.
#include <QApplication>

#include "page/source/checker_dialog.h"
#include "page/source/source_view.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

template <class V>
V* ViewOf(plat::Document* doc) {
  for (plat::View* v : doc->GetViews())
    if (auto* found = dynamic_cast<V*>(v)) return found;
  return nullptr;
}

const std::string kBadPage = "<html><head><title>t</title></head><body>\r\n<p>a</li>\r\n</body></html>";

TEST_F(StartupTest, APageWithProblemsOffersToShowThemWhenItOpens) {
  SetSetting("validate_on_load", 1);
  SetSetting("auto_open_source", 0);
  const auto file = install / "myfiles/bad.htm";
  pvtest::WriteFile(file, kBadPage);
  plat::Responder r;
  r.MessageBox(plat::IDYES);
  ASSERT_TRUE(Start({file.string()}));
  ASSERT_EQ(Documents().size(), 1u);
  CQuorinView* page = ViewOf<CQuorinView>(Documents()[0]);
  ASSERT_NE(page, nullptr);
  page->OnTimer(kPageViewTimerId);
  QApplication::processEvents();
  ASSERT_GE(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "Document had validate errors. Show error?");
  CSourceView* source = ViewOf<CSourceView>(Documents()[0]);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->m_pValidationDlg, nullptr);
  EXPECT_EQ(source->m_pValidationDlg->GetDlgItemText(IDC_VALIDATION_MESSAGE), "Unneeded end tag found");
  EXPECT_EQ(source->m_nCaret, static_cast<int>(kBadPage.find("</li>")));
  EXPECT_EQ(source->m_nSelEnd, static_cast<int>(kBadPage.find("</li>") + 5));
  // The question is asked once only.
  page->OnTimer(kPageViewTimerId);
  EXPECT_TRUE(r.Done());
}

// The welcome page as shipped, opened at start with validation on, asks
// nothing: it passes the checker.
TEST_F(StartupTest, TheShippedWelcomePageOpensWithoutValidationErrors) {
  SetSetting("validate_on_load", 1);
  SetSetting("auto_open_welcome", 1);
  pvtest::WriteFile(install / "help/welcome.htm", pvtest::ReadFile(PV_SOURCE_DIR "/help/welcome.htm"));
  plat::Responder r;
  ASSERT_TRUE(Start());
  ASSERT_EQ(Documents().size(), 1u);
  CQuorinView* page = ViewOf<CQuorinView>(Documents()[0]);
  ASSERT_NE(page, nullptr);
  page->OnTimer(kPageViewTimerId);
  QApplication::processEvents();
  EXPECT_TRUE(r.asked().empty()) << r.asked()[0].text;
}

TEST_F(StartupTest, ValidateHtmlInThePageViewSaysWhenThePageIsClean) {
  const auto file = install / "myfiles/good.htm";
  pvtest::WriteFile(file, kWelcomePage);
  ASSERT_TRUE(Start({file.string()}));
  CQuorinView* page = ViewOf<CQuorinView>(Documents()[0]);
  ASSERT_NE(page, nullptr);
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  page->OnCmdMsg(ID_EDIT_VALIDATE_HTML, plat::CmdPhase::Execute, nullptr);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "No errors found");
  EXPECT_NE(ViewOf<CSourceView>(Documents()[0]), nullptr);
}

}  // namespace
}  // namespace apptest
