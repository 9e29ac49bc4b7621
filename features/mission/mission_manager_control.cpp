/*
 * Works out which stored missions a player's action concerns and by what amount. An entry point
 * gathers the facts of the action, binds them into a matcher and hands it to a walker, which picks
 * the missions of one kind, drops those its filter refuses and records the matcher's amount for
 * the others. Where daily or weekly lists are involved, GetRefreshType is asked first, and lists
 * whose period has ended are left alone. The amounts, zeros included, are returned as notices.
 */
#include "features/mission/mission_manager_control.h"

#include <algorithm>

#include "app/shell/time_control.h"
#include "features/card/card_control.h"
#include "features/card/card_item.h"
#include "features/lobby/local_notice_control.h"
#include "features/mission/event/event_mission_assist.h"
#include "features/mission/event/event_mission_control.h"
#include "features/mission/mission_assist.h"
#include "foundation/broadcast_keys.h"
#include "play/session/game_control.h"

namespace gn {

namespace {

using M = MissionManagerControl;
using CT = M::ConditionType;

// The names as they occur in the condition JSON. Condition_Music and the card matchers refuse a
// whole condition over one name that is not listed, so a new key needs an entry here as well as a
// case in the matchers.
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

using E = MissionControl::EVENT_TYPE;

// What the walkers read of a stored mission, daily or weekly (its own
// conditions) and of an event (its detail row's).
MissionType TypeOf(const MissionControl::Data& d) { return d.Type(); }
const MissionConditions& ConditionsOf(const MissionControl::Data& d) { return d.Conditions(); }
MissionType TypeOf(const EventMissionControl::Data& d) {
  return d.assetData.detailData() ? d.assetData.detailData()->Type() : MissionType::NONE;
}
const MissionConditions& ConditionsOf(const EventMissionControl::Data& d) {
  // The function returns a reference, so an entry without a detail row needs an object that
  // outlives the call.
  static const MissionConditions kNone;
  return d.assetData.detailData() ? d.assetData.detailData()->Conditions() : kNone;
}

// Hands the matcher's amount to every mission of the kind that passes the filter.
template <class List, class Filter, class Matcher>
void WalkList(const List& missions, MissionType type, Filter filter, Matcher matcher, M::Notices& out) {
  for (const auto& d : missions) {
    if (TypeOf(d) != type || !filter(ConditionsOf(d))) continue;
    // The amount is recorded even when it is 0: passing the filter decides whether a notice
    // exists, the matcher only how much it says. The matchers answer 32-bit values, so the cast
    // below loses nothing.
    const int64_t amount = matcher(ConditionsOf(d));
    d.CompletNotice(static_cast<int32_t>(amount));
    out.push_back({d.info.code, amount});
  }
}

// One list of MissionControl.
template <class Filter, class Matcher>
void Walk(E list, MissionType type, Filter filter, Matcher matcher, M::Notices& out) {
  if (!MissionControl::IsOpened()) return;
  // An open control may still have no list to give, hence the null check.
  if (const MissionControl::List* missions = MissionControl::GetDisplayList(list))
    WalkList(*missions, type, filter, matcher, out);
}

// Every event's list of the event mission state.
template <class Filter, class Matcher>
void WalkEvents(MissionType type, Filter filter, Matcher matcher, M::Notices& out) {
  // The event lists are walked only while the mission lists are open too.
  if (!MissionControl::IsOpened() || !EventMissionControl::IsOpened()) return;
  for (const auto& [event, missions] : EventMissionControl::Lists()) WalkList(missions, type, filter, matcher, out);
}

// The music walker: for events the event lists while their state is open,
// else the list of that period.
template <class Matcher>
void WalkMusic(E list, MissionType type, M::MusicClearType clear, Matcher matcher, M::Notices& out) {
  auto filter = [clear](const MissionConditions& c) { return M::IsMusicCheck(c, clear); };
  // With the event state closed, a request for events falls through to the Event list of
  // MissionControl.
  if (list == E::Event && EventMissionControl::IsOpened()) return WalkEvents(type, filter, matcher, out);
  Walk(list, type, filter, matcher, out);
}

// The card walker: daily and weekly lists only.
template <class Matcher>
void WalkCards(E list, MissionType type, M::CardShopType cardshop, Matcher matcher, M::Notices& out) {
  // Event card missions have walkers of their own, WalkEvents and WalkGatheredCards.
  if (list == E::Event) return;
  Walk(list, type, [cardshop](const MissionConditions& c) { return M::IsCardShop(c, cardshop); }, matcher, out);
}

// The gathered-card walker over the event lists. A mission that wants only
// cards new to the player cannot be judged here: it asks for a fresh fetch
// of the event missions instead.
template <class Matcher>
void WalkGatheredCards(Matcher matcher, M::Notices& out) {
  if (!MissionControl::IsOpened() || !EventMissionControl::IsOpened()) return;
  for (const auto& [event, missions] : EventMissionControl::Lists()) {
    for (const EventMissionControl::Data& d : missions) {
      if (TypeOf(d) != MissionType::EVENT_GATHER_CARD) continue;
      const MissionConditions& c = ConditionsOf(d);
      // IsUnduplicate answers true unless the key is 1, so this branch takes exactly the missions
      // with unduplicate 1. They get no notice.
      if (!M::IsUnduplicate(c)) {
        EventMissionAssist::SetIsChanged(true);
        continue;
      }
      if (!M::IsUpgradeout(c)) continue;
      const int64_t amount = matcher(c);
      d.CompletNotice(static_cast<int32_t>(amount));
      out.push_back({d.info.code, amount});
    }
  }
  // Looked at once after all lists, so several such missions cause a single refresh. A mark that
  // was already set before this walk sends it as well.
  if (EventMissionAssist::IsChanged()) StringArrayTunnel::Notify(BroadcastKey::kEventRefresh, nullptr);
}

// The keys a card matcher compares with the card's catalogue codes.
std::optional<int32_t> CardCode(CT type, int16_t group, int16_t artist, int16_t theme) {
  switch (type) {
    case CT::group: return group;
    case CT::artist: return artist;
    case CT::theme: return theme;
    // An empty answer does not fail the key; it tells EveryCardKey to ask `other` about it.
    default: return std::nullopt;
  }
}

// Whether every key holds for a card: group, artist and theme equal to its
// catalogue codes, any other key as `other` (type, value) judges it; a key
// that is no member name fails.
template <class Other>
bool EveryCardKey(const MissionConditions& c, int16_t group, int16_t artist, int16_t theme, Other other) {
  // Without entries nothing can fail, so an empty condition holds for every card.
  for (const auto& [key, value] : c.Entries()) {
    const auto type = M::ParseConditionType(key);
    if (!type) return false;
    if (const auto code = CardCode(*type, group, artist, theme)) {
      if (value != *code) return false;
    } else if (!other(*type, value)) {
      return false;
    }
  }
  return true;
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
  // With no song selected, group and music keep the defaults of PlayFacts.
  if (const auto& song = GameControl::SelectedMusic()) {
    p.group = song->GroupCode();
    p.music = song->Code();
  }
  p.difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  const GameControl::Results& r = GameControl::ResultsInstance();
  // Long notes count towards the same four judgements, with slots 3 down to 0 going from sperfect
  // to miss: 120 perfect notes and 8 in slot 2 make 128. Widening the first term makes the
  // addition 64-bit, so it cannot overflow.
  p.sperfect = int64_t{r.SPerfectCount} + r.LongNoteCombo[3];
  p.perfect = int64_t{r.PerfectCount} + r.LongNoteCombo[2];
  p.good = int64_t{r.GoodCount} + r.LongNoteCombo[1];
  p.miss = int64_t{r.MissCount} + r.LongNoteCombo[0];
  p.score = r.TotalScore;
  return p;
}

// Asking has an effect: once an end has passed, the lists are requested again. The answer tells
// the caller what still counts: Max both lists, Daily the weekly list only, Weekly neither. With
// ends on the 27th and the 28th at 02:00, the answer is Daily at 03:00 on the 27th and Weekly from
// 02:00 on the 28th.
MissionControl::EVENT_TYPE M::GetRefreshType() {
  const DateTime now = TimeControl::CurrentTime();
  // The weekly end is tested first because a day ends at that moment too; testing the daily end
  // first would answer Daily and leave the ended weekly list in use.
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

// A mission without the play key counts as one for clears. A value other than 0 and 1 passes only
// NONE, which switches the check off.
bool M::IsMusicCheck(const MissionConditions& c, MusicClearType clear) {
  const auto play = c.Find("play");
  switch (clear) {
    case MusicClearType::NONE: return true;
    case MusicClearType::CLEAR: return !play || *play == 0;
    case MusicClearType::PLAY: return play && *play == 1;
  }
  return false;
}

// Passes when either side names no shop; only two differing shops refuse.
bool M::IsCardShop(const MissionConditions& c, CardShopType cardshop) {
  const auto kind = c.Find("cardshop");
  return cardshop == CardShopType::NONE || !kind || *kind == static_cast<int32_t>(cardshop);
}

// A missing key means the mission counts tries. TRY and SUCCESS never accept the same condition,
// which CardIntensify relies on to count an event mission once.
bool M::IsSuccess(const MissionConditions& c, CardIntensifySuccessType success) {
  const auto value = c.Find("success");
  switch (success) {
    case CardIntensifySuccessType::NONE: return true;
    case CardIntensifySuccessType::TRY: return !value || *value == 0;
    case CardIntensifySuccessType::SUCCESS: return value && *value == 1;
  }
  return false;
}

// True for a missing key and for any value but 1; comparing optionals covers the missing key
// without a separate test.
bool M::IsUnduplicate(const MissionConditions& c) { return c.Find("unduplicate") != std::optional<int32_t>(1); }

// Only a value other than 0 and 1 is refused here; what the two mean for the amount is left to the
// matchers.
bool M::IsUpgradeout(const MissionConditions& c) {
  const auto value = c.Find("upgradeout");
  return !value || *value == 0 || *value == 1;
}

// Group 0 from the caller stands for no particular group, and a mission without the key belongs to
// any.
bool M::IsMissionGroupCheck(const MissionConditions& c, int32_t missiongroup) {
  const auto value = c.Find("missiongroup");
  return missiongroup == 0 || !value || *value == missiongroup;
}

// Answers 1 when every key holds, else 0; an empty condition gives 1. The values for sperfect,
// perfect and score are minimums, those for good and miss are maximums. {"music":10,"miss":3} is
// met by song 10 with 2 misses and failed with 4.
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

// The count is given whole or not at all. Grade must be equal here, while the matchers for gained
// cards take it as a minimum: five tries on a card of grade 4 give 5 for {"grade":4} and 0 for
// {"grade":3}.
int32_t M::Condition_CardIntensify(const MissionConditions& c, const InventoryControl::CardItem& item, int32_t count,
                                   CardIntensifySuccessType success) {
  // Play and purchase keys, upgradeout, unduplicate and missiongroup fail.
  const bool holds = EveryCardKey(c, item.GroupCode(), item.ArtistCode(), item.ThemeCode(), [&](CT type, int32_t value) {
    if (type == CT::grade) return value == static_cast<int32_t>(item.Grade());
    if (type == CT::success) return value == static_cast<int32_t>(success);
    return false;
  });
  return holds ? count : 0;
}

int32_t M::Condition_GetUpgradeCards(const MissionConditions& c, const InventoryControl::CardItem& item) {
  // Tested before the card, so a mission without conditions counts even an item that has no
  // catalogue card.
  if (c.empty()) return 1;
  if (!item.Card()) return 0;
  const bool holds = EveryCardKey(c, item.GroupCode(), item.ArtistCode(), item.ThemeCode(), [&](CT type, int32_t value) {
    if (type == CT::grade) return value <= static_cast<int32_t>(item.Grade());
    // An upgradeout of 1 passes the walker's filter but fails here, so that mission is recorded
    // with amount 0.
    if (type == CT::upgradeout) return value == 0;
    return false;
  });
  return holds ? 1 : 0;
}

// Counts the cards that meet every key. For {"group":3,"grade":4}, three cards of group 3 with
// grades 5, 4 and 2 give 2.
int32_t M::Condition_GetCards(const MissionConditions& c, const std::vector<Card>& cards, CardShopType cardshop) {
  int32_t count = 0;
  for (const Card& card : cards) {
    const CardControl::Entry entry = CardControl::FindShared(card.cardID);
    // A card without a catalogue entry has no codes to compare, so it is skipped and the others
    // still count.
    if (!entry) continue;
    const auto other = [&](CT type, int32_t value) {
      // Excludes nothing for cards from a pack, unlike in Condition_GetUpgradeCards, where 1
      // fails.
      if (type == CT::upgradeout) return true;
      if (type == CT::cardshop) return value == static_cast<int32_t>(cardshop);
      if (type == CT::grade) return value <= static_cast<int32_t>(card.grade);
      return false;
    };
    if (EveryCardKey(c, entry->GroupCode(), entry->ArtistCode(), entry->ThemeCode(), other)) ++count;
  }
  return count;
}

// Stricter than the filter IsMissionGroupCheck: a caller's group 0 passes the filter for a mission
// of group 2, but the amount is then 0. Any key besides missiongroup also gives 0.
int32_t M::Condition_EventMissionAllClear(const MissionConditions& c, int32_t missiongroup) {
  for (const auto& [key, value] : c.Entries())
    if (key != "missiongroup" || value != missiongroup) return 0;
  return 1;
}

M::Notices M::MusicCheck(MusicClearType clear) {
  Notices out;
  const auto refresh = GetRefreshType();
  // The facts are read once, so all the walks below judge the same play.
  const PlayFacts play = LastPlay();
  auto matcher = [clear, &play](const MissionConditions& c) { return Condition_Music(c, clear, play); };
  const bool nova = GameControl::IsGlintnovaLeague();
  // The daily list counts only while neither period has ended; the weekly one below also when just
  // the day has. The league decides which kinds of mission are walked.
  if (refresh == E::Max) {
    if (nova) {
      WalkMusic(E::Daily, MissionType::GLINT_NOVA_LEAGUE_PLAY, clear, matcher, out);
    } else {
      WalkMusic(E::Daily, MissionType::ARTIST_CLEAR, clear, matcher, out);
      WalkMusic(E::Daily, MissionType::MUSIC_CLEAR, clear, matcher, out);
    }
  }
  if (refresh == E::Max || refresh == E::Daily)
    WalkMusic(E::Weekly, nova ? MissionType::GLINT_NOVA_LEAGUE_PLAY_FOR_WEEKLY : MissionType::MUSIC_PLAY, clear, matcher,
              out);
  // Event missions follow neither period, so they are walked whatever the refresh answer was.
  WalkMusic(E::Event, nova ? MissionType::EVENT_NOVA_LEAGUE : MissionType::EVENT_CLEAR_COUNT, clear, matcher, out);
  return out;
}

M::Notices M::ADWatch() {
  Notices out;
  const auto refresh = GetRefreshType();
  // Watching counts 1 for each weekly mission of the kind, whatever its conditions; NONE keeps the
  // play key from filtering any out.
  if (refresh == E::Max || refresh == E::Daily)
    WalkMusic(E::Weekly, MissionType::AD_WATCH, MusicClearType::NONE, [](const MissionConditions&) { return 1; }, out);
  return out;
}

M::Notices M::CardIntensify(const InventoryControl::CardItem& item, const std::vector<int32_t>& results) {
  Notices out;
  const auto refresh = GetRefreshType();
  const auto tries = static_cast<int32_t>(results.size());
  // A result of 0 is a success: {0, 1, 0} makes three tries and two successes.
  const auto successes = static_cast<int32_t>(std::count(results.begin(), results.end(), 0));
  auto anyTry = [&item, tries](const MissionConditions& c) {
    return Condition_CardIntensify(c, item, tries, CardIntensifySuccessType::NONE);
  };
  if (refresh == E::Max) WalkCards(E::Daily, MissionType::CARD_INTENSIFY, CardShopType::NONE, anyTry, out);
  if (refresh == E::Max || refresh == E::Daily)
    WalkCards(E::Weekly, MissionType::CARD_INTENSIFY_FOR_WEEKLY, CardShopType::NONE, anyTry, out);
  // Event missions count the tries, then, when any succeeded, the successes.
  const auto walkTries = [&](CardIntensifySuccessType success, int32_t count) {
    WalkEvents(
        MissionType::EVENT_CARD_INTENSIFY_TRY, [success](const MissionConditions& c) { return IsSuccess(c, success); },
        [&item, count, success](const MissionConditions& c) { return Condition_CardIntensify(c, item, count, success); },
        out);
  };
  walkTries(CardIntensifySuccessType::TRY, tries);
  // Skipped without a success, so missions that count successes get no notice of 0.
  if (successes > 0) walkTries(CardIntensifySuccessType::SUCCESS, successes);
  return out;
}

// Only event lists are touched, so no period end is checked.
M::Notices M::EventCardUpgrade(const InventoryControl::CardItem& item) {
  Notices out;
  WalkGatheredCards([&item](const MissionConditions& c) { return Condition_GetUpgradeCards(c, item); }, out);
  return out;
}

M::Notices M::GetCardPack(const std::vector<Card>& cards, CardShopType cardshop) {
  Notices out;
  // Returns before GetRefreshType, so an empty pack requests no lists. NONE is refused because it
  // would pass the shop filter of every mission.
  if (cards.empty() || cardshop == CardShopType::NONE) return out;
  const auto refresh = GetRefreshType();
  // Past this point the weekly list is still current, whether the answer was Max or Daily, so its
  // walk needs no condition.
  if (refresh == E::Weekly) return out;
  auto matcher = [&cards, cardshop](const MissionConditions& c) { return Condition_GetCards(c, cards, cardshop); };
  if (refresh == E::Max) WalkCards(E::Daily, MissionType::CARDPACK_BUY, cardshop, matcher, out);
  WalkCards(E::Weekly, MissionType::CARDPACK_BUY_FOR_WEEKLY, cardshop, matcher, out);
  return out;
}

// Unlike GetCardPack this accepts NONE as the shop. The walker has no shop filter, so a mission
// that names a shop is judged by Condition_GetCards alone.
M::Notices M::EventGetCardPack(const std::vector<Card>& cards, CardShopType cardshop) {
  Notices out;
  if (cards.empty()) return out;
  WalkGatheredCards([&cards, cardshop](const MissionConditions& c) { return Condition_GetCards(c, cards, cardshop); },
                    out);
  return out;
}

// Any type other than DAILY_MISSION_CLEAR is looked for in the weekly list. The period lists give
// 1 to each mission of the type; only the event part looks at the mission group.
M::Notices M::MissionAllClear(MissionType type, int16_t eventCode, int32_t missiongroup) {
  Notices out;
  const auto refresh = GetRefreshType();
  auto any = [](const MissionConditions&) { return true; };
  auto one = [](const MissionConditions&) { return 1; };
  if (type == MissionType::DAILY_MISSION_CLEAR) {
    if (refresh == E::Max) Walk(E::Daily, type, any, one, out);
  } else if (refresh == E::Max || refresh == E::Daily) {
    Walk(E::Weekly, type, any, one, out);
  }
  // The event's all-clear missions of the mission group.
  auto inGroup = [missiongroup](const MissionConditions& c) { return IsMissionGroupCheck(c, missiongroup); };
  auto advance = [missiongroup](const MissionConditions& c) { return Condition_EventMissionAllClear(c, missiongroup); };
  // While the event state is closed, the Event list of MissionControl stands in for it. Once open,
  // only the list of the given event is walked, and code 0 names no event.
  if (!EventMissionControl::IsOpened()) {
    Walk(E::Event, type, inGroup, advance, out);
  } else if (eventCode != 0 && MissionControl::IsOpened()) {
    if (const EventMissionControl::List* missions = EventMissionControl::GetDisplayList(eventCode))
      WalkList(*missions, type, inGroup, advance, out);
  }
  return out;
}

// The notice takes the category's number as its type, 2 for events.
void M::EventUnduplicateCardMission(const std::string& title) {
  LocalNoticeControl::AddLocalNotice(static_cast<int32_t>(MissionControl::EVENT_TYPE::Event), title);
}

}  // namespace gn
