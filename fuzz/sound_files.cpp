// Background sounds come from pages and downloads: any bytes named .wav.
// Our own check of the file decides what reaches the audio output: it must
// refuse what is not a whole WAV file, the samples of what it accepts must
// come out and end, and starting what it accepts and stopping it at once,
// sound after sound on one player as a page plays its background sounds,
// must neither crash nor hang. (A cut-off file once left
// the audio library loading forever and froze the next stop; the library's
// sample cache once froze a new sound behind its loading thread.)
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "fuzz_input_bound.h"
#include "fuzz_temp.h"
#include "platform/sound/sound_player.h"

namespace {

// Reports which property failed, then stops the run.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "%s:%d: property does not hold\n", __FILE__, line);
  __builtin_trap();
}

// Every seed is under 2 KB; a longer file only holds more samples.
constexpr size_t kMaxInput = 4096;

}  // namespace

// The audio library's device list lives for the process: what is left at
// exit is Qt's, not a leak per input.
extern "C" const char* __lsan_default_suppressions() { return "leak:libQt6Multimedia\nleak:libQt6Core\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  DefaultMaxLen(argc, argv, kMaxInput);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  // Each input gets a name of its own, as downloads do.
  static unsigned counter = 0;
  const std::string path = WriteFuzzFile("sound" + std::to_string(++counter) + ".wav", data, size);
  const bool wave = plat::IsWaveFile(path);
  if (wave) Check(size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0);
  // One player for the whole run, as a page keeps one for its sounds.
  static plat::SoundPlayer* player = new plat::SoundPlayer;
  const bool started = player->Play(path, 1);
  if (!wave) Check(!started);
  player->Stop();
  // The samples as the output would take them, twice over: they end, and
  // never hold more than the file twice.
  plat::WaveSamples samples;
  Check(samples.Open(path, 2) == wave);
  size_t total = 0;
  char buffer[509];
  for (size_t n; (n = samples.Read(buffer, sizeof buffer)) > 0;) {
    total += n;
    Check(total <= 2 * size);
  }
  Check(samples.Finished());
  if (wave) Check(total > 0 && total % 2 == 0);
  if (!wave) Check(total == 0);
  // Delivers what the audio output posted so far, without waiting.
  QCoreApplication::processEvents();
  ::unlink(path.c_str());
  return 0;
}
