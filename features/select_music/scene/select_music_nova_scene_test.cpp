// The nova league's music selection driven through its neighbours over the
// real view: the week's list with today's cell large and the league box, the
// free and paid starts with their shortages and the fee popup, a stale week
// reloading, a day's song change refused near the day's end or made through
// the change popup, and the difficulty buttons.

#include "features/select_music/scene/select_music_nova_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "engine/core/object.h"
#include "engine/core/test_support.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "engine/scene/resources.h"
#include "features/card/card_test_support.h"
#include "features/league/league_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/scene/select_music_view_template.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using S = SelectMusicScene::STATE;
using Done = SelectMusicNeighbours::Done;
using Nova = SelectMusicNovaScene;
// Song codes 1 to 7 fill the week. Song 8 is added later as an eighth day and song 9 is the
// exchanged song, so kSongs must stay at 9 or more.
constexpr int kSongs = 10, kGroups = 3;
constexpr int64_t kWeekLeftMs = 3 * 24 * 3600'000LL + 5 * 3600'000LL;  // 3 days 5 hours

// Stands in for everything around the scene. Calls leave a line in the journal, and most callbacks
// are only stored, so an asynchronous step advances when the test fires the stored callback and
// the state between two steps can be checked.
struct Fakes {
  std::vector<std::string> journal;
  // Each slot holds the callback of the latest call and stays empty until the scene makes that
  // call; firing one too early means the scene has not reached that step.
  Done takeHeadphone, help, shortage, consume, fade, preload, notice, rhythmShortage, diamondShortage, changeClosed,
      reward;
  std::function<void(int32_t)> getMusic, getRank;
  std::function<void(bool)> feePlay;
  // A list rather than one slot, because its size is checked too: 1 after a start means exactly
  // one ranking request, and empty means that no play was begun.
  std::vector<std::function<void(SelectMusicNeighbours::Ranking)>> rankings;
  std::shared_ptr<Popup::Params> noticeParams;
  std::shared_ptr<NovaLeagueFeePlayPopup::Params> feeParams;
  std::shared_ptr<ChangeMusicPopup::Params> changeParams;
  // While this is empty the music neighbour answers null. OpenToWeek fills it before firing
  // getMusic, so the week is there when the scene handles the success code.
  std::optional<GlintnovaLeagueControl::MusicData> week;
  GlintnovaLeagueControl::RankData rank;
  NovaPlayRules rules;
  int32_t headphones = 5;
  int64_t rhythmPoint = 0, diamond = 0;
  DateTime now, end;
  bool indicator = false;
  // Starts at -1 so that a preload with no paths, which writes 0, differs from a preload that was
  // not asked for.
  int32_t preloadCount = -1;

  void Note(std::string s) { journal.push_back(std::move(s)); }
  // Compares whole entries, so the argument counts: "consume 1" is not found by an entry "consume
  // base".
  bool Heard(const std::string& s) const { return std::find(journal.begin(), journal.end(), s) != journal.end(); }

