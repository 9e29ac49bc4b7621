// The information popup's sections over a small catalogue: which sections
// each kind of popup shows and how tall the stack is, the record slots, the
// providers' choice of row, and the record, card-book and support-mail
// actions. Screenshots of the own and another player's popup are written to
// the working folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/flow_title.h"
#include "engine/device/test_support.h"
#include "app/ui/kit/screen_helper_test_support.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/model/user.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/locale_control.h"
#include "engine/device/screen.h"
#include "engine/ui/canvas.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/text_generator.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/card/card_control.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card/inventory_control.h"
#include "features/account/player/nick_name.h"
#include "features/card_book/card_book_control.h"
#include "features/league/league_class_view.h"
#include "features/league/league_control.h"
#include "features/result/rankings/ranking.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/settings/info/info_popup.h"
#include "features/settings/info_assist.h"
#include "foundation/coroutine_task_manager.h"
#include "play/session/game_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using T = InfoPopup::TYPE;

// Songs 11 (group 1) and 21 (group 2) with pictures; 31 without a name.
constexpr const char* kSongs =
    R"([{"code":11,"groupData":1,"localeName":3101,"localeDisplayGroupName":3111,"image":"http://cdn.invalid/m/11.png"},)"
    R"({"code":21,"groupData":2,"localeName":3102,"localeDisplayGroupName":3112,"image":"http://cdn.invalid/m/21.png"},)"
    R"({"code":31,"groupData":1,"localeName":0,"image":"http://cdn.invalid/m/31.png"}])";

// Shared ground for the tests that open the popup: a headless device, the popup and card
// templates, and a catalogue of two groups, one card and three songs. A test builds ranking rows
// with MakeRow, hands them to Open and then reads the popup's fields. Much of the state is static
// (locale, league view mode, others' card book), so SetUp sets it and TearDown clears it.
class InfoSectionsTest : public cardtest::CardWorld {
 protected:
  // The base world comes first because the later steps build on its engine. The screen gets its
  // size before the device of the same size is made, and the templates are registered before a
  // test opens a popup from them. A failed ASSERT in here skips the test body, but TearDown still
  // runs.
  void SetUp() override {
    CardWorld::SetUp();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    // This is the design size, so the popup keeps its basic frame of 980 x 620 and one design unit
    // covers one pixel. The pixel tests below count on that when they use fixed screen positions.
    engine::Screen::SetSize(1136, 640);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterCardWidgetTemplates();
    RegisterInfoPopupTemplate();
    cardtest::Locales(cardtest::ContentTable("LocaleData"));
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    cardtest::Groups(R"([{"code":1,"equipableSlot":1,"orderIndex":1,"localeName":3111},)"
                     R"({"code":2,"equipableSlot":1,"orderIndex":2,"localeName":3112}])");
    // One leader card: card 100 of group 1, artist 10 and theme 3.
    cardtest::Artists(R"([{"code":10,"group":1,"orderIndex":0,"localeName":2101}])");
    cardtest::Themes(R"([{"code":3,"localeName":1101}])");
    cardtest::Cards(R"([{"code":100,"groupID":1,"artistID":10,"theme":3,"cardImageSmall":"http://cdn.invalid/c/100.png"}])");
    OpenCatalogue();
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(kSongs, music));
    MusicControl::Open();
    // The view mode is static and decides which row another player's popup shows, so each test
    // starts from the weekly league whatever the test before it chose.
    GameControl::SetLeagueViewMode(GameControl::LEAGUE_TYPE::Weekly);
  }
  // Takes down in roughly the reverse order: the assist and the popups go before the songs, the
  // device and the base world. The others' card book is cleared too, because tests set it through
  // a static setter and it would otherwise reach the next test.
  void TearDown() override {
    InfoAssist::Close();
    ViewControl::LocaleText = nullptr;
    Popup::CloseAll(true);
    Popup::Purge();
    LoadingIndicator::Complete();
    CardBookControl::SetOthersInfo(nullptr);
    MusicControl::Close();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    CardWorld::TearDown();
  }
  // Advances the engine by whole frames instead of waiting in real time. Thirty frames count as
  // half a second, so animations end at the same frame on every run.
  void Frame(int n = 1) { engine_->RunFrames(n); }

