/*
 * Runs the result screen as a chain of states: a step sets its state, starts an animation, request
 * or popup, and the end of that leads to the next step. The chain fills the views, completes the
 * stage, plays the star, score and stage animations, shows the popups and stops at Complete, the
 * one state from which leaving or retrying is accepted. Leaving starts a second chain through the
 * rankings and a possible hidden game. The play's numbers stay in GameControl and are read again
 * where needed; grants, previous ranking and headphone count are kept in the scene for later
 * steps.
 */
#include "features/result/result_scene.h"

#include <algorithm>
#include <utility>

#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "engine/ui/animation.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"
#include "features/result/new_record_popup.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/result/records/record_control.h"
#include "features/result/records/result_control.h"
#include "features/reward/provide_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/card/theme_control.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "play/session/game_control.h"

namespace gn {

using Ext::String::StringExtension;

namespace {

using S = ResultScene::STATE;
using Kind = ResultRewardEntry::KIND;

// The locale codes of the screen and its popups.
constexpr int32_t kTextRetry = 100704003, kTextLobby = 100704002, kTextSelectMusic = 100704001;
constexpr int32_t kTextUnlockHeader = 100703001, kTextTotalHeader = 100703002, kTextNoCard = 100703003;
constexpr int32_t kTextNoMission = 100703004, kTextUnlock = 100703005, kTextChallengeHeader = 100703006;
constexpr int32_t kTextRehearsal = 52015002, kTextBonus = 120806013;
constexpr int32_t kPopupChallengeCleared = 6, kPopupChallengeFailed = 7;

const GameControl::Results& R() { return GameControl::ResultsInstance(); }
// The selected song: the selection's own, else the catalogue's by the code.
const MusicControl::Data* Song() {
  // The pointer is borrowed and can be null. Steps that run after a callback look the song up
  // again instead of keeping an earlier pointer.
  if (const auto& music = GameControl::SelectedMusic()) return music.get();
  return MusicControl::GetData(GameControl::SelectedMusicCode());
}
int32_t Difficulty() { return static_cast<int32_t>(GameControl::SelectedDifficult()); }

// Grade 0 gives C, 3 gives S and 4 gives R; a value outside 0 to 4 gives an empty label instead of
// reading past the table.
std::string GradeLetter(CardGrade grade) {
  static const char* const letters[] = {"C", "B", "A", "S", "R"};
  const int32_t g = static_cast<int32_t>(grade);
  return g >= 0 && g < 5 ? letters[g] : "";
}

bool IsFreeRhythmPoint(const RecentProvide& g) {
  return g.item == PaymentCategory::FREE_RHYTHM_POINT || g.item == PaymentCategory::RHYTHM_POINT;
}

}  // namespace

// Uses the game's own table; the other constructor takes any table, which lets a caller replace
// single entries.
ResultScene::ResultScene() : ResultScene(ResultNeighbours::Game()) {}
ResultScene::ResultScene(ResultNeighbours neighbours) : n_(std::move(neighbours)) {}

// The order here is the order in which OnComplete files the grants. The strings are compared with
// the grants' tags letter by letter and are repeated as literals further down, so a change must
// reach those places too.
const std::vector<std::string>& ResultScene::RewardTags() {
  static const std::vector<std::string> tags = {"clearReward", "burningTime", "combackBonus", "leagueBonus"};
  return tags;
}

// Adds free and paid rhythm points over the result's tags and ignores other items. With 120 points
// under clearReward, 30 under leagueBonus and 2 headphones, the result is 150. The sum is kept in
// 64 bits and clamped, so a huge total stops at the 32-bit limit instead of wrapping.
int32_t ResultScene::RhythmPointsOf(const std::vector<RecentProvide>& grants) {
  int64_t points = 0;
  for (const std::string& tag : RewardTags())
    for (const RecentProvide& g : grants)
      if (g.tag == tag && IsFreeRhythmPoint(g)) points += g.quantity;
  return static_cast<int32_t>(std::clamp<int64_t>(points, INT32_MIN, INT32_MAX));
}

// A tie does not beat the holder: against 900, a total of 900 fails and 901 passes, if it also
// reaches the qualifying score while an event runs. Without a holder only the last two conditions
// count.
bool ResultScene::IsWorldRecord(const Ranking* worldRanker, int32_t totalScore, int32_t qualifyingScore,
                                bool eventRunning) {
  return (!worldRanker || worldRanker->Score < totalScore) && totalScore >= qualifyingScore && eventRunning;
}

// An unset sound entry is tolerated here. Entries called without such a test, for example
// indicator or completeStage, must be filled, because calling an empty std::function throws.
void ResultScene::Sound(const char* name, float volume) {
  if (n_.playSound) n_.playSound(name, volume);
}

// --- Opening -----------------------------------------------------------------

void ResultScene::OnOpen() {
  *alive_ = true;
  // The cast gives null for a view of another type; the steps below test the view and carry on
  // without it, so the chain still reaches its end.
  sceneView = dynamic_cast<ResultView*>(SceneViewComponent.get());
  Capabilities()["topView"] = "";
  n_.playResultMusic();
  rehearsalMode = GameControl::RehearsalModeState();
  BindView();
  // A play counts as one mission at most: unlock is asked first, and the challenge only for a
  // known song outside the Glintnova league. This has to be settled before FillViews, which shows
  // the target score.
  isChallengeMission = false;
  isUnlockMission = GameControl::UnlockMission::IsMision(Song(), Difficulty());
  if (!isUnlockMission && !GameControl::IsGlintnovaLeague() && Song()) {
    isChallengeMission = GameControl::ChallengeMission::IsMision(Song()->Code(), Difficulty());
    challengeTargetScore = GameControl::ChallengeMission::TargetScore;
  }
  FillViews();
  if (ResultView* v = sceneView.get()) {
    v->topBarTouchLock = n_.topBarTouchLock;
    if (v->btnRetryText) v->btnRetryText->SetText(n_.text(kTextRetry));
    if (v->btnLobbyText) v->btnLobbyText->SetText(n_.text(kTextLobby));
    if (v->btnSelectMusicText) v->btnSelectMusicText->SetText(n_.text(kTextSelectMusic));
    // The buttons stay off through the whole chain and are switched on again in SetStateComplete.
    for (engine::Button* b : {v->btnRetry.get(), v->btnLobby.get(), v->btnSelectMusic.get()})
      if (b) b->SetInteractable(false);
    // Glintnova plays and hidden games cannot be retried; the Empty object is shown when the retry
    // button is hidden.
    const bool noRetry = GameControl::IsGlintnovaLeague() || GameControl::SelectedHiddenGame() != nullptr;
    if (v->Empty) v->Empty->SetActive(noRetry);
    if (v->btnRetry) v->btnRetry->gameObject()->SetActive(!noRetry);
    v->ShowCardList();
    v->ShowTouchLock();
  }
  // Comes last, because the chain it starts works on the views and flags prepared above.
  SetStateWait();
}

void ResultScene::OnClose() {
  *alive_ = false;
  // The handlers hold a plain pointer to this scene, so they must not outlive it. An event newly
  // bound in BindView needs its entry in this list too.
  if (ResultView* v = sceneView.get())
    for (auto e : {ResultView::EVENT::Card, ResultView::EVENT::Note, ResultView::EVENT::Lobby,
                   ResultView::EVENT::SelectMusic, ResultView::EVENT::Retry})
      v->RemoveEvent(e);
}

void ResultScene::OnUpdate() {
  if (n_.updateSleep) n_.updateSleep();
}

// Back is ignored under the touch lock; SetStateLeave then checks the state once more before
// anything changes.
void ResultScene::OnBack() {
  ResultView* v = sceneView.get();
  if (v && v->IsTouchLockActive()) return;
  Sound(AssetControl::SOUND_SELECT);
  SetStateLeave(GameControl::IsGlintnovaLeague() ? SCENE_TYPE::SelectMusicNova : SCENE_TYPE::SelectMusic);
}

// Card and Note only switch the panel shown. Lobby, SelectMusic and Retry lead to methods that
// refuse to act before Complete, so an early press starts no scene change.
void ResultScene::BindView() {
  ResultView* v = sceneView.get();
  if (!v) return;
  // The bindings go at closing, before the scene does.
  v->BindEvent(ResultView::EVENT::Card, [this] {
    Sound(AssetControl::SOUND_SELECT);
    if (ResultView* view = sceneView.get()) view->ShowCardList();
  });
  v->BindEvent(ResultView::EVENT::Note, [this] {
    Sound(AssetControl::SOUND_SELECT);
    if (ResultView* view = sceneView.get()) view->ShowNoteCount();
  });
  v->BindEvent(ResultView::EVENT::Lobby, [this] {
    Sound(AssetControl::SOUND_SELECT);
    SetStateLeave(SCENE_TYPE::Lobby);
  });
  v->BindEvent(ResultView::EVENT::SelectMusic, [this] {
    Sound(AssetControl::SOUND_SELECT);
    SetStateLeave(GameControl::IsGlintnovaLeague() ? SCENE_TYPE::SelectMusicNova : SCENE_TYPE::SelectMusic);
  });
  v->BindEvent(ResultView::EVENT::Retry, [this] {
    Sound(AssetControl::SOUND_SELECT);
    OnRetry();
  });
}

void ResultScene::FillViews() {
  ResultView* v = sceneView.get();
  if (!v) return;
  const GameControl::Results& r = R();
  // The music panel.
  if (ResultMusicView* music = v->musicView.get()) {
    ResultMusicView::Params p;
    // The music parameter is passed as a pointer, so this local has to live until Refresh has run.
    AlbumItemView::Params album;
    if (Song()) p.musicParam = &GetAlbumItemViewData(*Song(), album);
    p.starCount = r.StarCount;
    p.difficult = Difficulty();
    p.rehealsal = rehearsalMode ? 1 : 0;
    music->Refresh(p);
  }
  // The card list: one row and one animation record per card, best first.
  scoreAnims.assign(r.CardScoresWithScore.size(), ScoreAnim{});
  if (ResultCardScoreView* cards = v->cardScoreView.get()) {
    std::vector<ResultCardScoreItem::StaticParams> rows;
    rows.reserve(r.CardScoresWithScore.size());
    for (size_t i = 0; i < r.CardScoresWithScore.size(); ++i) {
      const CardScore& entry = r.CardScoresWithScore[i];
      ResultCardScoreItem::StaticParams row;
      // The list is sorted best first, so row 0 is the leader, and the front score serves as the
      // full bar below.
      row.isLeader = i == 0;
      if (entry.ArtistData) row.artistName = entry.ArtistData->Name();
      if (entry.CardItem) {
        const ThemeControl::Data* theme = ThemeControl::Find(entry.CardItem->ThemeCode());
        row.themeName = theme ? theme->Name() : std::string();
        row.cardLabel = GradeLetter(entry.CardItem->Grade());
        row.cardColor = engine::Color(0.55f, 0.45f, 0.85f, 1);
      } else {
        row.themeName = n_.text(kTextNoCard);
      }
      rows.push_back(std::move(row));
    }
    const bool nova = GameControl::IsGlintnovaLeague();
    // The rows above are fixed, while this function is called again at a refresh and reads the
    // current progress; that is how ScoreAnimTask moves the bars without rebuilding the list.
    cards->SetData(std::move(rows), [this, nova](ResultCardScoreItem& item, int32_t k) -> ResultCardScoreItem::Params& {
      ResultCardScoreItem::Params& p = item.GetParam();
      const auto& list = R().CardScoresWithScore;
      // The index reaches into two lists, so it is checked against both; an index outside either
      // returns the item's parameters unchanged.
      if (k < 0 || static_cast<size_t>(k) >= list.size() || static_cast<size_t>(k) >= scoreAnims.size()) return p;
      const int32_t best = list.front().Score;
      const int32_t score = list[static_cast<size_t>(k)].Score;
      // With every card at 0 the bars stay empty.
      const float rate = best > 0 ? static_cast<float>(score) / static_cast<float>(best) : 0.0f;
      const float progress = scoreAnims[static_cast<size_t>(k)].Progress;
      // With a best of 200000, a card of 150000 and progress 0.5, the row shows 75000 and a bar of
      // 0.375. At full progress the integer score is used directly, since a float cannot hold
      // every integer above 16777216.
      if (progress < 1.0f) {
        p.score = static_cast<int32_t>(static_cast<float>(score) * progress);
        p.rate = rate * progress;
      } else {
        p.score = score;
        p.rate = rate;
      }
      if (nova) p.color = ViewControl::GLINTNOVA_LEAGUE_COLOR;
      return p;
    });
  }
  // The note counts, shown by slot whatever the order of the sorted list.
  if (!ResultControl::IsOpened()) ResultControl::Open();
  ResultControl::ClearNoteList();
  auto& notes = ResultControl::NoteList();
  // Slot 0 is the best judgement and slot 3 the miss, while LongNoteCombo runs the other way, so
  // slot 0 adds element 3 and slot 3 adds element 0. A rehearsal uses its own miss count without
  // long notes.
  const int32_t counts[4] = {r.SPerfectCount + r.LongNoteCombo[3], r.PerfectCount + r.LongNoteCombo[2],
                             r.GoodCount + r.LongNoteCombo[1],
                             rehearsalMode ? r.RehearsalMiss : r.MissCount + r.LongNoteCombo[0]};
  // The count is looked up by the note's Index, not by its place in the list, so it is right in
  // whatever order the list stands.
  for (int i = 0; i < notes.Count(); ++i) notes[i].Count = counts[notes[i].Index];
  // Highest count first, with 0 for a tie. Index moves along with the count, which lets the loop
  // below still find the right slot.
  notes.Sort([](const ResultControl::Note& a, const ResultControl::Note& b) {
    return a.Count > b.Count ? -1 : a.Count < b.Count ? 1 : 0;
  });
  for (int i = 0; i < notes.Count(); ++i)
    if (NoteCount* shown = v->noteCounts[static_cast<size_t>(notes[i].Index)].get()) shown->Refresh(notes[i].Count);
  // The score panel.
  if (ResultScoreView* score = v->scoreView.get()) {
    score->Init(n_.text(kTextTotalHeader));
    // The returns here leave out the mission texts. The score panel is the last part of the
    // method, and code added after it would be skipped for rehearsals and collect events.
    if (rehearsalMode) return;
    if (r.IsCollectEvent) {
      score->SetCollectCount("", "+ " + StringExtension::ToCommaSeparatedStringI(r.CollectCount));
      return;
    }
    // Here -2 stands for an unlock goal and -1 for no goal. Any other value selects the challenge
    // header, with challengeTargetScore as the number shown.
    const int32_t goal = GameControl::GetGoalsValue(Song(), Difficulty());
    if (goal == -2)
      score->SetMission(n_.text(kTextUnlockHeader), n_.text(kTextUnlock), -1);
    else if (goal == -1)
      score->SetNoMission(n_.text(kTextNoMission));
    else
      score->SetMission(n_.text(kTextChallengeHeader), "", challengeTargetScore);
  }
}

// --- Waiting and the completion -------------------------------------------------

void ResultScene::SetStateWait() {
  SetState(S::Wait);
  n_.indicator(true);
  AddStateTask(SceneTask::Of<&ResultScene::WaitTask>(this));
}

// Returning early leaves the scene waiting for the view's hierarchy; without a view there is
// nothing to wait for and the chain goes on.
void ResultScene::WaitTask() {
  ResultView* v = sceneView.get();
  if (v && !v->IsDoneHierarchy()) return;
  n_.indicator(false);
  SetStateWaitDone();
}

void ResultScene::SetStateWaitDone() {
  SetState(S::WaitDone);
  n_.indicator(false);
  n_.fadeClose();
  SetStateCompleteStage();
}

void ResultScene::SetStateCompleteStage() {
  SetState(S::CompleteStage);
  // The indicator stays on until OnComplete turns it off, on success and on failure alike.
  n_.indicator(true);
  n_.completeStage(Guard([this](int32_t code, const std::vector<RecentProvide>& grants, int32_t count) {
    OnComplete(code, grants, count);
  }));
}

void ResultScene::OnComplete(int32_t code, const std::vector<RecentProvide>& grants, int32_t count) {
  n_.indicator(false);
  // Any code but 1000 ends the chain here. The state stays CompleteStage, so leaving and retrying
  // remain refused and the error routing decides what follows.
  if (code != 1000) {
    n_.routeLastError();
    return;
  }
  // Only the grants of the result's tags are kept and shown, in the tags' order.
  ProvideControl::Clear();
  taken_.clear();
  for (const std::string& tag : RewardTags()) {
    // Grants are collected tag by tag: if leagueBonus arrives before clearReward, clearReward is
    // still filed and kept first. A tag without grants is not filed at all.
    std::vector<std::any> list;
    for (const RecentProvide& g : grants)
      if (g.tag == tag) {
        list.emplace_back(g);
        taken_.push_back(g);
      }
    if (!list.empty()) ProvideControl::AddRewards(list, tag, -1);
  }
  // The bonus tags fold into the clear reward as the bonus lines of its
  // rhythm-point popup, which adds them to the player's points when it closes.
  for (const char* bonus : {"burningTime", "combackBonus", "leagueBonus"})
    ProvideControl::AddResultRhythmPoint(bonus, "clearReward");
  // Kept for SetStateLeagueRankingReward, which runs only after the player has chosen to leave.
  whelmCount = count;
  // Counts the kept grants, so the bonus tags are part of the total that is tracked.
  rhythmPoints = RhythmPointsOf(taken_);
  TrackEarned();
  SetStateCheckChallenge();
}

void ResultScene::TrackEarned() {
  const int64_t points = rhythmPoints;
  if (!isChallengeMission) {
    n_.track("01_economy", "01_earnRhythmPoint", "normal", "quantity", points, "FREE_playNormal", points);
    n_.track("01_economy", "01_earnRhythmPoint", "normal", "FREE_quantity", points, "", 0);
    return;
  }
  n_.track("01_economy", "01_earnRhythmPoint", "normal", "quantity", points, "FREE_playChallenge", points);
  n_.track("01_economy", "01_earnRhythmPoint", "normal", "FREE_quantity", points, "", 0);
  n_.track("01_economy", "07_earnHeadphone", "normal", "quantity", 1, "FREE_playChallenge", 1);
  n_.track("01_economy", "07_earnHeadphone", "normal", "FREE_quantity", 1, "", 0);
}

void ResultScene::SetStateCheckChallenge() {
  SetState(S::CheckChallenge);
  // Starts as true so that a play without a challenge counts as cleared and gets the CLEARED stage
  // animation.
  isChallengeMissionCleared = true;
  if (isChallengeMission) {
    // Reaching the target exactly is enough: with a target of 500000, 500000 clears and 499999
    // fails.
    if (R().TotalScore < challengeTargetScore) {
      isChallengeMissionCleared = false;
      GameControl::ChallengeMission::CheckMissionStateClear();
    } else {
      // The try count is copied first, so BeforeCount holds the value from before Clear, whatever
      // Clear does to it.
      GameControl::ChallengeMission::BeforeCount = GameControl::ChallengeMission::TryCount;
      GameControl::ChallengeMission::Clear();
    }
  }
  SetStateMusicGetRank();
}

void ResultScene::SetStateMusicGetRank() {
  SetState(S::MusicGetRank);
  // Reset first, so a closed ranking or an unknown song leaves no holder from an earlier pass;
  // IsWorldRecord reads an empty holder as nobody to beat.
  worldRanker.reset();
  if (Song() && MusicRankingControl::IsOpened())
    if (auto data = MusicRankingControl::Get(Song()->Code())) worldRanker = data->WorldRanker();
  SetStateStarAnim();
}

// --- The animations ----------------------------------------------------------

bool ResultScene::IsPlayingAnim(engine::Animation* anim) const { return anim && anim->isPlaying(); }

// Starts two tasks side by side: one plays a sound per star as it lands, the other watches the
// base animation and moves the chain on.
void ResultScene::SetStateStarAnim() {
  SetState(S::StarAnim);
  ResultView* v = sceneView.get();
  ResultMusicView* music = v ? v->musicView.get() : nullptr;
  if (music) music->StartAnim(R().StarCount, rehearsalMode);
  starCounted_ = 0;
  starCounting_ = R().StarCount > 0;
  AddStateTask(SceneTask::Of<&ResultScene::StarCountTask>(this));
  AddStateTask(SceneTask::Of<&ResultScene::StarAnimTask>(this));
}

void ResultScene::StarCountTask() {
  if (!starCounting_) return;
  ResultView* v = sceneView.get();
  ResultMusicView* music = v ? v->musicView.get() : nullptr;
  engine::Transform* star = music ? music->GetStarTrans(starCounted_) : nullptr;
  // A star counts as landed once its x scale is 3 or less. One star at most is taken per run, so
  // three stars need at least three runs and their sounds do not fall together.
  if (star && star->localScale().x <= 3.0f) {
    Sound(AssetControl::SOUND_STAR, 1.0f);
    ++starCounted_;
  }
  // A count beyond the stars shown stops too, so the wait never outlives them.
  if (starCounted_ >= R().StarCount || !star) starCounting_ = false;
}

// Only the base animation decides when to go on; without a view or while nothing plays, the score
// animation starts at once.
void ResultScene::StarAnimTask() {
  ResultView* v = sceneView.get();
  ResultMusicView* music = v ? v->musicView.get() : nullptr;
  if (music && IsPlayingAnim(music->StarAniBase())) return;
  SetStateScoreAnim();
}

void ResultScene::SetStateScoreAnim() {
  SetState(S::ScoreAnim);
  // The challenge was judged in SetStateCheckChallenge, before the animations, so the failure
  // sound can already be chosen here.
  Sound(isChallengeMission && !isChallengeMissionCleared ? AssetControl::SOUND_MISSIONFAILED
                                                         : AssetControl::SOUND_RESULTCHEER);
  Sound(AssetControl::SOUND_RESULTSCORE2S);
  ResultView* v = sceneView.get();
  const float scoreAnimTime = v ? v->scoreAnimTime : 2.0f;
  const auto& list = R().CardScoresWithScore;
  const int32_t best = list.empty() ? 0 : list.front().Score;
  for (size_t i = 0; i < scoreAnims.size() && i < list.size(); ++i) {
    const int32_t score = list[i].Score;
    // The bar's time follows its share of the best score: with 2.0 seconds, a best of 200000 and a
    // card of 150000, it takes 1.5 seconds. Bars with a score thus grow at the same speed and the
    // best ends last. A card at 0 takes the full time.
    scoreAnims[i].AnimTime = score >= 1 && best > 0
                                 ? scoreAnimTime * (static_cast<float>(score) / static_cast<float>(best))
                                 : scoreAnimTime;
  }
  if (v && v->scoreView) v->scoreView->SetTotalScoreActive();
  // Card bars, total and rehearsal progress are all measured from this one moment.
  scoreStart_ = n_.clock();
  // An empty list has no bar to wait for.
  cardsDone_ = scoreAnims.empty();
  totalDone_ = false;
  // Outside a rehearsal this part counts as finished from the start, so the task does not wait for
  // it.
  rehearsalDone_ = !rehearsalMode;
  AddStateTask(SceneTask::Of<&ResultScene::ScoreAnimTask>(this));
}

// Cards, total and rehearsal progress finish on their own clocks, and the chain goes on only in
// the run where the last of them is done. A finished part is not drawn again.
void ResultScene::ScoreAnimTask() {
  ResultView* v = sceneView.get();
  const float t = static_cast<float>(n_.clock() - scoreStart_);
  if (!cardsDone_) {
    bool playing = false;
    for (ScoreAnim& a : scoreAnims) {
      // At 0.75 seconds a bar of 1.5 seconds stands at 0.5. A time of 0 counts as finished at
      // once, which also avoids dividing by zero.
      a.Progress = a.AnimTime > 0 ? std::clamp(t / a.AnimTime, 0.0f, 1.0f) : 1.0f;
      if (a.Progress >= 1.0f) a.IsPlaying = false;
      playing = playing || a.IsPlaying;
    }
    cardsDone_ = !playing;
    // Drawn after the progress is updated, including the run in which the last bar reaches 1, so
    // the exact scores are what stays on screen.
    if (v && v->cardScoreView) v->cardScoreView->Refresh();
  }
  const float total = v ? v->totalAnimTime : 3.0f;
  const float p = total > 0 ? std::clamp(t / total, 0.0f, 1.0f) : 1.0f;
  ResultScoreView* score = v ? v->scoreView.get() : nullptr;
  if (!totalDone_) {
    if (score) score->SetTotalScore(R().TotalScore, p);
    totalDone_ = p >= 1.0f;
  }
  if (!rehearsalDone_) {
    const float progress = GameControl::RehearsalProgress();
    if (score) {
      score->SetRehesalProgress(progress, p);
      // The percentage is cut, not rounded: halfway through, a progress of 0.75 gives 37.5 and
      // shows 37 %.
      const int32_t percent = static_cast<int32_t>(static_cast<double>(p) * progress * 100.0);
      score->SetRehearsalMode(n_.text(kTextRehearsal), std::to_string(percent) + " %");
    }
    rehearsalDone_ = p >= 1.0f;
  }
  if (!cardsDone_ || !totalDone_ || !rehearsalDone_) return;
  // The bonus line waits until the counters have stopped and is left out when there is no bonus.
  if (score && R().AnniversaryBonusScore > 0)
    score->SetBonusScore(true, Format(n_.text(kTextBonus),
                                      StringExtension::ToCommaSeparatedStringI(R().AnniversaryBonusScore)));
  SetStateStageAnim();
}

void ResultScene::SetStateStageAnim() {
  SetState(S::StageAnim);
  if (!isChallengeMission) Sound(AssetControl::SOUND_EXCELLENT);
  ResultView* v = sceneView.get();
  if (v && v->scoreView)
    v->scoreView->SetSuccess(isChallengeMissionCleared ? ResultScoreView::StageType::CLEARED
                                                       : ResultScoreView::StageType::FAILED);
  AddStateTask(SceneTask::Of<&ResultScene::StageAnimTask>(this));
}

void ResultScene::StageAnimTask() {
  ResultView* v = sceneView.get();
  if (v && v->scoreView && IsPlayingAnim(v->scoreView->StageBase())) return;
  // Glintnova plays skip the record, monthly and leader-card popups and go to the rewards; a
  // rehearsal skips the rewards as well. The league is tested first, so it decides if both hold.
  if (GameControl::IsGlintnovaLeague())
    SetStateResultReward();
  else if (rehearsalMode)
    SetStateComplete();
  else
    SetStateNewRecord();
}

// --- The popups after the animations ---------------------------------------------

void ResultScene::SetStateNewRecord() {
  SetState(S::NewRecord);
  const MusicControl::Data* song = Song();
  // Without a new record, or without a song to show, the step is passed over and the next one
  // begins.
  if (!R().IsNewRecord || !song) return SetStateMonthlyAchievement();
  Sound(AssetControl::SOUND_NEWRECORD);
  std::vector<std::shared_ptr<WWWFile::DownloadPath>> paths;
  if (song->AlbumImagePath()) paths.push_back(song->AlbumImagePath());
  n_.indicator(true);
  n_.preload(std::move(paths), Guard([this] {
               n_.indicator(false);
               // The song is looked up again because this runs after the pictures have loaded; a
               // missing one leaves the album picture and name empty.
               const MusicControl::Data* md = Song();
               const int32_t total = R().TotalScore;
               // The world title needs a running event, for which the current code is something
               // other than -1. Otherwise the same popup opens with the personal-record title.
               const bool world = md && IsWorldRecord(worldRanker.get(), total,
                                                      md->model().worldrecordQualifyingScore,
                                                      RecordControl::GetCurrentWorldRecordCode() != -1);
               auto p = std::make_shared<NewRecordPopupParams>();
               p->icon = n_.text(100101001);
               p->btnOkText = n_.text(100104001);
               p->title = n_.text(world ? 100102001 : 100102002);
               p->isWorldRecord = world;
               p->profilePath = ViewControl::ToProfilePath(UserControl::ProfileCode());
               p->nickname = UserControl::Nickname();
               p->specialUserCode = UserControl::MySpecialUserType();
               p->trophyIndex = static_cast<int32_t>(LeagueControl::LeagueClass());
               p->className = n_.leagueClassName();
               p->albumPath = md ? md->AlbumImagePath() : nullptr;
               p->musicName = md ? md->MusicName() : std::string();
               p->score = StringExtension::ToCommaSeparatedStringI(total);
               n_.openNewRecord(std::move(p), Guard([this] { SetStateMonthlyAchievement(); }));
             }));
}

void ResultScene::SetStateMonthlyAchievement() {
  SetState(S::MonthlyAchievement);
  if (Song() && R().IsMonthlyAchievement)
    n_.openMonthlyAchievement(Guard([this] { SetStateRankingLeaderCard(); }));
  else
    SetStateRankingLeaderCard();
}

void ResultScene::SetStateRankingLeaderCard() {
  SetState(S::RankingLeaderCard);
  const int32_t total = R().TotalScore;
  const bool arenaPlay = GameControl::IsArenaLeague();
  const auto weekly = n_.weeklyMyRanking();
  const auto arena = n_.arenaMyRanking();
  // A row without a top record counts as -1, never the higher.
  auto top = [](const auto& row) { return row && row->TopRecord() ? row->TopRecord()->Score : -1; };
  ResultLeaderCardChange change;
  bool found = false;
  if (arena) {
    const auto card = arena->CardItem();
    // An arena row without a card takes one only from an arena play. A row with a card changes
    // when this play's total is above its top record.
    if ((!card && arenaPlay) || (card && arena->TopRecord() && arena->TopRecord()->Score < total)) {
      found = true;
      change.arena = true;
      change.player = arena->User;
      change.previous = card;
    }
  }
  // The weekly row takes over unless the arena's top record is higher, and drops an arena match
  // found above. With an arena record of 500, a weekly record of 700 and a total of 600, the arena
  // row matches first, but the weekly row then decides and no popup opens.
  if (weekly && !(arena && top(arena) > top(weekly))) {
    found = false;
    const auto card = weekly->CardItem();
    if ((!card && !arenaPlay) || (card && weekly->TopRecord() && weekly->TopRecord()->Score < total)) {
      found = true;
      change.arena = false;
      change.player = weekly->User;
      change.previous = card;
    }
  }
  change.next = R().LeaderCard;
  change.totalScore = total;
  // The same card at the same grade is no change; the same card at another grade still is.
  const bool same = change.previous && change.next && change.previous->CardID() == change.next->CardID() &&
                    change.previous->Grade() == change.next->Grade();
  if (!found || !change.next || same) return SetStateResultReward();
  n_.openLeaderCard(change, Guard([this] { SetStateResultReward(); }));
}

void ResultScene::SetStateResultReward() {
  SetState(S::ResultReward);
  auto has = [this](const char* tag) {
    return std::any_of(taken_.begin(), taken_.end(), [tag](const RecentProvide& g) { return g.tag == tag; });
  };
  ResultRewardEntry rhythm{Kind::Rhythm, 100501001, 100502001, 15, 100504001, false, true, true};
  // The video is offered only without a burning-time or comeback bonus and when an ad is ready;
  // the ad is not asked about when a bonus already rules it out.
  if (has("burningTime") || has("combackBonus") || !n_.isAdReady()) rhythm.adOffer = false;
  std::vector<ResultRewardEntry> queue;
  // The card entry is queued after any play, since the delivery chain shows it only if the grants
  // hold a card.
  queue.push_back({Kind::Card, 120101001, 120102001, 15, 120104001, false, true, false});
  auto withRhythmTexts = [&rhythm](Kind kind) {
    return ResultRewardEntry{kind, rhythm.icon, rhythm.title, rhythm.message, rhythm.ok, false, true, false};
  };
  if (R().IsChallengeMode) queue.push_back(withRhythmTexts(Kind::Ticket));
  if (GameControl::UnlockMission::IsMision(Song(), Difficulty())) queue.push_back(withRhythmTexts(Kind::Unlock));
  if (GameControl::IsGlintnovaLeague()) queue.push_back(withRhythmTexts(Kind::Special));
  n_.openRewards(std::move(queue), rhythm, Guard([this](bool watchAd) {
                   // Declining goes straight to Complete; accepting tracks the choice and waits
                   // for the ad's answer first.
                   if (!watchAd) return SetStateComplete();
                   n_.track("p90_video_ads", "03_music_end", "", "", 1, "", 0);
                   // Whatever the ad reward request answers, the scene goes on.
                   n_.getAdReward(Guard([this](int32_t) { SetStateComplete(); }));
                 }));
}

void ResultScene::SetStateComplete() {
  SetState(S::Complete);
  // Opens the screen to the player: touch lock off, buttons on, and the device may sleep again. It
  // is kept as a function because the expired notice has to delay it.
  auto ready = [this] {
    if (ResultView* v = sceneView.get()) {
      v->HideTouchLock();
      for (engine::Button* b : {v->btnRetry.get(), v->btnLobby.get(), v->btnSelectMusic.get()})
        if (b) b->SetInteractable(true);
    }
    n_.allowSleep();
  };
  if (GameControl::IsGlintnovaLeague() && n_.isNovaMusicExpired()) {
    // The view is out of sight only while the notice shows.
    if (ResultView* v = sceneView.get()) v->Hide();
    // The view comes back before it is unlocked, and the buttons stay off for as long as the
    // notice is up.
    n_.openNovaExpiredNotice(Guard([this, ready] {
      if (ResultView* v = sceneView.get()) v->Show();
      ready();
    }));
    return;
  }
  ready();
}

// --- Leaving -----------------------------------------------------------------------

void ResultScene::SetStateLeave(SCENE_TYPE target) {
  // A second press finds the state already changed and does nothing, so the leaving chain cannot
  // run twice.
  if (State() != static_cast<int32_t>(S::Complete)) return;
  SetState(S::Leave);
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
  SetState(S::LeagueWeeklyRank);
  n_.indicator(true);
  if (GameControl::IsGlintnovaLeague()) {
    n_.novaGetRank(Guard([this, target](int32_t code) {
      n_.indicator(false);
      // A refused refresh still leaves for the chosen scene.
      SetStateNextScene(target);
      (void)code;
    }));
    return;
  }
  // The old row is taken before the request, because the next step compares its rank with the
  // refreshed one.
  PrevRanking = n_.weeklyMyRanking();
  n_.weeklyGetRank(Guard([this, target](int32_t code) {
    if (code != 1000) {
      // No overtaking or gift without a fresh ranking.
      n_.indicator(false);
      return SetStateNextScene(target);
    }
    // The indicator is left on here; the next step turns it off on both of its roads.
    SetStateLeagueRankingReversal(target);
  }));
}

void ResultScene::SetStateLeagueRankingReversal(SCENE_TYPE target) {
  SetState(S::LeagueRankingReversal);
  const auto mine = n_.weeklyMyRanking();
  const auto& list = n_.weeklyRankingList();
  std::shared_ptr<const Ranking> overtaken;
  // A lower Rank is better and is used as a zero-based position in the list. Moving from rank 5 to
  // 3 picks entry 4, the row just below the player. In last place there is no such entry and no
  // popup.
  if (mine && PrevRanking && mine->Rank < PrevRanking->Rank && mine->Rank >= 0 &&
      static_cast<size_t>(mine->Rank) + 1 < list.size())
    overtaken = list[static_cast<size_t>(mine->Rank) + 1];
  if (!overtaken || !n_.isTutorialCompleted()) {
    n_.indicator(false);
    return SetStateLeagueRankingReward(target);
  }
  n_.indicator(false);
  // Type 2 marks the player's row as promoted and 3 the overtaken row as degraded.
  n_.openRankingReversal({mine, 2}, {overtaken, 3}, Guard([this, target] { SetStateLeagueRankingReward(target); }));
}

void ResultScene::SetStateArenaWeeklyRank(SCENE_TYPE target) {
  if (State() != static_cast<int32_t>(S::Complete)) return;
  SetState(S::Leave);
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
  SetState(S::LeagueWeeklyRank);
  ArenaPrevRanking = n_.arenaMyRanking();
  // The answer's code is not looked at, so a refused refresh continues in the same way as a good
  // one.
  ArenaControl::GetRank(Guard([this, target](int32_t) { SetStateArenaRankingReversal(target); }));
}

void ResultScene::SetStateArenaRankingReversal(SCENE_TYPE target) {
  SetState(S::LeagueRankingReversal);
  // The arena keeps no ranking list on this road: there is never a row below.
  SetStateLeagueRankingReward(target);
}

void ResultScene::SetStateLeagueRankingReward(SCENE_TYPE target) {
  SetState(S::LeagueRankingReward);
  // No headphones were won by overtaking, so the gift popup is skipped.
  if (whelmCount < 1) return SetStateCheckHidden(target);
  const auto& list = n_.weeklyRankingList();
  const auto mine = n_.weeklyMyRanking();
  // Without a row of their own the player counts as -1, and no row is marked as overtaken.
  const int32_t myRank = mine ? mine->Rank : -1;
  std::vector<ResultRankingRow> rows;
  rows.reserve(list.size());
  for (const auto& row : list) {
    // The player's row gets 1 and the rows just below get 3, one per headphone: at rank 3 with a
    // count of 2, ranks 4 and 5 are marked and the rest stay 0.
    int32_t type = 0;
    if (row->IsMe())
      type = 1;
    else if (myRank >= 0 && row->Rank > myRank && row->Rank <= myRank + whelmCount)
      type = 3;
    rows.push_back({row, type});
  }
  n_.openGiveHeadphone(rows, whelmCount, Guard([this, target] {
                         int32_t granted = whelmCount;
                         const int32_t held = UserControl::Headphone();
                         // The gift stops at the maximum: with a limit of 100, 98 held and 5 won,
                         // 2 are granted. The sum is made in 64 bits so it cannot overflow. At or
                         // above the limit the grant is 0 or less, and nothing is added or
                         // tracked.
                         if (static_cast<int64_t>(held) + whelmCount > UserControl::MaxHeadphone)
                           granted = UserControl::MaxHeadphone - held;
                         if (granted >= 1) {
                           UserControl::SetFreeHeadphone(UserControl::FreeHeadphone() + granted);
                           n_.track("01_economy", "07_earnHeadphone", "normal", "quantity", granted,
                                    "FREE_leagueOvertake", granted);
                         }
                         SetStateCheckHidden(target);
                       }));
}

void ResultScene::SetStateCheckHidden(SCENE_TYPE target) {
  SetState(S::CheckHidden);
  n_.setEscapeResult();
  if (GameControl::IsArenaLeague()) GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
  auto hidden = n_.drawHiddenGame();
  // A rehearsal drops the drawn game. The selection is cleared as well, so a hidden game chosen
  // earlier does not stay selected for the next scene.
  if (!hidden || rehearsalMode) {
    GameControl::SetSelectedHiddenGame(nullptr);
    return SetStateNextScene(target);
  }
  GameControl::SetSelectedHiddenGame(std::move(hidden));
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::HiddenGame);
  // The player's chosen scene is not used on this road. Loading opens directly after the fade,
  // without the ticket animation and without deleting the song folder.
  n_.fadeOut(2.0f, Guard([this] { OpenScene(SCENE_TYPE::IngameLoading); }));
}

