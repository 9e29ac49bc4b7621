// The result scene driven through its neighbours over the real screen from
// its template: the chain from the opening to leaving for the kinds of play,
// the popups and rewards between, retry, and what the screen shows while the
// bars and the total count up. The results record is written as the play
// leaves it.

#include "features/result/result_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "foundation/coroutine_task_manager.h"
#include "play/render/particle_engine.h"
#include "engine/core/test_support.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/card/card_item.h"
#include "features/card/card_test_support.h"
#include "features/result/new_record_popup.h"
#include "features/result/rankings/ranking.h"
#include "features/result/records/result_control.h"
#include "features/reward/provide_control.h"
#include "play/session/game_control.h"
#include "services/tracking/tracking_control.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

using S = ResultScene::STATE;
using Done = ResultNeighbours::Done;
using Kind = ResultRewardEntry::KIND;

// Fills three fields and leaves the others at their defaults, so a test that looks at another
// field sees what the scene or the record type put there.
RecentProvide Grant(std::string tag, PaymentCategory item, int32_t quantity) {
  RecentProvide g;
  g.tag = std::move(tag);
  g.item = item;
  g.quantity = quantity;
  return g;
}

// Every neighbour call lands in the journal; callbacks wait until the test
// answers them, except the ones a test does not care about, which answer on
// the spot when `autoAnswer` is set.
struct Fakes {
  // Names of calls in the order they came. Calls such as preload, openNewRecord, openRewards and
  // openScene leave no entry here; look for those through their stored callback or captured values
  // instead.
  std::vector<std::string> journal;
  std::vector<std::string> sounds;
  std::vector<TrackingControl::Event> tracked;
  ResultNeighbours::Complete complete;
  // A slot is empty until the scene makes the matching call, so a filled slot shows that the scene
  // got that far. Calling a slot directly does not empty it; a test that checks the same slot
  // again has to reset it, or take it with std::exchange as RunToComplete does.
  Done preloaded, newRecord, monthly, leaderCard, reversal, gift, fade, consume, shortage, sceneOpened, novaNotice;
  ResultNeighbours::Flag rewards, localePopup;
  // The weekly and the nova refresh share the rank slot; the journal tells which of them was asked
  // for.
  ResultNeighbours::Code adReward, rank;
  std::shared_ptr<NewRecordPopupParams> newRecordParams;
  std::vector<ResultRewardEntry> queue;
  ResultRewardEntry last;
  std::vector<ResultRankingRow> giftRows;
  // The last value the scene sent, not a count of calls.
  bool indicator = false;
  // Answers the scene gets when it asks. They are read at the time of the call, so a test may
  // change them after Open as long as the scene has not asked yet.
  bool adReady = true, novaExpired = false, tutorialDone = true;
  // The scene's clock in seconds. It moves only when a test moves it, which keeps the animation
  // times exact.
  double now = 0;
  SCENE_TYPE opened = SCENE_TYPE::None;
  // Null stands for a player without a row in that league, which is the default and makes the
  // chain skip the leader-card step.
  std::shared_ptr<Ranking> myRow;
  std::shared_ptr<ArenaRanking> arenaRow;
  std::optional<ResultLeaderCardChange> leaderChange;
  std::vector<std::shared_ptr<Ranking>> rows;
  // What the draw for a hidden game returns; null means that none was drawn.
  std::shared_ptr<HiddenGameData> hidden;
  bool topLock = false;

  void Note(std::string s) { journal.push_back(std::move(s)); }
  // Compares whole entries, so a fade must be asked for with its length, as in "fade 2.0".
  bool Heard(const std::string& s) const { return std::find(journal.begin(), journal.end(), s) != journal.end(); }

  // The lambdas hold the address of this object, so it must stay in place for as long as a scene
  // has these neighbours. Assigning a new Fakes to it is fine: the address stays the same, and a
  // scene still open then writes into the fresh values.
  ResultNeighbours Make() {
    ResultNeighbours n;
    n.completeStage = [this](ResultNeighbours::Complete cb) { complete = cb; };
    n.routeLastError = [this] { Note("routeLastError"); };
    n.indicator = [this](bool on) { indicator = on; };
    // Keeps the first three characters of the printed volume: 1 prints as "1.000000" and is stored
    // as "@1.0". Digits after the first decimal are cut, not rounded.
    n.playSound = [this](const std::string& s, float v) { sounds.push_back(s + "@" + std::to_string(v).substr(0, 3)); };
    n.playResultMusic = [this] { Note("music"); };
    n.fadeClose = [this] { Note("fadeClose"); };
    n.fadeOut = [this](float seconds, Done cb) {
      Note("fade " + std::to_string(seconds).substr(0, 3));
      fade = cb;
    };
    // A text is its own code in digits, so a label can be checked against the code it was asked
    // for. One code gives a pattern with a placeholder instead, which lets a test see the number
    // being put into it.
    n.text = [](int32_t code) { return code == 120806013 ? std::string("BONUS {0}") : std::to_string(code); };
    n.leagueClassName = [] { return std::string("B1"); };
    n.clock = [this] { return now; };
    // The list of files is ignored; only the moment the scene is told that loading is over matters
    // here.
    n.preload = [this](std::vector<std::shared_ptr<WWWFile::DownloadPath>>, Done cb) { preloaded = cb; };
    // Shares the parameters with the scene, so a test can read the popup's texts after the call
    // has returned.
    n.openNewRecord = [this](std::shared_ptr<NewRecordPopupParams> p, Done cb) {
      newRecordParams = p;
      newRecord = cb;
    };
    n.openMonthlyAchievement = [this](Done cb) {
      Note("monthly");
      monthly = cb;
    };
    n.openLeaderCard = [this](const ResultLeaderCardChange& change, Done cb) {
      Note("leaderCard");
      leaderChange = change;
      leaderCard = cb;
    };
    n.isAdReady = [this] { return adReady; };
    // The last entry comes apart from the queue because it carries the ad offer; the answer's flag
    // says whether the player chose the ad.
    n.openRewards = [this](std::vector<ResultRewardEntry> q, ResultRewardEntry r, ResultNeighbours::Flag cb) {
      queue = std::move(q);
      last = r;
      rewards = cb;
    };
    n.getAdReward = [this](ResultNeighbours::Code cb) { adReward = cb; };
    // Gathers the arguments into one event, so that a test can compare single fields or pass the
    // whole event to the vocabulary check.
    n.track = [this](std::string_view c, std::string_view name, std::string_view p1, std::string_view v1n, int64_t v1,
                     std::string_view v2n, int64_t v2) {
      TrackingControl::Event e;
      e.category = c;
      e.name = name;
      e.parameter1 = p1;
      e.value1Name = v1n;
      e.value1 = v1;
      e.value2Name = v2n;
      e.value2 = v2;
      tracked.push_back(e);
    };
    n.isNovaMusicExpired = [this] { return novaExpired; };
    n.openNovaExpiredNotice = [this](Done cb) { novaNotice = cb; };
    n.novaGetRank = [this](ResultNeighbours::Code cb) {
      Note("novaRank");
      rank = cb;
    };
    n.weeklyGetRank = [this](ResultNeighbours::Code cb) {
      Note("weeklyRank");
      rank = cb;
    };
    n.weeklyMyRanking = [this]() -> std::shared_ptr<const Ranking> { return myRow; };
    // The reference in the return type matters: a deduced type would make the lambda return a
    // copy, and the caller would be left with a reference to a list that is already gone.
    n.weeklyRankingList = [this]() -> const std::vector<std::shared_ptr<Ranking>>& { return rows; };
    n.arenaMyRanking = [this] { return std::shared_ptr<const ArenaRanking>(arenaRow); };
    n.isTutorialCompleted = [this] { return tutorialDone; };
    n.openRankingReversal = [this](const ResultRankingRow&, const ResultRankingRow&, Done cb) {
      Note("reversal");
      reversal = cb;
    };
    n.openGiveHeadphone = [this](const std::vector<ResultRankingRow>& r, int32_t, Done cb) {
      Note("gift");
      giftRows = r;
      gift = cb;
    };
    n.drawHiddenGame = [this] {
      Note("draw");
      return hidden;
    };
    n.setEscapeResult = [this] { Note("escapeResult"); };
    n.deleteMusicFolder = [this] { Note("deleteMusicFolder"); };
    // Records the target and opens nothing, so the result scene is still there to be examined
    // after it has asked to leave. What follows the opening runs only when the test calls
    // sceneOpened.
    n.openScene = [this](Scene&, SCENE_TYPE type, Done cb) {
      opened = type;
      sceneOpened = cb;
    };
    n.playConsumeTicket = [this](Done cb) {
      Note("consume");
      consume = cb;
    };
    n.closeVideo = [this] { Note("closeVideo"); };
    n.openHeadphoneShortage = [this](Done cb) {
      Note("shortage");
      shortage = cb;
    };
    n.openHeadphoneStore = [this] { Note("store"); };
    n.openLocalePopup = [this](int32_t code, ResultNeighbours::Flag cb) {
      Note("popup " + std::to_string(code));
      localePopup = cb;
    };
    n.updateSleep = [] {};
    n.allowSleep = [this] { Note("allowSleep"); };
    n.topBarTouchLock = [this](bool on) { topLock = on; };
    return n;
  }
};

