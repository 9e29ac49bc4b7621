#pragma once
// "Custom/Popup_Change_Music": swaps today's nova league song for one the
// server draws, at the diamond price of the day's change count. The before
// tile shows the day's song; a picture stands in for the after tile until the
// change is made. One change per opening: after it only OK closes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "app/ui/popup.h"
#include "client/model/nova_league_records.h"
#include "features/select_music/nova/nova_play_rules.h"
#include "features/select_music/views/album_item_view.h"

namespace engine {
class Animation;
}

namespace gn {

class MusicPreviewAssist;

class ChangeMusicPopup : public engine::ComponentOf<ChangeMusicPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Change_Music";
  static constexpr int32_t kStoreTabDiamond = 2;

  struct Params : Popup::Params {
    std::optional<AlbumNovaItemView::Params> itemParams;
    // The opener's preview player; the new song's preview plays through it.
    MusicPreviewAssist* preview = nullptr;
  };

  // What the change asks of the game around it; `Game()` is the running
  // game's. Each entry with a callback calls it once.
  struct Neighbours {
    using Done = std::function<void()>;
    using Changed = std::function<void(int32_t code, std::optional<GlintnovaChangeMusic>)>;
    std::function<int32_t()> diamond;
    std::function<NovaPlayRules()> rules;
    std::function<void(Done)> openDiamondShortage;
    std::function<void()> trackLackDiamond;
    std::function<void(int32_t tab, Done)> openStore;
    std::function<void(std::string_view sound)> playSound;
    std::function<void(bool active)> indicator;
    std::function<void(Changed)> changeMusic;
    // After an accepted change: the spend's event and the local charge.
    std::function<void(int32_t cost)> trackUseDiamond;
    std::function<void(int32_t cost)> decreaseDiamond;
    static Neighbours Game();
  };

  void OnBuild() override;
  // The tiles and the price for `params` (the first call: the before tile).
  void ChangeMusicSlot(const AlbumNovaItemView::Params* params);
  void OnClickMusicChange();
  // The change's price after `changeCount` changes of the day.
  int32_t Cost(int32_t changeCount) const;
  const std::optional<GlintnovaChangeMusic>& ChangedMusic() const { return changedMusic; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(btnChange, priceText, prevAlbumItem, lastAlbumItem, randomImage, appearAnimation);
  }

  Neighbours n = Neighbours::Game();
  engine::Ref<engine::Button> btnChange;
  engine::Ref<engine::Text> priceText;
  engine::Ref<AlbumNovaItemView> prevAlbumItem, lastAlbumItem;
  engine::Ref<engine::GameObject> randomImage;
  engine::Ref<engine::Animation> appearAnimation;

 private:
  void OnChanged(int32_t code, const std::optional<GlintnovaChangeMusic>& answer);

  std::optional<AlbumNovaItemView::Params> prevParams, lastParams, itemParams;
  std::optional<GlintnovaChangeMusic> changedMusic;
  MusicPreviewAssist* preview = nullptr;
  bool changeBound_ = false;
};

void RegisterChangeMusicTemplate();

}  // namespace gn
