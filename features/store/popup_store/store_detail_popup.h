#pragma once
// The store's detail text in a notice whose contents grow with the text:
// icon, title and the text on a scrolling sheet above one OK button. The
// sheet keeps its default height for a short text and scrolls only when
// the texts need more room than that.

#include <string_view>

#include "app/ui/popup.h"
#include "engine/ui/scroll_rect.h"

namespace gn {

class StoreDetailPopup : public engine::ComponentOf<StoreDetailPopup, Popup> {
 public:
  // The template the shell's detail notice opens once it is registered.
  static constexpr std::string_view kName = "Custom/Popup_Store_Detail";

  // Where the first text begins below the sheet's top, and the room kept
  // under the last one.
  float defaultMessageY = 172;
  float messagePaddingHeight = 70;
  // The sheet's height in the layout, the least it takes.
  float defaultContentsHeight = 0;

  StoreDetailPopup() = default;
  StoreDetailPopup(const StoreDetailPopup& other);

  void OnBuild() override;
  // The sheet's height after the build and whether it scrolls.
  float ContentsHeight() const;
  bool Scrolls() const;

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(sheet, sheetContent);
  }

  engine::Ref<engine::ScrollRect> sheet;
  engine::Ref<engine::RectTransform> sheetContent;
};

void RegisterStoreDetailTemplate();

}  // namespace gn
