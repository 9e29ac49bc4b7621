#pragma once
// The artist chooser of the older profile flow, "Custom/Popup_Info_ChangeProfile":
// one toggle per artist made from the item template (named by its index) in
// rows of `itemRowCount`, an optional restore element showing the current
// portrait, OK enabled while something is selected and Cancel only when the
// choice may be left.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "engine/core/math.h"

namespace engine {
class ToggleGroup;
}

namespace gn {

class ChangeProfilePopup : public engine::ComponentOf<ChangeProfilePopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Info_ChangeProfile";
  using ItemCallback = std::function<void(ChangeProfilePopup*, int32_t, engine::GameObject*)>;
  struct Params : Popup::Params {
    bool isCancellable = false;
    int32_t itemCount = 0;
    int32_t selectedIndex = -1;
    bool useRestore = false;
    ItemCallback createItemCallback;
    // The new index (the item null for -1) and the one left.
    ItemCallback selectItemCallback;
    ItemCallback deselectItemCallback;
    std::function<void(ChangeProfilePopup*, engine::GameObject*)> createRestoreCallback;
    std::function<void(ChangeProfilePopup*)> restoreCallback;
  };

  void OnBuild() override;
  void OnClose() override;
  // Calls the deselect callback for the old index, clamps to -1 ... the last
  // item and calls the select callback.
  void SetSelectedIndex(int32_t value);
  int32_t selectedIndex() const { return selectedIndex_; }
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return items; }
  engine::GameObject* ItemAt(int32_t index) const;
  void OnToggle(engine::GameObject* item, bool on);
  void OnClickRestore();

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(itemBase, itemTemplate, restore, background, toggleGroup, items);
  }

  engine::Ref<engine::GameObject> itemBase;
  engine::Ref<engine::GameObject> itemTemplate;
  engine::Ref<engine::GameObject> restore;
  engine::Ref<engine::GameObject> background;
  engine::Ref<engine::ToggleGroup> toggleGroup;
  int32_t itemRowCount = 4;
  engine::Vector2 itemInterval{150, 150};
  float defaultRestoreHeight = 211;
  float contentsPaddingHeight = 50;
  float defaultContentsHeight = 0;
  float defaultItemBasePosY = 0;
  float defaultBtnPosY = 0;

 private:
  std::vector<engine::Ref<engine::GameObject>> items;
  int32_t selectedIndex_ = -1;
  bool isInit_ = false;
  bool restoreBound_ = false;
};

void RegisterChangeProfileTemplate();

}  // namespace gn
