/*
 * Takes the league's gifts after a return from the result or title screen, shows a popup for each
 * gift in turn and then runs the caller's callback. Open requests the gifts, preloads the givers'
 * pictures and starts the popup coroutine. One static Flow is shared by these steps, and a stored
 * callback means the flow is open. Open and Close both raise its generation; the later steps carry
 * the number they started with and stop once it no longer matches.
 */
#include "features/league/take_headphone_assist.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/asset/music_download.h"
#include "data/cdn/download_path.h"
#include "data/locale_control.h"
#include "engine/render/text_generator.h"
#include "engine/tasks/task.h"
#include "features/league/headphone_popups.h"
#include "features/league/league_control.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

using Gifts = std::vector<LeagueControl::LeagueTakeHeadphone>;

struct Flow {
  int64_t generation = 0;
  std::function<void()> callback;
};
Flow& F() {
  static Flow flow;
  return flow;
}

bool Live(int64_t generation) { return F().generation == generation && F().callback != nullptr; }
void Finish(int64_t generation) {
  // The callback is taken out before it runs, so it runs once and may itself call Open without
  // being overwritten afterwards.
  if (Live(generation)) std::exchange(F().callback, nullptr)();
}

// One popup per gift, each after the previous has closed.
engine::Task ShowGifts(int64_t generation, std::shared_ptr<const Gifts> gifts) {
  // The coroutine holds its own share of the list, which keeps the gifts alive across the waits.
  for (const auto& gift : *gifts) {
    // Checked again for each gift, since the flow may have been closed or reopened while the last
    // popup was up.
    if (!Live(generation)) co_return;
    auto p = std::make_shared<TakeHeadphonePopup::Params>();
    p->icon = LocaleControl::GetString(TakeHeadphoneAssist::kIcon);
    p->title = LocaleControl::GetString(TakeHeadphoneAssist::kTitle);
    p->btnOkText = LocaleControl::GetString(TakeHeadphoneAssist::kOk);
    p->headphone = 1;
    // The giver's nickname goes into a locale text as plain text; the locale
    // text itself is never read as a format.
    std::string message = LocaleControl::GetString(TakeHeadphoneAssist::kMessage);
    Ext::String::StringExtension::ReplaceAll(message, "{0}", engine::EscapeRichText(gift.Nickname));
    p->message = std::move(message);
    p->profilePath = gift.ProfilePath;
    p->nickname = gift.Nickname;
    // The flag is shared with the popup's close handler, so it stays valid for whichever of the
    // two lives longer.
    auto closed = std::make_shared<bool>(false);
    ViewControl::OpenPopup(TakeHeadphonePopup::kResource, p, [closed](Popup*, Popup::Result&) { *closed = true; });
    while (!*closed) co_await engine::EndOfFrame{};
  }
  Finish(generation);
}

}  // namespace

void TakeHeadphoneAssist::Open(std::function<void()> callback) {
  // Ends a flow still running and calls its callback before the new one is stored.
  Close();
  const int64_t generation = ++F().generation;
  // An empty callback becomes a no-op, because a null one would mark the flow as closed and stop
  // it at the first check.
  F().callback = callback ? std::move(callback) : [] {};
  const bool fromResult = ViewControl::IsEscapeResult;
  const bool fromTitle = ViewControl::IsEscapeTitle && !LeagueControl::IsReward(TimeControl::CurrentTime());
  // On this path the callback runs before Open returns.
  if (!fromResult && !fromTitle) return Finish(generation);
  LoadingIndicator::Active();
  LeagueControl::TakeLeagueGiftAll([generation](int32_t code, Gifts gifts) {
    // Released before the generation check, so a flow closed in the meantime does not leave the
    // indicator on.
    LoadingIndicator::Complete();
    if (!Live(generation)) return;
    if (code != ResponseCode::OK) {
      Ext::DebugX::LogWarning("TakeHeadphoneAssist: the gifts were not taken (" + std::to_string(code) + ")");
      return Finish(generation);
    }
    if (gifts.empty()) return Finish(generation);
    auto shared = std::make_shared<const Gifts>(std::move(gifts));
    auto paths = std::make_shared<std::vector<std::shared_ptr<WWWFile::DownloadPath>>>();
    std::vector<const WWWFile::DownloadPath*> raw;
    for (const auto& gift : *shared)
      if (!gift.ProfilePath.empty()) {
        // raw borrows pointers from paths, so the preload handler captures paths to keep them
        // alive until it has run.
        paths->push_back(std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, gift.ProfilePath));
        raw.push_back(paths->back().get());
      }
    LoadingIndicator::Active();
    MusicDownload::PreloadTexture(raw, [generation, shared, paths] {
      LoadingIndicator::Complete();
      if (!Live(generation)) return;
      CoroutineTaskManager::AddTask(ShowGifts(generation, shared));
    });
  });
}

void TakeHeadphoneAssist::Close() {
  // Raised before the callback runs, so pending steps of the old flow are stale even if the
  // callback opens a new one.
  ++F().generation;
  if (auto cb = std::exchange(F().callback, nullptr)) cb();
}

bool TakeHeadphoneAssist::IsOpened() { return F().callback != nullptr; }

}  // namespace gn
