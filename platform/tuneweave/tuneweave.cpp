// The audio engine. One struct holds all state under one mutex, which the
// device's render callback also takes. Decoding never runs under that mutex:
// a stream that starts at an offset or seeks is taken out of the mix, decoded
// by the caller's thread outside the lock, and put back when its first
// buffers are ready, so the callback never waits on a decode.
//
// Gains move over a few milliseconds (volume and pan changes, and a fade-in
// after a seek, a resume or a start inside the sound); a play that stops,
// pauses or seeks leaves a short fading copy of what it was about to play.
// The sum goes through a peak limiter instead of being clipped.

#include "tuneweave/tuneweave.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/native/native_uri.h"
#include "tuneweave/sound_decoder.h"

namespace {

using tuneweave::SoundDecoder;

constexpr int32_t kOutputRate = 48000;
constexpr int32_t kOutputChannels = 2;
constexpr int32_t kOutputBufferFrames = 512;
constexpr int64_t kDecodePiece = 4096;
// Gain ramps and fade-outs take 5 ms.
constexpr int32_t kRampFrames = 240;
constexpr float kRampStep = 1.0f / kRampFrames;
// Fade-outs that can sound at once; one more is cut without a fade.
constexpr size_t kTailSlots = 64;
// The limiter keeps peaks under this and recovers with a 50 ms time constant.
constexpr float kLimitCeiling = 0.99f;
const float kLimitRelease = 1.0f - std::exp(-1.0f / (0.05f * kOutputRate));

struct Pcm {
  std::vector<int16_t> samples;  // interleaved, at the output rate
  int32_t channels = 1;
  int64_t frames = 0;
};

struct Buffer {
  int32_t uniqueKey = 0;
  std::shared_ptr<const Pcm> pcm;
  TUNEWEAVE_BUFFER_INFO info{};
};

// A stream's decoded frames wait in a ring until the mixer takes them.
struct Stream {
  std::mutex decodeMutex;  // the decoder and the fill position
  std::mutex ringMutex;    // the ring
  std::unique_ptr<SoundDecoder> decoder;
  std::vector<uint8_t> ownedBytes;
  TUNEWEAVE_OV_STREAMING_RELEASE_OVBUFFER_CALLBACK release = nullptr;
  void* releaseTag = nullptr;
  int32_t bufferCount = 0;
  int32_t forceLoadCount = 0;
  int64_t unitFrames = 0;
  int64_t lengthFrames = 0;
  std::atomic<bool> loop{false};
  // What tnwv_streaming_info hands out: it stays where it is while the play lives.
  TUNEWEAVE_BUFFER_INFO info{};
  // Ring, guarded by ringMutex.
  std::vector<int16_t> ring;
  int64_t capacityFrames = 0;
  int64_t readTotal = 0;
  int64_t writeTotal = 0;
  bool decodedToEnd = false;
  // Scratch of the decoder, guarded by decodeMutex.
  std::vector<int16_t> scratch;
  // A stream that ran to its end rests: its decoder, ring and scratch are let
  // go until a seek or a new start refills it (written under decodeMutex;
  // read without it by the update, which passes over a resting stream).
  std::atomic<bool> resting{false};
  // Counts the seeks and starts (under the engine's lock), so that an update
  // never lets go of a stream that was started again since it saw it end.
  std::atomic<uint64_t> seeks{0};

  int64_t FreeFrames() {
    std::lock_guard lock(ringMutex);
    return capacityFrames - (writeTotal - readTotal);
  }
};

struct Play {
  int32_t uniqueKey = 0;
  int32_t type = TNWV_TYPE_NONE;
  int32_t state = TNWV_STATE_PLAYING;
  bool started = false;   // a stream before its first start answers "not playing"
  bool finished = false;  // ran to its end
  bool underrun = false;
  int32_t bufferId = -1;
  std::shared_ptr<const Pcm> pcm;
  std::shared_ptr<Stream> stream;
  TUNEWEAVE_BUFFER_INFO info{};  // the buffer's, or the stream's
  int64_t pos = 0;  // the next frame to mix, in output frames of the sound
  int32_t channels = 1;
  int64_t lengthFrames = 0;
  float volume = 1.0f;
  float pan = 0.5f;  // 0 left, 0.5 centre, 1 right
  float gainL = 0.0f;  // the gains now; they move toward the targets a step a frame
  float gainR = 0.0f;
  // The heard position: frame anchorPos of the sound is the frame the device
  // is handed as frame anchorHanded of its output; mixed frames have followed.
  int64_t anchorPos = 0;
  int64_t anchorHanded = 0;
  int64_t mixed = 0;
  bool seeking = false;     // a stream decoding at its new position, out of the mix
  uint64_t seekSerial = 0;  // the latest seek; an older one that ends late is ignored
  bool loop = false;
  std::vector<uint8_t> tag;
  uint64_t order = 0;  // when it was made, to evict the oldest idle stream
};

// A fade-out: a copy of the frames a play was about to mix, as stereo, with
// the gains it had.
struct Tail {
  std::vector<float> frames = std::vector<float>(2 * kRampFrames);
  int32_t count = 0;
  int32_t at = 0;
  float gainL = 0.0f;
  float gainR = 0.0f;
};

// The plays by id in one flat table. Ids only grow, so a new play goes last
// and the table stays in id order; a lookup is a binary search. The table is
// reserved when the engine opens, so starting a sound allocates nothing.
class PlayTable {
 public:
  using Entry = std::pair<int32_t, Play>;
  using iterator = std::vector<Entry>::iterator;
  using const_iterator = std::vector<Entry>::const_iterator;

  void Reserve(size_t count) { entries_.reserve(count); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }
  iterator erase(iterator at) { return entries_.erase(at); }

  Play* Find(int32_t id) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& entry, int32_t key) { return entry.first < key; });
    return at != entries_.end() && at->first == id ? &at->second : nullptr;
  }
  // A new play under an id above every id in the table.
  Play& Add(int32_t id) { return entries_.emplace_back(id, Play{}).second; }

 private:
  std::vector<Entry> entries_;
};

struct Device {
  std::string name;
  void* ctx = nullptr;
  decltype(tnwv_gn_device::open) open = nullptr;
  decltype(tnwv_gn_device::close) close = nullptr;
};

struct Engine {
  std::mutex mutex;
  // Host binding.
  std::vector<Device> devices;
  std::vector<std::string> loadedNames;
  int64_t (*clockMicros)(void) = nullptr;
  std::string packageFolder;
  // Initialisation.
  bool active = false;
  int32_t deviceIdx = -1;
  int32_t bufferMax = 0;
  int32_t playMax = 0;
  float frameRate = 0.0f;
  tnwv_gn_output_info output{};
  float masterVolume = 1.0f;
  int32_t lastError = 0;
  // Ids and keys are never reused within the process.
  int32_t nextBufferId = 0;
  int32_t nextPlayId = 0;
  int32_t nextKey = 1000;
  uint64_t nextOrder = 0;
  std::map<int32_t, Buffer> buffers;
  PlayTable plays;
  std::vector<Tail> tails = std::vector<Tail>(kTailSlots);
  // Output clock: frames handed to the device, when the last render ran and
  // how many frames it handed, and the latency and period the device
  // reported, in frames.
  int64_t handed = 0;
  // Whether a render ran, and the clock's reading at the last one (0 is a
  // reading like any other).
  bool rendered = false;
  int64_t lastRenderMicros = 0;
  int64_t lastRenderFrames = 0;
  int64_t latencyFrames = 0;
  bool playsAtHand = false;
  int64_t periodFrames = kOutputBufferFrames;
  float limiterGain = 1.0f;
  int64_t longestRenderWaitMicros = 0;  // the render's longest wait for this lock
  // Update thread.
  std::thread thread;
  std::atomic<bool> threadRun{false};
  std::atomic<bool> updateLocked{false};
  std::atomic<int32_t> updating{0};
  std::atomic<float> asyncFrameRate{0.0f};
  std::condition_variable wake;
  std::vector<std::shared_ptr<Stream>> fillList;  // reused by updates
  std::vector<std::pair<std::shared_ptr<Stream>, uint64_t>> restList;  // reused by updates
  std::mutex updateMutex;                         // one update at a time
};

