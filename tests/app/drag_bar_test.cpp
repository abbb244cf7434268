// The drag-to-insert bars: clicking, dragging onto a page view, double
// clicks, cancelling, the command state of the buttons, layout and drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <string>
#include <vector>

#include "app/drag_bar.h"
#include "app/main_frame.h"
#include "frame_fixture.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/menu.h"
#include "platform/framework/view.h"
#include "platform/framework/window_host.h"
#include "platform/ui/owner_draw.h"

namespace {

// The expected logs spell these ids out: 32810 is the plain click, 33810 the drop and 34810 the
// double click.
constexpr unsigned ID_NEW_IMAGE = 32810;   // Elements bar, button 5
constexpr unsigned ID_NEW_TABLE = 32817;   // Elements bar, button 10
constexpr int kNewImageIndex = 5;
constexpr int kNewTableIndex = 10;

// Everything the bars and the test views did, in order.
std::vector<std::string>& Log() {
  // Both the views and the service hooks write here, so one list shows the order of their calls.
  // It outlives a test, and SetUp empties it.
  static std::vector<std::string> log;
  return log;
}

// Stands in for the page view: takes every element command and its drop
// (+1000) and double-click (+2000) forms, and says which view took it.
class DropView : public plat::View {
 public:
  // The range 32000 to 36000 covers a button's id and both shifted forms. The name is read when a
  // command arrives, not when the view is built, so OpenView can still set it afterwards.
  DropView() {
    AddEntry(32000, 36000, [this](unsigned id) {
      Log().push_back(name + " " + std::to_string(id));
      return true;
    });
    // Only the table command has an update handler. The flag is static, so one switch governs
    // every open view.
    AddUpdate(ID_NEW_TABLE, ID_NEW_TABLE, [](plat::CmdUI& ui) { ui.Enable(tableAllowed); });
  }
  std::string name = "view";
  static inline bool tableAllowed = true;
};

class DragBarTest : public FrameFixture {
 protected:
  // The base fixture comes first, since the frame is built on it. The services are saved before
  // any hook is replaced, and the hooks are in place before the frame is made.
  void SetUp() override {
    FrameFixture::SetUp();
    Log().clear();
    DropView::tableAllowed = true;
    // The services are shared by the whole process. These copies let TearDown put them back, or
    // the hooks would carry over into later tests.
    saved_ = GetDragBarServices();
    savedFrame_ = GetMainFrameServices();
    // The drop views stand for page views, which show the drag bars.
    GetMainFrameServices().showsOwnBars = [](plat::View* v) { return dynamic_cast<DropView*>(v) != nullptr; };
    DragBarServices& s = GetDragBarServices();
    s.isDropTarget = [](plat::View* v) { return dynamic_cast<DropView*>(v) != nullptr; };
    // Marks go into their own list with their positions and not into the log, so the log holds
    // just the erase, caret and command steps. The hook captures nothing because the lists are
    // static. Its cast is valid only for a DropView, which is all that isDropTarget accepts.
    s.showInsertionMark = [](plat::View* v, plat::Point p) {
      marks.push_back({static_cast<DropView*>(v)->name, p});
    };
    s.eraseInsertionMark = [](plat::View* v) { Log().push_back("erase " + static_cast<DropView*>(v)->name); };
    s.placeCaret = [](plat::View* v, plat::Point p) {
      Log().push_back("caret " + static_cast<DropView*>(v)->name);
      caret = p;
    };
    marks.clear();
    CMainFrame& f = MakeFrame();
    f.ShowWindow(plat::SW_SHOWNORMAL);
    app_->AddDocTemplate(plat::DocTemplate::Make<plat::Document, plat::ChildFrame, DropView>(29730));
    // The bar stays hidden until a page view shows it, and no view is open yet, so it is shown by
    // hand.
    f.ShowControlBar(f.m_wndElementBar, true);
    bar_ = dynamic_cast<CDragBar*>(f.m_wndElementBar->GetContent());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use bar_ without
    // checking it.
    ASSERT_NE(bar_, nullptr);
  }
  // The capture is released while the test's hooks are still installed, so anything a cancelled
  // drag calls still reaches them. The base fixture goes last, in the reverse order of SetUp.
  void TearDown() override {
    plat::Window::ReleaseCapture();
    GetDragBarServices() = saved_;
    GetMainFrameServices() = savedFrame_;
    FrameFixture::TearDown();
  }
  // Opens a new document with the template that SetUp added last, which is why back() finds it and
  // the cast to DropView holds. Events are processed before returning, so that a test asks for
  // coordinates after pending window work is done.
  DropView* OpenView(const std::string& name) {
    plat::Document* doc = app_->GetDocManager().GetTemplates().back()->OpenDocumentFile("");
    EXPECT_NE(doc, nullptr);
    auto* view = static_cast<DropView*>(doc->GetViews().at(0));
    view->name = name;
    QApplication::processEvents();
    return view;
  }
  // In the bar's client coordinates, which its mouse handlers take.
  plat::Point Centre(int index) const {
    plat::Rect r = bar_->GetItemRect(index);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The middle of `view`, in the bar's client coordinates.
  plat::Point Over(plat::View* view) const {
    // During a drag the bar holds the capture and gets every move in its own coordinates, even
    // outside its area. The view's middle therefore goes to screen coordinates and from there into
    // the bar's.
    plat::Rect c = view->GetClientRect();
    return bar_->ScreenToClient(view->ClientToScreen({c.Width() / 2, c.Height() / 2}));
  }
  std::string StatusText() const { return frame_->GetStatusBar()->GetPaneText(0); }
  QCursor BarCursor() const { return bar_->host()->viewport()->cursor(); }

  DragBarServices saved_;
  MainFrameServices savedFrame_;
  CDragBar* bar_ = nullptr;
  struct Mark {
    std::string view;
    plat::Point at;
  };
  // Static, so that the hooks need no pointer to the fixture. The marks are cleared in SetUp; the
  // caret is not, so it means something only after a drop in the same test.
  static inline std::vector<Mark> marks;
  static inline plat::Point caret;
};

TEST_F(DragBarTest, TheFourDrawnBarsKeepTheirIdsButtonsAndBoxes) {
  CMainFrame& f = *frame_;
  const struct {
    plat::ToolBar* bar;
    unsigned id;
    int count;
  } bars[] = {{f.m_wndFormBar, 206, 9}, {f.m_wndElementBar, 202, 14}, {f.m_wndFormatBar, 198, 14},
              {f.m_wndPaintBar, 235, 15}};
  // The count is asked of the toolbar and of the drawn bar inside it, which must agree. Separators
  // count as items too: item 4 of the Elements bar is one.
  for (const auto& b : bars) {
    auto* drag = dynamic_cast<CDragBar*>(b.bar->GetContent());
    ASSERT_NE(drag, nullptr) << b.id;
    EXPECT_EQ(b.bar->GetDlgCtrlID(), b.id);
    EXPECT_EQ(b.bar->GetCount(), b.count) << b.id;
    EXPECT_EQ(drag->GetCount(), b.count) << b.id;
  }
  // The other tests press this index and expect this id, so they rest on the pairing checked here.
  EXPECT_EQ(f.m_wndElementBar->GetItemID(kNewImageIndex), ID_NEW_IMAGE);
  // The font size and paragraph style boxes sit in the Formatting bar's
  // third item, 12/162 and 52/162 of its width from its left edge.
  auto* format = dynamic_cast<CDragBar*>(f.m_wndFormatBar->GetContent());
  plat::Rect item = format->GetItemRect(2);
  EXPECT_EQ(item.Width(), 162);
  // 20 pixels in lies past the font size box's left edge at 12.
  EXPECT_EQ(format->HitTest({item.left + 20, item.top + 5}), -1);  // a box's place is no button
  plat::Rect barItem = f.m_wndFormatBar->GetItemRect(2);
  EXPECT_EQ(f.m_wndFontSizeBox->GetWindowRect().left, item.left + 12);
  EXPECT_EQ(f.m_wndParaStyleBox->GetWindowRect().left, item.left + 52);
  // The box runs from 52 to 52 + 88 = 140, so it ends 22 pixels before the right edge of the 162
  // wide item.
  EXPECT_EQ(f.m_wndParaStyleBox->GetWindowRect().Width(), 88);
  EXPECT_EQ(barItem.Width(), 162);
}

// Docked on a side the bar stands upright, and it comes back there.
TEST_F(DragBarTest, DockingTurnsTheBarAndIsSavedWithTheOtherBars) {
  frame_->DockControlBar(frame_->m_wndElementBar, plat::CBRS_ALIGN_LEFT);
  QApplication::processEvents();
  EXPECT_FALSE(bar_->IsHorizontal());
  EXPECT_EQ(bar_->GetItemRect(1).top, bar_->GetItemRect(0).bottom);
  // Closing the frame saves the bar state and the next frame reads it back. From here on bar_
  // belongs to the old frame, so the checks go through g.
  frame_->OnClose();
  CMainFrame& g = MakeFrame();
  QApplication::processEvents();
  EXPECT_EQ(g.m_wndElementBar->GetDockSide(), plat::CBRS_ALIGN_LEFT);
  EXPECT_FALSE(dynamic_cast<CDragBar*>(g.m_wndElementBar->GetContent())->IsHorizontal());
  EXPECT_FALSE(g.m_wndElementBar->IsVisible());  // hidden until a page view shows it
  // The Forms bar was never moved, so it must come back lying flat: the side is kept for each bar
  // separately.
  EXPECT_TRUE(dynamic_cast<CDragBar*>(g.m_wndFormBar->GetContent())->IsHorizontal());
}

TEST_F(DragBarTest, ReleaseOverThePressedButtonSendsItsCommand) {
  OpenView("page");
  // Read before the press, to check afterwards that the prompt gives way to the former text.
  const std::string idle = StatusText();
  bar_->OnLButtonDown(plat::MK_LBUTTON, Centre(kNewImageIndex));
  EXPECT_EQ(plat::Window::GetCapture(), bar_);
  EXPECT_EQ(bar_->GetTrackedButton(), kNewImageIndex);
  EXPECT_TRUE(bar_->GetButtonStyle(kNewImageIndex) & TBBS_PRESSED);
  EXPECT_EQ(StatusText(), "Insert a new image");  // the prompt while pressed
  // The button is 23 pixels wide, so 3 pixels from its centre is still inside. A hand that shakes
  // a little must still produce a click and not a drag.
  bar_->OnMouseMove(plat::MK_LBUTTON, {Centre(kNewImageIndex).x + 3, Centre(kNewImageIndex).y});
  bar_->OnLButtonUp(0, {Centre(kNewImageIndex).x + 3, Centre(kNewImageIndex).y});
  EXPECT_EQ(Log(), (std::vector<std::string>{"page 32810"}));
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  EXPECT_EQ(bar_->GetTrackedButton(), -1);
  EXPECT_FALSE(bar_->GetButtonStyle(kNewImageIndex) & TBBS_PRESSED);
  EXPECT_EQ(StatusText(), idle);
  EXPECT_EQ(BarCursor().shape(), Qt::ArrowCursor);
}

// With the real mouse: the click sends the command and the page keeps the
// keyboard.
TEST_F(DragBarTest, ClickingTheBarLeavesTheFocusWithThePage) {
  DropView* view = OpenView("page");
  // The focus is set first, so that the last check can tell whether the press took it away.
  view->SetFocus();
  QWidget* vp = bar_->host()->viewport();
  const QPoint at(Centre(kNewImageIndex).x, Centre(kNewImageIndex).y);
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(plat::Window::GetCapture(), bar_);
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(Log(), (std::vector<std::string>{"page 32810"}));
  EXPECT_EQ(plat::Window::GetFocus(), view);
}

TEST_F(DragBarTest, ReleaseAnywhereButTheButtonOrAPageViewSendsNothing) {
  OpenView("page");
  // The buttons start at row 3, so row 1 above the table button is bar space that belongs to no
  // item.
  const plat::Rect tableRect = bar_->GetItemRect(kNewTableIndex);
  const struct {
    const char* where;
    plat::Point at;
  } cases[] = {
      {"another button", Centre(kNewTableIndex)},
      {"a separator", Centre(4)},
      {"empty bar space", {tableRect.left + 4, 1}},
      {"outside every window", {-4000, -4000}},
  };
  for (const auto& c : cases) {
    // Every case makes a fresh press on the same bar, so a state left over from one case would
    // show in the next.
    bar_->OnLButtonDown(plat::MK_LBUTTON, Centre(kNewImageIndex));
    bar_->OnMouseMove(plat::MK_LBUTTON, c.at);
    bar_->OnLButtonUp(0, c.at);
    // An empty log also means that no mark was erased, since none of these points lies over the
    // page.
    EXPECT_TRUE(Log().empty()) << c.where;
    EXPECT_EQ(plat::Window::GetCapture(), nullptr) << c.where;
    EXPECT_FALSE(bar_->GetButtonStyle(kNewImageIndex) & TBBS_PRESSED) << c.where;
  }
}

TEST_F(DragBarTest, DragOntoAPageViewMovesTheCaretThenSendsTheDropCommand) {
  DropView* view = OpenView("page");
  const plat::Point over = Over(view);
  bar_->OnLButtonDown(plat::MK_LBUTTON, Centre(kNewImageIndex));
  bar_->OnMouseMove(plat::MK_LBUTTON, over);
  EXPECT_EQ(bar_->GetDropTarget(), view);
  // Fatal, because marks[0] is read next.
  ASSERT_EQ(marks.size(), 1u);
  const plat::Rect c = view->GetClientRect();
  EXPECT_EQ(marks[0].at.x, c.Width() / 2);  // in the view's own coordinates
  EXPECT_EQ(marks[0].at.y, c.Height() / 2);
  EXPECT_EQ(BarCursor().shape(), Qt::BitmapCursor);  // the drag cursor
  // The button stays down while the pointer is away over the page, unlike an ordinary push button.
  EXPECT_TRUE(bar_->GetButtonStyle(kNewImageIndex) & TBBS_PRESSED);

  // Back over the bar the mark goes; over the view again it follows.
  bar_->OnMouseMove(plat::MK_LBUTTON, Centre(0));
  EXPECT_EQ(bar_->GetDropTarget(), nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"erase page"}));
  bar_->OnMouseMove(plat::MK_LBUTTON, {over.x + 5, over.y + 7});
  EXPECT_EQ(marks.size(), 2u);
  // Drops the erase logged above, so that the next check sees the steps of the drop alone.
  Log().clear();

