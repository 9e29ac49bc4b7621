// The music selection scene driven through its neighbours: the entry chain to
// a shown list, the start road with its energy, download and ranking steps,
// browsing by song and by folder, and the difficulty buttons. The screen is
// the real view from its template over a 6-song, 3-group catalogue.

#include "features/select_music/scene/select_music_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/test_support.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "data/extra_resource_control.h"
#include "features/account/login/login_control.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/special_user_control.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/toast.h"
#include "data/cdn/www_file.h"
#include "features/card/inventory_control.h"
#include "features/select_music/favorite_control.h"
#include "features/select_music/scene/favorite_music_popup.h"
#include "engine/ui/text.h"
#include "features/card/card_test_support.h"
#include "features/mission/event/collect_event_assist.h"
#include "features/mission/event/collect_event_popup.h"
#include "features/mission/event/event_test_support.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/scene/select_music_view_template.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/result/records/record_control.h"
#include "native/audio/bgm_player.h"
#include "native/native_test_support.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using SMC = SelectMusicControl;
using S = SelectMusicScene::STATE;
using Done = SelectMusicNeighbours::Done;
// The song count is a multiple of the group count, so the rule 1 + i % kGroups gives each group
// the same number of songs.
constexpr int kSongs = 6, kGroups = 3;

// Every neighbour call lands in the journal; callbacks wait until the test
// answers them.
struct Fakes {
  // Entries are plain texts such as "help 1" or "ranking 4 request". The tests compare them whole,
  // so a change of wording here has to be made in the expectations too.
  std::vector<std::string> journal;
  // Each slot keeps only the latest callback. Calling one that was never filled throws, so a test
  // may answer a step only after the scene has asked for it.
  Done takeHeadphone, help, shortage, consume, fade, downloadFailed, sceneOpened;
  std::function<void(int32_t)> favorites;
  // Takes the progress, whether the download has ended, and whether it failed: (0.5, false, false)
  // is a step on the way and (1, true, true) a failed end.
  SelectMusicNeighbours::Progress download;
  // A list rather than one slot, because browsing and starting each ask for rankings. The newest
  // request is at the back.
  std::vector<std::function<void(SelectMusicNeighbours::Ranking)>> rankings;
  bool tutorialDone = true, downloadable = false;
  int32_t headphones = 5;
  bool indicator = false;
  // Giving up a challenge asks twice, so the answers are kept by order: entry 0 is the first
  // notice and entry 1 the second.
  std::vector<std::function<void(bool)>> popups;
  std::function<void(bool)> giveUp;
  // Entry stands for "no scene was asked for"; the tests compare with it to show that nothing was
  // opened.
  SCENE_TYPE opened = SCENE_TYPE::Entry;

  void Note(std::string s) { journal.push_back(std::move(s)); }
  // Finds an entry anywhere in the journal, whatever its position or number. Tests that care about
  // one step clear the journal first, and those that count sounds use their own helper.
  bool Heard(const std::string& s) const { return std::find(journal.begin(), journal.end(), s) != journal.end(); }

  // The lambdas capture this object, so it has to stay where it is while a scene holds them.
  // Assigning a fresh Fakes to it is fine: the address stays and only the contents change.
  SelectMusicNeighbours Make() {
    SelectMusicNeighbours n;
    n.takeHeadphone = [this](Done cb) { takeHeadphone = cb; };
    n.help = [this](int32_t topic, Done cb) {
      Note("help " + std::to_string(topic));
      help = cb;
    };
    n.getFavorites = [this](std::function<void(int32_t)> cb) { favorites = cb; };
    n.sendFavorites = [this] { Note("sendFavorites"); };
    n.indicator = [this](bool on) { indicator = on; };
    n.playSound = [this](const std::string& s) { Note("sound " + s); };
    n.isTutorialCompleted = [this] { return tutorialDone; };
    n.headphones = [this] { return headphones; };
    n.openHeadphoneShortage = [this](Done cb) {
      Note("shortage");
      shortage = cb;
    };
    n.trackLackHeadphone = [this] { Note("track"); };
    n.openStore = [this](int32_t tab) { Note("store " + std::to_string(tab)); };
    n.isDownloadable = [this] { return downloadable; };
    n.downloadMusic = [this](SelectMusicNeighbours::MusicPtr m, SelectMusicNeighbours::Progress cb) {
      Note("download " + std::to_string(m->Code()));
      download = cb;
    };
    n.loadRanking = [this](int16_t code, bool needRequest, std::function<void(SelectMusicNeighbours::Ranking)> cb) {
      // The suffix separates the two uses: browsing leaves "ranking 4", the start of a play
      // "ranking 4 request".
      Note("ranking " + std::to_string(code) + (needRequest ? " request" : ""));
      rankings.push_back(cb);
    };
    n.playConsumeTicket = [this](Done cb) {
      Note("consume");
      consume = cb;
    };
    n.fadeOut = [this](float seconds, Done cb) {
      // std::to_string writes 0.5 as "0.500000"; the first three characters give the "0.5" the
      // test looks for.
      Note("fade " + std::to_string(seconds).substr(0, 3));
      fade = cb;
    };
    n.fadeClose = [] {};
    n.openMovie = [this](int32_t scene) { Note("movie " + std::to_string(scene)); };
    n.closeMovie = [this] { Note("closeMovie"); };
    n.openDownloadFailed = [this](Done cb) {
      Note("downloadFailed");
      downloadFailed = cb;
    };
    n.startServerNotice = [] {};
    // This one does real work: the display list is built here, so the scene has rows to show.
    n.prepareLists = [] { MusicControl::UpdateDisplayList(); };
    // Each text is its own code in digits, so a label can be checked by number without any locale
    // table.
    n.text = [](int32_t code) { return std::to_string(code); };
    n.openLocalePopup = [this](int32_t code, std::function<void(bool)> cb) {
      Note("popup " + std::to_string(code));
      popups.push_back(cb);
    };
    n.giveUpChallenge = [this](std::function<void(bool)> cb) {
      Note("giveUp");
      giveUp = cb;
    };
    n.openScene = [this](Scene&, SCENE_TYPE type, Done cb) {
      // Only the wish is recorded. No scene changes, and the test decides when the "opened"
      // callback runs.
      opened = type;
      sceneOpened = cb;
    };
    return n;
  }
};

// Sets up the tables, the view and the fakes, and leaves opening the scene to each test, so a test
// can change the stored choices first. Much of the state is static and outlives a test, so what a
// test changes must be put back by it or by TearDown.
class SceneTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    engine::RenderPipeline::Reset();
    // The same size as the headless device on the next line, so layout and rendering agree.
    engine::Screen::SetSize(568, 320);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(568, 320));
    std::string groups, artists, songs;
    for (int g = 1; g <= kGroups; ++g) {
      // Joins the rows by hand: the comma stands before each row but the first, which keeps the
      // JSON valid.
      groups += std::string(g > 1 ? "," : "") + R"({"code":)" + std::to_string(g) +
                R"(,"equipableSlot":1,"orderIndex":)" + std::to_string(g) + "}";
      artists += (g > 1 ? "," : "") + cardtest::ArtistsOf(static_cast<int16_t>(g), 1);
    }
    // Songs 1..6, two a group: 1 and 4 in group 2, 2 and 5 in group 3, 3 and 6 in group 1.
    for (int i = 1; i <= kSongs; ++i)
      songs += std::string(i > 1 ? "," : "") + R"({"code":)" + std::to_string(i) + R"(,"groupData":)" +
               std::to_string(1 + i % kGroups) + R"(,"isLocked":true})";
    cardtest::Groups("[" + groups + "]");
    cardtest::MajorGroups("[]");
    cardtest::Artists("[" + artists + "]");
    cardtest::Themes("[]");
    cardtest::Cards("[]");
    OpenCatalogue();
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    // The song table is filled before MusicControl opens. Tests that need other songs close both
    // and repeat this order.
    ASSERT_TRUE(AssetControl::OpenStorage("[" + songs + "]", music));
    MusicControl::Open();
    // Every song cleared at NORMAL, none at HARD.
    GameControl::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
    for (int i = 1; i <= kSongs; ++i) {
      auto r = std::make_shared<Record>();
      r->musicID = static_cast<int16_t>(i);
      r->normalScoreGrade = static_cast<ScoreGrade>(4);
      // Records are keyed by song code, so a test can take one song's record away with Remove and
      // leave the others graded.
      GameControl::RecordTable::Add(r->musicID, r);
    }
    // The songs have grades at NORMAL only, so starting there gives an unlocked list; HARD would
    // show locks.
    GameControl::SetSelectedDifficult(Difficult::NORMAL);
    InventoryControl::Open();
    RegisterCollectEventTemplates();
    // The templates are registered before NewView, which loads the view by its template name.
    RegisterSelectMusicTemplates();
    NewView();
    // The tag of the last folder is static and would otherwise carry over from the test before.
    SelectMusicScene::SetFinalFolderTag(-1);
  }
  // Each opening of the scene gets a screen of its own, as in the game.
  void NewView() {
    // On the first call nothing has been made yet. Later calls destroy the former screen, so the
    // scene that used it should be closed by then.
    if (made_) engine::Object::Destroy(made_);
    made_ = engine::Object::Instantiate(engine::Resources::Load(SelectMusicViewNames::kView));
    made_->SetActive(true);
    view_ = made_->GetComponent<SelectMusicView>();
  }
  void TearDown() override {
    // Many tests close the scene themselves, so it is closed here only if it is still open. It has
    // to go before the tables and controls it reads are closed below.
    if (scene_ && scene_->IsOpened()) scene_->Close();
    scene_.reset();
    GameControl::SetSelectedHiddenGame(nullptr);
    GameControl::SetSelectedMusic(nullptr);
    // The selected rehearsal, song and hidden game are static; they are put back for the next
    // test.
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    CollectEventAssist::Close();
    CollectEventControl::Close();
    EventManagementControl::Close();
    CollectEventDataControl::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    SMC::Close();
    GameControl::RecordTable::Close();
    MusicControl::Close();
    // The storage goes after the control that was opened over it, the reverse of SetUp.
    Storage<int16_t, MusicData>::Close();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    CardWorld::TearDown();
  }

  void Open() {
    // The neighbours read the flags in f_ when they are called, not when they are made, so a test
    // may set tutorialDone or headphones before or after this.
    scene_ = std::make_unique<SelectMusicScene>(f_.Make());
    scene_->Open(nullptr, view_);
  }
  void Frame() {
    // The scene is updated by hand before the engine's frame.
    scene_->Update();
    engine_->RunFrames(1);
  }
  // The entry chain up to the shown list.
  void OpenToList() {
    Open();
    f_.takeHeadphone();
    f_.help();
    f_.favorites(1000);
    Frame();
    Frame();
    // An ASSERT in a helper leaves only the helper; the calling test still runs on after a
    // failure.
    ASSERT_EQ(scene_->State(), static_cast<int32_t>(S::WaitDone));
  }
  int32_t State() const { return scene_->State(); }
  // The list's sort animation covers the screen for at most its cool time.
  void WaitForTouchCover() {
    // Waits no longer than 240 frames, so a cover that never goes away fails the test instead of
    // hanging it.
    for (int i = 0; i < 4 * 60 && view_->IsTouchLockActive(); ++i) Frame();
    ASSERT_FALSE(view_->IsTouchLockActive());
  }

  // Declared before scene_ and so destroyed after it: the scene's callbacks point into this
  // object.
  Fakes f_;
  engine::GameObject* made_ = nullptr;
  SelectMusicView* view_ = nullptr;
  // Opening again replaces the former scene object; tests that open in a loop close the scene at
  // the end of each round.
  std::unique_ptr<SelectMusicScene> scene_;
};

