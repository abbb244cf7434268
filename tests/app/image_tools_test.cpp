// The image editor's tools, object commands and tool bars in the running
// program: mouse gestures on real views, objects carried between two open
// images, and what a painted stroke looks like on screen.
#include <QApplication>
#include <QImage>
#include <QMainWindow>

#include "app/main_frame.h"
#include "imageeditor/editor_services.h"
#include "imageeditor/image_commands.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/text_layer.h"
#include "imageeditor/tools.h"
#include "imagefiles/toolkit_image.h"
#include "page/source/source_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/main_frame.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/responder.h"
#include "image_window_fixture.h"

namespace apptest {
namespace {

// Rows of one colour with a darker square in the middle.
void WriteSquare(const std::filesystem::path& path, int w, int h) {
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3, 230);
  std::vector<unsigned char*> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    rows[size_t(y)] = pixels.data() + size_t(y) * w * 3;
    // The square runs from a quarter to three quarters, end excluded: an 80 x 60 picture gets
    // columns 20 to 59 and rows 15 to 44. Its bytes are blue 40, green 90 and red 160, so reading
    // the blue byte alone tells square (40) from ground (230).
    for (int x = w / 4; x < w * 3 / 4; ++x)
      if (y >= h / 4 && y < h * 3 / 4) rows[size_t(y)][x * 3] = 40, rows[size_t(y)][x * 3 + 1] = 90, rows[size_t(y)][x * 3 + 2] = 160;
  }
  // A failed ASSERT leaves only this function; the calling test carries on and meets the problem
  // when it opens the picture.
  ASSERT_NE(WriteImageFile(path.string(), rows.data(), w, h, kFileTypeBmp, 24), 0);
}

// Drives the views directly: Run hands a command to the view's own command handler and Drag calls
// its mouse handlers, so no window events are needed in between. Dialog answers have to be queued
// on a Responder before the Run or click that opens the dialog.
class ImageToolsTest : public ImageWindowTest {
 protected:
  static bool Run(CImageView* view, unsigned id) { return view->OnCmdMsg(id, plat::CmdPhase::Execute, nullptr); }
  // A single move from a to b stands for the whole gesture; the release carries no button flag
  // because the button is up by then.
  static void Drag(CImageView* v, plat::Point a, plat::Point b) {
    v->OnLButtonDown(plat::MK_LBUTTON, a);
    v->OnMouseMove(plat::MK_LBUTTON, b);
    v->OnLButtonUp(0, b);
  }
};

