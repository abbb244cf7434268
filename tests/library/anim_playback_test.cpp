// The animation player: the 8-bit rectangle helpers it composes with, and
// its timer steps over frames with delays and disposal methods.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "imagefiles/app_palette.h"
#include "imagefiles/dib_image.h"
#include "platform/gdi/dc.h"
#include "library/dib8_rect.h"
#include "library/gif_anim_lib.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Pixel (x, y) from the top of an 8-bit bottom-up bitmap.
uint8_t At(const Bytes& bits, int w, int h, int x, int y) {
  // Each row takes the padded stride, not w bytes: a width of 10 uses 12.
  return bits[static_cast<size_t>(h - 1 - y) * DibStride(w, 8) + x];
}

// A w x h source whose pixel (x, y) from the top is 10 * y + x + 1.
Bytes Numbered(int w, int h) {
  // Adding 1 keeps 0 out of the pixels, so 0 can stand for untouched bytes. A 3 x 2 source reads
  // 1, 2, 3 over 11, 12, 13. The values stay distinct only for widths up to 10.
  Bytes b(static_cast<size_t>(DibStride(w, 8)) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b[static_cast<size_t>(h - 1 - y) * DibStride(w, 8) + x] = static_cast<uint8_t>(10 * y + x + 1);
  return b;
}

TEST(Dib8Rect, CopyPutsTheSourcesTopRowAtTheGivenRowFromTheTop) {
  Bytes dst(static_cast<size_t>(DibStride(10, 8)) * 10, 0);
  EXPECT_EQ(CopyDib8Rect(dst.data(), 10, 10, Numbered(3, 2).data(), 4, 1, 3, 2), 4);
  const int stride = DibStride(10, 8);
  // Stored rows 8 and 7 (bottom-up) are rows 1 and 2 from the top.
  EXPECT_EQ((Bytes{dst.begin() + 8 * stride + 4, dst.begin() + 8 * stride + 7}), (Bytes{1, 2, 3}));
  EXPECT_EQ((Bytes{dst.begin() + 7 * stride + 4, dst.begin() + 7 * stride + 7}), (Bytes{11, 12, 13}));
  // Counts the padding bytes too, so a copy that ran past its six pixels would be noticed.
  EXPECT_EQ(std::count(dst.begin(), dst.end(), 0), static_cast<long>(dst.size()) - 6);
}

TEST(Dib8Rect, CopiesAndFillsAreClippedToBothBitmaps) {
  const int W = 6, H = 5, w = 4, h = 3;
  const Bytes src = Numbered(w, h);
  // {-2, -1} cuts the top-left, {4, 3} leaves a 2 x 2 corner and {5, 4} a single pixel. {6, 0},
  // {0, 5} and {-4, 0} lie just outside, {1, 1} fits whole, and the last two are far off to either
  // side.
  const struct {
    int x, y;
  } offsets[] = {{-2, -1}, {4, 3}, {5, 4}, {6, 0}, {0, 5}, {-4, 0}, {1, 1}, {-100000, 2}, {2147483600, 0}};
  for (const auto& o : offsets) {
    SCOPED_TRACE(testing::Message() << o.x << "," << o.y);
    // 0xEE can come from neither call: the source's values end at 24 and the fill is 7. Bytes that
    // still hold it were left alone.
    Bytes copy(static_cast<size_t>(DibStride(W, 8)) * H, 0xEE), fill = copy;
    CopyDib8Rect(copy.data(), W, H, src.data(), o.x, o.y, w, h);
    FillDib8Rect(fill.data(), W, H, 7, o.x, o.y, w, h);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int64_t sx = int64_t{x} - o.x, sy = int64_t{y} - o.y;
        // Works out each pixel by itself instead of clipping a rectangle, so the expected result
        // does not share the helpers' arithmetic.
        const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
        EXPECT_EQ(At(copy, W, H, x, y), inside ? 10 * sy + sx + 1 : 0xEE) << x << "," << y;
        EXPECT_EQ(At(fill, W, H, x, y), inside ? 7 : 0xEE) << x << "," << y;
      }
  }
}

// A frame of one palette index.
AnimFrame SolidFrame(int left, int top, int w, int h, uint8_t index, int delay, int disposal) {
  // The size is kept twice, in the image and in the frame, and tests may change one without the
  // other to imitate an image that no longer fits its record.
  auto image = std::make_shared<FrameImage>();
  image->width = w;
  image->height = h;
  image->stride = DibStride(w, 8);
  image->bits.assign(static_cast<size_t>(image->stride) * h, index);
  AnimFrame f;
  f.path = "frame.gif";
  f.left = left, f.top = top, f.width = w, f.height = h, f.delay = delay, f.disposal = disposal;
  f.pixels = image;
  return f;
}

