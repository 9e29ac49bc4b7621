// The ranking row view built from its template: rank marks, the rate text,
// scores and the no-record text, the reward box by place, a row without its
// frames, the reusable parameters, and the music ranking holder's button.

#include "features/result/rankings/ranking_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/logger.h"
#include "engine/ui/selectable.h"
#include "features/account/player/nick_name.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/account/player/profile.h"
#include "features/card_book/emblem.h"
#include "features/result/rankings/music_ranking_assist.h"
#include "features/result/rankings/music_ranking_popup.h"
#include "features/result/rankings/ranking.h"

namespace gn {
namespace {

using PLACE = RankingItem::PLACE;
using TYPE = RankingItem::TYPE;

// Builds one row under a fresh root for each test, then drives it in a fixed cycle: take the
// buffer from GetParam, set fields, call Refresh, and read back which objects are active and which
// texts and textures they hold. GetParam clears just part of the buffer, so place, rewards and
// rate carry over from one refresh to the next within a test. The later tests plant a marker
// texture first, which shows whether a refresh reached a widget. The last test hands the row to a
// holder as the source of a clone.
class RankingItemTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    // Must come before the row is built: the leader card is made from the small card template, and
    // the card checks below need it.
    RegisterCardWidgetTemplates();
    root_ = engine::GameObject::Create("Root");
    row_ = BuildRankingItem(*root_, "Row", engine::ui::Place::Center({880, 90}));
  }
  void TearDown() override {
    // Takes the row down with it, since the row is its child. This happens before the card world
    // closes, so no widget outlives the data it was built on.
    engine::Object::DestroyImmediate(root_);
    CardWorld::TearDown();
  }
  // Indexes the frames by the enum's value, so typeList has to stay in TYPE order. A test that
  // removes a frame must not ask for the one it removed.
  const RankingItem::DetailInfo& Frame(TYPE type = TYPE::None) const {
    return row_->typeList[static_cast<size_t>(type)];
  }
  // Reads the object's own flag and not its parents', so a reward icon can count as on while the
  // box around it is hidden. A null pointer counts as off, so a check for "off" also passes when
  // the part is absent.
  static bool On(const engine::GameObject* o) { return o && o->activeSelf(); }
  template <class T>
  static bool On(const engine::Ref<T>& r) {
    return r && r->gameObject()->activeSelf();
  }
  // A reference to a game object needs its own overload because the template above goes through
  // the component's gameObject().
  static bool On(const engine::Ref<engine::GameObject>& r) { return r && r->activeSelf(); }

  // A picture no refresh sets: a widget holding it was not refreshed.
  static std::shared_ptr<engine::Texture> Stale() {
    // One shared instance, so that tests can compare textures by pointer. The four pixels fill the
    // 2 by 2 size.
    static const auto texture = std::make_shared<engine::Texture>(2, 2, std::vector<engine::Color32>(4));
    return texture;
  }

  engine::GameObject* root_ = nullptr;
  RankingItem* row_ = nullptr;
};

