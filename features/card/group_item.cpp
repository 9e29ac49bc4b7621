/*
 * Keeps one group's deck: one place per member, and the theme and grade bonus worked out from the
 * cards held there. SetupCardItems sizes the list and fills it from the card map; EquipCard and
 * UnequipCard change one place and then call BonusCheck, which works from the whole list each
 * time. The equip flag and theme level are written to the shared card objects themselves, so the
 * list and the cards must be changed together.
 */
#include "features/card/group_item.h"

#include <algorithm>
#include <cmath>

#include "app/shell/scene_control.h"
#include "data/storage/storage.h"
#include "foundation/broadcast_keys.h"
#include "play/session/game_control.h"

namespace gn {

InventoryControl::GroupItem::GroupItem(int16_t groupCode, const CardMap& map, GroupPtr subGroupDeck)
    : groupCode_(groupCode) {
  SetupCardItems(map);
  if (subGroupDeck) SetMajorGroup(std::move(subGroupDeck));
}

const GroupControl::Data* InventoryControl::GroupItem::Group() const { return GroupControl::Find(groupCode_); }

// A code of 0 or less means no major group; SetMajorGroup stores 0 when the deck's group is not
// found.
const MajorGroupControl::Data* InventoryControl::GroupItem::majorGroup() const {
  return majorGroupCode_ > 0 ? MajorGroupControl::Find(majorGroupCode_) : nullptr;
}

bool InventoryControl::GroupItem::IsFavorite() const {
  const GroupControl::Data* g = Group();
  return g && g->IsFavorite();
}
// Const, because the flag is kept by the group's data and not by this item.
void InventoryControl::GroupItem::SetIsFavorite(bool value) const {
  if (const GroupControl::Data* g = Group()) g->SetIsFavorite(value);
}
int32_t InventoryControl::GroupItem::PlayCount() const {
  const GroupControl::Data* g = Group();
  return g ? g->PlayCount() : 0;
}
void InventoryControl::GroupItem::SetPlayCount(int32_t value) const {
  if (const GroupControl::Data* g = Group()) g->SetPlayCount(value);
}

std::string InventoryControl::GroupItem::ProfileGroupName() const {
  if (IsSubGroup()) return majorGroup() ? majorGroup()->Name() : std::string();
  const GroupControl::Data* g = Group();
  return g ? g->ProfileGroupName() : std::string();
}
std::string InventoryControl::GroupItem::CardGroupName() const {
  if (IsSubGroup()) return majorGroup() ? majorGroup()->Name() : std::string();
  const GroupControl::Data* g = Group();
  return g ? g->CardGroupName() : std::string();
}
std::shared_ptr<WWWFile::DownloadPath> InventoryControl::GroupItem::GroupEmblemPath() const {
  if (IsSubGroup()) return majorGroup() ? majorGroup()->EmblemImagePath : nullptr;
  const GroupControl::Data* g = Group();
  return g ? g->EmblemImagePath : nullptr;
}

// The artist's index inside the group is the card's place. -1 covers a card without data, an
// unknown artist, one of another group and an index past the list, so callers may index with any
// other result.
int32_t InventoryControl::GroupItem::SlotOf(const CardItem& card) const {
  if (!card.Card()) return -1;
  const ArtistControl::Data* artist = ArtistControl::Find(card.ArtistCode());
  if (!artist || artist->GroupCode() != groupCode_) return -1;
  const int32_t index = GroupControl::Data::GetArtistIndex(card.ArtistCode());
  return index >= 0 && static_cast<size_t>(index) < CardItemList.size() ? index : -1;
}

void InventoryControl::GroupItem::SetupCardItems(const CardMap& map) {
  const GroupControl::Data* group = Group();
  const int16_t members = group ? std::max<int16_t>(group->MemberCount(), 0) : int16_t{0};
  CardItemList.assign(static_cast<size_t>(members), nullptr);
  // Both are scratch buffers for BonusCheck. Each card adds at most one theme, so one entry per
  // member is enough and later calls need not grow them.
  themeCounts_.reserve(static_cast<size_t>(members));
  thresholds_.reserve(static_cast<size_t>(std::max(InventoryControl::MaxThemeLevel(), 0)));
  if (members == 0) return;
  const bool placeAll = GameControl::RehearsalModeState() &&
                        GameControl::SelectedRehearsalDeck() == GameControl::RehearsalDeck::SPECIAL &&
                        SceneControl::SceneId() != SCENE_TYPE::SelectMusic;
  for (const CardPtr& card : map) {
    if (!placeAll && !card->IsEquip()) continue;
    if (card->GroupCode() != groupCode_) continue;
    const int32_t slot = SlotOf(*card);
    if (slot == -1) continue;
    // Of two cards for one place, the later in the map stays. BonusCheck runs after each
    // placement, so its tie rule favours the theme placed last.
    CardItemList[static_cast<size_t>(slot)] = card;
    BonusCheck(card->ThemeCode());
  }
}

void InventoryControl::GroupItem::SetMajorGroup(GroupPtr deck) {
  // The deck must not be null, and it is read here first because the move below empties the
  // pointer.
  const GroupControl::Data* group = deck->Group();
  majorGroupCode_ = group ? group->MajorGroupCode() : int16_t{0};
  SubGroupList = std::vector<GroupPtr>{std::move(deck)};
}

void InventoryControl::GroupItem::EquipCard(const CardPtr& card) {
  if (!card) return;
  const int32_t slot = SlotOf(*card);
  if (slot == -1) return;
  CardPtr& held = CardItemList[static_cast<size_t>(slot)];
  // The old card is released before the new one is flagged; when both are the same card, the
  // reverse order would leave it unequipped.
  if (held) {
    held->SetThemeLevel(0);
    held->SetIsEquip(false);
  }
  held = card;
  card->SetIsEquip(true);
  BonusCheck(card->ThemeCode());
  StringArrayTunnel::Notify(BroadcastKey::kInventoryCardEquip, nullptr);
}

// The card is taken by value because a caller may pass the list's own element: clearing the place
// would then null it before its theme is read for BonusCheck.
void InventoryControl::GroupItem::UnequipCard(CardPtr card, bool notify) {
  if (!card) return;
  const int32_t slot = SlotOf(*card);
  if (slot == -1) return;
  CardPtr& held = CardItemList[static_cast<size_t>(slot)];
  if (!held) return;
  held->SetThemeLevel(0);
  held->SetIsEquip(false);
  held = nullptr;
  BonusCheck(card->ThemeCode());
  if (notify) StringArrayTunnel::Notify(BroadcastKey::kInventoryCardUnequip, nullptr);
}

// Every step in single precision, in this order, so the play sees the same
// bonus the rules describe.
void InventoryControl::GroupItem::BonusCheck(int16_t t) {
  const int32_t members = static_cast<int32_t>(CardItemList.size());
  if (members == 0) return;
  // Also sets the layout of the key in step 6: each grade takes maxThemeLevel + 1 keys, one per
  // level from 0, and GradeCode -1 takes the first block. With 3 levels, grade 2 at level 1 reads
  // key 1 + 3 * 4 = 13.
  const int32_t maxThemeLevel = InventoryControl::MaxThemeLevel();

  // 1. Grade values, theme counts in order of first appearance.
  float sum = 0.0f;
  bool anyEmpty = false;
  themeCounts_.clear();
  for (const CardPtr& card : CardItemList) {
    if (!card) {
      anyEmpty = true;
      continue;
    }
    sum += card->CardGradeBonusValue();
    const int16_t theme = card->ThemeCode();
    auto found = std::find_if(themeCounts_.begin(), themeCounts_.end(),
                              [theme](const auto& entry) { return entry.first == theme; });
    if (found == themeCounts_.end())
      themeCounts_.emplace_back(theme, 1);
    else
      ++found->second;
  }

  // 2. Deck grade: the last row whose bounds hold the average.
  if (anyEmpty) {
    GradeCode = -1;
  } else {
    const float average = sum / static_cast<float>(members);
    using Rows = Storage<int16_t, CardGradeBonusData>;
    if (Rows::IsOpened()) {
      for (const auto* node = Rows::First(); node != nullptr; node = node->Next()) {
        const CardGradeBonusData& row = *node->Value;
        if (!row.minGradeValue || !row.maxGradeValue) continue;
        const float min = *row.minGradeValue;
        const float max = *row.maxGradeValue;
        // The lower bound is exclusive and the upper inclusive, so rows 1 to 2 and 2 to 3 do not
        // both claim an average of 2; -1 leaves a side open.
        if ((min < average || min == -1.0f) && (average <= max || max == -1.0f)) GradeCode = row.code;
      }
    }
  }

  // 3. Deck theme: the most counted; t wins the ties it takes part in.
  int16_t theme = -1;
  int32_t count = 0;
  if (!themeCounts_.empty()) {
    int32_t highest = 0;
    int16_t first = -1;
    int32_t countOfT = 0;
    for (const auto& [code, n] : themeCounts_) {
      if (n > highest) {
        highest = n;
        first = code;
      }
      if (code == t) countOfT = n;
    }
    // With two themes at 2 cards each, t wins if it is one of them; if t has only 1 card, the
    // theme seen first wins, as n > highest keeps the earlier.
    if (countOfT < highest) {
      theme = first;
      count = highest;
    } else {
      theme = t;
      count = countOfT;
    }
  }

  // 4. Theme level.
  ThemeCode = theme;
  // With 5 members, 3 levels and 4 cards of the theme, 3 / 5 * 4 = 2.4 gives level 2.
  ThemeLevel = maxThemeLevel > 0
                   ? static_cast<int32_t>(std::floor(static_cast<float>(maxThemeLevel) / static_cast<float>(members) *
                                                     static_cast<float>(count)))
                   : 0;

  // 5. Ability value of a known theme's level.
  const auto& abilities = InventoryControl::ThemeAbilityValues();
  if (theme != -1 && ThemeControl::Find(theme) && ThemeLevel >= 1 && ThemeLevel <= maxThemeLevel &&
      static_cast<size_t>(ThemeLevel) <= abilities.size())
    ThemeAility = abilities[static_cast<size_t>(ThemeLevel - 1)];

  // 6. Grade-and-theme bonus.
  GradeBonusValue = InventoryControl::GetGradeThemeBonus(
      static_cast<int16_t>(ThemeLevel + (GradeCode + 1) * (maxThemeLevel + 1)));

  // 7. Member-count bonus.
  const std::vector<float>& list = InventoryControl::ThemeMemberCountBonusList();
  if (list.empty()) {
    ThemeMemberCountBonusValue = 0;
  } else {
    // Count 3 reads entry 2; counts 0 and 1 both read entry 0, and a count past the end reads the
    // last.
    int32_t index = std::min(count, static_cast<int32_t>(list.size()));
    if (index > 0) --index;
    // The entry is a percentage, and adding 0.5 before the cut rounds to nearest: 12 percent of 30
    // is 3.6, which gives 4.
    ThemeMemberCountBonusValue = static_cast<int32_t>(list[static_cast<size_t>(index)] * 0.01f *
                                                          static_cast<float>(GradeBonusValue) +
                                                      0.5f);
  }

  // 8. Each card's theme level: the leading thresholds its theme's count
  // reaches.
  thresholds_.clear();
  // 5 members and 3 levels give 1.67, 3.33 and 5, rounded up to 2, 4 and 5 cards.
  for (int32_t k = 0; k < maxThemeLevel; ++k)
    thresholds_.push_back(static_cast<int32_t>(std::ceil(static_cast<float>(members) /
                                                         static_cast<float>(maxThemeLevel) *
                                                         static_cast<float>(k + 1))));
  // Goes over all held cards, since a swap can alter the counts of two themes. Each card is rated
  // by its own theme's count, not by the deck theme's.
  for (const CardPtr& card : CardItemList) {
    if (!card) continue;
    const int16_t code = card->ThemeCode();
    int32_t n = 0;
    for (const auto& entry : themeCounts_)
      if (entry.first == code) n = entry.second;
    int32_t level = 0;
    for (int32_t threshold : thresholds_) {
      if (n < threshold) break;
      ++level;
    }
    card->SetThemeLevel(level);
  }
}

bool InventoryControl::GroupItem::IsDisplayed(DateTime now) const {
  const GroupControl::Data* group = Group();
  if (!group || !group->HasMembers()) return false;
  return group->DisplayTerm().Contains(now);
}

InventoryControl::GroupPtr InventoryControl::GroupItem::FindSubGroupItem(int16_t groupCode) const {
  if (!SubGroupList) return nullptr;
  for (const GroupPtr& deck : *SubGroupList)
    if (deck->GroupCode() == groupCode) return deck;
  return nullptr;
}

// Appends without clearing, so the paths of several decks can be collected in one list.
void InventoryControl::GroupItem::ExtractPath(PathList& list) const {
  if (ThemeCode != -1)
    if (const ThemeControl::Data* theme = ThemeControl::Find(ThemeCode))
      if (theme->LargeNameImagePath()) list.push_back(theme->LargeNameImagePath());
  for (const CardPtr& card : CardItemList)
    if (card) card->ExtractSmallImagePath(list);
}

}  // namespace gn
