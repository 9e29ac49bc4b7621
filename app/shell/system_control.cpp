/*
 * Opens, runs and closes the game's core from ordered tables of named steps. Open closes a session
 * still open and then runs the open steps, one of which runs the nested framework table; Close
 * does the same with the close tables. Update runs the frame steps while the core is open.
 * AppSuspend notes the time and quiets the audio; AppResume brings the audio back and then
 * restarts the game, leaves the rest to a time check, or resumes the scene. All of this shares one
 * SystemState, and the order within the tables matters because later steps rely on earlier ones.
 */
#include "app/shell/system_control.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <utility>

#include "app/shell/debug_control.h"
#include "app/shell/network_control.h"
#include "app/shell/restart.h"
#include "app/shell/scene_control.h"
#include "app/shell/shell_hooks.h"
#include "app/shell/system_popups.h"
#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "app/sprite_ui/core/www_texture_loader.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/kit/quarn_extension.h"
#include "client/cipher.h"
#include "client/cipher_key_source.h"
#include "client/cipher_simple.h"
#include "data/asset/asset_control.h"
#include "data/cdn/www_file.h"
#include "data/locale_control.h"
#include "engine/device/android_bridge.h"
#include "engine/device/folders.h"
#include "engine/input/input.h"
#include "engine/log/logger.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "features/account/login/social_sign_in_control.h"
#include "features/account/player/user_control.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/select_music/select_music_scene.h"
#include "features/store/store_assist.h"
#include "foundation/broadcast_keys.h"
#include "foundation/network_status_check.h"
#include "foundation/type_name.h"
#include "foundation/uri_helpers.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "native/audio/tune_weave_cs.h"
#include "native/bridge/gn_native.h"
#include "native/bridge/link_port_cs.h"
#include "native/chart_sequencer/qsv_context.h"
#include "services/ad/ad_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

// One instance for the whole process. Closing clears isOpened, isOpenedFramework and
// forcedRestart; the pause flag, the delay and the file settings keep their values into the next
// session.
struct SystemState {
  bool isOpened = false;
  bool isOpenedFramework = false;
  bool isPaused = false;
  DateTime restartTimer = TimeControl::DeviceUtcNow();
  // Seconds away from the game before a resume restarts it: 1200 s is 20 minutes.
  float restartDelay = 1200.0f;
  bool forcedRestart = false;
  int32_t baseSoundFile = 4;
  int32_t saveSoundFile = 25;
  int32_t saveNewsFile = 14;
  std::function<void(std::string_view)> observer;  // tests only (shell_hooks)
};

SystemState& State() {
  static SystemState state;
  return state;
}

constexpr int32_t kMemoryCacheEntries = 2048;
constexpr int64_t kMemoryCacheBytes = 64LL * 1024 * 1024;

// The observer hears a step's name before the step runs, so a step that throws has still been
// reported. An exception leaves the loop and the remaining steps do not run.
template <class Row>
void RunSteps(std::span<const Row> steps) {
  for (const Row& step : steps) {
    if (State().observer) State().observer(step.name);
    step.run();
  }
}

// A folder of the package's media as a file URL ("file:///..."): under the
// persistent data folder when the package keeps its media in an expansion
// file (start-up has copied them out), else in the package's built-in folder.
std::string MediaFolderUrl(std::string_view folder) {
  const std::string& root = AssetControl::IsAndroidOBBPath() ? engine::Folders::DataPath() : engine::Folders::BuiltInPath();
  std::string path = (std::filesystem::path(root) / folder).generic_string();
  // Joining the paths adds no slash at the end: root "/data" and folder "bgm" give "/data/bgm",
  // which becomes "/data/bgm/" here.
  if (!path.ends_with('/')) path += '/';
  return MakeFileUrl::Rebuild(path, true);
}

void AudioLog(const std::string& text) { engine::Logger::Log(engine::LogType::Log, text); }
void AudioWarning(const std::string& text) { engine::Logger::Log(engine::LogType::Warning, text); }

