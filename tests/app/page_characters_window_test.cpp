// Characters beyond Windows-1252 in a page opened from a file: the page
// view and the test view beside it draw each one where the layout puts it.
#include <gtest/gtest.h>

#include <vector>

#include "page/view/quorin_view.h"
#include "page_window_fixture.h"

namespace apptest {
namespace {

constexpr unsigned kTestViewCommand = 33087;  // View > Test View

TEST_F(PageWindowTest, ThePageViewAndTheTestViewDrawCharactersBeyondWindows1252) {
  const std::string run = "x&#20013;&#1046;&#128512;y";
  CQuorinView* view = StartOnPage(install / "myfiles/characters.htm", "<html><body>" + run + "</body></html>");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ReferencesWithoutInk(view, run), std::vector<int>{});
  ASSERT_TRUE(app->GetMainFrame()->SendCommand(kTestViewCommand));
  Settle();
  ASSERT_EQ(Documents().size(), 1u);
  CQuorinView* testView = BrowseViewOf(Documents()[0]);
  ASSERT_NE(testView, nullptr);
  EXPECT_EQ(ReferencesWithoutInk(testView, run), std::vector<int>{});
}

}  // namespace
}  // namespace apptest
