// The source view in the running program: opened beside the page view on
// the first tick, coloured, and edited by a user's click and keys, which
// the page view shows; one Undo takes the typing back in both. Set
// PV_SCREENSHOT_DIR to keep the picture (source_view.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <cstdlib>

#include "app/child_frame.h"
#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/window_host.h"
#include "startup_fixture.h"

namespace {

class SourceViewWindowTest : public apptest::StartupTest {};

template <class V>
V* ViewOf(plat::Document* doc) {
  for (plat::View* v : doc->GetViews())
    if (auto* view = dynamic_cast<V*>(v)) return view;
  return nullptr;
}

// How many pixels of `image` inside `r` are mostly of one primary colour
// (0 red, 2 blue): text is smoothed, so its edges are lighter.
int CountColour(const QImage& image, const QRect& r, int channel) {
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x) {
      const QRgb p = image.pixel(x, y);
      const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
      n += c[channel] > 160 && c[(channel + 1) % 3] < 120 && c[(channel + 2) % 3] < 120;
    }
  return n;
}

TEST_F(SourceViewWindowTest, BesideThePageViewColouredAndEditedByTheUser) {
  SetSetting("add_made_by", 0);
  const auto page = install / "myfiles/source.htm";
  const std::string text = "<html><head><!-- a note --></head><body>\r\n<b>Bold</b> text\r\n</body></html>";
  pvtest::WriteFile(page, text);
  ASSERT_TRUE(Start({page.string()}));
  QMainWindow* main = MainWindow();
  ASSERT_NE(main, nullptr);
  main->resize(1200, 700);
  plat::Document* doc = Documents().at(0);
  // The page view's first tick opens the source view and tiles the two.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ViewOf<CSourceView>(doc) != nullptr; }, 3000));
  QApplication::processEvents();
  QTest::qWait(50);
  CSourceView* source = ViewOf<CSourceView>(doc);
  CQuorinView* view = ViewOf<CQuorinView>(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(source->host(), nullptr);
  QWidget* sourceWidget = source->host();
  QWidget* pageWidget = view->host();
  ASSERT_TRUE(sourceWidget->isVisible());
  ASSERT_TRUE(pageWidget->isVisible());
  const QRect sourceRect(sourceWidget->mapTo(main, QPoint(0, 0)), sourceWidget->size());
  const QRect pageRect(pageWidget->mapTo(main, QPoint(0, 0)), pageWidget->size());
  EXPECT_FALSE(sourceRect.intersects(pageRect));  // side by side, not on top of each other

  const QImage shot = main->grab().toImage();
  pvtest::TempDir temp;
  const char* keep = std::getenv("PV_SCREENSHOT_DIR");
  const QString dir = keep && *keep ? QString::fromLocal8Bit(keep) : QString::fromStdString(temp.path().string());
  EXPECT_TRUE(shot.save(dir + "/source_view.png"));
  const int red = CountColour(shot, sourceRect, 0), blue = CountColour(shot, sourceRect, 2);
  EXPECT_GT(red, 200);        // tags
  EXPECT_GT(blue, 50);        // the comment
  EXPECT_GT(red, 2 * blue);   // far more tag text than comment text
  EXPECT_EQ(CountColour(shot, pageRect, 2), 0);  // the page shows no source

  // A click before "text" and two keys: the page view shows them.
  const int c = source->m_nCellWidth, lh = source->m_nLineHeight;
  const QPoint click(12 * c + 1, lh + lh / 2);
  QWidget* sourceViewport = static_cast<plat::WindowHost*>(source->host())->viewport();
  QTest::mouseClick(sourceViewport, Qt::LeftButton, Qt::NoModifier, click);
  EXPECT_EQ(source->m_nCaret, static_cast<int>(text.find("text")));
  // A click between the keys makes them two undo steps.
  QTest::keyClicks(sourceWidget, "X");
  QTest::mouseClick(sourceViewport, Qt::LeftButton, Qt::NoModifier, click + QPoint(c, 0));
  QTest::keyClicks(sourceWidget, "Y");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !source->m_bUpdatePending; }, 2000));
  const std::string edited = "<html><head><!-- a note --></head><body>\r\n<b>Bold</b> XYtext\r\n</body></html>";
  EXPECT_EQ(std::string(source->Text()), edited);
  bool shown = false;
  for (int k = 0; k < view->m_Page.m_nTokenCount; ++k)
    shown |= edited.compare(view->m_Page.m_TokenStart[k], view->m_Page.m_TokenEnd[k] - view->m_Page.m_TokenStart[k],
                            "XYtext") == 0;
  EXPECT_TRUE(shown);
  EXPECT_TRUE(doc->IsModified());

  // Ctrl+Z through the program's accelerators, then Ctrl+Z in the page view.
  app->OnIdle(0);
  QTest::keyClick(sourceWidget, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(std::string(source->Text()), "<html><head><!-- a note --></head><body>\r\n<b>Bold</b> Xtext\r\n</body></html>");
  view->OnEditUndo();
  EXPECT_EQ(std::string(source->Text()), text);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(SourceViewWindowTest, ViewMenuOpensOneTestViewAndLaunchesTheCustomBrowser) {
  SetSetting("add_made_by", 0);
  const auto page = install / "myfiles/launch.htm";
  const auto marker = install / "myfiles/launched.txt";
  const auto browser = install / "bin/browser.sh";
  pvtest::WriteFile(browser, "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker.string() + "'\n");
  std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
  plat::UserSettings().WriteString("Settings", "custom_path", browser.string());
  pvtest::WriteFile(page, "<html><body>Launch me</body></html>");
  ASSERT_TRUE(Start({page.string()}));
  plat::Document* doc = Documents().at(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ViewOf<CSourceView>(doc) != nullptr; }, 3000));
  CSourceView* source = ViewOf<CSourceView>(doc);
  source->OnViewTest();
  source->OnViewTest();  // the second time activates the same test view
  int browseViews = 0;
  for (plat::View* v : doc->GetViews())
    if (auto* p = dynamic_cast<CQuorinView*>(v)) browseViews += p->m_Browse.m_bBrowseMode != 0;
  EXPECT_EQ(browseViews, 1);
  EXPECT_EQ(doc->GetViews().size(), 3u);

  // Active, the source view hides the test view's bar and disables the two
  // Formatting boxes; they come back with the page view.
  auto frameOf = [](plat::View* v) { return dynamic_cast<plat::ChildFrame*>(v->GetParentFrame()); };
  CMainFrame* main = app->GetMainFrame();
  plat::BarComboBox* sizeBox = main->GetToolBar(198)->GetComboBox(1092);
  ASSERT_NE(sizeBox, nullptr);
  main->MDIActivate(frameOf(source));
  QApplication::processEvents();
  EXPECT_FALSE(main->GetToolBar(208)->IsVisible());
  EXPECT_FALSE(sizeBox->IsWindowEnabled());
  main->MDIActivate(frameOf(ViewOf<CQuorinView>(doc)));
  QApplication::processEvents();
  EXPECT_TRUE(sizeBox->IsWindowEnabled());

  source->OnLaunchBrowser(33221);
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(marker); }, 3000));
  QTest::qWait(50);
  EXPECT_EQ(pvtest::ReadFile(marker), page.string());
}

}  // namespace
