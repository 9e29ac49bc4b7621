#pragma once
// The background movie behind the menus, chosen by the current screen. Two
// players: a new movie is prepared on the hidden one while the visible one
// keeps running, and the display crosses over when the new movie's first
// frame is ready. A missing downloaded file plays the built-in movie; with
// low graphics quality only a still first frame shows.
//
// The scene gives the control its players and display; the shell calls
// Awake, Start, Update (every frame, with the frame's time) and OnDestroy as
// the engine's hooks. What the control reads of the rest of the game comes
// through Sources. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/video/video_player.h"

namespace gn {

class VideoControl {
 public:
  enum class MOVIE_TYPE : int32_t {
    Empty = 0,
    Main = 1,
    Easy = 2,
    Normal = 3,
    Hard = 4,
    NovaLeagueLobby = 5,
    NovaLeagueMusic = 6,
    ArenaLeagueLobby = 10,
    End = 11,
  };

  struct OpenData {
    std::string uri;       // file URL of the movie's local file
    std::string fileName;  // relative to the persistent data folder
  };

  // The neighbours' values the control reads.
  struct Sources {
    std::function<bool()> IsLowQuality;          // Setting.IsLowQuality
    std::function<int32_t()> SelectedDifficult;  // GameControl.SelectedDifficult (EASY 0, NORMAL 1, HARD 2)
    std::function<bool()> IsGlintnovaLeague;     // GameControl.IsGlintnovaLeague
    std::function<bool()> IsArenaView;           // GameControl.IsArenaView
    // AssetPathControl.VIDEO_PATHS and VIDEO_BUILTIN; empty ones take the
    // movie folder of the engine's data folder and built-in folder.
    std::function<std::array<std::string, 11>()> VideoPaths;
    std::function<std::string()> VideoBuiltin;
  };
  static void SetSources(Sources sources);

  // Scene values of SceneControl.SCENE_TYPE that choose a movie.
  static constexpr int32_t SCENE_ENTRY = 1;
  static constexpr int32_t SCENE_SELECT_MUSIC = 7;
  static constexpr int32_t SCENE_SELECT_MUSIC_NOVA = 8;

  VideoControl(std::vector<std::unique_ptr<engine::VideoPlayer>> mediaPlayer,
               std::unique_ptr<engine::VideoDisplay> display);
  ~VideoControl();
  VideoControl(const VideoControl&) = delete;
  VideoControl& operator=(const VideoControl&) = delete;

  // The awake control, or null.
  static VideoControl* Instance();

  // Engine hooks.
  void Awake();
  void Start();
  void Update(double deltaSeconds);
  void OnDestroy();

  // The movie table.
  void AddUri(int32_t key, const std::string& uri, const std::string& fileName);
  bool ReplaceUri(int32_t key, const std::string& uri);
  std::optional<std::string> FindUri(int32_t key) const;
  void SetDefaultUri(const std::string& uri, const std::string& fileName);
  const std::string& UriDefault() const { return uriDefault_; }
  void ClearUris();

  void Open(int32_t key, bool isPrepare);
  void Open(MOVIE_TYPE type, bool isPrepare) { Open(static_cast<int32_t>(type), isPrepare); }
  // Open(SceneControl.SCENE_TYPE): the scene's movie kind.
  void OpenScene(int32_t scene) { Open(GetMovieType(scene), false); }
  static MOVIE_TYPE GetMovieType(int32_t scene);

  bool IsOpened() const;
  void Play();
  void Pause();
  void Show() { Play(); }
  void Hide() { Pause(); }
  void Resume(int32_t activeIndex);
  void Stop(int32_t activeIndex);
  void Close();
  void SetForceVideo(bool val) { isForcedSetVideo_ = val; }

  engine::VideoPlayer* GetCurrentMediaPlayer() const;
  engine::VideoPlayer* GetNextMediaPlayer() const;
  int32_t GetNextMediaIndex() const { return currentMediaIndex_ == 0 ? 1 : 0; }
  int32_t CurrentMediaIndex() const { return currentMediaIndex_; }
  const engine::VideoDisplay* Display() const { return display_.get(); }

  int32_t Focused() const { return focused_; }
  void SetFocused(int32_t key) { focused_ = key; }
  bool IsInit() const { return isInit_; }
  void SetIsInit(bool value) { isInit_ = value; }

 private:
  bool HasPlayers() const { return mediaPlayer_.size() >= 2; }
  void SwitchTo(int32_t key);
  void OnFirstFrameReady(engine::VideoPlayer& player);
  void ApplyPauseRule();

  std::vector<std::unique_ptr<engine::VideoPlayer>> mediaPlayer_;
  std::unique_ptr<engine::VideoDisplay> display_;
  std::map<int32_t, OpenData> uriDict_;
  std::string uriDefault_;
  std::string fileDefault_;
  bool isForcedSetVideo_ = false;
  std::optional<OpenData> currentOpenData_;
  int32_t currentMediaIndex_ = -1;
  bool isInit_ = false;
  int32_t focused_ = -1;
};

// A second, simpler registry of movie addresses on a view; nothing plays it.
class BackgroundVideo {
 public:
  static void AddUri(int32_t key, const std::string& uri);
  static bool ReplaceUri(int32_t key, const std::string& uri);
  static bool RemoveUri(int32_t key);
  static std::optional<std::string> FindUri(int32_t key);
  static void SetDefaultUri(const std::string& uri);
  static void ClearUris();
  static const std::map<int32_t, std::string>& Uris();
  static const std::string& UriDefault();
  static int32_t Focused();
  static void SetFocused(int32_t key);
  static BackgroundVideo* instance();

  // Engine hooks of the view.
  void Awake();
  void OnDestroy();
};

}  // namespace gn
