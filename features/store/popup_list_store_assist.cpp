/*
 * Runs one store popup flow at a time: check availability, build the cards, preload their
 * pictures, show the popup, then report completion. Open starts a run and gives it a number; the
 * asynchronous steps capture that number instead of the object and look the flow up again through
 * Live. An answer that arrives after the run has ended or been replaced therefore does nothing to
 * the flow. A run that goes its full course ends in Complete, which destroys the instance before
 * calling the caller back.
 */
#include "features/store/popup_list_store_assist.h"

#include <cmath>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "features/store/store_assist.h"
#include "features/store/store_control.h"
#include "foundation/format.h"
#include "native/audio/sound_fx.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

std::unique_ptr<PopupListStoreAssist> g_instance;
// Raised before use, so the first run is 1 and 0 can mean that no flow is running.
uint64_t g_runs = 0;

void SelectSound() { SoundFx::Play(AssetControl::SOUND_SELECT); }

// The live flow of run `run`, else null (ended or taken over).
PopupListStoreAssist* Live(uint64_t run) {
  PopupListStoreAssist* a = g_instance.get();
  return a && run != 0 && a->Run() == run ? a : nullptr;
}

}  // namespace

// Static, so it is not tied to the instance: Open sets it, the later steps read it, and Complete
// clears it.
bool PopupListStoreAssist::noticePopup = false;

PopupListStoreAssist* PopupListStoreAssist::Instance() { return g_instance.get(); }

// Does not itself run the completion callback. Callbacks still pending find no flow through Live.
void PopupListStoreAssist::Close() { g_instance.reset(); }

void PopupListStoreAssist::Open(CompleteCallback callback, bool notice) {
  noticePopup = notice;
  // Only a notice opening can be skipped for the day; its caller is then called back at once,
  // before Open returns.
  if (notice && PopupListStoreControl::SameTodayCheck()) {
    if (callback) callback();
    return;
  }
  if (!g_instance) g_instance.reset(new PopupListStoreAssist());
  PopupListStoreAssist& a = *g_instance;
  // A flow already running: its caller learns it has ended, and its popup
  // goes without completing again.
  CompleteCallback earlier = std::move(a.completeCallback_);
  a.completeCallback_ = std::move(callback);
  // The number changes before the old popup is closed, so that popup's result handler, which holds
  // the previous number, cannot complete the new run.
  a.run_ = ++g_runs;
  if (Popup* old = a.popup_.get()) {
    a.popup_ = {};
    old->Close();
  }
  if (earlier) earlier();
  if (Live(a.run_) != &a) return;
  a.AvailableOpen();
}

// The pattern groups thousands and shows at most two decimals, without padding: 1234.5 becomes
// 1,234.5 and 1200 becomes 1,200.
std::string PopupListStoreAssist::PriceText(double price) { return Format("{0:#,##0.##}", price); }

std::vector<PopupListStoreItem::Param> PopupListStoreAssist::BuildItemParams(
    const std::vector<PopupListStoreControl::DataPtr>& dataList, DateTime now) {
  std::vector<PopupListStoreItem::Param> out;
  for (const auto& row : dataList) {
    if (!row || !row->IsAvailable() || !row->IsDisplayed(now)) continue;
    PopupListStoreItem::Param p;
    p.title = row->Subject();
    p.message = row->Description();
    p.productPath = row->ProductImagePath();
    p.priceSymbol = row->model->currencyCode;
    p.price = PriceText(row->model->price);
    p.buyCount = row->BuyCount();
    // No purchase runs here: the packages are sold for real money only.
    const uint64_t run = g_instance ? g_instance->run_ : 0;
    // The detail text is read now, while the card is built. Without an instance `run` is 0, which
    // Live rejects, so a click does nothing.
    p.DetailClickCallback = [run, detail = row->DetailDescription()] {
      if (PopupListStoreAssist* a = Live(run)) a->OnDetail(detail);
    };
    out.push_back(std::move(p));
  }
  return out;
}

void PopupListStoreAssist::AvailableOpen() {
  // Kept in the member so that OpenPopup builds its cards from the same list that was checked.
  dataList_ = PopupListStoreControl::GetDisplayList();
  LoadingIndicator::Active();
  const uint64_t run = run_;
  StoreControl::IsAvailablePopupStore(dataList_, [run](int32_t code) {
    // Comes before the Live test so that the Active call is matched even when the run is gone.
    LoadingIndicator::Complete();
    PopupListStoreAssist* a = Live(run);
    if (!a) return;
    if (code == 1000)
      a->OpenPopup();
    else
      a->SoldOut();
  });
}

