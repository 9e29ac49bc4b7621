// The audio engine through its C interface, mixing into the engine's null
// device on the manual clock. Test sounds are written here with libsndfile.
#include "tuneweave/tuneweave.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "engine/core/allocation_counter_impl.h"
#include "engine/native/native_glue.h"
#include "engine/time/clock.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t kRate = 48000;

// Writes frames of a sound; sample(frame, channel) gives values in -1..1.
void WriteSound(const fs::path& path, int format, int rate, int channels, int64_t frames,
                const std::function<float(int64_t, int)>& sample) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> data(static_cast<size_t>(frames * channels));
  for (int64_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) data[static_cast<size_t>(f * channels + c)] = sample(f, c);
  ASSERT_EQ(sf_writef_float(file, data.data(), frames), frames);
  sf_close(file);
}

constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

// A ramp that names its own frame: frame n holds (n / 8) / 32768.
float Ramp(int64_t frame, int) { return static_cast<float>(frame / 8) / 32768.0f; }

std::string Uri(const fs::path& path) { return "file://" + path.string(); }

int32_t LoadFull(const std::string& uri) {
  return tnwv_buffer_load_from_ov_oneshot_from_uri(uri.c_str(), static_cast<int32_t>(uri.size() + 1));
}

int32_t OpenStream(const std::string& uri) {
  return tnwv_buffer_load_from_ov_streaming_from_uri(uri.c_str(), static_cast<int32_t>(uri.size() + 1),
                                                     TNWV_STREAMING_BUFFER_COUNT,
                                                     TNWV_STREAMING_BUFFER_FORCE_LOAD_COUNT, TNWV_STREAMING_UNIT_TIME);
}

class TuneweaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::UseManual(true);
    folder = fs::temp_directory_path() / ("gn_tnwv_" + std::to_string(getpid()));
    fs::create_directories(folder);
    engine::NativeGlueOptions options;
    options.packageFolder = folder.string();
    auto bound = engine::BindNativeLibraries(options);
    ASSERT_TRUE(bound.tuneweave);
    device().SetAutoPump(false);
    ASSERT_EQ(tnwv_init_advanced(0, 8, 4, 0.04f), TNWV_OK);
  }
  void TearDown() override {
    tnwv_terminate();
    fs::remove_all(folder);
  }
  static engine::NullAudioOutput& device() { return engine::NullAudioDevice(); }
  // Lets the clock run and the device consume what it advanced by.
  static void Run(double seconds) {
    engine::Clock::AdvanceSeconds(seconds);
    device().Pump();
  }
  fs::path folder;
};

TEST_F(TuneweaveTest, DevicesAndOutputLatency) {
  tnwv_device_info_load();
  ASSERT_EQ(tnwv_device_get_count(), 2);
  EXPECT_STREQ(tnwv_device_get_name(0), "Null");
  EXPECT_STREQ(tnwv_device_get_name(1), "SDL");
  EXPECT_EQ(tnwv_device_get_name(2), nullptr);
  EXPECT_STREQ(tnwv_device_selected_name(), "Null");
  EXPECT_EQ(tnwv_is_activated(), 1);
  EXPECT_EQ(tnwv_device_selected_play_limit_mono(), 4);
  tnwv_gn_output_info info{};
  ASSERT_EQ(tnwv_gn_output_latency(&info), TNWV_OK);
  EXPECT_EQ(info.sampleRate, kRate);
  EXPECT_EQ(info.channels, 2);
  EXPECT_LE(info.bufferFrames, 512);
  EXPECT_FLOAT_EQ(info.bufferSec, info.bufferFrames / static_cast<float>(kRate));
}

TEST_F(TuneweaveTest, PlayedSamplesReachTheDeviceAtTheirOffset) {
  WriteSound(folder / "hit.a.bytes", kWav, kRate, 1, 1000, Ramp);
  int32_t buffer = LoadFull(Uri(folder / "hit.a.bytes"));
  ASSERT_GE(buffer, 0);
  const TUNEWEAVE_BUFFER_INFO* info = tnwv_buffer_info(buffer);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->frequency, kRate);
  EXPECT_EQ(info->channelCount, 1);
  EXPECT_EQ(info->pcmSize, 2000);
  EXPECT_FLOAT_EQ(info->secTimeLength, 1000.0f / kRate);

  device().StartCapture(20000);
  Run(0.1);
  ASSERT_EQ(device().FramesConsumed(), 4800);
  int32_t left = tnwv_play_advanced(buffer, 0, 0.5f, 0.0f, 0.5f);  // centred
  ASSERT_GE(left, 0);
  Run(0.05);
  int32_t right = tnwv_play_advanced(buffer, 0, 1.0f, 0.0f, 1.0f);  // panned fully right
  ASSERT_GE(right, 0);
  EXPECT_EQ(tnwv_get_state(right), TNWV_STATE_PLAYING);
  Run(0.2);
  auto out = device().Captured();
  ASSERT_EQ(out.size(), 2u * 16800);
  auto at = [&](int64_t frame, int c) { return out[static_cast<size_t>(frame * 2 + c)]; };
  for (int64_t f = 0; f < 4800; ++f) ASSERT_EQ(at(f, 0), 0.0f) << f;
  for (int64_t n = 0; n < 1000; ++n) {
    ASSERT_NEAR(at(4800 + n, 0), 0.5f * Ramp(n, 0), 1e-4) << n;
    ASSERT_NEAR(at(4800 + n, 1), 0.5f * Ramp(n, 0), 1e-4) << n;
    ASSERT_NEAR(at(7200 + n, 0), 0.0f, 1e-6) << n;
    ASSERT_NEAR(at(7200 + n, 1), Ramp(n, 0), 1e-4) << n;
  }
  EXPECT_EQ(at(5800, 0), 0.0f);
  EXPECT_EQ(at(8200, 1), 0.0f);

  // Ended plays answer quietly: the state and the position codes.
  EXPECT_EQ(tnwv_get_state(left), TNWV_ERR_PLAY_INVALID_PLAY);
  EXPECT_EQ(static_cast<int32_t>(tnwv_get_sec_time(left)), TNWV_ERR_PLAY_NOT_PLAYING);
  EXPECT_EQ(tnwv_volume(left, 1.0f), TNWV_ERR_PLAY_NOT_PLAYING);
  EXPECT_EQ(tnwv_get_play_count(), 0);
}