// The view is attached for the whole life of the fixture. The destructor body runs before the
// members go, so the view is detached while both objects still exist.
struct Player {
  CGifAnimLib doc;
  CAnimView view;
  Player() { doc.AddView(&view); }
  ~Player() { doc.RemoveView(&view); }
  // Reads the composite, not the frames, so call it only after a preview has made one.
  uint8_t Pixel(int x, int y) const { return At(doc.m_Composite, doc.m_CompositeWidth, doc.m_CompositeHeight, x, y); }
};

TEST(AnimPlayback, FramesStayForTheirDelayThenTheLoopStartsOnAClearBackground) {
  Player p;
  p.doc.m_AnimWidth = 4, p.doc.m_AnimHeight = 2;
  p.doc.m_BackgroundIndex = 9;
  // The two frames cover the left and right halves, so pixel (3, 1) belongs to frame 1 alone and
  // shows the background until that frame is drawn.
  p.doc.m_Frames = {SolidFrame(0, 0, 2, 2, 50, 20, 1), SolidFrame(2, 0, 2, 2, 60, 0, 1)};
  p.view.OnPreviewAnimation();
  ASSERT_TRUE(p.view.IsPlaying());
  EXPECT_EQ(p.Pixel(0, 0), 50);
  EXPECT_EQ(p.Pixel(3, 1), 9);
  // Delay 20 shows for three ticks, delay 0 for one.
  std::vector<int> shown;
  std::vector<uint8_t> right;
  // The preview itself has already drawn frame 0. Ticks 1 and 2 keep it, tick 3 moves to frame 1,
  // tick 4 wraps to frame 0, and ticks 5 and 6 wait out its delay again.
  for (int tick = 0; tick < 6; ++tick) {
    p.view.OnTimer(1);
    shown.push_back(p.doc.m_CurrentFrame);
    right.push_back(p.Pixel(3, 1));
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 0, 0, 0}));
  // Frame 1 (left in place) is wiped when the loop begins again.
  EXPECT_EQ(right, (std::vector<uint8_t>{9, 9, 60, 9, 9, 9}));
  // The same command stops a running animation.
  p.view.OnPreviewAnimation();
  EXPECT_FALSE(p.view.IsPlaying());
}

TEST(AnimPlayback, DisposalTwoClearsTheFrameAndDisposalOneLeavesIt) {
  for (int disposal : {1, 2}) {
    SCOPED_TRACE(disposal);
    Player p;
    p.doc.m_AnimWidth = 4, p.doc.m_AnimHeight = 4;
    p.doc.m_BackgroundIndex = 9;
    // Frame 0 fills the whole area and frame 1 only pixel (1, 1), so pixel (3, 3) shows what
    // disposal made of frame 0.
    p.doc.m_Frames = {SolidFrame(0, 0, 4, 4, 50, 0, disposal), SolidFrame(1, 1, 1, 1, 60, 50, 0)};
    p.view.OnPreviewAnimation();
    p.view.OnTimer(1);
    ASSERT_EQ(p.doc.m_CurrentFrame, 1);
    EXPECT_EQ(p.Pixel(1, 1), 60);
    EXPECT_EQ(p.Pixel(3, 3), disposal == 2 ? 9 : 50);
  }
}

TEST(AnimPlayback, DeletedFramesNeverLeaveThePlayerOnAMissingFrame) {
  Player p;
  p.doc.m_AnimWidth = 2, p.doc.m_AnimHeight = 2;
  // With delay 0 each tick advances one frame, so two ticks reach frame 2. Disposal 2 also leaves
  // the player a frame to clear at the next tick, after that frame has been deleted.
  p.doc.m_Frames = {SolidFrame(0, 0, 2, 2, 50, 0, 2), SolidFrame(0, 0, 2, 2, 60, 0, 2),
                    SolidFrame(0, 0, 2, 2, 70, 0, 2)};
  p.view.OnPreviewAnimation();
  p.view.OnTimer(1);
  p.view.OnTimer(1);
  ASSERT_EQ(p.doc.m_CurrentFrame, 2);
  // Two frames go while the third plays: the loop restarts at frame 0.
  p.doc.DeleteFrame(2);
  // Deleted from the end, so the remaining indices do not shift. No tick comes between the two
  // deletions, and the current frame is then two past the last one left.
  p.doc.DeleteFrame(1);
  p.view.OnTimer(1);
  EXPECT_EQ(p.doc.m_CurrentFrame, 0);
  EXPECT_EQ(p.Pixel(1, 1), 50);
  // With none left the player stops.
  p.doc.DeleteFrame(0);
  // The empty list is noticed at the tick, which ends playback instead of drawing.
  p.view.OnTimer(1);
  EXPECT_FALSE(p.view.IsPlaying());
}

