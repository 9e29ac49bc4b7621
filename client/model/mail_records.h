#pragma once
// One mail of the mail box.

#include <cstdint>
#include <optional>
#include <string>

#include "client/model/payment_category.h"
#include "client/model/protocol_enums.h"
#include "foundation/json/json.h"

namespace gn {

// The mail table keys them by objectID.
struct Message {
  int64_t objectID = 0;
  std::optional<PaymentCategory> provideItem;  // no value: no attachment
  std::optional<int32_t> quantity;
  std::optional<std::string> sender;  // absent for a mail of the operator
  MessageType type{};
  std::string subject;      // plain, or a locale reference marked by "Locale@"
  std::string description;  // the same convention
  MessageStatus status{};
  int64_t expiredAt = 0;
  std::string provideItemSub;  // for select-card tickets the grade letter
  bool isLimited = false;      // sent back unchanged when the attachment is taken

  GN_JSON_BIND(Message) {
    GN_JSON_FIELD(objectID);
    GN_JSON_FIELD(provideItem);
    GN_JSON_FIELD(quantity);
    GN_JSON_FIELD(sender);
    GN_JSON_FIELD(type);
    GN_JSON_FIELD(subject);
    GN_JSON_FIELD(description);
    GN_JSON_FIELD(status);
    GN_JSON_FIELD(expiredAt);
    GN_JSON_FIELD(provideItemSub);
    GN_JSON_FIELD(isLimited);
  }
};

}  // namespace gn