TEST_F(TuneweaveTest, PlaysOfOneSoundHaveTheirOwnIdsAndKeys) {
  WriteSound(folder / "tone.a.bytes", kWav, kRate, 2, kRate, [](int64_t f, int c) {
    return c == 0 ? 0.25f * std::sin(f * 0.01f) : 0.1f;
  });
  int32_t buffer = LoadFull(Uri(folder / "tone.a.bytes"));
  ASSERT_GE(buffer, 0);
  int32_t bufferKey = tnwv_buffer_unique_key(buffer);
  EXPECT_EQ(tnwv_buffer_is_valid(buffer, bufferKey), TNWV_OK);
  int32_t a = tnwv_play_advanced(buffer, 1, 1.0f, 0.0f, 0.0f);
  int32_t b = tnwv_play_advanced(buffer, 1, 1.0f, 0.5f, 0.0f);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  int32_t keyA = tnwv_get_unique_key(a), keyB = tnwv_get_unique_key(b);
  EXPECT_NE(keyA, keyB);
  EXPECT_EQ(tnwv_is_valid(a, keyA), TNWV_OK);
  EXPECT_LT(tnwv_is_valid(a, keyB), 0);
  EXPECT_EQ(tnwv_get_state(a), TNWV_STATE_PLAYING);
  EXPECT_EQ(tnwv_get_state(b), TNWV_STATE_PLAYING);
  EXPECT_EQ(tnwv_get_play_type(a), TNWV_TYPE_PLAY);
  EXPECT_EQ(tnwv_pcm_playid_to_bufferid(b), buffer);
  EXPECT_EQ(tnwv_get_play_count(), 2);
  Run(0.25);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(a), 0.25f);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(b), 0.75f);
  Run(0.5);  // b loops back past its end
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(b), 0.25f);
  EXPECT_EQ(tnwv_is_loop(b), 0);

  // Pause holds the position; the tag stays with its play.
  EXPECT_EQ(tnwv_pause(a), TNWV_OK);
  EXPECT_EQ(tnwv_get_state(a), TNWV_STATE_PAUSED);
  Run(0.1);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(a), 0.75f);
  EXPECT_EQ(tnwv_resume(a), TNWV_OK);
  ASSERT_EQ(tnwv_set_tag(a, "bgm", 3), TNWV_OK);
  EXPECT_EQ(tnwv_get_tag_size(a), 3);
  EXPECT_EQ(std::string(static_cast<const char*>(tnwv_get_tag(a)), 3), "bgm");
  EXPECT_EQ(tnwv_get_tag(b), nullptr);

  // Releasing the buffer ends its plays; ids are never handed out again.
  EXPECT_EQ(tnwv_buffer_release(buffer), TNWV_OK);
  EXPECT_LT(tnwv_buffer_is_valid(buffer, bufferKey), 0);
  EXPECT_EQ(tnwv_get_state(a), TNWV_ERR_PLAY_INVALID_PLAY);
  int32_t again = LoadFull(Uri(folder / "tone.a.bytes"));
  EXPECT_GT(again, buffer);
  int32_t c = tnwv_play(again, 0, 1.0f);
  EXPECT_GT(c, b);
}

TEST_F(TuneweaveTest, StreamStartsPausesAndSeeks) {
  WriteSound(folder / "song.a.bytes", kWav, kRate, 1, 3 * kRate, Ramp);
  int32_t id = OpenStream(Uri(folder / "song.a.bytes"));
  ASSERT_GE(id, 0);
  EXPECT_EQ(tnwv_get_state(id), TNWV_ERR_STREAMING_NOT_PLAYING);
  EXPECT_EQ(tnwv_pause(id), TNWV_ERR_STREAMING_NOT_PLAYING);
  EXPECT_EQ(tnwv_get_play_type(id), TNWV_TYPE_STREAMING);
  ASSERT_NE(tnwv_streaming_info(id), nullptr);
  EXPECT_FLOAT_EQ(tnwv_streaming_info(id)->secTimeLength, 3.0f);

  device().StartCapture(3 * kRate);
  EXPECT_EQ(tnwv_streaming_play(id, 0, 1.0f, 0.0f), id);
  EXPECT_EQ(tnwv_streaming_play(id, 0, 1.0f, 0.0f), TNWV_ERR_STREAMING_ALREADY_PLAY);
  Run(0.1);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(id), 0.1f);
  EXPECT_EQ(tnwv_pause(id), TNWV_OK);
  Run(0.1);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(id), 0.1f);
  EXPECT_EQ(tnwv_set_sec_time(id, 1.5f), TNWV_OK);
  EXPECT_EQ(tnwv_resume(id), TNWV_OK);
  Run(0.1);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(id), 1.6f);

  auto out = device().Captured();
  ASSERT_EQ(out.size(), 2u * 14400);
  auto at = [&](int64_t frame) { return out[static_cast<size_t>(frame * 2)]; };
  for (int64_t f = 0; f < 4800; f += 97) ASSERT_NEAR(at(f), Ramp(f, 0), 1e-4) << f;
  for (int64_t f = 4800 + 240; f < 9600; f += 97) ASSERT_EQ(at(f), 0.0f) << f;  // paused, after the fade-out
  // The resumed stream fades in over 240 frames, then plays as it is.
  for (int64_t n = 240; n < 4800; n += 97) ASSERT_NEAR(at(9600 + n), Ramp(72000 + n, 0), 1e-4) << n;

  // Past what was filled at the start, updates keep the ring filled.
  for (int i = 0; i < 20; ++i) {
    tnwv_update(0.05f);
    Run(0.05);
  }
  EXPECT_EQ(tnwv_get_state(id), TNWV_STATE_PLAYING);
  EXPECT_NEAR(tnwv_get_sec_time(id), 2.6f, 1e-4);
  for (int i = 0; i < 10; ++i) {
    tnwv_update(0.05f);
    Run(0.05);
  }
  EXPECT_EQ(tnwv_get_state(id), TNWV_FINISHED);
  EXPECT_EQ(tnwv_is_valid(id, tnwv_get_unique_key(id)), TNWV_OK);

  // A finished or stopped stream starts again from the offset it is given.
  EXPECT_EQ(tnwv_streaming_play(id, 1, 1.0f, 2.0f), id);
  Run(0.05);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(id), 2.05f);
  EXPECT_EQ(tnwv_stop(id), TNWV_OK);
  EXPECT_EQ(tnwv_get_state(id), TNWV_STATE_STOPPED);
  EXPECT_EQ(tnwv_set_loop(id, 0), TNWV_ERR_PLAY_ALREADY_STOPPED);
  EXPECT_EQ(static_cast<int32_t>(tnwv_get_sec_time(id)), TNWV_ERR_PLAY_NOT_PLAYING);
}