// The ciphers open without a usable key as well (every request then fails with
// the cipher's error), so a missing or wrong-sized key is said once, clearly,
// at start-up. The text names the setting, never the value.
void ReportCipherKeyProblem() {
  if (auto problem = CipherKeySource::Problem())
    engine::Logger::Log(engine::LogType::Error, std::string(SystemControl::CLASSNAME) + ": " + *problem);
}

bool IsSelectMusic(SCENE_TYPE type) { return type == SCENE_TYPE::SelectMusic || type == SCENE_TYPE::SelectMusicNova; }

SelectMusicScene* CurrentSelectMusic() {
  if (!IsSelectMusic(SceneControl::SceneId())) return nullptr;
  // Null as well when the scene id is already set but the scene object is absent or of another
  // type, so callers must test the result.
  return dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
}

void LogFrameFailure(std::exception_ptr error) {
  engine::Logger::Log(engine::LogType::Warning, FailureText(error));
}

// What an error-log entry reports of the running game.
void InstallDebugStateSource() {
  // The callbacks capture nothing and read the controls when they are called, so an entry shows
  // the state at that moment and not at installation. The cache and worker callbacks return
  // nullopt when there is nothing to report on.
  DebugControl::StateSource source;
  source.versionStringDevelopment = [] { return VersionControl::VersionStringDevelopment(); };
  source.installedAssetVersion = [] { return AssetControl::InstalledAssetVersion(); };
  source.sceneName = [] { return std::string(SceneTypeName(SceneControl::SceneId())); };
  source.restartGeneration = [] { return Restart::Generation(); };
  source.ramCache = []() -> std::optional<DebugControl::RamCacheState> {
    const WWWFile::Cache* cache = WWWFile::RamCacheMap();
    if (!cache) return std::nullopt;
    return DebugControl::RamCacheState{cache->WeightCurrent(), cache->Count(), cache->CommitCount()};
  };
  source.loadWorkers = []() -> std::optional<std::vector<std::optional<DebugControl::LoadWorkerState>>> {
    const auto reports = WWWFile::LoadWorkerReports();
    if (!reports) return std::nullopt;
    std::vector<std::optional<DebugControl::LoadWorkerState>> out;
    for (const auto& report : *reports) out.push_back(DebugControl::LoadWorkerState{report.state, report.queued});
    return out;
  };
  source.soloCount = [] { return WWWFile::SoloLoadCount(); };
  DebugControl::SetStateSource(std::move(source));
}

constexpr SystemStep kOpenSteps[] = {
    {"LocaleControl.Open", [] { LocaleControl::Open(); }},
    {"TopViewControl.Open",
     [] {
       // The top view may not exist at this point; the step then does nothing.
       if (TopViewControl* top = TopViewControl::Instance()) top->Open();
     }},
    {"TrackingControl.Open", [] { TrackingControl::Open(VersionControl::VersionString()); }},
    {"OpenFramework", [] { SystemControl::OpenFramework(); }},
    {"VersionControl.Open",
     [] {
       VersionControl::Open();
       WWWFile::Location::SetBuiltInVersion(VersionControl::VersionBuiltIn());
     }},
    {"DebugControl.Open",
     [] {
       InstallDebugStateSource();
       DebugControl::Open();
     }},
    {"NetworkControl.Open", [] { NetworkControl::Open(); }},
    {"SceneControl.Open", [] { SceneControl::Open(); }},
    // After SceneControl.Open, which clears the listeners.
    {"SceneControl.ChangingListener",
     [] { SceneControl::SetChangingListener([] { NetworkControl::CheckTimeSync(); }); }},
};

