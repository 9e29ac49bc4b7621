/*
 * Shows the league badge and makes the sprites for it. The sprite functions build plain coloured
 * squares on the first call and hand out the same lists afterwards; a badge holds its trophies in
 * trophySprits, and SetIndex chooses among them. The emblem is a loaded picture instead:
 * RefreshEmblem remembers the last url and starts a load only when it changes.
 */
#include "features/league/league_class_view.h"

#include <algorithm>
#include <array>

#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gn {
namespace {

std::shared_ptr<engine::Sprite> Solid(engine::Color32 colour, int size, const std::string& name) {
  std::vector<engine::Color32> pixels(static_cast<size_t>(size * size), colour);
  auto texture = std::make_shared<engine::Texture>(size, size, pixels);
  auto sprite = engine::Sprite::Create(std::move(texture), engine::Rect(0, 0, static_cast<float>(size),
                                                                        static_cast<float>(size)));
  sprite->SetName(name);
  return sprite;
}

// Bronze, Silver, Gold, Platinum, Master.
constexpr std::array<engine::Color32, 5> kTierColours = {
    engine::Color32(205, 127, 50), engine::Color32(192, 192, 192), engine::Color32(255, 215, 0),
    engine::Color32(229, 228, 226), engine::Color32(155, 89, 182)};

}  // namespace

// An index is three times the tier plus the step. Index 7 is tier 2, step 1: gold (255, 215, 0)
// lifted by 20 to (255, 235, 20), on a square of 52 pixels.
const std::vector<std::shared_ptr<engine::Sprite>>& LeagueTrophySprites() {
  static const std::vector<std::shared_ptr<engine::Sprite>> sprites = [] {
    std::vector<std::shared_ptr<engine::Sprite>> list;
    for (int c = 0; c < 15; ++c) {
      engine::Color32 colour = kTierColours[static_cast<size_t>(c / 3)];
      const int lift = (c % 3) * 20;  // a brighter trophy for a higher step
      // The sum is an int and is capped before the cast; 255 + 20 would otherwise wrap to 19.
      colour.r = static_cast<uint8_t>(std::min(255, colour.r + lift));
      colour.g = static_cast<uint8_t>(std::min(255, colour.g + lift));
      colour.b = static_cast<uint8_t>(std::min(255, colour.b + lift));
      list.push_back(Solid(colour, 48 + 4 * (c % 3), "trophy_" + std::to_string(c)));
    }
    return list;
  }();
  return sprites;
}

const std::vector<std::shared_ptr<engine::Sprite>>& LeagueLightSprites() {
  static const std::vector<std::shared_ptr<engine::Sprite>> sprites = [] {
    std::vector<std::shared_ptr<engine::Sprite>> list;
    for (int t = 0; t < 5; ++t) {
      engine::Color32 colour = kTierColours[static_cast<size_t>(t)];
      // Less than half opaque, so what lies behind the light shows through.
      colour.a = 120;
      list.push_back(Solid(colour, 16, "light_" + std::to_string(t)));
    }
    return list;
  }();
  return sprites;
}

void LeagueClassView::Awake() {
  if (light) light->SetActive(false);
}

void LeagueClassView::SetIndex(int32_t value) {
  // A refused value leaves both the picture and index_ as they were, so Index() keeps naming the
  // trophy last shown, or -1.
  if (!trophy || trophySprits.empty() || value < 0 || value >= static_cast<int32_t>(trophySprits.size())) return;
  trophy->SetSprite(trophySprits[static_cast<size_t>(value)]);
  // Needed after each change, as the sprites measure 48, 52 or 56 pixels by step.
  trophy->SetNativeSize();
  index_ = value;
}

void LeagueClassView::SetUseLight(bool on) {
  if (light) light->SetActive(on);
}

bool LeagueClassView::UseLight() const { return light && light->activeSelf(); }

void LeagueClassView::RefreshEmblem(const std::shared_ptr<WWWFile::DownloadPath>& path) {
  const std::string url = path ? path->UnsafeAccess_Url() : std::string();
  // An inactive badge returns before the url is stored, so the same path can still load once the
  // badge is active. A null path counts as an empty url: it does nothing on a fresh badge, but
  // hides the emblem after an earlier path.
  if (!gameObject()->activeInHierarchy() || !emblem || url == pathEmblem_) return;
  pathEmblem_ = url;
  ++emblemLoads_;
  emblem->gameObject()->SetActive(path != nullptr);
  // Drawn in the emblem's box: the group pictures are larger than the badge,
  // and hidden until the picture arrives (an empty raw image draws white).
  ShowCdnPicture(emblemTarget_, emblem.get(), path.get());
}

void LeagueClassView::SetEmblemNativeSize() {
  if (!emblem) return;
  if (auto* rect = emblem->gameObject()->GetComponent<engine::RectTransform>())
    rect->SetSizeDelta({emblem->preferredWidth(), emblem->preferredHeight()});
}

void LeagueClassView::SetClassName(const std::string& text) {
  if (className) className->SetText(text);
}

}  // namespace gn
