#pragma once
// The screen of the music selection, shared by the standard and the nova
// league selection: the song list, the deck box, the two record boxes, the
// qualifying score box, the league box, the difficulty buttons, the start
// buttons, the layout, favourite and rehearsal switches and the sort
// animation. It keeps no game state: the scene fills the boxes from their
// parameter records and hears the player through the view's events.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/view.h"
#include "engine/tasks/task.h"
#include "foundation/date_time.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/profile.h"
#include "features/card/card_view.h"
#include "features/select_music/scene/rehearsal_toggle.h"
#include "features/select_music/views/select_music_slot_view.h"

namespace gn {

// The deck box: the group's members as small cards, the grade and the theme.
class SelectMusicInfoView : public engine::ComponentOf<SelectMusicInfoView, View> {
 public:
  struct Params {
    int32_t memberCount = 0;
    std::vector<CardSmallView::Params> cardParams;
    bool isGrade = false;
    std::string gradeBonusSign;
    int32_t gradeBonusValue = 0;
    std::string themeText;
  };
  static constexpr float cardInterval = 64;
  static constexpr float cardArea = 384;

  // None hides the cards and the bar and mutes the button.
  void Refresh(const Params* p);
  void CardListAllocatePosition(int32_t memberCount);
  void UpdateGrade(const Params& p);
  void UpdateTheme(const Params& p);

  void VisitRefs(engine::RefVisitor& v) override {
    v(button, cardListBase, cardBaseList, cardList, barBase, gradeIcon, gradeLight, grade, themeIcon, themeLight, theme);
  }

  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> cardListBase;
  std::vector<engine::Ref<engine::Transform>> cardBaseList;
  // One small card in each slot of cardBaseList.
  std::vector<engine::Ref<CardSmallView>> cardList;
  engine::Ref<engine::GameObject> barBase;
  engine::Ref<engine::GameObject> gradeIcon;
  engine::Ref<engine::GameObject> gradeLight;
  engine::Ref<engine::Text> grade;
  engine::Ref<engine::GameObject> themeIcon;
  engine::Ref<engine::GameObject> themeLight;
  engine::Ref<engine::Text> theme;
};

// A record box: the player's or the world's best, with the holder's picture
// and nickname.
class SelectMusicRecordView : public engine::ComponentOf<SelectMusicRecordView, View> {
 public:
  struct Params {
    bool isWorldRecord = false;
    bool isLoading = false;
    std::shared_ptr<WWWFile::DownloadPath> profilePath;
    int16_t specialUserCode = 0;
    std::string nickname;
    int32_t score = 0;
    std::string noRecord;
  };
  static constexpr float kSpecialNicknameWidth = 140;

  void Refresh(const Params& p);
  void ShowLoading();
  void HideLoading();
  float SpinnerAngle() const { return rotate_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(profile, nickname, score, noRecord, loading); }

  engine::Ref<Profile> profile;
  engine::Ref<NickName> nickname;
  engine::Ref<engine::Text> score;
  engine::Ref<engine::Text> noRecord;
  engine::Ref<engine::GameObject> loading;
  float rotateSpeed = 10;

 private:
  float rotate_ = 0;
  // The special name's own size: a shrunk name starts from it again.
  int nicknameFontSize_ = 0;
};

class SelectMusicScoreView : public engine::ComponentOf<SelectMusicScoreView, View> {
 public:
  struct Params {
    bool isShow = false;
    std::string qualifyingScore;
    bool isClear = false;
  };
  void SetText(std::string_view scoreText, std::string_view clearText);
  void Refresh(const Params& p);
  void VisitRefs(engine::RefVisitor& v) override { v(qualifyingScoreText, clearText, score, normal, clear); }

