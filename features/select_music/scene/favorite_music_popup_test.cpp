// The sort and filter popup: the tab and buttons it opens on, the highlight
// across tab changes, what OK reports, and a kind it does not know.

#include "features/select_music/scene/favorite_music_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/card/card_test_support.h"

namespace gn {
namespace {

using Pop = FavoriteMusicPopup;

// Fixture for tests that open the real popup through ViewControl. It registers the template and
// fills a locale table whose texts spell out their own codes, so a test can tell from a button's
// text which kind and index it was made for. What the popup's callbacks deliver ends up in result
// and closes.
class FavoriteMusicPopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterFavoriteMusicPopupTemplate();
    // Every button text reads "T" and its code.
    std::string rows;
    // The codes follow the popup's numbering: kind 3 and index 2 give 120805000 + 300 + 2 =
    // 120805302, which reads "T120805302".
    for (int32_t kind = 0; kind < 4; ++kind)
      for (int32_t i = 0; i < Pop::sortTypeOfSize[static_cast<size_t>(kind)]; ++i) {
        const std::string code = std::to_string(Pop::kButtonTextBase + 100 * kind + i);
        // The comma goes in front of each row but the first, which keeps the joined rows a valid
        // JSON array. The same text in the three languages makes the checks independent of the
        // current language.
        rows += std::string(rows.empty() ? "" : ",") + R"({"code":)" + code + R"(,"koKR":"T)" + code +
                R"(","enUS":"T)" + code + R"(","esES":"T)" + code + R"("})";
      }
    cardtest::Locales("[" + rows + "]");
  }
  // The popups close first, while the locale table their texts come from is still open.
  void TearDown() override {
    Popup::CloseAll(true);
    Storage<int32_t, LocaleData>::Close();
    PersistentUiTest::TearDown();
  }

  // Opens the popup and runs one frame. Gives null when nothing opened or the popup is of another
  // type. The callbacks write into the fixture, so result changes only when a popup reports back.
  Pop* Open(int32_t sortType, Pop::SORT_TYPE kind, bool isSameType) {
    auto p = std::make_shared<Pop::Params>();
    p->tabNames = {"SORT", "FILTER"};
    p->sortType = sortType;
    p->sortPopupType = static_cast<int32_t>(kind);
    p->isSameType = isSameType;
    p->isClose = [this] {
      // Counts the OK presses. The answer is false on purpose: the popup still has to close and
      // report.
      ++closes;
      return false;
    };
    Popup* pop = ViewControl::OpenPopup(Pop::kName, p, [this](Popup*, Popup::Result& r) {
      // The result arrives as a reference to the base type, so it is copied out for checks after
      // the popup is gone. A result of another type leaves result empty and fails the has_value
      // checks.
      const auto* mine = dynamic_cast<Pop::Result*>(&r);
      result = mine ? std::optional<Pop::Result>(*mine) : std::nullopt;
    });
    Frame();
    return dynamic_cast<Pop*>(pop);
  }
  // The index of the highlighted button, -1 for none.
  static int32_t Highlighted(const Pop& pop) {
    // Also checks that each button shows exactly one of its two looks. With several lit, the last
    // index would be returned.
    int32_t lit = -1;
    for (size_t i = 0; i < pop.SortTypes().size(); ++i) {
      const auto& s = pop.SortTypes()[i];
      EXPECT_NE(s.selectedObj->activeSelf(), s.normalObj->activeSelf()) << "button " << i;
      if (s.selectedObj->activeSelf()) lit = static_cast<int32_t>(i);
    }
    return lit;
  }
  // Invokes the click event directly, without a touch position; at() throws if the tab shown has
  // no button of that index.
  static void Tap(const Pop& pop, size_t index) { pop.SortTypes().at(index).button->onClick().Invoke(); }
  static void Ok(Pop& pop) { pop.btnOk.button->onClick().Invoke(); }

  // Open does not clear this, so a test that opens several popups and reads the result has to
  // reset it in between.
  std::optional<Pop::Result> result;
  int closes = 0;
};

TEST_F(FavoriteMusicPopupTest, OpensOnTheTabAndButtonsOfTheCurrentChoice) {
  struct Row {
    int32_t sortType;
    Pop::SORT_TYPE kind;
    Pop::ORDER_TYPE tab;
    size_t buttons;
    int32_t lit;
  };
  // The lit index is the number minus 100 times the kind: 301 in kind 3 lights button 1, while 104
  // lies outside 0 to 5 of kind 0 and lights none.
  const Row rows[] = {
      {301, Pop::SORT_TYPE::GROUP_FILTER, Pop::ORDER_TYPE::FILTER, 3, 1},
      {2, Pop::SORT_TYPE::MUSIC_SORT, Pop::ORDER_TYPE::SORT, 6, 2},
      {201, Pop::SORT_TYPE::GROUP_SORT, Pop::ORDER_TYPE::SORT, 2, 1},
      // The sort button pressed while a song filter is on: the sorts, none lit.
      {104, Pop::SORT_TYPE::MUSIC_SORT, Pop::ORDER_TYPE::SORT, 6, -1},
      {3, Pop::SORT_TYPE::MUSIC_FILTER, Pop::ORDER_TYPE::FILTER, 6, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sortType);
    Pop* pop = Open(row.sortType, row.kind, true);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->SelectedType(), row.tab);
    ASSERT_EQ(pop->SortTypes().size(), row.buttons);
    const auto kind = static_cast<int32_t>(row.kind);
    for (size_t i = 0; i < row.buttons; ++i) {
      const Pop::SortType& button = pop->SortTypes()[i];
      EXPECT_EQ(button.button->gameObject()->name(), std::to_string(i));
      const std::string text = "T" + std::to_string(Pop::kButtonTextBase + 100 * kind + static_cast<int32_t>(i));
      EXPECT_EQ(button.normalText->text(), text);
      EXPECT_EQ(button.selectedText->text(), text);
    }
    EXPECT_EQ(Highlighted(*pop), row.lit);
    // The tab shown looks chosen, the other does not.
    const size_t shown = row.tab == Pop::ORDER_TYPE::FILTER ? 1 : 0;
    // There are two tabs, so 1 - shown is the index of the other one.
    EXPECT_TRUE(pop->tabButtons[shown].selected->activeSelf());
    EXPECT_FALSE(pop->tabButtons[1 - shown].selected->activeSelf());
    // The popup is closed and a frame run before the next row opens its own.
    pop->Close();
    Frame();
  }
}

