/*
 * Asks the player whether to quit and, on OK, shuts the game down after answering the caller. Open
 * picks one of two popups: the banner one once its picture has been preloaded, or the plain notice
 * when the language has no banner. Both close through OnClosed. A touch on the banner goes from
 * the button through the popup's Image event to ExitAssist::OnClickImage, which opens the
 * configured page. A generation number makes late callbacks of a replaced question fall away.
 */
#include "features/settings/exit_assist.h"

#include <string>
#include <utility>

#include "app/shell/system_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view_control.h"
#include "app/ui/wait.h"
#include "data/asset/music_download.h"
#include "data/cdn/urls_control.h"
#include "data/config_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "foundation/debug_x.h"
#include "services/tracking/tracking_control.h"
#include "services/uri/uri_execute_control.h"

namespace gn {
namespace {

// The language code whose banner and page are the Traditional Chinese ones.
constexpr int16_t kTaiwanLanguageCode = 2;
constexpr float kLinkWaitSeconds = 0.5f;

struct State {
  bool opened = false;
  uint64_t generation = 0;
  ExitAssist::CompleteCallback completeCallback;
  engine::Ref<Popup> popup;
};

State& S() {
  static State state;
  return state;
}

void Finish(bool isOk) {
  State& s = S();
  ExitAssist::CompleteCallback callback = std::exchange(s.completeCallback, nullptr);
  s.opened = false;
  s.popup = nullptr;
  if (callback) callback(isOk);
}

// A question that was replaced neither answers nor quits, even if it closes with OK.
void OnClosed(uint64_t generation, bool isOk) {
  if (S().generation != generation) return;
  Finish(isOk);
  if (isOk) SystemControl::Quit();
}

// Serves both popups; imagePath stays empty for the plain notice.
std::shared_ptr<ExitPopup::Params> MakeParams() {
  auto p = std::make_shared<ExitPopup::Params>();
  p->icon = ViewControl::Text(120301001);
  p->title = ViewControl::Text(120302001);
  p->message = ViewControl::Text(120303001);
  p->btnOkText = ViewControl::Text(120304001);
  p->btnCancelText = ViewControl::Text(120304002);
  p->backBtnIsOk = false;
  return p;
}

void OpenPlain(uint64_t generation, std::shared_ptr<ExitPopup::Params> p) {
  S().popup = ViewControl::OpenPopup(ViewControl::kNotice2Btn, std::move(p),
                                     [generation](Popup*, Popup::Result& r) { OnClosed(generation, r.isOk); });
}

void OpenWithBanner(uint64_t generation, std::shared_ptr<ExitPopup::Params> p) {
  S().popup = ViewControl::OpenPopup(
      ExitAssist::kPopup, std::move(p), [generation](Popup*, Popup::Result& r) { OnClosed(generation, r.isOk); },
      [](Popup* pop) {
        if (auto* exit = dynamic_cast<ExitPopup*>(pop)) exit->BindEvent(ExitPopup::EVENT::Image, [] { ExitAssist::OnClickImage(); });
      });
}

}  // namespace

bool ExitAssist::IsOpened() { return S().opened; }

void ExitAssist::Open(CompleteCallback callback) {
  State& s = S();
  if (s.opened) {
    // Taken before Finish, which clears s.popup. It is null while an earlier banner is still
    // preloading; the raised generation then stops that preload from opening its popup.
    Popup* earlier = s.popup.get();
    ++s.generation;
    Finish(false);
    if (earlier) earlier->Close();
  }
  s.opened = true;
  s.completeCallback = std::move(callback);
  const uint64_t generation = ++s.generation;

  auto p = MakeParams();
  const auto bannerCode = LocaleControl::LanguageCode() == kTaiwanLanguageCode ? ExtraResourceCodes::EXIT_BANNER_IMAGE_TW
                                                                               : ExtraResourceCodes::EXIT_BANNER_IMAGE_US;
  std::shared_ptr<WWWFile::DownloadPath> banner;
  if (const auto* entry = ExtraResourceControl::Find(bannerCode)) banner = entry->DownloadPath();
  if (!banner) {
    OpenPlain(generation, std::move(p));
    return;
  }
  p->imagePath = banner;
  LoadingIndicator::Active();
  // The p held by the lambda also keeps the download path alive, since the preload is handed only
  // a raw pointer to it.
  MusicDownload::PreloadTexture({banner.get()}, [generation, p] {
    // Ended before the generation check, so a replaced question still balances its own Active
    // call.
    LoadingIndicator::Complete();
    if (S().generation != generation) return;
    OpenWithBanner(generation, p);
  });
}

void ExitAssist::OnClickImage() {
  const auto key = LocaleControl::LanguageCode() == kTaiwanLanguageCode ? GameConfig::GLINTNOVA_FACEBOOK_TW
                                                                        : GameConfig::GLINTNOVA_TWITTER;
  // A key without an address ends as an empty string, and the touch then does nothing.
  const std::string url = URLsControl::FindUrl(ConfigControl::GetSafe("", key)).value_or("");
  if (url.empty()) return;
  // Only a web page: the banner's address comes from downloaded tables.
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    Ext::DebugX::LogWarning("ExitAssist: the banner's address is no web page and is not opened");
    return;
  }
  LoadingIndicator::Active();
  TrackingControl::TrackEvent("07_url", "Popup_Exit", "Twitter_Click", {}, 1);
  // The indicator stays up for half a second before the browser opens. The address is captured by
  // value because the local string does not outlive this function.
  Wait::Active(kLinkWaitSeconds, true, [url](WaitData&) {
    LoadingIndicator::Complete();
    // The system browser only: the page is outside the game and gets no login data.
    UriExecuteControl::OpenUrlSafe(url, true, 0);
  });
}

// ---- the popup ----

void ExitPopup::OnAwake() {
  if (engine::Button* button = imageButton.get()) {
    engine::Ref<ExitPopup> self(this);
    button->onClick().AddListener([self] {
      if (ExitPopup* pop = self.get()) pop->OnClickImage();
    });
  }
}

void ExitPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  engine::RawImage* img = image.get();
  if (!img) return;
  if (!p || !p->imagePath) {
    img->SetEnabled(false);
    return;
  }
  SetImageVisible(true);  // the base build hides the picture area without a ready texture
  // The target is kept across builds and made anew only when the image component differs.
  if (!target_ || target_->image() != img) target_ = std::make_shared<RawImageTextureTarget>(img);
  img->SetEnabled(false);  // hidden until its picture arrives
  // Comes after the image is switched off, so a picture delivered at once is not hidden again.
  URLsControl::SetCdnTexture(target_, p->imagePath.get(), nullptr, {}, false, true, nullptr);
}

// Only raises the event; OpenWithBanner binds it to the handler that opens the page.
void ExitPopup::OnClickImage() { RaiseEvent(EVENT::Image); }

}  // namespace gn