// Never destroyed: device and update threads may still call in while the
// process exits, after the statics of this library are gone.
Engine& E() {
  static Engine& engine = *new Engine();
  return engine;
}

int64_t NowMicros(const Engine& e) {
  if (e.clockMicros != nullptr) return e.clockMicros();
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool IsStream(const Play& p) { return p.type == TNWV_TYPE_STREAMING; }

// A play that still makes sound or can be steered: not a finished full play,
// not a stopped or finished stream.
bool IsLive(const Play& p) {
  if (IsStream(p)) return p.state != TNWV_STATE_STOPPED && !p.finished;
  return !p.finished;
}

Play* FindPlay(Engine& e, int32_t id) { return e.plays.Find(id); }

// The answer for an id that holds no live play.
int32_t NoPlay(const Engine& e, int32_t id) {
  if (!e.active) return TNWV_ERR_PLAY_BAD_CONTEXT;
  if (id < 0 || id >= e.nextPlayId) return TNWV_INVALID_ID;
  return TNWV_ERR_PLAY_NOT_PLAYING;
}

// ---- Streams ---------------------------------------------------------------

// Decodes whole units into the ring while there is room, at most maxUnits.
// Takes decodeMutex then ringMutex; never the engine's mutex.
int32_t Fill(Stream& s, int32_t maxUnits) {
  std::lock_guard decodeLock(s.decodeMutex);
  if (s.resting) return TNWV_OK;
  for (int32_t unit = 0; unit < maxUnits; ++unit) {
    if (s.FreeFrames() < s.unitFrames) break;
    {
      std::lock_guard lock(s.ringMutex);
      if (s.decodedToEnd) break;
    }
    s.scratch.clear();
    int64_t got = s.decoder->Read(s.unitFrames, s.scratch);
    if (got < 0) return TNWV_ERR_STREAMING_LOAD_FAILED;
    while (got < s.unitFrames && s.loop.load()) {
      // The loop goes on from the start of the file.
      if (s.decoder->Seek(0) != TNWV_OK) return TNWV_ERR_STREAMING_LOAD_FAILED;
      int64_t more = s.decoder->Read(s.unitFrames - got, s.scratch);
      if (more <= 0) break;
      got += more;
    }
    std::lock_guard lock(s.ringMutex);
    const size_t ch = static_cast<size_t>(s.decoder->Channels());
    // At most two runs: to the end of the ring, then from its start.
    const size_t at = static_cast<size_t>(s.writeTotal % s.capacityFrames);
    const size_t first = std::min(static_cast<size_t>(got), static_cast<size_t>(s.capacityFrames) - at);
    std::copy_n(s.scratch.data(), first * ch, s.ring.data() + at * ch);
    std::copy_n(s.scratch.data() + first * ch, (static_cast<size_t>(got) - first) * ch, s.ring.data());
    s.writeTotal += got;
    if (got < s.unitFrames) s.decodedToEnd = true;
  }
  return TNWV_OK;
}

// Moves the decoder, empties the ring and fills what a start needs. Runs on
// the caller's thread without the engine's lock; the play is out of the mix.
int32_t Refill(Stream& s, int64_t frame) {
  {
    std::lock_guard decodeLock(s.decodeMutex);
    if (s.decoder->Seek(frame) != TNWV_OK) return TNWV_ERR_STREAMING_LOAD_FAILED;
    std::lock_guard lock(s.ringMutex);
    if (s.resting) {
      s.ring.resize(static_cast<size_t>(s.capacityFrames * s.decoder->Channels()));
      s.scratch.reserve(static_cast<size_t>(s.unitFrames * s.decoder->Channels()));
      s.resting = false;
    }
    s.readTotal = s.writeTotal = 0;
    s.decodedToEnd = false;
  }
  return Fill(s, std::max(1, s.forceLoadCount));
}

// Lets go of what a stream that ran to its end holds for decoding, unless it
// was sought or started again after `seeks` was read. The play and the
// stream's facts stay, so that it answers as before and can start again.
void Rest(Stream& s, uint64_t seeks) {
  std::lock_guard decodeLock(s.decodeMutex);
  if (s.resting || s.seeks.load() != seeks) return;
  std::lock_guard lock(s.ringMutex);
  if (!s.decodedToEnd || s.readTotal != s.writeTotal) return;
  s.decoder->Rest();
  std::vector<int16_t>().swap(s.ring);
  std::vector<int16_t>().swap(s.scratch);
  s.resting = true;
}

void ReleaseStream(int32_t id, Play& p) {
  if (p.stream && p.stream->release != nullptr) {
    p.stream->release(id, p.stream->releaseTag);
    p.stream->release = nullptr;
  }
}

// ---- Mixing ----------------------------------------------------------------

// The gains a play moves toward: a balance law, so the centre keeps the
// full volume on both channels and each side fades the other out.
void Targets(const Engine& e, const Play& p, float& left, float& right) {
  const float v = p.volume * e.masterVolume;
  const float pan = std::clamp(p.pan, 0.0f, 1.0f);
  left = v * std::min(1.0f, 2.0f * (1.0f - pan));
  right = v * std::min(1.0f, 2.0f * pan);
}

inline float Toward(float gain, float target) { return gain + std::clamp(target - gain, -kRampStep, kRampStep); }

// A play the mixer takes frames from.
bool IsAudible(const Play& p) {
  return IsLive(p) && p.state == TNWV_STATE_PLAYING && !p.seeking && (!IsStream(p) || p.started);
}

// The next frame the play mixes is the next frame the device is handed.
void Anchor(Play& p, int64_t handedAt) {
  p.anchorPos = p.pos;
  p.anchorHanded = handedAt;
  p.mixed = 0;
}

// Reads frame pos of the play's sound as stereo.
inline void FrameAt(const int16_t* f, size_t ch, float& l, float& r) {
  constexpr float kScale = 1.0f / 32768.0f;
  l = f[0] * kScale;
  r = ch > 1 ? f[1] * kScale : l;
}

// Keeps what an audible play was about to mix, to fade it out; the play
// itself leaves the mix. Called under the engine's lock.
void LeaveMix(Engine& e, Play& p) {
  if (!IsAudible(p) || (p.gainL == 0.0f && p.gainR == 0.0f)) return;
  auto slot = std::find_if(e.tails.begin(), e.tails.end(), [](const Tail& t) { return t.at >= t.count; });
  if (slot == e.tails.end()) return;
  Tail& t = *slot;
  const size_t ch = static_cast<size_t>(p.channels);
  int32_t n = 0;
  float l, r;
  if (IsStream(p)) {
    Stream& s = *p.stream;
    std::lock_guard lock(s.ringMutex);
    for (int64_t at = s.readTotal; n < kRampFrames && at < s.writeTotal; ++at, ++n) {
      FrameAt(s.ring.data() + static_cast<size_t>(at % s.capacityFrames) * ch, ch, l, r);
      t.frames[2 * static_cast<size_t>(n)] = l;
      t.frames[2 * static_cast<size_t>(n) + 1] = r;
    }
  } else {
    const int64_t length = p.pcm->frames;
    for (int64_t at = p.pos; n < kRampFrames && length > 0; ++at, ++n) {
      if (at >= length) {
        if (!p.loop) break;
        at = 0;
      }
      FrameAt(p.pcm->samples.data() + static_cast<size_t>(at) * ch, ch, l, r);
      t.frames[2 * static_cast<size_t>(n)] = l;
      t.frames[2 * static_cast<size_t>(n) + 1] = r;
    }
  }
  t.count = n;
  t.at = 0;
  t.gainL = p.gainL;
  t.gainR = p.gainR;
  p.gainL = p.gainR = 0.0f;  // what comes back fades in
}

void MixTail(Tail& t, float* out, int32_t frames) {
  for (int32_t i = 0; i < frames && t.at < t.count; ++i, ++t.at) {
    const float fade = static_cast<float>(kRampFrames - t.at) / kRampFrames;
    out[2 * i] += t.frames[2 * static_cast<size_t>(t.at)] * t.gainL * fade;
    out[2 * i + 1] += t.frames[2 * static_cast<size_t>(t.at) + 1] * t.gainR * fade;
  }
}

// Adds frames of a run of 16-bit frames to out: the gains glide toward their
// targets first, then the rest goes without the per-frame step.
inline void MixRun(const int16_t* src, size_t ch, float* out, int32_t frames, float& gl, float& gr, float tl,
                   float tr) {
  float l, r;
  int32_t i = 0;
  for (; i < frames && (gl != tl || gr != tr); ++i) {
    FrameAt(src + static_cast<size_t>(i) * ch, ch, l, r);
    gl = Toward(gl, tl);
    gr = Toward(gr, tr);
    out[2 * i] += l * gl;
    out[2 * i + 1] += r * gr;
  }
  constexpr float kScale = 1.0f / 32768.0f;
  const float sl = gl * kScale, sr = gr * kScale;
  if (ch > 1) {
    for (; i < frames; ++i) {
      out[2 * i] += src[2 * i] * sl;
      out[2 * i + 1] += src[2 * i + 1] * sr;
    }
  } else {
    for (; i < frames; ++i) {
      out[2 * i] += src[i] * sl;
      out[2 * i + 1] += src[i] * sr;
    }
  }
}

void MixFull(const Engine& e, Play& p, float* out, int32_t frames) {
  float tl, tr;
  Targets(e, p, tl, tr);
  const int16_t* pcm = p.pcm->samples.data();
  const int64_t length = p.pcm->frames;
  const size_t ch = static_cast<size_t>(p.channels);
  int32_t i = 0;
  while (i < frames) {
    if (p.pos >= length) {
      if (!p.loop || length == 0) {
        p.finished = true;
        break;
      }
      p.pos = 0;
    }
    const auto n = static_cast<int32_t>(std::min<int64_t>(frames - i, length - p.pos));
    MixRun(pcm + static_cast<size_t>(p.pos) * ch, ch, out + 2 * i, n, p.gainL, p.gainR, tl, tr);
    p.pos += n;
    p.mixed += n;
    i += n;
  }
}

void MixStream(const Engine& e, Play& p, float* out, int32_t frames, int64_t handedAt) {
  Stream& s = *p.stream;
  float tl, tr;
  Targets(e, p, tl, tr);
  const size_t ch = static_cast<size_t>(p.channels);
  std::lock_guard lock(s.ringMutex);
  if (p.underrun && s.readTotal < s.writeTotal) {
    // Sound comes back after a gap: it is heard from here on.
    Anchor(p, handedAt);
    p.underrun = false;
  }
  const auto n = static_cast<int32_t>(std::min<int64_t>(frames, s.writeTotal - s.readTotal));
  int32_t i = 0;
  while (i < n) {
    const int64_t at = s.readTotal % s.capacityFrames;
    const auto run = static_cast<int32_t>(std::min<int64_t>(n - i, s.capacityFrames - at));
    MixRun(s.ring.data() + static_cast<size_t>(at) * ch, ch, out + 2 * i, run, p.gainL, p.gainR, tl, tr);
    s.readTotal += run;
    i += run;
  }
  p.pos += n;
  p.mixed += n;
  if (p.loop && p.lengthFrames > 0) p.pos %= p.lengthFrames;
  if (n < frames) {
    if (s.decodedToEnd) {
      p.finished = true;
      p.pos = std::min(p.pos, p.lengthFrames);
    } else {
      p.underrun = true;
    }
  }
}

// A peak limiter: the gain drops at once to keep a frame under the ceiling
// and recovers slowly, so a loud mix is turned down rather than clipped.
void Limit(Engine& e, float* out, int32_t frames) {
  float g = e.limiterGain;
  if (g == 1.0f) {
    float peak = 0.0f;
    for (int32_t i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::fabs(out[i]));
    if (peak <= kLimitCeiling) return;  // the usual case: nothing to do
  }
  for (int32_t i = 0; i < frames; ++i) {
    const float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
    const float need = peak * g > kLimitCeiling ? kLimitCeiling / peak : g;
    g = need < g ? need : g + (1.0f - g) * kLimitRelease;
    if (peak * g > kLimitCeiling) g = kLimitCeiling / peak;
    out[2 * i] *= g;
    out[2 * i + 1] *= g;
  }
  e.limiterGain = g;
}

void Render(void*, float* out, int32_t frames) {
  std::fill(out, out + static_cast<size_t>(frames) * kOutputChannels, 0.0f);
  Engine& e = E();
  std::unique_lock lock(e.mutex, std::try_to_lock);
  if (!lock.owns_lock()) {
    // Someone holds the engine: how long the device waits is what a glitch costs.
    const auto start = std::chrono::steady_clock::now();
    lock.lock();
    const auto waited = std::chrono::steady_clock::now() - start;
    e.longestRenderWaitMicros = std::max<int64_t>(
        e.longestRenderWaitMicros, std::chrono::duration_cast<std::chrono::microseconds>(waited).count());
  }
  if (!e.active) return;
  for (auto& [id, p] : e.plays) {
    if (!IsAudible(p)) continue;
    if (IsStream(p))
      MixStream(e, p, out, frames, e.handed);
    else
      MixFull(e, p, out, frames);
  }
  for (Tail& t : e.tails)
    if (t.at < t.count) MixTail(t, out, frames);
  Limit(e, out, frames);
  e.handed += frames;
  e.lastRenderFrames = frames;
  e.lastRenderMicros = NowMicros(e);
  e.rendered = true;
}

// The frame of the sound the listener hears now. A pulling device plays the
// frames of its last render over the period after it, at the clock's pace:
// it still holds those it has not played, and what it plays is heard after
// the latency it reports; so heard = handed - held - latency. A device that
// renders for time already gone holds nothing, and between its renders the
// position follows the clock (by at most a period). Never past what the play
// has mixed; a play out of the mix stands where it will go on from.
int64_t HeardFrame(const Engine& e, const Play& p) {
  if (!IsAudible(p)) return p.pos;
  int64_t since = 0;
  if (e.rendered) {
    since = (NowMicros(e) - e.lastRenderMicros) * kOutputRate / 1'000'000;
    since = std::clamp<int64_t>(since, 0, e.periodFrames);
  }
  const int64_t held = e.playsAtHand ? -since : std::max<int64_t>(0, e.lastRenderFrames - since);
  const int64_t heard = e.handed - held - e.latencyFrames - p.anchorHanded;
  int64_t frame = p.anchorPos + std::clamp<int64_t>(heard, 0, p.mixed + (e.playsAtHand ? since : 0));
  if (p.loop && p.lengthFrames > 0) return frame % p.lengthFrames;
  return std::min(frame, p.lengthFrames);
}

// ---- Update ----------------------------------------------------------------

// Drops finished full plays and refills the streams that have room.
void UpdateOnce(Engine& e) {
  std::lock_guard updateLock(e.updateMutex);
  e.updating.store(1);
  {
    std::lock_guard lock(e.mutex);
    for (auto it = e.plays.begin(); it != e.plays.end();) {
      if (!IsStream(it->second) && it->second.finished)
        it = e.plays.erase(it);
      else
        ++it;
    }
    e.fillList.clear();
    e.restList.clear();
    if (e.restList.capacity() == 0) e.restList.reserve(TNWV_STREAMING_MAX_NUM);
    for (auto& [id, p] : e.plays) {
      if (IsStream(p) && p.started && IsLive(p)) e.fillList.push_back(p.stream);
      if (IsStream(p) && p.finished && !p.seeking && !p.stream->resting.load())
        e.restList.emplace_back(p.stream, p.stream->seeks.load());
    }
  }
  for (auto& s : e.fillList) Fill(*s, s->bufferCount);
  e.fillList.clear();
  for (auto& [s, seeks] : e.restList) Rest(*s, seeks);
  e.restList.clear();
  e.updating.store(0);
}

void ThreadMain(Engine* e) {
  std::mutex sleepMutex;
  std::unique_lock lock(sleepMutex);
  while (e->threadRun.load()) {
    if (!e->updateLocked.load()) UpdateOnce(*e);
    float step = std::max(e->asyncFrameRate.load(), 0.001f);
    e->wake.wait_for(lock, std::chrono::microseconds(static_cast<int64_t>(step * 1e6)),
                     [e] { return !e->threadRun.load(); });
  }
}

void StopThread(Engine& e) {
  if (!e.thread.joinable()) return;
  e.threadRun.store(false);
  e.wake.notify_all();
  e.thread.join();
}

// ---- Loading ----------------------------------------------------------------

int32_t ResolveUri(const Engine& e, const char* uri, int32_t uriLen, std::string& path) {
  auto text = engine::native_uri::NativeText(uri, uriLen);
  if (!text || text->empty()) return TNWV_ERR_IO_BAD_LOCATION;
  auto resolved = engine::native_uri::Resolve(*text, e.packageFolder);
  if (resolved.error != engine::native_uri::UriError::None) return TNWV_ERR_IO_BAD_LOCATION;
  path = resolved.path;
  return TNWV_OK;
}

TUNEWEAVE_BUFFER_INFO InfoOf(const SoundDecoder& d, int64_t outputFrames) {
  TUNEWEAVE_BUFFER_INFO info{};
  info.frequency = d.SourceRate();
  info.channelCount = d.Channels();
  info.bitrate = d.Bitrate();
  info.secTimeLength = static_cast<float>(static_cast<double>(d.SourceFrames()) / std::max(1, d.SourceRate()));
  info.pcmSizePerSec = d.SourceRate() * d.Channels() * 2;
  info.pcmSize = static_cast<int32_t>(std::min<int64_t>(outputFrames * d.Channels() * 2, INT32_MAX));
  return info;
}

int32_t AddBuffer(Engine& e, std::shared_ptr<Pcm> pcm, const TUNEWEAVE_BUFFER_INFO& info) {
  std::lock_guard lock(e.mutex);
  if (!e.active) return TNWV_ERR_LOAD_AL_NOT_INIT;
  if (static_cast<int32_t>(e.buffers.size()) >= e.bufferMax) return TNWV_ERR_LOAD_BUFFER_FULL;
  int32_t id = e.nextBufferId++;
  Buffer& b = e.buffers[id];
  b.uniqueKey = e.nextKey++;
  b.pcm = std::move(pcm);
  b.info = info;
  return id;
}

// Decodes a whole sound (outside the engine's lock) and keeps it as a buffer.
int32_t LoadFull(Engine& e, SoundDecoder& decoder) {
  auto pcm = std::make_shared<Pcm>();
  pcm->channels = decoder.Channels();
  // The header's length guides the buffer in two steps: first at most ten
  // seconds; once they have really been decoded, the whole length at once
  // (and a piece). A sound whose header is honest ends in a buffer of its
  // own size after a single move of ten seconds: the decode's peak is the
  // song and ten seconds, not the song and the two minutes of a doubling
  // buffer. Beyond the header's length the vector grows itself.
  const int32_t rate = decoder.OutputRate();
  const int64_t maxSamples = tuneweave::kMaxSoundSeconds * rate * pcm->channels;
  const size_t piece = static_cast<size_t>(kDecodePiece * pcm->channels);
  const size_t room =
      static_cast<size_t>(std::clamp<int64_t>(decoder.OutputFrames(), 0, maxSamples / pcm->channels) * pcm->channels) +
      piece;
  pcm->samples.reserve(std::min(room, static_cast<size_t>(10 * rate * pcm->channels)));
  for (;;) {
    auto& samples = pcm->samples;
    if (samples.capacity() < room && samples.size() + piece > samples.capacity()) samples.reserve(room);
    int64_t got = decoder.Read(kDecodePiece, pcm->samples);
    if (got < 0) return static_cast<int32_t>(got);
    if (got == 0) break;
    if (static_cast<int64_t>(pcm->samples.size()) > maxSamples) return TNWV_ERR_OV_FAIL;
  }
  // A header that claimed more than there was: the room it asked for goes.
  if (pcm->samples.capacity() > pcm->samples.size() + 2 * piece) pcm->samples.shrink_to_fit();
  pcm->frames = static_cast<int64_t>(pcm->samples.size()) / pcm->channels;
  auto info = InfoOf(decoder, pcm->frames);
  return AddBuffer(e, std::move(pcm), info);
}

bool IsReady(Engine& e, int32_t& rate) {
  std::lock_guard lock(e.mutex);
  rate = e.output.sampleRate;
  return e.active;
}

int32_t StreamingCounts(int32_t count, int32_t force, float unit) {
  if (count > TNWV_STREAMING_BUFFER_COUNT_MAX) return TNWV_ERR_STREAMING_TOO_MANY_COUNT;
  if (count < 1 || force < 0 || force > count || !(unit > 0.0f && unit <= 10.0f)) return TNWV_ERR_STREAMING_INVALID_COUNT;
  return TNWV_OK;
}

// Frees a stream that no longer plays, to make room for a new one: the oldest
// that ran to its end, else the oldest stopped one (which its owner might
// still start again).
bool EvictIdleStream(Engine& e) {
  auto victim = e.plays.end();
  auto rank = [](const Play& p) { return p.finished ? 0 : 1; };
  for (auto it = e.plays.begin(); it != e.plays.end(); ++it) {
    const Play& p = it->second;
    if (!IsStream(p) || IsLive(p)) continue;
    if (victim == e.plays.end() || rank(p) < rank(victim->second) ||
        (rank(p) == rank(victim->second) && p.order < victim->second.order))
      victim = it;
  }
  if (victim == e.plays.end()) return false;
  ReleaseStream(victim->first, victim->second);
  e.plays.erase(victim);
  return true;
}

int32_t CountStreams(const Engine& e) {
  return static_cast<int32_t>(std::count_if(e.plays.begin(), e.plays.end(), [](auto& kv) { return IsStream(kv.second); }));
}

int32_t AddStream(Engine& e, std::unique_ptr<SoundDecoder> decoder, std::vector<uint8_t> owned,
                  TUNEWEAVE_OV_STREAMING_RELEASE_OVBUFFER_CALLBACK release, void* tag, int32_t count, int32_t force,
                  float unit) {
  auto s = std::make_shared<Stream>();
  s->decoder = std::move(decoder);
  s->ownedBytes = std::move(owned);
  s->bufferCount = count;
  s->forceLoadCount = force;
  s->unitFrames = std::max<int64_t>(1, static_cast<int64_t>(unit * kOutputRate));
  s->capacityFrames = s->unitFrames * count;
  s->ring.resize(static_cast<size_t>(s->capacityFrames * s->decoder->Channels()));
  s->scratch.reserve(static_cast<size_t>(s->unitFrames * s->decoder->Channels()));
  s->lengthFrames = s->decoder->OutputFrames();
  if (Fill(*s, force) != TNWV_OK) return TNWV_ERR_STREAMING_LOAD_FAILED;

  std::lock_guard lock(e.mutex);
  if (!e.active) return TNWV_ERR_PLAY_BAD_CONTEXT;
  if (CountStreams(e) >= TNWV_STREAMING_MAX_NUM && !EvictIdleStream(e)) return TNWV_ERR_PLAY_FULL;
  int32_t id = e.nextPlayId++;
  Play& p = e.plays.Add(id);
  p.uniqueKey = e.nextKey++;
  p.type = TNWV_TYPE_STREAMING;
  p.state = TNWV_STATE_PLAYING;
  p.started = false;
  p.channels = s->decoder->Channels();
  p.lengthFrames = s->lengthFrames;
  s->info = InfoOf(*s->decoder, s->lengthFrames);
  p.info = s->info;
  p.order = e.nextOrder++;
  s->release = release;
  s->releaseTag = tag;
  p.stream = std::move(s);
  return id;
}

// Clears every play and buffer; the callers hold the engine's mutex.
void ClearAll(Engine& e) {
  for (auto& [id, p] : e.plays) ReleaseStream(id, p);
  e.plays.clear();
  e.buffers.clear();
  for (Tail& t : e.tails) t.count = t.at = 0;
}

int32_t SecondsToFrames(float sec, int64_t length, bool loop) {
  if (!(sec > 0.0f)) return 0;
  int64_t f = static_cast<int64_t>(static_cast<double>(sec) * kOutputRate);
  if (loop && length > 0) f %= length;
  return static_cast<int32_t>(std::min<int64_t>(f, length));
}

// Moves a full play at once; what it was playing fades out as the new
// position fades in.
void SeekFull(Engine& e, Play& p, int64_t frame) {
  LeaveMix(e, p);
  p.pos = std::clamp<int64_t>(frame, 0, p.lengthFrames);
  p.finished = false;
  p.gainL = p.gainR = 0.0f;
  Anchor(p, e.handed);
}

// A stream seek in two steps around the decode. Begin (under the engine's
// lock) takes the stream out of the mix and answers its serial; the caller
// then refills it without the lock and ends the seek (under the lock again).
uint64_t BeginStreamSeek(Engine& e, Play& p, int64_t frame) {
  p.stream->seeks.fetch_add(1);
  LeaveMix(e, p);
  p.seeking = true;
  p.pos = std::clamp<int64_t>(frame, 0, p.lengthFrames);
  p.finished = false;
  p.underrun = false;
  return ++p.seekSerial;
}

void EndStreamSeek(Engine& e, int32_t id, const std::shared_ptr<Stream>& s, uint64_t serial, int32_t result,
                   bool fadeIn) {
  Play* p = FindPlay(e, id);
  if (p == nullptr || p->stream != s || p->seekSerial != serial) return;  // gone, or seeked again since
  p->seeking = false;
  if (result != TNWV_OK) {
    p->finished = true;
    return;
  }
  if (fadeIn) {
    p->gainL = p->gainR = 0.0f;
  } else {
    Targets(e, *p, p->gainL, p->gainR);
  }
  Anchor(*p, e.handed);
}

// Seeks a stream by id from outside the lock: answers the play's code when
// it holds no live stream.
int32_t SeekStream(Engine& e, int32_t id, int64_t frame) {
  std::shared_ptr<Stream> s;
  uint64_t serial = 0;
  {
    std::lock_guard lock(e.mutex);
    Play* p = FindPlay(e, id);
    if (p == nullptr || !IsLive(*p)) return NoPlay(e, id);
    s = p->stream;
    serial = BeginStreamSeek(e, *p, frame);
    frame = p->pos;
  }
  int32_t r = Refill(*s, frame);
  std::lock_guard lock(e.mutex);
  EndStreamSeek(e, id, s, serial, r, true);
  return r;
}

// Shared shape of the play-id operations: lock, find a live play, act.
template <typename R, typename F>
R WithLivePlay(int32_t id, F f) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  Play* p = FindPlay(e, id);
  if (p == nullptr || !IsLive(*p)) return static_cast<R>(NoPlay(e, id));
  return f(e, *p);
}