  // A row of another player (no object id, so no card-book request) with
  // records as (music, score).
  template <class Row>
  static std::shared_ptr<Row> MakeRow(const std::string& name, int32_t score, std::vector<RecordInfo> records,
                                      int16_t special = 0) {
    // The row always gets a Record object, even from an empty list. A test that needs a row
    // without a record has to set Record to null itself. Row::RecordType lets the same code build
    // league and arena rows.
    auto user = std::make_shared<User>();
    user->objectID = -1;
    user->nickname = name;
    user->specialUserCode = special;
    auto row = std::make_shared<Row>(user);
    row->Score = score;
    row->Record = std::make_shared<typename Row::RecordType>(std::move(records));
    return row;
  }

  // Opens through InfoAssist, as opposed to building the popup directly, so the real providers and
  // handlers are at work. It returns null when no information popup is open after three frames,
  // which callers check first. The answers vector is kept by pointer in the callback and must live
  // until the popup has closed.
  InfoPopup* Open(InfoAssist::RankingPtr ranking, InfoAssist::ArenaRankingPtr arena, T type,
                  std::vector<bool>* answers = nullptr) {
    InfoAssist::Open(std::move(ranking), std::move(arena), type, [answers](bool changed) {
      if (answers) answers->push_back(changed);
    });
    Frame(3);
    for (Popup* p : Popup::Opened())
      if (auto* info = dynamic_cast<InfoPopup*>(p); info && info->IsOpened()) return info;
    return nullptr;
  }
  // A null component counts as not shown. The whole chain of parents is asked, so a section under
  // a hidden parent is not shown either, which activeSelf alone would miss.
  static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  // Written to the run's own screenshot folder.
  void Shot(const std::string& name) {
    // Reads what the device drew last, so the caller has to run frames after any change it wants
    // in the picture.
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    const auto folder = engine::devtest::ScreenshotFolder();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(frame->SavePNG((folder / name).string()));
  }
};

TEST_F(InfoSectionsTest, EachKindShowsItsSectionsAndStacksThemBelowTheFixedPart) {
  // The heights are sums of blocks: 596 for the fixed part, 588 for the records, 900 for the
  // settings, 269 for the account and 138 for the card book. The own popup thus comes to 2353, the
  // league one to 1322 and the music one to 734. A section whose height changes needs its number
  // changed in each row that shows it.
  const struct {
    T type;
    bool cardBook, records, settings, account, bottomLine;
    float height;
  } kinds[] = {
      {T::Player, false, true, true, true, false, 596 + 588 + 900 + 269},
      {T::LeagueRanking, true, true, false, false, true, 596 + 138 + 588},
      {T::MusicRanking, true, false, false, false, true, 596 + 138},
  };
  for (const auto& k : kinds) {
    InfoPopup* pop = Open(MakeRow<Ranking>("Rival", 1000, {}), nullptr, k.type);
    ASSERT_NE(pop, nullptr);
    SCOPED_TRACE(static_cast<int>(k.type));
    EXPECT_TRUE(Shown(pop->infoBasic.get()));
    EXPECT_TRUE(Shown(pop->infoOfficial.get()));
    EXPECT_EQ(Shown(pop->infoCardBook.get()), k.cardBook);
    EXPECT_EQ(Shown(pop->infoRecord.get()), k.records);
    EXPECT_EQ(Shown(pop->infoSync.get()), k.settings);
    EXPECT_EQ(Shown(pop->infoAccount.get()), k.account);
    EXPECT_EQ(pop->bottomLine->activeSelf(), k.bottomLine);
    EXPECT_FLOAT_EQ(pop->ContentsHeight(), k.height);
    // The first stacked block starts where the fixed part ends.
    engine::Component* first = k.cardBook ? static_cast<engine::Component*>(pop->infoCardBook.get())
                                           : static_cast<engine::Component*>(pop->infoRecord.get());
    auto* rt = first->gameObject()->GetComponent<engine::RectTransform>();
    // The position is that of the block's centre, so half the height is added to get its top edge,
    // and y falls downwards. A card book 138 high has its centre at -665 and records 588 high have
    // theirs at -890; both tops come out at -596.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y + rt->sizeDelta().y / 2, -InfoPopup::basicSize);
    EXPECT_EQ(pop->TitleString(), ViewControl::Text(k.type == T::Player ? 40102001 : 40102002));
    // The popup is closed and given a frame before the next kind opens, so that Open does not find
    // the old one.
    pop->OnX();
    Frame();
  }
}

