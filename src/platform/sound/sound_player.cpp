#include "platform/sound/sound_player.h"

#include <QSoundEffect>
#include <QUrl>

#include "platform/archive/whole_file.h"

#include <unistd.h>

namespace plat {

bool IsWaveFile(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  char header[12] = {};
  const size_t n = ReadUpTo(fd, header, sizeof header);
  ::close(fd);
  return n == sizeof header && std::string_view(header, 4) == "RIFF" && std::string_view(header + 8, 4) == "WAVE";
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