// Answers one step at a time and checks the state after each, where OpenToList runs straight
// through. That shows each step waits for its own answer.
TEST_F(SceneTest, TheEntryChainShowsTheListOnlyOnTheSecondFrameAfterTheFavourites) {
  Open();
  EXPECT_EQ(State(), static_cast<int32_t>(S::TakeHeadphone));
  EXPECT_TRUE(scene_->Capabilities().count("topView"));
  // Only the three together would mean a ready screen, so the check holds as long as one of them
  // is missing.
  EXPECT_FALSE(made_->activeSelf() && view_->slotView && view_->IsInit());
  f_.takeHeadphone();
  EXPECT_EQ(State(), static_cast<int32_t>(S::Help));
  EXPECT_TRUE(f_.Heard("help 1"));
  f_.help();
  EXPECT_EQ(State(), static_cast<int32_t>(S::LoadingData));
  EXPECT_TRUE(f_.indicator);
  // Asserted before the call below, since an empty callback would throw and hide the real failure.
  ASSERT_TRUE(f_.favorites);
  f_.favorites(1000);
  EXPECT_FALSE(f_.indicator);
  EXPECT_EQ(State(), static_cast<int32_t>(S::LoadingData));  // not in the answer's frame
  Frame();
  EXPECT_EQ(State(), static_cast<int32_t>(S::LoadingData));
  Frame();
  EXPECT_EQ(State(), static_cast<int32_t>(S::WaitDone));
  EXPECT_TRUE(view_->IsInit());  // the difficulty buttons were refreshed
  // No stored song: the first one of the list is chosen and its ranking asked.
  EXPECT_EQ(GameControl::SelectedMusicCode(), (*SMC::DisplayList())[0]->Music()->Code());
  EXPECT_TRUE(f_.Heard("ranking " + std::to_string(GameControl::SelectedMusicCode())));
}

TEST_F(SceneTest, ALockedSongShowsItsAlbumOnTheLockTile) {
  // Song 1 with an album picture the memory cache holds, and without a record:
  // locked at NORMAL.
  MusicControl::Close();
  // The song table is replaced as a whole: control and storage are closed, the new rows loaded,
  // and the control opened again.
  Storage<int16_t, MusicData>::Close();
  std::string songs;
  for (int i = 1; i <= kSongs; ++i)
    songs += std::string(i > 1 ? "," : "") + R"({"code":)" + std::to_string(i) + R"(,"groupData":)" +
             std::to_string(1 + i % kGroups) + (i == 1 ? R"(,"image":"http://cdn.test/album1.png?1")" : "") +
             R"(,"isLocked":true})";
  TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage("[" + songs + "]", music));
  MusicControl::Open();
  // Without its record song 1 has no grade at NORMAL and is locked, while songs 2 to 6 keep
  // theirs.
  GameControl::RecordTable::Remove(1);
  const auto& album = MusicControl::GetData(1)->AlbumImagePath();
  ASSERT_TRUE(album);
  // The entry is held in memory and completed by hand with a small texture, so the view finds the
  // picture under the song's address without a download.
  WWWFile::ResultPtr held =
      WWWFile::LoadFrom_Ram_or_File_or_Location(WWWFile::TYPE::Texture, album->UnsafeAccess_Url(), std::nullopt,
                                                std::nullopt, std::nullopt, WWWFile::OPTION_RAM_ONLY,
                                                WWWFile::ORDER::Default, nullptr);
  auto picture = std::make_shared<engine::Texture>(4, 4);
  held->data()->InternalComplete(picture, 0, 0);

  OpenToList();
  int locked = 0;
  for (SelectMusicItemView* item : engine::Object::FindObjectsOfType<SelectMusicItemView>(false)) {
    // Recycled or unlocked cells have no visible lock and are skipped; the count below makes sure
    // that the loop did check one.
    if (!item->lockBase || !item->lockBase->activeInHierarchy()) continue;
    ++locked;
    EXPECT_EQ(item->lockAlbum->texture(), picture);
    EXPECT_TRUE(item->lockAlbum->enabled());
  }
  // Exactly one, for song 1. Without this the test would also pass if no lock were shown at all.
  EXPECT_EQ(locked, 1);
  // The test's own hold is dropped before the cache is emptied, so the picture does not reach
  // later tests.
  held.reset();
  WWWFile::RemoveRamCacheAll();
}

// The selected song's information panel: the five headers, the track, the
// release day and one text per song type (a type that is no number reads 0).
TEST_F(SceneTest, TheSelectedSongsInformationPanelNamesItsTrackDayAndTypes) {
  MusicControl::Close();
  Storage<int16_t, MusicData>::Close();
  std::string songs;
  for (int i = 1; i <= kSongs; ++i)
    songs += std::string(i > 1 ? "," : "") + R"({"code":)" + std::to_string(i) + R"(,"groupData":)" +
             std::to_string(1 + i % kGroups) +
             (i == 2 ? R"(,"trackNumber":7,"releaseDate":1735732800000,"musicType":"2,x")" : "") + "}";
  TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage("[" + songs + "]", music));
  MusicControl::Open();
  // Song 2 is the only one with a track, day and types, so it has to be the stored choice before
  // the scene opens.
  GameControl::SetSelectedMusicCode(2);

  OpenToList();
  // A title or text that is missing reads as empty, so cells without a filled panel can be skipped
  // rather than crash.
  auto text = [](const engine::Ref<FlowTitle>& title) {
    return title && title->firstText ? title->firstText->text() : std::string();
  };
  int shown = 0;
  for (SelectMusicItemView* item : engine::Object::FindObjectsOfType<SelectMusicItemView>(false)) {
    const auto& info = item->albumInfoObj;
    if (text(info.musicTypeText).empty()) continue;  // only the selected song's panel is filled
    ++shown;
    EXPECT_EQ(info.musicNameHeader->text(), "10400100");
    EXPECT_EQ(info.musicTypeHeader->text(), "10400104");
    EXPECT_EQ(text(info.trackNumberText), "7");
    // The release time in the table is noon UTC of its day, so the day comes out the same in time
    // zones less than twelve hours away from UTC.
    EXPECT_EQ(text(info.releaseDateText), "2025-01-01");
    // The type is added to 10400000: "2" gives 10400002, and "x", read as 0, gives 10400000. The
    // order follows the list.
    EXPECT_EQ(text(info.musicTypeText), "10400002, 10400000");
  }
  EXPECT_EQ(shown, 1);
}

// The nickname a record box shows: the plain one, or a special user's.
std::string NameShown(const SelectMusicRecordView& box) {
  // The box has two labels: 0 for a plain name and 1 for a special user's. Which one counts is
  // told by whether the special part is active.
  const NickName& name = *box.nickname;
  return name.special->activeSelf() ? name.nickname[1]->text() : name.nickname[0]->text();
}

// The world record box from the selected song's ranking: the first place
// when it reaches the song's qualifying score, none below it, and an answer
// to a request made before a later scene request changes nothing.
TEST_F(SceneTest, TheWorldRecordBoxTakesAQualifyingFirstPlaceAndDropsALateAnswer) {
  MusicControl::Close();
  Storage<int16_t, MusicData>::Close();
  std::string songs;
  for (int i = 1; i <= kSongs; ++i)
    songs += std::string(i > 1 ? "," : "") + R"({"code":)" + std::to_string(i) + R"(,"groupData":)" +
             std::to_string(1 + i % kGroups) + R"(,"worldrecordQualifyingScore":500000})";
  TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage("[" + songs + "]", music));
  MusicControl::Open();
  struct Row {
    const char* name;
    int32_t score;
    bool late;
    const char* nickname;  // none: the box as it was before the answer
  };
  // The limit is inclusive: 500000 is taken and 499999 is not, leaving the placeholder text
  // 80303001. The late row has 900000, well over the limit, so only its lateness can keep it out.
  const Row rows[] = {
      {"a first place at the qualifying score", 500000, false, "Top"},
      {"a first place below it", 499999, false, "80303001"},
      {"a late answer", 900000, true, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The first row has no scene yet; later rows close theirs before NewView destroys its screen.
    if (scene_ && scene_->IsOpened()) scene_->Close();
    NewView();
    f_ = Fakes{};
    OpenToList();
    ASSERT_FALSE(f_.rankings.empty());
    // Read before the answer arrives, as the late row must leave exactly this name in place.
    const std::string before = NameShown(*view_->WorldRecordView());
    if (row.late) SceneControl::Close();  // a scene request since the ranking was asked
    auto rank = MusicRankingControl::MusicRank::Create(
        R"([{"objectID":77,"nickname":"Top","highscore":)" + std::to_string(row.score) + "}]",
        MusicRankingControl::MusicRank::Type::Summary, 0, 0);
    ASSERT_TRUE(rank);
    // The last entry is the newest request, the one made for the song now selected.
    f_.rankings.back()(std::make_shared<MusicRankingControl::Data>(GameControl::SelectedMusicCode(), *rank));
    EXPECT_EQ(NameShown(*view_->WorldRecordView()), row.nickname ? row.nickname : before);
  }
}