TEST_F(FavoriteMusicPopupTest, OkReportsTheHighlightedNumberAndWhetherItDiffersFromTheOpeningOne) {
  struct Row {
    const char* name;
    bool isSameType;
    int tap;  // a button of the opening tab, -1 none
    bool changed;
    int32_t sortType;
  };
  // In the second row the number stays 3 and still counts as changed, because the popup was opened
  // for a kind other than that of the current choice.
  const Row rows[] = {
      {"unchanged", true, -1, false, 3},
      {"unchanged, another kind", false, -1, true, 3},
      {"another sort", true, 5, true, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Without the reset, a row whose popup reported nothing would pass on the previous row's
    // result.
    result.reset();
    Pop* pop = Open(3, Pop::SORT_TYPE::MUSIC_SORT, row.isSameType);
    ASSERT_NE(pop, nullptr);
    if (row.tap >= 0) Tap(*pop, static_cast<size_t>(row.tap));
    Ok(*pop);
    Frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isOk);
    EXPECT_EQ(result->isChanged, row.changed);
    EXPECT_EQ(result->sortType, row.sortType);
  }
  // One call for each of the three rows, although the callback answered false each time.
  EXPECT_EQ(closes, 3);
}

// The chosen number outlives a change of tab: the highlight follows the tab shown, but OK reports
// the last choice even when its button is not on screen.
TEST_F(FavoriteMusicPopupTest, AFilterChosenThenTheSortTabShowsNoSortHighlightAndOkReportsTheFilter) {
  Pop* pop = Open(0, Pop::SORT_TYPE::MUSIC_SORT, true);
  ASSERT_NE(pop, nullptr);
  pop->tabButtons[1].button->onClick().Invoke();
  ASSERT_EQ(pop->SelectedType(), Pop::ORDER_TYPE::FILTER);
  EXPECT_EQ(Highlighted(*pop), -1);  // the sort 0 is not a filter
  // Button 3 of the song filters, kind 1, is number 1 * 100 + 3 = 103.
  Tap(*pop, 3);
  EXPECT_EQ(pop->NextSortType(), 103);
  EXPECT_EQ(Highlighted(*pop), 3);
  pop->tabButtons[0].button->onClick().Invoke();
  EXPECT_EQ(pop->SortTypes().size(), 6u);
  EXPECT_EQ(Highlighted(*pop), -1);
  Ok(*pop);
  Frame();
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->isChanged);
  EXPECT_EQ(result->sortType, 103);
}

TEST_F(FavoriteMusicPopupTest, AGroupPopupsTabsMakeTheGroupKindsAndCancelReportsNoChange) {
  Pop* pop = Open(200, Pop::SORT_TYPE::GROUP_SORT, true);
  ASSERT_NE(pop, nullptr);
  pop->tabButtons[1].button->onClick().Invoke();
  EXPECT_EQ(pop->SortTypes().size(), 3u);
  // The tab change writes the new kind into the popup's own parameters: from 2, the group sorts,
  // to 3, the group filters.
  EXPECT_EQ(dynamic_cast<Pop::Params*>(pop->GetParam())->sortPopupType, 3);
  Tap(*pop, 2);
  EXPECT_EQ(pop->NextSortType(), 302);
  pop->btnCancel.button->onClick().Invoke();
  Frame();
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->isOk);
  EXPECT_FALSE(result->isChanged);
  // Cancel leaves the result at its defaults, even though 302 was highlighted.
  EXPECT_EQ(result->sortType, -1);
  EXPECT_EQ(closes, 0);
}

// Kind 4 is the first value past the valid range. The close has already been reported by the time
// Open returns, so no button is pressed here.
TEST_F(FavoriteMusicPopupTest, AnUnknownKindClosesThePopup) {
  Pop* pop = Open(0, static_cast<Pop::SORT_TYPE>(4), true);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->isOk);
  // The null check comes first because Open may hand back no popup at all.
  EXPECT_TRUE(pop == nullptr || !pop->IsOpened());
}

TEST(FavoriteMusicPopupNumbers, OrderTypeAndKindOfANumber) {
  struct Row {
    int32_t number;
    Pop::ORDER_TYPE order;
    bool music;
  };
  // Numbers on both sides of the hundreds. 99, 151 and 299 belong to no button, which shows that
  // the range decides and not a list of known choices.
  const Row rows[] = {{0, Pop::ORDER_TYPE::SORT, true},     {99, Pop::ORDER_TYPE::SORT, true},
                      {100, Pop::ORDER_TYPE::FILTER, true}, {151, Pop::ORDER_TYPE::FILTER, true},
                      {200, Pop::ORDER_TYPE::SORT, false},  {299, Pop::ORDER_TYPE::SORT, false},
                      {300, Pop::ORDER_TYPE::FILTER, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(Pop::GetOrderType(row.number), row.order) << row.number;
    EXPECT_EQ(Pop::IsMusicType(row.number), row.music) << row.number;
  }
}

}  // namespace
}  // namespace gn
