#pragma once
// The card widgets' templates, built in code and registered under the names
// the screens load them by.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
class GameObject;
namespace ui {
struct Place;
}  // namespace ui
}  // namespace engine

namespace gn::Ext::Quarn3D::UI {
class NumberBox;
}  // namespace gn::Ext::Quarn3D::UI

namespace gn {

class CardView;

struct CardWidgetTemplateNames {
  static constexpr const char* kCardSmall = "Prefabs/Card/CardSmallView";
  static constexpr const char* kCardLarge = "Prefabs/Card/CardLargeView";
  static constexpr const char* kCardStatInfo = "Prefabs/Card/CardStatInfoView";
  static constexpr const char* kCardThemeInfo = "Prefabs/Card/CardThemeInfoView";
};

// Registers (or replaces) the four templates.
void RegisterCardWidgetTemplates();

// The pictures a card widget shows where it has none of its own, for a
// picture of `size`: a grey card, and a thin light frame with a clear centre
// (a card without a grade frame, such as a missing card, shows that frame).
void SetDefaultCardPictures(CardView& card, engine::Vector2 size);

// A row of digit pictures drawn from a 3 x 5 pixel font, `scale` pixels a
// dot, in the colour; the ten sprites 0 to 9 cut from it.
std::shared_ptr<engine::Texture> CardDigitTexture(int scale, engine::Color32 color);

// A number box of three digit places, right to left and centred, drawn with
// those digits: the R card's level, the card book's grade level, a count.
Ext::Quarn3D::UI::NumberBox* MakeDigitNumberBox(engine::GameObject& parent, std::string name,
                                               const engine::ui::Place& place, int scale, engine::Color32 color);

}  // namespace gn