TEST_F(TuneweaveTest, OggVorbisAtAnotherRateIsResampled) {
  WriteSound(folder / "voice.a.bytes", kOgg, 44100, 2, 44100, [](int64_t f, int) {
    return 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(f) / 44100.0f);
  });
  int32_t id = OpenStream(Uri(folder / "voice.a.bytes"));
  ASSERT_GE(id, 0);
  const TUNEWEAVE_BUFFER_INFO* info = tnwv_streaming_info(id);
  EXPECT_EQ(info->frequency, 44100);
  EXPECT_EQ(info->channelCount, 2);
  EXPECT_NEAR(info->secTimeLength, 1.0f, 1e-3);
  EXPECT_GT(info->bitrate, 0);
  device().StartCapture(4800);
  ASSERT_EQ(tnwv_streaming_play(id, 0, 1.0f, 0.0f), id);
  Run(0.1);
  auto out = device().Captured();
  float peak = 0.0f;
  int crossings = 0;
  for (size_t i = 2; i < out.size(); i += 2) {
    peak = std::max(peak, std::fabs(out[i]));
    if ((out[i - 2] < 0.0f) != (out[i] < 0.0f)) ++crossings;
  }
  EXPECT_NEAR(peak, 0.5f, 0.05f);
  EXPECT_NEAR(crossings, 88, 3);  // 440 Hz for 0.1 s: 88 zero crossings

  int32_t full = LoadFull(Uri(folder / "voice.a.bytes"));
  ASSERT_GE(full, 0);
  EXPECT_NEAR(tnwv_buffer_info(full)->pcmSize, 48000 * 2 * 2, 8);
}

TEST_F(TuneweaveTest, FailuresAnswerTheirCodes) {
  WriteSound(folder / "ok.a.bytes", kWav, kRate, 1, 100, Ramp);
  WriteSound(folder / "three.a.bytes", kWav, kRate, 3, 100, Ramp);
  WriteSound(folder / "slow.a.bytes", kWav, 4000, 1, 100, Ramp);
  std::ofstream(folder / "junk.a.bytes") << "OggS but not really an ogg file at all";
  fs::create_directories(folder / "sounds");
  WriteSound(folder / "sounds" / "se.a.bytes", kWav, kRate, 1, 100, Ramp);
  struct Row {
    std::string uri;
    int32_t code;
  } rows[] = {
      {Uri(folder / "missing.a.bytes"), TNWV_ERR_IO_NOT_FOUND},
      {Uri(folder / "junk.a.bytes"), TNWV_ERR_OV_FAIL},
      {Uri(folder / "three.a.bytes"), TNWV_ERR_OV_FAIL},
      {Uri(folder / "slow.a.bytes"), TNWV_ERR_OV_FAIL},
      {"http://example.com/a.ogg", TNWV_ERR_IO_BAD_LOCATION},
      {"jar:../outside.a.bytes", TNWV_ERR_IO_BAD_LOCATION},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(LoadFull(r.uri), r.code) << r.uri;
    EXPECT_EQ(OpenStream(r.uri), r.code) << r.uri;
  }
  EXPECT_EQ(tnwv_buffer_load_from_ov_oneshot_from_uri(nullptr, 0), TNWV_ERR_IO_BAD_LOCATION);
  int32_t packaged = LoadFull("jar:file:///app.apk!/assets/sounds/se.a.bytes");
  ASSERT_GE(packaged, 0);
  EXPECT_EQ(tnwv_buffer_release(packaged), TNWV_OK);
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(tnwv_buffer_load_from_ov_oneshot(junk, sizeof junk), TNWV_ERR_OV_FAIL);
  EXPECT_EQ(tnwv_buffer_load_from_ov_oneshot(nullptr, 4), TNWV_ERR_IO_BUFFER_IS_NULL);

  std::string ok = Uri(folder / "ok.a.bytes");
  auto stream = [&](int32_t count, int32_t force, float unit) {
    return tnwv_buffer_load_from_ov_streaming_from_uri(ok.c_str(), static_cast<int32_t>(ok.size() + 1), count, force,
                                                       unit);
  };
  EXPECT_EQ(stream(0, 0, 0.25f), TNWV_ERR_STREAMING_INVALID_COUNT);
  EXPECT_EQ(stream(4, 5, 0.25f), TNWV_ERR_STREAMING_INVALID_COUNT);
  EXPECT_EQ(stream(4, 2, 0.0f), TNWV_ERR_STREAMING_INVALID_COUNT);
  EXPECT_EQ(stream(17, 2, 0.25f), TNWV_ERR_STREAMING_TOO_MANY_COUNT);

  // Limits: 8 buffers, 4 plays at once.
  std::vector<int32_t> buffers;
  for (int i = 0; i < 8; ++i) buffers.push_back(LoadFull(ok));
  EXPECT_GE(buffers.back(), 0);
  EXPECT_EQ(LoadFull(ok), TNWV_ERR_LOAD_BUFFER_FULL);
  int32_t first = -1;
  for (int i = 0; i < 4; ++i) {
    int32_t p = tnwv_play_advanced(buffers[0], 1, 1.0f, 0.0f, 0.0f);
    ASSERT_GE(p, 0);
    if (first < 0) first = p;
  }
  EXPECT_EQ(tnwv_play_advanced(buffers[1], 0, 1.0f, 0.0f, 0.0f), TNWV_ERR_PLAY_FULL);
  EXPECT_EQ(tnwv_query_idle_count(), 0);
  EXPECT_EQ(tnwv_play_advanced(999, 0, 1.0f, 0.0f, 0.0f), TNWV_ERR_PLAY_INVALID_BUFFER);
  EXPECT_EQ(tnwv_streaming_play(first, 0, 1.0f, 0.0f), TNWV_ERR_STREAMING_NOT_STREAMING);
  EXPECT_EQ(tnwv_get_state(1 << 30), TNWV_INVALID_ID);
  EXPECT_EQ(tnwv_stop(first), TNWV_OK);
  EXPECT_GE(tnwv_play_advanced(buffers[1], 0, 1.0f, 0.0f, 0.0f), 0);
  EXPECT_EQ(tnwv_buffer_release(buffers[2]), TNWV_OK);
  EXPECT_EQ(tnwv_buffer_release(buffers[2]), TNWV_ERR_LOAD_ALREADY_RELEASED);

  // Initialisation and a terminated engine.
  EXPECT_EQ(tnwv_init(8, 4, 0.04f), TNWV_ERR_INIT_ALREADY);
  tnwv_terminate();
  EXPECT_EQ(tnwv_is_activated(), 0);
  EXPECT_EQ(LoadFull(ok), TNWV_ERR_LOAD_AL_NOT_INIT);
  EXPECT_EQ(OpenStream(ok), TNWV_ERR_PLAY_BAD_CONTEXT);
  EXPECT_EQ(tnwv_play_advanced(buffers[0], 0, 1.0f, 0.0f, 0.0f), TNWV_ERR_PLAY_BAD_CONTEXT);
  EXPECT_EQ(tnwv_get_state(first), TNWV_ERR_PLAY_BAD_CONTEXT);
  EXPECT_EQ(tnwv_init_advanced(2, 8, 4, 0.04f), TNWV_ERR_INIT_INVALID_DEVICE_ID);
  EXPECT_EQ(tnwv_init_advanced(0, 0, 4, 0.04f), TNWV_ERR_INIT_EMPTY);
  ASSERT_EQ(tnwv_init(8, 4, 0.04f), TNWV_OK);
  EXPECT_EQ(tnwv_buffer_info(buffers[0]), nullptr);  // terminate released everything
}

