// A GIF animation in the running program: frames added from image files,
// frame and animation properties edited through their dialogs, played on
// the view's timer, exported as an animated GIF, saved and opened again; a
// picture of the window is kept as animation.png when PV_SCREENSHOT_DIR is
// set.
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdlib>

#include "imagefiles/gif_image.h"
#include "imagefiles/row_buffer.h"
#include "imagefiles/toolkit_image.h"
#include "library/anim_dialogs.h"
#include "library/gif_anim_lib.h"
#include "library/thumb_doc.h"
#include "platform/framework/menu.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/qt_ui.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

void WriteSolid(const std::filesystem::path& path, int w, int h, int r, int g, int b, int fileType) {
  RowBuffer rows = AllocRowBuffer(w, h, 3);
  FillRowBuffer(rows, w, h, r, g, b);
  // A dark diagonal, so the frames differ inside as well.
  for (int i = 0; i < std::min(w, h); ++i) rows[i][i * 3] = rows[i][i * 3 + 1] = rows[i][i * 3 + 2] = 0;
  ASSERT_NE(WriteImageFile(path.string(), rows, w, h, fileType, fileType == kFileTypeGif ? 8 : 24), 0);
  FreeRowBuffer(rows, w, h);
}

class AnimationWindowTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetSetting("auto_open_welcome", 0);
    ASSERT_TRUE(Start());
  }
  bool Send(unsigned id) { return app->GetMainFrame()->SendCommand(id); }
  static void Select(CGifListView* list, std::initializer_list<int> rows) {
    plat::ListCtrl& l = list->GetListCtrl();
    for (int i = 0; i < l.GetItemCount(); ++i) l.SetItemState(i, 0, plat::LVIS_SELECTED);
    for (int row : rows) l.SetItemState(row, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
  }
  static std::vector<std::string> Row(CGifListView* list, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < 7; ++c) texts.push_back(list->GetListCtrl().GetItemText(row, c));
    return texts;
  }
  std::filesystem::path Work(const std::string& name) const { return work.path() / name; }
  // A work file's name as the frame list shows it.
  std::string Shown(const std::string& name) const { return AbbreviatePath(Work(name).string()); }

  pvtest::TempDir work;
};

