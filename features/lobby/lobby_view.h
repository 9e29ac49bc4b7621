#pragma once
// The lobby's screen: the scene view with the menu buttons, their new marks
// and the switch between the layouts with and without an event button; the
// event button with its state, end time and rotating group emblems; the
// fold-out "more" menu; and the monthly achievement panel. The views only
// draw and raise events; the lobby scene decides.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/core/game_object.h"
#include "foundation/date_time.h"

namespace engine {
class Button;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

namespace gn {

class LobbyLeagueView;
class LobbyNewsView;
class RawImageTextureTarget;

class LobbyEventButton : public engine::ComponentOf<LobbyEventButton, View> {
 public:
  enum class STATE : int32_t { Closed = 0, Enabled = 1, New = 2 };
  enum class EVENT : int32_t { Refresh = 0, Reset = 1 };

  STATE State() const { return state_; }
  void SetState(STATE s) { state_ = s; }
  using EmblemPaths = std::vector<std::shared_ptr<WWWFile::DownloadPath>>;
  // Shows the state, the closed text and one emblem per picture, each loaded
  // from the CDN into its copy of the template.
  void Refresh(STATE state, const std::string& text, const EmblemPaths& emblemPathList, DateTime endTime);
  void RemoveEmblemItem();
  void CreateEmblemItem(int32_t index, const std::shared_ptr<WWWFile::DownloadPath>& path);
  int32_t CurrentEmblemIndex() const { return currentEmblemIndex_; }
  size_t EmblemCount() const { return emblemList_.size(); }
  bool IsEmblemShown(size_t index) const;

  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override { v(button, icon, mark, closed, emblem, emblemImage); }

  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> icon;
  engine::Ref<engine::GameObject> mark;
  engine::Ref<engine::Text> closed;
  engine::Ref<engine::GameObject> emblem;
  engine::Ref<engine::RawImage> emblemImage;

 private:
  STATE state_ = STATE::Closed;
  DateTime endTime_;
  DateTime lastTime_;
  DateTime lastEmblemTime_;
  int32_t currentEmblemIndex_ = 0;
  std::vector<engine::Ref<engine::RawImage>> emblemList_;
  // The loads' targets, kept alive while their pictures may arrive.
  std::vector<std::shared_ptr<RawImageTextureTarget>> emblemTargets_;
  // The period end already reported, and the server day already reported:
  // each is raised once per change, not on every frame.
  bool refreshRaised_ = false;
  int64_t resetRaisedDay_ = -1;
};

class LobbyMoreView : public engine::ComponentOf<LobbyMoreView, View> {
 public:
  enum class EVENT : int32_t { More = 0, Help = 1, Attendance = 2, UpdateNotice = 3, CardBook = 4 };
  void Refresh(bool isOpened);
  bool IsOpened() const { return isOpened_; }
  void OnMore();
  void OnHelp();
  void OnAttendance();
  void OnUpdateNotice();
  void OnCardBook();
  void VisitRefs(engine::RefVisitor& v) override { v(opened); }

  engine::Ref<engine::GameObject> opened;

 private:
  bool isOpened_ = false;
};

class LobbyMonthlyAchievementView : public engine::ComponentOf<LobbyMonthlyAchievementView, View> {
 public:
  struct Params {
    std::string achievementMusicCount;
  };
  void RefreshMonthlyAchievement(const Params& p);
  void VisitRefs(engine::RefVisitor& v) override { v(count); }
  engine::Ref<engine::Text> count;
};

class LobbyView : public engine::ComponentOf<LobbyView, SceneView> {
 public:
  enum class EVENT : int32_t {
    Ready = 0,
    Inventory = 1,
    Mission = 2,
    Store = 3,
    Message = 4,
    MissionEvent = 5,
    Ad = 6,
    NovaLeagueInfo = 7,
    NovaRewardInfo = 8,
    WeeklyRewardInfo = 9,
  };
  enum class BUTTON_TYPE : int32_t {
    Inventory = 0,
    Mission = 1,
    Store = 2,
    Message = 3,
    CardBook = 4,
    Notice = 5,
    Attendance = 6,
    Help = 7,
    Event = 8,
  };
  enum class MORE_BUTTON_TYPE : int32_t { CardBook = 0, Notice = 1, Attendance = 2, Help = 3, Close = 4 };