// Holds one scene over one screen built from the template. A test first writes the record and the
// GameControl settings, then opens the scene, then moves time with Frame and answers the
// neighbours' callbacks. Tests that loop over rows reset the fakes, close the old scene and
// destroy its screen before they open the next.
class ResultSceneTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    engine::RenderPipeline::Reset();
    engine::Screen::SetSize(568, 320);
    // The headless device has the same size as the screen set just before, so layout and rendering
    // agree.
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(568, 320));
    cardtest::Groups(R"([{"code":1,"equipableSlot":1,"orderIndex":1}])");
    cardtest::MajorGroups("[]");
    cardtest::Artists("[" + cardtest::ArtistsOf(1, 1) + "]");
    cardtest::Themes("[]");
    // Two cards, so that the leader-card test can tell the play's card (100) from the one the
    // ranking row already has (200).
    cardtest::Cards(R"([{"code":100,"groupID":1},{"code":200,"groupID":1}])");
    cardtest::OpenCatalogue();
    auto model = std::make_shared<MusicData>();
    model->code = 1;
    model->group = 1;
    model->worldrecordQualifyingScore = 1000;
    // The GameControl settings are static and outlive a test. They are set again here so that no
    // test depends on what the one before it chose.
    GameControl::SetSelectedMusic(std::make_shared<MusicControl::Data>(model));
    GameControl::SetSelectedMusicCode(1);
    // The challenge and unlock missions set up in the tests name this difficulty and song code 1;
    // a change here has to be made there too.
    GameControl::SetSelectedDifficult(Difficult::NORMAL);
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    GameControl::SetSelectedHiddenGame(nullptr);
    GameControl::ChallengeMission::Clear();
    ProvideControl::Open();
    ResultControl::Open();
    RegisterResultTemplates();
    // Retry needs a headphone; with none it goes to the music selection instead of a new play.
    UserControl::SetFreeHeadphone(5);
    // A default record for tests that do not care about the scores. A test that does calls
    // WriteResults again before it opens the scene.
    WriteResults({3000, 2000, 1000}, 6000);
  }
  void TearDown() override {
    // The scene is closed while its view and the fakes still exist, and the screen goes after it.
    // The checks are needed because a test may never open a scene, as the world-record test does.
    if (scene_ && scene_->IsOpened()) scene_->Close();
    scene_.reset();
    if (made_) engine::Object::DestroyImmediate(made_);
    GameControl::CloseResults();
    GameControl::SetSelectedMusic(nullptr);
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    ProvideControl::Close();
    ResultControl::Close();
    cardtest::CloseCatalogue();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    CardWorld::TearDown();
  }

  // The record as the play leaves it after a clear: the cards best first.
  GameControl::Results& WriteResults(std::vector<int32_t> cardScores, int32_t total) {
    GameControl::Results& r = GameControl::OpenResults();
    // Renewed on each call, so that a test which changes a single field through rec_ writes to the
    // record the scene will read.
    rec_ = &r;
    r.IsStageClear = true;
    r.TotalScore = total;
    r.StarCount = 2;
    r.MissCount = 4;
    r.GoodCount = 10;
    r.PerfectCount = 50;
    r.SPerfectCount = 100;
    // Differs from the normal miss count (4, or 5 with the long notes), so a rehearsal that showed
    // the wrong one would be noticed.
    r.RehearsalMiss = 9;
    // The order is miss, good, perfect, S-perfect, the reverse of the order on the screen. The
    // screen adds them to the counts above: 100 + 4 = 104, 50 + 3 = 53, 10 + 2 = 12 and 4 + 1 = 5.
    r.LongNoteCombo = {1, 2, 3, 4};
    // Emptied first, so that a second call within one test leaves only the new scores.
    r.CardScoresWithScore.clear();
    // The null pointers make entries without a card; the list then needs only the score.
    for (int32_t score : cardScores) r.CardScoresWithScore.emplace_back(score, nullptr, nullptr);
    return r;
  }

  // Runs no frame, so the scene is still in Wait afterwards. It overwrites made_ and scene_
  // without cleaning up: a test that opens twice must close the scene and destroy the screen
  // first.
  void Open() {
    made_ = engine::Object::Instantiate(engine::Resources::Load(ResultViewNames::kView));
    made_->SetActive(true);
    // view_ does not own the view; it is valid only until made_ is destroyed.
    view_ = made_->GetComponent<ResultView>();
    scene_ = std::make_unique<ResultScene>(f_.Make());
    scene_->Open(nullptr, view_);
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      // The clock moves before the update, so the scene sees the new time in the same frame. Sixty
      // frames make one second; Frame(90) is 1.5 s.
      f_.now += 1.0 / 60;
      scene_->Update();
      engine_->RunFrames(1);
    }
  }
  // Frames until the state is reached (at most ten seconds of them).
  bool FramesUntil(S state) {
    // The state is checked before each frame, so no time passes if it is already reached. No
    // callback is answered here: a step that waits for a popup holds the scene until the test
    // answers it.
    for (int i = 0; i < 600 && State() != state; ++i) Frame();
    return State() == state;
  }
  S State() const { return static_cast<S>(scene_->State()); }
  // The opening to the completion's answer.
  void OpenAndComplete(std::vector<RecentProvide> grants = {}, int32_t count = 0) {
    Open();
    Frame();
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // and its later checks may fail as well.
    ASSERT_EQ(State(), S::CompleteStage);
    ASSERT_TRUE(f_.complete);
    // 1000 is the code for success. The scene goes on to StarAnim inside this call, without
    // another frame.
    f_.complete(1000, grants, count);
  }
  // On to Complete, answering every popup on the way.
  void RunToComplete() {
    // At most 900 frames, or 15 s, which covers the star, score and stage animations together.
    for (int i = 0; i < 900 && State() != S::Complete; ++i) {
      Frame();
      // The slot is emptied before its callback runs, so no callback is answered twice. The checks
      // follow the order of the chain: answering one can fill the next slot, which is then
      // answered in the same pass.
      if (auto cb = std::exchange(f_.preloaded, nullptr)) cb();
      if (auto cb = std::exchange(f_.newRecord, nullptr)) cb();
      if (auto cb = std::exchange(f_.monthly, nullptr)) cb();
      if (auto cb = std::exchange(f_.leaderCard, nullptr)) cb();
      // False declines the ad. The ad's reward request and the nova expiry notice are not answered
      // here, so a test that reaches them must do it itself.
      if (auto cb = std::exchange(f_.rewards, nullptr)) cb(false);
    }
    ASSERT_EQ(State(), S::Complete);
  }
  // Leaves out the retry button, since nova, arena and hidden-game plays treat it differently.
  bool Interactable() const { return view_->btnLobby->interactable() && view_->btnSelectMusic->interactable(); }
  std::string Text(const engine::Ref<engine::Text>& t) const { return t ? t->text() : "<none>"; }

  // Declared before scene_ and so destroyed after it, because the scene's neighbours point into
  // this object.
  Fakes f_;
  GameControl::Results* rec_ = nullptr;  // the current record
  engine::GameObject* made_ = nullptr;
  ResultView* view_ = nullptr;
  std::unique_ptr<ResultScene> scene_;
};

