#pragma once
// The nova league's music selection: the week's songs, one cell a day with
// today's drawn larger, only today's song playable at any difficulty. The
// first plays of a day are free and take play energy, later ones cost the
// price step's diamonds or rhythm points; today's song may be exchanged
// through the change popup. The league box shows the rank, rate, total score
// and the time left to the week's end. Built on the music selection scene,
// whose view it shows with the view's league block.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/cdn/download_path.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/nova/nova_league_popups.h"
#include "features/select_music/change_group/change_music_popup.h"
#include "features/select_music/nova/nova_play_rules.h"
#include "features/select_music/scene/select_music_scene.h"
#include "foundation/date_time.h"

namespace gn {

// What the nova selection asks of the league and the popups around it, one
// entry per call; `Game()` is the running game's. Each entry with a callback
// calls it exactly once.
struct SelectMusicNovaNeighbours {
  using Done = std::function<void()>;
  using Code = std::function<void(int32_t)>;
  using Flag = std::function<void(bool)>;

  std::function<void(Code)> getMusic;
  std::function<void(Code)> getRank;
  // The league's held answers: the week (none while absent) and the rank.
  std::function<const GlintnovaLeagueControl::MusicData*()> music;
  std::function<const GlintnovaLeagueControl::RankData*()> rank;
  std::function<DateTime()> now;
  std::function<DateTime()> endTime;
  std::function<NovaPlayRules()> rules;
  std::function<int64_t()> rhythmPoint;
  std::function<int64_t()> diamond;
  // A one-button notice with the texts as given.
  std::function<void(std::shared_ptr<Popup::Params>, Done)> openNotice;
  std::function<void(Done)> openRhythmPointShortage;
  std::function<void(Done)> openDiamondShortage;
  // "04_flow" with the name and parameter and "quantity" 1.
  std::function<void(const char* name, const char* parameter)> trackFlow;
  std::function<void(std::shared_ptr<NovaLeagueFeePlayPopup::Params>, Flag)> openFeePlay;
  std::function<void(std::shared_ptr<ChangeMusicPopup::Params>, Done)> openChangeMusic;
  std::function<void(Done)> openReward;
  std::function<void(std::vector<const WWWFile::DownloadPath*>, Done)> preload;
  // The top bar's consume animation of `use` play-energy units.
  std::function<void(int32_t use, Done)> consume;

  static SelectMusicNovaNeighbours Game();
};

class SelectMusicNovaScene : public SelectMusicScene {
 public:
  static constexpr int32_t kHelpTopicNovaMusic = 9;
  static constexpr int32_t kStoreTabDiamond = 2;
  static constexpr int32_t kStoreTabRhythmPoint = 3;
  // Texts of the change refusal, the change popup and the fee popup.
  static constexpr int32_t kTextIcon = 21700034;
  static constexpr int32_t kTextChangeTitle = 21700035;
  static constexpr int32_t kTextChangeRefused = 21700045;
  static constexpr int32_t kTextChangeRefusedOk = 21700046;
  static constexpr int32_t kTextChangeMessage = 21700038;
  static constexpr int32_t kTextChangeOk = 21700053;
  static constexpr int32_t kTextFeeTitle = 21700040;
  static constexpr int32_t kTextFeeMessage = 21700036;
  static constexpr int32_t kTextFeeOk = 21700037;

  SelectMusicNovaScene();
  SelectMusicNovaScene(SelectMusicNeighbours neighbours, SelectMusicNovaNeighbours nova);

  void OnUpdate() override;
  void Refresh() override {}
  void OnUpdateUserInfo(const BroadcastArray&) override {}
  void SetStateHelp() override;
  void SetStateLoadingData() override;
  void SetStateWait() override;
  void SetStateLoadRankData() override;
  void SetDifficult(Difficult difficult) override;
  void UpdateSlots() override {}
  void SelectMusic(int16_t musicCode, bool force, bool scroll, bool isTween) override;
  void SetButton(const MusicControl::Data*) override {}
  void OnChangeMusic(engine::GameObject* go) override;
  void OnStart() override;
  void OnDifficult(int32_t index) override;
  void OnRewardInfo() override;
  void UpdateMusicList(float lastPosition, bool isAnimation) override;

  void SetStateUpdateData();
  void UpdateLeagueInfo();
  void UpdateStartButton();
  SelectMusicSlotCellView::Param* GetSlotViewData(int32_t index, SelectMusicSlotCellView::Param& shared);
  SelectMusicNovaItemView::Params& GetMusicNovaItemViewData(int32_t index, SelectMusicNovaItemView::Params& shared);
  void ChangeMusic(int32_t slot, int16_t musicCode, int64_t score, int32_t changeCount);

  // The league box's rank: "-" without a place, else the place (from 1,
  // comma-grouped) and the rate to one decimal.
  static std::string RankingText(int64_t rank, double rate);
  // The days whose pictures are preloaded: from the first visible one on,
  // wrapping, up to the last visible one (not included).
  static std::vector<int32_t> PreloadDays(int32_t first, int32_t last, int32_t count);

 private:
  void UpdateDataFrame();
  int16_t TodayCode() const;
  void ShowView();
  void HideView();

  SelectMusicNovaNeighbours nova_;
  int32_t updateFrames_ = 0;
  std::shared_ptr<RawImageTextureTarget> emblemTarget_;
};

}  // namespace gn
