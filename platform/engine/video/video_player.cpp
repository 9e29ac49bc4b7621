#include "engine/video/video_player.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {

// The open movie: demuxer, decoder, scaler, and one decoded frame held ahead.
struct FfmpegVideoPlayer::Decoder {
  static constexpr int kMaxSide = static_cast<int>(Texture::kMaxPictureSide);
  static constexpr size_t kScaleAlign = 64;  // bytes: the widest vector block, rounded up

  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  std::vector<uint8_t> scaled;  // the scaler's output, rows padded (reused)
  AVPacket* packet = nullptr;
  AVFrame* next = nullptr;
  int stream = -1;
  double timeBase = 0;
  int64_t startPts = 0;
  bool haveNext = false;
  bool drained = false;  // the file's packets are all sent
  bool ended = false;    // no frame left
  double nextTime = 0;
  double shownTime = 0;      // time of the frame converted last
  double frameDuration = 0;  // how long the last frame stays

  ~Decoder() {
    sws_freeContext(scaler);
    av_frame_free(&next);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  bool Open(const std::string& path) {
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* decoderCodec = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoderCodec, 0);
    if (stream < 0 || decoderCodec == nullptr) return false;
    codec = avcodec_alloc_context3(decoderCodec);
    if (codec == nullptr) return false;
    AVStream* s = format->streams[stream];
    if (avcodec_parameters_to_context(codec, s->codecpar) < 0) return false;
    // A movie's picture becomes a texture: it is bounded as a picture is, and
    // the decoder refuses larger frames before allocating for them.
    if (codec->width > kMaxSide || codec->height > kMaxSide) return false;
    codec->max_pixels = static_cast<int64_t>(kMaxSide) * kMaxSide;
    if (avcodec_open2(codec, decoderCodec, nullptr) < 0) return false;
    timeBase = av_q2d(s->time_base);
    AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
    frameDuration = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30.0;
    startPts = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
    packet = av_packet_alloc();
    next = av_frame_alloc();
    return packet != nullptr && next != nullptr;
  }

  // Decodes the next frame into `next`; false at the end of the movie.
  bool DecodeNext() {
    haveNext = false;
    while (!ended) {
      int r = avcodec_receive_frame(codec, next);
      if (r == 0 && (next->width <= 0 || next->height <= 0 || next->width > kMaxSide || next->height > kMaxSide)) {
        ended = true;  // a frame past the bounds ends the movie
        break;
      }
      if (r == 0) {
        int64_t pts = next->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = startPts;
        nextTime = static_cast<double>(pts - startPts) * timeBase;
        haveNext = true;
        return true;
      }
      if (r == AVERROR_EOF) {
        ended = true;
        break;
      }
      if (r != AVERROR(EAGAIN)) {
        ended = true;
        break;
      }
      if (drained) {
        ended = true;
        break;
      }
      r = av_read_frame(format, packet);
      if (r < 0) {
        drained = true;
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
    }
    return false;
  }

  void Seek0() {
    av_seek_frame(format, stream, startPts, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec);
    haveNext = false;
    drained = false;
    ended = false;
  }

  // Converts `next` into the RGBA frame (reusing its storage).
  void Convert(VideoFrame& out) {
    const int w = next->width;
    const int h = next->height;
    scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(next->format), w, h, AV_PIX_FMT_RGBA,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) return;
    // The scaler's vector code writes whole blocks of pixels, past the end of
    // a row whose width is not a multiple of the block (and, on the last row,
    // past the end of a tightly packed buffer). It gets rows with room to
    // spare and one spare row, and the picture is then packed row by row.
    const size_t row = static_cast<size_t>(w) * 4;
    const size_t stride = (row + kScaleAlign - 1) / kScaleAlign * kScaleAlign + kScaleAlign;
    scaled.resize(stride * (static_cast<size_t>(h) + 1));
    uint8_t* planes[4] = {scaled.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(stride), 0, 0, 0};
    sws_scale(scaler, next->data, next->linesize, 0, h, planes, strides);
    out.width = w;
    out.height = h;
    out.rgba.resize(row * static_cast<size_t>(h));
    for (size_t y = 0; y < static_cast<size_t>(h); ++y)
      std::memcpy(out.rgba.data() + y * row, scaled.data() + y * stride, row);
    shownTime = nextTime;
    ++out.serial;
    haveNext = false;
  }
};

