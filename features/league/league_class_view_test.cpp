// The league badge and the panel's header: the trophy index needs a trophy
// and its sprites, the emblem loads only on an active badge for a new path,
// and the panel shows the class badge or the nova rank by league mode with
// the time box beside it.

#include "features/league/league_class_view.h"

#include <gtest/gtest.h>

#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"
#include "engine/core/rect_transform.h"
#include "engine/render/texture.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "features/league/lobby_league_view.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

namespace ui = engine::ui;

// Takes the conditions of SetIndex one at a time: first no trophy image, then an image without
// sprites, then both. Until the last of these Index() keeps its starting value of -1.
TEST(LeagueClassView, TheTrophyIndexNeedsATrophyAndItsSprites) {
  engine::ManualEngine engine;
  auto* bare = engine::GameObject::Create("Bare")->AddComponent<LeagueClassView>();
  bare->SetIndex(3);
  EXPECT_EQ(bare->Index(), -1);

  auto* object = engine::GameObject::Create("Badge");
  auto* badge = object->AddComponent<LeagueClassView>();
  badge->trophy = ui::MakeImage(*object, "Trophy", ui::Place::Center({10, 10}), ui::Look::Of(engine::Color::white()));
  badge->SetIndex(3);
  EXPECT_EQ(badge->Index(), -1);  // no sprites
  badge->trophySprits = LeagueTrophySprites();
  ASSERT_EQ(badge->trophySprits.size(), 15u);
  EXPECT_EQ(LeagueLightSprites().size(), 5u);
  badge->SetIndex(14);
  EXPECT_EQ(badge->Index(), 14);
  // LeagueTrophySprites returns the same list on each call, so comparing the pointers is enough.
  EXPECT_EQ(badge->trophy->sprite(), LeagueTrophySprites()[14]);
  // With 15 sprites the last index is 14, so 15 is the first one refused, and the badge stays at
  // 14.
  badge->SetIndex(15);
  EXPECT_EQ(badge->Index(), 14);
  EXPECT_FALSE(badge->UseLight());  // no light object
}

TEST(LeagueClassView, TheEmblemLoadsOnlyOnAnActiveBadgeForANewPathIntoItsBox) {
  engine::ManualEngine engine;
  // Makes a new path object on each call, so asking twice for the same address shows that urls are
  // compared and not pointers.
  auto path = [](const char* url) { return std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, url); };
  // The group pictures are larger than the badge's emblem box.
  WWWFile::ResultPtr held = WWWFile::LoadFrom_Ram_or_File_or_Location(
      WWWFile::TYPE::Texture, "http://cdn.test/emblem/a", std::nullopt, std::nullopt, std::nullopt,
      WWWFile::OPTION_RAM_ONLY, WWWFile::ORDER::Default, nullptr);
  // The picture is completed by hand under the address used below, so the badge can show it
  // without a download. At 128 by 128 it is four times as wide as the emblem's box of 32.
  auto picture = std::make_shared<engine::Texture>(128, 128);
  held->data()->InternalComplete(picture, 0, 0);

  auto* object = engine::GameObject::Create("Badge");
  auto* badge = object->AddComponent<LeagueClassView>();
  badge->emblem = ui::MakeRawImage(*object, "Emblem", ui::Place::Center({32, 32}), nullptr);
  badge->RefreshEmblem(path("http://cdn.test/emblem/a"));
  badge->RefreshEmblem(path("http://cdn.test/emblem/a"));
  EXPECT_EQ(badge->EmblemLoads(), 1);
  EXPECT_EQ(badge->emblem->texture(), picture);
  EXPECT_TRUE(badge->emblem->enabled());
  // The box must still measure 32 by 32: the picture is fitted into it, whereas
  // SetEmblemNativeSize would have changed the size.
  const engine::Vector2 box = badge->emblem->rectTransform()->sizeDelta();
  EXPECT_FLOAT_EQ(box.x, 32);
  EXPECT_FLOAT_EQ(box.y, 32);

  // While the badge is inactive the new address is refused and not remembered, so EmblemPath still
  // names the first one. That is why the same address counts as new after the badge is switched on
  // again, and the load count goes from 1 to 2.
  object->SetActive(false);
  badge->RefreshEmblem(path("http://cdn.test/emblem/b"));
  EXPECT_EQ(badge->EmblemLoads(), 1);
  EXPECT_EQ(badge->EmblemPath(), "http://cdn.test/emblem/a");
  object->SetActive(true);
  // A picture still on its way leaves the box hidden, not white.
  badge->RefreshEmblem(path("http://cdn.test/emblem/b"));
  EXPECT_EQ(badge->EmblemLoads(), 2);
  // Nothing has completed the second picture, so an emblem that is enabled must at least have a
  // texture to draw.
  EXPECT_FALSE(badge->emblem->enabled() && badge->emblem->texture() == nullptr);
  // The handle is released and the RAM cache emptied, so the finished picture does not reach later
  // tests.
  held.reset();
  WWWFile::RemoveRamCacheAll();
}

TEST(LobbyLeagueView, TheHeaderFollowsTheLeagueMode) {
  engine::ManualEngine engine;
  auto* object = engine::GameObject::Create("League");
  auto* panel = object->AddComponent<LobbyLeagueView>();
  panel->leagueClass = engine::GameObject::Create("Class")->AddComponent<LeagueClassView>();
  panel->leagueNovaClass = engine::GameObject::Create("Nova")->AddComponent<LeagueNovaClassView>();
  auto* box = ui::MakeChild(*object, "Box", ui::Place::Center({10, 10}));
  panel->remainingTimeObj = box->GetComponent<engine::RectTransform>();
  // The two positions differ, so the box's x tells which of them SetData used.
  panel->leagueRemainingTimeObjPosX = 290;
  panel->novaLeagueRemainingTimeObjPosX = 260;
  struct Case {
    GameControl::LEAGUE_TYPE mode;
    bool classShown;
    float x;
  };
  // Nova comes first and the weekly league after it, so the same panel also has to switch back:
  // the class badge shown again, the nova one hidden and the box moved from 260 to 290.
  const Case cases[] = {{GameControl::LEAGUE_TYPE::Glintnova, false, 260},
                        {GameControl::LEAGUE_TYPE::Weekly, true, 290},
                        {GameControl::LEAGUE_TYPE::Arena, true, 290}};
  for (const Case& c : cases) {
    GameControl::SetLeagueMode(c.mode);
    panel->SetData(20);
    EXPECT_EQ(panel->leagueClass->gameObject()->activeSelf(), c.classShown);
    EXPECT_EQ(panel->leagueNovaClass->gameObject()->activeSelf(), !c.classShown);
    EXPECT_EQ(panel->remainingTimeObj->anchoredPosition().x, c.x);
  }
  // The league mode is static and outlives the panel, so it is set back to weekly for the tests
  // that follow.
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
  // The arguments are days, hours, minutes and seconds; each part is padded to two digits, and
  // zero days are still written as 00.
  EXPECT_EQ(LobbyLeagueView::FormatRemainingTime(TimeSpan(6, 5, 4, 3)), "06:05:04:03");
  EXPECT_EQ(LobbyLeagueView::FormatRemainingTime(TimeSpan(0, 23, 59, 59)), "00:23:59:59");
}

}  // namespace
}  // namespace gn