// The record boxes show their holders' pictures and special users'
// decorated nicknames: the player's own box from the player, the world box
// from the first place; the record box plays the select sound.
TEST_F(SceneTest, TheRecordBoxesShowTheHoldersPicturesAndDecoratedNames) {
  // Three tables work together: special user 1 refers to picture 201 of the extra resources, and
  // profiles 1003 and 1004 carry the faces. The resources are opened first and closed last.
  TableType<int16_t, ExtraResourceData> extras("ExtraResourceData", [](const ExtraResourceData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":201,"url":"https://cdn.test/icon.png"}])", extras));
  ExtraResourceControl::Open();
  TableType<int16_t, SpecialUserData> kinds("SpecialUserData", [](const SpecialUserData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":1,"nicknameColor":"FFAA00","imageCode":201,"effectCode":1}])",
                                        kinds));
  SpecialUserControl::Open();
  TableType<int32_t, ProfileData> faces("ProfileData", [](const ProfileData& v) { return v.code32; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":1003,"groupID":1,"artistID":1,"profileImage":"http://cdn.test/mine.png?1"},
          {"code":1004,"groupID":1,"artistID":1,"profileImage":"http://cdn.test/top.png?1"}])",
      faces));
  ProfileControl::Open();
  // Both pictures in the memory cache, as after their download.
  std::vector<WWWFile::ResultPtr> held;
  std::map<int32_t, std::shared_ptr<engine::Texture>> pictures;
  // Completes both face pictures by hand. The map keeps the textures by profile code, so the boxes
  // can be compared with the very same objects.
  for (int32_t code : {1003, 1004}) {
    const auto& path = ProfileControl::Find(code)->ProfileImagePath();
    held.push_back(WWWFile::LoadFrom_Ram_or_File_or_Location(WWWFile::TYPE::Texture, path->UnsafeAccess_Url(),
                                                             std::nullopt, std::nullopt, std::nullopt,
                                                             WWWFile::OPTION_RAM_ONLY, WWWFile::ORDER::Default,
                                                             nullptr));
    pictures[code] = std::make_shared<engine::Texture>(4, 4);
    held.back()->data()->InternalComplete(pictures[code], 0, 0);
  }
  Player me = test::PlayerInDisplayLanguage();
  me.nickname = "Mina";
  me.specialUserCode = 1;
  // The player is opened before the scene, whose own box shows this name and picture.
  UserControl::Open(me);
  UserControl::SetProfileCode(1003);

  OpenToList();
  // Forgets the sounds of the entry, so the select sound checked below comes from the record box.
  f_.journal.clear();
  view_->DoEvent(SelectMusicView::EVENT::Record);
  EXPECT_TRUE(f_.Heard(std::string("sound ") + AssetControl::SOUND_SELECT));
  auto rank = MusicRankingControl::MusicRank::Create(
      R"([{"objectID":77,"nickname":"Top","highscore":900000,"profileCode":1004,"specialUserCode":1}])",
      MusicRankingControl::MusicRank::Type::Summary, 0, 0);
  ASSERT_TRUE(rank);
  ASSERT_FALSE(f_.rankings.empty());
  // Until this answer the world box has no holder; the player's own box does not depend on it.
  f_.rankings.back()(std::make_shared<MusicRankingControl::Data>(GameControl::SelectedMusicCode(), *rank));
  struct Row {
    const char* name;
    const SelectMusicRecordView* box;
    int32_t picture;
    const char* nickname;
  } const rows[] = {{"own", view_->MyRecordView(), 1003, "<color=#FFAA00>Mina</color>"},
                    {"world", view_->WorldRecordView(), 1004, "<color=#FFAA00>Top</color>"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Compares pointers: the box must show the cached texture itself, not an equal one.
    EXPECT_EQ(row.box->profile->face->texture(), pictures[row.picture]);
    EXPECT_FLOAT_EQ(dynamic_cast<engine::RectTransform*>(row.box->profile->face->transform())->rect().width, 36);
    EXPECT_TRUE(row.box->nickname->special->activeSelf());
    // The special user's colour FFAA00 is wrapped around the plain name, so "Top" reads
    // "<color=#FFAA00>Top</color>".
    EXPECT_EQ(NameShown(*row.box), row.nickname);
  }
  // Closed here rather than in TearDown, because the tables the boxes read are closed in the lines
  // that follow.
  scene_->Close();
  UserControl::Close();
  held.clear();
  WWWFile::RemoveRamCacheAll();
  ProfileControl::Close();
  Storage<int32_t, ProfileData>::Close();
  SpecialUserControl::Close();
  Storage<int16_t, SpecialUserData>::Close();
  ExtraResourceControl::Close();
  Storage<int16_t, ExtraResourceData>::Close();
}

// A negative answer ends the entry: the lobby is asked for and the indicator, shown while waiting,
// must not stay on.
TEST_F(SceneTest, AFailedFavouritesRequestReturnsToTheLobbyWithTheIndicatorEnded) {
  Open();
  f_.takeHeadphone();
  f_.help();
  f_.favorites(-1000);
  EXPECT_FALSE(f_.indicator);
  EXPECT_EQ(f_.opened, SCENE_TYPE::Lobby);
}

TEST_F(SceneTest, AnUnknownStoredSongSelectsNothingWithOneWarning) {
  // No song has code 999. It is stored before opening, as a choice left from a catalogue that
  // still had the song would be.
  GameControl::SetSelectedMusicCode(999);
  // Created before the scene opens, so warnings from the entry are collected too.
  engine::test::LogCollector log;
  OpenToList();
  // The unknown code is dropped instead of being replaced by the first song, as happens when
  // nothing is stored.
  EXPECT_EQ(GameControl::SelectedMusicCode(), -1);
  EXPECT_FALSE(view_->btnStart->IsInteractable());
  EXPECT_FALSE(f_.Heard("ranking 999"));
  int warnings = 0;
  for (const auto& r : log.records)
    warnings += r.type == engine::LogType::Warning && r.text.find("999") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // A tap on a song selects it as usual.
  scene_->OnSelect(engine::GameObject::Create("0"));
  // A cell's name is its row index, so the object named "0" stands for a tap on the first row.
  EXPECT_EQ(GameControl::SelectedMusicCode(), (*SMC::DisplayList())[0]->Music()->Code());
}

// Energy 0 stops the start only once the tutorial is done. The row with energy 1 shows that a
// single one is enough.
TEST_F(SceneTest, TheStartNeedsPlayEnergyOnlyAfterTheTutorial) {
  struct Row {
    const char* name;
    bool tutorialDone;
    int32_t headphones;
    bool shortage;
  };
  const Row rows[] = {
      {"none before the tutorial", false, 0, false},
      {"none after the tutorial", true, 0, true},
      {"one after the tutorial", true, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f_ = Fakes{};
    NewView();
    // Set after the fakes are renewed, since that assignment puts every flag back to its default.
    f_.tutorialDone = row.tutorialDone;
    f_.headphones = row.headphones;
    OpenToList();
    view_->DoEvent(SelectMusicView::EVENT::Start);
    EXPECT_TRUE(f_.Heard(std::string("sound ") + AssetControl::SOUND_SELECT));
    EXPECT_EQ(f_.Heard("shortage"), row.shortage);
    if (row.shortage) {
      // The start is held back: the scene stays in its browsing state, both before and after the
      // notice is answered.
      EXPECT_EQ(State(), static_cast<int32_t>(S::WaitDone));
      // The store must wait for the answer to the notice. Checked before and after, the entry
      // shows the order and not just that it happened.
      EXPECT_FALSE(f_.Heard("store 4"));
      f_.shortage();
      EXPECT_TRUE(f_.Heard("track"));
      EXPECT_TRUE(f_.Heard("store 4"));
      EXPECT_EQ(State(), static_cast<int32_t>(S::WaitDone));
    } else {
      EXPECT_EQ(State(), static_cast<int32_t>(S::LoadRankData));
      EXPECT_EQ(GameControl::PlayMode(), GameControl::PLAYMODE_TYPE::Game);
    }
    // Closed at the end of each row, because NewView destroys the screen at the start of the next.
    scene_->Close();
  }
}

// Refused goes straight to the ranking, Allowed downloads first, and Failing downloads and ends in
// the lobby. The first two share the rest of the road to the play.
TEST_F(SceneTest, TheStartDownloadsWhenAllowedAndGoesToThePlaysLoadingScene) {
  enum class Dl { Refused, Allowed, Failing };
  for (Dl dl : {Dl::Refused, Dl::Allowed, Dl::Failing}) {
    SCOPED_TRACE(static_cast<int>(dl));
    f_ = Fakes{};
    NewView();
    f_.downloadable = dl != Dl::Refused;
    OpenToList();
    const int16_t code = GameControl::SelectedMusicCode();
    const std::string song = std::to_string(code);
    // Browsing has already asked for a ranking. Clearing it lets the count of 1 below stand for
    // the start's own request.
    f_.rankings.clear();
    view_->DoEvent(SelectMusicView::EVENT::Start);
    EXPECT_EQ(f_.Heard("download " + song), dl != Dl::Refused);
    if (dl != Dl::Refused) {
      f_.download(0.5f, false, false);  // progress only
      // A progress report must not start the next step; only the call with the second argument
      // true ends the download.
      EXPECT_TRUE(f_.rankings.empty());
      f_.download(1, true, dl == Dl::Failing);
    }
    if (dl == Dl::Failing) {
      EXPECT_EQ(f_.opened, SCENE_TYPE::Lobby);
      // The indicator stays on across the way to the lobby and the failure popup, and ends only
      // when that popup is answered.
      EXPECT_TRUE(f_.indicator);
      f_.sceneOpened();
      EXPECT_TRUE(f_.Heard("downloadFailed"));
      f_.downloadFailed();
      EXPECT_FALSE(f_.indicator);
      EXPECT_TRUE(f_.rankings.empty());
    } else {
      // Asserted, because entry 0 is called right after it and an empty list would be read out of
      // range.
      ASSERT_EQ(f_.rankings.size(), 1u);
      EXPECT_TRUE(f_.Heard("ranking " + song + " request"));
      f_.rankings[0](nullptr);  // an empty ranking: the start goes on
      EXPECT_TRUE(f_.Heard(std::string("sound ") + AssetControl::SOUND_START));
      ASSERT_TRUE(f_.consume);
      // Each step waits for the one before: ranking, start sound, ticket animation, fade, and then
      // the loading scene.
      f_.consume();
      EXPECT_EQ(State(), static_cast<int32_t>(S::GoToIngame));
      EXPECT_TRUE(f_.Heard("fade 0.5"));
      // The movie is closed and the next scene opened only once the fade is over.
      f_.fade();
      EXPECT_TRUE(f_.Heard("closeMovie"));
      EXPECT_EQ(f_.opened, SCENE_TYPE::IngameLoading);
      ASSERT_TRUE(GameControl::SelectedMusic());
      // The selected song object is what the play will use; it must be the song that was chosen in
      // the list.
      EXPECT_EQ(GameControl::SelectedMusic()->Code(), code);
    }
    scene_->Close();
  }
}

// The screen is a copy of its template, as the game makes it: its buttons'
// presses reach the scene (a copied control starts without listeners).
TEST_F(SceneTest, TheCopysButtonsReachTheScene) {
  OpenToList();
  ASSERT_NE(view_->BtnStart(), nullptr);
  // Pressed through the button's own event instead of DoEvent, so the wiring between the copied
  // view and the scene is tested as well.
  view_->BtnStart()->onClick().Invoke();
  EXPECT_TRUE(f_.Heard("ranking " + std::to_string(GameControl::SelectedMusicCode()) + " request"));
  scene_->Close();

  NewView();
  OpenToList();
  // Looked up by its path in the template, so renaming "Levels" or "Hard" breaks this line.
  engine::GameObject* hard = made_->transform()->Find("Levels/Hard")->gameObject();
  hard->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_EQ(GameControl::SelectedDifficult(), Difficult::HARD);
  ASSERT_TRUE(view_->btnBack);
  // Going back is refused while the touch cover is up, so the test waits for the sort animation's
  // cover to go.
  WaitForTouchCover();
  view_->btnBack->onClickObject().Invoke(view_->btnBack->gameObject());
  EXPECT_EQ(f_.opened, SCENE_TYPE::Lobby);
  scene_->Close();
}

// Song 2 at NORMAL is the stored choice, and song 5 at HARD comes from the hidden game. All four
// values differ, so a mix-up of the two would show.
TEST_F(SceneTest, AHiddenGamePlaysItsSongAndLeavesTheStoredChoiceAlone) {
  GameControl::SetSelectedMusicCode(2);
  OpenToList();
  auto hidden = std::make_shared<HiddenGameData>();
  hidden->musicCode = 5;
  hidden->forceDifficult = Difficult::HARD;
  // Set after the list is open, just before the start, so browsing still works with the stored
  // song.
  GameControl::SetSelectedHiddenGame(hidden);
  view_->DoEvent(SelectMusicView::EVENT::Start);
  EXPECT_TRUE(f_.Heard("ranking 5 request"));
  ASSERT_TRUE(GameControl::SelectedMusic());
  EXPECT_EQ(GameControl::SelectedMusic()->Code(), 5);
  // While a hidden game is set it may stand in front of the stored choice; it is removed to read
  // what is stored.
  GameControl::SetSelectedHiddenGame(nullptr);
  EXPECT_EQ(GameControl::SelectedMusicCode(), 2);
  EXPECT_EQ(GameControl::SelectedDifficult(), Difficult::NORMAL);
}

TEST_F(SceneTest, DifficultyButtonsStoreTheChoiceAndAnUnknownIndexOnlyRefreshes) {
  OpenToList();
  struct Row {
    int32_t index;
    Difficult expected;
  };
  // The order matters: index 7 follows 2 and must leave HARD as it is. Index 0 then shows that the
  // buttons still work.
  for (const Row& row : {Row{2, Difficult::HARD}, Row{7, Difficult::HARD}, Row{0, Difficult::EASY}}) {
    SCOPED_TRACE(row.index);
    f_.journal.clear();
    view_->DoEvent(SelectMusicView::EVENT::Difficult, row.index);
    EXPECT_EQ(GameControl::SelectedDifficult(), row.expected);
    // The movie is opened for the known indices 0 to 2 only; a refresh for an unknown index does
    // not start it.
    EXPECT_EQ(f_.Heard("movie " + std::to_string(static_cast<int32_t>(SCENE_TYPE::SelectMusic))), row.index <= 2);
  }
}

TEST_F(SceneTest, FolderTapsOpenWithTheFirstSongAndCloseWithNoSelection) {
  // 1 is the group listing, where rows are folder headers and the songs of an open folder follow
  // their header.
  LoginControl::SetSortType(1);
  OpenToList();
  // Close every folder first: tap the open one.
  const SMC::Rows& rows = *SMC::DisplayList();
  int32_t open = -1;
  // Headers are the rows with a Foldable part. If several were open, the last would be taken; the
  // check further down proves that one tap closed them all.
  for (int32_t i = 0; i < rows.Count(); ++i)
    if (rows[i]->Foldable() && rows[i]->Foldable()->IsOpened) open = i;
  ASSERT_GE(open, 0);
  engine::GameObject* cell = engine::GameObject::Create(std::to_string(open));
  f_.journal.clear();
  scene_->OnSelect(cell);
  EXPECT_TRUE(f_.Heard(std::string("sound ") + AssetControl::SOUND_CANCEL));
  EXPECT_EQ(GameControl::SelectedMusicCode(), -1);
  EXPECT_FALSE(scene_->IsPreviewPlaying());
  // A search over the whole list: -1 means no folder is open. This also makes row 1 below the
  // second header and not a song of the first folder.
  EXPECT_EQ(SMC::FindFirstOpenedHeaderIndex(0, SMC::DisplayList()->Count()), -1);

  // Open the second folder: its first song is selected.
  const int32_t second = 1;
  ASSERT_TRUE((*SMC::DisplayList())[second]->Foldable());
  engine::GameObject* tap = engine::GameObject::Create(std::to_string(second));
  f_.journal.clear();
  scene_->OnSelect(tap);
  EXPECT_TRUE(f_.Heard(std::string("sound ") + AssetControl::SOUND_SELECT));
  // Read again from the list after the tap, because opening the folder puts its songs in the rows
  // after the header.
  const SMC::Slot& next = *(*SMC::DisplayList())[second + 1];
  ASSERT_TRUE(next.Music());
  EXPECT_EQ(GameControl::SelectedMusicCode(), next.Music()->Code());
  // The tag of the opened folder is remembered in a static.
  EXPECT_EQ(SelectMusicScene::FinalFolderTag(), (*SMC::DisplayList())[second]->Foldable()->FolderTag);

  // A cell whose name is no index changes nothing.
  engine::GameObject* bad = engine::GameObject::Create("x");
  const int16_t before = GameControl::SelectedMusicCode();
  scene_->OnSelect(bad);
  EXPECT_EQ(GameControl::SelectedMusicCode(), before);
  // The listing is stored outside the scene, so it is set back to songs for the next test.
  LoginControl::SetSortType(0);
}

// A folder closed while its song's preview plays: the game sent to the
// background and back plays nothing (the closed folder's song is not kept).
TEST_F(SceneTest, AClosedFoldersSongIsNotPlayedAgainAfterTheBackground) {
  MusicControl::Close();
  Storage<int16_t, MusicData>::Close();
  std::string songs;
  for (int i = 1; i <= kSongs; ++i)
    songs += std::string(i > 1 ? "," : "") + R"({"code":)" + std::to_string(i) + R"(,"groupData":)" +
             std::to_string(1 + i % kGroups) + R"(,"previewSound":"http://cdn.test/p)" + std::to_string(i) +
             R"(.ogg","isLocked":true})";
  TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage("[" + songs + "]", music));
  MusicControl::Open();
  for (const auto& song : MusicControl::List()) {
    // A short tone is written at the place where each preview's download would land, so the
    // previews play from disk without a network.
    const std::string file = *song.SoundPreviewDownloadPath()->UnsafeAccess_FilePath();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_TRUE(test::WriteTone(file, 3.0));
  }
  // Preview handles exist only with a running audio device, so this test starts the real one and
  // removes the player at the end.
  test::StartRealAudio();
  BgmPlayer::Destroy();
  BgmPlayer::SetIsBgmSound(true);
  BgmPlayer::Create("file://" + folder_.File("bgm/"));
  LoginControl::SetSortType(1);
  OpenToList();
  int32_t open = -1;
  for (int32_t i = 0; i < SMC::DisplayList()->Count(); ++i)
    if ((*SMC::DisplayList())[i]->Foldable() && (*SMC::DisplayList())[i]->Foldable()->IsOpened) open = i;
  ASSERT_GE(open, 0);
  // Makes sure that a preview really plays; otherwise the checks for silence below would prove
  // nothing.
  ASSERT_TRUE(scene_->Preview()->PreviewHandle()) << "the selected song's preview plays";
  scene_->OnSelect(engine::GameObject::Create(std::to_string(open)));
  EXPECT_FALSE(scene_->Preview()->PreviewHandle());
  // Going to the background and coming back is a stop followed by a play. The play resumes what is
  // remembered, so the closed folder's song must have been forgotten, not only stopped.
  scene_->StopPreview();  // to the background
  scene_->PlayPreview();  // and back
  EXPECT_FALSE(scene_->Preview()->PreviewHandle());
  // -1 is the remembered code when no song is left to resume.
  EXPECT_EQ(scene_->Preview()->PreviewMusicCode(), -1);
  scene_->Close();
  BgmPlayer::Destroy();
  LoginControl::SetSortType(0);
}

