/*
 * Runs the application core inside the test engine and checks what it does from outside: the order
 * of its steps, the state of the controls afterwards and the calls that reach the scenes. Two
 * recordings carry most of the evidence: a step observer fills steps with the names of open, close
 * and frame steps, and the recording scenes write their callbacks into journal. A test usually
 * calls Boot(), moves to a scene with Switch(), clears its recording, acts, then compares. Suspend
 * and resume are called directly, with the manual wall clock standing in for time away. The
 * table-driven tests reuse one running core, so a row has to leave it ready for the next.
 */
#include "app/shell/system_control.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/cipher.h"
#include "app/shell/api_except_control.h"
#include "app/shell/debug_control.h"
#include "app/shell/network_control.h"
#include "app/shell/shell_test_support.h"
#include "app/shell/startup.h"
#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "data/cdn/www_file.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/core/test_support.h"
#include "engine/device/android_bridge.h"
#include "engine/time/clock.h"
#include "features/account/player/user_control_test_support.h"
#include "features/account/scenes/entry_scene.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "native/audio/sound_fx.h"
#include "native/audio/tune_weave_cs.h"
#include "native/bridge/link_port_cs.h"
#include "native/chart_sequencer/qsv.h"
#include "native/native_test_support.h"
#include "services/tracking/tracking_control.h"

