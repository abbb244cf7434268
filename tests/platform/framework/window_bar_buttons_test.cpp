// Bars whose content draws its own buttons: the bar answers for their
// items, places combo boxes in them and resizes them when it turns; and the
// helpers such a bar needs: the window under a screen point, Escape during
// a capture, and the button strip of a tool-bar table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "framework_fixture.h"
#include "platform/framework/window_host.h"
#include "platform/gdi/dc.h"

namespace fwtest {
namespace {

// Three 20-pixel items in a row from x = 2; item 1 can become a separator.
class ItemStrip : public plat::Window, public plat::BarButtons {
 public:
  std::vector<unsigned> ids{29100, 0, 29101};
  std::vector<int> widths{20, 20, 20};
  bool horizontal = true;
  int sizeCalls = 0;
  int cancels = 0;

  int GetButtonCount() const override { return static_cast<int>(ids.size()); }
  unsigned GetButtonId(int i) const override { return ids[static_cast<size_t>(i)]; }
  plat::Rect GetButtonRect(int i) const override {
    int pos = 2;
    for (int k = 0; k < i; ++k) pos += widths[static_cast<size_t>(k)];
    if (horizontal) return {pos, 3, pos + widths[static_cast<size_t>(i)], 25};
    return {3, pos, 25, pos + widths[static_cast<size_t>(i)]};
  }
  void SetButtonSeparator(int i, unsigned id, int width) override {
    ids[static_cast<size_t>(i)] = id;
    widths[static_cast<size_t>(i)] = width;
  }
  bool IsButtonEnabled(int i) const override { return i != 2; }
  bool IsButtonChecked(int i) const override { return i == 0; }
  plat::Size CalcBarSize(bool h) override {
    ++sizeCalls;
    horizontal = h;
    int length = 4;
    for (int w : widths) length += w;
    return h ? plat::Size{length, 28} : plat::Size{28, length};
  }
  void OnCancelMode() override { ++cancels; }
  void OnKeyDown(unsigned key, unsigned, unsigned) override { keys += key == plat::VK_ESCAPE; }
  int keys = 0;
  unsigned OnToolHitTest(plat::Point p) const override { return p.x < 22 ? ids[0] : 0; }
};

TEST_F(FrameworkTest, SelfDrawnBarAnswersForItsButtonsAndHoldsComboBoxes) {
  ItemStrip strip;
  plat::ToolBar* bar = app->frame->CreateWindowBar(29021, &strip, "Items", strip.CalcBarSize(true));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetCount(), 3);
  EXPECT_EQ(bar->GetItemID(0), 29100u);
  EXPECT_EQ(bar->GetItemID(5), 0u);
  EXPECT_TRUE(bar->IsButtonChecked(0));
  EXPECT_FALSE(bar->IsButtonEnabled(2));
  EXPECT_EQ(bar->GetItemRect(2).Width(), 20);

  bar->SetButtonInfo(1, 29300, 100);
  EXPECT_EQ(bar->GetItemID(1), 29300u);
  EXPECT_EQ(strip.host()->viewport()->width(), 144);  // sized anew for the wider item
  plat::BarComboBox* box = bar->CreateComboBox(1, 29300, 10, 60, 200, false);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(bar->GetComboBox(29300), box);
  box->AddString("one");
  EXPECT_EQ(box->GetCount(), 1);
  auto* combo = strip.host()->viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->geometry(), QRect(22 + 10, 3, 60, 22));  // item 1 starts at x = 22

  // Docked on the left the bar turns: the content lays out top to bottom
  // and the box, with no room there, goes away until the bar lies flat again.
  app->frame->DockControlBar(bar, plat::CBRS_ALIGN_LEFT);
  QCoreApplication::processEvents();
  EXPECT_FALSE(strip.horizontal);
  EXPECT_EQ(strip.host()->viewport()->height(), 144);
  EXPECT_TRUE(combo->isHidden());
  app->frame->DockControlBar(bar, plat::CBRS_ALIGN_TOP);
  QCoreApplication::processEvents();
  EXPECT_TRUE(strip.horizontal);
  EXPECT_FALSE(combo->isHidden());
  app->frame->DestroyWindow();  // before the strip goes
}

