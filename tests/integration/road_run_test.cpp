// The player's road into the game, headless on the manual clock against the
// stand-in server run as its own process, driven by the scripts of
// tests/integration/scripts through the host's scripted input (touches at
// the on-screen centre of named objects, typing into the focused field).
// The first run makes a new guest and ends in the calibration play's
// loading, where the tutorial step is marked done on the server. The second
// run, a new host on the same data folder, logs the guest in automatically,
// downloads the media and opens the lobby; its ready button opens the music
// selection, where a song is chosen; the start button opens the loading
// screen, whose loading (the stage started on the server) ends in the play;
// scripted fingers on every note, through the engine's touch input, clear
// the play into the result scene, which completes the stage on the server,
// counts the score up, shows the new record and leaves for the lobby. A
// third road plays the same song untouched: it misses every note to the game
// over, whose report the server keeps, and its Lobby leaves it.
// Screenshots go to road_shots/<test name>/ in the build folder: the tests run
// side by side, and several start with the same script.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/device/preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "app/shell/game_registration.h"
#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/startup.h"
#include "app/ui/popup.h"
#include "client/command/game.h"
#include "client/network_handler.h"
#include "content/tool/content_builder.h"
#include "content/tool/media_writer.h"
#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "engine/host/host.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "engine/time/time.h"
#include "engine/render/virtual_display.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "features/account/login/login_control.h"
#include "features/account/player/nick_name.h"
#include "features/league/league_control.h"
#include "features/settings/info/info_views.h"
#include "features/result/new_record_popup.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/result/records/record_control.h"
#include "features/account/player/user_control.h"
#include "features/account/scenes/login_assist.h"
#include "features/card/card_item.h"
#include "features/card/inventory_control.h"
#include "features/card/inventory_scene.h"
#include "features/lobby/lobby_view.h"
#include "features/lobby/notice/server_notice.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/news/lobby_news_view.h"
#include "features/lobby/news/news_control.h"
#include "features/result/result_scene.h"
#include "features/reward/reward_popup.h"
#include "foundation/format.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/scene/select_music_scene.h"
#include "play/session/failed_play_report.h"
#include "play/session/game_control.h"
#include "play/render/ingame_renderer.h"
#include "play/view/ingame_scene.h"
#include "play/view/ingame_view.h"
#include "play/view/play_view_test_support.h"
#include "play/view/ingame_auto_sync.h"
#include "play/loading/ingame_loading_record_view.h"
#include "play/loading/ingame_loading_scene.h"
#include "play/loading/ingame_loading_test_support.h"
#include "play/loading/ingame_loading_view.h"
#include "features/settings/setting.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "tests/integration/game_run.h"
#include "tests/integration/server_db.h"

namespace gn {
namespace {

// The server answers in real time while frames run on the manual clock: a
// loaded machine needs more frames for the same road.
constexpr int kFrameLimit = 6000;
const char* const kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only

class RoadRun : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
    serverData_ = integration::FreshFolder("gn_road_server_");
    gameData_ = integration::FreshFolder("gn_road_game_");
    const auto content = serverData_ / "content";
    std::filesystem::create_directories(content);
    // One rival holds the world record of the song the road plays (111 on
    // EASY), so the loading screen shows a holder.
    const auto rivals = serverData_ / "rivals.json";
    std::ofstream(rivals) << R"([{"nickname": "Aurora", "specialUserCode": 0, "profileCode": 1,)"
                             R"( "leaderCard": {"cardID": 111, "grade": 3, "level": 20},)"
                             R"( "plays": [{"music": 111, "difficult": 0, "score": 352000, "at": "now-1d"}]}])";
    server_ = std::make_unique<integration::DevServerProcess>(
        serverData_, content,
        std::vector<std::string>{"--master", content::DefaultSourceFolder(), "--rivals", rivals.string()});
    ASSERT_GT(server_->port(), 0);
    std::string error;
    ASSERT_TRUE(content::BuildContent({content.string(), "http://127.0.0.1:" + std::to_string(server_->port()) + "/cdn/",
                                       content::DefaultSourceFolder(), kTestKey},
                                      &error))
        << error;
    // The stand-in CDN serves the sample media too, as the content tool writes them.
    ASSERT_TRUE(integration::ShareSampleMedia(content, &error)) << error;
    // The server reads its own rows (notices, news, welcome mails) from the
    // content at start: it starts again, on the same port, now that the
    // content holds them.
    const int port = server_->port();
    server_.reset();
    server_ = std::make_unique<integration::DevServerProcess>(
        serverData_, content,
        std::vector<std::string>{"--master", content::DefaultSourceFolder(), "--rivals", rivals.string(), "--port",
                                 std::to_string(port)});
    ASSERT_EQ(server_->port(), port);
    setenv("GLINTNOVA_MANIFEST_URL", ("http://127.0.0.1:" + std::to_string(server_->port()) + "/manifest/").c_str(), 1);
    // The failed-play reports go to the stand-in server.
    setenv(FailedPlayReport::kHostSetting, ("http://127.0.0.1:" + std::to_string(server_->port())).c_str(), 1);
    shots_ = std::filesystem::path(GN_ROAD_SHOTS_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(shots_);
  }
  void TearDown() override {
    engine::Host::Stop();  // closes a window before its display stops
    if (!xvfb_.display().empty()) unsetenv("DISPLAY");
    xvfb_.Stop();
    server_.reset();
    unsetenv("GLINTNOVA_MANIFEST_URL");
    unsetenv(FailedPlayReport::kHostSetting);
    std::filesystem::remove_all(serverData_);
    std::filesystem::remove_all(gameData_);
  }

  void Start(const std::string& script) {
    engine::HostOptions options;
    options.headless = !window_;
    options.window = window_;
    options.manualClock = true;
    // Room beyond the road's limit for the result scene after it.
    options.frames = kFrameLimit * 2;
    options.dataFolder = gameData_.string();
    // GN_ROAD_LOG=4 echoes the whole log when a road has to be looked into.
    options.logLevel = getenv("GN_ROAD_LOG") ? atoi(getenv("GN_ROAD_LOG")) : 1;
    options.script = std::string(GN_ROAD_SCRIPTS_DIR) + "/" + script;
    options.scriptShots = shots_.string();
    engine::Host::Start(options, &BootGame);
    ASSERT_NE(engine::Host::Script(), nullptr);
  }
  // Steps frames until the script has ended (or `done` holds); answers of
  // the server arrive in real time.
  bool Run(const std::function<bool()>& done = {}) {
    while (engine::Host::Step()) {
      if (done ? done() : engine::Host::Script()->Done()) return true;
      integration::PaceFrame();
    }
    return done ? done() : engine::Host::Script()->Done();
  }

  // One number the stand-in server keeps, read from its SQLite file
  // (read-only): the first column of the first row, -1 without a row.
  int64_t ServerInt(const char* query, int64_t param) const {
    return integration::ServerInt(serverData_ / "devserver.db", query, {param}).value_or(-1);
  }

