// Frames: tiling and cascading, splitter frames, tool-bar state and window
// placement across a restart of the main frame, the activating click.
#include <QMdiSubWindow>
#include <map>
#include <QTest>

#include "framework_fixture.h"
#include "platform/framework/frame_internal.h"
#include "platform/framework/main_frame_internal.h"
#include "platform/framework/mdi_layout.h"
#include "platform/framework/window_host.h"
#include "platform/ui/responder.h"

namespace fwtest {
namespace {

using plat::Rect;

TEST(MdiLayout, TilesLikeTheSystem) {
  Rect client{0, 0, 600, 400};
  // Two windows: vertical tiling puts them side by side, horizontal one above the other.
  EXPECT_EQ(plat::TileRects(client, 2, false), (std::vector<Rect>{{0, 0, 300, 400}, {300, 0, 600, 400}}));
  EXPECT_EQ(plat::TileRects(client, 2, true), (std::vector<Rect>{{0, 0, 600, 200}, {0, 200, 600, 400}}));
  // Five: two columns, the last one takes the three left over.
  auto five = plat::TileRects(client, 5, false);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five[0], (Rect{0, 0, 300, 200}));
  EXPECT_EQ(five[2], (Rect{300, 0, 600, 133}));
  EXPECT_EQ(five[4], (Rect{300, 266, 600, 399}));
  EXPECT_TRUE(plat::TileRects(client, 0, true).empty());
  // Horizontal tiling is vertical tiling turned on its side: the rows of
  // stacked windows, the last row taking the windows left over.
  struct Case {
    int count;
    std::vector<int> perLine;  // vertical: windows per column; horizontal: per row
  };
  // Ten windows make three lines of 10 / 3 = 3, and the remainder of one goes to the last, hence
  // 3, 3, 4.
  for (const Case& c : {Case{3, {1, 1, 1}}, Case{5, {2, 3}}, Case{10, {3, 3, 4}}}) {
    SCOPED_TRACE(c.count);
    auto vert = plat::TileRects(client, c.count, false);
    auto horz = plat::TileRects(client, c.count, true);
    ASSERT_EQ(horz.size(), vert.size());
    EXPECT_NE(horz, vert);
    // The windows sharing a left edge (vertical) or a top edge (horizontal).
    std::map<int, int> columns, rows;
    for (const Rect& r : vert) ++columns[r.left];
    for (const Rect& r : horz) ++rows[r.top];
    std::vector<int> perColumn, perRow;
    for (auto [x, n] : columns) perColumn.push_back(n);
    for (auto [y, n] : rows) perRow.push_back(n);
    EXPECT_EQ(perColumn, c.perLine);
    EXPECT_EQ(perRow, c.perLine);
    // Counting edges would not notice windows lying on top of each other, so every pair is
    // compared.
    for (size_t i = 0; i < horz.size(); ++i)
      for (size_t j = i + 1; j < horz.size(); ++j) EXPECT_FALSE(horz[i].Intersects(horz[j])) << i << " " << j;
  }
  auto cascade = plat::CascadeRects(client, 3, 20);
  ASSERT_EQ(cascade.size(), 3u);
  EXPECT_EQ(cascade[1].left - cascade[0].left, 20);
  EXPECT_EQ(cascade[0].Width(), cascade[2].Width());
}

// Children in stacking order from the top, as tiling places them.
std::vector<Rect> Geometries(plat::MainFrame& main) {
  std::vector<Rect> out;
  for (plat::ChildFrame* f : main.GetChildFrames()) out.push_back(f->GetWindowRect());
  return out;
}

TEST_F(FrameworkTest, TilingAndCascadeSurviveARestart) {
  // The second round repeats everything on a new main frame, to show that neither the tiling nor
  // the document list depends on the first one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      // The documents go first, because their child frames live inside the main frame that is
      // about to be replaced.
      app->GetDocManager().CloseAllDocuments(false);
      app->NewMainFrame();
    }
    for (int i = 0; i < 3; ++i) ASSERT_NE(Open(MakeNote("t" + std::to_string(i) + ".note")), nullptr);
    plat::MainFrame& main = *app->frame;
    Rect client = main.GetMDIClientRect();
    // Stops here if the client area has no real size yet; the divisions below would then compare
    // empty rectangles.
    ASSERT_GT(client.Width(), 100);
    main.SendCommand(plat::ID_WINDOW_TILE_HORZ);
    for (const Rect& r : Geometries(main)) {
      EXPECT_EQ(r.Width(), client.Width());
      EXPECT_EQ(r.Height(), client.Height() / 3);
    }
    // The active window is on top, hence tiled first.
    EXPECT_EQ(main.MDIGetActive()->GetWindowRect().top, 0);
    main.SendCommand(plat::ID_WINDOW_TILE_VERT);
    std::vector<int> lefts;
    for (const Rect& r : Geometries(main)) {
      EXPECT_EQ(r.Width(), client.Width() / 3);
      EXPECT_EQ(r.Height(), client.Height());
      lefts.push_back(r.left);
    }
    // The geometries come in stacking order, which need not run from left to right.
    std::sort(lefts.begin(), lefts.end());
    // The offsets are multiples of the rounded width. For a client width of 602 the columns start
    // at 0, 200 and 400, while 2 * 602 / 3 would give 401.
    EXPECT_EQ(lefts, (std::vector<int>{0, client.Width() / 3, 2 * (client.Width() / 3)}));
    main.SendCommand(plat::ID_WINDOW_CASCADE);
    auto g = Geometries(main);
    // Cascading ends with the active window, which therefore lies furthest to the right and on
    // top.
    EXPECT_EQ(main.MDIGetActive()->GetWindowRect().left, std::max({g[0].left, g[1].left, g[2].left}));
  }
}