// --- The chain ------------------------------------------------------------------------

TEST_F(ResultSceneTest, AClearedPlayRunsTheChainToCompleteAndLeavesForTheLobby) {
  GameControl::Results& r = WriteResults({3000, 2000, 1000}, 6000);
  // Both flags are set so that the chain passes through each of its optional popups.
  r.IsNewRecord = true;
  r.IsMonthlyAchievement = true;
  Open();
  EXPECT_TRUE(scene_->Capabilities().count("topView"));
  EXPECT_TRUE(f_.Heard("music"));
  EXPECT_EQ(Text(view_->btnRetryText), "100704003");
  EXPECT_EQ(Text(view_->btnLobbyText), "100704002");
  EXPECT_EQ(Text(view_->btnSelectMusicText), "100704001");
  // The screen is locked from the opening on, through the disabled buttons, the view's touch lock
  // and the top bar's. All three are lifted only at Complete, checked further down.
  EXPECT_FALSE(Interactable());
  EXPECT_FALSE(view_->btnRetry->interactable());
  EXPECT_TRUE(view_->IsTouchLockActive());
  EXPECT_TRUE(f_.topLock);
  EXPECT_TRUE(view_->btnRetry->gameObject()->activeSelf());
  EXPECT_FALSE(view_->Empty->activeSelf());
  EXPECT_EQ(State(), S::Wait);
  EXPECT_TRUE(f_.indicator);
  Frame();
  EXPECT_TRUE(f_.Heard("fadeClose"));
  ASSERT_EQ(State(), S::CompleteStage);
  EXPECT_TRUE(f_.indicator);
  f_.complete(1000, {Grant("clearReward", PaymentCategory::FREE_RHYTHM_POINT, 120)}, 0);
  EXPECT_FALSE(f_.indicator);
  EXPECT_EQ(scene_->RhythmPointsEarned(), 120);
  // The state changes inside the callback, so no frame is needed between the answer and this
  // check.
  EXPECT_EQ(State(), S::StarAnim);
  ASSERT_TRUE(FramesUntil(S::ScoreAnim));
  // One star sound at full volume for each star of the play.
  EXPECT_EQ(std::count(f_.sounds.begin(), f_.sounds.end(), std::string(AssetControl::SOUND_STAR) + "@1.0"), 2);
  ASSERT_TRUE(FramesUntil(S::NewRecord));
  EXPECT_EQ(Text(view_->scoreView->totalScoreText), "6,000");
  // The new-record popup waits for its files. The indicator is on for that time, and the popup is
  // asked for only once the preload answers.
  ASSERT_TRUE(f_.preloaded);
  EXPECT_TRUE(f_.indicator);
  f_.preloaded();
  EXPECT_FALSE(f_.indicator);
  ASSERT_TRUE(f_.newRecordParams);
  EXPECT_EQ(f_.newRecordParams->score, "6,000");
  EXPECT_EQ(f_.newRecordParams->icon, "100101001");
  EXPECT_EQ(f_.newRecordParams->btnOkText, "100104001");
  f_.newRecord();
  ASSERT_EQ(State(), S::MonthlyAchievement);
  f_.monthly();
  // No league row: no leader-card change; on to the rewards.
  ASSERT_EQ(State(), S::ResultReward);
  ASSERT_TRUE(f_.rewards);
  // The reward popups do not unlock the screen yet; that waits for their answer.
  EXPECT_FALSE(Interactable());
  f_.rewards(false);
  ASSERT_EQ(State(), S::Complete);
  EXPECT_TRUE(Interactable());
  EXPECT_FALSE(view_->IsTouchLockActive());
  EXPECT_FALSE(f_.topLock);
  EXPECT_TRUE(f_.Heard("allowSleep"));
  EXPECT_TRUE(view_->IsShown());

  // The screen's own Lobby button (the copy's, as the game makes it) leaves.
  view_->btnLobby->onClickObject().Invoke(view_->btnLobby->gameObject());
  // Leaving asks for the ranking first; the target scene is opened only after the answer.
  EXPECT_EQ(State(), S::LeagueWeeklyRank);
  EXPECT_TRUE(f_.Heard("weeklyRank"));
  // One answer runs the rest of the way: the escape result, the draw, the music folder and the
  // target scene. The completion brought no league count, so no gift stands in between.
  f_.rank(1000);
  EXPECT_TRUE(f_.Heard("escapeResult"));
  EXPECT_TRUE(f_.Heard("draw"));
  EXPECT_TRUE(f_.Heard("deleteMusicFolder"));
  EXPECT_EQ(f_.opened, SCENE_TYPE::Lobby);
  EXPECT_EQ(GameControl::PlayMode(), GameControl::PLAYMODE_TYPE::Game);
}

