/*
 * Connects the popup layer to the rest of the app by filling static hooks on ViewControl, its
 * Features and Game groups, Popup, RewardPopup and LoadingIndicator. The UI code calls a hook,
 * which asks the feature, scene or data control and returns plain values or runs a callback when
 * the work has ended. Because the hooks query the controls when called, they follow the current
 * state; the web host list is the exception, being read once during wiring. WireViewControl is the
 * single entry point and has to run before popup code relies on a hook.
 */
#include "app/shell/view_control_wiring.h"

#include <memory>
#include <sstream>
#include <utility>

#include "app/shell/build_config.h"
#include "app/shell/scene_control.h"
#include "app/shell/system_control.h"
#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "app/sprite_ui/core/krtx_position.h"
#include "app/ui/feature_popups.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/records/store_event_records.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "data/storage/storage.h"
#include "engine/core/game_object.h"
#include "engine/device/application.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "features/account/scenes/date_of_birth_assist.h"
#include "features/account/login/login_control.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/card_pack_year_control.h"
#include "features/card_book/emblem_info.h"
#include "features/lobby/message_assist.h"
#include "features/reward/provide_control.h"
#include "features/reward/reward_popup.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/settings/exit_assist.h"
#include "features/settings/help/popup_help_assist.h"
#include "features/settings/setting.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/store_control.h"
#include "features/store/store_popup.h"
#include "foundation/format.h"
#include "foundation/local_settings.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"
#include "services/tracking/tracking_control.h"
#include "services/uri/uri_execute_control.h"