// The decoding thread. The slot is written by the thread only while it is not
// ready, and read by the main thread only while it is ready; the flags move
// under the mutex.
struct FfmpegVideoPlayer::Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::thread thread;
  bool quit = false;
  bool seekFirst = false;  // asked: back to the first frame
  bool wantNext = false;   // asked: decode the frame after the one taken
  bool ready = false;      // the slot holds a picture
  bool first = false;      // that picture is the movie's first
  bool ended = false;      // no frame left
  bool failed = false;     // the movie could not be decoded from its start
  VideoFrame slot;
  double slotTime = 0;
  double shownTime = 0;  // of the picture taken last (main thread only)

  void Run(Decoder& decoder) {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return quit || seekFirst || (wantNext && !ready && !ended); });
      if (quit) return;
      const bool seek = seekFirst;
      seekFirst = false;
      wantNext = false;
      lock.unlock();
      if (seek) decoder.Seek0();
      const bool ok = decoder.DecodeNext();
      double time = decoder.nextTime;
      if (ok) decoder.Convert(slot);
      lock.lock();
      if (seekFirst) continue;  // asked again meanwhile: this picture is stale
      ready = ok;
      first = seek;
      ended = !ok;
      failed = seek && !ok;
      slotTime = time;
    }
  }
};

FfmpegVideoPlayer::FfmpegVideoPlayer() = default;
FfmpegVideoPlayer::~FfmpegVideoPlayer() { Close(); }

void FfmpegVideoPlayer::Close() {
  if (worker_) {
    {
      std::lock_guard lock(worker_->mutex);
      worker_->quit = true;
    }
    worker_->wake.notify_all();
    if (worker_->thread.joinable()) worker_->thread.join();
    worker_.reset();
  }
  rewindPending_ = false;
  loopPending_ = false;
  decoder_.reset();
  playing_ = false;
  firstPending_ = false;
  errorPending_ = false;
  position_ = 0;
}

bool FfmpegVideoPlayer::OpenFile(const std::string& path, bool autoStart) {
  Close();
  path_ = path;
  autoStart_ = autoStart;
  auto decoder = std::make_unique<Decoder>();
  if (!decoder->Open(path)) {
    errorPending_ = true;
    return false;
  }
  decoder_ = std::move(decoder);
  firstPending_ = true;
  if (onWorker_) {
    worker_ = std::make_unique<Worker>();
    Decoder* d = decoder_.get();
    Worker* w = worker_.get();
    worker_->thread = std::thread([w, d] { w->Run(*d); });
    AskFirstFrame();
  }
  return true;
}

void FfmpegVideoPlayer::AskFirstFrame() {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->ready = false;  // a picture waiting is dropped
    worker_->ended = false;
    worker_->seekFirst = true;
  }
  worker_->wake.notify_all();
}

void FfmpegVideoPlayer::TakeWorkerFrame() {
  Worker& w = *worker_;
  std::swap(frame_.rgba, w.slot.rgba);
  frame_.width = w.slot.width;
  frame_.height = w.slot.height;
  ++frame_.serial;
  w.shownTime = w.slotTime;
  w.ready = false;
  w.wantNext = true;
  w.wake.notify_all();
}

void FfmpegVideoPlayer::UpdateFromWorker(double deltaSeconds) {
  Worker& w = *worker_;
  std::unique_lock lock(w.mutex);
  if (w.failed) {
    lock.unlock();
    Close();
    Fire(VideoEvent::Error);
    return;
  }
  if (firstPending_ || rewindPending_ || loopPending_) {
    if (!w.ready || !w.first) return;  // the first picture is still being decoded
    TakeWorkerFrame();
    position_ = 0;
    rewindPending_ = false;
    loopPending_ = false;
    if (!firstPending_) return;
    firstPending_ = false;
    playing_ = autoStart_;
    lock.unlock();
    Fire(VideoEvent::FirstFrameReady);
    return;
  }
  if (!playing_) return;
  position_ += deltaSeconds;
  while (w.ready) {
    if (w.slotTime > position_) return;
    TakeWorkerFrame();
  }
  if (!w.ended) return;  // the next picture is on its way
  // The last frame stays for its duration.
  if (position_ < w.shownTime + decoder_->frameDuration) return;
  if (looping_) {
    loopPending_ = true;
    lock.unlock();
    AskFirstFrame();
    return;
  }
  playing_ = false;
  lock.unlock();
  Fire(VideoEvent::Finished);
}