  engine::Ref<engine::Text> qualifyingScoreText;
  engine::Ref<engine::Text> clearText;
  engine::Ref<engine::Text> score;
  engine::Ref<engine::GameObject> normal;
  engine::Ref<engine::GameObject> clear;
};

// The league box; the remaining time is written only when a shown value
// changes, so the per-frame call makes no text.
class SelectMusicLeagueView : public engine::ComponentOf<SelectMusicLeagueView, View> {
 public:
  void UpdateRemainingTime(const TimeSpan& time);
  engine::Text* RemainingTime() const { return remainingTime.get(); }
  engine::Text* Ranking() const { return ranking.get(); }
  engine::Text* TotalScore() const { return totalScore.get(); }
  // How often the remaining time's text was written.
  int32_t RemainingTimeWrites() const { return writes_; }
  void VisitRefs(engine::RefVisitor& v) override { v(remainingTime, ranking, totalScore); }

  engine::Ref<engine::Text> remainingTime;
  engine::Ref<engine::Text> ranking;
  engine::Ref<engine::Text> totalScore;

 private:
  std::array<int64_t, 4> shown_{-1, -1, -1, -1};
  int32_t writes_ = 0;
};

class SelectMusicView : public engine::ComponentOf<SelectMusicView, SceneView> {
 public:
  enum class EVENT : int32_t {
    Record = 0,
    Info = 1,
    Start = 2,
    Sort = 3,
    Difficult = 4,
    RewardInfo = 5,
    Challenge = 6,
    CollectEvent = 7,
    MusicSceneHelp = 8,
    SortSelect = 9,
    FavoriteToggle = 10,
    CloseFavoriteArrow = 11,
    Rehearsal = 12,
  };
  // The framework's system back event.
  static constexpr int32_t SYSTEM_EVENT_Back = 1011;
  static constexpr float sortAnimationCoolTime = 3;
  static int32_t sortAnimationCount;
  static constexpr float kSortOffsetX = 2000;
  static constexpr float kCellHideOffsetY = 10000;
  static constexpr float kCellDelay = 0.04f;
  static constexpr const char* kSortingClip = "select_music_sorting";

  struct LevelType {
    engine::Ref<engine::GameObject> easy, normal, hard;
    engine::Ref<engine::GameObject> easySelected, normalSelected, hardSelected;
  };

  void Hide();
  void Show();
  void RefreshDifficult(int32_t index, bool isMission);
  void SetButtonState(int32_t index);
  void OnClickLevelButton(int32_t index);
  void SetChallengeState(int32_t difficult, bool isEnable);
  void ShowTouchLock();
  void HideTouchLock();
  // The sort cool time with its touch cover, released after
  // sortAnimationCoolTime seconds whether or not a sort animation follows.
  void StartSortCoolTime();
  bool IsTouchLockActive() const { return touchLock && touchLock->activeSelf(); }
  void UpdateFavoriteToggle(bool isEnable, bool doAnimation);
  void OnFavoriteSort();
  void OnFavoriteArrow() { SetOpenFavoriteArrow(!isFavoritePanelShow); }
  void SetOpenFavoriteArrow(bool isOpen);
  void UpdateDisableGroupButtons();
  void OnBluetooth();
  void OnSortChange(int32_t index);
  void DoSortAnimation();

  void OnRecord() { DoEvent(EVENT::Record); }
  void OnInfo() { DoEvent(EVENT::Info); }
  void OnStart() { DoEvent(EVENT::Start); }
  void OnSort() { DoEvent(EVENT::Sort); }
  void OnOpenRewardInfo() { DoEvent(EVENT::RewardInfo); }
  void OnClickCardHelp() { DoEvent(EVENT::MusicSceneHelp); }
  void OnRehearsal() { DoEvent(EVENT::Rehearsal); }
  void OnChallenge(bool isOn);
  void OnCollectEvent(bool isOn) { DoEvent(EVENT::CollectEvent, isOn); }
  void OnBack(engine::GameObject* go) { DoEvent(SYSTEM_EVENT_Back, go); }

