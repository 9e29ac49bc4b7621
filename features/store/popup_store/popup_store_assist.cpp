/*
 * Shows the available offers one after another, as a coroutine that opens a popup and then waits
 * frame by frame until the popup's close callback sets a flag. The single flow lives in a
 * file-scope pointer, and each opening gets a new run number. Tasks and callbacks keep that number
 * instead of a pointer and look the flow up again, so whatever is left from an earlier run finds
 * null and stops. The row's counters change when its popup closes, and ending the flow drops the
 * instance before its caller is told.
 */
#include "features/store/popup_store/popup_store_assist.h"

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "features/store/popup_list_store_assist.h"
#include "features/store/popup_store/popup_store_popup.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/format.h"
#include "native/audio/sound_fx.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

std::unique_ptr<PopupStoreAssist> g_instance;
// Only grows and outlives the instance, so a flow made after a close never gets an old number. The
// first run is 1; 0 means no run.
uint64_t g_runs = 0;

// The live flow of run `run`, else null (ended, dropped or taken over).
PopupStoreAssist* Live(uint64_t run) {
  PopupStoreAssist* a = g_instance.get();
  return a && run != 0 && a->Run() == run ? a : nullptr;
}

std::string Text(int32_t code) { return LocaleControl::GetString(code); }

// One offer seen to its end: a day more, the action count from 0 again.
void CountShown(PopupStoreControlData& row) {
  // A row at day count 2 and action count 5 goes to 3 and 0.
  row.SetDayCount(row.DayCount() + 1);
  row.SetActionCount(0);
}

}  // namespace

PopupStoreAssist* PopupStoreAssist::Instance() { return g_instance.get(); }

PopupStorePopup* PopupStoreAssist::popup() const { return popup_.get(); }

void PopupStoreAssist::Close() {
  if (!g_instance) return;
  // The global is emptied before the popup is closed, so a close callback that looks up its run
  // gets null and leaves this dying flow alone. The row is still counted, because that part of the
  // callback does not ask whether the run is live.
  std::unique_ptr<PopupStoreAssist> gone = std::move(g_instance);
  gone->run_ = 0;
  if (PopupStorePopup* pop = gone->popup_.get()) {
    gone->popup_ = {};
    pop->Close();
  }
}

void PopupStoreAssist::Open(CompleteCallback callback, bool isTest) {
  if (!g_instance) g_instance.reset(new PopupStoreAssist());
  PopupStoreAssist& a = *g_instance;
  // The new callback and run number are in place before the old popup closes and the earlier
  // caller is told. With run 1 showing an offer, run 2 is already current when run 1's close
  // callback looks itself up.
  CompleteCallback earlier = std::move(a.completeCallback_);
  a.completeCallback_ = std::move(callback);
  a.run_ = ++g_runs;
  const uint64_t run = a.run_;
  // The earlier run's offer goes; its task sees it is no longer live.
  if (PopupStorePopup* old = a.popup_.get()) {
    a.popup_ = {};
    old->Close();
  }
  if (earlier) earlier();
  // The earlier caller's callback may itself have opened or closed the store; then this run is
  // over and must start nothing.
  if (Live(run) != &a) return;
  if (isTest) {
    if (!CoroutineTaskManager::AddTask(OnTestTask(run))) a.Complete();
    return;
  }
  std::optional<std::vector<PopupStoreControl::DataPtr>> list = PopupStoreControl::GetDataList();
  if (!list || list->empty()) {
    a.Complete();
    return;
  }
  if (!CoroutineTaskManager::AddTask(OnTask(run, std::move(*list))))
    if (PopupStoreAssist* live = Live(run)) live->Complete();
}

engine::Task PopupStoreAssist::OnTask(uint64_t run, std::vector<PopupStoreControl::DataPtr> dataList) {
  // Availability is asked when a row's turn comes, not when the list is made. With rows A, B and C
  // and B unavailable, A's popup must close before C's opens.
  for (const PopupStoreControl::DataPtr& row : dataList) {
    PopupStoreAssist* a = Live(run);
    if (!a) co_return;
    if (!row || !row->IsAvailable()) continue;
    // Shared with the close callback, which can run after this task has ended and its frame is
    // gone.
    auto done = std::make_shared<bool>(false);
    a->OpenPopupStorePopup(row, [row, done] {
      CountShown(*row);
      *done = true;
    });
    while (!*done) {
      co_await engine::EndOfFrame{};
      // A run that was replaced or dropped leaves here without completing: a replacing Open has
      // already told the caller, and Close tells nobody.
      if (!Live(run)) co_return;
    }
  }
  if (PopupStoreAssist* a = Live(run)) a->Complete();
}

