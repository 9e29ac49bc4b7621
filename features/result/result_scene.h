#pragma once
// The result scene's controller. It reads the finished play from the results
// record, completes the stage on the server, animates the stars, the card
// bars and the total, then shows one after the other the new record, the
// monthly achievement, the leader-card change and the rewards. Once the
// player has seen everything the exit buttons come alive; leaving refreshes
// the league rank, may show the overtaking and the headphone gift, may start
// a hidden game, and opens the next scene or a new play.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/scene.h"
#include "features/result/result_neighbours.h"
#include "features/result/result_view.h"

namespace gn {

class ResultScene : public Scene {
 public:
  enum class STATE : int32_t {
    Wait = 0,
    WaitDone = 1,
    CompleteStage = 2,
    CheckChallenge = 3,
    MusicGetRank = 4,
    StarAnim = 5,
    ScoreAnim = 6,
    StageAnim = 7,
    NewRecord = 8,
    MonthlyAchievement = 9,
    RankingLeaderCard = 10,
    ResultReward = 11,
    Complete = 12,
    Leave = 13,
    LeagueWeeklyRank = 14,
    LeagueRankingReversal = 15,
    LeagueRankingReward = 16,
    CheckHidden = 17,
    NextScene = 18,
  };

  struct ScoreAnim {
    float AnimTime = 0;
    float Progress = 0;
    bool IsPlaying = true;
  };

  ResultScene();
  explicit ResultScene(ResultNeighbours neighbours);

  void OnOpen() override;
  void OnClose() override;
  void OnUpdate() override;
  void OnBack() override;

  // The rhythm points of the kept grants: the free ones of "clearReward"
  // and of the bonus tags.
  static int32_t RhythmPointsOf(const std::vector<RecentProvide>& grants);
  // The tags whose grants the result takes, in their order.
  static const std::vector<std::string>& RewardTags();
  // Whether a new record's score is a world record.
  static bool IsWorldRecord(const Ranking* worldRanker, int32_t totalScore, int32_t qualifyingScore,
                            bool eventRunning);

  // The leaving request of the exit buttons and the back key.
  void SetStateLeave(SCENE_TYPE target);
  void OnRetry();

  ResultView* View() const { return sceneView.get(); }
  const std::vector<ScoreAnim>& ScoreAnims() const { return scoreAnims; }
  int32_t WhelmCount() const { return whelmCount; }
  int32_t RhythmPointsEarned() const { return rhythmPoints; }
  const std::shared_ptr<const Ranking>& WorldRanker() const { return worldRanker; }

  // The arena's leaving path: no leaving request enters it.
  void SetStateArenaWeeklyRank(SCENE_TYPE target);

 private:
  void SetStateWait();
  void SetStateWaitDone();
  void SetStateCompleteStage();
  void OnComplete(int32_t code, const std::vector<RecentProvide>& grants, int32_t count);
  void SetStateCheckChallenge();
  void SetStateMusicGetRank();
  void SetStateStarAnim();
  void SetStateScoreAnim();
  void SetStateStageAnim();
  void SetStateNewRecord();
  void SetStateMonthlyAchievement();
  void SetStateRankingLeaderCard();
  void SetStateResultReward();
  void SetStateComplete();
  void SetStateLeagueRankingReversal(SCENE_TYPE target);
  void SetStateArenaRankingReversal(SCENE_TYPE target);
  void SetStateLeagueRankingReward(SCENE_TYPE target);
  void SetStateCheckHidden(SCENE_TYPE target);
  void SetStateNextScene(SCENE_TYPE target);
  void SetStateGoToIngame();
  void OpenScene(SCENE_TYPE target);

  // The per-frame state tasks.
  void WaitTask();
  void StarCountTask();
  void StarAnimTask();
  void ScoreAnimTask();
  void StageAnimTask();

  void FillViews();
  void BindView();
  void Sound(const char* name, float volume = 0.7f);
  void TrackEarned();
  bool IsPlayingAnim(engine::Animation* anim) const;

  // Runs `f` only while this scene is still open.
  template <class F>
  auto Guard(F f) {
    return [alive = alive_, f = std::move(f)](auto&&... args) {
      if (*alive) f(std::forward<decltype(args)>(args)...);
    };
  }

  ResultNeighbours n_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(false);
  engine::Ref<ResultView> sceneView;
  std::vector<ScoreAnim> scoreAnims;
  std::shared_ptr<const Ranking> PrevRanking;
  std::shared_ptr<const ArenaRanking> ArenaPrevRanking;
  std::shared_ptr<const Ranking> worldRanker;
  int32_t whelmCount = 0;
  int32_t rhythmPoints = 0;
  bool isUnlockMission = false;
  bool isChallengeMission = false;
  bool isChallengeMissionCleared = true;
  int32_t challengeTargetScore = 0;
  bool rehearsalMode = false;
  // The score animation's start and what is done.
  double scoreStart_ = 0;
  bool cardsDone_ = false, totalDone_ = false, rehearsalDone_ = true;
  int32_t starCounted_ = 0;
  bool starCounting_ = false;
  // The completion's grants of the taken tags, kept for the reward step.
  std::vector<RecentProvide> taken_;
};

}  // namespace gn