  // The lambdas hold the address of this object. It must outlive the scene and stay where it is,
  // which is why Reset assigns a new value in place.
  SelectMusicNeighbours Base() {
    SelectMusicNeighbours n;
    n.takeHeadphone = [this](Done cb) { takeHeadphone = cb; };
    n.help = [this](int32_t topic, Done cb) {
      Note("help " + std::to_string(topic));
      help = cb;
    };
    n.getFavorites = [this](std::function<void(int32_t)>) { Note("favorites"); };
    n.sendFavorites = [] {};
    n.indicator = [this](bool on) { indicator = on; };
    n.playSound = [this](const std::string& s) { Note("sound " + s); };
    n.isTutorialCompleted = [] { return true; };
    n.headphones = [this] { return headphones; };
    n.openHeadphoneShortage = [this](Done cb) {
      Note("shortage");
      shortage = cb;
    };
    n.trackLackHeadphone = [this] { Note("track headphone"); };
    n.openStore = [this](int32_t tab) { Note("store " + std::to_string(tab)); };
    n.isDownloadable = [] { return false; };
    n.downloadMusic = [](SelectMusicNeighbours::MusicPtr, SelectMusicNeighbours::Progress) {};
    n.loadRanking = [this](int16_t code, bool, std::function<void(SelectMusicNeighbours::Ranking)> cb) {
      Note("ranking " + std::to_string(code));
      rankings.push_back(cb);
    };
    // Answers at once, and its entry differs from the league's "consume" with a number, so the
    // journal tells the two calls apart.
    n.playConsumeTicket = [this](Done cb) {
      Note("consume base");
      cb();
    };
    // The tests leave this callback unfired, so a started play rests in GoToIngame and the loading
    // scene is not requested.
    n.fadeOut = [this](float, Done cb) {
      Note("fade");
      fade = cb;
    };
    n.fadeClose = [] {};
    n.openMovie = [this](int32_t scene) { Note("movie " + std::to_string(scene)); };
    n.closeMovie = [] {};
    n.openDownloadFailed = [](Done cb) { cb(); };
    n.startServerNotice = [] {};
    n.prepareLists = [] {};
    // A text is its own code in digits. An expected title such as "21700040" therefore checks
    // which text was asked for without needing a locale table.
    n.text = [](int32_t code) { return std::to_string(code); };
    // This popup and giveUpChallenge below both answer no at once.
    n.openLocalePopup = [](int32_t, std::function<void(bool)> cb) { cb(false); };
    n.giveUpChallenge = [](std::function<void(bool)> cb) { cb(false); };
    n.openScene = [this](Scene&, SCENE_TYPE type, Done) { Note("scene " + std::to_string(static_cast<int>(type))); };
    return n;
  }
  SelectMusicNovaNeighbours League() {
    SelectMusicNovaNeighbours n;
    n.getMusic = [this](std::function<void(int32_t)> cb) {
      Note("getMusic");
      getMusic = cb;
    };
    n.getRank = [this](std::function<void(int32_t)> cb) {
      Note("getRank");
      getRank = cb;
    };
    // The pointer leads into the optional above, so it holds only until the week is replaced or
    // reset. TearDown destroys the scene before it resets the week.
    n.music = [this]() -> const GlintnovaLeagueControl::MusicData* { return week ? &*week : nullptr; };
    n.rank = [this] { return &rank; };
    n.now = [this] { return now; };
    n.endTime = [this] { return end; };
    n.rules = [this] { return rules; };
    n.rhythmPoint = [this] { return rhythmPoint; };
    n.diamond = [this] { return diamond; };
    // The popup is not built; its parameters are kept so that a test can read the texts the scene
    // chose, and its close is kept to be fired by hand.
    n.openNotice = [this](std::shared_ptr<Popup::Params> p, Done cb) {
      Note("notice");
      noticeParams = p;
      notice = cb;
    };
    n.openRhythmPointShortage = [this](Done cb) {
      Note("rhythmShortage");
      rhythmShortage = cb;
    };
    n.openDiamondShortage = [this](Done cb) {
      Note("diamondShortage");
      diamondShortage = cb;
    };
    n.trackFlow = [this](const char* name, const char* parameter) {
      Note(std::string("track ") + name + " " + parameter);
    };
    n.openFeePlay = [this](std::shared_ptr<NovaLeagueFeePlayPopup::Params> p, std::function<void(bool)> cb) {
      Note("feePlay");
      feeParams = p;
      feePlay = cb;
    };
    n.openChangeMusic = [this](std::shared_ptr<ChangeMusicPopup::Params> p, Done cb) {
      Note("changeMusic");
      changeParams = p;
      changeClosed = cb;
    };
    n.openReward = [this](Done cb) {
      Note("reward");
      reward = cb;
    };
    // Only the number of paths is kept, not the pointers, whose owner is not the test.
    n.preload = [this](std::vector<const WWWFile::DownloadPath*> paths, Done cb) {
      preloadCount = static_cast<int32_t>(paths.size());
      preload = cb;
    };
    n.consume = [this](int32_t use, Done cb) {
      Note("consume " + std::to_string(use));
      consume = cb;
    };
    return n;
  }
};