int32_t OpenDevice(Engine& e, int32_t idx, int32_t bufferMax, int32_t playMax, float frameRate) {
  Device device;
  {
    std::lock_guard lock(e.mutex);
    if (e.active) return TNWV_ERR_INIT_ALREADY;
    if (bufferMax < 1 || playMax < 1) return TNWV_ERR_INIT_EMPTY;
    if (e.devices.empty()) return TNWV_ERR_INIT_EMPTY;
    if (idx < 0 || static_cast<size_t>(idx) >= e.devices.size()) return TNWV_ERR_INIT_INVALID_DEVICE_ID;
    device = e.devices[static_cast<size_t>(idx)];
    e.active = true;  // the render callback may run as soon as the device opens
    e.deviceIdx = idx;
    e.bufferMax = bufferMax;
    e.playMax = playMax;
    // Room for every live play, as many finished ones awaiting the next
    // update, and every stream.
    e.plays.Reserve(2 * static_cast<size_t>(std::min(playMax, 4096)) + TNWV_STREAMING_MAX_NUM);
    e.frameRate = frameRate;
    e.handed = 0;
    e.lastRenderMicros = 0;
    e.rendered = false;
    e.lastRenderFrames = 0;
    e.limiterGain = 1.0f;
  }
  tnwv_gn_output_info obtained{};
  int32_t r = device.open(device.ctx, kOutputRate, kOutputChannels, kOutputBufferFrames, &Render, nullptr, &obtained);
  std::lock_guard lock(e.mutex);
  if (r != 0 || obtained.sampleRate != kOutputRate || obtained.channels != kOutputChannels) {
    e.active = false;
    e.lastError = r;
    if (r == 0) device.close(device.ctx);
    return TNWV_ERR_INIT_FAILED_ALC_OPEN_DEVICE;
  }
  e.output = obtained;
  e.latencyFrames = std::max<int64_t>(0, std::llround(static_cast<double>(obtained.latencySec) * kOutputRate));
  e.periodFrames = std::max(1, obtained.bufferFrames);
  e.playsAtHand = obtained.playsAtHand != 0;
  return TNWV_OK;
}

