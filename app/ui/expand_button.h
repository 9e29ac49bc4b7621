#pragma once
// The game's configurable button: a colour style picked from the body
// pictures, an icon, a label or both laid out side by side and centred, an
// optional price tag of one of four kinds, and its own look for the pressed
// and the disabled states. Its parts come from the screen's layout; the
// operations change them at run time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/kit/canvas/sprites_component.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {

class ExpandButton : public engine::ComponentOf<ExpandButton, engine::Button> {
 public:
  enum class ButtonType : int32_t { Blue = 0, Gray = 1, Pink = 2, Purple = 3, Cyan = 4, Sky = 5, None = 6 };
  enum class LayoutType : int32_t { None = 0, Icon = 1, Text = 2, Both = 3 };
  enum class AlignmentType : int32_t { IconAndLabel = 0, LabelAndIcon = 1 };
  enum class PriceType : int32_t { Headphone = 0, RhythmPoint = 1, Diamond = 2, Ruby = 3, None = 4 };
  enum class DisabledType : int32_t { Normal = 0, Cover = 1 };
  enum class PressedType : int32_t { Normal = 0, Cover = 1 };
  // The visual states the canvas system moves the button through.
  enum class SelectionState : int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
  static constexpr engine::Color32 kDisabledGrey{119, 119, 119, 255};

  engine::RectTransform* CachedRectTransform();
  bool BasicsVisible() const;
  void SetBasicsVisible(bool visible);
  void SetBasicsSprite(std::shared_ptr<engine::Sprite> sprite);
  bool IsIcon() const { return layoutType == LayoutType::Icon || layoutType == LayoutType::Both; }
  engine::Image* Icon() const { return IsIcon() ? icon.get() : nullptr; }
  bool IconVisible() const;
  void SetIconVisible(bool visible);
  engine::Color IconColor() const;
  void SetIconColor(engine::Color color);
  std::shared_ptr<engine::Sprite> IconSprite() const;
  void SetIconSprite(std::shared_ptr<engine::Sprite> sprite);
  bool IsText() const { return layoutType == LayoutType::Text || layoutType == LayoutType::Both; }
  engine::Text* Label() const { return IsText() ? label.get() : nullptr; }
  engine::Color TextColor() const;
  void SetTextColor(engine::Color color);
  std::string Text() const;
  void SetText(std::string_view value);
  bool UsePriceTag() const { return priceType != PriceType::None; }
  std::string Price() const;
  void SetPrice(std::string_view value);
  engine::Text* PriceLabel() const { return IsText() ? priceLabel.get() : nullptr; }

  void SetLayoutType(LayoutType type, bool forceUpdate);
  void SetButtonType(ButtonType type, bool forceUpdate);
  void SetPriceType(PriceType type, bool forceUpdate);
  void SetDisabledType(DisabledType type) { disabledType = type; }
  void SetPressedType(PressedType type) { pressedType = type; }
  // The body is a required part; a missing one is skipped.
  void ActiveButtonImage() { SetBasicsVisible(true); }
  void InActiveButtonImage() { SetBasicsVisible(false); }
  // Lays icon and label out side by side, centred, `padding` apart.
  void ResetPosition();

  // The state transition: the state's colour for the followers, then the
  // enabled or disabled look.
  void DoStateTransition(SelectionState state, bool instant);
  // Cross-fades the followers to `targetColor` over the fade duration in
  // unscaled time (the target graphic is tinted by the base button).
  void StartColorTween(engine::Color targetColor, bool instant);
  // Applies the enabled or disabled look when the interactable state differs
  // from the last one applied.
  void CheckInteractable();
  SelectionState CurrentSelectionState() const;

  void OnEnable() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::RectTransform> cachedRectTransform;
  ButtonType buttonType = ButtonType::Blue;
  engine::Ref<engine::Image> basics;
  engine::Ref<Ext::Quarn3D::UI::SpritesComponent> basicsSprites;
  LayoutType layoutType = LayoutType::Both;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> label;
  engine::Color32 labelNormalColor{255, 255, 255, 255};
  engine::Color32 labelDisabledColor{119, 119, 119, 255};
  bool isAlignment = false;
  AlignmentType alignmentType = AlignmentType::IconAndLabel;
  float padding = 0;
  PressedType pressedType = PressedType::Normal;
  engine::Ref<engine::Image> pressed;
  DisabledType disabledType = DisabledType::Normal;
  engine::Ref<engine::Image> disabled;
  PriceType priceType = PriceType::None;
  engine::Color32 priceBaseColor{255, 255, 255, 255};
  engine::Ref<engine::Image> priceBase;
  engine::Ref<engine::Image> priceIcon;
  engine::Ref<Ext::Quarn3D::UI::SpritesComponent> priceIconSprites;
  engine::Ref<engine::Text> priceLabel;
  engine::Ref<engine::Transform> selectEffect;
  std::vector<engine::Ref<engine::Graphic>> followers;
  bool isEnabled = false;

 private:
  struct Fade {
    engine::Color from, to;
    float elapsed = 0, duration = 0;
  };
  void StepFades();
  SelectionState lastState_ = SelectionState::Normal;
  std::vector<Fade> fades_;  // one per follower
};

}  // namespace gn
