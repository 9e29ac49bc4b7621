#include "app/shell/system_control.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/cipher.h"
#include "app/shell/debug_control.h"
#include "app/shell/network_control.h"
#include "app/shell/shell_test_support.h"
#include "app/shell/startup.h"
#include "app/shell/time_control.h"
#include "data/cdn/www_file.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/core/test_support.h"
#include "engine/time/clock.h"
#include "features/account/entry_scene.h"
#include "features/lobby/top_view_control.h"
#include "native/link_port_cs.h"
#include "native/qsv.h"
#include "native/sound_fx.h"
#include "native/tune_weave_cs.h"
#include "services/tracking_control.h"

namespace gn::shelltest {
namespace {

using Names = std::vector<std::string>;

class SystemControlTest : public ShellTest {
 protected:
  void Observe() {
    SystemControl::SetStepObserver([this](std::string_view name) { steps.emplace_back(name); });
  }
  Names steps;
};

const Names kOpenOrder = {
    "LocaleControl.Open", "TopViewControl.Open", "TrackingControl.Open", "OpenFramework", "GNNative.Setup",
    "LinkPortCS.Open", "Cipher.open", "CipherSimple.open", "pthread_win.Setup", "TuneWeaveCS.StartUp",
    "BgmPlayer.Create", "SoundFx.Create", "qsv.qsv_open", "QsvContext.OpenJni", "WWWFile.Capacity",
    "VersionControl.Open", "DebugControl.Open", "NetworkControl.Open", "SceneControl.Open",
    "SceneControl.ChangingListener",
};

const Names kCloseOrder = {
    "AssetControl.DeleteMusicFile", "SystemControl.IsOpened", "AssetControl.Close", "SceneControl.Close",
    "NetworkControl.Close", "LocaleControl.Close", "CloseFramework", "WWWFile.Terminate", "QsvContext.CloseJni",
    "qsv.qsv_close", "SoundFx.Destroy", "BgmPlayer.Destroy", "TuneWeaveCS.StopAll", "TuneWeaveCS.CleanUp",
    "Cipher.close", "CipherSimple.close", "UnloadUnusedAssets", "DebugControl.Close",
};

// The steps of the open and close lists, without the frame steps.
Names WithoutFrameSteps(const Names& names) {
  Names out;
  for (auto& n : names) {
    bool frame = false;
    for (auto& f : SystemControl::FrameSteps()) frame |= f.name == n;
    if (!frame) out.push_back(n);
  }
  return out;
}

TEST_F(SystemControlTest, FirstFrameOpensEveryControlInOrderThenTheEntryScene) {
  Observe();
  engine_->RunFrames(1);
  EXPECT_EQ(WithoutFrameSteps(steps), kOpenOrder);

  EXPECT_TRUE(SystemControl::IsOpened());
  EXPECT_TRUE(SystemControl::IsOpenedFramework());
  EXPECT_TRUE(LocaleControl::IsOpened());
  EXPECT_TRUE(TopViewControl::Instance()->IsOpened());
  EXPECT_EQ(TrackingControl::VersionString(), "1.4.11");
  EXPECT_TRUE(Cipher::isOpened());
  EXPECT_TRUE(LinkPortCS::lnkp_is_opened());  // opened before the ciphers read their key
  EXPECT_TRUE(TuneWeaveCS::IsActivate());
  EXPECT_EQ(BgmPlayer::Folder().substr(0, 8), "file:///");
  EXPECT_EQ(BgmPlayer::Folder().substr(BgmPlayer::Folder().size() - 4), "bgm/");
  EXPECT_EQ(SoundFx::Folder().substr(SoundFx::Folder().size() - 8), "soundfx/");
  EXPECT_TRUE(qsv::IsOpened() && QsvContext::IsJniOpened());
  EXPECT_EQ(WWWFile::Capacity(), 2048);
  EXPECT_EQ(WWWFile::MemoryCapacity(), 67108864);
  EXPECT_TRUE(DebugControl::IsOpened());
  EXPECT_TRUE(NetworkControl::IsOpened());
  EXPECT_TRUE(SceneControl::IsOpened());
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Entry);

  Boot();
  EXPECT_NE(dynamic_cast<EntryScene*>(SceneControl::SceneInstance()), nullptr);
  EXPECT_FALSE(SceneControl::IsEnableBackButton());  // the entry scene turns the back key off
}

TEST_F(SystemControlTest, CloseRunsItsOrderOnceAndOpeningAgainClosesFirst) {
  Boot();
  Observe();
  SystemControl::Open();
  Names expected = kCloseOrder;
  expected.insert(expected.end(), kOpenOrder.begin(), kOpenOrder.end());
  EXPECT_EQ(steps, expected);

  steps.clear();
  SystemControl::Close();
  SystemControl::Close();  // a closed core closes nothing
  EXPECT_EQ(steps, kCloseOrder);
  EXPECT_FALSE(SystemControl::IsOpened());
  EXPECT_FALSE(SystemControl::IsOpenedFramework());
  EXPECT_FALSE(SceneControl::IsOpened());
  EXPECT_FALSE(NetworkControl::IsOpened());
  EXPECT_FALSE(LocaleControl::IsOpened());
  EXPECT_FALSE(TuneWeaveCS::IsStartedUp());
  EXPECT_FALSE(BgmPlayer::IsCreated());
  EXPECT_FALSE(qsv::IsOpened());
  EXPECT_FALSE(Cipher::isOpened());
  EXPECT_FALSE(DebugControl::IsOpened());
  // The top bar, analytics and the version stay as they are.
  EXPECT_TRUE(TopViewControl::Instance()->IsOpened());
  EXPECT_TRUE(TrackingControl::IsOpened());
  EXPECT_TRUE(LinkPortCS::lnkp_is_opened());
}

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
    Switch(row.scene);
    Observe();
    engine_->RunFrames(1);
    EXPECT_EQ(steps, row.frame) << SceneNameOf(row.scene);
    SystemControl::SetStepObserver({});
    steps.clear();
  }
}

