// The card list's sections and rows, its taps, hiding and closing; the detail
// popup's contents hook; a card item's lock and countdown.

#include "features/card_book/ticket/select_card_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/popup_test_support.h"
#include "data/asset/asset_control.h"
#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/card_book/ticket/select_card_item.h"
#include "features/card_book/ticket/select_card_templates.h"
#include "foundation/date_time.h"

namespace gn {
namespace {

using engine::Vector2;
namespace ui = engine::ui;

// Dereferences the cast unchecked, so it takes only objects that have a RectTransform.
Vector2 At(engine::GameObject* go) {
  return dynamic_cast<engine::RectTransform*>(go->transform())->anchoredPosition();
}

// Opens the list with fixed measures and records what its callbacks report, so each test can
// compare positions, taps and results with plain numbers.
class SelectCardPopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterSelectCardTemplates();
  }
  void TearDown() override {
    // PlaySound and SelectSound are static, and a test's sound hook captures a local by reference;
    // left set, it would dangle in the next test.
    Popup::PlaySound = nullptr;
    Popup::SelectSound.clear();
    TimeControl::Reset();
    PersistentUiTest::TearDown();
  }

  // The list with 100 x 200 steps, the default header room, the header base at
  // -50 and an empty height of 300, opened with one section per entry.
  SelectCardPopup* OpenList(int32_t columns, const std::vector<int32_t>& sections, bool withCallback = true) {
    auto* pop = dynamic_cast<SelectCardPopup*>(Popup::Load(SelectCardPopup::kName));
    if (!pop) return nullptr;
    pop->itemColumnCount = columns;
    pop->itemInterval = {100, 200};
    pop->defaultContentsHeight = 300;
    pop->defaultArtistBasePosY = -50;
    pop->defaultItemBasePosY = -130;
    // Read before Open, because a completed build overwrites the height; the test without a
    // callback compares against this value.
    authoredHeight = pop->ContentsHeight();
    // One flag per item, true where a section begins: sections {2, 1} give true, false, true. The
    // item callback returns the opposite, since false is what starts a section.
    std::vector<bool> starts;
    for (int32_t count : sections)
      for (int32_t k = 0; k < count; ++k) starts.push_back(k == 0);
    auto p = std::make_shared<SelectCardPopup::Params>();
    p->itemCount = static_cast<int32_t>(starts.size());
    if (withCallback)
      p->createItemCallback = [starts](SelectCardPopup*, int32_t i, engine::GameObject*) { return !starts[i]; };
    p->createArtistCallback = [this](SelectCardPopup*, int32_t i, engine::GameObject*) { headerIndices.push_back(i); };
    p->profileClickedCallback = [this](SelectCardPopup* popup, int32_t i, engine::GameObject* item) {
      clicked = i;
      // Checks that the object handed over is the one stored under the same index, not merely that
      // the index is right.
      clickedItemMatches = item == popup->Items()[i].get();
    };
    // Counts result callbacks, so a test can tell that hiding and showing add none and closing
    // gives exactly one.
    pop->Open(p, [this](Popup*, Popup::Result&) { ++results; });
    return pop;
  }

  std::vector<int32_t> headerIndices;
  int32_t clicked = -1;
  bool clickedItemMatches = false;
  int32_t results = 0;
  float authoredHeight = 0;
};

