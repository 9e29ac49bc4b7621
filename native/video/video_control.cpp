/*
 * Maps movie keys to file URLs and plays the chosen one by alternating between player slots 0 and
 * 1. Awake publishes the control, Start fills the table and opens the main movie, and each later
 * Open goes through SwitchTo, which loads the file on the next slot. That player's first-frame
 * event then moves the display over and flips the current index. The sources and the published
 * control are shared by the whole process. BackgroundVideo, at the end, keeps a separate registry
 * and shares nothing with the control.
 */
#include "native/video/video_control.h"

#include <filesystem>
#include <stdexcept>

#include "engine/device/folders.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/uri_helpers.h"

namespace gn {
namespace {

// The sources live here and not in a control, so they can be set before one exists and stay set
// after it is gone.
struct Shared {
  VideoControl::Sources sources;
  VideoControl* instance = nullptr;
};

Shared& S() {
  static Shared shared;
  return shared;
}

// Without a source the quality counts as normal.
bool IsLowQuality() { return S().sources.IsLowQuality && S().sources.IsLowQuality(); }

// The index is the MOVIE_TYPE value, so slot 10 is the arena lobby; slots with an empty name keep
// an empty path.
std::array<std::string, 11> VideoPaths() {
  if (S().sources.VideoPaths) return S().sources.VideoPaths();
  static const char* const names[11] = {"", "main.webm", "easy.webm", "normal.webm", "hard.webm",
                                        "nova_league_lobby.webm", "nova_league_music.webm", "", "", "",
                                        "arena_league_lobby.webm"};
  std::array<std::string, 11> paths;
  for (size_t i = 0; i < paths.size(); ++i)
    if (*names[i] != '\0') paths[i] = engine::Folders::DataPath() + "/gn/video/" + names[i];
  return paths;
}

std::string VideoBuiltin() {
  if (S().sources.VideoBuiltin) return S().sources.VideoBuiltin();
  return engine::Folders::BuiltInPath() + "/video/main_24.webm";
}

// The local path of a file URL: every "file://" taken out.
std::string LocalPath(std::string uri) {
  const std::string scheme = "file://";
  for (size_t at = uri.find(scheme); at != std::string::npos; at = uri.find(scheme)) uri.erase(at, scheme.size());
  return uri;
}

}  // namespace

void VideoControl::SetSources(Sources sources) { S().sources = std::move(sources); }

VideoControl::VideoControl(std::vector<std::unique_ptr<engine::VideoPlayer>> mediaPlayer,
                           std::unique_ptr<engine::VideoDisplay> display)
    : mediaPlayer_(std::move(mediaPlayer)), display_(std::move(display)) {}

// A control that woke later may have taken the place, so only its own pointer is cleared;
// OnDestroy follows the same rule.
VideoControl::~VideoControl() {
  if (S().instance == this) S().instance = nullptr;
}

VideoControl* VideoControl::Instance() { return S().instance; }

void VideoControl::Awake() {
  S().instance = this;
  focused_ = -1;
  if (!display_) Ext::DebugX::LogError("VideoControl.targetRectTransform is null!!");
}

// AddUri throws on a key already present, so a second Start needs OnDestroy or ClearUris before
// it.
void VideoControl::Start() {
  const std::array<std::string, 11> paths = VideoPaths();
  for (int32_t key = 1; key <= 10; ++key)
    AddUri(key, MakeFileUrl::Rebuild(paths[static_cast<size_t>(key)], false), Format("gn/video/{0}.a.webm", key));
  SetDefaultUri(MakeFileUrl::Rebuild(VideoBuiltin(), false), "video/main_24.webm");
  for (auto& player : mediaPlayer_) {
    if (!player) continue;
    player->SetLooping(true);
    // The handler captures this, which holds because the control owns its players and cannot be
    // copied. It is set before the first Open so that the first frame is not missed.
    player->SetEventHandler([this](engine::VideoPlayer& p, engine::VideoEvent e) {
      if (e == engine::VideoEvent::FirstFrameReady) OnFirstFrameReady(p);
    });
  }
  // With slot 0 as current, the first movie is loaded on slot 1 and becomes visible through the
  // same changeover as later ones.
  currentMediaIndex_ = 0;
  Open(MOVIE_TYPE::Main, true);
}

void VideoControl::Update(double deltaSeconds) {
  for (auto& player : mediaPlayer_)
    if (player) player->Update(deltaSeconds);
  if (display_) display_->Refresh();
}

void VideoControl::OnDestroy() {
  focused_ = -1;
  uriDict_.clear();
  if (S().instance == this) S().instance = nullptr;
}

// An existing entry is never overwritten: emplace leaves it alone and the call throws. ReplaceUri
// is the way to change one.
void VideoControl::AddUri(int32_t key, const std::string& uri, const std::string& fileName) {
  if (!uriDict_.emplace(key, OpenData{uri, fileName}).second)
    throw std::invalid_argument("An item with the same key has already been added. Key: " + std::to_string(key));
}

bool VideoControl::ReplaceUri(int32_t key, const std::string& uri) {
  auto it = uriDict_.find(key);
  if (it == uriDict_.end()) return false;
  // Only the table changes. A movie already open plays on, and opening the focused key again does
  // not read the new address.
  it->second.uri = uri;
  return true;
}

std::optional<std::string> VideoControl::FindUri(int32_t key) const {
  auto it = uriDict_.find(key);
  if (it == uriDict_.end()) return std::nullopt;
  return it->second.uri;
}

void VideoControl::SetDefaultUri(const std::string& uri, const std::string& fileName) {
  uriDefault_ = uri;
  fileDefault_ = fileName;
}

void VideoControl::ClearUris() {
  uriDict_.clear();
  uriDefault_.clear();
  fileDefault_.clear();
}

void VideoControl::Open(int32_t key, bool /*isPrepare*/) {
  if (!HasPlayers()) return;
  VideoControl* instance = Instance();
  // The pause rule runs here on the first open, on the first after Close, and while a video is
  // forced; SwitchTo then clears the force when it loads a movie.
  if ((instance != nullptr && instance->isForcedSetVideo_) || !isInit_) {
    ApplyPauseRule();
    isInit_ = true;
  }
  SwitchTo(key);
}

VideoControl::MOVIE_TYPE VideoControl::GetMovieType(int32_t scene) {
  const Sources& s = S().sources;
  // These two scenes are decided by difficulty alone, before the league and arena sources are
  // asked. Without a difficulty source the value is 0, which gives Easy.
  if (scene == SCENE_ENTRY || scene == SCENE_SELECT_MUSIC) {
    switch (s.SelectedDifficult ? s.SelectedDifficult() : 0) {
      case 1:
        return MOVIE_TYPE::Normal;
      case 2:
        return MOVIE_TYPE::Hard;
      default:
        return MOVIE_TYPE::Easy;
    }
  }
  if (scene == SCENE_SELECT_MUSIC_NOVA) return MOVIE_TYPE::NovaLeagueMusic;
  if (s.IsGlintnovaLeague && s.IsGlintnovaLeague()) return MOVIE_TYPE::NovaLeagueLobby;
  if (s.IsArenaView && s.IsArenaView()) return MOVIE_TYPE::ArenaLeagueLobby;
  return MOVIE_TYPE::Main;
}

void VideoControl::SwitchTo(int32_t key) {
  // The movie of this key is already loaded or loading, so it is only set running again.
  if (key == focused_) {
    Play();
    ApplyPauseRule();
    return;
  }
  std::optional<std::string> uri = FindUri(key);
  // Another key with the same address needs no reload; focused_ then stays on the earlier key.
  if (currentOpenData_ && uri && currentOpenData_->uri == *uri) return;
  // An unknown key throws here, before any member has changed.
  const OpenData& entry = uriDict_.at(key);  // only keys of the table are opened
  focused_ = key;
  isForcedSetVideo_ = false;
  currentOpenData_ = OpenData{entry.uri, entry.fileName};
  // The file that was checked is the one that plays; without it, the built-in movie.
  const std::string local = LocalPath(entry.uri);
  std::error_code ec;
  // The error_code form answers false for a path that cannot be examined, where the other form
  // would throw, so the built-in movie is used.
  const bool present = !local.empty() && std::filesystem::is_regular_file(local, ec);
  const std::string path = present ? local : engine::Folders::BuiltInPath() + "/" + fileDefault_;
  GetNextMediaPlayer()->OpenFile(path, true);
}

// The order matters: the display gets the new player before the old one pauses, and the old one is
// looked up before the index flips. With index 0, slot 1 has just become ready, slot 0 is paused
// and the index becomes 1; flipping first would pause the new movie.
void VideoControl::OnFirstFrameReady(engine::VideoPlayer& player) {
  if (display_) display_->Show(&player);
  if (engine::VideoPlayer* visible = GetCurrentMediaPlayer()) visible->Pause();
  currentMediaIndex_ = GetNextMediaIndex();
  ApplyPauseRule();
}

// Players already in the wanted state are not touched, so a running movie does not jump back to
// its start. In low quality the rewind comes before the pause, which leaves the first frame
// standing.
void VideoControl::ApplyPauseRule() {
  const bool low = IsLowQuality();
  for (auto& player : mediaPlayer_) {
    if (!player || !player->HasMedia()) continue;
    if (low) {
      if (player->IsPlaying()) {
        player->Rewind();
        player->Pause();
      }
    } else if (!player->IsPlaying()) {
      player->Rewind();
      player->Play();
    }
  }
}

bool VideoControl::IsOpened() const { return HasPlayers() && focused_ != -1; }

void VideoControl::Play() {
  if (!IsOpened()) return;
  if (display_ && !display_->IsActive()) display_->SetActive(true);
  engine::VideoPlayer* visible = GetCurrentMediaPlayer();
  // In low quality the display is still activated above, but the movie stays paused.
  if (visible != nullptr && !visible->IsPlaying() && !IsLowQuality()) visible->Play();
}

void VideoControl::Pause() {
  if (!IsOpened()) return;
  engine::VideoPlayer* visible = GetCurrentMediaPlayer();
  if (visible != nullptr && visible->IsPlaying()) visible->Pause();
}

// The index is a player slot, not a movie key; one out of range is ignored, here and in Stop.
void VideoControl::Resume(int32_t activeIndex) {
  if (IsOpened() && activeIndex >= 0 && static_cast<size_t>(activeIndex) < mediaPlayer_.size())
    mediaPlayer_[static_cast<size_t>(activeIndex)]->Play();
}

// Unlike Close, this keeps the focused key, so the control still counts as opened.
void VideoControl::Stop(int32_t activeIndex) {
  if (IsOpened() && activeIndex >= 0 && static_cast<size_t>(activeIndex) < mediaPlayer_.size())
    mediaPlayer_[static_cast<size_t>(activeIndex)]->Stop();
}

void VideoControl::Close() {
  if (!IsOpened()) return;
  if (engine::VideoPlayer* visible = GetCurrentMediaPlayer()) visible->Stop();
  focused_ = -1;
  // Clearing isInit_ makes the next Open apply the pause rule again, and dropping the open data
  // lets the same movie be loaded again instead of being skipped as already open.
  isInit_ = false;
  currentOpenData_.reset();
}

engine::VideoPlayer* VideoControl::GetCurrentMediaPlayer() const {
  // The index is -1 until Start has run, which gives null.
  if (currentMediaIndex_ < 0 || static_cast<size_t>(currentMediaIndex_) >= mediaPlayer_.size()) return nullptr;
  return mediaPlayer_[static_cast<size_t>(currentMediaIndex_)].get();
}

engine::VideoPlayer* VideoControl::GetNextMediaPlayer() const {
  const auto index = static_cast<size_t>(GetNextMediaIndex());
  return index < mediaPlayer_.size() ? mediaPlayer_[index].get() : nullptr;
}

// ---- BackgroundVideo ----

namespace {

// One registry serves the whole process, so the table can be filled and read with no view awake.
struct Registry {
  BackgroundVideo* instance = nullptr;
  std::map<int32_t, std::string> uris;
  std::string uriDefault;
  int32_t focused = -1;
};

Registry& R() {
  static Registry registry;
  return registry;
}

}  // namespace

void BackgroundVideo::AddUri(int32_t key, const std::string& uri) {
  if (!R().uris.emplace(key, uri).second)
    throw std::invalid_argument("An item with the same key has already been added. Key: " + std::to_string(key));
}

bool BackgroundVideo::ReplaceUri(int32_t key, const std::string& uri) {
  auto it = R().uris.find(key);
  if (it == R().uris.end()) return false;
  it->second = uri;
  return true;
}

bool BackgroundVideo::RemoveUri(int32_t key) { return R().uris.erase(key) > 0; }

std::optional<std::string> BackgroundVideo::FindUri(int32_t key) {
  auto it = R().uris.find(key);
  if (it == R().uris.end()) return std::nullopt;
  return it->second;
}

void BackgroundVideo::SetDefaultUri(const std::string& uri) { R().uriDefault = uri; }

void BackgroundVideo::ClearUris() {
  R().uris.clear();
  R().uriDefault.clear();
}

const std::map<int32_t, std::string>& BackgroundVideo::Uris() { return R().uris; }
const std::string& BackgroundVideo::UriDefault() { return R().uriDefault; }
int32_t BackgroundVideo::Focused() { return R().focused; }
void BackgroundVideo::SetFocused(int32_t key) { R().focused = key; }
BackgroundVideo* BackgroundVideo::instance() { return R().instance; }

// The newest view takes over and focus starts at none; the addresses stay as they were.
void BackgroundVideo::Awake() {
  R().instance = this;
  R().focused = -1;
}

void BackgroundVideo::OnDestroy() {
  // A view that has been replaced must not clear the pointer or the focus of its successor.
  if (R().instance != this) return;
  R().instance = nullptr;
  R().focused = -1;
}

}  // namespace gn
