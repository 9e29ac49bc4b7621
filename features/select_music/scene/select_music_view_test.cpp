// The music selection view from its template: the difficulty buttons, the
// favourite switch, the deck spacing, the record and league boxes, and the
// sort animation's cool time on the manual clock.

#include "features/select_music/scene/select_music_view.h"

#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/device/test_support.h"
#include "engine/render/render_pipeline.h"
#include "engine/scene/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen_check.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/select_music/scene/select_music_view_template.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using V = SelectMusicView;

// Fixture that gives each test its own view, instantiated from the registered template rather than
// assembled by hand, so a change in the builder's wiring shows up here. Events raised by the view
// land in heard_, which starts empty for every test.
class ViewTest : public engine::ui_test::UiTest {
 protected:
  // The base fixture comes first, then folders and user data, then the templates, and the view
  // last.
  void SetUp() override {
    UiTest::SetUp();
    engine::Folders::SetFolders(folder_.File("data"));
    UserControl::Open(test::PlayerInDisplayLanguage());
    // Must run before the view is built: the builder looks up the small card template for each
    // deck slot and leaves the slot without a card when the lookup gives null, so cardList would
    // stay empty and the deck test could not index it.
    RegisterCardWidgetTemplates();
    RegisterSelectMusicTemplates();
    engine::GameObject* made = engine::Object::Instantiate(engine::Resources::Load(SelectMusicViewNames::kView));
    made->SetActive(true);
    view_ = made->GetComponent<V>();
    // Four kinds of event share one list, told apart by key. Binding follows the activation, so
    // whatever the view might raise while it wakes is not recorded.
    for (V::EVENT e : {V::EVENT::Difficult, V::EVENT::SortSelect, V::EVENT::FavoriteToggle, V::EVENT::Challenge})
      view_->BindEvent(e, [this](int32_t key, std::any payload) { heard_.push_back({key, payload}); });
  }
  // Undoes SetUp roughly in reverse. The folders keep pointing at the temporary directory until
  // the preferences are cleared and closed, and the base fixture goes last.
  void TearDown() override {
    UserControl::Close();
    engine::Preferences::DeleteAll();
    engine::Preferences::Close();
    engine::Folders::UseDefaultFolders();
    UiTest::TearDown();
  }
  static bool On(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
  // Plates then the standard and the challenge highlights, E N H each.
  std::vector<bool> Levels() const {
    // Reads nine objects, not twelve. The builder fills plates into the first set alone, so the
    // second set's easy, normal and hard are left out: On dereferences what it is given.
    std::vector<bool> out;
    const auto& a = view_->levelButtons[0];
    const auto& b = view_->levelButtons[1];
    for (const auto* o : {&a.easy, &a.normal, &a.hard, &a.easySelected, &a.normalSelected, &a.hardSelected,
                          &b.easySelected, &b.normalSelected, &b.hardSelected})
      out.push_back(On(*o));
    return out;
  }
  struct Heard {
    int32_t key;
    std::any payload;
  };

  engine::devtest::TempFolder folder_;
  V* view_ = nullptr;
  std::vector<Heard> heard_;
};

TEST_F(ViewTest, DifficultyButtonsRaiseOnlyOnceShownAndMarkChallengesApart) {
  view_->OnClickLevelButton(2);
  EXPECT_TRUE(heard_.empty()) << "no Difficult before the first RefreshDifficult";
  view_->RefreshDifficult(1, false);
  EXPECT_TRUE(heard_.empty());
  // Difficulty 1 in standard mode: the plates of 0 and 2 show, plate 1 gives way to its highlight
  // in the first set, and the challenge set stays dark.
  EXPECT_EQ(Levels(), (std::vector<bool>{true, false, true, false, true, false, false, false, false}));
  view_->OnClickLevelButton(0);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].key, static_cast<int32_t>(V::EVENT::Difficult));
  // any_cast throws unless the stored type matches exactly, so the payload has to stay an int32_t
  // holding the button's index.
  EXPECT_EQ(std::any_cast<int32_t>(heard_[0].payload), 0);

  view_->RefreshDifficult(2, true);  // challenge mode: the second set's highlight, the first set's plates
  EXPECT_EQ(Levels(), (std::vector<bool>{true, true, false, false, false, false, false, false, true}));
}

