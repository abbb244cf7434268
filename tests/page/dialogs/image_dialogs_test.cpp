// The image and movie property dialogs driven headless: the alignment
// pictures (the chosen one drawn inverted), Browse turning the chosen file
// into link text, the movie's loop count range and the Parent label.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <string>

#include "page/dialogs/image_dialogs.h"
#include "page/engine/page_record.h"
#include "platform/gdi/dc.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"

namespace {

using plat::Responder;

// The top-left pixel of alignment button `k` as the dialog paints it now
// (white in every picture).
plat::ColorRef PictureCorner(plat::Dialog& d, int k) {
  plat::Bitmap bitmap(8, 8);
  auto dc = plat::MakeMemoryDc();
  plat::Bitmap old = dc->SelectBitmap(bitmap);
  plat::DrawItemStruct item;
  item.ctlId = IDC_ALIGN_FIRST + k;
  item.dc = dc.get();
  item.rcItem = {0, 0, 8, 8};
  d.OnDrawItem(item.ctlId, item);
  dc->SelectBitmap(old);
  return bitmap.GetPixel(0, 0);
}

// Which of the six pictures are drawn inverted, as a string of 0 and 1.
std::string Inverted(plat::Dialog& d) {
  std::string s;
  for (int k = 0; k < kAlignButtons; ++k) s += PictureCorner(d, k) == plat::RGB(0, 0, 0) ? '1' : '0';
  return s;
}

TEST(ImagePropertiesDialog, TheChosenAlignmentIsTheInvertedPicture) {
  CImagePropertiesDlg dlg;
  dlg.m_nAlignment = 2;
  Responder r;
  r.Dialog(CImagePropertiesDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(Inverted(d), "001000");  // Bot
    d.ClickButton(1010);                // LEFT
    EXPECT_EQ(Inverted(d), "000010");
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_nAlignment, 4);

  CImagePropertiesDlg none;  // -1: no picture inverted
  r.Dialog(CImagePropertiesDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(Inverted(d), "000000");
    return plat::IDCANCEL;
  });
  EXPECT_EQ(none.DoModal(), plat::IDCANCEL);
}

TEST(ImagePropertiesDialog, BrowseProposesTheNameAndWritesLinkText) {
  PageLinkContext page;
  page.makeRelativePath = [](const std::string& path) { return "rel:" + path; };
  struct Case {
    const char* current;
    const char* proposed;
    const PageLinkContext* view;
    const char* after;
  };
  const Case cases[] = {
      {"pics/old.gif", "old.gif", &page, "rel:/site/new.gif"},
      {"/old.gif", "/old.gif", &page, "rel:/site/new.gif"},  // no '/' after the first character
      {"old.gif", "old.gif", nullptr, "/site/new.gif"},      // without a view: the path as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    CImagePropertiesDlg dlg;
    dlg.m_strFileName = c.current;
    dlg.m_pView = c.view;
    Responder r;
    r.Dialog(CImagePropertiesDlg::IDD, [](plat::Dialog& d) {
       d.ClickButton(1001);
       return plat::IDOK;
     }).FileOpen("/site/new.gif", [&](plat::FileDialog& f) {
      EXPECT_EQ(f.m_fileName, c.proposed);
      EXPECT_EQ(f.m_filter, "GIF Files (*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg|All Files (*.*)|*.*||");
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(dlg.m_strFileName, c.after);
  }
}

TEST(ImagePropertiesDialog, ParentIsRelabelledForAnImageInALink) {
  g_ParentButtonText = "Link";
  CImagePropertiesDlg dlg;
  dlg.m_bParentIsLink = 1;
  Responder r;
  r.Dialog(CImagePropertiesDlg::IDD, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1028), "Link Properties");
    d.ClickButton(1028);
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), 1028);
  g_ParentButtonText.clear();
}

TEST(MoviePropertiesDialog, TheCountSpinStopsAtOneAndAt9999AndBrowseFillsBothFiles) {
  CMoviePropertiesDlg dlg;
  dlg.m_nLoop = 1;
  dlg.m_strLoopCount = "3";
  Responder r;
  r.Dialog(CMoviePropertiesDlg::IDD, [](plat::Dialog& d) {
     EXPECT_EQ(d.GetWindowText(), "Movie Properties");
     QWidget* count = plat::WidgetOf(d)->findChild<QWidget*>("c1168");
     EXPECT_EQ(d.GetDlgItemText(1168), "3");
     d.SetDlgItemText(1168, "1");
     QTest::keyClick(count, Qt::Key_Down);
     EXPECT_EQ(d.GetDlgItemText(1168), "1");
     d.SetDlgItemText(1168, "9999");
     QTest::keyClick(count, Qt::Key_Up);
     EXPECT_EQ(d.GetDlgItemText(1168), "9999");
     d.ClickButton(1311);
     d.ClickButton(1001);
     return plat::IDOK;
   })
      .FileOpen("/m/clip.avi",
                [](plat::FileDialog& f) { EXPECT_EQ(f.m_filter, "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*||"); })
      .FileOpen("/m/still.gif");
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_strMovieFile, "/m/clip.avi");
  EXPECT_EQ(dlg.m_strImageFile, "/m/still.gif");
  EXPECT_EQ(dlg.m_nLoop, 1);
  EXPECT_EQ(dlg.m_strLoopCount, "9999");
}

}  // namespace