// Compares every item and header position and the final height with values worked out by hand for
// several section layouts.
TEST_F(SelectCardPopupTest, ItemsFollowTheirSectionsAndOnlyCompletedRowsCountInTheHeight) {
  struct Case {
    const char* what;
    int32_t columns;
    std::vector<int32_t> sections;
    std::vector<Vector2> items;
    std::vector<float> headerY;
    float height;
  };
  // In "A 2, B 1" A's row is not full and adds nothing, so B starts at 234 and the height is 300 +
  // 234 = 534. In "A 3, B 1" the full row adds 200, so B starts at 434 and its header sits at -50
  // - 434 = -484. In the third case B's two items complete no row, so C starts at 200 + 2 * 234 =
  // 668.
  const std::vector<Case> cases = {
      {"A 2, B 1", 3, {2, 1}, {{0, 0}, {100, 0}, {0, -234}}, {-50, -50 - 234}, 300 + 234},
      {"A 3, B 1", 3, {3, 1}, {{0, 0}, {100, 0}, {200, 0}, {0, -(200 + 234)}}, {-50, -50 - 434}, 300 + 200 + 234},
      {"A 4, B 2, C 1", 3, {4, 2, 1},
       {{0, 0}, {100, 0}, {200, 0}, {0, -200}, {0, -434}, {100, -434}, {0, -668}},
       {-50, -484, -718}, 300 + 200 + 2 * 234},
      {"one full row", 3, {3}, {{0, 0}, {100, 0}, {200, 0}}, {-50}, 300 + 200},
      {"no wrapping at 0 columns", 0, {4}, {{0, 0}, {100, 0}, {200, 0}, {300, 0}}, {-50}, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's list keeps growing across cases, so it must be emptied before each popup is
    // opened.
    headerIndices.clear();
    SelectCardPopup* pop = OpenList(c.columns, c.sections);
    ASSERT_NE(pop, nullptr);
    Frame(2);
    ASSERT_EQ(pop->Items().size(), c.items.size());
    for (size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(At(pop->Items()[i].get()), c.items[i]) << "item " << i;
      EXPECT_EQ(pop->Items()[i]->name(), std::to_string(i));
    }
    ASSERT_EQ(pop->ArtistItems().size(), c.headerY.size());
    // Index of the first item of section h; headers are named and reported by that index, not by
    // their own position. Sections {4, 2, 1} give 0, 4 and 6.
    int32_t first = 0;
    for (size_t h = 0; h < c.headerY.size(); ++h) {
      engine::GameObject* header = pop->ArtistItems()[h].get();
      EXPECT_EQ(At(header), (Vector2{0, c.headerY[h]})) << "header " << h;
      EXPECT_EQ(header->name(), "EachArtist" + std::to_string(first));
      EXPECT_EQ(headerIndices[h], first);
      first += c.sections[h];
    }
    EXPECT_FLOAT_EQ(pop->ContentsHeight(), c.height);
    // The item base must be back at its default y of -130 whatever the number of rows.
    EXPECT_FLOAT_EQ(At(pop->itemBase.get()).y, -130);
    pop->Close();
    Frame(2);
  }
}

// OnBuild returns before it sizes the item list or sets the height, so the template's own height
// must remain instead of the 300 set by OpenList.
TEST_F(SelectCardPopupTest, WithoutAnItemCallbackNothingIsBuiltAndTheHeightStays) {
  SelectCardPopup* pop = OpenList(3, {2, 1}, false);
  ASSERT_NE(pop, nullptr);
  Frame(2);
  EXPECT_TRUE(pop->Items().empty());
  EXPECT_TRUE(pop->ArtistItems().empty());
  EXPECT_FLOAT_EQ(pop->ContentsHeight(), authoredHeight);
  // Guards the comparison above from passing merely because both heights are zero.
  EXPECT_GT(authoredHeight, 0);
}

// Follows one popup through a tap, hiding and showing, and closing, with Refs held from outside to
// see the objects go.
TEST_F(SelectCardPopupTest, ATapNamesItsItemHidingKeepsTheResultAndClosingDestroysTheItems) {
  std::vector<std::string> sounds;
  Popup::SelectSound = AssetControl::SOUND_SELECT;
  Popup::PlaySound = [&](std::string_view s) { sounds.emplace_back(s); };
  SelectCardPopup* pop = OpenList(3, {2, 2});
  ASSERT_NE(pop, nullptr);
  Frame(2);
  // Item 3 is the second card of the second section, so its index differs from its place in the
  // section. Header 1 is named "EachArtist2", which is no index.
  engine::Ref<engine::GameObject> item(pop->Items()[3].get());
  engine::Ref<engine::GameObject> header(pop->ArtistItems()[1].get());
  pop->OnClickItem(item.get());
  EXPECT_EQ(clicked, 3);
  EXPECT_TRUE(clickedItemMatches);
  EXPECT_EQ(sounds, std::vector<std::string>{AssetControl::SOUND_SELECT});
  // Reset so that a callback wrongly made for the header would show.
  clicked = -1;
  pop->OnClickItem(header.get());
  EXPECT_EQ(clicked, -1) << "a name that is no item index calls nothing";

  // The result is set before hiding; Hide and Show must neither clear it nor close the popup.
  pop->SetIsOK(true);
  pop->Hide();
  pop->Show();
  EXPECT_TRUE(pop->IsOK());
  EXPECT_TRUE(pop->IsOpened());

  pop->Close();
  // The Refs are checked after some frames, as destroyed objects need not be gone when Close
  // returns.
  Frame(3);
  EXPECT_EQ(results, 1);
  EXPECT_TRUE(pop->Items().empty());
  EXPECT_TRUE(pop->ArtistItems().empty());
  EXPECT_FALSE(item);
  EXPECT_FALSE(header);
}

// Covers both outcomes of the search for the "Contents" child: found in the regular template, and
// absent from one made for this test.
TEST_F(SelectCardPopupTest, TheDetailHandsItsContentsToTheCallback) {
  auto p = std::make_shared<SelectCardDetailPopup::Params>();
  engine::GameObject* got = nullptr;
  p->createItemCallback = [&](SelectCardDetailPopup*, engine::GameObject* contents) { got = contents; };
  auto* pop = dynamic_cast<SelectCardDetailPopup*>(Popup::Load(SelectCardDetailPopup::kName));
  ASSERT_NE(pop, nullptr);
  pop->Open(p);
  Frame(2);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->name(), "Contents");
  pop->Close();
  Frame(2);
  // Cleared so that the pointer from the first popup cannot hide a missing or an unwanted call in
  // the second half.
  got = nullptr;
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + "Custom/Test_SelectCard_Bare",
                                      [](engine::GameObject& root) {
                                        auto* bare = root.AddComponent<SelectCardDetailPopup>();
                                        BuildPopupFrame(root, *bare, true);
                                        // Renaming the child makes the search by name fail while
                                        // the rest of the popup frame stays normal.
                                        bare->contentsBase->SetName("Body");
                                      });
  pop = dynamic_cast<SelectCardDetailPopup*>(Popup::Load("Custom/Test_SelectCard_Bare"));
  ASSERT_NE(pop, nullptr);
  // The same parameters are used again, so the callback is present and only the child's name can
  // prevent the call.
  pop->Open(p);
  Frame(2);
  EXPECT_EQ(got, nullptr) << "no contents, no call";
}

