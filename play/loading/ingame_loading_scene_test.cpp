// The play's loading scene headless on the manual clock, with the real popup
// facade, the wait overlay and the loading screen's own template, against the
// stand-in server: the play's switches, the waiting screen and its limits,
// the panels and the mission box, the gauge, and the anniversary bonus.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/wait.h"
#include "client/test_support.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "engine/video/video_player.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/user_control.h"
#include "features/card/card_test_support.h"
#include "features/lobby/top_bar/top_view.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "native/video/video_control.h"
#include "play/loading/ingame_loading_scene.h"
#include "play/loading/ingame_loading_view.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

// The literal 101 is repeated in the JSON rows of the song tables below, so changing this constant
// alone leaves the lookups by kSong without a row.
constexpr int16_t kSong = 101;
// Serves both as the server time and as the song's releaseDate, so the time since release is zero,
// inside the three ReleaseBonusDays set in SetUp.
constexpr int64_t kNow = 1'800'000'000'000;
using S = IngameLoadingScene::STATE;
using Mode = GameControl::PLAYMODE_TYPE;

// Most of what the scene reads and writes here is static state (GameControl, UserControl,
// IngameView, Popup, Wait), which outlives a test. SetUp therefore puts the selection into a known
// form, and TearDown closes or resets what was opened. A test either calls Open() and keeps the
// scene in scene_, or makes a local scene on a view from MakeView().
class IngameLoadingSceneTest : public test::ClientTest {
 protected:
  // The base fixture goes first because the steps below use its server_. The popup and loading
  // templates are registered before a test instantiates a view.
  void SetUp() override {
    ClientTest::SetUp();
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterIngameLoadingTemplate();
    cardtest::Locales(cardtest::ContentTable("LocaleData"));
    // The song was released today: its release bonus applies.
    cardtest::OpenTable<int16_t, MusicData>(
        R"([{"code":101,"worldrecordQualifyingScore":1000,"releaseDate":)" + std::to_string(kNow) + "}]",
        cardtest::Code, "MusicData");
    // Opened after the MusicData table and closed before it in TearDown. A test that replaces the
    // table has to close and reopen this control around the change in the same order.
    MusicControl::Open();
    GameControl::ReleaseBonusDays = 3;
    GameControl::ReleaseBonusValue = 10;
    const auto row = server_.State().CreatePlayer();
    Client::SetUserObjectID(row.objectId);
    Client::SetAccessToken(row.accessToken);
    UserControl::Open(test::PlayerInDisplayLanguage());
    // Step 1 stands for a player past the tutorial. With step 0 the scene would switch the
    // standard play to the invincible tutorial play.
    UserControl::SetTutorialStepValue(1);
    GameControl::SetPlayMode(Mode::Game);
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    GameControl::SetSelectedMusicCode(kSong);
    GameControl::SetSelectedDifficult(Difficult::HARD);
    GameControl::ChallengeMission::Clear();
    // TryCount is set to zero on its own beside Clear(), here and in TearDown, so that a challenge
    // set by one test does not reach the next.
    GameControl::ChallengeMission::TryCount = 0;
    GameControl::UnlockMission::Reset();
  }
  // Runs in roughly the reverse order of the setup: the scene goes before the view it was handed
  // as a raw pointer, the shared overlays follow, then the tables, and the base fixture comes
  // last.
  void TearDown() override {
    scene_.reset();
    // Tests that destroy the view themselves set view_ to null afterwards; otherwise this would
    // destroy the same object a second time.
    if (view_) engine::Object::DestroyImmediate(view_->gameObject());
    Popup::Purge();
    Wait::StopAll();
    LoadingIndicator::Complete();
    GameControl::CloseResults();
    GameControl::ChallengeMission::Clear();
    GameControl::ChallengeMission::TryCount = 0;
    GameControl::UnlockMission::Reset();
    // The play mode and the rehearsal are static and several tests change them, so the standard
    // values are put back here.
    GameControl::SetPlayMode(Mode::Game);
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    UserControl::Close();
    Client::SetUserObjectID(0);
    MusicControl::Close();
    Storage<int16_t, MusicData>::Close();
    Storage<int32_t, LocaleData>::Close();
    TimeControl::Reset();
    ClientTest::TearDown();
  }

