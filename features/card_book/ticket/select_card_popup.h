#pragma once
// The card list of a selection: one item per card, laid out in a grid that is
// split into one section per artist, each section opened by an artist header.
// The opener fills each item and header and hears which card was tapped.
// Show and Hide move the whole popup and keep its result.
//
// The detail popup shows one card large; its opener fills the "Contents"
// child.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "engine/core/math.h"

namespace gn {

class SelectCardPopup : public engine::ComponentOf<SelectCardPopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_SelectCard_Artist";

  struct Params : Popup::Params {
    bool isCancellable = false;
    int32_t itemCount = 0;
    bool useRestore = false;
    // Fills item `index`; true when it continues the current artist section,
    // false when it starts a new one.
    std::function<bool(SelectCardPopup*, int32_t, engine::GameObject*)> createItemCallback;
    std::function<void(SelectCardPopup*, int32_t, engine::GameObject*)> createArtistCallback;
    std::function<void(SelectCardPopup*, int32_t, engine::GameObject*)> profileClickedCallback;
  };

  void Show() override;
  void Hide() override;
  void OnBuild() override;
  void OnClose() override;
  // A tap on a card item's button: the select sound, then the callback with
  // the index the button's object is named by.
  void OnClickItem(engine::GameObject* button);

  float getItemIntervalX(int32_t column) const { return itemInterval.x * static_cast<float>(column); }
  float getItemIntervalY(int32_t row, int32_t artistCount) const {
    return itemInterval.y * static_cast<float>(row) +
           (artistCount > 0 ? artistIntervalY * static_cast<float>(artistCount - 1) : 0.0f);
  }

  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return items; }
  const std::vector<engine::Ref<engine::GameObject>>& ArtistItems() const { return artistItems; }
  int32_t selectedIndex = -1;

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(background, itemBase, eachArtist, itemType, items, artistItems);
  }

  // Set up with the template.
  engine::Ref<engine::Image> background;
  engine::Ref<engine::GameObject> itemBase;
  engine::Ref<engine::GameObject> eachArtist;
  engine::Ref<engine::GameObject> itemType;
  int32_t itemColumnCount = 0;
  engine::Vector2 itemInterval{0, 0};
  float artistIntervalY = 234;
  float defaultContentsHeight = 0;
  float defaultItemBasePosY = 0;
  float defaultArtistBasePosY = 0;

  engine::Image* Background() const { return background.get(); }

 private:
  void DestroyItems();

  std::vector<engine::Ref<engine::GameObject>> items;
  std::vector<engine::Ref<engine::GameObject>> artistItems;
};

class SelectCardDetailPopup : public engine::ComponentOf<SelectCardDetailPopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_SelectCard_Detail";

  struct Params : Popup::Params {
    std::function<void(SelectCardDetailPopup*, engine::GameObject*)> createItemCallback;
  };

  void OnBuild() override;
};

}  // namespace gn