// Seeks a play to a frame that at(length, loop) gives; streams decode outside the lock.
template <typename F>
int32_t SeekTo(int32_t playId, F at) {
  Engine& e = E();
  int64_t frame = 0;
  {
    std::lock_guard lock(e.mutex);
    Play* p = FindPlay(e, playId);
    if (p == nullptr || !IsLive(*p)) return NoPlay(e, playId);
    frame = at(p->lengthFrames, p->loop);
    if (!IsStream(*p)) {
      SeekFull(e, *p, frame);
      return TNWV_OK;
    }
  }
  return SeekStream(e, playId, frame);
}

}  // namespace

extern "C" {

// ---- Engine -------------------------------------------------------------------

int32_t tnwv_is_activated(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  return e.active ? 1 : 0;
}

int32_t tnwv_init(int32_t bufferMax, int32_t playMax, float frameRate) {
  Engine& e = E();
  return OpenDevice(e, 0, bufferMax, playMax, frameRate);  // the first device is the default
}

int32_t tnwv_init_advanced(int32_t deviceIdx, int32_t bufferMax, int32_t playMax, float frameRate) {
  return OpenDevice(E(), deviceIdx, bufferMax, playMax, frameRate);
}

void tnwv_terminate(void) {
  Engine& e = E();
  StopThread(e);
  Device device;
  {
    std::lock_guard lock(e.mutex);
    if (!e.active) return;
    e.active = false;
    device = e.devices[static_cast<size_t>(e.deviceIdx)];
  }
  device.close(device.ctx);  // without the lock: the render callback takes it
  std::lock_guard lock(e.mutex);
  ClearAll(e);
  e.output = {};
}

int32_t tnwv_get_al_error(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  return e.lastError;
}

int32_t tnwv_reset(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (!e.active) return TNWV_ERR_PLAY_BAD_CONTEXT;
  for (auto& [id, p] : e.plays) ReleaseStream(id, p);
  e.plays.clear();
  for (Tail& t : e.tails) t.count = t.at = 0;
  return TNWV_OK;
}

int32_t tnwv_restore(void) { return tnwv_is_activated() ? TNWV_OK : TNWV_ERR_PLAY_BAD_CONTEXT; }

void tnwv_set_framerate(float frameRate) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  e.frameRate = frameRate;
}

