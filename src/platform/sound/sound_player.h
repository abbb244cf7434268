#pragma once
// Plays a WAV file through the platform's audio output, a given number of
// times or until stopped. One player plays one file at a time.

#include <memory>
#include <string>

namespace plat {

// True when the file opens as a regular file and is a whole RIFF/WAVE file:
// its format chunk before its sample data, and all the sample data there.
bool IsWaveFile(const std::string& path);

class SoundPlayer {
 public:
  static constexpr int kInfinite = -2;  // loops: play until stopped

  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Starts `path` (a WAV file) `loops` times (kInfinite: until stopped).
  // False when the file is not a WAV file of 8-, 16- or 32-bit samples.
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
