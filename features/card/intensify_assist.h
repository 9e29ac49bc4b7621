#pragma once
// The try of an intensify: the rhythm-point check before anything is sent,
// the card pictures preloaded, the intensify popup with its request, the
// attempts shown one by one with the card rising level by level, and the
// result the inventory acts on. One instance; its completion is called
// exactly once and then dropped, and a try opened while one runs first
// completes the earlier one with None. Once the server has made the change,
// the completion reports it however the popup is closed.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "features/card/inventory_control.h"

namespace gn {

class CardIntensifyPopup;

class IntensifyAssist {
 public:
  enum class RESULT : int32_t { None = 0, Refresh = 1, MaxLevel = 2, MissMatchPrice = 3, NotEnough = 4 };
  using CardPtr = InventoryControl::CardPtr;
  using CompleteCallback = std::function<void(RESULT)>;
  struct Request {
    CardPtr target;
    std::vector<CardPtr> materials;
    bool isEvent = false;
    int32_t price = 0;
    double probabilityRate = 1.0, priceRate = 1.0;
    std::shared_ptr<engine::Sprite> ratingupSprite, powerupSprite;
  };
  // The locale texts of the popup and of the price-mismatch notice.
  static constexpr int32_t kTitle = 120202001, kTitleUpgrade = 120202002, kTitleR = 120202003, kIcon = 120201001,
                           kOk = 120204001, kCancel = 120204002, kNext = 120204003, kPowerup = 120204004,
                           kUpgrade = 120204005, kRatingup = 50504003;
  static constexpr int32_t kMismatchIcon = 52011001, kMismatchTitle = 52012001, kMismatchMessage = 52013001,
                           kMismatchOk = 52014001;
  static constexpr const char* kSoundSucceed = "powerupsuccess.a.bytes";
  static constexpr const char* kSoundFailed = "powerupfail.a.bytes";

  static void Open(Request request, CompleteCallback callback);
  static void Close();
  static bool IsOpened();

  // The card as the attempts show it: a copy of the target taken before the
  // request, raised level by level.
  static const CardPtr& PrevCardItem();
  // One success shown: the shown card rises one level with the stat-range
  // row's midpoints, or becomes the target itself at the last step (and when
  // the row is missing); the stats and their rises are redrawn.
  static void OnResultSucceed(CardIntensifyPopup* popup, bool isRCard);
  // One failure shown: the shown card, or the target once it has caught up.
  static void OnResultFailed(CardIntensifyPopup* popup);
};

}  // namespace gn
