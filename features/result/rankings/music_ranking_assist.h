#pragma once
// The flow behind the music ranking popup: downloads the selected song's
// full ranking of the running world-record event, refreshes the two record
// panels of the music-selection screen, preloads the rows' profile pictures
// and opens the popup. A tap on another player's row hides the popup and
// opens that player's information popup; it shows again when that ends.

#include <cstdint>
#include <functional>
#include <memory>

#include "client/model/play_records.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/result/rankings/ranking_item.h"
#include "features/select_music/scene/select_music_view.h"

namespace engine {
class GameObject;
}

namespace gn {

class MusicRankingPopup;

class MusicRankingAssist {
 public:
  using CompleteCallback = std::function<void()>;
  // Opens the information popup of a ranked player and answers once whether
  // it ended by a scene change.
  using PlayerInfoOpener = std::function<void(const Ranking& row, std::function<void(bool isChangeScene)>)>;

  static MusicRankingAssist* Instance();
  // Makes the single instance when there is none, then Start.
  static void Open(CompleteCallback callback);
  static void Close();

  // A flow still running answers its caller first. Every flow answers once:
  // when the popup closes, or at once when there is no song or the ranking
  // arrives after a scene change.
  void Start(CompleteCallback callback);
  void Complete();
  bool IsRunning() const { return static_cast<bool>(completeCallback_); }
  const MusicRankingControl::DataPtr& RankData() const { return rankData_; }

  static RankingItem::Params GetRankingItemData(const Ranking& ranking, RankingItem::TYPE type);
  static SelectMusicRecordView::Params GetWorldRecordViewData(const MusicRankingControl::MusicRanking* ranking);
  static SelectMusicRecordView::Params GetMyRecordViewData(const Record* record);
  void OnMusicRankingItemClick(MusicRankingPopup* popup, engine::GameObject* row);

  // The pictures of the catalogues by code; none for an unknown or negative one.
  static RankingItem::PathPtr ProfilePath(int32_t profileCode);
  static RankingItem::PathPtr EmblemPath(int16_t groupCode);

  // The information popup the rows open; the game's start-up sets the
  // ranked-player popup, which a test may replace.
  static PlayerInfoOpener OpenPlayerInfo;

 private:
  void OnRanking(int32_t flow, int32_t generation, MusicRankingControl::DataPtr data);
  void OpenPopup(int32_t flow);

  CompleteCallback completeCallback_;
  MusicRankingControl::DataPtr rankData_;
  int32_t flow_ = 0;
};

// The least information popup of a ranked player: a notice titled by locale
// text 40102002 with the player's nickname (as plain text) and score;
// answers true when a scene change began while it was up.
void OpenRankedPlayerNotice(const Ranking& row, std::function<void(bool isChangeScene)> callback);

}  // namespace gn