TEST_F(InfoSectionsTest, TheFrameAndItsScrollAreaFitTheScreenWithTitleAndXOnIt) {
  // The canvas scales by the tighter side and the frame takes up the spare units. At 1024 x 768
  // the width decides, the height becomes 852, and the 212 units over 640 turn 620 into 832 and
  // 540 into 752. At 2340 x 1080 the height decides, the width becomes about 1387, and the extra
  // 251 turn 980 into 1231 and 940 into 1191.
  const struct {
    int32_t w, h;
    engine::Vector2 frame, scroll;
  } screens[] = {
      {1136, 640, {980, 620}, {940, 540}},
      {1024, 768, {980, 832}, {940, 752}},    // 4:3: 1136 x 852 design units, taller
      {2340, 1080, {1231, 620}, {1191, 540}}, // 19.5:9: 1387 x 640, wider
  };
  for (const auto& sc : screens) {
    SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h));
    engine::Screen::SetSize(sc.w, sc.h);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(sc.w, sc.h));
    // The screen helper keeps a ratio between uses. It has to be dropped after the size changes
    // and before the popup opens, or the layout would still follow the screen of the previous
    // round.
    Ext::Quarn3D::ScreenHelperTestAccess::ForgetScreenRatio();
    InfoPopup* pop = Open(MakeRow<Ranking>("Me", 1, {}), nullptr, T::Player);
    ASSERT_NE(pop, nullptr);
    Frame(3);
    EXPECT_EQ(pop->contentsBase->GetComponent<engine::RectTransform>()->sizeDelta(), sc.frame);
    EXPECT_EQ(pop->scroller->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta(), sc.scroll);
    // The title and X lie inside the screen, the X at the frame's top right.
    const engine::Canvas* canvas = pop->gameObject()->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Corners are projected with the camera of the root canvas, since a nested canvas is drawn
    // through its root. The canvas itself serves when it names no root. Corner 0 is the lower left
    // and corner 2 the upper right, so these two are enough for the bounds.
    const engine::RenderCamera camera = engine::CanvasViewCamera(canvas->rootCanvas() ? *canvas->rootCanvas() : *canvas);
    for (engine::GameObject* part : {pop->titleBase.get(), pop->btnX.gameObject.get()}) {
      engine::Vector3 corners[4];
      part->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
      const engine::Vector3 low = camera.WorldToScreenPoint(corners[0]), high = camera.WorldToScreenPoint(corners[2]);
      EXPECT_GE(low.x, 0) << part->name();
      EXPECT_GE(low.y, 0) << part->name();
      EXPECT_LE(high.x, sc.w) << part->name();
      EXPECT_LE(high.y, sc.h) << part->name();
    }
    engine::Vector3 frame[4], x[4];
    pop->contentsBase->GetComponent<engine::RectTransform>()->GetWorldCorners(frame);
    pop->btnX.gameObject->GetComponent<engine::RectTransform>()->GetWorldCorners(x);
    // The corners are in world units, so the limit of 30 design units is converted by the frame's
    // world width over its design width. Only the distance inwards from the right edge is limited
    // here; the screen bounds above catch an X that lies too far out.
    EXPECT_LT(frame[2].x - x[2].x, 30 * (frame[2].x - frame[0].x) / sc.frame.x) << "the X stays in the corner";
    pop->OnX();
    Frame();
  }
  // The last screen was the wide one, so its ratio is dropped again before another test opens a
  // popup at 1136 x 640.
  Ext::Quarn3D::ScreenHelperTestAccess::ForgetScreenRatio();
}

TEST_F(InfoSectionsTest, TheEditButtonReadsTheGamesTextInTheCurrentLanguage) {
  // The language is static and outlives the popup, so the current one is remembered here and put
  // back after the loop. A new popup is opened for each language, after the switch, so its label
  // is filled in that language.
  const int16_t language = LocaleControl::LanguageCode();
  const struct {
    Language language;
    const char* label;
  } rows[] = {{Language::enUS, "編集"}, {Language::esES, "編輯"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.language));
    LocaleControl::SetLanguageCode(r.language);
    InfoPopup* pop = Open(MakeRow<Ranking>("Me", 1, {}), nullptr, T::Player);
    ASSERT_NE(pop, nullptr);
    ASSERT_TRUE(pop->infoBasic->btnEditText);
    EXPECT_EQ(pop->infoBasic->btnEditText->text(), r.label);
    pop->OnX();
    Frame();
  }
  LocaleControl::SetLanguageCode(language);
}

