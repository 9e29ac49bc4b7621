// A texture widget filled through the kit's loader reaches the CDN: the
// picture served by the stand-in server's CDN lands on the widget.
#include "app/sprite_ui/core/www_texture_loader.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/core/ui_texture.h"
#include "app/texture_path.h"
#include "app/sprite_ui/core/ui_widget_extension.h"
#include "data/cdn/cdn_test_support.h"
#include "data/cdn/download_path.h"
#include "engine/render/texture.h"

namespace gn {
namespace {

// The loader is registered once the CDN fixture is up and taken back before that fixture is torn
// down, so the kit never holds it outside the fixture's life.
class WWWTextureLoaderTest : public cdntest::CdnTest {
 protected:
  void SetUp() override {
    CdnTest::SetUp();
    WWWTextureLoader::Register();
  }
  void TearDown() override {
    WWWTextureLoader::Unregister();
    CdnTest::TearDown();
  }
};

TEST_F(WWWTextureLoaderTest, APictureFromTheCdnReachesTheTextureWidget) {
  // Unequal sides, so that swapped width and height would show up in the checks below.
  engine::Texture picture(6, 3);
  const std::vector<uint8_t> png = picture.EncodeToPNG();
  Serve("card.i.bytes", std::string(png.begin(), png.end()), "1");
  // These bytes can be delivered but not decoded as an image, which exercises a failure after the
  // download and not a missing file.
  Serve("broken.i.bytes", "not a picture", "1");
  auto path = [&](const std::string& name) {
    return TexturePath(std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, Url(name),
                                                               Local("image/" + name), "1", false));
  };
  auto* shown = engine::GameObject::Create("Card")->AddComponent<UITexture>();
  auto* failed = engine::GameObject::Create("Broken")->AddComponent<UITexture>();
  int answers = 0;
  // Both flags start at the opposite of what is expected, so the checks cannot pass on the initial
  // values.
  bool shownOk = false, failedOk = true;
  UIWidgetExtension::SetTexture(shown, path("card.i.bytes"), false, true, [&](bool ok) { shownOk = ok, ++answers; });
  UIWidgetExtension::SetTexture(failed, path("broken.i.bytes"), false, false, [&](bool ok) { failedOk = ok, ++answers; });
  // The two loads may answer in either order, so the wait is for the count and not for a
  // particular one.
  ASSERT_TRUE(RunUntil([&] { return answers == 2; }));
  EXPECT_TRUE(shownOk);
  ASSERT_NE(shown->mainTexture(), nullptr);
  EXPECT_EQ(shown->mainTexture()->width(), 6);
  EXPECT_EQ(shown->mainTexture()->height(), 3);
  EXPECT_TRUE(shown->enabled());  // shown once its picture came
  EXPECT_FALSE(failedOk);
  // The path carries no built-in image, so there is nothing to fall back to and the widget stays
  // without a texture.
  EXPECT_EQ(failed->mainTexture(), nullptr);
}

}  // namespace
}  // namespace gn
