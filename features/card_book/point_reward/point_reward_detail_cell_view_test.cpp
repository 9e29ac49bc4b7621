// A theme cell of the point-reward choice: its cards from the template, each
// answering its code and the cell's grade, and its height by card count.
#include "features/card_book/point_reward/point_reward_detail_cell_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"

namespace gn {
namespace {

// The four card counts sit on both sides of the threshold: 7 is the last count at 180 and 8 the
// first at 320.
TEST(PointRewardDetailCellviewTest, CardsAnswerTheirCodeAndGradeAndTheHeightGrowsFromEightCards) {
  engine::ManualEngine engine(60);
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  engine::ui::MakeCanvasRoot(*root);
  engine::GameObject* go = engine::ui::MakeChild(*root, "Cell", engine::ui::Place::Anchored({0, 1}, {900, 10}));
  auto* cell = go->AddComponent<PointRewardDetailCellview>();
  cell->layoutElement = go->AddComponent<engine::LayoutElement>();
  cell->cardParent = engine::ui::MakeChild(*go, "Cards", engine::ui::Place::Fill());
  engine::GameObject* prefab = engine::ui::MakeChild(*cell->cardParent, "Card", engine::ui::Place::Center({92, 130}));
  prefab->AddComponent<engine::Button>();
  prefab->AddComponent<CardPointRewardView>()->Button = prefab->GetComponent<engine::Button>();
  // The template stays inactive under the card parent. Refresh switches on each clone, and since
  // the template never enters the cell's item list, clearing the old cards leaves it alone.
  prefab->SetActive(false);
  cell->cardPrefab = prefab;

  const struct {
    size_t cards;
    float height;
  } cases[] = {{1, 180}, {7, 180}, {8, 320}, {14, 320}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    std::vector<std::pair<int16_t, int32_t>> taps;
    // The params come back blank each round, so the lists filled below hold this round's cards
    // alone.
    auto& p = cell->GetParam();
    for (size_t i = 0; i < c.cards; ++i) {
      p.cardParam.emplace_back();
      p.cardCode.push_back(static_cast<int16_t>(500 + i));
    }
    p.cardGrade = 3;
    p.artistName = "Group";
    // The action refers to this round's tap list, so a new action has to be set before each
    // Refresh.
    p.clickAction = [&taps](int16_t code, int32_t grade) { taps.emplace_back(code, grade); };
    cell->Refresh();
    EXPECT_FLOAT_EQ(cell->MinHeight(), c.height);
    ASSERT_EQ(cell->ItemList().size(), c.cards);
    // The last card shows whether name, code and listener stay in step: with 14 cards it is named
    // 13 and answers code 513 with grade 3.
    const auto& last = cell->ItemList().back();
    EXPECT_EQ(last->gameObject()->name(), std::to_string(c.cards - 1));
    last->Button->onClick().Invoke();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], (std::pair<int16_t, int32_t>{static_cast<int16_t>(500 + c.cards - 1), 3}));
    engine.RunFrames(1);  // the cards of the earlier refresh are gone
  }
  engine::Object::DestroyImmediate(root);
}

}  // namespace
}  // namespace gn