namespace gn::shelltest {
namespace {

using Names = std::vector<std::string>;

// Records the hand-over of the asset manager to the chart sequencer's helper
// class and back.
class SystemControlTest : public ShellTest {
 protected:
  // Replaces the two static Java methods of the chart sequencer's helper class with handlers that
  // only count, so the hand-over can be checked without an Android device.
  void SetUp() override {
    ShellTest::SetUp();
    using engine::AndroidBridge;
    AndroidBridge::Register(engine::JavaMember::StaticMethod, "com.qsv.env", "loadAssetManager",
                            [this](const engine::JavaObject&, std::span<const engine::JavaValue> args) {
                              // Only a call with exactly one argument that holds a Java object
                              // counts, so an expected qsvLoads of 1 also proves that something of
                              // the right kind was passed.
                              if (args.size() == 1 && std::holds_alternative<engine::JavaObject>(args[0])) ++qsvLoads;
                              return engine::JavaValue();
                            });
    AndroidBridge::Register(engine::JavaMember::StaticMethod, "com.qsv.env", "unloadAssetManager",
                            [this](const engine::JavaObject&, std::span<const engine::JavaValue>) {
                              ++qsvUnloads;
                              return engine::JavaValue();
                            });
  }
  // The handlers capture this fixture, so the bridge is put back to its defaults before the
  // fixture is destroyed. The base tear-down goes first, while the counters the handlers write to
  // still exist.
  void TearDown() override {
    ShellTest::TearDown();
    engine::AndroidBridge::ResetToDesktopDefaults();
  }
  // Recording starts at this call, so tests that call it after Boot() leave the start-up steps
  // out. It does not empty steps; a test that compares twice clears the list itself.
  void Observe() {
    shell_hooks::SetStepObserver([this](std::string_view name) { steps.emplace_back(name); });
  }
  Names steps;
  int qsvLoads = 0;
  int qsvUnloads = 0;
};

// Music tracks whose sound plays (a stream may still be filling its buffers).
int32_t PlayingTracks() {
  int32_t n = 0;
  for (int32_t i = 0; i < BgmPlayer::Count(); ++i) {
    const TuneWeaveCS* audio = BgmPlayer::GetAt(i);
    if (audio == nullptr) continue;
    // Reads the state from the audio engine through the track's handle, so a paused track is held
    // by the player but not counted. The comparison adds 0 or 1: one playing and one paused track
    // give 1 here, while BgmPlayer::Count() gives 2.
    int32_t state = TuneWeaveCS::GetState(audio->Handle);
    n += state == TuneWeaveCS::TNWV_STATE_PLAYING || state == TuneWeaveCS::TNWV_STATE_STREAMING_PREPARE;
  }
  return n;
}

// The two nested tables written out as one flat list. OpenFramework is a step of the outer table
// and is reported before its own steps, GNNative.Setup to WWWFile.Capacity; the outer table then
// goes on with VersionControl.Open. A step added to either table must be added here at the same
// place.
const Names kOpenOrder = {
    "LocaleControl.Open", "TopViewControl.Open", "TrackingControl.Open", "OpenFramework", "GNNative.Setup",
    "LinkPortCS.Open", "Cipher.open", "CipherSimple.open", "pthread_win.Setup", "TuneWeaveCS.StartUp",
    "BgmPlayer.Create", "SoundFx.Create", "qsv.qsv_open", "QsvContext.OpenJni", "WWWFile.Capacity",
    "VersionControl.Open", "DebugControl.Open", "NetworkControl.Open", "SceneControl.Open",
    "SceneControl.ChangingListener",
};

// Not a mirror of the open order: Cipher still comes before CipherSimple, and the top bar,
// tracking and the version control have no entry, which is why the close test expects them to stay
// open.
const Names kCloseOrder = {
    "AssetControl.DeleteMusicFile", "SystemControl.IsOpened", "AssetControl.Close", "SceneControl.Close",
    "NetworkControl.Close", "LocaleControl.Close", "CloseFramework", "WWWFile.Terminate", "QsvContext.CloseJni",
    "qsv.qsv_close", "SoundFx.Destroy", "BgmPlayer.Destroy", "TuneWeaveCS.StopAll", "TuneWeaveCS.CleanUp",
    "Cipher.close", "CipherSimple.close", "UnloadUnusedAssets", "DebugControl.Close",
};

// The steps of the open and close lists, without the frame steps.
Names WithoutFrameSteps(const Names& names) {
  // Compares names with the live FrameSteps table, so a new frame step needs no change here. A
  // name used in both a frame row and an open or close step would vanish from the result, so the
  // tables must not share names.
  Names out;
  for (auto& n : names) {
    bool frame = false;
    for (auto& f : SystemControl::FrameSteps()) frame |= f.name == n;
    if (!frame) out.push_back(n);
  }
  return out;
}

// The first frame opens the core and may go on to its frame work, so the frame steps are filtered
// out before the comparison.
TEST_F(SystemControlTest, FirstFrameOpensEveryControlInOrderThenTheEntryScene) {
  Observe();
  engine_->RunFrames(1);
  EXPECT_EQ(WithoutFrameSteps(steps), kOpenOrder);

  EXPECT_TRUE(SystemControl::IsOpened());
  EXPECT_TRUE(SystemControl::IsOpenedFramework());
  EXPECT_TRUE(LocaleControl::IsOpened());
  EXPECT_TRUE(TopViewControl::Instance()->IsOpened());
  // The top bar gives the popups their tap sounds.
  EXPECT_EQ(Popup::DecideSound, "decide.a.bytes");
  EXPECT_EQ(Popup::SelectSound, "easy.a.bytes");
  EXPECT_EQ(Popup::CancelSound, "cancel.a.bytes");
  EXPECT_EQ(Popup::CloseSound, "cancel.a.bytes");
  EXPECT_EQ(TrackingControl::VersionString(), "1.4.11");
  EXPECT_TRUE(Cipher::isOpened());
  EXPECT_EQ(LinkPortCS::Plug().lnkp_is_opened(), 1);  // opened before the version control reads it
  EXPECT_TRUE(TuneWeaveCS::IsActivate());
  EXPECT_EQ(TuneWeaveCS::Plug().tnwv_is_updating_async(), 1);  // the engine's own update thread runs
  const std::string bgm = BgmPlayer::BgmFolder().value_or("");
  // Stops the test before the substr calls below: for a string shorter than the suffix, size()
  // minus the length would wrap round to a huge offset and substr would throw.
  ASSERT_GE(bgm.size(), 8u);
  EXPECT_EQ(bgm.substr(0, 8), "file:///");
  EXPECT_EQ(bgm.substr(bgm.size() - 4), "bgm/");
  const std::string& soundFx = SoundFx::BaseFolder();
  ASSERT_GE(soundFx.size(), 8u);
  EXPECT_EQ(soundFx.substr(soundFx.size() - 8), "soundfx/");
  EXPECT_EQ(QSV::qsv::Plug().qsv_is_opened(), 1);
  EXPECT_EQ(qsvLoads, 1);
  EXPECT_EQ(WWWFile::Capacity(), 2048);
  // 67108864 is 64 * 1024 * 1024.
  EXPECT_EQ(WWWFile::MemoryCapacity(), 67108864);
  EXPECT_TRUE(DebugControl::IsOpened());
  EXPECT_TRUE(NetworkControl::IsOpened());
  EXPECT_TRUE(SceneControl::IsOpened());
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Entry);