int32_t tnwv_update(float) {
  Engine& e = E();
  if (!tnwv_is_activated()) return TNWV_ERR_PLAY_BAD_CONTEXT;
  if (e.updateLocked.load()) return TNWV_OK;
  UpdateOnce(e);
  return TNWV_OK;
}

int32_t tnwv_update_async(float frameRate) {
  Engine& e = E();
  if (!(frameRate > 0.0f)) return TNWV_ERR_STREAMING_INVALID_COUNT;
  e.asyncFrameRate.store(frameRate);
  if (e.thread.joinable()) return TNWV_OK;
  e.threadRun.store(true);
  e.thread = std::thread(ThreadMain, &e);
  return TNWV_OK;
}

int32_t tnwv_update_async_stop(void) {
  StopThread(E());
  return TNWV_OK;
}

void tnwv_update_lock(int8_t lock_) { E().updateLocked.store(lock_ != 0); }
int32_t tnwv_is_updating(void) { return E().updating.load(); }
int32_t tnwv_is_updating_async(void) { return E().threadRun.load() ? 1 : 0; }

int32_t tnwv_update_async_start_waiting(void) {
  // The thread updates as soon as it starts; one update here has the same effect.
  return tnwv_is_updating_async() ? tnwv_update(0.0f) : TNWV_OK;
}