// One-shot streams that ran out make room for new ones; streams that can still
// play are never taken away.
TEST_F(TuneweaveTest, FinishedStreamsMakeRoom) {
  WriteSound(folder / "se.a.bytes", kWav, kRate, 1, 480, Ramp);
  std::string uri = Uri(folder / "se.a.bytes");
  std::vector<int32_t> ids;
  for (int i = 0; i < TNWV_STREAMING_MAX_NUM; ++i) {
    ids.push_back(OpenStream(uri));
    ASSERT_GE(ids.back(), 0) << i;
  }
  EXPECT_EQ(OpenStream(uri), TNWV_ERR_PLAY_FULL);  // all prepared, none idle
  EXPECT_EQ(tnwv_streaming_play(ids[5], 0, 1.0f, 0.0f), ids[5]);
  EXPECT_EQ(tnwv_streaming_play(ids[3], 0, 1.0f, 0.0f), ids[3]);
  EXPECT_EQ(tnwv_streaming_play(ids[9], 0, 1.0f, 0.0f), ids[9]);
  EXPECT_EQ(tnwv_stop(ids[1]), TNWV_OK);
  Run(0.1);
  EXPECT_EQ(tnwv_get_state(ids[3]), TNWV_FINISHED);
  int32_t next = OpenStream(uri);
  ASSERT_GE(next, 0);
  EXPECT_EQ(tnwv_get_state(ids[3]), TNWV_ERR_PLAY_INVALID_PLAY);  // the oldest finished one went first
  EXPECT_EQ(tnwv_get_state(ids[5]), TNWV_FINISHED);
  EXPECT_GE(OpenStream(uri), 0);
  EXPECT_GE(OpenStream(uri), 0);
  EXPECT_EQ(tnwv_get_state(ids[9]), TNWV_ERR_PLAY_INVALID_PLAY);
  EXPECT_GE(OpenStream(uri), 0);  // then the stopped one
  EXPECT_EQ(tnwv_get_state(ids[1]), TNWV_ERR_PLAY_INVALID_PLAY);
  EXPECT_EQ(OpenStream(uri), TNWV_ERR_PLAY_FULL);
}

// A stream that ran to its end lets its decoder go at the next update; started
// again, from a file or from memory, it plays the same samples as the first
// time (a sound at another rate: the converter is made again as well).
TEST_F(TuneweaveTest, AStreamThatRanToItsEndPlaysTheSameAgain) {
  const fs::path path = folder / "se.a.bytes";
  WriteSound(path, kWav, 44100, 2, 4410,
             [](int64_t f, int c) { return 0.5f * std::sin(0.01f * static_cast<float>(f) * static_cast<float>(c + 1)); });
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (bool fromMemory : {false, true}) {
    SCOPED_TRACE(fromMemory ? "from memory" : "from a file");
    const int32_t id = fromMemory ? tnwv_buffer_load_from_ov_streaming(bytes.data(), static_cast<int32_t>(bytes.size()),
                                                                       nullptr, nullptr, 4, 2, 0.25f)
                                  : OpenStream(Uri(path));
    ASSERT_GE(id, 0);
    std::vector<std::vector<float>> heard;
    for (int round = 0; round < 3; ++round) {
      device().StartCapture(4800);
      ASSERT_EQ(tnwv_streaming_play(id, 0, 1.0f, 0.0f), id);
      Run(0.1);
      heard.push_back(device().Captured());
      for (int i = 0; i < 3; ++i) {
        tnwv_update(0.05f);
        Run(0.05);
      }
      EXPECT_EQ(tnwv_get_state(id), TNWV_FINISHED);
      EXPECT_FLOAT_EQ(tnwv_streaming_info(id)->secTimeLength, 0.1f);
    }
    ASSERT_EQ(heard[0].size(), 2u * 4800);
    EXPECT_GT(*std::max_element(heard[0].begin(), heard[0].end()), 0.4f);
    EXPECT_EQ(heard[1], heard[0]);
    EXPECT_EQ(heard[2], heard[0]);
    // Started inside the sound, it plays from there.
    device().StartCapture(2400);
    ASSERT_EQ(tnwv_streaming_play(id, 0, 1.0f, 0.05f), id);
    Run(0.05);
    EXPECT_FLOAT_EQ(tnwv_get_sec_time(id), 0.1f);
  }
}

