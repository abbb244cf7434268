// Image maps in the program's own page window: Insert Image Map chosen from
// the image's context menu with the map named in its dialog, and the map
// edited through Image Map Properties with the dialog's preview of the
// picture, both ending in the page saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/child_frame.h"
#include "page/dialogs/image_map_dialogs.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/menu.h"
#include "platform/framework/window_host.h"
#include "page_window_fixture.h"

namespace {

class ImageMapWindowTest : public apptest::PageWindowTest {
 protected:
  CQuorinView* StartOn(const std::string& text) {
    pvtest::WriteFile(install / "myfiles/pic.bmp", apptest::TinyBmp());
    return StartOnPage(page, text);
  }
  // A right click on the picture, choosing `command` from the menu that shows;
  // the text of that item as shown.
  std::string ChooseOnImage(CQuorinView* view, unsigned command) {
    std::string shownText;
    plat::SetPopupMenuHookForTests([command, &shownText](const plat::Menu& menu) {
      std::function<void(const plat::Menu&)> find = [&](const plat::Menu& m) {
        for (int i = 0; i < m.GetMenuItemCount(); ++i) {
          const plat::MenuItem& item = m.Item(i);
          if (item.popup) find(*item.popup);
          else if (item.id == command && item.enabled) shownText = item.text;
        }
      };
      find(menu);
      return shownText.empty() ? 0u : command;
    });
    const std::string text = Text(view);
    const int img = static_cast<int>(text.find("<img"));
    const PageRecord& page = view->m_Page;
    int k = 0;
    while (page.m_TokenStart[k] != img) ++k;
    const plat::Point scroll = view->GetScrollPosition();
    QTest::mouseClick(Port(view), Qt::RightButton, Qt::NoModifier,
                      QPoint(page.m_TokenX[k] + 30 - scroll.x, page.m_TokenY[k] + 60 - scroll.y));
    Settle();
    return shownText;
  }
  std::string Saved(CQuorinView* view) {
    view->GetQuorinDoc()->OnFileSave();
    return pvtest::ReadFile(page);
  }

  std::filesystem::path page = install / "myfiles/map.htm";
};

TEST_F(ImageMapWindowTest, InsertImageMapFromTheImagesMenuNamesTheMapInItsDialog) {
  CQuorinView* view = StartOn("<html><body>\r\n<img src=\"pic.bmp\" width=120 height=90 alt=\"Pic\">\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  plat::Responder r;
  r.Dialog(184, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Image Map");
    d.SetDlgItemText(1137, "#nav");
    return plat::IDOK;
  });
  EXPECT_EQ(ChooseOnImage(view, 33086), "&Insert Image Map...");
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(Saved(view),
            "<html><body>\r\n<img src=\"pic.bmp\" width=120 height=90 ismap usemap=\"#nav\" alt=\"Pic\">"
            "<map name=\"nav\"></map>\r\n</body></html>");
  // The image stays selected, its new map known: the hotspot commands are on.
  EXPECT_NE(view->m_Page.m_pEditedArea, nullptr);
}

TEST_F(ImageMapWindowTest, ImageMapPropertiesEditsTheHotspotsWithThePictureInThePreview) {
  CQuorinView* view = StartOn(
      "<html><body>\r\n<img src=\"pic.bmp\" width=120 height=90 usemap=\"#m\">"
      "<map name=\"m\"><area shape=\"rect\" coords=\"10,10,60,40\" href=\"a.htm\" alt=\"A\">"
      "<area shape=\"circle\" coords=\"90,60,15\" href=\"b.htm\" alt=\"B\"></map>\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  plat::Responder r;
  r.Dialog(185, [](plat::Dialog& d) {
    auto& dlg = static_cast<CMapPropertiesDlg&>(d);
    // The picture from the page's image cache, drawn into the preview.
    EXPECT_NE(dlg.m_pImage, nullptr);
    EXPECT_EQ(dlg.m_nImageWidth, 2);
    const std::vector<uint8_t>& rows = dlg.PreviewRows(100, 100);
    EXPECT_NE(rows[0], kMapPreviewGrey);
    d.ClickButton(CMapPropertiesDlg::IDC_DELETE_HOTSPOT);  // the rectangle goes
    EXPECT_EQ(d.GetDlgItemText(CMapPropertiesDlg::IDC_SHAPE), "circle");
    d.UserType(CMapPropertiesDlg::IDC_LINK, "c.htm");
    return plat::IDOK;
  });
  EXPECT_EQ(ChooseOnImage(view, 33141), "Image Map Pr&operties...");
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(Saved(view),
            "<html><body>\r\n<img src=\"pic.bmp\" width=120 height=90 usemap=\"#m\">"
            "<map name=\"m\"><area shape=\"circle\" coords=\"90,60,15\" href=\"c.htm\" alt=\"B\"></map>\r\n"
            "</body></html>");
  // One undo step gives both areas back.
  view->OnEditUndo();
  EXPECT_NE(Text(view).find("href=\"a.htm\" alt=\"A\">"), std::string::npos);
}

}  // namespace
