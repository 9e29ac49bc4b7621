#pragma once
// A player's public profile as the server's answers carry it: the base of the
// own account and of the ranking rows of the weekly league and the arena.

#include <cstdint>
#include <optional>
#include <string>

#include "client/model/leader_card.h"
#include "client/model/record_interfaces.h"
#include "foundation/json/json.h"

namespace gn {

struct User : IUserOf<User> {
  int64_t objectID = 0;
  std::string nickname;
  int16_t specialUserCode = 0;  // 0: an ordinary user
  std::optional<int32_t> profileCode;  // no value: the player has no profile image
  LeaderCard leaderCard;

  GN_JSON_BIND(User) {
    GN_JSON_FIELD(objectID);
    GN_JSON_FIELD(nickname);
    GN_JSON_FIELD(specialUserCode);
    GN_JSON_KEY(profileCode, "profileImage");
    GN_JSON_FIELD(leaderCard);
  }
};

}  // namespace gn