TEST_F(RankingItemTest, TheRankMarkFollowsRankRateAndPlace) {
  struct Case {
    const char* name;
    PLACE place;
    int32_t rank;
    double rate;
    bool noRank, laurel, count;
    std::string text;  // the rank text when shown
  };
  // Ranks are 0-based and the text is 1-based with thousands separators: 999 reads "1,000". A rate
  // replaces the number only far down the list: with 12.5, rank 1000 still reads "1,001" while
  // rank 1500 reads as the percentage. A rate of 0 keeps the number, and a negative rank hides
  // laurel and count even when a rate is set.
  const std::vector<Case> cases = {
      {"first at world record", PLACE::WORLD_RECORD, 0, 0, false, true, true, "1"},
      {"first at result", PLACE::RANKING_RESULT, 0, 0, false, true, false, ""},
      {"third at world record", PLACE::WORLD_RECORD, 2, 0, false, true, true, "3"},
      {"a rate beyond the separation", PLACE::LOBBY_RANK_SUPER, 1500, 12.5, false, false, true, "12.5<size=20>%</size>"},
      {"999 with a rate", PLACE::LOBBY_RANK_SUPER, 999, 12.5, false, false, true, "1,000"},
      {"1000 with a rate", PLACE::LOBBY_RANK_SUPER, 1000, 12.5, false, false, true, "1,001"},
      {"no rate", PLACE::MUSIC_RANKING, 1500, 0, false, false, true, "1,501"},
      {"no rank", PLACE::MUSIC_RANKING, -1, 12.5, true, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the rank but keeps place and rate, so every case sets all three. Otherwise the 12.5
    // of one case would leak into the "no rate" case.
    RankingItem::Params& p = row_->GetParam();
    p.place = c.place;
    p.rank = c.rank;
    p.rate = c.rate;
    row_->Refresh(&p);
    const auto& f = Frame();
    EXPECT_EQ(On(f.noRanking), c.noRank);
    EXPECT_EQ(On(f.laurel), c.laurel);
    EXPECT_EQ(On(f.count), c.count);
    // The guard also keeps the index valid: just ranks 0 to 2 have a laurel sprite, and -1 would
    // turn into a huge index.
    if (c.laurel) {
      EXPECT_EQ(f.laurel->sprite(), f.laurelSprites[static_cast<size_t>(c.rank)]);
    }
    if (c.count) {
      EXPECT_EQ(f.count->text(), c.text);
    }
  }
}

TEST_F(RankingItemTest, FramesScoresAndTheFirstPlaceEffect) {
  RankingItem::Params& p = row_->GetParam();
  p.type = TYPE::My;
  p.rank = 0;
  p.is1stEffect = true;
  p.score = 1234567;
  p.nickname = "<color=red>Rin</color>";
  row_->Refresh(&p);
  // Exactly one frame may be on, the one whose index equals the type: My is 1.
  for (size_t i = 0; i < RankingItem::kTypeCount; ++i) EXPECT_EQ(On(row_->typeList[i].root), i == 1) << i;
  const auto& f = Frame(TYPE::My);
  EXPECT_TRUE(On(f.effect1stObj));
  EXPECT_EQ(f.score->text(), "1,234,567");
  EXPECT_FALSE(On(f.noRecord));
  // Another player's markup is shown as text.
  EXPECT_EQ(f.nickname->nickname[0]->text(), engine::EscapeRichText("<color=red>Rin</color>"));

  struct Case {
    int64_t score;
    std::string noRecord;
    bool showsScore;
    std::string text;
  };
  // The no-record text needs both a score of 0 and a text to show. With an empty text the 0 itself
  // is shown, and a score of 5 wins over the text "x".
  for (const Case& c : std::vector<Case>{{0, "No record", false, "No record"}, {0, "", true, "0"}, {5, "x", true, "5"}}) {
    SCOPED_TRACE(c.text);
    RankingItem::Params& q = row_->GetParam();
    q.score = c.score;
    q.noRecord = c.noRecord;
    row_->Refresh(&q);
    // GetParam has set the type back to None, so the plain frame is read. It has also cleared
    // is1stEffect, which is why the effect stays off although the rank is 0.
    const auto& g = Frame();
    EXPECT_EQ(On(g.score), c.showsScore);
    EXPECT_EQ(On(g.noRecord), !c.showsScore);
    EXPECT_EQ((c.showsScore ? g.score : g.noRecord)->text(), c.text);
    EXPECT_FALSE(On(g.effect1stObj));
  }
}

TEST_F(RankingItemTest, TheRewardBoxAndTheLeaderCardByPlace) {
  auto weekly = std::make_shared<LeagueWeeklyRewardData>();
  weekly->itemType = 6;
  weekly->quantity = 3;
  RankingItem::Params& p = row_->GetParam();
  p.place = PLACE::LOBBY_RANK;
  p.rewardInfo = weekly;
  row_->Refresh(&p);
  EXPECT_TRUE(On(row_->reward.parentObj));
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(On(row_->reward.rewardObj[i]), i == 2) << i;
  EXPECT_EQ(row_->reward.quantityText->text(), "X 3");
  EXPECT_FALSE(On(row_->card));

  // The buffer shares this record rather than copying it, so the change reaches the next refresh.
  // A quantity of 0 empties the text but leaves the icon on.
  weekly->quantity = 0;
  row_->Refresh(&row_->GetParam());
  EXPECT_TRUE(On(row_->reward.rewardObj[2]));
  EXPECT_EQ(row_->reward.quantityText->text(), "");

  // The cash codes and item kinds of the four icons; others show none.
  struct Cash {
    int32_t code;
    int icon;
  };
  // Calls the box directly, without a refresh. Codes 1 and 5 show no icon yet still write the
  // quantity. The list ends on such a code, so the icon found on after the arena refresh must have
  // been switched on by that refresh.
  for (const Cash& c : std::vector<Cash>{{2, 0}, {4, 1}, {6, 2}, {4833, 3}, {1, -1}, {5, -1}}) {
    row_->reward.SetReward(c.code, 12345);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(On(row_->reward.rewardObj[static_cast<size_t>(i)]), i == c.icon) << c.code;
    EXPECT_EQ(row_->reward.quantityText->text(), "X 12,345");
  }

  auto arena = std::make_shared<ArenaRewardData>();
  arena->itemCategory = static_cast<int16_t>(PaymentCategory::FREE_HEADPHONE);
  arena->rewardValue = 1000;
  // The weekly reward is still in the buffer here, so it is the place that makes the row read the
  // arena reward: 1,000 and not the weekly 0.
  RankingItem::Params& a = row_->GetParam();
  a.place = PLACE::LOBBY_RANK_ARENA;
  a.rewardArenaInfo = arena;
  row_->Refresh(&a);
  EXPECT_TRUE(On(row_->reward.rewardObj[2]));
  EXPECT_EQ(row_->reward.quantityText->text(), "X 1,000");
  EXPECT_TRUE(On(row_->card));

  // The world-record rows leave the box as it was; the other places hide it.
  row_->GetParam().place = PLACE::WORLD_RECORD;
  // This second GetParam clears the person again but keeps the place set just above.
  row_->Refresh(&row_->GetParam());
  EXPECT_TRUE(On(row_->reward.parentObj));
  row_->GetParam().place = PLACE::MUSIC_RANKING;
  row_->Refresh(&row_->GetParam());
  EXPECT_FALSE(On(row_->reward.parentObj));
  EXPECT_TRUE(On(row_->card));
}

TEST_F(RankingItemTest, GetParamClearsThePersonAndKeepsPlaceRewardsAndRate) {
  auto weekly = std::make_shared<LeagueWeeklyRewardData>();
  RankingItem::Params& p = row_->GetParam();
  p.place = PLACE::CHANGE_RANK;
  p.type = TYPE::Promote;
  p.isTransformRefresh = true;
  p.rewardInfo = weekly;
  p.rank = 4;
  p.rate = 2.5;
  p.nickname = "a";
  p.score = 9;
  p.noRecord = "n";
  p.specialUserCode = 3;
  p.is1stEffect = true;
  p.color = engine::Color::white();
  RankingItem::Params& again = row_->GetParam();
  // Both names refer to one buffer, so a reference kept from an earlier call sees its fields reset
  // by the next GetParam.
  EXPECT_EQ(&again, &p);
  EXPECT_EQ(again.place, PLACE::CHANGE_RANK);
  EXPECT_TRUE(again.isTransformRefresh);
  EXPECT_EQ(again.rewardInfo, weekly);
  EXPECT_EQ(again.rate, 2.5);
  EXPECT_EQ(again.type, TYPE::None);
  EXPECT_EQ(again.rank, 0);
  EXPECT_EQ(again.nickname, "");
  EXPECT_EQ(again.score, 0);
  EXPECT_EQ(again.noRecord, "");
  EXPECT_EQ(again.specialUserCode, 0);
  EXPECT_FALSE(again.is1stEffect);
  EXPECT_FALSE(again.color.has_value());

  // The rectangle reset.
  again.isTransformRefresh = true;
  // The row was built 880 by 90 around the centre, so the offsets expected below can only come
  // from the reset.
  row_->Refresh(&again);
  auto* rect = dynamic_cast<engine::RectTransform*>(row_->transform());
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->offsetMax(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->offsetMin(), engine::Vector2(0, -95));
  row_->Refresh(nullptr);  // nothing happens
}

TEST_F(RankingItemTest, ARowWithoutItsFramesLogsAndStillShowsCardAndReward) {
  std::vector<std::string> errors;
  const auto id = engine::Logger::AddListener([&](const std::string& text, const std::string&, engine::LogType type) {
    if (type == engine::LogType::Error) errors.push_back(text);
  });
  // Three frames instead of kTypeCount make Refresh log the error and skip the frames.
  row_->typeList.pop_back();
  row_->profile->face->SetTexture(Stale());
  auto weekly = std::make_shared<LeagueWeeklyRewardData>();
  weekly->itemType = 2;
  weekly->quantity = 7;
  RankingItem::Params& p = row_->GetParam();
  p.place = PLACE::LOBBY_RANK_ARENA;
  auto arena = std::make_shared<ArenaRewardData>();
  arena->itemCategory = static_cast<int16_t>(PaymentCategory::FREE_DIAMOND);
  arena->rewardValue = 7;
  p.rewardArenaInfo = arena;
  row_->Refresh(&p);
  // Removed before the first ASSERT, which may leave the test early: the listener holds a
  // reference to the local errors list.
  engine::Logger::RemoveListener(id);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(RankingItem::kFramesError), std::string::npos);
  EXPECT_EQ(row_->profile->face->texture(), row_->profile->faceTexture);  // the profile, without a picture
  EXPECT_TRUE(On(row_->card));
  EXPECT_TRUE(On(row_->reward.rewardObj[0]));
  EXPECT_EQ(row_->reward.quantityText->text(), "X 7");
}

