#pragma once
// Decodes a sound file (any format libsndfile reads; the game's are Ogg
// Vorbis) from a file or a block of memory into 16-bit frames at the output's
// sample rate, a piece at a time.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tuneweave {

// The longest sound the engine takes, fully decoded or streamed.
constexpr int64_t kMaxSoundSeconds = 30 * 60;
// Sample rates outside these are refused: a sound at a few hertz would expand
// a tiny file into minutes of output.
constexpr int32_t kMinSampleRate = 8000;
constexpr int32_t kMaxSampleRate = 384000;

// A filtered rate converter over libsoxr that keeps its state across pieces.
// The filter keeps the band up to 91 % of the lower Nyquist frequency flat
// and puts images and aliases below the 16-bit noise floor.
class Resampler {
 public:
  Resampler();
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // False when the converter cannot be made (bad rates or channels).
  bool Setup(int32_t channels, int32_t fromRate, int32_t toRate);
  // Forgets the signal so far (after a seek); the next piece starts fresh.
  void Reset();
  // Frees the converter; Setup makes it again.
  void Release();
  bool IsPassThrough() const { return fromRate_ == toRate_; }
  // Converts in (interleaved float) and appends the output frames to out.
  void Process(std::span<const float> in, std::vector<float>& out);
  // At the end of the input: appends what the filter still holds.
  void Flush(std::vector<float>& out);

 private:
  struct State;
  void Run(const float* in, size_t frames, std::vector<float>& out);
  int32_t channels_ = 1;
  int32_t fromRate_ = 1;
  int32_t toRate_ = 1;
  std::unique_ptr<State> state_;
};

class SoundDecoder {
 public:
  ~SoundDecoder();
  SoundDecoder() = default;
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  // Opens a file or a memory block (which must outlive the decoder) for output
  // at outputRate. Answers TNWV_OK or a tuneweave error code.
  int32_t OpenFile(const std::string& path, int32_t outputRate);
  int32_t OpenMemory(const uint8_t* data, size_t size, int32_t outputRate);

  int32_t Channels() const { return channels_; }
  int32_t SourceRate() const { return sourceRate_; }
  int32_t OutputRate() const { return outputRate_; }
  int64_t SourceFrames() const { return sourceFrames_; }
  // The sound's length in output frames.
  int64_t OutputFrames() const;
  int32_t Bitrate() const;

  // Appends up to frames output frames to out; answers how many, 0 at the end,
  // or a negative code when the file is broken.
  int64_t Read(int64_t frames, std::vector<int16_t>& out);
  // Moves to an output frame. Answers TNWV_OK or TNWV_ERR_OV_FAIL.
  int32_t Seek(int64_t outputFrame);
  // Lets the open file's decoder and the converter go while nothing is read
  // (a stream that ran to its end): Read answers 0 until a Seek opens the
  // same file or memory block again. The sound's facts stay.
  void Rest();

 private:
  int32_t Start(int32_t outputRate);
  // Opens the file or memory block again after Rest; the sound must be the same.
  int32_t Reopen();

  struct Memory {
    const uint8_t* data = nullptr;
    sf_count_t size = 0;
    sf_count_t at = 0;
  };
  // libsndfile's reader of a Memory.
  static SF_VIRTUAL_IO& MemoryIo();
  SNDFILE* file_ = nullptr;
  bool opened_ = false;  // once opened, for Rest and Reopen
  std::string path_;     // the file's, empty for a memory block
  Memory memory_;
  size_t byteSize_ = 0;
  int32_t channels_ = 0;
  int32_t sourceRate_ = 0;
  int32_t outputRate_ = 0;
  int64_t sourceFrames_ = 0;
  Resampler resampler_;
  std::vector<float> in_;
  std::vector<float> converted_;
  size_t convertedAt_ = 0;  // frames of converted_ already handed out
  bool flushed_ = false;    // the resampler's tail was taken at the end of the file
};

}  // namespace tuneweave