// A frame of nested splitters:
// column 0 the template's view, column 1 two rows of note views.
class SplitFrame : public NoteFrame {
 public:
  // The order matters: the inner splitter goes into pane 0,1 of the outer one, so the outer one
  // must exist first. Only the left pane uses c.newView, the template's view; the two on the right
  // are made here, giving the document three views.
  bool OnCreateClient(plat::CreateContext& c) override {
    if (!outer.CreateStatic(this, 1, 2)) return false;
    if (!outer.CreateView(0, 0, c.newView, {c.initialSize.cx / 2, c.initialSize.cy}, c)) return false;
    if (!inner.CreateStatic(this, 2, 1, &outer, 0, 1)) return false;
    auto note = [] { return std::unique_ptr<plat::View>(new NoteView); };
    if (!inner.CreateView(0, 0, note, {c.initialSize.cx / 2, c.initialSize.cy * 2 / 3}, c)) return false;
    if (!inner.CreateView(1, 0, note, {c.initialSize.cx / 2, c.initialSize.cy / 3}, c)) return false;
    // Creating the panes leaves open which view is active, so the left one is chosen explicitly.
    // The test expects it as the frame's active view.
    outer.SetActivePane(0, 0);
    return true;
  }
  plat::SplitterWnd outer, inner;
};