  struct ButtonLabelInfo {
    BUTTON_TYPE mType = BUTTON_TYPE::Inventory;
    engine::Ref<engine::Text> label;
  };

  // The locale code of a menu button's label; 0 for none.
  static int32_t LabelCode(BUTTON_TYPE type);

  void Hide() override;
  void Show() override;
  void SetEventButton();
  void Refresh() override;
  bool IsEvent() const;
  void SetHelpButton(bool isEnable);
  void RefreshAdButton(bool isActive);
  void SetMissionNewMark(bool isEnable);
  void SetMessageNewMark(bool isEnable);
  bool GetMissionMarkState() const;
  bool GetMessageMarkState() const;
  void SetCardBookNewMark(bool isEnable);
  bool CardBookNewMarkShown() const;

  // Button operations: each raises its event with the pressed object.
  void OnReady(engine::GameObject* go) { DoEvent(EVENT::Ready, go); }
  void OnInventory(engine::GameObject* go) { DoEvent(EVENT::Inventory, go); }
  void OnMission(engine::GameObject* go) { DoEvent(EVENT::Mission, go); }
  void OnStore(engine::GameObject* go) { DoEvent(EVENT::Store, go); }
  void OnMessage(engine::GameObject* go) { DoEvent(EVENT::Message, go); }
  void OnCollectEvent(engine::GameObject* go) { DoEvent(EVENT::MissionEvent, go); }
  void OnClickAd(engine::GameObject* go) { DoEvent(EVENT::Ad, go); }
  void OnClickNovaLeagueInfo(engine::GameObject* go) { DoEvent(EVENT::NovaLeagueInfo, go); }
  void OnClickNovaRewardInfo(engine::GameObject* go) { DoEvent(EVENT::NovaRewardInfo, go); }
  void OnClickWeeklyRewardInfo(engine::GameObject* go) { DoEvent(EVENT::WeeklyRewardInfo, go); }

  void VisitRefs(engine::RefVisitor& v) override;

  std::vector<ButtonLabelInfo> buttonLabels;
  engine::Ref<engine::RectTransform> moreBackgRound;
  std::vector<engine::Ref<engine::GameObject>> moreButtonObjs;
  engine::Ref<engine::GameObject> blank;
  engine::Ref<LobbyLeagueView> leagueView;
  engine::Ref<engine::GameObject> newsView;
  // The banner strip inside the news panel.
  engine::Ref<LobbyNewsView> newsStrip;
  engine::Ref<LobbyMonthlyAchievementView> monthlyAchievementView;
  engine::Ref<engine::GameObject> btnReady;
  engine::Ref<engine::Text> readyText;
  engine::Ref<engine::GameObject> withOutEventButtonObjs;
  engine::Ref<engine::GameObject> withEventButtnObjs;
  bool showAd = false;
  engine::Ref<engine::GameObject> btnAd;
  std::array<engine::Ref<engine::GameObject>, 2> missionNewMark;
  std::array<engine::Ref<engine::GameObject>, 2> messageNewMark;
  engine::Ref<engine::GameObject> cardBookNewMark;
  engine::Ref<LobbyMoreView> moreView;
  engine::Ref<LobbyEventButton> eventButton;
  float moreButtonBackgroundBaseSize = 126;
  float moreButtonAddSize = 110;
  engine::Ref<engine::GameObject> arenaButtonObj;
  engine::Ref<engine::Text> arenaLabel;
  // The arena button's label: the arena's own name text, as its popups' icon.
  static constexpr int32_t kArenaLabelCode = 43003040;
};

// Builds the lobby's scene root ("LobbyScene") with its view, in code.
void BuildLobbySceneRoot();

}  // namespace gn