TEST(AnimPlayback, FramesLargerThanTheAnimationOrWithoutImagesAreSafe) {
  Player p;
  p.doc.m_AnimWidth = 3, p.doc.m_AnimHeight = 3;
  p.doc.m_BackgroundIndex = 9;
  // A frame without pixels draws nothing and still takes its turn, so the background shows
  // through.
  AnimFrame missing = SolidFrame(0, 0, 3, 3, 1, 0, 0);
  missing.pixels = nullptr;
  // A frame whose image outgrew its place, recorded at its old size.
  AnimFrame grown = SolidFrame(2, 2, 8, 8, 70, 0, 2);
  grown.width = grown.height = 1;
  p.doc.m_Frames = {missing, grown};
  p.view.OnPreviewAnimation();
  EXPECT_EQ(p.Pixel(0, 0), 9);
  p.view.OnTimer(1);
  EXPECT_EQ(p.Pixel(2, 2), 70);
  EXPECT_EQ(p.Pixel(1, 1), 9);
  p.view.OnTimer(1);
  EXPECT_EQ(p.doc.m_CurrentFrame, 0);
  // Frame 0 has no image to cover this pixel, so the 9 shows that the grown frame was cleared.
  EXPECT_EQ(p.Pixel(2, 2), 9);
}

TEST(AnimPlayback, AnAnimationWithoutSizeOrFramesStaysStopped) {
  Player p;
  p.view.OnPreviewAnimation();
  EXPECT_FALSE(p.view.IsPlaying());
  p.doc.m_Frames = {SolidFrame(0, 0, 2, 2, 50, 10, 0)};
  p.view.OnPreviewAnimation();  // size 0 x 0: no composite can be made
  EXPECT_FALSE(p.view.IsPlaying());
}

TEST(AnimPlayback, ANewAnimationSizeMakesANewCompositeAtTheNextPreview) {
  Player p;
  p.doc.m_AnimWidth = 2, p.doc.m_AnimHeight = 2;
  p.doc.m_Frames = {SolidFrame(0, 0, 2, 2, 50, 10, 0), SolidFrame(0, 0, 2, 2, 60, 10, 0)};
  p.view.OnPreviewAnimation();
  // This second call stops playback, so the third is a fresh start that must notice the new size.
  p.view.OnPreviewAnimation();
  p.doc.m_AnimWidth = 7, p.doc.m_AnimHeight = 5;
  p.view.OnPreviewAnimation();
  EXPECT_EQ(p.doc.m_CompositeWidth, 7);
  EXPECT_EQ(p.doc.m_CompositeHeight, 5);
  // A width of 7 is padded to 8 bytes, giving 40 bytes for five rows.
  EXPECT_EQ(p.doc.m_Composite.size(), static_cast<size_t>(DibStride(7, 8)) * 5);
}

TEST(AnimPlayback, TheViewDrawsTheStoppedFrameAtTheCornerAndThePlayingCompositeWhole) {
  // Frames hold palette indices but the checks below read RGB values, so the palette is built
  // before anything is drawn.
  BuildAppPalette();
  Player p;
  p.view.SetClientSize(40, 30);
  p.doc.m_AnimWidth = 20, p.doc.m_AnimHeight = 10;
  p.doc.m_BackgroundIndex = 20;  // black
  p.doc.m_Frames = {SolidFrame(5, 5, 4, 3, 25, 10, 0), SolidFrame(0, 0, 2, 2, 235, 10, 0)};
  auto draw = [&p] {
    auto dc = plat::MakeMemoryDc();
    dc->SelectBitmap(plat::Bitmap(40, 30));
    // A colour that no check expects: a pixel OnDraw failed to paint would keep it and fail the
    // comparison.
    dc->FillSolidRect({0, 0, 40, 30}, plat::RGB(1, 2, 3));
    p.view.OnDraw(*dc);
    return dc;
  };
  // Stopped: frame 0 alone at the top-left, white beside and below it.
  auto stopped = draw();
  EXPECT_EQ(stopped->GetPixel({0, 0}), plat::RGB(255, 0, 0));
  // The frame is 4 x 3, so (3, 2) is its last pixel and (4, 0) the first one beside it. Its offset
  // of (5, 5) is ignored while stopped.
  EXPECT_EQ(stopped->GetPixel({3, 2}), plat::RGB(255, 0, 0));
  EXPECT_EQ(stopped->GetPixel({4, 0}), plat::RGB(255, 255, 255));
  EXPECT_EQ(stopped->GetPixel({39, 29}), plat::RGB(255, 255, 255));
  // Playing: the composite, with frame 0 at its offset over the background.
  p.view.OnPreviewAnimation();
  auto playing = draw();
  EXPECT_EQ(playing->GetPixel({0, 0}), plat::RGB(0, 0, 0));
  EXPECT_EQ(playing->GetPixel({5, 5}), plat::RGB(255, 0, 0));
  // The last pixel of the 20 x 10 composite; (20, 9) is the first beyond it and gets the white
  // surround.
  EXPECT_EQ(playing->GetPixel({19, 9}), plat::RGB(0, 0, 0));
  EXPECT_EQ(playing->GetPixel({20, 9}), plat::RGB(255, 255, 255));
}

}  // namespace
