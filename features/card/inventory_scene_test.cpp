// The inventory scene over the sample catalogue and its screen as the
// template builds it: the card list's order under the stored sort order and
// switches (junk included), the group switch with the material cards of
// every group, paging, the opening steps and the picture preload's walks
// (a single deck preloaded once).

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card/inventory_scene.h"
#include "features/card/inventory_templates.h"
#include "features/card/inventory_view.h"

namespace gn {
namespace {

using S = InventoryScene;

class InventorySceneTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    cardtest::OpenContentCatalogue();
    InventoryControl::ApplyConfig();
    engine::Screen::SetSize(1136, 640);
    RegisterCardWidgetTemplates();
    BuildScreen();
  }
  // A fresh screen, as every opening of the scene loads one.
  void BuildScreen() {
    if (auto* root = engine::GameObject::Find("InventoryScene")) engine::Object::DestroyImmediate(root);
    BuildInventorySceneRoot();
    view_ = engine::Object::FindObjectOfType<InventoryView>();
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    scene_.reset();
    if (auto* root = engine::GameObject::Find("InventoryScene")) engine::Object::DestroyImmediate(root);
    engine::Screen::Reset();
    CardWorld::TearDown();
  }
  // Cards 1 to 6: A 111, material 9001, locked C 121 (level 3), B 211 of
  // the second group, C 112, material 9002; 111, 121 and 112 are group 1's.
  void OwnSampleCards() {
    auto locked = cardtest::Owned(3, 121, CardGrade::C, 3);
    locked.isLock = true;
    OwnedCards({cardtest::Owned(1, 111, CardGrade::A, 1), cardtest::Owned(2, 9001, CardGrade::C, 1), locked,
                cardtest::Owned(4, 211, CardGrade::B, 1), cardtest::Owned(5, 112, CardGrade::C, 1),
                cardtest::Owned(6, 9002, CardGrade::C, 1)});
    InventoryControl::Open();
    InventoryControl::SetSelectedGroupCode(1);
  }
  void OpenScene() {
    if (scene_) {
      scene_->Close();
      BuildScreen();
    }
    scene_ = std::make_unique<InventoryScene>();
    scene_->Open(nullptr, view_);
  }
  std::vector<int64_t> Ids() const {
    std::vector<int64_t> ids;
    for (const auto& card : scene_->DisplayCardList()) ids.push_back(card->ObjectID());
    return ids;
  }
  static void Prefs(int32_t sortType, int32_t group, int32_t material, int32_t lock) {
    UserControl::Prefs::SetInt(S::kSortTypeKey, sortType);
    UserControl::Prefs::SetInt(S::kSortGroupKey, group);
    UserControl::Prefs::SetInt(S::kSortMaterialKey, material);
    UserControl::Prefs::SetInt(S::kSortLockKey, lock);
  }

  InventoryView* view_ = nullptr;
  std::unique_ptr<InventoryScene> scene_;
};

TEST_F(InventorySceneTest, CardListFollowsTheStoredOrderAndSwitches) {
  OwnSampleCards();
  struct Row {
    const char* name;
    bool stored;
    int32_t sortType, group, material, lock;
    std::vector<int64_t> ids;
  };
  const Row rows[] = {
      // Low grade first, every group, materials last, the locked card in place.
      {"nothing stored", false, 0, 0, 0, 0, {5, 3, 4, 1, 6, 2}},
      {"an order of 3 keeps the map order", true, 3, 0, 0, 0, {1, 3, 4, 5, 2, 6}},
      {"high grade", true, 1, 0, 0, 0, {1, 4, 3, 5, 2, 6}},
      // Group 1's cards, with the material cards of no group still listed.
      {"group switch", true, 0, 1, 0, 0, {5, 3, 1, 6, 2}},
      {"materials, then locked, then the rest", true, 0, 0, 1, 1, {6, 2, 3, 5, 4, 1}},
      {"junk reads as off", true, -4, 7, 2, -1, {1, 3, 4, 5, 2, 6}},
  };
  for (const Row& r : rows) {
    if (r.stored) Prefs(r.sortType, r.group, r.material, r.lock);
    OpenScene();
    EXPECT_EQ(Ids(), r.ids) << r.name;
    EXPECT_EQ(view_->CardView()->maxCount, static_cast<int32_t>(r.ids.size())) << r.name;
  }
}