TEST_F(AnimationWindowTest, AssemblePlayExportSaveAndReopenAnAnimation) {
  WriteSolid(Work("sun.gif"), 40, 30, 250, 200, 40, kFileTypeGif);
  WriteSolid(Work("grass.bmp"), 60, 20, 40, 160, 60, kFileTypeBmp);
  WriteSolid(Work("sky.gif"), 20, 20, 90, 140, 230, kFileTypeGif);

  auto* doc = dynamic_cast<CGifAnimLib*>(app->m_pAnimLibTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* list = ViewOf<CGifListView>(doc);
  auto* player = ViewOf<CAnimView>(doc);
  ASSERT_TRUE(list && player);
  EXPECT_EQ(player->FrameList(), list);
  EXPECT_EQ(list->GetListCtrl().GetColumnCount(), 7);

  // Add GIF Animation Frame with three files: the first sets the size, the
  // wider second one enlarges it with a word to the user.
  {
    plat::Responder r;
    r.FileOpen(std::vector<std::string>{Work("sun.gif").string(), Work("grass.bmp").string(), Work("sky.gif").string()})
        .MessageBox(plat::IDOK);
    ASSERT_TRUE(Send(33204));
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(r.asked()[1].text, "Increasing animation size to fit image");
  }
  ASSERT_EQ(doc->FrameCount(), 3);
  EXPECT_EQ(doc->m_AnimWidth, 60);
  EXPECT_EQ(doc->m_AnimHeight, 30);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(Row(list, 1), (std::vector<std::string>{Shown("grass.bmp"), "0", "0", "60", "20", "100", "0"}));

  // Frame Properties of the grass frame: a delay beyond what a GIF holds is
  // refused, then the frame moves right and down, which enlarges the
  // animation, and is cleared to the background after its time.
  Select(list, {1});
  EXPECT_EQ(doc->m_CurrentFrame, 1);
  {
    plat::Responder r;
    r.Dialog(IDD_ANIMATION_FRAME_PROPERTIES,
             [](plat::Dialog& d) {
               EXPECT_EQ(d.GetDlgItemText(IDC_FRAME_WIDTH), "60");
               EXPECT_EQ(d.GetDlgItemText(IDC_FRAME_DELAY), "100");
               d.SetDlgItemText(IDC_FRAME_DELAY, "70000");
               return plat::IDOK;
             })
        .MessageBox(plat::IDOK)
        .Dialog(IDD_ANIMATION_FRAME_PROPERTIES,
                [](plat::Dialog& d) {
                  d.SetDlgItemText(IDC_FRAME_LEFT, "10");
                  d.SetDlgItemText(IDC_FRAME_TOP, "15");
                  d.SetDlgItemText(IDC_FRAME_DELAY, "20");
                  d.CheckRadioButton(IDC_FRAME_DISPOSAL0, IDC_FRAME_DISPOSAL2, IDC_FRAME_DISPOSAL2);
                  return plat::IDOK;
                })
        .MessageBox(plat::IDOK);
    ASSERT_TRUE(Send(33206));
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(r.asked()[1].text, "Please enter an integer between 0 and 65535.");
  }
  EXPECT_EQ(Row(list, 1), (std::vector<std::string>{Shown("grass.bmp"), "10", "15", "60", "20", "20", "2"}));
  EXPECT_EQ(doc->m_AnimWidth, 70);
  EXPECT_EQ(doc->m_AnimHeight, 35);

  // Animation Properties: too small a width is raised to fit on OK; the
  // loop count is kept.
  {
    plat::Responder r;
    r.Dialog(IDD_ANIMATION_PROPERTIES,
             [](plat::Dialog& d) {
               EXPECT_EQ(d.GetDlgItemText(IDC_ANIM_WIDTH), "70");
               d.SetDlgItemText(IDC_ANIM_WIDTH, "10");
               d.SetDlgItemText(IDC_ANIM_HEIGHT, "80");
               d.SetDlgItemText(IDC_ANIM_LOOP_COUNT, "3");
               return plat::IDOK;
             })
        .MessageBox(plat::IDOK);
    ASSERT_TRUE(Send(33205));
    EXPECT_TRUE(r.Done());
  }
  EXPECT_EQ(doc->m_AnimWidth, 70);
  EXPECT_EQ(doc->m_AnimHeight, 80);
  EXPECT_EQ(doc->m_LoopCount, 3);

  // Copy the sun frame and paste it before the sky frame.
  Select(list, {0});
  ASSERT_TRUE(Send(57634));
  Select(list, {2});
  ASSERT_TRUE(Send(57637));
  ASSERT_EQ(doc->FrameCount(), 4);
  EXPECT_EQ(Row(list, 2)[0], Shown("sun.gif"));
  EXPECT_EQ(Row(list, 3)[0], Shown("sky.gif"));
  Select(list, {2});
  ASSERT_TRUE(Send(33108));
  ASSERT_EQ(doc->FrameCount(), 3);

  // Play from the menu: frame 0 (delay 100) stays 11 ticks, then the grass.
  ASSERT_TRUE(Send(33208));
  ASSERT_TRUE(player->IsPlaying());
  EXPECT_EQ(doc->m_CompositeWidth, 70);
  for (int tick = 0; tick < 10; ++tick) player->OnTimer(1);
  EXPECT_EQ(doc->m_CurrentFrame, 0);
  player->OnTimer(1);
  EXPECT_EQ(doc->m_CurrentFrame, 1);
  QApplication::processEvents();

  // A picture of the playing window.
  QMainWindow* w = MainWindow();
  ASSERT_NE(w, nullptr);
  w->resize(900, 700);
  if (auto* frame = dynamic_cast<plat::ChildFrame*>(list->GetParentFrame())) frame->MoveWindow({0, 0, 860, 560});
  QApplication::processEvents();
  QPixmap shot = w->grab();
  ASSERT_FALSE(shot.isNull());
  if (const char* keep = std::getenv("PV_SCREENSHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(keep) + "/animation.png"));
  }

  ASSERT_TRUE(Send(33208));
  EXPECT_FALSE(player->IsPlaying());

  // Save Animated Gif, read back by our reader and GraphicsMagick.
  const std::string gifPath = Work("out.gif").string();
  {
    plat::Responder r;
    r.FileSave(gifPath);
    ASSERT_TRUE(Send(33207));
    EXPECT_TRUE(r.Done());
  }
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromFile(gifPath), 1);
  ASSERT_EQ(gif.m_Frames.size(), 3u);
  EXPECT_EQ(gif.m_nLoopCount, 3);
  EXPECT_EQ(gif.m_nLogicalWidth, 70);
  EXPECT_EQ(gif.m_Frames[1].left, 10);
  EXPECT_EQ(gif.m_Frames[1].delay, 20);
  EXPECT_EQ(gif.m_Frames[1].disposal, 2);
  // The grass in its own colours, not dithered as the preview draws it.
  {
    const GifFrame& grass = gif.m_Frames[1];
    ASSERT_EQ(grass.width, 60);
    ASSERT_EQ(grass.height, 20);
    const std::span<const uint8_t> bits = gif.FrameBits(1);
    const RgbQuad* table = gif.FrameColorTable(1);
    const size_t stride = size_t(DibStride(60, 8));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x) {
        const RgbQuad want = x == y ? RgbQuad{0, 0, 0, 0} : RgbQuad{60, 160, 40, 0};
        ASSERT_EQ(table[bits[size_t(19 - y) * stride + size_t(x)]], want) << x << "," << y;
      }
  }
  EXPECT_EQ(std::system(("gm identify " + gifPath + " > " + Work("id.txt").string()).c_str()), 0);
  const std::string identify = pvtest::ReadFile(Work("id.txt"));
  EXPECT_EQ(std::count(identify.begin(), identify.end(), '\n'), 3) << identify;

  // Save As, close, open again.
  const std::string galPath = Work("show.gal").string();
  {
    plat::Responder r;
    r.FileSave(galPath);
    ASSERT_TRUE(Send(57604));
    EXPECT_TRUE(r.Done());
  }
  EXPECT_FALSE(doc->IsModified());
  doc->OnCloseDocument();
  QApplication::processEvents();

  auto* again = dynamic_cast<CGifAnimLib*>(app->OpenDocumentFile(galPath));
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->FrameCount(), 3);
  EXPECT_EQ(again->m_AnimWidth, 70);
  EXPECT_EQ(again->m_LoopCount, 3);
  auto* reopened = ViewOf<CGifListView>(again);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Row(reopened, 1), (std::vector<std::string>{Shown("grass.bmp"), "10", "15", "60", "20", "20", "2"}));
  ASSERT_NE(again->m_Frames[2].pixels, nullptr);
  again->OnCloseDocument();
}