// Days 1 to 7 play songs 1 to 7; today is day 3.
GlintnovaLeagueMusic Week(int32_t todayPlays) {
  // Day d holds song d with score d * 1000, so day 3 is song 3 with 3000 at list index 2. Only
  // today carries a play count; the other days have 0.
  GlintnovaLeagueMusic week;
  week.curday = 3;
  for (int32_t d = 1; d <= 7; ++d) week.musicList.push_back({d, d * 1000, d == 3 ? todayPlays : 0, 0});
  return week;
}

class NovaSceneTest : public cardtest::CardWorld {
 protected:
  // The order matters: the card tables are written before OpenCatalogue, and the song storage is
  // opened before MusicControl. The screen and the headless device share one size, on which the
  // reference image depends.
  void SetUp() override {
    CardWorld::SetUp();
    engine::RenderPipeline::Reset();
    engine::Screen::SetSize(568, 320);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(568, 320));
    std::string groups, artists, songs;
    for (int g = 1; g <= kGroups; ++g) {
      groups += std::string(g > 1 ? "," : "") + R"({"code":)" + std::to_string(g) +
                R"(,"equipableSlot":1,"orderIndex":)" + std::to_string(g) + "}";
      artists += (g > 1 ? "," : "") + cardtest::ArtistsOf(static_cast<int16_t>(g), 1);
    }
    // Song i belongs to group 1 + i % 3: song 1 to group 2, song 2 to group 3, and today's song 3
    // to group 1.
    for (int i = 1; i <= kSongs; ++i)
      songs += std::string(i > 1 ? "," : "") + R"({"code":)" + std::to_string(i) + R"(,"groupData":)" +
               std::to_string(1 + i % kGroups) + R"(,"image":"album)" + std::to_string(i) + R"("})";
    cardtest::Groups("[" + groups + "]");
    cardtest::MajorGroups("[]");
    cardtest::Artists("[" + artists + "]");
    cardtest::Themes("[]");
    cardtest::Cards("[]");
    OpenCatalogue();
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage("[" + songs + "]", music));
    MusicControl::Open();
    LeagueWeeklyInfo info;
    // The end lies 3 days and 5 hours after the fixture's time, which the league box must show as
    // "03:05:00:00".
    info.endAt = cardtest::kNow + kWeekLeftMs;
    LeagueControl::Open(info);
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
    GameControl::SetSelectedDifficult(Difficult::NORMAL);
    InventoryControl::Open();
    RegisterSelectMusicTemplates();
    f_.rules.freeCount = 2;
    f_.rules.feeType = 4;
    f_.rules.headphoneUse = 1;
    // One price per paid play, counted after the free ones. With 2 free plays, 2 plays made lead
    // to 30 and 3 plays made lead to 50.
    f_.rules.feeCosts = {30, 50, 80};
    f_.now = TimeControl::CurrentTime();
    f_.end = LeagueControl::EndTime();
    // Ranks count from 0, so this one is shown as 1.
    f_.rank.Rank = 0;
    f_.rank.Rate = 12.34;
    // The fraction shows that the score is cut and not rounded: the box must read 1,234,567.
    f_.rank.TotalScore = 1234567.9;
    NewView();
  }
  // The old object is destroyed first, and view_ is a plain pointer into the new one, so a scene
  // using the old view must be closed before this runs.
  void NewView() {
    if (made_) engine::Object::Destroy(made_);
    made_ = engine::Object::Instantiate(engine::Resources::Load(SelectMusicViewNames::kView));
    made_->SetActive(true);
    view_ = made_->GetComponent<SelectMusicView>();
  }
  void TearDown() override {
    // The scene closes while its view, its week and the static controls still exist, since closing
    // reaches into them.
    if (scene_ && scene_->IsOpened()) scene_->Close();
    scene_.reset();
    f_.week.reset();
    GameControl::SetSelectedMusic(nullptr);
    // The league mode is static and would carry over into the next test, so it goes back to
    // Weekly.
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    LeagueControl::Close();
    MusicControl::Close();
    Storage<int16_t, MusicData>::Close();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    CardWorld::TearDown();
  }
  void Frame() {
    scene_->Update();
    engine_->RunFrames(1);
  }
  // The entry chain up to the shown week, today's plays as given.
  void OpenToWeek(int32_t todayPlays = 0) {
    scene_ = std::make_unique<Nova>(f_.Base(), f_.League());
    scene_->Open(nullptr, view_);
    // Each answer starts the next step: this one leads to the help call, which stores the callback
    // fired on the next line.
    f_.takeHeadphone();
    f_.help();
    f_.week.emplace(Week(todayPlays));
    f_.getMusic(1000);
    // After two frames the scene must rest in Wait; only the preload's answer takes it on to
    // WaitDone.
    Frame();
    Frame();
    ASSERT_EQ(State(), static_cast<int32_t>(S::Wait));
    ASSERT_TRUE(f_.preload);
    f_.preload();
    ASSERT_EQ(State(), static_cast<int32_t>(S::WaitDone));
  }
  int32_t State() const { return scene_->State(); }
  std::string Text(const engine::Ref<engine::Text>& t) const { return t ? std::string(t->text()) : ""; }
  // A fresh scene and view for a table row.
  void Reset() {
    if (scene_ && scene_->IsOpened()) scene_->Close();
    // Rules, clock and rank outlast the wipe, while journal, callbacks, week and balances fall
    // back to their defaults. A row therefore sets its balances after Reset and before OpenToWeek.
    const NovaPlayRules rules = f_.rules;
    const DateTime now = f_.now, end = f_.end;
    const auto rank = f_.rank;
    f_ = Fakes{};
    f_.rules = rules;
    f_.now = now;
    f_.end = end;
    f_.rank = rank;
    NewView();
  }

  Fakes f_;
  engine::GameObject* made_ = nullptr;
  SelectMusicView* view_ = nullptr;
  std::unique_ptr<Nova> scene_;
};