  // Replaces view_ without destroying the view it pointed to. A test that calls this or Open()
  // more than once must destroy the earlier view first, as the loops below do. The pointer belongs
  // to the instantiated object, not to the fixture.
  IngameLoadingView* MakeView() {
    auto* root = engine::Object::Instantiate(engine::Resources::Load(IngameLoadingView::kTemplate));
    view_ = root->GetComponent<IngameLoadingView>();
    return view_;
  }
  // Opens the scene on a fresh screen and runs until it waits.
  void Open() {
    // A failed ASSERT in a helper returns from the helper and not from the test, which is why
    // callers check HasFatalFailure() right after Open().
    MakeView();
    scene_ = std::make_unique<IngameLoadingScene>();
    scene_->Open(nullptr, view_);
    // Two checks tell two failures apart: the ranking step that does not end, and a ranking step
    // that ends in some state other than Waiting.
    ASSERT_TRUE(RunUntil([&] { return scene_->State() != static_cast<int32_t>(S::GetMusicRank); }));
    ASSERT_EQ(scene_->State(), static_cast<int32_t>(S::Waiting));
  }
  // Request bodies are encrypted, so each one is opened with the test key and the IV from its own
  // header before the search; a body that does not open counts as no match. The search text lacks
  // its first letter so that both "StageStart" and "stageStart" are found.
  bool StageStartSent() const {
    return std::any_of(posted_.begin(), posted_.end(), [](const test::Posted& p) {
      const auto plain = devserver::OpenBody(test::TestKey(), p.Header("X-GlintNova-AES-IV"), p.BodyText());
      return plain && plain->find("tageStart") != std::string::npos;
    });
  }
  // A null text reads as an empty string, so a missing label shows up as a failed comparison
  // instead of a crash.
  static std::string TextOf(const engine::Text* text) { return text ? text->text() : std::string(); }
  // Asks for activeInHierarchy, so an object whose parent is switched off counts as hidden even
  // when its own flag is on. Null counts as hidden too.
  static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

  IngameLoadingView* view_ = nullptr;
  std::unique_ptr<IngameLoadingScene> scene_;
};

TEST_F(IngameLoadingSceneTest, TheGaugeStartsHiddenAndNeverMovesBack) {
  IngameLoadingView* view = MakeView();
  // Works on the view alone, without a scene, so nothing else moves the gauge between the calls.
  ASSERT_NE(view->loadingGauge, nullptr);
  EXPECT_FALSE(Shown(view->loadingGauge->gameObject()));
  view->StartProgress();
  EXPECT_TRUE(Shown(view->loadingGauge->gameObject()));
  view->UpdateProgress(0.6f);
  // A smaller value is ignored: after 0.6, the 0.5 leaves the gauge at 0.6.
  view->UpdateProgress(0.5f);
  EXPECT_FLOAT_EQ(view->loadingGauge->fillAmount(), 0.6f);
  // Values above one are cut to a full gauge, so 1.7 gives 1.0.
  view->UpdateProgress(1.7f);
  EXPECT_FLOAT_EQ(view->loadingGauge->fillAmount(), 1.0f);
  // Starting again is what takes the gauge back to zero; without that reset the rule against
  // moving back would keep it full in a second loading.
  view->StartProgress();
  EXPECT_FLOAT_EQ(view->loadingGauge->fillAmount(), 0.0f);
}