// Carries one object through a chain of steps: grabbed from a, moved, copied over the clipboard to
// b, halved in size, and stamped into b twice. Each step starts from the position and size left by
// the one before, so changing a number here shifts those that follow.
TEST_F(ImageToolsTest, AnObjectGrabbedInOneImageIsSizedAndAffixedInAnother) {
  WriteSquare(install / "myfiles/a.bmp", 80, 60);
  WriteSquare(install / "myfiles/b.bmp", 60, 40);
  CImageDoc* a = Open(install / "myfiles/a.bmp");
  CImageDoc* b = Open(install / "myfiles/b.bmp");
  ASSERT_TRUE(a && b);
  CImageView* va = ViewOf(a);
  CImageView* vb = ViewOf(b);
  // Both views are driven in turn while at most one window is active, so each is marked active by
  // hand.
  va->m_active = 1, vb->m_active = 1;

  // Select the dark square of a with the area box and grab it as an object.
  ASSERT_TRUE(Run(va, 33005));  // Drag Box
  // The drag takes in both corner pixels, so 20 to 59 by 15 to 44 becomes a rectangle whose right
  // and bottom, 60 and 45, lie just outside.
  Drag(va, {20, 15}, {59, 44});
  plat::Responder r;
  r.Dialog(140, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Describe Object");
    d.SetDlgItemText(1079, "Square");
    return plat::IDOK;
  });
  ASSERT_TRUE(Run(va, ID_AREA_GRAB_OBJECT));
  ASSERT_EQ(a->m_layers.GetCount(), 1);
  CLayer* square = a->m_layers.GetAt(0);
  EXPECT_EQ(square->m_description, "Square");
  EXPECT_EQ(square->GetRect(), (plat::Rect{20, 15, 60, 45}));
  // Grabbing switches to the move tool, which the arrow key and the drag below rely on.
  EXPECT_EQ(va->m_toolNumber, TOOL_MOVE_OBJECT);

  // Nudge it with the arrows, drag it with the mouse, then carry it over.
  va->OnKeyDown(plat::VK_RIGHT, 1, 0);
  // One arrow key moves the object by 8 pixels, 20 to 28.
  EXPECT_EQ(square->m_x, 28);
  // The start lies inside the object at 28, 15; the way of -4 and +2 takes it to 24, 17.
  Drag(va, {30, 20}, {26, 22});
  EXPECT_EQ(square->GetRect().TopLeft(), (plat::Point{24, 17}));
  va->CopyToClipboard();
  vb->PasteFromClipboard();
  ASSERT_EQ(b->m_layers.GetCount(), 1);
  CLayer* copy = b->m_layers.GetAt(0);
  // Selecting adds to the selection, so it is emptied first to leave the copy alone in it.
  vb->SetCurrentObject(nullptr);
  vb->SetCurrentObject(copy);

  // Size/Rotate to half its size; the arithmetic of the dialog does the rest.
  r.Dialog(134, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1003), "40");
    EXPECT_EQ(d.GetDlgItemText(1001), "100");
    // Typing the width has to update the other fields at once: 20 of 40 is 50 percent, and the
    // height follows from 30 to 15.
    d.UserType(1003, "20");
    EXPECT_EQ(d.GetDlgItemText(1001), "50");
    EXPECT_EQ(d.GetDlgItemText(1004), "15");
    return plat::IDOK;
  });
  ASSERT_TRUE(Run(vb, ID_OBJECT_SIZE_ROTATE));
  EXPECT_EQ(copy->m_width, 20);
  EXPECT_EQ(copy->m_height, 15);

  // Move it to the origin through View Attributes, then affix it twice.
  r.Dialog(151, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1139), "Level (1-1)");
    d.SetDlgItemText(1131, "0");
    d.SetDlgItemText(1132, "0");
    d.SetDlgItemText(1134, "7");  // clamped to the one level there is
    return plat::IDOK;
  });
  ASSERT_TRUE(Run(vb, ID_OBJECT_ATTRIBUTES));
  EXPECT_EQ(copy->GetRect(), (plat::Rect{0, 0, 20, 15}));
  ASSERT_TRUE(Run(vb, ID_OBJECT_AFFIX_COPY));
  ASSERT_TRUE(Run(vb, ID_OBJECT_AFFIX_COPY));
  // Each affix stamps the object where it is and then moves it on by 8 in both directions, 0 to 8
  // to 16.
  EXPECT_EQ(copy->GetRect().TopLeft(), (plat::Point{16, 16}));
  // Both probes lie outside b's own square, columns 15 to 44 and rows 10 to 29, so a 40 there
  // comes from a stamp. The first stamp covers 0 to 19 by 0 to 14, the second 8 to 27 by 8 to 22;
  // only the second reaches (12, 18).
  EXPECT_EQ(b->m_image[2][2 * 3], 40);    // the first stamp
  EXPECT_EQ(b->m_image[18][12 * 3], 40);  // the second, 8 pixels further
  EXPECT_TRUE(r.Done());
  Run(vb, plat::ID_EDIT_UNDO);
  EXPECT_EQ(b->m_image[18][12 * 3], 230);  // one undo step: the last affix
  EXPECT_EQ(b->m_image[2][2 * 3], 40);
}