  void NewGuestThroughTheTutorial(bool playTheCalibration = false);
  void PlayTheCalibration();
  // From the lobby, the calibration play as the settings' button opens it.
  // With `fromThePopup` the calibration starts from the information popup's
  // touch-sync button, else as that button starts it.
  IngameAutoSync* OpenTheCalibrationFromTheSettings(std::shared_ptr<IngameView>& view, bool fromThePopup = true);
  bool TapTheTouchSyncButton();
  // The plays the stand-in server has started, for every player.
  int64_t StagesStarted() const {
    return integration::ServerInt(serverData_ / "devserver.db", "SELECT COUNT(*) FROM play_session").value_or(-1);
  }
  // A touch, through the engine's input, on a kit object where the kit's
  // camera shows it.
  bool TapKit(const engine::GameObject* go) {
    if (go == nullptr) return false;
    UICamera* kit = UICamera::FindCameraForLayer(go->layer());
    engine::Camera* cam = kit ? kit->cachedCamera() : nullptr;
    if (cam == nullptr) return false;
    const engine::Vector3 at = cam->WorldToScreenPoint(go->transform()->position());
    engine::Input::InjectTouchDown(9, {at.x, at.y});
    engine::Host::Step();
    engine::Input::InjectTouchUp(9, {at.x, at.y});
    engine::Host::Step();
    return true;
  }
  // Scripted fingers on every note of the play view until `done` holds; with
  // `lateSec`, the touches of the n-th note come lateSec(n) seconds late
  // (early when negative).
  bool PlayEveryNote(IngameView& view, const std::function<bool()>& done,
                     const std::function<float(int32_t)>& lateSec = {}) {
    if (!Run([&] { return view.State == IngameView::STATE::Running; })) return false;
    std::vector<playtest::ScriptedTouch> touches = playtest::ScriptEveryNote(view);
    if (lateSec) {
      // Each note has a finger of its own, numbered from 100 in note order.
      for (playtest::ScriptedTouch& t : touches) t.sec += lateSec(t.finger - 100);
      std::stable_sort(touches.begin(), touches.end(),
                       [](const playtest::ScriptedTouch& a, const playtest::ScriptedTouch& b) { return a.sec < b.sec; });
    }
    size_t next = 0;
    return Run([&] {
      if (done()) return true;
      if (view.Sequencer) playtest::InjectScript(view, touches, next, view.Sequencer->Sec(), 1.0f / 60);
      return false;
    });
  }

