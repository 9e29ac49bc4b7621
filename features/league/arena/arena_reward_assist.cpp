/*
 * Runs two independent flows, the final ranking with its reward and the help, each over one static
 * Flow record that lives as long as the program. Opening a flow completes one still open, stores
 * the new callback and notes the generation; an answer or a popup closing later compares that
 * number and does nothing if the flow has moved on. The reward flow goes from the request to the
 * ranking popup, and from a click there either to the provide popup or straight to its end. The
 * help flow builds its texts from the tables and ends when its popup closes.
 */
#include "features/league/arena/arena_reward_assist.h"

#include <utility>

#include "app/shell/system_control.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "features/league/arena/arena_tables.h"
#include "features/league/league_control.h"
#include "features/league/league_ranking_row.h"
#include "features/league/ranking_view_data.h"
#include "features/reward/provide_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"

namespace gn {
namespace {

std::string Text(int32_t code) { return LocaleControl::GetString(code); }

// The text is taken by value, so the replacement works on a copy that is then returned.
std::string Fill(std::string text, std::string_view value) {
  Ext::String::StringExtension::ReplaceAll(text, "{0}", value);
  return text;
}

// One flow of each kind at a time; a generation tells a late answer of an
// earlier flow from the current one.
struct Flow {
  bool opened = false;
  // Raised by both Finish and Close and never set back, so a captured number matches only while
  // the flow that captured it is still running.
  int64_t generation = 0;
  std::function<void()> callback;
  // Held from OpenRankingPopup to the end of the flow, because the click handler receives only the
  // popup. The help flow leaves it empty.
  std::shared_ptr<const ArenaControl::Reward> reward;
};
Flow& RewardFlow() {
  static Flow flow;
  return flow;
}
Flow& HelpFlow() {
  static Flow flow;
  return flow;
}

// Calls the flow's callback once and drops the flow.
void Finish(Flow& flow) {
  // The callback is moved out and the record cleared before it runs, because it may open the same
  // flow again; run first, it would have its new flow wiped by the resets.
  auto cb = std::exchange(flow.callback, nullptr);
  flow.opened = false;
  flow.reward.reset();
  ++flow.generation;
  if (cb) cb();
}

// Needs flow.reward to be set, which OnClickedItem has checked before it calls. A null popup only
// skips the lock.
void TakeReward(ArenaRankingPopup* popup) {
  Flow& flow = RewardFlow();
  if (popup) popup->TouchLock(true);
  ProvideControl::Clear();
  ProvideControl::AddRewards(ProvideControl::CreateList(flow.reward->ProvideList), ArenaRewardAssist::kTag, -1);
  ProvideControl::Param param;
  param.icon = Text(31011001);
  param.title = ArenaControl::GetArenaName(LeagueWeeklyClass::CLASS_M3);
  param.message = Text(15);
  param.btnOkText = Text(31014001);
  const int64_t generation = flow.generation;
  ProvideControl::Open(
      param,
      [generation](bool) {
        // The closing result is ignored, so any way out of the provide popup ends the flow. If the
        // flow was at 4 and Close has raised it to 5, the captured 4 no longer matches and nothing
        // is called.
        if (RewardFlow().generation == generation) Finish(RewardFlow());
      },
      ArenaRewardAssist::kTag);
}

}  // namespace

// --- ArenaRewardAssist ----------------------------------------------------------------

void ArenaRewardAssist::Open(CompleteCallback callback) {
  Flow& flow = RewardFlow();
  // Must come before the generation is read below, since Finish raises it: an earlier flow at 2
  // ends here, the new one runs as 3, and the late answer for 2 is dropped.
  if (flow.opened) Finish(flow);
  flow.opened = true;
  flow.callback = std::move(callback);
  const int64_t generation = flow.generation;
  LoadingIndicator::Active();
  ArenaControl::GetArenaReward([generation](int32_t code, std::shared_ptr<const ArenaControl::Reward> reward) {
    // Comes before the generation test, so that even a dropped answer ends the indicator its own
    // Open started.
    LoadingIndicator::Complete();
    Flow& current = RewardFlow();
    if (current.generation != generation || !current.opened) return;
    // A failed code and an empty reward both end the flow through its callback, without a popup.
    if (code == ResponseCode::OK && reward)
      OpenRankingPopup(std::move(reward));
    else
      Finish(current);
  });
}

// Unlike Finish, this discards the callback without running it. It leaves a popup on the screen
// alone, but an answer still on its way finds another generation and is ignored.
void ArenaRewardAssist::Close() {
  Flow& flow = RewardFlow();
  flow.opened = false;
  flow.callback = nullptr;
  flow.reward.reset();
  ++flow.generation;
}

bool ArenaRewardAssist::IsOpened() { return RewardFlow().opened; }

// Also works without a preceding Open: the flow then has no callback, and Finish just clears it.
void ArenaRewardAssist::OpenRankingPopup(std::shared_ptr<const ArenaControl::Reward> reward) {
  if (!reward) return;
  RewardFlow().reward = reward;
  auto p = std::make_shared<ArenaRankingPopup::Params>();
  p->classType = LeagueWeeklyClass::CLASS_M3;
  p->title = ArenaControl::GetArenaName(LeagueWeeklyClass::CLASS_M3);
  p->icon = Text(43003040);
  p->arenaType = ArenaWeeklyClass::CLASS_M;
  p->myRank = reward->MyRanking ? reward->MyRanking->Rank : -1;
  p->btnOkText = Text(120104001);
  p->onClickedItemHandler = &OnClickedItem;
  const auto place = static_cast<int32_t>(LeagueRankingRow::PLACE::RANKING_RESULT);
  for (size_t i = 0; i < reward->RankingList.size(); ++i) {
    const auto& row = reward->RankingList[i];
    if (!row) continue;
    const bool mine = row->IsMe();
    // This is the position in RankingList, not the place: index 5 is row 2 of the other group, and
    // it may differ from myRank.
    if (mine) p->slotIndex = static_cast<int32_t>(i);
    RankingItemParams data;
    RankingViewData::GetArenaRankingItemViewData(row.get(), place,
                                                 mine ? RankingItemParams::TYPE::My : RankingItemParams::TYPE::None,
                                                 data, false, false, false);
    (i < 3 ? p->topRankingParams : p->rankingItemParams).push_back(std::move(data));
  }
  // No closing callback is passed, so the flow goes on only through OnClickedItem.
  ViewControl::OpenPopup(ArenaRankingPopup::kResource, p);
}

void ArenaRewardAssist::OnClickedItem(ArenaRankingPopup* popup) {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  Flow& flow = RewardFlow();
  // A reference into the flow, which Finish empties, so both conditions are worked out before
  // either call below.
  const auto& reward = flow.reward;
  const bool granted = reward && !reward->ProvideList.empty();
  // A score other than 0 leads to the provide popup even when ProvideList is empty.
  const bool scored = reward && reward->MyRanking && reward->MyRanking->Score != 0;
  if (granted || scored)
    TakeReward(popup);
  else
    Finish(flow);
}

void ArenaRewardAssist::OpenExceptionPopup() {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(31051001);
  p->title = Text(31052001);
  p->message = Text(31053001);
  p->btnOkText = Text(31054001);
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [](Popup*, Popup::Result&) { SystemControl::Reset(); });
}

