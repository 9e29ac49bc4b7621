#pragma once
// The result codes of server calls: the server's own codes, which the client
// passes on unchanged, and the codes the client makes itself (EXCEPT, the
// transport codes, REQUIRED_UPDATE_CLIENT for an answer it cannot read).
// Negative codes are failures; OK and every other code of 0 or more succeed.

#include <cstdint>
#include <span>
#include <string_view>

namespace gn {

struct ResponseCode {
  static constexpr int32_t OK = 1000;
  static constexpr int32_t EXCEPT = -1000;
  static constexpr int32_t COULD_NOT_OPEN_DB_CONNECTION = -1004;
  static constexpr int32_t MAINTENANCE = -1008;
  static constexpr int32_t REQUIRED_UPDATE_ASSET_DATA = -2002;
  static constexpr int32_t REQUIRED_UPDATE_CLIENT = -2003;
  static constexpr int32_t ACCESSTOKEN_EXPIRED = -3000;
  static constexpr int32_t NOT_EXIST_AUTH_INFO = -3001;
  static constexpr int32_t AUTH_PROVIDER_FAIL = -3002;
  static constexpr int32_t ALREADY_USED_AUTH_INFO = -3006;
  static constexpr int32_t INVALID_EMAIL_EXPRESSION = -3008;
  static constexpr int32_t ACCESSTOKEN_UNVALIDATE = -3009;
  static constexpr int32_t LOGIN_RESTRICTION = -3011;
  static constexpr int32_t LOGIN_BLOCK = -3012;
  static constexpr int32_t ACCESSTOKEN_REFRESH_FAIL = -3013;
  static constexpr int32_t UNKNOWN_SNS_CHANNEL_TYPE = -3100;
  static constexpr int32_t GOOGLE_ID_TOKEN_VERIFY_FAIL = -3101;
  static constexpr int32_t GOOGLE_INVALID_ID_TOKEN = -3102;
  static constexpr int32_t GOOGLE_ID_TOKEN_EXPIRED = -3103;
  static constexpr int32_t SNS_CONNECTED_ANOTHER_ACCOUNT = -3104;
  static constexpr int32_t FACEBOOK_INPUT_TOKEN_VERIFT_FAIL = -3105;
  static constexpr int32_t FACEBOOK_INPUT_TOKEN_EXPIRED = -3106;
  static constexpr int32_t SNS_PLATFORM_LOGIN_FAIL = -3107;
  static constexpr int32_t APPLE_ID_TOKEN_EXPIRED = -3108;
  static constexpr int32_t APPLE_ID_GENERATE_JWT_FAIL = -3109;
  static constexpr int32_t APPLE_ID_TOKEN_VERIFY_REQUEST_FAIL = -3110;
  static constexpr int32_t APPLE_ID_RESPONSE_ERROR = -3111;
  static constexpr int32_t APPLE_ID_INVALID_REQUEST = -3112;
  static constexpr int32_t APPLE_ID_INVALID_CLIENT = -3113;
  static constexpr int32_t APPLE_ID_INVALID_GRANT = -3114;
  static constexpr int32_t APPLE_ID_UNAUTHORIZED_CLIENT = -3115;
  static constexpr int32_t APPLE_ID_UNSUPPORTED_GRANT_TYPE = -3116;
  static constexpr int32_t APPLE_ID_INVALID_SCOPE = -3117;
  static constexpr int32_t NOT_EXIST_SHARD_INFOMATION = -4000;
  static constexpr int32_t DUPLICATE_NICKNAME = -5000;
  static constexpr int32_t BAD_NICKNAME = -5001;
  static constexpr int32_t NOT_EXIST_USER = -5002;
  static constexpr int32_t AUTH_INFO_CREATE_FAIL = -5006;
  static constexpr int32_t DUPLICATE_ACCOUNT = -5007;
  static constexpr int32_t ALREADY_HAVE_PROFILE = -5101;
  static constexpr int32_t CAN_NOT_BUY_PROFILE = -5102;
  static constexpr int32_t NOT_CONNECT_PLATFORM = -5104;
  static constexpr int32_t EXCEED_MAX_MIC_COUNT = -5105;
  static constexpr int32_t EXCEED_MAX_SELECT_CARD_INVENTORY = -5106;
  static constexpr int32_t BAD_WORD = -5113;
  static constexpr int32_t NOT_ENOUGH_DIAMOND = -6001;
  static constexpr int32_t NOT_ENOUGH_HEADPHONE = -6002;
  static constexpr int32_t NOT_ENOUGH_RHYTHM_POINT = -6004;
  static constexpr int32_t NOT_EXIST_PRODUCT = -6006;
  static constexpr int32_t NOT_AVAILABLE_PRODUCT = -6007;
  static constexpr int32_t ALREADY_PROCEEDED_TRANSACTION = -6009;
  static constexpr int32_t EXCEED_PURCHASE_PACKAGE_ITEM = -6011;
  static constexpr int32_t NOT_ENOUGH_BUY_COUNT = -6018;
  static constexpr int32_t NOT_ENOUGH_VINTRECOIN = -6031;
  static constexpr int32_t NOT_ENOUGH_THEME_CHANGER = -6032;
  static constexpr int32_t NOT_ENOUGH_ARENACOIN = -6037;
  static constexpr int32_t UNABLE_CONFIRMED_THEME = -6038;
  static constexpr int32_t EXCEED_CARD_SLOT = -7002;
  static constexpr int32_t EXCEED_MAX_CARD_INVENTORY = -7010;
  static constexpr int32_t MISS_MATCH_INTENSIFY_PRICE = -7012;
  static constexpr int32_t NO_MORE_THEME = -7013;
  static constexpr int32_t TUTORIAL_NOT_FAST_FORWARD = -8008;
  static constexpr int32_t NOT_EQUAL_NOVALEAGUE_DAY = -8026;
  static constexpr int32_t COLLECTIONEVENT_REWARD_TIMEEND = -9008;
  static constexpr int32_t NOT_MATCH_EVENT_VALUE = -9014;
  static constexpr int32_t NOT_REWARD_TIMING = -11001;
  static constexpr int32_t REWARD_PREDIROD_OVER = -11002;
  static constexpr int32_t HAVE_REWARD = -11003;
  static constexpr int32_t NOT_ENOUGH_DIAMOND2 = -12008;
  static constexpr int32_t ATTENDANCE_HAD_REWARD = -12009;
  static constexpr int32_t NOT_EXISTS_MISSION = -13002;
  static constexpr int32_t ARENA_NOT_CALCULATED_WEEKLY_LEAGUE = -14001;
  static constexpr int32_t ARENA_NOT_ENOUGH_LEAGUE_GRADE_TO_JOIN = -14002;
  static constexpr int32_t ARENA_NOT_ENTERED_LEAGUE = -14003;
  static constexpr int32_t ARENA_ALREADY_ENTERED = -14005;
  static constexpr int32_t ARENA_CAN_NOT_ENTER_TIME = -14006;
  static constexpr int32_t ARENA_NOT_A_TIME_RECEIVE_FREE_DAILY_MIC = -14007;
  static constexpr int32_t ARENA_ALREADY_RECEIVED_FREE_DAILY_MIC = -14008;
  static constexpr int32_t ARENA_LOW_ENTRY_SCORE = -14009;
  static constexpr int32_t ARENA_REWARD_FAILED = -14011;
  static constexpr int32_t ARENA_ASSET_ERROR = -14014;
  static constexpr int32_t ARENA_IS_NOT_PROGRESS = -14015;
  static constexpr int32_t HTTP_DATA_ERROR = -30002;
  static constexpr int32_t HTTP_ERROR = -32002;
  static constexpr int32_t TIMEOUT = -32003;
  static constexpr int32_t TIMEOUT_AND_DISPOSE = -32004;

  struct Entry {
    std::string_view name;
    int32_t value;
  };
  // Every named code, once each.
  static std::span<const Entry> All();
  // The name of a code, or the empty text for a code without a name.
  static std::string_view Name(int32_t code);
};

}  // namespace gn