  // Whether the game draws in a window (on the display of DISPLAY), and the
  // virtual display started for it where the machine has none.
  bool window_ = false;
  engine::test::VirtualDisplay xvfb_;
  std::filesystem::path serverData_, gameData_, shots_;
  std::unique_ptr<integration::DevServerProcess> server_;
};

TEST_F(RoadRun, ANewGuestReachesTheCalibrationPlayAndComesBackToTheLobby) {
  NewGuestThroughTheTutorial(true);
  if (HasFatalFailure()) return;

  // A second run on the same data folder logs in automatically (its cards
  // from the pack enter the card book on the way), takes the media download
  // and opens the lobby.
  engine::Host::Stop();
  Start("returning.txt");
  // The script stops at the lobby's last screenshot for the lobby's checks,
  // before its ready button is tapped.
  ASSERT_TRUE(Run([] { return engine::Host::Script()->ShotsWritten().size() == 8; }))
      << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_TRUE(MediaDownload::IsResourceDownloadComplete());
  EXPECT_EQ(UserControl::Nickname(), "Mina");
  EXPECT_GT(UserControl::TutorialStepValue(), 0);

  // The login's card step loaded the tutorial's 30 drawn cards, each as the
  // server keeps it and all new to this device, their ids saved.
  ASSERT_TRUE(InventoryControl::IsOpened());
  EXPECT_EQ(InventoryControl::CardMapCount(), 30);
  EXPECT_EQ(UserControl::Prefs::GetInt("card_count"), 30);
  {
    struct Row {
      int64_t card, grade, level, score, energy, equip, lock;
      bool operator==(const Row&) const = default;
    };
    std::map<int64_t, Row> kept;
    integration::ServerRows(serverData_ / "devserver.db",
                            "SELECT object_id, card_id, grade, level, score, energy, is_equip, is_lock FROM card "
                            "WHERE owner = ?",
                            {UserControl::ObjectID()}, [&](sqlite3_stmt* stmt) {
                              const auto col = [&](int i) { return static_cast<int64_t>(sqlite3_column_int64(stmt, i)); };
                              kept[col(0)] = {col(1), col(2), col(3), col(4), col(5), col(6), col(7)};
                              return true;
                            });
    EXPECT_EQ(kept.size(), 30u);
    std::set<int64_t> saved;
    for (int i = 0; i < 30; ++i) saved.insert(std::stoll(UserControl::Prefs::GetString("card_" + std::to_string(i), "0")));
    std::set<int64_t> ids;
    for (const auto& [id, row] : kept) ids.insert(id);
    EXPECT_EQ(saved, ids);
    for (const auto& card : InventoryControl::Cards()) {
      SCOPED_TRACE(card->ObjectID());
      EXPECT_TRUE(card->isNew);
      ASSERT_TRUE(kept.contains(card->ObjectID()));
      const Row shown{card->CardID(),     static_cast<int64_t>(card->Grade()), card->Level(),
                      card->Score(),      card->Energy(),                      card->IsEquip() ? 1 : 0,
                      card->IsLock() ? 1 : 0};
      EXPECT_EQ(shown, kept.at(card->ObjectID()));
    }
  }

  // The lobby as the player sees it at the end of its chain: the welcome
  // mails are in the box and marked new, the strip holds the lobby banners
  // of the server's news with one dot each, the labels come from the
  // locale table.
  EXPECT_FALSE(MessageControl::DisplayList().empty());
  EXPECT_TRUE(MessageControl::IsNewMark());
  const size_t banners = NewsControl::LobbyDisplayList().size();
  EXPECT_GE(banners, 2u);
  const LobbyNewsView* strip = engine::Object::FindObjectOfType<LobbyNewsView>();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(static_cast<size_t>(strip->ShownDotCount()), banners);
  const LobbyView* view = engine::Object::FindObjectOfType<LobbyView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->readyText);
  EXPECT_EQ(view->readyText->text(), LocaleControl::GetString(30103001));
  EXPECT_FALSE(view->readyText->text().empty());
  // The ticker was switched on at the chain's end and runs a notice of the
  // player's list.
  ASSERT_NE(ServerNotice::Instance(), nullptr);
  EXPECT_TRUE(ServerNotice::Instance()->IsSetNotice());
  EXPECT_TRUE(ServerNotice::Instance()->IsRunning());
  EXPECT_FALSE(ServerNoticeControl::ServerNoticeListEN().empty());
  // The mails shown are the player's mails the server keeps untaken.
  std::vector<int64_t> shown, kept;
  for (const MessageControl::Data& mail : MessageControl::DisplayList()) shown.push_back(mail.ObjectID());
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((serverData_ / "devserver.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT mail_id FROM mail WHERE object_id = ? AND state = 0", -1, &stmt, nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(stmt, 1, UserControl::ObjectID());
    while (sqlite3_step(stmt) == SQLITE_ROW) kept.push_back(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  std::sort(shown.begin(), shown.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(shown, kept);
  // The mail button's mark is drawn in its red.
  auto frame = engine::RenderPipeline::device()->ReadPixels();
  ASSERT_TRUE(frame);
  const engine::Color32 mark = frame->GetPixel(589, frame->height() - 1 - 591);
  EXPECT_GT(mark.r, 200);
  EXPECT_LT(mark.g, 90);

  // The rest of the road: the ready button, the music selection, a song.
  auto where = [] {
    return std::string(" (") + std::to_string(engine::Host::FramesRun()) + " frames, scene " +
           std::string(SceneControl::SceneName(SceneControl::SceneId())) + " in state " +
           std::to_string(SceneControl::SceneInstance() ? SceneControl::SceneInstance()->State() : -1) + ")";
  };
  ASSERT_TRUE(Run([] { return engine::Host::Script()->ShotsWritten().size() == 10; }))
      << engine::Host::Script()->Error() << where();
  // The music selection is open and shown, after the server's favourites.
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::SelectMusic);
  EXPECT_EQ(SceneControl::PrevSceneId(), SCENE_TYPE::Lobby);
  auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->State(), static_cast<int32_t>(SelectMusicScene::STATE::WaitDone));
  // Its list holds the catalogue's songs, each once.
  const SelectMusicControl::Rows* rows = SelectMusicControl::DisplayList();
  ASSERT_NE(rows, nullptr);
  std::vector<int16_t> listed, catalogue;
  for (int32_t i = 0; i < rows->Count(); ++i)
    if (const MusicControl::Data* music = (*rows)[i]->Music()) listed.push_back(music->Code());
  for (const MusicControl::Data* music : MusicControl::DisplayList()) catalogue.push_back(music->Code());
  std::sort(listed.begin(), listed.end());
  std::sort(catalogue.begin(), catalogue.end());
  EXPECT_FALSE(catalogue.empty());
  EXPECT_EQ(listed, catalogue);
  // The tapped cell's song is the chosen one, and its preview plays.
  ASSERT_GT(rows->Count(), 10);
  ASSERT_NE((*rows)[10]->Music(), nullptr);
  EXPECT_EQ(GameControl::SelectedMusicCode(), (*rows)[10]->Music()->Code());
  EXPECT_TRUE(scene->IsPreviewPlaying());

  // The start button opens the loading screen. From here on the loading's
  // gauge is noted at the end of every frame (with the chart of its record).
  std::vector<loadingtest::GaugeFrame> gauge;
  const void* loadedChart = nullptr;
  auto noteGauge = [&] {
    if (auto* loading = dynamic_cast<IngameLoadingScene*>(SceneControl::SceneInstance())) {
      gauge.push_back(loadingtest::GaugeOf(*loading, engine::Time::time()));
      if (IngameLoadingScene::Datas.LoadedContext) loadedChart = IngameLoadingScene::Datas.LoadedContext.get();
    }
  };
  ASSERT_TRUE(Run([&] {
    noteGauge();
    return engine::Host::Script()->Done();
  })) << engine::Host::Script()->Error() << where();
  std::printf("returning road: %lld frames\n", static_cast<long long>(engine::Host::FramesRun()));
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::IngameLoading);
  if (getenv("GN_ROAD_STOP")) return;

  // The loading screen: the song's header, the rival's world record beside
  // the player's own panel (no record yet), and the stage started on both
  // sides: a session row on the server and one headphone spent, the
  // counts agreeing.
  ASSERT_EQ(GameControl::SelectedMusicCode(), 111);
  auto* loading = dynamic_cast<IngameLoadingScene*>(SceneControl::SceneInstance());
  ASSERT_NE(loading, nullptr);
  IngameLoadingView* loadingView = loading->SceneView();
  ASSERT_NE(loadingView, nullptr);
  const auto visible = [](const engine::Ref<engine::Text>& text) {
    return text && text->gameObject()->activeInHierarchy() ? text->text() : std::string();
  };
  ASSERT_TRUE(Run([&] {
    noteGauge();
    return SceneControl::SceneId() != SCENE_TYPE::IngameLoading ||
           (!visible(loadingView->WorldRecord()->score).empty() &&
            ServerInt("SELECT COUNT(*) FROM play_session WHERE object_id = ? AND completed_at IS NULL",
                      UserControl::ObjectID()) == 1);
  })) << where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::IngameLoading) << "the loading ended before its panels were seen";
  ASSERT_TRUE(engine::InputScript::SaveShot((shots_ / "29b_play_loading_records.png").string(), nullptr));
  ASSERT_TRUE(loadingView->normalMusicTop);
  EXPECT_EQ(visible(loadingView->normalMusicTop->musicName), MusicControl::Find(111)->MusicName());
  EXPECT_EQ(visible(loadingView->WorldRecord()->score), "352,000");
  ASSERT_FALSE(loadingView->WorldRecord()->nickname->nickname.empty());
  EXPECT_EQ(loadingView->WorldRecord()->nickname->nickname[0]->text(), "Aurora");
  EXPECT_TRUE(visible(loadingView->MyRecord()->score).empty());
  EXPECT_FALSE(visible(loadingView->MyRecord()->noRecord).empty());
  EXPECT_EQ(ServerInt("SELECT music_id FROM play_session WHERE object_id = ? AND completed_at IS NULL",
                      UserControl::ObjectID()),
            111);
  EXPECT_EQ(UserControl::FreeHeadphone(), UserControl::MaxRechagableHeadphone() - 1);
  EXPECT_EQ(ServerInt("SELECT free_headphone FROM player WHERE object_id = ?", UserControl::ObjectID()),
            UserControl::FreeHeadphone());
  // The two record panels lie side by side: between them the backdrop shows,
  // inside each its panel.
  {
    auto loadingFrame = engine::RenderPipeline::device()->ReadPixels();
    ASSERT_TRUE(loadingFrame);
    const auto at = [&](int x, int y) { return loadingFrame->GetPixel(x, loadingFrame->height() - 1 - y); };
    const engine::Color32 gap = at(640, 420), left = at(400, 420), right = at(1000, 420);
    EXPECT_LT(gap.b, left.b) << "the panels overlap";
    EXPECT_LT(gap.b, right.b) << "the panels overlap";
  }

