#include "features/mission/mission_manager_control.h"

#include "app/shell/time_control.h"
#include "features/lobby/local_notice_control.h"
#include "features/mission/mission_assist.h"
#include "play/session/game_control.h"

namespace gn {

namespace {

using M = MissionManagerControl;
using CT = M::ConditionType;

constexpr M::ConditionKey kKeys[] = {
    {"play", CT::play},           {"group", CT::group},
    {"music", CT::music},         {"difficult", CT::difficult},
    {"sperfect", CT::sperfect},   {"perfect", CT::perfect},
    {"good", CT::good},           {"miss", CT::miss},
    {"score", CT::score},         {"cardshop", CT::cardshop},
    {"artist", CT::artist},       {"theme", CT::theme},
    {"grade", CT::grade},         {"upgradeout", CT::upgradeout},
    {"unduplicate", CT::unduplicate}, {"missiongroup", CT::missiongroup},
    {"success", CT::success},
};

// Walks one list of the stored missions: those of the kind that pass the
// filter get the matcher's amount.
template <class Filter, class Matcher>
void Walk(MissionControl::EVENT_TYPE list, MissionType type, Filter filter, Matcher matcher) {
  if (!MissionControl::IsOpened()) return;
  const MissionControl::List* missions = MissionControl::GetDisplayList(list);
  if (missions == nullptr) return;
  for (const MissionControl::Data& d : *missions) {
    if (d.Type() != type || !filter(d.Conditions())) continue;
    d.CompletNotice(matcher(d.Conditions()));
  }
}

}  // namespace

std::span<const M::ConditionKey> M::ConditionKeys() { return kKeys; }

std::optional<CT> M::ParseConditionType(std::string_view key) {
  for (const ConditionKey& k : kKeys)
    if (k.name == key) return k.type;
  return std::nullopt;
}

M::PlayFacts M::LastPlay() {
  PlayFacts p;
  if (const auto& song = GameControl::SelectedMusic()) {
    p.group = song->GroupCode();
    p.music = song->Code();
  }
  p.difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  const GameControl::Results& r = GameControl::ResultsInstance();
  p.sperfect = int64_t{r.SPerfectCount} + r.LongNoteCombo[3];
  p.perfect = int64_t{r.PerfectCount} + r.LongNoteCombo[2];
  p.good = int64_t{r.GoodCount} + r.LongNoteCombo[1];
  p.miss = int64_t{r.MissCount} + r.LongNoteCombo[0];
  p.score = r.TotalScore;
  return p;
}

MissionControl::EVENT_TYPE M::GetRefreshType() {
  const DateTime now = TimeControl::CurrentTime();
  if (now >= MissionControl::GetEndTime(MissionControl::EVENT_TYPE::Weekly)) {
    MissionAssist::GetMissionList([] {});
    return MissionControl::EVENT_TYPE::Weekly;
  }
  if (now >= MissionControl::GetEndTime(MissionControl::EVENT_TYPE::Daily)) {
    MissionAssist::GetMissionList([] {});
    return MissionControl::EVENT_TYPE::Daily;
  }
  return MissionControl::EVENT_TYPE::Max;
}

bool M::IsMusicCheck(const MissionConditions& c, MusicClearType clear) {
  const auto play = c.Find("play");
  switch (clear) {
    case MusicClearType::NONE: return true;
    case MusicClearType::CLEAR: return !play || *play == 0;
    case MusicClearType::PLAY: return play && *play == 1;
  }
  return false;
}

bool M::IsCardShop(const MissionConditions& c, CardShopType cardshop) {
  const auto kind = c.Find("cardshop");
  return cardshop == CardShopType::NONE || !kind || *kind == static_cast<int32_t>(cardshop);
}

bool M::IsSuccess(const MissionConditions& c, CardIntensifySuccessType success) {
  const auto value = c.Find("success");
  switch (success) {
    case CardIntensifySuccessType::NONE: return true;
    case CardIntensifySuccessType::TRY: return !value || *value == 0;
    case CardIntensifySuccessType::SUCCESS: return value && *value == 1;
  }
  return false;
}

bool M::IsUnduplicate(const MissionConditions& c) { return c.Find("unduplicate") != std::optional<int32_t>(1); }

bool M::IsUpgradeout(const MissionConditions& c) {
  const auto value = c.Find("upgradeout");
  return !value || *value == 0 || *value == 1;
}

bool M::IsMissionGroupCheck(const MissionConditions& c, int32_t missiongroup) {
  const auto value = c.Find("missiongroup");
  return missiongroup == 0 || !value || *value == missiongroup;
}

int32_t M::Condition_Music(const MissionConditions& c, MusicClearType clear, const PlayFacts& play) {
  for (const auto& [key, value] : c.Entries()) {
    const auto type = ParseConditionType(key);
    if (!type) return 0;
    bool holds = false;
    switch (*type) {
      case CT::play: holds = value == static_cast<int32_t>(clear); break;
      case CT::group: holds = value == play.group; break;
      case CT::music: holds = value == play.music; break;
      case CT::difficult: holds = value == play.difficult; break;
      case CT::sperfect: holds = value <= play.sperfect; break;
      case CT::perfect: holds = value <= play.perfect; break;
      case CT::good: holds = value >= play.good; break;
      case CT::miss: holds = value >= play.miss; break;
      case CT::score: holds = value <= play.score; break;
      default: holds = false; break;  // card and purchase keys never match a play
    }
    if (!holds) return 0;
  }
  return 1;
}

int32_t M::Condition_EventMissionAllClear(const MissionConditions& c, int32_t missiongroup) {
  for (const auto& [key, value] : c.Entries())
    if (key != "missiongroup" || value != missiongroup) return 0;
  return 1;
}

void M::MusicCheck(MusicClearType clear) {
  const auto refresh = GetRefreshType();
  const PlayFacts play = LastPlay();
  auto filter = [clear](const MissionConditions& c) { return IsMusicCheck(c, clear); };
  auto matcher = [clear, &play](const MissionConditions& c) { return Condition_Music(c, clear, play); };
  using E = MissionControl::EVENT_TYPE;
  const bool nova = GameControl::IsGlintnovaLeague();
  if (refresh == E::Max) {
    if (nova) {
      Walk(E::Daily, MissionType::GLINT_NOVA_LEAGUE_PLAY, filter, matcher);
    } else {
      Walk(E::Daily, MissionType::ARTIST_CLEAR, filter, matcher);
      Walk(E::Daily, MissionType::MUSIC_CLEAR, filter, matcher);
    }
  }
  if (refresh == E::Max || refresh == E::Daily)
    Walk(E::Weekly, nova ? MissionType::GLINT_NOVA_LEAGUE_PLAY_FOR_WEEKLY : MissionType::MUSIC_PLAY, filter, matcher);
}

void M::ADWatch() {
  const auto refresh = GetRefreshType();
  using E = MissionControl::EVENT_TYPE;
  if (refresh == E::Max || refresh == E::Daily)
    Walk(E::Weekly, MissionType::AD_WATCH, [](const MissionConditions& c) { return IsMusicCheck(c, MusicClearType::NONE); },
         [](const MissionConditions&) { return 1; });
}

void M::MissionAllClear(MissionType type, int16_t /*eventCode*/, int32_t /*missiongroup*/) {
  const auto refresh = GetRefreshType();
  using E = MissionControl::EVENT_TYPE;
  auto any = [](const MissionConditions&) { return true; };
  auto one = [](const MissionConditions&) { return 1; };
  if (type == MissionType::DAILY_MISSION_CLEAR) {
    if (refresh == E::Max) Walk(E::Daily, type, any, one);
  } else if (refresh == E::Max || refresh == E::Daily) {
    Walk(E::Weekly, type, any, one);
  }
}

void M::EventUnduplicateCardMission(const std::string& title) {
  LocalNoticeControl::AddLocalNotice(static_cast<int32_t>(MissionControl::EVENT_TYPE::Event), title);
}

}  // namespace gn
