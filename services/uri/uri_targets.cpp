// The game's own targets of the link commands: each entry calls the feature
// that owns the screen or the service.

#include <cstdint>
#include <memory>
#include <utility>

#include "app/shell/scene_control.h"
#include "app/shell/system_control.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "app/ui/wait.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "engine/device/application.h"
#include "engine/device/network.h"
#include "features/account/flows/sign_up_assist.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_control.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/news/event_banners_assist.h"
#include "features/mission/event/collect_event_assist.h"
#include "features/mission/event/event_mission_assist.h"
#include "features/lobby/message_assist.h"
#include "features/reward/provide_control.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/popup_list_store_assist.h"
#include "features/store/store_assist.h"
#include "services/ad/ad_assist.h"
#include "services/ad/ad_control.h"
#include "services/uri/uri_execute_control.h"
#include "services/webview/webview_manager.h"
#include "services/webview/webview_root.h"

namespace gn {

namespace {

constexpr uint32_t kFullImageOptions = 16;  // OPTION_AUTO_DELETE

// Serves both the one-button notice and the two-button question; the former leaves cancel at its
// empty default.
std::shared_ptr<Popup::Params> NoticeParams(const std::string& icon, const std::string& title, const std::string& msg,
                                            const std::string& ok, const std::string& cancel = {}) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = icon;
  p->title = title;
  p->message = msg;
  p->btnOkText = ok;
  p->btnCancelText = cancel;
  return p;
}

// Loads the picture by file or by network and hands done a texture, or null when the load fails,
// so the caller always gets to continue.
void LoadFullImage(const std::string& url, const std::optional<std::string>& version, const std::string& localFile,
                   UriTargets::TextureCallback done) {
  // The result handler and the fallback for a load that did not start both need the same callback,
  // and std::function requires a copyable handler. Sharing one holder lets either side use it up
  // for both.
  auto shared = std::make_shared<UriTargets::TextureCallback>(std::move(done));
  auto onResult = [shared](const WWWFile::ResultPtr& result) {
    if (!*shared) return;
    std::shared_ptr<engine::Texture> texture;
    if (result && result->data() && result->data()->IsSucceed) texture = result->data()->Texture();
    // The holder is emptied before the call, so a repeated result, even one arriving during the
    // call, finds nothing left to run.
    std::exchange(*shared, nullptr)(std::move(texture));
  };
  WWWFile::ResultPtr pending;
  if (!localFile.empty()) {
    WWWFile::LocationList locations{WWWFile::Location::CreateAuto(localFile, url, version)};
    pending = URLsControl::LoadFrom_File_or_Location(WWWFile::TYPE::Texture, localFile, version, locations,
                                                     kFullImageOptions, WWWFile::ORDER::Foremost, onResult);
  } else {
    // The second argument is true just when the link carried no version: a link with version 3
    // passes false.
    std::optional<WWWFile::LocationList> locations =
        WWWFile::LocationList{WWWFile::Location::CreateNet(url, !version.has_value())};
    pending = URLsControl::LoadFrom_Location(WWWFile::TYPE::Texture, locations, kFullImageOptions,
                                             WWWFile::ORDER::Foremost, onResult);
  }
  // No handle means no load to wait for, so done gets null here unless the handler already ran
  // inside the load call.
  if (!pending) {
    if (*shared) std::exchange(*shared, nullptr)(nullptr);
    return;
  }
  // Ownership of the running load passes to the router, since the local handle ends with this
  // function.
  UriExecuteControl::SetFullPopImageSaveResult(std::move(pending));
}

// The texture may be null after a failed load; the popup is opened all the same so that the link
// still gets its answer.
void FullImagePopup(std::shared_ptr<engine::Texture> texture, UriTargets::Flag closed) {
  auto p = std::make_shared<Popup::Params>();
  p->useBtnX = true;
  // The picture itself acts as the OK button, so tapping it is what makes isOk true and lets the
  // link behind it run.
  p->btnOkIsImage = true;
  p->imageTextureNativeSize = true;
  p->imageTexture = std::move(texture);
  ViewControl::OpenPopup("System/Popup_Full_Image", p,
                         [closed = std::move(closed)](Popup*, Popup::Result& r) { closed(r.isOk); });
}

}  // namespace