// The play view's switches by play mode, and the tutorial's first play.
TEST_F(IngameLoadingSceneTest, TheSwitchesFollowThePlayModeAndTheTutorial) {
  // The four flags are the values expected in IngameView's static switches once the scene has
  // opened. Step 0 turns on invincibility and the tutorial; calibration turns on invincibility and
  // sync mode and takes away the left HUD.
  struct Case {
    const char* name;
    Mode mode;
    int32_t tutorialStep;
    bool invincible, tutorialPlay, syncMode, leftHud;
  };
  for (const Case& c : {Case{"before the tutorial", Mode::Game, 0, true, true, false, true},
                        Case{"after the tutorial", Mode::Game, 1, false, false, false, true},
                        Case{"calibration", Mode::AutoSync, 1, true, false, true, false}}) {
    SCOPED_TRACE(c.name);
    GameControl::SetPlayMode(c.mode);
    UserControl::SetTutorialStepValue(c.tutorialStep);
    // Cleared before each case because the first one leaves it true, which would otherwise carry
    // over into the cases that expect false.
    IngameView::IsTutorialPlay = false;
    IngameLoadingScene scene;
    // No frame is run between this call and the checks, so the switches have to be set within
    // Open() itself.
    scene.Open(nullptr, MakeView());
    EXPECT_EQ(IngameView::IsInvincible, c.invincible);
    EXPECT_EQ(IngameView::IsTutorialPlay, c.tutorialPlay);
    EXPECT_EQ(IngameView::IsSyncMode, c.syncMode);
    EXPECT_EQ(IngameView::EnableLeftHud, c.leftHud);
    EXPECT_TRUE(IngameView::EnableJudgement);
    // Opening in AutoSync replaces the selected song with the calibration song, so the selection
    // is put back below before the next case.
    EXPECT_EQ(GameControl::SelectedMusicCode(), c.mode == Mode::AutoSync ? GameControl::MUSIC_AUTOSYNC : kSong);
    GameControl::SetSelectedMusicCode(kSong);
    engine::Object::DestroyImmediate(view_->gameObject());
    view_ = nullptr;
  }
}

// Without a background video the wait still ends once the readiness limit
// has passed, in a standard play and in the calibration play; only the
// standard play starts a stage.
TEST_F(IngameLoadingSceneTest, AVideoThatNeverOpensHoldsTheWaitForFiveSecondsAtMost) {
  // Calibration comes first on purpose for the check below: the standard play does start a stage,
  // and its request would still be in the list of posted requests if the order were turned round.
  for (Mode mode : {Mode::AutoSync, Mode::Game}) {
    SCOPED_TRACE(static_cast<int>(mode));
    GameControl::SetPlayMode(mode);
    Open();
    if (HasFatalFailure()) return;
    // The two runs enclose the limit: the scene still waits after 4800 frames and has moved on
    // after 5200 in all.
    engine::Engine::RunFrames(4800);
    EXPECT_EQ(scene_->State(), static_cast<int32_t>(S::Waiting));
    EXPECT_GT(Wait::Instance()->LockCount(), 0) << "the screen is locked while it waits";
    engine::Engine::RunFrames(400);
    EXPECT_EQ(scene_->State(), static_cast<int32_t>(S::LoadingAndNetwork));
    EXPECT_TRUE(Shown(view_->loadingGauge->gameObject()));
    if (mode == Mode::AutoSync) {
      // The condition is never true, so this simply runs out its limit of 300. It gives a late
      // request time to appear before its absence is checked.
      RunUntil([] { return false; }, 300);
      EXPECT_FALSE(StageStartSent()) << "a calibration play never starts a stage";
      // The calibration song is not installable here: the loading ends on a
      // one-button notice with the indicator off instead of standing still.
      const auto opened = Popup::Opened();
      EXPECT_TRUE(std::any_of(opened.begin(), opened.end(), [](Popup* p) { return p && p->IsOpened(); }));
      EXPECT_FALSE(LoadingIndicator::IsActive());
    }
    // TearDown runs once, after both modes, so each pass clears up here. Otherwise the calibration
    // notice and the old view would still be there when the second pass opens its scene.
    scene_.reset();
    Popup::Purge();
    Wait::StopAll();
    engine::Object::DestroyImmediate(view_->gameObject());
    view_ = nullptr;
  }
}

