// The table controls that the master data opens and closes, in one place:
// the steps of the control opening in their fixed order and the order in
// which closing the contents closes them. Every feature control over master
// data is named here and nowhere else in the loader.
#include "data/asset/asset_control.h"

#include "data/cdn/urls_control.h"
#include "data/common_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_popup_control.h"
#include "data/tuning_values.h"
#include "data/word_filter_control.h"
#include "features/account/player/special_user_control.h"
#include "features/account/player/input_control.h"
#include "features/account/login/login_control.h"
#include "features/account/player/profile_control.h"
#include "features/card/card_control.h"
#include "features/card/card_intensify_control.h"
#include "features/card/intensify_event_control.h"
#include "features/card/theme_control.h"
#include "features/card/theme_type_control.h"
#include "features/card_book/card_pack_year_control.h"
#include "features/card_book/point_reward_control.h"
#include "features/card_book/select_card_control.h"
#include "features/league/glintnova_league_reward_control.h"
#include "features/league/league_weekly_info_control.h"
#include "features/league/league_weekly_reward_control.h"
#include "features/league/npc_control.h"
#include "features/lobby/news/extra_news_control.h"
#include "features/lobby/news/news_control.h"
#include "features/lobby/update_notice_control.h"
#include "features/mission/attendance/attendance_control.h"
#include "features/mission/event/collect_event_data_control.h"
#include "features/mission/event/event_management_control.h"
#include "features/mission/event/event_mission_data_control.h"
#include "features/mission/mission_data_control.h"
#include "features/mission/mission_detail_control.h"
#include "features/result/records/my_record_control.h"
#include "features/result/records/result_control.h"
#include "features/result/records/world_record_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/hidden_game_control.h"
#include "features/select_music/catalogue/major_group_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/select_music_control.h"
#include "features/settings/help/help_control.h"
#include "features/settings/help/popup_help_control.h"
#include "features/store/catalogue/store_catalogues.h"
#include "features/store/catalogue/special_store_control.h"
#include "features/store/catalogue/popup_store_controls.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "play/session/game_control.h"