void ResultScene::SetStateNextScene(SCENE_TYPE target) {
  SetState(S::NextScene);
  // A retry branches off before the song folder is deleted, so the downloads are kept for the play
  // about to start.
  if (target == SCENE_TYPE::IngameLoading) return SetStateGoToIngame();
  n_.deleteMusicFolder();
  n_.indicator(true);
  OpenScene(target);
}

// The steps follow one another: ticket animation, fade to black, then the video is closed behind
// the black screen and loading opens.
void ResultScene::SetStateGoToIngame() {
  Sound(AssetControl::SOUND_START);
  n_.playConsumeTicket(Guard([this] {
    n_.fadeOut(0.5f, Guard([this] {
      n_.closeVideo();
      OpenScene(SCENE_TYPE::IngameLoading);
    }));
  }));
}

void ResultScene::OpenScene(SCENE_TYPE target) { n_.openScene(*this, target, [] {}); }

void ResultScene::OnRetry() {
  // Checked here as well as in SetStateLeave, because the shortage road and the popups below do
  // not pass through that method first.
  if (State() != static_cast<int32_t>(S::Complete)) return;
  if (GameControl::IsArenaLeague()) return;
  if (UserControl::Headphone() < 1) {
    // Straight to the music selection, then the shortage notice and the store.
    n_.openScene(*this, SCENE_TYPE::SelectMusic,
                 [shortage = n_.openHeadphoneShortage, track = n_.track, store = n_.openHeadphoneStore] {
                   // Holds copies of the table's entries and not this scene, since it runs when
                   // the next scene has opened and this one may be closed.
                   shortage([track, store] {
                     track("04_flow", "shopHeadphone", "lackHeadphone", "quantity", 1, "", 0);
                     store();
                   });
                 });
    return;
  }
  // Even a retry goes through the whole leaving chain, so the ranking refresh and a possible
  // hidden game come before the song starts again.
  if (!isChallengeMission) return SetStateLeave(SCENE_TYPE::IngameLoading);
  auto choose = Guard([this](bool ok) { SetStateLeave(ok ? SCENE_TYPE::IngameLoading : SCENE_TYPE::SelectMusic); });
  // A cleared challenge asks before it is played again. A failed one restarts without asking while
  // tries remain, and asks once none are left. Agreeing retries; declining leads to the music
  // selection.
  if (isChallengeMissionCleared) return n_.openLocalePopup(kPopupChallengeCleared, choose);
  if (GameControl::ChallengeMission::TryCount > 0) return SetStateLeave(SCENE_TYPE::IngameLoading);
  n_.openLocalePopup(kPopupChallengeFailed, choose);
}

}  // namespace gn
