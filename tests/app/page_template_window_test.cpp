// Page templates in the running program: File > Save File As Template chosen
// from the main window's menu bar, and the template opened again, its text
// placeholder answered in the replacement dialog.
#include <QApplication>
#include <QMainWindow>

#include "page/dialogs/template_dialogs.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page_window_fixture.h"

namespace apptest {
namespace {

constexpr unsigned ID_SAVE_FILE_AS_TEMPLATE = 33235;

TEST_F(StartupTest, APageSavedAsTemplateFromTheMenuOpensAgainAskingForItsPlaceholder) {
  SetSetting("auto_open_source", 0);
  SetSetting("add_made_by", 0);
  const auto page = install / "myfiles/family.htm", tem = install / "myfiles/family.tem";
  const std::string text = "<html><body><p><$Your name> was here</p></body></html>";
  pvtest::WriteFile(page, text);
  ASSERT_TRUE(Start({page.string()}));
  QApplication::processEvents();
  QMainWindow* window = MainWindow();
  ASSERT_NE(window, nullptr);
  QAction* save = MenuAction(window, ID_SAVE_FILE_AS_TEMPLATE);
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->isEnabled());
  {
    plat::Responder r;
    r.FileSave(tem.string()).Dialog(CCreateTemplateDlg::IDD, [](plat::Dialog& d) {
      // A description field takes 79 characters and refuses the 80th.
      d.UserType(CCreateTemplateDlg::IDC_DESCRIPTION1, std::string(80, 'x'));
      EXPECT_EQ(d.GetDlgItemText(CCreateTemplateDlg::IDC_DESCRIPTION1), std::string(79, 'x'));
      return plat::IDOK;
    });
    save->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(r.Done());
  }
  const std::string written = pvtest::ReadFile(tem);
  ASSERT_EQ(written.size(), 14720 + text.size());
  EXPECT_EQ(written.substr(14400, 80), std::string(79, 'x') + '\0');

  // Opened again: the placeholder's prompt is shown and the answer typed goes in.
  plat::Responder r;
  r.Dialog(CTemplateTextReplacementDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Template Text Replacement Wizard");
    EXPECT_EQ(d.GetDlgItemText(CTemplateTextReplacementDlg::IDC_PROMPT), "Your name");
    d.SetDlgItemText(CTemplateTextReplacementDlg::IDC_REPLACEMENT, "Ann");
    return plat::IDOK;
  });
  plat::Document* doc = app->OpenDocumentFile(tem.string());
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(r.Done());
  auto* quorin = dynamic_cast<CQuorinDoc*>(doc);
  ASSERT_NE(quorin, nullptr);
  EXPECT_NE(std::string(quorin->m_pText, quorin->m_nLength).find("<p>Ann was here</p>"), std::string::npos);
}

// A name with a dot of its own gets the template extension all the same,
// and the file is opened as a template.
TEST_F(StartupTest, ATemplateNamedWithADotGetsItsExtension) {
  SetSetting("auto_open_source", 0);
  SetSetting("add_made_by", 0);
  const auto page = install / "myfiles/family.htm", tem = install / "myfiles/v1.2.tem";
  pvtest::WriteFile(page, "<html><body><p><$Your name> was here</p></body></html>");
  ASSERT_TRUE(Start({page.string()}));
  QApplication::processEvents();
  QAction* save = MenuAction(MainWindow(), ID_SAVE_FILE_AS_TEMPLATE);
  ASSERT_NE(save, nullptr);
  {
    plat::Responder r;
    r.FileSave((install / "myfiles/v1.2").string()).Dialog(CCreateTemplateDlg::IDD, [](plat::Dialog&) {
      return plat::IDOK;
    });
    save->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(r.Done());
  }
  ASSERT_TRUE(std::filesystem::exists(tem));
  EXPECT_FALSE(std::filesystem::exists(install / "myfiles/v1.2"));
  plat::Responder r;
  r.Dialog(CTemplateTextReplacementDlg::IDD, [](plat::Dialog& d) {
    d.SetDlgItemText(CTemplateTextReplacementDlg::IDC_REPLACEMENT, "Ann");
    return plat::IDOK;
  });
  auto* doc = dynamic_cast<CQuorinDoc*>(app->OpenDocumentFile(tem.string()));
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(r.Done());
  EXPECT_NE(std::string(doc->m_pText, doc->m_nLength).find("<p>Ann was here</p>"), std::string::npos);
}

}  // namespace
}  // namespace apptest