TEST_F(SceneTest, AFolderOpenedBelowAnOpenOneKeepsItsPlaceOnScreen) {
  // Rows of `space` each: the tapped header's offset from the list's top,
  // before and after the upper folder's rows go away, must be the same.
  struct Row {
    int32_t openIndex, subSlots, tapped;
    float position;
  };
  const float space = 200;
  // First row: header 3 is seen at 3 * 200 - 400 = 200. The folder at 0 loses its 2 rows, so the
  // header moves to index 1 and the position must become 0, as 1 * 200 - 0 is again 200. In the
  // last row the open folder lies below the tapped one and nothing moves.
  for (const Row& r : {Row{0, 2, 3, 400}, Row{1, 5, 7, 1100}, Row{4, 3, 2, 0}}) {
    const float after = SelectMusicScene::FolderOpenPosition(r.position, space, r.openIndex, r.subSlots, r.tapped);
    // Only rows above the tapped header shift it: closing 5 rows under header 1 moves header 7 to
    // index 2.
    const int32_t newIndex = r.openIndex < r.tapped ? r.tapped - r.subSlots : r.tapped;
    EXPECT_FLOAT_EQ(newIndex * space - after, r.tapped * space - r.position) << r.openIndex << " " << r.tapped;
  }
}

TEST_F(SceneTest, TheBackKeyOpensTheLobbyUnlessTheTouchLockIsShown) {
  OpenToList();
  view_->ShowTouchLock();
  scene_->OnBack();
  // Still Entry, so the key opened nothing while the lock was up.
  EXPECT_EQ(f_.opened, SCENE_TYPE::Entry);
  view_->HideTouchLock();
  scene_->OnBack();
  EXPECT_TRUE(f_.Heard(std::string("sound ") + AssetControl::SOUND_CANCEL));
  EXPECT_EQ(f_.opened, SCENE_TYPE::Lobby);
  scene_->Close();
  // Changed favourites are sent when the scene closes, not at each mark.
  EXPECT_TRUE(f_.Heard("sendFavorites"));
}