// The play's hit sounds: short plays started, mixed to their end and swept
// by the update, over and over, take no memory once the first ones have run.
TEST_F(TuneweaveTest, ShortPlaysStartMixAndEndWithoutAllocating) {
  WriteSound(folder / "tap.a.bytes", kWav, kRate, 1, 480, Ramp);
  const int32_t buffer = LoadFull(Uri(folder / "tap.a.bytes"));
  ASSERT_GE(buffer, 0);
  int32_t started = 0;
  auto round = [&] {
    for (int i = 0; i < tnwv_get_play_max(); ++i)
      if (tnwv_play_advanced(buffer, 0, 0.5f, 0.0f, 0.25f * static_cast<float>(i)) >= 0) ++started;
    Run(0.02);       // each runs to its end
    tnwv_update(0);  // and the update sweeps it away
  };
  for (int i = 0; i < 3; ++i) round();
  engine::test::AllocationCounter counter;
  for (int i = 0; i < 50; ++i) round();
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(started, 53 * tnwv_get_play_max());
  EXPECT_EQ(tnwv_get_play_count(), 0);
}

// A stream from memory hands its block back, once, when the engine lets it go.
TEST_F(TuneweaveTest, MemoryStreamGivesItsBlockBack) {
  WriteSound(folder / "mem.a.bytes", kWav, kRate, 1, 4800, Ramp);
  std::ifstream in(folder / "mem.a.bytes", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Released {
    int calls = 0;
    int32_t id = -1;
  } released;
  auto callback = [](int32_t playId, void* tag) {
    auto* r = static_cast<Released*>(tag);
    ++r->calls;
    r->id = playId;
  };
  int32_t id = tnwv_buffer_load_from_ov_streaming(bytes.data(), static_cast<int32_t>(bytes.size()), callback, &released,
                                                  4, 2, 0.25f);
  ASSERT_GE(id, 0);
  device().StartCapture(4800);
  ASSERT_EQ(tnwv_streaming_play(id, 0, 1.0f, 0.0f), id);
  Run(0.05);
  EXPECT_NEAR(device().Captured()[2 * 1000], Ramp(1000, 0), 1e-4);
  EXPECT_EQ(released.calls, 0);
  EXPECT_EQ(tnwv_reset(), TNWV_OK);
  EXPECT_EQ(released.calls, 1);
  EXPECT_EQ(released.id, id);
  EXPECT_EQ(tnwv_get_state(id), TNWV_ERR_PLAY_INVALID_PLAY);
  tnwv_terminate();
  EXPECT_EQ(released.calls, 1);
  ASSERT_EQ(tnwv_init(8, 4, 0.04f), TNWV_OK);
}

TEST_F(TuneweaveTest, UpdateThreadStartsAndStops) {
  EXPECT_EQ(tnwv_is_updating_async(), 0);
  ASSERT_EQ(tnwv_update_async(0.025f), TNWV_OK);
  EXPECT_EQ(tnwv_is_updating_async(), 1);
  EXPECT_FLOAT_EQ(tnwv_get_async_framerate(), 0.025f);
  EXPECT_EQ(tnwv_update_async_stop(), TNWV_OK);
  EXPECT_EQ(tnwv_is_updating_async(), 0);
  ASSERT_EQ(tnwv_update_async(0.025f), TNWV_OK);
  tnwv_terminate();  // stops the thread too
  EXPECT_EQ(tnwv_is_updating_async(), 0);
  ASSERT_EQ(tnwv_init(8, 4, 0.04f), TNWV_OK);
}


// Pans run 0 (left), 0.5 (centre, full level on both sides), 1 (right), for
// plays of decoded buffers and through tnwv_panning.
TEST_F(TuneweaveTest, PanRunsFromLeftThroughCentreToRight) {
  WriteSound(folder / "dc.a.bytes", kWav, kRate, 1, kRate, [](int64_t, int) { return 0.25f; });
  int32_t buffer = LoadFull(Uri(folder / "dc.a.bytes"));
  ASSERT_GE(buffer, 0);
  struct Row {
    float pan;
    float left, right;
  } rows[] = {{0.0f, 1.0f, 0.0f}, {0.25f, 1.0f, 0.5f}, {0.5f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}};
  for (const Row& r : rows) {
    int32_t id = tnwv_play_advanced(buffer, 1, 1.0f, 0.0f, r.pan);
    ASSERT_GE(id, 0);
    EXPECT_FLOAT_EQ(tnwv_get_panning(id), r.pan);
    device().StartCapture(480);
    Run(0.01);
    auto out = device().Captured();
    EXPECT_NEAR(out[2 * 400], 0.25f * r.left, 1e-4) << r.pan;
    EXPECT_NEAR(out[2 * 400 + 1], 0.25f * r.right, 1e-4) << r.pan;
    // Moved to the other side, the gains glide there within 5 ms.
    ASSERT_EQ(tnwv_panning(id, 1.0f - r.pan), TNWV_OK);
    device().StartCapture(480);
    Run(0.01);
    out = device().Captured();
    EXPECT_NEAR(out[2 * 400], 0.25f * r.right, 1e-4) << r.pan;
    EXPECT_NEAR(out[2 * 400 + 1], 0.25f * r.left, 1e-4) << r.pan;
    ASSERT_EQ(tnwv_stop(id), TNWV_OK);
    Run(0.01);
  }
}

// The largest step between neighbouring samples of one channel.
float LargestStep(const std::vector<float>& out) {
  float step = 0.0f;
  for (size_t i = 2; i < out.size(); ++i) step = std::max(step, std::fabs(out[i] - out[i - 2]));
  return step;
}

// A loud 1 kHz tone steps at most 0.105 a sample; cutting it off at once
// would step by up to 0.8. Every change fades over a few milliseconds.
TEST_F(TuneweaveTest, StopPauseSeekAndVolumeChangesDoNotClick) {
  WriteSound(folder / "tone.a.bytes", kWav, kRate, 1, kRate, [](int64_t f, int) {
    return 0.8f * std::sin(2.0f * 3.14159265f * 1000.0f * static_cast<float>(f) / kRate);
  });
  int32_t buffer = LoadFull(Uri(folder / "tone.a.bytes"));
  ASSERT_GE(buffer, 0);
  const float natural = 0.8f * 2.0f * 3.14159265f * 1000.0f / kRate;
  struct Row {
    const char* what;
    std::function<void(int32_t)> act;
  } rows[] = {
      {"stop", [](int32_t id) { EXPECT_EQ(tnwv_stop(id), TNWV_OK); }},
      {"pause", [](int32_t id) { EXPECT_EQ(tnwv_pause(id), TNWV_OK); }},
      {"pause and resume",
       [](int32_t id) {
         EXPECT_EQ(tnwv_pause(id), TNWV_OK);
         Run(0.0021);
         EXPECT_EQ(tnwv_resume(id), TNWV_OK);
       }},
      {"seek", [](int32_t id) { EXPECT_EQ(tnwv_set_sec_time(id, 0.5003f), TNWV_OK); }},
      {"volume", [](int32_t id) { EXPECT_EQ(tnwv_volume(id, 0.0f), TNWV_OK); }},
      {"pan", [](int32_t id) { EXPECT_EQ(tnwv_panning(id, 0.0f), TNWV_OK); }},
  };
  for (const Row& r : rows) {
    int32_t id = tnwv_play_advanced(buffer, 1, 1.0f, 0.0f, 0.5f);
    ASSERT_GE(id, 0);
    Run(0.0101);  // the tone stands near a peak
    device().StartCapture(4800);
    Run(0.0003);
    r.act(id);
    Run(0.05);
    auto out = device().Captured();
    ASSERT_GT(out.size(), 4000u);
    EXPECT_LE(LargestStep(out), natural + 0.015f) << r.what;
    tnwv_stop(id);
    Run(0.01);
  }
}

// Two loud tones in phase sum to 1.6: the limiter turns the mix down to its
// ceiling instead of flattening the peaks.
TEST_F(TuneweaveTest, LoudMixIsLimitedNotClipped) {
  WriteSound(folder / "loud.a.bytes", kWav, kRate, 1, kRate, [](int64_t f, int) {
    return 0.8f * std::sin(2.0f * 3.14159265f * 500.0f * static_cast<float>(f) / kRate);
  });
  int32_t buffer = LoadFull(Uri(folder / "loud.a.bytes"));
  ASSERT_GE(buffer, 0);
  ASSERT_GE(tnwv_play_advanced(buffer, 1, 1.0f, 0.0f, 0.5f), 0);
  ASSERT_GE(tnwv_play_advanced(buffer, 1, 1.0f, 0.0f, 0.5f), 0);
  device().StartCapture(9600);
  Run(0.2);
  auto out = device().Captured();
  float peak = 0.0f;
  size_t nearPeak = 0;
  for (float v : out) {
    peak = std::max(peak, std::fabs(v));
    if (std::fabs(v) > 0.98f) ++nearPeak;
  }
  EXPECT_LE(peak, 0.99f + 1e-6f);
  EXPECT_GT(peak, 0.9f);
  // A sine with its peak at the ceiling spends about 9 % of the time above
  // 0.98; a clipped one spends more than half.
  EXPECT_LT(static_cast<double>(nearPeak) / out.size(), 0.2);
}

// A stepped sweep at 44.1 kHz converted to 48 kHz: every tone keeps its level
// within 0.5 dB, and what is not the tone (images, aliases) stays below -60 dB.
TEST_F(TuneweaveTest, ResamplingKeepsTheBandAndPutsNoImages) {
  const std::vector<double> tones = {100, 1000, 4000, 8000, 12000, 15000, 17000, 18000};
  constexpr int64_t kSegment = 8192;  // frames at 44.1 kHz per tone
  std::vector<uint8_t> pcm;
  for (double hz : tones)
    for (int64_t f = 0; f < kSegment; ++f) {
      auto v = static_cast<int16_t>(std::lrint(16000.0 * std::sin(2.0 * M_PI * hz * f / 44100.0)));
      pcm.push_back(static_cast<uint8_t>(v & 0xff));
      pcm.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    }
  int32_t buffer = tnwv_buffer_load(pcm.data(), static_cast<int32_t>(pcm.size()), TNWV_FORMAT_MONO16, 44100);
  ASSERT_GE(buffer, 0);
  const int64_t outSegment = kSegment * kRate / 44100;
  device().StartCapture(outSegment * static_cast<int64_t>(tones.size()));
  ASSERT_GE(tnwv_play_advanced(buffer, 0, 1.0f, 0.0f, 0.0f), 0);  // left only
  Run(static_cast<double>(outSegment * static_cast<int64_t>(tones.size())) / kRate + 0.01);
  auto out = device().Captured();
  ASSERT_GE(out.size(), static_cast<size_t>(2 * outSegment * static_cast<int64_t>(tones.size())));
  const double amplitude = 16000.0 / 32768.0;
  for (size_t t = 0; t < tones.size(); ++t) {
    // Fit the tone over the middle of its segment; the rest is the error.
    const int64_t from = static_cast<int64_t>(t) * outSegment + 1500, to = (static_cast<int64_t>(t) + 1) * outSegment - 1500;
    const double w = 2.0 * M_PI * tones[t] / kRate;
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (int64_t f = from; f < to; ++f) {
      double s = std::sin(w * f), k = std::cos(w * f), y = out[static_cast<size_t>(2 * f)];
      ss += s * s, sc += s * k, cc += k * k, ys += y * s, yc += y * k;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    double residual = 0, signal = 0;
    for (int64_t f = from; f < to; ++f) {
      double fit = a * std::sin(w * f) + b * std::cos(w * f), y = out[static_cast<size_t>(2 * f)];
      residual += (y - fit) * (y - fit);
      signal += fit * fit;
    }
    const double levelDb = 20.0 * std::log10(std::hypot(a, b) / amplitude);
    const double imageDb = 10.0 * std::log10(residual / signal);
    EXPECT_LT(std::fabs(levelDb), 0.5) << tones[t] << " Hz";
    EXPECT_LT(imageDb, -60.0) << tones[t] << " Hz";
  }
}

// A device that says how late it plays what it is handed; the test pulls.
struct LateDevice {
  float latencySec = 0.0f;
  int32_t period = 480;
  tnwv_gn_render_fn render = nullptr;
  void* renderCtx = nullptr;
  tnwv_gn_device Device() { return {"Late", this, &Open, &Close}; }
  static int32_t Open(void* ctx, int32_t rate, int32_t channels, int32_t, tnwv_gn_render_fn render, void* renderCtx,
                      tnwv_gn_output_info* obtained) {
    auto* self = static_cast<LateDevice*>(ctx);
    self->render = render;
    self->renderCtx = renderCtx;
    *obtained = {rate, channels, self->period, self->period / static_cast<float>(rate), self->latencySec,
                 self->latencySec, 0};
    return 0;
  }
  static void Close(void* ctx) { static_cast<LateDevice*>(ctx)->render = nullptr; }
  void Pull(std::vector<float>& out) { render(renderCtx, out.data(), period); }
};

int64_t ClockMicros() { return engine::Clock::NowMicros(); }

// The position of a play is what is heard: the frames handed to the device,
// less those of its last render it still holds (it plays them over the period
// after the render), less the latency it reports; rising with the clock
// between renders up to what it was handed.
TEST_F(TuneweaveTest, PositionIsWhatTheListenerHears) {
  tnwv_terminate();
  LateDevice late;
  late.latencySec = 0.03f;  // 1440 frames
  tnwv_gn_device d = late.Device();
  ASSERT_EQ(tnwv_gn_bind_output(&d, 1, &ClockMicros, folder.c_str()), TNWV_OK);
  ASSERT_EQ(tnwv_init(8, 4, 0.04f), TNWV_OK);
  tnwv_gn_output_info info{};
  ASSERT_EQ(tnwv_gn_output_latency(&info), TNWV_OK);
  EXPECT_FLOAT_EQ(info.latencySec, 0.03f);

  WriteSound(folder / "long.a.bytes", kWav, kRate, 1, 2 * kRate, Ramp);
  int32_t buffer = LoadFull(Uri(folder / "long.a.bytes"));
  ASSERT_GE(buffer, 0);
  int32_t id = tnwv_play_advanced(buffer, 0, 1.0f, 0.0f, 0.5f);
  ASSERT_GE(id, 0);
  std::vector<float> out(2 * 480);
  auto pullAt = [&](double ms) {  // a render 10 ms after the previous one
    engine::Clock::AdvanceSeconds(ms / 1000.0);
    late.Pull(out);
  };
  EXPECT_EQ(tnwv_get_sec_time(id), 0.0f);
  for (int i = 0; i < 4; ++i) pullAt(10);
  // 1920 frames handed: 480 still held, the 1440 before them in the latency.
  EXPECT_EQ(tnwv_get_sec_time(id), 0.0f);
  pullAt(10);
  EXPECT_NEAR(tnwv_get_sec_time(id), 0.01f, 1e-5);
  // Between renders the position follows the clock, by at most a period.
  float last = tnwv_get_sec_time(id);
  for (int step = 1; step <= 4; ++step) {
    engine::Clock::AdvanceSeconds(0.0025);
    float now = tnwv_get_sec_time(id);
    EXPECT_NEAR(now - last, 0.0025f, 1e-4) << step;
    last = now;
  }
  engine::Clock::AdvanceSeconds(0.01);
  EXPECT_NEAR(tnwv_get_sec_time(id), 0.02f, 1e-5);  // the device plays no more than it was handed
  late.Pull(out);
  EXPECT_NEAR(tnwv_get_sec_time(id), 0.02f, 1e-5);

  // A seek answers its target at once, held until the device plays it.
  ASSERT_EQ(tnwv_set_sec_time(id, 1.0f), TNWV_OK);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(id), 1.0f);
  for (int i = 0; i < 4; ++i) pullAt(10);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(id), 1.0f);
  pullAt(10);
  EXPECT_NEAR(tnwv_get_sec_time(id), 1.01f, 1e-5);
  // Pause holds the position where the sound goes on from.
  ASSERT_EQ(tnwv_pause(id), TNWV_OK);
  const float paused = tnwv_get_sec_time(id);
  EXPECT_NEAR(paused, 1.05f, 1e-5);  // what was mixed is still heard out
  pullAt(10);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(id), paused);
  ASSERT_EQ(tnwv_resume(id), TNWV_OK);
  EXPECT_FLOAT_EQ(tnwv_get_sec_time(id), paused);
  tnwv_terminate();
}

