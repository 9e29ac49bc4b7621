/*
 * Runs one store visit from opening to closing around a single StoreAssist instance. Open shows
 * the help, Prepare fetches point rewards and, when due, buy counts, and OpenPopup preloads the
 * pictures and opens the popup with its callbacks. While it is open, Poll and UpdateItem keep the
 * timed lists and countdowns current, and the click handlers lead to purchases, details and other
 * popups. OnPopupClosed ends the visit through Close. Since steps wait for answers, the callbacks
 * look the instance up again instead of holding on to it.
 */
#include "features/store/store_assist.h"

#include <charconv>

#include "app/shell/network_control.h"
#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_pack_preview_assist.h"
#include "features/card_book/point_reward/point_reward_assist.h"
#include "features/card_book/point_reward_control.h"
#include "features/settings/help/help_assist.h"
#include "features/store/catalogue/store_catalogues.h"
#include "features/store/popup_list_store_assist.h"
#include "features/store/screen/store_music.h"
#include "features/store/store_control.h"
#include "features/store/store_popup.h"
#include "foundation/broadcast_keys.h"
#include "foundation/format.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "services/ad/ad_assist.h"
#include "services/ad/ad_control.h"
#include "services/uri/uri_execute_control.h"

namespace gn {
namespace {

using TYPE = StorePopup::TYPE;

// Owns the one flow there can be. An empty instance means that no store visit is running, and this
// is what the callbacks test for.
struct AssistState {
  std::unique_ptr<StoreAssist> instance;
  // The shell's tests stand a store in without a flow.
  bool standIn = false;
};
AssistState& State() {
  static AssistState state;
  return state;
}

// Receives the headphone broadcast while a flow lives.
struct HeadphoneReceiver {
  // The broadcast's content is ignored: RefreshTop reads the balances anew. Nothing is drawn
  // unless a flow exists and the store is marked open.
  void Notice(const BroadcastArray&) {
    if (StoreAssist* a = StoreAssist::Instance())
      if (StorePopup::isOpenStore) a->RefreshTop(a->storePopup());
  }
};
HeadphoneReceiver& Receiver() {
  static HeadphoneReceiver r;
  return r;
}
// Builds an equal receiver on each call, from the same method and the same static object, so that
// Remove can find what Add registered.
StringArrayTunnel::Receiver HeadphoneKeyReceiver() {
  return StringArrayTunnel::Receiver::Of<&HeadphoneReceiver::Notice>(&Receiver());
}

void SelectSound() { SoundFx::Play(AssetControl::SOUND_SELECT); }

// Accepts a text only if the whole of it is a decimal number: "120" gives 120, while "12a", an
// empty text, a leading space or a value beyond 64 bits gives nothing.
std::optional<int64_t> Number(const std::string& text) {
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

template <class List>
void AddPaths(std::vector<const WWWFile::DownloadPath*>& out, const List& list) {
  // Empty rows are skipped. The collected entries are bare pointers and do not own the paths they
  // point to.
  for (const auto& row : list)
    if (row) MusicDownload::AddPathSafe(&out, row->ProductImagePath().get());
}

}  // namespace

int32_t StoreAssist::largeArtistIndex = -1;
int32_t StoreAssist::largeGroupIndex = -1;
int32_t StoreAssist::largeSelectIndex = -1;

StoreAssist* StoreAssist::Instance() { return State().instance.get(); }

// A flow that is still preparing does not count as viewing, since storePopup_ is set only after
// the popup has opened.
bool StoreAssist::IsViewingStore() {
  const StoreAssist* a = Instance();
  return State().standIn || (a && a->storePopup_);
}

void StoreAssist::SetViewingStore(bool viewing) {
  State().standIn = viewing;
  if (viewing && !State().instance) State().instance = std::make_unique<StoreAssist>();
  if (!viewing && State().instance && !State().instance->storePopup_ && !State().instance->callback_)
    State().instance.reset();
}

// Gives null when no popup is held or when it is not a StorePopup, so callers must be ready for
// that.
StorePopup* StoreAssist::storePopup() const { return dynamic_cast<StorePopup*>(storePopup_.get()); }

void StoreAssist::ResetAudio() { StoreMusic::ResetAudio(); }

int32_t StoreAssist::LobbyTab() {
  return static_cast<int32_t>(RecommendStoreControl::DisplayList().empty() ? TYPE::Diamond : TYPE::Recommend);
}

bool StoreAssist::HasPointRewards() { return !PointRewardControl::CurrentInfo().points.empty(); }

// ---- opening and closing

void StoreAssist::Open(int32_t tab, std::function<void()> callback, Popup::OnLoadedCallback loadedCallback,
                       PaymentCategory category) {
  AssistState& s = State();
  // In this case the callback runs at once and not at closing, and the new loadedCallback and
  // category are not used. A tab outside the range leaves the shown tab as it is.
  if (s.instance && s.instance->storePopup_) {
    // One store at a time: a second opening only switches the open one's tab.
    if (tab >= 0 && tab < StorePopup::kTabCount) s.instance->storePopup()->SetState(static_cast<TYPE>(tab));
    if (callback) callback();
    return;
  }
  if (!PopupRoot::Instance()) {
    // Nothing can be shown without the popups' layer: the flow ends at once.
    if (callback) callback();
    return;
  }
  if (!s.instance) s.instance = std::make_unique<StoreAssist>();
  StoreAssist& a = *s.instance;
  a.onlyCategory = category;
  a.type_ = tab;
  a.callback_ = std::move(callback);
  a.loadedCallback_ = std::move(loadedCallback);
  // Removing before adding keeps one registration when Open runs again before the earlier visit
  // was closed.
  StringArrayTunnel::Remove(BroadcastKey::kStoreUserHeadphone, HeadphoneKeyReceiver());
  StringArrayTunnel::Add(BroadcastKey::kStoreUserHeadphone, HeadphoneKeyReceiver());
  // The store's help pages the first time; a topic already seen completes at
  // once and the preparation has then begun before the point rewards are set up.
  HelpAssist::Open(HelpControl::STATE::Store, [] {
    if (StoreAssist* s = Instance(); s && !s->storePopup_) s->Prepare();
  });
  // The point-reward claims run while the store is open.
  if (Instance()) PointRewardAssist::Open([](bool) {});
}

void StoreAssist::Prepare() {
  // The indicator stays on through both requests and is completed in goOn, which both branches
  // below reach.
  LoadingIndicator::Active();
  StoreControl::GetPointRewardInfo(
      [](bool, std::vector<int32_t> points, std::vector<std::vector<std::string>> themes, std::vector<int32_t> grades,
         std::vector<bool>) {
        // An empty points list, as an unreadable answer gives, does not overwrite the reward
        // information.
        if (!points.empty()) PointRewardControl::SetPointRewardInfo(std::move(points), std::move(themes), std::move(grades));
        // Captures nothing and looks the flow up when it runs, so a visit that ended during the
        // wait opens no popup.
        auto goOn = [] {
          LoadingIndicator::Complete();
          if (StoreAssist* a = Instance()) a->OpenPopup();
        };
        // With 60 or more seconds the limited buy counts are fetched first; with 59 the popup
        // opens on the counts already held. The code of that fetch is ignored, so a failure does
        // not stop the store from opening.
        if (StoreControl::IntervalSeconds() >= 60)
          StoreControl::GetLimitedBuyCount([goOn](int32_t) { goOn(); });
        else
          goOn();
      },
      false);
}

void StoreAssist::OpenPopup() {
  // The pictures of every tab, in tab order, so that the rows draw at once.
  std::vector<const WWWFile::DownloadPath*> paths;
  AddPaths(paths, RecommendStoreControl::DisplayList());
  // Read once, so all diamond rows are judged against the same moment.
  const DateTime now = TimeControl::CurrentTime();
  for (const auto& row : DiamondStoreControl::DisplayList()) {
    if (!row) continue;
    // A diamond row outside an event adds its own picture. During an event it adds the picture of
    // its first valid event instead, and the break keeps later events out; a row with no valid one
    // adds none.
    if (!row->IsEvent(now)) {
      MusicDownload::AddPathSafe(&paths, row->ProductImagePath().get());
      continue;
    }
    if (row->Events())
      for (const auto& e : *row->Events())
        if (e && e->IsValid(now)) {
          MusicDownload::AddPathSafe(&paths, e->ProductImagePath().get());
          break;
        }
  }
  AddPaths(paths, RhythmPointStoreControl::DisplayList());
  AddPaths(paths, HeadphoneStoreControl::DisplayList());
  for (const auto& row : CardStoreControl::DisplayList()) {
    if (!row) continue;
    MusicDownload::AddPathSafe(&paths, row->ProductImagePath().get());
    MusicDownload::AddPathSafe(&paths, row->IconPath().get());
  }
  for (const auto& row : CardInvenExpandStoreControl::Map())
    if (row) MusicDownload::AddPathSafe(&paths, row->ProductImagePath().get());
  AddPaths(paths, SpecialStoreControl::DisplayList());

  LoadingIndicator::Active();
  // The popup is opened from this callback, after the preload. If the flow has ended meanwhile,
  // the indicator is still completed but nothing is opened.
  MusicDownload::PreloadTexture(paths, [] {
    LoadingIndicator::Complete();
    StoreAssist* a = Instance();
    if (!a) return;
    auto p = std::make_shared<StorePopup::Params>();
    p->message = LocaleControl::GetString(62503014);
    p->specialMessage = LocaleControl::GetString(21700011);
    // A tab outside 0 to kTabCount - 1, such as -1, falls back to Recommend instead of being cast
    // to a type that does not exist.
    p->type = a->type_ >= 0 && a->type_ < StorePopup::kTabCount ? static_cast<TYPE>(a->type_) : TYPE::Recommend;
    p->showAd = ADControl::IsEnabled(ADType::Offerwall);
    p->probabilityText = LocaleControl::GetString(21702000);
    p->popupStoreText = LocaleControl::GetString(127223101);
    // The titles stand in tab order. The loop runs over menuTitleArray's size, so a new tab needs
    // a new entry here, or the read goes past the end.
    const int32_t titles[] = {62503009, 21700010, 62503001, 62503002, 62503003, 62503004, 62503005};
    for (size_t i = 0; i < p->menuTitleArray.size(); ++i) p->menuTitleArray[i] = LocaleControl::GetString(titles[i]);
    // This callback and those below ask for Instance() when they run and capture no pointer to the
    // flow, so a call after Close does nothing.
    p->updateCallback = [](StorePopup* pop) {
      if (StoreAssist* s = Instance()) s->Poll(pop);
    };
    p->updateItemCallback = [](StorePopup* pop, int32_t i) {
      StoreAssist* s = Instance();
      return s ? s->UpdateItem(pop, i) : std::string_view();
    };
    p->recommendParamsFunc = &GetRecommendParams;
    p->specialParamsFunc = &GetSpecialParams;
    p->diamondParamsFunc = &GetDiamondParams;
    p->rhythmPointParamsFunc = &GetRhythmPointParams;
    p->headphoneParamsFunc = &GetHeadphoneParams;
    p->cardPackParamsFunc = &GetCardPackParams;
    p->invenExpandParamsFunc = &GetInvenExpandParam;
    p->callbackRefreshTop = [](StorePopup* pop) {
      if (StoreAssist* s = Instance()) s->RefreshTop(pop);
    };
    p->itemDetailClickedCallback = [](StorePopup* pop, int32_t i, TYPE t) {
      if (StoreAssist* s = Instance()) s->OnItemDetail(pop, i, static_cast<int32_t>(t));
    };
    p->itemUseClickedCallback = [](StorePopup* pop, int32_t i, StorePopup::Params*) {
      if (StoreAssist* s = Instance()) s->OnUseSpecial(pop, i);
    };
    p->itemClickedCallback = [](StorePopup* pop, int32_t i, TYPE t) {
      if (StoreAssist* s = Instance()) s->OnItemClicked(pop, i, static_cast<int32_t>(t));
    };
    p->clickedProbabilityCallback = [] {
      if (StoreAssist* s = Instance()) s->OnClickedProbability();
    };
    p->clickedPopupStoreCallback = [] {
      if (StoreAssist* s = Instance()) s->OnClickedPopupStore();
    };
    p->clickedAdCallback = [] {
      if (StoreAssist* s = Instance()) s->OnClickedAdOfferwall();
    };
    Popup* pop = ViewControl::OpenPopup(
        StorePopup::kName, std::move(p),
        [](Popup*, Popup::Result&) {
          if (StoreAssist* s = Instance()) s->OnPopupClosed();
        },
        [](Popup* loaded) {
          StoreMusic::OnStoreLoaded();
          StoreAssist* s = Instance();
          if (s && s->loadedCallback_) s->loadedCallback_(loaded);
        },
        true);
    // The flow is looked up again because the opening runs callbacks that may have ended it. A
    // popup that did not open is not stored, so a later Open starts afresh instead of switching
    // tabs on it.
    if (StoreAssist* s = Instance(); s && pop && pop->IsOpened()) s->storePopup_ = pop;
  });
}

void StoreAssist::OnPopupClosed() {
  PointRewardAssist::Close();
  StoreMusic::OnStoreClosed();
  // The callback is moved out and the popup cleared before it is called, so it runs once and no
  // longer finds this popup held. Close comes last, since it destroys the flow.
  std::function<void()> callback = std::move(callback_);
  storePopup_ = nullptr;
  if (callback) callback();
  Close();
}

void StoreAssist::Close() {
  // Runs even without a flow, so the receiver is removed in either case.
  StringArrayTunnel::Remove(BroadcastKey::kStoreUserHeadphone, HeadphoneKeyReceiver());
  if (!State().instance) return;
  // Sent while the instance is still in place, so listeners that ask for it during the refresh
  // still find it.
  StringArrayTunnel::Notify(BroadcastKey::kEventRefresh, nullptr);
  // Keep the flow alive until its last statement has run.
  std::unique_ptr<StoreAssist> gone = std::move(State().instance);
  State().standIn = false;
}

// ---- while open

void StoreAssist::RefreshTop(StorePopup* popup) {
  // All four balances are read from UserControl at each call, so a caller needs to pass no amounts
  // and may call this after any change.
  if (!popup) return;
  popup->RefreshHeadPhone(UserControl::Headphone(), 99999);
  popup->RefreshRhythmPoint(UserControl::RhythmPoint(), 999999999);
  popup->RefreshDiamond(UserControl::Diamond(), 9999999);
  popup->RefreshVintreCoin(UserControl::VintreCoin(), 9999999);
}

// Expects a popup that is not null, which Poll has checked. The list is rebuilt first and then
// searched, from the given position, for the first row whose buy count must be fetched.
void StoreAssist::RebuildRecommendAndRelist(StorePopup* popup, size_t from) {
  RecommendStoreControl::UpdateDisplayList();
  // The answer may come after the popup is gone, so it is held through a reference that is tested,
  // not through the raw pointer.
  engine::Ref<Popup> keep(popup);
  const auto& list = RecommendStoreControl::DisplayList();
  // A row that needs no fetch answers at once; only the fetch's answer
  // relists here, and the list is drawn once either way.
  for (size_t i = from; i < list.size(); ++i) {
    if (!list[i]) continue;
    // True means that a fetch is under way and its answer will draw the list, so the function
    // leaves without drawing. If no row needs one, the loop runs out and the line after it draws
    // at once.
    if (CheckLimitedBuyCount(*list[i], [keep](bool fetched) {
          if (!fetched) return;
          if (auto* p = dynamic_cast<StorePopup*>(keep.get())) p->SetCurrentItems(true, -1);
        }))
      return;
  }
  popup->SetCurrentItems(true, -1);
}

void StoreAssist::Poll(StorePopup* popup) {
  if (!popup) return;
  // Only the Recommend and Special tabs are checked here; on the others a poll does nothing.
  if (popup->Type() == TYPE::Recommend) {
    if (RecommendStoreControl::IsUpdateDisplayList()) RebuildRecommendAndRelist(popup, 0);
  } else if (popup->Type() == TYPE::Special) {
    if (SpecialStoreControl::IsUpdateDisplayList()) {
      SpecialStoreControl::UpdateDisplayList(onlyCategory, false, -1);
      popup->SetCurrentItems(true, -1);
    }
  }
}

namespace {
// The countdown's text code and its two parts.
struct TimeParts {
  int32_t code;
  int64_t first, second;
};
// Picks the two largest units that matter and drops the rest: 1 day 5 hours 30 minutes gives 1 and
// 5, 3 hours 20 minutes gives 3 and 20, 45 minutes 10 seconds gives 45 and 10. Exactly one day
// already takes the first form, and a span of zero or less takes the last.
TimeParts PartsOf(TimeSpan t) {
  if (t.TotalDays() >= 1) return {62503015, t.Days(), t.Hours()};
  if (t.TotalHours() >= 1) return {62503016, t.Hours(), t.Minutes()};
  return {62503017, t.Minutes(), t.Seconds()};
}
}  // namespace

// Keeps one finished text per row position and formats again only when the form or a shown number
// changes: from 3:20:40 to 3:20:10 the text stays. The result is a view into timeTexts_, to be
// used before that entry changes or the vector grows. The index must not be negative, which
// UpdateItem checks.
std::string_view StoreAssist::TimeTextOf(int32_t index, TimeSpan remaining) {
  const size_t at = static_cast<size_t>(index);
  if (at >= timeTexts_.size()) timeTexts_.resize(at + 1);
  TimeText& shown = timeTexts_[at];
  const TimeParts parts = PartsOf(remaining);
  if (parts.code != shown.code || parts.first != shown.first || parts.second != shown.second) {
    shown.code = parts.code;
    shown.first = parts.first;
    shown.second = parts.second;
    shown.text = Format(LocaleControl::GetString(parts.code), parts.first, parts.second);
  }
  return shown.text;
}

std::string_view StoreAssist::UpdateItem(StorePopup* popup, int32_t index) {
  if (!popup || index < 0) return {};
  const DateTime now = TimeControl::CurrentTime();
  auto remaining = [&](const DateTime& end) { return TimeSpan(end.Ticks() - now.Ticks()); };
  if (popup->Type() == TYPE::Recommend) {
    const auto& list = RecommendStoreControl::DisplayList();
    if (static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) return {};
    // Copied out of the list, because the list is rebuilt below while the row is still needed for
    // the count check.
    const auto row = list[static_cast<size_t>(index)];
    const TimeSpan left = remaining(row->DisplayTerm().EndAt());
    const std::string_view text = TimeTextOf(index, left);
    // The row's time has run out: the list is rebuilt and drawn again after the count check.
    // Unlike in RebuildRecommendAndRelist, the answer draws it whether or not anything was
    // fetched.
    if (left.Ticks() <= 0) {
      RecommendStoreControl::UpdateDisplayList();
      engine::Ref<Popup> keep(popup);
      CheckLimitedBuyCount(*row, [keep](bool) {
        if (auto* p = dynamic_cast<StorePopup*>(keep.get())) p->SetCurrentItems(true, -1);
      });
    }
    return text;
  }
  if (popup->Type() == TYPE::Special) {
    const auto& list = SpecialStoreControl::DisplayList();
    if (static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) return {};
    const TimeSpan left = remaining(list[static_cast<size_t>(index)]->DisplayTerm().EndAt());
    const std::string_view text = TimeTextOf(index, left);
    // No count is checked on this tab, so the rebuilt list is drawn at once. The text was taken
    // before this, while the index still meant the same row.
    if (left.Ticks() <= 0) {
      SpecialStoreControl::UpdateDisplayList(onlyCategory, false, -1);
      popup->SetCurrentItems(true, -1);
    }
    return text;
  }
  return {};
}

// Uses the same forms as the countdown but no cache, so the caller gets a string of its own.
std::string StoreAssist::GetTimeString(TimeSpan t) {
  const TimeParts parts = PartsOf(t);
  return Format(LocaleControl::GetString(parts.code), parts.first, parts.second);
}

void StoreAssist::OnItemClicked(StorePopup* popup, int32_t index, int32_t tab) {
  switch (tab) {
    case static_cast<int32_t>(TYPE::Recommend): OnBuyRecommend(popup, index); break;
    case static_cast<int32_t>(TYPE::Special): OnBuySpecial(popup, index); break;
    case static_cast<int32_t>(TYPE::RhythmPoint): OnBuyRhythmPoint(popup, index); break;
    case static_cast<int32_t>(TYPE::Headphone): OnBuyHeadphone(popup, index); break;
    // A pack clicked in the grid passes true, while a purchase confirmed in the preview of
    // OnItemDetail passes false.
    case static_cast<int32_t>(TYPE::CardPack): OnBuyCardPack(popup, index, true); break;
    case static_cast<int32_t>(TYPE::InvenExpand): OnBuyInvenExpand(popup, index); break;
    default: break;  // diamonds are sold for real money only; nothing here buys them
  }
}

// Recommend and Special rows just supply a description for the shared detail popup at the end. A
// card pack takes its own way through the preview and returns early, and other tabs have no
// detail.
void StoreAssist::OnItemDetail(StorePopup* popup, int32_t index, int32_t tab) {
  if (!popup || index < 0) return;
  std::string description;
  if (tab == static_cast<int32_t>(TYPE::Recommend)) {
    const auto& list = RecommendStoreControl::DisplayList();
    if (static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
      description = list[static_cast<size_t>(index)]->Description();
  } else if (tab == static_cast<int32_t>(TYPE::Special)) {
    const auto& list = SpecialStoreControl::DisplayList();
    if (static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
      description = list[static_cast<size_t>(index)]->Description();
  } else if (tab == static_cast<int32_t>(TYPE::CardPack)) {
    const auto& list = CardStoreControl::DisplayList();
    if (static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) return;
    const auto& row = list[static_cast<size_t>(index)];
    // A yearly pack previews its own themes; any other pack every card it can give.
    const int32_t code = PaymentCategoryControl::PaymentCard::IsCardPackYear(row->PaymentCat()) ? row->CardPackCode() : 0;
    engine::Ref<Popup> keep(popup);
    CardPackPreviewAssist::Open(popup, code, row->Description(), [keep, index](bool isOk) {
      auto* store = dynamic_cast<StorePopup*>(keep.get());
      if (!store) return;
      // If the preview was confirmed but the flow has ended, this is null too, and the store popup
      // is simply shown again.
      StoreAssist* s = isOk ? Instance() : nullptr;
      if (s)
        s->OnBuyCardPack(store, index, false);
      else
        store->Show();
    });
    return;
  } else {
    return;
  }
  // Without a description there is no sound and the store is not hidden, as there would be nothing
  // to show in its place.
  if (description.empty()) return;
  SelectSound();
  engine::Ref<Popup> keep(popup);
  popup->Hide();
  ViewControl::OpenStoreDetailPopup(description, [keep] {
    if (keep) keep->Show();
  });
}

void StoreAssist::OnClickedProbability() {
  SelectSound();
  // The number is looked up in one of two languages: Spanish players get the Spanish entry,
  // everyone else the English one.
  const Language lang = LocaleControl::LanguageBuiltInType() == Language::esES ? Language::esES : Language::enUS;
  // The locale text is itself a number, the code of an entry in URLsControl. A text that is no
  // number, an unknown code or an empty address ends the click after its sound.
  const auto code = Number(LocaleControl::GetStringWantlang(90000003, lang));
  if (!code) return;
  const auto entry = URLsControl::Find(*code);
  if (!entry || entry->Url().empty()) return;
  NetworkControl::SetProbabilityUrl(entry->Url());
  // Through the router's rules, never handed to the system as it stands.
  UriExecuteControl::OpenUri(entry->Url(), false);
}

void StoreAssist::OnClickedPopupStore() {
  SelectSound();
  // Spanish opens the package list inside the game and hides the store until it closes. Other
  // languages go to an address whose key is a locale text, and nothing opens if it is not found.
  if (LocaleControl::LanguageBuiltInType() == Language::esES) {
    engine::Ref<Popup> keep(storePopup_);
    if (keep) keep->Hide();
    PopupListStoreAssist::Open(
        [keep] {
          if (keep) keep->Show();
        },
        false);
    return;
  }
  const auto url = URLsControl::FindUrl(LocaleControl::GetString(63214999));
  if (url && !url->empty()) UriExecuteControl::OpenUri(*url, false);
}

void StoreAssist::OnClickedAdOfferwall() {
  SelectSound();
  // The store is hidden behind the date of birth popup and shown again on both ways out; just the
  // first callback goes on to the offerwall.
  engine::Ref<Popup> keep(storePopup_);
  if (keep) keep->Hide();
  ViewControl::OpenDateOfBirthPopup(
      [keep] {
        if (keep) keep->Show();
        ADAssist::Open(ADType::Offerwall, 0, {});
      },
      [keep] {
        if (keep) keep->Show();
      });
}

}  // namespace gn
