#include "app/shell/view_control_wiring.h"

#include <utility>

#include "app/shell/system_control.h"
#include "app/shell/view_control_sources.h"
#include "app/sprite_ui/core/krtx_position.h"
#include "app/ui/feature_popups.h"
#include "app/ui/view_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/records/store_event_records.h"
#include "data/storage/storage.h"
#include "engine/core/game_object.h"
#include "engine/device/application.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "features/account/date_of_birth_assist.h"
#include "features/lobby/message_assist.h"
#include "features/reward/provide_control.h"
#include "features/settings/exit_assist.h"
#include "features/settings/popup_help_assist.h"
#include "foundation/format.h"
#include "play/game_control.h"
#include "services/tracking_control.h"
#include "services/uri_execute_control.h"

namespace gn {
namespace {

namespace src = view_control_sources;
using F = ViewControl::Features;
using G = ViewControl::Game;

void WireTexts() {
  ViewControl::LocaleText = &src::LocaleText;
  ViewControl::DeviceLocaleText = &src::DeviceLocaleText;
  ViewControl::BuiltInText = &src::BuiltInText;
  ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
    auto record = src::FindPopupText(code);
    if (!record) return std::nullopt;
    return PopupTextRecord{record->icon, record->title, std::move(record->messages), std::move(record->buttons)};
  };
}

void WireSystem() {
  ViewControl::OpenSystemBrowser = [](std::string_view url) { engine::Application::OpenURL(url); };
  ViewControl::OpenInAppWebView = [](std::string_view url) { UriExecuteControl::OpenUrlSafe(std::string(url), false); };
  ViewControl::WebHosts = src::WebHosts();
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
}

std::vector<GradeUpGroupInfo> GradeUpGroups(const std::vector<src::GradeGroup>& groups) {
  std::vector<GradeUpGroupInfo> out;
  for (const auto& g : groups) out.push_back({g.code, g.isGradeup, GradeUpGroups(g.subGroups)});
  return out;
}

// A row of the grade-up popup: the emblem and the grade the player last saw,
// and the analytics event of the group's new grade.
void BuildGradeUpRow(int32_t groupCode, int32_t /*index*/, engine::GameObject* row) {
  const auto data = src::GradeUpRowOf(groupCode);
  if (!data) return;
  if (GradeUpView* view = row ? row->GetComponent<GradeUpView>() : nullptr) view->Set(data->emblemPath, data->grade);
  const std::string valueName = ViewControl::GradeUpValueName(GradeUpView::GradeName(data->grade), data->level);
  TrackingControl::TrackEvent("06_cardbook", Format("complete{0}", data->analyticsData), {}, {}, valueName, 1);
}

void WireFeatures() {
  F::MembershipRewards = [] {
    std::vector<MembershipRewardInfo> out;
    for (auto& m : src::MembershipRewards())
      out.push_back({std::move(m.product), std::move(m.totalCount), std::move(m.code)});
    return out;
  };
  F::FindCardPackYear = [](int32_t code) -> std::optional<CardPackYearInfo> {
    auto pack = src::FindCardPackYear(code);
    if (!pack) return std::nullopt;
    return CardPackYearInfo{std::move(pack->name), std::move(pack->iconPath)};
  };
  F::AccountCode = &src::AccountCode;
  F::LocalPaidDiamond = &src::LocalPaidDiamond;
  F::GetMembership = &src::GetMembership;
  F::OpenMailBox = [](ViewControl::PlainCallback done) { MessageAssist::Open(std::move(done)); };
  F::MembershipBought = &src::MembershipBought;
  F::DeliverRewards = [](const std::vector<std::any>& list, const ViewControl::PurchaseDoneParam& param,
                         ViewControl::FlagCallback done) {
    ProvideControl::Clear();
    ProvideControl::AddRewards(list, "", param.storeType);
    ProvideControl::Param p;
    p.type = param.type == 1 ? ProvideControl::TYPE::Card : ProvideControl::TYPE::All;
    p.icon = param.icon;
    p.title = param.title;
    p.okText = param.okText;
    p.isStore = param.isStore;
    p.gradeUp = param.gradeUp;
    ProvideControl::Open(std::move(p), std::move(done), "");
  };
  F::CardBookGroups = [] { return GradeUpGroups(src::CardBookGroups()); };
  F::ClearGradeUpMark = &src::ClearGradeUpMark;
  F::PreloadEmblems = [](std::vector<int32_t> codes, ViewControl::PlainCallback done) {
    src::PreloadEmblems(codes, std::move(done));
  };
  F::BuildGradeUpRow = &BuildGradeUpRow;
  F::IsDateOfBirth = &src::IsDateOfBirth;
  F::OpenDateOfBirth = [](ViewControl::FlagCallback done) { DateOfBirthAssist::Open(std::move(done)); };
}

// A master-data record by code; none while its table is closed.
template <class K, class V>
std::shared_ptr<const V> Record(K code) {
  using Table = Storage<K, V>;
  if (!Table::IsOpened()) return nullptr;
  return Table::Find(code);
}

// The weekly reward row of a class for a rank: the first in table order.
std::shared_ptr<const LeagueWeeklyRewardData> FindWeeklyRewardDetail(LeagueWeeklyClass leagueClass, int32_t rank) {
  using Table = Storage<int16_t, LeagueWeeklyRewardData>;
  if (!Table::IsOpened()) return nullptr;
  for (const auto& row : Table::Values())
    if (row && row->leagueClass == leagueClass && row->grade == rank) return row;
  return nullptr;
}

// The arena's reward row of a place counted from 0: the first in table order
// whose upper bound is past the place, or that is open-ended from a lower
// bound at or before it.
std::shared_ptr<const ArenaRewardData> FindArenaRewardDetail(int32_t rank) {
  using Table = Storage<int16_t, ArenaRewardData>;
  if (!Table::IsOpened()) return nullptr;
  for (const auto& row : Table::Values()) {
    if (!row) continue;
    if (row->gradeMax ? *row->gradeMax > rank : row->gradeMin <= rank) return row;
  }
  return nullptr;
}

// A leader card as an owned card: its catalogue pictures and group, its
// grade and level; none for an empty or unknown card.
std::optional<CardItemInfo> LeaderCardItem(const LeaderCard& leader) {
  if (leader.cardID <= 0) return std::nullopt;
  const auto card = Record<int16_t, CardData>(leader.cardID);
  if (!card) return std::nullopt;
  CardItemInfo item;
  item.record.LargeImagePath = card->cardImageLarge;
  item.record.SmallImagePath = card->cardImageSmall;
  item.record.GroupCode = card->group;
  item.record.groupEmblemPath = src::EmblemImagePath(card->group);
  item.Grade = leader.grade;
  item.IsRCard = leader.grade == CardGrade::R;
  item.Level = leader.level;
  return item;
}

void WireGame() {
  G::SelectedDifficult = [] { return GameControl::SelectedDifficult(); };
  G::GetMusicStarCount = [](int32_t code, int32_t difficult) { return GameControl::GetMusicStarCount(code, difficult); };
  G::IsCleared = [](int32_t code, int32_t difficult) { return GameControl::IsCleared(code, difficult); };
  G::IsGlintnovaLeague = [] { return GameControl::IsGlintnovaLeague(); };
  G::ProfileImagePath = &src::ProfileImagePath;
  G::EmblemImagePath = &src::EmblemImagePath;
  G::OwnProfileCode = &src::OwnProfileCode;
  G::OwnNickname = &src::OwnNickname;
  G::GroupMemberCount = [](int16_t code) -> int16_t {
    const auto group = Record<int16_t, GroupData>(code);
    return group ? group->memberCount : 0;
  };
  G::FindWeeklyRewardDetail = &FindWeeklyRewardDetail;
  G::FindArenaRewardDetail = &FindArenaRewardDetail;
  G::LeaderCardItem = &LeaderCardItem;
}

}  // namespace

void WireViewControl() {
  WireTexts();
  WireSystem();
  WireFeatures();
  WireGame();
}

}  // namespace gn
