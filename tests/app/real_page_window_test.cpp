// Pages written elsewhere opened from the command line: the window comes up
// and shows them, however deep their tables nest, and an empty page shows
// the page background.
#include <QApplication>
#include <QImage>

#include "page/view/quorin_view.h"
#include "platform/framework/window_host.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

// The page view of the only open document (its source view may have opened beside it).
CQuorinView* OnlyPageView(const std::vector<plat::Document*>& docs) {
  if (docs.size() != 1) return nullptr;
  for (plat::View* v : docs[0]->GetViews())
    if (auto* page = dynamic_cast<CQuorinView*>(v)) return page;
  return nullptr;
}

// Pixels of the view's window that differ from `background`.
int InkPixels(CQuorinView& view, unsigned background) {
  if (!view.host()) return -1;
  QApplication::processEvents();
  const QImage shot = view.host()->viewport()->grab().toImage();
  int ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) ink += (shot.pixel(x, y) & 0xFFFFFF) != background;
  return ink;
}

TEST_F(StartupTest, ShowsAPageOfTablesNestedFiveThousandDeep) {
  std::string page = "<html><body>";
  for (int i = 0; i < 5000; ++i) page += "<table><tr><td>";
  page += "Innermost words";
  for (int i = 0; i < 5000; ++i) page += "</td></tr></table>";
  pvtest::WriteFile(install / "myfiles/deep.htm", page + "</body></html>");
  ASSERT_TRUE(Start({(install / "myfiles/deep.htm").string()}));
  QApplication::processEvents();
  EXPECT_TRUE(MainWindowShown());
  CQuorinView* view = OnlyPageView(Documents());
  ASSERT_NE(view, nullptr);
  EXPECT_GT(view->GetPageHeight(), 0);
  EXPECT_GT(InkPixels(*view, 0xC0C0C0), 50);  // the words are drawn
}

TEST_F(StartupTest, ShowsAnEmptyPageInThePageBackground) {
  pvtest::WriteFile(install / "myfiles/empty.htm", "");
  ASSERT_TRUE(Start({(install / "myfiles/empty.htm").string()}));
  CQuorinView* view = OnlyPageView(Documents());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(InkPixels(*view, 0xC0C0C0), 0);
}

}  // namespace
}  // namespace apptest