// Puts a SelectCardItem on a bare object with a button, a lock and a text, and drives it with a
// server time set by hand and frames run one by one.
class SelectCardItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = engine::GameObject::Create("root");
    ui::SetPlace(*root_, ui::Place::Center({200, 200}));
    item_ = root_->AddComponent<SelectCardItem>();
    item_->baseButton = root_->AddComponent<engine::Button>();
    engine::GameObject* lock = ui::MakeChild(*root_, "Lock", ui::Place::Fill());
    // The lock starts hidden, so a visible lock proves that the item switched it on.
    lock->SetActive(false);
    item_->lockObject = lock;
    item_->remainText = ui::MakeText(*lock, "Remain", ui::Place::Fill(), {}, "");
    // The clock is set last in SetUp, but before any test computes an opening date from it.
    SetNow(kNowMs);
  }
  void TearDown() override { TimeControl::Reset(); }
  static void SetNow(int64_t ms) {
    TimeControl::SetServerTime(ms);
    TimeControl::Update();
  }
  std::string Shown() const { return std::string(item_->remainText->text()); }
  bool Pressable() const { return item_->baseButton->interactable(); }
  bool LockShown() const { return item_->lockObject->activeSelf(); }

  static constexpr int64_t kNowMs = 1'798'000'000'000;  // late 2026
  // 1 day, 2 hours, 3 minutes and 4 seconds, or 93,784,000 ms: every part of the countdown
  // differs, so swapped fields would show.
  static constexpr int64_t kAwayMs = ((24 + 2) * 3600 + 3 * 60 + 4) * 1000;
  engine::ManualEngine engine_{60};
  engine::GameObject* root_ = nullptr;
  SelectCardItem* item_ = nullptr;
};

