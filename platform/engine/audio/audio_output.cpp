/*
 * Pulls audio from a render function into one of two devices. SDL asks for it through a callback
 * on its own thread; the null device works out from Clock how many frames are due and renders the
 * difference to what it has consumed. The null device's pump thread and its callers share state
 * under one mutex, apart from the two atomic flags that steer the thread. Opening either device
 * closes it first, so it can be reopened with another format.
 */
#include "engine/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/time/clock.h"

namespace engine {

// ---- SDL -------------------------------------------------------------------

SdlAudioOutput::~SdlAudioOutput() { Close(); }

bool SdlAudioOutput::Open(const AudioFormat& format, AudioRender render) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = format.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(format.channels);
  // Caps the request at 512 frames: asking for 1024 gives 512, asking for 256 stays 256.
  want.samples = static_cast<Uint16>(std::min(format.bufferFrames, 512));
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  render_ = std::move(render);
  // No changes allowed: SDL converts to what the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    // Subsystem starts are counted by SDL, so each successful one needs its own quit, here on
    // failure or later in Close.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    render_ = nullptr;
    return false;
  }
  format_ = format;
  // The device starts paused. The format must be in place before it is unpaused, because the
  // callback divides by its channel count.
  format_.bufferFrames = have.samples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Close() {
  // Also keeps a second Close from quitting the subsystem twice.
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  render_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int len) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  // The length is in bytes: 4096 bytes of stereo floats are 4096 / 4 / 2 = 512 frames.
  auto frames = static_cast<int32_t>(len / static_cast<int>(sizeof(float)) / out->format_.channels);
  out->render_(reinterpret_cast<float*>(stream), frames);
}

double SdlAudioOutput::BufferLatency() const {
  return static_cast<double>(format_.bufferFrames) / format_.sampleRate;
}

// SDL2 does not tell what the driver holds beyond our buffer; it keeps about
// one more buffer of its own, which is what is reported.
double SdlAudioOutput::DeviceLatency() const { return BufferLatency(); }

// ---- Null ------------------------------------------------------------------

NullAudioOutput::~NullAudioOutput() { Close(); }

bool NullAudioOutput::Open(const AudioFormat& format, AudioRender render) {
  Close();
  {
    std::lock_guard lock(mutex_);
    format_ = format;
    render_ = std::move(render);
    open_ = true;
    openMicros_ = Clock::NowMicros();
    consumed_ = 0;
    anchorMicros_ = openMicros_;
    anchorFrames_ = 0;
    stallUntil_ = 0;
    rate_ = 1.0;
    // Holds one full buffer; Pump never renders more than that at a time.
    chunk_.assign(static_cast<size_t>(format.bufferFrames * format.channels), 0.0f);
    capturing_ = false;
    captured_.clear();
  }
  // Must be set before the thread starts, or its loop could end at once. The auto-pump flag is
  // left alone, so turning it off before Open holds.
  run_.store(true);
  thread_ = std::thread([this] { PumpLoop(); });
  return true;
}

void NullAudioOutput::Close() {
  run_.store(false);
  // Joined without the mutex, since the thread may be waiting for it inside Pump.
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  open_ = false;
  render_ = nullptr;
}

bool NullAudioOutput::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

AudioFormat NullAudioOutput::Format() const {
  std::lock_guard lock(mutex_);
  return format_;
}

double NullAudioOutput::BufferLatency() const {
  std::lock_guard lock(mutex_);
  return static_cast<double>(format_.bufferFrames) / format_.sampleRate;
}

int64_t NullAudioOutput::Pump() {
  std::lock_guard lock(mutex_);
  if (!open_) return 0;
  const int64_t target = TargetFrames(Clock::NowMicros());
  int64_t done = 0;
  const size_t ch = static_cast<size_t>(format_.channels);
  while (consumed_ < target) {
    // With 1300 frames due and a buffer of 512, the passes render 512, 512 and 276.
    auto frames = static_cast<int32_t>(std::min<int64_t>(target - consumed_, format_.bufferFrames));
    // Runs with the mutex held, so the render function must not call this device's locking
    // methods.
    render_(chunk_.data(), frames);
    if (capturing_) {
      // Room left in the capture. With a start of 50401 and a maximum of 3, a first pass of 48
      // frames keeps 3; at 50449 the room is -45, which clamps to 0.
      int64_t room = captureStart_ + captureMax_ - consumed_;
      int64_t keep = std::clamp<int64_t>(room, 0, frames);
      captured_.insert(captured_.end(), chunk_.begin(), chunk_.begin() + static_cast<std::ptrdiff_t>(keep * ch));
    }
    consumed_ += frames;
    done += frames;
  }
  return done;
}

int64_t NullAudioOutput::TargetFrames(int64_t nowMicros) const {
  // During a stall the difference is negative and counts as zero, so the target stands still.
  const int64_t elapsed = std::max<int64_t>(0, nowMicros - std::max(anchorMicros_, stallUntil_));
  // Integer arithmetic at the true rate: the target never drifts from the clock.
  if (rate_ == 1.0) return anchorFrames_ + elapsed * format_.sampleRate / 1'000'000;
  return anchorFrames_ + static_cast<int64_t>(static_cast<double>(elapsed) * format_.sampleRate * rate_ / 1e6);
}

void NullAudioOutput::Rebase(int64_t nowMicros) {
  // Computed before the anchor time moves, because TargetFrames still needs the old anchor.
  anchorFrames_ = TargetFrames(nowMicros);
  anchorMicros_ = std::max(nowMicros, stallUntil_);
}

void NullAudioOutput::SetRateFactor(double factor) {
  std::lock_guard lock(mutex_);
  // Settles the frames due so far at the old rate before the new one applies.
  Rebase(Clock::NowMicros());
  rate_ = factor;
}

void NullAudioOutput::Stall(int64_t micros) {
  std::lock_guard lock(mutex_);
  const int64_t now = Clock::NowMicros();
  Rebase(now);
  // A shorter stall never cuts short a longer one still running.
  stallUntil_ = std::max(stallUntil_, now + micros);
  anchorMicros_ = stallUntil_;
}

void NullAudioOutput::SetAutoPump(bool on) { autoPump_.store(on); }

int64_t NullAudioOutput::FramesConsumed() const {
  std::lock_guard lock(mutex_);
  return consumed_;
}

void NullAudioOutput::StartCapture(int64_t maxFrames) {
  std::lock_guard lock(mutex_);
  capturing_ = true;
  captureStart_ = consumed_;
  captureMax_ = maxFrames;
  captured_.clear();
  // Reserved up front so that Pump need not reallocate while it copies.
  captured_.reserve(static_cast<size_t>(std::max<int64_t>(maxFrames, 0)) * static_cast<size_t>(format_.channels));
}

int64_t NullAudioOutput::CaptureStart() const {
  std::lock_guard lock(mutex_);
  return captureStart_;
}

std::vector<float> NullAudioOutput::Captured() const {
  std::lock_guard lock(mutex_);
  return captured_;
}

void NullAudioOutput::PumpLoop() {
  while (run_.load()) {
    // The thread keeps polling with auto pumping off; it just consumes nothing.
    if (autoPump_.load()) Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace engine