TEST_F(InventorySceneTest, OpeningWaitsTwoFramesThenForThePreloadAndBackOnlySounds) {
  OwnSampleCards();
  OpenScene();
  EXPECT_EQ(scene_->CurrentState(), S::STATE::LoadingData);
  EXPECT_EQ(scene_->Capabilities().count("topView"), 1u);
  EXPECT_EQ(view_->CardView()->Count(), "6 / " + std::to_string(UserControl::CardInvenMaxCount()));
  scene_->Back();
  EXPECT_EQ(scene_->CurrentState(), S::STATE::LoadingData);
  scene_->Update();
  EXPECT_EQ(scene_->CurrentState(), S::STATE::LoadingData);
  scene_->Update();
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Wait);
  // No picture loader runs here: the preload has not called back.
  for (int i = 0; i < 5; ++i) scene_->Update();
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Wait);
  scene_->Back();
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Wait);
}

TEST_F(InventorySceneTest, PagingToTheShownPageDoesNothingAndTheGroupSwitchDecidesTheRebuild) {
  OwnSampleCards();
  OpenScene();
  const auto& groups = InventoryControl::DisplayGroupList();
  ASSERT_GE(groups.size(), 2u);
  int32_t index = 0, sub = 0;
  InventoryControl::GetCurrentGroup(index, sub);
  const int16_t shown = InventoryControl::SelectedGroupCode();
  const auto before = Ids();
  scene_->OnUpdateGroupCount(index);
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), shown);
  EXPECT_EQ(Ids(), before);
  // Another page with the group switch off: the list of all cards stays.
  const int32_t other = (index + 1) % static_cast<int32_t>(groups.size());
  scene_->OnUpdateGroupCount(other);
  EXPECT_NE(InventoryControl::SelectedGroupCode(), shown);
  EXPECT_EQ(Ids(), before);
  // With it on, the list is the new group's.
  S::SetIsSortGroup(true);
  scene_->OnUpdateGroupCount(index);
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), shown);
  EXPECT_EQ(Ids(), (std::vector<int64_t>{5, 3, 1, 6, 2}));
  // A page outside the list is ignored.
  scene_->OnUpdateGroupCount(static_cast<int32_t>(groups.size()) + 3);
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), shown);
}

TEST_F(InventorySceneTest, PreloadWalksEndForEmptyAndUnlaidListsAndAClosedInventoryShowsNothing) {
  // The inventory closed (a failed card list): empty lists, no walk.
  OpenScene();
  EXPECT_TRUE(scene_->DisplayCardList().empty());
  EXPECT_EQ(view_->GroupView()->maxCount, 0);
  const auto closedPaths = scene_->GatherPreloadPaths();
  // Opened, before any layout: the lists report no shown index.
  OwnSampleCards();
  OpenScene();
  const auto paths = scene_->GatherPreloadPaths();
  EXPECT_GT(paths.size(), closedPaths.size());
}

TEST_F(InventorySceneTest, ASingleDeckIsPreloadedOnce) {
  // The sample's first group alone in the catalogue: the deck before the
  // shown one is the shown one.
  rapidjson::Document groups;
  groups.Parse(cardtest::ContentTable("GroupData").c_str());
  ASSERT_TRUE(groups.IsArray());
  for (auto row = groups.Begin(); row != groups.End();)
    row = (*row)["code"].GetInt() == 1 ? row + 1 : groups.Erase(row);
  ASSERT_EQ(groups.Size(), 1u);
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer> writer(text);
  groups.Accept(writer);
  GroupControl::Close();
  Storage<int16_t, GroupData>::Close();
  cardtest::Groups(text.GetString());
  GroupControl::Open();
  // Its three members equipped under one theme, whose name picture only the
  // deck's page asks for.
  OwnedCards({cardtest::Owned(1, 111, CardGrade::A, 1, true), cardtest::Owned(2, 121, CardGrade::B, 1, true),
              cardtest::Owned(3, 131, CardGrade::C, 1, true), cardtest::Owned(4, 112, CardGrade::C, 1)});
  InventoryControl::Open();
  InventoryControl::SetSelectedGroupCode(1);
  OpenScene();
  scene_->Update();
  scene_->Update();
  ASSERT_EQ(scene_->CurrentState(), S::STATE::Wait);
  ASSERT_EQ(InventoryControl::DisplayGroupList().size(), 1u);
  const ThemeControl::Data* theme = ThemeControl::Find(11);
  ASSERT_TRUE(theme && theme->LargeNameImagePath());
  ASSERT_EQ(InventoryControl::DisplayGroupList()[0]->ThemeCode, 11);
  const auto paths = scene_->GatherPreloadPaths();
  EXPECT_EQ(std::count(paths.begin(), paths.end(), theme->LargeNameImagePath().get()), 1);
}

}  // namespace
}  // namespace gn