  // The loading ends in the play with the song's chart loaded and running;
  // its gauge followed the steps' pacing targets up to 1.0.
  ASSERT_TRUE(Run([&] {
    noteGauge();
    return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr;
  })) << where();
  loadingtest::ExpectGaugeFollowsTheSteps(gauge, GameControl::PLAYMODE_TYPE::Game);
  auto* play = dynamic_cast<IngameScene*>(SceneControl::SceneInstance());
  ASSERT_NE(play, nullptr);
  const std::shared_ptr<IngameView> playView = play->ViewPtr();
  ASSERT_TRUE(playView);
  ASSERT_TRUE(Run([&] { return playView->State == IngameView::STATE::Running; })) << where();
  ASSERT_TRUE(playView->Sequencer);
  // The view took the loading's record, not its stand-alone path.
  ASSERT_NE(loadedChart, nullptr);
  EXPECT_EQ(static_cast<const void*>(playView->Context.get()), loadedChart);
  EXPECT_FALSE(playView->Notes.empty());
  // The game builds the play screen: its renderer drives the view, and the
  // touch lanes lie on the renderer's lane fan.
  ASSERT_TRUE(playView->Renderer);
  ASSERT_EQ(playView->TouchTrackRects13Key.size(), 13u);
  EXPECT_FLOAT_EQ(playView->TouchTrackCenter13Positions[6],
                  playView->Renderer->Perspective2dSetting->BottomCenPos[6].x);
  // It draws with the card atlas of the play's resource scene, which the
  // loading opened beside it, and shows the deck's card places from it.
  ASSERT_TRUE(IngameLoadingScene::Datas.LoadedIngameAtlas4);
  EXPECT_EQ(playView->Renderer->CardAtlas.get(), IngameLoadingScene::Datas.LoadedIngameAtlas4.get());
  EXPECT_GT(playView->Renderer->CardAtlasSprites.Count(), 0);
  // Fingers on every note at its time, through the engine's touch input,
  // clear the play into the result scene.
  const std::vector<playtest::ScriptedTouch> touches = playtest::ScriptEveryNote(*playView);
  ASSERT_FALSE(touches.empty());
  size_t next = 0;
  bool shotTaken = false;
  ASSERT_TRUE(Run([&] {
    if (SceneControl::SceneId() == SCENE_TYPE::Result) return true;
    if (playView->PopupGameOverShown) return true;
    if (!shotTaken && playView->Sequencer->Sec() > 3) {
      shotTaken = engine::InputScript::SaveShot((shots_ / "34_play.png").string(), nullptr);
    }
    playtest::InjectScript(*playView, touches, next, playView->Sequencer->Sec(), 1.0f / 60);
    return false;
  })) << where();
  ASSERT_FALSE(playView->PopupGameOverShown) << "the scripted fingers missed; " << next << " of " << touches.size()
                                             << " touches went in";
  EXPECT_TRUE(shotTaken);
  EXPECT_EQ(next, touches.size());
  const MusicControl::Data* song = MusicControl::GetData(GameControl::SelectedMusicCode());
  ASSERT_NE(song, nullptr);
  ASSERT_TRUE(GameControl::HasResults());
  const GameControl::Results& results = GameControl::ResultsInstance();
  EXPECT_TRUE(results.IsStageClear);
  EXPECT_GT(results.TotalScore, 0);
  EXPECT_EQ(results.MissCount, 0);
  std::printf("cleared play: score %d, combo %d, perfect %d+%d, good %d, miss %d, stars %d\n", results.TotalScore,
              results.MaxCombo, results.SPerfectCount, results.PerfectCount, results.GoodCount, results.MissCount,
              results.StarCount);
  auto resultScene = [] { return dynamic_cast<ResultScene*>(SceneControl::SceneInstance()); };
  auto resultState = [&] { return resultScene() ? resultScene()->State() : -1; };
  ASSERT_TRUE(Run([&] {
    return resultState() >= static_cast<int32_t>(ResultScene::STATE::NewRecord) && Popup::OpenCount() > 0;
  })) << "scene " << SceneControl::SceneName(SceneControl::SceneId()) << " in state " << resultState();
  std::printf("result: state %d, popup %s\n", resultState(),
              Popup::Opened().empty() ? "-" : Popup::Opened()[0]->gameObject()->name().c_str());
  EXPECT_EQ(resultState(), static_cast<int32_t>(ResultScene::STATE::NewRecord));
  for (int i = 0; i < 60; ++i) engine::Host::Step();
  auto shot = [&](const char* name) {
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    if (!frame) return frame;
    const std::vector<uint8_t> png = frame->EncodeToPNG();
    FILE* f = std::fopen((shots_ / name).c_str(), "wb");
    if (f) {
      std::fwrite(png.data(), 1, png.size(), f);
      std::fclose(f);
    }
    return frame;
  };
  auto popupFrame = shot("40_result_new_record.png");
  ASSERT_TRUE(popupFrame);
  // The popup names the player, the class, the song and the new best.
  {
    const NewRecordPopup* record = engine::Object::FindObjectOfType<NewRecordPopup>();
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->nickname->nickname.empty());
    EXPECT_EQ(record->nickname->nickname[0]->text(), "Mina");
    EXPECT_EQ(record->leagueClass->text(), LeagueControl::ClassName());
    EXPECT_FALSE(record->leagueClass->text().empty());
    EXPECT_EQ(record->musicName->text(), song->MusicName());
    EXPECT_EQ(record->score->text(), FormatValue(results.TotalScore, "N0"));
  }
  // The total shown is the high score the server stored for the song.
  ResultView* result = resultScene()->View();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->scoreView->totalScoreText->text(), FormatValue(results.TotalScore, "N0"));
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((serverData_ / "devserver.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT MAX(score) FROM play WHERE object_id = ? AND music_id = ?", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(stmt, 1, UserControl::ObjectID());
    sqlite3_bind_int64(stmt, 2, song->Code());
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), results.TotalScore);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  // The server's database as the test reads it: one number of a query.
  auto serverNumber = [&](const char* query) { return ServerInt(query, UserControl::ObjectID()); };
  // The rhythm points the server granted for the play are the record's.
  EXPECT_EQ(serverNumber("SELECT quantity FROM play_grant WHERE owner = ? AND tag = 'clearReward'"
                         " ORDER BY rowid DESC LIMIT 1"),
            results.GameMoney);
  const int64_t burning = std::max<int64_t>(
      0, serverNumber("SELECT quantity FROM play_grant WHERE owner = ? AND tag = 'burningTime' ORDER BY rowid DESC LIMIT 1"));
  std::printf("song %d: rhythm points %d, burning time %lld\n", song->Code(), results.GameMoney,
              static_cast<long long>(burning));
  // On through the popups to the exit buttons; the rhythm-point reward shown
  // at its start and once its count-up ends; the screen as it is left.
  std::string rhythmStart, rhythmEnd;
  for (int i = 0; i < 20 && resultState() != static_cast<int32_t>(ResultScene::STATE::Complete); ++i) {
    for (Popup* pop : Popup::Opened()) {
      auto* reward = dynamic_cast<RewardPopup*>(pop);
      if (reward != nullptr && rhythmStart.empty() && reward->rhythmPoint.base && reward->rhythmPoint.base->activeSelf()) {
        rhythmStart = reward->AmountText();
        shot("42_result_rhythm_reward_start.png");
        for (int f = 0; f < 90; ++f) engine::Host::Step();
        rhythmEnd = reward->AmountText();
        shot("43_result_rhythm_reward_end.png");
      }
      pop->OnOk();
    }
    for (int f = 0; f < 30; ++f) engine::Host::Step();
  }
  ASSERT_EQ(resultState(), static_cast<int32_t>(ResultScene::STATE::Complete));
  EXPECT_EQ(rhythmEnd, "+" + FormatValue(results.GameMoney + static_cast<int32_t>(burning), "N0"))
      << "the reward shows the granted points with the burning-time line folded in";
  EXPECT_EQ(UserControl::FreeRhythmPoint(),
            serverNumber("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeRhythmPoint'"))
      << "client and server agree on the free rhythm points";
  auto endFrame = shot("41_result_complete.png");
  ASSERT_TRUE(endFrame);
  // Probed as a player sees it: the third star lit in the difficulty's
  // colour, the best card's bar full in blue.
  const engine::Color32 star = endFrame->GetPixel(348, endFrame->height() - 1 - 528);
  EXPECT_GT(star.g, 180);
  EXPECT_LT(star.r, 160);
  const engine::Color32 bar = endFrame->GetPixel(1080, endFrame->height() - 1 - 384);
  EXPECT_GT(bar.b, 200);
  EXPECT_LT(bar.r, 120);
  EXPECT_TRUE(result->btnLobby->interactable());
  const int32_t total = results.TotalScore;
  // A touch on Lobby, through the engine's input, leaves the scene.
  const auto lobby = engine::InputScript::ScreenCentre(*result->btnLobby->gameObject());
  ASSERT_TRUE(lobby);
  engine::Input::InjectTouchDown(7, *lobby);
  engine::Host::Step();
  engine::Input::InjectTouchUp(7, *lobby);
  ASSERT_TRUE(Run([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby; }));

  // What the server keeps after the play agrees with the total shown: the
  // song's record in the next stage status (the local one cleared first, so
  // the answer alone can bring it back) and the player's row in the song's
  // next ranking file.
  const int16_t code = static_cast<int16_t>(song->Code());
  ASSERT_TRUE(GameControl::GetRecord(code));
  GameControl::GetRecord(code)->highscore = 0;
  std::optional<int32_t> status;
  GameControl::GetStageStatus([&](int32_t c) { status = c; });
  ASSERT_TRUE(Run([&] { return status.has_value(); }));
  ASSERT_EQ(*status, 1000);
  ASSERT_TRUE(GameControl::GetRecord(code));
  EXPECT_EQ(GameControl::GetRecord(code)->highscore, total);
  MusicRankingControl::DataPtr ranking;
  MusicRankingControl::LoadRankData(code, RecordControl::GetCurrentWorldRecordCode(), true,
                                    MusicRankingControl::MusicRank::Type::Full,
                                    [&](MusicRankingControl::DataPtr data) { ranking = std::move(data); }, false);
  ASSERT_TRUE(Run([&] { return ranking != nullptr; }));
  const auto& fileRows = ranking->Raw.ranking;
  const auto mine = std::find_if(fileRows.begin(), fileRows.end(), [](const MusicRankingControl::MusicRank::ItemPtr& row) {
    return row && row->objectID == UserControl::ObjectID();
  });
  ASSERT_NE(mine, fileRows.end()) << "the player's row is in the downloaded file (" << fileRows.size() << " rows)";
  EXPECT_EQ((*mine)->highscore, total);
}