void PopupListStoreAssist::OpenPopup() {
  // Rows are filtered again at the current time, since one may have left its term while the answer
  // was awaited.
  auto cards = dataList_ ? BuildItemParams(*dataList_, TimeControl::CurrentTime())
                         : std::vector<PopupListStoreItem::Param>{};
  if (cards.empty()) {
    // In a notice run SoldOut completes at once and destroys this object, so no member may be
    // touched afterwards.
    SoldOut();
    return;
  }
  auto p = std::make_shared<PopupListStorePopup::Params>();
  p->icon = LocaleControl::GetString(63215000);
  p->title = LocaleControl::GetString(63215006);
  p->btnOkVisible = false;
  p->itemParam = std::move(cards);
  p->todayCheckBoxActive = noticePopup;
  p->todayCheckBoxLabel = LocaleControl::GetString(63215001);
  p->probabilityText = LocaleControl::GetString(21702000);
  p->transactionsText = LocaleControl::GetString(63214998);
  p->closeToggle = [] { PopupListStoreControl::TodayCheckSave(); };
  p->clickedProbabilityCallback = [] { StoreAssist::OnClickedProbability(); };
  const uint64_t run = run_;
  p->clickedTransactionsCallback = [run] {
    if (PopupListStoreAssist* a = Live(run)) a->OnTransactions();
  };
  std::vector<const WWWFile::DownloadPath*> paths;
  // `paths` holds raw pointers. The preload callback captures `p`, whose cards own the paths, and
  // so keeps them alive for as long as it exists.
  for (const auto& card : p->itemParam) MusicDownload::AddPathSafe(&paths, card.productPath.get());
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(paths, [run, p] {
    LoadingIndicator::Complete();
    PopupListStoreAssist* a = Live(run);
    if (!a) return;
    TrackingControl::TrackEvent("01_economy", "10_popupStore", "event", {}, 0);
    Popup* pop = ViewControl::OpenPopup(PopupListStorePopup::kName, p, [run](Popup*, Popup::Result&) {
      if (PopupListStoreAssist* live = Live(run)) {
        live->popup_ = {};  // closing already
        live->Complete();
      }
    });
    // Looked up again because the flow may have ended during OpenPopup, leaving the earlier
    // pointer dangling.
    a = Live(run);
    if (a) a->popup_ = dynamic_cast<PopupListStorePopup*>(pop);
  });
}

void PopupListStoreAssist::SoldOut() {
  // A notice run ends silently; otherwise the user is told first and the run completes from that
  // popup's callback.
  if (noticePopup) {
    Complete();
    return;
  }
  const uint64_t run = run_;
  ViewControl::OpenLocalePopup(51, [run](bool) {
    if (PopupListStoreAssist* a = Live(run)) a->Complete();
  });
}

void PopupListStoreAssist::OnDetail(std::string detail) {
  SelectSound();
  engine::Ref<PopupListStorePopup> keep = popup_;
  if (keep) keep->Hide();
  // The list popup stays hidden until this callback runs. It uses its own copy of the reference,
  // so it does not need the flow to be live.
  ViewControl::OpenStoreDetailPopup(detail, [keep] {
    if (keep) keep->Show();
  });
}

void PopupListStoreAssist::OnTransactions() {
  SelectSound();
  const auto url = URLsControl::FindUrl(LocaleControl::GetString(63214999));
  // With no address, or an empty one, the tap only plays its sound.
  if (url && !url->empty()) ViewControl::OpenWebBrowser(*url, 1, true);
}

void PopupListStoreAssist::Complete() {
  dataList_.reset();
  noticePopup = false;
  run_ = 0;  // later answers of this run find no flow
  if (Popup* pop = popup_.get()) {
    // Cleared before closing; with run_ already 0, the popup's result handler cannot enter
    // Complete a second time.
    popup_ = {};
    if (pop->IsOpened()) pop->Close();
  }
  // Moved to a local because Close destroys this object and its members. Running it last lets the
  // callback call Open and start a fresh flow.
  CompleteCallback callback = std::move(completeCallback_);
  completeCallback_ = {};
  Close();
  if (callback) callback();
}

}  // namespace gn
