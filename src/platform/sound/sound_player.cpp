#include "platform/sound/sound_player.h"

#include <QSoundEffect>
#include <QUrl>

#include "platform/archive/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plat {

namespace {

uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Walks every RIFF chunk to the end of the file. A format chunk of at
// least 16 bytes must come before the one data chunk, which must hold whole
// sample frames, at least one; every chunk must be in the file whole and
// nothing may follow the last one. The audio library waits forever for data
// a file promises but does not hold (a cut-off download, an empty data chunk
// followed by a stray byte), and then freezes whoever lets the file go.
bool HasWholeWaveChunks(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  unsigned char header[12] = {};
  if (ReadUpTo(fd, header, sizeof header) != sizeof header) return false;
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return false;
  unsigned blockAlign = 0;  // bytes per sample frame, from the format chunk
  bool haveData = false;
  uint64_t at = sizeof header;
  while (at < size) {
    unsigned char chunk[8];
    if (at + 8 > size || ::lseek(fd, static_cast<off_t>(at), SEEK_SET) < 0 ||
        ReadUpTo(fd, chunk, sizeof chunk) != sizeof chunk)
      return false;
    const uint64_t length = Le32(chunk + 4), body = at + 8;
    if (body + length > size) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char format[16];
      if (blockAlign || haveData || length < 16 || ReadUpTo(fd, format, sizeof format) != sizeof format) return false;
      blockAlign = format[12] | format[13] << 8;
      if (blockAlign == 0) return false;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!blockAlign || haveData || length == 0 || length % blockAlign != 0) return false;
      haveData = true;
    }
    // Chunks are padded to even lengths; the last one's pad byte may be missing.
    at = std::min(size, body + length + (length & 1));
  }
  return haveData;
}

}  // namespace

bool IsWaveFile(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  const bool wave = HasWholeWaveChunks(fd);
  ::close(fd);
  return wave;
}

struct SoundPlayer::Impl {
  QSoundEffect effect;
  std::string source;
  bool started = false;
};

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}

SoundPlayer::~SoundPlayer() { Stop(); }

bool SoundPlayer::Play(const std::string& path, int loops) {
  Stop();
  if (!IsWaveFile(path)) return false;
  impl_->source = path;
  impl_->effect.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  impl_->effect.setLoopCount(loops == kInfinite ? QSoundEffect::Infinite : std::max(1, loops));
  if (impl_->effect.status() == QSoundEffect::Error) return false;
  // Playing starts as soon as the file has loaded.
  impl_->effect.play();
  impl_->started = true;
  return true;
}

void SoundPlayer::Stop() {
  if (!impl_->started) return;
  impl_->effect.stop();
  impl_->started = false;
}

bool SoundPlayer::IsPlaying() const {
  if (!impl_->started) return false;
  const QSoundEffect::Status s = impl_->effect.status();
  if (s == QSoundEffect::Error) return false;
  return s == QSoundEffect::Loading || impl_->effect.isPlaying();
}

std::string SoundPlayer::Status() const {
  switch (impl_->effect.status()) {
    case QSoundEffect::Null: return "null";
    case QSoundEffect::Loading: return "loading";
    case QSoundEffect::Ready: return "ready";
    default: return "error";
  }
}

int SoundPlayer::Loops() const {
  const int n = impl_->effect.loopCount();
  return n == QSoundEffect::Infinite ? kInfinite : n;
}

std::string SoundPlayer::Source() const { return impl_->source; }

}  // namespace plat