// The returning road to the same song, left untouched: every note missed,
// the game over, one failed-play report kept by the server, and the game
// over's Lobby back to the lobby with nothing more reported.
TEST_F(RoadRun, AnUntouchedPlayEndsInTheGameOverWhoseReportTheServerKeeps) {
  NewGuestThroughTheTutorial();
  if (HasFatalFailure()) return;
  engine::Host::Stop();
  // The server streams songs: their files must come down again for every
  // play, and leaving a play for the lobby or the music selection empties the
  // song folder.
  integration::ServerExec(serverData_ / "devserver.db",
                          "CREATE TABLE IF NOT EXISTS server_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                          "INSERT OR REPLACE INTO server_meta (key, value) VALUES ('streaming', '1')");
  auto where = [] {
    return std::string(" (") + std::to_string(engine::Host::FramesRun()) + " frames, scene " +
           std::string(SceneControl::SceneName(SceneControl::SceneId())) + ")";
  };
  const auto reports = [&] {
    return ServerInt("SELECT COUNT(*) FROM fail_report WHERE owner = ? AND surrender = 0", UserControl::ObjectID());
  };
  // One returning run to the play's game over, left by `exit` for `scene`;
  // whether the song folder is emptied on the way.
  const auto untouchedPlay = [&](int round, IngameView::EVENT exit, SCENE_TYPE scene, bool emptied) {
    SCOPED_TRACE(round);
    if (round == 0) {
      Start("returning.txt");
    } else {
      // On from the scene the last round ended in (the lobby, then the
      // music selection), to the same song.
      const std::string toTheSelection = R"(wait LobbyScene/Canvas/BtnReady 2400
frames 30
tap LobbyScene/Canvas/BtnReady
)";
      const std::string toThePlay = R"(wait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400
frames 60
tap SelectMusicScene/SlotView/Scroller/Viewport/Content/10
frames 60
tap SelectMusicScene/Start
wait IngameLoadingScene/Canvas/NormalBase/MiddleBox/WorldRecord 6000
)";
      std::string error;
      ASSERT_TRUE(engine::Host::Script()->Parse((round == 1 ? toTheSelection : std::string()) + toThePlay, &error))
          << error;
    }
    const int64_t playsBefore = ServerInt("SELECT COUNT(*) FROM play WHERE object_id = ?", UserControl::ObjectID());
    const int64_t reportsBefore = reports();
    ASSERT_TRUE(Run()) << engine::Host::Script()->Error() << where();
    ASSERT_TRUE(Run([] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; })) << where();
    auto* play = dynamic_cast<IngameScene*>(SceneControl::SceneInstance());
    ASSERT_NE(play, nullptr);
    const std::shared_ptr<IngameView> playView = play->ViewPtr();
    ASSERT_TRUE(playView);
    ASSERT_TRUE(Run([&] { return playView->State == IngameView::STATE::Running; })) << where();
    ASSERT_TRUE(Run([&] { return playView->PopupGameOverShown; }))
        << where() << " chart second " << playView->Sequencer->Sec();
    for (int i = 0; i < 30; ++i) engine::Host::Step();
    if (round == 0) {
      ASSERT_TRUE(engine::InputScript::SaveShot((shots_ / "35_game_over.png").string(), nullptr));
    }
    ASSERT_TRUE(Run([&] { return reports() == reportsBefore + 1; })) << where();
    EXPECT_TRUE(NetworkControl::CheckDownloadable()) << "the start-up asked the server";
    // The loading empties the song folder once the song is decoded; a file
    // put there during the play stands for a song's file left behind.
    const std::filesystem::path songs = AssetControl::PATH_FOLDER_SOUND();
    const std::filesystem::path leftBehind = songs / "left_behind.a.bytes";
    std::ofstream(leftBehind) << "song";
    ASSERT_TRUE(std::filesystem::exists(leftBehind)) << songs;
    // The game over's buttons leave the play, never through the result
    // scene; nothing more is reported and the server keeps no play.
    playView->DoEvent(exit);
    bool result = false;
    ASSERT_TRUE(Run([&] {
      result = result || SceneControl::SceneId() == SCENE_TYPE::Result;
      return SceneControl::SceneId() == scene;
    })) << where();
    EXPECT_FALSE(result);
    // Seen on the first frame of the next scene, before a retry's loading
    // decodes the song again.
    EXPECT_EQ(std::filesystem::exists(leftBehind), !emptied) << "the song folder on the way out";
    EXPECT_EQ(reports(), reportsBefore + 1);
    EXPECT_FALSE(GameControl::HasResults() && GameControl::ResultsInstance().IsStageClear);
    EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM play WHERE object_id = ?", UserControl::ObjectID()), playsBefore);
    EXPECT_TRUE(std::filesystem::is_directory(songs / "preview")) << "the previews stay";
  };
  untouchedPlay(0, IngameView::EVENT::Lobby, SCENE_TYPE::Lobby, true);
  if (HasFatalFailure()) return;
  untouchedPlay(1, IngameView::EVENT::SelectMusic, SCENE_TYPE::SelectMusic, true);
  if (HasFatalFailure()) return;
  // From the music selection the same song again: a retry keeps the folder.
  untouchedPlay(2, IngameView::EVENT::Retry, SCENE_TYPE::IngameLoading, false);
  if (HasFatalFailure()) return;
  // The retried play, cleared by fingers on every note, keeps the folder on
  // its way to the result.
  ASSERT_TRUE(Run([] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; })) << where();
  const std::shared_ptr<IngameView> cleared = dynamic_cast<IngameScene*>(SceneControl::SceneInstance())->ViewPtr();
  ASSERT_TRUE(cleared);
  ASSERT_TRUE(Run([&] { return cleared->State == IngameView::STATE::Running; })) << where();
  const std::filesystem::path leftBehind = std::filesystem::path(AssetControl::PATH_FOLDER_SOUND()) / "left_behind.a.bytes";
  std::ofstream(leftBehind) << "song";
  const std::vector<playtest::ScriptedTouch> touches = playtest::ScriptEveryNote(*cleared);
  size_t next = 0;
  ASSERT_TRUE(Run([&] {
    if (SceneControl::SceneId() == SCENE_TYPE::Result || cleared->PopupGameOverShown) return true;
    playtest::InjectScript(*cleared, touches, next, cleared->Sequencer->Sec(), 1.0f / 60);
    return false;
  })) << where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Result) << "the scripted fingers missed";
  EXPECT_TRUE(std::filesystem::exists(leftBehind)) << "the song folder is kept for the result";
}

