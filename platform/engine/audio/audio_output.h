#pragma once
// The sound device the native audio library mixes into. Two kinds: the SDL2
// audio device, and a null device that consumes frames on the engine's clock
// (on the manual clock exactly as many frames as the clock advanced), so a
// headless run keeps exact time. Frames are interleaved 32-bit floats.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

struct AudioFormat {
  int32_t sampleRate = 48000;
  int32_t channels = 2;
  int32_t bufferFrames = 512;  // the SDL device never asks for more at a time
};

// Fills frames × channels samples; called from the device's thread.
using AudioRender = std::function<void(float* out, int32_t frames)>;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual const char* Name() const = 0;
  // Opens the device and starts pulling frames from render.
  virtual bool Open(const AudioFormat& format, AudioRender render) = 0;
  // Stops pulling; render is not running when this returns.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual AudioFormat Format() const = 0;
  // Seconds one buffer holds, and what the device holds beyond it.
  virtual double BufferLatency() const = 0;
  virtual double DeviceLatency() const = 0;
  // Seconds from handing the last frame of a render to its being heard.
  virtual double OutputLatency() const { return BufferLatency() + DeviceLatency(); }
  // Whether the frames of a render are for time already gone (a device that
  // consumes on a clock): heard as they are handed, none held.
  virtual bool PlaysAtHand() const { return false; }
};

class SdlAudioOutput final : public AudioOutput {
 public:
  ~SdlAudioOutput() override;
  const char* Name() const override { return "SDL"; }
  bool Open(const AudioFormat& format, AudioRender render) override;
  void Close() override;
  bool IsOpen() const override { return device_ != 0; }
  AudioFormat Format() const override { return format_; }
  double BufferLatency() const override;
  double DeviceLatency() const override;

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  uint32_t device_ = 0;
  AudioFormat format_;
  AudioRender render_;
};

class NullAudioOutput final : public AudioOutput {
 public:
  ~NullAudioOutput() override;
  const char* Name() const override { return "Null"; }
  bool Open(const AudioFormat& format, AudioRender render) override;
  void Close() override;
  bool IsOpen() const override;
  AudioFormat Format() const override;
  double BufferLatency() const override;
  double DeviceLatency() const override { return 0.0; }
  // It consumes frames for time that has already passed: they count as heard
  // the moment they are handed over.
  double OutputLatency() const override { return 0.0; }
  bool PlaysAtHand() const override { return true; }

  // Consumes the frames the clock has advanced by since the last pump; answers
  // how many. A thread of the device pumps by itself unless auto pumping is off.
  int64_t Pump();
  void SetAutoPump(bool on);
  // Frames consumed since the device opened: the offset of the next frame.
  int64_t FramesConsumed() const;
  // Keeps a copy of the next frames consumed (at most maxFrames), starting at
  // the offset FramesConsumed() has now.
  void StartCapture(int64_t maxFrames);
  int64_t CaptureStart() const;
  std::vector<float> Captured() const;

  // A device of imperfect timing, for tests of what follows the song: from
  // now on it consumes `factor` times the clock's frames (1.002 runs 0.2 %
  // fast), and a stall consumes nothing for the next `micros` of the clock.
  void SetRateFactor(double factor);
  void Stall(int64_t micros);

 private:
  void PumpLoop();
  // Frames the device has been due to consume by the clock's `nowMicros`.
  int64_t TargetFrames(int64_t nowMicros) const;
  void Rebase(int64_t nowMicros);
  mutable std::mutex mutex_;
  AudioFormat format_;
  AudioRender render_;
  bool open_ = false;
  int64_t openMicros_ = 0;
  int64_t consumed_ = 0;
  // The target is counted from an anchor that moves at each change of rate
  // or stall, so a change never moves frames already due.
  int64_t anchorMicros_ = 0;
  int64_t anchorFrames_ = 0;
  int64_t stallUntil_ = 0;
  double rate_ = 1.0;
  std::vector<float> chunk_;
  bool capturing_ = false;
  int64_t captureStart_ = 0;
  int64_t captureMax_ = 0;
  std::vector<float> captured_;
  std::atomic<bool> autoPump_{true};
  std::atomic<bool> run_{false};
  std::thread thread_;
};

}  // namespace engine