// Works on three objects side by side and follows their order in m_layers, where a higher index
// means further up. Each step builds on the order and the selection left by the steps before.
TEST_F(ImageToolsTest, ObjectMenuCommandsFollowTheirRules) {
  WriteSquare(install / "myfiles/c.bmp", 40, 30);
  CImageDoc* doc = Open(install / "myfiles/c.bmp");
  CImageView* v = ViewOf(doc);
  for (int i = 0; i < 3; ++i) {
    auto* o = new CLayer(plat::Rect{i * 10, 0, i * 10 + 5, 5});
    o->AdoptRows(AllocRowBuffer(5, 5, 3), nullptr, 5, 5);
    ClearRowBuffer(o->m_rows, 5, 5, 3);
    o->m_x = i * 10;
    doc->AddLayer(o);
  }
  CLayer* first = doc->m_layers.GetAt(0);
  CLayer* last = doc->m_layers.GetAt(2);
  EXPECT_FALSE(Update(v, ID_OBJECT_HIDE).enabled());
  v->SetCurrentObject(last);
  Run(v, ID_OBJECT_RAISE);  // the last one stays last
  EXPECT_EQ(doc->m_layers.GetAt(2), last);
  Run(v, ID_OBJECT_LOWER);
  // Lowering swaps it with its neighbour, so the second object made is now at index 2.
  EXPECT_EQ(doc->m_layers.GetAt(1), last);
  Run(v, ID_OBJECT_HIDE);
  // Hiding is a toggle: the caption names what the next use will do, and the check marks the
  // present state.
  plat::CmdUI hide = Update(v, ID_OBJECT_HIDE);
  EXPECT_EQ(hide.text(), "Un&Hide");
  EXPECT_EQ(hide.check(), 1);
  Run(v, ID_OBJECT_HIDE);
  EXPECT_EQ(Update(v, ID_OBJECT_HIDE).text(), "&Hide");
  Run(v, ID_OBJECT_LOCK);
  EXPECT_EQ(Update(v, ID_OBJECT_LOCK).text(), "UnLoc&k");
  v->SetCurrentObject(nullptr);
  v->SetCurrentObject(doc->m_layers.GetAt(2));
  Run(v, ID_OBJECT_NEXT);  // wraps to the first
  EXPECT_EQ(v->GetCurrentObject(), first);
  Run(v, ID_OBJECT_CLONE);
  EXPECT_EQ(doc->m_layers.GetCount(), 4);
  v->SelectTool(TOOL_MOVE_OBJECT);
  v->OnKeyDown(plat::VK_DELETE, 1, 0);
  EXPECT_EQ(doc->m_layers.GetCount(), 3);
  Run(v, plat::ID_EDIT_UNDO);
  EXPECT_EQ(doc->m_layers.GetCount(), 4);
  plat::Responder r;
  r.Dialog(141, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetCount(1080), 4);
    EXPECT_NE(d.GetLBText(1080, 1).find("   1 <>"), std::string::npos);  // "# id index <description>"
    // One entry is switched off and another on; the current object must then be the one at the
    // same index in m_layers.
    d.SetSel(1080, 0, false);
    d.SetSel(1080, 3, true);
    return plat::IDOK;
  });
  Run(v, ID_OBJECT_SELECT_BY_DESCRIPTION);
  EXPECT_EQ(v->GetCurrentObject(), doc->m_layers.GetAt(3));
  Run(v, ID_OBJECT_DELETE_ALL);
  EXPECT_EQ(doc->m_layers.GetCount(), 0);
}

TEST_F(ImageToolsTest, TheToolBarGroupShowsOneBarAndPicksItsTool) {
  WriteSquare(install / "myfiles/d.bmp", 40, 30);
  CImageView* v = ViewOf(Open(install / "myfiles/d.bmp"));
  plat::MainFrame* main = app->GetMainFrame();
  // Choosing the group shows its bar, hides the area bar and also makes a tool of that group
  // current.
  Run(v, ID_VIEW_FILTER_TOOLS);
  EXPECT_EQ(v->m_toolNumber, 8);
  EXPECT_TRUE(main->GetToolBar(kFilterBarId)->IsVisible());
  EXPECT_FALSE(main->GetToolBar(kAreaBarId)->IsVisible());
  // The default of -1 differs from both stored values, so a flag that was never written would
  // fail.
  EXPECT_EQ(CQuorinApp::GetSettingInt("Settings", "FilterBarFlag", -1), 1);
  EXPECT_EQ(CQuorinApp::GetSettingInt("Settings", "AreaBarFlag", -1), 0);
  Run(v, ID_VIEW_FILTER_TOOLS);  // off again, Blur stays
  EXPECT_FALSE(main->GetToolBar(kFilterBarId)->IsVisible());
  EXPECT_EQ(v->m_toolNumber, 8);
  // The brush bar shows only while a brush tool is current.
  Run(v, 33017);  // Move Object
  EXPECT_FALSE(main->GetToolBar(kShapeBarId)->IsVisible());
  Run(v, 32966);  // Freehand
  EXPECT_TRUE(main->GetToolBar(kShapeBarId)->IsVisible());
  Run(v, 32985);  // Round7
  EXPECT_EQ(v->m_brushNumber, 6);
  EXPECT_EQ(Update(v, 32985).check(), 1);
  EXPECT_EQ(Update(v, 32966).check(), 1);
  EXPECT_FALSE(Update(v, 33003).enabled());  // Stamp Object needs an object
  // The foreground colour comes from the colour chooser.
  plat::Responder r;
  r.Color(plat::RGB(1, 2, 3));
  Run(v, ID_FG_COLOR);
  EXPECT_EQ(v->m_color1.red, 1);
  EXPECT_EQ(v->m_color1.blue, 3);
  // A cancelled chooser must leave the old colour, whose blue is 255.
  r.Cancel(plat::AskKind::Color);
  Run(v, ID_BG_COLOR);
  EXPECT_EQ(v->m_color3.blue, 255);
}

