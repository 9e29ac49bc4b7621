// The song change popup: the before tile and the price of the day's change
// count, the store and back without a server call when diamonds fall short,
// the accepted change (only OK left, the after tile, the charge and the new
// song's preview), and a refused or unreadable answer.

#include "features/select_music/change_group/change_music_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/kit/quarn_extension.h"
#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "features/card/card_test_support.h"
#include "features/select_music/change_group/change_group_templates.h"
#include "features/select_music/nova/nova_album_tile.h"
#include "features/select_music/scene/music_preview_assist.h"
#include "features/select_music/views/select_music_templates.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

using Changed = ChangeMusicPopup::Neighbours::Changed;

// Opens the popup over a small song catalogue with its Neighbours replaced. Calls are written to
// the journal, and callbacks are stored instead of run, so each test decides when the shortage
// popup, the store or the server answers and can check the state in between.
class ChangeMusicPopupTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    engine::RenderPipeline::Reset();
    engine::Screen::SetSize(568, 320);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(568, 320));
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    CreatePersistentUI();
    // Builds nine songs with codes 1 to 9 and name ids 9001 to 9009, so code 777 in the last test
    // is sure to be unknown.
    std::string songs;
    for (int i = 1; i <= 9; ++i)
      songs += std::string(i > 1 ? "," : "") + R"({"code":)" + std::to_string(i) + R"(,"groupData":1,"musicName":)" +
               std::to_string(9000 + i) + "}";
    cardtest::Groups(R"([{"code":1,"equipableSlot":1,"orderIndex":1}])");
    cardtest::MajorGroups("[]");
    cardtest::Artists("[" + cardtest::ArtistsOf(1, 1) + "]");
    cardtest::Themes("[]");
    cardtest::Cards("[]");
    OpenCatalogue();
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    // MusicControl opens after this because the songs it serves come from this storage.
    ASSERT_TRUE(AssetControl::OpenStorage("[" + songs + "]", music));
    MusicControl::Open();
    // The change popup's builder copies the album tile registered here, so it must be known before
    // a test opens the popup.
    RegisterSelectMusicListTemplates();
    RegisterChangeGroupTemplates();
  }
  void TearDown() override {
    // Popups go first, while the render pipeline and the song data they show still exist.
    // MusicControl then closes before the storage under it, the reverse of SetUp.
    Popup::Purge();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    MusicControl::Close();
    Storage<int16_t, MusicData>::Close();
    CardWorld::TearDown();
  }
  // The popup over day 3's song 3 after `changeCount` changes.
  ChangeMusicPopup* Open(int32_t changeCount) {
    auto* pop = dynamic_cast<ChangeMusicPopup*>(Popup::Load(ChangeMusicPopup::kResource, false));
    if (!pop) return nullptr;
    // The replacements go in between Load and Open, because OnBuild already asks rules for the
    // price when the popup opens.
    ChangeMusicPopup::Neighbours& n = pop->n;
    n.diamond = [this] { return diamonds; };
    n.rules = [] {
      NovaPlayRules rules;
      // Indexed by the changes already made: 0 costs 50, 1 costs 100, 2 and more cost 150.
      rules.changeCosts = {50, 100, 150};
      return rules;
    };
    n.openDiamondShortage = [this](std::function<void()> cb) {
      Note("shortage");
      shortage = cb;
    };
    n.trackLackDiamond = [this] { Note("track lack"); };
    n.openStore = [this](int32_t tab, std::function<void()> cb) {
      Note("store " + std::to_string(tab));
      storeClosed = cb;
    };
    n.playSound = [this](std::string_view s) { Note("sound " + std::string(s)); };
    n.indicator = [this](bool on) { indicator = on; };
    n.changeMusic = [this](Changed cb) {
      Note("change");
      answer = cb;
    };
    n.trackUseDiamond = [this](int32_t cost) { Note("track use " + std::to_string(cost)); };
    n.decreaseDiamond = [this](int32_t cost) { Note("decrease " + std::to_string(cost)); };
    auto p = std::make_shared<ChangeMusicPopup::Params>();
    p->title = "Change the song";
    p->message = "Swap today's song for another one?";
    p->btnOkText = "OK";
    p->itemParams.emplace();
    // Day 3 is index 2 here, the same shift that OnChanged applies to the server's day.
    NovaAlbumTileData(2, MusicControl::GetData(3), 3000, changeCount, *p->itemParams);
    // Owned by the fixture, so it outlives the popup that borrows it.
    p->preview = &preview;
    pop->Open(p, [this](Popup*, Popup::Result&) { Note("closed"); });
    engine_->RunFrames(1);
    return pop;
  }
  // Runs thirty frames before reading the pixels, to give a running animation time to move on,
  // then compares them with the stored picture of that name.
  void Shot(const char* name) {
    engine_->RunFrames(30);
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, name));
  }
  void Note(std::string s) { journal.push_back(std::move(s)); }
  bool Heard(const std::string& s) const { return std::find(journal.begin(), journal.end(), s) != journal.end(); }
  // Tells whether the contents are hidden by Hide, which is a different thing from the popup being
  // closed.
  static bool Hidden(ChangeMusicPopup* pop) {
    return Ext::Quarn3D::QuarnExtension::IsHideTransform(pop->contentsBase->transform());
  }
  // Looks at the object's own flag, not at its parents, and counts an empty reference as not
  // shown.
  static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
  template <class C>
  static bool Shown(const engine::Ref<C>& c) {
    return c && c->gameObject()->activeSelf();
  }

  std::vector<std::string> journal;
  std::function<void()> shortage, storeClosed;
  // Stays empty until changeMusic is called, so an empty answer proves that no request was sent.
  Changed answer;
  // More than the highest price, so a test has to lower it to reach the shortage path.
  int32_t diamonds = 1000;
  bool indicator = false;
  MusicPreviewAssist preview;
};

