// The Font Selection dialog as a user sees it: its face, style and size
// boxes show their lists, and the sample shows 48-point text whole in every
// effect.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

#include "imageeditor/font_dialog.h"
#include "imageeditor/text_render.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"

namespace {

constexpr int kFace = 1136, kStyle = 1137, kSize = 1138, kSample = 1128;

// Shows the running dialog and checks its lists and its sample at 48 points.
void CheckListsAndSample(CFontSelectionDlg& dlg, plat::Dialog& d) {
  QWidget* window = plat::WidgetOf(d);
  window->show();
  QApplication::processEvents();
  for (int id : {kFace, kStyle, kSize}) {
    auto* list = window->findChild<QAbstractItemView*>(QString("c%1list").arg(id));
    ASSERT_NE(list, nullptr) << id;
    EXPECT_TRUE(list->isVisible()) << id;
    ASSERT_GT(d.GetCount(id), 0) << id;
    EXPECT_GE(list->viewport()->height(), 4 * list->sizeHintForRow(0)) << id;
  }
  const int at48 = d.FindStringExact(kSize, -1, "48");
  ASSERT_GE(at48, 0);
  for (int style = 0; style < 10; ++style) {
    d.UserSelect(kStyle, style);
    d.UserSelect(kSize, at48);
    const CTextLayer& sample = *dlg.m_Sample;
    ASSERT_NE(sample.m_rows, nullptr);
    const plat::Rect box = d.GetDlgItemRect(kSample);
    EXPECT_LE(sample.m_width, box.Width()) << kTextEffects[style].text;
    EXPECT_LE(sample.m_height, box.Height()) << kTextEffects[style].text;
  }
}

TEST(FontSelectionDialog, TheListsShowSeveralLinesAndTheSampleShowsLargeTextWhole) {
  LogFontRecord font{};
  font.height = 12;
  CFontSelectionDlg dlg;
  dlg.m_pLogFont = &font;
  dlg.m_FaceName = "Arial";
  plat::Responder r;
  r.Dialog(157, [&](plat::Dialog& d) {
    CheckListsAndSample(dlg, d);
    return plat::IDCANCEL;
  });
  dlg.DoModal();
  EXPECT_TRUE(r.Done());
}

}  // namespace