TEST_F(SceneTest, TheOpeningChoosesFromAnAppAddressOrTheUnlockMission) {
  struct Row {
    const char* name;
    GameControl::URI_MUSIC_TYPE uri;
    int16_t code;
    int16_t mission;  // at NORMAL, -1 for none
    int16_t expected;
    int32_t listing;
  };
  // Group 3 holds songs 2 and 5, so its first song is 2. An unknown group still switches to the
  // group listing but selects nothing, and an unknown song selects nothing either.
  const Row rows[] = {
      {"a group: its first song, the group listing", GameControl::URI_MUSIC_TYPE::Group, 3, -1, 2, 1},
      {"an unknown group: nothing", GameControl::URI_MUSIC_TYPE::Group, 77, -1, -1, 1},
      {"a song", GameControl::URI_MUSIC_TYPE::Music, 4, -1, 4, 0},
      {"an unknown song: nothing", GameControl::URI_MUSIC_TYPE::Music, 999, -1, -1, 0},
      {"the unlock mission's song", GameControl::URI_MUSIC_TYPE::None, 0, 5, 5, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f_ = Fakes{};
    NewView();
    LoginControl::SetSortType(0);
    // Each row starts with favourites first on and song 1 chosen, so a stored value that was not
    // replaced is noticed.
    LoginControl::SetIsFavoriteSort(true);
    GameControl::SetSelectedMusicCode(1);
    GameControl::SetUriMusicType(row.uri);
    GameControl::SetUriCode(row.code);
    GameControl::UnlockMission::SetMusicCode(1, row.mission);
    // Opens by hand and stops before the favourites are answered: the choice is already made in
    // this part of the entry.
    Open();
    f_.takeHeadphone();
    f_.help();
    // The address must work once only; a leftover would choose its song again at the next opening.
    EXPECT_EQ(GameControl::UriMusicType(), GameControl::URI_MUSIC_TYPE::None);  // consumed
    EXPECT_EQ(GameControl::SelectedMusicCode(), row.expected);
    EXPECT_EQ(LoginControl::SortType(), row.listing);
    if (row.uri == GameControl::URI_MUSIC_TYPE::Group) {
      EXPECT_FALSE(LoginControl::IsFavoriteSort());
    }
    EXPECT_EQ(scene_->State(), static_cast<int32_t>(S::LoadingData));  // no play started
    scene_->Close();
    // The unlock mission is static and would choose song 5 again in a later test.
    GameControl::UnlockMission::Reset();
  }
  LoginControl::SetSortType(0);
  LoginControl::SetIsFavoriteSort(false);
}

// An achievement filter that no longer shows the stored song chooses the
// list's first song; one that shows it keeps it. This month, song 1 reaches
// its goal and song 4, without a record, does not.
TEST_F(SceneTest, AnAchievementFilterWithoutTheStoredSongChoosesTheFirstSong) {
  RecordControl::SetMyRecordReceiveTimeClient();
  // Without a record song 4 has not reached its goal, so the two achievement filters separate it
  // from song 1.
  GameControl::RecordTable::Remove(4);
  struct Row {
    int32_t sort;
    int16_t expected;
  };
  // Filter 105 lists song 4 but not the stored song 1, so the choice moves to 4. Filter 104 lists
  // song 1, which is kept.
  for (const Row& row : {Row{105, 4}, Row{104, 1}}) {
    SCOPED_TRACE(row.sort);
    f_ = Fakes{};
    NewView();
    LoginControl::SetSortType(0);
    LoginControl::SetMusicSorting(row.sort);
    GameControl::SetSelectedMusicCode(1);
    Open();
    f_.takeHeadphone();
    f_.help();
    EXPECT_EQ(GameControl::SelectedMusicCode(), row.expected);
    scene_->Close();
  }
  // The filter is stored outside the scene and would empty or shorten the lists of later tests.
  LoginControl::SetMusicSorting(0);
}

TEST_F(SceneTest, TheModeSwitchShowsTheStartButtonOfTheModeAndKeepsTheSelection) {
  // Set before opening, because the first start button shown depends on the mode the scene opens
  // in.
  GameControl::SetSelectedRehearsal(Rehearsal::REHEARSAL);
  OpenToList();
  const int16_t code = GameControl::SelectedMusicCode();
  ASSERT_GE(code, 0);
  // Opened in rehearsal mode: the rehearsal start, usable with a song chosen.
  EXPECT_TRUE(view_->btnRehearsalStart->gameObject()->activeSelf());
  EXPECT_FALSE(view_->btnStart->gameObject()->activeSelf());
  EXPECT_TRUE(view_->btnRehearsalStart->interactable());
  scene_->RehearsalStandardOn(true);
  EXPECT_EQ(GameControl::SelectedRehearsal(), Rehearsal::STANDARD);
  EXPECT_TRUE(view_->btnStart->gameObject()->activeSelf());
  EXPECT_FALSE(view_->btnRehearsalStart->gameObject()->activeSelf());
  // Switching the mode must not lose the chosen song.
  EXPECT_EQ(GameControl::SelectedMusicCode(), code);
  scene_->RehearsalStandardOn(false);
  EXPECT_EQ(GameControl::SelectedRehearsal(), Rehearsal::REHEARSAL);
  EXPECT_TRUE(view_->btnRehearsalStart->gameObject()->activeSelf());
  GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
}

TEST_F(SceneTest, GivingUpTheChallengeAsksTwiceAndEndsTheIndicatorEvenWhenItFails) {
  struct Row {
    const char* name;
    bool first, second;
    bool given;
  };
  // The first two columns are the player's answers and the third is the server's. A row with the
  // second answer true also has the first true, as the second notice only appears then.
  const Row rows[] = {
      {"cancelled at the first notice", false, false, false},
      {"cancelled at the second", true, false, false},
      {"refused by the server", true, true, false},
      {"given up", true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f_ = Fakes{};
    NewView();
    OpenToList();
    const int16_t code = GameControl::SelectedMusicCode();
    scene_->OnGiveUpChallenge();
    // Asserted because entry 0 is used next, and because only one notice may be up before it is
    // answered.
    ASSERT_EQ(f_.popups.size(), 1u);
    EXPECT_TRUE(f_.Heard("popup 9"));
    f_.popups[0](row.first);
    EXPECT_EQ(f_.Heard("popup 10"), row.first);
    // The second callback exists only after the first notice was confirmed, so it is not touched
    // in the other row.
    if (row.first) f_.popups[1](row.second);
    EXPECT_EQ(f_.Heard("giveUp"), row.second);
    if (row.second) {
      EXPECT_TRUE(f_.indicator);
      // The indicator ends whether the server agrees or refuses; a refusal must not leave the
      // screen blocked.
      f_.giveUp(row.given);
      EXPECT_FALSE(f_.indicator);
    }
    EXPECT_EQ(GameControl::SelectedMusicCode(), code);
    // Back in the browsing state in each case, with the same song chosen.
    EXPECT_EQ(scene_->State(), static_cast<int32_t>(S::WaitDone));
    scene_->Close();
  }
}

// A challenge mission on song 2 at HARD, three tries, the 30,000 target.
struct ChallengeOnSong2 {
  // The mission is kept in static fields, so it is set for the life of this object and taken away
  // when the test's scope ends, also after a failed ASSERT.
  ChallengeOnSong2() {
    GameControl::ChallengeMission::MusicCode = 2;
    GameControl::ChallengeMission::MusicDifficult = static_cast<int16_t>(Difficult::HARD);
    GameControl::ChallengeMission::TryCount = 3;
    GameControl::ChallengeMission::TargetScore = 30000;
  }
  ~ChallengeOnSong2() {
    GameControl::ChallengeMission::Clear();
    // Set to -1 by hand in addition to Clear, so no difficulty is left over.
    GameControl::ChallengeMission::MusicDifficult = -1;
  }
};

// The song item of each shown cell, by its song's code.
std::map<int16_t, SelectMusicItemView*> ShownItems(const SelectMusicView& view) {
  // A snapshot of the cells on screen: songs scrolled out are not in the map, so tests assert that
  // the codes they need are there.
  std::map<int16_t, SelectMusicItemView*> items;
  for (const auto& c : view.slotView->Scroller()->activeCells()) {
    auto* item = c ? c->gameObject()->GetComponentInChildren<SelectMusicItemView>() : nullptr;
    // The cell's name is its row in the display list, which is how a view is matched to its song.
    // Folder rows hold no song and are left out.
    const SMC::Slot* slot = item ? (*SMC::DisplayList())[std::stoi(c->gameObject()->name())].get() : nullptr;
    if (slot && slot->Music()) items[slot->Music()->Code()] = item;
  }
  return items;
}

// Tests the whole chain of parents, so a part that is active itself under a hidden parent counts
// as not shown.
bool Shown(const engine::Ref<engine::GameObject>& part) { return part && part->activeInHierarchy(); }

// Only the mission's song at the mission's difficulty shows the challenge
// part (with its give-up X); every other song shows its own tile or lock.
TEST_F(SceneTest, OnlyTheChallengeSongAtItsDifficultyShowsTheChallenge) {
  ChallengeOnSong2 challenge;
  struct Row {
    Difficult difficult;
    bool challengeOn2;
    // At HARD no song has a grade, so every song is locked except the mission's, which shows the
    // challenge instead of the lock.
    bool othersLocked;  // every song has a grade at NORMAL only, which clears EASY too
  } const rows[] = {{Difficult::EASY, false, false}, {Difficult::NORMAL, false, false}, {Difficult::HARD, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int32_t>(row.difficult));
    f_ = Fakes{};
    NewView();
    // Chosen before opening, so the cells are built for this difficulty from the start.
    GameControl::SetSelectedDifficult(row.difficult);
    OpenToList();
    const auto items = ShownItems(*view_);
    ASSERT_GE(items.size(), 3u);
    ASSERT_TRUE(items.count(2));
    for (const auto& [code, item] : items) {
      SCOPED_TRACE(code);
      // Both the song and the difficulty must match: song 2 at NORMAL is an ordinary tile.
      const bool isChallenge = code == 2 && row.challengeOn2;
      EXPECT_EQ(Shown(item->challengeBase), isChallenge);
      EXPECT_EQ(Shown(item->lockBase), row.othersLocked && !isChallenge);
      if (isChallenge) {
        // The target 30000 is shown with a thousands separator.
        EXPECT_EQ(item->challengeScoreText->text(), "30,000");
      }
    }
    scene_->Close();
  }
}

// The heart shows on favourites only; a tap sets or clears it with the
// burst playing for a moment.
TEST_F(SceneTest, TheHeartShowsOnFavouritesAndComesAndGoesOnATap) {
  // Favourite marks sit on the songs; all are cleared so that song 4 is the only one with a heart.
  for (const auto& song : MusicControl::List()) song.SetIsFavorite(false);
  MusicControl::GetData(4)->SetIsFavorite(true);
  OpenToList();
  // The burst is a child of the animation object, separate from the lasting heart in favoriteObj,
  // so the two are checked apart.
  auto heartShown = [](SelectMusicItemView* item) {
    engine::Transform* burst = item->animHeart->transform()->Find("Heart");
    return burst && burst->gameObject()->activeInHierarchy();
  };
  const auto items = ShownItems(*view_);
  ASSERT_GE(items.size(), 3u);
  for (const auto& [code, item] : items) {
    EXPECT_EQ(Shown(item->favoriteObj), code == 4) << code;
    EXPECT_FALSE(heartShown(item)) << code;
  }
  // Takes a song that is no favourite yet: the first shown one, or the next if the first is song
  // 4. The count of at least three above makes sure that there is a next.
  SelectMusicItemView* other = items.begin()->first != 4 ? items.begin()->second : std::next(items.begin())->second;
  other->OnFavorite();
  EXPECT_TRUE(Shown(other->favoriteObj));
  // The mark changes at once, but the burst is checked only after a frame.
  Frame();
  EXPECT_TRUE(heartShown(other));
  for (int i = 0; i < 30; ++i) Frame();
  // After 30 frames the burst is over while the heart itself stays.
  EXPECT_FALSE(heartShown(other));
  EXPECT_TRUE(Shown(other->favoriteObj));
  other->OnFavorite();
  EXPECT_FALSE(Shown(other->favoriteObj));
  Frame();
  // Clearing a heart plays the burst as well, although the mark is already gone.
  EXPECT_TRUE(heartShown(other));
  // The taps are also recorded in the stored favourites, which are emptied for later tests.
  LoginControl::SetMusicFavoriteList({});
}

// The challenge switch brings the mission's song at the mission's
// difficulty into a list at its default sort; the buttons show the
// challenge, also after the song or the difficulty is chosen again.
TEST_F(SceneTest, TheChallengeSwitchBringsTheMissionSongAtItsDifficulty) {
  ChallengeOnSong2 challenge;
  LoginControl::SetMusicSorting(101);  // a filter the song might not pass
  // Song 5, NORMAL and filter 101 all differ from what the switch must bring, so each of the three
  // changes can be seen.
  GameControl::SetSelectedMusicCode(5);
  OpenToList();
  ASSERT_EQ(GameControl::SelectedDifficult(), Difficult::NORMAL);
  ASSERT_TRUE(view_->btnChallenge->gameObject()->activeSelf());
  f_.journal.clear();
  // SetIsOn with the opposite value raises the change event; the same value might raise nothing.
  view_->btnChallenge->SetIsOn(!view_->btnChallenge->isOn());
  EXPECT_EQ(GameControl::SelectedMusicCode(), 2);
  EXPECT_EQ(GameControl::SelectedDifficult(), Difficult::HARD);
  EXPECT_EQ(LoginControl::MusicSorting(), 0);
  // The song must be in the rebuilt list and not just stored as the choice.
  EXPECT_GE(SMC::FindMusicIndex(2), 0);
  EXPECT_TRUE(f_.Heard(std::string("sound ") + AssetControl::SOUND_SELECT));
  // Button set 1 is the challenge one and set 0 the ordinary one. Only one of them may light HARD,
  // so both are looked at.
  auto challengeLit = [this] {
    return view_->IsChallenge() && view_->levelButtons[1].hardSelected->activeSelf() &&
           !view_->levelButtons[0].hardSelected->activeSelf();
  };
  EXPECT_TRUE(challengeLit());
  // The song chosen again, then the difficulty: the highlight stays.
  scene_->SelectMusic(2, true, true, false);
  EXPECT_TRUE(challengeLit());
  view_->DoEvent(SelectMusicView::EVENT::Difficult, 2);
  EXPECT_TRUE(challengeLit());
  // Another difficulty is no challenge.
  view_->DoEvent(SelectMusicView::EVENT::Difficult, 1);
  // Difficulty 1 is not the mission's, so the ordinary buttons take over although the song is
  // still song 2.
  EXPECT_FALSE(view_->IsChallenge());
  LoginControl::SetMusicSorting(0);
}

// A global counter, as the receiver is made from a plain function named in the template argument
// and cannot capture the test.
int touchedNotices = 0;
void OnTouched(const BroadcastArray&) { ++touchedNotices; }

TEST_F(SceneTest, TheTouchNoticeGoesOutOnceInAFrameWithBeginningTouches) {
  OpenToList();
  const auto receiver = BroadcastReceiver<BroadcastArray>::Of<&OnTouched>();
  StringArrayTunnel::Add(BroadcastKey::kSelectMusicTouched, receiver);
  touchedNotices = 0;
  // Two fingers go down in the same frame and must give one notice, not one for each touch.
  engine::Input::InjectTouchDown(1, {10, 10});
  engine::Input::InjectTouchDown(2, {50, 50});
  engine::Input::NewFrame();
  // Calls Update directly instead of Frame, so the input state changes only through the NewFrame
  // calls written here.
  scene_->Update();
  EXPECT_EQ(touchedNotices, 1);
  engine::Input::NewFrame();  // held, not beginning
  scene_->Update();
  EXPECT_EQ(touchedNotices, 1);
  engine::Input::Reset();
  // Removes the same receiver that was added; it would otherwise stay on the bus after the test.
  StringArrayTunnel::Remove(BroadcastKey::kSelectMusicTouched, receiver);
}

TEST_F(SceneTest, TheTicketButtonShowsWhilePlaysCollectTicketsAndATapOpensTheBoxPopup) {
  RegisterPopupTemplates();
  CreatePersistentUI();
  // Read through a lambda each time, because NewView replaces the view and an earlier pointer
  // would be stale.
  auto ticketButton = [this] {
    return view_->eventButton ? view_->eventButton->gameObject()->GetComponent<CollectEventButton>() : nullptr;
  };
  auto shown = [this] { return view_->eventButton && view_->eventButton->gameObject()->activeSelf(); };
  // Without a collect event the button stays hidden.
  OpenToList();
  ASSERT_NE(ticketButton(), nullptr);
  EXPECT_FALSE(shown());
  scene_->Close();

  // A running collect event whose state is held: shown with the tickets.
  constexpr int64_t kDay = 86'400'000;
  // The event began a day before the test clock and has days left, so it is running at the time
  // the scene sees.
  eventtest::OpenRegistry(
      "[" + eventtest::Row(1, 1, 21, cardtest::kNow - kDay, cardtest::kNow + 10 * kDay, cardtest::kNow + 12 * kDay) +
      "]");
  eventtest::OpenCollectTable(eventtest::kCollectRow);
  CollectEventControl::Open();
  CollectEventInfo info;
  info.ticketCount = 1234;
  // The state is handed over after the control is opened and before the scene, which reads it for
  // the button.
  CollectEventControl::SetData(info);
  NewView();
  OpenToList();
  ASSERT_TRUE(shown());
  // The count 1234 is shown with a plus sign and a thousands separator.
  EXPECT_EQ(ticketButton()->count->text(), "+ 1,234");
  // A tap opens the box popup.
  view_->eventButton->SetIsOn(!view_->eventButton->isOn());
  EXPECT_TRUE(f_.Heard("sound " + std::string(AssetControl::SOUND_SELECT)));
  EXPECT_TRUE(CollectEventAssist::IsOpened());
  // Closes the popup before the scene, so the last part starts with nothing open.
  CollectEventAssist::Close();
  scene_->Close();

  // Rehearsal plays collect nothing: hidden again.
  GameControl::SetSelectedRehearsal(Rehearsal::REHEARSAL);
  NewView();
  OpenToList();
  // The event still runs and its tickets are still held, so only the rehearsal mode can hide the
  // button.
  EXPECT_FALSE(shown());
}

// Counts the own-record refreshes the bus brings.
class CountingScene : public SelectMusicScene {
 public:
  using SelectMusicScene::SelectMusicScene;
  // Counts and then passes the notice on, so the scene behaves as it does outside the test.
  void OnUpdateUserInfo(const BroadcastArray& args) override {
    ++heard;
    SelectMusicScene::OnUpdateUserInfo(args);
  }
  int heard = 0;
};

TEST_F(SceneTest, TheBusReceiversGoWithTheSceneAndComeBackOnceOnReopening) {
  // The second round opens a new scene after the first has gone. A receiver left over from the
  // first, or one added twice, would show in the second round's count or calls.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    NewView();
    // A local scene, unknown to TearDown, so the test has to close it itself.
    CountingScene scene(f_.Make());
    scene.Open(nullptr, view_);
    StringArrayTunnel::Notify(BroadcastKey::kAccountUserNickname, nullptr);
    StringArrayTunnel::Notify(BroadcastKey::kAccountUserProfile, nullptr);
    EXPECT_EQ(scene.heard, 2);
    scene.Close();
    StringArrayTunnel::Notify(BroadcastKey::kAccountUserNickname, nullptr);
    // Still 2: the notice sent after closing did not reach the scene.
    EXPECT_EQ(scene.heard, 2);
  }
}

// ---- sorting, filters and favourites ----

class SortTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    RegisterPopupTemplates();
    CreatePersistentUI();
    // Song listing, newest first, groups by alphabet, favourites off: a known start, since these
    // choices are static.
    Store(SMC::OPTION::Music, 0, 200, false);
  }
  // Writes all four stored choices at once, so no part of the sort state is left from an earlier
  // row.
  static void Store(SMC::OPTION listing, int32_t music, int32_t group, bool favorite) {
    LoginControl::SetSortType(static_cast<int32_t>(listing));
    LoginControl::SetMusicSorting(music);
    LoginControl::SetGroupSorting(group);
    LoginControl::SetIsFavoriteSort(favorite);
  }
  // The list shown after the entry chain, with no toast up and an empty journal.
  void Ready() {
    OpenToList();
    WaitForTouchCover();
    // A toast left from an earlier row would be read as the answer of this one.
    if (Toast* toast = Toast::Instance(); toast && Toast::IsActive()) toast->Complete();
    f_.journal.clear();
  }
  static std::string ToastText() {
    // Empty when no toast is up, so a row can expect "" for "no message".
    Toast* toast = Toast::Instance();
    return toast && Toast::IsActive() && toast->label ? toast->label->text() : std::string();
  }
  // Counts the exact entries, where Heard only tells whether there was one. Some tests need to
  // know that a sound came once.
  int32_t Sounds(const char* sound) const {
    return static_cast<int32_t>(std::count(f_.journal.begin(), f_.journal.end(), std::string("sound ") + sound));
  }
  // Folder headers count as rows too. Before any list is built the answer is 0.
  static int32_t Rows() { return SMC::DisplayList() ? SMC::DisplayList()->Count() : 0; }
  static FavoriteMusicPopup* SortPopup() {
    // Searches the open popups by type, as others may be open beside it; null means that the sort
    // popup is not shown.
    for (Popup* pop : Popup::Opened())
      if (auto* mine = dynamic_cast<FavoriteMusicPopup*>(pop)) return mine;
    return nullptr;
  }
  void PressOk(FavoriteMusicPopup& pop) {
    // The press is followed by a frame, so that the popup's answer has reached the scene when the
    // test reads the sort.
    pop.btnOk.button->onClick().Invoke();
    Frame();
  }
};