namespace gn {

namespace {

// Gives a control's static Open the signature of a step. RunContentSteps calls a step again on the
// next frame while it answers false; the fixed true here means that a control is opened by one
// call.
template <class C>
bool OpenControl() {
  C::Open();
  return true;
}
// Has the same purpose for the query: a plain function whose address can stand in the step,
// whatever type the control has.
template <class C>
bool IsControlOpened() {
  return C::IsOpened();
}
// Builds the step of one control from its type. The name is kept as a pointer, so it must outlive
// the step, as the string literals passed below do; RunContentSteps prints it when an opening
// throws.
template <class C>
AssetControl::ContentStep Step(const char* name) {
  return {name, &OpenControl<C>, &IsControlOpened<C>};
}

// Step 0: the server's configuration values into the game's tuning values.
bool ApplyGameConfig() {
  // Runs ahead of all controls, so a control that reads a tuning value while it opens already sees
  // the configured one.
  TuningValues::Apply();
  return true;
}

// The last step also takes the recommended store's table version from the asset list.
bool OpenRecommendStore() {
  // The control is opened before it is given its version. When the bundle is absent or does not
  // list the table, the control stays open and SetVersion is not called.
  RecommendStoreControl::Open();
  if (const auto& bundle = AssetControl::Bundle()) {
    auto found = bundle->context.find("RecommendStoreData");
    if (found != bundle->context.end()) RecommendStoreControl::SetVersion(found->second.version);
  }
  return true;
}

// Step 0 applies the configuration values; every later step opens one
// control, placed after the controls it reads.
std::vector<AssetControl::ContentStep> MakeSteps() {
  // The 49 steps share the last stretch of the progress bar equally. With the range from 0.9 to
  // 1.0 that OnOpen sets, the first finished step moves it to about 0.902. A step added here makes
  // each share smaller, and nothing else has to be adjusted.
  std::vector<AssetControl::ContentStep> steps;
  steps.reserve(32);
  // There is no control behind this step, so its query is null; code that calls the query of a
  // step has to test it first.
  steps.push_back({"GameConfig", &ApplyGameConfig, nullptr});
  // The first control to open, so that the steps after it can already turn codes into addresses.
  steps.push_back(Step<URLsControl>("URLsControl"));
  steps.push_back(Step<UpdateNoticeControl>("UpdateNoticeControl"));
  steps.push_back(Step<LocalePopupControl>("LocalePopupControl"));
  steps.push_back(Step<ExtraResourceControl>("ExtraResourceControl"));
  // From here on the position matters: a step runs only when the one before it is finished or has
  // thrown. ThemeTypeControl therefore stands before ThemeControl, MajorGroupControl before
  // GroupControl and CardIntensifyControl before CardControl. A new step belongs behind everything
  // its Open reads.
  steps.push_back(Step<ThemeTypeControl>("ThemeTypeControl"));
  steps.push_back(Step<ThemeControl>("ThemeControl"));
  steps.push_back(Step<ArtistControl>("ArtistControl"));
  steps.push_back(Step<MajorGroupControl>("MajorGroupControl"));
  steps.push_back(Step<GroupControl>("GroupControl"));
  steps.push_back(Step<ProfileControl>("ProfileControl"));
  steps.push_back(Step<ComebackAttendanceControl>("ComebackAttendanceControl"));
  steps.push_back(Step<LeagueWeeklyInfoControl>("LeagueWeeklyInfoControl"));
  steps.push_back(Step<LeagueWeeklyRewardControl>("LeagueWeeklyRewardControl"));
  steps.push_back(Step<MusicControl>("MusicControl"));
  steps.push_back(Step<CardIntensifyControl>("CardIntensifyControl"));
  steps.push_back(Step<CardControl>("CardControl"));
  steps.push_back(Step<CardPackYearControl>("CardPackYearControl"));
  steps.push_back(Step<CardStoreControl>("CardStoreControl"));
  steps.push_back(Step<CardInvenExpandStoreControl>("CardInvenExpandStoreControl"));
  steps.push_back(Step<SelectCardControl>("SelectCardControl"));
  steps.push_back(Step<CashPurchaseEventDataControl>("CashPurchaseEventDataControl"));
  steps.push_back(Step<DiamondStoreControl>("DiamondStoreControl"));
  steps.push_back(Step<PopupListStoreControl>("PopupListStoreControl"));
  steps.push_back(Step<SpecialUserControl>("SpecialUserControl"));
  steps.push_back(Step<RhythmPointStoreControl>("RhythmPointStoreControl"));
  steps.push_back(Step<HeadphoneStoreControl>("HeadphoneStoreControl"));
  steps.push_back(Step<SpecialStoreControl>("SpecialStoreControl"));
  steps.push_back(Step<CommonControl>("CommonControl"));
  steps.push_back(Step<InputControl>("InputControl"));
  steps.push_back(Step<ResultControl>("ResultControl"));
  steps.push_back(Step<HelpControl>("HelpControl"));
  steps.push_back(Step<HiddenGameControl>("HiddenGameControl"));
  steps.push_back(Step<GlintnovaLeagueRewardControl>("GlintnovaLeagueRewardControl"));
  steps.push_back(Step<NpcControl>("NpcControl"));
  steps.push_back(Step<GameControl>("GameControl"));
  steps.push_back(Step<AttendanceControl>("AttendanceControl"));
  steps.push_back(Step<AttendanceConsecutiveControl>("AttendanceConsecutiveControl"));
  steps.push_back(Step<WordFilterControl>("WordFilterControl"));
  steps.push_back(Step<CollectEventDataControl>("CollectEventDataControl"));
  steps.push_back(Step<MissionDetailControl>("MissionDetailControl"));
  steps.push_back(Step<MissionDataControl>("MissionDataControl"));
  steps.push_back(Step<EventMissionDataControl>("EventMissionDataControl"));
  steps.push_back(Step<EventManagementControl>("EventManagementControl"));
  steps.push_back(Step<PopupHelpControl>("PopupHelpControl"));
  steps.push_back(Step<PointRewardControl>("PointRewardControl"));
  steps.push_back(Step<MyRecordControl>("MyRecordControl"));
  steps.push_back(Step<WorldRecordControl>("WorldRecordControl"));
  // Written out instead of using Step, because its opening does more than call Open; the query is
  // the common one.
  steps.push_back({"RecommendStoreControl", &OpenRecommendStore, &IsControlOpened<RecommendStoreControl>});
  return steps;
}

// The controls that closing the contents closes, in this order.
using CloseFunction = void (*)();
// This is not the list of steps turned round. It also closes controls that no step opens, such as
// SelectMusicControl, NewsControl and IntensifyEventControl, and it does not name every control
// that a step opens, URLsControl and ProfileControl among them. The functions run whether or not
// the matching Open did, since the loader may be closed while the steps are only partly through. A
// control added to the steps is not closed from here until it is entered in this list as well.
constexpr CloseFunction kCloseOrder[] = {
    &LocalePopupControl::Close, &ThemeTypeControl::Close, &ThemeControl::Close, &ArtistControl::Close,
    &GroupControl::Close, &ComebackAttendanceControl::Close, &MusicControl::Close, &SelectMusicControl::Close,
    &CardIntensifyControl::Close, &CardControl::Close, &CardStoreControl::Close, &CardInvenExpandStoreControl::Close,
    &SelectCardControl::Close, &DiamondStoreControl::Close, &PopupListStoreControl::Close,
    &RhythmPointStoreControl::Close, &HeadphoneStoreControl::Close, &SpecialStoreControl::Close,
    &ExtraResourceControl::Close, &InputControl::Close, &ResultControl::Close, &HelpControl::Close,
    &HiddenGameControl::Close, &NewsControl::Close, &NpcControl::Close, &LeagueWeeklyInfoControl::Close,
    &LeagueWeeklyRewardControl::Close, &GameControl::Close, &AttendanceControl::Close,
    &AttendanceConsecutiveControl::Close, &RecommendStoreControl::Close, &IntensifyEventControl::Close,
    &CashPurchaseEventDataControl::Close, &UpdateNoticeControl::Close, &WordFilterControl::Close,
    &ExtraNewsControl::Close, &PopupHelpControl::Close, &MyRecordControl::Close, &WorldRecordControl::Close,
};

}  // namespace

// Built on the first call and then kept unchanged until the program ends. OpenAssetContents hands
// out pointers to the elements, which stay valid for that reason; a list that could grow or be
// rebuilt would leave them dangling.
const std::vector<AssetControl::ContentStep>& AssetControl::ContentSteps() {
  static const std::vector<ContentStep> steps = MakeSteps();
  return steps;
}

// AssetControl::Close calls this before it disposes of the table storages, so the controls are
// closed while the rows they were opened on are still there.
void AssetControl::CloseAssetContents() {
  for (CloseFunction close : kCloseOrder) close();
}

}  // namespace gn
