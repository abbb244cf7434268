#pragma once
// Plays a WAV file through the platform's audio output, a given number of
// times or until stopped. One player plays one file at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// True when the file opens as a regular file and is a whole RIFF/WAVE file:
// its format chunk before its sample data, and all the sample data there,
// in at most kMaxWaveChunks chunks.
bool IsWaveFile(const std::string& path);
constexpr int kMaxWaveChunks = 1024;

// Where a WAV file keeps its samples and how they are laid out.
struct WaveLayout {
  unsigned formatTag = 0, channels = 0, sampleRate = 0, blockAlign = 0, bits = 0;
  uint64_t dataAt = 0, dataLength = 0;
};

// The sample data of a WAV file as the audio output takes it, `loops` times
// over (below 0: without end), read from the file piece by piece as it is
// asked for: a sound of any length starts without its samples being read
// first. A file that can no longer be read ends the samples.
class WaveSamples {
 public:
  // False when the file is not a WAV file IsWaveFile accepts.
  bool Open(const std::string& path, int loops);
  ~WaveSamples();
  // Up to `max` bytes of samples; 0 once the last loop has been read.
  size_t Read(char* out, size_t max);
  bool Finished() const { return loopsLeft_ == 0; }
  // Bytes left in this loop (the whole data again for each loop to come).
  uint64_t LeftInLoop() const { return Finished() ? 0 : wave_.dataLength - pos_; }
  // The layout of the open file's samples.
  const WaveLayout& Layout() const { return wave_; }

 private:
  int fd_ = -1;
  WaveLayout wave_;
  uint64_t pos_ = 0;
  int loopsLeft_ = 0;
};

class SoundPlayer {
 public:
  static constexpr int kInfinite = -2;  // loops: play until stopped

  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Starts `path` (a WAV file) `loops` times (kInfinite: until stopped).
  // False when the file is not a WAV file of 8-, 16- or 32-bit samples.
  // True, with Status() "error", when there is no audio output to take it.
  bool Play(const std::string& path, int loops);
  void Stop();
  // Still playing (false once the last loop ended, after Stop, or on an error).
  bool IsPlaying() const;
  // "null" before the first sound, "ready" for a sound taken by the audio
  // output, "error" when the output has refused it or failed (also when
  // there is no audio output).
  std::string Status() const;
  int Loops() const;
  std::string Source() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