  engine::Animation* Anim() const { return anim.get(); }
  SelectMusicRecordView* WorldRecordView() const { return worldRecordView.get(); }
  SelectMusicRecordView* MyRecordView() const { return myRecordView.get(); }
  SelectMusicScoreView* ScoreView() const { return scoreView.get(); }
  SelectMusicInfoView* InfoView() const { return infoView.get(); }
  SelectMusicSlotView* SlotView() const { return slotView.get(); }
  SelectMusicLeagueView* LeagueView() const { return leagueView.get(); }
  engine::Button* BtnStart() const { return btnStart.get(); }
  engine::Button* BtnRehearsalStart() const { return btnRehearsalStart.get(); }
  engine::Toggle* Toggle() const { return toggle.get(); }
  RehearsalToggle* ToggleRehearsal() const { return toggleRehearsal.get(); }
  engine::GameObject* RehearsalBg() const { return rehearsalBg.get(); }
  bool IsSortAnimationCoolTime() const { return isSortAnimationCoolTime; }
  bool IsInit() const { return isInit; }
  bool IsChallenge() const { return isChallenge; }
  int32_t SelectedIndex() const { return selectedIndex; }
  bool IsFavoritePanelShow() const { return isFavoritePanelShow; }

  // Wires the presses of this copy's buttons: a copied control starts
  // without listeners, so the template's own would never reach the scene.
  void Awake() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override;
  // A button the template lays out and what its press does on the view.
  void AddPress(engine::Button* button, std::function<void(SelectMusicView&)> press);

  engine::Ref<engine::Animation> anim;
  engine::Ref<engine::GameObject> recordBase;
  engine::Ref<SelectMusicRecordView> worldRecordView, myRecordView;
  engine::Ref<SelectMusicScoreView> scoreView;
  engine::Ref<SelectMusicInfoView> infoView;
  engine::Ref<SelectMusicSlotView> slotView;
  engine::Ref<SelectMusicLeagueView> leagueView;
  engine::Ref<engine::Button> btnStart, btnRehearsalStart;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<RehearsalToggle> toggleRehearsal;
  engine::Ref<engine::GameObject> rehearsalBg;
  std::vector<engine::Ref<engine::GameObject>> reherarsalText, standardText;
  engine::Ref<engine::Button> btnBack;
  // Opens the song's full ranking.
  engine::Ref<engine::Button> btnRanking;
  engine::Ref<engine::GameObject> shadow, touchLock;
  engine::Ref<engine::GameObject> league;
  engine::Ref<engine::Image> playCostIcon;
  std::vector<std::shared_ptr<engine::Sprite>> playCostSprites;
  engine::Ref<engine::Text> playCostText;
  engine::Ref<engine::GameObject> groupObject;
  engine::Ref<engine::RawImage> emblem;
  engine::Ref<engine::Text> groupName;
  engine::Ref<engine::Toggle> btnChallenge;
  std::vector<engine::Ref<engine::GameObject>> challengeIcons;
  std::array<LevelType, 2> levelButtons;
  engine::Ref<engine::Toggle> eventButton;
  engine::Ref<engine::GameObject> bluetooth;
  engine::Ref<engine::GameObject> favoritePanelShowCondition;
  std::vector<engine::Ref<engine::GameObject>> favoriteSelectCondition;
  std::vector<engine::Ref<engine::Animation>> aniFavoriteSelectCondition;
  // Clip 0 opens the favourite panel, clip 1 closes it.
  engine::Ref<engine::Animation> animFavorite;
  std::vector<std::string> animFavoriteClips;
  std::vector<engine::Ref<engine::GameObject>> enableWhenGroup, disableWhenGroup;
  std::vector<engine::Ref<engine::Text>> sortButtonTexts{4};
  engine::Ref<engine::Text> sortTitle, sortName;

  bool isFavoritePanelShow = false;
  bool isEnableFavoriteButton = false;
  bool isSortAnimationCoolTime = false;
  bool isInit = false;
  bool isChallenge = false;
  int32_t selectedIndex = -1;

 private:
  std::vector<engine::Ref<engine::Button>> pressButtons_;
  std::vector<std::function<void(SelectMusicView&)>> pressActions_;
  engine::Task SortAnimation();
  engine::Task PlayAfterSec(engine::Ref<engine::GameObject> part, float delay);

  // Seconds until the planned HideTouchLock; -1 when none is planned.
  float touchLockRelease_ = -1;
  std::vector<engine::TaskHandle> cellAnimations_;
  // The parts those animations move, put home when a new sort cuts them.
  std::vector<engine::Ref<engine::GameObject>> animatedParts_;
  engine::TaskHandle sortTask_;
};

}  // namespace gn