TEST_F(AnimationWindowTest, NewImageAddsItsSavedFileAndEditImageFrameOpensTheFrames) {
  WriteSolid(Work("sun.gif"), 40, 30, 250, 200, 40, kFileTypeGif);
  auto* doc = dynamic_cast<CGifAnimLib*>(app->m_pAnimLibTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* list = ViewOf<CGifListView>(doc);
  ASSERT_NE(list, nullptr);
  {
    plat::Responder r;
    r.FileOpen(Work("sun.gif").string());
    ASSERT_TRUE(Send(33204));
  }
  // New Image: the image editor asks for the picture and its file; a larger
  // picture enlarges the animation.
  const std::string made = Work("made.bmp").string();
  {
    plat::Responder r;
    r.Dialog(187,
             [](plat::Dialog& d) {
               d.SetDlgItemText(1000, "50");
               d.SetDlgItemText(1001, "20");
               return plat::IDOK;
             })
        .FileSave(made)
        .MessageBox(plat::IDOK);
    ASSERT_TRUE(list->OnCmdMsg(33203, plat::CmdPhase::Execute, nullptr));
    EXPECT_TRUE(r.Done());
  }
  ASSERT_EQ(doc->FrameCount(), 2);
  EXPECT_EQ(doc->m_Frames[1].path, made);
  EXPECT_EQ(doc->m_Frames[1].width, 50);
  EXPECT_EQ(doc->m_AnimWidth, 50);
  EXPECT_TRUE(std::filesystem::exists(made));
  EXPECT_EQ(Documents().size(), 1u);  // the image document was closed again

  // The animation view's right-button menu: the frame list's commands with
  // their state (no row is selected); Preview Animation starts playing.
  auto* player = ViewOf<CAnimView>(doc);
  ASSERT_NE(player, nullptr);
  std::vector<std::pair<std::string, bool>> shown;
  plat::SetPopupMenuHookForTests([&](const plat::Menu& menu) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) shown.emplace_back(menu.Item(i).text, menu.Item(i).enabled);
    return 33208u;
  });
  player->OnRButtonDown(0, {10, 10});
  plat::SetPopupMenuHookForTests(nullptr);
  const std::vector<std::pair<std::string, bool>> expected = {
      {"Save Animated Gif", true},      {"&Delete\tDelete", false},           {"Edit Image Frame", false},
      {"Add GIF Animation &Frame", true}, {"Animation Properties", true}, {"Animation Frame Properties", false},
      {"&Preview Animation", true}};
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(player->IsPlaying());
  player->OnPreviewAnimation();

  // Frame Properties with Browse: the frame takes the new file's size and
  // image; a file that is no image only beeps.
  WriteSolid(Work("sky.gif"), 20, 12, 90, 140, 230, kFileTypeGif);
  pvtest::WriteFile(Work("notes.gif"), "not a picture");
  Select(list, {0});
  {
    plat::Responder r;
    r.Dialog(IDD_ANIMATION_FRAME_PROPERTIES,
             [](plat::Dialog& d) {
               auto& dlg = dynamic_cast<CAnimationFramePropertiesDlg&>(d);
               dlg.OnBrowse();
               EXPECT_EQ(d.GetDlgItemText(IDC_FRAME_WIDTH), "40");
               dlg.OnBrowse();
               EXPECT_EQ(d.GetDlgItemText(IDC_FRAME_WIDTH), "20");
               return plat::IDOK;
             })
        .FileOpen(Work("notes.gif").string())
        .FileOpen(Work("sky.gif").string());
    ASSERT_TRUE(Send(33206));
    EXPECT_TRUE(r.Done());
  }
  EXPECT_EQ(doc->m_Frames[0].path, Work("sky.gif").string());
  EXPECT_EQ(doc->m_Frames[0].height, 12);
  ASSERT_NE(doc->m_Frames[0].pixels, nullptr);
  EXPECT_EQ(doc->m_Frames[0].pixels->height, 12);

  // Edit Image Frame opens every selected frame in the image editor.
  Select(list, {0, 1});
  ASSERT_TRUE(Send(33236));
  EXPECT_EQ(Documents().size(), 3u);
}

