#pragma once
// The router of links. Banners, news, notices, mail bodies, promotion
// pictures, web pages and mission buttons name where to go as a link:
// "gn://<command>?<key>=<value>&..." runs a command of the table inside the
// game, an http or https address opens in the system browser or the in-app
// web view. Every link answers its callback (which may be empty) exactly
// once, except where a command is documented to answer never.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell/scene_type.h"
#include "data/cdn/www_file.h"

namespace engine {
class Texture;
}

namespace gn {

// The screens and services the commands reach, one entry per call. The
// defaults are the game's own features; unit tests put recordings in their
// place. Each entry that takes a callback calls it exactly once.
struct UriTargets {
  using Done = std::function<void()>;
  using Flag = std::function<void(bool)>;
  using TextureCallback = std::function<void(std::shared_ptr<engine::Texture>)>;
  using LoginRewards = std::function<void(Done)>;

  std::function<bool()> isOnline;
  std::function<void(Done)> notConnectedPopup;
  // A timed, touch-locked wait of unscaled seconds.
  std::function<void(float, Done)> wait;
  // The address in the system browser (external) or the in-app web view.
  std::function<void(const std::string& url, bool external)> openWeb;
  std::function<std::string(int32_t code)> localeText;
  // "System/Popup_Notice_1Btn" with the four texts; whether OK closed it.
  std::function<void(const std::string& icon, const std::string& title, const std::string& msg,
                     const std::string& ok, Flag)>
      notice;
  // Asks the player before a state-changing link from another app runs.
  std::function<void(Flag)> confirmOutsideLink;
  // Loads the full-screen picture; `localFile` empty for a network-only load.
  std::function<void(const std::string& url, const std::optional<std::string>& version,
                     const std::string& localFile, TextureCallback)>
      loadFullImage;
  // "System/Popup_Full_Image"; whether the picture (OK) closed it.
  std::function<void(std::shared_ptr<engine::Texture>, Flag)> fullImagePopup;
  std::function<void(Done)> updatePlayerInfo;
  // Makes the player's own card book the one shown.
  std::function<void()> showOwnCardBook;
  std::function<void(SCENE_TYPE, Done)> openScene;
  std::function<void(Done)> eventBanners;
  // The login's result; on a success with login rewards, a way to show them.
  std::function<void(std::function<void(int32_t result, LoginRewards rewards)>)> loginAuto;
  std::function<void()> softRestart;
  // The mail box; whether it closed with OK.
  std::function<void(Flag)> mailBox;
  std::function<void(Flag)> offerwall;
  // A forced reload of the notices and the mail list.
  std::function<void(Done)> reloadMessages;
  std::function<void(Flag)> signUp;
  std::function<void(Done)> popupStore;
  // Refreshes the recommended items; whether any show.
  std::function<bool()> hasRecommendedItems;
  std::function<void(int32_t tab, Done)> store;
  std::function<void(int16_t groupCode)> selectInventoryGroup;
  // The event-mission popup of a code: false (nothing opened) when the
  // registry lacks it; otherwise `closed` hears whether it closed with OK.
  std::function<bool(int32_t eventCode, Flag closed)> eventMission;
  std::function<void(Done)> collectEvent;
};

class UriExecuteControl {
 public:
  enum class URI_RESULT : int32_t { Ok = 0, Cancel = 1 };
  using ResultCallback = std::function<void(URI_RESULT)>;

  // The store's tabs as the "store" command names them.
  enum class StoreTab : int32_t { Recommend = 0, Diamond = 2, RhythmPoint = 3, Headphone = 4, CardPack = 5, InvenExpand = 6 };
  static constexpr int32_t kPaymentCategoryMax = 64;

  // The link's parts as the router reads them: the scheme and the host in
  // lower case, the query text from its "?" (none without one).
  struct Link {
    std::string scheme;
    std::string host;
    std::optional<std::string> query;
  };
  // An absolute link "<scheme>:<rest>"; none when it has no valid scheme.
  static std::optional<Link> ParseLink(std::string_view uri);
  // The arguments of a query: every white-space character removed, split
  // after the first "?" on "&" and at each piece's first "=", pieces without
  // "=" skipped, quotes trimmed, values unescaped. None when a key repeats.
  static std::optional<std::map<std::string, std::string>> ParseArguments(std::string_view query);

  // Runs a link. `external` applies to web links: the system browser instead
  // of the in-app web view. An unknown command answers Cancel at once; a
  // scheme other than gn, http and https does nothing.
  static void OpenUri(const std::string& uri, bool external, ResultCallback callback = {});
  // A link that another app handed over (a launch or announcement link):
  // navigation commands run at once, commands that change state only after
  // the player agrees (otherwise Cancel).
  static void OpenOutsideUri(const std::string& uri, ResultCallback callback = {});
  static bool IsNavigationCommand(std::string_view command);
  static bool IsKnownCommand(const std::string& host);

  // Offline: the not-connected popup, Cancel when it closes. Online: the
  // spinner and a touch-locked wait of `delay` seconds; the result is true
  // at once, the page opens when the wait ends.
  static void OpenUrlSafe(std::string url, bool external, float delay = 0,
                          std::function<void(bool)> resultAction = {});

  // The full-image popup's pending picture load, kept while it is open.
  static const WWWFile::ResultPtr& FullPopImageSaveResult();
  static void SetFullPopImageSaveResult(WWWFile::ResultPtr result);

  static UriTargets& Targets();
  // The game's own targets (what Targets() starts with).
  static UriTargets GameTargets();
};

}  // namespace gn