  bar_->OnLButtonUp(0, {over.x + 5, over.y + 7});
  // The order matters: the mark goes first, then the caret moves to the drop point, and only then
  // comes the command, 32810 + 1000, so the view handles it with the caret already in place.
  EXPECT_EQ(Log(), (std::vector<std::string>{"erase page", "caret page", "page 33810"}));
  // Both coordinate systems use the same scale, so 5 and 7 pixels in the bar are 5 and 7 pixels in
  // the view.
  EXPECT_EQ(caret.x, c.Width() / 2 + 5);
  EXPECT_EQ(caret.y, c.Height() / 2 + 7);
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  EXPECT_EQ(bar_->GetDropTarget(), nullptr);
  EXPECT_EQ(BarCursor().shape(), Qt::ArrowCursor);
}

// Dropped on a page that is not the active one, the element goes into
// that page, which becomes active.
TEST_F(DragBarTest, DropOnAnInactivePageGoesToThatPage) {
  DropView* first = OpenView("first");
  DropView* second = OpenView("second");
  frame_->MDITile(false);  // side by side, both visible
  QApplication::processEvents();
  // The view opened last must be the active one, or the test would not show a drop on an inactive
  // page.
  ASSERT_EQ(frame_->MDIGetActive(), second->GetParentFrame());
  bar_->OnLButtonDown(plat::MK_LBUTTON, Centre(kNewImageIndex));
  // Over is called after the tiling, because tiling moves the views and changes their coordinates
  // in the bar.
  bar_->OnMouseMove(plat::MK_LBUTTON, Over(first));
  bar_->OnLButtonUp(0, Over(first));
  EXPECT_EQ(Log(), (std::vector<std::string>{"erase first", "caret first", "first 33810"}));
  EXPECT_EQ(frame_->MDIGetActive(), first->GetParentFrame());
}