// Builds a fresh set on each call. The entries capture nothing from this function, so the result
// can be stored, replaced and restored freely, as the tests do.
UriTargets UriExecuteControl::GameTargets() {
  UriTargets t;
  t.isOnline = [] { return engine::Network::Reachability() != engine::NetworkReachability::NotReachable; };
  t.notConnectedPopup = [](UriTargets::Done done) {
    // How the popup was closed does not matter here, so its result is ignored.
    ViewControl::OpenNetworkNotConnected_OneBtn_Popup([done = std::move(done)](Popup*, Popup::Result&) { done(); });
  };
  t.wait = [](float seconds, UriTargets::Done done) {
    // Shared between the wait's own callback and the fallback below it, so that done runs once
    // whichever of them gets there first.
    auto shared = std::make_shared<UriTargets::Done>(std::move(done));
    // Without the wait overlay (a bare scene) the page opens at once.
    if (!Wait::Active(seconds, true, [shared](WaitData&) {
          if (*shared) std::exchange(*shared, nullptr)();
        }))
      if (*shared) std::exchange(*shared, nullptr)();
  };
  t.openWeb = [](const std::string& url, bool external) {
    // The in-app view needs both conditions: external is false and the page is one of the game's
    // own. A foreign address goes to the system browser even when the link asked for the web view.
    if (external || !WebviewRoot::IsOwnPage(url))
      engine::Application::OpenURL(url);
    else
      WebviewManager::Show(url, [] {});
  };
  t.localeText = [](int32_t code) { return LocaleControl::GetString(code); };
  t.notice = [](const std::string& icon, const std::string& title, const std::string& msg, const std::string& ok,
                UriTargets::Flag done) {
    ViewControl::OpenPopup(ViewControl::kNotice1Btn, NoticeParams(icon, title, msg, ok),
                           [done = std::move(done)](Popup*, Popup::Result& r) { done(r.isOk); });
  };
  t.confirmOutsideLink = [](UriTargets::Flag done) {
    // The link came from another app: the player decides whether it runs.
    auto p = NoticeParams(LocaleControl::GetString(142101001), {}, LocaleControl::GetString(142111001),
                          LocaleControl::GetString(30124001), LocaleControl::GetString(41304002));
    // Whatever closes the question without OK counts as a refusal.
    ViewControl::OpenPopup(ViewControl::kNotice2Btn, p,
                           [done = std::move(done)](Popup*, Popup::Result& r) { done(r.isOk); });
  };
  t.loadFullImage = &LoadFullImage;
  t.fullImagePopup = &FullImagePopup;
  // The success flag is dropped: a failed refresh still lets the link go on to its answer.
  t.updatePlayerInfo = [](UriTargets::Done done) { UserControl::UpdatePlayerInfo([done](bool) { done(); }); };
  t.showOwnCardBook = [] {
    // The player's book must be made the shared one first, because the next line sorts whichever
    // book is shared and skips the sort if there is none.
    CardBookControl::SetSharedInfo(CardBookControl::MyInfo());
    if (const auto& info = CardBookControl::SharedInfo()) info->Sort();
  };
  t.openScene = [](SCENE_TYPE scene, UriTargets::Done done) { SceneControl::OpenScene(scene, std::move(done)); };
  t.eventBanners = [](UriTargets::Done done) { EventBannersAssist::Open(std::move(done)); };
  t.loginAuto = [](std::function<void(int32_t, UriTargets::LoginRewards)> done) {
    LoginControl::LoginAuto([done](int32_t result, const std::optional<LoginControl::ProvideList>& list) {
      UriTargets::LoginRewards rewards;
      // Rewards stay an empty function unless the login succeeded (1000) and brought a list with
      // entries, so the receiver can test it to learn whether there is anything to show.
      if (result == 1000 && list && !list->empty()) {
        // The list arrives by reference, while the rewards may be shown after this callback has
        // returned, so the closure keeps its own copy.
        rewards = [list = *list](UriTargets::Done shown) {
          // Clearing first keeps rewards left over from an earlier use out of this popup.
          ProvideControl::Clear();
          ProvideControl::AddRewards(list, "", 0);
          ProvideControl::Param param;
          param.type = ProvideControl::TYPE::All;
          param.icon = LocaleControl::GetString(30121001);
          param.title = LocaleControl::GetString(30122001);
          param.message = LocaleControl::GetString(15);
          param.okText = LocaleControl::GetString(30124001);
          ProvideControl::Open(param, [shown](bool) { shown(); }, "");
        };
      }
      done(result, std::move(rewards));
    });
  };
  t.softRestart = [] { SystemControl::Reset(); };
  // OK only when the mail box closed with OK (not by X, nor when it could not open).
  t.mailBox = [](UriTargets::Flag done) {
    MessageAssist::Open([done](Popup*, Popup::Result& r) { done(r.isOk); });
  };
  t.offerwall = [](UriTargets::Flag done) { ADAssist::Open(ADType::Offerwall, 0, std::move(done)); };
  // The result code is ignored, so the link continues after a failed reload too.
  t.reloadMessages = [](UriTargets::Done done) { MessageControl::GetMessageList(true, [done](int32_t) { done(); }); };
  t.signUp = [](UriTargets::Flag done) { SignUpAssist::Open(std::move(done)); };
  t.popupStore = [](UriTargets::Done done) { PopupListStoreAssist::Open(std::move(done), false); };
  t.hasRecommendedItems = [] {
    // The list must be refreshed before it is read, or the answer would reflect an earlier state
    // of the store.
    RecommendStoreControl::UpdateDisplayList();
    return !RecommendStoreControl::DisplayList().empty();
  };
  t.store = [](int32_t tab, UriTargets::Done done) {
    StoreAssist::Open(tab, std::move(done), {}, static_cast<PaymentCategory>(kPaymentCategoryMax));
  };
  t.selectInventoryGroup = [](int16_t code) { InventoryControl::SetSelectedGroupCode(code); };
  // The event's mission popup answers the link itself (Cancel when it
  // cannot open), or hands the answer to a mission's own link.
  t.eventMission = [](int32_t code, UriTargets::Flag closed) {
    // The cast below would wrap a larger code onto another event: 70000 would become 4464. Such
    // codes are refused here with closed uncalled, which tells the caller to answer by itself.
    if (code < INT16_MIN || code > INT16_MAX) return false;  // no such event code
    // Once this is reached the function returns true, and the answer comes through closed: true
    // for Ok, false for Cancel.
    EventMissionAssist::Open(static_cast<int16_t>(code), {}, [closed = std::move(closed)](UriExecuteControl::URI_RESULT r) {
      if (closed) closed(r == UriExecuteControl::URI_RESULT::Ok);
    });
    return true;
  };
  t.collectEvent = [](UriTargets::Done done) {
    // The flag from the collect event is dropped, because Done just reports that the screen has
    // finished.
    CollectEventAssist::Open([done = std::move(done)](bool) { done(); }, {});
  };
  return t;
}

}  // namespace gn
