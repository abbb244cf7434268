// Background sounds come from pages and downloads: any bytes named .wav.
// The player must refuse what is not a whole WAV file, and load (or fail on)
// the rest without crashing or hanging, then stop cleanly. (A cut-off file
// once left the audio library loading forever and froze the next stop.)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "fuzz_temp.h"
#include "platform/sound/sound_player.h"

namespace {

// Reports which property failed, then stops the run.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "%s:%d: property does not hold\n", __FILE__, line);
  __builtin_trap();
}

}  // namespace

// Qt keeps loaded samples in a process-wide cache, and its decoding thread
// outlives the last input: what is left at exit is Qt's, not a leak per input.
extern "C" const char* __lsan_default_suppressions() { return "leak:libQt6Multimedia\nleak:libQt6Core\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return 0;
  // Samples are cached by name: each input gets its own.
  static unsigned counter = 0;
  const std::string path = WriteFuzzFile("sound" + std::to_string(++counter) + ".wav", data, size);
  const bool wave = plat::IsWaveFile(path);
  if (wave)
    Check(size >= 12 && std::string(reinterpret_cast<const char*>(data), 4) == "RIFF" &&
          std::string(reinterpret_cast<const char*>(data) + 8, 4) == "WAVE");
  plat::SoundPlayer player;
  const bool started = player.Play(path, 1);
  if (!wave) Check(!started);
  // Loading runs in the background; give it a moment, as a page would.
  QElapsedTimer timer;
  timer.start();
  while (started && player.Status() == "loading" && timer.elapsed() < 2000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  player.Stop();
  ::unlink(path.c_str());
  return 0;
}