TEST(NovaSceneTexts, RankingTextAndPreloadDays) {
  // The rank is shown plus one with thousands separators, and the rate is rounded to one decimal,
  // so 0.05 becomes 0.1. A negative rank gives "-" whatever the rate is.
  EXPECT_EQ(Nova::RankingText(0, 12.34), "1<size=19> (12.3%)</size>");
  EXPECT_EQ(Nova::RankingText(1233, 0.05), "1,234<size=19> (0.1%)</size>");
  EXPECT_EQ(Nova::RankingText(-1, 50), "-");
  struct Case {
    int32_t first, last, count;
    std::vector<int32_t> days;
  };
  // The range takes first, leaves out last and wraps at count: 5 to 2 of 7 gives 5, 6, 0, 1. Equal
  // ends, a count of 0 and a first day beyond the week give nothing.
  const Case cases[] = {
      {0, 3, 7, {0, 1, 2}}, {5, 2, 7, {5, 6, 0, 1}}, {4, 4, 7, {}}, {0, 0, 0, {}}, {9, 1, 7, {}}};
  for (const Case& c : cases)
    EXPECT_EQ(Nova::PreloadDays(c.first, c.last, c.count), c.days) << c.first << ".." << c.last;
}

TEST_F(NovaSceneTest, TheWeekShowsTodayLargeWithTheLeagueBoxAndTheFreePlays) {
  // The first half fires the entry steps one by one to see what each asks for; the later weeks use
  // OpenToWeek and look only at what is drawn.
  scene_ = std::make_unique<Nova>(f_.Base(), f_.League());
  scene_->Open(nullptr, view_);
  EXPECT_TRUE(f_.Heard("movie 8"));
  f_.takeHeadphone();
  EXPECT_TRUE(f_.Heard("help 9"));
  f_.help();
  EXPECT_EQ(State(), static_cast<int32_t>(S::LoadingData));
  EXPECT_TRUE(f_.Heard("getMusic"));
  // The league loads its week in place of the standard selection's favourites, so that request
  // must be missing.
  EXPECT_FALSE(f_.Heard("favorites"));
  // A failed fetch stays where it is.
  f_.getMusic(-1000);
  EXPECT_EQ(State(), static_cast<int32_t>(S::LoadingData));
  scene_->Close();

  Reset();
  OpenToWeek(0);
  EXPECT_EQ(view_->slotView->MaxCount(), 7);
  // Day 3 counted from 1 is list index 2.
  EXPECT_EQ(view_->slotView->largeCellIndex, 2);
  EXPECT_EQ(GameControl::SelectedMusicCode(), 3);
  EXPECT_GE(f_.preloadCount, 1);
  EXPECT_EQ(Text(view_->leagueView->ranking), "1<size=19> (12.3%)</size>");
  EXPECT_EQ(Text(view_->leagueView->totalScore), "1,234,567");
  // The free plays left over all free plays: none made gives 2/2, and one made gives 1/2 further
  // down.
  EXPECT_EQ(Text(view_->playCostText), "2/2");
  EXPECT_FALSE(view_->playCostIcon->gameObject()->activeSelf());
  scene_->Update();
  EXPECT_EQ(Text(view_->leagueView->remainingTime), "03:05:00:00");
  // Each cell's day: past, today, future (locked with its day number).
  SelectMusicSlotCellView::Param cell;
  // The interval is the cell's day minus today's: index 1 gives -1, index 2 gives 0 and index 4
  // gives 2.
  for (int32_t i : {1, 2, 4}) {
    scene_->GetSlotViewData(i, cell);
    EXPECT_EQ(cell.type, SelectMusicSlotCellView::TYPE::MusicNova);
    EXPECT_EQ(cell.itemNovaParams.dayInterval, i - 2);
    EXPECT_EQ(cell.itemNovaParams.itemParams.index, i);
    EXPECT_EQ(cell.itemNovaParams.itemParams.score, (i + 1) * 1000);
  }

  Reset();
  // A rank record with its default values must read as unranked, so the box shows "-".
  f_.rank = GlintnovaLeagueControl::RankData{};
  OpenToWeek(1);
  EXPECT_EQ(Text(view_->leagueView->ranking), "-");
  EXPECT_EQ(Text(view_->playCostText), "1/2");
  Reset();
  // Three plays made are one more than the free two and the first paid one, so the second price,
  // 50, appears with its icon.
  OpenToWeek(3);
  EXPECT_EQ(Text(view_->playCostText), "     50");
  EXPECT_TRUE(view_->playCostIcon->gameObject()->activeSelf());
}

