#pragma once
// The three buses in use and their keys. Change notices of the player's state
// and of feature screens go under "com.vintrebask." keys, on the string/array
// bus with no payload (receivers read the current state from its owner),
// except the card-book notice on the string/bool bus (payload false). The
// screen-lock notices go under five integer keys on the int/bool bus: true when
// the source starts to cover the screen, false when it stops.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/broadcast_tunnel.h"

namespace gn {

// The payload of the string/array bus: an array of values of any type, absent
// (null) in every notice the game sends.
using BroadcastArray = std::shared_ptr<const std::vector<std::any>>;

using IntBoolTunnel = BroadcastTunnel<int32_t, bool>;
using StringBoolTunnel = BroadcastTunnel<std::string, bool>;
using StringArrayTunnel = BroadcastTunnel<std::string, BroadcastArray>;

namespace BroadcastKey {

// String/array bus.
inline constexpr std::string_view kAccountUserProfile = "com.vintrebask.account.user.profile";
inline constexpr std::string_view kAccountUserNickname = "com.vintrebask.account.user.nickname";
inline constexpr std::string_view kAccountUserNicknameChanger = "com.vintrebask.account.user.nickname.changer";
inline constexpr std::string_view kAccountUserLeague = "com.vintrebask.account.user.league";
inline constexpr std::string_view kAccountUserEmblem = "com.vintrebask.account.user.emblem";
inline constexpr std::string_view kAccountUserMembership = "com.vintrebask.account.user.membership";
inline constexpr std::string_view kAccountUserDiamond = "com.vintrebask.account.user.diamond";
inline constexpr std::string_view kAccountUserRhythmPoint = "com.vintrebask.account.user.rhythmpoint";
inline constexpr std::string_view kAccountUserVintreCoin = "com.vintrebask.account.user.vintrecoin";
inline constexpr std::string_view kAccountUserHeadphone = "com.vintrebask.account.user.headphone";
inline constexpr std::string_view kAccountUserRemainingTime = "com.vintrebask.account.user.remainingtime";
inline constexpr std::string_view kAccountUserLanguage = "com.vintrebask.account.user.language";
inline constexpr std::string_view kAccountUserCardInvenExpand = "com.vintrebask.account.user.cardinven.expand";
inline constexpr std::string_view kStoreUserHeadphone = "com.vintrebask.store.user.headphone";
inline constexpr std::string_view kInventoryCardGet = "com.vintrebask.inventory.card.get";
inline constexpr std::string_view kInventoryCardSell = "com.vintrebask.inventory.card.sell";
inline constexpr std::string_view kInventoryCardCount = "com.vintrebask.inventory.card.count";
inline constexpr std::string_view kInventoryCardEquip = "com.vintrebask.inventory.card.equip";
inline constexpr std::string_view kInventoryCardUnequip = "com.vintrebask.inventory.card.unequip";
inline constexpr std::string_view kInventoryThemeExchangeRefresh = "com.vintrebask.inventory.themeexchange.refresh";
inline constexpr std::string_view kEventRefresh = "com.vintrebask.event.refresh";
inline constexpr std::string_view kNewsUpdate = "com.vintrebask.news.update";
inline constexpr std::string_view kSelectMusicTouched = "com.vintrebask.selectmusic.touched";
inline constexpr std::string_view kUpdateBluetooth = "com.vintrebask.update.bluetooth";

// String/bool bus (payload false).
inline constexpr std::string_view kCardBookCardNew = "com.vintrebask.cardbook.card.new";

// Int/bool bus: the screen-lock sources. The owners' SCREEN_LOCK constants
// (Popup, Fade, LoadingIndicator, Wait, SceneControl) are these values.
inline constexpr int32_t kScreenLockPopup = 7771;
inline constexpr int32_t kScreenLockFade = 7772;
inline constexpr int32_t kScreenLockLoadingIndicator = 7773;
inline constexpr int32_t kScreenLockWait = 7774;
inline constexpr int32_t kScreenLockSceneControl = 7775;

// The string/array keys, in the order above.
inline constexpr std::string_view kStringArrayKeys[] = {
    kAccountUserProfile,
    kAccountUserNickname,
    kAccountUserNicknameChanger,
    kAccountUserLeague,
    kAccountUserEmblem,
    kAccountUserMembership,
    kAccountUserDiamond,
    kAccountUserRhythmPoint,
    kAccountUserVintreCoin,
    kAccountUserHeadphone,
    kAccountUserRemainingTime,
    kAccountUserLanguage,
    kAccountUserCardInvenExpand,
    kStoreUserHeadphone,
    kInventoryCardGet,
    kInventoryCardSell,
    kInventoryCardCount,
    kInventoryCardEquip,
    kInventoryCardUnequip,
    kInventoryThemeExchangeRefresh,
    kEventRefresh,
    kNewsUpdate,
    kSelectMusicTouched,
    kUpdateBluetooth,
};

inline constexpr int32_t kScreenLockKeys[] = {kScreenLockPopup, kScreenLockFade, kScreenLockLoadingIndicator,
                                              kScreenLockWait, kScreenLockSceneControl};

}  // namespace BroadcastKey
}  // namespace gn