// The audio engine starts before the two players that are created on top of it. GNNative.Setup,
// LinkPortCS.Open and pthread_win.Setup have no counterpart in the close table, so they meet their
// own earlier run when the core is opened again.
constexpr SystemStep kFrameworkOpenSteps[] = {
    {"GNNative.Setup", [] { GNNative::Setup(); }},
    // The system bridge opens here (once per process; a scene's bridge
    // component may have opened it already), before the version control reads
    // the bundle values from it.
    {"LinkPortCS.Open", [] { LinkPortCS::Open(); }},
    {"Cipher.open",
     [] {
       ReportCipherKeyProblem();
       Cipher::open();
     }},
    {"CipherSimple.open", [] { CipherSimple::open(); }},
    {"pthread_win.Setup", [] { pthread_win::Setup(); }},
    {"TuneWeaveCS.StartUp", [] { TuneWeaveCS::StartUp(&AudioLog, &AudioWarning, &AudioWarning); }},
    {"BgmPlayer.Create", [] { BgmPlayer::Create(MediaFolderUrl("bgm")); }},
    {"SoundFx.Create", [] { SoundFx::Create(MediaFolderUrl("soundfx")); }},
    {"qsv.qsv_open", [] { QSV::qsv::qsv_open(2, 2, 2); }},
    {"QsvContext.OpenJni", [] { QSV::QsvContext::OpenJni(engine::AndroidBridge::kPlayerClass); }},
    {"WWWFile.Capacity",
     [] {
       WWWFile::SetCapacity(kMemoryCacheEntries);
       WWWFile::SetMemoryCapacity(kMemoryCacheBytes);
       // Texture widgets of the sprite kit load their pictures through the CDN loader.
       WWWTextureLoader::Register();
     }},
};

// The music files go first, while the asset control can still name its sound directory.
// DebugControl closes last and so stays open while the other steps run.
constexpr SystemStep kCloseSteps[] = {
    {"AssetControl.DeleteMusicFile",
     [] {
       if (AssetControl::IsOpened()) AssetControl::DeleteMusicFile(AssetControl::SoundDirectory());
     }},
    {"SystemControl.IsOpened",
     [] {
       // Cleared early, so a Close called from a later step returns at once instead of running the
       // table a second time. Dropping forcedRestart keeps an old request from restarting the next
       // session.
       State().isOpened = false;
       State().forcedRestart = false;
     }},
    {"AssetControl.Close",
     [] {
       // No step in the open tables opens the asset control, so the core can be closed before that
       // has happened; the storages are closed in either case.
       if (AssetControl::IsOpened())
         AssetControl::Close();
       else
         AssetControl::CloseAssetStorages();
     }},
    {"SceneControl.Close", [] { SceneControl::Close(); }},
    {"NetworkControl.Close", [] { NetworkControl::Close(); }},
    {"LocaleControl.Close", [] { LocaleControl::Close(); }},
    {"CloseFramework", [] { SystemControl::CloseFramework(); }},
    {"DebugControl.Close", [] { DebugControl::Close(); }},
};

// Largely the reverse of opening: the players are destroyed before the audio engine is stopped and
// cleaned up. Unloading unused assets comes last, when the steps above have let go of what they
// held.
constexpr SystemStep kFrameworkCloseSteps[] = {
    {"WWWFile.Terminate",
     [] {
       // The texture widgets load through WWWFile, so their loader is withdrawn before WWWFile
       // shuts down.
       WWWTextureLoader::Unregister();
       WWWFile::Terminate();
     }},
    {"QsvContext.CloseJni", [] { QSV::QsvContext::CloseJni(); }},
    {"qsv.qsv_close", [] { QSV::qsv::qsv_close(); }},
    {"SoundFx.Destroy", [] { SoundFx::Destroy(); }},
    {"BgmPlayer.Destroy", [] { BgmPlayer::Destroy(); }},
    {"TuneWeaveCS.StopAll", [] { TuneWeaveCS::StopAll(); }},
    {"TuneWeaveCS.CleanUp", [] { TuneWeaveCS::CleanUp(); }},
    {"Cipher.close", [] { Cipher::close(); }},
    {"CipherSimple.close", [] { CipherSimple::close(); }},
    {"UnloadUnusedAssets", [] { engine::Resources::UnloadUnusedAssets(); }},
};

// The last field, outsidePlay, marks steps skipped during the Ingame scene; there just the audio
// engine and the scene itself are updated. SceneControl comes last, so the scene sees loads and
// audio already advanced for this frame.
constexpr SystemControl::FrameStep kFrameSteps[] = {
    {"TuneWeaveCS.Update", [] { TuneWeaveCS::Update(engine::Time::deltaTime()); }, false},
    {"WWWFile.Update", [] { WWWFile::Update(); }, true},
    {"BgmPlayer.Update", [] { BgmPlayer::Update(); }, true},
    {"UserControl.UpdateHeadphone", [] { UserControl::UpdateHeadphone(); }, true},
    {"SceneControl.Update", [] { SceneControl::Update(); }, false},
};

}  // namespace

