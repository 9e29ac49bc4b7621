/*
 * Reads sound through libsndfile as float pieces, converts their rate with soxr and hands them out
 * as 16-bit frames. An open call fills in the sound's facts and Start prepares the buffers; Read
 * then pulls from in_ through the resampler into converted_, which keeps leftover frames between
 * calls. Seek drops everything buffered for the old position. Rest closes the source but keeps its
 * facts, so that a later Seek can open it again.
 */
#include "tuneweave/sound_decoder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <soxr.h>

#include "tuneweave/tuneweave.h"

namespace tuneweave {
namespace {

constexpr int64_t kPieceFrames = 4096;

}  // namespace

// Owns the soxr handle; it stays null if creation failed, hence the check.
struct Resampler::State {
  soxr_t soxr = nullptr;
  ~State() {
    if (soxr != nullptr) soxr_delete(soxr);
  }
};

// Defined here because the unique_ptr can only destroy State where the type is complete.
Resampler::Resampler() = default;
Resampler::~Resampler() = default;

// The old converter goes first, so a failed call leaves none behind. Equal rates also leave state_
// empty, and Process then copies its input.
bool Resampler::Setup(int32_t channels, int32_t fromRate, int32_t toRate) {
  channels_ = channels;
  fromRate_ = fromRate;
  toRate_ = toRate;
  state_.reset();
  if (channels < 1 || fromRate < 1 || toRate < 1) return false;
  if (IsPassThrough()) return true;
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  // 16-bit precision (about 96 dB of stopband), flat to 85 % of the lower
  // Nyquist frequency (18.7 kHz from 44.1 kHz) and no images from there on:
  // a wider transition than the library's default keeps the filter short.
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_16_BITQ, SOXR_ROLLOFF_SMALL);
  quality.precision = 16;
  quality.passband_end = 0.85;
  quality.stopband_begin = 1.0;
  soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  auto state = std::make_unique<State>();
  state->soxr = soxr_create(fromRate, toRate, static_cast<unsigned>(channels), &error, &io, &quality, &runtime);
  if (error != nullptr || state->soxr == nullptr) return false;
  state_ = std::move(state);
  return true;
}

void Resampler::Release() { state_.reset(); }

void Resampler::Reset() {
  if (state_) soxr_clear(state_->soxr);
}

// Feeds the converter until it has taken all input and has no full buffer left to give. A null in
// tells soxr that the input has ended. For 4096 frames from 44100 to 48000 Hz the room is 4458 +
// 64 = 4522 frames; a flush works in rounds of 64.
void Resampler::Run(const float* in, size_t frames, std::vector<float>& out) {
  const size_t ch = static_cast<size_t>(channels_);
  // Room for what this piece yields, plus what the filter may release.
  const size_t room = frames * static_cast<size_t>(toRate_) / static_cast<size_t>(fromRate_) + 64;
  size_t consumed = 0;
  for (;;) {
    const size_t at = out.size();
    // Grows out to give soxr room to write, then cuts it back to what really came.
    out.resize(at + room * ch);
    size_t idone = 0, odone = 0;
    soxr_process(state_->soxr, in == nullptr ? nullptr : in + consumed * ch, frames - consumed, &idone,
                 out.data() + at, room, &odone);
    out.resize(at + odone * ch);
    consumed += idone;
    // Done once the input is taken and the filter gave less than it could.
    if ((in == nullptr || consumed >= frames) && odone < room) break;
  }
}

void Resampler::Process(std::span<const float> in, std::vector<float>& out) {
  const size_t ch = static_cast<size_t>(channels_);
  const size_t frames = in.size() / ch;
  // An empty span may hold a null pointer, which Run would take for the end of the input.
  if (frames == 0) return;
  if (IsPassThrough() || !state_) {
    out.insert(out.end(), in.begin(), in.begin() + static_cast<std::ptrdiff_t>(frames * ch));
    return;
  }
  Run(in.data(), frames, out);
}

void Resampler::Flush(std::vector<float>& out) {
  if (IsPassThrough() || !state_) return;
  Run(nullptr, 0, out);
}

SoundDecoder::~SoundDecoder() {
  if (file_ != nullptr) sf_close(file_);
}