float tnwv_get_async_framerate(void) { return E().asyncFrameRate.load(); }

uint64_t tnwv_time_ms(void) {
  Engine& e = E();
  int64_t (*clock)(void);
  {
    std::lock_guard lock(e.mutex);
    clock = e.clockMicros;
  }
  if (clock != nullptr) return static_cast<uint64_t>(clock() / 1000);
  return static_cast<uint64_t>(NowMicros(e) / 1000);
}

void tnwv_sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---- Devices ------------------------------------------------------------------

void tnwv_device_info_load(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  e.loadedNames.clear();
  for (const auto& d : e.devices) e.loadedNames.push_back(d.name);
}

void tnwv_device_info_close(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  e.loadedNames.clear();
}

int32_t tnwv_device_get_count(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  return static_cast<int32_t>(e.loadedNames.size());
}

int32_t tnwv_device_get_default(void) { return 0; }

const char* tnwv_device_get_name(int32_t deviceIdx) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (deviceIdx < 0 || static_cast<size_t>(deviceIdx) >= e.loadedNames.size()) return nullptr;
  return e.loadedNames[static_cast<size_t>(deviceIdx)].c_str();
}

const char* tnwv_device_selected_name(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (!e.active) return nullptr;
  return e.devices[static_cast<size_t>(e.deviceIdx)].name.c_str();
}

int32_t tnwv_device_selected_play_limit_mono(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  return e.active ? e.playMax : 0;
}

int32_t tnwv_device_selected_play_limit_stereo(void) { return tnwv_device_selected_play_limit_mono(); }
int32_t tnwv_device_get_alc_error(void) { return tnwv_get_al_error(); }

// ---- Buffers ------------------------------------------------------------------

int32_t tnwv_buffer_load(const uint8_t* pcmBuffer, int32_t pcmSize, int32_t format, int32_t frequency) {
  Engine& e = E();
  int32_t rate;
  if (!IsReady(e, rate)) return TNWV_ERR_LOAD_AL_NOT_INIT;
  int32_t channels = format == TNWV_FORMAT_MONO16 ? 1 : format == TNWV_FORMAT_STEREO16 ? 2 : 0;
  if (pcmBuffer == nullptr || pcmSize <= 0 || channels == 0 || frequency < tuneweave::kMinSampleRate ||
      frequency > tuneweave::kMaxSampleRate ||
      pcmSize % (2 * channels) != 0)
    return TNWV_ERR_LOAD_INVALID_BUFFER;
  const size_t samples = static_cast<size_t>(pcmSize) / 2;
  std::vector<float> in(samples);
  for (size_t i = 0; i < samples; ++i) {
    int16_t v;
    std::memcpy(&v, pcmBuffer + 2 * i, 2);
    in[i] = v / 32768.0f;
  }
  tuneweave::Resampler resampler;
  if (!resampler.Setup(channels, frequency, rate)) return TNWV_ERR_LOAD_INVALID_BUFFER;
  std::vector<float> converted;
  resampler.Process(in, converted);
  resampler.Flush(converted);
  auto pcm = std::make_shared<Pcm>();
  pcm->channels = channels;
  for (float v : converted) pcm->samples.push_back(static_cast<int16_t>(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
  pcm->frames = static_cast<int64_t>(pcm->samples.size()) / channels;
  TUNEWEAVE_BUFFER_INFO info{};
  info.pcmSize = static_cast<int32_t>(pcm->samples.size() * 2);
  info.frequency = frequency;
  info.channelCount = channels;
  info.bitrate = frequency * channels * 16;
  info.secTimeLength = static_cast<float>(static_cast<double>(samples / static_cast<size_t>(channels)) / frequency);
  info.pcmSizePerSec = frequency * channels * 2;
  return AddBuffer(e, std::move(pcm), info);
}

int32_t tnwv_buffer_release(int32_t bufferId) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (!e.active) return TNWV_ERR_LOAD_AL_NOT_INIT;
  auto it = e.buffers.find(bufferId);
  if (it == e.buffers.end())
    return bufferId >= 0 && bufferId < e.nextBufferId ? TNWV_ERR_LOAD_ALREADY_RELEASED : TNWV_ERR_LOAD_INVALID_BUFFER;
  for (auto& [id, p] : e.plays) {
    if (IsStream(p) || p.bufferId != bufferId) continue;
    LeaveMix(e, p);
    p.finished = true;
  }
  e.buffers.erase(it);
  return TNWV_OK;
}

int32_t tnwv_buffer_release_all(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (!e.active) return TNWV_ERR_LOAD_AL_NOT_INIT;
  for (auto& [id, p] : e.plays)
    if (!IsStream(p)) p.finished = true;
  e.buffers.clear();
  return TNWV_OK;
}

int32_t tnwv_buffer_unique_key(int32_t bufferId) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  auto it = e.buffers.find(bufferId);
  if (it == e.buffers.end())
    return bufferId >= 0 && bufferId < e.nextBufferId ? TNWV_ERR_LOAD_ALREADY_RELEASED : TNWV_ERR_LOAD_INVALID_BUFFER;
  return it->second.uniqueKey;
}

int32_t tnwv_buffer_is_valid(int32_t bufferId, int32_t uniqueKey) {
  int32_t key = tnwv_buffer_unique_key(bufferId);
  if (key < 0) return key;
  return key == uniqueKey ? TNWV_OK : TNWV_ERR_LOAD_INVALID_BUFFER;
}

const TUNEWEAVE_BUFFER_INFO* tnwv_buffer_info(int32_t bufferId) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  auto it = e.buffers.find(bufferId);
  return it == e.buffers.end() ? nullptr : &it->second.info;
}

int32_t tnwv_buffer_load_from_ov_oneshot(const uint8_t* ovBuffer, int32_t ovBufferSize) {
  Engine& e = E();
  int32_t rate;
  if (!IsReady(e, rate)) return TNWV_ERR_LOAD_AL_NOT_INIT;
  if (ovBuffer == nullptr || ovBufferSize <= 0) return TNWV_ERR_IO_BUFFER_IS_NULL;
  SoundDecoder decoder;
  int32_t r = decoder.OpenMemory(ovBuffer, static_cast<size_t>(ovBufferSize), rate);
  return r < 0 ? r : LoadFull(e, decoder);
}

int32_t tnwv_buffer_load_from_ov_oneshot_from_uri(const char* uri, int32_t uriLen) {
  Engine& e = E();
  int32_t rate;
  if (!IsReady(e, rate)) return TNWV_ERR_LOAD_AL_NOT_INIT;
  std::string path;
  if (int32_t r = ResolveUri(e, uri, uriLen, path); r < 0) return r;
  SoundDecoder decoder;
  int32_t r = decoder.OpenFile(path, rate);
  return r < 0 ? r : LoadFull(e, decoder);
}

int32_t tnwv_buffer_load_from_ov_streaming(const uint8_t* ovBuffer, int32_t ovBufferSize,
                                           TUNEWEAVE_OV_STREAMING_RELEASE_OVBUFFER_CALLBACK releaseOvBufferCallback,
                                           void* releaseOvBufferTag, int32_t streamingBufferCount,
                                           int32_t streamingBufferForceLoadCount, float streamingSecUnitTime) {
  Engine& e = E();
  int32_t rate;
  if (!IsReady(e, rate)) return TNWV_ERR_PLAY_BAD_CONTEXT;
  if (int32_t r = StreamingCounts(streamingBufferCount, streamingBufferForceLoadCount, streamingSecUnitTime); r < 0)
    return r;
  if (ovBuffer == nullptr || ovBufferSize <= 0) return TNWV_ERR_IO_BUFFER_IS_NULL;
  auto decoder = std::make_unique<SoundDecoder>();
  if (int32_t r = decoder->OpenMemory(ovBuffer, static_cast<size_t>(ovBufferSize), rate); r < 0) return r;
  return AddStream(e, std::move(decoder), {}, releaseOvBufferCallback, releaseOvBufferTag, streamingBufferCount,
                   streamingBufferForceLoadCount, streamingSecUnitTime);
}

