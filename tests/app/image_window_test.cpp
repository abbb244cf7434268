// Images and links in the running program: Insert > Image through the open
// dialog and Image Properties, a BMP dropped from the desktop onto the page
// view (converted on the user's word), Edit > Edit Image opening the image
// editor, and Insert > Link > Link to another Web Page.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <vector>

#include "app/child_frame.h"
#include "imageeditor/image_doc.h"
#include "imagefiles/toolkit_image.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/window_host.h"
#include "platform/ui/responder.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

// The item at `path` (texts without their '&', the last one a prefix) of the
// main window's menu bar, each menu on the way opened as the user would (its
// items are made and updated then).
QAction* MenuItem(const QStringList& path) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(w);
    if (!main || !main->isVisible() || !main->menuBar()) continue;
    QList<QAction*> items = main->menuBar()->actions();
    for (int level = 0; level < path.size(); ++level) {
      QAction* found = nullptr;
      for (QAction* item : items) {
        const QString text = QString(item->text()).remove('&');
        if (level + 1 < path.size() ? text == path[level] : text.startsWith(path[level])) {
          found = item;
          break;
        }
      }
      if (!found || level + 1 == path.size()) return found;
      if (!found->menu()) return nullptr;
      Q_EMIT found->menu()->aboutToShow();
      items = found->menu()->actions();
    }
  }
  return nullptr;
}

void WritePicture(const std::filesystem::path& path, int fileType) {
  std::vector<unsigned char> pixels(4 * 3 * 3, 200);
  std::vector<unsigned char*> rows = {pixels.data(), pixels.data() + 12, pixels.data() + 24};
  ASSERT_TRUE(WriteImageFile(path.string(), rows.data(), 4, 3, fileType, 24));
}

class ImageWindowTest : public StartupTest {
 protected:
  // Opens `text` as myfiles/page.htm in the main window; its page view.
  CQuorinView* OpenPage(const std::string& text) {
    SetSetting("auto_open_source", 0);
    page = install / "myfiles/page.htm";
    pvtest::WriteFile(page, text);
    if (!Start({page.string()})) return nullptr;
    QApplication::processEvents();
    auto* child = dynamic_cast<CChildFrame*>(app->GetMainFrame()->MDIGetActive());
    return child ? dynamic_cast<CQuorinView*>(child->GetActiveView()) : nullptr;
  }
  void Choose(const QStringList& path) {
    QAction* action = MenuItem(path);
    ASSERT_NE(action, nullptr) << path.join(" > ").toStdString();
    action->trigger();
    QApplication::processEvents();
  }
  static std::string Text(CQuorinView* view) {
    int n = 0;
    const char* t = view->ViewText(&n);
    return std::string(t, static_cast<size_t>(n));
  }
  std::filesystem::path page;
};

TEST_F(ImageWindowTest, InsertImageFromTheMenuThroughItsDialogsIsSaved) {
  CQuorinView* view = OpenPage("<html><body>\r\nabove\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  std::filesystem::create_directories(install / "myfiles/pics");
  WritePicture(install / "myfiles/pics/pic.gif", kFileTypeGif);
  view->m_Page.m_nCaret = static_cast<int>(std::string("<html><body>\r\nabove").size());
  view->m_Page.m_nSelEnd = -1;
  view->GetQuorinDoc()->UpdateAllViews(nullptr);

  plat::Responder r;
  r.FileOpen((install / "myfiles/pics/pic.gif").string()).Dialog(142, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1000), "pics/pic.gif");
    EXPECT_EQ(d.GetDlgItemText(1460), "Pixels (was 4)");
    d.SetDlgItemText(1312, "a picture");
    return plat::IDOK;
  });
  Choose({"Insert", "Image..."});
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(r.asked()[0].templateId, 263);  // with its preview
  const std::string tag = "<img src=\"pics/pic.gif\" width=\"4\" height=\"3\" alt=\"a picture\">";
  EXPECT_EQ(Text(view), "<html><body>\r\nabove" + tag + "\r\n</body></html>");
  // The page shows the picture: the layout found it under its link text.
  EXPECT_EQ(view->GetQuorinDoc()->DocImageCache.count("pics/pic.gif"), 1u);
  view->GetQuorinDoc()->OnFileSave();
  EXPECT_NE(pvtest::ReadFile(page).find(tag), std::string::npos);

  // Edit > Edit Image on the selected tag opens the picture in the image editor.
  view->m_Page.m_nCaret = static_cast<int>(Text(view).find("<img"));
  view->m_Page.m_nSelEnd = view->m_Page.m_nCaret + static_cast<int>(tag.size());
  view->GetQuorinDoc()->UpdateAllViews(nullptr);
  Choose({"Edit", "Edit Image"});
  ASSERT_EQ(Documents().size(), 2u);
  auto* image = dynamic_cast<CImageDoc*>(Documents()[1]);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetPathName(), (install / "myfiles/pics/pic.gif").string());
}

