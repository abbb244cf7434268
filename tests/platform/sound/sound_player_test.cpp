// The WAV player over the platform's audio output: loading a real WAV made
// at test time, loop settings, stopping, and refusal of what is not a WAV.
// Without an audio device the effect ends in its error state instead of
// playing, so the checks are on status and settings, not on sound.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <iostream>

#include "platform/sound/sound_player.h"
#include "support/test_support.h"

namespace {

void WaitLoaded(const plat::SoundPlayer& player) {
  QElapsedTimer timer;
  timer.start();
  while (player.Status() == "loading" && timer.elapsed() < 10000) QCoreApplication::processEvents();
}

TEST(SoundPlayerTest, LoopsAndRefusals) {
  pvtest::TempDir dir;
  pvtest::WriteToneWav(dir / "tone.wav");
  plat::SoundPlayer player;
  EXPECT_EQ(player.Status(), "null");
  EXPECT_FALSE(player.IsPlaying());
  ASSERT_TRUE(player.Play((dir / "tone.wav").string(), plat::SoundPlayer::kInfinite));
  EXPECT_EQ(player.Loops(), plat::SoundPlayer::kInfinite);
  WaitLoaded(player);
  const std::string loaded = player.Status();
  EXPECT_TRUE(loaded == "ready" || loaded == "error") << loaded;
  std::cout << "[ status   ] tone.wav: " << loaded << (player.IsPlaying() ? ", playing" : ", not playing") << "\n";
  ASSERT_TRUE(player.Play((dir / "tone.wav").string(), 3));
  EXPECT_EQ(player.Loops(), 3);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  pvtest::WriteFile(dir / "x.wav", "RIFF....AVI LIST");
  EXPECT_FALSE(player.Play((dir / "x.wav").string(), 1));
  EXPECT_FALSE(player.Play((dir / "missing.wav").string(), 1));
  EXPECT_FALSE(player.Play(dir.path().string(), 1));  // a folder
  EXPECT_FALSE(plat::IsWaveFile((dir / "x.wav").string()));
  EXPECT_TRUE(plat::IsWaveFile((dir / "tone.wav").string()));
}

}  // namespace
