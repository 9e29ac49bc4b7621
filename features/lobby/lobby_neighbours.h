#pragma once
// What the lobby's start chain and buttons ask of the features around it,
// one entry per call. `Game()` fills every entry with the feature that owns
// it; the lobby scene starts with that set. Each entry that takes a callback
// calls it exactly once on every path, failures included.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/league/ranking_item_params.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"

namespace gn {

struct LobbyNeighbours {
  using Done = std::function<void()>;
  using Flag = std::function<void(bool)>;
  using Code = std::function<void(int32_t)>;
  using Paths = std::vector<std::shared_ptr<WWWFile::DownloadPath>>;

  // Ad settings: 1000 or -1000. Whether the lobby (1) or mail (2) ad is offered.
  std::function<void(Code)> getAdminInfo;
  std::function<bool(int32_t adType)> isAdEnabled;
  // The league week has ended (its rewards are due).
  std::function<bool()> leagueIsReward;
  std::function<void(Done)> takeHeadphone;
  // Calls back isReset.
  std::function<void(Flag)> tutorial;
  std::function<void(const std::string& key, Code)> takeUrlSchemeReward;
  std::function<void(bool isForce, Code)> getMessageList;
  // Calls back isReward.
  std::function<void(Flag)> leagueReward;
  std::function<bool()> novaRankExpired;
  std::function<void(Code)> getNovaRank;
  std::function<bool()> novaRewardWaiting;
  // Claims the nova reward and, on 1000, shows its ranking and reward popups;
  // calls back the code once those popups are closed (at once otherwise).
  std::function<void(Code)> novaReward;
  // Calls back isChanged.
  std::function<void(Flag)> attendance;
  // The attendance button: the calendar, without asking the server on a day already seen.
  std::function<void()> attendanceButton;
  std::function<void(Code)> getMembership;
  // The membership products of the player, in list order.
  std::function<std::vector<std::string>()> membershipProducts;
  std::function<void(int32_t popupCode, Flag)> openLocalePopup;
  std::function<void(Done)> openMailBox;
  // isForce, checkBoxActive; calls back isOk.
  std::function<void(bool, bool, Flag)> updateNotice;
  std::function<void(Done)> popupStore;
  std::function<void(Done)> comebackAttendance;
  std::function<void(Code)> getNewsData;
  std::function<void(Code)> getCollectEventInfo;
  // The help topic (League 0, NovaLeague 8); calls back when it is done.
  std::function<void(int32_t state, Done)> help;
  std::function<bool()> isEnableHelp;
  // Loads the pictures into the memory cache; calls back once they are there.
  std::function<void(Paths paths, Done)> preloadTextures;
  // The announcement ad; calls back whether one was shown.
  std::function<void(Flag)> announcement;
  // A touch-locked wait of the given seconds.
  std::function<void(float seconds, Done)> wait;
  std::function<void(const std::string& uri, bool external)> openUri;
  std::function<void()> startServerNotice;
  std::function<void()> openTitle;

  // The new marks' flags and the figures the lobby shows on opening.
  std::function<bool()> isCardBookNew;
  std::function<bool()> isMailNew;
  std::function<void(bool)> setMailNew;
  std::function<bool()> isMissionNew;
  std::function<int32_t()> achievementMusicCount;
  std::function<void()> sendFavorites;
  std::function<bool()> isTutorialCompleted;
  // The press handlers' flows.
  std::function<void(Done)> openMission;
  // The store on a tab (Recommend 0, Diamond 2); whether recommended rows show.
  std::function<void(int32_t tab)> openStore;
  std::function<bool()> hasRecommendedStore;
  std::function<void(const std::string& name)> track;
  std::function<void(Flag)> openLobbyAd;
  // Claims the reward of a watched lobby video; calls back when done.
  std::function<void(Done)> getAdReward;
  std::function<void()> closePopupsForce;
  std::function<void(Done)> openNovaRewardTable;
  std::function<void(Done)> openWeeklyRewardTable;
  std::function<void(Done)> openNovaLeagueInfo;