// Waits for nothing itself: it ends once the popup is asked for, and the popup's close callback
// completes the flow. Availability is not checked.
engine::Task PopupStoreAssist::OnTestTask(uint64_t run) {
  PopupStoreAssist* a = Live(run);
  if (!a) co_return;
  PopupStoreControl::DataPtr row;
  for (const PopupStoreControl::DataPtr& d : PopupStoreControl::Map())
    if (d && d->Code() == 0) row = d;
  if (!row) {
    a->Complete();
    co_return;
  }
  a->OpenPopupStorePopup(row, [run, row] {
    CountShown(*row);
    if (PopupStoreAssist* live = Live(run)) live->Complete();
  });
}

// Loads the picture first and opens the popup from the load's callback. The given callback runs
// when that popup closes; if the run ends during loading, no popup opens and it is not called.
void PopupStoreAssist::OpenPopupStorePopup(const PopupStoreControl::DataPtr& data, std::function<void()> callback) {
  const uint64_t run = run_;
  LoadingIndicator::Active();
  std::vector<const WWWFile::DownloadPath*> paths;
  const StoreImage::PathPtr picture = data->ProductImagePath();
  MusicDownload::AddPathSafe(&paths, picture.get());
  MusicDownload::PreloadTexture(paths, [run, data, picture, callback = std::move(callback)] {
    // Comes before the check for a live run, so a run dropped during loading still takes its
    // indicator down.
    LoadingIndicator::Complete();
    PopupStoreAssist* a = Live(run);
    if (!a) return;
    auto p = std::make_shared<PopupStorePopup::Params>();
    p->icon = Text(127211001);
    p->title = data->Subject();
    p->message = data->Description();
    p->btnOkText = Text(127214001);
    p->itemParam.productPath = picture;
    p->itemParam.priceSymbol = data->model->currencyCode;
    p->itemParam.price = PopupListStoreAssist::PriceText(data->model->price);
    const std::string detail = data->DetailDescription();
    p->detailClickedCallback = [run, detail](PopupStorePopup* pop) {
      if (PopupStoreAssist* live = Live(run)) live->OnDetail(pop, detail);
    };
    p->warningConfirmCallback = [run](PopupStorePopup* pop) {
      if (PopupStoreAssist* live = Live(run)) live->OpenWarningPopup(pop);
    };
    // The OK is the real-money buy, which the desktop never takes: no callback.
    TrackingControl::TrackEvent("01_economy", "10_popupStore", "event", {}, Format("{0}_open", data->AnalyticsData()),
                                1);
    Popup* pop = ViewControl::OpenPopup(PopupStorePopup::kName, std::move(p),
                                        [run, callback](Popup*, Popup::Result&) {
                                          // Forgotten before the callback, which may complete the
                                          // flow; Close would otherwise try to close this popup a
                                          // second time.
                                          if (PopupStoreAssist* live = Live(run)) live->popup_ = {};
                                          if (callback) callback();
                                        });
    // Looked up again because the popup may have closed, and the flow ended, while it was being
    // opened. Only a popup still open is remembered.
    if (PopupStoreAssist* live = Live(run); live && pop && pop->IsOpened())
      live->popup_ = dynamic_cast<PopupStorePopup*>(pop);
  });
}

void PopupStoreAssist::OpenWarningPopup(PopupStorePopup* offer) {
  if (!offer) return;
  engine::Ref<PopupStorePopup> keep(offer);
  offer->Hide();
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(127221001);
  p->title = Text(127222001);
  p->messageList = {Text(127223001), Text(127223002)};
  p->btnOkText = Text(127224001);
  p->btnCancelText = Text(127224002);
  // Either answer brings the offer back. OK then closes it, which runs its close callback and lets
  // the task go on to the next row; cancel leaves it on screen. The reference is tested because
  // the offer may be destroyed while the warning is up.
  ViewControl::OpenPopup(PopupStorePopup::kWarningName, std::move(p), [keep](Popup*, Popup::Result& result) {
    PopupStorePopup* o = keep.get();
    if (!o) return;
    o->Show();
    if (result.isOk) o->Close();
  });
}

void PopupStoreAssist::OnDetail(PopupStorePopup* offer, const std::string& detail) {
  if (!offer) return;
  SoundFx::Play(AssetControl::SOUND_SELECT);
  engine::Ref<PopupStorePopup> keep(offer);
  offer->Hide();
  // Only shows the offer again; the task keeps waiting, since the offer was hidden and not closed.
  ViewControl::OpenStoreDetailPopup(detail, [keep] {
    if (PopupStorePopup* o = keep.get()) o->Show();
  });
}

void PopupStoreAssist::Complete() {
  // Moved to a local because Close destroys this object; no member may be touched after it.
  // Calling back last also lets the caller open the store again from its callback.
  CompleteCallback callback = std::move(completeCallback_);
  completeCallback_ = nullptr;
  Close();
  if (callback) callback();
}

}  // namespace gn