// The server stops while the returning player's login chain runs: the error
// routing's popup shows and the account stays; with the server back on the
// same port and data, the popup's OK goes on and reaches the lobby.
TEST_F(RoadRun, AServerGoneDuringTheChainKeepsTheAccountAndTheRetryReachesTheLobby) {
  NewGuestThroughTheTutorial();
  if (HasFatalFailure()) return;
  const int port = server_->port();
  const int64_t account = LoginControl::AuthObjectId();
  engine::Host::Stop();
  Start("returning_server_gone.txt");
  ASSERT_TRUE(Run([] { return LoginControl::IsLogined(); })) << engine::Host::Script()->Error();
  server_->Kill();
  ASSERT_TRUE(Run([] { return engine::Host::Script()->ShotsWritten().size() == 1; }))
      << engine::Host::Script()->Error();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Title);
  EXPECT_TRUE(LoginControl::IsAccountExists());
  EXPECT_EQ(LoginControl::AuthObjectId(), account);

  server_ = std::make_unique<integration::DevServerProcess>(
      serverData_, serverData_ / "content",
      std::vector<std::string>{"--master", content::DefaultSourceFolder(), "--port", std::to_string(port)});
  ASSERT_EQ(server_->port(), port);
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(LoginControl::AuthObjectId(), account);
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
}

// The first road: a new guest to the calibration play's loading, and the
// tutorial step marked done on the server.
// The returning player opens the inventory with the lobby's button: the
// decks of the tutorial's 30 cards page by page, the sort panel's choices
// kept in the player's preferences, and back to the lobby with every new
// mark cleared.
TEST_F(RoadRun, TheInventoryOpensFromTheLobbyPagesTheDecksAndGoesBack) {
  NewGuestThroughTheTutorial();
  if (HasFatalFailure()) return;
  engine::Host::Stop();
  Start("inventory.txt");
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(SceneControl::PrevSceneId(), SCENE_TYPE::Inventory);
  ASSERT_TRUE(InventoryControl::IsOpened());
  EXPECT_EQ(InventoryControl::CardMapCount(), 30);
  for (const auto& card : InventoryControl::Cards()) EXPECT_FALSE(card->isNew);
  EXPECT_EQ(UserControl::Prefs::GetInt("card_count"), InventoryControl::CardMapCount());
  // HighGrade chosen and the three switches on, found again next time.
  EXPECT_EQ(InventoryScene::SortType(), static_cast<int32_t>(InventoryScene::SORT_TYPE::HighGrade));
  EXPECT_TRUE(InventoryScene::IsSortGroup());
  EXPECT_TRUE(InventoryScene::IsSortMaterial());
  EXPECT_TRUE(InventoryScene::IsSortLock());
}

void RoadRun::NewGuestThroughTheTutorial(bool playTheCalibration) {
  Start("new_guest.txt");
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error();
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::IngameLoading);
  if (playTheCalibration) {
    PlayTheCalibration();
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(LoginControl::IsGuest());
  EXPECT_NE(LoginControl::AuthObjectId(), 0);
  EXPECT_EQ(UserControl::Nickname(), "Mina");
  EXPECT_EQ(engine::Host::Script()->ShotsWritten().size(), 12u);
  ASSERT_NE(Startup::Instance(), nullptr);
  EXPECT_FALSE(Startup::Instance()->backgroundCanvas->pixelPerfect()) << "the entry scene's wait switched it off";
  EXPECT_FALSE(Startup::Instance()->foregroundCanvas->pixelPerfect());

  // The lobby reports the first tutorial step after the calibration play,
  // then the second, whose report grants the tutorial's card pack of 30, once.
  bool first = false;
  Game::tutorialStepComplete([&](const Client::Handle&, const auto&) { first = true; }, 0);
  ASSERT_TRUE(Run([&] { return first; }));
  bool answered = false;
  bool succeeded = false;
  size_t grants = 0;
  Game::tutorialStepComplete(
      [&](const Client::Handle& handle, const auto& provides) {
        answered = true;
        succeeded = handle->isSucceed();
        grants = provides ? provides->size() : 0;
      },
      1);
  ASSERT_TRUE(Run([&] { return answered; }));
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(grants, 1u);
  // The lobby's first-visit helps count as seen on this device: these runs
  // are about the lobby's chain, not the help.
  for (const char* topic : {"League", "Music", "Card", "CardBook", "Message", "Store", "NovaLeague", "NovaMusic"})
    engine::Preferences::SetString(std::string("help_full_") + topic, "True");
  engine::Preferences::Save();
}

// The calibration play: the start touch, the chart played with every note on
// time, the offset shown and applied, the chart again, and the next button
// back to the lobby.
void RoadRun::PlayTheCalibration() {
  ASSERT_TRUE(Run([] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; }));
  auto* play = dynamic_cast<IngameScene*>(SceneControl::SceneInstance());
  const std::shared_ptr<IngameView> view = play->ViewPtr();
  ASSERT_TRUE(view);
  IngameAutoSync* sync = nullptr;
  using S = IngameAutoSync::STATE;
  ASSERT_TRUE(Run([&] {
    sync = IngameLoadingScene::Datas.LoadedIngameAutoSync.get();
    return sync != nullptr && sync->State() == S::Step1_CheckYourRhythmReady;
  })) << "calibration in state " << (sync ? static_cast<int>(sync->State()) : -1);
  for (int i = 0; i < 40; ++i) engine::Host::Step();
  ASSERT_TRUE(engine::InputScript::SaveShot((shots_ / "13_calibration_start.png").string(), nullptr));
  ASSERT_TRUE(TapKit(sync->Step1Touch.get()));
  ASSERT_TRUE(PlayEveryNote(*view, [&] { return sync->State() != S::Step2_DefaultPlay; }));
  ASSERT_TRUE(Run([&] { return sync->State() == S::Step4_1_Nice || sync->State() == S::Step4_2_Bad; }));
  for (int i = 0; i < 20; ++i) engine::Host::Step();
  ASSERT_TRUE(engine::InputScript::SaveShot((shots_ / "14_calibration_nice.png").string(), nullptr));
  // Fingers on time: the touches agree, the offset is about nothing.
  ASSERT_EQ(sync->State(), S::Step4_1_Nice);
  EXPECT_NEAR(sync->TotalSyncSec, 0, 0.034);
  const float offset = sync->TotalSyncSec;
  ASSERT_TRUE(TapKit(sync->Step4_1->transform()->Find("BtnReplay")->gameObject()));
  EXPECT_FLOAT_EQ(Setting::Calibration(), offset);
  ASSERT_TRUE(PlayEveryNote(*view, [&] { return sync->State() != S::Step6_SyncPlay; }));
  ASSERT_TRUE(Run([&] { return sync->State() == S::Step8_Great; }));
  for (int i = 0; i < 20; ++i) engine::Host::Step();
  ASSERT_TRUE(engine::InputScript::SaveShot((shots_ / "15_calibration_great.png").string(), nullptr));
  ASSERT_TRUE(TapKit(sync->Step8->transform()->Find("BtnNext")->gameObject()));
  ASSERT_TRUE(Run([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby; }))
      << "scene " << SceneControl::SceneName(SceneControl::SceneId());
  EXPECT_FLOAT_EQ(Setting::Calibration(), offset);
}

