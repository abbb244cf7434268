// Background sounds come from pages and downloads: any bytes named .wav.
// Our own check of the file decides what reaches the audio library: it
// must refuse what is not a whole WAV file, and handing the library what it
// accepts and letting go of it at once must neither crash nor hang. (A
// cut-off file once left the library loading forever and froze the next
// stop.) Nothing here waits for the library's background loading: whether
// a file plays is the library's business, the check is what is searched.
#include <QCoreApplication>
#include <QGuiApplication>
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// At exit the library's sample cache waits for its loading thread while
// holding the lock that thread needs to release a sample still queued to
// it: the run would hang after its last input. The leak check and the
// scratch folder's removal, which the exit would do, are done here, and
// the process then ends without the library's teardown.
void LeaveWithoutTheSampleCache() {
  __lsan_do_leak_check();
  std::error_code ignored;
  std::filesystem::remove_all(FuzzTempFolder(), ignored);
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

// Qt keeps loaded samples in a process-wide cache, and its decoding thread
// outlives the last input: what is left at exit is Qt's, not a leak per input.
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
  // Samples are cached by name: each input gets its own.
  static unsigned counter = 0;
  const std::string path = WriteFuzzFile("sound" + std::to_string(++counter) + ".wav", data, size);
  const bool wave = plat::IsWaveFile(path);
  if (wave) Check(size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0);
  // One player for the whole run, as a page keeps one for its sounds.
  static plat::SoundPlayer* player = new plat::SoundPlayer;
  const bool started = player->Play(path, 1);
  // The first file handed to the library makes its sample cache; registered
  // after that, the handler runs before the cache's teardown.
  static bool leavesEarly = false;
  if (wave && !leavesEarly) leavesEarly = std::atexit(LeaveWithoutTheSampleCache) == 0;
  if (!wave) Check(!started);
  player->Stop();
  // Delivers what the library's loader posted so far, without waiting.
  QCoreApplication::processEvents();
  ::unlink(path.c_str());
  return 0;
}