  Boot();
  EXPECT_NE(dynamic_cast<EntryScene*>(SceneControl::SceneInstance()), nullptr);
  EXPECT_FALSE(SceneControl::IsEnableBackButton());  // the entry scene turns the back key off
}

// Opening an open core must give the full close list followed by the full open list, with nothing
// between them. The second half closes twice and expects one close list, so the second call has to
// return without running a step.
TEST_F(SystemControlTest, CloseRunsItsOrderOnceAndOpeningAgainClosesFirst) {
  Boot();
  Observe();
  SystemControl::Open();
  Names expected = kCloseOrder;
  expected.insert(expected.end(), kOpenOrder.begin(), kOpenOrder.end());
  EXPECT_EQ(steps, expected);

  steps.clear();
  // The reopening above has already handed the asset manager back once; without this reset the
  // count after Close() would be 2 instead of 1.
  qsvUnloads = 0;
  SystemControl::Close();
  SystemControl::Close();  // a closed core closes nothing
  EXPECT_EQ(steps, kCloseOrder);
  EXPECT_FALSE(SystemControl::IsOpened());
  EXPECT_FALSE(SystemControl::IsOpenedFramework());
  EXPECT_FALSE(SceneControl::IsOpened());
  EXPECT_FALSE(NetworkControl::IsOpened());
  EXPECT_FALSE(LocaleControl::IsOpened());
  EXPECT_FALSE(TuneWeaveCS::IsActivate());
  EXPECT_EQ(TuneWeaveCS::Plug().tnwv_is_updating_async(), 0);  // the update thread stopped
  EXPECT_FALSE(BgmPlayer::Preload("lobby", false, true));      // no track list any more
  EXPECT_EQ(QSV::qsv::Plug().qsv_is_opened(), 0);
  EXPECT_EQ(qsvUnloads, 1);
  EXPECT_FALSE(Cipher::isOpened());
  EXPECT_FALSE(DebugControl::IsOpened());
  // The top bar, analytics and the version stay as they are.
  EXPECT_TRUE(TopViewControl::Instance()->IsOpened());
  EXPECT_TRUE(TrackingControl::IsOpened());
  EXPECT_EQ(LinkPortCS::Plug().lnkp_is_opened(), 1);
}

// The ciphers' key is judged once at start-up: without a usable one the error
// log says why (naming the setting, never the value) and the core opens all
// the same.
TEST_F(SystemControlTest, AnUnusableCipherKeyIsOneClearStartUpError) {
  // Boot() leaves the core open, so the Open() in each row closes it first and opens the ciphers
  // anew with that row's key.
  Boot();
  struct Row {
    const char* name;
    std::string key;
    const char* error;  // null: no error
  };
  const Row rows[] = {
      {"the test key", kTestCipherKey, nullptr},
      {"not set", "", "The cipher key is not set: set GLINTNOVA_CIPHER_KEY"},
      {"31 bytes", std::string(kTestCipherKey).substr(1), "The cipher key must be exactly 32 bytes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The last argument, 1, overwrites the value already in the environment; with 0 the rows would
    // all run with the first key. It has to be set before Open(), which is where the key is
    // judged.
    setenv("GLINTNOVA_CIPHER_KEY", row.key.c_str(), 1);
    // Created inside the loop, so the counts below start from zero for each row and leave out what
    // Boot() logged.
    engine::test::LogCollector log;
    EXPECT_NO_THROW(SystemControl::Open());
    EXPECT_TRUE(SystemControl::IsOpened());
    EXPECT_TRUE(SystemControl::IsOpenedFramework());
    EXPECT_TRUE(Cipher::isOpened());
    if (row.error == nullptr) {
      EXPECT_EQ(log.Count(engine::LogType::Error), 0);
      continue;
    }
    // Being an ASSERT, it ends the test when no error was logged, before records[0] is read from
    // an empty list.
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    const std::string& text = log.records[0].text;
    EXPECT_NE(text.find(row.error), std::string::npos) << text;
    // Searches for the key without its first byte. The full key contains that text and the 31-byte
    // key is that text, so one search covers both.
    EXPECT_EQ(text.find(std::string(kTestCipherKey).substr(1)), std::string::npos) << "the key is never shown";
  }
}

// The lobby and result rows expect all five frame steps, the play scene only the audio engine's
// update and the scene's own. The order inside a row counts as well, since the lists are compared
// as a whole.
TEST_F(SystemControlTest, ThePlaySceneSkipsTheLoaderMusicAndEnergyUpdates) {
  Boot();
  struct Row {
    SCENE_TYPE scene;
    Names frame;
  };
  const Row rows[] = {
      {SCENE_TYPE::Lobby,
       {"TuneWeaveCS.Update", "WWWFile.Update", "BgmPlayer.Update", "UserControl.UpdateHeadphone",
        "SceneControl.Update"}},
      {SCENE_TYPE::Ingame, {"TuneWeaveCS.Update", "SceneControl.Update"}},
      {SCENE_TYPE::Result,
       {"TuneWeaveCS.Update", "WWWFile.Update", "BgmPlayer.Update", "UserControl.UpdateHeadphone",
        "SceneControl.Update"}},
  };
  for (const Row& row : rows) {
    // The scene changes before the observer is set, and the observer is taken off again after the
    // measured frame. Otherwise the frames that Switch() runs would add their steps to the list.
    Switch(row.scene);
    Observe();
    engine_->RunFrames(1);
    EXPECT_EQ(steps, row.frame) << SceneNameOf(row.scene);
    shell_hooks::SetStepObserver({});
    steps.clear();
  }
}

TEST_F(SystemControlTest, AThrownSceneUpdateIsAWarningAndTheBackKeyStillWorks) {
  // Counts the updates that still have to throw. It goes on falling after the throw, to 0, -1 and
  // so on, which is why it is set back to 1 just before the measured frame: the updates during
  // Switch() have used up the first one.
  int throws = 1;
  shell_hooks::SetSceneFactory(SCENE_TYPE::Lobby, [this, &throws] {
    auto scene = std::make_unique<Recording<>>(&journal, "Lobby");
    scene->onUpdate = [&throws] {
      if (throws-- > 0) throw std::runtime_error("lobby update failed");
    };
    return scene;
  });
  Boot();
  SceneControl::SetIsEnableBackButton(true);
  Switch(SCENE_TYPE::Lobby);
  journal.clear();
  throws = 1;

  engine::test::LogCollector log;
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  engine_->RunFrames(1);
  // OnUpdate is in the journal although it threw, and OnBack follows it in the same frame: the
  // exception ends the guarded block, not the frame, and the back key is handled after that block.
  EXPECT_EQ(journal, (Names{"Lobby.OnUpdate", "Lobby.OnBack"}));
  ASSERT_EQ(log.Count(engine::LogType::Warning), 1);
  EXPECT_NE(log.records[0].text.find("lobby update failed"), std::string::npos);

  engine::Input::InjectKeyUp(engine::KeyCode::Escape);
  journal.clear();
  // With the key released and throws down to 0, the next frame shows a plain update: no second
  // OnBack and no further warning.
  engine_->RunFrames(1);
  EXPECT_EQ(journal, (Names{"Lobby.OnUpdate"}));
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

// The back key is enabled and a recording lobby is showing before the close, so neither of these
// can be the reason for the empty journal.
TEST_F(SystemControlTest, TheBackKeyIsIgnoredWhileTheCoreIsClosed) {
  RecordAll();
  Boot();
  SceneControl::SetIsEnableBackButton(true);
  Switch(SCENE_TYPE::Lobby);
  SystemControl::Close();
  journal.clear();
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  engine_->RunFrames(1);
  EXPECT_TRUE(journal.empty());
}

// Suspend and resume: where the music is only paused, and where the audio
// engine is shut down and restored.
TEST_F(SystemControlTest, SuspendKeepsOrShutsTheAudioByScene) {
  RecordAll();
  Boot();
  // The lobby's music: a real sound file in a music folder of the test's own.
  gn::test::TempFolder music("shell_bgm");
  ASSERT_TRUE(gn::test::WriteTone(music.File("lobby"), 30.0));
  BgmPlayer::SetBgmFolder(music.Uri(""));
  struct Row {
    const char* name;
    SCENE_TYPE scene;
    bool storeOpen;
    bool bootDone;
    bool pauseOnly;
  };
  // The three lobby rows differ only in their flags: an open store or an unfinished boot is enough
  // on its own to keep the engine running, and with neither it is shut down.
  const Row rows[] = {
      {"entry", SCENE_TYPE::Entry, false, true, true},
      {"play loading", SCENE_TYPE::IngameLoading, false, true, true},
      {"play", SCENE_TYPE::Ingame, false, true, true},
      {"store open", SCENE_TYPE::Lobby, true, true, true},
      {"boot not done", SCENE_TYPE::Lobby, false, false, true},
      {"lobby", SCENE_TYPE::Lobby, false, true, false},
      {"music selection", SCENE_TYPE::SelectMusic, false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Neighbouring lobby rows stay in the same scene, and the first row uses the entry scene that
    // Boot() leaves.
    if (SceneControl::SceneId() != row.scene) Switch(row.scene);
    StoreAssist::SetViewingStore(row.storeOpen);
    if (!row.bootDone) NetworkControl::Open();  // the boot sequence starts again
    // Clears what the scene or the row before left playing, so that the counts of 1 below can only
    // mean the track started on the next line.
    BgmPlayer::StopAll();
    ASSERT_NE(BgmPlayer::PlaySingle("lobby", true, 1.0f, true, true), nullptr);
    // Null unless the running scene is a SelectMusicScene, so only the music selection row takes
    // the preview branches below.
    auto* preview = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
    if (preview) preview->PlayPreview();
    journal.clear();

    SystemControl::AppSuspend();
    SystemControl::AppSuspend();  // a second notice changes nothing
    EXPECT_TRUE(SystemControl::IsPaused());
    EXPECT_EQ(Only(journal, ".OnAppSuspend").size(), 1u);
    if (row.pauseOnly) {
      EXPECT_TRUE(TuneWeaveCS::IsActivate());
      EXPECT_EQ(BgmPlayer::Count(), 1);
      EXPECT_EQ(PlayingTracks(), 0);
    } else {
      EXPECT_FALSE(TuneWeaveCS::IsActivate());
      EXPECT_EQ(BgmPlayer::Count(), 0);
    }
    if (preview) {
      EXPECT_FALSE(preview->IsPreviewPlaying());
    }

    SystemControl::AppResume();
    SystemControl::AppResume();
    EXPECT_FALSE(SystemControl::IsPaused());
    EXPECT_TRUE(TuneWeaveCS::IsActivate());
    if (preview) {
      EXPECT_TRUE(preview->IsPreviewPlaying());
    } else {
      EXPECT_EQ(PlayingTracks(), 1);
    }
    // The scene hears of the resume in a frame, not inside AppResume(), so one has to run before
    // the journal is read. A count of 1 shows that the second AppResume() added nothing.
    engine_->RunFrames(1);
    EXPECT_EQ(Only(journal, ".OnAppResume").size(), 1u);
    StoreAssist::SetViewingStore(false);
    // The row with the unfinished boot leaves the boot sequence running; waiting here gives the
    // next row a finished one. For the other rows the condition already holds.
    RunUntil([] { return NetworkControl::IsDone(); });
  }
}

// Resume after time away, in the lobby with a player logged in.
TEST_F(SystemControlTest, ResumeRestartsOrResynchronisesByTheTimeAway) {
  RecordAll();
  Boot();
  UserControl::Open(test::PlayerInDisplayLanguage());
  struct Row {
    const char* name;
    int64_t wallShiftMs;
    bool forced;
    SCENE_TYPE scene;
    bool restarts;
    bool resyncs;
  };
  const Row rows[] = {
      {"1201 s away", 1'201'000, false, SCENE_TYPE::Lobby, true, false},
      {"1199 s away", 1'199'000, false, SCENE_TYPE::Lobby, false, true},
      {"clock moved back", -1'300'000, false, SCENE_TYPE::Lobby, true, false},
      {"forced", 5'000, true, SCENE_TYPE::Lobby, true, false},
      {"a short absence", 5'000, false, SCENE_TYPE::Lobby, false, false},
      {"an hour in the result scene", 3'600'000, false, SCENE_TYPE::Result, false, true},
      {"the entry scene postpones the re-synchronisation", 1'199'000, false, SCENE_TYPE::Entry, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Switch(row.scene);
    SystemControl::SetForcedRestart(row.forced);
    // TimeControl::Refresh raises this number as soon as it is called, so comparing it before and
    // after shows a started synchronisation without waiting for the server.
    int32_t refreshes = TimeControl::RefreshGeneration();
    SystemControl::AppSuspend();
    // The device slept: its wall clock moved, the monotonic clock did not.
    engine::Clock::SetManualWallMillis(engine::Clock::WallMillis() + row.wallShiftMs);
    journal.clear();
    SystemControl::AppResume();

    EXPECT_EQ(Restart::IsRestarting(), row.restarts);
    EXPECT_EQ(TimeControl::RefreshGeneration() != refreshes, row.resyncs);
    // Expected in all rows, the forced one included: the flag is used up by the resume and does
    // not force the next one.
    EXPECT_FALSE(SystemControl::ForcedRestart());
    if (row.restarts) {
      int32_t generation = Restart::Generation();
      RunUntil([] { return !Restart::IsRestarting(); });
      EXPECT_EQ(Restart::Generation(), generation + 1);
      // A restart ends with no player logged in, so the boot and the login are repeated for the
      // rows that follow.
      Boot();
      UserControl::Open(test::PlayerInDisplayLanguage());  // the boot connection closed the player state
      continue;
    }
    if (row.resyncs) {
      // The scene stays suspended until the server has answered.
      EXPECT_TRUE(SceneControl::IsSuspended());
      EXPECT_TRUE(LoadingIndicator::IsTwo());
      RunUntil([] { return !LoadingIndicator::IsTwo(); });
      engine_->RunFrames(1);  // the resume completes in the next frame
      EXPECT_FALSE(NetworkControl::NeedUpdateTimeControl());
    } else {
      engine_->RunFrames(1);
    }
    EXPECT_FALSE(SceneControl::IsSuspended());
    EXPECT_EQ(Only(journal, ".OnAppResume").size(), 1u);
    if (row.scene == SCENE_TYPE::Entry) {
      // The postponed synchronisation stays marked as due, while the rows that synchronised have
      // cleared the mark.
      EXPECT_TRUE(NetworkControl::NeedUpdateTimeControl());
    }
  }
}

TEST_F(SystemControlTest, NoRestartWhileASignInShowsOrBeforeLoginTheClockWaits) {
  RecordAll();
  Boot();
  Switch(SCENE_TYPE::Lobby);
  ASSERT_NE(GoogleSignInControl::Instance(), nullptr);
  GoogleSignInControl::Instance()->SetOpened(true);
  SystemControl::AppSuspend();
  // 5,000,000 ms is 5000 s, far beyond the 1201 s that restart the lobby in the test above, so the
  // absence is not too short to restart.
  engine::Clock::SetManualWallMillis(engine::Clock::WallMillis() + 5'000'000);
  SystemControl::AppResume();
  EXPECT_FALSE(Restart::IsRestarting());
  // Nobody is logged in: the re-synchronisation is postponed.
  EXPECT_TRUE(NetworkControl::NeedUpdateTimeControl());
  // No frame has run since AppResume(), so the scene may still count as suspended; what must not
  // happen is that it is suspended with no resume under way.
  EXPECT_FALSE(SceneControl::IsSuspended() && !SceneControl::IsResumeStart());
}

TEST_F(SystemControlTest, ASoftRestartDropsTheRoutingPopupsItAborts) {
  Boot();
  Switch(SCENE_TYPE::Lobby);
  ApiExceptControl::Except(-6037, nullptr);  // the unrecoverable-error popup restarts when it closes
  ASSERT_TRUE(SystemPopups::IsOpen(SystemPopup::NetworkIrreducibleFailed));
  // Taken before Reset(), so the later checks for generation + 1 count this restart and would
  // notice a second one.
  const int32_t generation = Restart::Generation();
  SystemControl::Reset();
  EXPECT_TRUE(SystemPopups::OpenPopups().empty());
  EXPECT_FALSE(SystemPopups::Answer(true)) << "nothing is left to answer";
  RunUntil([] { return !Restart::IsRestarting(); });
  EXPECT_EQ(Restart::Generation(), generation + 1);
  Boot();
  // Five more frames give a leftover popup callback the chance to ask for another restart before
  // the count is checked again.
  engine_->RunFrames(5);
  EXPECT_FALSE(Restart::IsRestarting());
  EXPECT_EQ(Restart::Generation(), generation + 1) << "one restart only";
  EXPECT_FALSE(Client::instance().isPaused());
}

// SystemControl::Close() is not called here; the core has to close because its entry object goes
// away. The frame lets the destruction take effect before the checks.
TEST_F(SystemControlTest, DestroyingTheEntryObjectOutsideARestartClosesTheCore) {
  Boot();
  engine::Object::Destroy(Startup::Instance()->gameObject());
  engine_->RunFrames(1);
  EXPECT_EQ(Startup::Instance(), nullptr);
  EXPECT_FALSE(SystemControl::IsOpened());
  EXPECT_FALSE(SceneControl::IsOpened());
}

TEST_F(SystemControlTest, NativeMessagesSuspendAndResume) {
  Boot();
  engine::GameObject* game = Startup::Instance()->gameObject();
  struct Row {
    const char* text;
    bool paused;
  };
  // The order matters, as a row starts from the state the row before left. "x" has no onPause and
  // keeps the true of the first row; "x?onPause" has the name without a value and keeps the false
  // of the third. The last row finds the parameter behind another one and pauses again.
  const Row rows[] = {
      {"x?onPause=true", true}, {"x", true}, {"x?other=1&onPause=false", false}, {"x?onPause", false},
      {"gn://app?a=b&onPause=true", true},
  };
  for (const Row& row : rows) {
    game->SendMessage("OnMessage", row.text);
    EXPECT_EQ(SystemControl::IsPaused(), row.paused) << row.text;
  }
}

}  // namespace
}  // namespace gn::shelltest
