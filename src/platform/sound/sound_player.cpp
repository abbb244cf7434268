#include "platform/sound/sound_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include "platform/files/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cerrno>
#include <climits>

namespace plat {

namespace {

uint32_t Le16(const unsigned char* p) { return p[0] | p[1] << 8; }
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

constexpr unsigned kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Walks every RIFF chunk to the end of the file. A format chunk of at
// least 16 bytes must come before the one data chunk, which must hold whole
// sample frames, at least one; every chunk must be in the file whole and
// nothing may follow the last one. A file that promises data it does not
// hold (a cut-off download, an empty data chunk followed by a stray byte)
// is not a sound to play, nor is one of more chunks than kMaxWaveChunks
// (sound files have a handful; millions of empty ones would only keep the
// window reading).
bool ReadWaveLayout(int fd, WaveLayout& wave) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  unsigned char header[12] = {};
  if (ReadUpTo(fd, header, sizeof header) != sizeof header) return false;
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return false;
  bool haveData = false;
  uint64_t at = sizeof header;
  for (int chunks = 0; at < size; ++chunks) {
    if (chunks == kMaxWaveChunks) return false;
    unsigned char chunk[8];
    if (at + 8 > size || ::lseek(fd, static_cast<off_t>(at), SEEK_SET) < 0 ||
        ReadUpTo(fd, chunk, sizeof chunk) != sizeof chunk)
      return false;
    const uint64_t length = Le32(chunk + 4), body = at + 8;
    if (body + length > size) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The common part, and the sub-format of the extensible layout.
      unsigned char format[26] = {};
      const size_t want = static_cast<size_t>(std::min<uint64_t>(length, sizeof format));
      if (wave.blockAlign || haveData || length < 16 || ReadUpTo(fd, format, want) != want) return false;
      wave.formatTag = Le16(format);
      if (wave.formatTag == kExtensible && want >= 26) wave.formatTag = Le16(format + 24);
      wave.channels = Le16(format + 2);
      wave.sampleRate = Le32(format + 4);
      wave.blockAlign = Le16(format + 12);
      wave.bits = Le16(format + 14);
      if (wave.blockAlign == 0) return false;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!wave.blockAlign || haveData || length == 0 || length % wave.blockAlign != 0) return false;
      haveData = true;
      wave.dataAt = body;
      wave.dataLength = length;
    }
    // Chunks are padded to even lengths; the last one's pad byte may be missing.
    at = std::min(size, body + length + (length & 1));
  }
  return haveData;
}

// The output format of the samples; an invalid format for layouts the
// output does not take.
QAudioFormat AudioFormatOf(const WaveLayout& wave) {
  QAudioFormat format;
  const bool pcm = wave.formatTag == kPcm, floats = wave.formatTag == kFloat;
  QAudioFormat::SampleFormat sample = QAudioFormat::Unknown;
  if (pcm && wave.bits == 8) sample = QAudioFormat::UInt8;
  if (pcm && wave.bits == 16) sample = QAudioFormat::Int16;
  if (pcm && wave.bits == 32) sample = QAudioFormat::Int32;
  if (floats && wave.bits == 32) sample = QAudioFormat::Float;
  if (sample == QAudioFormat::Unknown || wave.channels == 0 || wave.channels > 8 || wave.sampleRate == 0 ||
      wave.sampleRate > 384000 || wave.blockAlign != wave.channels * wave.bits / 8)
    return format;
  format.setSampleFormat(sample);
  format.setChannelCount(static_cast<int>(wave.channels));
  format.setSampleRate(static_cast<int>(wave.sampleRate));
  return format;
}

// The samples of a sound as the output pulls them.
class SampleDevice : public QIODevice {
 public:
  explicit SampleDevice(std::unique_ptr<WaveSamples> samples) : samples_(std::move(samples)) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }
  bool Finished() const { return samples_->Finished(); }
  qint64 bytesAvailable() const override {
    return static_cast<qint64>(std::min<uint64_t>(samples_->LeftInLoop(), INT64_MAX / 2)) +
           QIODevice::bytesAvailable();
  }

 protected:
  qint64 readData(char* out, qint64 max) override {
    return max <= 0 ? 0 : static_cast<qint64>(samples_->Read(out, static_cast<size_t>(max)));
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::unique_ptr<WaveSamples> samples_;
};

}  // namespace