int32_t tnwv_buffer_load_from_ov_streaming_from_uri(const char* uri, int32_t uriLen, int32_t streamingBufferCount,
                                                    int32_t streamingBufferForceLoadCount, float streamingSecUnitTime) {
  Engine& e = E();
  int32_t rate;
  if (!IsReady(e, rate)) return TNWV_ERR_PLAY_BAD_CONTEXT;
  if (int32_t r = StreamingCounts(streamingBufferCount, streamingBufferForceLoadCount, streamingSecUnitTime); r < 0)
    return r;
  std::string path;
  if (int32_t r = ResolveUri(e, uri, uriLen, path); r < 0) return r;
  auto decoder = std::make_unique<SoundDecoder>();
  if (int32_t r = decoder->OpenFile(path, rate); r < 0) return r;
  return AddStream(e, std::move(decoder), {}, nullptr, nullptr, streamingBufferCount, streamingBufferForceLoadCount,
                   streamingSecUnitTime);
}

// ---- Plays --------------------------------------------------------------------

int32_t tnwv_play(int32_t bufferId, int8_t loop, float volume) {
  return tnwv_play_advanced(bufferId, loop, volume, 0.0f, 0.5f);
}

int32_t tnwv_play_advanced(int32_t bufferId, int8_t loop, float volume, float secOffset, float left_right) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (!e.active) return TNWV_ERR_PLAY_BAD_CONTEXT;
  auto it = e.buffers.find(bufferId);
  if (it == e.buffers.end()) return TNWV_ERR_PLAY_INVALID_BUFFER;
  int32_t live = 0;
  for (auto& [id, p] : e.plays)
    if (!IsStream(p) && !p.finished) ++live;
  if (live >= e.playMax) return TNWV_ERR_PLAY_FULL;
  int32_t id = e.nextPlayId++;
  Play& p = e.plays.Add(id);
  p.uniqueKey = e.nextKey++;
  p.type = TNWV_TYPE_PLAY;
  p.bufferId = bufferId;
  p.pcm = it->second.pcm;
  p.info = it->second.info;
  p.channels = p.pcm->channels;
  p.lengthFrames = p.pcm->frames;
  p.loop = loop != 0;
  p.volume = std::max(volume, 0.0f);
  p.pan = std::clamp(left_right, 0.0f, 1.0f);
  p.pos = SecondsToFrames(secOffset, p.lengthFrames, p.loop);
  p.order = e.nextOrder++;
  // From the start the sound's own attack stands; inside it, it fades in.
  if (p.pos == 0) Targets(e, p, p.gainL, p.gainR);
  Anchor(p, e.handed);
  return id;
}

int32_t tnwv_stop(int32_t playId) {
  return WithLivePlay<int32_t>(playId, [](Engine& e, Play& p) {
    LeaveMix(e, p);
    if (IsStream(p))
      p.state = TNWV_STATE_STOPPED;
    else
      p.finished = true;
    return int32_t(TNWV_OK);
  });
}

int32_t tnwv_pause(int32_t playId) {
  return WithLivePlay<int32_t>(playId, [](Engine& e, Play& p) {
    if (IsStream(p) && !p.started) return int32_t(TNWV_ERR_STREAMING_NOT_PLAYING);
    LeaveMix(e, p);
    p.state = TNWV_STATE_PAUSED;
    return int32_t(TNWV_OK);
  });
}

int32_t tnwv_resume(int32_t playId) {
  return WithLivePlay<int32_t>(playId, [](Engine& e, Play& p) {
    if (IsStream(p) && !p.started) return int32_t(TNWV_ERR_STREAMING_NOT_PLAYING);
    if (p.state == TNWV_STATE_PLAYING) return int32_t(TNWV_OK);
    p.state = TNWV_STATE_PLAYING;
    p.gainL = p.gainR = 0.0f;
    Anchor(p, e.handed);
    return int32_t(TNWV_OK);
  });
}

int32_t tnwv_get_state(int32_t playId) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (!e.active) return TNWV_ERR_PLAY_BAD_CONTEXT;
  Play* p = FindPlay(e, playId);
  if (p == nullptr) return playId >= 0 && playId < e.nextPlayId ? TNWV_ERR_PLAY_INVALID_PLAY : TNWV_INVALID_ID;
  if (!IsStream(*p)) return p->finished ? TNWV_ERR_PLAY_INVALID_PLAY : p->state;
  if (p->finished) return TNWV_FINISHED;
  if (p->state == TNWV_STATE_STOPPED) return TNWV_STATE_STOPPED;
  if (!p->started) return TNWV_ERR_STREAMING_NOT_PLAYING;
  if (p->state == TNWV_STATE_PLAYING && p->underrun) return TNWV_STATE_STREAMING_BUFFER_EMPTY;
  return p->state;
}

int32_t tnwv_get_play_type(int32_t playId) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  Play* p = FindPlay(e, playId);
  return p == nullptr ? TNWV_TYPE_NONE : p->type;
}

int32_t tnwv_get_unique_key(int32_t playId) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  Play* p = FindPlay(e, playId);
  if (p == nullptr) return playId >= 0 && playId < e.nextPlayId ? TNWV_ERR_PLAY_INVALID_PLAY : TNWV_INVALID_ID;
  return p->uniqueKey;
}

int32_t tnwv_is_valid(int32_t playId, int32_t uniqueKey) {
  int32_t key = tnwv_get_unique_key(playId);
  if (key < 0) return key;
  return key == uniqueKey ? TNWV_OK : TNWV_ERR_PLAY_INVALID_PLAY;
}

int32_t tnwv_set_tag(int32_t playId, const void* tag, int32_t tagSize) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  Play* p = FindPlay(e, playId);
  if (p == nullptr) return NoPlay(e, playId);
  if (tagSize < 0 || (tag == nullptr && tagSize > 0)) return TNWV_ERR_IO_BUFFER_IS_NULL;
  auto bytes = static_cast<const uint8_t*>(tag);
  p->tag.assign(bytes, bytes + tagSize);
  return TNWV_OK;
}

const void* tnwv_get_tag(int32_t playId) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  Play* p = FindPlay(e, playId);
  return p == nullptr || p->tag.empty() ? nullptr : p->tag.data();
}

int32_t tnwv_get_tag_size(int32_t playId) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  Play* p = FindPlay(e, playId);
  return p == nullptr ? NoPlay(e, playId) : static_cast<int32_t>(p->tag.size());
}

int32_t tnwv_get_play_count(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  return static_cast<int32_t>(std::count_if(e.plays.begin(), e.plays.end(), [](auto& kv) { return IsLive(kv.second); }));
}

int32_t tnwv_get_play_max(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  return e.playMax;
}

int32_t tnwv_query_idle_count(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  int32_t live = 0;
  for (auto& [id, p] : e.plays)
    if (!IsStream(p) && !p.finished) ++live;
  return std::max(0, e.playMax - live);
}

int32_t tnwv_pcm_playid_to_bufferid(int32_t playId) {
  return WithLivePlay<int32_t>(playId, [](Engine&, Play& p) {
    return IsStream(p) ? int32_t(TNWV_ERR_PLAY_TYPE_MISSMATCH) : p.bufferId;
  });
}

void tnwv_volume_master(float masterVolume) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  e.masterVolume = std::max(masterVolume, 0.0f);
}

int32_t tnwv_stop_all(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (!e.active) return TNWV_ERR_PLAY_BAD_CONTEXT;
  for (auto& [id, p] : e.plays) {
    LeaveMix(e, p);
    if (IsStream(p))
      p.state = TNWV_STATE_STOPPED;
    else
      p.finished = true;
  }
  return TNWV_OK;
}

int32_t tnwv_stop_pcm_all(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (!e.active) return TNWV_ERR_PLAY_BAD_CONTEXT;
  for (auto& [id, p] : e.plays) {
    if (IsStream(p)) continue;
    LeaveMix(e, p);
    p.finished = true;
  }
  return TNWV_OK;
}