TEST_F(DragBarTest, DisabledButtonCanNeitherBeClickedNorDraggedNorDoubleClicked) {
  DropView* view = OpenView("page");
  DropView::tableAllowed = false;
  // Brings the buttons up to date with the view's update handler, which reads the flag.
  frame_->UpdateControlBars();
  EXPECT_FALSE(frame_->m_wndElementBar->IsButtonEnabled(kNewTableIndex));
  EXPECT_TRUE(frame_->m_wndElementBar->IsButtonEnabled(kNewImageIndex));
  // The press is refused, so nothing is tracked and the move and release that follow find no drag
  // to carry on.
  bar_->OnLButtonDown(plat::MK_LBUTTON, Centre(kNewTableIndex));
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  EXPECT_EQ(bar_->GetTrackedButton(), -1);
  bar_->OnMouseMove(plat::MK_LBUTTON, Over(view));
  bar_->OnLButtonUp(0, Over(view));
  bar_->OnLButtonDblClk(plat::MK_LBUTTON, Centre(kNewTableIndex));
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(marks.empty());

  // Disabled while being dragged: the drop sends nothing either.
  DropView::tableAllowed = true;
  frame_->UpdateControlBars();
  bar_->OnLButtonDown(plat::MK_LBUTTON, Centre(kNewTableIndex));
  // The flag changes after the press, with no UpdateControlBars in between, so the state the
  // button had when pressed must not decide.
  DropView::tableAllowed = false;
  bar_->OnMouseMove(plat::MK_LBUTTON, Over(view));
  bar_->OnLButtonUp(0, Over(view));
  // The mark is erased and the caret moved as in any drop; only the command 33817 is held back.
  EXPECT_EQ(Log(), (std::vector<std::string>{"erase page", "caret page"}));
}

