// The background movie as the first scene has it: the component at its path
// under "Game" plays the built-in movie onto its surface, which follows the
// screen's size.
#include "native/video/video_control_component.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/ui/kit/screen_helper_test_support.h"
#include "engine/core/rect_transform.h"
#include "engine/device/folders.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/texture.h"

namespace gn {
namespace {

TEST(VideoControlComponent, TheBuiltInMovieReachesTheSurfaceAtItsPath) {
  if (!std::filesystem::exists(engine::Folders::BuiltInPath() + "/video/main_24.webm"))
    GTEST_SKIP() << "the built-in movie is copied beside the executables";
  engine::ManualEngine engine;
  engine::Screen::SetSize(1136, 640);
  Ext::Quarn3D::ScreenHelperTestAccess::ForgetScreenRatio();
  auto* game = engine::GameObject::Create("Game");
  VideoControlComponent* made = VideoControlComponent::Create(*game);
  engine::GameObject* at = engine::GameObject::Find(std::string("Game/") + VideoControlComponent::kPath);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->GetComponent<VideoControlComponent>(), made);
  EXPECT_EQ(VideoControl::Instance(), made->control());

  engine.RunFrames(10);
  EXPECT_TRUE(made->control()->IsOpened());
  EXPECT_EQ(made->control()->Focused(), static_cast<int32_t>(VideoControl::MOVIE_TYPE::Main));
  auto* image = at->GetComponent<engine::RawImage>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->texture(), nullptr);
  EXPECT_GT(image->texture()->width(), 0);
  EXPECT_TRUE(image->enabled());

  // A taller screen widens the surface with it.
  auto* rect = at->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->sizeDelta(), Ext::Quarn3D::ScreenHelper::BaseSize);
  engine::Screen::SetSize(1136, 852);
  Ext::Quarn3D::ScreenHelperTestAccess::ForgetScreenRatio();
  engine.RunFrames(1);
  EXPECT_GT(rect->sizeDelta().y, Ext::Quarn3D::ScreenHelper::BaseSize.y);
  engine::Object::DestroyImmediate(game);
}

}  // namespace
}  // namespace gn
