/*
 * Keeps tuning constants reachable under text names such as "Toast.ShowTime" and refreshes them
 * from the configuration. Rows gives each target its configuration key and built-in value, and
 * Bindings ties targets to the accessors or static fields of the classes that own them. Where a
 * binding exists the owner's value counts, and the map in State holds a copy that Find and Apply
 * renew; a target without one lives in that map alone. Reset goes back to the built-in values,
 * while Apply passes the present ones through ConfigControl and writes the answers back. State
 * fills itself on first use, so Find needs no earlier call.
 */
#include "data/tuning_values.h"

#include <functional>
#include <map>

#include "app/shell/network_control.h"
#include "app/shell/system_control.h"
#include "app/ui/toast.h"
#include "app/ui/view_control.h"
#include "data/config_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/settings/help/help_control.h"
#include "features/card_book/card_book_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"
#include "features/mission/event/collect_event_control.h"
#include "features/result/rankings/music_ranking_control.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"
#include "play/view/score_data.h"

namespace gn {
namespace {

// Describes one tunable value. The type held in builtIn has to be exactly the type of the owner's
// field, because a binding ignores a value of another type: an int32_t 5 offered to an int16_t
// field changes nothing and reports nothing.
struct TargetRow {
  GameConfig key;
  // Serves as the key both in State's map and in Bindings, so the spelling must agree letter for
  // letter, brackets included, as in "CollectEventControl.NoteCount[0]".
  const char* target;
  // Used for the first fill of the map and by Reset. Apply starts from it only when
  // constantDefault is true.
  TuningValue builtIn;
  bool constantDefault;  // the default is the built-in value, not the current one
};

// State, UnboundTargets, Reset and Apply all walk this list, so a new tunable needs a row here
// and, if a class keeps the value itself, an entry in Bindings too. A target must not appear
// twice: the map has one slot for each name, and the later row would overwrite the earlier one.
const std::vector<TargetRow>& Rows() {
  // The doubles written as a cast of a float literal keep the rounding of the float:
  // static_cast<double>(0.8f) is about 0.800000012. Writing plain 0.8 instead would change the
  // built-in value slightly.
  static const std::vector<TargetRow> rows = {
      {GameConfig::TIMER_RESTART, "SystemControl.RestartDelay", TuningValue(1200.0f), false},
      {GameConfig::BASE_SOUND_FILE_COUNT, "SystemControl.BaseSoundFile", TuningValue(int32_t{4}), false},
      {GameConfig::SAVE_SOUND_FILE_COUNT, "SystemControl.SaveSoundFile", TuningValue(int32_t{25}), false},
      {GameConfig::SAVE_NEWS_FILE_PERIOD, "SystemControl.SaveNewsFile", TuningValue(int32_t{14}), false},
      {GameConfig::TOAST_SHOW_TIME, "Toast.ShowTime", TuningValue(3.0f), false},
      {GameConfig::TOAST_TOUCHABLE, "Toast.Touchable", TuningValue(true), false},
      {GameConfig::TIMER_TIME_SYNC, "NetworkControl.TimeSyncCheckRange", TuningValue(10.0f), false},
      {GameConfig::NICKNAME_MINIMUM_LENGTH, "LoginControl.Instance.NicknameMinLength", TuningValue(int32_t{2}), false},
      {GameConfig::NICKNAME_MAXIMUM_LENGTH, "LoginControl.Instance.NicknameMaxLength", TuningValue(int32_t{12}), false},
      {GameConfig::MIN_PASSWORD_COUNT, "LoginControl.Instance.PasswordMinLength", TuningValue(int32_t{6}), false},
      {GameConfig::MAX_PASSWORD_COUNT, "LoginControl.Instance.PasswordMaxLength", TuningValue(int32_t{20}), false},
      {GameConfig::SEQUENTIAL_LOGIN_POPUP_SKIP_TIME, "LoginControl.Instance.sequentialLoginPopupSkipTime", TuningValue(int32_t{3}), false},
      {GameConfig::SEQUENTIAL_LOGIN_MAX_WAIT_TIME, "LoginControl.Instance.sequentialLoginMaxWaitTime", TuningValue(int32_t{1800}), false},
      {GameConfig::COLLECT_EVENT_EASY, "CollectEventControl.NoteCount[0]", TuningValue(int32_t{0}), false},
      {GameConfig::COLLECT_EVENT_NORMAL, "CollectEventControl.NoteCount[1]", TuningValue(int32_t{0}), false},
      {GameConfig::COLLECT_EVENT_hARD, "CollectEventControl.NoteCount[2]", TuningValue(int32_t{0}), false},
      {GameConfig::HELP_ENABLE, "HelpControl.IsEnableHelp", TuningValue(true), false},
      {GameConfig::HEADPHONE_RECHARGE_PERIOD, "UserControl.HeadphoneChargeTermMs", TuningValue(int64_t{300000}), false},
      {GameConfig::INIT_MAX_CARD_INVENTORY, "UserControl.InitMaxCardInvenCount", TuningValue(int32_t{200}), false},
      {GameConfig::MAX_EXPAND_CARD_INVENTORY, "UserControl.MaxCardInvenExpandCount", TuningValue(int32_t{300}), false},
      {GameConfig::MAX_RECHARGABBLE_HEADPHONE, "UserControl.MaxRechagableHeadphone", TuningValue(int32_t{5}), false},
      {GameConfig::NICKNAME_CHANGE_DIAMOND_COST, "UserControl.NicknameChangeDiamondCost", TuningValue(int32_t{50}), false},
      {GameConfig::LEAGUE_WEEKLY_MAX_MEMBER_COUNT, "LeagueControl.MaxCount", TuningValue(int32_t{20}), false},
      {GameConfig::LEAGUE_WEEKLY_FORCED_PROMOTE, "LeagueControl.ForcedPromote", TuningValue(int16_t{5}), false},
      {GameConfig::MUSIC_RANKING_DISPLAY, "MusicRankingControl.DisplayCount", TuningValue(int32_t{100}), false},
      {GameConfig::MUSIC_RANKING_REFRESH_SUMMARY_SECONDS, "MusicRankingControl.RefreshSummarySeconds", TuningValue(int64_t{864000}), false},
      {GameConfig::MUSIC_RANKING_REFRESH_VIEW_SECONDS, "MusicRankingControl.RefreshViewSeconds", TuningValue(int64_t{1800}), false},
      {GameConfig::NEWS_REFRESH_TIME, "NewsControl.RefreshTime", TuningValue(int32_t{300}), false},
      {GameConfig::JUDGEMENT_SCORE_MISS, "IngameView.JudgementScoreMiss", TuningValue(static_cast<double>(0.0f)), false},
      {GameConfig::JUDGEMENT_SCORE_GOOD, "IngameView.JudgementScoreGood", TuningValue(static_cast<double>(0.5f)), false},
      {GameConfig::JUDGEMENT_SCORE_PERFECT, "IngameView.JudgementScorePerfect", TuningValue(static_cast<double>(1.0f)), false},
      {GameConfig::JUDGEMENT_SCORE_SPERFECT, "IngameView.JudgementScoreSuperPerfect", TuningValue(static_cast<double>(2.0f)), false},
      {GameConfig::CARD_BALANCE_VALUE, "ScoreData.CardBalanceValue", TuningValue(int32_t{3}), false},
      {GameConfig::NOTE_BALANCE_VALUE, "ScoreData.NoteBalanceValue", TuningValue(int32_t{10000}), false},
      {GameConfig::DIFFICULT_BONUS_EASY, "ScoreData.DifficultyBonusEasy", TuningValue(static_cast<double>(0.8f)), false},
      {GameConfig::DIFFICULT_BONUS_NORMAL, "ScoreData.DifficultyBonusNormal", TuningValue(static_cast<double>(0.9f)), false},
      {GameConfig::DIFFICULT_BONUS_HARD, "ScoreData.DifficultyBonusHard", TuningValue(static_cast<double>(1.0f)), false},
      {GameConfig::FEVER_LEVEL_SCORE_1, "IngameView.FeverLevel_1_Score", TuningValue(static_cast<double>(0.1f)), false},
      {GameConfig::FEVER_LEVEL_SCORE_2, "IngameView.FeverLevel_2_Score", TuningValue(static_cast<double>(0.2f)), false},
      {GameConfig::FEVER_LEVEL_SCORE_3, "IngameView.FeverLevel_3_Score", TuningValue(static_cast<double>(0.3f)), false},
      {GameConfig::FEVER_LEVEL_SCORE_4, "IngameView.FeverLevel_4_Score", TuningValue(static_cast<double>(0.4f)), false},
      {GameConfig::FEVER_LEVEL_ENTER_COUNT, "IngameView.FeverLevelEnterCount", TuningValue(int32_t{10}), false},
      {GameConfig::FEVER_LEVEL_ENTER_1, "IngameView.FeverLevel_1_Enter", TuningValue(10.0f), false},
      {GameConfig::FEVER_LEVEL_ENTER_2, "IngameView.FeverLevel_2_Enter", TuningValue(12.0f), false},
      {GameConfig::FEVER_LEVEL_ENTER_3, "IngameView.FeverLevel_3_Enter", TuningValue(14.0f), false},
      {GameConfig::FEVER_LEVEL_ENTER_4, "IngameView.FeverLevel_4_Enter", TuningValue(16.0f), false},
      {GameConfig::FEVER_LEVEL_ENTER_5, "IngameView.FeverLevel_5_Enter", TuningValue(16.0f), false},
      {GameConfig::LIFE_GAUGE, "IngameView.LifeGaugeMax", TuningValue(100.0f), false},
      {GameConfig::LIFE_EASY_PENALTY, "IngameView.LifeGaugeEasyPenalty", TuningValue(10.0f), false},
      {GameConfig::LIFE_EASY_RECOVER, "IngameView.LifeGaugeEasyRecover", TuningValue(1.0f), false},
      {GameConfig::LIFE_EASY_CARD_PENALTY, "IngameView.LifeGaugeEasyCardPenalty", TuningValue(0.05f), false},
      {GameConfig::LIFE_EASY_CARD_RECOVER, "IngameView.LifeGaugeEasyCardRecover", TuningValue(0.05f), false},
      {GameConfig::LIFE_NORMAL_PENALTY, "IngameView.LifeGaugeNormalPenalty", TuningValue(20.0f), false},
      {GameConfig::LIFE_NORMAL_RECOVER, "IngameView.LifeGaugeNormalRecover", TuningValue(0.5f), false},
      {GameConfig::LIFE_NORMAL_CARD_PENALTY, "IngameView.LifeGaugeNormalCardPenalty", TuningValue(0.05f), false},
      {GameConfig::LIFE_NORMAL_CARD_RECOVER, "IngameView.LifeGaugeNormalCardRecover", TuningValue(0.05f), false},
      {GameConfig::LIFE_HARD_PENALTY, "IngameView.LifeGaugeHardPenalty", TuningValue(30.0f), false},
      {GameConfig::LIFE_HARD_RECOVER, "IngameView.LifeGaugeHardRecover", TuningValue(0.3334f), false},
      {GameConfig::LIFE_HARD_CARD_PENALTY, "IngameView.LifeGaugeHardCardPenalty", TuningValue(0.05f), false},
      {GameConfig::LIFE_HARD_CARD_RECOVER, "IngameView.LifeGaugeHardCardRecover", TuningValue(0.05f), false},
      {GameConfig::LIFE_JUDGEMENT_GOOD, "IngameView.JudgementLifeGood", TuningValue(0.0f), false},
      {GameConfig::LIFE_JUDGEMENT_PERFECT, "IngameView.JudgementLifePerfect", TuningValue(1.0f), false},
      {GameConfig::LIFE_JUDGEMENT_SPERFECT, "IngameView.JudgementLifeSuperPerfect", TuningValue(1.0f), false},
      {GameConfig::MAX_DELAY_MILLISECONDS, "IngameView.DelayMillisecondsMax", TuningValue(int32_t{3000}), false},
      {GameConfig::RP_BONUS, "GameControl.RPBonus", TuningValue(int32_t{275}), false},
      {GameConfig::RP_BONUS_REVISION, "GameControl.RPBonusRevision", TuningValue(int32_t{9000}), false},
      {GameConfig::RP_BONUS_EASY, "GameControl.RPBonusEasy", TuningValue(int32_t{30}), false},
      {GameConfig::RP_BONUS_NORMAL, "GameControl.RPBonusNormal", TuningValue(int32_t{75}), false},
      {GameConfig::RP_BONUS_HARD, "GameControl.RPBonusHard", TuningValue(int32_t{150}), false},
      {GameConfig::RELEASE_BONUS_DAYS, "GameControl.ReleaseBonusDays", TuningValue(int16_t{3}), false},
      {GameConfig::BIRTHDAY_BONUS_DAYS, "GameControl.BirthdayBonusDays", TuningValue(int16_t{3}), false},
      {GameConfig::RELEASE_BONUS_VALUE, "GameControl.ReleaseBonusValue", TuningValue(1.0f), false},
      {GameConfig::BIRTHDAY_BONUS_VALUE, "GameControl.BirthdayBonusValue", TuningValue(0.5f), false},
      {GameConfig::GOOGLE_LOGIN_VALUE, "GameControl.GoogleLoginValue", TuningValue(true), false},
      {GameConfig::FACEBOOK_LOGIN_VALUE, "GameControl.FacebookLoginValue", TuningValue(true), false},
      {GameConfig::APPLE_LOGIN_VALUE, "GameControl.AppleLoginValue", TuningValue(true), false},
      {GameConfig::MESSAGE_REFRESH_TIME, "MessageControl.RefreshTime", TuningValue(int32_t{300}), false},
      {GameConfig::ICON_GIFT_BOX_CODE, "AttendanceControl.GiftBoxCode", TuningValue(int16_t{215}), false},
      {GameConfig::LOADING_TIP_COUNT, "ViewControl.LoadingTipCount", TuningValue(int32_t{16}), false},
      {GameConfig::LOADING_TIP_STAR_COUNT, "ViewControl.LoadingTipStarCount", TuningValue(int32_t{4}), false},
      {GameConfig::LOADING_TIP_TERM, "ViewControl.LoadingTipTerm", TuningValue(5.0f), false},
      {GameConfig::READ_PRODUCT_TIMEOUT, "StoreControl.ReadProductTimeout", TuningValue(int32_t{20}), false},
      {GameConfig::UPDATE_NOTICE_REFRESH_TIME, "UpdateNoticeControl.RefreshTime", TuningValue(int32_t{300}), false},
      {GameConfig::GLINTNOVA_LEAGUE_RANKING_SEPARATE, "GlintnovaLeagueControl.RankingSeparate", TuningValue(int32_t{1000}), false},
  };
  return rows;
}

// Targets that their owners already keep: read and written through them.
struct Binding {
  // Reads the owner at the moment of the call, so a change the owner made by itself is noticed by
  // the next Find or Apply.
  std::function<TuningValue()> get;
  // Takes the whole variant but acts only when it holds the owner's own type.
  std::function<void(const TuningValue&)> set;
  bool stored = false;  // kept in the preferences: Reset leaves it alone
};

// Makes a binding from a static getter and setter. T is deduced from both, so a getter of int32_t
// paired with a setter of int64_t does not compile, and T must be one of the types that
// TuningValue can hold.
template <class T>
Binding Bind(T (*get)(), void (*set)(T), bool stored = false) {
  // The function pointers are captured by value, since the parameters are gone once Bind has
  // returned.
  return {[get] { return TuningValue(get()); },
          [set](const TuningValue& v) {
            // std::get throws std::bad_variant_access for a type the variant does not hold; the
            // test before it turns a mismatch into no change.
            if (std::holds_alternative<T>(v)) set(std::get<T>(v));
          },
          stored};
}

// Makes a binding straight onto a static field, for owners without accessors. The stored flag
// keeps its default of false, so Reset does write to these fields.
template <class T>
Binding BindStatic(T& field) {
  // The capture refers to the field itself and not to the parameter, so it stays good after the
  // return as long as the field exists. Pass only objects of static lifetime, never a local
  // variable.
  return {[&field] { return TuningValue(field); },
          [&field](const TuningValue& v) {
            // Assigns without running any code of the owner. An owner that has to react to a new
            // value needs a setter and Bind instead.
            if (std::holds_alternative<T>(v)) field = std::get<T>(v);
          }};
}

// The key is the target text of a row, which need not match the member's name:
// "ViewControl.LoadingTipStarCount" reads and writes ViewControl::LoadingTipNovaCount. Renaming a
// member is therefore harmless here, but renaming a target has to be done in both tables.
const std::map<std::string, Binding>& Bindings() {
  // Built on the first call and constant afterwards, so the pointers that BindingOf gives out stay
  // valid. It stores ways to reach the values, not the values, so nothing in it grows stale.
  static const std::map<std::string, Binding> bindings = {
      {"SystemControl.RestartDelay", Bind(&SystemControl::RestartDelay, &SystemControl::SetRestartDelay)},
      {"SystemControl.BaseSoundFile", Bind(&SystemControl::BaseSoundFile, &SystemControl::SetBaseSoundFile)},
      {"SystemControl.SaveSoundFile", Bind(&SystemControl::SaveSoundFile, &SystemControl::SetSaveSoundFile)},
      {"SystemControl.SaveNewsFile", Bind(&SystemControl::SaveNewsFile, &SystemControl::SetSaveNewsFile)},
      {"NetworkControl.TimeSyncCheckRange",
       Bind(&NetworkControl::TimeSyncCheckRange, &NetworkControl::SetTimeSyncCheckRange)},
      {"UserControl.HeadphoneChargeTermMs", BindStatic(UserControl::ConfiguredHeadphoneChargeTermMs)},
      {"UserControl.MaxRechagableHeadphone", BindStatic(UserControl::ConfiguredMaxRechagableHeadphone)},
      {"HelpControl.IsEnableHelp", Bind(&HelpControl::IsEnableHelp, &HelpControl::SetIsEnableHelp)},
      {"LeagueControl.MaxCount", BindStatic(LeagueControl::MaxCount)},
      {"CollectEventControl.NoteCount[0]", BindStatic(CollectEventControl::NoteCount[0])},
      {"CollectEventControl.NoteCount[1]", BindStatic(CollectEventControl::NoteCount[1])},
      {"CollectEventControl.NoteCount[2]", BindStatic(CollectEventControl::NoteCount[2])},
      {"LeagueControl.ForcedPromote", BindStatic(LeagueControl::ForcedPromote)},
      {"GlintnovaLeagueControl.RankingSeparate", BindStatic(GlintnovaLeagueControl::RankingSeparate)},
      {"Toast.ShowTime", BindStatic(Toast::ShowTime)},
      {"Toast.Touchable", BindStatic(Toast::Touchable)},
      {"ViewControl.LoadingTipCount", BindStatic(ViewControl::LoadingTipCount)},
      {"ViewControl.LoadingTipStarCount", BindStatic(ViewControl::LoadingTipNovaCount)},
      {"ViewControl.LoadingTipTerm", Bind(&ViewControl::LoadingTipTerm, &ViewControl::SetLoadingTipTerm, true)},
      {"GameControl.RPBonus", BindStatic(GameControl::RPBonus)},
      {"GameControl.RPBonusRevision", BindStatic(GameControl::RPBonusRevision)},
      {"GameControl.RPBonusEasy", BindStatic(GameControl::RPBonusEasy)},
      {"GameControl.RPBonusNormal", BindStatic(GameControl::RPBonusNormal)},
      {"GameControl.RPBonusHard", BindStatic(GameControl::RPBonusHard)},
      {"GameControl.ReleaseBonusDays", BindStatic(GameControl::ReleaseBonusDays)},
      {"GameControl.BirthdayBonusDays", BindStatic(GameControl::BirthdayBonusDays)},
      {"GameControl.ReleaseBonusValue", BindStatic(GameControl::ReleaseBonusValue)},
      {"GameControl.BirthdayBonusValue", BindStatic(GameControl::BirthdayBonusValue)},
      {"GameControl.GoogleLoginValue", BindStatic(GameControl::GoogleLoginValue)},
      {"GameControl.FacebookLoginValue", BindStatic(GameControl::FacebookLoginValue)},
      {"GameControl.AppleLoginValue", BindStatic(GameControl::AppleLoginValue)},
      {"IngameView.JudgementScoreMiss", BindStatic(IngameView::JudgementScoreMiss)},
      {"IngameView.JudgementScoreGood", BindStatic(IngameView::JudgementScoreGood)},
      {"IngameView.JudgementScorePerfect", BindStatic(IngameView::JudgementScorePerfect)},
      {"IngameView.JudgementScoreSuperPerfect", BindStatic(IngameView::JudgementScoreSuperPerfect)},
      {"IngameView.FeverLevel_1_Score", BindStatic(IngameView::FeverLevel_1_Score)},
      {"IngameView.FeverLevel_2_Score", BindStatic(IngameView::FeverLevel_2_Score)},
      {"IngameView.FeverLevel_3_Score", BindStatic(IngameView::FeverLevel_3_Score)},
      {"IngameView.FeverLevel_4_Score", BindStatic(IngameView::FeverLevel_4_Score)},
      {"IngameView.FeverLevelEnterCount", BindStatic(IngameView::FeverLevelEnterCount)},
      {"IngameView.FeverLevel_1_Enter", BindStatic(IngameView::FeverLevel_1_Enter)},
      {"IngameView.FeverLevel_2_Enter", BindStatic(IngameView::FeverLevel_2_Enter)},
      {"IngameView.FeverLevel_3_Enter", BindStatic(IngameView::FeverLevel_3_Enter)},
      {"IngameView.FeverLevel_4_Enter", BindStatic(IngameView::FeverLevel_4_Enter)},
      {"IngameView.FeverLevel_5_Enter", BindStatic(IngameView::FeverLevel_5_Enter)},
      {"IngameView.LifeGaugeMax", BindStatic(IngameView::LifeGaugeMax)},
      {"IngameView.LifeGaugeEasyPenalty", BindStatic(IngameView::LifeGaugeEasyPenalty)},
      {"IngameView.LifeGaugeEasyRecover", BindStatic(IngameView::LifeGaugeEasyRecover)},
      {"IngameView.LifeGaugeEasyCardPenalty", BindStatic(IngameView::LifeGaugeEasyCardPenalty)},
      {"IngameView.LifeGaugeEasyCardRecover", BindStatic(IngameView::LifeGaugeEasyCardRecover)},
      {"IngameView.LifeGaugeNormalPenalty", BindStatic(IngameView::LifeGaugeNormalPenalty)},
      {"IngameView.LifeGaugeNormalRecover", BindStatic(IngameView::LifeGaugeNormalRecover)},
      {"IngameView.LifeGaugeNormalCardPenalty", BindStatic(IngameView::LifeGaugeNormalCardPenalty)},
      {"IngameView.LifeGaugeNormalCardRecover", BindStatic(IngameView::LifeGaugeNormalCardRecover)},
      {"IngameView.LifeGaugeHardPenalty", BindStatic(IngameView::LifeGaugeHardPenalty)},
      {"IngameView.LifeGaugeHardRecover", BindStatic(IngameView::LifeGaugeHardRecover)},
      {"IngameView.LifeGaugeHardCardPenalty", BindStatic(IngameView::LifeGaugeHardCardPenalty)},
      {"IngameView.LifeGaugeHardCardRecover", BindStatic(IngameView::LifeGaugeHardCardRecover)},
      {"IngameView.JudgementLifeGood", BindStatic(IngameView::JudgementLifeGood)},
      {"IngameView.JudgementLifePerfect", BindStatic(IngameView::JudgementLifePerfect)},
      {"IngameView.JudgementLifeSuperPerfect", BindStatic(IngameView::JudgementLifeSuperPerfect)},
      {"IngameView.DelayMillisecondsMax", BindStatic(IngameView::DelayMillisecondsMax)},
      {"ScoreData.CardBalanceValue", BindStatic(ScoreData::CardBalanceValue)},
      {"ScoreData.NoteBalanceValue", BindStatic(ScoreData::NoteBalanceValue)},
      {"ScoreData.DifficultyBonusEasy", BindStatic(ScoreData::DifficultyBonusEasy)},
      {"ScoreData.DifficultyBonusNormal", BindStatic(ScoreData::DifficultyBonusNormal)},
      {"ScoreData.DifficultyBonusHard", BindStatic(ScoreData::DifficultyBonusHard)},
      {"MusicRankingControl.DisplayCount", BindStatic(MusicRankingControl::DisplayCount)},
      {"MusicRankingControl.RefreshSummarySeconds", BindStatic(MusicRankingControl::RefreshSummarySeconds)},
      {"MusicRankingControl.RefreshViewSeconds", BindStatic(MusicRankingControl::RefreshViewSeconds)},
  };
  return bindings;
}

// Null means that no owner is tied to the target and its value is kept in State's map alone.
// "NewsControl.RefreshTime", for example, has a row but no binding.
const Binding* BindingOf(const std::string& target) {
  auto found = Bindings().find(target);
  return found == Bindings().end() ? nullptr : &found->second;
}

// Holds one slot for each target. For a bound target the slot may lag behind the owner until Find
// or Apply reads the owner again, so other code should go through Find and not read the map.
struct TuningState {
  // Find hands out pointers into this map. std::map leaves its elements in place when others are
  // added; a container that moves them would break those pointers.
  std::map<std::string, TuningValue> values;
  // Lets the built-in values go in just once. Without it every call of State would wipe out what
  // Apply had stored.
  bool filled = false;
};
// Every access to the shared values goes through here, which guarantees that the slots exist
// before a caller sees the map.
TuningState& State() {
  static TuningState state;
  if (!state.filled) {
    state.filled = true;
    // Fills the map only. The owners are not touched, so their own starting values stand until
    // Reset or Apply writes to them.
    for (const auto& row : Rows()) state.values[row.target] = row.builtIn;
  }
  return state;
}

}  // namespace

// The result points into the shared map. It stays valid because no slot is erased here, but the
// value behind it may change with a later Find of the same target, a Reset or an Apply, so copy it
// if it must not change.
const TuningValue* TuningValues::Find(const std::string& target) {
  auto& values = State().values;
  auto found = values.find(target);
  // An unknown target gives null. Looking it up with find and not with operator[] keeps a mistyped
  // name from adding a slot.
  if (found == values.end()) return nullptr;
  // Renews the copy before it is handed out. If the slot still holds 3.0 for "Toast.ShowTime"
  // while Toast::ShowTime has become 5.0, the slot is set to 5.0 and the caller sees 5.0.
  if (const Binding* binding = BindingOf(target)) found->second = binding->get();
  return &found->second;
}

// Lists, in row order, the targets whose values reach no owner. A key misspelt in Bindings shows
// up here too, since its row then finds no binding.
std::vector<std::string> TuningValues::UnboundTargets() {
  std::vector<std::string> targets;
  for (const auto& row : Rows())
    if (!BindingOf(row.target)) targets.push_back(row.target);
  return targets;
}

// Takes the values back to those in Rows without asking the configuration. Call it before Apply
// when values from an earlier Apply must not carry over.
void TuningValues::Reset() {
  TuningState& s = State();
  for (const auto& row : Rows()) {
    s.values[row.target] = row.builtIn;
    const Binding* binding = BindingOf(row.target);
    // A stored binding is passed over so that the saved value survives. For
    // "ViewControl.LoadingTipTerm" the slot now says 5.0, but if the owner holds 8.0, the next
    // Find puts 8.0 back into the slot.
    if (binding && !binding->stored) binding->set(row.builtIn);
  }
  // The constants of these two controls have no rows above, so the loop cannot reach them and each
  // control resets its own.
  InventoryControl::ResetConfig();
  CardBookControl::ResetConfig();
}

// Runs each row through the configuration. It starts from the present values, so a second call
// builds on the results of the first and not on the built-in values.
void TuningValues::Apply() {
  TuningState& s = State();
  for (const auto& row : Rows()) {
    // A reference to the slot, so the assignments below update the shared map and targets without
    // a binding keep their new value.
    TuningValue& value = s.values[row.target];
    const Binding* binding = BindingOf(row.target);
    // The owner has to be read first; otherwise an outdated slot would be taken as the present
    // value and written back over the owner's newer one.
    if (binding) value = binding->get();
    // If "SystemControl.RestartDelay" stands at 900 in its owner, 900 is handed on as the default
    // although the built-in value is 1200. With constantDefault true it would be 1200.
    const TuningValue current = row.constantDefault ? row.builtIn : value;
    // visit calls GetSafe with the plain type that the variant holds. The explicit return type is
    // needed because visit demands the same result type for every alternative.
    value = std::visit([&](const auto& v) -> TuningValue { return ConfigControl::GetSafe(v, row.key); }, current);
    // Writes to stored bindings as well; only Reset makes an exception for them. An answer of a
    // type other than the owner's would stay in the slot and not reach the owner.
    if (binding) binding->set(value);
  }
  // The card rules' constants live in their controls.
  InventoryControl::ApplyConfig();
  // Matches the ResetConfig calls in Reset. A further control that keeps its own constants needs a
  // call in both places.
  CardBookControl::ApplyConfig();
}

}  // namespace gn