TEST_F(RankingItemTest, ARowWithoutNicknameProfileOrCardShowsTheDefaults) {
  // A row that showed another player before.
  RankingItem::Params& before = row_->GetParam();
  before.nickname = "Rin";
  before.score = 900;
  row_->Refresh(&before);
  row_->profile->face->SetTexture(Stale());
  Frame().emblem->emblem->SetTexture(Stale());
  row_->card->photo->SetTexture(Stale());

  Ranking empty;
  empty.Rank = 4;
  // Uses its own parameters instead of the row's buffer, so the defaults seen below come from the
  // empty ranking and not from GetParam's clearing.
  const RankingItem::Params p = MusicRankingAssist::GetRankingItemData(empty, TYPE::None);
  row_->Refresh(&p);
  const auto& f = Frame();
  EXPECT_EQ(f.nickname->nickname[0]->text(), "");
  EXPECT_EQ(f.score->text(), "0");
  EXPECT_EQ(f.count->text(), "5");
  EXPECT_EQ(f.emblem->emblem->texture(), f.emblem->emblemTexture);
  EXPECT_EQ(row_->profile->face->texture(), row_->profile->faceTexture);
  // The card stays on without a card item and falls back to its default photo, so the previous
  // player's picture does not linger.
  EXPECT_TRUE(On(row_->card));
  EXPECT_EQ(row_->card->photo->texture(), row_->card->photoTexture);
}