std::span<const SystemStep> SystemControl::OpenSteps() { return kOpenSteps; }
std::span<const SystemStep> SystemControl::CloseSteps() { return kCloseSteps; }
std::span<const SystemStep> SystemControl::FrameworkOpenSteps() { return kFrameworkOpenSteps; }
std::span<const SystemStep> SystemControl::FrameworkCloseSteps() { return kFrameworkCloseSteps; }
std::span<const SystemControl::FrameStep> SystemControl::FrameSteps() { return kFrameSteps; }

void SystemControl::Open() {
  // Does nothing on a first start. After a restart the old session is still open, because
  // Startup::OnDestroy leaves it so, and it is torn down here.
  Close();
  // Set before the steps run, so that if one throws, a later Close still tears down what was
  // opened.
  State().isOpened = true;
  RunSteps(OpenSteps());
}

void SystemControl::OpenFramework() {
  RunSteps(FrameworkOpenSteps());
  // Set after the steps and cleared before the closing ones, so it reads true only while the whole
  // framework is up.
  State().isOpenedFramework = true;
}

void SystemControl::Close() {
  if (!State().isOpened) return;
  RunSteps(CloseSteps());
}

void SystemControl::CloseFramework() {
  State().isOpenedFramework = false;
  RunSteps(FrameworkCloseSteps());
}

void SystemControl::Start(SCENE_TYPE sceneType) { SceneControl::OpenScene(sceneType); }

void SystemControl::Update() {
  // Network and time are updated even while the core is closed.
  NetworkControl::Update();
  TimeControl::Update();
  if (!State().isOpened) return;
  // A step that throws ends this frame's steps with a logged warning; the next frame starts again
  // from the first step.
  try {
    // Read once, so a scene change made by a step affects the skipping from the next frame on.
    bool inPlay = SceneControl::SceneId() == SCENE_TYPE::Ingame;
    for (const FrameStep& step : FrameSteps()) {
      if (step.outsidePlay && inPlay) continue;
      if (State().observer) State().observer(step.name);
      step.run();
    }
  } catch (...) {
    LogFrameFailure(std::current_exception());
  }
  // Outside the try block, so the key still works in a frame whose steps failed.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) SceneControl::Back();
}

// True where music is only paused on suspend and not stopped, which includes any time the network
// is still busy. Suspend and resume each ask afresh, so the two answers can differ, for example
// when a request finishes in between.
bool SystemControl::IsMusicKeepingState() {
  SCENE_TYPE scene = SceneControl::SceneId();
  return StoreAssist::IsViewingStore() || scene == SCENE_TYPE::IngameLoading || scene == SCENE_TYPE::Ingame ||
         scene == SCENE_TYPE::Entry || !NetworkControl::IsDone();
}

void SystemControl::AppSuspend() {
  auto& s = State();
  // The engine's pause event and the native message can both report one pause; the second must not
  // move restartTimer forward and shorten the measured absence.
  if (s.isPaused) return;
  s.isPaused = true;
  s.restartTimer = TimeControl::DeviceUtcNow();
  if (IsMusicKeepingState()) {
    BgmPlayer::PauseAll();
  } else {
    if (SelectMusicScene* scene = CurrentSelectMusic()) scene->StopPreview();
    // The players stop while the audio engine is still active, and only then is it terminated.
    if (TuneWeaveCS::IsActivate()) {
      BgmPlayer::StopAll();
      TuneWeaveCS::TerminateTnwv();
    }
  }
  SceneControl::AppSuspend();
}