TEST_F(ViewTest, TheFavouriteSwitchsLooksAndTheNovaLeague) {
  // Index 0 is the switch when off, 1 when on, 2 when it cannot be used; exactly one is expected
  // to show at a time.
  auto looks = [&] {
    std::vector<bool> out;
    for (const auto& o : view_->favoriteSelectCondition) out.push_back(On(o));
    return out;
  };
  // UpdateFavoriteToggle takes the on or off state from LoginControl, not from an argument, so the
  // state has to be set before each call. The arguments are whether the switch is usable and
  // whether to play the pop.
  LoginControl::SetIsFavoriteSort(false);
  view_->UpdateFavoriteToggle(true, false);
  EXPECT_EQ(looks(), (std::vector<bool>{true, false, false}));
  LoginControl::SetIsFavoriteSort(true);
  view_->UpdateFavoriteToggle(true, true);
  EXPECT_EQ(looks(), (std::vector<bool>{false, true, false}));
  // The builder adds an animation to looks 0 and 1 alone, so the indices of this list match the
  // looks and the unusable look has no entry.
  EXPECT_TRUE(view_->aniFavoriteSelectCondition[1]->isPlaying());
  view_->UpdateFavoriteToggle(false, false);
  EXPECT_EQ(looks(), (std::vector<bool>{false, false, true}));
  view_->OnFavoriteSort();
  EXPECT_TRUE(heard_.empty()) << "a disabled switch raises nothing";

  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
  ASSERT_TRUE(GameControl::IsGlintnovaLeague());
  view_->UpdateFavoriteToggle(true, false);
  EXPECT_EQ(looks(), (std::vector<bool>{false, false, true})) << "inert in the nova league";
  // The league mode is static and outlives the view, so it is put back for the tests that follow.
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
}

TEST_F(ViewTest, SortChoicesAndTheFavouriteSwitchWaitForTheSortAnimation) {
  // Enables the switch first. A disabled one raises nothing anyway, and the silence checked below
  // would then prove nothing about the cool time.
  view_->UpdateFavoriteToggle(true, false);
  view_->DoSortAnimation();
  EXPECT_TRUE(view_->IsSortAnimationCoolTime());
  EXPECT_TRUE(view_->IsTouchLockActive());
  view_->OnSortChange(2);
  view_->OnFavoriteSort();
  EXPECT_TRUE(heard_.empty()) << "ignored during the cool time";
  Frame(60);
  view_->DoSortAnimation();  // planned again: the release moves 3 s on
  // At 60 frames a second this is 210 frames, or 3.5 s, after the first start but 150 frames, or
  // 2.5 s, after the second. A release still tied to the first start would have come by now.
  Frame(150);
  EXPECT_TRUE(view_->IsSortAnimationCoolTime()) << "2.5 s after the second start";
  // Brings the total to 190 frames, about 3.17 s after the second start. The list has no slots in
  // this test, so the time limit has to do the release.
  Frame(40);
  EXPECT_FALSE(view_->IsSortAnimationCoolTime()) << "released at the latest after 3 s";
  EXPECT_FALSE(view_->IsTouchLockActive());
  view_->OnSortChange(2);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(std::any_cast<int32_t>(heard_[0].payload), 2);
  view_->OnFavoriteSort();
  EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(ViewTest, DeckSlotsAndGradeAndTheme) {
  SelectMusicInfoView& info = *view_->InfoView();
  SelectMusicInfoView::Params p;
  p.memberCount = 6;
  p.cardParams.resize(6);
  // Gives the tiers 0, 1, 2, 3, 4, 0, so neighbouring cards differ and a card drawn from the wrong
  // record is noticed.
  for (int32_t i = 0; i < 6; ++i) p.cardParams[static_cast<size_t>(i)].tier = i % 5;
  info.Refresh(&p);
  // A small card in every slot; the members' cards drawn from their records.
  ASSERT_EQ(info.cardList.size(), info.cardBaseList.size());
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(info.cardList[i]->paramBuffer().tier, static_cast<int32_t>(i % 5)) << i;
    EXPECT_TRUE(info.cardList[i]->gameObject()->activeInHierarchy()) << i;
  }
  // The card is a child of its slot, so hiding slot 6 hides it too; activeInHierarchy sees that,
  // where activeSelf would report the card's own flag.
  EXPECT_FALSE(info.cardList[6]->gameObject()->activeInHierarchy());
  // Six members stand 64 apart, which puts the last at 320.
  EXPECT_FLOAT_EQ(info.cardBaseList[5]->localPosition().x, 5 * 64.0f);
  EXPECT_TRUE(info.cardBaseList[5]->gameObject()->activeSelf());
  EXPECT_FALSE(info.cardBaseList[6]->gameObject()->activeSelf());
  EXPECT_EQ(info.grade->text(), "-");
  EXPECT_EQ(info.theme->text(), "-");
  EXPECT_FALSE(info.gradeLight->activeSelf());

  p.memberCount = 8;
  p.isGrade = true;
  p.gradeBonusSign = "+";
  p.gradeBonusValue = 12500;
  p.themeText = "Summer";
  info.Refresh(&p);
  // Eight members are packed closer, at 384 / 7 or about 54.86 apart, so that the last one stands
  // at 384.
  EXPECT_FLOAT_EQ(info.cardBaseList[7]->localPosition().x, 7 * 384.0f / 7);
  EXPECT_FLOAT_EQ(info.cardBaseList[1]->localPosition().x, 384.0f / 7);
  EXPECT_EQ(info.grade->text(), "+12,500");
  EXPECT_TRUE(info.gradeLight->activeSelf());
  EXPECT_EQ(info.theme->text(), "Summer");

  // Null stands for no deck: the card row is hidden and the button stops responding.
  info.Refresh(nullptr);
  EXPECT_FALSE(info.cardListBase->activeSelf());
  EXPECT_FALSE(info.button->interactable());
}