TEST_F(RankingItemTest, TheHolderClonesItsRowOnceAndKeepsItsFirstCallback) {
  engine::GameObject* holderObject = engine::GameObject::Create("Holder");
  auto* holder = holderObject->AddComponent<MusicRankingItem>();
  holder->button = holderObject->AddComponent<engine::Button>();
  // The source row is switched off so that an active clone proves SetItem turned it on.
  row_->gameObject()->SetActive(false);
  holder->item = row_;
  std::vector<std::string> calls;
  RankingItem::Params p;
  p.score = 10;
  holder->SetItem(p, [&](engine::GameObject* o) { calls.push_back("first:" + o->name()); });
  ASSERT_TRUE(holder->IsInstantiate());
  RankingItem* made = holder->item.get();
  ASSERT_NE(made, row_);
  EXPECT_EQ(made->transform()->parent(), holderObject->transform());
  EXPECT_TRUE(made->gameObject()->activeSelf());
  p.score = 20;
  // The second call refreshes the existing clone with the new score, but the button keeps the
  // callback of the first call, so one click gives one entry.
  holder->SetItem(p, [&](engine::GameObject*) { calls.push_back("second"); });
  EXPECT_EQ(holder->item.get(), made);
  EXPECT_EQ(made->typeList[0].score->text(), "20");
  holder->button->onClick().Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"first:Holder"});
  // The holder is not under the fixture's root, so TearDown would not remove it. The clone goes
  // with it as its child.
  engine::Object::DestroyImmediate(holderObject);
}

}  // namespace
}  // namespace gn