// Tool and colours belong to the view, while the bars, swatches and status panes belong to the
// main frame. Each activation therefore has to load the shared parts again from the view that
// became active.
TEST_F(ImageToolsTest, ActivationShowsTheToolGroupTheSwatchesAndTheStatusPanes) {
  WriteSquare(install / "myfiles/e.bmp", 40, 30);
  WriteSquare(install / "myfiles/f.bmp", 40, 30);
  CImageView* e = ViewOf(Open(install / "myfiles/e.bmp"));
  CImageView* f = ViewOf(Open(install / "myfiles/f.bmp"));
  ASSERT_TRUE(e && f);
  plat::MainFrame* main = app->GetMainFrame();
  auto frameOf = [](CImageView* v) { return dynamic_cast<plat::ChildFrame*>(v->GetParentFrame()); };
  auto shows = [&](unsigned bar) { return main->GetToolBar(bar)->IsVisible(); };

  // Each view brings back the group of its own tool when it becomes active.
  main->MDIActivate(frameOf(e));
  Run(e, 33017);  // Move Object
  main->MDIActivate(frameOf(f));
  Run(f, 32993);  // Blur
  // f ran its command last, so without a refresh on activation the filter bar would still show.
  main->MDIActivate(frameOf(e));
  EXPECT_TRUE(shows(kObjectBarId));
  EXPECT_FALSE(shows(kFilterBarId));
  EXPECT_FALSE(shows(kPaintBarId));
  main->MDIActivate(frameOf(f));
  EXPECT_TRUE(shows(kFilterBarId));
  EXPECT_FALSE(shows(kObjectBarId));
  for (unsigned pageBar : kPageEditingBarIds) EXPECT_FALSE(shows(pageBar)) << pageBar;

  // The FG and BG buttons show the active view's colours.
  plat::Responder r;
  r.Color(plat::RGB(10, 200, 30));
  Run(f, ID_FG_COLOR);
  plat::ToolBar* paint = main->GetToolBar(kPaintBarId);
  EXPECT_EQ(paint->GetButtonImage(kForegroundSwatchImage).GetPixel(8, 7), plat::RGB(10, 200, 30));
  EXPECT_EQ(paint->GetButtonImage(kBackgroundSwatchImage).GetPixel(8, 7), plat::RGB(0, 0, 255));
  main->MDIActivate(frameOf(e));  // e still has the initial red
  EXPECT_EQ(paint->GetButtonImage(kForegroundSwatchImage).GetPixel(0, 0), plat::RGB(255, 0, 0));

  // Status panes: the tool's mode name, and the current object in the idle message pane.
  plat::StatusBar* status = main->GetStatusBar();
  auto pane = [&](unsigned id) { return status->GetPaneText(status->CommandToIndex(id)); };
  // The panes are brought up to date at idle time, which the test triggers itself before it reads
  // them.
  app->OnIdle(0);
  EXPECT_EQ(pane(ID_INDICATOR_TOOL_PANE), "Move object");
  Run(e, 32966);  // Freehand
  app->OnIdle(0);
  EXPECT_EQ(pane(ID_INDICATOR_TOOL_PANE), "Freehand draw");
  Run(e, 33005);  // Drag Box
  Drag(e, {5, 5}, {25, 20});
  r.Dialog(140, [](plat::Dialog& d) {
    d.SetDlgItemText(1079, "Corner");
    return plat::IDOK;
  });
  ASSERT_TRUE(Run(e, ID_AREA_GRAB_OBJECT));
  CLayer* corner = e->GetCurrentObject();
  ASSERT_TRUE(corner);
  app->OnIdle(0);
  // The expected text is built from the object itself, since the test does not fix the id.
  EXPECT_EQ(status->GetPaneText(0), std::to_string(corner->m_x) + ", " + std::to_string(corner->m_y) + " # " +
                                        std::to_string(corner->m_id) + " <Corner>");
  Run(e, ID_OBJECT_DELETE);
  app->OnIdle(0);
  EXPECT_EQ(status->GetPaneText(0), "For Help, press F1");
}

