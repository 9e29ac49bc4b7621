/*
 * Checks both ways of filling the item, first with a ready sprite and then with a picture served
 * through the CDN fixture. The first test also covers a null path and the release of the texture
 * on destruction; the second waits for a load to finish before it looks at the raw image.
 */
#include "app/ui/symbol_label_item.h"

#include <gtest/gtest.h>

#include "data/cdn/cdn_test_support.h"
#include "data/cdn/download_path.h"
#include "engine/core/rect_transform.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/render/texture.h"

namespace gn::Ext::Quarn3D::UI {
namespace {

TEST(SymbolLabelItemTest, ShowsPictureAndLabelAndLetsGoOfTheTexture) {
  engine::ManualEngine engine;
  engine::GameObject* root = engine::GameObject::Create("item");
  auto* item = root->AddComponent<SymbolLabelItem>();
  item->image = engine::GameObject::Create("symbol", root->transform())->AddComponent<engine::Image>();
  item->label = engine::GameObject::Create("label", root->transform())->AddComponent<engine::Text>();
  // Made without the root as parent, so destroying the root leaves this object alive and its
  // texture can still be read.
  engine::GameObject* rawObject = engine::GameObject::Create("raw");
  item->rawImage = rawObject->AddComponent<engine::RawImage>();
  auto texture = std::make_shared<engine::Texture>(4, 4);
  item->rawImage->SetTexture(texture);

  auto sprite = engine::Sprite::Create(texture, {0, 0, 4, 4});
  item->SetData(sprite, "Arena");
  EXPECT_EQ(item->image->sprite(), sprite);
  EXPECT_EQ(item->label->text(), "Arena");
  // The third argument selects the path overload, which sets the label before it returns on the
  // null path.
  item->SetData(nullptr, "Only the label", true);
  EXPECT_EQ(item->label->text(), "Only the label");
  EXPECT_EQ(item->rawImage->texture(), texture) << "no path: the picture stays";

  // Taken before the destruction, because OnDestroy resets the item's own reference.
  engine::RawImage* raw = item->rawImage.get();
  engine::Object::DestroyImmediate(root);
  EXPECT_EQ(raw->texture(), nullptr);
}

class SymbolLabelItemCdnTest : public cdntest::CdnTest {};

TEST_F(SymbolLabelItemCdnTest, ShowsTheCdnPictureInItsRawImage) {
  const std::vector<uint8_t> png = engine::Texture(6, 3).EncodeToPNG();
  Serve("emblem.i.bytes", std::string(png.begin(), png.end()));
  engine::GameObject* root = engine::GameObject::Create("item");
  // The rect transform is there for autoSize, which is expected to turn its size into the
  // picture's 6 by 3.
  root->AddComponent<engine::RectTransform>();
  auto* item = root->AddComponent<SymbolLabelItem>();
  item->rawImage = root->AddComponent<engine::RawImage>();
  item->label = engine::GameObject::Create("label", root->transform())->AddComponent<engine::Text>();
  WWWFile::DownloadPath path(WWWFile::TYPE::Texture, Url("emblem.i.bytes"));
  item->SetData(&path, "Gold", true);
  EXPECT_EQ(item->label->text(), "Gold");
  // The picture arrives some time after SetData returns, unlike the label, so the test runs on
  // until a texture is set.
  ASSERT_TRUE(RunUntil([&] { return item->rawImage->texture() != nullptr; }));
  EXPECT_EQ(item->rawImage->texture()->width(), 6);
  EXPECT_EQ(static_cast<engine::RectTransform*>(root->transform())->sizeDelta(), (engine::Vector2{6, 3}));
  EXPECT_TRUE(item->rawImage->enabled());
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