// The install answers done (the selected song's record names no files) while
// the catalogue's song lacks the chosen difficulty's chart: no stage starts,
// the indicator goes off and a one-button notice tells the player, whose OK
// goes back to the music selection.
TEST_F(IngameLoadingSceneTest, AnInstallThatLeavesTheChartMissingTellsThePlayerAndGoesBack) {
  // The control is closed before its table and opened again once the new row is in. This row names
  // a chart for HARD that has not been installed, and it has no releaseDate.
  MusicControl::Close();
  Storage<int16_t, MusicData>::Close();
  cardtest::OpenTable<int16_t, MusicData>(
      R"([{"code":101,"worldrecordQualifyingScore":1000,"qsvHard":"http://127.0.0.1:1/101_hard.qsv"}])",
      cardtest::Code, "MusicData");
  MusicControl::Open();
  auto listed = std::make_shared<MusicData>();
  listed->code = kSong;
  // The selected song and the catalogue's song share the code 101 but are separate objects. That
  // is what lets the two assertions below differ: the bare record has nothing left to install,
  // while the catalogue entry still lacks its chart.
  GameControl::SetSelectedMusic(std::make_shared<MusicControl::Data>(listed));
  ASSERT_TRUE(GameControl::SelectedMusic()->IsInstalledAll());
  ASSERT_FALSE(MusicControl::GetData(kSong)->IsInstalled(static_cast<int32_t>(Difficult::HARD)));
  Open();
  if (HasFatalFailure()) return;
  Popup* notice = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    // Null entries are skipped, and if several popups are open the last one in the list is taken.
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened()) notice = p;
    return notice != nullptr;
  }));
  EXPECT_EQ(scene_->State(), static_cast<int32_t>(S::LoadingAndNetwork));
  EXPECT_FALSE(LoadingIndicator::IsActive());
  RunUntil([] { return false; }, 300);
  EXPECT_FALSE(StageStartSent());
  // Read before OK is pressed, so that the wait below needs a scene change caused by the press and
  // is not satisfied by a SelectMusic that was already current.
  const int32_t generation = SceneControl::Generation();
  notice->OnOk();
  ASSERT_TRUE(RunUntil([&] {
    return SceneControl::Generation() != generation && SceneControl::SceneId() == SCENE_TYPE::SelectMusic;
  }, 600));
  EXPECT_EQ(GameControl::PlayMode(), Mode::Game);
  // TearDown does not clear the selected song, so the test has to do it.
  GameControl::SetSelectedMusic(nullptr);
}

// The install fails (no song is chosen to install): the top bar shows the
// play spent, and the music selection opens once its animation has played;
// no stage starts.
TEST_F(IngameLoadingSceneTest, AFailedInstallShowsThePlaySpentAndOpensTheMusicSelection) {
  engine::GameObject* game = engine::GameObject::Find("Game");
  // Remembers whether the object was created here, because only then may the test destroy it at
  // the end; one that already existed is left alone.
  const bool made = game == nullptr;
  if (made) game = engine::GameObject::Create("Game");
  TopViewControl* control = TopViewControl::Instance();
  ASSERT_NE(control, nullptr);
  // A bar is built only when the control has none, so an existing one is reused.
  if (!control->View()) control->topView = TopView::Build(*game);
  TopView* bar = control->View();
  bar->Show();
  GameControl::SetSelectedMusic(nullptr);
  GameControl::SetSelectedMusicCode(-1);  // nothing chosen in the list
  // Taken before Open(), unlike in the notice test, because here the scene change follows without
  // a press and could come at any point after opening.
  const int32_t generation = SceneControl::Generation();
  Open();
  if (HasFatalFailure()) return;
  bool spent = false;
  ASSERT_TRUE(RunUntil([&] {
    // The flag latches: the "-1" is a passing display that may be gone by the time the scene
    // changes, so it is sampled at each check and kept once seen.
    spent = spent || (bar->minusBase && bar->minusBase->activeSelf() && TextOf(bar->minusText.get()) == "-1");
    return SceneControl::Generation() != generation && SceneControl::SceneId() == SCENE_TYPE::SelectMusic;
  }));
  EXPECT_TRUE(spent) << "the consume animation played before the music selection";
  EXPECT_FALSE(StageStartSent());
  EXPECT_FALSE(LoadingIndicator::IsOne());
  if (made) engine::Object::DestroyImmediate(game);
}

