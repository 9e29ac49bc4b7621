// The song ranking, world-record and monthly-record popups against the
// stand-in server on loopback: the rows come from its plays, the pages from
// the event table, and failed answers leave the screens as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "client/test_support.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "devserver/boot_routes.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/wire_crypto.h"
#include "engine/device/test_support.h"
#include "engine/render/text_generator.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_device.h"
#include "engine/device/screen.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/user_control.h"
#include "features/card/card_widget_templates.h"
#include "features/result/rankings/music_ranking_assist.h"
#include "features/result/rankings/music_ranking_popup.h"
#include "features/result/records/my_record_control.h"
#include "features/result/records/my_record_info_assist.h"
#include "features/result/records/record_control.h"
#include "features/result/records/world_record_assist.h"
#include "features/result/records/world_record_control.h"
#include "features/select_music/views/select_music_templates.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// The song that every server play in these tests belongs to; it has to match the code of the music
// row in Start.
constexpr int16_t kSong = 1201;
// One day in milliseconds, the unit of the event and play times.
constexpr int64_t kDay = 86'400'000;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Runs the real popups against a local server. SetUp prepares the texts and templates, Start adds
// the server, the tables and the logged-in player, and each test then places its plays before it
// opens a popup.
class RecordPopupsTest : public test::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The client's clock is set from the same value that events and plays are placed around, so an
    // event from -10 to 20 days is running for the client too.
    now_ = NowMs();
    TimeControl::SetServerTime(now_);
    TimeControl::Update();
    // The text functions are static and shared with other tests, so the originals are kept and put
    // back in TearDown.
    savedText_ = ViewControl::LocaleText;
    // A text shows its code: the tests read which text a screen chose.
    ViewControl::LocaleText = [](int32_t code) { return std::to_string(code); };
    savedPopupText_ = ViewControl::FindPopupText;
    ViewControl::FindPopupText = [](int32_t code) {
      // Each part of a notice gets its own number, made from the code, so that a test can
      // recognise a notice by its title.
      return std::optional<PopupTextRecord>(PopupTextRecord{code * 1000 + 1, code * 1000 + 2, {code * 1000 + 3}, {code * 1000 + 4}});
    };
    std::string locale =
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
    // These rows fill the enUS column alone, which is why the language is set to enUS below.
    locale += ",0,,,,,,,\n,100102003,,{0} to {1} songs,,,,,\n,100102004,,{0} - {1},,,,,\n,100102005,,yyyy.MM.dd,,,,,\n";
    ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    // Without the variable no render device is made here, and the tests run without pictures.
    if (getenv("GN_RECORD_SHOTS")) {
      // GN_RECORD_SHOTS=folder writes pictures of the popups there.
      engine::RenderPipeline::Reset();
      engine::Screen::Reset();
      engine::Screen::SetSize(1136, 640);
      engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    }
    engine::GameObject::Create("Tasks")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterCardWidgetTemplates();
    RegisterSelectMusicListTemplates();
    RegisterRankingAndRecordTemplates();
  }
  void TearDown() override {
    // The popups go first, while the assists and controls behind them are still open.
    Popup::CloseAll(true);
    Popup::Purge();
    // A test may have put in a lambda that captures its local variables; the normal function has
    // to return before those are used again.
    MusicRankingAssist::OpenPlayerInfo = &OpenRankedPlayerNotice;
    MusicRankingAssist::Close();
    WorldRecordAssist::Close();
    MyRecordInfoAssist::Close();
    MyRecordRewardAssist::Close();
    MusicRankingControl::Close();
    UserControl::Close();
    RecordControl::Close();
    GameControl::RecordTable::Close();
    GameControl::SetSelectedMusic(nullptr);
    WorldRecordControl::Close();
    MyRecordControl::Close();
    MusicControl::Close();
    Storage<int16_t, MusicData>::Close();
    Storage<int16_t, WorldRecordData>::Close();
    Storage<int16_t, MyRecordData>::Close();
    // The server exists once Start has run, so a test that ends earlier has nothing to stop.
    if (ranks_) ranks_->Stop();
    ViewControl::LocaleText = savedText_;
    ViewControl::FindPopupText = savedPopupText_;
    LocaleControl::Close();
    if (getenv("GN_RECORD_SHOTS")) {
      engine::RenderPipeline::Reset();
      engine::Screen::Reset();
    }
    TimeControl::Reset();
    Client::SetUserObjectID(0);
    ClientTest::TearDown();
  }

  // An event row from day offsets to now.
  std::string Event(int code, int64_t startDays, int64_t endDays, const std::string& extra = "") const {
    // The extra text goes in just before the closing brace, so it has to begin with a comma.
    // Event(2, -100, -90) gives an event that began 100 days ago and ended 90 days ago.
    return R"({"code":)" + std::to_string(code) + R"(,"startAt":)" + std::to_string(now_ + startDays * kDay) +
           R"(,"endAt":)" + std::to_string(now_ + endDays * kDay) + extra + "}";
  }

  // The server and the client's tables with the same events; the player logs in.
  void Start(const std::string& events, const std::string& rewards = "[]") {
    // The server reads its master data from files in this folder, so they are written before it
    // starts.
    const std::string master = folder_.File("master");
    std::filesystem::create_directories(master);
    const std::string music = R"([{"code":1201,"worldrecordQualifyingScore":1000,"myrecordQualifyingScore":500}])";
    engine::devtest::WriteFile(master + "/MusicData.json", music);
    engine::devtest::WriteFile(master + "/WorldRecordData.json", events);
    auto config = ServerConfig();
    config.masterFolder = master;
    ranks_ = std::make_unique<devserver::DevServer>(config);
    ranks_->Start();
    // The client takes its addresses from the running server, so this has to follow
    // ranks_->Start().
    NetworkControl::ReadManifest(true, devserver::ManifestText(ranks_->BaseUrl(), true), "");
    Client::SetEndpoint(ranks_->GameUrl());

    TableType<int16_t, MusicData> songs("MusicData", [](const MusicData& v) { return v.code; });
    // The client opens the same song and event texts that the server was given, so both agree on
    // codes and periods. The reward rows go to the client's table alone.
    ASSERT_TRUE(AssetControl::OpenStorage(music, songs));
    TableType<int16_t, WorldRecordData> table("WorldRecordData", [](const WorldRecordData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(events, table));
    TableType<int16_t, MyRecordData> reward("MyRecordData", [](const MyRecordData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(rewards, reward));
    // The controls are opened after their tables are in storage.
    MusicControl::Open();
    WorldRecordControl::Open();
    MyRecordControl::Open();
    RecordControl::Open();
    GameControl::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
    MusicRankingControl::Open();

    const auto me = ranks_->State().CreatePlayer();
    ranks_->State().MakeAccount(me.objectId, "me", 1);
    me_ = me.objectId;
    Client::SetUserObjectID(me.objectId);
    Client::SetAccessToken(me.accessToken);
    // Kept so that a test can log in again after it has replaced the token with a stale one.
    token_ = me.accessToken;
    Player player;
    player.objectID = me.objectId;
    player.nickname = "me";
    player.language = Language::enUS;
    UserControl::Open(player);
    // The popups work on the selected song, so one is chosen here; the selection gets its own copy
    // of the catalogue entry.
    GameControl::SetSelectedMusic(std::make_shared<MusicControl::Data>(*MusicControl::GetData(kSong)));
  }
  int64_t Rival(const std::string& name, int32_t score, int64_t at) {
    // Creates another player with a name and a single play, enough for one row in a ranking.
    const auto row = ranks_->State().CreatePlayer();
    ranks_->State().MakeAccount(row.objectId, name, 0);
    Play(row.objectId, score, at);
    return row.objectId;
  }
  void Play(int64_t objectId, int32_t score, int64_t at) {
    // Adds the play straight to the server's rows with a chosen time, so a score can lie inside an
    // event that is already over.
    devserver::PlayRow play;
    play.objectId = objectId;
    play.musicId = kSong;
    play.score = score;
    play.playedAt = at;
    ranks_->Plays().AddPlay(play);
  }
  static void StoredRecord(int32_t score, int64_t at) {
    // Fills the client's own record table. The server does not see this record, so a test has to
    // add the matching play itself.
    auto record = std::make_shared<Record>();
    record->musicID = kSong;
    record->highscore = score;
    record->updatedAt = at;
    GameControl::RecordTable::Add(kSong, record);
  }

  // Gives the first popup of the type that is still open. One that is listed but already closed is
  // passed over, and the result is null when none is left.
  template <class T>
  static T* Find() {
    for (Popup* p : Popup::Opened())
      if (auto* t = dynamic_cast<T*>(p); t && t->IsOpened()) return t;
    return nullptr;
  }
  // Runs until the popup is open and the indicator off, then a few frames.
  template <class T>
  T* WaitFor() {
    T* found = nullptr;
    EXPECT_TRUE(RunUntil([&] { return (found = Find<T>()) && !LoadingIndicator::IsActive(); }));
    for (int i = 0; i < 3; ++i) engine::Engine::RunFrame();
    // Looked up again, because the popup may have closed during the extra frames. The result can
    // be null, so the callers assert it before use.
    return Find<T>();
  }
  bool Settle() {
    // Waits for both the indicator and the client's commands, so that no late answer arrives
    // during the checks that follow.
    return RunUntil([] { return !LoadingIndicator::IsActive() && !Client::instance().isWork(); });
  }
  static bool QuarnExtensionHidden(const Popup& popup) {
    // A popup hidden behind another one still counts as open, so hiding has to be tested
    // separately from Find.
    return popup.contentsBase && Ext::Quarn3D::QuarnExtension::IsHideTransform(popup.contentsBase->transform());
  }
  // Asks for the state in the hierarchy: an object under a switched-off parent counts as off, and
  // so does a missing one.
  static bool On(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
  template <class T>
  static bool On(const engine::Ref<T>& r) {
    return r && r->gameObject()->activeInHierarchy();
  }
  static bool On(const engine::Ref<engine::GameObject>& r) { return r && r->activeInHierarchy(); }
  static bool IsRecordPopup(Popup* p) {
    // A new record popup has to be added here, or Notices would report it as a notice.
    return dynamic_cast<WorldRecordPopup*>(p) || dynamic_cast<MyRecordInfoPopup*>(p) ||
           dynamic_cast<MusicRankingPopup*>(p) || dynamic_cast<MyRecordRewardInfoPopup*>(p);
  }
  // The titles of the open popups other than the record popups. A popup text
  // of code c is titled c * 1000 + 2: the records-error notice reads "89002".
  static std::vector<std::string> Notices() {
    std::vector<std::string> titles;
    for (Popup* p : Popup::Opened())
      if (p->IsOpened() && !IsRecordPopup(p)) titles.push_back(p->GetParam() ? p->GetParam()->title : "?");
    return titles;
  }
  static bool HasNotice() { return !Notices().empty(); }
  static std::vector<std::string> RecordsNotice() { return {"89002"}; }
  void CloseNotices() {
    for (Popup* p : Popup::Opened())
      if (p->IsOpened() && !IsRecordPopup(p)) p->Close();
    // Closing may take some frames, so this runs until no notice is left; the next case would
    // otherwise find the old one.
    RunUntil([] { return !HasNotice(); });
  }
  // Answers the command in flight (sent while useFake_ held) with a sealed
  // answer of code 1000 whose result the client cannot read.
  void AnswerUnreadable() {
    // The command has to be waiting at the fake before it can be answered.
    ASSERT_TRUE(RunUntil([&] { return !fakes_.empty(); }));
    // The answer is sealed with the IV that the client sent in its latest request, so that the
    // client can open it and fails at the content, not at the decryption.
    const std::string iv = posted_.back().Header("X-GlintNova-AES-IV");
    fakes_.back()->Finish(false, false, 200, "",
                          *devserver::SealBody(test::TestKey(), iv,
                                               R"({"code":1000,"result":{"myRecordList":"unreadable","rank":0}})"));
    fakes_.clear();
    // Later commands go to the real local server again.
    useFake_ = false;
  }
  // How a case makes the next record command fail.
  enum class Failure { RefusedToken, UnreadableAnswer };
  // Has to be called before the command is sent, and FinishFailure after it. A refused token needs
  // no second step, because the server itself answers; the caller sets the valid token again
  // afterwards.
  void FailNext(Failure failure) {
    if (failure == Failure::RefusedToken) Client::SetAccessToken("stale");
    else useFake_ = true;
  }
  // After the failing command was sent: answers it when the case fakes it.
  void FinishFailure(Failure failure) {
    if (failure == Failure::UnreadableAnswer) AnswerUnreadable();
  }

  static void Shot(const std::string& name) {
    if (!getenv("GN_RECORD_SHOTS")) return;
    // One more frame is drawn first, so that the picture shows the latest changes.
    engine::Engine::RunFrame();
    if (auto* d = engine::RenderPipeline::device()) d->SaveFrame(std::string(getenv("GN_RECORD_SHOTS")) + "/" + name);
  }
  int64_t now_ = 0;
  int64_t me_ = 0;
  std::string token_;
  std::unique_ptr<devserver::DevServer> ranks_;
  std::function<std::string(int32_t)> savedText_;
  std::function<std::optional<PopupTextRecord>(int32_t)> savedPopupText_;
};

// --- The song ranking ---------------------------------------------------------------------

TEST_F(RecordPopupsTest, TheRankingListsTheServersRowsAndTapsOpenOtherPlayersOnly) {
  // Event 3 runs now, and the three plays fall inside it. By score the rows are Rin with 9,000,
  // the player with 8,000 and Sora with 7,000.
  Start("[" + Event(3, -10, 20) + "]");
  Rival("<color=red>Rin</color>", 9000, now_ - kDay);
  Rival("Sora", 7000, now_ - 2 * kDay);
  Play(me_, 8000, now_ - kDay);
  int completed = 0;
  MusicRankingAssist::Open([&] { ++completed; });
  MusicRankingPopup* popup = WaitFor<MusicRankingPopup>();
  ASSERT_TRUE(popup);
  const auto& items = popup->Items();
  Shot("ranking.png");
  ASSERT_EQ(items.size(), 3u);
  const auto frame = [&](size_t i, RankingItem::TYPE type) -> const RankingItem::DetailInfo& {
    // Each row holds one set of views per type, and the type's number is the index.
    return items[i]->item->typeList[static_cast<size_t>(type)];
  };
  // Another player's markup is plain text; the player's own row is framed as My.
  EXPECT_EQ(frame(0, RankingItem::TYPE::None).nickname->nickname[0]->text(),
            engine::EscapeRichText("<color=red>Rin</color>"));
  EXPECT_EQ(frame(0, RankingItem::TYPE::None).score->text(), "9,000");
  EXPECT_TRUE(On(frame(1, RankingItem::TYPE::My).root));
  EXPECT_FALSE(On(frame(1, RankingItem::TYPE::None).root));
  EXPECT_EQ(frame(1, RankingItem::TYPE::My).score->text(), "8,000");
  EXPECT_EQ(items[2]->gameObject()->name(), "2");

  std::vector<std::string> opened;
  std::function<void(bool)> finish;
  // Stands in for the player information and keeps its closing callback, so the test decides when
  // and how the information closes: false for a normal return, true for a scene change.
  MusicRankingAssist::OpenPlayerInfo = [&](const Ranking& row, std::function<void(bool)> done) {
    opened.push_back(row.Name());
    finish = std::move(done);
  };
  // The player's own row does nothing.
  items[1]->button->onClick().Invoke();
  EXPECT_TRUE(opened.empty());
  // A rival's row hides the ranking while the information shows.
  items[0]->button->onClick().Invoke();
  // The row hands on the raw name; the escaped form checked above is for display.
  ASSERT_EQ(opened, std::vector<std::string>{"<color=red>Rin</color>"});
  EXPECT_TRUE(QuarnExtensionHidden(*popup));
  finish(false);
  EXPECT_FALSE(QuarnExtensionHidden(*popup));
  // Returning from the information does not end the ranking, so its caller has not been answered
  // yet.
  EXPECT_EQ(completed, 0);
  // A row with an object id of -1 does nothing.
  MusicRankingAssist::Instance()->RankData()->List[2]->User->Data.reset();
  items[2]->button->onClick().Invoke();
  // The count stays at 1, the tap on the first row.
  EXPECT_EQ(opened.size(), 1u);
  // Closing the information by a scene change closes the ranking too.
  items[0]->button->onClick().Invoke();
  finish(true);
  ASSERT_TRUE(RunUntil([&] { return completed == 1; }));
  EXPECT_FALSE(Find<MusicRankingPopup>());
}

TEST_F(RecordPopupsTest, ARankingThatArrivesAfterASceneChangeIsDropped) {
  Start("[" + Event(3, -10, 20) + "]");
  Rival("Sora", 7000, now_ - kDay);
  int completed = 0;
  MusicRankingAssist::Open([&] { ++completed; });
  // Comes before any frame has run, so the ranking's answer finds the scene already changing.
  SceneControl::Close();  // a scene change begins
  // The caller is still answered although no popup appears; a caller waiting for it would
  // otherwise hang.
  ASSERT_TRUE(RunUntil([&] { return completed == 1; }));
  for (int i = 0; i < 5; ++i) engine::Engine::RunFrame();
  EXPECT_FALSE(Find<MusicRankingPopup>());
  EXPECT_FALSE(LoadingIndicator::IsActive());
  // Opened again while one runs: the earlier caller is answered first.
  int first = 0, second = 0;
  MusicRankingAssist::Open([&] { ++first; });
  MusicRankingAssist::Open([&] { ++second; });
  // Checked without running a frame: the second Open answers the first caller at once.
  EXPECT_EQ(first, 1);
  ASSERT_TRUE(WaitFor<MusicRankingPopup>());
  Find<MusicRankingPopup>()->Close();
  ASSERT_TRUE(RunUntil([&] { return second == 1; }));
  // Closing the popup answers the second caller alone, so the first is not called twice.
  EXPECT_EQ(first, 1);
}

// The ranking and the records popups open the song chosen in the music
// selection's list: before any play (no start has named a song yet), and
// after a play of another song (Parts 9.107, 9.109, 8.109).
TEST_F(RecordPopupsTest, TheRankingAndRecordsPopupsOpenTheSongChosenInTheList) {
  Start("[" + Event(3, -10, 20) + "]");
  Rival("Sora", 7000, now_ - kDay);
  // Together with Sora's play this makes the two rows expected in the ranking below.
  Play(me_, 4321, now_ - kDay);
  for (const bool afterAnotherPlay : {false, true}) {
    SCOPED_TRACE(afterAnotherPlay ? "after a play of another song" : "before any play");
    // Each round starts without a selected song, so the second does not profit from the first.
    GameControl::SetSelectedMusic(nullptr);
    if (afterAnotherPlay) {
      // The start of a play of song 1300 named it; the list then chose kSong.
      auto other = std::make_shared<MusicData>();
      other->code = 1300;
      // Song 1300 is missing from the catalogue, so its selection is built by hand.
      GameControl::SetSelectedMusicCode(1300);
      GameControl::SetSelectedMusic(std::make_shared<MusicControl::Data>(other));
    }
    GameControl::SetSelectedMusicCode(kSong);
    ASSERT_NE(GameControl::SelectedMusic(), nullptr);
    EXPECT_EQ(GameControl::SelectedMusic()->Code(), kSong);
    int completed = 0;
    MusicRankingAssist::Open([&] { ++completed; });
    MusicRankingPopup* ranking = WaitFor<MusicRankingPopup>();
    ASSERT_TRUE(ranking) << "the ranking opens on the chosen song";
    // Both plays belong to kSong, so two rows show that the ranking was asked for that song and
    // not for 1300.
    EXPECT_EQ(ranking->Items().size(), 2u);
    ranking->Close();
    ASSERT_TRUE(RunUntil([&] { return completed == 1; }));
    int closed = 0;
    MyRecordInfoAssist::Open([&] { ++closed; });
    MyRecordInfoPopup* records = WaitFor<MyRecordInfoPopup>();
    ASSERT_TRUE(records) << "the records popup opens on the chosen song";
    EXPECT_EQ(MyRecordInfoAssist::Instance()->RecordsParam().size(), 12u);
    records->Close();
    ASSERT_TRUE(RunUntil([&] { return closed == 1; }));
  }
}

// --- World records --------------------------------------------------------------------------

TEST_F(RecordPopupsTest, WithoutEventsOnePageShowsTheNotAvailableTexts) {
  Start("[]");
  std::vector<bool> answers;
  WorldRecordAssist::Open([&](bool isAll) { answers.push_back(isAll); });
  WorldRecordPopup* popup = WaitFor<WorldRecordPopup>();
  ASSERT_TRUE(popup);
  // No event still makes one page, index 0, so neither arrow is shown.
  EXPECT_EQ(popup->lastIndex, 0);
  EXPECT_FALSE(On(popup->leftButton));
  EXPECT_FALSE(On(popup->rightButton));
  EXPECT_TRUE(On(popup->notRewardTitle));
  EXPECT_EQ(popup->notRewardTitle->text(), "100102019");
  EXPECT_FALSE(On(popup->rewardObject));
  EXPECT_EQ(popup->period->text(), "100102020");
  EXPECT_EQ(popup->minScore->text(), "100102011");
  EXPECT_TRUE(On(popup->myRecord->notAvailable));
  EXPECT_EQ(popup->myRecord->notAvailableTitle->text(), "100102019");
  EXPECT_TRUE(On(popup->worldRecord->notAvailable));
  // Leaving by OnX answers false, which tells the caller that its own popup can stay; AllClose
  // answers true.
  popup->OnX();
  ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(RecordPopupsTest, ARunningEventAndTwoEarlierOnesPageInTableOrderFromTheLast) {
  Start("[" + Event(1, -200, -170) + "," + Event(2, -100, -90, R"(,"icon1":901,"quantity1":1500)") + "," +
        Event(3, -10, 20) + "]");
  // 95 days ago lies inside event 2, which ran from 100 to 90 days ago. The plays of Sora and the
  // player, one day old, belong to event 3.
  Rival("Rin", 9000, now_ - 95 * kDay);
  Rival("Sora", 7000, now_ - kDay);
  Play(me_, 6000, now_ - kDay);
  StoredRecord(6000, now_ - kDay);
  std::vector<bool> answers;
  WorldRecordAssist::Open([&](bool isAll) { answers.push_back(isAll); });
  WorldRecordPopup* popup = WaitFor<WorldRecordPopup>();
  ASSERT_TRUE(popup);
  // Three events make the pages 0 to 2, and the popup opens on the last, the running event.
  ASSERT_EQ(popup->lastIndex, 2);
  EXPECT_EQ(popup->pageIndex, 2);
  EXPECT_TRUE(On(popup->leftButton));
  EXPECT_FALSE(On(popup->rightButton));
  EXPECT_EQ(popup->worldRecord->typeList[0].nickname->nickname[0]->text(), "Sora");
  EXPECT_EQ(popup->worldRecord->typeList[0].score->text(), "7,000");
  EXPECT_TRUE(On(popup->myRecord->available));
  EXPECT_EQ(popup->myRecord->typeList[0].score->text(), "6,000");
  // Sora and the player; Rin's play lies outside this event and is not counted.
  EXPECT_EQ(popup->myRecord->userCount->text(), "2");
  EXPECT_EQ(popup->minScore->text(), "1,000");
  Shot("world_record.png");

  // The earlier event: its holder, no entry of the player.
  popup->OnLeftArrow();
  // The page index changes when the answer has arrived, so the test waits for it as well as for
  // the indicator.
  ASSERT_TRUE(RunUntil([&] { return popup->pageIndex == 1 && !LoadingIndicator::IsActive(); }));
  EXPECT_EQ(popup->worldRecord->typeList[0].nickname->nickname[0]->text(), "Rin");
  // The player has no play inside event 2, although a record is stored on the client.
  EXPECT_TRUE(On(popup->myRecord->notAvailable));
  EXPECT_EQ(popup->myRecord->notAvailableTitle->text(), "100102022");
  EXPECT_TRUE(On(popup->rightButton));
  EXPECT_EQ(popup->minScore->text(), "1,000");  // set once, at the build

  // A failed page leaves the popup where it was, with the records-error
  // notice; its rows stay those of the page it shows.
  for (Failure failure : {Failure::RefusedToken, Failure::UnreadableAnswer}) {
    SCOPED_TRACE(failure == Failure::RefusedToken ? "a refused token" : "an unreadable answer");
    FailNext(failure);
    popup->OnLeftArrow();
    FinishFailure(failure);
    ASSERT_TRUE(RunUntil([&] { return HasNotice() && !LoadingIndicator::IsActive(); }));
    EXPECT_EQ(Notices(), RecordsNotice());
    EXPECT_EQ(popup->pageIndex, 1);
    // Draws the page again from the data held, which shows that the failed answer did not replace
    // that data.
    popup->Refresh();
    EXPECT_EQ(popup->worldRecord->typeList[0].nickname->nickname[0]->text(), "Rin");
    EXPECT_EQ(popup->myRecord->notAvailableTitle->text(), "100102022");
    EXPECT_TRUE(Find<WorldRecordPopup>());
    EXPECT_TRUE(answers.empty());
    // The notice is closed and the token restored, so the second failure starts from the same
    // state as the first.
    CloseNotices();
    Client::SetAccessToken(token_);
  }

  // Close-all answers true and takes the popup away.
  popup->AllClose();
  // Checked before any frame runs: the answer comes within AllClose, and the popup goes in the
  // frames after it.
  EXPECT_EQ(answers, std::vector<bool>{true});
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame();
  EXPECT_FALSE(Find<WorldRecordPopup>());
}

TEST_F(RecordPopupsTest, OnlyEarlierEventsAddAClosingPageOfNoEventAndOpenOnIt) {
  Start("[" + Event(1, -200, -170) + "," + Event(2, -100, -90) + "]");
  // A play at 0 inside event 2; the popup opens on the later page without an event, so this play
  // is not what it shows.
  Play(me_, 0, now_ - 95 * kDay);
  WorldRecordAssist::Open([](bool) {});
  WorldRecordPopup* popup = WaitFor<WorldRecordPopup>();
  ASSERT_TRUE(popup);
  // Both events are over, so -1 is added as a third page for the present time. It has index 2,
  // where the popup opens.
  EXPECT_EQ(WorldRecordAssist::PageCodes(RecordControl::GetCurrentWorldRecordCode()),
            (std::vector<int16_t>{1, 2, -1}));
  EXPECT_EQ(popup->pageIndex, 2);
  EXPECT_EQ(popup->period->text(), "100102020");
  EXPECT_EQ(popup->myRecord->notAvailableTitle->text(), "100102019");
}

TEST_F(RecordPopupsTest, TheOwnRowRules) {
  Start("[" + Event(3, -10, 20) + "]");
  const MusicControl::Data* music = MusicControl::GetData(kSong);
  Record stored;
  stored.highscore = 5000;
  MyRecord zero;
  zero.highscore = 0;
  // An entry of 0 with a stored record during an event: not available.
  auto row = WorldRecordAssist::GetMyRecordViewData(zero, &stored, 3, 10, true, music);
  EXPECT_EQ(row.rank, -1);
  EXPECT_EQ(row.notAvailableText, "100102022");
  // No play count: an empty count; outside an event the no-event text.
  row = WorldRecordAssist::GetMyRecordViewData(std::nullopt, nullptr, -1, 0, false, music);
  EXPECT_EQ(row.userCount, "");
  EXPECT_EQ(row.notAvailableText, "100102019");
  // With a rank of 2 the row counts as available even though neither an entry nor a stored record
  // is given.
  row = WorldRecordAssist::GetMyRecordViewData(std::nullopt, nullptr, 2, 12345, true, music);
  EXPECT_EQ(row.userCount, "12,345");
  EXPECT_EQ(row.rank, 2);
  EXPECT_EQ(row.notAvailableText, "");
  // No holder: the not-available text of the page.
  EXPECT_EQ(WorldRecordAssist::GetWorldRecordItemParam(nullptr, -1, std::nullopt, nullptr).notAvailableText,
            "100102019");
  EXPECT_EQ(WorldRecordAssist::GetWorldRecordItemParam(nullptr, 3, std::nullopt, nullptr).notAvailableText,
            "100102023");
}

TEST_F(RecordPopupsTest, ASceneChangeBeforeThePopupOpensAnswersTheCaller) {
  Start("[]");
  std::vector<bool> answers;
  WorldRecordAssist::Open([&](bool isAll) { answers.push_back(isAll); });
  SceneControl::Close();  // a scene change begins while the ranking loads
  ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
  // The answer is false, as after a normal close, so the caller does not close its own popup.
  EXPECT_EQ(answers, std::vector<bool>{false});
  for (int i = 0; i < 5; ++i) engine::Engine::RunFrame();
  EXPECT_FALSE(Find<WorldRecordPopup>());
  EXPECT_FALSE(LoadingIndicator::IsActive());
}

TEST_F(RecordPopupsTest, AFailedAnswerAtOpeningShowsTheRecordsNoticeAndNoPopup) {
  Start("[" + Event(3, -10, 20) + "]");
  struct Case {
    const char* name;
    bool world;  // the world records, else the monthly records
    Failure failure;
  };
  // Two requests and two kinds of failure, which all have to end in the same notice and a single
  // answer.
  for (const Case& c : {Case{"world records, a refused token", true, Failure::RefusedToken},
                        Case{"world records, an unreadable answer", true, Failure::UnreadableAnswer},
                        Case{"monthly records, a refused token", false, Failure::RefusedToken},
                        Case{"monthly records, an unreadable answer", false, Failure::UnreadableAnswer}}) {
    SCOPED_TRACE(c.name);
    FailNext(c.failure);
    int answered = 0;
    if (c.world) {
      WorldRecordAssist::Open([&](bool isAll) {
        // A failed opening does not ask the caller to close everything.
        EXPECT_FALSE(isAll);
        ++answered;
      });
    } else {
      MyRecordInfoAssist::Open([&] { ++answered; });
    }
    FinishFailure(c.failure);
    ASSERT_TRUE(RunUntil([&] { return answered > 0; }));
    // Waiting on after the first answer would let a second one show up, so the count of 1 below
    // also rules out a double call.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(Notices(), RecordsNotice());
    EXPECT_FALSE(Find<WorldRecordPopup>());
    EXPECT_FALSE(Find<MyRecordInfoPopup>());
    CloseNotices();
    Client::SetAccessToken(token_);
  }
}

// --- My records -------------------------------------------------------------------------------

TEST_F(RecordPopupsTest, TheRecordsPopupShowsTheMonthsOfTheYearAndOpensTheWorldRecords) {
  const DateTime today = TimeControl::CurrentTime();
  // Noon on the first of January, so a small shift of the clock does not move it into the previous
  // year.
  const int64_t yearStart = TimeExtension::DateTimeTickToMs(DateTime(today.Year(), 1, 1, 12, 0, 0).Ticks() -
                                                            TimeExtension::MsToDateTime(0).Ticks());
  // Reward row 1 starts this year: one year page only.
  Start("[" + Event(3, -10, 20) + "]",
        R"([{"code":1,"clearMusicMin":1,"clearMusicMax":4,"icon1":901,"quantity1":10,"startAt":)" +
            std::to_string(yearStart) + "}]");
  // One day after the first is 2 January, and 40 days after it is 10 February.
  Play(me_, 4321, yearStart + kDay);        // January
  Play(me_, 0, yearStart + 40 * kDay);      // February, played at 0
  int closed = 0;
  MyRecordInfoAssist::Open([&] { ++closed; });
  MyRecordInfoPopup* popup = WaitFor<MyRecordInfoPopup>();
  ASSERT_TRUE(popup);
  const auto& cells = MyRecordInfoAssist::Instance()->RecordsParam();
  ASSERT_EQ(cells.size(), 12u);
  EXPECT_EQ(cells[0].score, "4,321");
  EXPECT_TRUE(cells[0].isPlay);
  // A month played at 0 looks like one that was not played: the cell shows the text and isPlay is
  // false, although RecordControl keeps the two apart.
  EXPECT_EQ(cells[1].score, "100102011");  // played at 0
  EXPECT_FALSE(cells[1].isPlay);
  EXPECT_EQ(cells[2].score, "100102011");  // not played
  EXPECT_FALSE(cells[2].isPlay);
  EXPECT_EQ(cells[0].monthText, "1月");
  EXPECT_EQ(popup->year->text(), std::to_string(today.Year()));
  // The reward row starts this year, which cuts the three-year window down to one page.
  EXPECT_EQ(popup->lastIndex, 0);
  EXPECT_FALSE(On(popup->leftButton.obj));
  EXPECT_FALSE(On(popup->rightButton.obj));

  Shot("my_records.png");

  // The world records hide the records popup; close-all closes it as well.
  popup->OnWorldRecord();
  WorldRecordPopup* world = WaitFor<WorldRecordPopup>();
  ASSERT_TRUE(world);
  world->AllClose();
  // Answering true from the world records also ends the hidden records popup, and its caller is
  // answered once.
  ASSERT_TRUE(RunUntil([&] { return closed == 1; }));
  EXPECT_FALSE(Find<MyRecordInfoPopup>());
}

TEST_F(RecordPopupsTest, TheRecordsPopupOpensOnTheCurrentMonth) {
  const int32_t year = TimeControl::CurrentTime().Year();
  // Noon on the 15th keeps the time well away from both ends of the month.
  const auto at = [](int32_t y, int32_t m) {
    return TimeExtension::DateTimeTickToMs(DateTime(y, m, 15, 12, 0, 0).Ticks() - TimeExtension::MsToDateTime(0).Ticks());
  };
  // The entry starts this year, so there is one page and the year shown is the one the clock is
  // set to.
  Start("[]", R"([{"code":1,"clearMusicMin":1,"clearMusicMax":4,"startAt":)" + std::to_string(at(year, 1)) + "}]");
  // Up to July the month is jumped to (as far as the list scrolls); from
  // August on the list shows its end.
  for (const int32_t month : {2, 8}) {
    SCOPED_TRACE(month);
    // The clock is moved before the popup opens, because the opening month is taken from it.
    TimeControl::SetServerTime(at(year, month));
    TimeControl::Update();
    MyRecordInfoAssist::Open([] {});
    MyRecordInfoPopup* popup = WaitFor<MyRecordInfoPopup>();
    ASSERT_TRUE(popup);
    engine::RecyclingScrollList* list = popup->list.get();
    ASSERT_TRUE(list);
    // If February's cell already lay at the end of the list, both months would give the same
    // position and the check below would show nothing.
    ASSERT_LT(list->GetCellStart(1), list->ScrollSize());  // February's cell is not the end
    // February has index 1, so the list has to stand at the start of that cell; August has to
    // stand at the end.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), month == 2 ? list->GetCellStart(1) : list->ScrollSize());
    popup->Close();
    // The popup has to be gone before the next month opens, or WaitFor could return the old one.
    ASSERT_TRUE(RunUntil([] { return !Find<MyRecordInfoPopup>(); }));
  }
}

TEST_F(RecordPopupsTest, MonthLabelsByLanguage) {
  // The case without a language has to give a usable label as well.
  for (const auto& [language, label] : std::vector<std::pair<std::optional<Language>, std::string>>{
           {Language::enUS, "3月"}, {Language::koKR, "3月"}, {std::nullopt, "3月"}}) {
    EXPECT_EQ(MyRecordInfoAssist::MonthText(3, language), label);
  }
  // enUS goes through the Japanese names with the month sign added, the
  // others through the Traditional Chinese names as they stand.
  EXPECT_EQ(AbbreviatedMonthName(3, "ja-JP") + "月", MyRecordInfoAssist::MonthText(3, Language::enUS));
  EXPECT_EQ(AbbreviatedMonthName(3, "zh-TW"), MyRecordInfoAssist::MonthText(3, Language::esES));
}

TEST_F(RecordPopupsTest, AFailedYearPageClosesTheRecordsPopupWithTheNotice) {
  // A start of 1000 ms lies around 1970, so the entry does not shorten the window and three year
  // pages remain.
  Start("[]", R"([{"code":1,"clearMusicMin":1,"clearMusicMax":4,"startAt":1000}])");
  Play(me_, 4321, now_);
  const auto scores = [] {
    // Copies the scores out, because MyRecords returns a reference to the list that the next
    // successful fetch replaces.
    std::vector<int32_t> list;
    for (const auto& month : RecordControl::MyRecords()) list.push_back(month.score);
    return list;
  };
  for (Failure failure : {Failure::RefusedToken, Failure::UnreadableAnswer}) {
    SCOPED_TRACE(failure == Failure::RefusedToken ? "a refused token" : "an unreadable answer");
    int closed = 0;
    MyRecordInfoAssist::Open([&] { ++closed; });
    MyRecordInfoPopup* popup = WaitFor<MyRecordInfoPopup>();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->lastIndex, 2);
    EXPECT_TRUE(On(popup->leftButton.obj));
    const std::vector<int32_t> shown = scores();
    // Makes sure that the real score is in the list; comparing twelve zeros later would prove
    // nothing.
    ASSERT_NE(std::find(shown.begin(), shown.end(), 4321), shown.end());
    FailNext(failure);
    popup->OnLeftArrow();
    FinishFailure(failure);
    // Unlike the world records, which stay on their page after a failure, this popup closes and
    // answers its caller.
    ASSERT_TRUE(RunUntil([&] { return closed == 1; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Notices(), RecordsNotice());
    EXPECT_FALSE(Find<MyRecordInfoPopup>());
    // GetMyRecords stores months on success alone, so the failed page leaves the earlier list
    // untouched.
    EXPECT_EQ(scores(), shown);  // the months of the year shown stay
    CloseNotices();
    Client::SetAccessToken(token_);
  }
}

TEST_F(RecordPopupsTest, TheRewardListShowsTheValidRowsFromTheLast) {
  // Rows 1 to 3 have no end and are valid now. Row 4 ended at 2000 ms, so three of the four rows
  // remain.
  Start("[]", R"([{"code":1,"clearMusicMin":1,"clearMusicMax":4,"icon1":901,"quantity1":10,"startAt":1000},)"
              R"({"code":2,"clearMusicMin":5,"clearMusicMax":9,"icon1":901,"quantity1":1200,"icon2":903,"quantity2":1,"startAt":1000},)"
              R"({"code":3,"clearMusicMin":10,"clearMusicMax":9999,"startAt":1000},)"
              R"({"code":4,"clearMusicMin":1,"clearMusicMax":2,"startAt":1000,"endAt":2000}])");
  std::vector<bool> answers;
  MyRecordRewardAssist::Open([&](bool isAll) { answers.push_back(isAll); });
  MyRecordRewardInfoPopup* popup = WaitFor<MyRecordRewardInfoPopup>();
  ASSERT_TRUE(popup);
  // GetParam gives the common base type, so the cast also checks that the popup holds its own kind
  // of params.
  const auto* p = dynamic_cast<const MyRecordRewardInfoPopup::Params*>(popup->GetParam());
  ASSERT_TRUE(p);
  ASSERT_EQ(p->rewardCount, 3);
  ASSERT_EQ(p->rewardParam.size(), 3u);
  Shot("reward_list.png");
  // C, B, A; the period is A's.
  EXPECT_EQ(p->rewardParam[0].title, MyRecordControl::Find(3)->QualifyingText());
  EXPECT_EQ(p->rewardParam[2].title, MyRecordControl::Find(1)->QualifyingText());
  EXPECT_EQ(p->period, MyRecordControl::Find(1)->PeriodText());
  popup->AllClose();
  EXPECT_EQ(answers, std::vector<bool>{true});

  // No valid row: no cells and an empty period.
  MyRecordControl::Close();
  Storage<int16_t, MyRecordData>::Close();
  TableType<int16_t, MyRecordData> none("MyRecordData", [](const MyRecordData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage("[]", none));
  MyRecordControl::Open();
  // Lets the popup closed above go away first, because WaitFor looks for the same type.
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame();
  MyRecordRewardAssist::Open([&](bool isAll) { answers.push_back(isAll); });
  popup = WaitFor<MyRecordRewardInfoPopup>();
  ASSERT_TRUE(popup);
  p = dynamic_cast<const MyRecordRewardInfoPopup::Params*>(popup->GetParam());
  // The popup still opens without a valid row; zero rows are an ordinary case and not a failure.
  EXPECT_EQ(p->rewardCount, 0);
  EXPECT_EQ(p->period, "");
  EXPECT_EQ(popup->list->NumberOfCells(), 0);
}

}  // namespace
}  // namespace gn