TEST_F(FrameworkTest, SplitterFramesHoldViewsOfOneDocument) {
  app->AddDocTemplate(plat::DocTemplate::Make<NoteDoc, SplitFrame, NoteView>(29013));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      app->GetDocManager().CloseAllDocuments(false);
      app->NewMainFrame();
    }
    auto* doc = app->GetDocManager().GetTemplates().back()->OpenDocumentFile(MakeNote("split.note"));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetViews().size(), 3u);
    auto* frame = static_cast<SplitFrame*>(FrameOf(doc->GetFirstView()));
    EXPECT_EQ(frame->GetActiveView(), frame->outer.GetPane(0, 0));
    EXPECT_EQ(frame->outer.GetPane(0, 1), &frame->inner);
    // The detail views find the left one through their parents.
    plat::Window* lower = frame->inner.GetPane(1, 0);
    ASSERT_NE(lower, nullptr);
    // Two steps up from the lower view: its parent is the inner splitter, whose parent is the
    // outer one. The cast relies on exactly this nesting.
    EXPECT_EQ(static_cast<plat::SplitterWnd*>(lower->GetParent()->GetParent())->GetPane(0, 0), frame->GetActiveView());
    for (plat::View* v : doc->GetViews()) {
      EXPECT_EQ(v->GetParentFrame(), frame);
      EXPECT_EQ(static_cast<NoteView*>(v)->initialUpdates, 1);
    }
    frame->MoveWindow({0, 0, 600, 450});
    // Lets Qt deliver the resize, so the row heights read next belong to the new size.
    QApplication::processEvents();
    int cur = 0, min = 0;
    frame->inner.GetRowInfo(0, cur, min);
    // The sum of both heights is what the rows can share, and is measured instead of derived from
    // the frame's size, which also includes borders and the splitter bar.
    int total = cur;
    frame->inner.GetRowInfo(1, cur, min);
    total += cur;
    ASSERT_GT(total, 100);
    // Only the lower row: the upper one below its minimum is hidden.
    frame->inner.SetRowInfo(0, 0, 10);
    frame->inner.SetRowInfo(1, total, 10);
    frame->inner.RecalcLayout();
    frame->inner.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 0);
    EXPECT_EQ(min, 10);
    // Both rows again, 2 : 1.
    frame->inner.SetRowInfo(0, total * 2 / 3, 10);
    frame->inner.SetRowInfo(1, total / 3, 10);
    frame->inner.RecalcLayout();
    frame->inner.GetRowInfo(0, cur, min);
    // For a total of 300 this is 200. The tolerance of 2 absorbs the rounding of the two
    // divisions.
    EXPECT_NEAR(cur, total * 2 / 3, 2);
    // Commands reach the active pane's view.
    frame->inner.SetActivePane(1, 0);
    EXPECT_EQ(frame->GetActiveView(), lower);
    app->frame->SendCommand(ID_PING);
    EXPECT_EQ(static_cast<NoteView*>(lower)->pings, 1);
    // F6 walks the panes.
    EXPECT_TRUE(app->frame->SendCommand(plat::ID_NEXT_PANE));
    EXPECT_EQ(frame->GetActiveView(), frame->outer.GetPane(0, 0));
    EXPECT_TRUE(app->frame->SendCommand(plat::ID_PREV_PANE));
    EXPECT_EQ(frame->GetActiveView(), lower);
  }
}

// Saves the bars and the window position, makes new main frames and loads them again. The bars go
// through the settings, the position through its text form.
TEST_F(FrameworkTest, ToolBarStateAndPlacementSurviveARestart) {
  plat::MainFrame* main = app->frame.get();
  plat::ToolBar* notes = main->GetToolBar(29002);
  plat::ToolBar* standard = main->GetToolBar(plat::AFX_IDW_TOOLBAR);
  ASSERT_TRUE(notes && standard);
  EXPECT_EQ(standard->GetWindowText(), "Standard");
  main->DockControlBar(notes, plat::CBRS_ALIGN_LEFT);
  main->ShowControlBar(standard, false);
  plat::WindowPlacement placed{0, plat::SW_SHOWNORMAL, {-1, -1}, {-1, -1}, {40, 30, 740, 530}};
  main->SetWindowPlacement(placed);
  main->SaveBarState("Parvelle");
  std::string pos = plat::MainFrame::FormatWindowPos(main->GetWindowPlacement());

  plat::IniFile& ini = plat::UserSettings();
  // The fallback values differ from the expected ones, so a key that was not written fails the
  // check instead of passing by chance. Bar0 is the standard bar and Bar1 the one with id 29002.
  EXPECT_EQ(ini.GetInt("Parvelle-Summary", "Bars", 0), 2);
  EXPECT_EQ(ini.GetInt("Parvelle-Bar1", "BarID", 0), 29002);
  EXPECT_EQ(ini.GetInt("Parvelle-Bar1", "Docking", 0), static_cast<int>(plat::CBRS_ALIGN_LEFT));
  EXPECT_EQ(ini.GetInt("Parvelle-Bar0", "Visible", 1), 0);

  // The old frame is replaced, and the pointers notes and standard belong to it. From here on the
  // bars are fetched from the new frame by id.
  main = &app->NewMainFrame();
  // A new frame starts with the bar at the top, so finding it on the left further down is the work
  // of LoadBarState.
  EXPECT_EQ(main->GetToolBar(29002)->GetDockSide(), plat::CBRS_ALIGN_TOP);
  main->LoadBarState("Parvelle");
  plat::WindowPlacement back;
  ASSERT_TRUE(plat::MainFrame::ParseWindowPos(pos, back));
  main->SetWindowPlacement(back);
  EXPECT_EQ(main->GetToolBar(29002)->GetDockSide(), plat::CBRS_ALIGN_LEFT);
  EXPECT_FALSE(main->GetToolBar(plat::AFX_IDW_TOOLBAR)->IsVisible());
  EXPECT_TRUE(main->GetToolBar(29002)->IsVisible());
  EXPECT_EQ(main->GetWindowPlacement().rcNormalPosition, placed.rcNormalPosition);

  // A bar saved floating far off every screen comes back docked.
  ini.WriteInt("Parvelle-Bar1", "Floating", 1);
  ini.WriteInt("Parvelle-Bar1", "Docking", 0);
  ini.WriteInt("Parvelle-Bar1", "XPos", 30000);
  ini.WriteInt("Parvelle-Bar1", "YPos", 30000);
  main = &app->NewMainFrame();
  main->LoadBarState("Parvelle");
  EXPECT_FALSE(main->GetToolBar(29002)->IsFloating());
  // ...and one on the screen floats there.
  ini.WriteInt("Parvelle-Bar1", "XPos", 100);
  ini.WriteInt("Parvelle-Bar1", "YPos", 120);
  // The state is loaded into a new frame each time, so the outcome depends on the settings and not
  // on where the bar was before.
  main = &app->NewMainFrame();
  main->LoadBarState("Parvelle");
  EXPECT_TRUE(main->GetToolBar(29002)->IsFloating());
  // Saving again must write the floating position back unchanged, or the bar would wander from one
  // run to the next.
  main->SaveBarState("Parvelle");
  EXPECT_EQ(ini.GetInt("Parvelle-Bar1", "Floating", 0), 1);
  EXPECT_EQ(ini.GetInt("Parvelle-Bar1", "XPos", 0), 100);
}