// With the background video open, the calibration play leaves the wait at
// once, well inside the readiness limit, and starts no stage.
TEST_F(IngameLoadingSceneTest, TheCalibrationPlayLeavesTheWaitOnceTheVideoIsOpen) {
  // The players are the engine's null players and the control is a local object, so Awake() and
  // Start() are called by hand. The assertions confirm that the scene will find this instance and
  // that it counts as open.
  std::vector<std::unique_ptr<engine::VideoPlayer>> players;
  for (int i = 0; i < 2; ++i) players.push_back(std::make_unique<engine::NullVideoPlayer>());
  VideoControl video(std::move(players), std::make_unique<engine::VideoDisplay>());
  video.Awake();
  video.Start();
  ASSERT_EQ(VideoControl::Instance(), &video);
  ASSERT_TRUE(video.IsOpened());
  GameControl::SetPlayMode(Mode::AutoSync);
  // Open() is not used here because it requires the scene to be seen in Waiting, a state this play
  // may already have left.
  MakeView();
  scene_ = std::make_unique<IngameLoadingScene>();
  scene_->Open(nullptr, view_);
  const float opened = engine::Time::time();
  ASSERT_TRUE(RunUntil([&] { return scene_->State() == static_cast<int32_t>(S::LoadingAndNetwork); }, 120));
  // One second is far below the five of the readiness limit, so passing it shows that the open
  // video ended the wait and not the limit.
  EXPECT_LT(engine::Time::time() - opened, 1.0f) << "no wait for the readiness limit";
  RunUntil([] { return false; }, 60);
  EXPECT_FALSE(StageStartSent());
  // The scene has to go before the video control is shut down and leaves scope at the end of this
  // body; TearDown would run too late for that.
  scene_.reset();
  Popup::Purge();
  video.OnDestroy();
}

// A song without a ranking file shows the world-record panel's no-holder
// form; the own panel shows the record's score with commas.
TEST_F(IngameLoadingSceneTest, TheRecordPanelsWithoutAHolder) {
  // The record is in place before Open(), since the panels are filled while the scene opens. This
  // test opens the table itself, so it also closes it at the end.
  GameControl::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
  Record record;
  record.musicID = kSong;
  record.highscore = 1234567;
  GameControl::RecordTable::Add(kSong, std::make_shared<Record>(record));
  Open();
  if (HasFatalFailure()) return;
  IngameLoadingRecordView* world = view_->WorldRecord();
  IngameLoadingRecordView* mine = view_->MyRecord();
  EXPECT_EQ(TextOf(world->header.get()), LocaleControl::GetString(90803010));
  // With no holder, the name label carries a fixed locale text instead of a nickname.
  EXPECT_EQ(TextOf(world->nickname->nickname[0].get()), LocaleControl::GetString(80303001));
  EXPECT_FALSE(Shown(world->score->gameObject()));
  EXPECT_EQ(TextOf(world->noRecord.get()), LocaleControl::GetString(80303002));
  EXPECT_FALSE(Shown(world->emblem->gameObject()));
  EXPECT_EQ(TextOf(mine->header.get()), LocaleControl::GetString(90903011));
  // The two panels mirror each other: the own panel has a record, so it shows the score and hides
  // the no-record text, while the world panel does the opposite.
  EXPECT_EQ(TextOf(mine->score.get()), "1,234,567");
  EXPECT_FALSE(Shown(mine->noRecord->gameObject()));
  EXPECT_EQ(TextOf(view_->normalMusicTop->difficult.get()), LocaleControl::GetString(90103003));
  EXPECT_TRUE(Shown(view_->normalBase.get()));
  EXPECT_FALSE(Shown(view_->syncBase.get()));
  GameControl::RecordTable::Close();
}