TEST_F(ResultSceneTest, TheCompletionKeepsOnlyTheResultsTagsAndSendsTheEarningRows) {
  struct Row {
    const char* name;
    bool challenge;
    size_t rows;
  };
  // The challenge sends two rows more than the normal play, for the headphone it earns.
  for (const Row& row : {Row{"a normal play", false, 2}, Row{"a challenge", true, 4}}) {
    SCOPED_TRACE(row.name);
    // Fresh fakes for each row, so that no event or callback of the row before can satisfy a
    // check.
    f_ = Fakes{};
    if (scene_) scene_->Close();
    if (made_) engine::Object::DestroyImmediate(made_);
    WriteResults({3000, 2000, 1000}, 6000);
    if (row.challenge) {
      // The mission names the selected song and difficulty, and the total of 6000 is above its
      // target of 5000, so the play is counted as a challenge.
      GameControl::ChallengeMission::MusicCode = 1;
      GameControl::ChallengeMission::MusicDifficult = static_cast<int16_t>(Difficult::NORMAL);
      GameControl::ChallengeMission::TargetScore = 5000;
      GameControl::ChallengeMission::TryCount = 2;
    } else {
      GameControl::ChallengeMission::Clear();
    }
    OpenAndComplete({Grant("clearReward", PaymentCategory::FREE_RHYTHM_POINT, 100),
                     Grant("burningTime", PaymentCategory::FREE_RHYTHM_POINT, 20),
                     Grant("leagueGiftHeadPhone", PaymentCategory::FREE_HEADPHONE, 2),
                     Grant("takeAttachment", PaymentCategory::FREE_RHYTHM_POINT, 999),
                     Grant("combackBonus", PaymentCategory::FREE_RHYTHM_POINT, 5)},
                    2);
    // 100 + 20 + 5 from the clear reward, the burning time and the comeback bonus. The 999 under
    // "takeAttachment" is not from the play and must not be counted.
    EXPECT_EQ(scene_->RhythmPointsEarned(), 125);
    // The count passed beside the grants, which decides about the league gift on leaving; the
    // grant tagged for that gift is itself dropped from the list below.
    EXPECT_EQ(scene_->WhelmCount(), 2);
    std::vector<std::string> kept;
    for (const auto& g : ProvideControl::Grants()) kept.push_back(g.tag);
    EXPECT_EQ(kept, (std::vector<std::string>{"clearReward", "burningTime", "combackBonus"}));
    for (const auto& g : ProvideControl::Grants()) EXPECT_EQ(g.storeType, -1);
    // An ASSERT, because the checks below index into the list and would read past its end if rows
    // were missing.
    ASSERT_EQ(f_.tracked.size(), row.rows);
    EXPECT_EQ(f_.tracked[0].name, "01_earnRhythmPoint");
    EXPECT_EQ(f_.tracked[0].value1, 125);
    EXPECT_EQ(f_.tracked[0].value2Name, row.challenge ? "FREE_playChallenge" : "FREE_playNormal");
    EXPECT_EQ(f_.tracked[1].value1Name, "FREE_quantity");
    EXPECT_EQ(f_.tracked[1].value2Name, "");
    if (row.challenge) {
      EXPECT_EQ(f_.tracked[2].name, "07_earnHeadphone");
      EXPECT_EQ(f_.tracked[2].value2Name, "FREE_playChallenge");
    }
    // The check returns an empty string for an event that fits the vocabulary and otherwise a text
    // that shows up in the failure.
    for (const auto& e : f_.tracked) EXPECT_EQ(vocabulary::Check(e), "");
  }
  GameControl::ChallengeMission::Clear();
}

TEST_F(ResultSceneTest, AFailedCompletionGoesToTheErrorRoutingAndStops) {
  Open();
  Frame();
  f_.complete(-1000, {}, 0);
  EXPECT_TRUE(f_.Heard("routeLastError"));
  EXPECT_FALSE(f_.indicator);
  // Half a second more, to show that time alone does not move the scene on after a refusal.
  Frame(30);
  EXPECT_EQ(State(), S::CompleteStage);
  EXPECT_TRUE(view_->IsTouchLockActive());
  EXPECT_FALSE(Interactable());
}

TEST_F(ResultSceneTest, ARehearsalShowsItsMissesAndBarAndGoesStraightToComplete) {
  GameControl::SetSelectedRehearsal(Rehearsal::REHEARSAL);
  GameControl::SetRehearsalProgress(0.5f);
  // Set on purpose although this is a rehearsal: the checks at the end show that neither flag
  // opens a popup.
  rec_->IsNewRecord = true;
  rec_->IsMonthlyAchievement = true;
  OpenAndComplete();
  // The rehearsal's own miss count, not the 4 + 1 = 5 that a normal play would show.
  EXPECT_EQ(Text(view_->noteCounts[3]->number), "9");
  EXPECT_TRUE(view_->musicView->rehearsalMode->activeSelf());
  EXPECT_FALSE(view_->musicView->starAniBase->gameObject()->activeSelf());
  ASSERT_TRUE(FramesUntil(S::ScoreAnim));
  // The total counts for 3.0 s and 90 frames are 1.5 s, so the bar stands near 0.5 x 0.5 = 0.25.
  // The limits leave room for a frame more or less.
  Frame(90);  // half of the counting time
  const float midway = view_->scoreView->rehearsalProgressBar->fillAmount();
  EXPECT_GT(midway, 0.2f);
  EXPECT_LT(midway, 0.3f);
  ASSERT_TRUE(FramesUntil(S::Complete));
  EXPECT_FLOAT_EQ(view_->scoreView->rehearsalProgressBar->fillAmount(), 0.5f);
  EXPECT_EQ(Text(view_->scoreView->rehearsalProgressValueText), "50 %");
  EXPECT_EQ(Text(view_->scoreView->rehearsalProgressText), "52015002");
  EXPECT_FALSE(f_.newRecordParams);
  EXPECT_FALSE(f_.Heard("monthly"));
  // An empty slot here means that the reward popups were never asked for.
  EXPECT_FALSE(f_.rewards);
}

