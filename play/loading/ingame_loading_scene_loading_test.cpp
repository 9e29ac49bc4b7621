// The loading task on the manual clock (60 frames a second) with real charts
// and a real song: the queue into the record and the way into the play, the
// gauge's pacing against the 4 s minimum, the client's hold, a loading left
// while the song decodes, and loadings that fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "content/tool/media_writer.h"
#include "data/extra_resource_control.h"
#include "devserver/dev_server.h"
#include "engine/device/test_support.h"
#include "features/card/card_control.h"
#include "features/card/theme_type_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/card/card_test_support.h"
#include "native/native_test_support.h"
#include "data/cdn/www_file.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/system_extension.h"
#include "native/audio/tune_weave_cs.h"
#include "native/chart_sequencer/qsv.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/time/time.h"
#include "play/loading/ingame_loading_scene.h"

#include "engine/scene/scene_manager.h"
#include "play/loading/ingame_loading_async_auto_sync_obj.h"
#include "play/loading/ingame_card_loading.h"
#include "play/loading/ingame_loading_async_resources.h"
#include "play/loading/ingame_loading_test_support.h"
#include "play/loading/ingame_loading_view.h"
#include "play/play_test_support.h"
#include "play/render/ingame_screen_layout.h"

namespace gn {
namespace {

using PLAYMODE = GameControl::PLAYMODE_TYPE;
using STEP = IngameLoadingScene::LOADING_STEP;

// The loading scene as its states will use it; the way into the play and the
// way back are counted here.
class HarnessScene : public IngameLoadingScene {
 public:
  void SetStateGoToIngame() override {
    ++goToIngame;
    goToIngameAt = engine::Time::time();
  }
  void Rollback() override {
    ++rollbacks;
    Datas.Clear();
  }
  int goToIngame = 0;
  int rollbacks = 0;
  float goToIngameAt = 0;
};

class LoadingTaskTest : public playtest::PlayWorld {
 protected:
  void SetUp() override {
    PlayWorld::SetUp();
    test::StartRealAudio();
    QSV::qsv::qsv_open(2, 2, 2);
    Ext::SystemExtension::RandomSeed(5);
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
    // The play's resource scene as the game registers it.
    IngameLoadingAsyncResources::RegisterScene();
    // The file loader steps each frame, as the shell has it.
    pollHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    updateHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { WWWFile::Update(); });
    // The gauge as the loading screen shows it at the end of every frame.
    gaugeHook_ = engine::Engine::AddFrameHook(engine::FramePhase::End,
                                              [this] { gauge_.push_back(loadingtest::GaugeOf(scene_, engine::Time::time())); });
    // The atlas picture's worker works in real time: a frame waits for it, so
    // that the manual clock does not run on while it decodes.
    atlasHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [this] {
      if (auto decode = scene_.atlasDecode.lock())
        for (int i = 0; i < 500 && !decode->IsCompleted(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    auto model = std::make_shared<MusicData>();
    // Installed paths are kept by song for the run: a song per test.
    static int run = 0;
    model->code = static_cast<int16_t>(300 + run);
    model->group = 3;
    const std::string name = "t" + std::to_string(++run);
    model->qsvEasy = name + "_4.qsv";
    model->sound = name + ".a.bytes";
    model_ = model;
    md_ = std::make_shared<MusicControlData>(model);
    GameControl::SetSelectedMusic(md_);
    GameControl::SetSelectedDifficult(Difficult::EASY);
    GameControl::SetPlayMode(PLAYMODE::Game);
    WriteChart(content::MakePlayChart(120, 40, *content::FindKeyMode(4), 48, "101.a.bytes", false));
    std::string error;
    ASSERT_TRUE(content::WriteBeatOgg(SongFile(), 120, 2.0, 440, &error)) << error;
  }
  void TearDown() override {
    Ext::Async::CancellableSignal::Cancel(signal_);
    WaitForSongWorker();
    IngameLoadingScene::Datas.Clear();
    WWWFile::Terminate();
    engine::Engine::RemoveFrameHook(updateHook_);
    engine::Engine::RemoveFrameHook(gaugeHook_);
    engine::Engine::RemoveFrameHook(atlasHook_);
    engine::Engine::RemoveFrameHook(pollHook_);
    GameControl::SetSelectedMusic(nullptr);
    GameControl::SetPlayMode(PLAYMODE::Game);
    Client::instance().pause(false);
    TuneWeaveCS::CleanUp();
    QSV::qsv::qsv_close();
    PlayWorld::TearDown();
  }

  std::string InstalledFile(const WWWFile::DownloadPath* path) {
    const auto uri = WWWFile::DownloadPath::GetFileInstalledUri(path, true);
    return IngameChartLoading::FileOfUri(uri.value_or("")).value_or("");
  }
  std::string ChartFile() { return InstalledFile(md_->QsvDownloadPathEasy().get()); }
  std::string SongFile() {
    const std::string file = InstalledFile(md_->SoundDownloadPath().get());
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    return file;
  }
  void WriteFile(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteChart(const std::vector<uint8_t>& bytes) {
    const std::string file = ChartFile();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WaitForSongWorker() {
    for (int i = 0; i < 500 && !scene_.songDecode.expired(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Runs the loading frame by frame until it went into the play or back, or
  // the frame limit; the gauge's value after every frame.
  std::vector<float> Run(int maxFrames = 600) {
    scene_.isNetworkDone = true;
    scene_.ClearProgress();
    setUpAt_ = engine::Time::time();
    gauge_.clear();
    scene_.Loading(signal_);
    gauge_.push_back(loadingtest::GaugeOf(scene_, setUpAt_));  // the set-up, between two frames
    std::vector<float> shown;
    for (int i = 0; i < maxFrames && scene_.goToIngame == 0 && scene_.rollbacks == 0; ++i) {
      engine_->RunFrames(1);
      // The song worker and the file loader work in real time: give them
      // time on the manual clock.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      shown.push_back(scene_.Progress());
      // A notice is read and closed with its OK.
      for (Popup* popup : Popup::Opened()) {
        if (!popup->IsOpened()) continue;
        ++notices_;
        popup->OnOk();
      }
    }
    return shown;
  }

  std::shared_ptr<MusicData> model_;
  std::shared_ptr<MusicControlData> md_;
  std::shared_ptr<Ext::Async::CancellableSignal> signal_ = Ext::Async::CancellableSignal::Create();
  HarnessScene scene_;
  float setUpAt_ = 0;
  engine::Engine::HookId updateHook_{};
  engine::Engine::HookId atlasHook_{};
  engine::Engine::HookId pollHook_{};
  engine::Engine::HookId gaugeHook_{};
  std::vector<loadingtest::GaugeFrame> gauge_;
  int notices_ = 0;
};

TEST(LoadingQueueTest, TableOrderAndTheCalibrationObject) {
  const auto game = IngameLoadingScene::MakeLoadingQueue(PLAYMODE::Game);
  const auto sync = IngameLoadingScene::MakeLoadingQueue(PLAYMODE::AutoSync);
  const std::vector<float> ends{0.025f, 0.2f,  0.35f, 0.375f, 0.6f, 0.7f, 0.725f,
                                0.75f,  0.76f, 0.775f, 0.775f, 0.79f, 0.8f, 0.95f};
  ASSERT_EQ(game.size(), ends.size());
  for (size_t i = 0; i < ends.size(); ++i) EXPECT_FLOAT_EQ(game[i].progressEnd, ends[i]) << i;
  EXPECT_EQ(game[4].step, STEP::SoundFx);  // no step 4 between 3 and 5
  EXPECT_EQ(game.back().step, STEP::FinalCleanup);
  ASSERT_EQ(sync.size(), game.size() + 1);
  EXPECT_EQ(sync[13].step, STEP::AutoSyncObject);
  EXPECT_FLOAT_EQ(sync[13].progressEnd, 0.9f);
  EXPECT_EQ(IngameLoadingScene::MakeLoadingQueue(PLAYMODE::HiddenGame).size(), game.size());
}

// A loading whose work ends well within 4 s: the record is complete, the
// gauge never moves back, the loading screen follows it, the last step holds
// to 4 s after the set-up, and the play view takes the record's objects.
TEST_F(LoadingTaskTest, FillsTheRecordAndGoesToThePlayAfterFourSeconds) {
  GameControl::SetPlayCount(5);
  cardtest::Groups(R"([{"code":3,"equipableSlot":2}])");  // two slots, no deck
  GroupControl::Open();
  auto* viewObject = engine::GameObject::Create("IngameLoadingView");
  auto* loadingView = viewObject->AddComponent<IngameLoadingView>();
  scene_.SceneViewComponent = loadingView;
  scene_.isNetworkDone = true;
  setUpAt_ = engine::Time::time();
  gauge_.clear();
  scene_.Loading(signal_);
  gauge_.push_back(loadingtest::GaugeOf(scene_, setUpAt_));
  std::vector<float> shown;
  for (int i = 0; i < 600 && scene_.goToIngame == 0; ++i) {
    engine_->RunFrames(1);
    if (!scene_.songDecode.expired()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    scene_.Update();  // the state's per-frame task shows the gauge
    shown.push_back(scene_.Progress());
  }
  ASSERT_EQ(scene_.goToIngame, 1);
  EXPECT_EQ(scene_.rollbacks, 0);
  EXPECT_EQ(GameControl::PlayCount(), 6);
  EXPECT_GE(scene_.goToIngameAt - setUpAt_, 4.0f);
  EXPECT_LE(scene_.goToIngameAt - setUpAt_, 4.0f + 4.0f / 60);
  for (size_t i = 1; i < shown.size(); ++i) ASSERT_GE(shown[i], shown[i - 1] - 1e-6f) << i;
  EXPECT_FLOAT_EQ(shown.back(), 1.0f);
  EXPECT_FLOAT_EQ(loadingView->ShownProgress(), 1.0f);
  // Every step's target as the frames showed it: the work ran ahead of the
  // 4 s timeline, so the early steps were held back below their ends.
  const std::vector<float> seen = loadingtest::ExpectGaugeFollowsTheSteps(gauge_, PLAYMODE::Game);
  EXPECT_EQ(seen.back(), 0.95f);

  auto& datas = IngameLoadingScene::Datas;
  ASSERT_TRUE(IngameLoadingDatas::IsSucceed(&datas));
  // The resource scene's holder and its card atlas, a picture of its own
  // with the places of the deck's two slots.
  ASSERT_TRUE(datas.LoadedIngameResources);
  ASSERT_TRUE(datas.LoadedIngameAtlas4);
  const UIAtlas* shared = IngameScreenLayout::LoadPlayAtlas();
  EXPECT_NE(datas.LoadedIngameAtlas4->texture(), shared->texture());
  for (engine::Ref<UIAtlas>* atlas : datas.Atlases()) EXPECT_TRUE(*atlas);
  const int32_t slots = static_cast<int32_t>(datas.LoadedCardList.size());
  ASSERT_EQ(slots, 2);
  ASSERT_EQ(datas.LoadedCardAtlasSprites.Count(), slots);
  ASSERT_EQ(datas.LoadedTierAtlasSprites.Count(), slots);
  EXPECT_EQ(datas.LoadedCardAtlasSprites[0], datas.LoadedIngameAtlas4->GetSprite("c00"));
  EXPECT_EQ(datas.LoadedTierAtlasSprites[slots - 1],
            datas.LoadedIngameAtlas4->GetSprite(IngameCardLoading::PlaceName('g', slots - 1)));
  engine::GameObject* holder = datas.LoadedIngameResources->gameObject();
  EXPECT_NE(datas.LoadedAudio, nullptr);
  EXPECT_GT(datas.LoadedPlayNoteCount, 0);
  // The package's ten effect sounds, in the view's order.
  ASSERT_EQ(datas.LoadedIngameSfxs.size(), 10u);
  for (const auto& sfx : datas.LoadedIngameSfxs) EXPECT_NE(sfx, nullptr);

  const QSV::QsvContext* chart = datas.LoadedContext.get();
  const int32_t notes = datas.LoadedPlayNoteCount;
  IngameView view;
  view.LoadingDatas = &datas;
  view.StandaloneOptions.chartPath = "/nowhere.qsv";  // never taken
  ASSERT_TRUE(view.Load());
  EXPECT_EQ(view.Context.get(), chart);
  EXPECT_EQ(view.PlayNoteCount, notes);
  EXPECT_NE(view.Audio, nullptr);
  EXPECT_FALSE(IngameLoadingDatas::IsSucceed(&datas));
  EXPECT_EQ(datas.LoadedContext, nullptr);
  // The play screen draws with the atlases until the play is left.
  EXPECT_TRUE(datas.LoadedIngameResources && datas.LoadedIngameAtlas4);
  view.Unload();
  engine::Object::Destroy(viewObject);
  datas.Clear();
  engine_->RunFrames(1);
  EXPECT_FALSE(datas.LoadedIngameAtlas4);
  EXPECT_FALSE(engine::GameObject::Find(IngameLoadingAsyncResources::kSceneName)) << holder;
  GroupControl::Close();
  Storage<int16_t, GroupData>::Close();
}

// The pacing rows: a client hold of 4.5 s between two steps. No step starts
// while the client is held; after it every step aims at its own end, and the
// last step holds 0.2 s.
TEST_F(LoadingTaskTest, AHeldClientBlocksTheNextStepAndLateStepsAimAtTheirOwnEnd) {
  scene_.isNetworkDone = true;
  setUpAt_ = engine::Time::time();
  gauge_.clear();
  scene_.Loading(signal_);
  gauge_.push_back(loadingtest::GaugeOf(scene_, setUpAt_));
  // Hold the client while the effect sounds open (step 5).
  auto& datas = IngameLoadingScene::Datas;
  for (int i = 0; i < 600 && datas.LoadedIngameSfxs.size() < 2; ++i) engine_->RunFrames(1);
  ASSERT_EQ(datas.LoadedIngameSfxs.size(), 2u);
  const float next = scene_.progress.progressNext;
  EXPECT_LT(next, 0.6f);  // early: held back behind the 4 s timeline
  Client::instance().pause(true);
  engine_->RunFrames(270);
  EXPECT_EQ(scene_.progress.progressNext, next);
  EXPECT_EQ(datas.LoadedIngameSfxs.size(), 2u);
  EXPECT_TRUE(scene_.songDecode.expired());  // step 6 has not started
  Client::instance().pause(false);
  std::vector<float> targets;
  for (int i = 0; i < 600 && scene_.goToIngame == 0; ++i) {
    if (targets.empty() || targets.back() != scene_.progress.progressNext) {
      targets.push_back(scene_.progress.progressNext);
    }
    const float before = engine::Time::time();
    engine_->RunFrames(1);
    if (!scene_.songDecode.expired()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (scene_.progress.progressNext == 0.95f && targets.back() != 0.95f) {
      targets.push_back(0.95f);
      const float lastStepAt = before;
      for (int k = 0; k < 60 && scene_.goToIngame == 0; ++k) engine_->RunFrames(1);
      EXPECT_GE(scene_.goToIngameAt - lastStepAt, 0.2f);
      EXPECT_LE(scene_.goToIngameAt - lastStepAt, 0.2f + 4.5f / 60);
    }
  }
  ASSERT_EQ(scene_.goToIngame, 1);
  // Every leg after the hold aims at its step's own end; steps 7, 8 and 9
  // take no frame, so no frame ends on their legs.
  for (float target : {0.7f, 0.775f, 0.79f, 0.8f, 0.95f}) {
    EXPECT_NE(std::find(targets.begin(), targets.end(), target), targets.end()) << target;
  }
  for (float target : {0.725f, 0.75f, 0.76f}) {
    EXPECT_EQ(std::find(targets.begin(), targets.end(), target), targets.end()) << target;
  }
  loadingtest::ExpectGaugeFollowsTheSteps(gauge_, PLAYMODE::Game);
}

TEST_F(LoadingTaskTest, PlayCountStopsAtItsCeiling) {
  for (const auto& [before, after] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {99999998, 99999999},
                                                                               {99999999, 99999999}}) {
    GameControl::SetPlayCount(before);
    auto signal = Ext::Async::CancellableSignal::Create();
    Ext::Async::CancellableSignal::Cancel(signal);
    scene_.Loading(signal);  // the count is raised by the first call, cancelled or not
    EXPECT_EQ(GameControl::PlayCount(), after) << before;
  }
}

// Left while the song decodes: the task ends at its next resume, the late song
// closes with its worker and never lands in the record.
TEST_F(LoadingTaskTest, ALoadingLeftDuringTheSongEndsAndDropsTheLateSong) {
  std::string error;
  ASSERT_TRUE(content::WriteBeatOgg(SongFile(), 120, 60.0, 440, &error)) << error;  // long enough to decode a while
  scene_.isNetworkDone = true;
  scene_.Loading(signal_);
  for (int i = 0; i < 600 && scene_.songDecode.expired(); ++i) engine_->RunFrames(1);
  ASSERT_FALSE(scene_.songDecode.expired());
  Ext::Async::CancellableSignal::Cancel(signal_);
  engine_->RunFrames(1);
  EXPECT_EQ(IngameLoadingScene::Datas.LoadedAudio, nullptr);
  WaitForSongWorker();
  EXPECT_TRUE(scene_.songDecode.expired());  // the worker's song was closed with it
  engine_->RunFrames(10);
  EXPECT_EQ(IngameLoadingScene::Datas.LoadedAudio, nullptr);
  EXPECT_TRUE(IngameLoadingScene::Datas.LoadedNotes.empty());
  EXPECT_FALSE(IngameLoadingDatas::IsSucceed(&IngameLoadingScene::Datas));  // stopped before step 12
  EXPECT_EQ(scene_.goToIngame, 0);
  EXPECT_EQ(scene_.rollbacks, 0);
}

// Bad input: a chart that does not open fails the loading with a notice and
// the way back, and leaves nothing for the next play; a song that does not
// decode leaves the play without a song.
TEST_F(LoadingTaskTest, BadChartsFailTheLoadingAndABadSongIsLeftOut) {
  RegisterPopupTemplates();
  CreatePersistentUI();
  const std::vector<uint8_t> good =
      content::MakePlayChart(120, 40, *content::FindKeyMode(4), 48, "101.a.bytes", false);
  struct Row {
    const char* name;
    std::vector<uint8_t> chart;
    bool badSong;
    bool succeeds;
  };
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 3));
  std::vector<uint8_t> unknown = good;
  for (size_t i = 0; i < 8 && i < unknown.size(); ++i) unknown[i] = 0x5A;
  for (const Row& row : {Row{"truncated chart", truncated, false, false}, Row{"unknown layout", unknown, false, false},
                         Row{"song that does not decode", good, true, true}}) {
    SCOPED_TRACE(row.name);
    notices_ = 0;
    WriteChart(row.chart);
    if (row.badSong) {
      std::ofstream(SongFile(), std::ios::binary | std::ios::trunc) << "not a song";
    }
    scene_.goToIngame = scene_.rollbacks = 0;
    signal_ = Ext::Async::CancellableSignal::Create();
    Run();
    auto& datas = IngameLoadingScene::Datas;
    EXPECT_EQ(scene_.goToIngame, row.succeeds ? 1 : 0);
    // A failed loading tells the player with a one-button notice, whose OK
    // takes the way back.
    EXPECT_EQ(notices_, row.succeeds ? 0 : 1);
    EXPECT_EQ(scene_.rollbacks, row.succeeds ? 0 : 1);
    EXPECT_EQ(IngameLoadingDatas::IsSucceed(&datas), row.succeeds);
    EXPECT_EQ(datas.LoadedAudio, nullptr);
    if (!row.succeeds) {
      EXPECT_EQ(datas.LoadedContext, nullptr);
      EXPECT_TRUE(datas.LoadedNotes.empty());
      EXPECT_EQ(datas.LoadedSequenceInfo.eventCount, 0);
    }
    WaitForSongWorker();
    datas.Clear();
  }
  Popup::Purge();
}

// The calibration play: its song and chart from the package (eight play
// notes, the long note counted once), its background the picture of extra
// resource 1004 fetched from the CDN; a missing effect sound keeps an empty
// slot.
TEST_F(LoadingTaskTest, TheCalibrationPlayAndThePackagesSounds) {
  // The stand-in CDN serves the calibration background, at a size no other
  // picture of the play has.
  engine::devtest::TempFolder cdn;
  const std::string name = "image/extra/1004.i.bytes";
  WriteFile(cdn.File(name), content::MakeLabelledPng(48, 24, 0x204060, "SYNC"));
  WriteFile(cdn.File(name + ".ver"), {'1'});
  devserver::DevServerConfig config;
  config.key = "0123456789abcdef0123456789ABCDEF";  // test key only
  config.contentFolder = cdn.File("");
  devserver::DevServer server(config);
  server.Start();
  {
    TableType<int16_t, ExtraResourceData> type("ExtraResourceData", [](const ExtraResourceData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":1004,"url":")" + server.CdnUrl() + name + R"(?1"}])", type));
  }
  ExtraResourceControl::Open();

  const std::string builtIn = engine::Folders::BuiltInPath();
  EXPECT_EQ(IngameLoadingScene::SongUri(*md_, PLAYMODE::AutoSync), "file://" + builtIn + "/sync/sync.a.bytes");
  EXPECT_NE(IngameLoadingScene::SongUri(*md_, PLAYMODE::Game).find("file://" + engine::Folders::DataPath()),
            std::string::npos);
  EXPECT_NE(IngameLoadingScene::OnLoading_5_SoundFx_Func(builtIn + "/soundfx", "rave4.a.bytes"), nullptr);
  EXPECT_EQ(IngameLoadingScene::OnLoading_5_SoundFx_Func(builtIn + "/soundfx", "missing.a.bytes"), nullptr);

  GameControl::SetPlayMode(PLAYMODE::AutoSync);
  engine::SceneManager::RegisterScene(IngameLoadingAsyncAutoSyncObj::kSceneName,
                                      [](engine::Scene) { IngameLoadingAsyncAutoSyncObj::BuildScene(); });
  Run();
  ASSERT_EQ(scene_.goToIngame, 1);
  auto& datas = IngameLoadingScene::Datas;
  // The calibration's objects came from their own scene, out of sight.
  ASSERT_TRUE(datas.LoadedIngameAutoSyncObj && datas.LoadedIngameAutoSync);
  EXPECT_EQ(datas.LoadedIngameAutoSyncObj->transform()->localScale().x, 0);
  // The calibration walks the play notes, a long note at its start only.
  const auto marked = std::count_if(datas.LoadedNotes.begin(), datas.LoadedNotes.end(), [](const auto& note) {
    return note && note->IsPlayNote && (!note->IsLongNote || note->IsLongStart());
  });
  EXPECT_EQ(marked, 8);
  EXPECT_EQ(datas.LoadedPlayNoteCount, 9);  // the long note's start and end
  EXPECT_NE(datas.LoadedAudio, nullptr);
  ASSERT_NE(datas.LoadedBG, nullptr);
  EXPECT_EQ(datas.LoadedBG->width(), 48);
  EXPECT_EQ(datas.LoadedBG->height(), 24);
  WaitForSongWorker();
  datas.Clear();
  ExtraResourceControl::Close();
  Storage<int16_t, ExtraResourceData>::Close();
  WWWFile::DownloadPath::ClearShared();
  server.Stop();
}

// The pictures: the song's picture becomes the background; the card atlas's
// places keep their pixels when their pictures fail (no artist placeholder,
// an empty slot's grade frame, no collect event), and the atlas is uploaded
// once; a picture that is not an image leaves the background empty.
TEST_F(LoadingTaskTest, TheBackgroundAndTheCardAtlas) {
  // A picture the loader finds in its cache (version 1), never fetched.
  model_->image = "http://127.0.0.1:9/image/" + std::to_string(md_->Code()) + ".i.bytes?1";
  cardtest::Groups(R"([{"code":3,"equipableSlot":2}])");
  GroupControl::Open();
  auto* atlasObject = engine::GameObject::Create("IngameAtlas4");
  auto* atlas = atlasObject->AddComponent<UIAtlas>();
  std::vector<engine::Color32> held(64 * 512, engine::Color32{9, 9, 9, 255});
  auto texture = std::make_shared<engine::Texture>(64, 512, held);
  auto material = std::make_shared<engine::Material>();
  material->SetMainTexture(texture);
  atlas->SetSpriteMaterial(material);
  for (const char* name : {"c00", "c01", "g00", "g01", "collect_icon"}) {
    UIAtlas::Sprite sprite;
    sprite.name = name;
    sprite.outer = {0, 0, 64, 64};
    atlas->AddSprite(sprite);
  }
  // The resource scene gives this atlas as its card atlas.
  engine::SceneManager::RegisterScene(IngameLoadingAsyncResources::kSceneName, [atlas](engine::Scene) {
    auto* holder = engine::GameObject::Create(IngameLoadingAsyncResources::kSceneName)
                       ->AddComponent<IngameLoadingAsyncResources>();
    holder->IngameAtlas4 = atlas;
  });
  struct Row {
    const char* name;
    bool image;
  };
  for (const Row& row : {Row{"the song's picture", true}, Row{"a picture that is not an image", false}}) {
    SCOPED_TRACE(row.name);
    const std::string picture = InstalledFile(md_->ImagePath().get());
    WriteFile(picture + ".ver", {'1'});
    if (row.image) {
      WriteFile(picture, content::MakeLabelledPng(40, 30, 0x336699, "BG"));
    } else {
      WriteFile(picture, {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    }
    const uint64_t version = texture->version();
    scene_.goToIngame = 0;
    signal_ = Ext::Async::CancellableSignal::Create();
    Run();
    ASSERT_EQ(scene_.goToIngame, 1);
    auto& datas = IngameLoadingScene::Datas;
    if (row.image) {
      ASSERT_NE(datas.LoadedBG, nullptr);
      EXPECT_EQ(datas.LoadedBG->width(), 40);
      EXPECT_EQ(datas.LoadedBG->height(), 30);
    } else {
      EXPECT_EQ(datas.LoadedBG, nullptr);
    }
    EXPECT_EQ(scene_.gradeTextureStart, 2);
    EXPECT_EQ(datas.LoadedCardList.size(), 2u);
    EXPECT_EQ(texture->version(), version + 1);
    EXPECT_TRUE(std::equal(held.begin(), held.end(), texture->GetPixels32().begin()));
    WaitForSongWorker();
    datas.Clear();
  }
  engine::Object::Destroy(atlasObject);
  GroupControl::Close();
  Storage<int16_t, GroupData>::Close();
}


// A deck of the song's five-member group with slot 3 empty (its artist has no
// card equipped), every picture in the loader's cache: 5 card pictures with
// slot 3's artist placeholder among them, 5 grade frames with slot 3's empty
// request, the background and the collect icon. Each finished picture lands
// in its own place; the empty slot's grade frame and the missing collect icon
// leave their places as the atlas held them, and so does a grade frame that
// is not a picture.
TEST_F(LoadingTaskTest, AFiveSlotDeckWithSlotThreeEmpty) {
  LogIn();
  cardtest::OpenContentCatalogue();
  // Group 3's artists 31 to 35 in slots 0 to 4; artist 34 has no card.
  AccountTables::Cards().Open({cardtest::Owned(1, 311, CardGrade::A, 1, true),
                               cardtest::Owned(2, 321, CardGrade::B, 1, true),
                               cardtest::Owned(3, 331, CardGrade::S, 1, true),
                               cardtest::Owned(5, 351, CardGrade::C, 1, true)});
  InventoryControl::Open();
  const InventoryControl::GroupPtr deck = InventoryControl::FindToGroupItem(3);
  ASSERT_TRUE(deck);
  ASSERT_EQ(deck->CardItemList.size(), 5u);
  ASSERT_FALSE(deck->CardItemList[3]);

  // Each picture a colour of its own, kept in the cache at its version.
  auto keep = [&](const WWWFile::DownloadPath* path, int32_t w, int32_t h, engine::Color32 colour) {
    ASSERT_NE(path, nullptr);
    const std::string file = InstalledFile(path);
    ASSERT_FALSE(file.empty());
    WriteFile(file, engine::Texture(w, h, std::vector<engine::Color32>(static_cast<size_t>(w * h), colour)).EncodeToPNG());
    WriteFile(file + ".ver", {'1'});
  };
  auto cardColour = [](int32_t slot) { return engine::Color32{static_cast<uint8_t>(40 + slot), 0, 0, 255}; };
  auto gradeColour = [](int32_t slot) { return engine::Color32{0, static_cast<uint8_t>(40 + slot), 0, 255}; };
  const GroupControl::Data* group = GroupControl::Find(3);
  ASSERT_NE(group, nullptr);
  for (int32_t slot = 0; slot < 5; ++slot) {
    const InventoryControl::CardPtr& card = deck->CardItemList[static_cast<size_t>(slot)];
    if (!card) {
      const ArtistControl::Data* artist = ArtistControl::Find(group->ArtistList()[static_cast<size_t>(slot)]);
      ASSERT_NE(artist, nullptr);
      keep(artist->SmallEmptyImagePath().get(), 92, 130, cardColour(slot));
      continue;
    }
    keep(card->Card()->SmallImagePath().get(), 92, 130, cardColour(slot));
    const auto frame = card->Card()->ThemeType()->GetGradeImagePath(static_cast<int32_t>(card->Grade()),
                                                                    ThemeTypeControl::TYPE::Small);
    keep(frame.get(), 116, 156, gradeColour(slot));
    // Slot 4's grade frame arrives as something that is not a picture.
    if (slot == 4) WriteFile(InstalledFile(frame.get()), {'n', 'o', 't', ' ', 'p', 'n', 'g'});
  }
  model_->image = "http://127.0.0.1:9/image/" + std::to_string(md_->Code()) + ".i.bytes?1";
  keep(md_->ImagePath().get(), 40, 30, engine::Color32{1, 2, 3, 255});

  // A card atlas of 640 x 512 whose places lie side by side: the card places
  // along the top, the grade frames below them, the icon under those.
  constexpr int32_t kW = 640, kH = 512;
  const engine::Color32 held{9, 9, 9, 255};
  auto texture = std::make_shared<engine::Texture>(kW, kH, std::vector<engine::Color32>(static_cast<size_t>(kW * kH), held));
  auto* atlasObject = engine::GameObject::Create("IngameAtlas4");
  auto* atlas = atlasObject->AddComponent<UIAtlas>();
  auto material = std::make_shared<engine::Material>();
  material->SetMainTexture(texture);
  atlas->SetSpriteMaterial(material);
  auto place = [&](const std::string& name, float x, float top, float w, float h) {
    UIAtlas::Sprite sprite;
    sprite.name = name;
    sprite.outer = {x, top, w, h};
    atlas->AddSprite(sprite);
  };
  for (int32_t slot = 0; slot < 5; ++slot) {
    place(IngameCardLoading::PlaceName('c', slot), 120.0f * static_cast<float>(slot), 0, 85, 120);
    place(IngameCardLoading::PlaceName('g', slot), 120.0f * static_cast<float>(slot), 130, 116, 156);
  }
  place("collect_icon", 0, 300, 140, 140);
  engine::SceneManager::RegisterScene(IngameLoadingAsyncResources::kSceneName, [atlas](engine::Scene) {
    engine::GameObject::Create(IngameLoadingAsyncResources::kSceneName)
        ->AddComponent<IngameLoadingAsyncResources>()
        ->IngameAtlas4 = atlas;
  });
  // The colour inside a place's block, near its bottom-left corner (rows
  // counted from the bottom).
  auto colourIn = [&](float x, float top, float h) {
    const int32_t row = kH - static_cast<int32_t>(top + h) + 2;
    return texture->GetPixels32()[static_cast<size_t>(row * kW + static_cast<int32_t>(x) + 2)];
  };
  auto same = [](engine::Color32 a, engine::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; };

  Run();
  ASSERT_EQ(scene_.goToIngame, 1);
  auto& datas = IngameLoadingScene::Datas;
  EXPECT_EQ(scene_.gradeTextureStart, 5);
  ASSERT_EQ(datas.LoadedCardList.size(), 5u);
  for (int32_t slot = 0; slot < 5; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(datas.LoadedCardList[static_cast<size_t>(slot)].has_value(), slot != 3);
    // Slot 3's card place shows its artist's placeholder.
    EXPECT_TRUE(same(colourIn(120.0f * static_cast<float>(slot), 0, 120), cardColour(slot)));
    EXPECT_TRUE(same(colourIn(120.0f * static_cast<float>(slot), 130, 156), slot >= 3 ? held : gradeColour(slot)));
  }
  EXPECT_TRUE(same(colourIn(0, 300, 140), held));  // no collect event: no icon
  ASSERT_NE(datas.LoadedBG, nullptr);  // request 10, the one before the last
  EXPECT_EQ(datas.LoadedBG->width(), 40);
  EXPECT_EQ(datas.LoadedRaveBonus, deck->ThemeLevel);
  WaitForSongWorker();
  datas.Clear();

  // A rehearsal play with the special deck plays the rehearsal deck, at
  // theme level 3 whatever the player's deck has.
  GameControl::SetSelectedRehearsal(Rehearsal::REHEARSAL);
  GameControl::SetSelectedRehearsalDeck(RehearsalDeck::SPECIAL);
  const InventoryControl::GroupPtr special = InventoryControl::CreateRehearsalCard(3);
  ASSERT_TRUE(special);
  for (const InventoryControl::CardPtr& card : special->CardItemList) {
    if (!card || !card->Card()) continue;
    keep(card->Card()->SmallImagePath().get(), 92, 130, cardColour(0));
    if (const auto& type = card->Card()->ThemeType())
      keep(type->GetGradeImagePath(static_cast<int32_t>(card->Grade()), ThemeTypeControl::TYPE::Small).get(), 116,
           156, gradeColour(0));
  }
  scene_.goToIngame = 0;
  signal_ = Ext::Async::CancellableSignal::Create();
  Run();
  EXPECT_EQ(scene_.goToIngame, 1);
  EXPECT_EQ(datas.LoadedRaveBonus, 3);
  EXPECT_NE(deck->ThemeLevel, 3);
  GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
  GameControl::SetSelectedRehearsalDeck(RehearsalDeck::MY);
  WaitForSongWorker();
  datas.Clear();
  engine::Object::Destroy(atlasObject);
  InventoryControl::Close();
  cardtest::CloseCatalogue();
  MediaDownload::ClearDownloadPaths();
  WWWFile::DownloadPath::ClearShared();
}

}  // namespace
}  // namespace gn
