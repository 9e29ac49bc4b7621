#pragma once
// The lobby scene's controller. On opening it plays the main music, listens
// to the account and news notices, binds its view's events and runs the
// start chain: one state after the other, each entered from the callback of
// the step before, delivering what the player must see on arrival (league
// results and gifts, the end of the tutorial, a launch-link reward, the mail
// list, attendance, memberships, update notices, the package store, news,
// the collect event, help and the announcement). The chain always reaches
// WaitDone, which shows the view; a failing step goes on with the next one.
// Each frame it keeps the new marks, the league countdown, the daily and
// event missions and the event button up to date.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/scene.h"
#include "features/lobby/lobby_neighbours.h"
#include "features/lobby/lobby_view.h"
#include "foundation/broadcast_keys.h"

namespace gn {

class LobbyScene : public Scene {
 public:
  enum class STATE : int32_t {
    Ad = 0,
    TakeHeadphone = 1,
    Tutorial = 2,
    Message = 3,
    LeagueReward = 4,
    NovaReward = 5,
    Attendance = 6,
    MembershipReward = 7,
    PopupStore = 8,
    UpdateNotice = 9,
    ComebackUser = 10,
    News = 11,
    CollectEvent = 12,
    EventMission = 13,
    Help = 14,
    LoadingData = 15,
    Wait = 16,
    WaitDone = 17,
  };
  static std::string_view StateName(STATE state);

  // The neighbours of the running game.
  LobbyScene();
  explicit LobbyScene(LobbyNeighbours neighbours);

  bool IsLocked() const override;
  void OnOpen() override;
  void OnClose() override;
  void OnUpdate() override;
  void OnBack() override;

  LobbyView* View() const { return sceneView_.get(); }

  // The launch-link key: the host of an absolute link whose text holds
  // "e.tavrin", when that host is a plain host name; empty otherwise.
  static std::string UrlSchemeRewardKey(std::string_view link);
  // The nova standing: "-" for a negative rank, else the place and rate.
  static std::string NovaRankingText(int64_t rank, double rate);
  // Whether two server-clock times fall on one calendar date.
  static bool SameServerDay(DateTime a, DateTime b);
  // The preload walk over the league list: the row indices visited from the
  // first row in view up to the last one, wrapping, at most once each.
  static std::vector<int32_t> PreloadWalk(int32_t first, int32_t last, int32_t cellCount);
  // Sets the game-master rates from the entries (type, value) in order.
  static void ApplyGMEvents(const std::vector<std::pair<int32_t, int32_t>>& entries);
  // Whether the favourites were sent in this run of the process.
  static bool IsFavoriteDataSended();

  // The buttons.
  void OnReady();
  void OnInventory();
  void OnMission();
  void OnStore();
  void OnMessage();
  void OnMissionEvent();
  void OnClickedAd();
  void OnNovaLeagueInfo();
  void OnNovaRewardInfo();
  void OnWeeklyRewardInfo();
  void OnHelp();
  void OnAttendance();
  void OnUpdateNotice();
  void OnCardBook();

  // A press on a weekly row, by the row object's name (its index).
  void OnRankingItem(const std::string& rowName);
  // A press on a lobby banner, by the banner object's name (its index).
  void OnNewsItem(const std::string& bannerName);
  void RefreshAdButton();
  void SetRank(bool loading);
  void UpdateToggleButtons();
  void OnUpdateNews();
  void OnRefreshEventButton();
  void UpdateEventData();
  void OnResetCollect(std::function<void()> callback);

 private:
  void Enter(STATE state);
  void SetStateAdInfo();
  void SetStateTakeHeadphone();
  void SetStateTutorial();
  void SetStateMessage();
  void SetStateLeagueReward();
  void GetGlintNovaLeague();
  void SetStateNovaLeagueReward();
  void SetStateAttendance();
  void SetStateMembershipReward(bool isChanged);
  bool ShowMembershipReward();
  void SetStateUpdateNotice();
  void SetStatePopupStore();
  void SetStateComebackAttendance();
  void SetStateNews();
  void SetStateCollectEvent();
  void SetStateEventMission();
  void SetStateHelp();
  void SetStateLoadingData();
  void SetStateWait();
  void SetAnnouncement();
  void SetStateWaitDone();
  void SetStateGMEvent();
  void ChangeMode(bool weekly);
  // The league panel's row at a slot, of the league shown.
  RankingItemParams RowParams(int32_t index) const;
  void OnUpdateLeague(const BroadcastArray&);
  void OnUpdateRanking(const BroadcastArray&);
  void OnNewsUpdate(const BroadcastArray&);
  void OnEventRefresh(const BroadcastArray&);
  void BindView();
  void SetTexts();
  void PlaySelect();

  // Runs `f` only while this scene is still open.
  template <class F>
  auto Guard(F f) {
    return [alive = alive_, f = std::move(f)](auto&&... args) {
      if (*alive) f(std::forward<decltype(args)>(args)...);
    };
  }

  LobbyNeighbours n_;
  engine::Ref<LobbyView> sceneView_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(false);
  // The daily-mission end time already refetched for, and whether an event
  // button reset is running.
  int64_t missionRefetchedFor_ = -1;
  bool collectInFlight_ = false;
};

}  // namespace gn