// The bars and the message pane follow the active window: a window that
// uses no bars (an animation) shows none of the page's, the source view none
// of the image's, and an image window that closes takes its bars and its
// text along.
TEST_F(ImageToolsTest, TheBarsAndTheMessagePaneFollowTheActiveWindow) {
  auto* main = dynamic_cast<CMainFrame*>(app->GetMainFrame());
  ASSERT_NE(main, nullptr);
  plat::StatusBar* status = main->GetStatusBar();
  // Lists the visible bars in dock order, so the comparisons check the order as well as the set.
  auto shown = [&] {
    std::vector<unsigned> ids;
    for (plat::ToolBar* bar : main->DockOrder())
      if (bar->IsVisible()) ids.push_back(bar->GetDlgCtrlID());
    return ids;
  };
  auto frameOf = [](plat::View* v) { return dynamic_cast<plat::ChildFrame*>(v->GetParentFrame()); };
  const unsigned standard = main->m_wndToolBar->GetDlgCtrlID();
  const std::vector<unsigned> pageBars{standard, main->m_wndElementBar->GetDlgCtrlID(),
                                       main->m_wndFormatBar->GetDlgCtrlID()};
  const char* idle = "For Help, press F1";

  pvtest::WriteFile(install / "myfiles/p.htm", "<html><body><p>Hello</p></body></html>");
  plat::Document* page = app->OpenDocumentFile((install / "myfiles/p.htm").string());
  ASSERT_NE(page, nullptr);
  main->OnViewSource();
  plat::View* source = nullptr;
  for (plat::View* v : page->GetViews())
    if (dynamic_cast<CSourceView*>(v)) source = v;
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(shown(), pageBars);

  plat::Document* animation = app->m_pAnimLibTemplate->OpenDocumentFile("");
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(shown(), std::vector<unsigned>{standard});
  animation->OnCloseDocument();
  QApplication::processEvents();

  WriteSquare(install / "myfiles/h.bmp", 40, 30);
  CImageDoc* doc = Open(install / "myfiles/h.bmp");
  CImageView* v = ViewOf(doc);
  ASSERT_TRUE(doc && v);
  Run(v, 33005);  // Drag Box
  Drag(v, {5, 5}, {25, 20});
  plat::Responder r;
  r.Dialog(140, [](plat::Dialog&) { return plat::IDOK; });
  ASSERT_TRUE(Run(v, ID_AREA_GRAB_OBJECT));
  app->OnIdle(0);
  const std::string objectText = status->GetPaneText(0);
  // Had the object's text equalled the idle text, the later switch between them would prove
  // nothing.
  ASSERT_NE(objectText, idle);
  const std::vector<unsigned> imageBars = shown();
  ASSERT_EQ(imageBars, (std::vector<unsigned>{standard, main->m_wndContextBar->GetDlgCtrlID(),
                                              main->m_wndObjectBar->GetDlgCtrlID()}));

  main->MDIActivate(frameOf(source));
  app->OnIdle(0);
  EXPECT_EQ(shown(), pageBars);
  EXPECT_EQ(status->GetPaneText(0), idle);

  // The page goes: the image is active again with its bars and its text.
  page->SetModifiedFlag(false);
  page->OnCloseDocument();
  QApplication::processEvents();
  app->OnIdle(0);
  EXPECT_EQ(shown(), imageBars);
  EXPECT_EQ(status->GetPaneText(0), objectText);

  // The image goes, and no window is left.
  doc->SetModifiedFlag(false);
  doc->OnCloseDocument();
  QApplication::processEvents();
  app->OnIdle(0);
  EXPECT_EQ(shown(), std::vector<unsigned>{standard});
  EXPECT_EQ(status->GetPaneText(0), idle);
}