TEST_F(ViewTest, RecordBoxAndLeagueBox) {
  SelectMusicRecordView& world = *view_->WorldRecordView();
  SelectMusicRecordView::Params p;
  // A non-empty text here selects the no-record line in place of the score; clearing it below
  // brings the score back, with zero shown as "0".
  p.noRecord = "NO RECORD";
  p.nickname = "<color=red>Mallory</color>";
  world.Refresh(p);
  EXPECT_TRUE(world.noRecord->gameObject()->activeSelf());
  EXPECT_FALSE(world.score->gameObject()->activeSelf());
  EXPECT_FALSE(world.nickname->supportRichText()) << "another player's name is plain text";
  p.noRecord.clear();
  world.Refresh(p);
  EXPECT_EQ(world.score->text(), "0");
  p.score = 1234567;
  world.Refresh(p);
  EXPECT_EQ(world.score->text(), "1,234,567");

  world.ShowLoading();
  Frame(40);
  EXPECT_GE(world.SpinnerAngle(), 0);
  EXPECT_LT(world.SpinnerAngle(), 360);
  // 40 turns make -400 degrees, which wraps into the range from 0 to 360 as 320.
  EXPECT_FLOAT_EQ(world.SpinnerAngle(), 360 - 400 + 360);  // 40 turns of 10 degrees, clockwise

  SelectMusicLeagueView& league = *view_->LeagueView();
  const TimeSpan t = TimeSpan::FromSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5.4);
  league.UpdateRemainingTime(t);
  EXPECT_EQ(league.RemainingTime()->text(), "02:03:04:05");
  // Days, hours, minutes and whole seconds are shown, so 5.4 and 5.9 both read 05 and the text is
  // left alone. The next call, at 4 seconds, is the second write.
  league.UpdateRemainingTime(TimeSpan::FromSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5.9));
  EXPECT_EQ(league.RemainingTimeWrites(), 1) << "the same shown values write nothing";
  league.UpdateRemainingTime(TimeSpan::FromSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 4));
  EXPECT_EQ(league.RemainingTime()->text(), "02:03:04:04");
  EXPECT_EQ(league.RemainingTimeWrites(), 2);
}

