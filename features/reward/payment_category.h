#pragma once
// The item kinds of store, mail, rewards and cards. Only the kinds the code
// uses so far are listed.

#include <cstdint>

namespace gn {

enum class PaymentCategory : int32_t {
  LIMITED_CARD_SELECT = 62,
};

}  // namespace gn