// Opens the information popup from the top bar's profile button, scrolls it
// until its touch-sync button shows and taps it; the button fades out and
// loads the calibration play.
bool RoadRun::TapTheTouchSyncButton() {
  std::string error;
  EXPECT_TRUE(engine::Host::Script()->Parse(
      "wait LobbyScene/Canvas/BtnReady 2400\nframes 60\ntap TopView/Profile\nwait Contents/Scroll 1200\nframes 60",
      &error))
      << error;
  EXPECT_TRUE(Run() && !engine::Host::Script()->Failed()) << engine::Host::Script()->Error();
  auto* section = engine::Object::FindObjectOfType<InfoSyncView>();
  auto* scroll = section ? section->GetComponentInParent<engine::ScrollRect>() : nullptr;
  EXPECT_TRUE(section && section->btnTouchSync && scroll) << "the popup's sync section";
  if (!section || !section->btnTouchSync || !scroll) return false;
  std::optional<engine::Vector2> at;
  for (int step = 10; step >= 0 && !at; --step) {
    scroll->SetVerticalNormalizedPosition(static_cast<float>(step) / 10);
    for (int i = 0; i < 5; ++i) engine::Host::Step();
    at = engine::InputScript::ScreenCentre(*section->btnTouchSync->gameObject());
    if (at && (at->y < 160 || at->y > 560)) at.reset();  // outside the scroll view
  }
  EXPECT_TRUE(at.has_value()) << "the touch-sync button on screen";
  if (!at) return false;
  engine::Input::InjectTouchDown(9, *at);
  engine::Host::Step();
  engine::Input::InjectTouchUp(9, *at);
  return true;
}

IngameAutoSync* RoadRun::OpenTheCalibrationFromTheSettings(std::shared_ptr<IngameView>& view, bool fromThePopup) {
  if (!fromThePopup) {
    IngameView::IsTutorialPlay = false;
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::AutoSync);
    SceneControl::OpenScene(SCENE_TYPE::IngameLoading);
  } else if (!TapTheTouchSyncButton()) {
    return nullptr;
  }
  EXPECT_TRUE(Run([] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; }));
  EXPECT_EQ(GameControl::PlayMode(), GameControl::PLAYMODE_TYPE::AutoSync);
  auto* play = dynamic_cast<IngameScene*>(SceneControl::SceneInstance());
  if (play == nullptr) return nullptr;
  view = play->ViewPtr();
  IngameAutoSync* sync = nullptr;
  EXPECT_TRUE(Run([&] {
    sync = IngameLoadingScene::Datas.LoadedIngameAutoSync.get();
    return sync != nullptr && sync->State() == IngameAutoSync::STATE::Step1_CheckYourRhythmReady;
  }));
  return view ? sync : nullptr;
}

// The calibration opened by a returning player from the information popup's
// touch-sync button. Touches 60 ms late on each of the eight notes end in
// the good result with their offset; the replay applies it, so that the same
// late touches fall near the centre of their windows; next leaves for the
// lobby with the offset stored, and the next ordinary play's notes carry it.
// A second calibration with touches scattered over 0.3 s ends in the
// bad result; skip leaves with the calibration at 0.
TEST_F(RoadRun, TheCalibrationFromTheSettingsMeasuresLateTouchesAndRefusesScatteredOnes) {
  NewGuestThroughTheTutorial();
  if (HasFatalFailure()) return;
  engine::Host::Stop();
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  using S = IngameAutoSync::STATE;
  constexpr float kLate = 0.06f;
  int64_t stages = StagesStarted();
  EXPECT_GE(stages, 0);

  std::shared_ptr<IngameView> view;
  IngameAutoSync* sync = OpenTheCalibrationFromTheSettings(view);
  ASSERT_NE(sync, nullptr);
  EXPECT_FLOAT_EQ(Setting::Calibration(), 0);
  ASSERT_TRUE(TapKit(sync->Step1Touch.get()));
  // Each play note's judged timing against its calibrated time, taken in the
  // frame it is judged (the view's reset after the play clears it).
  std::map<const Note*, float> timing;
  const auto played = [&](S state) {
    return [&, state] {
      for (const auto& n : view->Notes)
        if (n->IsPlayNote && n->IsJudged() && !timing.contains(n.get()))
          timing[n.get()] = view->Context->TickToSec(std::abs(n->JudgeTick - n->TickCali)) *
                            (n->JudgeTick >= n->TickCali ? 1.0f : -1.0f);
      return sync->State() != state;
    };
  };
  // A scripted touch lands on the chart's clock as the next frame reads it;
  // the chart follows the song's playback, which can step a frame off the
  // engine's clock, so a touch can land a frame (rarely two) off the
  // script's second.
  constexpr float kFrame = 1.0f / 60 + 0.002f;
  ASSERT_TRUE(PlayEveryNote(*view, played(S::Step2_DefaultPlay), [](int32_t) { return kLate; }));
  ASSERT_TRUE(Run([&] { return sync->State() == S::Step4_1_Nice || sync->State() == S::Step4_2_Bad; }));
  for (int i = 0; i < 20; ++i) engine::Host::Step();
  ASSERT_TRUE(engine::InputScript::SaveShot((shots_ / "16_calibration_late.png").string(), nullptr));
  ASSERT_EQ(sync->State(), S::Step4_1_Nice);
  EXPECT_NEAR(sync->TotalSyncSec, kLate, 0.01 + kFrame);
  for (const auto& marker : sync->SyncNotes) {
    EXPECT_TRUE(marker.IsValid);
    EXPECT_NEAR(marker.DeltaSec, kLate, 2 * kFrame);
  }
  const float offset = sync->TotalSyncSec;

  // Applied: the same late touches fall near the notes' centres.
  timing.clear();
  ASSERT_TRUE(TapKit(sync->Step4_1->transform()->Find("BtnReplay")->gameObject()));
  EXPECT_FLOAT_EQ(Setting::Calibration(), offset);
  // The notes' times now carry the offset: the same moments are kLate - offset
  // after them.
  ASSERT_TRUE(PlayEveryNote(*view, played(S::Step6_SyncPlay), [offset](int32_t) { return kLate - offset; }));
  ASSERT_TRUE(Run([&] { return sync->State() == S::Step8_Great; }));
  EXPECT_GE(timing.size(), 8u);
  // The measured offset can itself be a frame off, and each replayed touch
  // can land a frame off again: two frames either way.
  constexpr float kReplay = 0.01f + 2 * kFrame;
  for (const auto& [note, sec] : timing) {
    if (note->IsLongNote && !note->IsLongStart()) continue;
    EXPECT_NEAR(sec, 0, kReplay) << "note at tick " << note->Tick;
  }
  // The markers show the replay's touches; the offset is not computed again.
  for (const auto& marker : sync->SyncNotes) EXPECT_NEAR(marker.DeltaSec, 0, kReplay);
  EXPECT_FLOAT_EQ(sync->TotalSyncSec, offset);
  for (int i = 0; i < 20; ++i) engine::Host::Step();
  ASSERT_TRUE(engine::InputScript::SaveShot((shots_ / "17_calibration_late_great.png").string(), nullptr));
  ASSERT_TRUE(TapKit(sync->Step8->transform()->Find("BtnNext")->gameObject()));
  ASSERT_TRUE(Run([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby; }))
      << "scene " << SceneControl::SceneName(SceneControl::SceneId());
  EXPECT_FLOAT_EQ(Setting::Calibration(), offset);
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("setting_cali", 0), offset);

  // The next play's notes are judged at their time plus the default
  // calibration and the measured offset.
  {
    std::string error;
    ASSERT_TRUE(engine::Host::Script()->Parse("wait LobbyScene/Canvas/BtnReady 1200\nframes 30\n"
                                              "tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/Start 2400\n"
                                              "frames 60\ntap SelectMusicScene/Start",
                                              &error))
        << error;
    ASSERT_TRUE(Run() && !engine::Host::Script()->Failed()) << engine::Host::Script()->Error();
    ASSERT_TRUE(Run([] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; }));
    const std::shared_ptr<IngameView> next = dynamic_cast<IngameScene*>(SceneControl::SceneInstance())->ViewPtr();
    ASSERT_TRUE(next);
    ASSERT_TRUE(Run([&] { return next->State == IngameView::STATE::Running; }));
    ASSERT_FALSE(next->Notes.empty());
    for (const auto& note : next->Notes)
      EXPECT_NEAR(note->SecCali - note->SecOrigin, IngameView::DefaultCalibrationSec + offset, 1e-4f);
    SceneControl::OpenScene(SCENE_TYPE::Lobby);
    ASSERT_TRUE(Run([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby; }));
    stages = StagesStarted();  // the ordinary play's stage
  }

  // Touches alternately 0.15 s early and late: the markers split in two
  // camps 0.3 s apart, the bad result; skip leaves with the calibration
  // cleared when the calibration began.
  sync = OpenTheCalibrationFromTheSettings(view, false);
  ASSERT_NE(sync, nullptr);
  EXPECT_FLOAT_EQ(Setting::Calibration(), 0);
  ASSERT_TRUE(TapKit(sync->Step1Touch.get()));
  ASSERT_TRUE(PlayEveryNote(*view, [&] { return sync->State() != S::Step2_DefaultPlay; },
                            [](int32_t n) { return n % 2 == 0 ? -0.15f : 0.15f; }));
  ASSERT_TRUE(Run([&] { return sync->State() == S::Step4_1_Nice || sync->State() == S::Step4_2_Bad; }));
  for (int i = 0; i < 20; ++i) engine::Host::Step();
  ASSERT_TRUE(engine::InputScript::SaveShot((shots_ / "18_calibration_scattered.png").string(), nullptr));
  ASSERT_EQ(sync->State(), S::Step4_2_Bad);
  EXPECT_FALSE(sync->IsAutoSyncSucceed);
  EXPECT_EQ(sync->TotalSyncSec, 0);
  ASSERT_TRUE(TapKit(sync->Step4_2->transform()->Find("BtnSkip")->gameObject()));
  ASSERT_TRUE(Run([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby; }))
      << "scene " << SceneControl::SceneName(SceneControl::SceneId());
  EXPECT_FLOAT_EQ(Setting::Calibration(), 0);
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("setting_cali", -1), 0);
  EXPECT_EQ(StagesStarted(), stages) << "the calibration plays start no stage";
}

