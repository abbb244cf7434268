// Marquees (layout, and the steps each repaint makes once the delay has
// passed, on a pinned clock) and the background sound list and player of a
// browse view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>

#include "frames_test_support.h"
#include "page/view/page_sound.h"
#include "platform/sound/sound_player.h"
#include "support/sound_files.h"
#include "support/test_support.h"

namespace {

using frtest::BrowsePage;
using frtest::EditPage;

// A pinned clock for the whole test.
struct PinnedClock {
  unsigned now = 100000;
  PinnedClock() { SetMarqueeClockForTests(now); }
  ~PinnedClock() { ResetMarqueeClockForTests(); }
  void Advance(unsigned ms) { SetMarqueeClockForTests(now += ms); }
};

// A browse view of a marquee page laid out at the pinned time.
struct MarqueePage {
  pvtest::TempDir dir;
  std::unique_ptr<BrowsePage> page;
  explicit MarqueePage(const std::string& text) {
    page = std::make_unique<BrowsePage>(text, (dir / "m.htm").string(), 2, 400, 300);
  }
  PageRecord& rec() { return page->page(); }
  // One repaint after `ms` milliseconds: the marquee's offset afterwards.
  int StepAfter(PinnedClock& clock, unsigned ms) {
    clock.Advance(ms);
    frtest::RecordPaint(*page, 400, 300);
    return rec().m_MarqueeOffset[0];
  }
};

TEST(MarqueeTest, DefaultsScrollLeftAndStartAgain) {
  PinnedClock clock;
  MarqueePage m("<marquee>Hello</marquee>");
  PageRecord& p = m.rec();
  ASSERT_EQ(p.m_MarqueeWidth.size(), 1u);
  const int width = p.m_MarqueeWidth[0], text = p.m_MarqueeTextWidth[0];
  EXPECT_EQ(width, p.m_nPageRightMargin - 8 + 1);
  EXPECT_GT(text, 0);
  EXPECT_EQ(p.m_MarqueeStep[0], -10);
  EXPECT_EQ(p.m_MarqueeLoops[0], 29999);
  EXPECT_EQ(p.m_MarqueeOffset[0], width);  // the right inner edge
  EXPECT_EQ(p.m_bAnimated, 1);
  // No move before the delay has passed, then 10 pixels per repaint.
  EXPECT_EQ(m.StepAfter(clock, 50), width);
  EXPECT_EQ(m.StepAfter(clock, 101), width - 10);
  EXPECT_EQ(m.StepAfter(clock, 101), width - 20);
  // Once the text has left the box it starts again at the right edge.
  p.m_MarqueeOffset[0] = -text + 5;
  EXPECT_EQ(m.StepAfter(clock, 101), width);
  EXPECT_EQ(p.m_MarqueeLoops[0], 29998);
}

TEST(MarqueeTest, BehaviorsAndLoops) {
  struct Case {
    const char* text;
    int steps;
    int expectedLoops;
    int expectedStep;
  };
  PinnedClock clock;
  {
    // slide: stops at the left inner edge and never moves again.
    MarqueePage m("<marquee behavior=slide hspace=5 scrollamount=1000>S</marquee>");
    EXPECT_EQ(m.StepAfter(clock, 200), 5);
    EXPECT_EQ(m.rec().m_MarqueeStep[0], 0);
    EXPECT_EQ(m.StepAfter(clock, 200), 5);
  }
  {
    // alternate to the right: starts at the left inner edge and bounces.
    MarqueePage m("<marquee behavior=alternate direction=Right scrollamount=500 loop=3>AB</marquee>");
    PageRecord& p = m.rec();
    EXPECT_EQ(p.m_MarqueeOffset[0], 0);
    const int far = p.m_MarqueeWidth[0] - p.m_MarqueeTextWidth[0];
    EXPECT_EQ(m.StepAfter(clock, 200), far);
    EXPECT_EQ(p.m_MarqueeStep[0], -500);
    EXPECT_EQ(m.StepAfter(clock, 200), 0);
    EXPECT_EQ(m.StepAfter(clock, 200), far);
    EXPECT_EQ(p.m_MarqueeLoops[0], 0);
    EXPECT_EQ(m.StepAfter(clock, 200), far);  // out of loops: stands still
  }
  {
    // loop=2 with scroll: starts again twice, then stops.
    MarqueePage m("<marquee loop=2 scrollamount=1000 scrolldelay=10>Go</marquee>");
    PageRecord& p = m.rec();
    const int width = p.m_MarqueeWidth[0];
    for (int i = 0; i < 6; ++i) m.StepAfter(clock, 20);
    EXPECT_EQ(p.m_MarqueeLoops[0], 0);
    const int still = p.m_MarqueeOffset[0];
    EXPECT_EQ(m.StepAfter(clock, 20), still);
    EXPECT_LE(still, width);
  }
}

TEST(MarqueeTest, SizesAndModes) {
  PinnedClock clock;
  pvtest::TempDir dir;
  {
    EditPage p("<marquee width=50% height=200 scrollamount=99999999 loop=-4>x</marquee>after", 2, -1, 400, 300);
    const int whole = p.page().m_nPageRightMargin - 8 + 1;
    EXPECT_EQ(p.page().m_MarqueeWidth[0], 50 * whole / 100);
    EXPECT_EQ(p.page().m_MarqueeHeight[0], 200);
    EXPECT_EQ(p.page().m_MarqueeStep[0], -1000);  // clamped
    EXPECT_EQ(p.page().m_MarqueeLoops[0], 0);
    ASSERT_GE(p.page().m_nLineCount, 2);
    EXPECT_EQ(p.page().m_LineBottom[1] - p.page().m_LineTop[1], 200)
        << pvtest::DumpLayout(p.page(), "<marquee width=50% height=200 scrollamount=99999999 loop=-4>x</marquee>after");
  }
  {
    // Navigator lays the marquee's text out as ordinary text.
    EditPage p("<marquee>plain</marquee>", 1);
    EXPECT_TRUE(p.page().m_MarqueeWidth.empty());
    EXPECT_EQ(p.page().m_bAnimated, 0);
  }
  {
    // The marquee text is drawn clipped into its box at its offset in a browse view.
    BrowsePage b("<marquee bgcolor=red>Moving</marquee>", (dir / "b.htm").string(), 2, 400, 300);
    const std::string paint = frtest::RecordPaint(b, 400, 300);
    const int offset = b.page().m_MarqueeOffset[0];
    EXPECT_NE(paint.find("\"Moving\""), std::string::npos);
    EXPECT_NE(paint.find("TextOut " + std::to_string(8 + offset)), std::string::npos) << paint;
  }
}

TEST(BackgroundSoundTest, ListsFromTheLayout) {
  EditPage p("<bgsound src=\"a.wav\" loop=infinite><bgsound src=b.wav loop=3><bgsound src=c.wav>"
             "<bgsound loop=2><bgsound src=d.wav loop=999999>",
             1);
  EXPECT_EQ(p.page().m_SoundFiles, (std::vector<std::string>{"a.wav", "b.wav", "c.wav", "d.wav"}));
  EXPECT_EQ(p.page().m_SoundLoops, (std::vector<int>{29999, 3, 1, 29999}));
  EXPECT_EQ(p.page().m_SoundPos.size(), 5u);
  frtest::RecordPaint(p);
  // The paint walk records the offsets again instead of adding to them.
  EXPECT_EQ(p.page().m_SoundPos.size(), 5u);
  frtest::RecordPaint(p);
  EXPECT_EQ(p.page().m_SoundPos.size(), 5u);
  EXPECT_EQ(p.page().m_SoundFiles.size(), 4u);
}

// A sound's source is read with its references as characters: the file
// loaded is the one the address names.
TEST(BackgroundSoundTest, ASourceIsReadWithItsReferencesAsCharacters) {
  EditPage p("<bgsound src=\"t&amp;j.wav\"><bgsound src=\"caf&eacute;.wav\">", 1);
  EXPECT_EQ(p.page().m_SoundFiles, (std::vector<std::string>{"t&j.wav", "caf\xC3\xA9.wav"}));
}

// Waits (events processed) until the player has left the loading state.
void WaitLoaded(const plat::SoundPlayer& player) {
  QElapsedTimer timer;
  timer.start();
  while (player.Status() == "loading" && timer.elapsed() < 10000) QCoreApplication::processEvents();
}

TEST(BackgroundSoundTest, PlaysWavesInOrderWhileFocused) {
  pvtest::TempDir dir;
  pvtest::WriteToneWav(dir / "one.wav");
  pvtest::WriteFile(dir / "fake.wav", "not a wave file at all");
  const std::string text = "<bgsound src=fake.wav loop=2><bgsound src=one.wav loop=2><bgsound src=one.wav>";
  BrowsePage p(text, (dir / "s.htm").string(), 2, 400, 300);
  ASSERT_EQ(p.page().m_SoundLoops, (std::vector<int>{2, 2, 1}));
  p.view.TickBackgroundSound();
  ASSERT_TRUE(p.view.m_Browse.m_pSoundPlayer);
  plat::SoundPlayer& player = *p.view.m_Browse.m_pSoundPlayer;
  EXPECT_EQ(player.Source(), (dir / "one.wav").string());
  EXPECT_EQ(player.Loops(), 1);
  WaitLoaded(player);
  // The file that is not a wave is passed over for good. Without an audio
  // device the player reports an error instead of playing, and a sound
  // that cannot play is passed over for good too; both are outcomes of a
  // real start.
  const std::string status = player.Status();
  EXPECT_TRUE(status == "ready" || status == "error") << status;
  if (status == "ready" && player.IsPlaying()) {
    EXPECT_EQ(p.page().m_SoundLoops, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(p.page().m_nSoundDevice, 1);
    p.view.TickBackgroundSound();  // still playing: nothing new starts
    EXPECT_EQ(p.page().m_SoundLoops, (std::vector<int>{0, 1, 1}));
  } else {
    EXPECT_EQ(p.page().m_SoundLoops, (std::vector<int>{0, 0, 0}));
  }
  // Losing the focus stops the sound.
  p.view.OnKillFocus();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(p.page().m_nSoundDevice, -99);
}

// The view's timer ticks ten times a second. An endless background sound
// is started once: it is not read again on every tick, neither when it
// plays (its samples are read as the output takes them) nor when there is
// no audio output to play it; an endless sound that is no WAV file is not
// looked at again either.
TEST(BackgroundSoundTest, AnEndlessSoundIsNotReadAgainOnEveryTick) {
  pvtest::TempDir dir;
  constexpr uint64_t kSize = uint64_t{8} << 20;
  pvtest::WriteSilentWav(dir / "long.wav", kSize);
  pvtest::WriteFile(dir / "fake.wav", "not a wave file at all");
  BrowsePage p("<bgsound src=fake.wav loop=infinite><bgsound src=long.wav loop=infinite>",
               (dir / "s.htm").string(), 2, 400, 300);
  const uint64_t before = pvtest::BytesReadSoFar();
  for (int tick = 0; tick < 20; ++tick) {
    p.view.TickBackgroundSound();
    QCoreApplication::processEvents();
  }
  EXPECT_LT(pvtest::BytesReadSoFar() - before, kSize / 2);
  EXPECT_EQ(p.page().m_SoundLoops[0], 0);
  ASSERT_TRUE(p.view.m_Browse.m_pSoundPlayer);
  EXPECT_EQ(p.view.m_Browse.m_pSoundPlayer->Source(), (dir / "long.wav").string());
  p.view.OnKillFocus();
}

}  // namespace