TEST_F(NovaSceneTest, TheStartTakesTheFreeOrPaidRoad) {
  struct Row {
    const char* name;
    int32_t plays, headphones, feeType;
    int64_t rhythmPoint, diamond;
    const char* popup;  // what opens first
    const char* afterClose;  // what the popup's close leads to
  };
  // The first paid play costs 30, so 29 and 30 sit on either side of the limit. The too-few rows
  // hold 1000 of the other currency, which must not help, and the paid rows have no headphones,
  // which must not matter.
  const Row rows[] = {
      {"free with the energy it takes", 0, 1, 4, 0, 0, "consume 1", nullptr},
      {"free without energy", 1, 0, 4, 0, 0, "shortage", "store 4"},
      {"paid in rhythm points, too few", 2, 0, 3, 29, 1000, "rhythmShortage", "store 3"},
      {"paid in diamonds, too few", 2, 0, 4, 1000, 29, "diamondShortage", "store 2"},
      {"paid in diamonds, enough", 2, 0, 4, 0, 30, "feePlay", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    f_.rules.feeType = row.feeType;
    f_.headphones = row.headphones;
    f_.rhythmPoint = row.rhythmPoint;
    f_.diamond = row.diamond;
    OpenToWeek(row.plays);
    view_->DoEvent(SelectMusicView::EVENT::Start);
    if (std::string(row.popup) == "consume 1") {
      ASSERT_EQ(f_.rankings.size(), 1u);
      // A null ranking must not stop the start: the answer only releases the next step.
      f_.rankings[0](nullptr);
      EXPECT_TRUE(f_.Heard("consume 1"));
      EXPECT_EQ(GameControl::SelectedMusic()->Code(), 3);
      f_.consume();
      EXPECT_EQ(State(), static_cast<int32_t>(S::GoToIngame));
      continue;
    }
    EXPECT_TRUE(f_.Heard(row.popup));
    // A popup leaves the scene in WaitDone, not halfway into a start.
    EXPECT_EQ(State(), static_cast<int32_t>(S::WaitDone));
    if (row.afterClose) {
      EXPECT_FALSE(f_.Heard(row.afterClose));
      // The paid rows have 0 headphones as well, so the play count is what separates an energy
      // shortage from a currency shortage.
      Done& close = row.headphones == 0 && row.plays < 2 ? f_.shortage
                    : row.feeType == 3                   ? f_.rhythmShortage
                                                         : f_.diamondShortage;
      close();
      EXPECT_TRUE(f_.Heard(row.afterClose));
      continue;
    }
    // The fee popup: its price and currency, then OK starts a paid play
    // without the consume animation.
    ASSERT_TRUE(f_.feeParams);
    EXPECT_EQ(f_.feeParams->price, 30);
    EXPECT_EQ(f_.feeParams->PaymentCat, 4);
    EXPECT_EQ(f_.feeParams->title, "21700040");
    f_.feePlay(true);
    ASSERT_EQ(f_.rankings.size(), 1u);
    f_.rankings[0](nullptr);
    EXPECT_FALSE(f_.Heard("consume 1"));
    EXPECT_EQ(State(), static_cast<int32_t>(S::GoToIngame));
  }
}

TEST_F(NovaSceneTest, AStaleWeekReloadsRankAndWeekInsteadOfStarting) {
  OpenToWeek(0);
  // The whole days left have changed since the week was fetched.
  TimeControl::SetServerTime(cardtest::kNow + 24 * 3600'000LL);
  TimeControl::Update();
  view_->DoEvent(SelectMusicView::EVENT::Start);
  EXPECT_TRUE(f_.Heard("getRank"));
  EXPECT_TRUE(f_.indicator);
  EXPECT_TRUE(f_.rankings.empty());
  // The entry chain already asked for the week once; only an emptied journal shows that it is
  // asked for again.
  f_.journal.clear();
  f_.getRank(1000);
  EXPECT_FALSE(f_.indicator);
  EXPECT_TRUE(f_.Heard("getMusic"));
  EXPECT_EQ(State(), static_cast<int32_t>(S::LoadingData));
}

TEST_F(NovaSceneTest, ADaysChangeIsRefusedNearTheDaysEndElseThePopupChangesTodaysSong) {
  struct Row {
    TimeSpan left;
    bool refused;
  };
  // Whole days are left out: 1 day and 20 minutes before the league's end leaves 20 minutes of
  // today and is refused, while 1 day and 2 hours leaves 2 hours and is allowed.
  const Row rows[] = {{TimeSpan(1, 0, 20, 0), true}, {TimeSpan(1, 2, 0, 0), false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.left.TotalMinutes());
    Reset();
    f_.end = f_.now + row.left;
    OpenToWeek(0);
    // The scene reads the list index from the cell's name, so "2" is today's cell.
    engine::GameObject* cell = engine::GameObject::Create("2");
    scene_->OnChangeMusic(cell);
    EXPECT_EQ(f_.Heard("notice"), row.refused);
    EXPECT_EQ(f_.Heard("changeMusic"), !row.refused);
    if (row.refused) {
      EXPECT_EQ(f_.noticeParams->message, "21700045");
      EXPECT_EQ(f_.noticeParams->btnOkText, "21700046");
      continue;
    }
    ASSERT_TRUE(f_.changeParams && f_.changeParams->itemParams);
    EXPECT_EQ(f_.changeParams->message, "21700038");
    EXPECT_EQ(f_.changeParams->btnOkText, "21700053");
    EXPECT_EQ(f_.changeParams->itemParams->index, 2);
    EXPECT_EQ(f_.changeParams->preview, scene_->Preview());
    // Closed without an exchange: the list stays.
    f_.changeClosed();
    EXPECT_EQ(GameControl::SelectedMusicCode(), 3);
    // Closed after the popup exchanged today's song for song 9.
    scene_->OnChangeMusic(cell);
    GlintnovaChangeMusic changed;
    changed.day = 3;
    changed.music = 9;
    changed.changeCount = 1;
    // The exchange changes the week while the popup is open; the scene must pick up song 9 when
    // the popup closes.
    f_.week->ChangeMusic(changed);
    f_.changeClosed();
    EXPECT_EQ(GameControl::SelectedMusicCode(), 9);
  }
  // A cell name that is no number is ignored.
  engine::GameObject* odd = engine::GameObject::Create("x2");
  // The row before left "changeMusic" in the journal, which would fail the check below.
  f_.journal.clear();
  scene_->OnChangeMusic(odd);
  EXPECT_FALSE(f_.Heard("changeMusic"));
}

// Today's song draws the deck box of its group; the standard selection's
// stored song stays its own.
TEST_F(NovaSceneTest, TodaysSongDrawsTheDeckBoxAndTheStoredSongStays) {
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
  // Stored while the mode is Weekly, so this is the standard selection's song; the league must
  // answer 3 without overwriting it.
  GameControl::SetSelectedMusicCode(5);
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
  OpenToWeek(0);
  ASSERT_TRUE(GameControl::SelectedMusic());
  EXPECT_EQ(GameControl::SelectedMusic()->Code(), 3);
  EXPECT_EQ(GameControl::SelectedMusicCode(), 3);  // the league plays today's song
  const GroupControl::Data* group = GroupControl::Find(MusicControl::GetData(3)->GroupCode());
  ASSERT_NE(group, nullptr);
  int32_t slots = 0;
  for (const auto& slot : view_->infoView->cardBaseList) slots += slot->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(slots, group->MemberCount());
  // The view has more card places than the group has members, so this proves that the spare ones
  // are switched off.
  EXPECT_LT(slots, static_cast<int32_t>(view_->infoView->cardBaseList.size()));
  // The start stores nothing either.
  view_->DoEvent(SelectMusicView::EVENT::Start);
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
  EXPECT_EQ(GameControl::SelectedMusicCode(), 5);
}

TEST_F(NovaSceneTest, ADifficultyOutsideTheButtonsKeepsItButRebuildsTheList) {
  OpenToWeek(0);
  scene_->OnDifficult(2);
  EXPECT_EQ(GameControl::SelectedDifficult(), Difficult::HARD);
  EXPECT_TRUE(f_.Heard(std::string("sound ") + AssetControl::SOUND_HARD));
  // The week grows without the scene being told, so a slot count of 8 can only come from a rebuilt
  // list.
  f_.week->MusicDataArray.push_back(MusicControl::GetData(8));  // an eighth day appears
  f_.journal.clear();
  scene_->OnDifficult(5);
  EXPECT_EQ(GameControl::SelectedDifficult(), Difficult::HARD);
  // An index beyond the three buttons makes no sound and calls no journalled neighbour.
  EXPECT_TRUE(f_.journal.empty());
  EXPECT_EQ(view_->slotView->MaxCount(), 8);
}

TEST_F(NovaSceneTest, TheRewardTableHidesTheViewUntilItCloses) {
  OpenToWeek(0);
  view_->DoEvent(SelectMusicView::EVENT::RewardInfo);
  EXPECT_TRUE(f_.Heard("reward"));
  f_.reward();
  EXPECT_EQ(State(), static_cast<int32_t>(S::WaitDone));
}

TEST_F(NovaSceneTest, SixtyFramesInOneShownSecondAllocateNothing) {
  OpenToWeek(0);
  // The first time text is written and the sort animation's cells run out.
  for (int i = 0; i < 60; ++i) Frame();
  const int32_t writes = view_->leagueView->RemainingTimeWrites();
  {
    // The counter lives in its own block, so it covers just the sixty frames and not the checks
    // that follow.
    engine::test::AllocationCounter counter;
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(counter.Count(), 0);
  }
  EXPECT_EQ(view_->leagueView->RemainingTimeWrites(), writes);
}

TEST_F(NovaSceneTest, TheWeekOnScreen) {
  OpenToWeek(1);
  // The frames let the opening animation come to rest, so that the picture is the same on each
  // run.
  for (int i = 0; i < 60; ++i) Frame();
  auto shot = engine::RenderPipeline::device()->ReadPixels();
  engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, "nova_week.png"));
}

}  // namespace
}  // namespace gn