TEST_F(IngameLoadingSceneTest, TheMissionBoxShowsTheGoal) {
  const MusicControl::Data* md = MusicControl::GetData(kSong);
  ASSERT_NE(md, nullptr);
  // One scene and one view serve all three steps, so each UpdateMission() call must also hide what
  // the call before it has shown.
  IngameLoadingScene scene;
  IngameLoadingView* view = MakeView();
  scene.Open(nullptr, view);
  // No goal: the whole box stays hidden.
  scene.UpdateMission(*md);
  EXPECT_FALSE(Shown(view->BottomBox()));
  // An unlock mission.
  GameControl::UnlockMission::SetMusicCode(static_cast<int32_t>(Difficult::HARD), kSong);
  // The mission was set for song 101 on HARD, the same song and difficulty that SetUp selected.
  scene.UpdateMission(*md);
  EXPECT_TRUE(Shown(view->BottomBox()));
  EXPECT_TRUE(Shown(view->ClearMissionBase()));
  EXPECT_TRUE(Shown(view->RewardMissionBase()));
  EXPECT_FALSE(Shown(view->ClearChallengeBase()));
  EXPECT_EQ(TextOf(view->ClearHeader()), LocaleControl::GetString(90603008));
  EXPECT_EQ(TextOf(view->ClearMission()), LocaleControl::GetString(90403006));
  EXPECT_EQ(TextOf(view->RewardMissionHeader()), LocaleControl::GetString(90203001));
  // A challenge: its target score with commas.
  GameControl::UnlockMission::Reset();
  // The challenge is described by separate static fields: the code and difficulty match the
  // current selection, and TryCount is above zero.
  GameControl::ChallengeMission::MusicCode = kSong;
  GameControl::ChallengeMission::MusicDifficult = static_cast<int16_t>(Difficult::HARD);
  GameControl::ChallengeMission::TryCount = 3;
  GameControl::ChallengeMission::TargetScore = 1234567;
  scene.UpdateMission(*md);
  // The unlock mission's two parts were visible after the previous call, so these checks prove
  // that they are switched off again when the goal changes.
  EXPECT_FALSE(Shown(view->ClearMissionBase()));
  EXPECT_FALSE(Shown(view->RewardMissionBase()));
  EXPECT_TRUE(Shown(view->ClearChallengeBase()));
  EXPECT_TRUE(Shown(view->RewardChallengeBase()));
  EXPECT_EQ(TextOf(view->ClearHeader()), LocaleControl::GetString(90703009));
  EXPECT_EQ(TextOf(view->ClearChallenge()), "1,234,567");
  EXPECT_EQ(TextOf(view->ClearChallengeFooter()), LocaleControl::GetString(90503007));
  EXPECT_EQ(TextOf(view->RewardChallengeHeader()), LocaleControl::GetString(90303001));
}

