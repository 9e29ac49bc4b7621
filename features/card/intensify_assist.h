#pragma once
// The try of an intensify: the rhythm-point check before anything is sent,
// the request with the target and its materials, and the result the
// inventory acts on. One instance; its completion is called exactly once
// and then dropped, and a try opened while one runs first completes the
// earlier one with None.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "features/card/inventory_control.h"

namespace gn {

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

  static void Open(Request request, CompleteCallback callback);
  static void Close();
  static bool IsOpened();
};

}  // namespace gn