// --- ArenaRewardInfoAssist ------------------------------------------------------------

namespace {

// Row i of the reward table from the reward row of code i.
void FillRewardRow(ArenaHelpPopup*, int32_t index, engine::GameObject* row) {
  auto* item = Ext::Quarn3D::QuarnExtension::FindComponent<ArenaRewardInfoItem>(row);
  if (!item) return;
  // The list index doubles as the table code, so the codes must run from 0 without gaps. With
  // codes 0, 1 and 3, index 2 logs an error and its row stays unfilled.
  const auto* data = ArenaRewardControl::Find(static_cast<int16_t>(index));
  if (!data) {
    Ext::DebugX::LogError(Fill(ArenaRewardInfoAssist::kNoRow, std::to_string(index)));
    return;
  }
  ArenaRewardInfoItem::Params p;
  p.gradeMin = data->GradeMin();
  p.gradeMax = data->GradeMax();
  p.paymentCategory = data->ItemCategory();
  p.rewardQuantity = data->RewardValue();
  p.rankLocale = data->RankingLocale();
  item->Refresh(p);
}

}  // namespace

void ArenaRewardInfoAssist::Open(CompleteCallback callback) {
  Flow& flow = HelpFlow();
  if (flow.opened) Finish(flow);
  // Set before OpenPopup, whose callback may run within the call when the popup cannot be loaded;
  // set afterwards, it would mark a finished flow as open.
  flow.opened = true;
  flow.callback = std::move(callback);
  const int64_t generation = flow.generation;
  ViewControl::OpenPopup(ArenaHelpPopup::kResource, GetParams(), [generation](Popup*, Popup::Result&) {
    if (HelpFlow().generation == generation) Finish(HelpFlow());
  });
}

void ArenaRewardInfoAssist::Close() {
  Flow& flow = HelpFlow();
  flow.opened = false;
  flow.callback = nullptr;
  ++flow.generation;
}

bool ArenaRewardInfoAssist::IsOpened() { return HelpFlow().opened; }

std::shared_ptr<ArenaHelpPopup::Params> ArenaRewardInfoAssist::GetParams() {
  const auto* arena = ArenaInfoControl::FindArenaData(LeagueWeeklyClass::CLASS_M3);
  if (!arena) Ext::DebugX::LogError(kNoData);
  // Without an arena row the help texts are empty, yet the parameters are still returned and the
  // popup can open.
  auto help = [arena](int32_t n) { return arena ? arena->HelpLocale(n) : std::string(); };
  auto p = std::make_shared<ArenaHelpPopup::Params>();
  p->tabNames = {Text(43003000), Text(43003001), Text(43003002), Text(43003003), Text(43003004)};
  p->itemCount = ArenaRewardControl::TotalCount();
  p->createItemCallback = &FillRewardRow;
  const std::string name = ArenaControl::GetArenaName(LeagueWeeklyClass::CLASS_M3);
  p->title = name;
  p->icon = Text(43003040);
  p->tab1_scoreTitle = Fill(Text(43003005), name);
  p->tab1_joinTitle = Fill(Text(43003006), name);
  p->tab1_benefitTitle = Fill(Text(43003007), name);
  p->tab1_rewardTitle = Fill(Text(43003008), name);
  constexpr int32_t kTopClass = static_cast<int32_t>(LeagueWeeklyClass::CLASS_M3);
  // An average of 2650000 becomes "2,650,000"; without one a fixed text takes its place.
  p->tab1_scoreContent = ArenaControl::HasArenaAverageScoreData(kTopClass)
                             ? Format("{0:N0}", ArenaControl::GetArenaAverageScore(kTopClass))
                             : Text(43003053);
  p->tab1_joinContent = help(1);
  p->tab1_benefitContent = help(2);
  p->tab1_rewardIcon = p->tab5_icon = Text(43003011);
  p->tab2_content = help(3);
  p->tab3_content = help(4);
  p->tab4_content = help(5);
  p->tab5_content = help(6);
  return p;
}

}  // namespace gn
