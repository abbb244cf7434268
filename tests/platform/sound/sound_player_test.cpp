// The WAV player over the platform's audio output: loading a real WAV made
// at test time, loop settings, stopping, and refusal of what is not a WAV.
// Without an audio device the effect ends in its error state instead of
// playing, so the checks are on status and settings, not on sound.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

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

// A WAV file from a page or a download may be cut off or damaged. The
// audio library waits forever for sample data a file promises but does not
// hold, and then freezes the program when the player lets the file go: such
// files are refused before they reach it.
TEST(SoundPlayerTest, DamagedFilesAreRefusedAndNeverHang) {
  pvtest::TempDir dir;
  pvtest::WriteToneWav(dir / "tone.wav");
  const std::string tone = pvtest::ReadFile(dir / "tone.wav");
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const std::string fmt = tone.substr(12, 24), data = tone.substr(36);
  auto riff = [&](const std::string& chunks) { return "RIFF" + le32(4 + static_cast<uint32_t>(chunks.size())) + "WAVE" + chunks; };
  struct Case {
    const char* name;
    std::string bytes;
    bool wave;
  };
  const Case cases[] = {
      {"whole", tone, true},
      {"list chunk first", riff("LIST" + le32(5) + "abcde" + std::string(1, '\0') + fmt + data), true},
      {"cut in the samples", tone.substr(0, tone.size() - 100), false},
      {"cut in the data header", tone.substr(0, 40), false},
      {"no data chunk", riff(fmt), false},
      {"data before format", riff(data + fmt), false},
      {"format chunk too short", riff("fmt " + le32(8) + fmt.substr(8, 8) + data), false},
      {"chunk larger than the file", riff(fmt + "junk" + le32(0xFFFFFFF0u) + data), false},
      {"header only", "RIFF" + le32(4) + "WAVE", false},
      {"empty data chunk and a stray byte", pvtest::ReadFile(pvtest::DataDir() / "sound/empty-data-stray-byte.wav"),
       false},
      {"whole, after a damaged one", tone, true},
      {"empty data chunk", riff(fmt + "data" + le32(0)), false},
      {"a stray byte after the data", riff(fmt + data) + std::string(1, '\0'), false},
      {"half a sample frame", riff(fmt + "data" + le32(3) + data.substr(8, 3) + std::string(1, '\0')), false},
      {"two data chunks", riff(fmt + data + data), false},
      {"odd chunk at the end without its pad byte", riff(fmt + data + "note" + le32(3) + "abc"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / "case.wav";
    pvtest::WriteFile(path, c.bytes);
    EXPECT_EQ(plat::IsWaveFile(path.string()), c.wave);
    std::atomic<bool> done{false};
    std::thread watchdog([&done, name = c.name] {
      for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!done) {
        std::cerr << "the player froze on: " << name << "\n";
        std::abort();
      }
    });
    {
      plat::SoundPlayer player;
      EXPECT_EQ(player.Play(path.string(), 1), c.wave);
      WaitLoaded(player);
      player.Stop();
    }
    // A new name each time: the audio library keeps loaded files by name.
    std::filesystem::rename(path, dir / (std::string(c.name) + ".wav"));
    done = true;
    watchdog.join();
  }
}

// The names of this process's threads, as the system keeps them.
std::vector<std::string> ThreadNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name)) names.push_back(name);
  }
  return names;
}

// Background sounds start one after another on the window's thread. The
// audio library's shared sample cache loads each file on a thread of its
// own; asked for the next file while that thread was ending, it waited for
// the thread while holding the lock the thread needed to let go of the file
// before, and the window froze for good. No sound may start such a thread.
TEST(SoundPlayerTest, SoundsOneAfterAnotherStartNoLoadingThreadToWaitFor) {
  pvtest::TempDir dir;
  pvtest::WriteToneWav(dir / "tone.wav");
  const std::string tone = pvtest::ReadFile(dir / "tone.wav");
  std::atomic<bool> done{false};
  std::thread watchdog([&done] {
    for (int i = 0; i < 400 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!done) {
      std::cerr << "the player froze between two sounds\n";
      std::abort();
    }
  });
  plat::SoundPlayer player;
  int loaders = 0;
  for (int i = 0; i < 40; ++i) {
    const auto path = dir / ("sound" + std::to_string(i) + ".wav");
    pvtest::WriteFile(path, tone);
    ASSERT_TRUE(player.Play(path.string(), 1));
    for (const std::string& name : ThreadNames()) loaders += name.rfind("QSampleCache", 0) == 0;
    player.Stop();
    QCoreApplication::processEvents();
  }
  done = true;
  watchdog.join();
  EXPECT_EQ(loaders, 0);
}

}  // namespace