// The Delete key in the frame list does what Edit > Delete does: the
// selected frames go; with none selected nothing changes.
TEST_F(AnimationWindowTest, TheDeleteKeyDeletesTheSelectedFramesAsTheMenuDoes) {
  WriteSolid(Work("sun.gif"), 40, 30, 250, 200, 40, kFileTypeGif);
  WriteSolid(Work("sky.gif"), 20, 20, 90, 140, 230, kFileTypeGif);
  WriteSolid(Work("grass.bmp"), 30, 20, 40, 160, 60, kFileTypeBmp);
  auto* doc = dynamic_cast<CGifAnimLib*>(app->m_pAnimLibTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  {
    plat::Responder r;
    r.FileOpen(std::vector<std::string>{Work("sun.gif").string(), Work("sky.gif").string(),
                                        Work("grass.bmp").string()});
    ASSERT_TRUE(Send(33204));
  }
  ASSERT_EQ(doc->FrameCount(), 3);
  doc->SetModifiedFlag(false);
  auto* list = ViewOf<CGifListView>(doc);
  ASSERT_NE(list, nullptr);
  QWidget* rows = plat::WidgetOf(list->GetListCtrl());
  ASSERT_NE(rows, nullptr);
  QApplication::processEvents();
  rows->setFocus();

  QTest::keyClick(rows, Qt::Key_Delete);
  EXPECT_EQ(doc->FrameCount(), 3);
  EXPECT_FALSE(doc->IsModified());

  Select(list, {1});
  QTest::keyClick(rows, Qt::Key_Delete);
  ASSERT_EQ(doc->FrameCount(), 2);
  EXPECT_EQ(Row(list, 0)[0], Shown("sun.gif"));
  EXPECT_EQ(Row(list, 1)[0], Shown("grass.bmp"));
  EXPECT_TRUE(doc->IsModified());
  doc->SetModifiedFlag(false);
  doc->OnCloseDocument();
}

}  // namespace
}  // namespace apptest