TEST_F(DragBarTest, DoubleClickSendsTheIdPlus2000) {
  OpenView("page");
  bar_->OnLButtonDblClk(plat::MK_LBUTTON, Centre(kNewImageIndex));
  bar_->OnLButtonDblClk(plat::MK_LBUTTON, Centre(4));  // a separator: nothing
  // 32810 + 2000. The separator adds no second entry.
  EXPECT_EQ(Log(), (std::vector<std::string>{"page 34810"}));
}

TEST_F(DragBarTest, EscapeOrALostCaptureCancelsTheDrag) {
  DropView* view = OpenView("page");
  bar_->OnLButtonDown(plat::MK_LBUTTON, Centre(kNewImageIndex));
  bar_->OnMouseMove(plat::MK_LBUTTON, Over(view));
  QTest::keyClick(bar_->host()->viewport(), Qt::Key_Escape);
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  EXPECT_EQ(bar_->GetTrackedButton(), -1);
  EXPECT_FALSE(bar_->GetButtonStyle(kNewImageIndex) & TBBS_PRESSED);
  // The button is released after the cancel, as a user would do, and must not count as a drop.
  bar_->OnLButtonUp(0, Over(view));
  EXPECT_EQ(Log(), (std::vector<std::string>{"erase page"}));  // the mark went, nothing was sent
  EXPECT_EQ(BarCursor().shape(), Qt::ArrowCursor);

  Log().clear();
  bar_->OnLButtonDown(plat::MK_LBUTTON, Centre(kNewImageIndex));
  // The capture goes before the pointer has reached the page, so no mark is shown and none has to
  // be erased: the log stays empty.
  plat::Window::ReleaseCapture();  // another window took the mouse
  bar_->OnMouseMove(plat::MK_LBUTTON, Over(view));
  EXPECT_EQ(bar_->GetTrackedButton(), -1);
  bar_->OnLButtonUp(0, Over(view));
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(bar_->GetButtonStyle(kNewImageIndex) & TBBS_PRESSED);
}