// Both start buttons are built at the same place and size, so exactly one may be active while the
// view is shown, and neither after Hide.
TEST_F(ViewTest, ShowPicksTheStartButtonByTheMode) {
  GameControl::SetSelectedRehearsal(Rehearsal::REHEARSAL);
  view_->Show();
  EXPECT_TRUE(view_->BtnRehearsalStart()->gameObject()->activeSelf());
  EXPECT_FALSE(view_->BtnStart()->gameObject()->activeSelf());
  GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
  view_->Show();
  EXPECT_FALSE(view_->BtnRehearsalStart()->gameObject()->activeSelf());
  EXPECT_TRUE(view_->BtnStart()->gameObject()->activeSelf());
  view_->Hide();
  EXPECT_FALSE(view_->SlotView()->gameObject()->activeSelf());
  EXPECT_FALSE(view_->BtnStart()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

TEST_F(ViewTest, TheSortAnimationReleasesTheCoverWhenTheLastCellEnds) {
  using Cell = SelectMusicSlotCellView;
  SelectMusicSlotView& list = *view_->SlotView();
  list.SetSlot(
      12,
      [](Cell& cell, int32_t i) {
        // The callback fills the parameter object that the cell itself holds and returns its
        // address, so the pointer does not refer to a local. Cells 0, 3, 6 and 9 become headers.
        Cell::Param& p = cell.GetParam();
        p.type = i % 3 == 0 ? Cell::TYPE::Header : Cell::TYPE::Music;
        return &p;
      },
      SelectMusicSlotView::EVENT::Slot);
  Frame();
  const auto* rect = dynamic_cast<engine::RectTransform*>(list.transform());
  // The shift is measured against the position the list starts from, so the test does not depend
  // on where the template places it.
  const float home = rect->anchoredPosition().x;
  view_->DoSortAnimation();
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, home + 2000) << "out of view until the cells start";
  Frame();
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, home);
  Frame();
  // The counter is static and goes up for each cell whose animation is under way; a lower bound is
  // enough, as the exact number depends on how many cells are in view.
  EXPECT_GT(SelectMusicView::sortAnimationCount, 3);
  EXPECT_TRUE(view_->IsTouchLockActive());
  // Every cell is done within 0.6 s and these frames last 1 s, so a release seen here cannot come
  // from the 3 s limit.
  Frame(60);  // the clips are 0.3 s, the last delay under 0.3 s
  EXPECT_FALSE(view_->IsTouchLockActive()) << "released by the last cell, before the 3 s";
  EXPECT_EQ(SelectMusicView::sortAnimationCount, 0);
}

// The music selection as a player sees it on a 1280 x 720 screen: the
// controls in their two rows below the top bar (which ends 96 units below the
// top), none running into another, the list below them, and their texts,
// the monthly record's caption and the deck's theme name among them, whole
// and readable: the screen check finds nothing.
class ViewLayoutTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    engine::Screen::SetSize(1280, 720);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1280, 720));
  }
  // Gives a component's rectangle in screen pixels, with y growing upwards. A failed conversion is
  // reported as a test failure and yields the default rectangle.
  static engine::Rect OnScreen(const engine::Component* c) {
    engine::Rect r;
    EXPECT_TRUE(engine::ScreenRectOf(dynamic_cast<const engine::RectTransform*>(c->transform()), r));
    return r;
  }
};

TEST_F(ViewLayoutTest, TheControlsStayBelowTheTopBarApartFromEachOtherAndAboveTheListWithTheirTextsWhole) {
  // The texts go in before the frames and the check, so that what is measured is the layout with
  // real captions and not the template's empty labels.
  view_->ScoreView()->SetText("月間記録の達成スコア", "クリア");
  view_->ScoreView()->score->SetText("352,000");
  view_->sortTitle->SetText("並び替え");
  view_->sortName->SetText("新曲順");
  const char* sorts[4] = {"新曲順", "レベル順", "人気順", "名前順"};
  for (int i = 0; i < 4; ++i) view_->sortButtonTexts[static_cast<size_t>(i)]->SetText(sorts[i]);
  view_->InfoView()->theme->SetText("テーマボーナス II");
  view_->InfoView()->grade->SetText("S +10%");
  view_->groupName->SetText("スターライトガールズ");
  Frame(2);
  const std::vector<engine::ScreenFinding> findings = engine::ScreenCheck::Run();
  // Adds one non-fatal failure per finding, so a single run lists them all and the position checks
  // below still run.
  for (const auto& f : findings) ADD_FAILURE() << f.Line();

  // Nothing of the rows reaches into the top bar's 96 units (108 pixels here).
  const float scale = 720.0f / 640, barBottom = 720 - 96 * scale;
  const engine::Component* rows[] = {view_->btnBack.get(),   view_->toggle.get(), view_->ScoreView(),
                                     view_->ToggleRehearsal(), view_->sortTitle.get(),
                                     view_->sortButtonTexts[3].get()};
  // With 1.125 pixels to a unit, the bar's lower edge is at 720 - 108 = 612, and each top edge
  // must be at or under it; half a pixel is allowed for rounding.
  for (const engine::Component* c : rows) EXPECT_LE(OnScreen(c).yMax(), barBottom + 0.5f) << c->gameObject()->name();
  // The list starts below the sort row.
  const engine::Rect sortRow = OnScreen(view_->sortButtonTexts[0].get());
  EXPECT_LE(OnScreen(view_->SlotView()).yMax(), sortRow.yMin() + 0.5f);
  EXPECT_LE(OnScreen(view_->sortButtonTexts[3].get()).xMax(), OnScreen(view_->ToggleRehearsal()).xMin());
}

}  // namespace
}  // namespace gn
