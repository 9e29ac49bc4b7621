#pragma once
// One grant of the server: its occasion (tag), the kind and quantity of the
// item, and for the kinds that name objects, the granted objects as JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/model/grant_records.h"
#include "client/model/payment_category.h"
#include "foundation/json/json.h"

namespace gn {

struct RecentProvide {
  std::string tag;
  PaymentCategory item{};
  int32_t quantity = 0;
  Json::RawJson context;  // a JSON array, or empty when absent

  // What the context of a grant of a kind holds; None: it is never read.
  enum class CONTEXT { None, Card, ConsumableItem, Profile, PointRewardSelect };
  static CONTEXT ContextOf(PaymentCategory kind);

  // The context read as the records of this grant's kind. No value when the
  // kind does not name those records, or the context is absent or an empty
  // array; also none when it cannot be read, with the reason in `error`.
  std::optional<std::vector<Card>> ContextCards(std::string* error = nullptr) const;
  std::optional<std::vector<ConsumableItemCount>> ContextConsumableItems(std::string* error = nullptr) const;
  std::optional<std::vector<ProfileContext>> ContextProfiles(std::string* error = nullptr) const;
  std::optional<std::vector<PointRewardSelectContext>> ContextPointRewardSelects(std::string* error = nullptr) const;

  // A grant of a mail attachment: its tag contains "takeAttachment".
  bool IsTakeAttachment() const;

  GN_JSON_BIND(RecentProvide) {
    GN_JSON_FIELD(tag);
    GN_JSON_FIELD(item);
    GN_JSON_FIELD(quantity);
    GN_JSON_FIELD(context);
  }
};

}  // namespace gn
