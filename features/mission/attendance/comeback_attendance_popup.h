#pragma once
// The comeback attendance strip: the seven days of a comeback attendance side
// by side in a horizontal scroll view, today's day highlighted and the only
// one touchable, taken days checked and faded. Touching today's day, or OK
// (the only way out: the back key is locked), hands today's view to the
// flow once and closes the strip. Built in code
// ("Custom/Popup_Comeback_Attendance"); each day view reuses one parameter
// object and releases its reward texture when it is destroyed.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/popup.h"
#include "data/cdn/download_path.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {

class RawImageTextureTarget;

// One day of the strip.
class ComebackItemView : public engine::ComponentOf<ComebackItemView, View> {
 public:
  enum class EVENT : int32_t { Receipt = 0 };
  enum class MASK : int32_t { None = 0, Today = 1, Check = 2 };

  struct Params {
    std::string day;
    std::string name;
    int16_t iconType = 0;
    std::shared_ptr<WWWFile::DownloadPath> iconPath;
    int32_t iconQuantity = 0;
    MASK mask = MASK::None;
    // Cleared in place: the texts keep their storage for the next fill.
    void Reset() {
      day.clear();
      name.clear();
      iconType = 0;
      iconPath.reset();
      iconQuantity = 0;
      mask = MASK::None;
    }
  };

  // The view's one parameter object, reset.
  Params& GetParam() {
    param_.Reset();
    return param_;
  }
  // The parameters as last filled, without a reset.
  const Params& Param() const { return param_; }
  void Refresh(const Params& p);
  MASK Mask() const { return mask_; }
  bool Interactable() const { return button && button->interactable(); }
  float NameAlpha() const { return name ? name->color().a : 1.0f; }
  // Raises Receipt with the view's own object.
  void OnRecept();

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(button, box, accept, day, name, rewardImage, rewardQuantity, check);
  }

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> box;
  engine::Ref<engine::GameObject> accept;
  engine::Ref<engine::Text> day, name;
  engine::Ref<engine::RawImage> rewardImage;
  engine::Ref<engine::Text> rewardQuantity;
  engine::Ref<engine::GameObject> check;
  engine::Color defaultColor{0.36f, 0.40f, 0.50f, 1};
  engine::Color acceptColor{0.78f, 0.38f, 0.05f, 1};

 private:
  Params param_;
  MASK mask_ = MASK::None;
  std::shared_ptr<RawImageTextureTarget> target_;
};

class ComebackAttendancePopup : public engine::ComponentOf<ComebackAttendancePopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_Comeback_Attendance";
  static constexpr int kDays = 7;

  struct Params : Popup::Params {
    int32_t comebackIndex = 0;  // today's comeback day, 1 to 7
    // Fills the view's parameters for day `index` (0 to 6); false leaves the view as it is.
    std::function<bool(ComebackItemView& view, int32_t index)> itemListener;
    std::function<void(engine::GameObject* item)> onClickedItemHandler;
  };

  // The strip's shift, in days, that brings today's day first into view
  // without scrolling past the last day.
  static int32_t FocusShift(float width, float itemInterval, int32_t views, int32_t comebackIndex);
  // Places the strip's content so that today's day comes first in view.
  void ScrollFocusing();
  float ContentX() const;
  ComebackItemView* ItemView(int index) const { return itemList[static_cast<size_t>(index)].get(); }

  void OnBuild() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void VisitRefs(engine::RefVisitor& v) override;

  std::array<engine::Ref<ComebackItemView>, kDays> itemList;
  engine::Ref<engine::RectTransform> content;
  float itemInterval = -255;

 private:
  Params& P() const;
  // Hands today's view to the flow, once per opening.
  bool Receipt(engine::GameObject* item);
  bool handled_ = false;
};

// Registers the strip's template.
void RegisterComebackAttendanceTemplate();

}  // namespace gn
