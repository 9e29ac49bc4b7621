#pragma once
// The engine's video player: opens a movie file (".webm" and whatever else
// FFmpeg reads), decodes it into an RGBA frame on the engine's time, and
// reports when its first frame is ready. Decoding runs inside Update on the
// caller's thread (the main thread), or, with SetDecodeOnWorker, on a thread
// of the player's own that keeps the next picture ready, so that Update only
// takes it; the frame buffers are reused, so a playing player allocates
// nothing per frame.
//
// NullVideoPlayer has the same surface without decoding, for headless tests:
// it records what it was asked and reports its first frame on the next Update.
//
// Events never fire inside the call that caused them (OpenFile); they come
// from Update.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// One decoded picture: width × height pixels of RGBA8, rows top to bottom.
struct VideoFrame {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
  uint64_t serial = 0;  // advanced by every new picture
};

enum class VideoEvent { FirstFrameReady, Finished, Error };

class VideoPlayer {
 public:
  using EventHandler = std::function<void(VideoPlayer& player, VideoEvent event)>;

  virtual ~VideoPlayer() = default;

  // Opens a file (closing what was open). With autoStart the movie plays as
  // soon as its first frame is ready. False when it cannot be opened; an
  // Error event follows on the next Update.
  virtual bool OpenFile(const std::string& path, bool autoStart) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Stops and goes back to the start.
  virtual void Stop() = 0;
  // Back to the first frame, keeping the playing state.
  virtual void Rewind() = 0;
  virtual bool IsPlaying() const = 0;
  // Whether a movie is open (a player without one is left alone).
  virtual bool HasMedia() const = 0;
  // Advances the movie by the frame's time and fires the events.
  virtual void Update(double deltaSeconds) = 0;
  virtual const VideoFrame& Frame() const = 0;
  virtual const std::string& Path() const = 0;

  void SetLooping(bool looping) { looping_ = looping; }
  bool IsLooping() const { return looping_; }
  void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }

 protected:
  void Fire(VideoEvent event) {
    if (handler_) handler_(*this, event);
  }

  bool looping_ = false;

 private:
  EventHandler handler_;
};

class FfmpegVideoPlayer final : public VideoPlayer {
 public:
  FfmpegVideoPlayer();
  ~FfmpegVideoPlayer() override;

  bool OpenFile(const std::string& path, bool autoStart) override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  void Rewind() override;
  bool IsPlaying() const override { return playing_; }
  bool HasMedia() const override;
  void Update(double deltaSeconds) override;
  const VideoFrame& Frame() const override { return frame_; }
  const std::string& Path() const override { return path_; }
  // Seconds into the movie of the frame shown.
  double Position() const { return position_; }
  // Decodes on a thread of the player's own from the next OpenFile on. Off
  // by default: decoding inside Update keeps a run on a manual clock exact.
  void SetDecodeOnWorker(bool on) { onWorker_ = on; }

 private:
  struct Decoder;
  struct Worker;
  void Close();
  bool ShowFirstFrame();
  void UpdateFromWorker(double deltaSeconds);
  // Takes the worker's picture as the shown frame; the worker then decodes the next.
  void TakeWorkerFrame();
  void AskFirstFrame();

  std::unique_ptr<Worker> worker_;
  bool onWorker_ = false;
  bool rewindPending_ = false;
  bool loopPending_ = false;

  std::unique_ptr<Decoder> decoder_;
  VideoFrame frame_;
  std::string path_;
  bool playing_ = false;
  bool autoStart_ = false;
  bool firstPending_ = false;
  bool errorPending_ = false;
  double position_ = 0;
};

class NullVideoPlayer final : public VideoPlayer {
 public:
  bool OpenFile(const std::string& path, bool autoStart) override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  void Rewind() override;
  bool IsPlaying() const override { return playing_; }
  bool HasMedia() const override { return !path_.empty(); }
  void Update(double deltaSeconds) override;
  const VideoFrame& Frame() const override { return frame_; }
  const std::string& Path() const override { return path_; }

  // What the player was asked, in order ("open <path>", "play", "pause",
  // "stop", "rewind").
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  VideoFrame frame_;
  std::string path_;
  std::vector<std::string> calls_;
  bool playing_ = false;
  bool autoStart_ = false;
  bool firstPending_ = false;
};

// Shows the frames of one chosen player (the canvas element of a movie) in
// its texture, refreshed once a frame.
class VideoDisplay {
 public:
  VideoDisplay();
  void Show(const VideoPlayer* player) { player_ = player; }
  const VideoPlayer* Shown() const { return player_; }
  const VideoFrame* Frame() const { return player_ != nullptr ? &player_->Frame() : nullptr; }
  void SetActive(bool active) { active_ = active; }
  bool IsActive() const { return active_; }
  // Copies the shown player's picture into the texture when it changed.
  void Refresh();
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

 private:
  const VideoPlayer* player_ = nullptr;
  const VideoPlayer* copiedFrom_ = nullptr;
  uint64_t copiedSerial_ = 0;
  bool active_ = true;
  std::shared_ptr<Texture> texture_;
};

// Writes the picture into the texture (resized to it when the sizes differ;
// rows flipped, as textures count rows from the bottom) and applies it.
void CopyFrameToTexture(const VideoFrame& frame, Texture& texture);

}  // namespace engine