TEST_F(ChangeMusicPopupTest, ThePriceFollowsTheDaysChangesAndTheLastPriceRepeats) {
  struct Case {
    int32_t changes;
    const char* price;
  };
  // Five changes lie past the end of the three costs and must still give the last one, 150.
  for (const Case c : {Case{0, "50"}, Case{1, "100"}, Case{5, "150"}}) {
    ChangeMusicPopup* pop = Open(c.changes);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->priceText->text(), c.price) << c.changes;
    EXPECT_TRUE(Shown(pop->prevAlbumItem));
    EXPECT_EQ(pop->prevAlbumItem->musicName->text(), MusicControl::GetData(3)->MusicName());
    EXPECT_TRUE(Shown(pop->randomImage));
    EXPECT_FALSE(Shown(pop->lastAlbumItem));
    EXPECT_FALSE(pop->btnOk.gameObject->activeSelf());
    EXPECT_TRUE(Shown(pop->btnChange));
    // Closed and given a frame so that the next case opens its popup anew.
    pop->Close();
    engine_->RunFrames(1);
  }
}

TEST_F(ChangeMusicPopupTest, TooFewDiamondsLeadToTheStoreAndBackWithoutAServerCall) {
  // One diamond short of the 100 that Open(1) asks for, which checks the limit itself.
  diamonds = 99;
  ChangeMusicPopup* pop = Open(1);
  pop->OnClickMusicChange();
  EXPECT_TRUE(Heard("shortage"));
  EXPECT_TRUE(Hidden(pop));
  // Stands for the player agreeing to go to the store; only now may the tracking event and the
  // store call appear. Tab 2 is kStoreTabDiamond.
  shortage();
  EXPECT_TRUE(Heard("track lack"));
  EXPECT_TRUE(Heard("store 2"));
  // Closing the store brings the popup back but must not send the change by itself.
  storeClosed();
  EXPECT_FALSE(Hidden(pop));
  EXPECT_FALSE(Heard("change"));
  EXPECT_FALSE(answer);
}

TEST_F(ChangeMusicPopupTest, AnAcceptedChangeLeavesOnlyOkAndShowsAndPlaysTheNewSong) {
  ChangeMusicPopup* pop = Open(1);
  Shot("change_music_before.png");
  pop->OnClickMusicChange();
  EXPECT_TRUE(Heard("change"));
  EXPECT_TRUE(indicator);
  GlintnovaChangeMusic changed;
  changed.day = 3;
  changed.music = 9;
  changed.score = 0;
  // The new count moves the label on to 150, while the charge checked below is still 100, the
  // price for the count of 1 the popup opened with.
  changed.changeCount = 2;
  answer(1000, changed);
  EXPECT_FALSE(indicator);
  EXPECT_TRUE(pop->btnOk.gameObject->activeSelf());
  EXPECT_FALSE(Shown(pop->btnChange));
  EXPECT_TRUE(Heard("track use 100"));
  EXPECT_TRUE(Heard("decrease 100"));
  EXPECT_TRUE(Shown(pop->lastAlbumItem));
  EXPECT_FALSE(Shown(pop->randomImage));
  EXPECT_EQ(pop->lastAlbumItem->musicName->text(), MusicControl::GetData(9)->MusicName());
  // The second fill goes to the after tile, so song 3 keeps its place.
  EXPECT_EQ(pop->prevAlbumItem->musicName->text(), MusicControl::GetData(3)->MusicName());
  EXPECT_EQ(pop->priceText->text(), "150");  // the next change's price
  EXPECT_TRUE(preview.IsPlayingPreview(MusicControl::GetData(9)));
  ASSERT_TRUE(pop->ChangedMusic());
  EXPECT_EQ(pop->ChangedMusic()->music, 9);
  Shot("change_music_after.png");
  // One change per opening.
  journal.clear();
  // Calls the handler directly, past the hidden button, so it is the changedMusic check that has
  // to stop the second request.
  pop->OnClickMusicChange();
  EXPECT_FALSE(Heard("change"));
}

TEST_F(ChangeMusicPopupTest, ARefusedOrUnreadableAnswerChargesNothingTwice) {
  ChangeMusicPopup* pop = Open(0);
  pop->OnClickMusicChange();
  // Both the code and the absent record mark this as refused. The popup must return to its state
  // before the click, ready for another try.
  answer(-6001, std::nullopt);
  EXPECT_FALSE(indicator);
  EXPECT_TRUE(Shown(pop->btnChange));
  EXPECT_FALSE(pop->btnOk.gameObject->activeSelf());
  EXPECT_FALSE(Heard("decrease 50"));
  // A song the catalogue does not know: charged once, no after tile.
  pop->OnClickMusicChange();
  GlintnovaChangeMusic changed;
  changed.day = 3;
  changed.music = 777;
  answer(1000, changed);
  // Exactly one charge over two clicks: none for the refused answer, one for the accepted song
  // 777.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "decrease 50"), 1);
  EXPECT_FALSE(Shown(pop->lastAlbumItem));
  // OK is shown before the song is looked up, so the player can still leave the popup.
  EXPECT_TRUE(pop->btnOk.gameObject->activeSelf());
}

}  // namespace
}  // namespace gn
