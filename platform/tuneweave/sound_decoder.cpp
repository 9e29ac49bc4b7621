#include "tuneweave/sound_decoder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tuneweave/tuneweave.h"

namespace tuneweave {
namespace {

constexpr int64_t kPieceFrames = 4096;

}  // namespace

void Resampler::Setup(int32_t channels, int32_t fromRate, int32_t toRate) {
  channels_ = channels;
  fromRate_ = fromRate;
  toRate_ = toRate;
  step_ = static_cast<double>(fromRate) / toRate;
  last_.assign(static_cast<size_t>(channels), 0.0f);
  Reset();
}

void Resampler::Reset() {
  pos_ = 0.0;
  haveLast_ = false;
}

void Resampler::Process(std::span<const float> in, std::vector<float>& out) {
  const size_t ch = static_cast<size_t>(channels_);
  const size_t frames = in.size() / ch;
  if (frames == 0) return;
  if (IsPassThrough()) {
    out.insert(out.end(), in.begin(), in.begin() + static_cast<std::ptrdiff_t>(frames * ch));
    return;
  }
  // Frame k of the joined sequence: k == 0 is last_ (when there is one).
  const size_t offset = haveLast_ ? 1 : 0;
  auto sample = [&](size_t k, size_t c) { return k < offset ? last_[c] : in[(k - offset) * ch + c]; };
  const size_t total = frames + offset;
  while (pos_ + 1.0 < static_cast<double>(total)) {
    size_t k = static_cast<size_t>(pos_);
    float frac = static_cast<float>(pos_ - static_cast<double>(k));
    for (size_t c = 0; c < ch; ++c) out.push_back(sample(k, c) + (sample(k + 1, c) - sample(k, c)) * frac);
    pos_ += step_;
  }
  for (size_t c = 0; c < ch; ++c) last_[c] = in[(frames - 1) * ch + c];
  pos_ -= static_cast<double>(total - 1);
  haveLast_ = true;
}

SoundDecoder::~SoundDecoder() {
  if (file_ != nullptr) sf_close(file_);
}

int32_t SoundDecoder::OpenFile(const std::string& path, int32_t outputRate) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return TNWV_ERR_IO_NOT_FOUND;
  byteSize_ = static_cast<size_t>(std::filesystem::file_size(path, error));
  SF_INFO info{};
  file_ = sf_open(path.c_str(), SFM_READ, &info);
  if (file_ == nullptr) return TNWV_ERR_OV_FAIL;
  channels_ = info.channels;
  sourceRate_ = info.samplerate;
  sourceFrames_ = info.frames;
  return Start(outputRate);
}

int32_t SoundDecoder::OpenMemory(const uint8_t* data, size_t size, int32_t outputRate) {
  if (data == nullptr || size == 0) return TNWV_ERR_IO_BUFFER_IS_NULL;
  memory_ = {data, static_cast<sf_count_t>(size), 0};
  byteSize_ = size;
  static SF_VIRTUAL_IO io = {
      [](void* user) { return static_cast<Memory*>(user)->size; },
      [](sf_count_t offset, int whence, void* user) {
        auto* m = static_cast<Memory*>(user);
        sf_count_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->size : 0;
        sf_count_t to = base + offset;
        if (to < 0 || to > m->size) return sf_count_t(-1);
        m->at = to;
        return to;
      },
      [](void* ptr, sf_count_t count, void* user) {
        auto* m = static_cast<Memory*>(user);
        sf_count_t n = std::clamp<sf_count_t>(count, 0, m->size - m->at);
        std::copy_n(m->data + m->at, n, static_cast<uint8_t*>(ptr));
        m->at += n;
        return n;
      },
      nullptr,
      [](void* user) { return static_cast<Memory*>(user)->at; },
  };
  SF_INFO info{};
  file_ = sf_open_virtual(&io, SFM_READ, &info, &memory_);
  if (file_ == nullptr) return TNWV_ERR_OV_FAIL;
  channels_ = info.channels;
  sourceRate_ = info.samplerate;
  sourceFrames_ = info.frames;
  return Start(outputRate);
}

int32_t SoundDecoder::Start(int32_t outputRate) {
  if (channels_ < 1 || channels_ > 2 || sourceRate_ < kMinSampleRate || sourceRate_ > kMaxSampleRate || sourceFrames_ < 0 ||
      sourceFrames_ > kMaxSoundSeconds * sourceRate_ || outputRate < 1)
    return TNWV_ERR_OV_FAIL;
  outputRate_ = outputRate;
  resampler_.Setup(channels_, sourceRate_, outputRate_);
  in_.resize(static_cast<size_t>(kPieceFrames * channels_));
  converted_.clear();
  convertedAt_ = 0;
  return TNWV_OK;
}

int64_t SoundDecoder::OutputFrames() const {
  if (sourceRate_ <= 0) return 0;
  return static_cast<int64_t>(std::floor(static_cast<double>(sourceFrames_) * outputRate_ / sourceRate_));
}

int32_t SoundDecoder::Bitrate() const {
  if (sourceFrames_ <= 0 || sourceRate_ <= 0) return 0;
  double seconds = static_cast<double>(sourceFrames_) / sourceRate_;
  return static_cast<int32_t>(std::min(8.0 * static_cast<double>(byteSize_) / seconds, 2147483647.0));
}

int64_t SoundDecoder::Read(int64_t frames, std::vector<int16_t>& out) {
  const size_t ch = static_cast<size_t>(channels_);
  int64_t done = 0;
  while (done < frames) {
    size_t available = converted_.size() / ch - convertedAt_;
    if (available == 0) {
      converted_.clear();
      convertedAt_ = 0;
      sf_count_t got = sf_readf_float(file_, in_.data(), kPieceFrames);
      if (got < 0) return TNWV_ERR_OV_FAIL;
      if (got == 0) break;
      resampler_.Process(std::span<const float>(in_.data(), static_cast<size_t>(got) * ch), converted_);
      continue;
    }
    size_t take = static_cast<size_t>(std::min<int64_t>(frames - done, static_cast<int64_t>(available)));
    const float* p = converted_.data() + convertedAt_ * ch;
    for (size_t i = 0; i < take * ch; ++i) {
      float v = std::clamp(p[i], -1.0f, 1.0f) * 32767.0f;
      out.push_back(static_cast<int16_t>(std::lrint(v)));
    }
    convertedAt_ += take;
    done += static_cast<int64_t>(take);
  }
  return done;
}

int32_t SoundDecoder::Seek(int64_t outputFrame) {
  int64_t source = static_cast<int64_t>(static_cast<double>(outputFrame) * sourceRate_ / outputRate_);
  source = std::clamp<int64_t>(source, 0, sourceFrames_);
  if (sf_seek(file_, source, SEEK_SET) < 0) return TNWV_ERR_OV_FAIL;
  resampler_.Reset();
  converted_.clear();
  convertedAt_ = 0;
  return TNWV_OK;
}

}  // namespace tuneweave