TEST_F(ResultSceneTest, ANovaPlayHasNoRetryAndLeavesThroughTheNovaRefresh) {
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
  // A nova play passes over the new-record popup even with the flag set.
  rec_->IsNewRecord = true;
  OpenAndComplete();
  EXPECT_TRUE(view_->Empty->activeSelf());
  EXPECT_FALSE(view_->btnRetry->gameObject()->activeSelf());
  ASSERT_TRUE(FramesUntil(S::ResultReward));
  EXPECT_FALSE(f_.newRecordParams);
  // Must hold before back() is called, which is undefined on an empty list.
  ASSERT_FALSE(f_.queue.empty());
  EXPECT_EQ(f_.queue.back().kind, Kind::Special);
  f_.rewards(false);
  ASSERT_EQ(State(), S::Complete);
  view_->OnSelectMusic(nullptr);
  EXPECT_TRUE(f_.Heard("novaRank"));
  EXPECT_FALSE(f_.Heard("weeklyRank"));
  f_.rank(1000);
  EXPECT_EQ(f_.opened, SCENE_TYPE::SelectMusicNova);
  // The nova way out skips the draw for a hidden game and the league gift, both of which belong to
  // the weekly path.
  EXPECT_FALSE(f_.Heard("draw"));
  EXPECT_FALSE(f_.Heard("gift"));
}

// At Complete of a nova play whose song has expired, the screen is out of
// sight only while the expiry notice shows; its buttons answer once it closes.
// Without the notice the screen stays in sight.
TEST_F(ResultSceneTest, TheNovaExpiryNoticeHidesTheScreenOnlyWhileItShows) {
  for (const bool expired : {false, true}) {
    SCOPED_TRACE(expired ? "expired" : "running");
    f_ = Fakes{};
    // Set after the reset and before the scene opens, since the scene asks for it on its way to
    // Complete.
    f_.novaExpired = expired;
    if (scene_) scene_->Close();
    if (made_) engine::Object::DestroyImmediate(made_);
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
    WriteResults({3000}, 3000);
    OpenAndComplete();
    ASSERT_TRUE(FramesUntil(S::ResultReward));
    f_.rewards(false);
    ASSERT_EQ(State(), S::Complete);
    if (expired) {
      ASSERT_TRUE(f_.novaNotice);
      // The state is already Complete while the notice shows, so the state alone does not tell
      // whether the buttons answer.
      EXPECT_FALSE(view_->IsShown());
      EXPECT_FALSE(Interactable());
      f_.novaNotice();
    } else {
      EXPECT_FALSE(f_.novaNotice);
    }
    EXPECT_TRUE(view_->IsShown());
    EXPECT_TRUE(Interactable());
  }
}

TEST_F(ResultSceneTest, ButtonsAndTheBackKeyDoNothingBeforeCompleteAndASecondLeaveIsIgnored) {
  // No frame is run after the answer, so the scene stands at the very start of StarAnim when the
  // buttons and the back key are tried.
  OpenAndComplete();
  view_->OnLobby(nullptr);
  view_->OnRetry();
  scene_->OnBack();
  EXPECT_EQ(State(), S::StarAnim);
  EXPECT_EQ(f_.opened, SCENE_TYPE::None);
  RunToComplete();
  // At Complete the back key acts like the music-selection button, as the opened scene shows
  // below.
  scene_->OnBack();
  EXPECT_EQ(State(), S::LeagueWeeklyRank);
  // A different button than the first, so that a second leave would show: the target would become
  // the lobby and the refresh would be asked for twice.
  view_->OnLobby(nullptr);
  f_.rank(1000);
  EXPECT_EQ(f_.opened, SCENE_TYPE::SelectMusic);
  EXPECT_EQ(std::count(f_.journal.begin(), f_.journal.end(), "weeklyRank"), 1);
}

TEST_F(ResultSceneTest, TheRewardQueueKeepsItsOrderAndTheBonusGrantsTurnTheAdOfferOff) {
  struct Row {
    const char* name;
    std::vector<RecentProvide> grants;
    // Whether the device has a video to show. The offer needs this and also neither of the two
    // bonus grants, so a single reason is enough to turn it off.
    bool adReady;
    bool adOffer;
  };
  const Row rows[] = {
      {"no bonus", {}, true, true},
      {"burning time", {Grant("burningTime", PaymentCategory::FREE_RHYTHM_POINT, 1)}, true, false},
      {"comeback", {Grant("combackBonus", PaymentCategory::FREE_RHYTHM_POINT, 1)}, true, false},
      {"no video on the device", {}, false, false},
  };
  // The song is the target of an unlock mission: its entry follows the ticket.
  GameControl::UnlockMission::SetMusicCode(static_cast<int32_t>(Difficult::NORMAL), 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f_ = Fakes{};
    f_.adReady = row.adReady;
    if (scene_) scene_->Close();
    if (made_) engine::Object::DestroyImmediate(made_);
    // The challenge flag, the unlock mission and the nova mode together give a queue with all four
    // kinds of entry, so one comparison checks the whole order.
    WriteResults({3000, 2000, 1000}, 6000).IsChallengeMode = true;
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
    OpenAndComplete(row.grants);
    ASSERT_TRUE(FramesUntil(S::ResultReward));
    std::vector<Kind> kinds;
    for (const auto& e : f_.queue) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Card, Kind::Ticket, Kind::Unlock, Kind::Special}));
    EXPECT_EQ(f_.queue[0].icon, 120101001);
    EXPECT_EQ(f_.queue[1].icon, 100501001);
    // The rhythm-point entry is not part of the queue: it comes separately as the last one and
    // carries the ad offer.
    EXPECT_EQ(f_.last.kind, Kind::Rhythm);
    EXPECT_EQ(f_.last.message, 15);
    EXPECT_EQ(f_.last.adOffer, row.adOffer);
  }
  // The unlock mission is static and SetUp does not clear it, so it would reach the tests that
  // follow.
  GameControl::UnlockMission::Reset();
}

TEST_F(ResultSceneTest, AChosenAdGoesOnToCompleteWhateverItsRewardRequestAnswers) {
  // One success and two different failures: the player has already seen the ad, so no answer may
  // hold the screen.
  for (int32_t code : {1000, -1, -9014}) {
    SCOPED_TRACE(code);
    f_ = Fakes{};
    if (scene_) scene_->Close();
    if (made_) engine::Object::DestroyImmediate(made_);
    WriteResults({3000}, 3000);
    OpenAndComplete();
    ASSERT_TRUE(FramesUntil(S::ResultReward));
    f_.rewards(true);
    ASSERT_EQ(f_.tracked.back().category, "p90_video_ads");
    EXPECT_EQ(f_.tracked.back().name, "03_music_end");
    EXPECT_EQ(f_.tracked.back().value1, 1);
    // Choosing the ad does not finish the step; the scene waits here for the answer to the reward
    // request.
    EXPECT_EQ(State(), S::ResultReward);
    ASSERT_TRUE(f_.adReward);
    f_.adReward(code);
    EXPECT_EQ(State(), S::Complete);
  }
}