TEST_F(ImageWindowTest, ABmpDroppedFromTheDesktopIsConvertedAndInsertedAtTheDropPoint) {
  CQuorinView* view = OpenPage("<html><body>\r\nabove\r\n</body></html>");
  ASSERT_TRUE(view && view->host());
  const auto bmp = install / "desktop/shot.bmp";
  std::filesystem::create_directories(bmp.parent_path());
  WritePicture(bmp, kFileTypeBmp);

  plat::Responder r;
  r.MessageBox(plat::IDYES)
      .FileSave((install / "myfiles/shot.gif").string(), [](plat::FileDialog& f) { f.m_filterIndex = 1; })
      .Dialog(142, [](plat::Dialog&) { return plat::IDOK; });
  // The desktop's file list: a remote address first, then the file.
  QMimeData data;
  data.setUrls({QUrl("http://example.org/a.gif"), QUrl::fromLocalFile(QString::fromStdString(bmp.string()))});
  QWidget* target = static_cast<plat::WindowHost*>(view->host())->viewport();
  // On the word "above", a little right of its left edge.
  const int word = static_cast<int>(Text(view).find("above"));
  QPoint at;
  for (size_t i = 0; i < view->m_Page.m_TokenStart.size(); ++i)
    if (view->m_Page.m_TokenStart[i] == word) at = QPoint(view->m_Page.m_TokenX[i] + 1, view->m_Page.m_TokenY[i] + 2);
  ASSERT_NE(at, QPoint());
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QApplication::processEvents();
  ASSERT_TRUE(r.Done());
  EXPECT_EQ(r.asked()[0].text, "Resave as web image filetype?");
  EXPECT_EQ(pvtest::ReadFile(install / "myfiles/shot.gif").substr(0, 6), "GIF89a");
  // Dropped before the word it was dropped on.
  EXPECT_EQ(Text(view), "<html><body>\r\n<img src=\"shot.gif\" width=4 height=3>above\r\n</body></html>");
}

TEST_F(ImageWindowTest, LinkToAnotherWebPageFromTheMenuLinksTheSelection) {
  const std::string text = "<html><body>\r\nsee the page\r\n</body></html>";
  CQuorinView* view = OpenPage(text);
  ASSERT_NE(view, nullptr);
  view->m_Page.m_nCaret = static_cast<int>(text.find("the page"));
  view->m_Page.m_nSelEnd = view->m_Page.m_nCaret + 8;
  view->GetQuorinDoc()->UpdateAllViews(nullptr);
  plat::Responder r;
  r.Dialog(159, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1212), "the page");
    d.SetDlgItemText(1010, "other page.htm");
    return plat::IDOK;
  });
  Choose({"Insert", "Link", "Link to another Web Page"});
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(Text(view), "<html><body>\r\nsee <a HREF=\"other page.htm\">the page</a>\r\n</body></html>");
  EXPECT_TRUE(view->GetQuorinDoc()->IsModified());
}

}  // namespace
}  // namespace apptest
