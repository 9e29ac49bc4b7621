#pragma once
// The records of the player's account: the own profile with its currencies,
// the login answer, sign-in credentials, the login queue's ticket and the
// consumables and memberships the player state keeps.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/model/grant_records.h"
#include "client/model/payment_category.h"
#include "client/model/protocol_enums.h"
#include "client/model/user.h"
#include "foundation/date_time.h"
#include "foundation/json/json.h"

namespace gn {

// The player's own account.
struct Player : User {
  Channel channel{};
  Language language{};
  TutorialStep tutorialStep{};
  int32_t cardInvenExpandCount = 0;
  int32_t maxCardInvenCount = 0;
  int32_t diamond = 0;
  int32_t freeDiamond = 0;
  int32_t rhythmPoint = 0;
  int32_t freeRhythmPoint = 0;
  int32_t headphone = 0;
  int32_t freeHeadphone = 0;
  int32_t nicknameChanger = 0;
  int64_t lastHeadphoneCharge = 0;
  int32_t vintreCoin = 0;
  int32_t freeVintreCoin = 0;
  int32_t themeChanger = 0;
  int64_t lastLogin = 0;

  GN_JSON_BIND(Player) {
    GN_JSON_BASE(User);
    GN_JSON_KEY(channel, "device");
    GN_JSON_FIELD(language);
    GN_JSON_FIELD(tutorialStep);
    GN_JSON_FIELD(cardInvenExpandCount);
    GN_JSON_FIELD(maxCardInvenCount);
    GN_JSON_FIELD(diamond);
    GN_JSON_FIELD(freeDiamond);
    GN_JSON_FIELD(rhythmPoint);
    GN_JSON_FIELD(freeRhythmPoint);
    GN_JSON_FIELD(headphone);
    GN_JSON_FIELD(freeHeadphone);
    GN_JSON_FIELD(nicknameChanger);
    GN_JSON_FIELD(lastHeadphoneCharge);
    GN_JSON_FIELD(vintreCoin);
    GN_JSON_FIELD(freeVintreCoin);
    GN_JSON_FIELD(themeChanger);
    GN_JSON_FIELD(lastLogin);
  }
};

// The answer of the login commands.
struct LoginResponse {
  int16_t specialUserCode = 0;
  std::string nickname;
  int64_t authObjectID = 0;
  int64_t createdAt = 0;
  Player player;

  GN_JSON_BIND(LoginResponse) {
    GN_JSON_FIELD(specialUserCode);
    GN_JSON_FIELD(nickname);
    GN_JSON_FIELD(authObjectID);
    GN_JSON_FIELD(createdAt);
    GN_JSON_KEY(player, "user");
  }
};

// The date of a server time that may be unset: a time of 0 or less gives the
// minimum date, any other the date against 1970-01-01 09:00 (TimeRangeError
// beyond the calendar). The login answer's createdAt is read this way.
DateTime ServerDateOrMin(int64_t ms);

// New guest credentials issued by the server.
struct Authentication {
  int64_t userObjectID = 0;
  AuthProvider provider{};
  std::string userID;
  std::string localPassword;  // a credential: never logged

  GN_JSON_BIND(Authentication) {
    GN_JSON_FIELD(userObjectID);
    GN_JSON_FIELD(provider);
    GN_JSON_FIELD(userID);
    GN_JSON_FIELD(localPassword);
  }
};

// The guest sign-in an account falls back to when a social sign-in is removed.
struct DisconnectResponse {
  int32_t provider = 0;
  std::string accountCode;
  std::string accessToken;  // a credential: never logged

  GN_JSON_BIND(DisconnectResponse) {
    GN_JSON_FIELD(provider);
    GN_JSON_KEY(accountCode, "userID");
    GN_JSON_KEY(accessToken, "localPassword");
  }
};

// The ticket of the login wait queue.
struct SequentialLoginEntity {
  uint64_t id = 0;
  int64_t wait_milliseconds = 0;
  int64_t count = 0;

  GN_JSON_BIND(SequentialLoginEntity) {
    GN_JSON_FIELD(id);
    GN_JSON_FIELD(wait_milliseconds);
    GN_JSON_FIELD(count);
  }
};

// The state of one membership product. Three members are decimal numbers
// carried as text.
struct MembershipReward {
  std::string code;        // rewards counted so far
  std::string product;     // the membership product's code
  std::string totalCount;  // rewards the membership grants in all
  int64_t lastUpdate = 0;

  // Whether rewards remain: totalCount minus code is not negative. False
  // when either text is not a decimal number.
  bool HasRemainingReward() const;

  GN_JSON_BIND(MembershipReward) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(product);
    GN_JSON_FIELD(totalCount);
    GN_JSON_FIELD(lastUpdate);
  }
};

// A membership registered by the player state; not read from JSON.
struct MembershipInfo {
  DateTime setTime = DateTime::MinValue;  // server-synchronised time of registration
  MembershipReward membership;
};

// The player's consumables, made by the player state; not read from JSON.
struct PlayerItem {
  std::map<int32_t, ConsumableItemCount> selectCard;        // kind SELECT_CARD, by code
  std::map<int32_t, ConsumableItemCount> selectArtistCard;  // kind SELECT_ARTIST
  std::map<int32_t, ConsumableItemCount> selectGroupCard;   // kind SELECT_GROUP
  ConsumableItemCount jumpUpTicket{PaymentCategory::JUMPUP_TICKET, 0, 0};
  std::vector<MembershipInfo> membershipReward;
};

}  // namespace gn