TEST(WindowPos, FormatAndParse) {
  // The text lists the fields in order: flags, show command, the minimised and maximised points,
  // then the normal rectangle, ten numbers in all.
  plat::WindowPlacement p{2, 3, {-1, -1}, {-8, -8}, {10, 20, 810, 620}};
  std::string text = plat::MainFrame::FormatWindowPos(p);
  EXPECT_EQ(text, "2,3,-1,-1,-8,-8,10,20,810,620");
  struct Case {
    const char* text;
    bool ok;
  };
  // Exactly ten numbers are accepted: nine, eleven, none and letters all fail. Negative values are
  // fine in the points, where -1 is usual, but not for the flags or the show command.
  for (const Case& c : {Case{"2,3,-1,-1,-8,-8,10,20,810,620", true}, Case{"0,1,-1,-1,-1,-1,0,0,100,100", true},
                        Case{"0,1,-1,-1,-1,-1,0,0,100", false}, Case{"0,1,-1,-1,-1,-1,0,0,100,100,7", false},
                        Case{"-2,1,-1,-1,-1,-1,0,0,100,100", false}, Case{"0,-1,-1,-1,-1,-1,0,0,100,100", false},
                        Case{"", false}, Case{"a,b", false}}) {
    SCOPED_TRACE(c.text);
    plat::WindowPlacement q;
    EXPECT_EQ(plat::MainFrame::ParseWindowPos(c.text, q), c.ok);
  }
  plat::WindowPlacement q;
  ASSERT_TRUE(plat::MainFrame::ParseWindowPos(text, q));
  EXPECT_EQ(q.rcNormalPosition, p.rcNormalPosition);
  EXPECT_EQ(q.showCmd, 3u);
  EXPECT_EQ(q.ptMaxPosition, (plat::Point{-8, -8}));
}

// A frame that keeps the activating click from its view.
class EatingFrame : public NoteFrame {
 public:
  // The base class decides first, and its refusal to activate is passed on. An active frame
  // returns the base result too, so its view gets clicks as usual; just the click that activates
  // the frame is held back.
  int OnMouseActivate() override {
    int a = NoteFrame::OnMouseActivate();
    if (a == plat::MA_NOACTIVATE || a == plat::MA_NOACTIVATEANDEAT || IsActive()) return a;
    // The frame activates itself before it answers, so the view is active although the click does
    // not reach it.
    MDIActivate();
    return plat::MA_ACTIVATEANDEAT;
  }
};

bool HasPress(const NoteView* v) {
  for (const std::string& e : v->events)
    if (e.rfind("ldown", 0) == 0) return true;
  return false;
}

