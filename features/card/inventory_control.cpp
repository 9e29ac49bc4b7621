/*
 * Keeps the owned cards and the group decks built from them in one process-wide State, and the
 * configured limits in a second one, Tuning. Open fills the card map from the card table, then
 * builds one deck per group from that map, then the display list that group selection works on. A
 * table refilled through GetCardList therefore shows up only after another Open. Cards arriving
 * later pass through Store, which puts them in both map and table. The player's preferences hold
 * the card ids already seen, which decide the new marks, and the selected group. Neither state is
 * locked, so calls must come from one thread.
 */
#include "features/card/inventory_control.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <unordered_set>

#include "app/shell/time_control.h"
#include "client/command/account_tables.h"
#include "client/command/card_inventory.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "data/config_control.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/settings/setting.h"
#include "foundation/broadcast_keys.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/json/json.h"
#include "foundation/project_info.h"

namespace gn {
namespace {

using CardPtr = InventoryControl::CardPtr;
using GroupPtr = InventoryControl::GroupPtr;

// Must itself stay a valid JSON array of numbers, since ThemeMemberCountBonusList parses it when
// the configured text cannot be read.
constexpr const char* kExtraThemeBonusDefault = "[0,0,0,1,2,3,4,5,6,7,8,9,10]";

// The initial values hold until ApplyConfig runs, and ResetConfig brings them back.
struct Tuning {
  int32_t maxCardLevel = 5;
  int32_t maxRCardLevel = 99;
  int32_t maxThemeLevel = 3;
  int32_t maxCardScore = 99;
  int32_t maxCardEnergy = 99;
  int32_t minRCardScore = 100;
  int32_t maxRCardScore = 199;
  int32_t maxRCardTierRange = 10;
  int32_t maxMaterial = 5;
  int32_t intensifyPercent[4] = {0, 0, 0, 0};
  std::vector<int32_t> themeAbilityValues;
  std::string extraThemeBonus = kExtraThemeBonusDefault;
  std::unordered_map<int16_t, int32_t> gradeThemeBonusMap;
  // Parsed form of extraThemeBonus, empty until ThemeMemberCountBonusList is first asked.
  std::optional<std::vector<float>> memberCountBonusList;
};
// A function-local static is built on first use, so callers do not depend on the order in which
// globals are initialised.
Tuning& T() {
  static Tuning tuning;
  return tuning;
}

struct State {
  bool opened = false;
  InventoryControl::CardMap cardMap;
  std::vector<GroupPtr> groupList;  // table order
  // Holds the same deck objects as groupList, keyed by group code; OpenGroup fills the two
  // together.
  std::unordered_map<int16_t, GroupPtr> groupMap;
  // No value means that no list has been built since closing, which differs from a built list that
  // came out empty.
  std::optional<std::vector<GroupPtr>> displayList;
  InventoryControl::PathList framePath;
  int32_t favoriteCount = 0;
};
State& S() {
  static State state;
  return state;
}

// Gives DisplayGroupList something lasting to return a reference to while no list exists.
const std::vector<GroupPtr>& NoGroups() {
  static const std::vector<GroupPtr> none;
  return none;
}

using CardTable = Storage<int64_t, Card>;

// A strictly decimal signed 64-bit number, else none.
std::optional<int64_t> ParseId(const std::string& text) {
  int64_t id = 0;
  // from_chars skips no blanks and takes no plus sign, and it reports overflow as an error. It
  // does stop quietly at the first foreign character, so the end check is what rejects a text such
  // as "12a".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return id;
}

// Collects up to ten image paths per card, five grades in two sizes. Cards sharing a theme type
// yield the same paths, so each is added only if not yet listed. A card without a catalogue entry
// or theme type adds nothing.
void AddFramePaths(const CardPtr& card) {
  const auto& entry = card->Card();
  if (!entry || !entry->ThemeType()) return;
  auto& frames = S().framePath;
  for (int32_t grade = 0; grade < 5; ++grade) {
    for (auto type : {ThemeTypeControl::TYPE::Large, ThemeTypeControl::TYPE::Small}) {
      auto path = entry->ThemeType()->GetGradeImagePath(grade, type);
      if (path && std::find(frames.begin(), frames.end(), path) == frames.end()) frames.push_back(std::move(path));
    }
  }
}

// Adds a card to the card table and the map; false (with a warning, nothing
// changed) when its object id is already owned.
bool Store(const CardPtr& card) {
  State& s = S();
  if (s.cardMap.Contains(card->ObjectID())) {
    Ext::DebugX::LogWarning("InventoryControl: card " + std::to_string(card->ObjectID()) + " is already owned");
    return false;
  }
  // The table may already hold the row, for instance after a fetch, and then it is left as it is.
  // Otherwise it gets its own Card made from Raw, so that the next OpenCard finds this card again.
  if (CardTable::IsOpened() && !CardTable::Contains(card->ObjectID()))
    CardTable::Add(card->ObjectID(), std::make_shared<Card>(card->Raw));
  s.cardMap.Add(card->ObjectID(), card);
  return true;
}

const GroupControl::Data* GroupOf(const GroupPtr& entry) { return entry ? entry->Group() : nullptr; }

int32_t Sign(int64_t difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// Group index x 10000 + theme index x 100 + artist index, each 0 when the
// card lacks it.
int32_t CatalogueOrder(const InventoryControl::CardItem& left, const InventoryControl::CardItem& right) {
  auto indexes = [](const InventoryControl::CardItem& c) {
    int32_t g = 0, t = 0, a = 0;
    if (const auto& card = c.Card()) {
      if (const GroupControl::Data* group = card->Group()) g = group->Index();
      if (const auto& theme = card->Theme()) t = theme->Index();
      if (const ArtistControl::Data* artist = card->Artist()) a = artist->Index();
    }
    return std::array<int32_t, 3>{g, t, a};
  };
  const auto l = indexes(left);
  const auto r = indexes(right);
  // Same group, themes 3 and 1, artists 1 and 5 give 0 + 200 - 4 = 196, so the right card comes
  // first. Group outranks theme and theme outranks artist as long as theme and artist indexes
  // differ by less than 100.
  return (l[0] - r[0]) * 10000 + (l[1] - r[1]) * 100 + (l[2] - r[2]);
}

// Cards missing from the catalogue order after the catalogued ones, by
// object id; answers whether that rule decided.
bool UnknownOrder(const InventoryControl::CardItem& left, const InventoryControl::CardItem& right, int32_t& out) {
  const bool l = left.Card() != nullptr;
  const bool r = right.Card() != nullptr;
  // With both cards in the catalogue, out stays untouched and the caller goes on to its own rules.
  if (l && r) return false;
  out = l ? -1 : (r ? 1 : Sign(left.ObjectID() - right.ObjectID()));
  if (!l && !r) out = left.ObjectID() < right.ObjectID() ? -1 : (left.ObjectID() > right.ObjectID() ? 1 : 0);
  return true;
}

bool EitherMaterial(const InventoryControl::CardItem& left, const InventoryControl::CardItem& right) {
  return left.IsMaterialCard() || right.IsMaterialCard();
}

int32_t ById(const InventoryControl::CardItem& left, const InventoryControl::CardItem& right) {
  return left.ObjectID() < right.ObjectID() ? -1 : (left.ObjectID() > right.ObjectID() ? 1 : 0);
}

}  // namespace

// ---- the owned-card map

bool InventoryControl::CardMap::Add(int64_t objectID, CardPtr card) {
  // A duplicate id is refused before order_ is touched. index_ and order_ must list the same
  // cards, because Remove relies on finding in one what it found in the other.
  if (!index_.emplace(objectID, card).second) return false;
  order_.push_back(std::move(card));
  return true;
}

bool InventoryControl::CardMap::Remove(int64_t objectID) {
  auto found = index_.find(objectID);
  if (found == index_.end()) return false;
  // The order entry goes first, because the search reads the pointer out of the index entry that
  // the next line destroys. The search is linear in the number of cards.
  order_.erase(std::find(order_.begin(), order_.end(), found->second));
  index_.erase(found);
  return true;
}

InventoryControl::CardPtr InventoryControl::CardMap::Find(int64_t objectID) const {
  auto found = index_.find(objectID);
  return found == index_.end() ? nullptr : found->second;
}

void InventoryControl::CardMap::Reserve(size_t n) {
  order_.reserve(n);
  index_.reserve(n);
}

// ---- tuning constants

int32_t InventoryControl::MaxCardLevel() { return T().maxCardLevel; }
int32_t InventoryControl::MaxRCardLevel() { return T().maxRCardLevel; }
int32_t InventoryControl::MaxThemeLevel() { return T().maxThemeLevel; }
int32_t InventoryControl::MaxCardScore() { return T().maxCardScore; }
int32_t InventoryControl::MaxCardEnergy() { return T().maxCardEnergy; }
int32_t InventoryControl::MinRCardScore() { return T().minRCardScore; }
int32_t InventoryControl::MaxRCardScore() { return T().maxRCardScore; }
int32_t InventoryControl::MaxRCardTierRange() { return T().maxRCardTierRange; }
int32_t InventoryControl::MaxMaterial() { return T().maxMaterial; }
int32_t InventoryControl::Intensify_Percent_1() { return T().intensifyPercent[0]; }
int32_t InventoryControl::Intensify_Percent_2() { return T().intensifyPercent[1]; }
int32_t InventoryControl::Intensify_Percent_3() { return T().intensifyPercent[2]; }
int32_t InventoryControl::Intensify_Percent_4() { return T().intensifyPercent[3]; }
const std::vector<int32_t>& InventoryControl::ThemeAbilityValues() { return T().themeAbilityValues; }
const std::string& InventoryControl::ExtraThemeBonus() { return T().extraThemeBonus; }

// Clearing first keeps keys of a longer, earlier list from surviving a new configuration.
void InventoryControl::InitGradeThemeBonusMap() { T().gradeThemeBonusMap.clear(); }
void InventoryControl::SetGradeThemeBonus(int16_t key, int32_t value) { T().gradeThemeBonusMap[key] = value; }
int32_t InventoryControl::GetGradeThemeBonus(int16_t key) {
  // While the inventory is closed each bonus reads as 0, even when the configuration has set one.
  if (!IsOpened()) return 0;
  auto found = T().gradeThemeBonusMap.find(key);
  return found == T().gradeThemeBonusMap.end() ? 0 : found->second;
}

// Most settings pass their present value along as the fallback, so a key that is absent leaves the
// number as it was.
void InventoryControl::ApplyConfig() {
  Tuning& t = T();
  t.maxCardLevel = ConfigControl::GetSafe(t.maxCardLevel, GameConfig::MAX_CARD_LEVEL);
  t.maxRCardLevel = ConfigControl::GetSafe(t.maxRCardLevel, GameConfig::MAX_R_CARD_LEVEL);
  t.maxThemeLevel = ConfigControl::GetSafe(t.maxThemeLevel, GameConfig::MAX_THEME_LEVEL);
  t.maxCardScore = ConfigControl::GetSafe(t.maxCardScore, GameConfig::MAX_CARD_SCORE_VALUE);
  t.maxCardEnergy = ConfigControl::GetSafe(t.maxCardEnergy, GameConfig::MAX_CARD_ENERGY_VALUE);
  t.minRCardScore = ConfigControl::GetSafe(t.minRCardScore, GameConfig::MIN_R_CARD_SCORE_VALUE);
  t.maxRCardScore = ConfigControl::GetSafe(t.maxRCardScore, GameConfig::MAX_R_CARD_SCORE_VALUE);
  t.maxRCardTierRange = ConfigControl::GetSafe(t.maxRCardTierRange, GameConfig::MAX_R_CARD_TIER_RANGE);
  t.maxMaterial = ConfigControl::GetSafe(t.maxMaterial, GameConfig::MAX_MATERIAL_CARD);
  const GameConfig percentKeys[4] = {GameConfig::INTENSIFY_PERCENT_1, GameConfig::INTENSIFY_PERCENT_2,
                                     GameConfig::INTENSIFY_PERCENT_3, GameConfig::INTENSIFY_PERCENT_4};
  for (int i = 0; i < 4; ++i) t.intensifyPercent[i] = ConfigControl::GetSafe(t.intensifyPercent[i], percentKeys[i]);

  // (CardGrade members - 1) x (MaxThemeLevel + 1) keys from 15901, 0 when absent.
  InitGradeThemeBonusMap();
  // Must come after maxThemeLevel has been read above, since that level determines how many
  // bonuses are fetched.
  const std::vector<int32_t> bonuses = ConfigControl::ReadGradeThemeBonuses(t.maxThemeLevel);
  for (size_t k = 0; k < bonuses.size(); ++k) SetGradeThemeBonus(static_cast<int16_t>(k), bonuses[k]);
  ConfigControl::ReadThemeAbilityValues(t.themeAbilityValues);
  // Falls back to the built-in list, not to the present text as the numbers above do.
  t.extraThemeBonus = ConfigControl::GetSafe(std::string(kExtraThemeBonusDefault), GameConfig::EXTRA_THEME_BONUS);
}

// Replacing the whole struct also drops the parsed bonus list, so the next request parses again.
void InventoryControl::ResetConfig() { T() = Tuning{}; }

// A text that is no JSON array of numbers reads as the default list.
const std::vector<float>& InventoryControl::ThemeMemberCountBonusList() {
  Tuning& t = T();
  // Parsed once and then kept, so a bad text is warned about once and not on every call. The
  // returned reference points into Tuning and must not be held across ResetConfig.
  if (!t.memberCountBonusList) {
    std::vector<float> list;
    std::string error;
    if (!Json::TryRead(t.extraThemeBonus, list, &error)) {
      Ext::DebugX::LogWarning("InventoryControl.ExtraThemeBonus (" + t.extraThemeBonus + "): " + error);
      list = Json::Read<std::vector<float>>(kExtraThemeBonusDefault);
    }
    t.memberCountBonusList = std::move(list);
  }
  return *t.memberCountBonusList;
}

// ---- card rules

int32_t InventoryControl::ScoreRCard(int32_t score) {
  // With a minimum of 100, a score of 150 gives 50 and 101 gives 1. The minimum itself already
  // gives -1, so 0 is never returned.
  const int32_t min = MinRCardScore();
  return score > min ? score - min : -1;
}
// Fractions just above the minimum count here: 100.5 gives 0.5, where the whole-number form starts
// at 1.
float InventoryControl::ScoreRCard(float score) {
  const auto min = static_cast<float>(MinRCardScore());
  return score > min ? score - min : -1.0f;
}

// A tier width of 0 or less from the configuration would divide by zero:
// such a value has place 0 and tier 0.
int32_t InventoryControl::ModRCardTierValue(int32_t value) {
  const int32_t range = MaxRCardTierRange();
  if (range <= 0) return 0;
  // Places run from 1 to the tier width, not from 0: with a width of 10, value 10 has place 10 and
  // value 11 has place 1. The shift by one before and after the remainder does this.
  return (value - 1) % range + 1;
}
float InventoryControl::ModRCardTierValue(float value) {
  const int32_t range = MaxRCardTierRange();
  if (range <= 0) return 0.0f;
  // Keeps the fraction: with a width of 10, 10.5 stays 10.5 and 11.5 becomes 1.5.
  return std::fmod(value - 1.0f, static_cast<float>(range)) + 1.0f;
}

int32_t InventoryControl::ScoreRCardTier(int32_t score) {
  const int32_t min = MinRCardScore();
  const int32_t range = MaxRCardTierRange();
  if (score <= min || range <= 0) return 0;
  // With minimum 100 and width 10, scores 101 to 110 are tier 1, 111 starts tier 2 and 199 gives
  // 98 / 10 + 1 = 10. Scores up to the minimum have left above with tier 0.
  return (score - min - 1) / range + 1;
}

int32_t InventoryControl::LevelRCardTier(int32_t level) {
  const int32_t range = MaxRCardTierRange();
  if (range <= 0) return 0;
  // Levels 1 to 10 are tier 1 and 11 starts tier 2 at width 10. Level 0 also gives tier 1, because
  // integer division cuts -1 / 10 to 0.
  return (level - 1) / range + 1;
}

InventoryControl::CardPtr InventoryControl::GetEquippedCard(int16_t artistCode) {
  // Goes from artist to group to that group's deck, so the answer is null for an unknown artist, a
  // group without a deck or a closed inventory.
  const ArtistControl::Data* artist = ArtistControl::Find(artistCode);
  if (!artist) return nullptr;
  GroupPtr deck = FindToGroupItem(artist->GroupCode());
  if (!deck) return nullptr;
  for (const CardPtr& card : deck->CardItemList)
    if (card && card->ArtistCode() == artistCode) return card;
  return nullptr;
}

bool InventoryControl::IsBetterCard(const CardItem& card) {
  CardPtr equipped = GetEquippedCard(card.ArtistCode());
  // An artist with nothing equipped makes any card better, and so does a closed inventory, where
  // no equipped card is found. Equal stats do not count as better.
  return !equipped || equipped->StatSummary() < card.StatSummary();
}

// ---- opening and closing

void InventoryControl::Open() {
  Close();
  // Set before the two steps below, because UpdateDisplayGroupList, which OpenGroup ends with,
  // does nothing while the inventory is closed.
  S().opened = true;
  // Cards before groups: each deck is constructed from the filled card map.
  OpenCard();
  OpenGroup();
}

void InventoryControl::Close() {
  State& s = S();
  // A second Close is harmless, so Open and a failed fetch can call it without asking. Frame paths
  // and the favorite count are kept; OpenCard clears the paths when it rebuilds them.
  if (!s.opened) return;
  s.opened = false;
  s.cardMap = CardMap{};
  s.groupList.clear();
  s.groupMap.clear();
  s.displayList.reset();
}

bool InventoryControl::IsOpened() { return S().opened; }

void InventoryControl::OpenCard() {
  State& s = S();
  s.cardMap = CardMap{};
  s.framePath.clear();
  // A table that is not open leaves an empty map; opening goes on with no cards.
  if (CardTable::IsOpened()) {
    s.cardMap.Reserve(static_cast<size_t>(CardTable::Count()));
    for (const auto* node = CardTable::First(); node != nullptr; node = node->Next()) {
      if (!node->Value) continue;
      auto card = std::make_shared<CardItem>(*node->Value);
      s.cardMap.Add(node->Key, card);
      AddFramePaths(card);
    }
  }
  // Has to follow the loop, as the new marks are set on the card objects just put in the map.
  CardListCompare();
}

void InventoryControl::OpenGroup() {
  State& s = S();
  s.groupList.clear();
  s.groupMap.clear();
  for (const GroupControl::Data& group : GroupControl::List()) {
    auto deck = std::make_shared<GroupItem>(group.model->code, s.cardMap, nullptr);
    // For a repeated group code the first deck wins and the list skips the later one, which keeps
    // list and map equal. The map takes a copy of the pointer before the list moves it.
    if (s.groupMap.emplace(group.model->code, deck).second) s.groupList.push_back(std::move(deck));
  }
  // Opening forces the plain order, so the player's filters do not hide groups yet.
  UpdateDisplayGroupList(true);
}

// ---- lookups

const InventoryControl::CardMap& InventoryControl::Cards() { return S().cardMap; }
const InventoryControl::PathList& InventoryControl::FramePath() { return S().framePath; }

InventoryControl::CardPtr InventoryControl::FindToCardItem(int64_t objectID) {
  return IsOpened() ? S().cardMap.Find(objectID) : nullptr;
}

InventoryControl::GroupPtr InventoryControl::FindToGroupItem(int16_t groupCode) {
  if (!IsOpened()) return nullptr;
  auto found = S().groupMap.find(groupCode);
  return found == S().groupMap.end() ? nullptr : found->second;
}

int32_t InventoryControl::CardMapCount() { return S().cardMap.Count(); }

// Each copy is a separate entry in the map, so they are counted by walking it. Cards without a
// catalogue entry have no code to compare and are passed over.
int32_t InventoryControl::GetMaterialCardCount(int16_t cardCode) {
  if (!IsOpened()) return 0;
  int32_t n = 0;
  for (const CardPtr& card : S().cardMap)
    if (card->Card() && card->Card()->model->code == cardCode) ++n;
  return n;
}

std::vector<int16_t> InventoryControl::GetDisplayGroupIndexList() {
  std::vector<int16_t> codes;
  // Reads groupList, not displayList: the codes come in table order and include groups that are
  // not displayed at present.
  for (const GroupPtr& deck : S().groupList) codes.push_back(deck->GroupCode());
  return codes;
}

// A group gathered under another is found through its parent, so the entry returned may carry a
// different code from the one asked for.
InventoryControl::GroupPtr InventoryControl::GetMajorGroupItem(int16_t groupCode) {
  if (!S().displayList) return nullptr;
  for (const GroupPtr& entry : *S().displayList) {
    if (entry->GroupCode() == groupCode) return entry;
    if (entry->FindSubGroupItem(groupCode)) return entry;
  }
  return nullptr;
}

bool InventoryControl::IsGroupType(const GroupItem* deck, int16_t groupType) {
  const GroupControl::Data* group = deck ? deck->Group() : nullptr;
  const auto type = group ? group->GroupType() : std::nullopt;
  // A missing deck, group or type matches no type, not even one numbered 0.
  return type && static_cast<int16_t>(*type) == groupType;
}

const std::vector<InventoryControl::GroupPtr>& InventoryControl::DisplayGroupList() {
  return S().displayList ? *S().displayList : NoGroups();
}

int32_t InventoryControl::FavoriteCount() { return S().favoriteCount; }
void InventoryControl::SetFavoriteCount(int32_t count) { S().favoriteCount = count; }

// ---- cards arriving and leaving

std::vector<InventoryControl::CardPtr> InventoryControl::AddCardList(const std::vector<CardPtr>* cards) {
  if (!cards || cards->empty()) return {};
  bool added = false;
  for (const CardPtr& card : *cards)
    if (card && Store(card)) added = true;
  // One round of notices and one comparison serve the whole batch, however many cards it brought;
  // a batch of cards already owned causes none.
  if (added) {
    StringArrayTunnel::Notify(BroadcastKey::kInventoryCardGet, nullptr);
    StringArrayTunnel::Notify(BroadcastKey::kInventoryCardCount, nullptr);
    CardListCompare();
  }
  // Returns the list as given, including cards that were refused as already owned.
  return *cards;
}

// Unlike AddCardList this sends no broadcast; the new marks are still brought up to date.
void InventoryControl::AddCard(const CardPtr& card) {
  if (!card || !Store(card)) return;
  CardListCompare();
}

// The table keeps its row, so the card returns with the next Open. RemoveCard takes it out of
// both.
void InventoryControl::ForgetCard(int64_t objectID) { S().cardMap.Remove(objectID); }

void InventoryControl::RemoveCard(const CardPtr& card) {
  if (!card) return;
  if (CardTable::IsOpened()) CardTable::Remove(card->ObjectID());
  S().cardMap.Remove(card->ObjectID());
}

// ---- new marks

int32_t InventoryControl::CardCount() { return UserControl::Prefs::GetInt("card_count", 0); }
void InventoryControl::SetCardCount(int32_t count) { UserControl::Prefs::SetInt("card_count", count, false); }
std::optional<std::string> InventoryControl::GetCardID(int32_t index) {
  const std::string key = Format("card_{0}", index);
  // Lets a missing entry be told from one that was saved as some text.
  if (!UserControl::Prefs::HasKey(key)) return std::nullopt;
  return UserControl::Prefs::GetString(key);
}
void InventoryControl::SetCardID(int32_t index, int64_t objectID) {
  UserControl::Prefs::SetString(Format("card_{0}", index), std::to_string(objectID), false);
}
void InventoryControl::DeleteCardID(int32_t index) { UserControl::Prefs::DeleteKey(Format("card_{0}", index)); }

// A saved entry that is missing or no decimal 64-bit number counts as
// absent: its card is marked new and the next save rewrites the list.
void InventoryControl::CardListCompare() {
  const int32_t n = CardCount();
  // With ids 5 and 7 saved and 5 and 9 owned, 9 is marked new, and 7, no longer owned, has no
  // effect.
  if (n >= 1) {
    std::unordered_set<int64_t> saved;
    saved.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      const auto text = GetCardID(i);
      if (auto id = text ? ParseId(*text) : std::nullopt) saved.insert(*id);
    }
    for (const CardPtr& card : S().cardMap)
      if (!saved.count(card->ObjectID())) card->isNew = true;
    // Leaves without saving, so unseen cards are marked again at each opening until HideNewMark
    // saves them. The loop above only sets marks and never clears one.
    return;
  }
  // Nothing has been saved yet: the present cards are recorded and also marked new. The marks live
  // on these card objects only, so a later Open finds the ids saved and sets none for them.
  CardListSaveForClient();
  for (const CardPtr& card : S().cardMap) card->isNew = true;
}

void InventoryControl::CardListSaveForClient() {
  // Read before the count is overwritten, since it tells which old entries are left over. Going
  // from 5 cards to 3 rewrites card_0 to card_2, deletes card_3 and card_4 and stores a count of
  // 3.
  const int32_t old = CardCount();
  int32_t i = 0;
  for (const CardPtr& card : S().cardMap) SetCardID(i++, card->ObjectID());
  for (int32_t j = i; j < old; ++j) DeleteCardID(j);
  SetCardCount(i);
}

void InventoryControl::HideNewMark() {
  // Saving is what makes this last; clearing the marks alone would bring them back at the next
  // Open.
  CardListSaveForClient();
  for (const CardPtr& card : S().cardMap) card->isNew = false;
}

// ---- selected group

int16_t InventoryControl::SelectedGroupCode() {
  const int32_t stored = UserControl::Prefs::GetInt("select_group_code", 0);
  // 0 stands for no choice stored, so the first group is used then.
  return stored != 0 ? static_cast<int16_t>(stored) : GroupControl::GetFirstGroupCode();
}

void InventoryControl::SetSelectedGroupCode(int16_t code) {
  UserControl::Prefs::SetInt("select_group_code", code, false);
  // For a gathered entry the choice is also remembered under the entry's own code, so that
  // SetCurrentGroup can return to it when the player comes back to that entry.
  if (GroupPtr entry = GetMajorGroupItem(code); entry && entry->IsSubGroup())
    SetSubGroupCode(entry->GroupCode(), code);
}

int16_t InventoryControl::GetSubGroupCode(int16_t groupCode) {
  return static_cast<int16_t>(UserControl::Prefs::GetInt(Format("select_group_code_{0}", groupCode), 0));
}
void InventoryControl::SetSubGroupCode(int16_t groupCode, int16_t subGroupCode) {
  UserControl::Prefs::SetInt(Format("select_group_code_{0}", groupCode), subGroupCode, false);
}

int32_t InventoryControl::GetCurrentGroup(int32_t& index, int32_t& subIndex) {
  index = 0;
  subIndex = 0;
  int16_t code = SelectedGroupCode();
  if (code == 0) return 0;
  GroupPtr entry = GetMajorGroupItem(code);
  if (!entry) {
    // The stored group may no longer be displayed. The first group in table order is tried
    // instead, and it may be hidden too.
    const auto codes = GetDisplayGroupIndexList();
    if (codes.empty()) return 0;
    code = codes.front();
    entry = GetMajorGroupItem(code);
  }
  // Neither the selected nor the first group is displayed: the first entry.
  if (!entry) return 0;
  const auto& list = DisplayGroupList();
  // The entry was taken from this same list, so the search by pointer finds it.
  index = static_cast<int32_t>(std::find(list.begin(), list.end(), entry) - list.begin());
  if (entry->IsSubGroup()) {
    const auto& subs = *entry->SubGroupList;
    auto found = std::find_if(subs.begin(), subs.end(), [code](const GroupPtr& d) { return d->GroupCode() == code; });
    // -1 reports that the code is not among the sub groups. SetCurrentGroup accepts the same value
    // and then picks the remembered sub group.
    subIndex = found == subs.end() ? -1 : static_cast<int32_t>(found - subs.begin());
  }
  return index;
}

void InventoryControl::SetCurrentGroup(int32_t index, int32_t subIndex) {
  if (!IsOpened() || !S().displayList) return;
  const auto& list = *S().displayList;
  // A position outside the list is ignored and the stored selection stays as it was.
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) return;
  const GroupPtr entry = list[static_cast<size_t>(index)];
  GroupPtr chosen = entry;
  if (entry->IsSubGroup()) {
    const auto& subs = *entry->SubGroupList;
    // -1 asks for the sub group last chosen under this entry. If none is stored, or it is no
    // longer in the list, the first one is taken.
    if (subIndex == -1) {
      subIndex = 0;
      const int16_t stored = GetSubGroupCode(entry->GroupCode());
      if (stored >= 1)
        for (size_t i = 0; i < subs.size(); ++i)
          if (subs[i]->GroupCode() == stored) subIndex = static_cast<int32_t>(i);
    }
    // Also catches an entry whose sub group list is empty, where even position 0 does not exist.
    if (subIndex < 0 || static_cast<size_t>(subIndex) >= subs.size()) return;
    chosen = subs[static_cast<size_t>(subIndex)];
  }
  SetSelectedGroupCode(chosen->GroupCode());
}