TEST_F(DragBarTest, CheckStateOfTheCommandShowsOnItsButton) {
  // A bar without a frame. The checker is handed to the idle update directly and takes the place
  // of the command targets the frame would ask.
  CDragBar bar;
  ASSERT_TRUE(bar.LoadToolBar(IDW_ELEMENT_BAR));
  struct Checker : plat::CmdTarget {
    int state = 0;
    Checker() {
      AddUpdate(ID_NEW_IMAGE, ID_NEW_IMAGE, [this](plat::CmdUI& ui) { ui.SetCheck(state); });
    }
  } checker;
  const struct {
    int state;
    // The whole style is compared, so a stray pressed or disabled bit fails too. State 0 comes
    // last to show that the earlier marks are cleared while the button remains a check box.
    unsigned expect;
  } cases[] = {{1, TBBS_CHECKBOX | TBBS_CHECKED}, {2, TBBS_CHECKBOX | TBBS_INDETERMINATE}, {0, TBBS_CHECKBOX}};
  for (const auto& c : cases) {
    checker.state = c.state;
    bar.OnIdleUpdateCmdUI(&checker);
    EXPECT_EQ(bar.GetButtonStyle(kNewImageIndex), c.expect) << c.state;
  }
}

TEST(DragBarLayout, NewLookButtonsDoNotOverlapOldLookShareAPixel) {
  for (bool newLook : {true, false}) {
    CDragBar bar(newLook);
    ASSERT_TRUE(bar.LoadToolBar(IDW_ELEMENT_BAR));
    EXPECT_EQ(bar.GetButtonSize().cx, 23);
    const plat::Rect a = bar.GetItemRect(0), b = bar.GetItemRect(1), sep = bar.GetItemRect(4);
    // In the old look neighbouring buttons overlap by one column, so 23 pixel buttons stand 22
    // apart; in the new look they stand 23 apart.
    EXPECT_EQ(b.left, newLook ? a.right : a.right - 1) << newLook;
    EXPECT_EQ(sep.Width(), 8) << newLook;
    EXPECT_EQ(a.top, 3);
    EXPECT_EQ(a.Height(), 22);
    // The shared pixel belongs to the first button.
    EXPECT_EQ(bar.HitTest({a.right - 1, 10}), 0);
    EXPECT_EQ(bar.HitTest({b.left + 1, 10}), 1);
    EXPECT_EQ(bar.HitTest({(sep.left + sep.right) / 2, 10}), -1);
    EXPECT_EQ(bar.HitTest({a.left + 3, 2}), -1);   // above the buttons
    // The buttons fill rows 3 to 24 (3 + 22 = 25), so 25 is the first row below them.
    EXPECT_EQ(bar.HitTest({a.left + 3, 25}), -1);  // below them
    const plat::Size size = bar.CalcFixedLayout(true);
    // 22 for the button and 3 each above and below.
    EXPECT_EQ(size.cy, 28);
    EXPECT_EQ(size.cx, bar.GetItemRect(bar.GetCount() - 1).right + 2);
  }
}

