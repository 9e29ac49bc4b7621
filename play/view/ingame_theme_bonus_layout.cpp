// The deck intro's objects, laid out in code: the dimmed backdrop, the theme
// and no-theme marks, the level marks, one arrangement per deck size and the
// card objects with their highlight clips.

#include "app/sprite_ui/core/ui_sprite.h"
#include "foundation/format.h"
#include "play/render/ingame_screen_layout.h"
#include "play/render/kit_build.h"
#include "play/view/ingame_theme_bonus.h"

namespace gn {

namespace {

using engine::AnimatedProperty;
using engine::GameObject;
using engine::Vector2;

// Over every widget of the play screen.
constexpr int32_t kDepth = 200;
constexpr float kIntroSec = 0.5f, kOutroSec = 0.5f, kOutroNoThemeSec = 0.3f;
constexpr float kCardScaleSec = 0.3f, kCardLoopSec = 0.3f;
constexpr float kCardGap = 110;

using kitbuild::Node;
using kitbuild::Sprite;

// A clip scaling its object from `from` to `to` in x and y.
std::shared_ptr<engine::AnimationClip> ScaleClip(const char* name, float sec, float from, float to) {
  auto clip = std::make_shared<engine::AnimationClip>(name, sec);
  clip->SetWrapMode(engine::WrapMode::Once);
  for (AnimatedProperty p : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY})
    clip->AddCurve({"", p, {{0, from}, {sec, to}}});
  return clip;
}

}  // namespace

IngameThemeBonus* IngameThemeBonus::BuildPopup(engine::Transform* parent, UIAtlas* atlas) {
  // The holder stays active so that the popup's per-frame steps run; the
  // panel under it is what opening and closing show and hide.
  GameObject* holder = GameObject::Create("PopupThemeBonus", parent);
  auto* p = holder->AddComponent<IngameThemeBonus>();
  GameObject* panel = Node("PopupPanel", holder);
  panel->transform()->SetLocalPosition({0, 0, -1});
  p->PopupPanel = panel->AddComponent<UIPanel>();
  p->PopupPanelObj.gameObject = panel;

  GameObject* base = Node("Base", panel);
  p->Base.gameObject = base;
  auto* anim = base->AddComponent<engine::Animation>();
  anim->SetPlayAutomatically(false);
  p->AnimIntro = ScaleClip("ThemeBonusIntro", kIntroSec, 0.8f, 1);
  p->AnimOutro = ScaleClip("ThemeBonusOutro", kOutroSec, 1, 1.1f);
  p->AnimOutroNoTheme = ScaleClip("ThemeBonusOutroNoTheme", kOutroNoThemeSec, 1, 0.9f);
  for (const auto& clip : {p->AnimIntro, p->AnimOutro, p->AnimOutroNoTheme}) anim->AddClip(clip);

  UISprite* dim = Sprite("Dim", base, atlas, "white", {0, 0}, kDepth, {1000, 600});
  dim->SetColor(engine::Color(0, 0, 0, 0.6f));
  p->NoTheme.gameObject = Sprite("NoTheme", base, atlas, "Ingametext_en", {0, 200}, kDepth + 1)->gameObject();
  p->Theme.gameObject = Sprite("Theme", base, atlas, "rave_bonus", {0, 200}, kDepth + 1, {240, 36})->gameObject();
  for (int32_t level = 1; level <= 3; ++level) {
    GameObject* mark = Node(Format("Level{0}", level), base, {0, 160});
    for (int32_t s = 0; s < level; ++s)
      Sprite(Format("Star{0}", s), mark, atlas, "star_royal",
             {(static_cast<float>(s) - static_cast<float>(level - 1) * 0.5f) * 30, 0}, kDepth + 1);
    p->Levels.emplace_back().gameObject = mark;
    p->Raves.emplace_back().gameObject =
        Sprite(Format("Rave{0}", level), base, atlas, Format("rave_text_{0}", level + 2).c_str(), {0, -180},
               kDepth + 1)
            ->gameObject();
  }

  // Layout n - 1 places n cards in a centred row.
  for (int32_t n = 1; n <= kMaxCards; ++n) {
    Layout& layout = p->Layouts.emplace_back();
    GameObject* row = Node(Format("Layout{0}", n), base);
    layout.Base.gameObject = row;
    for (int32_t i = 0; i < n; ++i) {
      const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kCardGap;
      layout.Transes.emplace_back(Node(Format("Place{0}", i), row, {x, 0})->transform());
    }
  }
  p->AnimThemeCardScale = ScaleClip("ThemeCardScale", kCardScaleSec, 0.9f, 1.05f);
  p->AnimThemeCardLoop = ScaleClip("ThemeCardLoop", kCardLoopSec, 1.05f, 0.95f);
  GameObject* spare = Node("CardBuffer", base);
  for (int32_t i = 0; i < kMaxCards; ++i) {
    GameObject* place = Node(Format("Card{0}", i), spare);
    IngameCardObject* card = IngameScreenLayout::BuildCard(place, atlas, kDepth + 10);
    auto* cardAnim = place->AddComponent<engine::Animation>();
    cardAnim->SetPlayAutomatically(false);
    cardAnim->AddClip(p->AnimThemeCardScale);
    cardAnim->AddClip(p->AnimThemeCardLoop);
    p->CardBuffer.emplace_back(card);
  }
  p->Rebuild();
  return p;
}

}  // namespace gn