TEST_F(ImageToolsTest, APastedPictureIsDescribedFirstAndCancellingAddsNothing) {
  WriteSquare(install / "myfiles/g.bmp", 40, 30);
  CImageDoc* doc = Open(install / "myfiles/g.bmp");
  CImageView* v = ViewOf(doc);
  plat::ClipboardImage picture;
  picture.width = 3, picture.height = 2;
  // Six pixels of three bytes without padding. Blue counts from 0 to 5, so the pixels can be told
  // apart; the last, column 2 of row 1, is 1 * 3 + 2 = 5.
  for (int i = 0; i < 6; ++i) picture.bgrRows.insert(picture.bgrRows.end(), {uint8_t(i), 20, 30});
  ASSERT_TRUE(plat::SetClipboardImage(picture));

  plat::Responder r;
  r.Dialog(140, [](plat::Dialog&) { return plat::IDCANCEL; });
  Run(v, plat::ID_EDIT_PASTE);
  EXPECT_EQ(doc->m_layers.GetCount(), 0);
  EXPECT_FALSE(doc->IsModified());

  r.Dialog(140, [](plat::Dialog& d) {
    d.SetDlgItemText(1079, "Pasted strip");
    return plat::IDOK;
  });
  Run(v, plat::ID_EDIT_PASTE);
  ASSERT_EQ(doc->m_layers.GetCount(), 1);
  CLayer* o = doc->m_layers.GetAt(0);
  EXPECT_EQ(o->m_description, "Pasted strip");
  EXPECT_EQ(o->GetRect(), (plat::Rect{0, 0, 3, 2}));
  EXPECT_EQ(o->m_rows[1][2 * 3], 5);  // the last pixel keeps its place
  EXPECT_EQ(o->m_alpha[1][2], 0);     // opaque
  EXPECT_EQ(v->GetCurrentObject(), o);
  EXPECT_EQ(v->m_toolNumber, TOOL_MOVE_OBJECT);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(ImageToolsTest, TheTrimToolShowsItsBrushOverTheObjectUnderThePointer) {
  WriteSquare(install / "myfiles/h.bmp", 40, 30);
  CImageDoc* doc = Open(install / "myfiles/h.bmp");
  CImageView* v = ViewOf(doc);
  v->m_active = 1;
  Run(v, 33005);  // Drag Box
  Drag(v, {10, 7}, {29, 22});
  plat::Responder r;
  r.Dialog(140, [](plat::Dialog&) { return plat::IDOK; });
  ASSERT_TRUE(Run(v, ID_AREA_GRAB_OBJECT));
  ASSERT_TRUE(v->GetCurrentObject());
  // Paints the view into a fresh 40 x 30 bitmap on each call, so two results can be compared pixel
  // by pixel without a window on screen.
  auto screen = [&] {
    plat::Bitmap picture(40, 30);
    std::unique_ptr<plat::Dc> dc = plat::MakeMemoryDc();
    dc->SelectBitmap(picture);
    v->OnDraw(*dc);
    return picture;
  };
  const plat::ColorRef plain = screen().GetPixel(14, 11);
  Run(v, 33018);  // Trim
  Run(v, 32992);  // Square6
  // No button is held: hovering over the object is enough to show the brush.
  v->OnMouseMove(0, {12, 9});
  const plat::Bitmap shown = screen();
  EXPECT_NE(shown.GetPixel(14, 11), plain);  // under the brush
  EXPECT_EQ(shown.GetPixel(25, 20), screen().GetPixel(25, 20));
  Run(v, 33017);  // Move Object: no footprint any more
  EXPECT_EQ(screen().GetPixel(14, 11), plain);
}

TEST_F(ImageToolsTest, ResizeImageOpensAResizedCopyOfTheTypedSize) {
  WriteSquare(install / "myfiles/big.bmp", 400, 300);
  CImageDoc* doc = Open(install / "myfiles/big.bmp");
  ASSERT_NE(doc, nullptr);
  CImageView* v = ViewOf(doc);
  plat::Responder r;
  r.Dialog(264, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1009), "400");
    EXPECT_EQ(d.IsDlgButtonChecked(1008), 1);
    // The box starts checked, and typing the width alone also changes the height: 200 of 400 is 50
    // percent, so 300 becomes 150.
    d.UserType(1003, "200");
    EXPECT_EQ(d.GetDlgItemText(1001), "50");
    EXPECT_EQ(d.GetDlgItemText(1004), "150");
    EXPECT_EQ(d.GetDlgItemText(1002), "50");
    return plat::IDOK;
  });
  ASSERT_TRUE(Run(v, ID_AREA_RESIZE_IMAGE));
  auto docs = Documents();
  ASSERT_EQ(docs.size(), 2u);
  auto* resized = dynamic_cast<CImageDoc*>(docs[1]);
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->m_imageWidth, 200);
  EXPECT_EQ(resized->m_imageHeight, 150);
  // The square covers columns 100 to 299 in the source and 50 to 149 in the half-size copy, so the
  // centre (100, 75) must be dark.
  EXPECT_EQ(resized->m_image[75][100 * 3], 40);  // the dark square kept its place
}

