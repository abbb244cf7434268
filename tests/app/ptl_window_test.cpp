// Edit > Path Translation List > New PTL file in the running program: the
// list typed into its editor, the file named, the page's links rewritten.
#include "page/view/quorin_doc.h"
#include "page_window_fixture.h"

namespace apptest {
namespace {

constexpr unsigned ID_NEW_PTL_FILE = 33231;

class PtlWindowTest : public PageWindowTest {};

TEST_F(PtlWindowTest, ANewListFromTheMenuIsWrittenAndTheLinksFollowIt) {
  const std::string pictures = (install / "web/img").string();
  const auto page = install / "myfiles/site/page.htm", list = install / "myfiles/site/site.ptl";
  std::filesystem::create_directories(page.parent_path());
  CQuorinView* view = StartOnPage(page, "<html><head></head><body><img src=\"" + pictures + "/a.gif\"></body></html>");
  ASSERT_NE(view, nullptr);
  QAction* action = MenuAction(MainWindow(), ID_NEW_PTL_FILE);
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  plat::Responder r;
  r.Dialog(286, [&pictures](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Local Path to Web Server Path Translation");
    d.UserType(1506, pictures);
    d.UserType(1504, "/pictures");
    d.ClickButton(1528);  // Save
    return 0;
  }).FileSave(list.string());
  action->trigger();
  Settle();
  EXPECT_TRUE(r.Done());
  EXPECT_NE(pvtest::ReadFile(list).find("server0=/pictures"), std::string::npos);
  EXPECT_EQ(Text(view),
            "<html><head><meta name=PTLfile content=\"site.ptl\"></head><body><img src=\"/pictures/a.gif\"></body></html>");
  EXPECT_TRUE(view->GetQuorinDoc()->IsModified());
}

}  // namespace
}  // namespace apptest