TEST_F(SelectCardItemTest, ALockedCardCountsDownAndOpensAfterItsTime) {
  const DateTime opening = TimeControl::CurrentTime().AddMilliseconds(kAwayMs);
  item_->UpdateLock(opening, "{0} days {1}");
  // The text is already there before a frame has run, because UpdateLock refreshes at once.
  EXPECT_EQ(Shown(), "1 days 02:03:04");
  EXPECT_FALSE(Pressable());
  EXPECT_TRUE(LockShown());

  // 1.5 s remain, and the part below a whole second is cut off, so the text reads 00:00:01.
  SetNow(kNowMs + kAwayMs - 1500);
  engine_.RunFrames(1);
  EXPECT_FALSE(Pressable());
  EXPECT_EQ(Shown(), "0 days 00:00:01");
  // One second past the opening the remaining time is negative, and a single frame must unlock the
  // button and hide the lock.
  SetNow(kNowMs + kAwayMs + 1000);
  engine_.RunFrames(1);
  EXPECT_TRUE(Pressable());
  EXPECT_FALSE(LockShown());
}

// MinValue lies before any current time, so the item is open from the first refresh and never
// reaches the formatting step.
TEST_F(SelectCardItemTest, ACardNeverLockedIsAlwaysPressable) {
  item_->UpdateLock(DateTime::MinValue, "{0} {1}");
  engine_.RunFrames(2);
  EXPECT_TRUE(Pressable());
  EXPECT_FALSE(LockShown());
  EXPECT_EQ(item_->RemainFormats(), 0);
}

// Checks the cost of the countdown as well as its text: no allocation while the second stands
// still, and one rebuild for each new second.
TEST_F(SelectCardItemTest, TheCountdownIsRebuiltOnlyWhenTheShownSecondChanges) {
  item_->UpdateLock(TimeControl::CurrentTime().AddMilliseconds(kAwayMs), "{0} {1}");
  const int32_t first = item_->RemainFormats();
  {
    // The server time is not set again during these frames, so each refresh should stop at the
    // comparison with the second already shown.
    engine::test::AllocationCounter count;
    engine_.RunFrames(60);
    EXPECT_EQ(count.Count(), 0);
  }
  EXPECT_EQ(item_->RemainFormats(), first);
  // 60 frames a quarter second apart: one text per second shown.
  const DateTime opening = item_->OpeningDate();
  // Starts with the second already on display; it was formatted before `first` was read, hence the
  // minus one in the count below.
  std::set<int64_t> seconds = {(opening - TimeControl::CurrentTime()).Ticks() / kTicksPerSecond};
  // Sixty steps of 250 ms cover 15 s, so about four frames fall on each shown second.
  for (int k = 1; k <= 60; ++k) {
    SetNow(kNowMs + 250 * k);
    engine_.RunFrames(1);
    seconds.insert((opening - TimeControl::CurrentTime()).Ticks() / kTicksPerSecond);
  }
  EXPECT_GE(seconds.size(), 15u);
  EXPECT_EQ(item_->RemainFormats() - first, static_cast<int32_t>(seconds.size()) - 1);
  // 02:03:04 less 15 s is 02:02:49; the last digit is left open, so a small drift of the clock
  // does not fail the test.
  EXPECT_EQ(Shown().rfind("1 02:02:4", 0), 0u) << Shown();
}

}  // namespace
}  // namespace gn