TEST_F(SortTest, AnEmptyListIsResetOnceAndOnlyForTheListsTheListingShows) {
  struct Row {
    const char* name;
    SMC::OPTION listing;
    bool favorite;
    int32_t groupSort;
    bool noGroups;  // the player's group list stays empty whatever the sort
    int32_t apply;
    std::string toast;
    int32_t music, group;
  };
  // The toast tells which way the reset took: 120805509 for song filter 103, 120805504 for a group
  // filter, 120805511 when favourites first was the cause. In the favourites row only the switch
  // is cleared; group sort 200 was already set.
  const Row rows[] = {
      {"a song filter that keeps no song", SMC::OPTION::Music, false, 200, false, 103, "120805509", 0, 200},
      {"a group filter that keeps no group", SMC::OPTION::Group, false, 200, false, 302, "120805504", 0, 200},
      {"favourites first without favourite groups", SMC::OPTION::Group, true, 200, false, -1, "120805511", 0, 200},
      // The song listing does not look at the group list, empty after a group filter.
      {"a song sort over an empty group list", SMC::OPTION::Music, false, 302, false, 5, "", 5, 302},
      // The default sort cannot fill the list either: one reset, then it stops.
      {"no group at all", SMC::OPTION::Group, false, 201, true, -1, "120805504", 0, 200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Store(row.listing, 0, row.groupSort, false);
    // Opened again for each row, because the last one closes it to have no groups.
    InventoryControl::Open();
    Ready();
    // Set after the list is shown. Set earlier, the entry itself could already have used up the
    // reset this row is about.
    LoginControl::SetIsFavoriteSort(row.favorite);
    // Builds the group list from the stored group sort even though songs are listed; with filter
    // 302 it is empty, which the song listing must ignore.
    if (row.listing == SMC::OPTION::Music) InventoryControl::UpdateDisplayGroupList(false);
    if (row.noGroups) InventoryControl::Close();
    // Row by row this is the single action under test. In the last row the first pass finds no
    // group and goes to sort 200, the second finds none again and stops there, with one toast.
    scene_->OnApplySort(row.apply, true);
    EXPECT_EQ(ToastText(), row.toast);
    EXPECT_EQ(LoginControl::MusicSorting(), row.music);
    EXPECT_EQ(LoginControl::GroupSorting(), row.group);
    EXPECT_FALSE(LoginControl::IsFavoriteSort());
    // Only without any group does the list stay empty after the reset.
    EXPECT_EQ(Rows() > 0, !row.noGroups);
    scene_->Close();
    NewView();
  }
}

TEST_F(SortTest, TheFavouriteSwitchNeedsAFavouriteAndGivesWayToTheWorldFilters) {
  struct Row {
    const char* name;
    bool favoriteSong;
    bool on;
    int32_t musicSort;
    bool changed;
    const char* sound;
    bool onAfter;
    int32_t musicAfter;
    std::string toast;
  };
  // In the rows over 150 and 151 the sort gives way to 0 and the switch stays on. Turning off
  // leaves sort 2 alone, and without a favourite nothing changes at all.
  const Row rows[] = {
      {"no favourite song", false, false, 0, false, nullptr, false, 0, "120805511"},
      {"on over the world often-played filter", true, false, 150, true, AssetControl::SOUND_HEART_ON, true, 0, ""},
      {"on over the world favourite filter", true, false, 151, true, AssetControl::SOUND_HEART_ON, true, 0, ""},
      {"off again", true, true, 2, true, AssetControl::SOUND_CANCEL, false, 2, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Store(SMC::OPTION::Music, row.musicSort, 200, row.on);
    LoginControl::SetMusicFavoriteList({});
    // Favourite marks and world ranks are cleared for each row, so only the song marked below can
    // count.
    for (const auto& song : MusicControl::List()) {
      song.SetIsFavorite(false);
      song.SetIndexWorldOftenPlay(0);
      song.SetIndexWorldFavorateCount(0);
    }
    if (row.favoriteSong) FavoriteControl::SetMusicFavorite(4, true);
    Ready();
    // Played with sound and animation, as from the player's own press. The result is false only
    // when the switch was refused for lack of a favourite.
    EXPECT_EQ(scene_->OnFavoriteToggle(false, true), row.changed);
    EXPECT_EQ(LoginControl::IsFavoriteSort(), row.onAfter);
    EXPECT_EQ(LoginControl::MusicSorting(), row.musicAfter);
    EXPECT_EQ(ToastText(), row.toast);
    if (row.sound) {
      // Exactly one sound, although the rebuild passes through the sort code more than once.
      EXPECT_EQ(Sounds(row.sound), 1);
    }
    // Favourites first in the song listing shows the favourites only.
    if (row.onAfter) {
      // Song 4 is the only favourite, so one row is left.
      EXPECT_EQ(Rows(), 1);
    }
    scene_->Close();
    NewView();
  }
}

TEST_F(SortTest, AFilterThatRefusesTheFavouriteSwitchTurnsItOffSilently) {
  Store(SMC::OPTION::Music, 0, 200, true);
  FavoriteControl::SetMusicFavorite(4, true);
  // Each song gets a rank of its own, so filter 102 keeps songs and the empty-list reset does not
  // interfere.
  for (const auto& song : MusicControl::List()) song.SetIndexMyOftenPlay(song.Code());
  Ready();
  // 102 refuses favourites first: OnApplySort stores it, UpdateFavoriteToggle sees the switch on
  // and turns it off without sound, and the filter stays.
  scene_->OnApplySort(102, true);
  EXPECT_EQ(LoginControl::MusicSorting(), 102);
  EXPECT_FALSE(LoginControl::IsFavoriteSort());
  // Neither the heart nor the cancel sound, so the player hears nothing from a switch they did not
  // press.
  EXPECT_EQ(Sounds(AssetControl::SOUND_HEART_ON) + Sounds(AssetControl::SOUND_CANCEL), 0);
  // The switch is drawn disabled.
  ASSERT_EQ(view_->favoriteSelectCondition.size(), 3u);
  EXPECT_TRUE(view_->favoriteSelectCondition[2]->activeSelf());
  EXPECT_FALSE(view_->isEnableFavoriteButton);
}

TEST_F(SortTest, TheWorldFilterButtonsAreRefusedInTheGroupListingAndWithFavouritesFirst) {
  struct Row {
    const char* name;
    SMC::OPTION listing;
    bool favorite;
    int32_t button;
    const char* sound;
    int32_t music;
  };
  const Row rows[] = {
      {"world favourites", SMC::OPTION::Music, false, 2, AssetControl::SOUND_SELECT, 151},
      {"world often played", SMC::OPTION::Music, false, 3, AssetControl::SOUND_SELECT, 150},
      {"in the group listing", SMC::OPTION::Group, false, 2, AssetControl::SOUND_CANCEL, 1},
      {"with favourites first", SMC::OPTION::Music, true, 3, AssetControl::SOUND_CANCEL, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts from sort 1, so a refused button can be told from one that worked: 1 stays, while 151
    // or 150 replaces it.
    Store(row.listing, 1, 200, row.favorite);
    // Favourites first needs at least one favourite; without it the list would be empty and the
    // reset would turn the switch off.
    FavoriteControl::SetMusicFavorite(4, true);
    for (const auto& song : MusicControl::List()) {
      song.SetIndexWorldOftenPlay(song.Code());
      song.SetIndexWorldFavorateCount(song.Code());
    }
    Ready();
    // The world filters are greyed exactly when they are refused.
    ASSERT_EQ(view_->disableWhenGroup.size(), 2u);
    // The grey state follows the same rule as the refusal, so a button never looks usable when it
    // only plays the cancel sound.
    EXPECT_EQ(view_->disableWhenGroup[0]->activeSelf(), row.listing == SMC::OPTION::Group || row.favorite);
    view_->OnSortChange(row.button);
    EXPECT_EQ(Sounds(row.sound), 1);
    EXPECT_EQ(LoginControl::MusicSorting(), row.music);
    // Compares pointers, which is enough here because the row holds that very constant.
    if (row.sound == AssetControl::SOUND_SELECT) {
      EXPECT_EQ(view_->sortTitle->text(), row.music == 151 ? "120805507" : "120805508");
      EXPECT_EQ(view_->sortName->text(), std::to_string(120807000 + row.music));
    }
    scene_->Close();
    NewView();
  }
}

TEST_F(SortTest, TheSortPopupOpensOnTheActiveChoiceAndItsOkAppliesAChangedOne) {
  Ready();
  // The sort button: the song sorts, the current one lit.
  view_->OnSortChange(0);
  Frame();
  FavoriteMusicPopup* pop = SortPopup();
  ASSERT_NE(pop, nullptr);
  // The six song orders are listed by index, so entry 5 is sort 5.
  EXPECT_EQ(pop->SortTypes().size(), 6u);
  EXPECT_EQ(pop->PrevSortType(), 0);
  pop->SortTypes()[5].button->onClick().Invoke();
  PressOk(*pop);
  // The choice is stored only after OK, and the title and name are written for it: 120807000 + 5.
  EXPECT_EQ(LoginControl::MusicSorting(), 5);
  EXPECT_EQ(view_->sortTitle->text(), "120805505");
  EXPECT_EQ(view_->sortName->text(), "120807005");

  WaitForTouchCover();
  // The filter button while a sort is active: any choice counts as a change;
  // a filter that keeps no song falls back to the default with its toast.
  view_->OnSortChange(1);
  Frame();
  pop = SortPopup();
  ASSERT_NE(pop, nullptr);
  // Sort 5 is no filter, so the filter popup has no earlier choice to compare with and gets -1.
  EXPECT_EQ(pop->PrevSortType(), -1);
  pop->tabButtons[1].button->onClick().Invoke();
  pop->SortTypes()[3].button->onClick().Invoke();
  PressOk(*pop);
  // The chosen filter keeps no song. This text belongs to filters 103 to 105, and the sort is back
  // at 0.
  EXPECT_EQ(ToastText(), "120805509");
  EXPECT_EQ(LoginControl::MusicSorting(), 0);
  scene_->Close();

  // In the group listing on a group filter: the filter tab with the group
  // filters, the active one lit.
  NewView();
  Store(SMC::OPTION::Group, 0, 301, false);
  Ready();
  // Stored again after the list is shown, so the popup starts from 301 whatever the entry did with
  // it.
  LoginControl::SetGroupSorting(301);
  WaitForTouchCover();
  view_->OnSortChange(1);
  Frame();
  pop = SortPopup();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->SelectedType(), FavoriteMusicPopup::ORDER_TYPE::FILTER);
  ASSERT_EQ(pop->SortTypes().size(), 3u);
  // The three group filters start at 300, so entry 1 is 301.
  EXPECT_TRUE(pop->SortTypes()[1].selectedObj->activeSelf());
  pop->btnCancel.button->onClick().Invoke();
  Frame();
  // Cancel gives a result that is not OK, and the stored filter stays.
  EXPECT_EQ(LoginControl::GroupSorting(), 301);
}

TEST_F(SortTest, TheListingToggleKeepsEachListingsSortAndReleasesItsCoverAfterTheCoolTime) {
  Store(SMC::OPTION::Music, 5, 201, false);
  for (bool noGroups : {false, true}) {
    SCOPED_TRACE(noGroups ? "an empty group list: no sort animation" : "groups");
    Ready();
    ASSERT_TRUE(view_->toggle);
    EXPECT_TRUE(view_->toggle->isOn());
    // Closing the inventory leaves no group, so the toggle leads to an empty list and no animation
    // follows.
    if (noGroups) InventoryControl::Close();
    view_->toggle->SetIsOn(false);
    EXPECT_EQ(LoginControl::SortType(), static_cast<int32_t>(SMC::OPTION::Group));
    EXPECT_EQ(Sounds(AssetControl::SOUND_SELECT), 1);
    // The cover and the cool time must start in both rounds, also when there is nothing to
    // animate.
    EXPECT_TRUE(view_->IsTouchLockActive());
    EXPECT_TRUE(view_->IsSortAnimationCoolTime());
    if (!noGroups) {
      // Each listing keeps its own sort: groups come up with 201 while the songs' 5 waits, and
      // toggling back finds it unchanged. The round without groups is left out, as its group sort
      // is reset.
      EXPECT_EQ(LoginControl::GroupSorting(), 201);
      EXPECT_EQ(LoginControl::MusicSorting(), 5);
      view_->toggle->SetIsOn(true);
      EXPECT_EQ(LoginControl::SortType(), static_cast<int32_t>(SMC::OPTION::Music));
      EXPECT_EQ(LoginControl::MusicSorting(), 5);
    }
    WaitForTouchCover();
    // Going back works only once the cover is gone, which proves that it was released even without
    // an animation.
    scene_->OnBack();
    EXPECT_EQ(f_.opened, SCENE_TYPE::Lobby);
    scene_->Close();
    NewView();
    // The empty round resets the group sort and closes the inventory, so both are put back, along
    // with the scene recorded by the fakes.
    Store(SMC::OPTION::Music, 5, 201, false);
    InventoryControl::Open();
    f_.opened = SCENE_TYPE::Entry;
  }
}

TEST_F(SortTest, AFavouriteMarkIsRecordedAndRebuildsTheListOnlyWithFavouritesFirst) {
  for (bool favoritesFirst : {false, true}) {
    SCOPED_TRACE(favoritesFirst ? "favourites first: a heart cleared" : "switch off: a heart set");
    LoginControl::SetMusicFavoriteList({});
    for (const auto& song : MusicControl::List()) song.SetIsFavorite(false);
    FavoriteControl::SetMusicFavorite(4, true);
    // Two favourites, so that clearing one still leaves a row; with a single one the empty list
    // would turn favourites first off.
    FavoriteControl::SetMusicFavorite(5, true);
    Store(SMC::OPTION::Music, 0, 200, favoritesFirst);
    Ready();
    const int32_t before = Rows();
    // With the switch off a song that is no favourite yet, with it on a
    // favourite (only they show).
    SelectMusicItemView* cell = nullptr;
    int16_t code = -1;
    for (const auto& c : view_->slotView->Scroller()->activeCells()) {
      auto* item = c && !cell ? c->gameObject()->GetComponentInChildren<SelectMusicItemView>() : nullptr;
      // Takes the first cell whose heart matches the round: without one when the switch is off,
      // with one when it is on.
      if (!item || item->IsFavorite() != favoritesFirst) continue;
      cell = item;
      code = (*SMC::DisplayList())[std::stoi(c->gameObject()->name())]->Music()->Code();
    }
    ASSERT_NE(cell, nullptr);
    cell->OnFavorite();
    const bool on = !favoritesFirst;
    EXPECT_EQ(MusicControl::GetData(code)->IsFavorite(), on);
    // The at() call throws if the song has no entry, so a cleared heart must be recorded as false
    // and not just left out.
    EXPECT_EQ(LoginControl::MusicFavoriteList().at(code), on);
    // One sound for one tap, also in the round where the list is rebuilt.
    EXPECT_EQ(Sounds(on ? AssetControl::SOUND_HEART_ON : AssetControl::SOUND_CANCEL), 1);
    // Only with the switch on is the list rebuilt: the cleared one leaves it.
    EXPECT_EQ(Rows(), favoritesFirst ? before - 1 : before);
    scene_->Close();
    NewView();
  }
}

}  // namespace
}  // namespace gn