void SystemControl::AppResume() {
  auto& s = State();
  if (!s.isPaused) return;
  s.isPaused = false;
  if (!IsMusicKeepingState()) {
    // The engine is still active if the suspend only paused the music, so it is initialized just
    // when it was really terminated.
    if (!TuneWeaveCS::IsActivate()) TuneWeaveCS::InitTnwv();
    // One source is started: the song preview in music selection, else the store's audio if a
    // store object exists, else the saved background music.
    if (SelectMusicScene* scene = CurrentSelectMusic())
      scene->PlayPreview();
    else if (StoreAssist* store = StoreAssist::Instance())
      store->ResetAudio();
    else
      BgmPlayer::PlaySaveBgm(0.7f);
  }
  BgmPlayer::ResumeAll(false);
  if (BgmPlayer::IsBluetoothSync()) BgmPlayer::SetVolume(0.0f);
  // A restart takes precedence over the time check, and either one returning true ends the resume
  // here, so the current scene is not told to resume.
  if (CheckRestart()) return;
  if (NetworkControl::CheckTimeSync()) return;
  SceneControl::AppResume();
}

bool SystemControl::CheckRestart() {
  auto& s = State();
  SCENE_TYPE scene = SceneControl::SceneId();
  // No restart during an ad, a sign-in, play, its loading or the result scene. A forced request
  // stays set and is honoured by a later check, while a long absence is not remembered once the
  // next suspend stamps a new time.
  if (ADControl::CheckShowingAd() || GoogleSignInControl::IsSignInOpened() ||
      FacebookControl::IsSignInOpened() || scene == SCENE_TYPE::Ingame || scene == SCENE_TYPE::IngameLoading ||
      scene == SCENE_TYPE::Result)
    return false;
  // Absolute: a clock set back counts as well as one set forward.
  float away = std::fabs(static_cast<float>(
      static_cast<double>(TimeControl::DeviceUtcNow().Ticks() - s.restartTimer.Ticks()) / kTicksPerSecond));
  // Left at 12:00:00 and back with the clock at 11:30:00 gives -1800 s, so 1800 > 1200 restarts.
  // An absence of exactly 1200 s does not.
  if (away > s.restartDelay) {
    Reset();
    return true;
  }
  if (s.forcedRestart) {
    // Cleared before the restart, so one request causes one restart.
    s.forcedRestart = false;
    Reset();
    return true;
  }
  return false;
}

// Takes down what floats above the scenes, loading indicator and popups, before Restart::Open
// begins the new run.
void SystemControl::Reset() {
  LoadingIndicator::Complete();
  StringArrayTunnel::RemoveAll();
  Popup::CloseAll(true);
  // The routing's popups go with the others, their handlers uncalled: an
  // aborted popup gives no result, so nothing answers one after the restart.
  SystemPopups::CloseAll();
  Restart::Open();
}

void SystemControl::Quit() { QuarnExtension::Quit(); }

bool SystemControl::IsOpened() { return State().isOpened; }
bool SystemControl::IsPaused() { return State().isPaused; }
bool SystemControl::IsOpenedFramework() { return State().isOpenedFramework; }
DateTime SystemControl::RestartTimer() { return State().restartTimer; }
float SystemControl::RestartDelay() { return State().restartDelay; }
// Read at the next check. With 0, any measurable absence restarts the game, because the comparison
// is strict.
void SystemControl::SetRestartDelay(float seconds) { State().restartDelay = seconds; }
bool SystemControl::ForcedRestart() { return State().forcedRestart; }
// Only leaves a mark; the restart itself waits for a CheckRestart that gets past the excluded
// scenes.
void SystemControl::SetForcedRestart(bool forced) { State().forcedRestart = forced; }
// The file settings from here on are held and not applied: no step in the tables reads them, and
// closing the core keeps them.
int32_t SystemControl::BaseSoundFile() { return State().baseSoundFile; }
void SystemControl::SetBaseSoundFile(int32_t count) { State().baseSoundFile = count; }
int32_t SystemControl::SaveSoundFile() { return State().saveSoundFile; }
void SystemControl::SetSaveSoundFile(int32_t count) { State().saveSoundFile = count; }
int32_t SystemControl::SaveNewsFile() { return State().saveNewsFile; }
void SystemControl::SetSaveNewsFile(int32_t days) { State().saveNewsFile = days; }

namespace shell_hooks {
// Covers open, close and frame steps alike. An empty function turns the reports off.
void SetStepObserver(std::function<void(std::string_view)> observer) { State().observer = std::move(observer); }
}  // namespace shell_hooks

}  // namespace gn