void tnwv_pause_all(int8_t pause) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  for (auto& [id, p] : e.plays) {
    if (!IsLive(p) || (IsStream(p) && !p.started)) continue;
    if (pause != 0) {
      LeaveMix(e, p);
      p.state = TNWV_STATE_PAUSED;
    } else if (p.state != TNWV_STATE_PLAYING) {
      p.state = TNWV_STATE_PLAYING;
      p.gainL = p.gainR = 0.0f;
      Anchor(p, e.handed);
    }
  }
}

float tnwv_get_volume(int32_t playId) {
  return WithLivePlay<float>(playId, [](Engine&, Play& p) { return p.volume; });
}

int32_t tnwv_volume(int32_t playId, float volume) {
  return WithLivePlay<int32_t>(playId, [=](Engine&, Play& p) {
    p.volume = std::max(volume, 0.0f);
    return int32_t(TNWV_OK);
  });
}

float tnwv_get_panning(int32_t playId) {
  return WithLivePlay<float>(playId, [](Engine&, Play& p) { return p.pan; });
}

int32_t tnwv_panning(int32_t playId, float left_right) {
  return WithLivePlay<int32_t>(playId, [=](Engine&, Play& p) {
    p.pan = std::clamp(left_right, 0.0f, 1.0f);
    return int32_t(TNWV_OK);
  });
}

float tnwv_get_normalized_time(int32_t playId) {
  return WithLivePlay<float>(playId, [](Engine& e, Play& p) {
    return p.lengthFrames > 0 ? static_cast<float>(static_cast<double>(HeardFrame(e, p)) / p.lengthFrames) : 0.0f;
  });
}

int32_t tnwv_set_normalized_time(int32_t playId, float nt) {
  return SeekTo(playId, [=](int64_t length, bool) {
    return static_cast<int64_t>(std::clamp(static_cast<double>(nt), 0.0, 1.0) * static_cast<double>(length));
  });
}

float tnwv_get_sec_time_total(int32_t playId) {
  return WithLivePlay<float>(playId, [](Engine&, Play& p) { return p.info.secTimeLength; });
}

float tnwv_get_sec_time(int32_t playId) {
  return WithLivePlay<float>(playId, [](Engine& e, Play& p) {
    return static_cast<float>(static_cast<double>(HeardFrame(e, p)) / kOutputRate);
  });
}

int32_t tnwv_set_sec_time(int32_t playId, float st) {
  return SeekTo(playId, [=](int64_t length, bool loop) { return int64_t{SecondsToFrames(st, length, loop)}; });
}

int32_t tnwv_set_loop(int32_t playId, int8_t loop) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  Play* p = FindPlay(e, playId);
  if (p != nullptr && IsStream(*p) && p->state == TNWV_STATE_STOPPED) return TNWV_ERR_PLAY_ALREADY_STOPPED;
  if (p == nullptr || !IsLive(*p)) return NoPlay(e, playId);
  p->loop = loop != 0;
  if (p->stream) p->stream->loop.store(p->loop);
  return TNWV_OK;
}

int32_t tnwv_is_loop(int32_t playId) {
  return WithLivePlay<int32_t>(playId, [](Engine&, Play& p) { return p.loop ? 0 : 1; });
}

// ---- Streaming ----------------------------------------------------------------

int32_t tnwv_streaming_play(int32_t playId, int8_t loop, float volume, float secOffset) {
  Engine& e = E();
  std::shared_ptr<Stream> s;
  uint64_t serial = 0;
  int64_t frame = 0;
  {
    std::lock_guard lock(e.mutex);
    if (!e.active) return TNWV_ERR_PLAY_BAD_CONTEXT;
    Play* p = FindPlay(e, playId);
    if (p == nullptr) return playId >= 0 && playId < e.nextPlayId ? TNWV_ERR_PLAY_INVALID_PLAY : TNWV_INVALID_ID;
    if (!IsStream(*p)) return TNWV_ERR_STREAMING_NOT_STREAMING;
    if (IsLive(*p) && p->started) return TNWV_ERR_STREAMING_ALREADY_PLAY;
    p->loop = loop != 0;
    p->stream->loop.store(p->loop);
    p->volume = std::max(volume, 0.0f);
    frame = SecondsToFrames(secOffset, p->lengthFrames, p->loop);
    const bool atStart = frame == 0 && !p->started && p->pos == 0;
    p->finished = false;
    p->started = true;
    p->state = TNWV_STATE_PLAYING;
    if (atStart) {
      // It keeps what it filled when it opened.
      Targets(e, *p, p->gainL, p->gainR);
      Anchor(*p, e.handed);
      return playId;
    }
    s = p->stream;
    serial = BeginStreamSeek(e, *p, frame);
    frame = p->pos;
  }
  int32_t r = Refill(*s, frame);
  std::lock_guard lock(e.mutex);
  EndStreamSeek(e, playId, s, serial, r, frame > 0);
  return r == TNWV_OK ? playId : TNWV_ERR_STREAMING_LOAD_FAILED;
}

const TUNEWEAVE_BUFFER_INFO* tnwv_streaming_info(int32_t playId) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  Play* p = FindPlay(e, playId);
  return p == nullptr || !IsStream(*p) ? nullptr : &p->stream->info;
}

int32_t tnwv_streaming_debug_dump(int32_t playId, TUNEWEAVE_STREAMING_ADVANCED_INFO* info) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  Play* p = FindPlay(e, playId);
  if (p == nullptr) return NoPlay(e, playId);
  if (!IsStream(*p)) return TNWV_ERR_STREAMING_NOT_STREAMING;
  if (info == nullptr) return TNWV_ERR_IO_BUFFER_IS_NULL;
  Stream& s = *p->stream;
  std::lock_guard ringLock(s.ringMutex);
  *info = {};
  int64_t filled = s.writeTotal - s.readTotal;
  int32_t used = static_cast<int32_t>((filled + s.unitFrames - 1) / s.unitFrames);
  for (int32_t i = 0; i < TNWV_STREAMING_BUFFER_COUNT_MAX; ++i) info->useBufferIds[i] = i < used ? i : -1;
  info->streamingBufferCountFixed = static_cast<int8_t>(s.bufferCount);
  info->streamingBufferCount = static_cast<int8_t>(used);
  info->streamingBufferForceLoadCount = static_cast<int8_t>(s.forceLoadCount);
  info->streamingBufferNeedFillCount = static_cast<int8_t>(s.bufferCount - used);
  info->streamingBufferLimit = static_cast<int8_t>(TNWV_STREAMING_BUFFER_COUNT_MAX);
  info->streamingBufferCountDebug = static_cast<int8_t>(used);
  return TNWV_OK;
}

// ---- Host binding ---------------------------------------------------------------

int32_t tnwv_gn_bind_output(const tnwv_gn_device* devices, int32_t count, int64_t (*clock_micros)(void),
                            const char* package_folder) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (e.active) return TNWV_ERR_INIT_ALREADY;
  if (count < 0 || (count > 0 && devices == nullptr)) return TNWV_ERR_INIT_EMPTY;
  e.devices.clear();
  for (int32_t i = 0; i < count; ++i) {
    const tnwv_gn_device& d = devices[i];
    if (d.open == nullptr || d.close == nullptr) return TNWV_ERR_INIT_EMPTY;
    e.devices.push_back(Device{d.name != nullptr ? d.name : "", d.ctx, d.open, d.close});
  }
  e.clockMicros = clock_micros;
  e.packageFolder = package_folder != nullptr ? package_folder : "";
  return TNWV_OK;
}

int64_t tnwv_gn_render_wait_micros(void) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  return std::exchange(e.longestRenderWaitMicros, 0);
}

int32_t tnwv_gn_output_latency(tnwv_gn_output_info* info) {
  Engine& e = E();
  std::lock_guard lock(e.mutex);
  if (!e.active) return TNWV_ERR_LOAD_AL_NOT_INIT;
  if (info == nullptr) return TNWV_ERR_IO_BUFFER_IS_NULL;
  *info = e.output;
  return TNWV_OK;
}

}  // extern "C"
