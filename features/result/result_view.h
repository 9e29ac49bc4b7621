#pragma once
// The result screen: the scene view with the music panel (album tile, star
// animation or the rehearsal mark), the score panel (mission or collect line,
// the counting total, the bonus and the stage banner), the list of the play's
// cards with their score bars, the four judgement counts behind two toggle
// buttons, the three exit buttons and the touch lock. The views only draw and
// raise events; the result scene fills and drives them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/view.h"
#include "engine/core/math.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/select_music/views/album_item_view.h"

namespace engine {
class Animation;
class AnimationClip;
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace gn {

class ParticleEngine;

class NoteCount : public engine::ComponentOf<NoteCount, View> {
 public:
  void Refresh(int32_t number);
  void VisitRefs(engine::RefVisitor& v) override { v(number); }
  engine::Ref<engine::Text> number;
};

class ResultMusicView : public engine::ComponentOf<ResultMusicView, View> {
 public:
  struct Params {
    const AlbumItemView::Params* musicParam = nullptr;
    int32_t starCount = 0;
    int32_t difficult = 0;
    int32_t rehealsal = 0;
  };
  void Refresh(const Params& p);
  void StartAnim(int32_t starCount, bool rehealsal);
  engine::Transform* GetStarTrans(int32_t index) const;
  int32_t StarCount() const { return static_cast<int32_t>(stars.size()); }
  engine::Animation* StarAniBase() const { return starAniBase.get(); }

  void VisitRefs(engine::RefVisitor& v) override { v(album, starAniBase, stars, rehearsalMode); }

  engine::Ref<AlbumItemView> album;
  engine::Ref<engine::Animation> starAniBase;
  // Clip 0 one star, 1 two stars, 2 three stars.
  std::vector<std::shared_ptr<engine::AnimationClip>> starAniClips;
  std::vector<engine::Ref<engine::Image>> stars;
  // The star picture of each difficulty.
  std::vector<std::shared_ptr<engine::Sprite>> starSprites;
  engine::Ref<engine::GameObject> rehearsalMode;
};

class ResultScoreView : public engine::ComponentOf<ResultScoreView, View> {
 public:
  enum class StageType : int32_t { CLEARED = 0, FAILED = 1 };

  void Init(const std::string& totalScoreHeaderText);
  void SetTotalScoreActive();
  // Shows the header and either the text or, for a value of 0 or more, the
  // value with thousands commas.
  void SetMission(const std::string& header, const std::string& text, int32_t missionValue);
  void SetNoMission(const std::string& text);
  void SetCollectCount(const std::string& iconPath, const std::string& collectCount);
  void SetTotalScore(int32_t totalScore, float progress);
  void SetRehesalProgress(float maxProgress, float progress);
  void SetRehearsalMode(const std::string& text, const std::string& progress);
  void SetBonusScore(bool isScore, const std::string& text);
  void SetSuccess(StageType type);
  engine::Animation* StageBase() const { return stageBase.get(); }
  engine::Image* RehearsalProgressBar() const { return rehearsalProgressBar.get(); }

  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> missionHeader, missionText, noMissionText, missionScoreText;
  engine::Ref<engine::GameObject> collectEvent;
  engine::Ref<engine::RawImage> collectIcon;
  engine::Ref<engine::Text> collectCount;
  engine::Ref<engine::Text> totalScoreHeader, totalScoreText, bonusScoreText;
  engine::Ref<engine::Animation> stageBase;
  std::array<engine::Ref<engine::GameObject>, 2> challengeMissionBGObj;
  std::array<engine::Ref<engine::GameObject>, 2> challengeMissionTextObj;
  engine::Ref<engine::GameObject> rehearsalMode;
  engine::Ref<engine::Text> rehearsalProgressText, rehearsalProgressValueText;
  engine::Ref<engine::Image> rehearsalProgressBar;
};

class ResultCardScoreView;

class ResultCardScoreItem : public engine::ComponentOf<ResultCardScoreItem, engine::RecyclingCellView> {
 public:
  struct StaticParams {
    bool isLeader = false;
    std::string artistName;
    std::string themeName;
    // The small card's look: its grade letter and tint (no card: the artist alone).
    std::string cardLabel;
    engine::Color cardColor = engine::Color(0.35f, 0.35f, 0.4f, 1);
  };
  struct Params {
    int32_t score = 0;
    float rate = 0;
    std::optional<engine::Color> color;
  };
  // Answers the row's changing values for the row and its data index.
  using OnEventListener = std::function<Params&(ResultCardScoreItem& item, int32_t dataIndex)>;

  Params& GetParam();
  // The list that made the row answers its changing values.
  void SetItem(ResultCardScoreView* handler, const StaticParams& p);
  void RefreshCellView() override;
  void Refresh(const Params& p);

  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::GameObject> objLeaderIcon;
  engine::Ref<engine::Image> card;
  engine::Ref<engine::Text> cardLabel;
  engine::Ref<engine::Text> textArtistName, textThemeName, textScore;
  engine::Ref<engine::Image> imageGaugeBar;

 private:
  Params paramBuffer;
  engine::Ref<ResultCardScoreView> onEventListener;
  // The score last written, so an unchanged frame formats nothing.
  int32_t shownScore_ = -1;
};

class ResultCardScoreView : public engine::ComponentOf<ResultCardScoreView, View>,
                            public engine::RecyclingListDataSource {
 public:
  void SetData(std::vector<ResultCardScoreItem::StaticParams> staticParamsList,
               ResultCardScoreItem::OnEventListener eventListener);
  void Refresh() override;
  // The listener's answer for a row (its own cleared Params when none).
  ResultCardScoreItem::Params& Answer(ResultCardScoreItem& item, int32_t dataIndex);

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  void VisitRefs(engine::RefVisitor& v) override { v(scroller, rowTemplate); }

  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<ResultCardScoreItem> rowTemplate;
  float itemHeight = 64;

 private:
  std::vector<ResultCardScoreItem::StaticParams> staticParamsList_;
  ResultCardScoreItem::OnEventListener listener_;
};

class ResultView : public engine::ComponentOf<ResultView, SceneView> {
 public:
  enum class EVENT : int32_t { Card = 0, Note = 1, Lobby = 2, SelectMusic = 3, Retry = 4 };

  void ShowCardList();
  void ShowNoteCount();
  void ShowTouchLock();
  void HideTouchLock();
  bool IsTouchLockActive() const;

  void OnCard(engine::GameObject* go) { DoEvent(EVENT::Card, go); }
  void OnNote(engine::GameObject* go) { DoEvent(EVENT::Note, go); }
  void OnLobby(engine::GameObject* go) { DoEvent(EVENT::Lobby, go); }
  void OnSelectMusic(engine::GameObject* go) { DoEvent(EVENT::SelectMusic, go); }
  void OnRetry() { DoEvent(EVENT::Retry); }

  // The top bar's touch lock; the game installs the top bar's.
  std::function<void(bool)> topBarTouchLock;

  // Wires this copy's buttons: a copied control starts without listeners,
  // so the template's own would never reach the scene.
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<ResultMusicView> musicView;
  engine::Ref<ResultScoreView> scoreView;
  engine::Ref<engine::GameObject> noteBase;
  std::array<engine::Ref<NoteCount>, 4> noteCounts;
  engine::Ref<ResultCardScoreView> cardScoreView;
  engine::Ref<engine::GameObject> btnCard, btnNote;
  engine::Ref<engine::GameObject> Empty;
  engine::Ref<engine::Button> btnRetry, btnLobby, btnSelectMusic;
  engine::Ref<engine::Text> btnRetryText, btnLobbyText, btnSelectMusicText;
  engine::Ref<engine::GameObject> touchLock;
  // The sparkles drifting out of the score panel (the canvas screens'
  // particle engine), playing while the result shows.
  engine::Ref<ParticleEngine> sparkles;
  float scoreAnimTime = 2.0f;
  float totalAnimTime = 3.0f;
};

struct ResultViewNames {
  // The scene's root, built by its template.
  static constexpr const char* kView = "Prefabs/Result/ResultView";
};

// Registers the result screen's template (its album tile comes from the music
// selection's templates, registered beside it).
void RegisterResultTemplates();

}  // namespace gn