TEST_F(SystemControlTest, AThrownSceneUpdateIsAWarningAndTheBackKeyStillWorks) {
  int throws = 1;
  SceneControl::SetFactory(SCENE_TYPE::Lobby, [this, &throws] {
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
  EXPECT_EQ(journal, (Names{"Lobby.OnUpdate", "Lobby.OnBack"}));
  ASSERT_EQ(log.Count(engine::LogType::Warning), 1);
  EXPECT_NE(log.records[0].text.find("lobby update failed"), std::string::npos);

  engine::Input::InjectKeyUp(engine::KeyCode::Escape);
  journal.clear();
  engine_->RunFrames(1);
  EXPECT_EQ(journal, (Names{"Lobby.OnUpdate"}));
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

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
  struct Row {
    const char* name;
    SCENE_TYPE scene;
    bool storeOpen;
    bool bootDone;
    bool pauseOnly;
  };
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
    if (SceneControl::SceneId() != row.scene) Switch(row.scene);
    StoreAssist::SetViewingStore(row.storeOpen);
    if (!row.bootDone) NetworkControl::Open();  // the boot sequence starts again
    BgmPlayer::StopAll();
    ASSERT_TRUE(BgmPlayer::Play("lobby", 1.0f));
    auto* preview = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
    if (preview) preview->PlayPreview();
    journal.clear();

    SystemControl::AppSuspend();
    SystemControl::AppSuspend();  // a second notice changes nothing
    EXPECT_TRUE(SystemControl::IsPaused());
    EXPECT_EQ(Only(journal, ".OnAppSuspend").size(), 1u);
    if (row.pauseOnly) {
      EXPECT_TRUE(TuneWeaveCS::IsActivate());
      EXPECT_EQ(BgmPlayer::TrackCount(), 1u);
      EXPECT_EQ(BgmPlayer::PlayingCount(), 0u);
    } else {
      EXPECT_FALSE(TuneWeaveCS::IsActivate());
      EXPECT_EQ(BgmPlayer::TrackCount(), 0u);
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
      EXPECT_EQ(BgmPlayer::PlayingCount(), 1u);
    }
    engine_->RunFrames(1);
    EXPECT_EQ(Only(journal, ".OnAppResume").size(), 1u);
    StoreAssist::SetViewingStore(false);
    RunUntil([] { return NetworkControl::IsDone(); });
  }
}

// Resume after time away, in the lobby with a player logged in.
TEST_F(SystemControlTest, ResumeRestartsOrResynchronisesByTheTimeAway) {
  RecordAll();
  Boot();
  UserControl::Open();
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
    int32_t refreshes = TimeControl::RefreshGeneration();
    SystemControl::AppSuspend();
    // The device slept: its wall clock moved, the monotonic clock did not.
    engine::Clock::SetManualWallMillis(engine::Clock::WallMillis() + row.wallShiftMs);
    journal.clear();
    SystemControl::AppResume();

    EXPECT_EQ(Restart::IsRestarting(), row.restarts);
    EXPECT_EQ(TimeControl::RefreshGeneration() != refreshes, row.resyncs);
    EXPECT_FALSE(SystemControl::ForcedRestart());
    if (row.restarts) {
      int32_t generation = Restart::Generation();
      RunUntil([] { return !Restart::IsRestarting(); });
      EXPECT_EQ(Restart::Generation(), generation + 1);
      Boot();
      UserControl::Open();  // the boot connection closed the player state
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
      EXPECT_TRUE(NetworkControl::NeedUpdateTimeControl());
    }
  }
}

TEST_F(SystemControlTest, NoRestartWhileASignInShowsOrBeforeLoginTheClockWaits) {
  RecordAll();
  Boot();
  Switch(SCENE_TYPE::Lobby);
  GoogleSignInControl::Instance().SetOpened(true);
  SystemControl::AppSuspend();
  engine::Clock::SetManualWallMillis(engine::Clock::WallMillis() + 5'000'000);
  SystemControl::AppResume();
  EXPECT_FALSE(Restart::IsRestarting());
  // Nobody is logged in: the re-synchronisation is postponed.
  EXPECT_TRUE(NetworkControl::NeedUpdateTimeControl());
  EXPECT_FALSE(SceneControl::IsSuspended() && !SceneControl::IsResumeStart());
}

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