// The same start-up drawing in a real window, on the machine's display or
// on a virtual X server when there is none: a new guest reaches the
// calibration play, and the window's frame read back while the first notes
// come down the lanes shows them in the tap notes' colours.
TEST_F(RoadRun, ANewGuestsCalibrationPlayIsDrawnInAWindow) {
  const char* existing = std::getenv("DISPLAY");
  if (existing == nullptr || *existing == '\0') {
    if (!xvfb_.Start("1280x720x24")) GTEST_SKIP() << "no display and no Xvfb to start one";
    setenv("DISPLAY", xvfb_.display().c_str(), 1);
  }
  // SDL's own software renderer in the window: no GL driver needed.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  window_ = true;
  Start("new_guest.txt");
  engine::RenderDevice* device = engine::RenderPipeline::device();
  ASSERT_NE(device, nullptr);
  if (!device->isWindow()) GTEST_SKIP() << "no window could be opened on " << std::getenv("DISPLAY");
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  ASSERT_TRUE(Run([] { return dynamic_cast<IngameScene*>(SceneControl::SceneInstance()) != nullptr; }));
  const std::shared_ptr<IngameView> view = dynamic_cast<IngameScene*>(SceneControl::SceneInstance())->ViewPtr();
  ASSERT_TRUE(view);
  IngameAutoSync* sync = nullptr;
  ASSERT_TRUE(Run([&] {
    sync = IngameLoadingScene::Datas.LoadedIngameAutoSync.get();
    return sync != nullptr && sync->State() == IngameAutoSync::STATE::Step1_CheckYourRhythmReady;
  }));
  ASSERT_TRUE(TapKit(sync->Step1Touch.get()));
  ASSERT_TRUE(Run([&] {
    if (view->State != IngameView::STATE::Running) return false;
    for (const Note* n : view->RenderNoteBuffer)
      if (n->NoteType == Note::NOTE_TYPE::Default && !n->IsJudged() && n->Pos01 > 0.5f) return true;
    return false;
  }));
  const std::shared_ptr<engine::Texture> frame = device->ReadPixels();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width(), 1280);
  EXPECT_EQ(frame->height(), 720);
  ASSERT_TRUE(frame->SavePNG((shots_ / "window_calibration_play.png").string()));
  const auto near = [](engine::Color32 c, uint32_t rgb) {
    return std::abs(c.r - static_cast<int>(rgb >> 16 & 255)) <= 12 &&
           std::abs(c.g - static_cast<int>(rgb >> 8 & 255)) <= 12 && std::abs(c.b - static_cast<int>(rgb & 255)) <= 12;
  };
  size_t notePixels = 0;
  for (const engine::Color32 c : frame->GetPixels32())
    if (near(c, 0x20b0e0) || near(c, 0xe040c0)) ++notePixels;
  EXPECT_GE(notePixels, 200u) << "no tap note drawn in the window's frame";
}

// The member login of an address the server does not know ends on its
// notice and the login popup again, e-mail kept, password emptied; nothing
// is stored.
TEST_F(RoadRun, AnUnknownMemberIsToldSoAndAskedAgain) {
  Start("unknown_member.txt");
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error();
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
  LoginPopup* popup = nullptr;
  for (Popup* open : Popup::Opened())
    if (auto* login = dynamic_cast<LoginPopup*>(open); login != nullptr && login->IsOpened()) popup = login;
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetInputString(0), "nobody@example.com");
  EXPECT_EQ(popup->GetInputString(1), "");
  EXPECT_FALSE(LoginControl::IsAccountExists());
  EXPECT_FALSE(LoginControl::IsLogined());
  EXPECT_EQ(engine::Host::Script()->ShotsWritten().size(), 4u);
}

}  // namespace
}  // namespace gn