TEST_F(InfoSectionsTest, RecordSlotsShowKnownSongsAndLeaveTheRestEmptyAndUnpressable) {
  // Slot 0 a known song; 1 an unknown song; 2 a score of -1; 3 a song
  // without a name; 4 no record at all.
  auto row = MakeRow<Ranking>("Rival", 1234567, {{11, 412000}, {99, 300000}, {21, -1}, {31, 200000}});
  InfoPopup* pop = Open(row, nullptr, T::LeagueRanking);
  ASSERT_NE(pop, nullptr);
  InfoRecordView& view = *pop->infoRecord;
  // The total is the row's own Score and not a sum over the slots; the records listed here would
  // add up to a different number.
  EXPECT_EQ(view.totalScore->text(), "1,234,567");
  EXPECT_EQ(view.slots[0].name->text(), LocaleControl::GetString(3101));
  EXPECT_EQ(view.slots[0].score->text(), "412,000");
  EXPECT_TRUE(view.slots[0].arrow->activeSelf());
  EXPECT_TRUE(view.recordButtons[0]->interactable());
  // The loop runs over the slots and not over the records, so slot 4, which has no record behind
  // it, is checked as well. Each of the four reasons for an empty slot has to look the same: the
  // placeholder name, a dash, no arrow and a button that cannot be pressed.
  for (size_t i = 1; i < view.slots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view.slots[i].name->text(), ViewControl::Text(40103026));
    EXPECT_EQ(view.slots[i].score->text(), "-");
    EXPECT_FALSE(view.slots[i].arrow->activeSelf());
    EXPECT_FALSE(view.recordButtons[i]->interactable());
  }
}

TEST_F(InfoSectionsTest, TheRecordsSlideToTheArenaAndBackWithTheIndicatorOnlyWhileTheyMove) {
  InfoPopup* pop = Open(MakeRow<Ranking>("Rival", 1, {{11, 412000}}), nullptr, T::LeagueRanking);
  ASSERT_NE(pop, nullptr);
  InfoRecordView& view = *pop->infoRecord;
  ASSERT_EQ(view.moveButtons.size(), 2u);
  auto* slide = static_cast<engine::RectTransform*>(view.rankingAnimation->transform());
  // The sliding object holds the two panels side by side, so half its width is one panel. A
  // negative x moves it left and brings the arena panel into view.
  const float away = -slide->sizeDelta().x / 2;  // one panel to the left
  // Button 0 goes to the arena and button 1 back to the records. The third move repeats the first,
  // to show that the slide can be played again after it has returned.
  const struct {
    size_t button;
    float to;
  } moves[] = {{0, away}, {1, 0}, {0, away}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.button);
    view.moveButtons[m.button]->onClick().Invoke();
    Frame(2);
    EXPECT_TRUE(LoadingIndicator::IsActive()) << "while the slide moves";
    Frame(30);  // half a second: the 0.3-second slide has played
    EXPECT_FALSE(LoadingIndicator::IsActive()) << "off once the slide has played";
    EXPECT_FLOAT_EQ(slide->anchoredPosition().x, m.to) << "the records stay slid";
  }
}

TEST_F(InfoSectionsTest, TheOfficialSectionTakesTheRowOfTheBetterBestRecordOrTheArenaWhileItIsShown) {
  // The league row's best song is of group 1, the arena row's of group 2;
  // neither names a known leader card, so the song's group is shown.
  const auto group1 = LocaleControl::GetString(3111), group2 = LocaleControl::GetString(3112);
  // For the own player the higher best score decides: 400000 against 400000 stays with the league,
  // 399999 against 400000 goes to the arena. For another player the view mode decides and the
  // scores do not, so the last two rows give the worse score to the row that must win: 400000
  // loses to 500000 yet is shown, and 300000 is shown over 400000.
  const struct {
    T type;
    int32_t leagueBest, arenaBest;
    bool arenaView;
    std::string group;
  } rows[] = {
      {T::Player, 400000, 400000, false, group1},        // a tie keeps the league row
      {T::Player, 399999, 400000, false, group2},
      {T::LeagueRanking, 500000, 400000, true, group2},  // another player while the arena is shown
      {T::LeagueRanking, 300000, 400000, false, group1},
  };
  for (const auto& r : rows) {
    // The mode is set before the popup opens because the providers read it when they fill the
    // sections.
    GameControl::SetLeagueViewMode(r.arenaView ? GameControl::LEAGUE_TYPE::Arena : GameControl::LEAGUE_TYPE::Weekly);
    InfoPopup* pop = Open(MakeRow<Ranking>("Rival", 1, {{11, r.leagueBest}}),
                          MakeRow<ArenaRanking>("Rival", 1, {{21, r.arenaBest}}), r.type);
    ASSERT_NE(pop, nullptr);
    const InfoOfficialView& view = *pop->infoOfficial;
    EXPECT_EQ(view.groupName->firstText->text(), r.group) << r.leagueBest << " " << r.arenaBest;
    EXPECT_FALSE(view.artistName->gameObject()->activeSelf());
    EXPECT_FALSE(view.themeName->gameObject()->activeSelf());
    EXPECT_EQ(view.groupHeader->text(), ViewControl::Text(40103002));
    pop->OnX();
    Frame();
  }
}