// The regular file check gives a missing file its own error code, apart from one that libsndfile
// can't open. A non-empty path_ later tells Reopen to go back to the file.
int32_t SoundDecoder::OpenFile(const std::string& path, int32_t outputRate) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return TNWV_ERR_IO_NOT_FOUND;
  byteSize_ = static_cast<size_t>(std::filesystem::file_size(path, error));
  SF_INFO info{};
  file_ = sf_open(path.c_str(), SFM_READ, &info);
  if (file_ == nullptr) return TNWV_ERR_OV_FAIL;
  path_ = path;
  channels_ = info.channels;
  sourceRate_ = info.samplerate;
  sourceFrames_ = info.frames;
  const int32_t r = Start(outputRate);
  opened_ = r == TNWV_OK;
  return r;
}

SF_VIRTUAL_IO& SoundDecoder::MemoryIo() {
  // One table serves all decoders, since the position lives in the Memory passed as user. The null
  // entry is the write callback, not needed for reading.
  static SF_VIRTUAL_IO io = {
      [](void* user) { return static_cast<Memory*>(user)->size; },
      [](sf_count_t offset, int whence, void* user) {
        auto* m = static_cast<Memory*>(user);
        sf_count_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->size : 0;
        sf_count_t to = base + offset;
        // A target outside the block fails and leaves the position alone; the very end is allowed.
        if (to < 0 || to > m->size) return sf_count_t(-1);
        m->at = to;
        return to;
      },
      [](void* ptr, sf_count_t count, void* user) {
        auto* m = static_cast<Memory*>(user);
        // Shortens a read at the end of the block: with 100 bytes, position 90 and 32 asked for,
        // 10 are copied.
        sf_count_t n = std::clamp<sf_count_t>(count, 0, m->size - m->at);
        std::copy_n(m->data + m->at, n, static_cast<uint8_t*>(ptr));
        m->at += n;
        return n;
      },
      nullptr,
      [](void* user) { return static_cast<Memory*>(user)->at; },
  };
  return io;
}

// The bytes are not copied, and libsndfile keeps a pointer to memory_, so this object must stay at
// its address while the file is open.
int32_t SoundDecoder::OpenMemory(const uint8_t* data, size_t size, int32_t outputRate) {
  if (data == nullptr || size == 0) return TNWV_ERR_IO_BUFFER_IS_NULL;
  memory_ = {data, static_cast<sf_count_t>(size), 0};
  byteSize_ = size;
  SF_INFO info{};
  file_ = sf_open_virtual(&MemoryIo(), SFM_READ, &info, &memory_);
  if (file_ == nullptr) return TNWV_ERR_OV_FAIL;
  path_.clear();
  channels_ = info.channels;
  sourceRate_ = info.samplerate;
  sourceFrames_ = info.frames;
  const int32_t r = Start(outputRate);
  opened_ = r == TNWV_OK;
  return r;
}

void SoundDecoder::Rest() {
  if (file_ == nullptr) return;
  sf_close(file_);
  file_ = nullptr;
  resampler_.Release();
  // Swapping with an empty vector frees the storage, which clear() would keep.
  std::vector<float>().swap(in_);
  std::vector<float>().swap(converted_);
  convertedAt_ = 0;
  flushed_ = true;
}

int32_t SoundDecoder::Reopen() {
  if (!opened_) return TNWV_ERR_OV_FAIL;
  SF_INFO info{};
  if (path_.empty()) {
    memory_.at = 0;
    file_ = sf_open_virtual(&MemoryIo(), SFM_READ, &info, &memory_);
  } else {
    file_ = sf_open(path_.c_str(), SFM_READ, &info);
  }
  if (file_ == nullptr) return TNWV_ERR_OV_FAIL;
  // The file may have changed on disk since it was first opened. Lengths already given out rest on
  // the old facts, so a different sound is refused.
  if (info.channels != channels_ || info.samplerate != sourceRate_ || info.frames != sourceFrames_) {
    sf_close(file_);
    file_ = nullptr;
    return TNWV_ERR_OV_FAIL;
  }
  return Start(outputRate_);
}