TEST_F(FrameworkTest, ActivatingClickGoesThroughOrIsEatenAsTheFrameSays) {
  app->AddDocTemplate(plat::DocTemplate::Make<NoteDoc, EatingFrame, NoteView>(29016));
  plat::DocTemplate* eating = app->GetDocManager().GetTemplates().back().get();
  // Opened through the eating template directly, while Open() below picks the first template,
  // whose frames have the default behaviour.
  NoteDoc* a = static_cast<NoteDoc*>(eating->OpenDocumentFile(MakeNote("click-a.note")));
  NoteDoc* b = Open(MakeNote("click-b.note"));
  ASSERT_TRUE(a && b);
  // Side by side, neither window covers the other, so each can be clicked while inactive.
  app->frame->SendCommand(plat::ID_WINDOW_TILE_VERT);
  QApplication::processEvents();
  EXPECT_EQ(app->frame->MDIGetActive(), FrameOf(ViewOf(b)));

  // The eating frame: activated, the click does not reach the view.
  QWidget* hostA = ViewOf(a)->host()->viewport();
  QTest::mouseClick(hostA, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
  EXPECT_EQ(app->frame->MDIGetActive(), FrameOf(ViewOf(a)));
  EXPECT_FALSE(HasPress(ViewOf(a)));
  EXPECT_TRUE(ViewOf(a)->HasFocus());
  // Removes what the first click left behind, so that front() below is the press of the second
  // one.
  ViewOf(a)->events.clear();
  QTest::mouseClick(hostA, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 30));
  ASSERT_TRUE(HasPress(ViewOf(a)));
  // The flags are written as one number: with the usual values 1 and 4 the entry reads "ldown 5
  // 30,30".
  EXPECT_EQ(ViewOf(a)->events.front(), "ldown " + std::to_string(plat::MK_LBUTTON | plat::MK_SHIFT) + " 30,30");
  // Activation told the views.
  EXPECT_FALSE(ViewOf(b)->activations.back());
  EXPECT_TRUE(ViewOf(a)->activations.back());

  // The default frame: activated, and the click goes through.
  QTest::mouseClick(ViewOf(b)->host()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
  EXPECT_EQ(app->frame->MDIGetActive(), FrameOf(ViewOf(b)));
  EXPECT_TRUE(HasPress(ViewOf(b)));

  // A click on a frame's title bar activates it too.
  QMdiSubWindow* subA = FrameOf(ViewOf(a))->impl()->sub;
  // The middle of the width, a few pixels down, hits the title bar away from its buttons and above
  // the view.
  QTest::mouseClick(subA, Qt::LeftButton, Qt::NoModifier, QPoint(subA->width() / 2, 6));
  EXPECT_EQ(app->frame->MDIGetActive(), FrameOf(ViewOf(a)));
}

// The documents are asked about in the order they were opened, and one Cancel keeps the main frame
// and all documents open.
TEST_F(FrameworkTest, ClosingTheMainFrameAsksForEveryModifiedDocument) {
  NoteDoc* a = Open(MakeNote("c1.note", "1"));
  NoteDoc* b = Open(MakeNote("c2.note", "2"));
  a->Edit("a");
  b->Edit("b");
  {
    plat::Responder r;
    // Yes answers for c1 and Cancel for c2. The first file is already written by then and stays
    // written, though its document is kept open.
    r.MessageBox(plat::IDYES).MessageBox(plat::IDCANCEL);
    app->frame->OnClose();
    EXPECT_TRUE(r.Done());
  }
  EXPECT_TRUE(app->frame->IsCreated());
  EXPECT_EQ(pvtest::ReadFile(dir / "c1.note"), "1a");
  EXPECT_EQ(app->GetDocManager().GetDocuments().size(), 2u);
  {
    // The first responder ended with its block, so this one starts with an empty queue.
    plat::Responder r;
    // One answer is enough: c1 was saved in the first attempt and is no longer modified, so c2 is
    // the only one left to ask about.
    r.MessageBox(plat::IDNO);
    app->frame->OnClose();
    EXPECT_TRUE(r.Done());
  }
  EXPECT_FALSE(app->frame->IsCreated());
  EXPECT_TRUE(app->GetDocManager().GetDocuments().empty());
}

}  // namespace
}  // namespace fwtest