bool IsWaveFile(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  WaveLayout wave;
  const bool ok = ReadWaveLayout(fd, wave);
  ::close(fd);
  return ok;
}

bool WaveSamples::Open(const std::string& path, int loops) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = OpenRegularFile(path);
  if (fd_ < 0) return false;
  wave_ = {};
  if (!ReadWaveLayout(fd_, wave_)) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  pos_ = 0;
  loopsLeft_ = loops == 0 ? 1 : loops;
  return true;
}

WaveSamples::~WaveSamples() {
  if (fd_ >= 0) ::close(fd_);
}

size_t WaveSamples::Read(char* out, size_t max) {
  size_t done = 0;
  while (done < max && !Finished() && fd_ >= 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(max - done, wave_.dataLength - pos_));
    const ssize_t n = ::pread(fd_, out + done, want, static_cast<off_t>(wave_.dataAt + pos_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Cut or gone since it was checked: the sound ends here.
      loopsLeft_ = 0;
      break;
    }
    done += static_cast<size_t>(n);
    pos_ += static_cast<uint64_t>(n);
    if (pos_ == wave_.dataLength) {
      pos_ = 0;
      if (loopsLeft_ > 0) --loopsLeft_;
    }
  }
  return done;
}

// The samples are read from the file as the output asks for them and go
// to it through a sink of its own, from this thread. The audio library's shared
// sample cache is not used: it loads on a thread of its own, and the next
// sound's request waits for that thread's end while holding the lock the
// thread needs to let go of the sound before, which froze the program.
struct SoundPlayer::Impl {
  std::unique_ptr<QAudioSink> sink;
  std::unique_ptr<SampleDevice> samples;
  std::string source;
  std::string status = "null";
  int loops = 1;
};

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}

SoundPlayer::~SoundPlayer() { Stop(); }

bool SoundPlayer::Play(const std::string& path, int loops) {
  Stop();
  const int playLoops = loops == kInfinite ? kInfinite : std::max(1, loops);
  auto samples = std::make_unique<WaveSamples>();
  if (!samples->Open(path, playLoops == kInfinite ? -1 : playLoops)) return false;
  const QAudioFormat format = AudioFormatOf(samples->Layout());
  if (!format.isValid()) return false;
  impl_->source = path;
  impl_->loops = playLoops;
  // Without an audio output the sound is taken and reported as an error,
  // as a device that fails while playing would be.
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || !device.isFormatSupported(format)) {
    impl_->status = "error";
    return true;
  }
  impl_->samples = std::make_unique<SampleDevice>(std::move(samples));
  impl_->sink = std::make_unique<QAudioSink>(device, format);
  impl_->sink->start(impl_->samples.get());
  impl_->status = impl_->sink->error() == QAudio::NoError ? "ready" : "error";
  return true;
}

void SoundPlayer::Stop() {
  if (impl_->sink) impl_->sink->stop();
  impl_->sink.reset();
  impl_->samples.reset();
}

bool SoundPlayer::IsPlaying() const {
  if (!impl_->sink || !impl_->samples || impl_->sink->error() != QAudio::NoError) return false;
  const QAudio::State state = impl_->sink->state();
  // Idle with samples left is a short wait for the next ones, not the end.
  return state == QAudio::ActiveState || (state == QAudio::IdleState && !impl_->samples->Finished());
}

std::string SoundPlayer::Status() const {
  if (impl_->sink && impl_->sink->error() != QAudio::NoError) return "error";
  return impl_->status;
}

int SoundPlayer::Loops() const { return impl_->loops; }

std::string SoundPlayer::Source() const { return impl_->source; }

}  // namespace plat