TEST_F(InfoSectionsTest, TheLeaderCardShowsItsGroupArtistAndThemeWithOrWithoutABestRecord) {
  // The own popup before any play this week: a row with a leader card and no
  // best record shows the card's group, emblem, artist and theme; with a
  // best record of another group's song the card still decides. Without a
  // card and a record only the headers and the empty card show.
  const auto group1 = LocaleControl::GetString(3111), group2 = LocaleControl::GetString(3112);
  // The group comes from the leader card if there is one, else from the best song, else it stays
  // hidden. Artist and theme come from the card alone, so they follow the card column while the
  // group and emblem follow the group column. The second row is the telling one: song 21 is of
  // group 2, but card 100 keeps group 1.
  const struct {
    const char* name;
    bool card;
    std::vector<RecordInfo> records;
    std::string group;
  } rows[] = {
      {"a leader card, no play this week", true, {}, group1},
      {"a leader card and a best song of group 2", true, {{21, 400000}}, group1},
      {"no card, a best song of group 2", false, {{21, 400000}}, group2},
      {"neither", false, {}, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto mine = MakeRow<Ranking>("Me", 0, r.records);
    if (r.card)
      mine->User->CardItem = std::make_shared<InventoryControl::CardItem>(CardControl::FindShared(100), CardGrade::C, 1);
    // An empty list is turned into no record at all, which is the state of a player who has not
    // played, so the provider has to cope with a null Record.
    if (r.records.empty()) mine->Record = nullptr;
    InfoPopup* pop = Open(mine, nullptr, T::Player);
    ASSERT_NE(pop, nullptr);
    const InfoOfficialView& view = *pop->infoOfficial;
    EXPECT_EQ(view.groupHeader->text(), ViewControl::Text(40103002));
    EXPECT_EQ(view.leaderCardHeader->text(), ViewControl::Text(40103001));
    EXPECT_EQ(Shown(view.groupName.get()), !r.group.empty());
    if (!r.group.empty()) {
      EXPECT_EQ(view.groupName->firstText->text(), r.group);
    }
    EXPECT_EQ(Shown(view.emblem.get()), !r.group.empty());
    EXPECT_EQ(Shown(view.artistName.get()), r.card);
    EXPECT_EQ(Shown(view.themeName.get()), r.card);
    if (r.card) {
      EXPECT_EQ(view.artistName->text(), LocaleControl::GetString(2101));
      EXPECT_EQ(view.themeName->text(), LocaleControl::GetString(1101));
    }
    // The provider is asked again directly because the picture's path is in its parameters and not
    // in a text of the view. The popup must still be open, as the provider works from the rows
    // given to Open.
    const InfoOfficialView::Param* p = InfoAssist::OnInfoOfficial(*pop->infoOfficial, T::Player);
    EXPECT_EQ(p->cardParams.photoPath != nullptr, r.card) << "the card's picture, or the empty card";
    pop->OnX();
    Frame();
  }
}

TEST_F(InfoSectionsTest, TheProfileShowsTheRowAndTheTrophyLightAboveTheThirdPlatinumClass) {
  // One class on the lit side and CLASS_P3 itself, which has no light: the bound is exclusive.
  const struct {
    LeagueWeeklyClass leagueClass;
    bool light;
  } classes[] = {{LeagueWeeklyClass::CLASS_M1, true}, {LeagueWeeklyClass::CLASS_P3, false}};
  for (const auto& c : classes) {
    LeagueControl::SetLeagueClass(c.leagueClass);
    // Only an arena row is given, while the view mode is still the weekly one from SetUp. The
    // profile must then fall back to the arena row and not show an empty player.
    InfoPopup* pop = Open(nullptr, MakeRow<ArenaRanking>("Arena Star", 1, {}, 3), T::LeagueRanking);
    ASSERT_NE(pop, nullptr);
    InfoBasicView& basic = *pop->infoBasic;
    const InfoBasicView::Param* p = InfoAssist::OnInfoBasic(basic, T::LeagueRanking);
    EXPECT_EQ(p->nickname, "Arena Star");
    EXPECT_EQ(p->specialUserCode, 3);  // the arena row's own code
    EXPECT_TRUE(p->isArena);
    EXPECT_EQ(p->trophyIndex, static_cast<int32_t>(c.leagueClass));
    EXPECT_EQ(p->useTrophyLight, c.light);
    EXPECT_FALSE(basic.btnEdit->gameObject()->activeSelf());
    pop->OnX();
    Frame();
  }
}

TEST_F(InfoSectionsTest, AnotherPlayersCardBookWithoutABestGroupShowsNone) {
  // An Info that exists but names no best group is not the same as no Info. The first gives the
  // text for no group and a badge of grade NON; the second, set further down, gives no badge
  // parameters at all.
  CardBookControl::SetOthersInfo(std::make_shared<CardBookControl::Info>());
  InfoPopup* pop = Open(MakeRow<Ranking>("Rival", 1, {}), nullptr, T::MusicRanking);
  ASSERT_NE(pop, nullptr);
  const InfoCardBookView::Param* p = InfoAssist::OnInfoCardBook(*pop->infoCardBook);
  EXPECT_EQ(p->header, ViewControl::Text(181101002));
  EXPECT_EQ(p->groupName, ViewControl::Text(180701001));
  ASSERT_TRUE(p->statusParams);
  EXPECT_EQ(p->statusParams->grade, static_cast<int32_t>(CardGrade::NON));
  // With no card book at all there is no badge.
  CardBookControl::SetOthersInfo(nullptr);
  EXPECT_FALSE(InfoAssist::OnInfoCardBook(*pop->infoCardBook)->statusParams);
}

TEST_F(InfoSectionsTest, AnEmptyRecordButtonOnlyPlaysTheSoundAndTheCardBookButtonIsTrackedByKind) {
  InfoPopup* pop = Open(MakeRow<Ranking>("Rival", 1, {}), nullptr, T::LeagueRanking);
  ASSERT_NE(pop, nullptr);
  // The handler is called directly because the button of an empty slot cannot be pressed. With no
  // record behind index 0 it must leave the popup open.
  InfoAssist::OnEventRecordButton(pop, 0);
  EXPECT_TRUE(pop->IsOpened());
  const struct {
    int32_t type;
    const char* label;
  } labels[] = {{0, "player"}, {1, "leagueRanking"}, {2, "musicRanking"}, {3, ""}};
  // Type 3 lies outside the enum and checks that an unknown kind gives an empty label.
  for (const auto& l : labels) EXPECT_EQ(InfoAssist::CardBookLabel(l.type), l.label);
  std::vector<bool> answers;
  pop = Open(MakeRow<Ranking>("Rival", 1, {}), nullptr, T::MusicRanking, &answers);
  ASSERT_NE(pop, nullptr);
  // The events are counted from here on, since opening popups or earlier tests may already have
  // added some.
  const int32_t before = TrackingControl::EventCount();
  // Pressing the real button runs the whole path: the click raises the card-book event, the
  // handler gets the popup's type, 2, in place of an index, and that becomes the label
  // musicRanking.
  pop->infoCardBook->btnCardBook->onClick().Invoke();
  EXPECT_EQ(TrackingControl::EventCount(), before + 1);
  EXPECT_EQ(TrackingControl::LastEvent().category, "04_flow");
  EXPECT_EQ(TrackingControl::LastEvent().parameter1, "musicRanking");
  EXPECT_EQ(TrackingControl::LastEvent().value1, 1);
  Frame();
  // Comparing the whole vector also proves that the callback ran exactly once.
  EXPECT_EQ(answers, std::vector<bool>{true});  // closed as OK
}

TEST(InfoSupportMailTest, TheBodyIsPercentEncodedWithSpacesAsPercentTwenty) {
  // The text holds two written line breaks, a backslash with n and a yen sign with n, and both
  // must become %0A. In the body the colon, plus and at sign are escaped and the full stop is
  // kept; the subject keeps its square brackets. A space becomes %20 in both, because a plus in a
  // mailto link would be read as a plus.
  const std::string url = InfoAssist::SupportMailUrl(
      "help@glint.example", "[GN] 문의", "Hello\\nWorld\xC2\xA5nEnd", "Linux 6.1", "PC", "1.2.3", "A B", "a+b@x.jp");
  EXPECT_EQ(url,
            "mailto:help@glint.example?subject=[GN]%20%EB%AC%B8%EC%9D%98&body="
            "Hello%0AWorld%0AEnd%0A"
            "OS%3ALinux%206.1%0ADeviceModel%3APC%0AVersion%3A1.2.3%0A"
            "Nickname%3AA%20B%0AUserCode%3Aa%2Bb%40x.jp%0A");
  EXPECT_EQ(InfoAssist::EscapeUrlBody("ゲーム"), "%E3%82%B2%E3%83%BC%E3%83%A0");
}

TEST_F(InfoSectionsTest, ALongGroupNameRunsOnlyInsideItsRoom) {
  CardBookControl::SetOthersInfo(std::make_shared<CardBookControl::Info>());
  InfoPopup* pop = Open(MakeRow<Ranking>("Rival", 999000, {{11, 500000}}), nullptr, T::LeagueRanking);
  ASSERT_NE(pop, nullptr);
  InfoCardBookView* book = pop->infoCardBook.get();
  ASSERT_TRUE(Shown(book));
  FlowTitle& name = *book->groupName;
  // The name is emptied first so that the room and the strip beside it can be recorded without
  // text. The later checks compare against these pixels.
  name.SetText("");
  // The room's corners on screen, scrolled into view; a strip just past its
  // right edge on the text's line is what the probe reads.
  engine::Vector3 low, high;
  bool inView = false;
  // Tries scroll positions from the top, 1, to the bottom, 0, and stops at the first where the
  // name is clear of the edges. The corners are taken again after each move, so low and high
  // belong to the position the scroller is left at.
  for (float at : {1.0f, 0.6f, 0.3f, 0.0f}) {
    pop->scroller->SetVerticalNormalizedPosition(at);
    Frame(3);
    engine::Vector3 corners[4];
    static_cast<engine::RectTransform*>(name.transform())->GetWorldCorners(corners);
    const engine::Canvas* canvas = name.gameObject()->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const engine::RenderCamera camera = engine::CanvasViewCamera(canvas->rootCanvas() ? *canvas->rootCanvas() : *canvas);
    low = camera.WorldToScreenPoint(corners[0]);
    high = camera.WorldToScreenPoint(corners[2]);
    inView = low.y > 40 && high.y < 560;  // clear of the popup's title and bottom edges
    if (inView) break;
  }
  ASSERT_TRUE(inView);
  // One row of pixels on the text's line: from `from` to `to` screen pixels
  // right of the room's left edge.
  auto row = [&](int from, int to) {
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    std::vector<engine::Color32> px;
    const int y = static_cast<int>((low.y + high.y) / 2);  // rows and screen points both count from the bottom
    for (int x = static_cast<int>(low.x) + from; x < static_cast<int>(low.x) + to; ++x) px.push_back(frame->GetPixel(x, y));
    return px;
  };
  // Compares colours without alpha. Strips of different length are never the same, even if their
  // common part matches.
  auto same = [](const std::vector<engine::Color32>& a, const std::vector<engine::Color32>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    return a.size() == b.size();
  };
  const int width = static_cast<int>(high.x - low.x);
  // Both strips keep two pixels away from the room's edge, where a smoothed glyph or a rounded
  // corner could change a pixel. The second reaches 60 pixels past the room, far enough to catch
  // text that is not clipped.
  const std::vector<engine::Color32> emptyRoom = row(2, width - 2), emptyPast = row(width + 2, width + 60);

  name.SetText("a group name far, far too long for the little room it is given in this popup");
  ASSERT_TRUE(name.IsAnimating());
  Frame(2);
  EXPECT_FALSE(same(row(2, width - 2), emptyRoom)) << "the name's start shows";
  EXPECT_TRUE(same(row(width + 2, width + 60), emptyPast)) << "nothing of it past the room";

  // Once it has run 300 units to the left, the room shows the name's middle
  // (a copy wrapped to the room's width would have left the room blank).
  const engine::Text& first = *name.firstText;
  // The frame limit ends the loop if the marquee stands still, so that the assertion below fails
  // and the test does not hang.
  for (int i = 0; i < 20000 && static_cast<const engine::RectTransform*>(first.transform())->anchoredPosition().x > -300; ++i)
    Frame(1);
  ASSERT_LE(static_cast<const engine::RectTransform*>(first.transform())->anchoredPosition().x, -300) << "the marquee moves";
  EXPECT_FALSE(same(row(2, width - 2), emptyRoom)) << "the name's middle shows";
  EXPECT_TRUE(same(row(width + 2, width + 60), emptyPast)) << "nothing of it past the room";
}

TEST_F(InfoSectionsTest, ALongNicknameIsCutAtItsRoomBeforeTheClassBadgeAtItsFullSize) {
  // The name's room ends where the class badge's picture (its trophy and
  // the light around it) begins; one row of pixels on the name's line from
  // the room's edge across the trophy, with a short name and with one far
  // longer than its room (one word, as a nickname with markup shown as
  // written is), shows nothing of the name past its room.
  const auto strip = [&](const std::string& name) {
    // The lambda returns a value, so ASSERT cannot be used in it. The null popup is reported with
    // EXPECT and an empty strip returned, which the size check at the end then rejects.
    InfoPopup* pop = Open(MakeRow<Ranking>(name, 1, {}), nullptr, T::LeagueRanking);
    EXPECT_NE(pop, nullptr);
    std::vector<engine::Color32> px;
    if (!pop) return px;
    Frame(3);
    const auto onScreen = [](const engine::Component& c) {
      engine::Vector3 corners[4];
      static_cast<const engine::RectTransform*>(c.transform())->GetWorldCorners(corners);
      const engine::Canvas* canvas = c.gameObject()->GetComponentInParent<engine::Canvas>();
      const engine::RenderCamera camera =
          engine::CanvasViewCamera(canvas->rootCanvas() ? *canvas->rootCanvas() : *canvas);
      return std::pair{camera.WorldToScreenPoint(corners[0]), camera.WorldToScreenPoint(corners[2])};
    };
    NickName& nick = *pop->infoBasic->nickname;
    const auto [nameLow, nameHigh] = onScreen(nick);
    const LeagueClassView& badge = *pop->infoBasic->leagueClass;
    const auto [lightLow, lightHigh] = onScreen(*badge.light->transform());
    const auto [trophyLow, trophyHigh] = onScreen(*badge.trophy);
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    const int y = static_cast<int>((nameLow.y + nameHigh.y) / 2);
    for (int x = static_cast<int>(nameHigh.x) + 1; x < static_cast<int>(trophyHigh.x); ++x)
      px.push_back(frame->GetPixel(x, y));
    // The light reaches further left than the trophy, so it sets the limit for the name's room.
    // Half a pixel is allowed for rounding in the projection.
    EXPECT_LE(nameHigh.x, lightLow.x + 0.5f) << "the name's room ends where the badge's picture begins";
    // The markup in the long name must appear as typed, so the text holds its escaped form.
    // Cutting is left to the drawing and does not shorten the string.
    EXPECT_EQ(nick.nickname[0]->text(), engine::EscapeRichText(name)) << "kept whole, only drawn cut";
    EXPECT_EQ(nick.nickname[0]->fontSize(), 28) << "not shrunk";
    pop->OnX();
    Frame();
    return px;
  };
  const std::vector<engine::Color32> bare = strip("Rin");
  const std::vector<engine::Color32> cut = strip("<color=#ff0000>Rival</color>_and_a_nickname_far_too_long");
  // Guards the comparison below, which would pass without checking a pixel if both strips were
  // empty.
  ASSERT_GT(bare.size(), 40u);
  ASSERT_EQ(cut.size(), bare.size());
  for (size_t i = 0; i < bare.size(); ++i)
    EXPECT_TRUE(cut[i].r == bare[i].r && cut[i].g == bare[i].g && cut[i].b == bare[i].b) << "over the trophy at " << i;
}

// The pictures are for looking at and their pixels are not compared; the test fails only if a
// popup does not open or a file cannot be written. The other player's name contains markup, so the
// picture shows how it is drawn.
TEST_F(InfoSectionsTest, Screenshots) {
  auto league = MakeRow<Ranking>("Me", 1234567, {{11, 412000}, {21, 390500}});
  auto arena = MakeRow<ArenaRanking>("Me", 800000, {{21, 400000}});
  InfoPopup* pop = Open(league, arena, T::Player);
  ASSERT_NE(pop, nullptr);
  Frame(30);
  Shot("info_player_top.png");
  for (float at : {0.75f, 0.4f, 0.0f}) {
    pop->scroller->SetVerticalNormalizedPosition(at);
    Frame(5);
    // The scroll position is part of the name, so the files end in 75, 40 and 0.
    Shot("info_player_" + std::to_string(static_cast<int>(at * 100)) + ".png");
  }
  pop->OnX();
  Frame(3);
  CardBookControl::SetOthersInfo(std::make_shared<CardBookControl::Info>());
  pop = Open(MakeRow<Ranking>("<b>Rival</b>", 999000, {{11, 500000}}), nullptr, T::LeagueRanking);
  ASSERT_NE(pop, nullptr);
  Frame(30);
  Shot("info_other_top.png");
  pop->scroller->SetVerticalNormalizedPosition(0.6f);
  Frame(5);
  Shot("info_other_middle.png");
  pop->scroller->SetVerticalNormalizedPosition(0);
  Frame(5);
  Shot("info_other_bottom.png");
}

}  // namespace
}  // namespace gn
