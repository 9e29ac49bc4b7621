/*
 * Runs one event-banner flow at a time: it fetches the news, preloads the pictures, opens the
 * popup and calls back when that popup closes. The steps are asynchronous and share one static
 * state, so each carries the generation it began with and stops once the state holds a newer one.
 */
#include "features/lobby/news/event_banners_assist.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "features/lobby/news/news_control.h"

namespace gn {

namespace {

struct EventBannersAssistState {
  uint64_t generation = 0;
  EventBannersAssist::CompleteCallback pending;
  engine::Ref<Popup> popup;
};

EventBannersAssistState& S() {
  static EventBannersAssistState state;
  return state;
}

void Complete() {
  // The callback leaves the state before it runs, so it finds the flow already finished and may
  // start a new opening itself.
  EventBannersAssist::CompleteCallback callback = std::exchange(S().pending, nullptr);
  S().popup = nullptr;
  if (callback) callback();
}

void OpenBannersPopup(uint64_t generation) {
  // The lists as last built: this step does not rebuild them.
  std::vector<const WWWFile::DownloadPath*> pictures;
  for (const NewsControl::DataPtr& data : NewsControl::BannerDisplayList())
    if (data && data->ImagePath()) pictures.push_back(data->ImagePath().get());
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(pictures, [generation] {
    // Comes before the generation check, so a superseded flow still ends the indicator it started.
    LoadingIndicator::Complete();
    if (generation != S().generation) return;
    auto p = std::make_shared<EventBannersPopup::Params>(EventBannersAssist::GetContantsData());
    Popup* pop = ViewControl::OpenPopup(
        EventBannersPopup::kName, p,
        [generation](Popup*, Popup::Result&) {
          if (generation == S().generation) Complete();
        },
        {}, true);
    if (!pop) {
      Complete();
      return;
    }
    S().popup = pop;
  });
}

}  // namespace

void EventBannersAssist::Open(CompleteCallback callback) {
  EventBannersAssistState& s = S();
  if (s.pending) {
    engine::Ref<Popup> old = s.popup;
    // The new generation silences the old popup's close callback, so Abort() below completes
    // nobody a second time. The local reference is needed because Complete() clears the field.
    ++s.generation;
    Complete();
    if (old) old->Abort();
  }
  const uint64_t generation = ++s.generation;
  // IsRunning() tests pending, so a null callback is replaced by one that does nothing.
  s.pending = callback ? std::move(callback) : CompleteCallback([] {});
  NewsControl::GetNewsData([generation](int32_t) {
    if (generation == S().generation) OpenBannersPopup(generation);
  });
}

void EventBannersAssist::Close() {
  ++S().generation;
  S().pending = nullptr;
  S().popup = nullptr;
}

bool EventBannersAssist::IsRunning() { return static_cast<bool>(S().pending); }

EventBannersPopup::Params EventBannersAssist::GetContantsData() {
  EventBannersPopup::Params p;
  p.icon = LocaleControl::GetString(21705002);
  p.title = LocaleControl::GetString(21705003);
  p.useBlind = true;
  p.badgeNewText = LocaleControl::GetString(21705007);
  p.badgePopularText = LocaleControl::GetString(21705008);
  p.badgeDeadLimitedTitleText = LocaleControl::GetString(21705009);
  return p;
}

}  // namespace gn