TEST_F(IngameLoadingSceneTest, TheAnniversaryBonusByKindOfPlay) {
  const MusicControl::Data* md = MusicControl::GetData(kSong);
  ASSERT_NE(md, nullptr);
  // The song itself must grant 10; without this, the cases that expect 0 could pass simply because
  // there was no bonus to refuse.
  ASSERT_DOUBLE_EQ(md->ReleaseBonusValue(), 10);
  struct Case {
    const char* name;
    Rehearsal rehearsal;
    RehearsalRelease release;
    bool challenge;
    Mode mode;
    double bonus;
  };
  // The release switch matters in a rehearsal, where on gives 10 and off gives 0; the standard
  // play gets 10 even with it off. The challenge and the hidden game get 0 even with it on.
  for (const Case& c : {
           Case{"standard", Rehearsal::STANDARD, RehearsalRelease::RELEASE_OFF, false, Mode::Game, 10},
           Case{"rehearsal, release on", Rehearsal::REHEARSAL, RehearsalRelease::RELEASE_ON, false, Mode::Game, 10},
           Case{"rehearsal, release off", Rehearsal::REHEARSAL, RehearsalRelease::RELEASE_OFF, false, Mode::Game, 0},
           Case{"challenge", Rehearsal::STANDARD, RehearsalRelease::RELEASE_ON, true, Mode::Game, 0},
           Case{"hidden game", Rehearsal::STANDARD, RehearsalRelease::RELEASE_ON, false, Mode::HiddenGame, 0},
       }) {
    SCOPED_TRACE(c.name);
    GameControl::SetSelectedRehearsal(c.rehearsal);
    GameControl::SetSelectedRehearsalRelease(c.release);
    // Kept off in each case, so the release switch is the one rehearsal bonus setting that varies.
    GameControl::SetSelectedRehearsalBirthday(RehearsalBirthday::BIRTHDAY_OFF);
    GameControl::SetPlayMode(c.mode);
    // The code and TryCount change together: 101 with 3 tries makes a challenge, -1 with 0 makes
    // none.
    GameControl::ChallengeMission::MusicCode = c.challenge ? kSong : -1;
    GameControl::ChallengeMission::MusicDifficult = static_cast<int16_t>(Difficult::HARD);
    GameControl::ChallengeMission::TryCount = c.challenge ? 3 : 0;
    // Starts from a value no case expects, so a call that left the bonus untouched would fail even
    // where the answer is 0.
    GameControl::SetAnniversaryBonusValue(-1);
    IngameLoadingScene::SetAnniversaryValue(*md);
    EXPECT_DOUBLE_EQ(GameControl::AnniversaryBonusValue(), c.bonus);
  }
}

// The world-record panel's holder is the ranking's first place, none below
// the song's qualifying score (1000 here) or without a ranking.
TEST_F(IngameLoadingSceneTest, AHolderBelowTheQualifyingScoreIsNoHolder) {
  const MusicControl::Data* md = MusicControl::GetData(kSong);
  ASSERT_NE(md, nullptr);
  // With no ranking at all the answer is null, not an error.
  EXPECT_EQ(IngameLoadingScene::WorldRecordHolder(nullptr, *md, nullptr), nullptr);
  struct Case {
    int32_t score;
    bool holder;
  };
  // 999 and 1000 sit on either side of the limit and show that it is inclusive: a score equal to
  // the qualifying score already makes a holder.
  for (const Case c : {Case{999, false}, Case{1000, true}, Case{352000, true}}) {
    SCOPED_TRACE(c.score);
    // The ranking is built in memory as a summary with a single row, which is therefore the first
    // place.
    MusicRankingControl::MusicRank raw;
    raw.type = MusicRankingControl::MusicRank::Type::Summary;
    auto rival = std::make_shared<MusicRankingControl::MusicRank::Item>();
    rival->objectID = 77;
    rival->nickname = "Rival";
    rival->highscore = c.score;
    raw.ranking.push_back(rival);
    const auto ranking = std::make_shared<MusicRankingControl::Data>(kSong, raw);
    const auto holder = IngameLoadingScene::WorldRecordHolder(ranking.get(), *md, nullptr);
    // A fatal check, so a missing holder ends the test before its score is compared.
    ASSERT_EQ(holder != nullptr, c.holder);
    if (holder) {
      EXPECT_EQ(holder->Score, c.score);
    }
  }
}