// A device that pulls a period of frames whenever its own clock has played
// the last one: its clock runs `ppm` parts per million slow against the
// system's (negative: fast). It reports no latency of its own.
struct ClockedPullDevice {
  int32_t period = 512;
  double ppm = 0;
  tnwv_gn_render_fn render = nullptr;
  void* renderCtx = nullptr;
  int64_t pulls = 0;
  int64_t firstPullMicros = -1;
  std::vector<float> out;
  tnwv_gn_device Device() { return {"Pull", this, &Open, &Close}; }
  static int32_t Open(void* ctx, int32_t rate, int32_t channels, int32_t, tnwv_gn_render_fn render, void* renderCtx,
                      tnwv_gn_output_info* obtained) {
    auto* self = static_cast<ClockedPullDevice*>(ctx);
    self->render = render;
    self->renderCtx = renderCtx;
    self->out.assign(static_cast<size_t>(2 * self->period), 0.0f);
    *obtained = {rate, channels, self->period, self->period / static_cast<float>(rate), 0.0f, 0.0f, 0};
    return 0;
  }
  static void Close(void* ctx) { static_cast<ClockedPullDevice*>(ctx)->render = nullptr; }
  // The system time of pull k, counted from the first.
  int64_t PullMicros(int64_t k) const {
    return firstPullMicros + std::llround(static_cast<double>(k) * period * 1e6 / kRate * (1.0 + ppm * 1e-6));
  }
  void Start() {
    firstPullMicros = engine::Clock::NowMicros();
    render(renderCtx, out.data(), period);
    pulls = 1;
  }
  // Moves the clock to `micros`, pulling every period due on the way.
  void RunTo(int64_t micros) {
    while (PullMicros(pulls) <= micros) {
      engine::Clock::Advance(PullMicros(pulls) - engine::Clock::NowMicros());
      render(renderCtx, out.data(), period);
      ++pulls;
    }
    engine::Clock::Advance(micros - engine::Clock::NowMicros());
  }
  // The sound the device has played out by now, in frames: what it is heard at.
  double PlayedFrames() const {
    const double since = static_cast<double>(engine::Clock::NowMicros() - firstPullMicros);
    return since * 1e-6 * kRate / (1.0 + ppm * 1e-6);
  }
};

