/*
 * Drives the filter dialogs without a screen. RunDialog answers DoModal with a callback that
 * clicks, types and scrolls as a user would, and the value it returns becomes the dialog's result.
 * Within the callback, PaintPreview makes the dialog draw its preview into an off-screen bitmap
 * and hands back one pixel. After DoModal returns, the tests read the dialog's members to see
 * which settings a caller would get.
 */
#include "imagefilters/filter_dialogs.h"

#include <gtest/gtest.h>

#include <functional>

#include "filter_test_util.h"
#include "imagefilters/adjust_color_dialog.h"
#include "platform/gdi/dc.h"
#include "platform/ui/responder.h"

namespace {

using filters::Rgb;
using filtertest::Pixels;

// The view the previews read: a 4 x 4 black image, its whole area selected.
struct PreviewFixture {
  Pixels image{4, 4, 3};
  // Only the image fields are filled in. The transparency test, which previews an object, sets the
  // object fields itself.
  filters::PreviewSource Source() {
    filters::PreviewSource s;
    s.image = image.rows();
    s.imageWidth = s.imageHeight = 4;
    return s;
  }
};

// Paints the preview control as a 40 x 40 item; returns the colour at (x, y)
// of the dialog's preview picture.
Rgb PaintPreview(CFilterPreviewDlg& d, int previewId, int x, int y) {
  auto dc = plat::MakeMemoryDc();
  plat::Bitmap bitmap(40, 40);
  plat::Bitmap old = dc->SelectBitmap(bitmap);
  plat::DrawItemStruct item;
  item.ctlId = previewId;
  item.dc = dc.get();
  item.rcItem = {0, 0, 40, 40};
  d.OnDrawItem(previewId, item);
  // The previous bitmap goes back into the device context before this one is destroyed, since GDI
  // does not want a bitmap deleted while it is selected.
  dc->SelectBitmap(old);
  // Preview rows hold blue, green, red. Comparing with the bitmap shows that the buffer and the
  // painted control agree.
  const uint8_t* p = d.m_Preview[y] + 3 * x;
  EXPECT_EQ(bitmap.GetPixel(x, y), plat::RGB(p[2], p[1], p[0]));
  return {p[2], p[1], p[0]};
}

// Runs `dialog` under the responder with `act` and returns DoModal's result.
int RunDialog(plat::Dialog& dialog, const std::function<int(plat::Dialog&)>& act) {
  // The responder must exist before DoModal, which would otherwise find no answer for this
  // template. Done() then confirms that the dialog really opened and the callback was used.
  plat::Responder r;
  r.Dialog(dialog.templateId(), act);
  const int result = dialog.DoModal();
  EXPECT_TRUE(r.Done());
  return result;
}

// Controls 1043 and 1045 are the left side's scroll bar and percentage, 1044 and 1046 the right
// side's. An even fill has one side only, so the right side is disabled, the labels are empty and
// the dialog is narrower.
TEST(FilterDialogs, FillCollapsesWhileEvenlyAndLabelsByDirection) {
  CFillDlg dlg;
  dlg.m_LeftPercent = dlg.m_RightPercent = dlg.m_LeftScroll = dlg.m_RightScroll = 100;
  const int result = RunDialog(dlg, [](plat::Dialog& d) {
    auto& f = static_cast<CFillDlg&>(d);
    EXPECT_EQ(d.GetDialogSize().cx, f.m_CollapsedSize.cx);
    EXPECT_LT(f.m_CollapsedSize.cx, f.m_ExpandedSize.cx);
    EXPECT_FALSE(d.IsWindowEnabled(1044));
    EXPECT_FALSE(d.IsWindowEnabled(1046));
    EXPECT_TRUE(d.IsWindowEnabled(1045));
    EXPECT_FALSE(d.IsWindowVisible(1048));
    EXPECT_EQ(d.GetDlgItemText(1033), "");
    d.ClickButton(1039);  // Gradient
    EXPECT_EQ(d.GetDialogSize().cx, f.m_ExpandedSize.cx);
    EXPECT_TRUE(d.IsWindowEnabled(1046));
    EXPECT_EQ(d.GetDlgItemText(1033), "Left");
    EXPECT_EQ(d.GetDlgItemText(1034), "Right");
    d.ClickButton(1042);  // Circular
    EXPECT_EQ(d.GetDlgItemText(1033), "Inside");
    EXPECT_EQ(d.GetDlgItemText(1034), "Outside");
    d.ClickButton(1041);
    EXPECT_EQ(d.GetDlgItemText(1034), "Bottom");
    d.ClickButton(1038);  // Evenly again
    EXPECT_EQ(d.GetDialogSize().cx, f.m_CollapsedSize.cx);
    EXPECT_FALSE(d.IsWindowEnabled(1046));
    EXPECT_EQ(d.GetDlgItemText(1033), "");
    d.ClickButton(1039);
    // Scroll steps go to the paired percentage and stay within 0..100.
    d.OnHScroll(1043, plat::SB_PAGERIGHT, 0);
    EXPECT_EQ(d.GetDlgItemText(1045), "100");
    d.OnHScroll(1043, plat::SB_LINELEFT, 0);
    EXPECT_EQ(d.GetDlgItemText(1045), "99");
    d.OnHScroll(1044, plat::SB_TOP, 0);
    EXPECT_EQ(d.GetDlgItemText(1046), "0");
    d.OnHScroll(1044, plat::SB_THUMBTRACK, 37);
    EXPECT_EQ(d.GetDlgItemText(1046), "37");
    // A typed percentage moves its scroll bar; beyond 100 it counts as 100.
    d.UserType(1045, "40");
    EXPECT_EQ(d.GetPos(1043), 40);
    d.UserType(1046, "250");
    // The member already holds the limited value while the dialog is open, without waiting for OK.
    EXPECT_EQ(f.m_RightPercent, 100);
    return plat::IDOK;
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_Mode, 1);
  // The direction comes from the click on 1041. Going to Evenly and back to Gradient does not
  // reset it.
  EXPECT_EQ(dlg.m_Direction, 1);
  EXPECT_EQ(dlg.m_LeftPercent, 40);
  EXPECT_EQ(dlg.m_RightPercent, 100);
}

// The first paint renders the initial settings, full red over the black image. Typing 0 percent
// changes only the setting, so the old picture stays until button 1030 is clicked and the black
// image shows through.
TEST(FilterDialogs, FillPreviewRendersOnUpdateOnly) {
  PreviewFixture fx;
  CFillDlg dlg;
  dlg.m_View = fx.Source();
  dlg.m_LeftPercent = dlg.m_LeftScroll = 100;
  RunDialog(dlg, [](plat::Dialog& d) {
    auto& f = static_cast<CFillDlg&>(d);
    EXPECT_EQ(PaintPreview(f, 1029, 5, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(PaintPreview(f, 1029, 5, 39), (Rgb{255, 0, 0}));
    d.UserType(1045, "0");
    EXPECT_EQ(PaintPreview(f, 1029, 5, 5), (Rgb{255, 0, 0}));  // not before Update
    d.ClickButton(1030);
    EXPECT_EQ(PaintPreview(f, 1029, 5, 5), (Rgb{0, 0, 0}));
    return plat::IDCANCEL;
  });
}

TEST(FilterDialogs, FillColourButtonsUseTheColourChooser) {
  CFillDlg dlg;
  int loads = 0, saves = 0;
  // The hooks sit in a shared services object and count how often the custom colours are read and
  // stored around the colour chooser.
  GetFilterServices().loadCustomColors = [&](std::array<plat::ColorRef, 16>&) { ++loads; };
  GetFilterServices().saveCustomColors = [&](const std::array<plat::ColorRef, 16>&) { ++saves; };
  plat::Responder r;
  r.Dialog(CFillDlg::IDD, [](plat::Dialog& d) {
     // This click must not open the chooser. Only one colour answer is queued, and the counts of 1
     // below would not hold if it did.
     d.ClickButton(CFillDlg::IDC_RIGHT_COLOR);  // disabled while evenly
     d.ClickButton(1039);
     d.ClickButton(CFillDlg::IDC_RIGHT_COLOR);
     return plat::IDOK;
   }).Color(plat::RGB(1, 2, 3));
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_RightColor, plat::RGB(1, 2, 3));
  EXPECT_EQ(dlg.m_LeftColor, plat::RGB(255, 0, 0));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(saves, 1);
  // The hooks refer to local counters of this test, so they have to be removed before it ends, or
  // a later dialog would call into variables that no longer exist.
  GetFilterServices() = {};
}

// At the start the object covers the image completely. At 50 percent it keeps 64 of 127 parts, 254
// x 64 / 127 = 128, and the black image adds nothing. The other 63 parts are half of 127 rounded
// down.
TEST(FilterDialogs, TransparencyPreviewShowsTheObjectAtItsLevel) {
  PreviewFixture fx;
  Pixels object(4, 4, 3);
  object.FillRgb({254, 254, 254});
  CAdjustTransparencyDlg dlg;
  dlg.m_View = fx.Source();
  dlg.m_View.objectRows = object.rows();
  dlg.m_View.objectWidth = dlg.m_View.objectHeight = 4;
  // With this set, the preview shows the object's pixels over the image.
  dlg.m_ForObject = 1;
  RunDialog(dlg, [](plat::Dialog& d) {
    auto& t = static_cast<CAdjustTransparencyDlg&>(d);
    EXPECT_EQ(PaintPreview(t, 1081, 3, 3), (Rgb{254, 254, 254}));
    d.UserType(1095, "50");
    d.ClickButton(1082);
    EXPECT_EQ(PaintPreview(t, 1081, 3, 3), (Rgb{128, 128, 128}));
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.m_LeftPercent, 50);
  EXPECT_EQ(dlg.m_Mode, 0);
}

// The amount stays within 0..10 however it is entered, and the scroll bar and the number follow
// each other.
TEST(FilterDialogs, SharpenAmountFollowsScrollAndTyping) {
  PreviewFixture fx;
  fx.image.SetRgb(1, 1, {200, 200, 200});
  CSharpenDlg dlg;
  dlg.m_View = fx.Source();
  const int result = RunDialog(dlg, [](plat::Dialog& d) {
    auto& s = static_cast<CSharpenDlg&>(d);
    // The 4 x 4 image is stretched to 40 x 40, so preview pixel (10, 10) shows image pixel (1, 1),
    // the only bright one.
    EXPECT_EQ(PaintPreview(s, 1023, 10, 10), (Rgb{200, 200, 200}));  // amount 0: plain
    d.OnHScroll(1021, plat::SB_PAGELEFT, 0);
    EXPECT_EQ(d.GetDlgItemText(1022), "0");
    d.OnHScroll(1021, plat::SB_PAGERIGHT, 0);
    EXPECT_EQ(d.GetDlgItemText(1022), "1");
    d.OnHScroll(1021, plat::SB_BOTTOM, 0);
    EXPECT_EQ(d.GetDlgItemText(1022), "10");
    d.OnHScroll(1021, plat::SB_LINERIGHT, 0);
    EXPECT_EQ(d.GetDlgItemText(1022), "10");
    // Amount 4 weighs the centre 15 and subtracts the 8 neighbours, which leaves the divisor 15 -
    // 8 = 7. The neighbours are black here, so the bright pixel only grows.
    d.UserType(1022, "4");
    EXPECT_EQ(d.GetPos(1021), 4);
    d.ClickButton(1024);
    // (200 x 15 - 0) / 7 clamps to 255.
    EXPECT_EQ(PaintPreview(s, 1023, 10, 10), (Rgb{255, 255, 255}));
    d.UserType(1022, "x");  // not a number: 0
    return plat::IDOK;
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_Amount, 0);
}

// Typing can exceed the range that the scroll bar allows, so the limit of 10 has to apply to typed
// numbers as well.
TEST(FilterDialogs, BlurTypedAmountsAreClamped) {
  CBlurDlg dlg;
  RunDialog(dlg, [](plat::Dialog& d) {
    d.UserType(1027, "99");
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.m_Amount, 10);
}

// There is no Update step here: a click on a choice marks the preview dirty, and the next paint
// renders it. The first picture uses only 0 and 255, the second multiples of 17, such as 136 = 8 x
// 17.
TEST(FilterDialogs, PosterizeRendersAtOnceOnAChoice) {
  PreviewFixture fx;
  fx.image.FillRgb({20, 130, 250});
  CPosterizeDlg dlg;
  dlg.m_View = fx.Source();
  RunDialog(dlg, [](plat::Dialog& d) {
    auto& p = static_cast<CPosterizeDlg&>(d);
    EXPECT_EQ(PaintPreview(p, 1013, 0, 0), (Rgb{0, 255, 255}));
    d.ClickButton(1020);
    EXPECT_EQ(p.m_PreviewDirty, 1);
    EXPECT_EQ(PaintPreview(p, 1013, 0, 0), (Rgb{17, 136, 255}));
    return plat::IDOK;
  });
  // This is the number of the choice, not a count of levels: steps of 17 make sixteen levels over
  // 0..255.
  EXPECT_EQ(dlg.m_Levels, 6);
}

// Scroll bars 1066 to 1068 pair with the number fields 1072 to 1074 for the three channels. The
// scroll bars span -100..100, while typed numbers may go beyond that.
TEST(FilterDialogs, AdjustColorValuesScrollBarsAndLabels) {
  PreviewFixture fx;
  fx.image.FillRgb({100, 100, 100});
  CAdjustColorDlg dlg;
  dlg.m_View = fx.Source();
  dlg.m_Mode = dlg.m_Model = dlg.m_Direction = 0;
  const int result = RunDialog(dlg, [](plat::Dialog& d) {
    auto& a = static_cast<CAdjustColorDlg&>(d);
    EXPECT_EQ(d.GetDialogSize().cx, a.m_CollapsedSize.cx);
    EXPECT_FALSE(d.IsWindowEnabled(1075));
    // With all values at 0 the RGB model leaves the picture unchanged.
    EXPECT_EQ(PaintPreview(a, 1049, 1, 1), (Rgb{100, 100, 100}));
    d.OnHScroll(1066, plat::SB_THUMBTRACK, -50);
    EXPECT_EQ(d.GetDlgItemText(1072), "-50");
    d.OnHScroll(1067, plat::SB_BOTTOM, 0);
    d.OnHScroll(1067, plat::SB_LINERIGHT, 0);
    EXPECT_EQ(d.GetDlgItemText(1073), "100");
    d.UserType(1074, "30");
    EXPECT_EQ(d.GetPos(1068), 30);
    // Only the scroll bar stops at 100. The typed 150 stays in the field, reaches the preview as
    // exponent -0.5 and is returned to the caller, unlike the percentages of the fill dialog.
    d.UserType(1072, "150");
    EXPECT_EQ(d.GetPos(1066), 100);
    EXPECT_EQ(d.GetDlgItemText(1072), "150");
    // Choosing a model relabels the channels at once, but the picture waits for Update. The switch
    // back to RGB keeps the three values.
    d.ClickButton(1062);  // HSC
    EXPECT_EQ(d.GetDlgItemText(1053), "H");
    EXPECT_EQ(d.GetDlgItemText(1055), "C");
    EXPECT_EQ(PaintPreview(a, 1049, 1, 1), (Rgb{100, 100, 100}));  // not before Update
    d.ClickButton(1060);  // back to RGB
    d.ClickButton(1050);
    // Red: value 150 saturates to 255; green: value 100 gives 255; blue: 30 (exponent 0.7).
    EXPECT_EQ(PaintPreview(a, 1049, 1, 1), (Rgb{255, 255, 132}));
    d.ClickButton(1059);  // Gradient
    EXPECT_EQ(d.GetDialogSize().cx, a.m_ExpandedSize.cx);
    EXPECT_TRUE(d.IsWindowEnabled(1075));
    EXPECT_EQ(d.GetDlgItemText(1051), "Left");
    d.ClickButton(1064);
    EXPECT_EQ(d.GetDlgItemText(1052), "Bottom");
    d.ClickButton(1058);
    EXPECT_EQ(d.GetDlgItemText(1051), "");
    return plat::IDOK;
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_LeftValues, (std::array<int, 3>{150, 100, 30}));
  EXPECT_EQ(dlg.m_Mode, 0);
  // The vertical choice is returned even though the dialog closes in the even mode, where it has
  // no effect.
  EXPECT_EQ(dlg.m_Direction, 1);
  EXPECT_EQ(dlg.m_Model, 0);
}

// Both step functions stop at their ends: 0..100 for percentages, -100..100 for channels. SB_TOP
// therefore means -100 for a channel, not 0.
TEST(FilterDialogs, StepChannelLimits) {
  EXPECT_EQ(CAdjustColorDlg::StepChannel(100, plat::SB_LINERIGHT, 0), 100);
  EXPECT_EQ(CAdjustColorDlg::StepChannel(-95, plat::SB_PAGELEFT, 0), -100);
  EXPECT_EQ(CAdjustColorDlg::StepChannel(7, plat::SB_TOP, 0), -100);
  // The end of a scroll keeps the current value; the position passed along, 0 here, is ignored.
  EXPECT_EQ(CAdjustColorDlg::StepChannel(7, plat::SB_ENDSCROLL, 0), 7);
  EXPECT_EQ(PercentScrollStep(95, plat::SB_PAGERIGHT, 0), 100);
  EXPECT_EQ(PercentScrollStep(3, plat::SB_PAGELEFT, 0), 0);
}

}  // namespace