// The world-record panel shows the holder's leader card from the card
// catalogue, and no card for a holder without one or for an unknown card.
TEST_F(IngameLoadingSceneTest, TheWorldRecordPanelShowsTheHoldersLeaderCard) {
  // Opened for this test alone and closed at its end, since TearDown does not do it. Card 111 is
  // in it and 9999 is not.
  cardtest::OpenContentCatalogue();
  const MusicControl::Data* md = MusicControl::GetData(kSong);
  ASSERT_NE(md, nullptr);
  IngameLoadingScene scene;
  IngameLoadingView* view = MakeView();
  scene.Open(nullptr, view);
  struct Case {
    const char* name;
    std::optional<int16_t> card;
    bool shown;
  };
  // The case with a card comes first. The view is shared, so the later cases also show that a card
  // left from the previous holder is hidden.
  for (const Case& c : {Case{"a sample card", int16_t{111}, true}, Case{"no leader card", std::nullopt, false},
                        Case{"an unknown card", int16_t{9999}, false}}) {
    SCOPED_TRACE(c.name);
    MusicRankingControl::MusicRank raw;
    raw.type = MusicRankingControl::MusicRank::Type::Summary;
    auto holder = std::make_shared<MusicRankingControl::MusicRank::Item>();
    holder->objectID = 77;
    holder->nickname = "Holder";
    // Well above the qualifying 1000, so WorldRecordHolder() returns a row in each case and the
    // outcome depends on the card alone.
    holder->highscore = 352000;
    // Without a value leaderCard stays unset, which is a different input from a card whose code
    // the catalogue does not know; both must hide the card.
    if (c.card) holder->leaderCard = MusicRankingControl::MusicRank::FileLeaderCard{*c.card, 2, 3};
    raw.ranking.push_back(holder);
    const auto ranking = std::make_shared<MusicRankingControl::Data>(kSong, raw);
    const auto row = IngameLoadingScene::WorldRecordHolder(ranking.get(), *md, nullptr);
    ASSERT_NE(row, nullptr);
    scene.UpdateWorldRecord(row.get());
    EXPECT_EQ(Shown(view->WorldRecord()->card->gameObject()), c.shown);
  }
  cardtest::CloseCatalogue();
}

// The own panel takes the arena row's emblem and card only when its top
// record is higher than the league row's; a row without one counts as -1.
TEST_F(IngameLoadingSceneTest, TheOwnPanelTakesTheLeagueRowUnlessTheArenaTopIsHigher) {
  // An absent number means a row without a top record, while arenaRow false means there is no
  // arena row at all.
  struct Case {
    const char* name;
    std::optional<int32_t> league, arena;
    bool arenaRow, fromArena;
  };
  // The comparison is strict, so a tie stays with the league. A league row without a record
  // against an arena top of 0 is -1 against 0, and the arena wins; with neither, -1 against -1 is
  // a tie again.
  const Case cases[] = {
      {"equal tops", 5000, 5000, true, false},
      {"a higher arena top", 5000, 6000, true, true},
      {"no arena row", 5000, std::nullopt, false, false},
      {"a league row without a top record", std::nullopt, 0, true, true},
      {"an arena row without one", 0, std::nullopt, true, false},
      {"neither has one", std::nullopt, std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ranking league;
    // When there is no value, Record is left as the row was created, which is how the missing top
    // record reaches the code being tested.
    if (c.league) league.Record = std::make_shared<RankingRecord>(std::vector<RecordInfo>{{kSong, *c.league}});
    ArenaRanking arena;
    if (c.arena) arena.Record = std::make_shared<ArenaRankingRecord>(std::vector<RecordInfo>{{kSong, *c.arena}});
    EXPECT_EQ(IngameLoadingScene::MyRecordFromArena(league, c.arenaRow ? &arena : nullptr), c.fromArena);
  }
}

}  // namespace
}  // namespace gn