TEST(DragBarLayout, VerticalBarsLayButtonsTopToBottom) {
  CDragBar bar;
  ASSERT_TRUE(bar.LoadToolBar(IDW_FORM_BAR));
  // Turns the bar upright and lays it out, so it has to come before the item rectangles are read.
  const plat::Size size = bar.CalcBarSize(false);
  EXPECT_FALSE(bar.IsHorizontal());
  EXPECT_EQ(size.cx, 23 + 6);
  // Nine items of 22 stacked without overlap, plus 4: 202.
  EXPECT_EQ(size.cy, 9 * 22 + 4);
  const plat::Rect a = bar.GetItemRect(0), b = bar.GetItemRect(1);
  EXPECT_EQ(b.top, a.bottom);
  EXPECT_EQ(a.left, 3);
  EXPECT_EQ(bar.HitTest({10, b.top + 2}), 1);
}

// Drawn into a bitmap: raised buttons have the highlight at their top left,
// pressed ones the dark frame; a disabled image is embossed, a checked
// button's background dithered.
TEST(DragBarPaint, ButtonStatesDrawAsTheyShould) {
  CDragBar bar;
  ASSERT_TRUE(bar.LoadToolBar(IDW_FORM_BAR));
  // Lays the bar out as well as measuring it; the rectangles and the bitmap size below depend on
  // it.
  const plat::Size size = bar.CalcFixedLayout(true);
  // Each call draws the background and then the whole bar into a new bitmap, so no pixel of an
  // earlier state remains.
  auto paint = [&] {
    plat::Bitmap bitmap(size.cx, size.cy);
    auto dc = plat::MakeMemoryDc();
    dc->SelectBitmap(bitmap);
    bar.OnEraseBkgnd(*dc);
    bar.OnPaint(*dc, {0, 0, size.cx, size.cy});
    return bitmap;
  };
  // The masks keep the 24 colour bits, so that system colours and pixels compare by colour alone.
  const plat::ColorRef hilite = plat::GetSysColor(plat::COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
  const plat::ColorRef face = plat::GetSysColor(plat::COLOR_BTNFACE) & 0xFFFFFF;
  const plat::ColorRef shadow = plat::GetSysColor(plat::COLOR_BTNSHADOW) & 0xFFFFFF;
  const plat::Rect r = bar.GetItemRect(1);
  auto pixel = [](const plat::Bitmap& b, int x, int y) { return b.GetPixel(x, y) & 0xFFFFFF; };

  plat::Bitmap normal = paint();
  EXPECT_EQ(pixel(normal, r.left, r.top), hilite);
  // The right and bottom of a rectangle are exclusive, so the last pixel is one less. It is black
  // here, and pressing swaps the two corners.
  EXPECT_EQ(pixel(normal, r.right - 1, r.bottom - 1), 0u);

  bar.SetButtonStyle(1, TBBS_PRESSED);
  plat::Bitmap pressed = paint();
  EXPECT_EQ(pixel(pressed, r.left, r.top), 0u);
  EXPECT_EQ(pixel(pressed, r.right - 1, r.bottom - 1), hilite);

  bar.SetButtonStyle(1, TBBS_DISABLED);
  plat::Bitmap disabled = paint();
  int shadowPixels = 0, otherInk = 0;
  // Two pixels are left out on each side, so that the button's edges are not counted as ink of the
  // image.
  for (int y = r.top + 2; y < r.bottom - 2; ++y)
    for (int x = r.left + 2; x < r.right - 2; ++x) {
      plat::ColorRef c = pixel(disabled, x, y);
      if (c == shadow) ++shadowPixels;
      else if (c != face && c != hilite) ++otherInk;
    }
  EXPECT_GT(shadowPixels, 0);
  EXPECT_EQ(otherInk, 0);  // only the two emboss colours

  bar.SetButtonStyle(1, TBBS_CHECKBOX | TBBS_CHECKED);
  plat::Bitmap checked = paint();
  // The corner inside the edges is background: dithered face and highlight.
  const int x = r.left + 2, y = r.top + 2;
  // In a checkerboard the pixel to the right differs and the diagonal one matches. A plain fill
  // would fail the first check, vertical stripes the second.
  EXPECT_NE(pixel(checked, x, y), pixel(checked, x + 1, y));
  EXPECT_EQ(pixel(checked, x, y), pixel(checked, x + 1, y + 1));
}

}  // namespace