  // The launch-link receiver's two links and their clearing.
  std::function<std::string()> launchLink;
  std::function<void()> clearLaunchLink;
  std::function<std::string()> announceLink;
  std::function<void()> clearAnnounceLink;
  // The per-user time of the last membership popup of a product (ticks, 0: never).
  std::function<int64_t(const std::string&)> lastMembershipTicks;
  std::function<void(const std::string&, int64_t)> setLastMembershipTicks;
  std::function<void()> addUpdateNoticeShowCount;
  // The server-clock ticks of the last collect-event fetch (0: none).
  std::function<int64_t()> collectLastRequestTicks;
  // The league rows: counts, the picture addresses of a weekly row, the class name.
  std::function<int32_t()> weeklyRowCount;
  std::function<int32_t()> novaRowCount;
  std::function<Paths(int32_t)> weeklyRowPaths;
  // The drawing of weekly slot `index` in the panel (place, nickname, score
  // and reward of the place; the player's own row marked).
  std::function<RankingItemParams(int32_t)> weeklyRowParams;
  // The drawing of nova slot `index`: the nova standings' rows, the player's
  // own row marked (and listed last when the standings lack it).
  std::function<RankingItemParams(int32_t)> novaRowParams;
  std::function<std::string()> leagueClassName;
  // The player's league class, and the emblem of its leader card's group
  // (none without a leader card).
  std::function<int32_t()> leagueClassIndex;
  std::function<std::shared_ptr<WWWFile::DownloadPath>()> leagueEmblemPath;
  std::function<void()> openLobbyMovie;
  // The lobby's news pictures.
  std::function<Paths()> lobbyNewsPaths;
  // The lobby's banners, rebuilt from the news the last fetch kept, in
  // display order; and the seconds between the strip's automatic turns.
  struct LobbyNews {
    std::shared_ptr<WWWFile::DownloadPath> picture;
    bool music = false;
    engine::Color32 textColor{0, 0, 0, 0};
  };
  std::function<std::vector<LobbyNews>()> lobbyNews;
  std::function<float()> newsTurnSeconds;
  // Missions and events.
  std::function<int64_t()> dailyMissionEndMs;
  std::function<void()> getMissionList;
  std::function<bool()> isEventMissionChanged;
  std::function<void(Done)> getEventMissionList;
  std::function<bool()> isEventRunning;
  std::function<void(Done)> openEventMission;
  // True during an item-collect time whose collect data was missing (now
  // cleared): the event missions are fetched before the event button redraws.
  std::function<bool()> checkCollectEventData;
  // The end (ms) of the latest running event, 0 without one (the registry's
  // display list refreshed first); its new mark; its emblems.
  std::function<int64_t()> latestEventEndMs;
  std::function<bool()> isEventNewLobby;
  std::function<std::vector<std::shared_ptr<WWWFile::DownloadPath>>()> eventEmblemPaths;

  // The game-master events in force as (type, value), or a failure.
  using GMEntries = std::vector<std::pair<int32_t, int32_t>>;
  std::function<void(std::function<void(bool ok, const GMEntries&)>)> getGMEvent;
  // A weekly ranking row at an index: its player's object id (-1: a filler)
  // and whether it is the player's own; none out of range.
  struct RankingRow {
    int64_t objectId = 0;
    bool isMe = false;
  };
  std::function<std::optional<RankingRow>(int32_t)> weeklyRow;
  // The information popup of a row, as the player's own or another's.
  std::function<void(int32_t index, bool isMe)> openInfo;
  // The link of a lobby banner: its extra link when present, else its link.
  struct NewsLink {
    std::string uri;
    bool external = false;
  };
  std::function<std::optional<NewsLink>(int32_t)> lobbyNewsLink;
  // Closes the flows the chain and the buttons may have left open.
  std::function<void()> closeAssists;
  // The locale text of a code.
  std::function<std::string(int32_t)> text;

  static LobbyNeighbours Game();
};

}  // namespace gn