TEST_F(FrameworkTest, WindowFromPointFindsTheViewUnderTheScreenPoint) {
  NoteDoc* doc = Open(MakeNote("point.note"));
  ASSERT_NE(doc, nullptr);
  app->frame->ShowWindow(plat::SW_SHOWNORMAL);
  QCoreApplication::processEvents();
  NoteView* view = ViewOf(doc);
  plat::Rect client = view->GetClientRect();
  ASSERT_FALSE(client.IsEmpty());
  plat::Point centre = view->ClientToScreen({client.Width() / 2, client.Height() / 2});
  EXPECT_EQ(plat::Window::WindowFromPoint(centre), view);
  EXPECT_EQ(plat::Window::WindowFromPoint({-5000, -5000}), nullptr);
}

TEST_F(FrameworkTest, EscapeGoesToTheWindowHoldingTheCapture) {
  ItemStrip strip;
  app->frame->CreateWindowBar(29022, &strip, "Items", strip.CalcBarSize(true));
  QWidget* vp = strip.host()->viewport();
  QTest::keyClick(vp, Qt::Key_Escape);
  EXPECT_EQ(strip.cancels, 0);  // no capture: an ordinary key
  strip.keys = 0;
  strip.SetCapture();
  QWidget elsewhere;
  QTest::keyClick(&elsewhere, Qt::Key_Escape);  // wherever the focus is
  EXPECT_EQ(strip.cancels, 1);
  EXPECT_EQ(strip.keys, 0);
  // With the focus the window sees the key itself.
  strip.SetFocus();
  QTest::keyClick(vp, Qt::Key_Escape);
  EXPECT_EQ(strip.cancels, 1);
  EXPECT_EQ(strip.keys, 1);
  plat::Window::ReleaseCapture();
  app->frame->DestroyWindow();
}

TEST_F(FrameworkTest, SelfDrawnButtonsShowTheirToolTips) {
  ItemStrip strip;
  app->frame->CreateWindowBar(29023, &strip, "Items", strip.CalcBarSize(true));
  app->frame->ShowWindow(plat::SW_SHOWNORMAL);
  QCoreApplication::processEvents();
  QWidget* vp = strip.host()->viewport();
  QHelpEvent over(QEvent::ToolTip, QPoint(10, 10), vp->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(vp, &over);
  EXPECT_EQ(QToolTip::text(), "Ping");
  QHelpEvent beside(QEvent::ToolTip, QPoint(40, 10), vp->mapToGlobal(QPoint(40, 10)));
  QApplication::sendEvent(vp, &beside);
  EXPECT_FALSE(beside.isAccepted());  // no button there: no tip
  app->frame->DestroyWindow();
}

TEST_F(FrameworkTest, ToolBarStripHoldsTheButtonImagesSideBySide) {
  std::vector<unsigned> ids;
  plat::Bitmap strip;
  const plat::ColorRef face = plat::RGB(192, 192, 192);
  ASSERT_TRUE(plat::LoadToolBarStrip(29002, {16, 15}, face, ids, strip));
  EXPECT_EQ(ids, (std::vector<unsigned>{29100, 0, 29102, 0, 29101}));
  EXPECT_EQ(strip.GetSize().cx, 3 * 16);
  EXPECT_EQ(strip.GetSize().cy, 15);
  // The artwork lies over the face colour; the corners stay face.
  EXPECT_EQ(strip.GetPixel(0, 0) & 0xFFFFFF, face);
  bool ink = false;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 16; ++x) ink = ink || (strip.GetPixel(x, y) & 0xFFFFFF) != face;
  EXPECT_TRUE(ink);
  EXPECT_FALSE(plat::LoadToolBarStrip(29999, {16, 15}, face, ids, strip));
}

}  // namespace
}  // namespace fwtest