#pragma once
// The configurable button's look for its enabled and disabled states. The
// parts are the least the look needs of the button's scene objects (present,
// on/off, colour, alpha); binding them and the colour-tint transition is the
// caller's.

#include <array>
#include <cstdint>
#include <vector>

namespace gn {

class ExpandButton {
 public:
  enum class LayoutType : int32_t { None = 0, Icon = 1, Text = 2, Both = 3 };
  enum class DisabledType : int32_t { Normal = 0, Cover = 1 };
  enum class PriceType : int32_t { Headphone = 0, RhythmPoint = 1, Diamond = 2, Ruby = 3, None = 4 };
  using Color32 = std::array<uint8_t, 4>;
  static constexpr Color32 kDisabledGrey{119, 119, 119, 255};

  struct Part {
    bool present = false;
    bool active = false;
    Color32 color{255, 255, 255, 255};
    float alpha = 1;
  };

  // Applies the look when the interactable state differs from the last one
  // applied (none at creation: the first enabled transition applies it).
  void CheckInteractable(bool interactable);
  bool IsIcon() const { return layoutType == LayoutType::Icon || layoutType == LayoutType::Both; }
  bool IsText() const { return layoutType == LayoutType::Text || layoutType == LayoutType::Both; }

  LayoutType layoutType = LayoutType::Both;
  DisabledType disabledType = DisabledType::Normal;
  PriceType priceType = PriceType::None;
  Color32 labelNormalColor{255, 255, 255, 255};
  Part body, disabled, icon, label, priceBase, priceIcon, priceLabel;
  std::vector<Part> followers;
  bool isEnabled = false;
};

}  // namespace gn
