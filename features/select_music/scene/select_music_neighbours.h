#pragma once
// What the music selection's state chain and start road ask of the features
// around it, one entry per call. `Game()` fills every entry with the feature
// that owns it; the scene starts with that set. Each entry that takes a
// callback calls it exactly once on every path, failures included.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/scene.h"
#include "app/shell/scene_type.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/select_music/catalogue/music_control.h"

namespace gn {

struct SelectMusicNeighbours {
  using Done = std::function<void()>;
  using Code = std::function<void(int32_t)>;
  using MusicPtr = std::shared_ptr<MusicControl::Data>;
  // progress, isDone, isFailed
  using Progress = std::function<void(float, bool, bool)>;

  std::function<void(Done)> takeHeadphone;
  std::function<void(int32_t topic, Done)> help;
  // The favourites request; answers the result code.
  std::function<void(Code)> getFavorites;
  // Before the scene closes: the favourite changes not sent yet.
  std::function<void()> sendFavorites;
  std::function<void(bool active)> indicator;
  std::function<void(const std::string& sound)> playSound;
  std::function<bool()> isTutorialCompleted;
  std::function<int32_t()> headphones;
  std::function<void(Done)> openHeadphoneShortage;
  std::function<void()> trackLackHeadphone;
  std::function<void(int32_t tab)> openStore;
  std::function<bool()> isDownloadable;
  std::function<void(MusicPtr, Progress)> downloadMusic;
  // The summary ranking of a song; calls back the ranking (empty when its
  // file could not be had).
  using Ranking = std::shared_ptr<MusicRankingControl::Data>;
  std::function<void(int16_t musicCode, bool needRequest, std::function<void(Ranking)>)> loadRanking;
  std::function<void(Done)> playConsumeTicket;
  std::function<void(float seconds, Done)> fadeOut;
  std::function<void()> fadeClose;
  std::function<void(int32_t sceneType)> openMovie;
  std::function<void()> closeMovie;
  std::function<void(Done)> openDownloadFailed;
  std::function<void()> startServerNotice;
  std::function<void()> prepareLists;  // the display list, unlock mission, monthly check
  std::function<std::string(int32_t code)> text;
  using Flag = std::function<void(bool)>;
  // A popup of the popup texts; calls back whether OK was pressed.
  std::function<void(int32_t popupCode, Flag)> openLocalePopup;
  // Gives the challenge up; calls back whether the server took it (the
  // mission is cleared then), on failure too.
  std::function<void(Flag)> giveUpChallenge;
  // Leaves the scene for another (refused while the scene is locked); the
  // callback runs once the other scene has opened.
  std::function<void(Scene&, SCENE_TYPE, Done)> openScene;

  static SelectMusicNeighbours Game();
};

}  // namespace gn