namespace gn {
namespace {

using F = ViewControl::Features;
using G = ViewControl::Game;

// The record of a control's entry by code; none while closed or unknown.
template <class Control>
std::shared_ptr<const typename Control::Record> Record(typename Control::Key code) {
  // Control::Data and its shared record are two steps: the entry may be absent, and the returned
  // shared pointer keeps the record alive for as long as the caller holds it.
  const typename Control::Data* data = Control::Find(code);
  return data ? data->model : nullptr;
}

// ---- texts ----

// A popup never fails for a text: before the locale table is open the
// built-in text (or none) stands in.
std::string LocaleText(int32_t code) {
  // The test is repeated on each call, so one hook serves both the time before the table opens and
  // the time after.
  if (!Storage<int32_t, LocaleData>::IsOpened()) return LocaleControl::GetString_BuiltIn(code);
  return LocaleControl::GetString(code);
}

std::string DeviceLocaleText(int32_t code) {
  // The built-in lookup takes the game's own language value, so the device's language is converted
  // first.
  if (!Storage<int32_t, LocaleData>::IsOpened())
    return LocaleControl::GetString_BuiltIn(code, LanguageConvert::ConvertLanguage(engine::DeviceInfo::Language()));
  return LocaleControl::GetString_DeviceLanguage(code);
}

std::optional<PopupTextRecord> FindPopupText(int32_t code) {
  const LocalePopupControl::Data* data = LocalePopupControl::Find(code);
  // An empty result tells the popup code that there is no such text record, which differs from a
  // record whose codes are 0.
  if (!data) return std::nullopt;
  const LocalePopupData& m = data->model();
  return PopupTextRecord{m.icon, m.title, m.messages, m.buttons};
}

void WireTexts() {
  ViewControl::LocaleText = &LocaleText;
  ViewControl::DeviceLocaleText = &DeviceLocaleText;
  ViewControl::BuiltInText = [](int32_t code) { return LocaleControl::GetString_BuiltIn(code); };
  ViewControl::FindPopupText = &FindPopupText;
}

// ---- the system ----

// The hosts of the game's own pages: the setting GLINTNOVA_WEB_HOSTS
// (environment or settings.conf), host names separated by commas.
std::vector<std::string> WebHostsSetting() {
  std::vector<std::string> hosts;
  std::stringstream list(ReadLocalSetting("GLINTNOVA_WEB_HOSTS"));
  // Splits at commas and trims spaces and tabs, so "alpha,  beta ,," gives "alpha" and "beta". The
  // blank test on `first` also protects the substr arithmetic, since an all-blank entry has no
  // first or last position.
  for (std::string host; std::getline(list, host, ',');) {
    const auto first = host.find_first_not_of(" \t");
    const auto last = host.find_last_not_of(" \t");
    if (first != std::string::npos) hosts.push_back(host.substr(first, last - first + 1));
  }
  return hosts;
}

void WireSystem() {
  ViewControl::OpenSystemBrowser = [](std::string_view url) { engine::Application::OpenURL(url); };
  // The view is copied into a string of its own before the call, as the control takes the url in
  // that form.
  ViewControl::OpenInAppWebView = [](std::string_view url) { UriExecuteControl::OpenUrlSafe(std::string(url), false); };
  // A value and not a function: the setting is read here, so later changes to it have no effect
  // until the wiring runs again.
  ViewControl::WebHosts = WebHostsSetting();
  ViewControl::Quit = [] { SystemControl::Quit(); };
  ViewControl::Reset = [] { SystemControl::Reset(); };
  ViewControl::SetTargetFrameRate = [](int32_t fps) { engine::Time::SetTargetFrameRate(fps); };
  ViewControl::SetDesignScreen = [](int32_t w, int32_t h) {
    KRTXPosition::Setup(static_cast<float>(w), static_cast<float>(h));
  };
  ViewControl::SetMultiTouch = [](bool on) { engine::Input::SetMultiTouchEnabled(on); };
  ViewControl::ExitAssistOpen = [](ViewControl::FlagCallback done) { ExitAssist::Open(std::move(done)); };
  ViewControl::PopupHelpAssistOpen = [](int16_t code, ViewControl::PlainCallback done) {
    PopupHelpAssist::Open(code, std::move(done));
  };
  ViewControl::IsNovaLeaguePlay = [] { return GameControl::IsGlintnovaLeague(); };
  Popup::PlaySound = [](std::string_view name) { SoundFx::Play(std::string(name)); };
}

// ---- the feature popups ----

std::string EmblemImagePath(int16_t code) {
  const auto group = Record<GroupControl>(code);
  // An empty path stands for both an unknown group and a closed control; PreloadEmblems relies on
  // it to skip such groups.
  return group ? group->emblemImage : std::string();
}

// A card pack's icon for a pack size: icon 0, except for a yearly pack, where
// 10 cards take icon 1 and 30 icon 2 when the list is long enough.
std::string PackIconPath(const CardPackYearData& pack, int32_t count) {
  const auto& icons = pack.iconExtra;
  // The fallback to icons[0] at the end is valid only because an empty list has already returned.
  if (icons.empty()) return {};
  const auto c = static_cast<int32_t>(pack.category);
  const bool yearly = c >= static_cast<int32_t>(PaymentCategory::CARD_PACK_YEAR_2015) &&
                      c <= static_cast<int32_t>(PaymentCategory::CARD_PACK_YEAR_2018);
  // Only yearly packs leave index 0. For a yearly pack of 30, three icons give icon 2, while two
  // icons put the index outside the list and give icon 0.
  size_t index = 0;
  if (yearly && count == 30) index = 2;
  if (yearly && count == 10) index = 1;
  return index < icons.size() ? icons[index] : icons[0];
}

std::vector<MembershipRewardInfo> MembershipRewards() {
  std::vector<MembershipRewardInfo> out;
  // A null reward is passed over, so the list may hold fewer entries than the count.
  for (int32_t i = 0; i < UserControl::GetMembershipRewardCount(); ++i)
    if (const MembershipReward* r = UserControl::GetMembershipReward(i))
      out.push_back({r->product, r->totalCount, r->code});
  return out;
}

std::optional<CardPackYearInfo> FindCardPackYear(int32_t code) {
  const auto pack = Record<CardPackYearControl>(code);
  if (!pack) return std::nullopt;
  // The size is given as 0, which selects the first icon whatever the category.
  return CardPackYearInfo{pack->name, PackIconPath(*pack, 0)};
}

// The follow-ups of a membership bought from the store popup: the
// recommended list, the popup's items and the purchase time.
void MembershipBought(Popup* storePopup, int32_t product) {
  RecommendStoreControl::UpdateDisplayList();
  // A null popup or one of another class yields null here, and the two steps around it still run.
  if (auto* store = dynamic_cast<StorePopup*>(storePopup)) store->SetCurrentItems(false, -1);
  UserControl::SetLastTimeMembership(std::to_string(product), TimeControl::CurrentTime().Ticks());
}

void DeliverRewards(const std::vector<std::any>& list, const ViewControl::PurchaseDoneParam& param,
                    ViewControl::FlagCallback done) {
  // The control is static and collects rewards, so it is cleared before this purchase's rewards
  // are added; in the other order the new ones would be lost.
  ProvideControl::Clear();
  ProvideControl::AddRewards(list, "", param.storeType);
  ProvideControl::Param p;
  // Type 1 opens the card form; any other value falls back to All.
  p.type = param.type == 1 ? ProvideControl::TYPE::Card : ProvideControl::TYPE::All;
  p.icon = param.icon;
  p.title = param.title;
  p.btnOkText = param.okText;
  p.isStore = param.isStore;
  p.gradeUp = param.gradeUp;
  ProvideControl::Open(std::move(p), std::move(done), "");
}

// A gathering entry's own figures never count (its group is its first
// sub-group's): only its sub-groups carry rises.
std::vector<GradeUpGroupInfo> GradeUpGroups(const std::vector<CardBookControl::GroupItem>& items) {
  std::vector<GradeUpGroupInfo> out;
  out.reserve(items.size());
  for (const auto& item : items) {
    // A gathering entry is passed on with its rise flag forced to false. If it gathers groups 5
    // and 6, it carries code 5 itself, and the true flag for 5 comes from the sub-entry; copying
    // the outer flag could report group 5 twice.
    if (item.IsSubGroup())
      out.push_back({item.GroupCode(), false, GradeUpGroups(*item.SubGroupList)});
    else
      out.push_back({item.GroupCode(), item.IsGradeup, {}});
  }
  return out;
}

// Loads the groups' emblems into the memory cache (groups without one are
// skipped) and calls back once every load has ended, failed ones included.
void PreloadEmblems(std::vector<int32_t> groupCodes, ViewControl::PlainCallback done) {
  struct Batch {
    size_t pending = 0;
    ViewControl::PlainCallback done;
  };
  // The callbacks hold this through shared pointers, so it lives until the last load has ended,
  // even when that is long after the return. The counter is a plain number without a lock, so the
  // callbacks must not run at the same time.
  auto batch = std::make_shared<Batch>();
  batch->done = std::move(done);
  std::vector<std::string> urls;
  for (int32_t code : groupCodes)
    if (std::string url = EmblemImagePath(static_cast<int16_t>(code)); !url.empty()) urls.push_back(std::move(url));
  // Three urls start the count at 4. If all three end at once inside the loop it reaches 1, and
  // the final finishOne brings it to 0.
  batch->pending = urls.size() + 1;  // one more until every load is started
  auto finishOne = [batch] {
    // The callback is taken out before it is called, so the batch no longer owns it while it runs.
    // An empty callback is accepted and simply not called.
    if (--batch->pending == 0 && batch->done) std::exchange(batch->done, nullptr)();
  };
  for (const std::string& url : urls) {
    std::optional<WWWFile::LocationList> locations = WWWFile::LocationList{WWWFile::Location::CreateNet(url, false)};
    URLsControl::LoadFrom_Location(WWWFile::TYPE::Texture, locations, 0, WWWFile::ORDER::Default,
                                   [finishOne](const WWWFile::ResultPtr&) { finishOne(); });
  }
  // With no emblem to load this is the only call, and `done` runs before the function returns.
  finishOne();
}

// A row of the grade-up popup: the emblem and the grade the player last saw,
// and the analytics event of the group's new grade.
void BuildGradeUpRow(int32_t groupCode, int32_t /*index*/, engine::GameObject* row) {
  CardBookControl::GroupItem* item = CardBookControl::FindGroupItem(static_cast<int16_t>(groupCode));
  // An unknown group leaves the row as it is and sends no event.
  if (!item) return;
  const int32_t grade = item->GetGrade(true);
  const auto group = Record<GroupControl>(item->GroupCode());
  // The row object and its view are optional: without them the drawing is skipped but the event
  // below is still sent. A missing group record gives the view an empty path.
  if (GradeUpView* view = row ? row->GetComponent<GradeUpView>() : nullptr)
    view->Set(group ? group->emblemImage : std::string(), grade);
  const std::string valueName = ViewControl::GradeUpValueName(GradeUpView::GradeName(grade), item->Level);
  // The event name is "complete" followed by the group's analytics text, and just "complete" when
  // there is no record.
  TrackingControl::TrackEvent("06_cardbook", Format("complete{0}", group ? group->analyticsData : std::string()), {},
                              {}, valueName, 1);
}

void WireFeatures() {
  F::MembershipRewards = &MembershipRewards;
  F::FindCardPackYear = &FindCardPackYear;
  F::AccountCode = [] { return LoginControl::AccountCode(); };
  F::LocalPaidDiamond = [] { return LoginControl::LocalPaidDiamond(); };
  F::GetMembership = [](std::function<void(int32_t)> done) { StoreControl::GetMembership(std::move(done)); };
  F::OpenMailBox = [](ViewControl::PlainCallback done) { MessageAssist::Open(std::move(done)); };
  F::MembershipBought = &MembershipBought;
  F::DeliverRewards = &DeliverRewards;
  // The use button of a theme changer or a material card leads to the
  // inventory, where every popup closes with its result.
  RewardPopup::IsInventoryScene = [] { return SceneControl::SceneId() == SCENE_TYPE::Inventory; };
  // The indicator covers the scene change and is ended before `opened` runs, so whatever that
  // callback shows does not start under it. The callback is called without a test and so must not
  // be empty.
  RewardPopup::OpenInventoryScene = [](std::function<void()> opened) {
    LoadingIndicator::Active();
    SceneControl::OpenScene(SCENE_TYPE::Inventory, [opened = std::move(opened)] {
      LoadingIndicator::Complete();
      opened();
    });
  };
  F::CardBookGroups = [] {
    // While there is no card book the answer is an empty list, not an error.
    const auto& book = CardBookControl::MyInfo();
    return book ? GradeUpGroups(book->GroupList) : std::vector<GradeUpGroupInfo>{};
  };
  F::ClearGradeUpMark = [](int32_t code) {
    // Changes the item inside the card book, so the next CardBookGroups call reports that group
    // without a rise. A code that is not found is ignored.
    if (auto* item = CardBookControl::FindGroupItem(static_cast<int16_t>(code))) item->IsGradeup = false;
  };
  F::PreloadEmblems = &PreloadEmblems;
  F::BuildGradeUpRow = &BuildGradeUpRow;
  F::IsDateOfBirth = [] { return VersionControl::IsDateOfBirth(); };
  F::OpenDateOfBirth = [](ViewControl::FlagCallback done) { DateOfBirthAssist::Open(std::move(done)); };
}

// ---- the widget builders ----

void WireGame() {
  // Difficulties cross this border as plain integers, which keeps the enum out of the widget code.
  G::SelectedDifficult = [] { return static_cast<int32_t>(GameControl::SelectedDifficult()); };
  G::GetMusicStarCount = [](int32_t code, int32_t difficult) { return GameControl::GetMusicStarCount(code, difficult); };
  G::IsCleared = [](int32_t code, int32_t difficult) {
    // The play code asks by music data, so the code is looked up first and the result is passed on
    // untested.
    return GameControl::IsCleared(MusicControl::GetData(static_cast<int16_t>(code)), difficult);
  };
  G::ProfileImagePath = [](int32_t code) {
    const auto profile = Record<ProfileControl>(code);
    return profile ? profile->profileImage : std::string();
  };
  G::EmblemImagePath = &EmblemImagePath;
}

// ---- the overlays and the emblem list ----

void WireUiSettings() {
  LoadingIndicator::IsLowQuality = [] { return Setting::IsLowQuality(); };
  // The card book's emblem list takes its paths here once it exists.
  F::SetEmblemInstallPaths = [](std::string folder, std::string csv) {
    EmblemInfo::SetInstallPaths(std::move(folder), std::move(csv));
  };
}

}  // namespace

// The five steps fill separate hooks and do not read each other's, so their order is free. A
// second run replaces the hooks with equal ones and reads the web hosts setting again.
void WireViewControl() {
  WireTexts();
  WireSystem();
  WireFeatures();
  WireGame();
  WireUiSettings();
}

}  // namespace gn
