/*
 * Routes links to game commands or to the web. ParseLink splits a link, OpenUri chooses by scheme,
 * and Dispatch finds the host in the command table, reads the arguments and runs the command.
 * Commands act through the replaceable functions in the shared router state and report Ok or
 * Cancel through the link's callback, often after the command has returned. OpenOutsideUri comes
 * before OpenUri and asks the player first when the link names a known command that is not marked
 * as navigation. A link that cannot be parsed, or has a foreign scheme, gets no answer at all.
 */
#include "services/uri/uri_execute_control.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "foundation/absolute_uri.h"
#include "foundation/broadcast_keys.h"
#include "foundation/debug_x.h"
#include "foundation/errors.h"
#include "foundation/string_extension.h"
#include "foundation/uri_helpers.h"
#include "play/session/game_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {

namespace {

using Result = UriExecuteControl::URI_RESULT;
using ResultCallback = UriExecuteControl::ResultCallback;
using Args = std::map<std::string, std::string>;
using StoreTab = UriExecuteControl::StoreTab;

// Starts with the game's own targets, which Targets() lets callers replace. The image save result
// lives here so that it can be read from outside while the full-image popup is up.
struct RouterState {
  UriTargets targets = UriExecuteControl::GameTargets();
  WWWFile::ResultPtr fullPopImageSaveResult;
};
RouterState& S() {
  static RouterState state;
  return state;
}

// Calls a link's callback once; an empty callback is allowed.
void Answer(const ResultCallback& callback, Result result) {
  if (callback) callback(result);
}

// The cast to unsigned char is needed because tolower is undefined for negative char values other
// than EOF.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result points into args, which lives only as long as the running command. Callbacks that may
// run later have to copy the text.
const std::string* Find(const Args& args, const char* key) {
  const auto it = args.find(key);
  return it == args.end() ? nullptr : &it->second;
}

// A 16-bit signed decimal number; none when the text is not one.
std::optional<int16_t> Number(const std::string* text) {
  // A null pointer is accepted, so the result of Find can be passed straight in.
  if (!text || text->empty()) return std::nullopt;
  int16_t value = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // Both checks are needed: "40000" fails as out of range, while "12a" reads 12 and fails because
  // text is left over. "-5" passes, "+5" does not.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void Indicator(bool on) {
  if (on)
    LoadingIndicator::Active();
  else
    LoadingIndicator::Complete();
}

// The callback is copied into the lambda because the scene may finish opening after this returns.
void OpenSceneAnswering(SCENE_TYPE scene, const ResultCallback& callback) {
  Indicator(true);
  S().targets.openScene(scene, [callback] { Answer(callback, Result::Ok); });
}

// The source is fixed to "eventBanner", so a flow opened by a link is counted under that source
// with quantity 1.
void TrackFlow(std::string_view name) {
  TrackingControl::TrackEvent("04_flow", name, "eventBanner", {}, "quantity", 1);
}

// ---- the commands

void OpenPopup(const Args& args, const ResultCallback& callback) {
  const std::string* icon = Find(args, "icon");
  const std::string* title = Find(args, "title");
  const std::string* msg = Find(args, "msg");
  const std::string* ok = Find(args, "btnok");
  // All four keys have to be present, or the link is cancelled before anything is shown.
  if (!icon || !title || !msg || !ok) return Answer(callback, Result::Cancel);
  // The texts arrive as locale codes. A code that is not a 16-bit number gives an empty text, and
  // the popup is still shown.
  auto text = [](const std::string* code) {
    const auto number = Number(code);
    return number ? S().targets.localeText(*number) : std::string();
  };
  S().targets.notice(*icon, text(title), text(msg), text(ok),
                     [callback](bool isOk) { Answer(callback, isOk ? Result::Ok : Result::Cancel); });
}

// A file name taken from a link is used only as a plain name.
bool IsPlainFileName(std::string_view name) {
  // The name becomes part of a path, so separators and ".." are refused: "promo_1.a" passes, "a/b"
  // and "a..b" do not.
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

void OpenFullPopup(const Args& args, const ResultCallback& callback) {
  const std::string* imageUrl = Find(args, "imageurl");
  // The image address has to be an absolute http or https link; a missing key and an unreadable
  // address both end in Cancel.
  const auto parsed = imageUrl ? UriExecuteControl::ParseLink(*imageUrl) : std::nullopt;
  if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https")) return Answer(callback, Result::Cancel);
  std::optional<std::string> version;
  // What follows the first '?' serves as the version: "a.png?v=3" gives "v=3". An address without
  // '?' has no version, which is different from the empty one of "a.png?".
  if (const size_t q = imageUrl->find('?'); q != std::string::npos) version = imageUrl->substr(q + 1);
  std::string localFile;
  // The file is optional. "promo" becomes "fullpop/promo.i.bytes" in the image folder; without a
  // usable name localFile stays empty and the image is loaded without saving.
  if (const std::string* file = Find(args, "file")) {
    if (IsPlainFileName(*file))
      localFile = AssetControl::PATH_FOLDER_IMAGE() + "fullpop/" + *file + ".i.bytes";
    else
      Ext::DebugX::LogWarning("UriExecuteControl: the full-image file is no plain name; loaded without saving");
  }
  // Copied out of args, because the popup that uses it can close long after args is gone.
  const std::string link = Find(args, "link") ? *Find(args, "link") : std::string();
  Indicator(true);
  S().targets.loadFullImage(*imageUrl, version, localFile, [link, callback](std::shared_ptr<engine::Texture> texture) {
    // The indicator goes off before the popup is shown.
    Indicator(false);
    S().targets.fullImagePopup(std::move(texture), [link, callback](bool isOk) {
      // The save result belongs to this popup, so it is dropped whichever button closed it.
      S().fullPopImageSaveResult.reset();
      if (!isOk) return Answer(callback, Result::Cancel);
      if (link.empty()) return Answer(callback, Result::Ok);
      // A follow-on link the router does not carry out (no link, or another
      // scheme) would leave this one without an answer.
      const auto follow = UriExecuteControl::ParseLink(link);
      if (!follow || (follow->scheme != "gn" && follow->scheme != "http" && follow->scheme != "https"))
        return Answer(callback, Result::Cancel);
      // The callback is handed on, so the follow-on link gives the answer for both; answering here
      // too would answer twice.
      UriExecuteControl::OpenUri(link, false, callback);
    });
  });
}

void UpdateUserData(const Args&, const ResultCallback& callback) {
  Indicator(true);
  S().targets.updatePlayerInfo([callback] {
    // The indicator is off before the callback runs, so a callback that opens something new can
    // turn it on again without losing it.
    Indicator(false);
    Answer(callback, Result::Ok);
  });
}

void OpenCardBookScene(const Args&, const ResultCallback& callback) {
  // The player's own book is selected before the scene opens.
  S().targets.showOwnCardBook();
  TrackFlow("cardBook");
  OpenSceneAnswering(SCENE_TYPE::CardBook, callback);
}

void OpenSelectMusicScene(const Args& args, const ResultCallback& callback) {
  // Clears the choice of an earlier link, which would otherwise still apply when this one names no
  // music or group.
  GameControl::SetUriMusicType(GameControl::URI_MUSIC_TYPE::None);
  // The music key wins by being present: with "music=abc&group=3" the text is no number, the group
  // is not tried, and the type stays None.
  if (const std::string* music = Find(args, "music")) {
    if (const auto code = Number(music)) {
      GameControl::SetUriMusicType(GameControl::URI_MUSIC_TYPE::Music);
      GameControl::SetUriCode(*code);
    }
  } else if (const auto group = Number(Find(args, "group"))) {
    GameControl::SetUriMusicType(GameControl::URI_MUSIC_TYPE::Group);
    GameControl::SetUriCode(*group);
  }
  // Without a readable number the difficulty selected earlier stays.
  if (const auto difficult = Number(Find(args, "difficult")))
    GameControl::SetSelectedDifficult(static_cast<Difficult>(*difficult));
  // The league mode is set and the league broadcast sent before the scene opens, in that order.
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
  Indicator(true);
  StringArrayTunnel::Notify(BroadcastKey::kAccountUserLeague, nullptr);
  S().targets.openScene(SCENE_TYPE::SelectMusic, [callback] { Answer(callback, Result::Ok); });
}

void OpenEventBannerPopup(const Args&, const ResultCallback& callback) {
  S().targets.eventBanners([callback] { Answer(callback, Result::Ok); });
}

void Relogin(const Args&, const ResultCallback& callback) {
  Indicator(true);
  S().targets.loginAuto([callback](int32_t result, UriTargets::LoginRewards rewards) {
    Indicator(false);
    // Shared by both success paths. The relogin flag is set before the lobby opens, so the lobby
    // can see it while loading.
    auto toLobby = [callback] {
      ViewControl::IsRelogin = true;
      S().targets.openScene(SCENE_TYPE::Lobby, [callback] { Answer(callback, Result::Ok); });
    };
    if (result == 1000) {
      // When there are rewards, they receive toLobby as the next step, so they decide when the
      // lobby opens; without rewards it opens at once.
      if (rewards) return rewards(toLobby);
      return toLobby();
    }
    // The link answers before the game restarts, so its caller is not left waiting.
    UriTargets& t = S().targets;
    // The button pressed makes no difference: closing the notice leads to Cancel and the restart.
    t.notice(t.localeText(142101001), t.localeText(142102001), t.localeText(142103001), t.localeText(142104001),
             [callback](bool) {
               Answer(callback, Result::Cancel);
               S().targets.softRestart();
             });
  });
}

void OpenPostBoxPopup(const Args&, const ResultCallback& callback) {
  S().targets.mailBox([callback](bool isOk) { Answer(callback, isOk ? Result::Ok : Result::Cancel); });
}

void OpenOfferwall(const Args&, const ResultCallback& callback) {
  // The flag from the offerwall is ignored; its closing counts as Ok.
  S().targets.offerwall([callback](bool) { Answer(callback, Result::Ok); });
}

void OpenMessageList(const Args&, const ResultCallback& callback) {
  Indicator(true);
  S().targets.reloadMessages([callback] {
    Indicator(false);
    Answer(callback, Result::Ok);
  });
}

void OpenSignupPopup(const Args&, const ResultCallback& callback) {
  S().targets.signUp([callback](bool isOk) { Answer(callback, isOk ? Result::Ok : Result::Cancel); });
}

void OpenPopupStorePopup(const Args&, const ResultCallback& callback) {
  Ext::DebugX::LogWarning("OpenPopupStorePopup");
  S().targets.popupStore([callback] { Answer(callback, Result::Ok); });
}

// The event is the flow name to report for the tab; an empty one means that no flow event is sent.
struct StoreAlias {
  std::string_view name;
  StoreTab tab;
  std::string_view event;
};
// Each base name also counts with "store" and "storedata" after it.
constexpr std::array<StoreAlias, 10> kStoreAliases = {{
    {"recommend", StoreTab::Recommend, "shopRecommend"},
    {"diamond", StoreTab::Diamond, "shopDiamond"},
    {"cash", StoreTab::Diamond, "shopDiamond"},
    {"rhythmpoint", StoreTab::RhythmPoint, "shopRhythmPoint"},
    {"gold", StoreTab::RhythmPoint, "shopRhythmPoint"},
    {"headphone", StoreTab::Headphone, "shopHeadphone"},
    {"ticket", StoreTab::Headphone, "shopHeadphone"},
    {"playticket", StoreTab::Headphone, "shopHeadphone"},
    {"card", StoreTab::CardPack, "shopCard"},
    {"cardinvenexpand", StoreTab::InvenExpand, ""},
}};

// Expects lower-case text. "gold", "goldstore" and "goldstoredata" all find the RhythmPoint row,
// while "golds" finds none. The result points into the constant table and stays valid.
const StoreAlias* FindStoreAlias(const std::string& type) {
  for (const StoreAlias& alias : kStoreAliases) {
    const std::string base(alias.name);
    if (type == base || type == base + "store" || type == base + "storedata") return &alias;
  }
  return nullptr;
}

void OpenStorePopup(const Args& args, const ResultCallback& callback) {
  // The fallback for a missing or unknown type: the recommended tab if there is something to
  // recommend, else diamonds. A known type overrides both the tab and the event, so the two stay
  // in step.
  const bool recommended = S().targets.hasRecommendedItems();
  StoreTab tab = recommended ? StoreTab::Recommend : StoreTab::Diamond;
  std::string_view event = recommended ? "shopRecommend" : "shopDiamond";
  if (const std::string* type = Find(args, "type")) {
    if (const StoreAlias* alias = FindStoreAlias(Lower(*type))) {
      tab = alias->tab;
      event = alias->event;
    }
  }
  if (!event.empty()) TrackFlow(event);
  S().targets.store(static_cast<int32_t>(tab), [callback] { Answer(callback, Result::Ok); });
}

void OpenSelectMusicNovaScene(const Args&, const ResultCallback& callback) {
  Indicator(true);
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
  S().targets.openScene(SCENE_TYPE::SelectMusicNova, [callback] { Answer(callback, Result::Ok); });
}

void OpenInventoryScene(const Args& args, const ResultCallback& callback) {
  // The group is chosen before the scene opens; without a readable team the current choice stays.
  if (const auto team = Number(Find(args, "team"))) S().targets.selectInventoryGroup(*team);
  OpenSceneAnswering(SCENE_TYPE::Inventory, callback);
}

void OpenEvent(const Args& args, const ResultCallback& callback) {
  const auto type = Number(Find(args, "eventType"));
  const auto code = Number(Find(args, "eventCode"));
  if (!type || !code) return Answer(callback, Result::Cancel);
  if (*type == 2) {
    const bool opened = S().targets.eventMission(
        *code, [callback](bool isOk) { Answer(callback, isOk ? Result::Ok : Result::Cancel); });
    // A false return is answered here. This relies on the target not calling the callback in that
    // case, or the link would be answered twice.
    if (!opened) Answer(callback, Result::Cancel);
    return;
  }
  if (*type == 1) return S().targets.collectEvent([callback] { Answer(callback, Result::Cancel); });
  // No other event kind exists: the link is refused rather than left unanswered.
  Answer(callback, Result::Cancel);
}

using Command = void (*)(const Args&, const ResultCallback&);
struct CommandRow {
  std::string_view host;
  Command run;
  bool navigation;  // runs for links from other apps without asking
};
// The array size has to equal the number of rows. A spare row would have an empty host and a null
// function, and an empty host would then match it. A new command runs from outside links without a
// question only if its flag is true.
constexpr std::array<CommandRow, 17> kCommands = {{
    {"popup1", &OpenPopup, true},
    {"fullpopup1", &OpenFullPopup, true},
    {"userinfo", &UpdateUserData, false},
    {"cardbook", &OpenCardBookScene, true},
    {"selectmusic", &OpenSelectMusicScene, true},
    {"leaguetip", &OpenSelectMusicScene, true},
    {"popupbanner", &OpenEventBannerPopup, true},
    {"relogin", &Relogin, false},
    {"postbox", &OpenPostBoxPopup, true},
    {"offerwall", &OpenOfferwall, false},
    {"messagelist", &OpenMessageList, false},
    {"signup", &OpenSignupPopup, false},
    {"popupstore", &OpenPopupStorePopup, true},
    {"store", &OpenStorePopup, true},
    {"glintnova", &OpenSelectMusicNovaScene, true},
    {"inventory", &OpenInventoryScene, true},
    {"event", &OpenEvent, true},
}};

// Compares exactly. IsNavigationCommand and IsKnownCommand lower-case their text before they call
// it.
const CommandRow* FindCommand(std::string_view host) {
  for (const CommandRow& row : kCommands)
    if (row.host == host) return &row;
  return nullptr;
}

void Dispatch(const UriExecuteControl::Link& link, const ResultCallback& callback) {
  const CommandRow* row = FindCommand(link.host);
  if (!row) return Answer(callback, Result::Cancel);
  // A link without a query gives an empty map, and the command then decides which keys it needs.
  // No result at all means the query was refused, and the command is not run.
  const auto args = UriExecuteControl::ParseArguments(link.query.value_or(""));
  if (!args) {
    Ext::DebugX::LogWarning("UriExecuteControl: a key repeats in the link of " + link.host);
    return Answer(callback, Result::Cancel);
  }
  row->run(*args, callback);
}

}  // namespace

std::optional<UriExecuteControl::Link> UriExecuteControl::ParseLink(std::string_view uri) {
  // The head is read strictly; the query may hold blanks, which the
  // argument reader removes.
  const size_t q = uri.find('?');
  const size_t hash = uri.find('#');
  // The head ends at the first '?' or '#'. With neither, both positions are npos and the whole
  // text is taken.
  const auto parsed = AbsoluteUri::TryParse(uri.substr(0, std::min(q, hash)));
  if (!parsed) return std::nullopt;
  Link link{parsed->Scheme(), parsed->Host(), std::nullopt};
  // A '?' after '#' belongs to the fragment and starts no query. The query keeps its '?':
  // "store?type=gold#top" gives "?type=gold", and ParseArguments looks for that mark.
  if (q != std::string_view::npos && q < hash)
    link.query = std::string(uri.substr(q, hash == std::string_view::npos ? std::string_view::npos : hash - q));
  return link;
}

std::optional<std::map<std::string, std::string>> UriExecuteControl::ParseArguments(std::string_view query) {
  const std::string cleaned = Ext::String::StringExtension::RemoveInPlaceCharArray(query);
  // The position is searched in the cleaned text, since removing characters may have moved it.
  // Text without '?' yields no arguments and is not an error.
  const size_t q = cleaned.find('?');
  std::map<std::string, std::string> args;
  if (q == std::string::npos) return args;
  try {
    Ext::String::UriQuery::ParseQueryText(std::string_view(cleaned).substr(q + 1), args, true);
  } catch (const ArgumentError&) {
    // The reader's exception becomes an empty result here, so it does not reach the callers of
    // OpenUri.
    return std::nullopt;
  }
  return args;
}

void UriExecuteControl::OpenUri(const std::string& uri, bool external, ResultCallback callback) {
  const auto link = ParseLink(uri);
  // The callback is not called here. A caller that needs an answer has to check the link first, as
  // OpenFullPopup does with its follow-on link.
  if (!link) return;
  if (link->scheme == "gn") return Dispatch(*link, callback);
  if (link->scheme == "http" || link->scheme == "https") {
    // Only web links use the external flag; game commands ignore it.
    OpenUrlSafe(uri, external, 0.5f,
                [callback](bool ok) { Answer(callback, ok ? Result::Ok : Result::Cancel); });
  }
  // Any other scheme is not the router's: nothing happens.
}

bool UriExecuteControl::IsNavigationCommand(std::string_view command) {
  const CommandRow* row = FindCommand(Lower(command));
  // An unknown command counts as not navigation, so callers have to tell the two cases apart with
  // FindCommand or IsKnownCommand.
  return row && row->navigation;
}

void UriExecuteControl::OpenOutsideUri(const std::string& uri, ResultCallback callback) {
  const auto link = ParseLink(uri);
  if (!link) return;
  // Only known commands without the navigation flag, such as "relogin", go on to the question. Web
  // links pass through, and so do unknown commands, which Dispatch answers with Cancel.
  if (link->scheme != "gn" || IsNavigationCommand(link->host) || !FindCommand(link->host))
    return OpenUri(uri, false, std::move(callback));
  // The link text is copied, because the player may answer after the caller's string is gone.
  S().targets.confirmOutsideLink([uri, callback](bool agreed) {
    if (!agreed) return Answer(callback, Result::Cancel);
    OpenUri(uri, false, callback);
  });
}

bool UriExecuteControl::IsKnownCommand(const std::string& host) { return FindCommand(Lower(host)) != nullptr; }

void UriExecuteControl::OpenUrlSafe(std::string url, bool external, float delay,
                                    std::function<void(bool)> resultAction) {
  UriTargets& t = S().targets;
  if (!t.isOnline()) {
    // Offline, the false result waits until the popup reports back, and no page is opened.
    t.notConnectedPopup([resultAction = std::move(resultAction)] {
      if (resultAction) resultAction(false);
    });
    return;
  }
  Indicator(true);
  // The indicator covers the delay and goes off just before the page opens. The address is moved
  // into the lambda because the wait outlasts this call.
  t.wait(delay, [url = std::move(url), external] {
    Indicator(false);
    S().targets.openWeb(Ext::String::StringExtension::RemoveInPlaceCharArray(url), external);
  });
  // True means that the opening is scheduled: it is reported without waiting for the delay or the
  // page.
  if (resultAction) resultAction(true);
}

const WWWFile::ResultPtr& UriExecuteControl::FullPopImageSaveResult() { return S().fullPopImageSaveResult; }
void UriExecuteControl::SetFullPopImageSaveResult(WWWFile::ResultPtr result) {
  S().fullPopImageSaveResult = std::move(result);
}

// Gives out the live object. A replaced function takes effect from the next call, also for links
// already waiting, because their callbacks read the state again.
UriTargets& UriExecuteControl::Targets() { return S().targets; }

}  // namespace gn