TEST_F(ResultSceneTest, ARefusedRankRefreshTurnsTheIndicatorOffAndOpensTheTarget) {
  for (auto league : {GameControl::LEAGUE_TYPE::Weekly, GameControl::LEAGUE_TYPE::Glintnova}) {
    SCOPED_TRACE(static_cast<int>(league));
    f_ = Fakes{};
    if (scene_) scene_->Close();
    if (made_) engine::Object::DestroyImmediate(made_);
    GameControl::SetLeagueMode(league);
    WriteResults({3000}, 3000);
    // A count of 3 would bring the league gift after a successful refresh in the weekly mode. Its
    // absence below therefore comes from the refusal and not from a missing count.
    OpenAndComplete({}, 3);
    RunToComplete();
    view_->OnLobby(nullptr);
    EXPECT_TRUE(f_.indicator);
    f_.rank(-1000);
    EXPECT_EQ(f_.opened, SCENE_TYPE::Lobby);
    EXPECT_FALSE(f_.Heard("reversal"));
    EXPECT_FALSE(f_.Heard("gift"));
  }
}

TEST_F(ResultSceneTest, TheLeagueGiftStopsAtTheHeadphoneCap) {
  struct Row {
    const char* name;
    int32_t held;
    int32_t expectAdded;
  };
  // Two headphones are due in each row. One below the cap leaves room for one of them, and at the
  // cap none is added.
  const Row rows[] = {{"room for both", 10, 2}, {"room for one", UserControl::MaxHeadphone - 1, 1},
                      {"already at the cap", UserControl::MaxHeadphone, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f_ = Fakes{};
    if (scene_) scene_->Close();
    if (made_) engine::Object::DestroyImmediate(made_);
    // The paid ones are set to zero so that row.held is all the player has.
    UserControl::SetPaidHeadphone(0);
    UserControl::SetFreeHeadphone(row.held);
    WriteResults({3000}, 3000);
    OpenAndComplete({}, 2);
    RunToComplete();
    view_->OnLobby(nullptr);
    f_.rank(1000);
    ASSERT_TRUE(f_.Heard("gift"));
    // Drops the completion's and the popups' events, so that only what the gift sends is counted
    // below.
    f_.tracked.clear();
    f_.gift();
    EXPECT_EQ(UserControl::FreeHeadphone(), row.held + row.expectAdded);
    // Nothing added means nothing reported: at the cap the gift popup still shows, but no earning
    // row is sent.
    EXPECT_EQ(f_.tracked.size(), row.expectAdded > 0 ? 1u : 0u);
    if (row.expectAdded > 0) {
      EXPECT_EQ(f_.tracked[0].value2Name, "FREE_leagueOvertake");
    }
    EXPECT_EQ(f_.opened, SCENE_TYPE::Lobby);
  }
  UserControl::SetFreeHeadphone(5);
}

TEST_F(ResultSceneTest, RetryTakesItsCases) {
  struct Row {
    const char* name;
    int32_t headphones;
    bool arena;
    bool hiddenDrawn;
    SCENE_TYPE opened;
    // Whether retry gets as far as the ranking refresh; the draw for a hidden game follows it, so
    // both checks below use this one flag.
    bool refreshed;
  };
  const Row rows[] = {
      {"an arena play does nothing", 5, true, false, SCENE_TYPE::None, false},
      {"no headphones: straight to the music selection", 0, false, false, SCENE_TYPE::SelectMusic, false},
      {"a new play", 5, false, false, SCENE_TYPE::IngameLoading, true},
      {"a new play that ends in a hidden game", 5, false, true, SCENE_TYPE::IngameLoading, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f_ = Fakes{};
    if (scene_) scene_->Close();
    if (made_) engine::Object::DestroyImmediate(made_);
    UserControl::SetPaidHeadphone(0);
    UserControl::SetFreeHeadphone(row.headphones);
    GameControl::SetLeagueMode(row.arena ? GameControl::LEAGUE_TYPE::Arena : GameControl::LEAGUE_TYPE::Weekly);
    GameControl::SetSelectedHiddenGame(nullptr);
    // Given before the scene opens; the draw that follows the refresh returns it.
    if (row.hiddenDrawn) f_.hidden = std::make_shared<HiddenGameData>();
    WriteResults({3000}, 3000);
    OpenAndComplete();
    RunToComplete();
    view_->OnRetry();
    if (row.refreshed) {
      ASSERT_TRUE(f_.rank);
      f_.rank(1000);
      if (row.hiddenDrawn) {
        // A drawn hidden game fades for 2.0 s and plays no ticket animation. Without one the order
        // is the consume animation, a fade of 0.5 s and closing the video, each step waiting for
        // the callback before it.
        ASSERT_TRUE(f_.fade);
        EXPECT_TRUE(f_.Heard("fade 2.0"));
        EXPECT_EQ(GameControl::SelectedHiddenGame(), f_.hidden);
        EXPECT_EQ(GameControl::PlayMode(), GameControl::PLAYMODE_TYPE::HiddenGame);
        f_.fade();
      } else {
        ASSERT_TRUE(f_.Heard("consume")) << "the new play's consume animation";
        f_.consume();
        EXPECT_TRUE(f_.Heard("fade 0.5"));
        ASSERT_TRUE(f_.fade);
        f_.fade();
        EXPECT_TRUE(f_.Heard("closeVideo"));
      }
    }
    EXPECT_EQ(f_.opened, row.opened);
    EXPECT_EQ(f_.Heard("weeklyRank"), row.refreshed);
    EXPECT_EQ(f_.Heard("draw"), row.refreshed);
    // Only leaving for another screen deletes the music folder; a retry plays the same song again.
    EXPECT_FALSE(f_.Heard("deleteMusicFolder"));
    if (row.headphones == 0) {
      // The notice waits until the music selection is open, and the store opens once the notice is
      // closed. Both callbacks must be answered in this order.
      f_.sceneOpened();
      ASSERT_TRUE(f_.shortage);
      f_.shortage();
      EXPECT_TRUE(f_.Heard("store"));
      ASSERT_FALSE(f_.tracked.empty());
      EXPECT_EQ(f_.tracked.back().name, "shopHeadphone");
    }
  }
  // The last row leaves the hidden-game mode on, and SetUp does not set the play mode, so it is
  // put back here.
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
  GameControl::SetSelectedHiddenGame(nullptr);
  UserControl::SetFreeHeadphone(5);
}

TEST_F(ResultSceneTest, AnArenaPlayLeavesThroughTheWeeklyPathAndEndsInTheWeeklyMode) {
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Arena);
  OpenAndComplete();
  RunToComplete();
  view_->OnLobby(nullptr);
  EXPECT_TRUE(f_.Heard("weeklyRank"));
  f_.rank(1000);
  // The arena mode ends with the play: the leave path sets the league back to weekly before the
  // next scene.
  EXPECT_EQ(GameControl::LeagueMode(), GameControl::LEAGUE_TYPE::Weekly);
  EXPECT_EQ(f_.opened, SCENE_TYPE::Lobby);
}

TEST_F(ResultSceneTest, AWorldRecordNeedsABetterScoreTheQualifyingScoreAndARunningEvent) {
  Ranking top;
  top.Score = 5000;
  struct Row {
    const char* name;
    // Null stands for a song without a kept ranking; the qualifying score of 1000 then decides.
    const Ranking* ranker;
    int32_t total;
    bool running;
    bool world;
  };
  // The two limits differ at equality: a total equal to the qualifying score counts (1000 yes, 999
  // no), while against a top row the total must be higher (5001 yes, 5000 no).
  const Row rows[] = {
      {"no kept ranking, qualifying, running", nullptr, 1000, true, true},
      {"no kept ranking, below qualifying", nullptr, 999, true, false},
      {"no event running", nullptr, 6000, false, false},
      {"below the top row", &top, 4999, true, false},
      {"equal to the top row", &top, 5000, true, false},
      {"above the top row", &top, 5001, true, true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ResultScene::IsWorldRecord(row.ranker, row.total, 1000, row.running), row.world) << row.name;
}

// --- The screen -------------------------------------------------------------------

TEST_F(ResultSceneTest, TheBarsFillInProportionAndAZeroCardTakesTheWholeTime) {
  // The best card takes 2.0 s and the others their share of it: 1500 / 3000 x 2.0 = 1.0 s. A card
  // at zero gets the whole 2.0 s instead of none.
  WriteResults({3000, 1500, 0}, 4500);
  OpenAndComplete();
  ASSERT_TRUE(FramesUntil(S::ScoreAnim));
  // A reference to the scene's own list, so the checks after each run of frames see the current
  // values.
  const auto& anims = scene_->ScoreAnims();
  ASSERT_EQ(anims.size(), 3u);
  EXPECT_FLOAT_EQ(anims[0].AnimTime, 2.0f);
  EXPECT_FLOAT_EQ(anims[1].AnimTime, 1.0f);
  EXPECT_FLOAT_EQ(anims[2].AnimTime, 2.0f);
  Frame(66);  // 1.1 s: the second bar is full, the others are not
  EXPECT_FALSE(anims[1].IsPlaying);
  EXPECT_TRUE(anims[0].IsPlaying);
  EXPECT_TRUE(anims[2].IsPlaying);
  // 126 frames in all, or 2.1 s, just past the longest bar.
  Frame(60);
  EXPECT_FALSE(anims[0].IsPlaying);
  EXPECT_FALSE(anims[2].IsPlaying);
  auto* row = dynamic_cast<ResultCardScoreItem*>(view_->cardScoreView->scroller->activeCells()[0].get());
  // The list holds its cells by their base type; the cast gives null for a cell of another kind,
  // and the test stops here before using it.
  ASSERT_TRUE(row);
  EXPECT_EQ(Text(row->textScore), "3,000");
  EXPECT_FLOAT_EQ(row->imageGaugeBar->fillAmount(), 1.0f);
  EXPECT_TRUE(row->objLeaderIcon->activeSelf());
  // An entry without a card names text 100703003 as its theme.
  EXPECT_EQ(Text(row->textThemeName), "100703003");
  auto* zero = dynamic_cast<ResultCardScoreItem*>(view_->cardScoreView->scroller->activeCells()[2].get());
  ASSERT_TRUE(zero);
  EXPECT_EQ(Text(zero->textScore), "0");
  EXPECT_FALSE(zero->objLeaderIcon->activeSelf());
}

TEST_F(ResultSceneTest, EveryCardAtZeroShowsEmptyBarsAndTheAnimationStillEnds) {
  // Two lists without a best score to divide by: cards that all scored zero, and no cards at all.
  // With the empty list the loop over the cells runs zero times and only the total and the end of
  // the animation are checked.
  for (std::vector<int32_t> cards : {std::vector<int32_t>{0, 0}, std::vector<int32_t>{}}) {
    SCOPED_TRACE(cards.size());
    f_ = Fakes{};
    if (scene_) scene_->Close();
    if (made_) engine::Object::DestroyImmediate(made_);
    WriteResults(cards, 0);
    OpenAndComplete();
    ASSERT_TRUE(FramesUntil(S::ScoreAnim));
    Frame(90);
    EXPECT_EQ(Text(view_->scoreView->totalScoreText), "0");
    EXPECT_EQ(State(), S::ScoreAnim) << "the total counts for the whole 3.0 s";
    ASSERT_TRUE(FramesUntil(S::StageAnim));
    for (const auto& cell : view_->cardScoreView->scroller->activeCells()) {
      auto* row = dynamic_cast<ResultCardScoreItem*>(cell.get());
      ASSERT_TRUE(row);
      // Zero divided by zero would give a value that equals nothing, so this also fails if the
      // share is worked out without a check for a best score of zero.
      EXPECT_FLOAT_EQ(row->imageGaugeBar->fillAmount(), 0.0f);
    }
    // The record has no anniversary bonus, so its text stays hidden.
    EXPECT_FALSE(view_->scoreView->bonusScoreText->gameObject()->activeSelf());
  }
}

TEST_F(ResultSceneTest, TheBonusTextShowsOnlyAboveZero) {
  WriteResults({3000}, 3000).AnniversaryBonusScore = 12345;
  OpenAndComplete();
  ASSERT_TRUE(FramesUntil(S::StageAnim));
  EXPECT_TRUE(view_->scoreView->bonusScoreText->gameObject()->activeSelf());
  EXPECT_EQ(Text(view_->scoreView->bonusScoreText), "BONUS 12,345");
  // The stage banner of a cleared play.
  RunToComplete();
  // Entry 0 is the banner of a cleared stage. The hierarchy is checked rather than the object's
  // own flag, so a hidden parent would be noticed too.
  EXPECT_TRUE(view_->scoreView->challengeMissionTextObj[0]->activeInHierarchy());
  EXPECT_FALSE(view_->scoreView->challengeMissionTextObj[1]->activeInHierarchy());
  // The banner ends its animation at its normal size.
  EXPECT_FLOAT_EQ(view_->scoreView->StageBase()->transform()->localScale().x, 1.0f);
}

TEST_F(ResultSceneTest, TheNoteCountsAddTheLongNotesAndTheToggleKeepsTheRows) {
  OpenAndComplete();
  EXPECT_EQ(Text(view_->noteCounts[0]->number), "104");
  EXPECT_EQ(Text(view_->noteCounts[1]->number), "53");
  EXPECT_EQ(Text(view_->noteCounts[2]->number), "12");
  EXPECT_EQ(Text(view_->noteCounts[3]->number), "5");
  ASSERT_TRUE(FramesUntil(S::StageAnim));
  // Taken before the toggle, to show that hiding and showing the list neither loses nor doubles
  // rows.
  const size_t rows = view_->cardScoreView->scroller->activeCells().size();
  view_->ShowNoteCount();
  EXPECT_TRUE(view_->noteBase->activeSelf());
  EXPECT_FALSE(view_->cardScoreView->gameObject()->activeSelf());
  EXPECT_TRUE(view_->btnCard->activeSelf());
  EXPECT_FALSE(view_->btnNote->activeSelf());
  view_->ShowCardList();
  EXPECT_TRUE(view_->cardScoreView->gameObject()->activeSelf());
  ASSERT_EQ(view_->cardScoreView->scroller->activeCells().size(), rows);
  auto* row = dynamic_cast<ResultCardScoreItem*>(view_->cardScoreView->scroller->activeCells()[0].get());
  EXPECT_EQ(Text(row->textScore), "3,000");
}

TEST_F(ResultSceneTest, AStarCountOfZeroKeepsTheAuthoredClip) {
  WriteResults({3000}, 3000).StarCount = 0;
  Open();
  // The clip set in the template; with no stars the scene must not replace it with one of the star
  // clips compared below.
  const auto* clip = view_->musicView->starAniBase->clip().get();
  ASSERT_TRUE(clip);
  for (const auto& c : view_->musicView->starAniClips) EXPECT_NE(clip, c.get());
}

TEST_F(ResultSceneTest, TheBarFramesAllocateNothing) {
  // Five different scores give bars of different lengths. The two shortest, at about 0.67 s and
  // 1.0 s, end within the frames measured, so the frame in which a bar finishes is covered as
  // well.
  WriteResults({3000, 2500, 2000, 1500, 1000}, 10000);
  OpenAndComplete();
  ASSERT_TRUE(FramesUntil(S::ScoreAnim));
  // Leaves out what is allocated once at the start of the animation.
  Frame(2);  // warm-up
  for (int i = 0; i < 60; ++i) {
    // Frame is not used here because it also runs the engine, whose allocations would be counted;
    // the clock is moved by hand and only the scene's own update is measured.
    f_.now += 1.0 / 60;
    engine::test::AllocationCounter counter;
    scene_->Update();
    EXPECT_EQ(counter.Count(), 0) << "frame " << i;
  }
}

// The result screen shows its sparkles: the canvas screens' particle engine
// plays from the screen's opening, its lights drifting out of
// the score panel.
TEST_F(ResultSceneTest, TheScreenPlaysItsSparkles) {
  engine::GameObject::Create("Tasks")->AddComponent<CoroutineTaskManager>();
  Open();
  ASSERT_TRUE(view_->sparkles);
  EXPECT_GE(view_->sparkles->Count(), 20);
  // Only the engine runs, not the scene's update: the sparkles must play without help from the
  // scene.
  for (int i = 0; i < 60; ++i) engine_->RunFrames(1);
  EXPECT_TRUE(view_->sparkles->IsPlaying());
  // Fewer remaining than the total means that some lights have been let out.
  EXPECT_LT(view_->sparkles->RemainCount(), view_->sparkles->Count()) << "lights are shown";
}

// A hidden game's play offers no retry and shows the placeholder in its place.
TEST_F(ResultSceneTest, AHiddenGamePlayHasNoRetry) {
  auto game = std::make_shared<HiddenGameData>();
  game->code = 4;
  GameControl::SetSelectedHiddenGame(game);
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::HiddenGame);
  OpenAndComplete();
  EXPECT_TRUE(view_->Empty->activeSelf());
  EXPECT_FALSE(view_->btnRetry->gameObject()->activeSelf());
  // Unlocking the buttons at Complete must not bring the retry button back.
  RunToComplete();
  EXPECT_FALSE(view_->btnRetry->gameObject()->activeInHierarchy()) << "still hidden once the buttons answer";
  view_->OnLobby(nullptr);
  f_.rank(1000);
  EXPECT_EQ(f_.opened, SCENE_TYPE::Lobby);
  EXPECT_EQ(GameControl::PlayMode(), GameControl::PLAYMODE_TYPE::Game);
  // The fake draw returns null, which replaces the game just played; otherwise it would still be
  // selected for the next play.
  EXPECT_EQ(GameControl::SelectedHiddenGame(), nullptr) << "the draw found no next game";
}

// The leader-card step weighs the weekly row against the arena row by their
// top records; a row without one counts as -1, never the higher.
TEST_F(ResultSceneTest, TheLeaderCardStepCountsARowWithoutATopRecordAsBelowAnyOther) {
  auto card = [](int16_t code) {
    return std::make_shared<InventoryControl::CardItem>(CardControl::FindShared(code), CardGrade::C, 1);
  };
  struct Side {
    bool card;
    // Without a value the row gets no record at all, which is the case that counts as -1.
    std::optional<int32_t> top;
  };
  struct Row {
    const char* name;
    Side weekly, arena;
    bool opened;  // the leader-card popup, for the weekly row
  };
  // The three comparisons are 1000 against -1, -1 against 5000, and -1 against -1. The tie in the
  // last one stays with the weekly row.
  const Row rows[] = {
      {"an arena row without a top record never outweighs the weekly row", {true, 1000}, {true, std::nullopt}, true},
      {"a weekly row without one gives way to the arena row", {true, std::nullopt}, {true, 5000}, false},
      {"neither has one: the weekly row without a card takes the play's", {false, std::nullopt}, {true, std::nullopt},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f_ = Fakes{};
    if (scene_) scene_->Close();
    if (made_) engine::Object::DestroyImmediate(made_);
    // The play's leader card is 100 while the rows hold 200, so there is a change to show, and the
    // popup's next card tells which of the two was taken.
    WriteResults({3000}, 3000).LeaderCard = card(100);
    // The row has a user in every case; only its card and its record vary.
    f_.myRow = std::make_shared<Ranking>();
    f_.myRow->User = std::make_shared<Person>();
    if (row.weekly.card) f_.myRow->User->CardItem = card(200);
    if (row.weekly.top)
      f_.myRow->Record = std::make_shared<RankingRecord>(std::vector<RecordInfo>{{1, *row.weekly.top}});
    f_.arenaRow = std::make_shared<ArenaRanking>();
    f_.arenaRow->User = std::make_shared<Person>();
    // The arena row keeps its card in a field of its own, apart from the weekly one.
    if (row.arena.card) f_.arenaRow->User->ArenaCardItem = card(200);
    if (row.arena.top)
      f_.arenaRow->Record = std::make_shared<ArenaRankingRecord>(std::vector<RecordInfo>{{1, *row.arena.top}});
    OpenAndComplete();
    // Unlike RunToComplete, this stops as soon as the leader-card popup is asked for and leaves it
    // unanswered, so that its content can be checked first. Without the popup it ends at the
    // rewards.
    for (int i = 0; i < 900 && State() != S::Complete && State() != S::ResultReward && !f_.leaderCard; ++i) {
      Frame();
      if (auto cb = std::exchange(f_.preloaded, nullptr)) cb();
      if (auto cb = std::exchange(f_.newRecord, nullptr)) cb();
      if (auto cb = std::exchange(f_.monthly, nullptr)) cb();
    }
    EXPECT_EQ(f_.Heard("leaderCard"), row.opened);
    if (row.opened) {
      ASSERT_TRUE(f_.leaderChange);
      EXPECT_FALSE(f_.leaderChange->arena);
      EXPECT_EQ(f_.leaderChange->next->CardID(), 100);
      f_.leaderCard();
    }
    EXPECT_EQ(State(), S::ResultReward) << "the chain goes on either way";
  }
}

}  // namespace
}  // namespace gn