TEST_F(ImageToolsTest, ScreenshotAfterPaintingAStrokeAndAddingAText) {
  WriteSquare(install / "myfiles/paint.bmp", 240, 160);
  app->GetMainFrame()->ShowWindow(plat::SW_SHOWNORMAL);
  CImageDoc* doc = Open(install / "myfiles/paint.bmp");
  ASSERT_NE(doc, nullptr);
  CImageView* v = ViewOf(doc);
  v->m_active = 1;
  Run(v, 32966);  // Freehand
  Run(v, 32986);  // Round8
  v->OnLButtonDown(plat::MK_LBUTTON, {20, 120});
  // Sixteen moves in steps of 12 rise by one row for every three columns, from (20, 120) to (200,
  // 60).
  for (int x = 20; x <= 200; x += 12) v->OnMouseMove(plat::MK_LBUTTON, {x, 120 - (x - 20) / 3});
  v->OnLButtonUp(0, {200, 60});
  EXPECT_TRUE(doc->IsModified());
  // The point lies within the picture's dark square, whose red is 160, so 255 can only come from
  // the stroke.
  EXPECT_EQ(doc->m_image[95][115 * 3 + 2], 255);  // red under the stroke
  // A text object typed in place.
  Run(v, ID_TEXT_ADD);
  plat::Responder r;
  // Queued after the command but before the click: the dialog opens with the click that places the
  // text.
  r.Dialog(157, [](plat::Dialog& d) {
    d.UserSelect(1137, 2);  // "Shadow"
    d.SetDlgItemText(1120, "2");
    d.SetDlgItemText(1121, "2");
    return plat::IDOK;
  });
  v->OnLButtonDown(plat::MK_LBUTTON, {10, 10});
  v->OnLButtonUp(0, {10, 10});
  ASSERT_EQ(doc->m_layers.GetCount(), 1);
  for (char c : std::string("Glimora")) v->OnChar(static_cast<unsigned char>(c), 1, 0);
  auto* text = dynamic_cast<CTextLayer*>(v->GetCurrentObject());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->m_Text, "Glimora");
  EXPECT_EQ(v->m_toolNumber, TOOL_EDIT_TEXT);
  // List entry 2 ends up as style 5, so the position in the list is not the style number. The
  // style is also stored as a setting.
  EXPECT_EQ(text->m_Style, 5);
  EXPECT_EQ(CQuorinApp::GetSettingInt("Settings", "TextObjStyle", -1), 5);
  QMainWindow* main = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) main = m;
  ASSERT_NE(main, nullptr);
  main->resize(1000, 760);
  // The events run twice: first to settle the new size, then, after Invalidate, to paint the view
  // before the grab.
  QApplication::processEvents();
  v->Invalidate();
  QApplication::processEvents();
  QImage shot = main->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  int red = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) == qRgb(255, 0, 0)) ++red;
  EXPECT_GT(red, 1000);
  pvtest::TempDir temp;
  const char* keep = std::getenv("PV_SCREENSHOT_DIR");
  // An unset or empty variable falls back on the temporary directory; the null test has to come
  // before the character is read.
  QString dir = keep && *keep ? QString::fromLocal8Bit(keep) : QString::fromStdString(temp.path().string());
  EXPECT_TRUE(shot.save(dir + "/image_tools.png"));
}

}  // namespace
}  // namespace apptest
