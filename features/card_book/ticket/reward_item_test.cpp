/*
 * Runs both reward items against pictures served by the CDN fixture and checks when the picture
 * arrives, what size the item ends up with, and what remains after destruction. The two items
 * differ only in whether the rect takes the picture's size, so one test loads the same PNG into
 * both.
 */
#include <gtest/gtest.h>

#include "data/cdn/cdn_test_support.h"
#include "data/cdn/download_path.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/texture.h"
#include "features/card_book/ticket/material_card_reward_item.h"
#include "features/card_book/ticket/select_card_reward_item.h"

namespace gn {
namespace {

class RewardItemTest : public cdntest::CdnTest {
 protected:
  template <class Item>
  Item* Make(const char* name) {
    // The rect starts at 110 x 110, unlike any picture used here, so a resize by the loader shows
    // up in Size. The image sits on the item's own object.
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({110, 110});
    auto* item = go->AddComponent<Item>();
    item->image = go->AddComponent<engine::RawImage>();
    return item;
  }
  static engine::Vector2 Size(const View* item) {
    return static_cast<engine::RectTransform*>(item->gameObject()->transform())->sizeDelta();
  }
};

// Both pictures arrive although nobody else holds the loader's target; the
// ticket's keeps the slot's size, the material card's takes the picture's.
TEST_F(RewardItemTest, PicturesArriveAndOnlyTheMaterialCardTakesThePictureSize) {
  // The 40 x 60 picture differs from the slot in both directions and is not square, so swapped
  // sides would be noticed too.
  const std::vector<uint8_t> png = engine::Texture(40, 60).EncodeToPNG();
  Serve("selectcard/2.i.bytes", std::string(png.begin(), png.end()));
  Serve("card/9001.i.bytes", std::string(png.begin(), png.end()));
  auto* ticket = Make<SelectCardRewardItem>("ticket");
  auto* material = Make<MaterialCardRewardItem>("material");
  WWWFile::DownloadPath ticketPath(WWWFile::TYPE::Texture, Url("selectcard/2.i.bytes"));
  WWWFile::DownloadPath materialPath(WWWFile::TYPE::Texture, Url("card/9001.i.bytes"));
  ticket->Refresh(&ticketPath);
  material->Refresh(&materialPath);
  // The downloads finish in no fixed order, so the wait ends only when both images have a texture.
  ASSERT_TRUE(RunUntil([&] { return ticket->Image()->texture() && material->image->texture(); }));
  EXPECT_TRUE(ticket->Image()->enabled());
  EXPECT_TRUE(material->image->enabled());
  EXPECT_EQ(Size(ticket), (engine::Vector2{110, 110}));
  EXPECT_EQ(Size(material), (engine::Vector2{40, 60}));
}

TEST_F(RewardItemTest, NoPathKeepsThePictureAndDestroyLetsGoOfIt) {
  auto* item = Make<SelectCardRewardItem>("ticket");
  // The picture on an object of its own, which outlives the item.
  item->image = engine::GameObject::Create("picture")->AddComponent<engine::RawImage>();
  auto texture = std::make_shared<engine::Texture>(4, 4);
  item->image->SetTexture(texture);
  // A null path returns before a target is made, so the texture set by hand must survive.
  item->Refresh(nullptr);
  EXPECT_EQ(item->image->texture(), texture);
  // The raw pointer stays usable after the destroy only because the picture lives on a separate
  // object.
  engine::RawImage* picture = item->image.get();
  engine::Object::DestroyImmediate(item->gameObject());
  EXPECT_EQ(picture->texture(), nullptr);
}

}  // namespace
}  // namespace gn
