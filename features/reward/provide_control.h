#pragma once
// The reward delivery, as far as the purchase popups use it: the grants of a
// purchase are kept by tag, and one reward popup shows them; its handler gets
// true once the player has gone through it. The reward screens build on it.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/model/recent_provide.h"
#include "features/card/inventory_control.h"

namespace gn {

class ProvideControl {
 public:
  enum class TYPE : int32_t { Card = 1, All = 14 };
  struct Param {
    TYPE type = TYPE::All;
    std::string icon, title, message, okText;
    bool isStore = false;
    bool gradeUp = false;
  };
  struct Grant {
    std::string tag;
    int32_t storeType = 0;
    std::any data;
  };

  // Empties the grants and the popup queue.
  static void Clear();
  // Keeps every grant of the list under the tag.
  static void AddRewards(const std::vector<std::any>& list, const std::string& tag, int32_t storeType);
  // Queues the popup and shows the queue; the handler runs when it is done.
  static void Open(Param p, std::function<void(bool)> callback, const std::string& tag);
  static const std::vector<Grant>& Grants();
  static int32_t QueuedCount();

  // One delivered grant, the element type of reward lists.
  using Data = std::any;
  // Opens delivery with no grants and no queued popup; Close drops both.
  static void Open();
  static void Close();
  static bool IsOpened();

  // The cards a grant names, each a new owned card marked new; none for a
  // grant whose context holds no card records (a limited card choice holds
  // choices) or whose context does not read.
  static std::vector<InventoryControl::CardPtr> CollectCards(const RecentProvide& grant);
};

}  // namespace gn