// On a device that pulls buffers, nothing of the first buffer is heard when it
// is taken: the position rises from 0 with the device's playing, at every
// buffer size, and stays with it to the frame.
TEST_F(TuneweaveTest, OnAPullDeviceThePositionIsWhatItHasPlayedAtEveryBufferSize) {
  WriteSound(folder / "long.a.bytes", kWav, kRate, 1, 4 * kRate, Ramp);
  for (int32_t period : {128, 256, 480, 512, 1024, 2048}) {
    SCOPED_TRACE("period " + std::to_string(period));
    tnwv_terminate();
    ClockedPullDevice device;
    device.period = period;
    tnwv_gn_device d = device.Device();
    ASSERT_EQ(tnwv_gn_bind_output(&d, 1, &ClockMicros, folder.c_str()), TNWV_OK);
    ASSERT_EQ(tnwv_init(8, 4, 0.04f), TNWV_OK);
    const int32_t buffer = LoadFull(Uri(folder / "long.a.bytes"));
    ASSERT_GE(buffer, 0);
    const int32_t id = tnwv_play_advanced(buffer, 0, 1.0f, 0.0f, 0.5f);
    ASSERT_GE(id, 0);
    EXPECT_EQ(tnwv_get_sec_time(id), 0.0f);
    device.Start();
    EXPECT_EQ(tnwv_get_sec_time(id), 0.0f) << "nothing is heard yet as the device takes its first buffer";
    double worst = 0, worstHeard = 0, worstPlayed = 0;
    int64_t worstAt = 0;
    for (int64_t at = 1000; at < 3'000'000; at += 1733) {  // a reading every 1.733 ms
      device.RunTo(device.firstPullMicros + at);
      const double heard = tnwv_get_sec_time(id) * kRate;
      if (std::abs(heard - device.PlayedFrames()) > worst) {
        worst = std::abs(heard - device.PlayedFrames());
        worstAt = at;
        worstHeard = heard;
        worstPlayed = device.PlayedFrames();
      }
    }
    EXPECT_LE(worst, 1.5) << "frames off what the device has played: at " << worstAt << " us heard " << worstHeard
                          << ", played " << worstPlayed;
  }
  tnwv_terminate();
}

