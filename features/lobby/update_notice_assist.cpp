/*
 * Runs the update notice as one flow at a time: Open refreshes the list, the pictures are
 * preloaded, then the popup opens, and the caller's callback hears the outcome. The shared state
 * holds that callback and a generation number, by which late callbacks of an earlier flow are
 * recognised and dropped.
 */
#include "features/lobby/update_notice_assist.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "features/lobby/notice/update_notice_popup.h"
#include "features/lobby/update_notice_control.h"
#include "native/audio/sound_fx.h"

namespace gn {

namespace {

struct UpdateNoticeAssistState {
  uint64_t generation = 0;
  UpdateNoticeAssist::CompleteCallback pending;
  engine::Ref<Popup> popup;
};

UpdateNoticeAssistState& S() {
  static UpdateNoticeAssistState state;
  return state;
}

void Complete(bool isOk) {
  // Taken out before it is called, so the callback may itself call Open without meeting its own
  // flow.
  UpdateNoticeAssist::CompleteCallback callback = std::exchange(S().pending, nullptr);
  S().popup = nullptr;
  if (callback) callback(isOk);
}

void OpenUpdateNoticePopup(bool todayCheckBox, uint64_t generation) {
  auto p = std::make_shared<UpdateNoticePopup::Params>();
  p->icon = LocaleControl::GetString(127101001);
  p->title = LocaleControl::GetString(127102001);
  p->todayCheckBoxActive = todayCheckBox;
  p->closeToggle = [] { UpdateNoticeControl::TodayCheckSave(); };
  p->todayCheckBoxLabel = LocaleControl::GetString(63215001);
  p->refreshTime = static_cast<float>(UpdateNoticeControl::RefreshTime());
  p->pageJumpComplete = [](int32_t) { SoundFx::Play(AssetControl::SOUND_SLIDEGROUPLIST); };
  std::vector<const WWWFile::DownloadPath*> pictures;
  for (const UpdateNoticeControl::Data* data : UpdateNoticeControl::DisplayList()) {
    p->cellParams.push_back({data->ImagePath, data->model.title, data->model.description});
    if (data->ImagePath) pictures.push_back(data->ImagePath.get());
  }
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(pictures, [p, generation] {
    // Comes before the generation check, because even an outdated flow must end the indicator it
    // started.
    LoadingIndicator::Complete();
    if (generation != S().generation) return;
    Popup* pop = ViewControl::OpenPopup(
        UpdateNoticePopup::kName, p,
        [generation](Popup*, Popup::Result&) {
          if (generation == S().generation) Complete(true);
        },
        {}, true);
    if (!pop) {
      Complete(false);
      return;
    }
    S().popup = pop;
  });
}

}  // namespace

void UpdateNoticeAssist::Open(bool isForce, bool checkBoxActive, CompleteCallback callback) {
  UpdateNoticeAssistState& s = S();
  if (s.pending) {
    // One flow at a time: the earlier caller hears first.
    engine::Ref<Popup> old = s.popup;
    // Raised before the abort, so the old popup's close callback cannot complete the new flow.
    ++s.generation;
    Complete(false);
    if (old) old->Abort();
  }
  if (checkBoxActive && UpdateNoticeControl::SameTodayCheck()) {
    if (callback) callback(false);
    return;
  }
  const uint64_t generation = ++s.generation;
  // A filled pending marks the flow as running, so a missing callback is replaced by one that does
  // nothing.
  s.pending = callback ? std::move(callback) : CompleteCallback([](bool) {});
  UpdateNoticeControl::UpdateDisplayList();
  if (isForce && UpdateNoticeControl::IsValid())
    OpenUpdateNoticePopup(checkBoxActive, generation);
  else
    Complete(false);
}

// Drops the callback without calling it.
void UpdateNoticeAssist::Close() {
  UpdateNoticeAssistState& s = S();
  ++s.generation;
  s.pending = nullptr;
  s.popup = nullptr;
}

bool UpdateNoticeAssist::IsRunning() { return static_cast<bool>(S().pending); }

}  // namespace gn
