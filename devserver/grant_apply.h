#pragma once
// One grant of the stand-in server applied to the player's rows (balances,
// tickets, drawn cards) and written as the RecentProvide the client reads.
// The store's rows, the attendance rows and any later reward use it.

#include <cstdint>
#include <string>

namespace gn::devserver {

class CardModule;
class JsonText;
struct CommandCall;

struct Grant {
  int64_t kind = 0;  // a PaymentCategory number
  int64_t quantity = 0;
  int64_t detail = 0;  // the ticket's code
};

// Applies the grant to the owner's rows inside the caller's transaction and
// appends its RecentProvide object to `j`.
void ApplyGrant(const CommandCall& call, CardModule& cards, int64_t owner, const Grant& g, const std::string& tag,
                JsonText& j);

}  // namespace gn::devserver