// A device whose clock runs 100 ppm off the system's, either way, for three
// minutes: what it plays is heard at its own pace, and the position follows
// it, not the system clock, within a frame.
TEST_F(TuneweaveTest, OnADeviceOfItsOwnClockThePositionFollowsItsPlayingForThreeMinutes) {
  WriteSound(folder / "song.a.bytes", kWav, kRate, 1, 182 * kRate, [](int64_t f, int) {
    return 0.25f * static_cast<float>(std::sin(static_cast<double>(f) * 0.05));
  });
  for (double ppm : {100.0, -100.0}) {
    SCOPED_TRACE("ppm " + std::to_string(ppm));
    tnwv_terminate();
    ClockedPullDevice device;
    device.ppm = ppm;
    tnwv_gn_device d = device.Device();
    ASSERT_EQ(tnwv_gn_bind_output(&d, 1, &ClockMicros, folder.c_str()), TNWV_OK);
    ASSERT_EQ(tnwv_init(8, 4, 0.04f), TNWV_OK);
    const int32_t buffer = LoadFull(Uri(folder / "song.a.bytes"));
    ASSERT_GE(buffer, 0);
    const int32_t id = tnwv_play_advanced(buffer, 0, 1.0f, 0.0f, 0.5f);
    ASSERT_GE(id, 0);
    device.Start();
    double worst = 0;
    for (int64_t at = 16'667; at <= 180'000'000; at += 16'667) {
      device.RunTo(device.firstPullMicros + at);
      worst = std::max(worst, std::abs(tnwv_get_sec_time(id) * kRate - device.PlayedFrames()));
    }
    // After three minutes the system clock is 18 ms away from the device's.
    const double systemFrames =
        static_cast<double>(engine::Clock::NowMicros() - device.firstPullMicros) * 1e-6 * kRate;
    EXPECT_GT(std::abs(device.PlayedFrames() - systemFrames), 0.017 * kRate);
    EXPECT_LE(worst, 2.0) << "frames off what the device has played";
  }
  tnwv_terminate();
}

// Seeking a stream decodes on the caller's thread without the lock the
// render callback takes: the callback never waits for the decoder.
TEST_F(TuneweaveTest, StreamSeeksDoNotStallTheCallback) {
  tnwv_terminate();
  engine::Clock::UseManual(false);
  LateDevice dev;
  tnwv_gn_device d = dev.Device();
  ASSERT_EQ(tnwv_gn_bind_output(&d, 1, &ClockMicros, folder.c_str()), TNWV_OK);
  ASSERT_EQ(tnwv_init(8, 4, 0.04f), TNWV_OK);
  WriteSound(folder / "song.a.bytes", kOgg, 44100, 2, 20 * 44100, [](int64_t f, int c) {
    return 0.3f * std::sin(0.05f * static_cast<float>(f) + static_cast<float>(c));
  });
  int32_t id = OpenStream(Uri(folder / "song.a.bytes"));
  ASSERT_GE(id, 0);
  ASSERT_EQ(tnwv_streaming_play(id, 1, 1.0f, 0.0f), id);
  std::atomic<bool> run{true};
  std::atomic<int64_t> renders{0};
  std::thread callback([&] {
    std::vector<float> out(2 * 480);
    while (run.load()) {
      dev.Pull(out);
      renders.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  // The callback's longest wait for the engine's lock during 50 seeks, in the
  // best of three rounds: a loaded machine may pause the seeking thread while
  // it holds the lock for a moment, but a decode under the lock shows in every
  // round.
  int64_t longest = std::numeric_limits<int64_t>::max();
  for (int round = 0; round < 3 && longest >= 1000; ++round) {
    tnwv_gn_render_wait_micros();  // from here on
    for (int i = 0; i < 50; ++i) {
      const float to = static_cast<float>((i * 7) % 19) + 0.3f;
      ASSERT_EQ(tnwv_set_sec_time(id, to), TNWV_OK) << i;
      // The callback may have played on since, by more on a loaded machine;
      // consecutive targets lie 7 s or more apart.
      const float at = tnwv_get_sec_time(id);
      EXPECT_GE(at, to - 1e-4f);
      EXPECT_LT(at, to + 0.5f);
      tnwv_update(0.0f);
    }
    longest = std::min(longest, tnwv_gn_render_wait_micros());
  }
  run.store(false);
  callback.join();
  tnwv_terminate();
  engine::Clock::UseManual(true);
  EXPECT_GT(renders.load(), 10);
  // A decode under the lock makes it wait milliseconds (4 ms in a debug build).
  EXPECT_LT(longest, 1000) << "microseconds";
}

}  // namespace