// ---- display list

void InventoryControl::UpdateDisplayGroupList(bool forceAlphabet) {
  State& s = S();
  if (!s.opened) return;
  // Taken once, so that each deck in this pass is judged against the same moment.
  const DateTime now = TimeControl::CurrentTime();
  s.displayList.emplace();
  std::map<int16_t, GroupPtr> gathering;
  for (const GroupPtr& deck : s.groupList) {
    // Inside the loop, so that a deck that throws is logged and left out while the rest are still
    // listed.
    try {
      if (!deck->IsDisplayed(now)) continue;
      const int16_t major = deck->Group()->MajorGroupCode();
      // Decks with a major code below 1 stand alone. Of decks A with 0, B with 7 and C with 7, A
      // gets its own entry, B opens an entry for 7 and C joins that entry's sub groups.
      if (major < 1) {
        s.displayList->push_back(deck);
      } else if (auto found = gathering.find(major); found != gathering.end()) {
        found->second->SubGroupList->push_back(deck);
      } else {
        // The entry carries the code of the first displayed deck in table order, not the major
        // code. Passing the deck must give it a SubGroupList, because the branch above appends to
        // that list unchecked.
        auto entry = std::make_shared<GroupItem>(deck->GroupCode(), s.cardMap, deck);
        s.displayList->push_back(entry);
        gathering.emplace(major, std::move(entry));
      }
    } catch (const std::exception& e) {
      Ext::DebugX::LogError(std::string("InventoryControl.UpdateDisplayGroupList: ") + e.what());
    }
  }
  SortDisplayGroupList(forceAlphabet);
}

