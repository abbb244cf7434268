#include "platform/video/video_frame.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// Containers the program reads video frames from: AVI, FLIC and QuickTime.
constexpr const char* kDemuxers = "avi,flic,mov,mp4";
// A file whose first key frame is not within this many packets is given up.
constexpr int kMaxPackets = 4096;

std::atomic<int64_t> g_maxPixels{kMaxVideoFramePixels};

// The limit handed to FFmpeg's decoders. They check the pictures they
// allocate, not the frame: widths rounded up to a 64-byte row alignment
// (room for a one pixel wide frame of the whole limit's height) and scratch
// pictures with wide edges (192 x 280 for a 32 x 24 MPEG-4 frame), within
// FFmpeg's own ceiling (its default). The exact limit is ours to check.
int64_t DecoderPixelLimit() { return std::min<int64_t>(g_maxPixels * 64 + (int64_t{1} << 20), INT_MAX); }

struct Input {
  AVFormatContext* ctx = nullptr;
  ~Input() { avformat_close_input(&ctx); }
};
struct Codec {
  AVCodecContext* ctx = nullptr;
  ~Codec() { avcodec_free_context(&ctx); }
};
struct Packet {
  AVPacket* p = av_packet_alloc();
  ~Packet() { av_packet_free(&p); }
};
struct Frame {
  AVFrame* p = av_frame_alloc();
  ~Frame() { av_frame_free(&p); }
};

bool OpenInput(const std::string& path, Input& in) {
  // Only regular files: opening a named pipe would wait for a writer.
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  in.ctx = avformat_alloc_context();
  if (!in.ctx) return false;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", kDemuxers, 0);
  // "file:" keeps a name with a colon from naming another protocol.
  const std::string url = "file:" + path;
  const int rc = avformat_open_input(&in.ctx, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) {
    in.ctx = nullptr;
    return false;
  }
  // Probing decodes frames too: its decoders get the same size limit.
  std::vector<AVDictionary*> streamOptions(in.ctx->nb_streams, nullptr);
  for (AVDictionary*& o : streamOptions) av_dict_set_int(&o, "max_pixels", DecoderPixelLimit(), 0);
  const bool found = avformat_find_stream_info(in.ctx, streamOptions.data()) >= 0;
  for (AVDictionary*& o : streamOptions) av_dict_free(&o);
  return found;
}

int FirstVideoStream(const AVFormatContext* ctx) {
  for (unsigned i = 0; i < ctx->nb_streams; ++i)
    if (ctx->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) return static_cast<int>(i);
  return -1;
}

bool OpenDecoder(const AVStream* stream, Codec& codec) {
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!decoder) return false;
  codec.ctx = avcodec_alloc_context3(decoder);
  if (!codec.ctx || avcodec_parameters_to_context(codec.ctx, stream->codecpar) < 0) return false;
  codec.ctx->thread_count = 1;
  codec.ctx->max_pixels = DecoderPixelLimit();
  return avcodec_open2(codec.ctx, decoder, nullptr) >= 0;
}

bool SizeAllowed(int w, int h) { return w > 0 && h > 0 && int64_t{w} * h <= g_maxPixels; }

// Decodes from the first key packet of the stream on until one frame comes out.
bool DecodeFirstKeyFrame(AVFormatContext* ctx, int streamIndex, AVCodecContext* codec, AVFrame* frame) {
  Packet packet;
  bool started = false;
  for (int n = 0; n < kMaxPackets && av_read_frame(ctx, packet.p) >= 0; ++n) {
    const bool ours = packet.p->stream_index == streamIndex;
    if (ours && !started) started = (packet.p->flags & AV_PKT_FLAG_KEY) != 0;
    if (ours && started && avcodec_send_packet(codec, packet.p) >= 0 &&
        avcodec_receive_frame(codec, frame) >= 0) {
      av_packet_unref(packet.p);
      return true;
    }
    av_packet_unref(packet.p);
  }
  // The decoder may hold the frame back until the input ends.
  if (started && avcodec_send_packet(codec, nullptr) >= 0 && avcodec_receive_frame(codec, frame) >= 0) return true;
  return false;
}

bool ConvertToBgr(const AVFrame* frame, VideoFrame& out) {
  if (!SizeAllowed(frame->width, frame->height)) return false;
  SwsContext* sws = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   frame->width, frame->height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr,
                                   nullptr);
  if (!sws) return false;
  out.width = frame->width;
  out.height = frame->height;
  // The scaler writes whole vector-sized blocks: into packed rows of a
  // narrow picture it writes past the buffer's end. It gets aligned rows
  // with a spare one, which are then packed.
  const int packed = out.width * 3;
  const int stride = FFALIGN(packed, 64);
  uint8_t* scaled = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(stride) * (out.height + 1)));
  if (!scaled) {
    sws_freeContext(sws);
    return false;
  }
  uint8_t* planes[4] = {scaled, nullptr, nullptr, nullptr};
  int strides[4] = {stride, 0, 0, 0};
  const int rows = sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
  sws_freeContext(sws);
  out.bgr.resize(static_cast<size_t>(packed) * out.height);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.bgr.data() + static_cast<size_t>(y) * packed, scaled + static_cast<size_t>(y) * stride,
                static_cast<size_t>(packed));
  av_free(scaled);
  return rows == frame->height;
}

}  // namespace

void SetMaxVideoFramePixels(int64_t pixels) { g_maxPixels = std::clamp<int64_t>(pixels, 1, kMaxVideoFramePixels); }

int64_t MaxVideoFramePixels() { return g_maxPixels; }

bool ReadFirstKeyFrame(const std::string& path, VideoFrame& out) {
  av_log_set_level(AV_LOG_QUIET);
  Input in;
  if (!OpenInput(path, in)) return false;
  const int index = FirstVideoStream(in.ctx);
  if (index < 0) return false;
  const AVStream* stream = in.ctx->streams[index];
  if (!SizeAllowed(stream->codecpar->width, stream->codecpar->height)) return false;
  for (unsigned i = 0; i < in.ctx->nb_streams; ++i)
    if (static_cast<int>(i) != index) in.ctx->streams[i]->discard = AVDISCARD_ALL;
  Codec codec;
  if (!OpenDecoder(stream, codec)) return false;
  Frame frame;
  if (!frame.p || !DecodeFirstKeyFrame(in.ctx, index, codec.ctx, frame.p)) return false;
  return ConvertToBgr(frame.p, out);
}

}  // namespace plat