bool FfmpegVideoPlayer::HasMedia() const { return decoder_ != nullptr; }

bool FfmpegVideoPlayer::ShowFirstFrame() {
  decoder_->Seek0();
  position_ = 0;
  if (!decoder_->DecodeNext()) return false;
  decoder_->Convert(frame_);
  return true;
}

void FfmpegVideoPlayer::Play() {
  if (decoder_ && !firstPending_) playing_ = true;
  if (firstPending_) autoStart_ = true;
}

void FfmpegVideoPlayer::Pause() {
  playing_ = false;
  if (firstPending_) autoStart_ = false;
}

void FfmpegVideoPlayer::Stop() {
  Pause();
  Rewind();
}

void FfmpegVideoPlayer::Rewind() {
  if (!decoder_ || firstPending_) return;
  if (worker_) {
    rewindPending_ = true;
    AskFirstFrame();
    return;
  }
  ShowFirstFrame();
}

void FfmpegVideoPlayer::Update(double deltaSeconds) {
  if (errorPending_) {
    errorPending_ = false;
    Fire(VideoEvent::Error);
    return;
  }
  if (!decoder_) return;
  if (worker_) {
    UpdateFromWorker(deltaSeconds);
    return;
  }
  if (firstPending_) {
    firstPending_ = false;
    if (!ShowFirstFrame()) {
      decoder_.reset();
      Fire(VideoEvent::Error);
      return;
    }
    playing_ = autoStart_;
    Fire(VideoEvent::FirstFrameReady);
    return;
  }
  if (!playing_) return;
  position_ += deltaSeconds;
  for (;;) {
    if (!decoder_->haveNext && !decoder_->DecodeNext()) {
      // The last frame stays for its duration.
      if (position_ < decoder_->shownTime + decoder_->frameDuration) return;
      // A looping movie starts over from its first frame.
      if (looping_) {
        ShowFirstFrame();
        return;
      }
      playing_ = false;
      Fire(VideoEvent::Finished);
      return;
    }
    if (decoder_->nextTime > position_) return;
    decoder_->Convert(frame_);
  }
}

// ---- The null player ----

bool NullVideoPlayer::OpenFile(const std::string& path, bool autoStart) {
  calls_.push_back("open " + path);
  path_ = path;
  autoStart_ = autoStart;
  playing_ = false;
  firstPending_ = true;
  return true;
}

void NullVideoPlayer::Play() {
  calls_.push_back("play");
  if (firstPending_)
    autoStart_ = true;
  else if (HasMedia())
    playing_ = true;
}

void NullVideoPlayer::Pause() {
  calls_.push_back("pause");
  playing_ = false;
  if (firstPending_) autoStart_ = false;
}

void NullVideoPlayer::Stop() {
  calls_.push_back("stop");
  playing_ = false;
}

void NullVideoPlayer::Rewind() { calls_.push_back("rewind"); }

void NullVideoPlayer::Update(double) {
  if (!firstPending_) return;
  firstPending_ = false;
  playing_ = autoStart_;
  Fire(VideoEvent::FirstFrameReady);
}

VideoDisplay::VideoDisplay() : texture_(std::make_shared<Texture>(0, 0)) {}

void VideoDisplay::Refresh() {
  const VideoFrame* frame = Frame();
  if (frame == nullptr || frame->rgba.empty()) return;
  if (player_ == copiedFrom_ && frame->serial == copiedSerial_) return;
  CopyFrameToTexture(*frame, *texture_);
  copiedFrom_ = player_;
  copiedSerial_ = frame->serial;
}

void CopyFrameToTexture(const VideoFrame& frame, Texture& texture) {
  if (texture.width() != frame.width || texture.height() != frame.height) texture.Resize(frame.width, frame.height);
  std::span<Color32> pixels = texture.MutablePixels();
  const auto w = static_cast<size_t>(frame.width);
  const auto h = static_cast<size_t>(frame.height);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* src = &frame.rgba[y * w * 4];
    Color32* dst = &pixels[(h - 1 - y) * w];
    for (size_t x = 0; x < w; ++x) dst[x] = Color32{src[x * 4], src[x * 4 + 1], src[x * 4 + 2], src[x * 4 + 3]};
  }
  texture.Apply();
}

}  // namespace engine
