#pragma once
// "Custom/Popup_CardPack_Preview": every card a pack can give, laid out in
// group and theme sections under a horizontal menu of group emblems (entry 0
// is every card). The popup only lays out objects made from its templates;
// what each object shows comes from the handlers its caller sets.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/ui/popup.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"

namespace gn {

class CardPackPreviewPopup : public engine::ComponentOf<CardPackPreviewPopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_CardPack_Preview";

  // What a card item starts: Normal continues the current theme, Group opens
  // a new group, Theme a new theme of the same group, End is the last card.
  enum class RET_CREATE_ITEM : int32_t { Normal = 0, Group = 1, Theme = 2, End = 3 };

  using ItemHandler = std::function<RET_CREATE_ITEM(CardPackPreviewPopup*, int32_t, engine::GameObject*)>;
  using ObjectHandler = std::function<void(CardPackPreviewPopup*, int32_t, engine::GameObject*)>;
  using MenuHandler = std::function<void(CardPackPreviewPopup*, int32_t)>;

  struct Params : Popup::Params {
    int32_t groupSize = 0;
    int32_t itemSize = 0;
    ItemHandler createItemCallback;
    ObjectHandler createGroupCallback, createThemeCallback, createMenuCallback;
    MenuHandler clickedMenuCallback;
  };

  CardPackPreviewPopup() = default;
  CardPackPreviewPopup(const CardPackPreviewPopup&) = default;

  // ---- the resource's layout objects and measures
  engine::Ref<engine::RectTransform> background;
  engine::Ref<engine::GameObject> itemBase;
  engine::Ref<engine::GameObject> groupTemplate, themeTemplate, itemTemplate, lineTemplate;
  engine::Ref<engine::RectTransform> contents;  // the scrolled card list
  int32_t itemColumnCount = 8;
  engine::Vector2 itemInterval{104, 140};
  float groupIntervalY = 20;
  float themeIntervalY = 60;
  float contentsStartPadding = 300;
  float contentsEndPadding = 25;
  float defaultContentsHeight = 0;
  float defaultItemPosY = 0;
  float defaultGroupPosY = 0;
  float defaultThemePosY = 0;
  float defaultLinePosY = 0;
  // ---- the menu
  engine::Ref<engine::ScrollRect> menuScroll;
  engine::Ref<engine::RectTransform> menuBackground;
  std::shared_ptr<engine::Texture> menuTexture0;
  engine::Ref<engine::GameObject> menuTemplate;
  engine::Ref<engine::RectTransform> menuFrame;
  engine::Ref<engine::RectTransform> menuItemBase;
  float defaultMenuWidth = 800;
  float menuIntervalX = 100;

  const std::vector<engine::Ref<engine::GameObject>>& MenuObjects() const { return menuObjects_; }
  const std::vector<engine::Ref<engine::GameObject>>& ItemObjects() const { return itemObjects_; }
  const std::vector<engine::Ref<engine::GameObject>>& GroupObjects() const { return groupObjects_; }
  const std::vector<engine::Ref<engine::GameObject>>& ThemeObjects() const { return themeObjects_; }
  const std::vector<engine::Ref<engine::GameObject>>& LineObjects() const { return lineObjects_; }

  // Lays out `count` cards again from the first, with their headers.
  void RefreshItem(int32_t count);
  // A menu toggle changed: the entry's highlight follows it; turning on
  // plays the select sound and chooses the entry.
  void OnMenuToggle(engine::GameObject* entry, bool isOn);
  // An arrow moves the menu by one step of its scroll range.
  void OnArrow(const engine::GameObject* button);

  void OnAwake() override;
  void OnBuild() override;
  void OnClose() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  Params* P() const { return dynamic_cast<Params*>(GetParam()); }
  void DestroyItems();
  void DestroyMenu();

  std::vector<engine::Ref<engine::GameObject>> menuObjects_, itemObjects_, groupObjects_, themeObjects_,
      lineObjects_;
};

void RegisterCardPackPreviewPopupTemplate();

}  // namespace gn
