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
#include "support/sound_files.h"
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

// The threads of this process.
size_t ThreadCount() {
  size_t count = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec); !ec && it != std::filesystem::end(it);
       it.increment(ec))
    ++count;
  return count;
}

// Background sounds start one after another on the window's thread. The
// audio library's shared sample cache once loaded each file on a thread of
// its own and, asked for the next file while that thread was ending, froze
// the window for good. Sound after sound starts and stops at once and
// leaves no thread behind.
TEST(SoundPlayerTest, SoundsOneAfterAnotherNeitherFreezeNorLeaveThreads) {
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
  size_t threads = 0;
  for (int i = 0; i < 40; ++i) {
    const auto path = dir / ("sound" + std::to_string(i) + ".wav");
    pvtest::WriteFile(path, tone);
    ASSERT_TRUE(player.Play(path.string(), 1));
    player.Stop();
    QCoreApplication::processEvents();
    // What the audio output keeps for the process is there after the first sound.
    if (i == 0) threads = ThreadCount();
  }
  done = true;
  watchdog.join();
  EXPECT_LE(ThreadCount() + 1, threads);  // the watchdog has gone too
}

// The samples the output takes, read with no audio device: the data chunk
// as often as the loops say, then nothing; without end for an endless
// sound; and a file cut while it plays ends the sound instead of failing.
TEST(SoundPlayerTest, SamplesComeFromTheFileLoopAfterLoop) {
  pvtest::TempDir dir;
  pvtest::WriteToneWav(dir / "tone.wav");
  const std::string tone = pvtest::ReadFile(dir / "tone.wav");
  const std::string data = tone.substr(44);
  auto readAll = [](plat::WaveSamples& samples, size_t piece, size_t most) {
    std::string got;
    std::vector<char> buffer(piece);
    while (got.size() < most) {
      const size_t n = samples.Read(buffer.data(), buffer.size());
      if (n == 0) break;
      got.append(buffer.data(), n);
    }
    return got;
  };
  for (const size_t piece : {size_t{7}, size_t{4096}}) {
    SCOPED_TRACE(piece);
    plat::WaveSamples three;
    ASSERT_TRUE(three.Open((dir / "tone.wav").string(), 3));
    EXPECT_EQ(readAll(three, piece, 1 << 20), data + data + data);
    EXPECT_TRUE(three.Finished());

    plat::WaveSamples endless;
    ASSERT_TRUE(endless.Open((dir / "tone.wav").string(), -1));
    const std::string tenTimes = readAll(endless, piece, data.size() * 10);
    ASSERT_GE(tenTimes.size(), data.size() * 10);
    EXPECT_EQ(tenTimes.substr(data.size() * 9, data.size()), data);
    EXPECT_FALSE(endless.Finished());
  }
  plat::WaveSamples cut;
  ASSERT_TRUE(cut.Open((dir / "tone.wav").string(), -1));
  char first[100];
  ASSERT_EQ(cut.Read(first, sizeof first), sizeof first);
  std::filesystem::resize_file(dir / "tone.wav", 44 + 300);
  EXPECT_EQ(readAll(cut, 64, 1 << 20), data.substr(100, 200));
  EXPECT_TRUE(cut.Finished());

  pvtest::WriteFile(dir / "x.wav", "RIFF....AVI LIST");
  plat::WaveSamples none;
  EXPECT_FALSE(none.Open((dir / "x.wav").string(), 1));
  EXPECT_EQ(none.Read(first, sizeof first), 0u);
}

// A long sound starts without its samples being read first (with or
// without an audio output), and a file of millions of empty chunks is
// refused after a few of them instead of being walked to its end.
TEST(SoundPlayerTest, StartingASoundReadsLittleOfItsFile) {
  pvtest::TempDir dir;
  const auto longSound = dir / "long.wav";
  pvtest::WriteSilentWav(longSound, uint64_t{64} << 20);
  ASSERT_TRUE(plat::IsWaveFile(longSound.string()));
  plat::SoundPlayer player;
  uint64_t before = pvtest::BytesReadSoFar();
  ASSERT_TRUE(player.Play(longSound.string(), plat::SoundPlayer::kInfinite));
  EXPECT_LT(pvtest::BytesReadSoFar() - before, uint64_t{1} << 20);
  player.Stop();

  const auto chunky = dir / "chunky.wav";
  pvtest::WriteSilentWav(chunky, 1600, 1'000'000);
  before = pvtest::BytesReadSoFar();
  EXPECT_FALSE(plat::IsWaveFile(chunky.string()));
  EXPECT_FALSE(player.Play(chunky.string(), 1));
  EXPECT_LT(pvtest::BytesReadSoFar() - before, uint64_t{1} << 16);
  // A few such chunks are a sound like any other.
  pvtest::WriteSilentWav(chunky, 1600, 10);
  EXPECT_TRUE(plat::IsWaveFile(chunky.string()));
}

}  // namespace
