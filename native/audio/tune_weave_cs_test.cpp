/*
 * Checks TuneWeaveCS mostly against scripted native entries, with two closing cases on the real
 * library. The fixture swaps the entries for lambdas that take their answers from one global
 * script and log calls there in order, so a case sets the script, calls the class and compares the
 * log, the answers and the reported texts. The class keeps its generation, one-shot list, error
 * log and handlers in static state, which is why cases set the generation before they open sounds
 * and undo what they switch on. Calls made while opening are usually cleared from the log before
 * the step under test.
 */
#include "native/audio/tune_weave_cs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/android_bridge.h"
#include "native/native_test_support.h"

namespace gn {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using TW = TuneWeaveCS;

// A scripted stand-in for the library's entries that a case needs to force.
struct Fake {
  // Entries in call order. Floats go through std::to_string, which prints six decimals, so a
  // volume of 0.3f is logged as "volume 0.300000".
  std::vector<std::string> calls;
  std::vector<std::string> devices;
  // The state answered for every play id. The scripted pause overwrites it with stateAfterPause.
  int32_t state = TW::TNWV_STATE_PLAYING;
  int32_t stateAfterPause = TW::TNWV_STATE_PAUSED;
  // Answer of tnwv_is_valid for any handle and key. Zero lets Play go on;
  // TNWV_ERR_PLAY_INVALID_PLAY makes it give the object up.
  int32_t valid = 0;
  // Handle given to each streaming open. An error code put here makes the open fail.
  int32_t streamId = 5;
  int32_t playResult = 5;
  int32_t updatingAsync = 0;
  // Device index, buffers and plays of the latest tnwv_init_advanced, in argument order.
  int32_t initArgs[3] = {};
  float initRate = 0;
  float asyncRate = 0;
};
// Global because the entry lambdas capture nothing and can reach only static storage.
Fake fake;

class TuneWeaveFake : public ::testing::Test {
 protected:
  // The script is reset first, so nothing a previous case set leaks in. Cases may override further
  // entries on top; RestoreAll in TearDown takes those out as well.
  void SetUp() override {
    fake = Fake();
    TW::Native& n = TW::Plug();
    n.tnwv_device_info_load.Override([] { fake.calls.push_back("device_info_load"); });
    n.tnwv_device_get_count.Override([] { return static_cast<int32_t>(fake.devices.size()); });
    n.tnwv_device_get_default.Override([] { return 2; });
    // The pointer refers into fake.devices, so it holds only until that list is next assigned.
    n.tnwv_device_get_name.Override([](int32_t i) { return fake.devices[static_cast<size_t>(i)].c_str(); });
    n.tnwv_init_advanced.Override([](int32_t idx, int32_t buffers, int32_t plays, float rate) {
      fake.initArgs[0] = idx;
      fake.initArgs[1] = buffers;
      fake.initArgs[2] = plays;
      fake.initRate = rate;
      return 0;
    });
    n.tnwv_update_async.Override([](float rate) {
      fake.asyncRate = rate;
      return 0;
    });
    n.tnwv_is_updating_async.Override([] { return fake.updatingAsync; });
    n.tnwv_update.Override([](float) {
      fake.calls.push_back("update");
      return 0;
    });
    n.tnwv_buffer_load_from_ov_streaming_from_uri.Override(
        [](const char*, int32_t, int32_t, int32_t, float) { return fake.streamId; });
    // Streams open successfully with no buffer info, as the cases that assert Open show.
    n.tnwv_streaming_info.Override([](int32_t) -> const TW::TUNEWEAVE_BUFFER_INFO* { return nullptr; });
    // A constant key, so the stored and the current key agree, and a replaced object is simulated
    // through fake.valid alone.
    n.tnwv_get_unique_key.Override([](int32_t) { return 7; });
    n.tnwv_is_valid.Override([](int32_t, int32_t) { return fake.valid; });
    n.tnwv_get_state.Override([](int32_t) { return fake.state; });
    // Pausing also changes the state, so code that reads it again after the call sees a paused
    // stream.
    n.tnwv_pause.Override([](int32_t) {
      fake.calls.push_back("pause");
      fake.state = fake.stateAfterPause;
      return 0;
    });
    n.tnwv_resume.Override([](int32_t) {
      fake.calls.push_back("resume");
      return 0;
    });
    n.tnwv_volume.Override([](int32_t, float v) {
      fake.calls.push_back("volume " + std::to_string(v));
      return 0;
    });
    n.tnwv_set_loop.Override([](int32_t, int8_t loop) {
      fake.calls.push_back("loop " + std::to_string(loop));
      return 0;
    });
    n.tnwv_set_sec_time.Override([](int32_t, float s) {
      fake.calls.push_back("sec " + std::to_string(s));
      return 0;
    });
    n.tnwv_streaming_play.Override([](int32_t, int8_t, float, float) {
      fake.calls.push_back("streaming_play");
      return fake.playResult;
    });
    n.tnwv_stop.Override([](int32_t) {
      fake.calls.push_back("stop");
      return 0;
    });
    // Both handlers capture the fixture, which is destroyed after each case, so TearDown must
    // clear them.
    TW::SetError([this](const std::string& m) { errors.push_back(m); });
    TW::SetWarning([this](const std::string& m) { warnings.push_back(m); });
  }
  void TearDown() override {
    // A case's one-shots stay in the list; the next case starts with none.
    TW::StopOneshotPlayings();
    // Comes after the one-shots are stopped, so that stopping still meets the scripted entries.
    TW::Plug().RestoreAll();
    TW::SetError(nullptr);
    TW::SetWarning(nullptr);
  }

  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

// Walks the device choice by name. With "OpenSL" at 1 and 2 the first match, 1, wins; with neither
// preferred name, or no devices, the index is 0, although the scripted default device is 2.
TEST_F(TuneWeaveFake, StartUpChoosesOpenSlThenAndroidLegacyThenZero) {
  struct Case {
    std::vector<std::string> devices;
    int32_t index;
  };
  const Case cases[] = {
      {{"Android Legacy", "OpenSL", "OpenSL"}, 1},
      {{"SDL", "Android Legacy"}, 1},
      {{"Null", "SDL"}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) {
    fake.devices = c.devices;
    errors.clear();
    int32_t before = TW::GenerationCurrent();
    TW::StartUp(nullptr, [this](const std::string& m) { warnings.push_back(m); },
                [this](const std::string& m) { errors.push_back(m); });
    // Every start-up advances the generation by exactly one, which is what makes earlier objects
    // stale.
    EXPECT_EQ(TW::GenerationCurrent(), before + 1);
    EXPECT_EQ(fake.initArgs[0], c.index);
    EXPECT_EQ(fake.initArgs[1], 512);
    EXPECT_EQ(fake.initArgs[2], 32);
    EXPECT_FLOAT_EQ(fake.initRate, 0.04f);
    EXPECT_FLOAT_EQ(fake.asyncRate, 0.025f);
    EXPECT_TRUE(errors.empty());  // the desktop accepts the asset-manager hand-over
  }

  // Without the audio library's asset-manager class the hand-over fails:
  // reported, and the start-up goes on.
  engine::AndroidBridge::Unregister(engine::JavaMember::StaticMethod, "com.tuneweave.env", "loadAssetManager");
  fake.devices = {"OpenSL"};
  // The last loop case left 0 here, so -1 is needed to prove that the init ran again after the
  // failed hand-over.
  fake.initArgs[0] = -1;
  errors.clear();
  TW::StartUp(nullptr, nullptr, [this](const std::string& m) { errors.push_back(m); });
  // The bridge registrations outlive this case. They are put back before the ASSERT below, which
  // would leave the function on failure.
  engine::AndroidBridge::ResetToDesktopDefaults();
  EXPECT_EQ(fake.initArgs[0], 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("TNWV_ERROR(StartUp):"));
}

// Only 0 counts as success here: a positive 3 is reported too, unlike entries that answer an id.
// The device index is kept even though the init failed.
TEST_F(TuneWeaveFake, InitAdvancedReportsAnyNonZeroResult) {
  TW::Plug().tnwv_init_advanced.Override([](int32_t, int32_t, int32_t, float) { return 3; });
  TW::InitAdvanced(2, 16, 8, 0.5f);
  EXPECT_THAT(errors, ElementsAre("TNWV_ERROR(tnwv_init_advanced)_RET:3"));
  EXPECT_EQ(TW::DeviceIdx(), 2);
}

// With the library's own update thread running, Update skips tnwv_update and answers 0 but still
// sweeps the one-shot list. A stream in TNWV_FINISHED is dropped from it without a tnwv_stop.
TEST_F(TuneWeaveFake, UpdateLeavesTheNativeUpdateToTheThreadAndStillSweeps) {
  TW::SetGenerationCurrent(1);
  EXPECT_EQ(TW::OpenAndPlayOneshotStreaming("file:///fx.a.bytes", 0.7f, 0.5f, 0), 5);
  EXPECT_EQ(TW::OneshotCount(), 1);

  fake.updatingAsync = 1;
  fake.state = TW::TNWV_FINISHED;  // the stream ran to its end
  // Drops what the open itself logged, so the check below sees Update alone.
  fake.calls.clear();
  EXPECT_EQ(TW::Update(0.016f), 0);
  EXPECT_THAT(fake.calls, ElementsAre());  // no tnwv_update, no tnwv_stop
  EXPECT_EQ(TW::OneshotCount(), 0);
  // A finished effect is no error.
  EXPECT_THAT(errors, ElementsAre());

  fake.updatingAsync = 0;
  TW::Update(0.016f);
  EXPECT_THAT(fake.calls, ElementsAre("update"));
}

// The answer is the stream handle, 5, not the play result: a full engine at play time still yields
// a listed one-shot. Only a failed open answers -1, in place of the library's code, and adds
// nothing.
TEST_F(TuneWeaveFake, AOneshotThatFailsToStartStillJoinsTheList) {
  TW::SetGenerationCurrent(1);
  fake.state = TW::TNWV_STATE_STOPPED;
  fake.playResult = TW::TNWV_ERR_PLAY_FULL;
  EXPECT_EQ(TW::OpenAndPlayOneshotStreaming("file:///fx.a.bytes", 1, 0.5f, 0), 5);
  EXPECT_EQ(TW::OneshotCount(), 1);
  fake.streamId = TW::TNWV_ERR_IO_NOT_FOUND;
  EXPECT_EQ(TW::OpenAndPlayOneshotStreaming("file:///none.a.bytes", 1, 0.5f, 0), -1);
  EXPECT_EQ(TW::OneshotCount(), 1);
}

TEST_F(TuneWeaveFake, ActivationAndPlayLimitReadTheirFlags) {
  // Static so that the capture-less lambdas can read it.
  static int32_t value = 0;
  TW::Plug().tnwv_is_activated.Override([] { return value; });
  TW::Plug().tnwv_device_selected_play_limit_mono.Override([] { return value; });
  // Negative limits are raised to 0 and others pass unchanged, while activation needs exactly 1: a
  // value of 28 gives a limit of 28 but counts as not activated.
  const std::pair<int32_t, int32_t> limits[] = {{-3, 0}, {0, 0}, {1, 1}, {28, 28}};
  for (auto [native, limit] : limits) {
    value = native;
    EXPECT_EQ(TW::GetPlayLimit(), limit);
    EXPECT_EQ(TW::IsActivate(), native == 1);
  }
}

// The sweep tells the two ends apart: TNWV_FINISHED removes a one-shot, TNWV_STATE_STOPPED does
// not. Such an entry stays listed until StopOneshotPlayings takes it out.
TEST_F(TuneWeaveFake, OneshotStoppedByTheLibraryStaysUntilStopped) {
  TW::SetGenerationCurrent(1);
  TW::OpenAndPlayOneshotStreaming("file:///fx.a.bytes", 0.7f, 0.5f, 0);
  fake.state = TW::TNWV_STATE_STOPPED;
  TW::Update(0.016f);
  EXPECT_EQ(TW::OneshotCount(), 1);
  EXPECT_EQ(TW::StopOneshotPlayings(), 1);
  EXPECT_EQ(TW::OneshotCount(), 0);
}

TEST_F(TuneWeaveFake, ResetAndTerminateForgetOneshotsWithoutClosingThem) {
  TW::Plug().tnwv_reset.Override([] { return 0; });
  TW::Plug().tnwv_terminate.Override([] {});
  TW::SetGenerationCurrent(1);
  TW::OpenAndPlayOneshotStreaming("file:///a.a.bytes", 1, 0.5f, 0);
  fake.calls.clear();
  EXPECT_TRUE(TW::Reset());
  TW::OpenAndPlayOneshotStreaming("file:///b.a.bytes", 1, 0.5f, 0);
  fake.calls.clear();
  // A one-shot is still open here. The count drops to 0 and the log stays empty, so the list is
  // forgotten without a stop for each stream.
  TW::TerminateTnwv();
  EXPECT_EQ(TW::OneshotCount(), 0);
  EXPECT_THAT(fake.calls, ElementsAre());
}

// The state picks the path. A paused stream gets volume, loop and time, then a resume. A playing
// or starved one is first paused and rewound to 0, then takes the same steps. A stopped or merely
// prepared one goes through tnwv_streaming_play, whose script logs no arguments.
TEST_F(TuneWeaveFake, StreamPlayResumesPausedRewindsPlayingAndStartsStoppedOrPrepared) {
  struct Case {
    const char* name;
    int32_t state;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"paused", TW::TNWV_STATE_PAUSED, {"volume 0.300000", "loop 1", "sec 2.000000", "resume"}},
      {"playing",
       TW::TNWV_STATE_PLAYING,
       {"pause", "sec 0.000000", "volume 0.300000", "loop 1", "sec 2.000000", "resume"}},
      {"waiting for data", TW::TNWV_STATE_STREAMING_BUFFER_EMPTY,
       {"pause", "sec 0.000000", "volume 0.300000", "loop 1", "sec 2.000000", "resume"}},
      {"stopped", TW::TNWV_STATE_STOPPED, {"streaming_play"}},
      {"prepared", TW::TNWV_ERR_STREAMING_NOT_PLAYING, {"streaming_play"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TW::SetGenerationCurrent(1);
    TW sound;
    ASSERT_TRUE(sound.Open("file:///bgm.a.bytes", true));
    fake.state = c.state;
    fake.calls.clear();
    EXPECT_EQ(sound.Play(0.3f, 0.5f, 2.0f, true), 5);
    EXPECT_EQ(fake.calls, c.calls);
    sound.Handle = -1;  // keep the destructor from closing against the script
  }
  EXPECT_THAT(errors, ElementsAre());
}

TEST_F(TuneWeaveFake, StreamPlayOfAStaleOrReplacedObject) {
  TW::SetGenerationCurrent(1);
  TW sound;
  ASSERT_TRUE(sound.Open("file:///bgm.a.bytes", true));
  // The sound was opened in generation 1, so Play refuses it before reaching any logged entry.
  TW::SetGenerationCurrent(2);
  fake.calls.clear();
  EXPECT_EQ(sound.Play(1, 0.5f, 0, false), -1);
  EXPECT_THAT(fake.calls, ElementsAre());

  TW::SetGenerationCurrent(3);
  // Opening again takes on the new generation, so the same object is usable without a Close in
  // between.
  ASSERT_TRUE(sound.Open("file:///bgm.a.bytes", true));
  fake.valid = TW::TNWV_ERR_PLAY_INVALID_PLAY;
  EXPECT_EQ(sound.Play(1, 0.5f, 0, false), -1);
  EXPECT_THAT(warnings, ElementsAre("TNWV_WARNING_PLAY_STREAMING_INVALID_OBJECT_URI:file:///bgm.a.bytes, HANDLE:5, "
                                    "UKEY:7, REAL_UKEY:7"));
  // A handle the library no longer accepts empties the object, so later calls cannot act on it.
  EXPECT_EQ(sound.PlayType, TW::PLAYTYPE::None);
  EXPECT_EQ(sound.Handle, -1);
}

// A second start of a playing stream warns, a full engine stays silent and any other code tried
// here is an error. All three make Play answer -1 and leave one log record holding the library's
// own code.
TEST_F(TuneWeaveFake, StreamPlayFailuresReportAndRecord) {
  struct Case {
    int32_t result;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {TW::TNWV_ERR_STREAMING_ALREADY_PLAY, {}, {"TNWV_WARNING_PLAY_STREAMING:-10309"}},
      {TW::TNWV_ERR_PLAY_FULL, {}, {}},
      {-9, {"TNWV_ERROR(tnwv_streaming_play)_HANDLE:5, RET:-9"}, {}},
  };
  TW::SetUseErrLogDataList(true);
  for (const Case& c : cases) {
    errors.clear();
    warnings.clear();
    // The buffer is static, so it is emptied per case for the size check to count this Play alone.
    TW::ClearErrLogBuffer();
    TW::SetGenerationCurrent(1);
    TW sound;
    ASSERT_TRUE(sound.Open("file:///bgm.a.bytes", true));
    fake.state = TW::TNWV_STATE_STOPPED;
    fake.playResult = c.result;
    EXPECT_EQ(sound.Play(1, 0.5f, 0, false), -1);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(warnings, c.warnings);
    ASSERT_EQ(TW::ErrLogBuffer().size(), 1u);
    EXPECT_EQ(TW::ErrLogBuffer()[0].state, TW::ErrLogData::State::Play);
    EXPECT_EQ(TW::ErrLogBuffer()[0].ret, c.result);
    sound.Handle = -1;
  }
  TW::SetUseErrLogDataList(false);
}

// Messages m0 to m99 go in and the oldest fall out: with 64 places, 100 - 64 = 36 makes m36 the
// front. Records left by earlier cases are pushed out too, so no clear is needed.
TEST_F(TuneWeaveFake, ErrLogBufferKeepsTheNewestRecords) {
  for (int i = 0; i < 100; ++i) {
    std::string msg = "m";
    msg += std::to_string(i);
    TW::AppendErrLogCustom(msg);
  }
  ASSERT_EQ(TW::ErrLogBuffer().size(), TW::ERR_LOG_BUFFER_MAX);
  EXPECT_EQ(TW::ErrLogBuffer().front().msg, "m36");
  EXPECT_EQ(TW::ErrLogBuffer().back().msg, "m99");
}

// 104 is answered as 101, and the three long negative codes pass through unreported. The remaining
// failures become -1, while the report keeps the raw value: -2 answers -1 but reads "RET:-2".
TEST_F(TuneWeaveFake, GetStateMapsWaitingToPlayingPassesSilentCodesAndReportsTheRest) {
  struct Case {
    int32_t native;
    int32_t answer;
    bool reported;
  };
  const Case cases[] = {
      {101, 101, false}, {104, 101, false},    {102, 102, false},    {103, 103, false},   {105, 105, false},
      {-10310, -10310, false}, {-10205, -10205, false}, {-10203, -10203, false}, {-2, -1, true}, {-1, -1, true},
  };
  for (const Case& c : cases) {
    errors.clear();
    fake.state = c.native;
    EXPECT_EQ(TW::GetState(9), c.answer) << c.native;
    if (c.reported)
      EXPECT_THAT(errors, ElementsAre("TNWV_ERROR(tnwv_get_state)_PLAYID:9, RET:" + std::to_string(c.native)));
    else
      EXPECT_THAT(errors, ElementsAre());
  }
}

// Errors arrive as floats in the value itself. For the same code GetSecTime answers 0 while
// GetVolume hands the code back, both silently, so a caller of GetVolume must expect negatives.
// GetPanning reports its code and still returns it.
TEST_F(TuneWeaveFake, PlayIdFloatQueriesGiveTheirSilentValues) {
  TW::Plug().tnwv_get_sec_time.Override([](int32_t) { return -10205.0f; });
  TW::Plug().tnwv_get_volume.Override([](int32_t) { return -10205.0f; });
  TW::Plug().tnwv_get_panning.Override([](int32_t) { return -10208.0f; });
  EXPECT_EQ(TW::GetSecTime(3), 0.0f);
  EXPECT_EQ(TW::GetVolume(3), -10205.0f);
  EXPECT_THAT(errors, ElementsAre());
  EXPECT_EQ(TW::GetPanning(3), -10208.0f);
  EXPECT_THAT(errors, ElementsAre("TNWV_ERROR(tnwv_get_panning)_PLAYID:3, RET:-10208"));
}

// Only 0 is success. An already stopped sound and a positive 1 give a silent false; -42 gives
// false and a report.
TEST_F(TuneWeaveFake, PlayIdStatusOperations) {
  TW::Plug().tnwv_set_loop.Override([](int32_t, int8_t) { return TW::TNWV_ERR_PLAY_ALREADY_STOPPED; });
  TW::Plug().tnwv_volume.Override([](int32_t, float) { return 1; });
  TW::Plug().tnwv_pause.Override([](int32_t) { return -42; });
  EXPECT_FALSE(TW::SetLoop(4, true));
  EXPECT_FALSE(TW::SetVolume(4, 1));
  EXPECT_THAT(errors, ElementsAre());
  EXPECT_FALSE(TW::Pause(4));
  EXPECT_THAT(errors, ElementsAre("TNWV_ERROR(tnwv_pause)_PLAYID:4, RET:-42"));
}

// False here does not mean the object is still open: its handle, key and URI are cleared all the
// same.
TEST_F(TuneWeaveFake, CloseOfAStoppedStreamResetsWithoutStopping) {
  TW::SetGenerationCurrent(1);
  TW sound;
  ASSERT_TRUE(sound.Open("file:///bgm.a.bytes", true));
  fake.state = TW::TNWV_STATE_STOPPED;
  fake.calls.clear();
  EXPECT_FALSE(sound.Close());
  EXPECT_THAT(fake.calls, ElementsAre());
  EXPECT_EQ(sound.Handle, -1);
  EXPECT_EQ(sound.UniqueKey, -1);
  EXPECT_FALSE(sound.Uri.has_value());
}

TEST_F(TuneWeaveFake, StreamingOpenOfAFullEngineIsSilentAndLeavesTheObjectEmpty) {
  fake.streamId = TW::TNWV_ERR_PLAY_FULL;
  TW::SetUseErrLogDataList(true);
  TW::ClearErrLogBuffer();
  TW sound;
  EXPECT_FALSE(sound.Open("file:///bgm.a.bytes", true));
  EXPECT_EQ(sound.PlayType, TW::PLAYTYPE::None);
  EXPECT_EQ(sound.Handle, -1);
  EXPECT_THAT(errors, ElementsAre());
  ASSERT_EQ(TW::ErrLogBuffer().size(), 1u);
  // The object's handle becomes -1, but the record keeps the library's code in its handle field.
  EXPECT_EQ(TW::ErrLogBuffer()[0].handle, TW::TNWV_ERR_PLAY_FULL);
  EXPECT_EQ(TW::ErrLogBuffer()[0].uri, "file:///bgm.a.bytes");

  fake.streamId = TW::TNWV_ERR_IO_NOT_FOUND;
  EXPECT_FALSE(sound.Open("file:///gone.a.bytes", true));
  EXPECT_THAT(errors,
              ElementsAre("TNWV_ERROR(tnwv_buffer_load_from_ov_streaming_from_uri)_URI:file:///gone.a.bytes, RET:-10606"));
  TW::SetUseErrLogDataList(false);
}

// The values print in the order of the raw record, and the float appears as 1.5 rather than with
// six decimals.
TEST(TuneWeaveTexts, BufferInfoText) {
  TW::BufferInfo info;
  TW::TUNEWEAVE_BUFFER_INFO raw{96000, 48000, 1, 768000, 1.5f, 96000};
  info.Setup(&raw);
  EXPECT_EQ(info.ToString(), "{pcmSize:96000, frequency:48000, chCnt:1, br:768000, sec:1.5, pps:96000}");
}

// A fully loaded sound gets a new play id from each Play, so two can overlap. The two-second tone
// is long enough for both to be playing still when their states are read.
TEST(TuneWeaveReal, FullSoundPlaysTwiceAndAStaleObjectRefuses) {
  test::TempFolder folder("tw_real");
  ASSERT_TRUE(test::WriteTone(folder.File("tone.a.bytes"), 2.0));
  std::vector<std::string> errors;
  test::StartRealAudio(&errors);
  ASSERT_TRUE(TW::IsActivate());

  TW sound;
  ASSERT_TRUE(sound.Open(folder.Uri("tone.a.bytes"), false));
  ASSERT_TRUE(sound.Info.has_value());
  EXPECT_NEAR(sound.SetTimeTotal(), 2.0f, 0.01f);
  int32_t a = sound.Play(1, 0.5f, 0, false);
  int32_t b = sound.Play(1, 0.5f, 0, false);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(TW::GetState(a), TW::TNWV_STATE_PLAYING);
  EXPECT_EQ(TW::GetState(b), TW::TNWV_STATE_PLAYING);

  // A missing file fails the open with the library's report.
  TW missing;
  EXPECT_FALSE(missing.Open(folder.Uri("none.a.bytes"), false));
  EXPECT_EQ(missing.Handle, -1);

  // A second start-up makes every earlier object stale.
  TW::StartUp(nullptr, nullptr, nullptr);
  EXPECT_EQ(sound.Play(1, 0.5f, 0, false), -1);
  TW::CleanUp();
  EXPECT_FALSE(TW::IsActivate());
}

TEST(TuneWeaveReal, AMissingEntryIsNotSupported) {
  engine::NativeLibrary lib("tuneweave");
  // Naming an absent entry does not throw on construction; only calling it does, so IsSupported
  // can be asked first.
  PlugEntry<int32_t()> missing(lib, "tnwv_no_such_entry");
  EXPECT_FALSE(missing.IsSupported());
  EXPECT_THROW(missing(), engine::NativeNotSupported);
  EXPECT_TRUE(TW::Plug().tnwv_is_activated.IsSupported());
}

}  // namespace
}  // namespace gn
