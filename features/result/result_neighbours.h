#pragma once
// What the result scene's chain asks of the features around it, one entry per
// call. `Game()` fills every entry with the feature that owns it; the scene
// starts with that set. Each entry that takes a callback calls it exactly
// once on every path, failures included.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/scene.h"
#include "app/shell/scene_type.h"
#include "app/ui/popup.h"
#include "client/model/recent_provide.h"
#include "data/cdn/www_file.h"
#include "features/result/rankings/ranking.h"
#include "features/select_music/catalogue/hidden_game_control.h"

namespace gn {

struct NewRecordPopupParams;

// One reward popup of the result's queue.
struct ResultRewardEntry {
  enum class KIND : int32_t { Unlock = 0, Card = 1, Rhythm = 3, Ticket = 4, Special = 7 };
  KIND kind = KIND::Rhythm;
  int32_t icon = 0, title = 0, message = 0, ok = 0;
  bool isStore = false;
  bool gradeUp = true;
  bool adOffer = false;
};

// The leader card shown on the player's league or arena row is to change.
struct ResultLeaderCardChange {
  bool arena = false;
  std::shared_ptr<const Person> player;  // the target row's player
  InventoryControl::CardPtr previous;    // the row's card, none when it had none
  InventoryControl::CardPtr next;        // this play's leader card
  int32_t totalScore = 0;
};

// The weekly rows of the overtaking and the gift popups: the row and how it
// is marked (My 1, Promote 2, Degrade 3, None 0).
struct ResultRankingRow {
  std::shared_ptr<const Ranking> row;
  int32_t type = 0;
};

struct ResultNeighbours {
  using Done = std::function<void()>;
  using Code = std::function<void(int32_t)>;
  using Flag = std::function<void(bool)>;
  using Complete = std::function<void(int32_t code, const std::vector<RecentProvide>& grants, int32_t count)>;

  // The stage completion of the current results record, by league.
  std::function<void(Complete)> completeStage;
  // The failed request's code to the shell's error routing, no callback.
  std::function<void()> routeLastError;
  std::function<void(bool active)> indicator;
  std::function<void(const std::string& sound, float volume)> playSound;
  std::function<void()> playResultMusic;
  std::function<void()> fadeClose;
  std::function<void(float seconds, Done)> fadeOut;
  std::function<std::string(int32_t code)> text;
  // The name of the player's league class (empty until the leagues name them).
  std::function<std::string()> leagueClassName;
  // The engine's clock in seconds (scaled).
  std::function<double()> clock;
  // Preloads pictures (the indicator is the caller's); calls back when done.
  std::function<void(std::vector<std::shared_ptr<WWWFile::DownloadPath>> paths, Done)> preload;
  std::function<void(std::shared_ptr<NewRecordPopupParams>, Done)> openNewRecord;
  std::function<void(Done)> openMonthlyAchievement;
  std::function<void(const ResultLeaderCardChange&, Done)> openLeaderCard;
  // The leader-card popup's parameters for a change: its texts, the target
  // row's player's picture, the row's card and this play's, the player's
  // nickname and the play's score.
  static std::shared_ptr<Popup::Params> LeaderCardParams(const ResultLeaderCardChange& change);
  // Whether a rewarded video could be offered now.
  std::function<bool()> isAdReady;
  // Shows the queue, then the rhythm-point entry; calls back whether the
  // player chose to watch the ad.
  std::function<void(std::vector<ResultRewardEntry> queue, ResultRewardEntry last, Flag watchAd)> openRewards;
  // Plays the ad and asks for its reward; calls back the request's code.
  std::function<void(Code)> getAdReward;
  std::function<void(std::string_view category, std::string_view name, std::string_view parameter1,
                     std::string_view value1Name, int64_t value1, std::string_view value2Name, int64_t value2)>
      track;
  std::function<bool()> isNovaMusicExpired;
  std::function<void(Done)> openNovaExpiredNotice;
  std::function<void(Code)> novaGetRank;
  std::function<void(Code)> weeklyGetRank;
  std::function<std::shared_ptr<const Ranking>()> weeklyMyRanking;
  std::function<const std::vector<std::shared_ptr<Ranking>>&()> weeklyRankingList;
  std::function<std::shared_ptr<const ArenaRanking>()> arenaMyRanking;
  std::function<bool()> isTutorialCompleted;
  std::function<void(const ResultRankingRow& upper, const ResultRankingRow& lower, Done)> openRankingReversal;
  std::function<void(const std::vector<ResultRankingRow>& rows, int32_t headphones, Done)> openGiveHeadphone;
  // The next hidden game of the draw (never the one just played), or none.
  std::function<std::shared_ptr<HiddenGameData>()> drawHiddenGame;
  std::function<void()> setEscapeResult;
  // The downloaded songs' folder goes when downloads must be redone.
  std::function<void()> deleteMusicFolder;
  std::function<void(Scene&, SCENE_TYPE, Done)> openScene;
  std::function<void(Done)> playConsumeTicket;
  std::function<void()> closeVideo;
  std::function<void(Done)> openHeadphoneShortage;
  std::function<void()> openHeadphoneStore;
  std::function<void(int32_t popupCode, Flag)> openLocalePopup;
  std::function<void()> updateSleep;
  std::function<void()> allowSleep;
  std::function<void(bool)> topBarTouchLock;

  static ResultNeighbours Game();
};

}  // namespace gn