void InventoryControl::SortDisplayGroupList(bool forceAlphabet) {
  State& s = S();
  if (!s.displayList) return;
  auto kind = static_cast<GroupSortType>(LoginControl::GroupSorting());
  bool favoritesFirst = LoginControl::IsFavoriteSort();
  // The forced order replaces the player's sorting, with only the alphabet or debut date setting
  // still consulted.
  if (forceAlphabet) {
    kind = Setting::InventorySort() ? GroupSortType::ALPHABET : GroupSortType::GROUP_DEBUT_DATE;
    favoritesFirst = false;
  }
  // Large enough to lift favorites past the rest while order indexes stay below 10000: a favorite
  // at 120 counts as -9880 and comes before another group at 3.
  const int32_t bonus = favoritesFirst ? 10000 : 0;
  auto bonusOf = [bonus](const GroupControl::Data* g) { return g && g->IsFavorite() ? bonus : 0; };
  auto compare = [&](const GroupPtr& left, const GroupPtr& right) -> int32_t {
    const GroupControl::Data* l = GroupOf(left);
    const GroupControl::Data* r = GroupOf(right);
    switch (kind) {
      case GroupSortType::GROUP_DEBUT_DATE:
        return ((l ? l->OrderIndexDebutDate() : 0) - bonusOf(l)) - ((r ? r->OrderIndexDebutDate() : 0) - bonusOf(r));
      case GroupSortType::FILTER_OFTEN_PLAY:
        // Right minus left, so the higher index comes first, and the bonus is added instead of
        // subtracted for the same reason. A missing group counts as -1.
        return ((r ? r->OrderIndexMyOftenPlay() : -1) + bonusOf(r)) -
               ((l ? l->OrderIndexMyOftenPlay() : -1) + bonusOf(l));
      // The solo and group filters are sorted here as well, by alphabet; their selection happens
      // further down.
      default:
        return ((l ? l->OrderIndexAlphabet() : 0) - bonusOf(l)) - ((r ? r->OrderIndexAlphabet() : 0) - bonusOf(r));
    }
  };
  auto& list = *s.displayList;
  // Entries that compare equal keep the table order.
  std::stable_sort(list.begin(), list.end(),
                   [&](const GroupPtr& a, const GroupPtr& b) { return compare(a, b) < 0; });
  for (const GroupPtr& entry : list) {
    if (!entry->SubGroupList) continue;
    std::stable_sort(entry->SubGroupList->begin(), entry->SubGroupList->end(),
                     [](const GroupPtr& a, const GroupPtr& b) {
                       const GroupControl::Data* l = GroupOf(a);
                       const GroupControl::Data* r = GroupOf(b);
                       // Sub groups follow the group index whichever sorting is chosen for the
                       // entries.
                       return (l ? l->Index() : 0) < (r ? r->Index() : 0);
                     });
  }
  if (forceAlphabet) return;
  const bool byGroup = LoginControl::SortType() == 1;
  // Walks backwards, so that erasing an entry does not shift the ones still to be checked.
  for (size_t i = list.size(); i-- > 0;) {
    const GroupPtr& entry = list[i];
    const GroupControl::Data* g = GroupOf(entry);
    bool remove = false;
    // Favorites act as a filter only with sort type 1; otherwise they are merely placed first. A
    // favorite that passes here must still pass the filter for the sorting kind below.
    if (favoritesFirst && !(g && g->IsFavorite()) && byGroup) {
      remove = true;
    } else if (kind == GroupSortType::FILTER_SOLO) {
      remove = !IsGroupType(entry.get(), static_cast<int16_t>(GroupControl::GROUP_TYPE::SOLO));
    } else if (kind == GroupSortType::FILTER_OFTEN_PLAY) {
      remove = !g || g->OrderIndexMyOftenPlay() == -1;
    } else if (kind == GroupSortType::FILTER_GROUP) {
      remove = !IsGroupType(entry.get(), static_cast<int16_t>(GroupControl::GROUP_TYPE::GROUP));
    }
    if (remove) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// ---- card orders

int32_t InventoryControl::CompareWithLowGrade(const CardItem& left, const CardItem& right) {
  int32_t out = 0;
  if (UnknownOrder(left, right, out)) return out;
  if (EitherMaterial(left, right)) {
    const int16_t l = left.CardID(), r = right.CardID();
    // Materials go by card id, the higher first; CompareWithHighGrade turns this round.
    if (l != r) return l < r ? 1 : -1;
    return ById(left, right);
  }
  // Grade 1 at level 5 against grade 2 at level 1 gives -100 + 4 = -96, so the lower grade comes
  // first. Grade decides as long as levels differ by less than 100.
  const int32_t v = (static_cast<int32_t>(left.Grade()) - static_cast<int32_t>(right.Grade())) * 100 +
                    (left.Level() - right.Level());
  return v != 0 ? v : CatalogueOrder(left, right);
}

int32_t InventoryControl::CompareWithHighGrade(const CardItem& left, const CardItem& right) {
  int32_t out = 0;
  if (UnknownOrder(left, right, out)) return out;
  if (EitherMaterial(left, right)) {
    const int16_t l = left.CardID(), r = right.CardID();
    if (l != r) return l < r ? -1 : 1;
    return ById(left, right);
  }
  const int32_t v = (static_cast<int32_t>(right.Grade()) - static_cast<int32_t>(left.Grade())) * 100 +
                    (right.Level() - left.Level());
  // Only grade and level are reversed here; ties fall back to the same catalogue order as in
  // CompareWithLowGrade.
  return v != 0 ? v : CatalogueOrder(left, right);
}

// The ids are compared themselves, the newer first: a difference cut to 32
// bits orders wrongly once ids lie 2^31 or more apart.
int32_t InventoryControl::CompareWithNewest(const CardItem& left, const CardItem& right) {
  if (left.ObjectID() != right.ObjectID()) return left.ObjectID() > right.ObjectID() ? -1 : 1;
  // Reached only by two cards with the same object id.
  int32_t out = 0;
  if (UnknownOrder(left, right, out)) return out;
  if (EitherMaterial(left, right)) return Sign(left.CardID() - right.CardID());
  return CatalogueOrder(left, right);
}

// ---- rehearsal deck

InventoryControl::GroupPtr InventoryControl::CreateRehearsalCard(int16_t groupCode) {
  using Balance = Storage<int16_t, CardBalanceData>;
  // With the balance table closed or the row missing, the cards keep the score and energy their
  // constructor gave them.
  const auto row = Balance::IsOpened() ? Balance::Find(ProjectInfo::RehearsalDeckSettingInfo::DeckInfoIndex) : nullptr;
  CardMap map;
  const auto& rehearsals = CardControl::RehearsalMAP();
  if (auto found = rehearsals.find(groupCode); found != rehearsals.end()) {
    for (int16_t code : found->second) {
      auto entry = CardControl::FindShared(code);
      if (!entry) continue;
      auto card = std::make_shared<CardItem>(
          entry, CardGrade::R, static_cast<int16_t>(ProjectInfo::RehearsalDeckSettingInfo::CardMaxLevel));
      if (row) {
        card->SetScore(row->maxScore);
        card->SetEnergy(row->maxEnergy);
      }
      // Keyed by card code, since these cards come from the catalogue and not from the player's
      // table; a code listed twice enters once.
      map.Add(code, std::move(card));
    }
  }
  // A group with no rehearsal entry still gets a deck, built from an empty map.
  return std::make_shared<GroupItem>(groupCode, map, nullptr);
}

// ---- server

void InventoryControl::GetCardList(std::function<void(int32_t result)> callback) {
  // The callback is moved into the handler because the answer comes after this function has
  // returned.
  CardInventory::getCardList([callback = std::move(callback)](const Client::Handle& h) {
    if (h->isSucceed()) {
      // Success leaves the map and decks as they were; the caller runs Open to rebuild them from
      // the table.
      if (callback) callback(ResponseCode::OK);
      return;
    }
    // Closed before the callback runs, so the caller already sees the inventory closed when it
    // receives the failure code.
    Close();
    if (callback) callback(h->code());
  });
}

}  // namespace gn