// Checks the facts libsndfile reported before anything is sized from them. At 44100 Hz the longest
// sound is 1800 * 44100 = 79,380,000 frames.
int32_t SoundDecoder::Start(int32_t outputRate) {
  if (channels_ < 1 || channels_ > 2 || sourceRate_ < kMinSampleRate || sourceRate_ > kMaxSampleRate || sourceFrames_ < 0 ||
      sourceFrames_ > kMaxSoundSeconds * sourceRate_ || outputRate < 1)
    return TNWV_ERR_OV_FAIL;
  outputRate_ = outputRate;
  if (!resampler_.Setup(channels_, sourceRate_, outputRate_)) return TNWV_ERR_OV_FAIL;
  flushed_ = false;
  in_.resize(static_cast<size_t>(kPieceFrames * channels_));
  converted_.clear();
  convertedAt_ = 0;
  return TNWV_OK;
}

// Derived from the reported frame count, not from decoding, so Read may yield a slightly different
// number. 100 frames from 44100 to 48000 Hz give 108.
int64_t SoundDecoder::OutputFrames() const {
  if (sourceRate_ <= 0) return 0;
  return static_cast<int64_t>(std::floor(static_cast<double>(sourceFrames_) * outputRate_ / sourceRate_));
}

// An average over the whole source, headers included: 480,000 bytes over 30 seconds give 128,000
// bits a second. The cap keeps the cast within int32_t.
int32_t SoundDecoder::Bitrate() const {
  if (sourceFrames_ <= 0 || sourceRate_ <= 0) return 0;
  double seconds = static_cast<double>(sourceFrames_) / sourceRate_;
  return static_cast<int32_t>(std::min(8.0 * static_cast<double>(byteSize_) / seconds, 2147483647.0));
}

// Each round either refills an empty converted_ or hands out frames from it, so a request need not
// match the piece size.
int64_t SoundDecoder::Read(int64_t frames, std::vector<int16_t>& out) {
  if (file_ == nullptr) return 0;
  const size_t ch = static_cast<size_t>(channels_);
  int64_t done = 0;
  while (done < frames) {
    size_t available = converted_.size() / ch - convertedAt_;
    if (available == 0) {
      converted_.clear();
      convertedAt_ = 0;
      // The first empty read ends the sound: a damaged file can yield frames
      // again after one, and the resampler takes no input once flushed.
      if (flushed_) break;
      sf_count_t got = sf_readf_float(file_, in_.data(), kPieceFrames);
      if (got < 0) return TNWV_ERR_OV_FAIL;
      if (got == 0) {
        flushed_ = true;
        // The tail may be empty; the next round then finds flushed_ set and stops.
        resampler_.Flush(converted_);
        continue;
      }
      resampler_.Process(std::span<const float>(in_.data(), static_cast<size_t>(got) * ch), converted_);
      // The filter may yield nothing yet for the first input, so an empty result means reading on,
      // not the end.
      continue;
    }
    size_t take = static_cast<size_t>(std::min<int64_t>(frames - done, static_cast<int64_t>(available)));
    const float* p = converted_.data() + convertedAt_ * ch;
    const size_t at = out.size();
    out.resize(at + take * ch);
    int16_t* to = out.data() + at;
    for (size_t i = 0; i < take * ch; ++i) {
      // Rounded half away from zero; written so the loop vectorises.
      float v = std::clamp(p[i], -1.0f, 1.0f) * 32767.0f;
      // The cast truncates, so the half added first does the rounding: 0.5 gives 16383.5, then
      // 16384. Full scale gives 32767.5, which still truncates to 32767.
      to[i] = static_cast<int16_t>(v + (v < 0.0f ? -0.5f : 0.5f));
    }
    convertedAt_ += take;
    done += static_cast<int64_t>(take);
  }
  return done;
}

int32_t SoundDecoder::Seek(int64_t outputFrame) {
  if (file_ == nullptr && Reopen() != TNWV_OK) return TNWV_ERR_OV_FAIL;
  // Maps back to the source's rate: output frame 48000 at 48000 Hz is source frame 44100 at 44100
  // Hz.
  int64_t source = static_cast<int64_t>(static_cast<double>(outputFrame) * sourceRate_ / outputRate_);
  source = std::clamp<int64_t>(source, 0, sourceFrames_);
  if (sf_seek(file_, source, SEEK_SET) < 0) return TNWV_ERR_OV_FAIL;
  // The filter's history and the converted frames belong to the old position and would be heard
  // after the jump. Clearing flushed_ lets Read go on after the end, which a looping stream relies
  // on when it seeks to 0.
  resampler_.Reset();
  converted_.clear();
  convertedAt_ = 0;
  flushed_ = false;
  return TNWV_OK;
}

}  // namespace tuneweave
